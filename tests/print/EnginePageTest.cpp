// The pages the modules describe element by element: where each kind of element is drawn
// and in which font (on a context that records every call), fitting, the watermark,
// pictures, the barcode's data lines, the time stamp and the page body's fit to a
// printer.

#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "platform/system/Clock.h"
#include "platform/testing/TestDC.h"
#include "print/PdfPageWriter.h"
#include "tests/print/PrintTesting.h"

namespace {

// The writer's pages on a letter page of 300 dots per inch that records every call.
class EnginePageTest : public PrintTest
{
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        TestClock::SetLocal(2007, 7, 4, 14, 5, 9);
        thePdfPageWriter.StampPrintTime();
    }
    void TearDown() override
    {
        TestClock::Reset();
        PrintTest::TearDown();
    }

    std::vector<DrawCall> Draw(CTestPrintItem& item, int page = 1, BOOL watermark = FALSE, BOOL* result = nullptr)
    {
        m_dc = std::make_unique<CTestDC>(2550, 3300, 300, true);
        CPdfPageWriter::SetLetterMapping(*m_dc);
        const BOOL drawn = thePdfPageWriter.RenderPage(m_dc.get(), &item, page, FALSE, watermark);
        if (result)
            *result = drawn;
        return m_dc->TextCalls();
    }
    std::vector<DrawCall> DrawOne(const TestElement& element)
    {
        CTestPrintItem item(PRINTITEM_ELEMENTS, 1);
        item.Add(element);
        return Draw(item);
    }

    std::unique_ptr<CTestDC> m_dc;
};

constexpr int kEm12 = 50; // 12 points at 300 units an inch
constexpr int kEm8 = 33;
constexpr int kEm6 = 25;

} // namespace

