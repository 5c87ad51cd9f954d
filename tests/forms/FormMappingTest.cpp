// The form window's arithmetic: the scale of each zoom level, scroll ranges and steps,
// the wheel, and where a field that must be seen puts the form.

#include "forms/FormMapping.h"

#include <gtest/gtest.h>

TEST(FormMapping, ViewportExtentByZoomLevel)
{
    // A window 1000 pixels wide less its scroll bar on a 96-dpi screen: fit width makes
    // 9400 units fill it, half-way lies between that and natural size.
    const int width = 1000;
    const int fit = MulDiv(width, 1440, 9400); // 153
    const struct
    {
        int level;
        int windowWidth;
        CSize extent;
    } cases[] = {
        {kZoomNatural, width, CSize(96, 96)},
        {kZoomFitWidth, width, CSize(fit + 1, fit + 1)},
        {kZoomHalfWay, width, CSize(fit - (fit - 96) / 2 + 1, fit - (fit - 96) / 2 + 1)},
        {7, width, CSize(fit + 1, fit + 1)}, // any other level fits the width
        // A window narrower than the form at natural size: never drawn smaller.
        {kZoomFitWidth, 500, CSize(96, 96)},
        {kZoomHalfWay, 500, CSize(96, 96)},
    };
    for (const auto& c : cases) {
        const CSize extent = FormViewportExtent(c.level, c.windowWidth, 96, 96);
        EXPECT_EQ(extent.cx, c.extent.cx) << c.level << " " << c.windowWidth;
        EXPECT_EQ(extent.cy, c.extent.cy) << c.level << " " << c.windowWidth;
    }
}

TEST(FormMapping, ScrollRanges)
{
    // A form 700 pixels wide and 1500 high in a client 600 x 400 with 16-pixel bars.
    FormScrollRanges natural = ComputeFormScrollRanges(CPoint(700, 1500), 600, 400, 16, true);
    EXPECT_EQ(natural.horizontal, 700 + 16 - 600);
    EXPECT_EQ(natural.vertical, 1100);
    // Zoomed forms never scroll sideways.
    FormScrollRanges zoomed = ComputeFormScrollRanges(CPoint(700, 1500), 600, 400, 16, false);
    EXPECT_EQ(zoomed.horizontal, 0);
    // A form that fits scrolls neither way.
    FormScrollRanges fits = ComputeFormScrollRanges(CPoint(500, 300), 600, 400, 16, true);
    EXPECT_EQ(fits.horizontal, 0);
    EXPECT_EQ(fits.vertical, 0);
}

TEST(FormMapping, ScrollSteps)
{
    const struct
    {
        UINT code;
        int position, maximum, thumb, expected;
    } cases[] = {
        {SB_LINEDOWN, 0, 1000, 0, 50},
        {SB_LINEDOWN, 0, 30, 0, 30}, // stops at the end, not past it
        {SB_LINEDOWN, 1000, 1000, 0, 1000},
        {SB_LINEUP, 500, 1000, 0, 400},
        {SB_LINEUP, 60, 1000, 0, 0},
        {SB_PAGEDOWN, 100, 1000, 0, 500},
        {SB_PAGEDOWN, 800, 1000, 0, 1000},
        {SB_PAGEUP, 300, 1000, 0, 0},
        {SB_THUMBTRACK, 100, 1000, 640, 640},
        {SB_THUMBPOSITION, 100, 1000, 640, 100},
        {SB_TOP, 700, 1000, 0, 0},
        {SB_BOTTOM, 10, 1000, 0, 1000},
        {SB_ENDSCROLL, 10, 1000, 0, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormScrollTarget(c.code, c.position, c.maximum, 400, c.thumb), c.expected)
            << c.code << " from " << c.position;
}

TEST(FormMapping, TheWheelMovesOnlyWhenFiftyPixelsRemain)
{
    EXPECT_EQ(FormWheelTarget(-120, 0, 1000), 50);
    EXPECT_EQ(FormWheelTarget(-120, 960, 1000), 960);
    EXPECT_EQ(FormWheelTarget(120, 100, 1000), 50);
    EXPECT_EQ(FormWheelTarget(120, 40, 1000), 40);
}

TEST(FormMapping, AFieldThatMustBeSeen)
{
    // Client 400 high, scrolled to 1000: boxes below end 5 pixels above the bottom,
    // boxes above start 15 pixels below the top, near the form's top go to 0.
    EXPECT_EQ(FocusScrollTarget(1000, 400, 1500, 1520), 1520 - 400 + 5);
    EXPECT_EQ(FocusScrollTarget(1000, 400, 700, 720), 685);
    EXPECT_EQ(FocusScrollTarget(1000, 400, 40, 60), 0);
    EXPECT_EQ(FocusScrollTarget(1000, 400, 1100, 1120), 1000);
    // A refused entry above the view: 5 pixels below the top, or the form's top when
    // the box lies within 499 pixels of it.
    EXPECT_EQ(RefusalScrollTarget(1000, 400, 700, 720), 695);
    EXPECT_EQ(RefusalScrollTarget(1000, 400, 499, 520), 0);
    EXPECT_EQ(RefusalScrollTarget(0, 400, 700, 720), 720 - 400 + 5);
}
