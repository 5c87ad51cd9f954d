// The skinned button: the row of its strip that each state shows, the clicks it
// reports (push, check box, radio group), the press animation, the keyboard, the held
// hover, and painting over the parent's background.

#include "ui/DIBButton.h"
#include "platform/draw/DC.h"
#include "platform/draw/Bitmap.h"
#include "platform/system/Clock.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "tests/ui/SkinTesting.h"
#include "ui/Messages.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr COLORREF kHostBackground = RGB(90, 90, 90);

// The parent of the buttons: it records what they tell it and paints its background
// under buttons that ask.
class ButtonHost : public CWnd
{
public:
    std::vector<UINT> commands;
    std::vector<LPARAM> hovers;
    int backgroundRequests = 0;
    // What a click's command does besides being recorded.
    std::function<void()> onCommand;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && lParam) {
            commands.push_back(LOWORD(wParam));
            if (onCommand)
                onCommand();
            return 0;
        }
        if (message == UWM_BUTTONHOVER) {
            hovers.push_back(lParam);
            return 1;
        }
        if (message == UWM_PAINTCHILDBKGND) {
            ++backgroundRequests;
            // In the host's own coordinates: the whole client area.
            reinterpret_cast<CDC*>(wParam)->FillSolidRect(GetClientRect(), kHostBackground);
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class DIBButtonTest : public SkinWindowTest
{
protected:
    void SetUp() override
    {
        SkinWindowTest::SetUp();
        ASSERT_TRUE(host.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &top, 1));
        // normal, pressed, hover, focused, disabled
        RegisterStrip("TEST_FIVE_ROWS", 40, 20, 5);
        // normal, pressed, hover, disabled
        RegisterStrip("TEST_FOUR_ROWS", 16, 15, 4);
        // normal, pressed, hover, focused, focused and checked
        RegisterStrip("TEST_TABS", 40, 20, 5);
        // normal and three pressed frames
        RegisterStrip("TEST_FRAMES", 30, 10, 4);
        TestClock::Set(MakeLocalTime(2007, 3, 1, 12));
    }
    void TearDown() override
    {
        buttons.clear();
        host.DestroyWindow();
        SkinWindowTest::TearDown();
    }

    CDIBButton& Add() { return *buttons.emplace_back(std::make_unique<CDIBButton>()); }

    // The row a button shows, from a picture of it.
    static int ShownRow(CDIBButton& button, CPoint at = CPoint(2, 2))
    {
        PumpWaitingMessages();
        return RowOfPixel(CaptureWindow(button).Pixel(at.x, at.y));
    }

    ButtonHost host;
    std::vector<std::unique_ptr<CDIBButton>> buttons;
};

struct Step
{
    const char* what;
    std::function<void(CDIBButton&, ButtonHost&)> act;
    int row;      // the row shown after it
    int commands; // clicks heard so far
};

void RunSteps(CDIBButton& button, ButtonHost& host, const std::vector<Step>& steps, int (*shown)(CDIBButton&, CPoint))
{
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(button, host);
        EXPECT_EQ(shown(button, CPoint(2, 2)), step.row);
        EXPECT_EQ(static_cast<int>(host.commands.size()), step.commands);
    }
}

auto Mouse(UINT message, CPoint point)
{
    return [message, point](CDIBButton& b, ButtonHost&) { SimulateMouse(b, message, point); };
}

} // namespace

