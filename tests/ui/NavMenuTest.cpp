// Navigation menus: captions from the entries' texts, their size, where submenus open
// (kept inside the main window and the screen at every edge), clicks reported up to the
// top menu's owner, the mouse sliding through rows and submenus, and the drawing.

#include "ui/NavMenu.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "tests/ui/SkinTesting.h"
#include "ui/DIBButton.h"
#include "ui/Messages.h"

#include <gtest/gtest.h>

namespace {

// The owner of a menu: what the interview view is to its step tabs' menus.
class MenuOwner : public CWnd
{
public:
    std::vector<std::string> chosen;
    // The menu it closes on a choice, as the interview view does.
    CNavMenu* closeOnChoice = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UWM_NAVMENUCOMMAND) {
            if (closeOnChoice) {
                closeOnChoice->SetTag(0);
                closeOnChoice->DestroyMenuTree();
            }
            chosen.emplace_back(reinterpret_cast<const char*>(wParam));
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class NavMenuTest : public SkinWindowTest
{
protected:
    void SetUp() override
    {
        SkinWindowTest::SetUp();
        ASSERT_TRUE(owner.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 380), &top, 1));
        ASSERT_TRUE(tab.CreateRadioButton(20, 20, &owner, 116, "IDB_FORM", 23, "", TRUE));
    }
    void TearDown() override
    {
        menu.DestroyMenuTree();
        tab.DestroyWindow();
        owner.DestroyWindow();
        SkinWindowTest::TearDown();
    }

    // The top menu under the tab, with a submenu on its second row, shown.
    void OpenMenu()
    {
        ASSERT_TRUE(menu.Create(0, 0, &owner, TRUE, &tab, &owner));
        auto submenu = std::make_unique<CNavMenu>();
        ASSERT_TRUE(submenu->Create(0, 0, &menu, TRUE, nullptr, nullptr));
        submenu->AddItem("IV_USInterview|W2|Wages and salaries", TRUE);
        submenu->AddItem("IV_USInterview|Interest|Interest income", FALSE);
        menu.AddItem("IV_USInterview|Step1|Filing status", TRUE);
        menu.AddItem("IV_USInterview|Step2|Income", FALSE, std::move(submenu));
        menu.AddItem("IV_USInterview|Step3|Deductions", FALSE);
        CRect button = tab.GetWindowRect();
        menu.ShowAt(button.left, button.bottom);
        tab.SetAttachedPopup(&menu);
        menu.SetTag(116);
        PumpWaitingMessages();
    }

    // The mouse slides onto a point of a list: the list that holds the mouse lets it go
    // as the cursor crosses over, and the list under it takes it.
    static void Slide(CNavList& list, CPoint point)
    {
        SimulateMouse(list, WM_MOUSEMOVE, point);
        SimulateMouse(list, WM_MOUSEMOVE, point);
    }

    // The centre of a row of a menu, in its list's coordinates.
    static CPoint RowPoint(CNavMenu& m, int row)
    {
        CRect rect;
        m.GetList().GetItemRect(row, &rect);
        return rect.CenterPoint();
    }

    MenuOwner owner;
    CDIBButton tab;
    CNavMenu menu;
};

} // namespace

TEST_F(NavMenuTest, CaptionsAreTheThirdFieldOfTheEntryText)
{
    ASSERT_TRUE(menu.Create(0, 0, &owner, FALSE, &tab, nullptr));
    struct Case
    {
        const char* text;
        const char* caption;
    };
    const Case cases[] = {
        {"IV_USInterview|Step1|Filing status", "Filing status"},
        {"IV_USInterview|Step1", "IV_USInterview|Step1"},                 // fewer than three fields
        {"IV_USInterview|Step1||x", "IV_USInterview|Step1||x"},           // an empty third field
        {"IV_USInterview|Q1|\"Gifts | donations\"", "Gifts | donations"}, // quotes protect bars
        {"Plain", "Plain"},
    };
    for (const Case& c : cases)
        menu.AddItem(c.text, FALSE);
    for (int i = 0; i < menu.GetItemCount(); ++i) {
        EXPECT_EQ(menu.GetItemCaption(i), cases[i].caption);
        EXPECT_EQ(menu.GetList().GetText(i), cases[i].caption);
        EXPECT_EQ(menu.GetItemText(i), cases[i].text);
    }
}

