// The page view as a window: loading a page from a text, a file or a help archive,
// laying it out and scrolling it, link clicks and the keyboard walk over links and
// controls, and a page reloaded from inside its own link's handler.

#include "html/HTMLWnd.h"
#include "html/HTMLUrlWnd.h"
#include "html/Section.h"
#include "platform/testing/TestInput.h"
#include "platform/window/Button.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/PaintDC.h"
#include "tests/core/ContainerBytes.h"
#include "tests/html/PageTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The page view's parent: records the links it is told of and may act on them.
class PageOwner : public CWnd
{
public:
    std::vector<std::string> clicked;
    std::function<void(const std::string&)> onLink;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UWM_LINKCLICKED) {
            const std::string text = reinterpret_cast<const char*>(wParam);
            clicked.push_back(text);
            if (onLink)
                onLink(text);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

std::string LongPage(int paragraphs)
{
    std::string page = "<a name=top></a>";
    for (int i = 0; i < paragraphs; ++i)
        page += "<p>Paragraph " + std::to_string(i) + (i == paragraphs / 2 ? "<a name=middle></a>" : "") + "</p>";
    return page;
}

class HTMLWndTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetInputStateForTests();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW, CRect(40, 40, 640, 540), nullptr, 0));
        ASSERT_TRUE(view.Create(CRect(0, 0, 400, 300), &owner, 1000));
        ASSERT_TRUE(after.Create("After", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(420, 0, 500, 30),
                                 &owner, 2000));
        ASSERT_TRUE(ShowAndActivateForTests(owner));
    }
    void TearDown() override
    {
        ResetInputStateForTests();
        owner.DestroyWindow();
        PumpWaitingMessages();
    }
    void Show()
    {
        view.Invalidate();
        view.UpdateWindow();
        PumpWaitingMessages();
    }
    // A client point over the link with the number, found by hit-testing the painted page.
    CPoint PointOfLink(short index)
    {
        const CPoint point = ClientPointOfLink(view, index);
        if (point.x < 0)
            ADD_FAILURE() << "link " << index << " is not on the page";
        return point;
    }
    CHTMLUrlWnd* FocusedLink() { return dynamic_cast<CHTMLUrlWnd*>(CWnd::GetFocus()); }

    PageOwner owner;
    CHTMLWnd view;
    CButton after;
};

} // namespace

TEST_F(HTMLWndTest, ALoadedPageIsLaidOutWithItsTitleAndScrollRange)
{
    ASSERT_TRUE(view.LoadHTML("<title>Filing status</title>" + LongPage(60)));
    EXPECT_EQ(view.m_strTitle, "Filing status");
    EXPECT_TRUE(view.GetDocument().Title().empty()); // taken over by the view
    EXPECT_GT(view.GetContentHeight(), view.GetClientRect().Height());
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(view.GetScrollInfo(SB_VERT, &info));
    EXPECT_EQ(info.nMax, view.GetContentHeight() - 1);
    EXPECT_EQ(static_cast<int>(info.nPage), view.GetClientRect().Height());

    // A page that fits has no range; a page of nothing has no height.
    ASSERT_TRUE(view.LoadHTML("<p>Short</p>"));
    ASSERT_TRUE(view.GetScrollInfo(SB_VERT, &info));
    EXPECT_EQ(info.nMax, 0);
    EXPECT_TRUE(view.m_strTitle.empty());
    ASSERT_TRUE(view.LoadHTML(""));
    EXPECT_EQ(view.GetContentHeight(), 0);
}

