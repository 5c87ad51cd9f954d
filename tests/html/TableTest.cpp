// Table layout (spacing, padding, column widths, spans, row heights, floating tables),
// painting, and the printed page's breaks. Through the test context: 8 pixels a byte,
// 16-pixel lines.

#include "PageTestSupport.h"
#include "platform/testing/TestDC.h"

#include <chrono>
#include <gtest/gtest.h>
#include <numeric>

namespace {

// Lays a page out in a 600-pixel flow and returns its first table.
CHTMLTable* LaidOut(TestPage& page, CDC& dc, int width = 600)
{
    page.Layout(&dc, width);
    return page.Table();
}

int Sum(const std::vector<int>& v)
{
    return std::accumulate(v.begin(), v.end(), 0);
}

} // namespace

TEST(Tables, PaddingAndSpacing)
{
    struct Row
    {
        const char* html;
        int padding;
        int spacing;
    } rows[] = {
        {"<table><tr><td>a</table>", 1, 3},
        {"<table border=1><tr><td>a</table>", 2, 3},
        {"<table border><tr><td>a</table>", 2, 3},
        {"<table border=0 cellpadding=5><tr><td>a</table>", 5, 3},
        {"<table cellpadding=60 border><tr><td>a</table>", 50, 3},
        {"<table cellpadding=60><tr><td>a</table>", 49, 3},
        {"<table cellspacing=45><tr><td>a</table>", 1, 40},
        {"<table cellpadding=-3 cellspacing=-1><tr><td>a</table>", 1, 3},
        {"<table cellspacing=0><tr><td>a</table>", 1, 1},
    };
    for (const auto& row : rows) {
        TestPage page(row.html);
        ASSERT_NE(page.Table(), nullptr) << row.html;
        EXPECT_EQ(page.Table()->GetCellPadding(), row.padding) << row.html;
        EXPECT_EQ(page.Table()->GetCellSpacing(), row.spacing) << row.html;
    }
}

TEST(Tables, ColumnWidths)
{
    struct Row
    {
        const char* name;
        std::string html;
        std::vector<int> widths;
    } rows[] = {
        // Cells add E = 2P + S - 1 = 4 around their content.
        {"natural widths", "<table><tr><td>aaaa<td>bb</table>", {36, 20}},
        {"a span shares its width", "<table><tr><td colspan=2>aaaa bbbb</table>", {38, 38}},
        {"percentages of the natural width", "<table><tr><td width=30%>aaaa<td width=70%>bb</table>", {36, 84}},
        {"narrower than the minima", "<table width=10><tr><td>aaaa<td>bbbbbb</table>", {36, 52}},
        // Without a table WIDTH a cell's pixel WIDTH only changes how ranges are shared:
        // each column one pixel wider than its content.
        {"a pixel width of a cell", "<table><tr><td width=100>a<td>b</table>", {13, 13}},
        {"a pixel width in a table with a width", "<table width=203><tr><td width=100>a<td>b</table>", {100, 100}},
        {"the widest cell of a column", "<table><tr><td>a<td>b<tr><td>aaaaaa<td>b</table>", {52, 12}},
    };
    CTestDC dc;
    for (const auto& row : rows) {
        TestPage page(row.html);
        CHTMLTable* table = LaidOut(page, dc);
        ASSERT_NE(table, nullptr) << row.name;
        EXPECT_EQ(table->GetColumnWidths(), row.widths) << row.name;
        EXPECT_EQ(table->GetGridWidth(), table->GetCellSpacing() + Sum(row.widths)) << row.name;
    }
}

