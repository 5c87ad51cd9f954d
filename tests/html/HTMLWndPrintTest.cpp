// The page view printed: pages counted and drawn one at a time on the fixed-metrics
// context (a printer of known size) and on PDF pages, one-inch margins, the footer and
// page numbers, wide pages printed smaller, pagination that always moves on, and a long
// table going on row by row from sheet to sheet.

#include "html/HTMLWnd.h"
#include "platform/draw/PdfDocument.h"
#include "platform/testing/TestDC.h"
#include "platform/window/MessageLoop.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// Paragraphs "Line 0" ... "Line n-1".
std::string Lines(int n)
{
    std::string page = "<title>Printed page</title>";
    for (int i = 0; i < n; ++i)
        page += "<p>Line " + std::to_string(i) + "</p>";
    return page;
}

class HTMLWndPrintTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400), nullptr, 0));
        // The print-list builder's view: no size, never shown.
        ASSERT_TRUE(view.Create(CRect(), &owner, 145));
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        PumpWaitingMessages();
    }
    // A letter page printer at 96 dots per inch, as the fixed-metrics context gives it.
    static CTestDC Printer() { return CTestDC(816, 1056, 96, true); }
    static bool Drew(const CTestDC& dc, const std::string& text) { return dc.FindText(text) != nullptr; }

    CWnd owner;
    CHTMLWnd view;
};

} // namespace

TEST_F(HTMLWndPrintTest, PagesAreCountedAndDrawnOneAtATime)
{
    CTestDC empty = Printer();
    EXPECT_EQ(view.CountPrintPages(&empty, FALSE), 0);
    ASSERT_TRUE(view.LoadHTML(Lines(3)));
    CTestDC one = Printer();
    EXPECT_EQ(view.CountPrintPages(&one, FALSE), 1);
    EXPECT_TRUE(one.TextCalls().empty()); // counting draws nothing

    ASSERT_TRUE(view.LoadHTML(Lines(90)));
    CTestDC counting = Printer();
    const int pages = view.CountPrintPages(&counting, FALSE);
    ASSERT_GE(pages, 3);
    CTestDC second = Printer();
    EXPECT_EQ(view.DrawPrintPage(&second, 2, FALSE), 3); // the page after the last one drawn
    EXPECT_TRUE(Drew(second, "Page 2"));
    EXPECT_FALSE(Drew(second, "Page 1"));
    EXPECT_FALSE(Drew(second, "Line 0"));
    // Every line is printed whole once over all the pages, inside the body's one-inch
    // margins (the context records text that the body's clip band then cuts away).
    std::vector<int> seen(90, 0);
    const CRect body(96, 96 - 1, 816 - 96, 1056 - 96 + 2);
    for (int p = 1; p <= pages; ++p) {
        CTestDC dc = Printer();
        view.DrawPrintPage(&dc, p, FALSE);
        for (const DrawCall& call : dc.TextCalls()) {
            if (call.text.rfind("Line ", 0) == 0 && body.top <= call.bounds.top && call.bounds.bottom <= body.bottom) {
                ++seen[static_cast<size_t>(std::stoi(call.text.substr(5)))];
                EXPECT_GE(call.bounds.left, body.left) << call.text;
            }
        }
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 90);
    // The last page tells the count.
    CTestDC last = Printer();
    EXPECT_EQ(view.DrawPrintPage(&last, pages, FALSE), pages);
}

TEST_F(HTMLWndPrintTest, TheFooterFollowsItsMode)
{
    ASSERT_TRUE(view.LoadHTML(Lines(3)));
    {
        CTestDC dc = Printer();
        view.DrawPrintPage(&dc, 1, FALSE); // the default: the title and the page number
        const DrawCall* title = dc.FindText("Printed page");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->fontWeight, FW_BOLD);
        EXPECT_TRUE(Drew(dc, "Page 1"));
        // Left at half an inch, below the body's bottom margin.
        EXPECT_EQ(title->bounds.left, 50);
        EXPECT_GT(title->bounds.top, 1056 - 96);
    }
    view.m_bPageNumbers = false;
    {
        CTestDC dc = Printer();
        view.DrawPrintPage(&dc, 1, FALSE);
        EXPECT_TRUE(Drew(dc, "Printed page"));
        EXPECT_FALSE(Drew(dc, "Page 1"));
    }
    view.m_bPageNumbers = true;
    view.m_nFooterMode = 0; // no footer, and then no page number either
    {
        CTestDC dc = Printer();
        view.DrawPrintPage(&dc, 1, FALSE);
        EXPECT_FALSE(Drew(dc, "Printed page"));
        EXPECT_FALSE(Drew(dc, "Page 1"));
    }
    view.m_nFooterMode = 1;
    view.m_bCenterFooter = true;
    {
        CTestDC dc = Printer();
        view.DrawPrintPage(&dc, 1, FALSE);
        const DrawCall* title = dc.FindText("Printed page");
        ASSERT_NE(title, nullptr);
        EXPECT_NEAR((title->bounds.left + title->bounds.right) / 2, 96 + (816 - 192 - 16) / 2, 2);
    }
}

