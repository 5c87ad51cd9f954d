// Layout of text blocks, spacers, rules, lists, floats and links, through the test
// context's fixed metrics: the page's 12-point text is 16 pixels high (ascent 12, descent
// 4) and every byte 8 pixels wide.

#include "PageTestSupport.h"
#include "html/FloatMargins.h"
#include "html/MarkupTables.h"
#include "platform/testing/TestDC.h"

#include <gtest/gtest.h>

namespace {

struct LineShape
{
    std::string text;
    int x;
    int height;
    bool operator==(const LineShape&) const = default;
};

std::ostream& operator<<(std::ostream& os, const LineShape& l)
{
    return os << "{\"" << l.text << "\", x " << l.x << ", h " << l.height << "}";
}

std::vector<LineShape> Lines(const CSection& section)
{
    std::vector<LineShape> out;
    for (const CTextLine& line : section.GetLines())
        out.push_back({section.GetText().substr(static_cast<size_t>(line.start), static_cast<size_t>(line.count)),
                       line.x, line.Height()});
    return out;
}

} // namespace

TEST(Layout, WordWrap)
{
    struct Row
    {
        const char* name;
        std::string html;
        int width;
        std::vector<LineShape> lines;
    } rows[] = {
        {"wraps at the last blank", "aaaa bbbb cccc dddd", 100, {{"aaaa bbbb ", 0, 16}, {"cccc dddd", 0, 16}}},
        {"a word wider than the flow stands whole", "abcdefghij  xy", 40, {{"abcdefghij ", 0, 16}, {"xy", 0, 16}}},
        {"exact fit", "abcde fghij", 40, {{"abcde ", 0, 16}, {"fghij", 0, 16}}},
        {"trailing blank stays, centring ignores it", "<center>ab </center>", 100, {{"ab ", 42, 16}}},
        {"right alignment", "<div align=right>ab</div>", 100, {{"ab", 84, 16}}},
        {"a right-aligned word wider than the flow starts at its left",
         "<div align=right>abcdefghij</div>",
         40,
         {{"abcdefghij", 0, 16}}},
        {"bigger text makes a taller line", "a<font size=7>B</font>", 400, {{"aB", 0, 48}}},
        {"one character always fits", "abc", 0, {{"abc", 0, 16}}},
    };
    CTestDC dc;
    for (const auto& row : rows) {
        TestPage page(row.html);
        page.Layout(&dc, row.width);
        CSection* section = nullptr;
        for (const auto& block : page.doc.Blocks()) {
            if (auto* s = dynamic_cast<CSection*>(block.get()); s && !s->GetText().empty())
                section = s;
        }
        ASSERT_NE(section, nullptr) << row.name;
        EXPECT_EQ(Lines(*section), row.lines) << row.name;
    }
}

// A word wider than the flow widens the page's extent, so that the view can scroll to
// its end instead of cutting it off; text that fits leaves the extent at the flow's width.
TEST(Layout, AWordWiderThanTheFlowWidensThePage)
{
    CTestDC dc;
    struct Row
    {
        std::string html;
        int right;
    } rows[] = {
        {"short words only", 200},
        {"short " + std::string(60, 'w') + " end", 60 * 8},
        {"<ul><li>" + std::string(60, 'w') + "</ul>", CFloatMargins::kIndentPerLevel + 60 * 8},
        {"<center>" + std::string(30, 'w') + "</center>", 30 * 8},
    };
    for (const auto& row : rows) {
        TestPage page(row.html);
        int right = 0;
        int charIndex = 0;
        page.doc.Layout(&dc, 0, 200, &right, &charIndex);
        EXPECT_EQ(right, row.right) << row.html;
    }
}

TEST(Layout, SpacersAndRules)
{
    CTestDC dc;
    TestPage page("<p>a<h1>b</h1><h4>c</h4><h9>d</h9><hr><hr size=0><hr size=25><hr size=7>");
    page.Layout(&dc, 600);
    std::vector<int> heights;
    for (const auto& block : page.doc.Blocks()) {
        if (!dynamic_cast<CSection*>(block.get()))
            heights.push_back(block->GetHeight());
    }
    // P 14; H1 16 twice; H4 8 twice; H9 reads as H with no level digit: 8; rules 20 + size - 2.
    EXPECT_EQ(heights, (std::vector<int>{14, 16, 16, 8, 8, 8, 8, 20, 20, 20, 25}));

    // At base size 9 a paragraph gap is 10.5 pixels, rounded to 11.
    page.doc.SetDocumentStyle("Arial", "Courier New", 9, 0, 0, 0xFF0000, 0xFFFFFF);
    EXPECT_EQ(page.doc.GetAt(1)->GetHeight(), 11);
}

