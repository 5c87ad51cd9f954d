/*
 * Checks integer scaling and rectangle arithmetic against fixed results: MulDiv gives -1 for both
 * overflow and a zero divisor, and a rectangle leaves out its right and bottom edges.
 */
#include "platform/system/Geometry.h"

#include <climits>
#include <gtest/gtest.h>

TEST(Geometry, MulDivRoundsHalfAwayFromZero)
{
    struct Row
    {
        int a, b, c, expected;
    } rows[] = {
        {10, 3, 4, 8},   // 7.5 -> 8
        {-10, 3, 4, -8}, // -7.5 -> -8
        {10, -3, 4, -8},
        {10, 3, -4, -8},
        {-10, -3, -4, -8},
        {7, 1, 3, 2}, // 2.33 -> 2
        {5, 1, 3, 2}, // 1.67 -> 2
        {1440, 96, 1440, 96},
        {-1440, 96, 1440, -96},
        {INT_MAX, 2, 2, INT_MAX}, // the product needs 64 bits
        {INT_MAX, 3, 1, -1},      // overflow
        {INT_MIN, 1, 1, INT_MIN},
        {5, 5, 0, -1}, // zero divisor
    };
    // The rows share one assertion, so the operands are printed to tell which row failed.
    for (const auto& r : rows)
        EXPECT_EQ(MulDiv(r.a, r.b, r.c), r.expected) << r.a << "*" << r.b << "/" << r.c;
}

TEST(Geometry, RectanglesAreHalfOpen)
{
    const CRect r(10, 20, 30, 40);
    EXPECT_TRUE(r.PtInRect({10, 20}));
    EXPECT_FALSE(r.PtInRect({30, 20}));
    EXPECT_FALSE(r.PtInRect({10, 40}));
    EXPECT_EQ(r.Width(), 20);
    // Zero width alone makes it empty, though the height is 4.
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());

    CRect overlap;
    EXPECT_TRUE(overlap.IntersectRect(r, CRect(25, 35, 50, 50)));
    // Larger left and top, smaller right and bottom: max(10, 25), max(20, 35), min(30, 50),
    // min(40, 50).
    EXPECT_EQ(overlap, CRect(25, 35, 30, 40));
    EXPECT_FALSE(overlap.IntersectRect(r, CRect(30, 20, 40, 40))); // touching edges do not overlap
    // A failed intersection clears the result held from the call before.
    EXPECT_TRUE(overlap.IsRectNull());
    EXPECT_EQ(r | CRect(0, 0, 1, 1), CRect(0, 0, 30, 40));
    // An empty operand is ignored; stretching to the origin would give (0, 0, 30, 40).
    EXPECT_EQ(r | CRect(), r);
}
