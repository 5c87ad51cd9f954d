// The Q&A search and the navigation menus of the step tabs: the list follows the typing,
// a chosen term goes to its question and clears the box, the list closes on Esc and on a
// click anywhere else; a tab's menu lists its step's topics and opens the one chosen.

#include "tests/interview/TaxViewTesting.h"

#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "platform/system/Clock.h"
#include "platform/testing/TestInput.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"
#include "ui/NavMenu.h"

#include <cstdlib>

namespace {

class TaxViewSearchTest : public TaxViewTest
{
protected:
    CTypeAheadEdit& Edit() { return View().GetSearchEdit(); }
    CTypeAheadList& List() { return View().GetSearchList(); }
    void TypeSearch(const std::string& text)
    {
        Edit().SetFocus();
        SimulateTyping(Edit(), text);
        Pump();
    }
    std::string Selected()
    {
        const int index = List().GetSafeHwnd() ? List().GetCurSel() : -1;
        return index >= 0 ? List().GetText(index) : "(none)";
    }
    // The held hover of a step tab, as the tab reports it.
    void Hover(int step, bool held)
    {
        View().SendMessage(UWM_BUTTONHOVER, reinterpret_cast<WPARAM>(&View().GetStepTab(step)), held ? 1 : 0);
        Pump();
    }
    std::vector<std::string> MenuCaptions(CNavMenu& menu)
    {
        std::vector<std::string> captions;
        for (int row = 0; row < menu.GetItemCount(); ++row)
            captions.push_back(menu.GetItemCaption(row));
        return captions;
    }
};

} // namespace

TEST_F(TaxViewSearchTest, TheListFollowsTheTypingInSortedOrder)
{
    Open();
    TypeSearch("fili");
    ASSERT_NE(List().GetSafeHwnd(), nullptr);
    EXPECT_TRUE(List().IsWindowVisible());
    EXPECT_EQ(Selected(), "Filing status");
    // Sorted, each term once; the first pair of a term gives its target.
    EXPECT_EQ(List().GetText(0), "Adjustments to income");
    EXPECT_EQ(List().GetCount(), 69);
    TypeSearch("x");
    EXPECT_EQ(Selected(), "Filing status"); // no term begins "filix": the selection stays
    Edit().SetWindowText("SOC");
    Pump();
    EXPECT_EQ(Selected(), "Social security number");
    Edit().SetWindowText("");
    Pump();
    EXPECT_EQ(Selected(), "Adjustments to income");
    // Its right edge meets the box's right edge, under the box.
    EXPECT_EQ(List().GetWindowRect().right, Edit().GetWindowRect().right);
    EXPECT_EQ(List().GetWindowRect().top, Edit().GetWindowRect().bottom);
}

// The box keeps its text, and so its caret, a pixel clear of its border, as the page's
// entry fields do: an "l" (whose ink starts a pixel after the caret's place) starts
// three pixels or more inside the white.
TEST_F(TaxViewSearchTest, TheTextAndCaretStandInsideTheWhiteOfTheBox)
{
    Open();
    TypeSearch("l");
    const WindowImage box = CaptureWindow(Edit());
    ASSERT_GT(box.width, 20);
    const int middle = box.height / 2;
    const auto dark = [](COLORREF c) { return GetRValue(c) < 96 && GetGValue(c) < 96 && GetBValue(c) < 96; };
    const auto white = [](COLORREF c) { return GetRValue(c) > 240 && GetGValue(c) > 240 && GetBValue(c) > 240; };
    int inside = -1;
    int ink = -1;
    for (int x = 0; x < box.width / 2 && ink < 0; ++x) {
        const COLORREF c = box.Pixel(x, middle);
        if (inside < 0 && white(c))
            inside = x;
        else if (inside >= 0 && dark(c))
            ink = x;
    }
    ASSERT_GE(inside, 0);
    ASSERT_GE(ink, 0);
    EXPECT_GE(ink - inside, 3) << "the text starts on the border";
}

TEST_F(TaxViewSearchTest, AChosenTermGoesToItsQuestionAndEmptiesTheBox)
{
    Open();
    TypeSearch("head");
    EXPECT_EQ(Selected(), "Head of household");
    SimulateKeystroke(Edit(), VK_RETURN);
    Pump();
    EXPECT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS");
    EXPECT_EQ(List().GetSafeHwnd(), nullptr);
    EXPECT_EQ(Edit().GetWindowText(), "");
    EXPECT_EQ(CTypeAheadList::Current(), nullptr);

    // From the list itself: the arrow key moves into it, a double click chooses.
    TypeSearch("wag");
    SimulateKeystroke(Edit(), VK_DOWN);
    Pump();
    EXPECT_EQ(CWnd::GetFocus(), &List());
    CRect row;
    List().GetItemRect(List().GetCurSel(), &row);
    SimulateMouse(List(), WM_LBUTTONDBLCLK, row.CenterPoint());
    Pump();
    EXPECT_EQ(Page(), "IV_USINTERVIEW_W2QUESTION");
    EXPECT_EQ(Edit().GetWindowText(), "");
}