TEST(Tables, TableWidth)
{
    CTestDC dc;
    // 50% of a 600-pixel flow, less the spacing S = 3: 297 pixels for the columns.
    TestPage half("<table width=50%><tr><td>aaaa<td>bb<td width=20%>c</table>");
    CHTMLTable* table = LaidOut(half, dc);
    EXPECT_EQ(Sum(table->GetColumnWidths()), 297);
    EXPECT_EQ(table->GetGridWidth(), 300);

    TestPage pixels("<table width=400><tr><td>aaaa<td>bb</table>");
    EXPECT_EQ(Sum(LaidOut(pixels, dc)->GetColumnWidths()), 397);

    // A percentage above 100 is ignored: the table takes its natural width.
    TestPage over("<table width=150%><tr><td>aaaa</table>");
    EXPECT_EQ(LaidOut(over, dc)->GetColumnWidths(), std::vector<int>{36});
}

TEST(Tables, CenteredAndRightAligned)
{
    CTestDC dc;
    TestPage center("<table align=center><tr><td>aaaa</table>");
    CHTMLTable* table = LaidOut(center, dc);
    EXPECT_EQ(table->GetTableWidth(), 39);
    EXPECT_EQ(table->GetTableX(), (600 - 39) / 2);
    EXPECT_FALSE(table->IsFloating());
    EXPECT_EQ(table->GetHeight(), 16 + 4 + 3);

    // In CENTER a table takes the builder's alignment.
    TestPage inside("<center><table><tr><td>aaaa</table></center>");
    EXPECT_EQ(LaidOut(inside, dc)->GetTableX(), (600 - 39) / 2);
}

TEST(Tables, FloatingTables)
{
    CTestDC dc;
    TestPage left("<table align=left><tr><td>aaaa</table>beside");
    CHTMLTable* table = LaidOut(left, dc);
    EXPECT_TRUE(table->IsFloating());
    EXPECT_EQ(table->GetHeight(), 0);
    EXPECT_EQ(table->GetExtent(), 23);
    // The text flows right of the table, its HSPACE and one more pixel.
    EXPECT_EQ(left.SectionWith("beside")->GetLines()[0].x, 39 + 5 + 1);

    TestPage right("<table align=right hspace=10><tr><td>aaaa</table><div align=right>x</div>");
    table = LaidOut(right, dc);
    EXPECT_EQ(table->GetTableX(), 600 - 39);
    EXPECT_EQ(right.SectionWith("x")->GetLines()[0].x, 600 - (39 + 10 + 1) - 8);
}

TEST(Tables, Spans)
{
    CTestDC dc;
    // ROWSPAN=5 in a table of 3 rows spans only to the last row.
    TestPage page("<table><tr><td rowspan=5>a<td>b<tr><td>c<tr><td>d</table>");
    CHTMLTable* table = LaidOut(page, dc);
    EXPECT_EQ(Describe(page.doc), "TABLE{[S(a)][S(b)]/[.][S(c)]/[.][S(d)]}");
    EXPECT_EQ(table->rows[0]->cells[0]->rowspan, 3);
    EXPECT_EQ(table->rows[0]->cells[0]->height, 3 * 20);

    // A cell spanning two rows that is taller than them shares what it needs more among them.
    TestPage tall("<table><tr><td rowspan=2>a<br>b<br>c<br>d<td>x<tr><td>y</table>");
    table = LaidOut(tall, dc);
    EXPECT_EQ(table->rows[0]->height, 34);
    EXPECT_EQ(table->rows[1]->height, 34);
    TestPage odd("<table><tr><td rowspan=2 height=83>a<td>x<tr><td>y</table>");
    table = LaidOut(odd, dc);
    EXPECT_EQ(table->rows[0]->height, 43);
    EXPECT_EQ(table->rows[1]->height, 44); // the last row takes the remainder

    // Column and row spans together fill a rectangle of places.
    TestPage both("<table><tr><td colspan=2 rowspan=2>a<td>b<tr><td>c</table>");
    LaidOut(both, dc);
    EXPECT_EQ(Describe(both.doc), "TABLE{[S(a)][.][S(b)]/[.][.][S(c)]}");
}