TEST_F(HTMLWndTest, ScrollCodesKeysAndTheWheelMoveTheView)
{
    ASSERT_TRUE(view.LoadHTML(LongPage(80)));
    Show();
    const int client = view.GetClientRect().Height();
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    view.GetScrollInfo(SB_VERT, &info);
    const int last = info.nMax - static_cast<int>(info.nPage) + 1;

    view.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(view.GetScrollPos(SB_VERT), client / 10);
    view.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(view.GetScrollPos(SB_VERT), client / 10 + MulDiv(client, 9, 10));
    view.SendMessage(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(view.GetScrollPos(SB_VERT), last);
    view.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(view.GetScrollPos(SB_VERT), last);
    view.SendMessage(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(view.GetScrollPos(SB_VERT), 0);

    // The wheel moves one line a message, whatever the turn.
    SimulateWheel(view, -120 * 3, CPoint(50, 50));
    EXPECT_EQ(view.GetScrollPos(SB_VERT), client / 10);
    SimulateWheel(view, -1, CPoint(50, 50));
    EXPECT_EQ(view.GetScrollPos(SB_VERT), 2 * (client / 10));
    SimulateWheel(view, 600, CPoint(50, 50));
    EXPECT_EQ(view.GetScrollPos(SB_VERT), client / 10);

    // The keys of the page view itself.
    view.SetFocus();
    SimulateKeystroke(view, VK_NEXT);
    EXPECT_EQ(view.GetScrollPos(SB_VERT), client / 10 + MulDiv(client, 9, 10));
    SimulateKeystroke(view, VK_UP);
    EXPECT_EQ(view.GetScrollPos(SB_VERT), MulDiv(client, 9, 10));

    // Every load, a failed one too, starts at the top.
    ASSERT_TRUE(view.LoadHTML(LongPage(80)));
    EXPECT_EQ(view.GetScrollPos(SB_VERT), 0);
    view.SendMessage(WM_VSCROLL, SB_BOTTOM);
    EXPECT_FALSE(view.LoadFile(TestPath("missing.htm")));
    EXPECT_EQ(view.GetScrollPos(SB_VERT), 0);
    EXPECT_EQ(view.GetDocument().GetCount(), 0);
}

TEST_F(HTMLWndTest, AnchorsScrollToTheirBlockWithinThePage)
{
    ASSERT_TRUE(view.LoadHTML(LongPage(80)));
    view.GoToAnchor("MIDDLE");
    const int middle = view.GetAnchors().at("MIDDLE")->GetTop();
    EXPECT_EQ(view.GetScrollPos(SB_VERT), middle - 4);
    view.GoToAnchor("top"); // names are compared in upper case
    EXPECT_EQ(view.GetScrollPos(SB_VERT), 0);
    view.GoToAnchor("nowhere");
    EXPECT_EQ(view.GetScrollPos(SB_VERT), 0);

    // On a page that fits nothing scrolls.
    ASSERT_TRUE(view.LoadHTML("<p>One</p><a name=end></a><p>Two</p>"));
    view.GoToAnchor("end");
    EXPECT_EQ(view.GetScrollPos(SB_VERT), 0);
}

TEST_F(HTMLWndTest, FilesAndHelpArchivesLoadTheirPages)
{
    {
        std::ofstream file(TestPath("page.htm"), std::ios::binary);
        file << "<html><title>From a file</title><p>Hello</p></html>";
    }
    ASSERT_TRUE(view.LoadFile(TestPath("page.htm")));
    EXPECT_EQ(view.m_strTitle, "From a file");

    const std::string help = MakeContainer(20, "",
                                           {{"TITLE", std::string("Program Help") + '\0' + "junk"},
                                            {"FILE_FILING STATUS", "<title>Status</title>" + LongPage(80)}});
    {
        std::ofstream file(TestPath("PROGRAM HELP.DAT"), std::ios::binary);
        file << help;
    }
    ASSERT_TRUE(view.LoadHelpPage(TestPath("PROGRAM HELP.DAT"), "Filing%20Status.htm#Middle"));
    EXPECT_EQ(view.m_strTitle, "Status");
    EXPECT_EQ(view.m_strHelpSetTitle, "Program Help");
    EXPECT_EQ(view.m_strArchivePath, TestPath("PROGRAM HELP.DAT"));
    EXPECT_EQ(view.GetScrollPos(SB_VERT), view.GetAnchors().at("MIDDLE")->GetTop() - 4);
    EXPECT_EQ(view.GetDocument().GetBackgroundColor(), CHTMLWnd::kLightBlue);

    // A page that is not in the archive leaves an empty page, still light blue.
    view.SetBackgroundColor(0xFFFFFF);
    EXPECT_FALSE(view.LoadHelpPage(TestPath("PROGRAM HELP.DAT"), "nothing.htm"));
    EXPECT_EQ(view.GetDocument().GetCount(), 0);
    EXPECT_EQ(view.GetDocument().GetBackgroundColor(), CHTMLWnd::kLightBlue);
    EXPECT_FALSE(view.LoadHelpPage(TestPath("NO SUCH.DAT"), "page"));
    EXPECT_TRUE(view.m_strArchivePath.empty());
}

TEST_F(HTMLWndTest, AClickNeedsPressAndReleaseOnTheSameLink)
{
    ASSERT_TRUE(view.LoadHTML("<p><a href=\"first.htm\">First link</a></p><p><a href=\"second.htm\">Second</a></p>"));
    Show();
    const CPoint first = PointOfLink(1);
    const CPoint second = PointOfLink(2);

    SimulateMouse(view, WM_LBUTTONDOWN, first);
    ASSERT_NE(FocusedLink(), nullptr); // the press gives the link's window the focus
    EXPECT_EQ(FocusedLink()->m_strUrl, "first.htm");
    SimulateMouse(view, WM_LBUTTONUP, second);
    EXPECT_TRUE(owner.clicked.empty());
    SimulateMouse(view, WM_LBUTTONUP, first); // no press before it
    EXPECT_TRUE(owner.clicked.empty());

    SimulateClick(view, second);
    EXPECT_EQ(owner.clicked, std::vector<std::string>{"second.htm"});
    SimulateMouse(view, WM_LBUTTONDOWN, CPoint(390, 290)); // not on a link
    SimulateMouse(view, WM_LBUTTONUP, second);
    EXPECT_EQ(owner.clicked.size(), 1u);
}

TEST_F(HTMLWndTest, TabWalksLinksAndControlsInPageOrderThenLeavesThePage)
{
    ASSERT_TRUE(view.LoadHTML("<p><a href=one>One</a></p><form><input name=who></form><p><a href=two>Two</a></p>"));
    Show();
    view.SetFocus(); // the first child that is not a link takes it
    CWnd* edit = CWnd::GetFocus();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetParent(), &view);
    EXPECT_EQ(dynamic_cast<CHTMLUrlWnd*>(edit), nullptr);

    SimulateKeystroke(view, VK_TAB);
    ASSERT_NE(FocusedLink(), nullptr);
    EXPECT_EQ(FocusedLink()->m_strUrl, "two");
    // The focused link is drawn with its mark, and Enter follows it.
    CHTMLLink two;
    two.index = 2;
    EXPECT_TRUE(view.IsLinkFocused(two));
    SimulateKeystroke(view, VK_RETURN);
    EXPECT_EQ(owner.clicked, std::vector<std::string>{"two"});

    SetKeyStateForTests(VK_SHIFT, true);
    SimulateKeystroke(view, VK_TAB);
    SimulateKeystroke(view, VK_TAB);
    SetKeyStateForTests(VK_SHIFT, false);
    ASSERT_NE(FocusedLink(), nullptr);
    EXPECT_EQ(FocusedLink()->m_strUrl, "one");

    SimulateKeystroke(view, VK_TAB);
    EXPECT_EQ(CWnd::GetFocus(), edit);
    SimulateKeystroke(view, VK_TAB);
    SimulateKeystroke(view, VK_TAB); // past the last link: the parent's next control
    EXPECT_EQ(CWnd::GetFocus(), &after);
}

TEST_F(HTMLWndTest, TabbingToALinkBelowTheWindowScrollsItIntoView)
{
    std::string page = "<p><a href=top>Top</a></p>";
    for (int i = 0; i < 60; ++i)
        page += "<p>Line " + std::to_string(i) + "</p>";
    page += "<p><a href=bottom>Bottom</a></p>";
    ASSERT_TRUE(view.LoadHTML(page));
    Show();
    view.LinkWindows()[0]->SetFocus();
    EXPECT_EQ(view.GetScrollPos(SB_VERT), 0); // a link already in view does not scroll
    SimulateKeystroke(view, VK_TAB);
    ASSERT_NE(FocusedLink(), nullptr);
    EXPECT_EQ(FocusedLink()->m_strUrl, "bottom");
    // The link's bottom stands 4 pixels inside the window's bottom.
    CHTMLLink bottom;
    bottom.index = 2;
    int top = -1;
    int end = -1;
    CClientDC dc(&view);
    view.GetDocument().GetLinkExtent(&dc, &top, &end, bottom);
    ASSERT_GE(top, 0);
    EXPECT_EQ(end - view.GetScrollPos(SB_VERT) + 4, view.GetClientRect().bottom - 4);
}

// A page of links only (the Help Center's contents) is reached by Tab: its first link
// takes the focus, its last when the focus comes backwards from the next control.
TEST_F(HTMLWndTest, APageOfLinksOnlyGivesTheFocusToItsFirstOrLastLink)
{
    CButton last;
    ASSERT_TRUE(
        last.Create("Last", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(420, 40, 500, 70), &owner, 2001));
    ASSERT_TRUE(view.LoadHTML("<p><a href=one>One</a></p><p><a href=two>Two</a></p>"));
    Show();
    last.SetFocus();
    owner.SendMessage(WM_NEXTDLGCTL, 0, 0); // Tab: round to the page
    ASSERT_NE(FocusedLink(), nullptr);
    EXPECT_EQ(FocusedLink()->m_strUrl, "one");
    after.SetFocus();
    SetKeyStateForTests(VK_SHIFT, true);
    owner.SendMessage(WM_NEXTDLGCTL, 1, 0); // Shift+Tab: back to the page
    SetKeyStateForTests(VK_SHIFT, false);
    ASSERT_NE(FocusedLink(), nullptr);
    EXPECT_EQ(FocusedLink()->m_strUrl, "two");
    // A click on the next control, then the page given the focus by the program, is no
    // Shift+Tab: the first link takes it.
    after.SetFocus();
    view.SetFocus();
    ASSERT_NE(FocusedLink(), nullptr);
    EXPECT_EQ(FocusedLink()->m_strUrl, "one");
}

// A page without controls passes the focus on, unless it scrolls: then it keeps the
// focus for its scrolling keys and shows it with a frame inside its edge.
TEST_F(HTMLWndTest, APageThatKeepsTheFocusShowsIt)
{
    ASSERT_TRUE(view.LoadHTML("<p>Nothing to do here.</p>"));
    Show();
    view.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &after);

    ASSERT_TRUE(view.LoadHTML(LongPage(60)));
    // The pixels of the page's left edge that differ from the background.
    const auto leftEdgeMarks = [this] {
        Show();
        const WindowImage image = CaptureWindow(view);
        int marks = 0;
        for (int y = 20; y < 280; ++y)
            marks += image.Pixel(1, y) != RGB(255, 255, 255);
        return marks;
    };
    EXPECT_EQ(leftEdgeMarks(), 0);
    view.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &view);
    EXPECT_GT(leftEdgeMarks(), 100); // dotted: every other pixel
    // Scrolled, the frame stays at the edge; without the focus it goes.
    SimulateKeystroke(view, VK_NEXT);
    EXPECT_GT(view.GetScrollPos(SB_VERT), 0);
    EXPECT_GT(leftEdgeMarks(), 100);
    after.SetFocus();
    EXPECT_EQ(leftEdgeMarks(), 0);
}