TEST_F(TaxViewSearchTest, EscOrAClickElsewhereClosesTheListAndKeepsTheText)
{
    Open();
    TypeSearch("ref");
    ASSERT_NE(List().GetSafeHwnd(), nullptr);
    SimulateKeystroke(Edit(), VK_ESCAPE);
    Pump();
    EXPECT_EQ(List().GetSafeHwnd(), nullptr);
    EXPECT_EQ(Edit().GetWindowText(), "ref");
    EXPECT_EQ(Page(), "IV_USINTERVIEW_STEP1");

    // Typing opens it again; a click on the band (no window takes the focus there)
    // closes it.
    TypeSearch("u");
    ASSERT_NE(List().GetSafeHwnd(), nullptr);
    EXPECT_EQ(Selected(), "Refund");
    ClickAt(View(), CPoint(View().GetClientRect().right - 300, 50));
    EXPECT_EQ(List().GetSafeHwnd(), nullptr);
    EXPECT_EQ(Edit().GetWindowText(), "refu");
    // A click in the box itself leaves an open list open.
    TypeSearch("n");
    ASSERT_NE(List().GetSafeHwnd(), nullptr);
    ClickAt(Edit(), CPoint(5, 5));
    EXPECT_NE(List().GetSafeHwnd(), nullptr);
}

TEST_F(TaxViewSearchTest, ATabsMenuListsItsStepsTopicsAndOpensTheOneChosen)
{
    Open();
    Hover(1, true);
    CNavMenu& menu = View().GetNavMenu();
    ASSERT_NE(menu.GetSafeHwnd(), nullptr);
    EXPECT_EQ(menu.GetTag(), 1);
    EXPECT_EQ(MenuCaptions(menu), (std::vector<std::string>{"About you", "Filing status", "Your spouse", "Your address",
                                                            "Dependents", "Last year's return"}));
    EXPECT_EQ(View().GetStepTab(1).GetAttachedPopup(), &menu);
    const CRect tab = View().GetStepTab(1).GetWindowRect();
    EXPECT_EQ(menu.GetWindowRect().left, tab.left);
    EXPECT_EQ(menu.GetWindowRect().top, tab.bottom);

    // Leaving the tab for somewhere other than the menu closes it; resting on the same
    // tab again before the mouse left it opens nothing new.
    SimulateMouse(View(), WM_MOUSEMOVE, CPoint(300, 300));
    Hover(1, false);
    EXPECT_EQ(menu.GetSafeHwnd(), nullptr);
    EXPECT_EQ(menu.GetTag(), 0);
    Hover(1, true);
    ASSERT_NE(menu.GetSafeHwnd(), nullptr);
    menu.DestroyMenuTree();
    Hover(1, true);
    EXPECT_EQ(menu.GetSafeHwnd(), nullptr);
    Hover(1, false);

    // A step without topics drops no menu, not even an empty frame, and its tab keeps
    // no popup.
    Hover(2, true);
    EXPECT_EQ(menu.GetSafeHwnd(), nullptr);
    EXPECT_EQ(View().GetStepTab(2).GetAttachedPopup(), nullptr);
    Hover(2, false);

    // The state step ends with the state commands; Select State while a state module is
    // installed besides the federal one.
    Hover(4, true);
    ASSERT_NE(menu.GetSafeHwnd(), nullptr);
    EXPECT_EQ(MenuCaptions(menu), (std::vector<std::string>{"Install State", "Select State"}));
    menu.DestroyMenuTree();
    Hover(4, false);

    // A topic chosen opens its question and closes the menu.
    Hover(1, true);
    const std::string status = menu.GetItemText(1);
    View().SendMessage(UWM_NAVMENUCOMMAND, reinterpret_cast<WPARAM>(status.c_str()));
    Pump();
    EXPECT_EQ(menu.GetSafeHwnd(), nullptr);
    EXPECT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS");
    // "Install State" is the application's command.
    View().SendMessage(UWM_NAVMENUCOMMAND, reinterpret_cast<WPARAM>("Install State"));
    EXPECT_EQ(Frame().commands.back(), ID_STATE_INSTALL);

    // Switched off in the settings, no menu opens.
    Settings().WriteSettingInt("DATA", "SHOWNAVMENUS", 0);
    Hover(3, false);
    Hover(3, true);
    EXPECT_EQ(menu.GetSafeHwnd(), nullptr);
}

