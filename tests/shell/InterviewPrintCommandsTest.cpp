// The interview's print page commands in the running program: which print dialog each
// opens (answered Cancel by the modal script), none when the return lacks the form,
// and whether the interview continues afterwards.

#include "tests/shell/AppTesting.h"

#include "interview/TaxView.h"
#include "print/PrintCommands.h"
#include "print/ReportCommands.h"
#include "shell/MainFrame.h"
#include "ui/Messages.h"

namespace {

class InterviewPrintCommandsTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // As the program's main does.
        InstallPrintCommands(theApp);
        InstallReportCommands(theApp);
        StartAndSettle();
    }
    static CTaxView* View() { return dynamic_cast<CTaxView*>(Frame()->GetUpperPane()); }
    static LRESULT PageCommand(const char* command)
    {
        return View()->SendMessage(UWM_PAGECOMMAND, reinterpret_cast<WPARAM>(command), 0);
    }
};

} // namespace

TEST_F(InterviewPrintCommandsTest, EachCommandPrintsItsFormsAndContinuesWhenItShould)
{
    const struct
    {
        const char* command;
        int dialog;        // the print dialog's resource, or 0 for a message box
        const char* shown; // the dialog's title
        bool continues;
    } cases[] = {
        {"IDC_PRINTJTVSSEP", 866, "Print Joint vs. Separate Comparison", false},
        {"IDC_PRINTTAXCALC", 866, "Print Tax Calculator 2008", false}, // always there
        {"IDC_PRINTW4", -1, nullptr, false},                           // no Form W-4 in the return: nothing
        {"IDC_PRINTUSWRALAPP", -1, nullptr, true},                     // nothing to print, and on
        {"IDC_PRINT8453", 596, "Print Electronic Filing Forms", true},
        {"IDC_SIGAUTH", 596, "Print Form", false},
        {"IDC_HSBCTILA", 596, "Print Form", true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(View());
        View()->GoToQuestion("IV_USInterview", "Step1");
        const std::string before = View()->GetQuestionName();
        const size_t shown = script.Count();
        if (c.dialog >= 0)
            script.Answer(IDCANCEL);
        EXPECT_EQ(PageCommand(c.command), 1) << c.command;
        if (c.dialog < 0) {
            EXPECT_EQ(script.Count(), shown) << c.command;
        } else {
            ASSERT_EQ(script.Count(), shown + 1) << c.command;
            const auto& modal = script.ShownModals().back();
            EXPECT_EQ(modal.resourceId, c.dialog) << c.command;
            EXPECT_EQ(modal.title, c.shown) << c.command;
        }
        EXPECT_EQ(View()->GetQuestionName() != before, c.continues) << c.command;
    }
}

TEST_F(InterviewPrintCommandsTest, TheCalculatorCommandsOpenTheirCalculator)
{
    for (const char* command : {"IDC_VIEWLOANCALC", "IDC_VIEWSAVINGSCALC"}) {
        script.Answer(IDCANCEL);
        EXPECT_EQ(PageCommand(command), 1);
    }
    ASSERT_EQ(script.Count(), 2u);
    EXPECT_EQ(script.ShownModals()[0].title, "Loan Calculator");
    EXPECT_EQ(script.ShownModals()[1].title, "Savings Calculator");
}

TEST_F(InterviewPrintCommandsTest, ReportCommandsShowTheirPage)
{
    // A report page in the page dialog; the page's form goes with the instruction pages.
    for (const char* command : {"IDC_VIEWDISPSUM", "IDC_PRINTFILINGINST"}) {
        script.Answer(IDCANCEL);
        EXPECT_EQ(PageCommand(command), 1) << command;
    }
    ASSERT_EQ(script.Count(), 2u);
    EXPECT_EQ(script.ShownModals()[0].kind, ModalKind::Dialog);
    EXPECT_EQ(script.ShownModals()[1].kind, ModalKind::Dialog);
    // The partners' list in the report pane, in place of the interview.
    PageCommand("IDC_VIEWPARTNERLIST");
    EXPECT_FALSE(View());
}