TEST(Layout, RuleWidthsAndColour)
{
    struct Row
    {
        const char* html;
        CRect bounds; // what is drawn, for a flow from 0 to 600
    } rows[] = {
        {"<hr>", CRect(10, 9, 590, 11)},
        {"<hr width=150%>", CRect(10, 9, 590, 11)},
        {"<hr width=50%>", CRect(150, 9, 450, 11)},
        {"<hr width=100 size=4 color=#FF0000>", CRect(250, 9, 350, 13)},
    };
    for (const auto& row : rows) {
        CTestDC dc;
        TestPage page(row.html);
        page.Layout(&dc, 600);
        dc.ClearCalls();
        page.doc.Paint(&dc, CRect(0, 0, 600, 400), 600, 0, 0);
        CRect drawn;
        for (const DrawCall& call : dc.Calls())
            drawn |= call.bounds;
        EXPECT_EQ(drawn, row.bounds) << row.html;
    }
    CTestDC dc;
    TestPage red("<hr color=red>");
    red.Layout(&dc, 600);
    dc.ClearCalls();
    red.doc.Paint(&dc, CRect(0, 0, 600, 400), 600, 0, 0);
    ASSERT_EQ(dc.Calls().size(), 1u);
    EXPECT_EQ(dc.Calls()[0].op, "fill");
    EXPECT_EQ(PlainColor(dc.Calls()[0].color), RGB(255, 0, 0));
}

TEST(Layout, ListMarkers)
{
    struct Row
    {
        std::string html;
        std::vector<std::string> markers;
    } rows[] = {
        {"<ol><li>a<li>b</ol>", {"1.", "2."}},
        {"<ol type=A start=26><li>a<li>b</ol>", {"Z.", "Z."}},
        {"<ol type=a><li>a<li>b</ol>", {"a.", "b."}},
        {"<ol type=I start=4><li>a<li>b</ol>", {"IV.", "V."}},
        {"<ol type=i start=20><li>a<li>b</ol>", {"xx.", "xx."}},
        {"<ol type=x start=3><li>a</ol>", {"3."}},
        {"<ol type=I start=0><li>a</ol>", {"0."}},
        {"<ol type=A start=0><li>a</ol>", {"0."}},
    };
    for (const auto& row : rows) {
        CTestDC dc;
        TestPage page(row.html);
        page.Layout(&dc, 400);
        dc.ClearCalls();
        page.doc.Paint(&dc, CRect(0, 0, 400, 400), 400, 0, 0);
        std::vector<std::string> markers;
        for (const DrawCall& call : dc.TextCalls()) {
            if (call.text.back() == '.')
                markers.push_back(call.text);
        }
        EXPECT_EQ(markers, row.markers) << row.html;
    }

    // A number ends 5 pixels left of the item's text (level 1: 35 pixels in), on its baseline.
    CTestDC dc;
    TestPage page("<ol><li>item</ol>");
    page.Layout(&dc, 400);
    dc.ClearCalls();
    page.doc.Paint(&dc, CRect(0, 0, 400, 400), 400, 0, 0);
    const DrawCall* number = dc.FindText("1.");
    const DrawCall* text = dc.FindText("item");
    ASSERT_TRUE(number && text);
    EXPECT_EQ(number->origin.x + 16, 35 - 5);
    EXPECT_EQ(number->origin.y, text->origin.y);
    EXPECT_EQ(text->origin.x, 35);
}

TEST(Layout, Bullets)
{
    CTestDC dc;
    TestPage page("<ul><li>a</ul><ul plain><li>b</ul><dl><dd>c</dl>");
    page.Layout(&dc, 400);
    dc.ClearCalls();
    page.doc.Paint(&dc, CRect(0, 0, 400, 400), 400, 0, 0);
    std::vector<CRect> dots;
    for (const DrawCall& call : dc.Calls()) {
        if (call.op == "fillpath")
            dots.push_back(call.bounds);
    }
    // One bullet, for the plain list and the definition none: x from 35 - 10 to 35 - 5,
    // around the middle of the 16-pixel line.
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].left, 25);
    EXPECT_EQ(dots[0].right, 30);
    EXPECT_EQ(dots[0].top, 8 - 2);
}