TEST(Tables, RowHeightsAndVerticalAlignment)
{
    CTestDC dc;
    TestPage page("<table><tr><td height=50 valign=top>a<td>b<td valign=bottom>c<td valign=junk>d</table>");
    CHTMLTable* table = LaidOut(page, dc);
    // HEIGHT 50 asks for 50 - 2P + 2 of content, plus E.
    EXPECT_EQ(table->rows[0]->height, 50 + 4);
    const int slack = 54 - 16 - 4;
    EXPECT_EQ(table->rows[0]->cells[0]->valignOffset, 0);
    EXPECT_EQ(table->rows[0]->cells[1]->valignOffset, slack / 2); // middle by default
    EXPECT_EQ(table->rows[0]->cells[2]->valignOffset, slack);
    EXPECT_EQ(table->rows[0]->cells[3]->valignOffset, slack / 2);
}

TEST(Tables, Captions)
{
    CTestDC dc;
    TestPage top("<table><caption>Title</caption><tr><td>a</table>");
    CHTMLTable* table = LaidOut(top, dc);
    EXPECT_EQ(table->GetCaptionHeight(), 16);
    EXPECT_EQ(table->GetHeight(), 16 + 20 + 3);
    EXPECT_EQ(table->GetTableWidth(), 5 * 8); // the caption is wider than the grid

    TestPage bottom("<table><caption align=bottom>T</caption><tr><td>a</table>");
    table = LaidOut(bottom, dc);
    EXPECT_FALSE(table->IsCaptionOnTop());
    EXPECT_EQ(table->GetGridHeight(), 23);
}

TEST(Tables, HostileGridsStayBounded)
{
    CTestDC dc;
    std::string wide = "<table><tr>";
    for (int i = 0; i < 3000; ++i)
        wide += "<td>x";
    TestPage many(wide + "</table>");
    EXPECT_EQ(LaidOut(many, dc)->GetColumnCount(), CHTMLTable::kMaxColumns);

    TestPage huge("<table><tr><td colspan=2147483647>a<td colspan=99999>b<tr><td rowspan=99999>c</table>");
    CHTMLTable* table = LaidOut(huge, dc);
    EXPECT_LE(table->GetColumnCount(), CHTMLTable::kMaxColumns);

    std::string tall = "<table>";
    for (int i = 0; i < 500; ++i)
        tall += "<tr><td colspan=1000>x";
    TestPage grid(tall + "</table>");
    table = LaidOut(grid, dc);
    size_t places = 0;
    for (const auto& row : table->rows)
        places += row->cells.size();
    EXPECT_LE(places, static_cast<size_t>(CHTMLTable::kMaxGridCells));
}

