/*
 * Turns zoom levels, scroll requests and field boxes into numbers and leaves applying them to the
 * caller. CFormWnd maps the form's corner to pixels, gets the scroll maxima from it, and passes
 * those back as the limit for scroll codes and wheel turns. No function here keeps state.
 */
#include "forms/FormMapping.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A fit-width form shows this many layout units across the window.
constexpr int kFitWidthUnits = 9400;
constexpr int kLineBack = 100;
constexpr int kLineForward = 50;
constexpr int kWheelStep = 50;

} // namespace

CSize FormViewportExtent(int zoomLevel, int windowWidth, int logPixelsX, int logPixelsY)
{
    const CSize natural(logPixelsX, logPixelsY);
    if (zoomLevel == kZoomNatural)
        return natural;
    // At 96 pixels an inch a 1200 pixel window gives 184, so fit width returns 185 and half-way
    // 184 - 44 + 1 = 141.
    int w = MulDiv(windowWidth, 1440, kFitWidthUnits);
    if (zoomLevel == kZoomHalfWay)
        w = w - (w - logPixelsX) / 2 + 1;
    else
        w += 1;
    if (w < logPixelsX)
        return natural;
    return CSize(w, w);
}

FormScrollRanges ComputeFormScrollRanges(CPoint formCorner, int clientWidth, int clientHeight, int scrollBarWidth,
                                         bool naturalSize)
{
    FormScrollRanges ranges;
    const int x = formCorner.x;
    // Room is kept for a vertical bar: an 800 pixel form in an 810 pixel client with a 17 pixel
    // bar scrolls by up to 7.
    if (naturalSize && x >= clientWidth - scrollBarWidth)
        ranges.horizontal = std::max(0, x + scrollBarWidth - clientWidth);
    ranges.vertical = std::max(0, std::abs(formCorner.y) - clientHeight);
    return ranges;
}

int FormScrollTarget(UINT code, int position, int maximum, int page, int thumb)
{
    int target = position;
    switch (code) {
    case SB_LINEUP:
        target = position - kLineBack;
        break;
    case SB_LINEDOWN:
        target = position + kLineForward;
        break;
    case SB_PAGEUP:
        target = position - page;
        break;
    case SB_PAGEDOWN:
        target = position + page;
        break;
    case SB_THUMBTRACK:
        target = thumb;
        break;
    case SB_TOP:
        target = 0;
        break;
    case SB_BOTTOM:
        target = maximum;
        break;
    default: // SB_THUMBPOSITION, SB_ENDSCROLL
        return position;
    }
    // The inner max keeps the bounds in order, which clamp requires, should the maximum be
    // negative.
    return std::clamp(target, 0, std::max(0, maximum));
}

int FormWheelTarget(short delta, int position, int maximum)
{
    // Only the sign of delta counts; nearer than a full step to the end, the position stays.
    if (delta < 0 && maximum - position >= kWheelStep)
        return position + kWheelStep;
    if (delta > 0 && position >= kWheelStep)
        return position - kWheelStep;
    return position;
}

int FocusScrollTarget(int position, int clientHeight, int boxTop, int boxBottom)
{
    // Tested first, so a box overrunning both edges is placed by its bottom: ending at 420 in a
    // 400 pixel client, it gives 25.
    if (boxBottom > position + clientHeight)
        return std::max(0, boxBottom - clientHeight + 5);
    if (boxTop < position)
        return boxTop < 50 ? 0 : boxTop - 15;
    return position;
}

int RefusalScrollTarget(int position, int clientHeight, int boxTop, int boxBottom)
{
    if (boxBottom > position + clientHeight)
        return std::max(0, boxBottom - clientHeight + 5);
    if (boxTop < position)
        return boxTop > 499 ? boxTop - 5 : 0;
    return position;
}