TEST(Layout, FloatsAtLineStartAndMidLine)
{
    CTestDC dc;
    // With pictures off an image of known size shows its placeholder box of that size.
    TestPage start("<img align=left width=40 height=30>aaaa bbbb cccc dddd");
    start.Layout(&dc, 120);
    // 45 = the image and its 5 pixels of HSPACE; below its bottom the text returns left.
    // (A word moves to the next line when the blank after it does not fit.)
    EXPECT_EQ(Lines(*start.Section(0)), (std::vector<LineShape>{{"\x04"
                                                                 "aaaa ",
                                                                 45, 16},
                                                                {"bbbb ", 45, 16},
                                                                {"cccc dddd", 0, 16}}));

    TestPage middle("aaaa <img align=left width=40 height=30>bbbb cccc");
    middle.Layout(&dc, 80);
    const auto& lines = middle.Section(0)->GetLines();
    ASSERT_GE(lines.size(), 2u);
    // Met after text, the image starts under the line and the next lines flow beside it.
    EXPECT_EQ(lines[0].x, 0);
    EXPECT_EQ(lines[0].extent, 16 + 30);
    EXPECT_EQ(lines[1].x, 45);

    // A list holding a 200-pixel float in a 16-pixel block is 200 high, not 16.
    TestPage tall("<img align=left width=10 height=200>x");
    EXPECT_EQ(tall.Layout(&dc, 400), 200);
}

TEST(Layout, BreakClear)
{
    CTestDC dc;
    TestPage page("<img align=left width=40 height=40>first<br clear=left>after");
    page.Layout(&dc, 400);
    CSection* after = page.SectionWith("after");
    ASSERT_NE(after, nullptr);
    // The float reaches y 40; the block after the break starts at 16: a gap line of 24.
    ASSERT_EQ(after->GetLines().size(), 2u);
    EXPECT_EQ(after->GetLines()[0].textHeight, 24);
    EXPECT_EQ(after->GetLines()[0].count, 0);
    EXPECT_EQ(after->GetTop() + after->GetLines()[0].Height(), 40);

    TestPage none("a<br clear=all>b");
    none.Layout(&dc, 400);
    EXPECT_EQ(none.SectionWith("b")->GetLines().size(), 1u);
}

TEST(Layout, TallInlineImagesAndControlsMakeRoom)
{
    CTestDC dc;
    struct Row
    {
        const char* html;
        int above;
        int below;
    } rows[] = {
        {"a<img width=20 height=40>", 40 - (16 - 4), 0},    // bottom: on the baseline
        {"a<img align=top width=20 height=40>", 0, 24},     // top: hangs below
        {"a<img align=middle width=20 height=40>", 12, 12}, // middle: half each way
        {"a<input>", (16 + 4) - 16, 0},                     // a control: its bottom on the text's bottom
        {"a<input type=checkbox>", 13 - (16 - 4), 0},       // check boxes sit on the baseline
    };
    for (const auto& row : rows) {
        TestPage page(row.html);
        page.Layout(&dc, 400);
        const CTextLine& line = page.Section(0)->GetLines().at(0);
        EXPECT_EQ(line.spaceAbove, row.above) << row.html;
        EXPECT_EQ(line.spaceBelow, row.below) << row.html;
    }
}

TEST(Layout, ImagePlaceholders)
{
    CTestDC dc;
    struct Row
    {
        const char* html;
        CSize box;
        int hspace;
    } rows[] = {
        {"<img alt=Photo>", CSize(5 * 5 + 2 + 24, 24), 5}, // 8-point Arial: 5 pixels a byte in the test context
        {"<img width=10 height=10 alt=Photo>", CSize(10, 10), 5},
        {"<img hspace=-30>", CSize(24, 24), 20},
        {"<img width=150% height=10>", CSize(24, 24), 5},
    };
    for (const auto& row : rows) {
        TestPage page(row.html);
        page.Layout(&dc, 400);
        const CInlineImage* image = page.Section(0)->GetImages()[0];
        EXPECT_EQ(CSize(image->GetBoxWidth(), image->GetBoxHeight()), row.box) << row.html;
        EXPECT_EQ(image->GetHorizontalSpace(), row.hspace) << row.html;
    }
    TestPage percent("<img width=50%>");
    EXPECT_EQ(percent.Section(0)->GetImages()[0]->GetWidthAttribute(), 50);
    EXPECT_TRUE(percent.Section(0)->GetImages()[0]->IsWidthPercent());
}

