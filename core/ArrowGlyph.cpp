#include "core/ArrowGlyph.h"

#include "platform/draw/DC.h"
#include "platform/draw/GdiObjects.h"

namespace {

enum class Pointing
{
    None,
    Right,
    Left,
    Up,
    Down,
};

Pointing Direction(int fontKind, char c)
{
    if (fontKind == kArrowFontKind2) {
        switch (c) {
        case 'u':
            return Pointing::Right;
        case 't':
            return Pointing::Left;
        case 'p':
            return Pointing::Up;
        case 'q':
            return Pointing::Down;
        default:
            return Pointing::None;
        }
    }
    switch (c) {
    case 'u':
    case '1':
        return Pointing::Right;
    case 'i':
    case '2':
        return Pointing::Left;
    case 'p':
    case '4':
        return Pointing::Up;
    case 'o':
    case '3':
        return Pointing::Down;
    default:
        return Pointing::None;
    }
}

} // namespace

int DrawArrowGlyph(CDC& dc, std::string_view text, int fontKind, int pointSize, const CRect& cell, UINT flags)
{
    if ((fontKind != kArrowFontKind2 && fontKind != kArrowFontKind4) || text.empty())
        return 0;
    const Pointing pointing = Direction(fontKind, text[0]);
    if (pointing == Pointing::None)
        return 1;

    const int h = pointSize * 20;
    const int w = h * 60 / 100;
    int left = cell.left;
    if (flags & 1)
        left = cell.left + (cell.right - cell.left - w) / 2;
    else if (flags & 2)
        left = cell.right - w;
    // "Up" is toward the cell's top, whichever way the mapping runs.
    const int up = cell.bottom >= cell.top ? -1 : 1;
    const int centreX = left + w / 2 + (fontKind == kArrowFontKind4 && pointing == Pointing::Right ? h * 5 / 100 : 0);
    const int centreY = (cell.top + cell.bottom) / 2;

    const bool across = pointing == Pointing::Right || pointing == Pointing::Left;
    const int halfWidth = (across ? h * 40 / 100 : h * 60 / 100) / 2;
    const int halfHeight = (across ? h * 70 / 100 : h * 40 / 100) / 2;
    CPoint points[3];
    switch (pointing) {
    case Pointing::Right:
        points[0] = {centreX - halfWidth, centreY - halfHeight};
        points[1] = {centreX + halfWidth, centreY};
        points[2] = {centreX - halfWidth, centreY + halfHeight};
        break;
    case Pointing::Left:
        points[0] = {centreX + halfWidth, centreY - halfHeight};
        points[1] = {centreX - halfWidth, centreY};
        points[2] = {centreX + halfWidth, centreY + halfHeight};
        break;
    case Pointing::Up:
        points[0] = {centreX - halfWidth, centreY - up * halfHeight};
        points[1] = {centreX, centreY + up * halfHeight};
        points[2] = {centreX + halfWidth, centreY - up * halfHeight};
        break;
    case Pointing::Down:
        points[0] = {centreX - halfWidth, centreY + up * halfHeight};
        points[1] = {centreX, centreY - up * halfHeight};
        points[2] = {centreX + halfWidth, centreY + up * halfHeight};
        break;
    case Pointing::None:
        break;
    }
    CGdiObject* oldBrush = dc.SelectStockObject(BLACK_BRUSH);
    CGdiObject* oldPen = dc.SelectStockObject(BLACK_PEN);
    dc.Polygon(points, 3);
    if (oldPen)
        dc.SelectObject(oldPen);
    if (oldBrush)
        dc.SelectObject(oldBrush);
    return 1;
}