TEST_F(DIBButtonTest, PushButtonRowsAndClicksFollowTheMouse)
{
    CDIBButton& button = Add();
    ASSERT_TRUE(button.Create(10, 10, &host, 501, "TEST_FIVE_ROWS", 31, 1));
    EXPECT_EQ(button.GetWindowRect().Size(), CSize(40, 20)); // one row of the strip
    const CPoint in(20, 10), out(120, 10);
    RunSteps(button, host,
             {
                 {"at rest", [](CDIBButton&, ButtonHost&) {}, 0, 0},
                 {"the mouse comes over it", Mouse(WM_MOUSEMOVE, in), 2, 0},
                 {"pressed", Mouse(WM_LBUTTONDOWN, in), 1, 0},
                 {"dragged off while held: released look, focused", Mouse(WM_MOUSEMOVE, out), 3, 0},
                 {"dragged back: pressed again", Mouse(WM_MOUSEMOVE, in), 1, 0},
                 {"released inside: one click", Mouse(WM_LBUTTONUP, in), 2, 1},
                 {"moved on it", Mouse(WM_MOUSEMOVE, in), 2, 1},
                 {"the mouse leaves", Mouse(WM_MOUSEMOVE, out), 3, 1},
                 {"pressed again",
                  [&](CDIBButton& b, ButtonHost&) {
                      SimulateMouse(b, WM_MOUSEMOVE, in);
                      SimulateMouse(b, WM_LBUTTONDOWN, in);
                  },
                  1, 1},
                 {"released outside: nothing",
                  [&](CDIBButton& b, ButtonHost&) {
                      SimulateMouse(b, WM_MOUSEMOVE, out);
                      SimulateMouse(b, WM_LBUTTONUP, out);
                  },
                  3, 1},
                 {"disabled", [](CDIBButton& b, ButtonHost&) { b.EnableWindow(false); }, 4, 1},
                 {"clicked while disabled: nothing",
                  [&](CDIBButton& b, ButtonHost&) {
                      SimulateMouse(b, WM_LBUTTONDOWN, in);
                      SimulateMouse(b, WM_LBUTTONUP, in);
                  },
                  4, 1},
             },
             ShownRow);
    EXPECT_EQ(host.commands, std::vector<UINT>{501});
}

// The buttons of a pane not shown yet (and the rows a button does not show) cost no
// decoding: a strip is decoded when a button of it first paints, once for all of them.
TEST_F(DIBButtonTest, AStripIsDecodedWhenItsFirstButtonPaints)
{
    RegisterStrip("TEST_LAZY", 20, 10, 4);
    CWnd pane;
    ASSERT_TRUE(pane.Create(nullptr, "", WS_CHILD, CRect(0, 0, 200, 100), &host, 2));
    const int before = BitmapResourceDecodes();
    CDIBButton push, other, radio;
    ASSERT_TRUE(push.Create(0, 0, &pane, 701, "TEST_LAZY", 23, 1));
    ASSERT_TRUE(other.Create(30, 0, &pane, 702, "TEST_LAZY", 23, 1));
    ASSERT_TRUE(radio.CreateRadioButton(60, 0, &pane, 703, "TEST_LAZY", 23, "", TRUE));
    EXPECT_EQ(push.GetWindowRect().Size(), CSize(20, 10));
    push.EnableWindow(false);
    PumpWaitingMessages();
    EXPECT_EQ(BitmapResourceDecodes(), before);

    pane.ShowWindow(SW_SHOW);
    EXPECT_EQ(ShownRow(push), 3); // disabled
    EXPECT_EQ(ShownRow(other), 0);
    EXPECT_EQ(ShownRow(radio), 0);
    EXPECT_EQ(BitmapResourceDecodes(), before + 1);
}

TEST_F(DIBButtonTest, ADoubleClickIsTwoClicks)
{
    CDIBButton& button = Add();
    ASSERT_TRUE(button.Create(10, 10, &host, 502, "TEST_FIVE_ROWS", 31, 1));
    const CPoint in(20, 10);
    SimulateMouse(button, WM_MOUSEMOVE, in);
    SimulateClick(button, in);
    SimulateMouse(button, WM_LBUTTONDBLCLK, in);
    SimulateMouse(button, WM_LBUTTONUP, in);
    EXPECT_EQ(host.commands.size(), 2u);
}

TEST_F(DIBButtonTest, CheckBoxTogglesAndNotifiesOnEveryClick)
{
    CDIBButton& box = Add();
    ASSERT_TRUE(box.CreateCheckBox(10, 10, &host, 510, "TEST_FOUR_ROWS", 23, "", 1));
    const CPoint in(5, 5);
    SimulateMouse(box, WM_MOUSEMOVE, in);
    EXPECT_EQ(ShownRow(box), 2);
    SimulateClick(box, in);
    EXPECT_TRUE(box.GetCheck());
    EXPECT_EQ(ShownRow(box), 1);
    SimulateClick(box, in);
    EXPECT_FALSE(box.GetCheck());
    SimulateClick(box, in);
    EXPECT_EQ(host.commands.size(), 3u);
    // The program's SetCheck tells nobody.
    box.SetCheck(FALSE);
    EXPECT_EQ(host.commands.size(), 3u);
}

