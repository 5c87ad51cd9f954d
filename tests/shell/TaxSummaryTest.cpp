// The Tax Summary dialog in the running program: the returns of the open file in its
// list, the federal return or a state's chosen as the caller asks, each return's summary
// page from its module, and its Print titled with the return.

#include "tests/shell/AppTesting.h"

#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "html/HTMLWnd.h"
#include "interview/TaxSummary.h"
#include "platform/testing/TestInput.h"
#include "print/TaxPrintDialog.h"
#include "shell/MainFrame.h"
#include "tests/ui/SkinTesting.h"
#include "ui/Messages.h"

namespace {

class TaxSummaryTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StartAndSettle();
    }

    // Runs the dialog as the command or the panel opens it; look sees it while it is up.
    void Open(UINT command, const std::function<void(CTaxSummary&)>& look)
    {
        script.Answer([look](ModalRequest& request) {
            auto* summary = dynamic_cast<CTaxSummary*>(request.window);
            EXPECT_TRUE(summary) << request.title;
            if (summary)
                look(*summary);
            return IDOK;
        });
        if (command)
            Frame()->SendMessage(WM_COMMAND, command);
    }
    static std::vector<std::string> Entries(CTaxSummary& summary)
    {
        std::vector<std::string> entries;
        for (int i = 0; i < summary.GetReturnList().GetCount(); ++i)
            entries.push_back(summary.GetReturnList().GetLBText(i));
        return entries;
    }
    static std::string Selected(CTaxSummary& summary)
    {
        const int selected = summary.GetReturnList().GetCurSel();
        return selected < 0 ? "(none)" : summary.GetReturnList().GetLBText(selected);
    }
    static std::vector<uint32_t> Page(CTaxSummary& summary) { return CaptureWindow(*summary.GetPageView()).argb; }
};

} // namespace

TEST_F(TaxSummaryTest, TheMenuShowsTheFederalSummaryAndTheListChangesTheReturn)
{
    EnterMoney("USF1040", "L21", 4'200'000);
    // Print runs the print dialog for the page of the return shown, the document named
    // by that page.
    std::vector<std::string> printed;
    const auto print = [&](CTaxSummary& summary) {
        script.Answer([&](ModalRequest& r) {
            auto* dialog = dynamic_cast<CTaxPrintDialog*>(r.window);
            printed.push_back(dialog ? dialog->m_strDocTitle : "(" + r.title + ")");
            return IDCANCEL;
        });
        summary.SendMessage(WM_COMMAND, CTaxSummary::kPrintId);
    };
    bool seen = false;
    Open(ID_TOOLS_TAXSUMMARY, [&](CTaxSummary& summary) {
        seen = true;
        EXPECT_EQ(summary.GetWindowText(), "Tax Summary");
        EXPECT_EQ(Entries(summary), (std::vector<std::string>{"Federal Return", "California Return"}));
        EXPECT_EQ(Selected(summary), "Federal Return");
        KeepScreenshot(CaptureWindow(summary), "tax-summary.png");
        const std::vector<uint32_t> federal = Page(summary);
        print(summary);
        // Another return, another page; back again, the same page.
        summary.GetReturnList().SetCurSel(1);
        summary.OnSelectReturn();
        EXPECT_NE(Page(summary), federal);
        print(summary);
        summary.GetReturnList().SetCurSel(0);
        summary.OnSelectReturn();
        EXPECT_EQ(Page(summary), federal);
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(printed, (std::vector<std::string>{"Federal Tax Summary", "California Tax Summary"}));
}

// Print clicked and its dialog cancelled: the keyboard is with Print, the mouse still
// over it, and the button shows that it has the focus (its look differs from its look
// under the mouse without the focus).
TEST_F(TaxSummaryTest, PrintShowsTheFocusItHasAfterItsDialogUnderTheMouse)
{
    bool seen = false;
    Open(ID_TOOLS_TAXSUMMARY, [&](CTaxSummary& summary) {
        seen = true;
        ASSERT_TRUE(ShowAndActivateForTests(summary));
        CWnd* print = summary.GetDlgItem(CTaxSummary::kPrintId);
        CWnd* close = summary.GetDlgItem(IDOK);
        ASSERT_TRUE(print && close);
        const size_t before = script.Count();
        script.Answer(IDCANCEL); // the print dialog
        SimulateClick(*print, print->GetClientRect().CenterPoint());
        Pump();
        ASSERT_EQ(script.Count(), before + 1) << "the print dialog came";
        ASSERT_EQ(CWnd::GetFocus(), print);
        const std::vector<uint32_t> focused = CaptureWindow(*print).argb;
        close->SetFocus();
        Pump();
        EXPECT_TRUE(CaptureWindow(*print).argb != focused) << "Print looks the same with the focus and without";
    });
    ASSERT_TRUE(seen);
}

TEST_F(TaxSummaryTest, AStateLinkChoosesItsReturnOrTheFirstState)
{
    const struct
    {
        const char* state;
        bool attached;
        const char* selected;
    } cases[] = {
        {"California", true, "California Return"},
        {"New York", true, "California Return"}, // not attached: the first state
        {"California", false, "Federal Return"}, // the federal return alone
    };
    for (const auto& c : cases) {
        theModuleManager.FindModule("CA")->SetAttached(c.attached ? TRUE : FALSE);
        bool seen = false;
        Open(0, [&](CTaxSummary& summary) {
            seen = true;
            EXPECT_EQ(Selected(summary), c.selected) << c.state;
        });
        ShowTaxSummary(c.state);
        EXPECT_TRUE(seen);
    }
    theModuleManager.FindModule("CA")->SetAttached(TRUE);
}

TEST(TaxSummaryScripts, EachReturnHasItsSummaryScript)
{
    EXPECT_EQ(CTaxSummary::SummaryScriptOf("Federal Return"), "IV_USSTEP3");
    EXPECT_EQ(CTaxSummary::SummaryScriptOf("FEDERAL Return"), "IV_USSTEP3");
    EXPECT_EQ(CTaxSummary::SummaryScriptOf("California Return"), "IV_CACalifornia");
    EXPECT_EQ(CTaxSummary::SummaryScriptOf("New York Return"), "IV_NYNewYork");
}
