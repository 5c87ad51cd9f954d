#pragma once
// The arrow marks of tax forms. A form layout marks some cells with one character of
// a symbol font (font kinds 2 and 4); they are drawn as filled black triangles, so
// that they look the same whatever symbol fonts the system has.

#include "platform/system/Constants.h"
#include "platform/system/Geometry.h"

#include <string_view>

class CDC;

// Font kinds of form layouts that hold arrow marks.
inline constexpr int kArrowFontKind2 = 2;
inline constexpr int kArrowFontKind4 = 4;

// Draws the mark of the text's first character in the cell: the glyph box is the
// font's point size x 20 (the form's units) high and 60 % of that wide, at the cell's
// left edge, centred (flags 1) or at its right edge (flags 2), and centred across the
// cell; the cell's top is "up". 1 when handled (an unknown character draws nothing), 0
// when the font is not an arrow font or the text is empty.
int DrawArrowGlyph(CDC& dc, std::string_view text, int fontKind, int pointSize, const CRect& cell, UINT flags);
