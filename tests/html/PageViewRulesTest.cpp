// The page view's arithmetic without a window: wrapping a text into a page, the archive
// entry of a help link, the scroll positions of scroll codes, anchors and children.

#include "html/PageViewRules.h"
#include "platform/system/Constants.h"

#include <gtest/gtest.h>

TEST(PageViewRules, TextIsWrappedIntoAPageUnlessItStartsOne)
{
    struct Row
    {
        const char* text;
        const char* page;
    };
    const Row rows[] = {
        {"<html><p>x</html>", "<html><p>x</html>"},
        {"<HtMl>x", "<HtMl>x"},
        {"<body>x</body>", "<HTML><body>x</body></HTML>"},
        // Only the first six characters count: a BODY tag with attributes is not a start.
        {"<BODY bgcolor=red>x", "<HTML><BODY><BODY bgcolor=red>x</BODY></HTML>"},
        {"Plain text", "<HTML><BODY>Plain text</BODY></HTML>"},
        {"<htm>", "<HTML><BODY><htm></BODY></HTML>"},
        {"", "<HTML><BODY></BODY></HTML>"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(WrapPageText(row.text), row.page) << row.text;
}

TEST(PageViewRules, HelpLinkNamesAnEntryAndAnAnchor)
{
    struct Row
    {
        const char* link;
        const char* entry;
        const char* anchor;
    };
    const Row rows[] = {
        {"Filing%20Status.htm#single", "FILE_Filing Status", "single"},
        {"intro", "FILE_intro", ""},
        {"intro.html", "FILE_intro", ""},
        {"a.b.c#x#y", "FILE_a", "x#y"}, // the page part is cut at its first point
        {"#top", "FILE_", "top"},       // an anchor alone names no page
        {"what%20is.htm", "FILE_what is", ""},
        {"a.b%20c", "FILE_a", ""},
    };
    for (const Row& row : rows) {
        const HelpPageLink link = ParseHelpPageLink(row.link);
        EXPECT_EQ(link.entry, row.entry) << row.link;
        EXPECT_EQ(link.anchor, row.anchor) << row.link;
    }
}

TEST(PageViewRules, ScrollCodesMoveByTenthsAndStayInRange)
{
    // A page of 1000 pixels in a window 300 high: positions 0 to 700.
    SCROLLINFO info;
    info.nMin = 0;
    info.nMax = 999;
    info.nPage = 300;
    info.nTrackPos = 123;
    struct Row
    {
        UINT code;
        int position;
        int target;
    };
    const Row rows[] = {
        {SB_LINEDOWN, 0, 30},   {SB_LINEDOWN, 690, 700}, {SB_LINEUP, 100, 70},    {SB_LINEUP, 20, 0},
        {SB_PAGEDOWN, 0, 270},  {SB_PAGEDOWN, 500, 700}, {SB_PAGEUP, 300, 30},    {SB_PAGEUP, 200, 0},
        {SB_TOP, 400, 0},       {SB_BOTTOM, 0, 700},     {SB_THUMBTRACK, 0, 123}, {SB_THUMBPOSITION, 9, 123},
        {SB_ENDSCROLL, 55, 55},
    };
    for (const Row& row : rows) {
        info.nPos = row.position;
        EXPECT_EQ(ScrollCodeTarget(row.code, info, 300), row.target) << row.code << " from " << row.position;
    }
    // A line is a tenth of the window, truncated: 29 pixels high windows step by 2.
    info.nPos = 10;
    EXPECT_EQ(ScrollCodeTarget(SB_LINEDOWN, info, 29), 12);
    EXPECT_EQ(ScrollCodeTarget(SB_PAGEDOWN, info, 29), 10 + MulDiv(29, 9, 10));
}

TEST(PageViewRules, AnchorsAndChildrenAreClampedToThePage)
{
    // 4 pixels above the anchor, never above 0, never past the end of the page.
    EXPECT_EQ(AnchorScrollTarget(200, 1000, 300), 196);
    EXPECT_EQ(AnchorScrollTarget(2, 1000, 300), 0);
    EXPECT_EQ(AnchorScrollTarget(900, 1000, 300), 700);
    EXPECT_EQ(AnchorScrollTarget(50, 200, 300), 0);

    SCROLLINFO info;
    info.nMax = 999;
    info.nPage = 300;
    info.nPos = 100;
    // Below the window: its bottom comes 4 pixels inside the bottom edge.
    EXPECT_EQ(ScrollIntoViewTarget(info, 280, 320, 0, 300), 124);
    // Above: its top comes 4 pixels inside the top edge, never above 0.
    EXPECT_EQ(ScrollIntoViewTarget(info, -20, 0, 0, 300), 76);
    EXPECT_EQ(ScrollIntoViewTarget(info, -200, -180, 0, 300), 0);
    // Far below: never past the end.
    EXPECT_EQ(ScrollIntoViewTarget(info, 900, 950, 0, 300), 700);
    // Visible already: no move.
    EXPECT_EQ(ScrollIntoViewTarget(info, 10, 290, 0, 300), 100);
}
