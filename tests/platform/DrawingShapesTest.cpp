// Shapes, fills, regions and clipping on the drawing context, pixel by pixel: the
// platform's rectangles are half-open, lines leave out their last pixel, clipping
// regions are in device units and clip rectangles in logical ones.

#include "tests/platform/DrawingTestSupport.h"

#include "platform/draw/SystemMetrics.h"
#include "platform/testing/TestDC.h"

#include <gtest/gtest.h>

namespace {

// Draws onto small in-memory pictures and compares the resulting pixels with rectangles worked out
// by hand. The usual path is to set a mapping and select pen, brush or clip, draw, then read back
// through InkBounds and InkCount, which scan the bitmap in device pixels, or through GetPixel,
// which takes logical units. The two agree only while no mapping is set, so expected values under
// a scaled mapping differ by the scale. The last test uses a recording context instead and checks
// the calls it kept.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

TEST(DrawingShapes, FillRectIsHalfOpenWhicheverWayTheAxesRun)
{
    CImageDC dc(40, 40);
    CBrush red(kRed);
    dc.FillRect(CRect(2, 3, 12, 8), &red);
    EXPECT_EQ(InkBounds(dc), CRect(2, 3, 12, 8));

    // Under a y-up mapping the same logical rectangle, given top above bottom, covers
    // exactly as many pixels.
    CImageDC up(40, 40);
    // The mode comes first because the platform ignores window and viewport extents set under a
    // fixed mapping mode such as the default MM_TEXT.
    up.SetMapMode(MM_ANISOTROPIC);
    up.SetWindowExt(1, -1);
    up.SetViewportExt(1, 1);
    // With the origin at 40 and y negated, device y is 40 - y: logical 30 lands on row 10 and
    // logical 20 on row 20.
    up.SetWindowOrg(0, 40);
    up.FillRect(CRect(2, 30, 12, 20), &red);
    EXPECT_EQ(InkBounds(up), CRect(2, 10, 12, 20));
}

TEST(DrawingShapes, RectangleOutlinesInsideItsBoundsAndFillsTheRest)
{
    CImageDC dc(40, 40);
    CBrush red(kRed);
    dc.SelectObject(&red);
    dc.Rectangle(5, 5, 15, 12);
    EXPECT_EQ(InkBounds(dc), CRect(5, 5, 15, 12));
    EXPECT_EQ(dc.GetPixel(5, 5), kBlack);   // the stock black pen
    EXPECT_EQ(dc.GetPixel(14, 11), kBlack); // right and bottom edges inside
    EXPECT_EQ(dc.GetPixel(6, 6), kRed);
    EXPECT_EQ(dc.GetPixel(13, 10), kRed);

    // Without a pen the fill leaves out the last column and row, as on the platform.
    CImageDC bare(40, 40);
    bare.SelectObject(&red);
    // No pen draws over the edge, so the fill alone sets the ink: columns 5 to 13 and rows 5 to
    // 10.
    bare.SelectStockObject(NULL_PEN);
    bare.Rectangle(5, 5, 15, 12);
    EXPECT_EQ(InkBounds(bare), CRect(5, 5, 14, 11));

    // An inside-frame pen keeps its whole width inside the bounds.
    CImageDC thick(40, 40);
    CPen pen(PS_INSIDEFRAME, 3, kBlack);
    thick.SelectObject(&pen);
    // The hollow brush leaves the interior as background, so the first white pixel marks where the
    // pen ends: columns 5 to 7 are pen, 8 is not, and on the right the pen takes 22 to 24.
    thick.SelectStockObject(NULL_BRUSH);
    thick.Rectangle(5, 5, 25, 25);
    EXPECT_EQ(InkBounds(thick), CRect(5, 5, 25, 25));
    EXPECT_EQ(thick.GetPixel(7, 15), kBlack);
    EXPECT_EQ(thick.GetPixel(8, 15), kWhite);
    EXPECT_EQ(thick.GetPixel(22, 15), kBlack);
}

TEST(DrawingShapes, LinesLeaveOutTheirEndPixel)
{
    CImageDC dc(40, 40);
    dc.MoveTo(2, 2);
    dc.LineTo(10, 2);
    EXPECT_EQ(InkBounds(dc), CRect(2, 2, 10, 3));
    CImageDC v(40, 40);
    v.MoveTo(5, 20);
    v.LineTo(5, 10); // upward: the start is drawn, the end (5,10) is not
    // Rows 20 down to 11 are inked. The half-open bounds therefore start at 11 and end at 21, one
    // past the starting row.
    EXPECT_EQ(InkBounds(v), CRect(5, 11, 6, 21));
    CImageDC diag(40, 40);
    diag.MoveTo(0, 0);
    diag.LineTo(10, 10);
    EXPECT_EQ(InkBounds(diag), CRect(0, 0, 10, 10));
    EXPECT_EQ(diag.GetPixel(9, 9), kBlack);
    // The current position moves to the end point although that pixel is not drawn, so a following
    // LineTo would start there and draw it.
    EXPECT_EQ(diag.GetCurrentPosition(), CPoint(10, 10));
}

TEST(DrawingShapes, EllipsesAndPolygonsFitTheirBounds)
{
    CImageDC dc(60, 60);
    CBrush red(kRed);
    dc.SelectObject(&red);
    dc.Ellipse(10, 10, 31, 21);
    EXPECT_EQ(InkBounds(dc), CRect(10, 10, 31, 21));
    EXPECT_EQ(dc.GetPixel(20, 15), kRed);
    // The corner of the bounding box lies outside the curve and must stay background.
    EXPECT_EQ(dc.GetPixel(10, 10), kWhite);

    CImageDC tri(60, 60);
    tri.SelectStockObject(BLACK_BRUSH);
    const CPoint points[] = {{10, 40}, {30, 10}, {50, 40}};
    // Polygon joins the last point back to the first. The default black pen inks the vertices
    // themselves, so the largest coordinates, 50 and 40, give exclusive bounds of 51 and 41.
    tri.Polygon(points, 3);
    const CRect ink = InkBounds(tri);
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.top, 10);
    EXPECT_EQ(ink.right, 51);
    EXPECT_EQ(ink.bottom, 41);
}