TEST_F(NavMenuTest, AMenuOfShortCaptionsIs106PixelsWideAnd16PerRow)
{
    ASSERT_TRUE(menu.Create(0, 0, &owner, TRUE, &tab, nullptr));
    menu.AddItem("A|B|Home", FALSE);
    menu.AddItem("A|B|Taxes", TRUE);
    EXPECT_EQ(menu.MenuSize(), CSize(106, 2 * 16 + 6));
    menu.ShowAt(100, 100);
    EXPECT_EQ(menu.GetWindowRect(), CRect(100, 100, 206, 138));
    EXPECT_TRUE(menu.IsWindowVisible());
    EXPECT_NE(CWnd::GetActiveWindow(), &menu); // never activated
    CRect list = menu.GetList().GetWindowRect();
    menu.ScreenToClient(&list);
    EXPECT_EQ(list, CRect(3, 3, 103, 35));

    menu.AddItem("A|B|Retirement savings contributions credit worksheet", FALSE);
    EXPECT_GT(menu.MenuSize().cx, 106);
}

TEST(NavMenuPlacement, SubmenusOpenBesideTheirRowInsideTheBounds)
{
    const CSize size(120, 70);
    struct Case
    {
        const char* what;
        CRect row;
        CPoint expected;
        CRect bounds = CRect(0, 0, 800, 600);
    };
    const Case cases[] = {
        {"room on the right and below", CRect(100, 100, 200, 116), CPoint(198, 97)},
        {"past the right edge: to the row's left", CRect(600, 100, 700, 116), CPoint(482, 97)},
        {"no room on either side: against the right edge", CRect(10, 100, 700, 116), CPoint(680, 97)},
        {"past the bottom: ending at the row's bottom", CRect(100, 560, 200, 576), CPoint(198, 509)},
        {"no room above either: against the bottom", CRect(100, 40, 200, 56), CPoint(198, 30), CRect(0, 0, 800, 100)},
        {"a corner: left and up", CRect(700, 580, 790, 596), CPoint(582, 529)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CRect& bounds = c.bounds;
        const CPoint at = CNavMenu::PlaceSubmenu(c.row, size, bounds);
        EXPECT_EQ(at, c.expected);
        EXPECT_GE(at.x, bounds.left);
        EXPECT_LE(at.x + size.cx, bounds.right);
        EXPECT_GE(at.y, bounds.top);
        EXPECT_LE(at.y + size.cy, bounds.bottom);
    }
}

TEST_F(NavMenuTest, AMenuHangingFromAButtonNearTheScreenEdgeStaysOnTheScreen)
{
    ASSERT_TRUE(menu.Create(0, 0, &owner, TRUE, &tab, nullptr));
    menu.AddItem("A|B|Filing status", FALSE);
    menu.AddItem("A|B|Income", FALSE);
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    const CSize size = menu.MenuSize();
    const CPoint corners[] = {CPoint(width - 10, 50), CPoint(50, height - 5), CPoint(width - 1, height - 1),
                              CPoint(-30, -30)};
    for (const CPoint& at : corners) {
        menu.ShowAt(at.x, at.y);
        const CRect r = menu.GetWindowRect();
        EXPECT_EQ(r.Size(), size);
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, width);
        EXPECT_LE(r.bottom, height);
    }
}

TEST_F(NavMenuTest, AClickInASubmenuClimbsToTheTopMenusOwner)
{
    OpenMenu();
    CNavList& list = menu.GetList();
    // Over the second row: its submenu opens beside it.
    SimulateMouse(list, WM_MOUSEMOVE, RowPoint(menu, 1));
    EXPECT_EQ(list.GetCurSel(), 1);
    CNavMenu* submenu = menu.GetSubmenu(1);
    ASSERT_NE(submenu, nullptr);
    EXPECT_TRUE(submenu->IsWindowVisible());
    CRect row;
    list.GetItemRect(1, &row);
    list.ClientToScreen(&row);
    EXPECT_EQ(submenu->GetWindowRect().TopLeft(), CPoint(row.right - 2, row.top - 3));

    Slide(submenu->GetList(), RowPoint(*submenu, 1));
    SimulateMouse(submenu->GetList(), WM_LBUTTONDOWN, RowPoint(*submenu, 1));
    EXPECT_EQ(owner.chosen, std::vector<std::string>{"IV_USInterview|Interest|Interest income"});
    // A row with a submenu is reported too.
    Slide(list, RowPoint(menu, 1));
    SimulateMouse(list, WM_LBUTTONDOWN, RowPoint(menu, 1));
    EXPECT_EQ(owner.chosen.back(), "IV_USInterview|Step2|Income");
    // Releases and double clicks are not choices.
    SimulateMouse(list, WM_LBUTTONUP, RowPoint(menu, 0));
    SimulateMouse(list, WM_LBUTTONDBLCLK, RowPoint(menu, 0));
    EXPECT_EQ(owner.chosen.size(), 2u);
}