TEST(Layout, FloatMargins)
{
    CFloatMargins margins;
    margins.SetBounds(0, 600);
    margins.SetIndentLevel(10, 2);
    EXPECT_EQ(margins.LeftEdgeAt(10), 70);
    margins.SetIndentLevel(50, 0);
    EXPECT_EQ(margins.LeftEdgeAt(50), 0);
    EXPECT_EQ(margins.LeftEdgeAt(48), 70);
    EXPECT_EQ(margins.FloatBottom(), 49); // the ended indents now count as floats

    CFloatMargins two;
    two.SetBounds(0, 600);
    CHTMLAttributeList left = {{Attr::ALIGN, 0, "left"}, {Attr::WIDTH, 30, "30"}, {Attr::HEIGHT, 20, "20"}};
    CInlineImage a(0, left);
    CInlineImage b(1, left);
    CHTMLDocument doc;
    CTestDC dc;
    a.Layout(&doc, &dc, nullptr, 600);
    b.Layout(&doc, &dc, nullptr, 600);
    two.PlaceImage(0, &a);
    two.PlaceImage(0, &b);
    EXPECT_EQ(a.GetFloatX(), 0);
    EXPECT_EQ(b.GetFloatX(), 35); // the first one's width and HSPACE
    int l = 0;
    int r = 0;
    two.GetFloatBottoms(&l, &r);
    EXPECT_EQ(l, 21);
    EXPECT_EQ(r, 0);
}

TEST(Layout, LinkHitTests)
{
    CTestDC dc;
    TestPage page("go <a href=\"page.htm\">here</a> now<br><a href=next>next</a>");
    page.Layout(&dc, 400);
    page.doc.Paint(&dc, CRect(0, 0, 400, 400), 400, 8, 0);
    struct Row
    {
        CPoint at; // in the page view: the list's coordinates
        const char* target;
    } rows[] = {
        {{8 + 3 * 8 + 1, 5}, "page.htm"},
        {{8 + 6 * 8 + 7, 15}, "page.htm"},
        {{8 + 2, 5}, nullptr},
        {{8 + 8 * 8, 5}, nullptr},
        {{4, 5}, nullptr},
        {{8 + 10, 20}, "next"},
        {{8 + 40, 20}, nullptr},
        {{8 + 10, 40}, nullptr},
    };
    for (const auto& row : rows) {
        CHTMLLink link;
        const bool hit = page.doc.HitTestLink(&dc, row.at.x, row.at.y, link, nullptr);
        EXPECT_EQ(hit, row.target != nullptr) << row.at.x << "," << row.at.y;
        if (row.target) {
            EXPECT_EQ(link.target, row.target);
        }
    }
}

TEST(Layout, ImageMapAndServerMapHits)
{
    CTestDC dc;
    TestPage page("<map name=nav><area shape=circle coords=\"20,20,10\" href=round><area nohref coords=\"0,0,5,5\">"
                  "<area coords=\"0,0,39,39\" href=square></map><img usemap=#nav width=40 height=40>"
                  "<a href=srv><img ismap width=20 height=20></a>");
    page.Layout(&dc, 400);
    page.doc.Paint(&dc, CRect(0, 0, 400, 400), 400, 0, 0);
    CSection* section = nullptr;
    for (const auto& block : page.doc.Blocks()) {
        if (auto* s = dynamic_cast<CSection*>(block.get()); s && !s->GetImages().images.empty())
            section = s;
    }
    ASSERT_NE(section, nullptr);
    const CInlineImage* mapped = section->GetImages()[0];
    const int x0 = mapped->GetDrawnX();
    const int y0 = mapped->GetDrawnY();
    auto hit = [&](int dx, int dy) {
        CHTMLLink link;
        return page.doc.HitTestLink(&dc, x0 + dx, y0 + dy, link, nullptr) ? link.target : std::string("-");
    };
    EXPECT_EQ(hit(20, 20), "round"); // the circle is centred on its centre
    EXPECT_EQ(hit(29, 20), "round");
    EXPECT_EQ(hit(3, 3), "-");        // a NOHREF area hides what lies under it
    EXPECT_EQ(hit(37, 37), "square"); // the rectangle includes its right and bottom
    const CInlineImage* server = section->GetImages()[1];
    CHTMLLink link;
    ASSERT_TRUE(page.doc.HitTestLink(&dc, server->GetDrawnX() + 3, server->GetDrawnY() + 7, link, nullptr));
    EXPECT_EQ(link.target, "srv?3,7");
}

