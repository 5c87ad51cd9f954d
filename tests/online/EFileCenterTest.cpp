// The E-File Center: its page of actions, the command each link ends it with, and what
// the application's command runs afterwards.

#include "html/HTMLUrlWnd.h"
#include "online/EFileCenterDlg.h"
#include "platform/framework/WinApp.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "print/PrintSeams.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"
#include "ui/SkinResources.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The picture goes to the test path, with a second copy only when TAX_SCREENSHOT_DIR is set. Both
// saves are checked with EXPECT, so a failed one is reported and the modal callback calling this
// still runs on to its answer.
void KeepPicture(CWnd& window, const std::string& name)
{
    const WindowImage image = CaptureWindow(window);
    EXPECT_TRUE(image.SavePng(TestPath(name)));
    if (const char* folder = std::getenv("TAX_SCREENSHOT_DIR")) {
        EXPECT_TRUE(image.SavePng(std::string(folder) + "/" + name));
    }
}

// GetWindowRect answers in screen coordinates; converting them to the parent's client area lets
// the result be compared with GetClientRect. The id must belong to an existing child, because the
// pointer is used directly.
CRect ChildRectOf(CWnd& parent, UINT id)
{
    CRect rect = parent.GetDlgItem(id)->GetWindowRect();
    parent.ScreenToClient(&rect);
    return rect;
}

class EFileCenterTest : public testing::Test
{
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no dialog is opened without its
    // skin.
    void SetUp() override { ASSERT_TRUE(LoadSkinResources()); }
    ModalScript script;
};

} // namespace

TEST_F(EFileCenterTest, EachLinkOfThePageEndsTheCenterWithItsCommand)
{
    const std::vector<std::pair<std::string, UINT>> actions = {
        {"File Electronic Return", ID_RETURN_FILEELECTRONIC},
        {"Print Electronic Filing Instructions", ID_REPORTS_EFINSTRUCTIONS},
        {"Check Electronic Filing Status", ID_RETURN_EFSTATUSONLINE},
        {"Check IRS Refund Status", ID_RETURN_IRSREFUNDSTATUS},
        {"Download E-file Return Status", ID_RETURN_DOWNLOADEFSTATUS},
    };
    for (const auto& [target, command] : actions) {
        SCOPED_TRACE(target);
        // The answer is queued before DoModal, which does not return until the dialog has ended.
        // The init capture copies target, since a structured binding could not be captured
        // directly before C++20.
        script.Answer([&, target = target](ModalRequest& r) {
            auto& center = dynamic_cast<CEFileCenterDlg&>(*r.window);
            EXPECT_EQ(r.title, "E-File Center");
            PumpWaitingMessages();
            // The page holds one link per action, in their order.
            const auto& links = center.m_page.LinkWindows();
            EXPECT_EQ(links.size(), actions.size());
            for (const auto& link : links) {
                if (link->m_strUrl != target)
                    continue;
                // The link is worked from the keyboard. SendMessage returns only after the key is
                // handled, so the link has acted before the callback gives its own answer.
                link->SetFocus();
                link->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
            }
            // This is the fallback that ends the dialog if no link did. The link's command must
            // win over it: for "Check IRS Refund Status" DoModal has to give
            // ID_RETURN_IRSREFUNDSTATUS, and IDCANCEL would fail the check below.
            return IDCANCEL;
        });
        CEFileCenterDlg center;
        EXPECT_EQ(center.DoModal(), static_cast<int>(command));
    }
    // Any other target, and the names in another case, end nothing.
    EXPECT_EQ(CEFileCenterDlg::CommandOfAction("file electronic return"), 0u);
    // This name mixes the words of two real targets, so a match on parts of a name would show
    // here.
    EXPECT_EQ(CEFileCenterDlg::CommandOfAction("Check Electronic Filing Return Status"), 0u);
    EXPECT_EQ(CEFileCenterDlg::CommandOfAction(""), 0u);
}

// Each action's words stand apart from its link: "Status - - Select ...", never
// "Status- - Select".
TEST_F(EFileCenterTest, EachDescriptionStandsApartFromItsLink)
{
    const std::string page = CEFileCenterDlg::MenuPage();
    size_t entries = 0;
    for (size_t at = page.find("</a>"); at != std::string::npos; at = page.find("</a>", at + 1)) {
        ++entries;
        // The literal is 18 characters long: 4 for the tag, 5 for the dashes and their blanks, 9
        // for "Select th". A failure prints 40 characters from the tag on.
        EXPECT_EQ(page.compare(at, 18, "</a> - - Select th"), 0) << page.substr(at, 40);
    }
    // Without this count, a page with no links would pass, as the loop would check nothing.
    EXPECT_EQ(entries, 5u);
}

