// The links of pages reach what the program's parts connect, in the program as its main
// starts it: a form link goes to its copy and into the history, a report link opens its
// page in the page dialog, and the Help Center's Print prints through the print dialog;
// the menus' web pages tell the user their address when no browser opens them.

#include "tests/shell/AppTesting.h"
#include "tests/shell/ProgramCommands.h"

#include "core/TaxModule.h"
#include "forms/FormsSplitterView.h"
#include "forms/FormsView.h"
#include "html/HelpDialog.h"
#include "html/LinkDispatcher.h"
#include "platform/system/Process.h"
#include "platform/testing/TestInput.h"
#include "print/HTMLPageDlg.h"
#include "shell/MainFrame.h"

namespace {

class ProgramLinksTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        InstallProgramCommands();
        StartAndSettle();
    }
    static std::string ShownForm()
    {
        if (!dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane()) || !Frame()->m_pCurrentFormsView)
            return "(no form)";
        return Federal()->GetFormName(Frame()->m_pCurrentFormsView->GetLocator().formId);
    }
};

} // namespace

TEST_F(ProgramLinksTest, FormLinkGoesToItsCopyAndIntoTheHistory)
{
    const int history = theApp.GetHistoryCount();
    int kind = 0;
    FollowLink("taxform:usf1040,1", &kind, nullptr);
    Pump();
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(ShownForm(), "USF1040");
    EXPECT_EQ(theApp.GetHistoryCount(), history + 1);
    EXPECT_EQ(script.Count(), 0u); // no "not available" message

    // A form the module does not have does nothing.
    FollowLink("taxform:USFNOSUCH,1", &kind, nullptr);
    Pump();
    EXPECT_EQ(theApp.GetHistoryCount(), history + 1);
    EXPECT_EQ(script.Count(), 0u);
}

TEST_F(ProgramLinksTest, ReportLinkOpensItsPageInThePageDialog)
{
    std::string title;
    script.Answer([&](ModalRequest& request) {
        if (auto* dialog = dynamic_cast<CHTMLPageDlg*>(request.window))
            title = std::to_string(dialog->m_nPage);
        return IDCANCEL;
    });
    int kind = -1;
    FollowLink("prepfeature:REPORT_AGI", &kind, nullptr);
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_EQ(script.ShownModals()[0].resourceId, int(CHTMLPageDlg::IDD));
    EXPECT_EQ(title, "8");
    EXPECT_EQ(kind, -1); // a report link leaves the kind as it was
}

TEST_F(ProgramLinksTest, HelpCenterPrintsThroughThePrintDialog)
{
    OpenHelpCenter(nullptr, "string:<HTML><TITLE>Wages</TITLE><BODY>Box 1</BODY></HTML>");
    Pump();
    CHelpDialog* help = HelpCenterIfOpen();
    ASSERT_NE(help, nullptr);
    script.Answer(IDCANCEL);
    help->SendMessage(WM_COMMAND, CHelpDialog::kPrintId);
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_EQ(script.ShownModals()[0].resourceId, 1551); // the print dialog, not a "not available" message
}

TEST_F(ProgramLinksTest, TheMenusWebPagesNameTheirAddressWhenNoBrowserOpensThem)
{
    std::vector<std::string> tried;
    SetShellHandlerForTests([&](const std::string&, const std::string& target, const std::vector<std::string>&) {
        tried.push_back(target);
        return false;
    });
    theApp.WriteSettingString("Online", "HomePage", "https://www.brelix.example/");
    theApp.WriteSettingString("Online", "LiveAdvice", "https://support.brelix.example/ask");
    const struct
    {
        std::vector<std::string> menu;
        const char* address;
    } cases[] = {
        {{"Online", "Brelix on the Web"}, "https://www.brelix.example/"},
        {{"Help", "Brelix Taxpayer Support"}, "https://support.brelix.example/ask"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        script.Answer(IDOK);
        EXPECT_EQ(SimulateMenuCommand(*Frame(), c.menu), MenuEntryState::Chosen);
        Pump();
        EXPECT_EQ(tried.back(), c.address);
        ASSERT_GT(script.Count(), 0u);
        EXPECT_EQ(script.Texts().back(), std::string("No web browser was found on this computer to open this "
                                                     "address:\n\n") +
                                             c.address + "\n\nOpen it in a web browser of your choice.");
    }
    SetShellHandlerForTests({});
}
