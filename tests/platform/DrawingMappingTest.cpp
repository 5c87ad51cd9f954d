// Mapping modes: logical to device and back, as the form window, the page engine and
// the printed pages set them up.

#include "platform/draw/MeasureDC.h"
#include "platform/testing/TestDC.h"

#include <gtest/gtest.h>

namespace {

struct ModeCase
{
    const char* name;
    int mode;
    CPoint logical;
    CPoint device; // at 96 dots per inch
};

TEST(DrawingMapping, MetricModesMapAtTheDeviceResolutionWithYUp)
{
    const ModeCase cases[] = {
        {"text", MM_TEXT, {10, 20}, {10, 20}},
        {"twips", MM_TWIPS, {1440, -720}, {96, 48}},
        {"loenglish", MM_LOENGLISH, {100, -50}, {96, 48}},
        {"hienglish", MM_HIENGLISH, {1000, -500}, {96, 48}},
        {"lometric", MM_LOMETRIC, {254, -127}, {96, 48}},
        {"himetric", MM_HIMETRIC, {2540, -1270}, {96, 48}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestDC dc;
        dc.SetMapMode(c.mode);
        CPoint p = c.logical;
        dc.LPtoDP(&p);
        EXPECT_EQ(p, c.device);
        dc.DPtoLP(&p);
        EXPECT_EQ(p, c.logical);
    }
}

TEST(DrawingMapping, FormWindowMappingRoundTrips)
{
    // The form window: twips with y up, one inch per logical inch, origin (-125, 500).
    CTestDC dc(1000, 1000, 96);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1440, -1440);
    dc.SetViewportExt(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY));
    dc.SetWindowOrg(-125, 500);

    CPoint corner(-125, 500);
    dc.LPtoDP(&corner);
    EXPECT_EQ(corner, CPoint(0, 0));
    CPoint inch(1440 - 125, 500 - 1440);
    dc.LPtoDP(&inch);
    EXPECT_EQ(inch, CPoint(96, 96));

    // Every device pixel comes back to itself through logical units.
    for (int x = -3; x < 300; x += 7)
        for (int y = -3; y < 300; y += 11) {
            CPoint p(x, y);
            dc.DPtoLP(&p);
            dc.LPtoDP(&p);
            ASSERT_EQ(p, CPoint(x, y));
        }
    // Sizes keep their signs and are converted by magnitude.
    CSize s(1440, -720);
    dc.LPtoDP(&s);
    EXPECT_EQ(s, CSize(96, -48));
    // A rectangle whose top lies above its bottom in y-up units covers the right pixels.
    CRect r(-125, 500, 1315, -940);
    dc.LPtoDP(&r);
    EXPECT_EQ(r, CRect(0, 0, 96, 96));
}

TEST(DrawingMapping, LetterPageMappingAndRounding)
{
    // A letter page of 2550 x 3300 units on a 96-dpi device, as the print code sets it.
    CMeasureDC dc(96);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(2550, 3300);
    dc.SetViewportExt(816, 1056);
    CPoint p(1275, 1650);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(408, 528));
    // 100 units are 32 pixels; 101 are 32.32 and round down, 102 are 32.64 and round up.
    CPoint q[3] = {{100, 0}, {101, 0}, {102, 0}};
    dc.LPtoDP(q, 3);
    EXPECT_EQ(q[0].x, 32);
    EXPECT_EQ(q[1].x, 32);
    EXPECT_EQ(q[2].x, 33);
    // Negative coordinates round away from zero at the half, as the platform does.
    dc.SetWindowExt(2, 2);
    dc.SetViewportExt(1, 1);
    CPoint h[2] = {{1, -1}, {3, -3}};
    dc.LPtoDP(h, 2);
    EXPECT_EQ(h[0], CPoint(1, -1));
    EXPECT_EQ(h[1], CPoint(2, -2));
}

TEST(DrawingMapping, ExtentsChangeOnlyInTheScalableModes)
{
    CTestDC dc;
    dc.SetMapMode(MM_TWIPS);
    dc.SetWindowExt(5, 5);
    EXPECT_EQ(dc.GetWindowExt(), CSize(1440, 1440));
    dc.SetMapMode(MM_ANISOTROPIC);
    // Switching to anisotropic keeps the extents of the mode before.
    EXPECT_EQ(dc.GetWindowExt(), CSize(1440, 1440));
    EXPECT_EQ(dc.GetViewportExt(), CSize(96, -96));
    dc.SetWindowExt(0, 10); // refused
    EXPECT_EQ(dc.GetWindowExt(), CSize(1440, 1440));
}

TEST(DrawingMapping, IsotropicKeepsUnitsSquare)
{
    CTestDC dc;
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(1000, 1000);
    dc.SetViewportExt(500, -200);
    // The axis that would stretch more is shrunk: both axes 200 pixels per 1000 units.
    EXPECT_EQ(dc.GetViewportExt(), CSize(200, -200));
    CPoint p(1000, 1000);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(200, -200));
}

TEST(DrawingMapping, SaveAndRestoreBringBackMappingAndObjects)
{
    CTestDC dc;
    CPen pen(PS_SOLID, 3, RGB(255, 0, 0));
    const int level = dc.SaveDC();
    EXPECT_EQ(level, 1);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(10, 10);
    dc.SelectObject(&pen);
    dc.SetTextColor(RGB(1, 2, 3));
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetWindowOrg(50, 50);
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetWindowOrg(), CPoint(10, 10));
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetWindowOrg(), CPoint(0, 0));
    EXPECT_NE(dc.GetCurrentPen(), &pen);
    EXPECT_EQ(dc.GetTextColor(), 0u);
    EXPECT_FALSE(dc.RestoreDC(-1)); // nothing left to restore
}

TEST(DrawingMapping, DeviceCapabilitiesOfTheMeasuringContexts)
{
    CMeasureDC page(300, 2550, 3300, true);
    EXPECT_EQ(page.GetDeviceCaps(LOGPIXELSX), 300);
    EXPECT_EQ(page.GetDeviceCaps(HORZRES), 2550);
    EXPECT_EQ(page.GetDeviceCaps(VERTRES), 3300);
    EXPECT_EQ(page.GetDeviceCaps(HORZSIZE), 216); // 8.5 inches in millimetres
    EXPECT_TRUE(page.IsPrinting());
    CScreenDC screen;
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_FALSE(screen.IsPrinting());
    EXPECT_EQ(screen.GetDeviceCaps(BITSPIXEL) * screen.GetDeviceCaps(PLANES), 32);
}

} // namespace
