// The report pane of the running program: the Reports menu's commands show a summary
// in the upper pane under its title, record it once in the history, sort it by its
// column links, and print it to a PDF file that is read back.

#include "print/ReportView.h"
#include "core/TaxModule.h"
#include "forms/FormsSplitterView.h"
#include "html/HelpCommands.h"
#include "html/LinkTargets.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/TestScreen.h"
#include "platform/window/MessageLoop.h"
#include "print/PrintSeams.h"
#include "print/ReportCommands.h"
#include "print/TaxPrintDialog.h"
#include "shell/HistoryItem.h"
#include "shell/MainFrame.h"
#include "tests/print/PrintTesting.h"
#include "tests/print/ReportSample.h"
#include "tests/shell/AppTesting.h"
#include "tests/support/TestEnvironment.h"
#include "ui/FormsToolBar.h"
#include "ui/Messages.h"

#include <algorithm>
#include <vector>

namespace {

class ReportViewTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        SetScreenSizeForTests(1280, 1024);
        StartAndSettle();
        InstallReportCommands(theApp); // as the program's main does
        sample = EnterReportSample(Federal()->GetFormManager());
    }
    void TearDown() override
    {
        SetReportPageBuilder({});
        AppTest::TearDown();
    }
    CReportView* Shown() { return dynamic_cast<CReportView*>(Frame()->GetUpperPane()); }
    void Command(UINT id)
    {
        Frame()->SendMessage(WM_COMMAND, id, 0);
        Pump();
    }
    void Keep(const std::string& name)
    {
        Pump();
        const std::string path = TestPath(name);
        ASSERT_TRUE(CaptureWindow(*Frame()).SavePng(path));
        KeepPicture(path, name);
    }
    std::string PageText() { return Shown()->GetPageText(); }
    // The next print dialog writes the PDF file pdf.
    void AnswerPrintToPdf(const std::string& pdf)
    {
        script.Answer([pdf](ModalRequest& r) {
            r.controlValues[CTaxPrintDialog::Control::kToPrinter] = 0;
            r.controlValues[CTaxPrintDialog::Control::kToPdf] = 1;
            r.controlValues[CTaxPrintDialog::Control::kPreview] = 0;
            r.controlTexts[CTaxPrintDialog::Control::kPdfFile] = pdf;
            return IDOK;
        });
    }

    ReportSample sample;
};

TEST_F(ReportViewTest, MenuCommandsShowEachReportUnderItsTitleOnce)
{
    const struct
    {
        UINT command;
        int report;
        const char* title;
    } reports[] = {
        {ID_REPORTS_DEPRECIATION, 1, "2007 Depreciation Summary"},
        {ID_REPORTS_FUTUREDEPRECIATION, 2, "Future Years Depreciation Summary"},
        {ID_REPORTS_STATEDEPRECIATION, 18, "2007 State Depreciation Summary"},
        {ID_REPORTS_DISPOSALS, 7, "2007 Disposal Summary"},
        {ID_REPORTS_SHORTTERMGAINS, 16, "2007 Short Term Capital Gains Summary"},
        {ID_REPORTS_LONGTERMGAINS, 17, "2007 Long Term Capital Gains Summary"},
    };
    for (const auto& r : reports) {
        SCOPED_TRACE(r.title);
        const int entries = theApp.GetHistoryCount();
        Command(r.command);
        ASSERT_NE(Shown(), nullptr);
        EXPECT_EQ(Shown()->GetReportNumber(), r.report);
        EXPECT_EQ(Frame()->GetFormsToolBar().GetTitle().GetWindowText(), r.title);
        EXPECT_EQ(theApp.GetHistoryCount(), entries + 1);
        EXPECT_EQ(theApp.GetHistoryItem(theApp.GetHistoryCount() - 1)->GetCaption(), r.title);
        // The same report again: nothing new.
        Command(r.command);
        EXPECT_EQ(theApp.GetHistoryCount(), entries + 1);
    }
    // A report entry of the history shows its report again, built afresh.
    ShowReportView(1, TRUE);
    Pump();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->GetReportNumber(), 1);
    // The partner pages: their titles over an empty page.
    ShowReportView(5, FALSE);
    Pump();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Frame()->GetFormsToolBar().GetTitle().GetWindowText(), "Partner List");
    EXPECT_EQ(Shown()->GetPageText(), "");
}