TEST_F(HTMLWndTest, APageReloadedFromItsOwnLinkKeepsTheLinkAliveUntilItsHandlerEnds)
{
    // Enter on a link whose parent loads another page into the same view: the link
    // window's handler is still running when its page is cleared (ASan checks the rest).
    owner.onLink = [&](const std::string& text) { view.LoadHTML("<p><a href=\"again\">Again " + text + "</a></p>"); };
    ASSERT_TRUE(view.LoadHTML("<p><a href=\"first\">First</a></p>"));
    Show();
    view.LinkWindows()[0]->SetFocus();
    SimulateKeystroke(view, VK_RETURN);
    ASSERT_EQ(owner.clicked, std::vector<std::string>{"first"});
    PumpWaitingMessages();
    ASSERT_EQ(view.LinkWindows().size(), 1u);
    EXPECT_EQ(view.LinkWindows()[0]->m_strUrl, "again");

    // The same from a click.
    Show();
    SimulateClick(view, PointOfLink(1));
    PumpWaitingMessages();
    EXPECT_EQ(owner.clicked.back(), "again");
    ASSERT_EQ(view.LinkWindows().size(), 1u);
}

// A page laid out while its window is still hidden has its fields in their places when
// the window is shown, so the window's first paint draws them with the page. (Placed by
// that paint, each was shown while the window painted, and the toolkit painted it, and
// the page under it, a second time.)
TEST(HTMLWndFirstPaint, APageLaidOutBeforeItsWindowShowsHasItsFieldsInPlaceForTheFirstPaint)
{
    ResetInputStateForTests();
    PageOwner owner;
    CHTMLWnd view;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW, CRect(40, 40, 640, 540), nullptr, 0));
    ASSERT_TRUE(view.Create(CRect(0, 0, 400, 300), &owner, 1000));
    ASSERT_TRUE(view.LoadHTML("<p>First name</p><form><input name=first></form><p>Last name</p>"
                              "<form><input name=last></form>"));
    std::vector<CWnd*> fields;
    for (CWnd* child = view.GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
        if (!dynamic_cast<CHTMLUrlWnd*>(child))
            fields.push_back(child);
    ASSERT_EQ(fields.size(), 2u);
    std::vector<std::unique_ptr<PaintCounterForTests>> counters;
    for (CWnd* field : fields) {
        EXPECT_TRUE(field->GetStyle() & WS_VISIBLE);
        CRect place = field->GetWindowRect();
        view.ScreenToClient(&place);
        EXPECT_GT(place.top, 10); // below its label
        counters.push_back(std::make_unique<PaintCounterForTests>(*field));
    }
    ASSERT_TRUE(ShowAndActivateForTests(owner));
    for (int i = 0; i < 3; ++i) {
        PumpWaitingMessages();
        owner.UpdateWindow();
    }
    for (const auto& counter : counters)
        EXPECT_EQ(counter->Paints(), 1);
    owner.DestroyWindow();
    PumpWaitingMessages();
}