TEST_F(EnginePageTest, EachElementKindIsPlacedOnTheGridInItsFont)
{
    const std::string stamp = "07/04/2007 02:05:09PM";
    const std::string thirty(30, 'x');
    const struct
    {
        const char* name;
        TestElement element;
        std::string text; // what is drawn
        int x, y;         // where its base line starts
        int em;
        int weight;
        int pitch; // the advance of each character (0: not checked)
    } rows[] = {
        {"text cell", {1, 0, 1, 4, 5, 10, "ABC"}, "ABC", 120, 192, kEm12, FW_BOLD, 30},
        {"right-aligned cell", {1, PES_RIGHT, 1, 4, 5, 10, "ABC"}, "ABC", 330, 192, kEm12, FW_BOLD, 30},
        {"centred cell", {1, PES_CENTER, 1, 4, 5, 10, "ABC"}, "ABC", 210, 192, kEm12, FW_BOLD, 30},
        {"bold style ignored by a cell", {4, PES_BOLD, 1, 4, 5, 10, "ABC"}, "ABC", 120, 192, kEm12, FW_NORMAL, 30},
        {"cell half a column right", {5, 0, 1, 4, 5, 10, "ABC"}, "ABC", 135, 192, kEm12, FW_BOLD, 30},
        {"small cell", {6, 0, 1, 2, 1, 10, "ABCD"}, "ABCD", 0, 92, kEm8, FW_BOLD, 20},
        {"medium cell", {8, 0, 1, 2, 1, 10, "ABCD"}, "ABCD", 0, 92, 42, FW_BOLD, 25},
        {"cell time stamp", {44, 0, 1, 3, 2, 30, "ignored"}, stamp, 30, 142, kEm12, FW_BOLD, 30},
        {"fitted: 30 characters in 20 columns",
         {1, PES_FITTED, 1, 4, 1, 20, thirty},
         thirty,
         0,
         192,
         kEm8,
         FW_BOLD,
         20},
        {"fitted: cut at 6 points",
         {1, PES_FITTED, 1, 4, 1, 20, std::string(60, 'y')},
         std::string(40, 'y'),
         0,
         192,
         kEm6,
         FW_BOLD,
         15},
        {"fitted small cell starts at 8 points", {6, PES_FITTED, 1, 4, 1, 20, "AB"}, "AB", 0, 192, kEm8, FW_BOLD, 20},
        {"fitted regular cell", {4, PES_FITTED, 1, 4, 1, 20, "AB"}, "AB", 0, 192, kEm12, FW_NORMAL, 30},
        {"fitted text ignores alignment",
         {1, PES_FITTED | PES_RIGHT, 1, 4, 1, 20, "AB"},
         "AB",
         0,
         192,
         kEm12,
         FW_BOLD,
         30},
        // Free text measures with the font: the test context's bytes are half the em wide.
        {"free Courier 10 centred",
         {10, PES_CENTER, 1, 10, 3, 10, "AB"},
         "AB",
         60 + (300 - 42) / 2,
         492,
         42,
         FW_NORMAL,
         0},
        {"free Arial 14 right-aligned",
         {22, PES_RIGHT | PES_BOLD, 1, 10, 3, 20, "Total"},
         "Total",
         60 + 600 - 145,
         492,
         58,
         FW_BOLD,
         0},
        {"free Arial 48", {24, 0, 1, 10, 3, 20, "Big"}, "Big", 60, 492, 200, FW_NORMAL, 0},
        {"foot time stamp", {7, 0, 1, 1, 1, 0, ""}, stamp, (2550 - 21 * 16) / 2, 3200, kEm8, FW_NORMAL, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<DrawCall> calls = DrawOne(row.element);
        ASSERT_EQ(calls.size(), 1u);
        const DrawCall& call = calls[0];
        EXPECT_EQ(call.text, row.text);
        EXPECT_EQ(call.origin, CPoint(row.x, row.y));
        EXPECT_EQ(call.fontHeight, row.em);
        EXPECT_EQ(call.fontWeight, row.weight);
        if (row.pitch) {
            ASSERT_EQ(call.xs.size(), row.text.size());
            for (size_t i = 0; i < call.xs.size(); ++i)
                EXPECT_EQ(call.xs[i], row.x + static_cast<int>(i) * row.pitch) << i;
        }
    }
}

TEST_F(EnginePageTest, ElementsOfOtherPagesAndUnknownKindsDrawNothing)
{
    CTestPrintItem item(PRINTITEM_ELEMENTS, 3);
    item.Add({1, 0, 1, 1, 1, 10, "page one"});
    item.Add({9, 0, 2, 1, 1, 10, "kind 9"});
    item.Add({30, 0, 2, 2, 1, 10, "kind 30"});
    item.Add({1, 0, 2, 3, 1, 10, "page two"});
    item.Add({1, 0, 3, 1, 1, 10, "page three"});
    const std::vector<DrawCall> calls = Draw(item, 2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "page two");
}

TEST_F(EnginePageTest, TheWatermarkLiesUnderThePageAtItsPlace)
{
    const struct
    {
        DWORD flags;
        BOOL option;
        int top; // -1: no watermark
    } rows[] = {
        {PRINTFLAG_DONOTFILE, FALSE, 1200},
        {PRINTFLAG_DONOTFILE | PRINTFLAG_MARKTOP, FALSE, 200},
        {PRINTFLAG_DONOTFILE | PRINTFLAG_MARKBOTTOM, FALSE, 2600},
        // The option marks only pages that belong to a form copy.
        {0, TRUE, -1},
        {0, FALSE, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.top);
        CTestPrintItem item(PRINTITEM_ELEMENTS, 1, row.flags);
        item.Add({1, 0, 1, 30, 1, 10, "content"});
        const std::vector<DrawCall> calls = Draw(item, 1, row.option);
        if (row.top < 0) {
            ASSERT_EQ(calls.size(), 1u);
            continue;
        }
        ASSERT_EQ(calls.size(), 2u);
        const DrawCall& mark = calls[0];
        EXPECT_EQ(mark.text, "DO NOT FILE");
        EXPECT_EQ(mark.color, RGB(0xC0, 0xC0, 0xC0));
        EXPECT_EQ(mark.fontHeight, 300);
        EXPECT_EQ(mark.fontWeight, FW_BOLD);
        // Centred on the page's middle, its top at the place (ascent 4/5 of the em).
        EXPECT_EQ(mark.origin.y, row.top + 240);
        EXPECT_EQ(mark.bounds.left + mark.bounds.right, 2 * 1275);
        EXPECT_EQ(calls[1].text, "content");
        EXPECT_EQ(calls[1].color, RGB(0, 0, 0));
    }
}

TEST_F(EnginePageTest, BarcodeDataLinesOfOneRowAreJoined)
{
    CTestPrintItem item(PRINTITEM_ELEMENTS, 1);
    item.Add({40, 0, 1, 6, 6, 1, ""});
    item.Add({42, 0, 1, 7, 6, 40, "FEDERAL|"});
    item.Add({42, 0, 1, 7, 6, 40, "2007"});
    item.Add({42, 0, 1, 8, 6, 40, "|125000"});
    item.Add({1, 0, 1, 9, 6, 10, "after"});
    const std::vector<DrawCall> calls = Draw(item);
    // The lines wait for the barcode element; the text after them is drawn.
    EXPECT_EQ(thePdfPageWriter.GetBarcode().GetData(), "FEDERAL|2007\n|125000");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "after");
}