TEST_F(ReportViewTest, TheHelpKeysKnowTheReportPaneAndTheCalculators)
{
    Command(ID_REPORTS_DISPOSALS);
    std::string topic;
    GetHelpContextTopic(topic);
    EXPECT_EQ(topic, "Reports Menu");
    for (const auto& [command, expected] :
         {std::pair{ID_REPORTS_LOANCALC, "Loan Calculator"}, std::pair{ID_REPORTS_SAVINGSCALC, "Savings Calculator"}}) {
        std::string shown;
        script.Answer([&](ModalRequest& r) {
            ShowAndActivateForTests(*r.window); // as the dialog in front
            GetHelpContextTopic(shown);
            return IDCANCEL;
        });
        Command(command);
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(ReportViewTest, SortLinksRebuildThePageAndOtherLinksGoToTheirTargets)
{
    Command(ID_REPORTS_DEPRECIATION);
    ASSERT_NE(Shown(), nullptr);
    const std::string byDate = PageText();
    EXPECT_LT(byDate.find("Printer"), byDate.find("Laptop"));
    Shown()->SendMessage(UWM_LINKCLICKED, reinterpret_cast<WPARAM>("SORT:1"), 0);
    const std::string byName = PageText();
    EXPECT_LT(byName.find("Laptop"), byName.find("Printer"));
    Shown()->SendMessage(UWM_LINKCLICKED, reinterpret_cast<WPARAM>("sort:2"), 0);
    EXPECT_EQ(PageText(), byDate);
    Keep("report-depreciation.png");

    // Any other link goes to the link dispatcher: a copy's link to that copy.
    std::vector<FormLocator> opened;
    LinkTargets targets;
    targets.goToForm = [&](const FormLocator& locator) { opened.push_back(locator); };
    const LinkTargets before = SetLinkTargets(targets);
    Shown()->SendMessage(UWM_LINKCLICKED, reinterpret_cast<WPARAM>("taxform:USWDEPR,5"), 0);
    SetLinkTargets(before);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].formId, Federal()->GetFormManager()->FindForm("USWDEPR"));
    EXPECT_EQ(opened[0].copyNumber, 5);
}

TEST_F(ReportViewTest, TheGainsReportShowsEscapedDescriptionsAndPrintsToPdf)
{
    Command(ID_REPORTS_LONGTERMGAINS);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_NE(PageText().find("50 sh Birch &lt;Class A&gt; &amp; Co"), std::string::npos);
    Command(ID_REPORTS_SHORTTERMGAINS);
    Keep("report-short-term-gains.png");

    const std::string pdf = TestPath("short-term.pdf");
    AnswerPrintToPdf(pdf);
    Command(ID_REPORT_PRINT);
    ASSERT_EQ(PdfPageCount(pdf), 1);
    const std::string text = Squeeze(PdfPageText(pdf, 1));
    EXPECT_NE(text.find("2007 Short Term Capital Gains Summary"), std::string::npos);
    EXPECT_NE(text.find("20 sh Cedar 05/01/2007 07/01/2007 500 500 0 X"), std::string::npos) << text;
    EXPECT_NE(text.find("TOTALS 6,500 5,400 1,100"), std::string::npos) << text;
}

TEST_F(ReportViewTest, AReportNotOnScreenPrintsWholeToPdf)
{
    const std::string pdf = TestPath("depreciation.pdf");
    AnswerPrintToPdf(pdf);
    // Printed without being shown.
    PrintReport(1);
    ASSERT_GE(PdfPageCount(pdf), 1);
    // The widest rows keep all their columns on the letter page.
    const std::string text = Squeeze(PdfPageText(pdf, 1));
    EXPECT_NE(text.find("Printer 06/01/2005 3 HY 200DB 100.000000% 900 0 0 700.02 0 0 133.29"), std::string::npos)
        << text;
    EXPECT_NE(text.find("TOTALS 27,600 0 0 4,700.02 1,000 0 7,454.72"), std::string::npos) << text;
}

TEST_F(ReportViewTest, TheDepreciationReportPrintsAcrossWithItsColumnsApart)
{
    const std::string pdf = TestPath("depreciation-across.pdf");
    AnswerPrintToPdf(pdf);
    PrintReport(1);
    double width = 0, height = 0;
    const std::vector<PdfWord> words = PdfPageWords(pdf, 1, &width, &height);
    ASSERT_FALSE(words.empty());
    EXPECT_GT(width, height) << "the page is " << width << " x " << height << " points";
    // No word runs into another on its line: each column keeps its own room.
    for (size_t i = 0; i < words.size(); ++i)
        for (size_t j = i + 1; j < words.size(); ++j) {
            const PdfWord& a = words[i];
            const PdfWord& b = words[j];
            const double across = std::min(a.right, b.right) - std::max(a.left, b.left);
            const double down = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
            EXPECT_FALSE(across > 0.5 && down > 0.5) << "'" << a.text << "' and '" << b.text << "' overlap";
        }
    // The table fits across the page at its own size, not shrunk to fit a page upright:
    // a row's words keep the height of ten-point text (about 11 points), not 7.8.
    const auto printer = std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "Printer"; });
    ASSERT_NE(printer, words.end());
    EXPECT_GE(printer->bottom - printer->top, 10.0);
    const std::string png = RenderPdfPage(pdf, 1, 60, TestPath("depreciation-across"));
    ASSERT_FALSE(png.empty());
    KeepPicture(png, "report-depreciation-pdf.png");
}

} // namespace

