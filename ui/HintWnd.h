#pragma once
// CHintWnd: a small tip box in the system's tool-tip colours, sized to its text, that
// a form window, the line-item grid or a page view shows beside a field with a
// validation message or a field hint. It never takes input and is created hidden.

#include "platform/window/Wnd.h"

#include <string>
#include <vector>

// Where a hint of a size goes beside a refused field (its rectangle with what belongs to
// it, a details button), in the coordinates of the area it must stay in: its top-left
// corner. Under the field, centred on it, unless that covers one of the other controls
// around it; else to the field's right or above it (centred), the first place that lies
// inside the area and covers none of them. Else the first of those places, or the
// field's left (over its label), that lies inside the area and leaves the next field
// (where the user goes on typing) in sight; failing that, under the field, moved inside
// the area, and above it when there is no room below.
CPoint PlaceHintBeside(const CRect& field, CSize hint, const CRect& area, const std::vector<CRect>& controls,
                       const CRect& next);

class CHintWnd : public CWnd
{
public:
    BOOL Create(const CRect& rect, CWnd* parent, UINT id);
    // The text; the box takes the text's size plus its border and 2 pixels each side.
    void SetText(const std::string& text);
    // TRUE shows it on top without taking the activation; FALSE hides it.
    void Show(BOOL show);

protected:
    void OnPaint() override;
};
