#pragma once
// The small pictures on the skin's buttons, drawn on a grid of 20 x 20 units scaled to
// any size, in the colours of the button's state.

#include "resources/artwork/Canvas.h"

namespace artwork {

enum class Icon
{
    Back,
    Forward,
    Questions,
    Forms,
    Save,
    Alert,
    EFile,
    Print,
    Help,
    Contents,
    Index,
    Search,
    Open,
    Delete,
    Form,
    History,
    Expert,
    Instructions,
    SiteMap,
    Previous,
    Next,
    ZoomIn,
    ZoomOut,
    Maximize,
    Restore,
    Close,
};

struct IconColors
{
    Color line;   // outlines and the main figure
    Color accent; // the one colour that tells the icon apart
    Color paper;  // the light insides (pages, screens)
};

// Colours of an icon on a light background, and greyed for a disabled button.
IconColors NormalIcon(Color accent);
IconColors DisabledIcon();
// Colours of an icon on the dark blue panels.
IconColors LightIcon(Color accent);

void DrawIcon(Canvas& canvas, Icon icon, double x, double y, double size, const IconColors& colors);

} // namespace artwork
