// The page dialog: the page of a number with its title as the caption, the module's
// pages closing at once when the module is not loaded, Print, the links of its pages,
// the calculators' schedules, and the Reports menu's commands that open it.

#include "print/HTMLPageDlg.h"
#include "core/ModuleManager.h"
#include "core/TaxDate.h"
#include "core/TaxModule.h"
#include "html/LinkDispatcher.h"
#include "html/LinkTargets.h"
#include "platform/framework/WinApp.h"
#include "platform/testing/TestInput.h"
#include "print/CalculatorMath.h"
#include "print/PrintCommands.h"
#include "print/TaxPrintDialog.h"
#include "tests/html/PageTestSupport.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/print/PrintTesting.h"
#include "tests/print/ReportSample.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"

namespace {

// Runs the page dialog without a user and checks what it shows and does. Each test prepares a
// small return or a loan record, queues answers on a ModalScript, then calls RunHtmlPageDialog,
// RunCalculatorSchedule or a Reports command; the dialogs raised are handed to the answers in
// order. An answer examines or operates the dialog while it is open, and the id it returns ends
// it. The script therefore has to exist before the call that opens a dialog. Link targets and the
// schedule handler are shared by the whole program, so the fixture clears them after each test.
CHTMLPageDlg& DialogOf(ModalRequest& request)
{
    // Only for requests raised by the page dialog: the cast gives null for a window of another
    // type. The print dialog's answer works through the request's control values and texts
    // instead.
    return *dynamic_cast<CHTMLPageDlg*>(request.window);
}

class HTMLPageDlgTest : public PrintTest
{
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        // The first test looks for these two names, as "DANA REYES", in the printed page.
        Enter(Forms(), "USF1040", "TPFName", "DANA");
        Enter(Forms(), "USF1040", "TPLName", "REYES");
        // Called for its effect, before any dialog opens: the 640 expected as the dialog's width
        // is four fifths of a main window 800 wide.
        MainFrame();
        InstallLinkDispatcher();
    }
    void TearDown() override
    {
        // The link test's target captures a local vector by reference, so it must not stay
        // installed once that test has returned.
        SetLinkTargets({});
        SetCalculatorScheduleHandler({});
        PrintTest::TearDown();
    }
};

} // namespace

TEST_F(HTMLPageDlgTest, APageShowsUnderItsTitleAndPrintsWhileTheDialogStaysOpen)
{
    const std::string pdf = TestPath("instructions.pdf");
    FormLocator federal{};
    federal.moduleIndex = 1;
    ModalScript script;
    script
        .Answer([&](ModalRequest& r) {
            CHTMLPageDlg& dialog = DialogOf(r);
            EXPECT_EQ(dialog.GetWindowText(), "Federal Paper Filing Instructions");
            // Four fifths of the main window's width.
            EXPECT_EQ(dialog.GetWindowRect().Width(), 640);
            EXPECT_EQ(dialog.m_print.GetText(), "Print");
            EXPECT_EQ(dialog.m_close.GetText(), "Close");
            // SendMessage returns only after Print has been handled, so the second answer is used
            // up inside this call, nested in the first. The window check that follows shows that
            // IDOK printed without ending the dialog.
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
            EXPECT_TRUE(::IsWindow(dialog.GetSafeHwnd()));
            return IDCANCEL;
        })
        .Answer([&](ModalRequest& r) {
            // The page's print dialog, to a PDF file.
            r.controlValues[CTaxPrintDialog::kToPrinter] = 0;
            // Printer and preview are switched off so that the PDF file is the only output, which
            // the test can then read back.
            r.controlValues[CTaxPrintDialog::kToPdf] = 1;
            r.controlValues[CTaxPrintDialog::kPreview] = 0;
            r.controlTexts[CTaxPrintDialog::kPdfFile] = pdf;
            return IDOK;
        });
    RunHtmlPageDialog(31, federal);
    EXPECT_EQ(script.Count(), 2u);
    const std::string text = Squeeze(PdfPageText(pdf, 1));
    EXPECT_NE(text.find("Where to mail your return"), std::string::npos) << text;
    // The filing instructions are printed with the taxpayers' names at the foot.
    EXPECT_NE(text.find("DANA REYES"), std::string::npos) << text;

    // A module that is not loaded: the dialog closes at once and shows nothing.
    FormLocator missing{};
    missing.moduleIndex = 9;
    // A script with no answers: its count staying at 0 shows that no modal dialog was ever asked
    // for.
    ModalScript none;
    RunHtmlPageDialog(30, missing);
    EXPECT_EQ(none.Count(), 0u);
}