TEST_F(DIBButtonTest, CheckingARadioButtonClearsItsGroupOnBothSidesOnly)
{
    // Group one: a, b, c (a starts it); a push button between; group two: d (starts it), e.
    CDIBButton& a = Add();
    CDIBButton& b = Add();
    CDIBButton& c = Add();
    CDIBButton& d = Add();
    CDIBButton& e = Add();
    ASSERT_TRUE(a.CreateRadioButton(0, 0, &host, 601, "TEST_FOUR_ROWS", 3, "", TRUE));
    ASSERT_TRUE(b.CreateRadioButton(0, 20, &host, 602, "TEST_FOUR_ROWS", 3, "", FALSE));
    ASSERT_TRUE(c.CreateRadioButton(0, 40, &host, 603, "TEST_FOUR_ROWS", 3, "", FALSE));
    ASSERT_TRUE(d.CreateRadioButton(0, 60, &host, 604, "TEST_FOUR_ROWS", 3, "", TRUE));
    ASSERT_TRUE(e.CreateRadioButton(0, 80, &host, 605, "TEST_FOUR_ROWS", 3, "", FALSE));
    a.SetCheck(TRUE);
    c.SetCheck(TRUE);
    e.SetCheck(TRUE);
    EXPECT_FALSE(a.GetCheck()); // c cleared a, backwards to the group's start
    EXPECT_TRUE(e.GetCheck());  // another group
    b.SetCheck(TRUE);
    EXPECT_FALSE(c.GetCheck()); // forwards to the next group
    EXPECT_TRUE(e.GetCheck());
    d.SetCheck(TRUE);
    EXPECT_FALSE(e.GetCheck());
    EXPECT_TRUE(b.GetCheck());

    // A click notifies only when the button was not checked yet.
    SimulateMouse(a, WM_MOUSEMOVE, CPoint(5, 5));
    SimulateClick(a, CPoint(5, 5));
    EXPECT_TRUE(a.GetCheck());
    EXPECT_FALSE(b.GetCheck());
    SimulateClick(a, CPoint(5, 5));
    EXPECT_EQ(host.commands, std::vector<UINT>{601});
}

TEST_F(DIBButtonTest, PressAnimationStepsThroughThePressedRows)
{
    CDIBButton& button = Add();
    ASSERT_TRUE(button.Create(10, 10, &host, 520, "TEST_FRAMES", 3, 3));
    EXPECT_EQ(button.GetWindowRect().Height(), 10);
    button.SetCheck(TRUE);
    EXPECT_EQ(ShownRow(button), 1); // frame 1 at once
    WaitFor(100);
    EXPECT_EQ(ShownRow(button), 2);
    WaitFor(100);
    EXPECT_EQ(ShownRow(button), 3); // fully pressed
    WaitFor(300);
    EXPECT_EQ(ShownRow(button), 3);
    button.SetCheck(FALSE);
    EXPECT_EQ(ShownRow(button), 2); // back through the pressed rows
    WaitFor(100);
    EXPECT_EQ(ShownRow(button), 1);
    WaitFor(100);
    EXPECT_EQ(ShownRow(button), 0);
}

