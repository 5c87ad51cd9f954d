// The page renderer: page counts and bands, what each record prints (on a context that
// records every call), the print date, and pictures and a PDF of the stand-in forms.

#include "forms/FormPageRenderer.h"
#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "platform/draw/ImageDC.h"
#include "platform/draw/PdfDocument.h"
#include "platform/system/Clock.h"
#include "platform/testing/TestDC.h"
#include "tests/forms/FormsTesting.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/support/TestEnvironment.h"
#include "tests/tools/LayoutTesting.h"

#include <algorithm>

namespace {

class FormPageRendererTest : public FormsTest
{
protected:
    void TearDown() override
    {
        Settings().DeleteSetting("Print", "DateTime");
        TestClock::Reset();
        FormsTest::TearDown();
    }

    // What one page of a layout prints on a 300-dpi page, without binding any field.
    std::vector<DrawCall> PrintedCalls(const FormLayout& layout, int page)
    {
        CTestDC dc(2550, 3300, 300, true);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(10100, -10100);
        dc.SetViewportExt(2400, 2400);
        LayoutBinding none;
        DrawFormPageBand(&dc, layout, none, page);
        return dc.Calls();
    }
    std::vector<std::string> PrintedTexts(const FormLayout& layout, int page)
    {
        std::vector<std::string> texts;
        for (const DrawCall& call : PrintedCalls(layout, page))
            if (call.op == "text")
                texts.push_back(call.text);
        return texts;
    }