TEST_F(NavMenuTest, TheOwnerClosesTheWholeTreeOnAChoiceInASubmenu)
{
    OpenMenu();
    owner.closeOnChoice = &menu;
    CNavList& list = menu.GetList();
    Slide(list, RowPoint(menu, 1));
    CNavMenu* submenu = menu.GetSubmenu(1);
    ASSERT_NE(submenu, nullptr);
    Slide(submenu->GetList(), RowPoint(*submenu, 0));
    SimulateMouse(submenu->GetList(), WM_LBUTTONDOWN, RowPoint(*submenu, 0));
    PumpWaitingMessages();
    EXPECT_EQ(owner.chosen, std::vector<std::string>{"IV_USInterview|W2|Wages and salaries"});
    EXPECT_FALSE(::IsWindow(menu.GetSafeHwnd()));
    EXPECT_EQ(tab.GetAttachedPopup(), nullptr);
    owner.closeOnChoice = nullptr;
}

TEST_F(NavMenuTest, LeavingForTheButtonKeepsTheMenuAndLeavingElsewhereClosesTheTree)
{
    OpenMenu();
    CNavList& list = menu.GetList();
    SimulateMouse(list, WM_MOUSEMOVE, RowPoint(menu, 1));
    CNavMenu* submenu = menu.GetSubmenu(1);
    ASSERT_TRUE(submenu && submenu->IsWindowVisible());
    // Into the submenu and back into the parent menu: the submenu stays until another
    // row of the parent is chosen.
    Slide(submenu->GetList(), RowPoint(*submenu, 0));
    EXPECT_EQ(submenu->GetList().GetCurSel(), 0);
    Slide(list, RowPoint(menu, 1));
    EXPECT_TRUE(submenu->IsWindowVisible());
    SimulateMouse(list, WM_MOUSEMOVE, RowPoint(menu, 2));
    EXPECT_FALSE(submenu->IsWindowVisible());

    // Back onto the tab: the owner decides, the menu stays.
    CPoint onTab = tab.GetWindowRect().CenterPoint();
    list.ScreenToClient(&onTab);
    SimulateMouse(list, WM_MOUSEMOVE, RowPoint(menu, 0));
    SimulateMouse(list, WM_MOUSEMOVE, onTab);
    EXPECT_TRUE(::IsWindow(menu.GetSafeHwnd()));
    EXPECT_EQ(menu.GetTag(), 116);

    // Anywhere else: the whole tree closes and the tab forgets it.
    SimulateMouse(list, WM_MOUSEMOVE, RowPoint(menu, 0));
    CPoint away = owner.GetWindowRect().BottomRight() - CSize(5, 5);
    list.ScreenToClient(&away);
    SimulateMouse(list, WM_MOUSEMOVE, away);
    PumpWaitingMessages();
    EXPECT_FALSE(::IsWindow(menu.GetSafeHwnd()));
    EXPECT_EQ(menu.GetTag(), 0);
    EXPECT_EQ(menu.GetItemCount(), 0);
    EXPECT_EQ(tab.GetAttachedPopup(), nullptr);
    // The object can make a new menu.
    OpenMenu();
    EXPECT_TRUE(menu.IsWindowVisible());
}

TEST_F(NavMenuTest, RowsAreDrawnWithTheirIconsAndTheChosenRowInverted)
{
    OpenMenu();
    CNavList& list = menu.GetList();
    SimulateMouse(list, WM_MOUSEMOVE, RowPoint(menu, 2));
    PumpWaitingMessages();
    const WindowImage image = CaptureWindow(menu);
    const COLORREF blue = RGB(7, 90, 175);
    const COLORREF white = RGB(255, 255, 255);
    EXPECT_EQ(image.Pixel(image.width - 1, image.height - 1), blue); // the frame
    EXPECT_EQ(image.Pixel(image.width - 1, 0), blue);
    EXPECT_EQ(image.Pixel(5, 0), white); // no top border under the tab
    // Row 0: white, a green tick (done); row 2 (chosen): inverted to blue.
    EXPECT_EQ(image.Pixel(3 + 18, 3 + 2), white);
    EXPECT_EQ(image.Pixel(3 + 18, 3 + 32 + 2), blue);
    bool tick = false;
    for (int y = 3; y < 19; ++y)
        for (int x = 3; x < 19; ++x)
            tick = tick || image.Pixel(x, y) == RGB(40, 150, 70);
    EXPECT_TRUE(tick);
    // The submenu arrow of row 1, in the text colour.
    const int right = 3 + menu.GetList().GetClientRect().right;
    EXPECT_EQ(image.Pixel(right - 9, 3 + 16 + 8), blue);
}