TEST_F(DIBButtonTest, RowsOfStripsWithAndWithoutEachState)
{
    CDIBButton& strip = Add();
    ASSERT_TRUE(strip.Create(0, 0, &host, 530, "TEST_FIVE_ROWS", 47, 1));
    struct Case
    {
        int flags, frames, state, row;
    };
    const Case cases[] = {
        {31, 1, kRowNormal, 0},   {31, 1, kRowPressed, 1},  {31, 1, kRowHover, 2},   {31, 1, kRowFocused, 3},
        {31, 1, kRowDisabled, 4}, {23, 1, kRowDisabled, 3}, {23, 1, kRowFocused, 0}, {47, 1, kRowFocusedChecked, 4},
        {19, 1, kRowDisabled, 2}, {3, 1, kRowHover, 0},     {7, 3, kRowHover, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flags " << c.flags << " state " << c.state);
        CDIBButton button;
        ASSERT_TRUE(button.Create(0, 30, &host, 531, "TEST_FIVE_ROWS", c.flags, c.frames));
        EXPECT_EQ(button.RowOf(c.state), c.row);
    }
    // A strip whose height is not a multiple of its rows leaves its last pixel rows unused.
    RegisterStrip("TEST_CHECK", 15, 15, 4, 1);
    CDIBButton check;
    ASSERT_TRUE(check.CreateCheckBox(0, 60, &host, 532, "TEST_CHECK", 23, "", 1));
    EXPECT_EQ(check.GetRowCount(), 4);
    EXPECT_EQ(check.GetRowHeight(), 15);
    // A missing strip makes no window.
    CDIBButton missing;
    EXPECT_FALSE(missing.Create(0, 0, &host, 533, "IDB_NO_SUCH_STRIP", 31, 1));
    EXPECT_EQ(missing.GetSafeHwnd(), nullptr);
}

TEST_F(DIBButtonTest, FocusedRowIsTheOnlyFocusCueWithoutACaption)
{
    CDIBButton& button = Add();
    ASSERT_TRUE(button.Create(10, 10, &host, 540, "TEST_FIVE_ROWS", 31, 1));
    button.SetFocus();
    PumpWaitingMessages();
    const WindowImage image = CaptureWindow(button);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            ASSERT_EQ(RowOfPixel(image.Pixel(x, y)), 3) << x << ", " << y;
}

// A strip without a focused row (the Help Center's tool buttons): the focused button
// shows its normal row with a dotted frame inside, the rest of the picture unchanged.
TEST_F(DIBButtonTest, WithoutAFocusedRowTheFocusIsADottedFrameInside)
{
    CDIBButton& button = Add();
    ASSERT_TRUE(button.Create(10, 10, &host, 541, "TEST_FOUR_ROWS", 23, 1));
    CDIBButton& other = Add();
    ASSERT_TRUE(other.Create(10, 40, &host, 542, "TEST_FOUR_ROWS", 23, 1));
    other.SetFocus();
    PumpWaitingMessages();
    const WindowImage without = CaptureWindow(button);
    button.SetFocus();
    PumpWaitingMessages();
    const WindowImage with = CaptureWindow(button);
    int marked = 0;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
            const bool inside = x >= 3 && x < with.width - 3 && y >= 3 && y < with.height - 3;
            if (with.Pixel(x, y) != without.Pixel(x, y)) {
                ++marked;
                EXPECT_TRUE(inside) << x << ", " << y;
            }
            EXPECT_EQ(RowOfPixel(without.Pixel(x, y)), 0);
        }
    EXPECT_GT(marked, with.width); // a frame, not a dot
}

// The dialog keys press a skinned button by its caption's letter with BM_CLICK: a push
// button tells its parent, a check box turns over, a radio button is chosen once; a
// disabled button does nothing. The caption is the window's text, where they look.
TEST_F(DIBButtonTest, BmClickPressesAsAClick)
{
    CDIBButton& push = Add();
    ASSERT_TRUE(push.CreateWithText(10, 10, &host, 560, "TEST_FIVE_ROWS", 31, "&No"));
    EXPECT_EQ(push.GetWindowText(), "&No");
    CDIBButton& box = Add();
    ASSERT_TRUE(box.CreateCheckBox(10, 40, &host, 561, "TEST_FOUR_ROWS", 23, "&Box"));
    CDIBButton& radio = Add();
    ASSERT_TRUE(radio.CreateRadioButton(10, 70, &host, 562, "TEST_FOUR_ROWS", 23, "&One", TRUE));
    push.SendMessage(BM_CLICK);
    EXPECT_EQ(host.commands.size(), 1u);
    box.SendMessage(BM_CLICK);
    EXPECT_TRUE(box.GetCheck());
    box.SendMessage(BM_CLICK);
    EXPECT_FALSE(box.GetCheck());
    EXPECT_EQ(host.commands.size(), 3u);
    radio.SendMessage(BM_CLICK);
    radio.SendMessage(BM_CLICK);
    EXPECT_TRUE(radio.GetCheck());
    EXPECT_EQ(host.commands.size(), 4u);
    push.EnableWindow(false);
    push.SendMessage(BM_CLICK);
    EXPECT_EQ(host.commands.size(), 4u);
}

