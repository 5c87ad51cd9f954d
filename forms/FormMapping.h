#pragma once
// The form window's arithmetic that needs no window: the scale of each zoom level, the
// scroll ranges, and where a scroll request, the wheel or a field that must be seen
// puts the scroll position. Positions are device pixels from the top (or left) of the
// scrolled form.

#include "platform/system/Constants.h"
#include "platform/system/Geometry.h"

// Form zoom levels: natural size, half-way, and the form's 9400 units across the window.
inline constexpr int kZoomNatural = 0;
inline constexpr int kZoomHalfWay = 1;
inline constexpr int kZoomFitWidth = 2;

// The viewport extent of a zoom level for a window extent of (1440, -1440): natural size
// is the device's pixels per inch; the other levels scale with the window's width
// (its window rectangle less a vertical scroll bar), never below natural size.
CSize FormViewportExtent(int zoomLevel, int windowWidth, int logPixelsX, int logPixelsY);

struct FormScrollRanges
{
    int horizontal = 0; // the largest position; 0: no scrolling that way
    int vertical = 0;
};
// formCorner: the form's bottom-right corner (its width, its end) in device units, the
// window origin at the client's top-left corner. Sideways scrolling only at natural size.
FormScrollRanges ComputeFormScrollRanges(CPoint formCorner, int clientWidth, int clientHeight, int scrollBarWidth,
                                         bool naturalSize);

// The position a scroll code moves to: a line is 100 pixels back and 50 forward, a page
// is the client's height (or width); never past 0 or the maximum.
int FormScrollTarget(UINT code, int position, int maximum, int page, int thumb);
// The position a wheel turn moves to: 50 pixels a notch, only when 50 remain that way.
int FormWheelTarget(short delta, int position, int maximum);

// The vertical position that shows a field's box (device pixels from the form's top):
// a box below the visible area ends 5 pixels above the client's bottom; one above it
// starts 15 pixels below the client's top, or the form goes to its top when the box is
// within 50 pixels of it. Otherwise the position stays.
int FocusScrollTarget(int position, int clientHeight, int boxTop, int boxBottom);
// The same for a refused entry: the box starts 5 pixels below the top when it lies more
// than 499 pixels down the form, else the form goes to its top.
int RefusalScrollTarget(int position, int clientHeight, int boxTop, int boxBottom);
