#pragma once
// Input as a person would make it, and pictures of windows, for tests. Every event goes
// the toolkit's way into the window (pre-translation, handlers, the controls' own
// behaviour), so a test sees what a user would get. Nothing here waits for a person.

#include "platform/window/Wnd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Shows a top-level window and makes it the active one (focus works only there);
// false when it did not become active.
bool ShowAndActivateForTests(CWnd& topLevel);

// A window of the toolkit's own, outside the program's windows (a message box as the
// platform shows one), is shown and made active while whileShown runs, then closed; the
// window manager then hands the activation back to returnTo, as it does when such a
// window closes.
void ShowForeignWindowForTests(CWnd& returnTo, const std::function<void()>& whileShown = {});
// A dialog of the toolkit's own made over a window of the program (as the file, colour
// and print dialogs are: the program's window is its parent, so that it stands over it),
// its own control given the focus, shown and made active while whileShown runs, then
// closed, and the activation handed back to over's top-level window.
void ShowToolkitDialogForTests(CWnd& over, const std::function<void()>& whileShown = {});

// Keys go to the window with the focus when it is target or inside it, else to target.
// Letters type lower case unless Shift is down (SetKeyStateForTests).
void SimulateKeyDown(CWnd& target, UINT vk, bool autoRepeat = false);
void SimulateKeyUp(CWnd& target, UINT vk);
void SimulateKeystroke(CWnd& target, UINT vk); // down and up
// Types Windows-1252 text character by character.
void SimulateTyping(CWnd& target, const std::string& text);
// A key typed while the list of a combo box is dropped down, delivered as the window
// system delivers the keyboard's: to the drop-down's window, its shortcut check first,
// then to the list inside and on up. The key comes up in the window that has the
// keyboard then (the combo box's own, when the key closed the list). Nothing happens
// while the list is not dropped down.
void SimulateKeystrokeInDroppedList(CWnd& combo, UINT vk);

// Lower-case letters typed into topLevel as soon as it is shown: it becomes the active
// window (as a window manager makes a window it maps) and the key events are queued for
// it as the window system delivers them, handled when the program next handles what is
// waiting, by whichever control has the focus then (or dropped, as the toolkit drops
// keys for a window a modal one blocks).
void QueueTypingForWindow(CWnd& topLevel, const std::string& letters);
// The same keys queued for topLevel as they come from the keyboard before the window
// manager has made it active (its window is mapped and given the keyboard; the toolkit
// has not yet heard of its activation).
void QueueKeysForWindow(CWnd& topLevel, const std::string& letters);
// One key (a letter, Enter, Esc ...) pressed and released, queued for topLevel in the
// same way, with the modifiers held (SetKeyStateForTests).
void QueueKeystrokeForWindow(CWnd& topLevel, UINT vk);
// Alt and a letter (a menu's underlined letter) queued in the same way: Alt pressed, the
// letter pressed and released with it, Alt released.
void QueueAltKeyForWindow(CWnd& topLevel, char letter);

// Mouse input at a point of target's client area: WM_LBUTTONDOWN, WM_LBUTTONUP,
// WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MOUSEMOVE. While a window holds the
// capture, the input goes to it (the point is converted).
void SimulateMouse(CWnd& target, UINT message, CPoint clientPoint);
void SimulateClick(CWnd& target, CPoint clientPoint);
// A click at a point of the screen in a top-level window, as the window system delivers
// it to that window: it reaches whatever is there, unless a modal dialog blocks the
// window (then nothing hears it, as on the screen). Then, as a window manager that
// focuses on a click does, the window is made the active one, unless it takes no
// keyboard (WS_EX_NOACTIVATE) or is blocked.
void SimulateWindowSystemClick(CWnd& topLevel, CPoint screenPoint);
// Where a day of the month shown by a month calendar is on the screen (the middle of its
// cell); a day from 8 to 21 is shown once. (-1, -1) when the calendar does not show it.
CPoint MonthCalendarDayOnScreen(CWnd& calendar, int day);
// The window the window system keeps topLevel above and with (its transient parent), or
// null.
CWnd* TransientParentForTests(CWnd& topLevel);
void SimulateWheel(CWnd& target, int delta, CPoint clientPoint);
// The toolkit's request for a context menu at a point, as it follows a right click (or
// the menu key). Menus the program opens pass the modal seam as usual; the result is the
// number of menus the toolkit opened by itself (each closed again at once).
int SimulateContextMenuRequest(CWnd& target, CPoint clientPoint);
// The mouse rests over a point: tool tips show.
void SimulateHover(CWnd& target, CPoint clientPoint);

// Holds a key (VK_SHIFT, VK_CONTROL, VK_RETURN ...) down or lets it go, for GetKeyState.
void SetKeyStateForTests(UINT vk, bool down);
void ResetInputStateForTests();
// The tip window's text, empty when no tip is shown.
std::string VisibleToolTipText();

// The titles of a frame's menu bar as shown (mnemonics removed).
std::vector<std::string> MenuBarTitles(CWnd& frame);
// Chooses a menu command as a person would: opens each popup of path (titles as shown,
// without '&' and shortcut text, case ignored), which updates its entries, and clicks
// the last entry when it is there and enabled. The command reaches the frame as a
// posted WM_COMMAND (handle it with PumpWaitingMessages).
enum class MenuEntryState
{
    Chosen,
    Disabled,
    Missing,
};
MenuEntryState SimulateMenuCommand(CWnd& frame, const std::vector<std::string>& path);
// The key an entry shows beside its title ("Ctrl+S"), found as SimulateMenuCommand
// finds it; "" when it shows none or is not there.
std::string MenuEntryKeyText(CWnd& frame, const std::vector<std::string>& path);
// Opens a popup of the bar by the keyboard, Alt and the underlined letter of its title
// as the bar takes them, and closes it again: the entries it showed (as shown, " >"
// after a submenu's), none when no popup opened.
std::vector<std::string> OpenMenuByKeyboard(CWnd& frame, char letter);
// The title of the bar's popup that is open ("File"), "" when none is; and closing it.
std::string OpenMenuTitle(CWnd& frame);
void CloseOpenMenu(CWnd& frame);

// A picture of a window and its children as they are drawn.
struct WindowImage
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb; // row by row from the top

    COLORREF Pixel(int x, int y) const; // 0x00BBGGRR
    bool SavePng(const std::string& path) const;
};
WindowImage CaptureWindow(CWnd& wnd);
// The window as its top-level window last showed it: what was painted, not drawn anew
// (a part that was never asked to repaint shows what it showed before).
WindowImage CapturePaintedWindow(CWnd& wnd);

// Counts the times a window is painted (its own area, a control's too) while it lives.
class PaintCounterForTests
{
public:
    explicit PaintCounterForTests(CWnd& wnd);
    ~PaintCounterForTests();
    int Paints() const;

private:
    struct Watcher;
    std::unique_ptr<Watcher> m_watcher;
};