TEST_F(HTMLWndPrintTest, PdfPagesHaveOneInchMarginsWhateverTheirResolution)
{
    ASSERT_TRUE(view.LoadHTML(Lines(60)));
    CPdfDocument pdf;
    ASSERT_TRUE(pdf.Open(TestPath("page.pdf"), "Page"));
    CDC* page = pdf.BeginPage();
    ASSERT_NE(page, nullptr);
    const int pages = view.CountPrintPages(page, TRUE);
    EXPECT_GE(pages, 2);
    for (int p = 1; p <= pages; ++p) {
        if (p > 1)
            page = pdf.BeginPage();
        EXPECT_EQ(view.DrawPrintPage(page, p, TRUE), p < pages ? p + 1 : pages);
        pdf.EndPage();
    }
    EXPECT_EQ(pdf.GetPageCount(), pages);
    ASSERT_TRUE(pdf.Close());

    // A 300 dots per inch letter page holds what a 96 dots per inch one holds: the body is
    // 6.5 by 9 inches at 96 units per inch on both.
    CTestDC screenLetter = Printer();
    EXPECT_EQ(view.CountPrintPages(&screenLetter, FALSE), pages);
}

TEST_F(HTMLWndPrintTest, AWidePageIsPrintedSmallerNotCut)
{
    ASSERT_TRUE(view.LoadHTML("<table width=1200 border=1><tr><td>Left</td><td align=right>Rightmost</td></tr>"
                              "</table>"));
    CTestDC dc = Printer();
    view.DrawPrintPage(&dc, 1, FALSE);
    const DrawCall* right = dc.FindText("Rightmost");
    ASSERT_NE(right, nullptr);
    EXPECT_LE(right->bounds.right, 816 - 96 + 1); // inside the right margin
}

TEST_F(HTMLWndPrintTest, PaginationAlwaysMovesOn)
{
    // One cell longer than a page beside a short one: the page ends where the long cell's
    // line crosses the band, never above the band's top.
    std::string tall;
    for (int i = 0; i < 120; ++i)
        tall += "Row " + std::to_string(i) + "<br>";
    ASSERT_TRUE(view.LoadHTML("<table><tr><td>" + tall + "</td><td>short</td></tr></table>"));
    CTestDC dc = Printer();
    const int pages = view.CountPrintPages(&dc, FALSE);
    EXPECT_GE(pages, 2);
    EXPECT_LT(pages, 10);
}

TEST_F(HTMLWndPrintTest, ATableLongerThanASheetGoesOnRowByRow)
{
    // A heading above a bordered table three sheets long, as the reports and the
    // calculators' schedules print: every row is printed whole once, in order, and the
    // foot of a sheet cuts no row (no row's text or frame reaches below the body).
    constexpr int kRows = 100;
    std::string page = "<title>Schedule</title><h2>Payment schedule</h2><p>Car loan</p>"
                       "<table border=1><tr><th>Payment</th><th>Balance</th></tr>";
    for (int i = 1; i <= kRows; ++i)
        page += "<tr><td>Row " + std::to_string(i) + "</td><td>1,000.00</td></tr>";
    ASSERT_TRUE(view.LoadHTML(page + "</table>"));
    CTestDC counting = Printer();
    const int pages = view.CountPrintPages(&counting, FALSE);
    ASSERT_GE(pages, 3);

    // The context records what the body's clip band then cuts away too.
    const CRect body(96, 96 - 1, 816 - 96, 1056 - 96 + 2);
    std::vector<int> printed;
    std::string sheets; // the rows of each sheet, "1-33 34-66 ..."
    for (int p = 1; p <= pages; ++p) {
        CTestDC dc = Printer();
        view.DrawPrintPage(&dc, p, FALSE);
        std::vector<int> rows;
        for (const DrawCall& call : dc.Calls()) {
            if (call.op != "text") {
                EXPECT_LE(call.bounds.bottom, body.bottom) << "a frame runs past the foot of sheet " << p;
            } else if (call.text.rfind("Row ", 0) == 0) {
                EXPECT_FALSE(call.bounds.top < body.bottom && call.bounds.bottom > body.bottom)
                    << call.text << " is cut at the foot of sheet " << p;
                if (body.top <= call.bounds.top && call.bounds.bottom <= body.bottom)
                    rows.push_back(std::stoi(call.text.substr(4)));
            }
        }
        if (!rows.empty())
            sheets += std::to_string(rows.front()) + "-" + std::to_string(rows.back()) + " ";
        printed.insert(printed.end(), rows.begin(), rows.end());
    }
    std::vector<int> once(kRows);
    std::iota(once.begin(), once.end(), 1);
    EXPECT_EQ(printed, once) << "rows by sheet: " << sheets;
}
