#pragma once
// What the form window (on screen) and the page renderer (on paper) draw alike from a
// form's layout records: the text of a field's value, the colour of a field's state,
// the fonts of the records, dot leaders, radio dots and shapes.

#include "core/FormLayout.h"
#include "core/TaxModuleInterface.h"
#include "platform/draw/GdiObjects.h"

#include <string>

class CDC;

enum class FormSurface
{
    Screen,
    Paper,
};

// The colour of a value by its field's state: protected grey, overridden red,
// calculated (not open to entry) blue, estimated red, otherwise green. A record
// without a field counts as plain.
COLORREF FieldStateColor(CFormField* field);

// The value an entry record shows and the DrawText flags it is drawn with.
struct EntryValue
{
    std::string text;
    UINT format = 0;
};
EntryValue FormatEntryValue(CFormField* field, const LayoutItem& item, FormSurface surface);

// The value text of a list field's current choice; empty when nothing is chosen.
std::string ChoiceValueText(CFormField* field);

// The font of a layout font descriptor (its weight, or `weight` when not 0): false for
// the arrow kinds, which are drawn as triangles and take no font.
bool IsArrowFont(const LayoutFont& font);
bool MakeLayoutFont(const LayoutFont& font, int weight, FormSurface surface, bool printing, LOGFONT& out);
// The value font: "Courier New" bold, 200 units (an em on screen, a cell on paper).
LOGFONT MakeValueFont(FormSurface surface, bool printing);
// The value font of an entry box `boxHeight` units high on screen: an em of at most
// three quarters of the box (200 units from a box 267 high up, about the size values
// print at), so that a value keeps room above and below it.
LOGFONT MakeScreenValueFont(int boxHeight);
// The value font for the "X" of a check mark in a square of `side` units: at most
// three quarters of the side an em, so that the letter keeps clear of the square.
LOGFONT MakeMarkFont(FormSurface surface, bool printing, int side);

// The top of a line's cell that stands the line's letters in the middle of a box
// (`top` and the signed `height` in layout units), as much room above them as below
// in the context's pixels: its letters (in the font selected) reach `above`
// hundredths of an em over the base line and `below` under it.
int CentredLineTop(CDC& dc, int top, int height, int above, int below);
// A check box's caption starts this far right of its square, in layout units.
constexpr int kCaptionGap = 60;

// Values stand this far inside their boxes' side rules, in layout units (about a
// third of a value character).
constexpr int kValueMargin = 40;
// The box an entry's value is written in (the value font selected): the record's box
// less the inner margin on either side, its top moved so that the value's letters
// stand in the middle of the box, as much room above as below.
CRect ValueBox(CDC& dc, const LayoutItem& item);

// The record's box in layout units, y up: top above bottom (bottom = top + height).
CRect RecordRect(const LayoutItem& item);
// The same made at least one unit wide and high, with top below bottom, so that boxes
// and clip boxes can be intersected.
CRect NormalizedRecordRect(const LayoutItem& item);
// Half the difference between the box's height and the caption font's height.
int CaptionMargin(const LayoutItem& item);

// A run of " ." from the text box's right edge to 90 units before the leader's end, in
// the record's font made bold; the font selected before is selected again.
void DrawDotLeader(CDC& dc, const LayoutItem& item, FormSurface surface, bool printing);
// The dot of a chosen radio button: filled in the colour given, inset in the square.
void FillRadioDot(CDC& dc, const CRect& square, int inset, COLORREF color);
// A shape record with a pen of its style and colour, the given width and fill.
void DrawShapeRecord(CDC& dc, const LayoutItem& item, int penWidth, COLORREF fill);