namespace {

// The part of a picture inside a rectangle.
WindowImage Crop(const WindowImage& image, const CRect& rect)
{
    WindowImage part;
    part.width = rect.Width();
    part.height = rect.Height();
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            part.argb.push_back(image.argb[static_cast<size_t>(y * image.width + x)]);
    return part;
}

// How many pixels two pictures of one size differ in.
int DifferentPixels(const WindowImage& a, const WindowImage& b)
{
    if (a.argb.size() != b.argb.size())
        return -1;
    int different = 0;
    for (size_t i = 0; i < a.argb.size(); ++i)
        different += a.argb[i] != b.argb[i] ? 1 : 0;
    return different;
}

} // namespace

TEST_F(TaxViewSearchTest, TheStepTabsLookAsBeforeOnceTheMouseAndTheirMenusHaveGone)
{
    Open();
    TestClock::SetLocal(2008, 3, 3, 10);
    const auto wait = [this](int ms) {
        TestClock::Advance(ms);
        Pump();
    };
    CRect band = View().GetStepTab(1).GetWindowRect();
    for (int step = 2; step <= 7; ++step)
        band.UnionRect(band, View().GetStepTab(step).GetWindowRect());
    View().ScreenToClient(&band);
    Pump();
    const WindowImage before = Crop(CaptureWindow(View()), band);
    CNavMenu& menu = View().GetNavMenu();

    // Resting on step 3 drops its topics; the picture of the band with the menu under its
    // tab is the one in docs/.
    CDIBButton& tab3 = View().GetStepTab(3);
    const CPoint middle = tab3.GetClientRect().CenterPoint();
    SimulateMouse(tab3, WM_MOUSEMOVE, middle);
    wait(300);
    ASSERT_NE(menu.GetSafeHwnd(), nullptr);
    {
        CRect shown = menu.GetWindowRect();
        View().ScreenToClient(&shown);
        WindowImage picture = Crop(CaptureWindow(View()), CRect(0, 0, band.right + 40, shown.bottom + 12));
        const WindowImage drop = CaptureWindow(menu);
        for (int y = 0; y < drop.height; ++y)
            for (int x = 0; x < drop.width && shown.left + x < picture.width; ++x)
                picture.argb[static_cast<size_t>((shown.top + y) * picture.width + shown.left + x)] =
                    drop.argb[static_cast<size_t>(y * drop.width + x)];
        EXPECT_TRUE(picture.SavePng(TestPath("interview-step-tabs.png")));
        if (const char* dir = std::getenv("TAX_SCREENSHOT_DIR")) {
            EXPECT_TRUE(picture.SavePng(std::string(dir) + "/interview-step-tabs.png"));
        }
    }
    // Into the menu, and out of it onto the page: the menu closes.
    CNavList& list = menu.GetList();
    CRect row;
    list.GetItemRect(0, &row);
    SimulateMouse(tab3, WM_MOUSEMOVE, middle + CPoint(0, 30)); // the tab hears it leave
    SimulateMouse(list, WM_MOUSEMOVE, row.CenterPoint());
    SimulateMouse(list, WM_MOUSEMOVE, CPoint(row.left + 10, row.top + 300));
    EXPECT_EQ(menu.GetSafeHwnd(), nullptr);
    // A step without topics drops nothing.
    CDIBButton& tab2 = View().GetStepTab(2);
    SimulateMouse(tab2, WM_MOUSEMOVE, tab2.GetClientRect().CenterPoint());
    wait(300);
    EXPECT_EQ(menu.GetSafeHwnd(), nullptr);
    // The mouse on step 3 again, and then gone while another window had the moves (the
    // tab lost its capture): the tab does not stay lit.
    SimulateMouse(tab3, WM_MOUSEMOVE, middle); // heard by step 2's tab, which it leaves
    SimulateMouse(tab3, WM_MOUSEMOVE, middle);
    ASSERT_TRUE(tab3.IsMouseInside());
    ReleaseCapture();
    SimulateMouse(View().GetPageView(), WM_MOUSEMOVE, CPoint(300, 200));
    Pump(); // what the toolkit says of the move is heard first
    wait(200);
    EXPECT_FALSE(tab3.IsMouseInside());
    EXPECT_EQ(menu.GetSafeHwnd(), nullptr);
    Frame().RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    EXPECT_EQ(DifferentPixels(Crop(CaptureWindow(View()), band), before), 0) << "a step tab is still lit";
    TestClock::Reset();
}
