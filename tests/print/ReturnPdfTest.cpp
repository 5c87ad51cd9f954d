// The whole stand-in return printed into one PDF file and read back page by page:
// the page count, each page's text against the return's values, the summary pages'
// barcodes decoded by an independent reader, and pictures of the pages for people.

#include "core/Helpers.h"
#include "core/TaxModule.h"
#include "platform/reference/ToolkitReference.h"
#include "platform/system/Clock.h"
#include "platform/testing/BarcodeReader.h"
#include "print/PrintList.h"
#include "print/PrintOptions.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/print/PrintTesting.h"
#include "tests/print/RecordedPrintPages.h"
#include "tests/support/TestEnvironment.h"

namespace {

class ReturnPdfTest : public PrintTest
{
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        TestClock::SetLocal(2008, 4, 10, 14, 5, 9);
    }
    void TearDown() override
    {
        TestClock::Reset();
        PrintTest::TearDown();
    }

    // The whole return as the return flow queues it: the federal return, then the state's.
    std::string PrintReturnToPdf()
    {
        Federal()->GetPrintManager()->QueueReturn();
        State()->GetPrintManager()->QueueReturn();
        PrintOptions::PdfOutput = 1;
        EXPECT_TRUE(PrepareTaxPrint());
        const std::string path = TestPath("Dana Reyes 2007 Tax Return.pdf");
        EXPECT_TRUE(WritePrintListToPdf("Tax Return", path, FALSE));
        return path;
    }

    static std::string Money(int64_t cents) { return FormatMoney(0, cents); }
    // A form's amount in whole dollars, as the forms print them ("52,000.").
    static std::string Dollars(int64_t cents) { return FormatMoney(kMoneyWholeDollars, cents) + "."; }
    int64_t FormMoney(CTaxModule* module, const char* form, const char* field)
    {
        return MoneyOf(module->GetFormManager(), form, field);
    }
};

} // namespace

TEST_F(ReturnPdfTest, TheWholeReturnPrintsPageByPageWithItsValues)
{
    EnterSampleReturn();
    const std::string pdf = PrintReturnToPdf();
    CTaxModule* fed = Federal();
    CTaxModule* ca = State();
    const std::string stamp = "04/10/2008 02:05:09PM";
    const struct
    {
        const char* what;
        std::vector<std::string> texts;
    } pages[] = {
        {"federal summary",
         {"2007 Federal Income Tax Return Summary", "Prepared for: " + fed->GetFieldText("CombNames"),
          "Adjusted gross income " + Money(fed->GetFieldMoney("AGI")),
          "Total tax " + Money(fed->GetFieldMoney("TotalTax")),
          "Total payments " + Money(fed->GetFieldMoney("TotalPayments")),
          "Refund " + Money(fed->GetFieldMoney("RefundOwe")), stamp}},
        {"Form 1040, page 1",
         {"Dana Reyes 123-45-6789", "Kim Reyes 987-65-4321", "1200 Harbor Street", "Sacramento CA 95814",
          Dollars(FormMoney(fed, "USF1040", "L7")), Dollars(FormMoney(fed, "USF1040", "L37"))}},
        {"Form 1040, page 2",
         {Dollars(FormMoney(fed, "USF1040", "L63")), Dollars(FormMoney(fed, "USF1040", "L64")),
          Dollars(FormMoney(fed, "USF1040", "L72")), "Form 1040 (2007)"}},
        {"Form W-2", {"123-45-6789", "12-3456789", "Acme Tools", "52,000.00 6,100.00", "CA 52,000.00 1,900.00"}},
        {"tax worksheet", {"Tax Computation Worksheet 2007", Money(FormMoney(fed, "USWTAXCOMP", "Tax"))}},
        {"California summary",
         {"2007 California Income Tax Return Summary", "Total tax " + Money(ca->GetFieldMoney("TotalTax")),
          "Refund " + Money(ca->GetFieldMoney("RefundOwe")), stamp}},
        {"Form 540",
         {"California Resident Income Tax Return", Dollars(FormMoney(ca, "CA540", "L17")),
          Dollars(FormMoney(ca, "CA540", "L64"))}},
    };
    const int count = static_cast<int>(std::size(pages));
    EXPECT_EQ(CountPrintPages(), count);
    ASSERT_EQ(PdfPageCount(pdf), count);
    // Titled as the job: whose return it is and what it holds; made by the program.
    EXPECT_EQ(PdfInfo(pdf, "Title"), "Dana & Kim Reyes 2007 Tax Return");
    EXPECT_EQ(PdfInfo(pdf, "Creator"), "Brelix 2007");
    EXPECT_NE(PdfMetadata(pdf).find("<dc:creator><rdf:Seq><rdf:li>Brelix 2007</rdf:li>"), std::string::npos);
    for (int n = 1; n <= count; ++n) {
        const auto& page = pages[n - 1];
        SCOPED_TRACE(page.what);
        const std::string text = Squeeze(PdfPageText(pdf, n));
        for (const std::string& expected : page.texts)
            EXPECT_NE(text.find(expected), std::string::npos) << "'" << expected << "' not on page " << n << ":\n"
                                                              << text;
        const std::string png = RenderPdfPage(pdf, n, 100, TestPath("page" + std::to_string(n)));
        ASSERT_FALSE(png.empty());
        KeepPicture(png, "print-return-page" + std::to_string(n) + ".png");
    }
}