TEST_F(EnginePageTest, TheDeviceDrawnOnChoosesHowTextAndTheBarcodeGo)
{
    // No PDF file is open: the context alone says what it draws on.
    ASSERT_FALSE(thePdfPageWriter.IsPdfOpen());
    const std::string run(100, 'x');
    const struct
    {
        const char* name;
        DeviceKind kind;
        BOOL preview;
        size_t textCalls;  // a run of 100 characters: whole, or in pieces of 64
        bool barcodeImage; // the symbol one picture, or drawn module by module
    } rows[] = {
        {"PDF page", DeviceKind::PdfPage, FALSE, 1, true},
        {"recorded page", DeviceKind::Recording, FALSE, 1, true},
        {"PDF page of a preview", DeviceKind::PdfPage, TRUE, 1, true},
        {"image", DeviceKind::Image, FALSE, 1, true},
        {"printer", DeviceKind::Printer, FALSE, 2, false},
        {"printer's preview", DeviceKind::Printer, TRUE, 1, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CTestDC dc(2550, 3300, 300, true);
        dc.SetDeviceKind(row.kind);
        CPdfPageWriter::SetLetterMapping(dc);
        CTestPrintItem item(PRINTITEM_ELEMENTS, 1);
        item.Add({40, 0, 1, 6, 6, 1, ""});
        item.Add({42, 0, 1, 7, 6, 40, "FEDERAL|2007|125000"});
        item.Add({41, 0, 1, 6, 6, 1, ""});
        ASSERT_TRUE(thePdfPageWriter.RenderPage(&dc, &item, 1, row.preview, FALSE));
        size_t images = 0, fills = 0;
        for (const DrawCall& call : dc.Calls()) {
            images += call.op == "image";
            fills += call.op == "fill";
        }
        EXPECT_EQ(images, row.barcodeImage ? 1u : 0u);
        EXPECT_EQ(fills > 100, !row.barcodeImage) << fills << " fills";
        if (row.preview)
            continue; // text runs go by the device alone
        dc.ClearCalls();
        thePdfPageWriter.SetContext(&dc);
        thePdfPageWriter.SetPageFont("Courier New", 10, false, false);
        thePdfPageWriter.DrawTextRun(300, 300, run, nullptr);
        thePdfPageWriter.ReleasePageFont();
        thePdfPageWriter.SetContext(nullptr);
        const std::vector<DrawCall> texts = dc.TextCalls();
        ASSERT_EQ(texts.size(), row.textCalls);
        EXPECT_EQ(texts.front().text.size(), row.textCalls == 1 ? 100u : 64u);
    }
}

TEST_F(EnginePageTest, PicturesOfThePrintManagerAreDrawnAtTheirPlace)
{
    CPrintManager* print = Federal()->GetPrintManager();
    ASSERT_NE(print, nullptr);
    // The federal logo: a 1 x 0.5 inch box framed, the year written at (300, 200) of its
    // 1000 x 500 window.
    CTestPrintItem item(PRINTITEM_ELEMENTS, 1);
    item.SetPrintManager(print);
    item.Add({1, 0, 1, 2, 1, 10, "before"});
    item.Add({43, 0, 1, 5, 11, 10, "PRINTLOGO"});
    item.Add({2, 0, 1, 1, 1, 0, "PRINTLOGO"});
    item.Add({2, 0, 1, 1, 1, 0, "NO SUCH PICTURE"});
    item.Add({1, 0, 1, 30, 1, 10, "after"});
    BOOL result = FALSE;
    const std::vector<DrawCall> texts = Draw(item, 1, FALSE, &result);
    EXPECT_TRUE(result);
    ASSERT_EQ(texts.size(), 4u);
    // At a grid place the picture keeps its own size: 1000 units an inch, top-left at
    // column 11, row 5 (300, 200); its text keeps the page's alignment (base line).
    EXPECT_EQ(texts[1].text, "2007");
    EXPECT_EQ(texts[1].origin, CPoint(300 + 90, 200 + 60));
    // As a plain picture its records draw in page units.
    EXPECT_EQ(texts[2].text, "2007");
    EXPECT_EQ(texts[2].bounds.TopLeft(), CPoint(300, 200));
    // The page's text after the pictures is drawn on its base line as before them, in
    // the font it had.
    EXPECT_EQ(texts[3].text, "after");
    EXPECT_EQ(texts[3].origin, CPoint(0, 30 * 50 - 8));
    EXPECT_EQ(texts[3].fontHeight, texts[0].fontHeight);
}

TEST_F(EnginePageTest, TheTimeStampIsATwelveHourClockWithTheSuffixAfterTheSeconds)
{
    const struct
    {
        int hour, minute, second;
        const char* stamp;
    } rows[] = {
        {0, 30, 0, "07/04/2007 12:30:00AM"},
        {11, 59, 59, "07/04/2007 11:59:59AM"},
        {12, 0, 0, "07/04/2007 12:00:00PM"},
        {14, 5, 9, "07/04/2007 02:05:09PM"},
    };
    for (const auto& row : rows) {
        TestClock::SetLocal(2007, 7, 4, row.hour, row.minute, row.second);
        EXPECT_TRUE(thePdfPageWriter.StampPrintTime());
        EXPECT_EQ(thePdfPageWriter.GetTimeStamp(), row.stamp);
    }
}

TEST_F(EnginePageTest, ThePageBodyFitsThePrintableAreaKeepingItsProportions)
{
    const struct
    {
        int dpi, width, height; // the printable area in dots
        int orgX, orgY, extX, extY;
    } rows[] = {
        {300, 2400, 3000, -5, 50, 2560, 3200},   // wider than the body: centred across
        {300, 2400, 3600, 75, -150, 2400, 3600}, // taller: centred down
        {300, 2400, 3200, 75, 50, 2400, 3200},   // the body itself
        {600, 4800, 6400, 75, 50, 2400, 3200},   // the same at another resolution
    };
    for (const auto& row : rows) {
        int orgX = 0, orgY = 0, extX = 0, extY = 0;
        thePdfPageWriter.ComputePageMapping(row.dpi, row.dpi, row.width, row.height, &orgX, &orgY, &extX, &extY);
        EXPECT_EQ(CRect(orgX, orgY, extX, extY), CRect(row.orgX, row.orgY, row.extX, row.extY)) << row.height;
    }
}