TEST(Tables, DeeplyNestedTablesLayOutQuickly)
{
    // Every level measures its cells before placing them; without keeping those heights
    // 64 levels would take 2^64 layouts. The sanitizer build takes about a second; the
    // bound leaves room for a loaded machine.
    std::string html;
    for (int i = 0; i < 200; ++i)
        html += "<table border=1><tr><td>level<td>";
    html += "core";
    CTestDC dc;
    TestPage page(html);
    const auto start = std::chrono::steady_clock::now();
    for (int width : {300, 600, 900})
        page.Layout(&dc, width);
    page.doc.Paint(&dc, CRect(0, 0, 900, 5000), 900, 0, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

TEST(Tables, BackgroundsAndBordersPaintedButNotPrinted)
{
    CTestDC dc;
    TestPage page("<table bgcolor=yellow bordercolor=red border=1><tr bgcolor=blue><td>a<td bgcolor=lime>b"
                  "<tr><td>c</table>");
    LaidOut(page, dc);
    dc.ClearCalls();
    page.doc.Paint(&dc, CRect(0, 0, 600, 400), 600, 0, 0);
    // Areas filled (the bevels' one-pixel lines left out), each colour once in a row.
    auto areaFills = [](const CTestDC& context) {
        std::vector<COLORREF> fills;
        for (const DrawCall& call : context.Calls()) {
            if (call.op == "fill" && call.bounds.Width() > 2 && call.bounds.Height() > 2 &&
                (fills.empty() || fills.back() != PlainColor(call.color)))
                fills.push_back(PlainColor(call.color));
        }
        return fills;
    };
    const std::vector<COLORREF> fills = areaFills(dc);
    // The row's colour, the cell's own, the table's for a cell of a row without one, and
    // the border colour between the cells.
    EXPECT_EQ(fills, (std::vector<COLORREF>{RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 255, 0), RGB(255, 0, 0)}));

    CTestDC printer(1000, 1000, 96, true);
    PrintCopy(page.doc, printer);
    EXPECT_TRUE(areaFills(printer).empty());
    int bevelLines = 0;
    for (const DrawCall& call : printer.Calls())
        bevelLines += call.op == "fill" || call.op == "stroke";
    EXPECT_GT(bevelLines, 0); // the bevels are still there
}

TEST(Tables, LinksInCells)
{
    CTestDC dc;
    TestPage page("<table><tr><td>cell<td><a href=target>link</a></table>");
    CHTMLTable* table = LaidOut(page, dc);
    page.doc.Paint(&dc, CRect(0, 0, 600, 400), 600, 0, 0);
    const int x = table->GetGridX() + table->GetColumnWidths()[0] + 3 + 1 + 4;
    CHTMLLink link;
    ASSERT_TRUE(page.doc.HitTestLink(&dc, x, 10, link, nullptr));
    EXPECT_EQ(link.target, "target");
    EXPECT_FALSE(page.doc.HitTestLink(&dc, table->GetGridX() + 8, 10, link, nullptr));
}

namespace {

// The printed page's end when the band from y 0 to height is painted.
int PageEnd(const std::string& html, int height, int width = 600)
{
    TestPage page(html);
    CHTMLDocument clone(page.doc);
    clone.SetPrinting(true);
    clone.SetScrollTop(0);
    CTestDC printer(1000, 4000, 96, true);
    int right = 0;
    int charIndex = 0;
    clone.Layout(&printer, 0, width, &right, &charIndex);
    clone.Paint(&printer, CRect(0, 0, width, height), width, 0, 0);
    return clone.GetPageEnd();
}

std::string Lines(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "line<br>";
    return text;
}

} // namespace

TEST(Tables, PrintedPageBreaks)
{
    struct Row
    {
        const char* name;
        std::string html;
        int bandHeight;
        int pageEnd;
    } rows[] = {
        {"everything fits", Lines(3), 100, 100},
        {"a line crossing the end moves to the next page", Lines(10), 100, 96},
        {"PAGE ends the page", Lines(2) + "<page>" + Lines(2), 500, 32},
        {"PAGE at the top changes nothing", "<page>" + Lines(2), 500, 500},
        {"the first of two PAGEs", Lines(1) + "<page>" + Lines(2) + "<page>", 500, 16},
        {"a line taller than the page prints anyway", "<font size=7>X</font>", 30, 30},
        {"a table low on a page moves whole", Lines(4) + "<table><tr><td>" + Lines(4) + "</table>", 100, 64},
        {"a table taller than the page does not move", Lines(4) + "<table><tr><td>" + Lines(8) + "</table>", 90,
         64 + 4 + 1 * 16},
        {"a table high on a page breaks between its lines", Lines(1) + "<table><tr><td>" + Lines(10) + "</table>", 90,
         16 + 4 + 4 * 16},
    };
    for (const auto& row : rows)
        EXPECT_EQ(PageEnd(row.html, row.bandHeight), row.pageEnd) << row.name;
}

TEST(Tables, PageBreaksStartAtALineTop)
{
    CTestDC dc;
    TestPage page("a<br>" + std::string("bbbb ") + std::string(200, 'c') + " dddd eeee");
    page.Layout(&dc, 80);
    int top = 0;
    int index = 0;
    CSectionBase* block = page.doc.FindPageBreak(16 + 20, &top, &index);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(top, 32); // the second line of the second block starts there
    EXPECT_EQ(page.doc.FindPageBreak(100000, &top, &index), nullptr);
}