TEST(DrawingShapes, FrameAndThreeDimensionalEdges)
{
    CImageDC dc(40, 40);
    // A COLORREF holds red in its low byte, so white less one is RGB(254, 255, 255): nearly white,
    // yet distinct from the untouched background.
    dc.Draw3dRect(CRect(5, 5, 15, 15), kWhite - 1, kBlack);
    EXPECT_EQ(dc.GetPixel(5, 5), kWhite - 1);
    EXPECT_EQ(dc.GetPixel(13, 5), kWhite - 1);
    // The top right and bottom left corners belong to the second colour, so the first colour's top
    // edge stops at column 13.
    EXPECT_EQ(dc.GetPixel(14, 5), kBlack);
    EXPECT_EQ(dc.GetPixel(5, 14), kBlack);
    EXPECT_EQ(dc.GetPixel(14, 14), kBlack);
    EXPECT_EQ(dc.GetPixel(15, 15), kWhite);

    CImageDC edge(40, 40);
    CRect r(0, 0, 20, 20);
    edge.DrawEdge(&r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    // BF_ADJUST shrinks the rectangle by the edge's thickness, an outer and an inner line of one
    // pixel on each side: 0 becomes 2 and 20 becomes 18.
    EXPECT_EQ(r, CRect(2, 2, 18, 18));
    EXPECT_EQ(edge.GetPixel(0, 0), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(edge.GetPixel(1, 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(edge.GetPixel(19, 19), GetSysColor(COLOR_3DHIGHLIGHT));
    EXPECT_EQ(edge.GetPixel(18, 18), GetSysColor(COLOR_3DLIGHT));

    CImageDC frame(40, 40);
    CBrush black(kBlack);
    frame.FrameRect(CRect(3, 3, 9, 9), &black);
    EXPECT_EQ(InkBounds(frame), CRect(3, 3, 9, 9));
    // A one-pixel frame around a 6 by 6 square has 36 - 16 = 20 pixels; a filled square would have
    // the same bounds, so the count tells them apart.
    EXPECT_EQ(InkCount(frame, CRect(0, 0, 40, 40)), 20);
}

TEST(DrawingShapes, PaletteRelativeColoursDrawAsTheirRgb)
{
    CImageDC dc(10, 10);
    // PALETTERGB sets a flag in the high byte of the colour. The pixel read back must equal the
    // plain RGB value, without that flag.
    CBrush blue(PALETTERGB(7, 90, 175));
    dc.FillRect(CRect(0, 0, 10, 10), &blue);
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(7, 90, 175));
    dc.SetTextColor(0x02FFFFFF);
    CPalette palette;
    palette.CreatePalette({{1, 2, 3, 0}});
    CPalette* old = dc.SelectPalette(&palette, false);
    EXPECT_NE(old, nullptr);
    EXPECT_EQ(dc.RealizePalette(), 0u);
}

TEST(DrawingShapes, RegionsCombineWithHalfOpenEdges)
{
    CRgn a, b, both;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgn(5, 5, 15, 15);
    EXPECT_TRUE(a.PtInRegion(9, 9));
    EXPECT_FALSE(a.PtInRegion(10, 10));
    struct Case
    {
        int mode;
        CPoint inside;
        CPoint outside;
        // The region type CombineRgn returns: SIMPLEREGION for a single rectangle, COMPLEXREGION
        // for anything more. Only the overlap, (5,5) to (10,10), is one rectangle here.
        int kind;
    } cases[] = {
        {RGN_AND, {7, 7}, {3, 3}, SIMPLEREGION},
        {RGN_OR, {12, 12}, {12, 2}, COMPLEXREGION},
        {RGN_DIFF, {3, 3}, {7, 7}, COMPLEXREGION},
        {RGN_XOR, {12, 12}, {7, 7}, COMPLEXREGION},
    };
    for (const Case& c : cases) {
        CRgn r;
        // CombineRgn needs a destination region that already exists, so an empty one is created
        // for it to overwrite.
        r.CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(r.CombineRgn(&a, &b, c.mode), c.kind) << c.mode;
        EXPECT_TRUE(r.PtInRegion(c.inside)) << c.mode;
        EXPECT_FALSE(r.PtInRegion(c.outside)) << c.mode;
    }
    CRgn ellipse;
    ellipse.CreateEllipticRgn(0, 0, 20, 10);
    EXPECT_TRUE(ellipse.PtInRegion(10, 5));
    EXPECT_FALSE(ellipse.PtInRegion(0, 0));
    CRgn polygon;
    // The long side runs along x + y = 20: (2,2) sums to 4 and is inside, (15,15) sums to 30 and
    // is outside.
    const CPoint tri[] = {{0, 0}, {20, 0}, {0, 20}};
    polygon.CreatePolygonRgn(tri, 3, WINDING);
    EXPECT_TRUE(polygon.PtInRegion(2, 2));
    EXPECT_FALSE(polygon.PtInRegion(15, 15));

    // Filling a region maps it as logical units; the border cut out of a cell stays.
    CImageDC dc(30, 30);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 2);
    CRgn border, cell;
    border.CreateRectRgn(0, 0, 10, 10);
    cell.CreateRectRgn(1, 1, 9, 9);
    // The destination may also be a source. Afterwards border is a ring one unit wide, which the
    // doubled mapping draws two pixels wide.
    border.CombineRgn(&border, &cell, RGN_DIFF);
    CBrush black(kBlack);
    dc.FillRgn(&border, &black);
    EXPECT_EQ(InkBounds(dc), CRect(0, 0, 20, 20));
    // GetPixel takes logical units too: (0,0) is the border, (1,1) the cell.
    EXPECT_EQ(dc.GetPixel(0, 0), kBlack);
    EXPECT_EQ(dc.GetPixel(1, 1), kWhite);
}

TEST(DrawingShapes, ClipRegionsAreDeviceUnitsAndClipRectanglesLogical)
{
    CImageDC dc(100, 100);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(10, 10);
    dc.SetViewportExt(20, 20); // two pixels a unit
    CRgn clip;
    clip.CreateRectRgn(10, 10, 30, 30); // device
    dc.SelectClipRgn(&clip);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    // The device region is divided by the scale of two: 10 becomes 5 and 30 becomes 15.
    EXPECT_EQ(box, CRect(5, 5, 15, 15)); // in logical units
    // Partial overlap is enough: only the strip from 5 to 6 falls inside the clip box.
    EXPECT_TRUE(dc.RectVisible(CRect(0, 0, 6, 6)));
    EXPECT_FALSE(dc.RectVisible(CRect(20, 20, 30, 30)));
    CBrush black(kBlack);
    dc.FillRect(CRect(0, 0, 50, 50), &black);
    EXPECT_EQ(InkBounds(dc), CRect(10, 10, 30, 30));

    // A null region removes the clipping, so the rectangles below start from the whole surface and
    // not from the earlier region.
    dc.SelectClipRgn(nullptr);
    dc.IntersectClipRect(0, 0, 10, 5); // logical
    // What remains is logical (5,0) to (10,5), which is device (10,0) to (20,10).
    dc.ExcludeClipRect(0, 0, 5, 5);
    CImageDC& same = dc;
    CBrush red(kRed);
    same.FillRect(CRect(0, 0, 50, 50), &red);
    // The area is in device pixels and is exactly the excluded square. The earlier black fill
    // began at (10,10), so nothing has touched it.
    EXPECT_EQ(InkBounds(dc, kWhite, CRect(0, 0, 10, 10)), CRect());
    EXPECT_EQ(dc.GetPixel(7, 2), kRed);   // logical units: device (14, 4)
    // Device (14,12) is below the clip's last row, so it keeps the black of the first fill.
    EXPECT_EQ(dc.GetPixel(7, 6), kBlack); // outside the clip rectangle
    EXPECT_EQ(dc.GetPixel(12, 2), kWhite);

    // SaveDC keeps the clipping; RestoreDC brings the old one back.
    dc.SelectClipRgn(nullptr);
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(0, 0, 1, 1);
    dc.RestoreDC(saved);
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    // The full 100 pixels are 50 logical units; a clip left over from inside the save would give a
    // box of one unit.
    EXPECT_EQ(box, CRect(0, 0, 50, 50));
}

TEST(DrawingShapes, FocusRectangleInvertsAlternatePixelsAndUndoesItself)
{
    CImageDC dc(20, 20);
    CBrush red(kRed);
    dc.FillRect(CRect(0, 0, 20, 20), &red);
    dc.DrawFocusRect(CRect(2, 2, 12, 8));
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(0, 255, 255)); // red inverted
    EXPECT_EQ(dc.GetPixel(3, 2), kRed);
    EXPECT_EQ(dc.GetPixel(5, 5), kRed);
    // Red serves as the background here, so the ink is whatever the inversion changed.
    EXPECT_EQ(InkBounds(dc, kRed), CRect(2, 2, 12, 8));
    dc.DrawFocusRect(CRect(2, 2, 12, 8)); // drawn again, it is gone
    EXPECT_EQ(InkBounds(dc, kRed), CRect());
}

TEST(DrawingShapes, TheTestContextRecordsShapesInDeviceUnits)
{
    CTestDC dc;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(2, 2);
    dc.SetViewportExt(1, 1);
    CBrush red(kRed);
    dc.FillRect(CRect(0, 0, 20, 10), &red);
    dc.MoveTo(0, 0);
    dc.LineTo(40, 0);
    const auto& calls = dc.Calls();
    // MoveTo leaves no record, so two calls are expected. The assertion ends the test on a
    // mismatch, before the list is indexed.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, "fill");
    EXPECT_EQ(calls[0].bounds, CRect(0, 0, 10, 5));
    EXPECT_EQ(calls[0].color, kRed);
    // Two logical units make one device unit, so 40 becomes 20, while the line keeps a height of
    // one pixel.
    EXPECT_EQ(calls[1].bounds, CRect(0, 0, 20, 1));
}

} // namespace