TEST_F(ReturnPdfTest, EveryPageNamesTheTaxpayerAndTheStateFormItsSsn)
{
    EnterSampleReturn();
    const std::string pdf = PrintReturnToPdf();
    const struct
    {
        int page;
        const char* what;
        std::vector<std::string> texts;
    } pages[] = {
        {1, "federal summary", {"Prepared for: Dana & Kim Reyes"}},
        {2, "Form 1040", {"Dana Reyes 123-45-6789"}},
        {4, "Form W-2", {"Dana Reyes", "123-45-6789"}},
        {5, "tax worksheet", {"Dana & Kim Reyes"}},
        {6, "California summary", {"Prepared for: Dana & Kim Reyes"}},
        {7, "Form 540", {"Dana & Kim Reyes", "123-45-6789"}},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.what);
        const std::string text = Squeeze(PdfPageText(pdf, page.page));
        for (const std::string& expected : page.texts)
            EXPECT_NE(text.find(expected), std::string::npos) << "'" << expected << "' not on page " << page.page
                                                              << ":\n"
                                                              << text;
    }
}

// A return that itemizes and has more than $1,500 of interest files Schedules A and B:
// each is headed, as on paper, with the names and number shown on Form 1040.
TEST_F(ReturnPdfTest, SchedulesAAndBAreHeadedWithTheNamesAndNumberOfForm1040)
{
    EnterSampleReturn();
    NewCopy(Forms(), "USSchA");
    Enter(Forms(), "USSchA", "L6", "3,000.00");
    Enter(Forms(), "USSchA", "L10", "9,000.00");
    NewCopy(Forms(), "USSchB");
    Enter(Forms(), "USSchB", "PAYER", "Harbor Savings", 1);
    Enter(Forms(), "USSchB", "INTAMT", "1,800.00", 1);
    const std::string pdf = PrintReturnToPdf();
    for (const char* schedule : {"SCHEDULE A Itemized Deductions", "SCHEDULE B Interest and Ordinary Dividends"}) {
        SCOPED_TRACE(schedule);
        std::string text;
        for (int n = 1; n <= PdfPageCount(pdf) && text.empty(); ++n)
            if (const std::string page = Squeeze(PdfPageText(pdf, n)); page.find(schedule) != std::string::npos)
                text = page;
        ASSERT_FALSE(text.empty()) << "no page of the return is " << schedule;
        EXPECT_NE(text.find("Name(s) shown on Form 1040"), std::string::npos) << text;
        EXPECT_NE(text.find("Dana & Kim Reyes"), std::string::npos) << text;
        EXPECT_NE(text.find("123-45-6789"), std::string::npos) << text;
    }
}

TEST_F(ReturnPdfTest, EachSummaryPageCarriesItsReturnInABarcode)
{
    EnterSampleReturn();
    const std::string pdf = PrintReturnToPdf();
    const struct
    {
        int page;
        CTaxModule* module;
        const char* name;
    } rows[] = {{1, Federal(), "FEDERAL"}, {6, State(), "CA"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // At the resolution of the page: the symbol's modules are whole dots.
        const std::string png = RenderPdfPage(pdf, row.page, 300, TestPath(std::string("barcode") + row.name));
        const std::vector<std::string> codes = ReadPdf417FromPng(png);
        const std::string expected =
            std::string(row.name) + "|2007|" + std::to_string(row.module->GetFieldMoney("RefundOwe"));
        ASSERT_EQ(codes.size(), 1u);
        EXPECT_EQ(codes[0], expected);
    }
}

// The reference of the printing benchmark: the same pages recorded and written by the
// toolkit's own PDF writer hold what the program's file holds, picture for picture and
// word for word, so the two weigh the same work.
TEST_F(ReturnPdfTest, TheToolkitsFileOfThePagesRecordedHoldsTheSamePicturesAndText)
{
    EnterSampleReturn();
    const std::string program = PrintReturnToPdf();
    const std::string toolkit = TestPath("toolkit.pdf");
    ASSERT_GT(CToolkitPdfPages(RecordPrintPages()).Write(toolkit), 0u);
    const int pages = PdfPageCount(program);
    ASSERT_EQ(PdfPageCount(toolkit), pages);
    // Each summary's barcode is a picture (with the mask that lets the page show
    // through its white).
    const std::vector<std::string> images = PdfImages(program);
    EXPECT_EQ(images.size(), 4u);
    EXPECT_EQ(PdfImages(toolkit), images);
    for (int n = 1; n <= pages; ++n)
        EXPECT_EQ(PdfPageText(toolkit, n), PdfPageText(program, n)) << "page " << n;
}