TEST_F(DIBButtonTest, SpaceAndEnterPressOnceAndClickOnRelease)
{
    CDIBButton& button = Add();
    ASSERT_TRUE(button.Create(10, 10, &host, 550, "TEST_FIVE_ROWS", 31, 1));
    button.SetFocus();
    SimulateKeyDown(button, VK_SPACE);
    EXPECT_EQ(ShownRow(button), 1);
    for (int i = 0; i < 3; ++i)
        SimulateKeyDown(button, VK_SPACE, true); // held: the key repeats
    EXPECT_TRUE(host.commands.empty());
    SimulateKeyUp(button, VK_SPACE);
    EXPECT_EQ(host.commands.size(), 1u);
    EXPECT_EQ(ShownRow(button), 3);

    // While Enter is down the button asks for it, so that the dialog's default button
    // does not take it.
    SetKeyStateForTests(VK_RETURN, true);
    EXPECT_TRUE(button.SendMessage(WM_GETDLGCODE) & DLGC_WANTMESSAGE);
    SetKeyStateForTests(VK_RETURN, false);
    EXPECT_FALSE(button.SendMessage(WM_GETDLGCODE) & DLGC_WANTMESSAGE);
    SimulateKeystroke(button, VK_RETURN);
    EXPECT_EQ(host.commands.size(), 2u);

    // A check box toggles on the release of a key pressed on it.
    CDIBButton& box = Add();
    ASSERT_TRUE(box.CreateCheckBox(10, 40, &host, 551, "TEST_FOUR_ROWS", 23, "", 1));
    box.SetFocus();
    SimulateKeyUp(box, VK_SPACE); // a release without its press does nothing
    EXPECT_FALSE(box.GetCheck());
    SimulateKeystroke(box, VK_SPACE);
    EXPECT_TRUE(box.GetCheck());
    EXPECT_EQ(host.commands.size(), 3u);
}

TEST_F(DIBButtonTest, HeldHoverIsReportedAfter250MillisecondsAndTheLeavingAtOnce)
{
    CDIBButton& tab = Add();
    ASSERT_TRUE(tab.CreateRadioButton(10, 10, &host, 560, "TEST_TABS", 47, "", TRUE));
    EXPECT_TRUE(tab.IsHoverNotify()); // the focused-and-checked row makes a hover-notify button
    const CPoint in(20, 10), out(120, 10);
    SimulateMouse(tab, WM_MOUSEMOVE, in);
    WaitFor(200);
    EXPECT_TRUE(host.hovers.empty());
    WaitFor(60);
    EXPECT_EQ(host.hovers, std::vector<LPARAM>{1});
    WaitFor(300);
    EXPECT_EQ(host.hovers.size(), 1u); // once for a rest, not again while it lasts
    SimulateMouse(tab, WM_MOUSEMOVE, out);
    EXPECT_EQ(host.hovers, (std::vector<LPARAM>{1, 0}));

    // No held hover while the mouse button is down.
    SimulateMouse(tab, WM_MOUSEMOVE, in);
    SimulateMouse(tab, WM_LBUTTONDOWN, in);
    WaitFor(300);
    EXPECT_EQ(host.hovers.size(), 2u);
    // A hover-notify button clicks on every release, checked or not.
    SimulateMouse(tab, WM_LBUTTONUP, in);
    SimulateClick(tab, in);
    EXPECT_EQ(host.commands.size(), 2u);
}

TEST_F(DIBButtonTest, AHoverNotifyButtonKeepsItsHoverLookWhileItsPopupExists)
{
    CDIBButton& tab = Add();
    ASSERT_TRUE(tab.CreateRadioButton(10, 10, &host, 570, "TEST_TABS", 47, "", TRUE));
    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 20, 20), &top, 0));
    tab.SetAttachedPopup(&popup);
    EXPECT_EQ(ShownRow(tab), 2);
    popup.DestroyWindow();
    tab.Invalidate(false);
    EXPECT_EQ(ShownRow(tab), 0);
    tab.SetAttachedPopup(nullptr);
}