TEST_F(ReportViewTest, EscGoesBackAndFormsShowsTheFormsView)
{
    Command(ID_VIEW_FORMS);
    ASSERT_NE(dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane()), nullptr);
    // Esc in the report pane goes back to the place before it.
    Command(ID_REPORTS_DEPRECIATION);
    ASSERT_NE(Shown(), nullptr);
    Shown()->SendMessage(WM_COMMAND, IDCANCEL, 0);
    Pump();
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_NE(dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane()), nullptr);
    // The pane's Forms button opens the forms view.
    Command(ID_REPORTS_DISPOSALS);
    ASSERT_NE(Shown(), nullptr);
    Shown()->SendMessage(WM_COMMAND, ID_REPORT_FORMS, 0);
    Pump();
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_NE(dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane()), nullptr);
}

// The report's bar stands in the keyboard's round: Tab goes from the page's links on to
// Print and Close and back to the page, Enter on Print prints the report and Esc there
// goes back.
TEST_F(ReportViewTest, TabGoesRoundThePagesLinksAndTheBarsPrintAndClose)
{
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    Command(ID_REPORTS_DEPRECIATION);
    ASSERT_NE(Shown(), nullptr);
    CFormsToolBar& bar = Frame()->GetFormsToolBar();
    Shown()->GetPageView().SetFocus();
    Pump();
    constexpr int kLink = 0; // a link of the page
    constexpr int kPrint = 3;
    std::vector<int> round;
    for (int i = 0; i < 60; ++i) {
        CWnd* focus = CWnd::GetFocus();
        ASSERT_NE(focus, nullptr);
        round.push_back(bar.IsChild(focus)                      ? focus->GetDlgCtrlID()
                        : Shown()->GetPageView().IsChild(focus) ? kLink
                                                                : -1);
        if (round.size() >= 2 && round[round.size() - 2] == IDCANCEL)
            break;
        SimulateKeystroke(*focus, VK_TAB);
        Pump();
    }
    const auto print = std::find(round.begin(), round.end(), kPrint);
    ASSERT_NE(print, round.end()) << ::testing::PrintToString(round);
    ASSERT_LT(print + 2, round.end());
    EXPECT_EQ(print[1], IDCANCEL);
    EXPECT_EQ(print[2], kLink) << "Tab from Close did not come back to the page";
    EXPECT_EQ(std::count(round.begin(), round.end(), -1), 0) << ::testing::PrintToString(round);

    // Shift+Tab goes the other way: from the page's first link (where the round ended)
    // to Close, and from Print back to the page's last link, which Tab leaves for Print.
    SetKeyStateForTests(VK_SHIFT, true);
    SimulateKeystroke(*CWnd::GetFocus(), VK_TAB);
    Pump();
    EXPECT_EQ(CWnd::GetFocus(), bar.GetButton(IDCANCEL));
    bar.GetButton(kPrint)->SetFocus();
    SimulateKeystroke(*bar.GetButton(kPrint), VK_TAB);
    SetKeyStateForTests(VK_SHIFT, false);
    Pump();
    ASSERT_TRUE(CWnd::GetFocus() && Shown()->GetPageView().IsChild(CWnd::GetFocus()));
    SimulateKeystroke(*CWnd::GetFocus(), VK_TAB);
    Pump();
    EXPECT_EQ(CWnd::GetFocus(), bar.GetButton(kPrint));

    script.Answer(IDCANCEL); // the print dialog
    bar.GetButton(kPrint)->SetFocus();
    SimulateKeystroke(*bar.GetButton(kPrint), VK_RETURN);
    Pump();
    EXPECT_EQ(script.Count(), 1u) << "Enter on Print printed nothing";

    // Esc on the bar goes back, as in the page.
    bar.GetButton(kPrint)->SetFocus();
    SimulateKeystroke(*bar.GetButton(kPrint), VK_ESCAPE);
    Pump();
    EXPECT_EQ(Shown(), nullptr) << "Esc on the bar left the report up";
}