TEST_F(EFileCenterTest, ThePageSitsUnderTheTitleWithCloseAndHelpCentredBelow)
{
    // The measuring happens inside the callback because the child windows exist only while the
    // dialog is open.
    script.Answer([](ModalRequest& r) {
        CWnd& center = *r.window;
        const CRect client = center.GetClientRect();
        EXPECT_EQ(ChildRectOf(center, CEFileCenterDlg::kTitleId).TopLeft(), CPoint(15, 15));
        const CRect title = ChildRectOf(center, CEFileCenterDlg::kTitleId);
        const CRect page = ChildRectOf(center, CEFileCenterDlg::kPageId);
        EXPECT_EQ(page.left, 30);
        EXPECT_EQ(page.top, title.bottom + 2);
        // With the left edge at 30, this leaves 20 on the right: a client width of 600 gives a
        // page from 30 to 580.
        EXPECT_EQ(page.Width(), client.Width() - 50);
        const CRect close = ChildRectOf(center, IDOK);
        const CRect help = ChildRectOf(center, ID_HELP);
        EXPECT_EQ(close.top, client.bottom - 45);
        EXPECT_EQ(help.top, close.top);
        // The buttons keep a gap of 30 around the middle: in a client width of 600, Close ends at
        // 285 and Help begins at 315.
        EXPECT_EQ(close.right, client.Width() / 2 - 15);
        EXPECT_EQ(help.left, client.Width() / 2 + 15);
        center.ShowWindow(SW_SHOW);
        PumpWaitingMessages();
        KeepPicture(center, "efile-center.png");
        return IDOK;
    });
    CEFileCenterDlg center;
    EXPECT_EQ(center.DoModal(), IDOK);
}

TEST_F(EFileCenterTest, TheApplicationsCommandRunsWhatTheCenterEndedWith)
{
    CWinApp app("Brelix Test");
    std::vector<UINT> ran;
    // The instructions' command is mapped too, so running it by mistake would appear in ran. Each
    // handler copies command, because the loop variable is gone when it runs.
    for (UINT command : {ID_RETURN_FILEELECTRONIC, ID_RETURN_EFSTATUSONLINE, ID_RETURN_IRSREFUNDSTATUS,
                         ID_RETURN_DOWNLOADEFSTATUS, ID_REPORTS_EFINSTRUCTIONS})
        app.MapCommand(command, [&ran, command] { ran.push_back(command); });
    std::vector<int> printCenterPages;
    SetPrintCenterSheetHandler([&](int pageType, int) {
        printCenterPages.push_back(pageType);
        return PrintCenterChoice{};
    });
    const struct
    {
        int answer;
        std::vector<UINT> ran;
        std::vector<int> printCenter;
    } cases[] = {
        {IDOK, {}, {}}, // Close
        {IDCANCEL, {}, {}},
        {ID_HELP, {}, {}},
        {static_cast<int>(ID_RETURN_FILEELECTRONIC), {ID_RETURN_FILEELECTRONIC}, {}},
        {static_cast<int>(ID_RETURN_EFSTATUSONLINE), {ID_RETURN_EFSTATUSONLINE}, {}},
        {static_cast<int>(ID_RETURN_IRSREFUNDSTATUS), {ID_RETURN_IRSREFUNDSTATUS}, {}},
        {static_cast<int>(ID_RETURN_DOWNLOADEFSTATUS), {ID_RETURN_DOWNLOADEFSTATUS}, {}},
        // The instructions open the Print Center at its Reports page, not the menu's
        // command of the same id.
        {static_cast<int>(ID_REPORTS_EFINSTRUCTIONS), {}, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Both lists are compared whole, so what an earlier case recorded must go first.
        ran.clear();
        printCenterPages.clear();
        script.Answer([&c](ModalRequest& r) {
            // EndDialog sets the result under test; the IDCANCEL returned next must not replace
            // it.
            dynamic_cast<CDialog&>(*r.window).EndDialog(c.answer);
            return IDCANCEL;
        });
        RunEFileCenter(nullptr);
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(printCenterPages, c.printCenter);
    }
    // The handler refers to a local vector, so it is removed before that vector goes. The checks
    // above are not fatal, so this line is reached even after a failed case.
    SetPrintCenterSheetHandler(nullptr);
}
