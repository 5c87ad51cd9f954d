// The learn-more pop-up: its size for short and long pages, its place beside the link
// and at the main window's right and bottom edges, and which links stay inside it.

#include "html/LearnMoreWnd.h"
#include "core/HostShell.h"
#include "html/PageViewSeams.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "ui/Messages.h"
#include "ui/SkinResources.h"

#include <gtest/gtest.h>

namespace {

class MainWindowShell : public CHostShell
{
public:
    HWND main = nullptr;
    HWND GetMainWindow() override { return main; }
};

struct Followed
{
    std::string text;
    bool inPopup;
};

class LearnMoreWndTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadSkinResources()); // the close button's picture
        ASSERT_TRUE(main.CreateEx(0, nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600), nullptr, 0));
        ASSERT_TRUE(ShowAndActivateForTests(main));
        shell.main = main.GetSafeHwnd();
        SetHostShell(&shell);
        // The link dispatcher: a learn-more link loads a page of as many lines as it says.
        SetFollowLinkHandler([this](const std::string& text, CHTMLWnd* view) {
            followed.push_back({text, view != nullptr});
            if (view) {
                const int lines = std::atoi(text.substr(text.rfind('/') + 1).c_str());
                std::string page;
                for (int i = 0; i < lines; ++i)
                    page += "<p>Line " + std::to_string(i) + "</p>";
                view->LoadHTML(page);
            }
            return 1;
        });
    }
    void TearDown() override
    {
        SetFollowLinkHandler(nullptr);
        SetHostShell(nullptr);
        main.DestroyWindow();
        PumpWaitingMessages();
    }
    // Opens the pop-up beside a link at anchor (screen coordinates) with a page of lines.
    void Open(const CRect& anchor, int lines)
    {
        popup.m_rcAnchor = anchor;
        CPoint corner(anchor.right, anchor.top);
        main.ScreenToClient(&corner);
        ASSERT_TRUE(popup.CreateAt(corner.x, corner.y, &main));
        FollowPageLink("LEARN MORE/" + std::to_string(lines), &popup.m_page);
        popup.FitToContent();
        popup.ShowWindow(SW_SHOWNA);
    }
    CRect Placed() { return popup.GetWindowRect(); }

    CWnd main;
    MainWindowShell shell;
    CLearnMoreWnd popup;
    std::vector<Followed> followed;
};

} // namespace

TEST_F(LearnMoreWndTest, AShortPageKeepsTheFirstSizeBesideTheLink)
{
    const CRect main = this->main.GetWindowRect();
    Open(CRect(main.left + 100, main.top + 100, main.left + 180, main.top + 116), 2);
    EXPECT_EQ(Placed(), CRect(main.left + 180, main.top + 100, main.left + 380, main.top + 350));
}

TEST_F(LearnMoreWndTest, ALongPageGrowsTo450By500AndThenScrolls)
{
    const CRect main = this->main.GetWindowRect();
    Open(CRect(main.left + 10, main.top + 10, main.left + 60, main.top + 26), 200);
    EXPECT_EQ(Placed().Size(), CSize(450, 500));
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(popup.m_page.GetScrollInfo(SB_VERT, &info));
    EXPECT_GT(info.nMax, 0);
}

TEST_F(LearnMoreWndTest, NearTheRightAndBottomEdgesItMovesLeftAndUp)
{
    const CRect main = this->main.GetWindowRect();
    // Near the right edge: to the left of the link.
    Open(CRect(main.right - 150, main.top + 50, main.right - 100, main.top + 66), 2);
    EXPECT_EQ(Placed().left, main.right - 150 - 200);
    EXPECT_EQ(Placed().top, main.top + 50);
    popup.DestroyWindow();
    // Near the bottom edge: up so that it ends at the main window's bottom.
    Open(CRect(main.left + 100, main.bottom - 80, main.left + 150, main.bottom - 64), 2);
    EXPECT_EQ(Placed().left, main.left + 150);
    EXPECT_EQ(Placed().bottom, main.bottom);
}

TEST_F(LearnMoreWndTest, LearnMoreLinksStayInsideOthersCloseIt)
{
    const CRect main = this->main.GetWindowRect();
    Open(CRect(main.left + 100, main.top + 100, main.left + 180, main.top + 116), 2);
    followed.clear();
    // Found in any letter case, followed with its own letters.
    popup.SendMessage(UWM_LINKCLICKED, reinterpret_cast<WPARAM>("Help/Learn More/3"));
    ASSERT_EQ(followed.size(), 1u);
    EXPECT_EQ(followed[0].text, "Help/Learn More/3");
    EXPECT_TRUE(followed[0].inPopup);
    EXPECT_TRUE(popup.GetSafeHwnd());
    // A link without '/' (an anchor, a string) stays too.
    popup.SendMessage(UWM_LINKCLICKED, reinterpret_cast<WPARAM>("#Top"));
    EXPECT_TRUE(followed.back().inPopup);
    // A web page goes to the program, unchanged, and the pop-up closes first.
    popup.SendMessage(UWM_LINKCLICKED, reinterpret_cast<WPARAM>("https://Example.com/Forms/W4.html"));
    EXPECT_EQ(followed.back().text, "https://Example.com/Forms/W4.html");
    EXPECT_FALSE(followed.back().inPopup);
    EXPECT_EQ(popup.GetSafeHwnd(), nullptr);
}

TEST_F(LearnMoreWndTest, EscInItsPageClosesIt)
{
    const CRect main = this->main.GetWindowRect();
    Open(CRect(main.left + 100, main.top + 100, main.left + 180, main.top + 116), 2);
    popup.m_page.SendMessage(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(popup.GetSafeHwnd(), nullptr);
}