TEST_F(DIBButtonTest, CaptionsAreCentredOrBesideAndCheckBoxesPaintOverTheParent)
{
    CDIBButton& push = Add();
    ASSERT_TRUE(push.CreateWithText(10, 10, &host, 580, "TEST_FIVE_ROWS", 31, "Go", 1));
    push.SetFont("Arial", 8, TRUE, FALSE);
    push.SetTextColor(RGB(255, 255, 255));
    EXPECT_EQ(push.GetTextColor(), 0x02FFFFFFu);           // palette-relative
    EXPECT_EQ(push.GetWindowRect().Size(), CSize(40, 20)); // a push button keeps the picture's size
    PumpWaitingMessages();
    const WindowImage pushed = CaptureWindow(push);
    int ink = 0;
    for (int y = 0; y < pushed.height; ++y)
        for (int x = 0; x < pushed.width; ++x)
            ink += pushed.Pixel(x, y) == RGB(255, 255, 255) ? 1 : 0;
    EXPECT_GT(ink, 5);
    EXPECT_EQ(RowOfPixel(pushed.Pixel(1, 1)), 0);

    CDIBButton& box = Add();
    ASSERT_TRUE(box.CreateCheckBox(10, 50, &host, 581, "TEST_FOUR_ROWS", 23, "Married filing jointly", 1));
    // Wider than its picture by the caption; as high as the taller of the two.
    EXPECT_GT(box.GetWindowRect().Width(), 16 + 60);
    const int before = host.backgroundRequests;
    PumpWaitingMessages();
    const WindowImage image = CaptureWindow(box);
    EXPECT_GT(host.backgroundRequests, before);
    EXPECT_EQ(RowOfPixel(image.Pixel(2, image.height / 2)), 0);
    EXPECT_EQ(image.Pixel(image.width - 2, 0), kHostBackground); // the parent's background beside the caption
    // A new font resizes it to the caption.
    const int width = box.GetWindowRect().Width();
    box.SetFont("Arial", 14, TRUE, FALSE);
    EXPECT_GT(box.GetWindowRect().Width(), width);
}

TEST_F(DIBButtonTest, AWindowOverTheButtonTakesTheHoverAway)
{
    CDIBButton& button = Add();
    ASSERT_TRUE(button.Create(10, 10, &host, 590, "TEST_FIVE_ROWS", 31, 1));
    CWnd cover;
    ASSERT_TRUE(cover.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(5, 5, 30, 40), &host, 2));
    cover.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SimulateMouse(button, WM_MOUSEMOVE, CPoint(5, 5)); // under the cover
    EXPECT_FALSE(button.IsMouseInside());
    SimulateMouse(button, WM_MOUSEMOVE, CPoint(35, 5)); // beside it
    EXPECT_TRUE(button.IsMouseInside());
}

TEST_F(DIBButtonTest, TheHoverLookGoesWhenTheCursorLeftUnheard)
{
    // A toolbar's strip: normal, pressed, hover, disabled. The button hears no move when
    // the cursor leaves it while the click's command runs (a dialog it opened takes the
    // input) or after a click released the capture (the move is the window's below):
    // within a moment the hover look goes all the same.
    const CPoint in(5, 5), away(390, 290);
    const struct
    {
        const char* what;
        bool leavesDuringCommand;
    } rows[] = {{"left while the command ran", true}, {"left after the command", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CDIBButton& button = Add();
        ASSERT_TRUE(button.Create(10, 10, &host, 595, "TEST_FOUR_ROWS", 23, 1));
        host.onCommand = [&] {
            if (row.leavesDuringCommand)
                SimulateMouse(host, WM_MOUSEMOVE, away);
        };
        SimulateMouse(button, WM_MOUSEMOVE, in);
        EXPECT_EQ(ShownRow(button), 2);
        SimulateClick(button, in);
        EXPECT_EQ(host.commands.size(), 1u);
        if (!row.leavesDuringCommand) {
            WaitFor(300);
            EXPECT_EQ(ShownRow(button), 2); // still under the cursor
            SimulateMouse(host, WM_MOUSEMOVE, away);
        }
        WaitFor(150);
        EXPECT_FALSE(button.IsMouseInside());
        EXPECT_EQ(ShownRow(button), 0);
        host.onCommand = nullptr;
        host.commands.clear();
        button.DestroyWindow();
    }

    // A step tab that lost the capture (the cursor went where the program hears no
    // move): its leaving is noticed all the same, and its parent hears it.
    CDIBButton& tab = Add();
    ASSERT_TRUE(tab.CreateRadioButton(10, 10, &host, 596, "TEST_TABS", 47, "", TRUE));
    ASSERT_TRUE(ShowAndActivateForTests(top));
    SimulateMouse(tab, WM_MOUSEMOVE, in);
    WaitFor(300);
    ASSERT_EQ(host.hovers, std::vector<LPARAM>{1});
    ReleaseCapture();
    SimulateMouse(host, WM_MOUSEMOVE, away);
    EXPECT_EQ(host.hovers, std::vector<LPARAM>{1});
    WaitFor(150);
    EXPECT_EQ(host.hovers, (std::vector<LPARAM>{1, 0}));
    EXPECT_EQ(ShownRow(tab), 0);
}