// The joint-versus-separate page of a joint return with nothing withheld: each way owes,
// and an amount owed reads with its sign first.
TEST_F(HTMLPageDlgTest, TheJointAndSeparateComparisonWritesAnAmountOwedWithItsSignFirst)
{
    Select(Forms(), "USF1040", "FS2");
    EnterW2(Forms(), "95,000.00", "0");
    EnterW2(Forms(), "15,000.00", "0", true);
    std::string shown;
    ModalScript script;
    script.Answer([&](ModalRequest& r) {
        // The text is taken while the dialog is still open, and checked after it has closed.
        shown = Describe(DialogOf(r).m_page.GetDocument());
        return IDCANCEL;
    });
    FormLocator federal{};
    federal.moduleIndex = 1;
    RunHtmlPageDialog(27, federal);
    EXPECT_NE(shown.find("Refund or (amount owed)"), std::string::npos) << shown;
    // An amount owed has to read like -$1,234 and not like $-1,234, so one order must appear and
    // the other must not.
    EXPECT_NE(shown.find("-$"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("$-"), std::string::npos) << shown;
}

TEST_F(HTMLPageDlgTest, ItsLinksGoToTheDispatcherAndItsTitleIsReadAsThePageGivesIt)
{
    std::vector<std::string> opened;
    LinkTargets targets;
    targets.openWebPage = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    SetLinkTargets(targets);
    ModalScript script;
    script.Answer([](ModalRequest& r) {
        // The message carries only a pointer to the address. That works because SendMessage does
        // not return until the link has been handled.
        r.window->SendMessage(UWM_LINKCLICKED, reinterpret_cast<WPARAM>("https://www.irs.gov/"));
        return IDCANCEL;
    });
    FormLocator federal{};
    federal.moduleIndex = 1;
    RunHtmlPageDialog(30, federal);
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.irs.gov/"});

    // The rows cover a tag in either case, a tag with attributes, a missing title, a title never
    // closed (the rest of the text is taken) and an empty page.
    const struct
    {
        const char* page;
        const char* title;
    } titles[] = {{"<html><head><title>Prior Year</title></head>", "Prior Year"},
                  {"<TITLE lang=\"en\">Averages</TITLE>", "Averages"},
                  {"<HTML><BODY>No title</BODY></HTML>", ""},
                  {"<TITLE>Cut short", "Cut short"},
                  {"", ""}};
    for (const auto& row : titles)
        EXPECT_EQ(CHTMLPageDlg::TitleOf(row.page), row.title) << row.page;
}

TEST_F(HTMLPageDlgTest, TheCalculatorsScheduleOpensInTheDialogUnderItsTitle)
{
    InstallPrintCommands(*App());
    CalculatorRecord loan;
    // Amounts are in cents and rates are fractions: this is 10,000.00 at 6 % over 12 monthly
    // payments.
    loan.amount = 1000000;
    loan.rate = 0.06;
    loan.months = 12;
    loan.frequency = 1;
    loan.firstDate = DateToDayNumber(31, 3, 2007);
    // In a page's HTML the angle brackets would read as a tag, so the caption check shows that the
    // name comes through as typed.
    SetCalculatorDescription(loan, "Car <new>");
    ModalScript script;
    script.Answer([](ModalRequest& r) {
        CHTMLPageDlg& dialog = DialogOf(r);
        EXPECT_EQ(dialog.GetWindowText(), "Payment Schedule for Car <new>");
        EXPECT_EQ(dialog.m_nPage, 23);
        ShowAndActivateForTests(dialog);
        const std::string png = TestPath("page-dialog-schedule.png");
        EXPECT_TRUE(CaptureWindow(dialog).SavePng(png));
        KeepPicture(png, "page-dialog-schedule.png");
        return IDCANCEL;
    });
    RunCalculatorSchedule(loan, 23);
    EXPECT_EQ(script.Count(), 1u);
}

// A thirty-year loan's schedule is read to its end by the keyboard: the keys go to the
// page from the button that has the keyboard, as the wheel does.
TEST_F(HTMLPageDlgTest, TheKeyboardScrollsALongScheduleFromItsButtons)
{
    InstallPrintCommands(*App());
    CalculatorRecord loan;
    // 200,000.00 at 6.5 %: 360 monthly payments make a page far taller than the dialog.
    loan.amount = 20000000;
    loan.rate = 0.065;
    loan.months = 360;
    loan.frequency = 1;
    ModalScript script;
    script.Answer([](ModalRequest& r) {
        CHTMLPageDlg& dialog = DialogOf(r);
        EXPECT_TRUE(ShowAndActivateForTests(dialog));
        EXPECT_EQ(CWnd::GetFocus(), &dialog.m_print);
        const auto position = [&] { return dialog.m_page.GetScrollPos(SB_VERT); };
        SCROLLINFO info{};
        info.fMask = SIF_ALL;
        dialog.m_page.GetScrollInfo(SB_VERT, &info);
        // The furthest position the bar can reach, since the visible part takes up nPage of the
        // range: with nMax 999 and nPage 200 it is 800.
        const int bottom = info.nMax - static_cast<int>(info.nPage) + 1;
        EXPECT_GT(bottom, 0);
        SimulateKeystroke(dialog.m_print, VK_NEXT);
        const int onePage = position();
        EXPECT_GT(onePage, 0);
        SimulateKeystroke(dialog.m_print, VK_NEXT);
        EXPECT_GT(position(), onePage);
        SimulateKeystroke(dialog.m_print, VK_PRIOR);
        EXPECT_EQ(position(), onePage);
        // Moving to the other button shows that scrolling does not depend on which of the two has
        // the keyboard.
        dialog.m_close.SetFocus();
        SimulateKeystroke(dialog.m_close, VK_END);
        EXPECT_EQ(position(), bottom);
        SimulateKeystroke(dialog.m_close, VK_HOME);
        EXPECT_EQ(position(), 0);
        EXPECT_TRUE(::IsWindow(dialog.GetSafeHwnd())); // nothing else was done by the keys
        return IDCANCEL;
    });
    RunCalculatorSchedule(loan, 23);
    EXPECT_EQ(script.Count(), 1u);
}

TEST_F(HTMLPageDlgTest, TheReportsMenuOpensItsPagesForTheFederalReturnAndEachState)
{
    InstallPrintCommands(*App());
    State()->SetAttached(TRUE);
    std::vector<std::pair<int, int>> shown; // page, module index
    // Each command gets its own script with a single answer, which notes the page and module and
    // closes the dialog.
    auto record = [&](UINT command) {
        ModalScript each;
        each.Answer([&](ModalRequest& r) {
            shown.emplace_back(DialogOf(r).m_nPage, DialogOf(r).m_locator.moduleIndex);
            return IDCANCEL;
        });
        App()->OnCmdMsg(command, CN_COMMAND, nullptr, nullptr);
    };
    for (UINT command : {ID_REPORTS_NATIONALAVERAGES, ID_REPORTS_PAPERINSTRUCTIONS, ID_REPORTS_TRENDORA,
                         ID_REPORTS_EFINSTRUCTIONS, ID_REPORTS_STATEPAPERINSTR_FIRST})
        record(command);
    const int ca = theModuleManager.GetModuleIndex("CA");
    // In the order of the commands above: the first four open for module 1, and the first state
    // entry opens the same page 31 for California.
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{28, 1}, {31, 1}, {22, 1}, {30, 1}, {31, ca}}));
    // A second state entry with one state attached opens nothing.
    ModalScript nothing;
    App()->OnCmdMsg(ID_REPORTS_STATEPAPERINSTR_FIRST + 1, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(nothing.Count(), 0u);
}

TEST_F(HTMLPageDlgTest, TheJoinedDepreciationPageIsOneWholePageOfBothSummaries)
{
    EnterReportSample(Forms());
    const std::string joined = CHTMLPageDlg::PageText(CHTMLPageDlg::kJoinedDepreciationPage, 1, 2);
    auto count = [&](const std::string& part) {
        size_t n = 0;
        for (size_t at = joined.find(part); at != std::string::npos; at = joined.find(part, at + 1))
            ++n;
        return n;
    };
    const size_t current = joined.find("2007 Depreciation Summary");
    // The closing tag is part of the search so that the heading itself is found, not a mention of
    // the words elsewhere.
    const size_t future = joined.find("Future Years Depreciation Summary</H2>");
    ASSERT_NE(current, std::string::npos);
    ASSERT_NE(future, std::string::npos);
    EXPECT_LT(current, future);
    for (const char* tag : {"<HTML>", "</HTML>", "<BODY>", "</BODY>", "<TITLE>"})
        EXPECT_EQ(count(tag), 1u) << tag;
    // The joined page takes its title from the first of the two summaries.
    EXPECT_EQ(CHTMLPageDlg::TitleOf(joined), "2007 Depreciation Summary");
}