    static bool Has(const std::vector<std::string>& texts, const std::string& text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

} // namespace

TEST_F(FormPageRendererTest, PagesOfTheStandInForms)
{
    CTestDC dc;
    EXPECT_EQ(FormPageCount(&dc, Federal(), Copy("USF1040")), 2);
    CFormCopy* w2 = NewCopy(Forms(), "USDW2");
    ASSERT_NE(w2, nullptr);
    EXPECT_EQ(FormPageCount(&dc, Federal(), w2), 1);
    EXPECT_EQ(FormPageCount(&dc, Federal(), nullptr), 0);
    EXPECT_EQ(FormPageCount(&dc, nullptr, w2), 0);
}

TEST_F(FormPageRendererTest, BandsSplitTheFormEvery11200Units)
{
    const FormLayout layout = ReadFormLayout(CompileTestLayout("form USX height=22399 width=9400\n"));
    const struct
    {
        int page, top, bottom;
    } bands[] = {{1, 0, -11200}, {2, -11200, -22399}};
    for (const auto& b : bands) {
        const PageBand band = FormPageBand(layout, b.page);
        EXPECT_EQ(band.top, b.top);
        EXPECT_EQ(band.bottom, b.bottom);
    }
    EXPECT_FALSE(FormPageBand(layout, 1).Holds(-11200));
    EXPECT_TRUE(FormPageBand(layout, 2).Holds(-11200));
    EXPECT_TRUE(FormPageBand(layout, 1).Holds(0));
    EXPECT_FALSE(FormPageBand(layout, 2).Holds(-22399)); // the form's end is not on it
}

TEST_F(FormPageRendererTest, EachPagePrintsTheRecordsOfItsBand)
{
    const FormLayout layout = ReadFormLayout(CompileTestLayout(R"(form USX height=22399 width=9400
text at=100,100 size=2000,200 "First"
text at=100,11200 size=2000,200 "Edge"
text at=100,11300 size=2000,200 hidden "Hidden"
line from=0,11000 to=9400,11400
line from=0,11500 to=9400,11500
text at=100,22000 size=2000,200 "Last"
)"));
    const std::vector<std::string> first = PrintedTexts(layout, 1);
    const std::vector<std::string> second = PrintedTexts(layout, 2);
    EXPECT_TRUE(Has(first, "First"));
    EXPECT_FALSE(Has(first, "Edge"));
    EXPECT_TRUE(Has(second, "Edge"));
    EXPECT_TRUE(Has(second, "Last"));
    EXPECT_FALSE(Has(second, "Hidden")); // paper honours the visible byte too

    // A line crossing the band's edge is on neither page; the other line is on page 2,
    // moved up by the band's top so that it lands 300 units below the form's top.
    auto strokes = [&](int page) {
        std::vector<CRect> lines;
        for (const DrawCall& call : PrintedCalls(layout, page))
            if (call.op == "stroke" || call.op == "fill") // a thin line is filled pixels
                lines.push_back(call.bounds);
        return lines;
    };
    EXPECT_TRUE(strokes(1).empty());
    const std::vector<CRect> lines = strokes(2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].top, 300 * 2400 / 10100, 2);
}

// The preview draws the letter page the same whatever mapping its context had: the PDF
// page's (the whole page at 300 dots per inch) or the forms view's print preview's
// (twips, whose y grows upward).
TEST_F(FormPageRendererTest, ThePreviewPlacesThePageAsThePdfDoesWhateverTheContextsMapping)
{
    Enter(Forms(), "USF1040", "TPFName", "Dana");
    CFormCopy* copy = Copy("USF1040");
    CTestDC pdf(2550, 3300, 300, true);
    pdf.SetMapMode(MM_ANISOTROPIC);
    pdf.SetViewportExt(2550, 3300);
    RenderFormPage(&pdf, Federal(), copy, 1, TRUE);
    CTestDC preview(2550, 3300, 300, true);
    preview.SetMapMode(MM_TWIPS);
    RenderFormPage(&preview, Federal(), copy, 1, TRUE);
    const DrawCall* onPdf = pdf.FindText("Dana");
    const DrawCall* onPreview = preview.FindText("Dana");
    ASSERT_NE(onPdf, nullptr);
    ASSERT_NE(onPreview, nullptr);
    EXPECT_EQ(onPreview->bounds, onPdf->bounds);
    EXPECT_GT(onPreview->bounds.top, 0);
    EXPECT_LT(onPreview->bounds.bottom, 3300);
}

TEST_F(FormPageRendererTest, ValuesPrintAsPaperWantsThem)
{
    Enter(Forms(), "USF1040", "L8b", "1,234.00");
    Enter(Forms(), "USF1040", "TPFName", "Dana");
    CFormCopy* copy = Copy("USF1040");
    CTestDC dc(2550, 3300, 300, true);
    RenderFormPage(&dc, Federal(), copy, 1, FALSE);
    const DrawCall* amount = dc.FindText("1,234.");
    ASSERT_NE(amount, nullptr) << "a whole-dollar amount prints with a period after it";
    EXPECT_EQ(amount->color, RGB(0, 0, 0));
    ASSERT_NE(dc.FindText("Dana"), nullptr);
    EXPECT_EQ(dc.FindText("Dana")->color, RGB(0, 0, 0)); // no state colours on paper
    // The form is centred on the page: its left edge (x 0) lies (10727 - 10100) / 2 +
    // 400 units in, 8 inches being 10100 units.
    const DrawCall* title = dc.FindText("1040");
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->bounds.left, (713 + 100) * 2400 / 10100, 3);
}

// Schedule A's line 13 prints on one row: the premiums paid in the box of its caption,
// then what is deductible of them in the line's amount (AGI 104,300: five tenths of
// 1,500 off, 750).
TEST_F(FormPageRendererTest, ScheduleALine13PrintsThePremiumsPaidBesideTheDeduction)
{
    EnterW2(Forms(), "104,300.00", "0");
    CFormCopy* scheduleA = NewCopy(Forms(), "USSchA");
    ASSERT_NE(scheduleA, nullptr);
    Enter(Forms(), "USSchA", "MortInsPaid", "1,500.00");
    CTestDC dc(2550, 3300, 300, true);
    RenderFormPage(&dc, Federal(), scheduleA, 1, FALSE);
    const DrawCall* caption = dc.FindText("13   Qualified mortgage insurance premiums");
    const DrawCall* paid = dc.FindText("1,500.");
    const DrawCall* deductible = dc.FindText("deductible");
    const DrawCall* line13 = dc.FindText("750.");
    const DrawCall* line14 = dc.FindText("14   Investment interest. Attach Form 4952 if");
    ASSERT_TRUE(caption && paid && deductible && line13 && line14);
    // One row, below line 12's and above line 14's, left to right.
    EXPECT_EQ(paid->bounds.bottom, line13->bounds.bottom);
    EXPECT_NEAR(deductible->bounds.bottom, line13->bounds.bottom, 14);
    EXPECT_LT(caption->bounds.top, paid->bounds.top);
    EXPECT_LT(paid->bounds.bottom, line14->bounds.top);
    EXPECT_LT(caption->bounds.left, paid->bounds.left);
    EXPECT_LT(paid->bounds.right, deductible->bounds.left);
    EXPECT_LT(deductible->bounds.right, line13->bounds.left);
}

// Line 29's caption gives the overall limit's start for both kinds of return: a married
// person filing separately is limited from half the AGI of the others.
TEST_F(FormPageRendererTest, ScheduleALine29NamesTheLimitOfASeparateReturnToo)
{
    CFormCopy* scheduleA = NewCopy(Forms(), "USSchA");
    ASSERT_NE(scheduleA, nullptr);
    CTestDC dc(2550, 3300, 300, true);
    RenderFormPage(&dc, Federal(), scheduleA, 1, FALSE);
    std::string texts; // the pieces of a caption the renderer draws apart, joined again
    for (const DrawCall& call : dc.Calls())
        if (call.op == "text")
            texts += call.text + " ";
    EXPECT_NE(texts.find("29   Total, limited if AGI is over $156,400 ($78,200 if married filing separately)"),
              std::string::npos)
        << texts;
}

TEST_F(FormPageRendererTest, ThePrintDateIsStampedOnlyWhenAskedFor)
{
    TestClock::SetLocal(2008, 3, 14, 15, 9);
    CFormCopy* copy = Copy("USF1040");
    {
        CTestDC dc(2550, 3300, 300, true);
        RenderFormPage(&dc, Federal(), copy, 2, FALSE);
        EXPECT_EQ(dc.FindText("03/14/08  03:09PM"), nullptr);
    }
    Settings().WriteSettingInt("Print", "DateTime", 1);
    CTestDC dc(2550, 3300, 300, true);
    RenderFormPage(&dc, Federal(), copy, 2, FALSE);
    const DrawCall* stamp = dc.FindText("03/14/08  03:09PM");
    ASSERT_NE(stamp, nullptr);
    // Centred at 4650 across and near the foot of the page.
    EXPECT_NEAR((stamp->bounds.left + stamp->bounds.right) / 2, 4650 * 2400 / 10100, 3);
    EXPECT_GT(stamp->bounds.bottom, 3000);
}

// The filing forms print what the paper forms hold: Form 1040X without the program's
// own choice of keeping column A; Form W-4 with the employee's signature and date, and
// the Two-Earners/Multiple Jobs Worksheet with its tables on page 2.
TEST_F(FormPageRendererTest, TheFilingFormsPrintWhatThePaperFormsHold)
{
    const auto printed = [this](CFormCopy* copy, int page) {
        CTestDC dc(2550, 3300, 300, true);
        RenderFormPage(&dc, Federal(), copy, page, FALSE);
        std::string texts;
        for (const DrawCall& call : dc.Calls())
            if (call.op == "text")
                texts += call.text + "\n";
        return texts;
    };
    // Line 6c's one entry holds a dependent's whole name, and its column says so.
    const std::string form1040 = printed(Copy("USF1040"), 1);
    EXPECT_NE(form1040.find("Dependents: (1) First and last name"), std::string::npos) << form1040;

    CFormCopy* amended = NewCopy(Forms(), "USF1040X");
    ASSERT_NE(amended, nullptr);
    Check(Forms(), "USF1040X", "KeepOriginal");
    const std::string form1040X = printed(amended, 1);
    EXPECT_NE(form1040X.find("Amended U.S. Individual Income Tax Return"), std::string::npos);
    EXPECT_EQ(form1040X.find("Column A holds"), std::string::npos) << form1040X;
    EXPECT_EQ(form1040X.find("originally filed"), std::string::npos) << form1040X;

    CFormCopy* w4 = NewCopy(Forms(), "USDW4");
    ASSERT_NE(w4, nullptr);
    const std::string page1 = printed(w4, 1);
    EXPECT_NE(page1.find("Employee's signature"), std::string::npos) << page1;
    EXPECT_NE(page1.find("\nDate\n"), std::string::npos) << page1;
    const std::string page2 = printed(w4, 2);
    EXPECT_NE(page2.find("Two-Earners/Multiple Jobs Worksheet"), std::string::npos) << page2;
    EXPECT_NE(page2.find("Table 2"), std::string::npos) << page2;
}

TEST_F(FormPageRendererTest, TheStandInFormsPrinted)
{
    CFormCopy* w2 = EnterSampleReturn(Forms());
    ASSERT_NE(w2, nullptr);

    CPdfDocument pdf;
    const std::string pdfPath = TestPath("forms-printed.pdf");
    ASSERT_TRUE(pdf.Open(pdfPath, "Forms"));
    const auto print = [&](CFormCopy* copy, int number, const std::string& picture) {
        // A preview picture of the letter page at 100 dots per inch.
        CImageDC image(850, 1100, RGB(255, 255, 255), 100);
        image.SetMapMode(MM_ANISOTROPIC);
        image.SetViewportExt(850, 1100);
        RenderFormPage(&image, Federal(), copy, number, TRUE);
        const std::string path = TestPath(picture);
        ASSERT_TRUE(image.SavePng(path));
        KeepPicture(path, picture);

        CDC* page = pdf.BeginPage();
        ASSERT_NE(page, nullptr);
        RenderFormPage(page, Federal(), copy, number, FALSE);
        pdf.EndPage();
    };
    print(Copy("USF1040"), 1, "form-1040-page1-printed.png");
    print(Copy("USF1040"), 2, "form-1040-page2-printed.png");
    print(w2, 1, "form-w2-printed.png");
    print(NewCopy(Forms(), "USSchA"), 1, "form-scha-printed.png");
    // The filing and report forms, each page (Form W-4 has two).
    CTestDC counter(2550, 3300, 300, true);
    EXPECT_EQ(FormPageCount(&counter, Federal(), NewCopy(Forms(), "USDW4")), 2);
    for (const NamedCopy& form : EnterSampleFilingAndReportForms(Forms()))
        for (int page = 1; page <= FormPageCount(&counter, Federal(), form.copy); ++page)
            print(form.copy, page,
                  std::string("form-") + form.name + (page > 1 ? "-page" + std::to_string(page) : "") + "-printed.png");
    std::string error;
    ASSERT_TRUE(pdf.Close(&error)) << error;
    KeepPicture(pdfPath, "forms-printed.pdf");
}