TEST(Layout, LinkFocusIsDrawnAndInvalidated)
{
    CTestDC dc;
    TestPage page("ab <a href=x>link</a>");
    page.Layout(&dc, 400);
    page.host.SetFocusedLink(1);
    page.doc.Paint(&dc, CRect(0, 0, 400, 400), 400, 0, 0);
    // The focus rectangle frames the link text, one pixel larger each way.
    EXPECT_EQ(page.host.GetFocusRect(), CRect(3 * 8 - 1, -1, 7 * 8 + 1, 17));
    CHTMLLink link;
    link.index = 1;
    page.doc.DrawLinkFocus(&dc, 0, 0, link);
    ASSERT_EQ(page.host.Invalidated().size(), 1u);
    EXPECT_EQ(page.host.Invalidated()[0], CRect(3 * 8 - 1, -1, 7 * 8 + 1, 17));
    int top = 0;
    int bottom = 0;
    page.doc.GetLinkExtent(&dc, &top, &bottom, link);
    EXPECT_EQ(top, -1);
    EXPECT_EQ(bottom, 17);
}

TEST(Layout, EmptyDocumentAndPreformattedWidth)
{
    CTestDC dc;
    TestPage empty;
    int right = 5;
    int charIndex = 0;
    EXPECT_EQ(empty.doc.Layout(&dc, 0, 400, &right, &charIndex), 0);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(empty.doc.GetBlockAt(0, nullptr, nullptr), nullptr);

    // A preformatted line never wraps and asks a table for at most 500 pixels.
    TestPage pre("<pre>" + std::string(100, 'x') + "</pre>");
    pre.Layout(&dc, 200);
    CPreformated* line = nullptr;
    for (const auto& block : pre.doc.Blocks())
        if (auto* p = dynamic_cast<CPreformated*>(block.get()))
            line = p;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetLines().size(), 1u);
    int lo = 0;
    int hi = 0;
    line->GetWidthRange(&dc, &lo, &hi);
    EXPECT_EQ(hi, 600); // the fixed-pitch face at 10/12 of the base size: 6 pixels a byte
    EXPECT_EQ(lo, 500);
}

TEST(Layout, AppendLimit)
{
    CSection section(0, nullptr, nullptr, 1, 0, nullptr);
    section.AppendText(std::string(20000, 'a'));
    EXPECT_EQ(section.AppendText(std::string(5000, 'b')), 25000); // exactly 20000 still takes one more
    EXPECT_EQ(section.AppendText("c"), 25000);
    CSection blanks(0, nullptr, nullptr, 1, 0, nullptr);
    blanks.AppendText(" a");
    blanks.AppendText(" b");
    blanks.AppendText(" ");
    blanks.AppendText(" c");
    EXPECT_EQ(blanks.GetText(), "a b c");
}

// Attribute numbers at the ends of int are held to their attribute's range, so that the
// layout's sums stay defined: the page lays out, paints, hit-tests and prints, and the
// text after the hostile tag stays on the page, not past it.
TEST(Layout, HostileNumbersStayInRange)
{
    const char* pages[] = {
        "<table cellspacing=2147483647 cellpadding=2147483647 border><tr><td>a</table>after",
        "<table><tr><td height=2147483647>a<td height=2147483647>b</table>after",
        "<table width=2147483647><tr><td width=2147483647>a</table>after",
        "<table hspace=-2147483648 align=left><tr><td>a</table>after",
        "<img width=2147483647 height=2147483647><img width=2000000000 height=9>after",
        "<img hspace=-2147483648 align=left width=20 height=20>after",
        "<img usemap=#m width=30 height=30><map name=m>"
        "<area shape=rect coords=\"2147483647,2147483647,2147483647,2147483647\" href=a>"
        "<area shape=circle coords=\"-2147483648,-2147483648,2147483647\" href=b></map>after",
        "<font size=+2147483647>a</font><basefont size=-2147483648>after",
        "<ol start=2147483647><li>a<li>b</ol>after",
        "<input size=2147483647 maxlength=2147483647><select size=2147483647><option>a</select>after",
        "<textarea rows=2147483647 cols=2147483647></textarea>after",
        "<hr size=2147483647 width=2147483647>after",
    };
    for (const char* html : pages) {
        SCOPED_TRACE(html);
        CTestDC dc(2000, 100'000);
        TestPage page(html);
        const int height = page.Layout(&dc, 600);
        EXPECT_GT(height, 0);
        EXPECT_LT(height, 100'000);
        page.doc.Paint(&dc, CRect(0, 0, 600, 100'000), 600, 8, 4);
        const DrawCall* after = dc.FindText("after");
        ASSERT_NE(after, nullptr);
        EXPECT_GE(after->origin.x, 0);
        EXPECT_LT(after->origin.x, 100'000);
        CHTMLLink link;
        for (int y = 0; y < 200; y += 10)
            page.doc.HitTestLink(&dc, 20, y, link, nullptr);

        CTestDC printer(2000, 2000, 96, true);
        EXPECT_GT(PrintCopy(page.doc, printer, 600, 2000), 0);
    }
}
