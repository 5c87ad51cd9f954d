// The bridge from toolkit events to the platform's messages, and the widgets of plain
// windows.

#include "platform/draw/SystemMetrics.h"
#include "platform/system/Clock.h"
#include "platform/system/Text.h"
#include "platform/window/Cursor.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/WndInternal.h"
#include "platform/window/WndWidgets.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <array>

namespace {

// The innermost dispatch in progress, the head of a list linked through previous. DispatchScope
// pushes and pops it; RunToolkitDefault reads it to find the toolkit event behind the message a
// handler is working on.
DispatchFrame* g_frame = nullptr;
// While set, DispatchEvent and KeyForwarder hand events to the widget's own handling. Without it
// an event resent by DeliverRaw would be turned into messages again, and those would resend it.
bool g_rawDelivery = false;

// Indexed by virtual key code. GetKeyState answers from here except for Shift, Ctrl and Alt, which
// it takes from g_modifiers, so code that simulates those keys has to keep both in step
// (SetKeyDownState does).
std::array<bool, 256> g_keyDown{};
Qt::KeyboardModifiers g_modifiers;
Qt::MouseButtons g_buttons;
// Time and place of the last input, set by NoteInput. MakeMsg copies both into each message it
// builds, so a posted message or a paint carries the stamp of the input before it.
DWORD g_messageTime = 0;
CPoint g_messagePos;

// One paint in progress. The context is a local variable of DispatchPaint, so the entry must be
// popped before that function returns.
struct PaintEntry
{
    const CWnd* wnd;
    PaintContext* context;
};
// Used as a stack, innermost paint last, because a handler can cause another window to paint
// before its own paint is over.
std::vector<PaintEntry> g_paints;

// Kept as a handle rather than a pointer: the window may be destroyed before the next activation
// reports it as the other window.
HWND g_lastActive = nullptr;

// The far edges come from x + width and y + height because QRect::right() and bottom() name the
// last pixel inside. A QRect at 10, 20 of size 5 by 5 becomes 10, 20, 15, 25.
CRect ToRect(const QRect& r)
{
    return CRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
}

// ---- Keys ----

struct KeyMapEntry
{
    int qt;
    UINT vk;
};

// Searched in both directions, so the order matters. VirtualKeyFromQt looks for the toolkit key;
// QtKeyFromVirtualKey takes the first entry with the virtual key, which makes VK_TAB give Key_Tab
// and not Key_Backtab. The shifted symbols map to the key that types them on a US keyboard, such
// as the exclamation mark to '1'.
constexpr KeyMapEntry kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Select, VK_SELECT},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},
    {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Menu, VK_APPS},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

bool IsExtendedKey(UINT vk)
{
    switch (vk) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
        return true;
    default:
        return false;
    }
}

// The characters a key press types, in Windows-1252 (WM_CHAR).
std::string CharsOf(const QKeyEvent* k)
{
    // Ctrl+Enter types a line feed, as on the platform (a multi-line edit starts a new line).
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
        (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier)
        return "\n";
    // Tab types its character with Shift too, as on the platform (the toolkit gives
    // Shift+Tab no text), so that a control that moves on the character moves back.
    if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
        !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return "\t";
    // Delete types nothing on the platform: it is a key-down alone, which the edit acts
    // on. The window system gives it DEL (0x7F) as its text, with any modifier; as a
    // character it would reach a window's WM_CHAR as if typed.
    if (k->key() == Qt::Key_Delete)
        return {};
    const QString text = k->text();
    if (text.isEmpty())
        return {};
    std::string out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Control characters skip the code page table and pass unchanged: a Ctrl+C whose text is
        // 0x03 reaches WM_CHAR as 3.
        if (u < 0x20 || u == 0x7F) {
            out += static_cast<char>(u);
            continue;
        }
        // A character with no place in Windows-1252 gives a negative value and is dropped. The
        // euro sign U+20AC has one and is sent as 0x80.
        const int b = UnicodeToCp1252(u);
        if (b >= 0)
            out += static_cast<char>(b);
    }
    return out;
}

// Packs the platform's key flags into one value. Left with scan code 0x4B gives 0x014B0001 when
// pressed, 0x414B0001 when it repeats and 0xC14B0001 when released.
LPARAM KeyLParam(const QKeyEvent* k, UINT vk, bool press, bool alt)
{
    DWORD l = 1; // repeat count
    // The mask keeps the code within bits 16 to 23, so a larger native code cannot spill into the
    // flag bits above.
    l |= (static_cast<DWORD>(k->nativeScanCode()) & 0xFF) << 16;
    if (IsExtendedKey(vk))
        l |= 1u << 24;
    if (alt)
        l |= 1u << 29;
    // Bit 30 says that the key was already down before this message, which holds for a release and
    // for a repeated press, but not for the first press.
    if (!press || k->isAutoRepeat())
        l |= 1u << 30;
    if (!press)
        l |= 1u << 31;
    return static_cast<LPARAM>(l);
}

// Builds the key flags that mouse messages carry in wParam. The left button held with Shift gives
// MK_LBUTTON | MK_SHIFT, which is 5. Alt and further mouse buttons have no flag here.
UINT MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    UINT keys = 0;
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

// Call this before MakeMsg, which copies the time and position stored here into the message.
void NoteInput(QPoint globalPos)
{
    g_messageTime = GetTickCount();
    g_messagePos = CPoint(globalPos.x(), globalPos.y());
    MarkInputForIdle();
}

// Key and mouse messages pass the target window and then each of its parents, and
// then the application's filter, before they are dispatched.
bool PreTranslateInput(CWnd* target, MSG& msg)
{
    // The watchers run before any window sees the message and may destroy the target, hence the
    // check by handle after them instead of a use of the pointer.
    RunInputWatchers(msg);
    if (target && !CWnd::FromHandle(msg.hwnd))
        return true; // a watcher destroyed the target
    for (CWnd* w = target; w;) {
        // The handle is taken before the call because PreTranslateMessage may delete w. Looking it
        // up afterwards tells whether w can still be asked for its parent. GetParent gives the
        // owner of a pop-up, so the walk goes on from a dialog to the window that owns it.
        const HWND h = w->GetSafeHwnd();
        if (w->PreTranslateMessage(&msg))
            return true;
        w = CWnd::FromHandle(h);
        if (!w)
            return true; // destroyed on the way: nothing left to dispatch to
        w = w->GetParent();
    }
    return RunMessageFilter(msg);
}

// Dispatches a message made from a toolkit event; true when the handler asked for the
// toolkit's default handling.
bool DispatchToolkitMessage(CWnd* wnd, const MSG& msg, QEvent* e, const ToolkitDefault& def,
                            bool* keyDefaultDone = nullptr, bool* defaultResult = nullptr)
{
    // The frame carries the event and the toolkit's default handling to wherever the handler calls
    // Default(), where RunToolkitDefault picks them up. The results are read back from the frame
    // and not from wnd, which the handler may have destroyed.
    DispatchFrame frame;
    frame.msg = msg;
    frame.wnd = wnd;
    frame.event = e;
    frame.toolkitDefault = &def;
    // Owned by the caller and shared by all messages made from one key event; see DispatchKey.
    frame.keyDefaultDone = keyDefaultDone;
    {
        DispatchScope scope(frame);
        WndAccess::WindowProc(*wnd, msg.message, msg.wParam, msg.lParam);
    }
    if (defaultResult)
        *defaultResult = frame.defaultResult;
    return frame.defaultDone;
}

MSG MakeMsg(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG m;
    m.hwnd = wnd->GetSafeHwnd();
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = g_messageTime;
    m.pt = g_messagePos;
    return m;
}

// Turns one key event into a key message and, for a press, one character message for each byte of
// CharsOf. Pressing A without Shift gives WM_KEYDOWN with 'A', then WM_CHAR with 0x61. The
// messages share keyDefaultDone, so the toolkit's handling of the event runs at most once however
// many of them ask for it.
bool DispatchKey(CWnd* wnd, QKeyEvent* k, const ToolkitDefault& def)
{
    const bool press = k->type() == QEvent::KeyPress;
    g_modifiers = k->modifiers();
    if (!press && k->isAutoRepeat()) {
        // The platform repeats key-downs only.
        k->accept();
        return true;
    }
    const UINT vk = VirtualKeyFromQt(k->key(), k->modifiers());
    // A key without a virtual key code makes no message; the widget handles the event by itself.
    if (vk == 0)
        return def(k);
    g_keyDown[vk] = press;
    NoteInput(QCursor::pos());
    // Alt together with Ctrl does not count as Alt: that is how AltGr arrives, and its characters
    // must come as WM_CHAR and not as WM_SYSCHAR.
    const bool alt = (k->modifiers() & Qt::AltModifier) && !(k->modifiers() & Qt::ControlModifier);
    const LPARAM lParam = KeyLParam(k, vk, press, alt);
    // Each message below can destroy the window, so it is looked up again by this handle before
    // the next one is sent.
    const HWND h = wnd->GetSafeHwnd();
    bool keyDefaultDone = false;

    MSG m = MakeMsg(wnd, press ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP), vk, lParam);
    if (PreTranslateInput(wnd, m)) {
        // An eaten key-down is never translated into characters.
        k->accept();
        return true;
    }
    if (CWnd* target = CWnd::FromHandle(h))
        DispatchToolkitMessage(target, m, k, def, &keyDefaultDone);
    if (press) {
        for (char c : CharsOf(k)) {
            CWnd* target = CWnd::FromHandle(h);
            if (!target)
                break;
            // The cast to unsigned char matters above 0x7F: where char is signed, 0xE9 would
            // otherwise be sign-extended into a huge wParam.
            MSG mc = MakeMsg(target, alt ? WM_SYSCHAR : WM_CHAR, static_cast<unsigned char>(c), lParam);
            // An eaten character skips only itself; the remaining characters of the same press
            // still go out.
            if (PreTranslateInput(target, mc))
                continue;
            if ((target = CWnd::FromHandle(h)) != nullptr)
                DispatchToolkitMessage(target, mc, k, def, &keyDefaultDone);
        }
    }
    k->accept(); // keys never travel on to parent windows
    return true;
}

// Runs the platform's order for a mouse event: note the input, WM_MOUSEACTIVATE for a press,
// WM_SETCURSOR for a press or a move, the input filters, then the message itself. Each step can
// destroy the window, so wnd is fetched again from its handle between them. True means the event
// needs no further handling.
bool DispatchMouse(CWnd* wnd, QWidget* widget, QMouseEvent* m, const ToolkitDefault& def)
{
    WndState& s = WndAccess::Of(*wnd);
    g_modifiers = m->modifiers();
    g_buttons = m->buttons();
    // Taken from the event's whole set of pressed buttons and not only the button that changed, so
    // a release that went elsewhere is put right by the next mouse event.
    g_keyDown[VK_LBUTTON] = (g_buttons & Qt::LeftButton) != 0;
    g_keyDown[VK_RBUTTON] = (g_buttons & Qt::RightButton) != 0;
    g_keyDown[VK_MBUTTON] = (g_buttons & Qt::MiddleButton) != 0;
    const QPoint p = m->position().toPoint();
    NoteInput(m->globalPosition().toPoint());
    UINT message = 0;
    const auto type = m->type();
    if (type == QEvent::MouseMove) {
        message = WM_MOUSEMOVE;
    } else {
        const Qt::MouseButton b = m->button();
        // The column picks the message from the three tables below. Other buttons, such as back
        // and forward, have no message here and stay with the toolkit.
        const int column = b == Qt::LeftButton ? 0 : b == Qt::RightButton ? 1 : b == Qt::MiddleButton ? 2 : -1;
        if (column < 0)
            return def(m);
        static const UINT kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
        static const UINT kUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
        static const UINT kDbl[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
        // The second press of a double click arrives as its own event type. Controls and windows
        // whose class has CS_DBLCLKS get the double-click message; other windows get a second
        // button-down, so quick clicking loses no press.
        if (type == QEvent::MouseButtonPress)
            message = kDown[column];
        else if (type == QEvent::MouseButtonRelease)
            message = kUp[column];
        else if (type == QEvent::MouseButtonDblClick)
            message = (s.isControl || (s.cls.style & CS_DBLCLKS)) ? kDbl[column] : kDown[column];
        else
            return def(m);
    }
    const HWND h = wnd->GetSafeHwnd();
    // Defined by exclusion so that double-click messages count as presses too and activate the
    // window like a first click.
    const bool press =
        message != WM_MOUSEMOVE && message != WM_LBUTTONUP && message != WM_RBUTTONUP && message != WM_MBUTTONUP;
    if (press) {
        // The toolkit gives the focus to what was clicked before the press arrives here;
        // on the platform the activation comes first and the control clicked takes the
        // focus in its button-down. An activation that moves the focus (a pane made the
        // active one gives it to the field it remembers) must not keep it from the field
        // clicked, or the keys typed next go to another field.
        QWidget* focused = QApplication::focusWidget();
        // Set only when the focus is on the clicked widget or inside it. The QPointer turns null
        // if the activation deletes that widget, which the test further down relies on.
        const QPointer<QWidget> given =
            focused && (focused == widget || widget->isAncestorOf(focused)) ? focused : nullptr;
        CWnd* top = wnd->GetTopLevelParent();
        const LRESULT r =
            wnd->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top ? top->GetSafeHwnd() : nullptr),
                             MAKELPARAM(static_cast<WORD>(HTCLIENT), static_cast<WORD>(message)));
        // The window accepts the click only as an activation: no cursor message and no button-down
        // follow.
        if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) {
            m->accept();
            return true;
        }
        // The focus is given back only if it moved to another widget of the same top-level window.
        // A handler that opened another window, or left nothing focused, keeps its effect.
        QWidget* now = QApplication::focusWidget();
        if (given && now != given && CWnd::FromHandle(h) && now && now->window() == given->window() &&
            given->isVisible() && given->isEnabled())
            given->setFocus(Qt::MouseFocusReason);
    }
    if ((press || message == WM_MOUSEMOVE) && (wnd = CWnd::FromHandle(h)) != nullptr) {
        SetCursorTarget(widget);
        wnd->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(h),
                         MAKELPARAM(static_cast<WORD>(HTCLIENT), static_cast<WORD>(message)));
    }
    wnd = CWnd::FromHandle(h);
    if (!wnd)
        return true;
    // The position is packed into two 16-bit words and has to be read back as signed. While a drag
    // goes left of the window, x = -5 is stored as 0xFFFB.
    MSG msg = MakeMsg(wnd, message, MouseKeys(g_buttons, g_modifiers),
                      MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y())));
    if (PreTranslateInput(wnd, msg)) {
        m->accept();
        return true;
    }
    wnd = CWnd::FromHandle(h);
    if (!wnd)
        return true;
    bool defaultResult = false;
    const bool ranDefault = DispatchToolkitMessage(wnd, msg, m, def, nullptr, &defaultResult);
    wnd = CWnd::FromHandle(h);
    // A window marked propagatesMouse, once its default handling has run, leaves the event's
    // accepted flag as the widget set it, so that the toolkit can offer the event to the parent
    // widget. Other windows accept it below.
    if (ranDefault && wnd && WndAccess::Of(*wnd).propagatesMouse)
        return defaultResult;
    m->accept(); // a click belongs to the window it landed on
    return true;
}

bool DispatchWheel(CWnd* wnd, QWheelEvent* w, const ToolkitDefault& def)
{
    g_modifiers = w->modifiers();
    NoteInput(w->globalPosition().toPoint());
    // The vertical turn wins; a purely horizontal one is sent as the same message. A notch is 120
    // for the toolkit as for the platform, so no scaling is needed; one notch towards the user is
    // -120 and travels as 0xFF88 in the high word.
    const int delta = w->angleDelta().y() != 0 ? w->angleDelta().y() : w->angleDelta().x();
    const QPoint g = w->globalPosition().toPoint();
    MSG msg = MakeMsg(wnd, WM_MOUSEWHEEL,
                      MAKEWPARAM(static_cast<WORD>(MouseKeys(w->buttons(), w->modifiers())), static_cast<WORD>(delta)),
                      MAKELPARAM(static_cast<WORD>(g.x()), static_cast<WORD>(g.y())));
    const HWND h = wnd->GetSafeHwnd();
    if (PreTranslateInput(wnd, msg)) {
        w->accept();
        return true;
    }
    if (!(wnd = CWnd::FromHandle(h)))
        return true;
    DispatchToolkitMessage(wnd, msg, w, def);
    w->accept();
    return true;
}

bool DispatchContextMenu(CWnd* wnd, QContextMenuEvent* c, const ToolkitDefault& def)
{
    QPoint g = c->globalPos();
    // A menu asked for by the keyboard has no mouse position. Both coordinates are -1 then, the
    // platform's sign for this, and OnContextMenu must choose a place itself.
    if (c->reason() == QContextMenuEvent::Keyboard)
        g = QPoint(-1, -1);
    MSG msg = MakeMsg(wnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd->GetSafeHwnd()),
                      MAKELPARAM(static_cast<WORD>(g.x()), static_cast<WORD>(g.y())));
    DispatchToolkitMessage(wnd, msg, c, def);
    c->accept();
    return true;
}

bool DispatchPaint(CWnd* wnd, QWidget* widget, QPaintEvent* pe, const ToolkitDefault& def)
{
    WndState& s = WndAccess::Of(*wnd);
    // Painting is suspended. The event counts as handled, and the recorded erase regions stay as
    // they are for a later paint.
    if (s.redrawOff)
        return true;
    PaintContext context;
    context.widget = widget;
    context.rcPaint = ToRect(pe->rect());
    // Entered before the erase so that CurrentPaintContext finds the context during WM_ERASEBKGND
    // as well as WM_PAINT.
    g_paints.push_back({wnd, &context});
    const HWND h = wnd->GetSafeHwnd();
    if (!s.isControl) {
        // The background is erased unless all of the area was invalidated without
        // erasing (the toolkit's own repaints, as on showing, always erase).
        const QRegion& area = pe->region();
        // For an area 100 wide with all 100 in invalidNoErase and nothing in invalidErase, the
        // difference is empty and the erase is skipped. If invalidNoErase covers only 50 of it, or
        // any part is in invalidErase, the background is erased.
        const bool erase = !(area - s.invalidNoErase).isEmpty() || area.intersects(s.invalidErase);
        // Taken off before any handler runs, so that an area the handlers invalidate again is
        // recorded for the next paint and not wiped here. s must not be used after the messages
        // below, which can destroy the window.
        s.invalidErase -= area;
        s.invalidNoErase -= area;
        if (erase) {
            CDC* dc = BeginEraseDC(context);
            wnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc));
            EndEraseDC(dc);
        }
    }
    if (CWnd* target = CWnd::FromHandle(h))
        DispatchToolkitMessage(target, MakeMsg(target, WM_PAINT, 0, 0), pe, def);
    // The painter has to end while the paint event is still being handled, since the toolkit
    // allows painting on a widget only then. The entry goes next, before the context it points to.
    context.End();
    g_paints.pop_back();
    return true;
}

// A pop-up stays above the window it belongs to, as on the platform. The window manager
// puts one shown without the keyboard below the window that has it: a calendar that
// opens as its dialog appears, before the dialog has the keyboard, would stay behind the
// dialog. So the window's shown pop-ups are raised again when it is activated.
void RaiseOwnPopups(QWidget* frame)
{
    for (QObject* child : frame->children()) {
        auto* popup = qobject_cast<QWidget*>(child);
        // windowType() strips the hint flags, so a frameless pop-up or one kept on top still
        // compares equal to Qt::Tool.
        if (popup && popup->isWindow() && popup->isVisible() && popup->windowType() == Qt::Tool)
            RaiseTopLevel(popup);
    }
}

bool DispatchActivation(CWnd* wnd, QEvent* e, const ToolkitDefault& def)
{
    const bool active = e->type() == QEvent::WindowActivate;
    if (active) {
        RaiseOwnPopups(FrameWidget(wnd));
        RaiseWindowsOfTheirOwn(wnd);
    }
    if (active && IsBlockedByModal(FrameWidget(wnd))) {
        // The window manager made a window active that the modal dialog in front keeps
        // from the keyboard: the dialog takes it back once this activation is done.
        QTimer::singleShot(0, qApp, [] { ActivateModal(); });
    }
    // The toolkit handles the change first, so its own state is up to date when WM_ACTIVATE runs.
    const bool result = def(e);
    const HWND h = wnd->GetSafeHwnd();
    HWND other = nullptr;
    if (active) {
        NoteActivation(wnd);
        // Read before it is overwritten: going from A to B reports A to B as the other window. On
        // deactivation the other window is instead the one the toolkit now calls active, or null
        // when that belongs to no window of the program.
        other = g_lastActive;
        g_lastActive = h;
    } else {
        CWnd* now = WindowOfWidget(QApplication::activeWindow());
        other = now ? now->GetSafeHwnd() : nullptr;
    }
    MarkInputForIdle();
    wnd->SendMessage(
        WM_ACTIVATE,
        MAKEWPARAM(static_cast<WORD>(active ? WA_ACTIVE : WA_INACTIVE), static_cast<WORD>(wnd->IsIconic() ? 1 : 0)),
        reinterpret_cast<LPARAM>(other));
    return result;
}

// Window messages that a top-level window's frame hears when the window manager
// resizes it: the limits first, then the resizing.
void ApplyMinMax(CWnd* wnd, QWidget* frame)
{
    MINMAXINFO mmi;
    // Filled in with no limit in effect before the handler runs, so a window that does not change
    // the fields can be sized freely.
    mmi.ptMinTrackSize = CPoint(0, 0);
    mmi.ptMaxTrackSize = CPoint(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    wnd->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    if (!CWnd::FromHandle(wnd->GetSafeHwnd()))
        return;
    // The minimum tracking size includes the window manager's title bar and borders, the widget's
    // minimum does not. With decorations of 10 by 30, a minimum of 400 by 300 becomes 390 by 270
    // for the widget.
    const QSize extra = frame->frameGeometry().size() - frame->size();
    frame->setMinimumSize(std::max(0, mmi.ptMinTrackSize.x - extra.width()),
                          std::max(0, mmi.ptMinTrackSize.y - extra.height()));
    frame->setMaximumSize(std::clamp(mmi.ptMaxTrackSize.x, 0, QWIDGETSIZE_MAX),
                          std::clamp(mmi.ptMaxTrackSize.y, 0, QWIDGETSIZE_MAX));
}

} // namespace

// ---- Dispatch frames ----

const DispatchFrame* CurrentDispatchFrame()
{
    return g_frame;
}

// Makes a message current that has no toolkit event behind it, such as a posted one. The frame
// lives inside the scope itself.
DispatchScope::DispatchScope(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam) : m_frame(&m_own)
{
    m_own.msg = MakeMsg(wnd, message, wParam, lParam);
    m_own.wnd = wnd;
    m_own.previous = g_frame;
    g_frame = &m_own;
}

// Makes the caller's frame current. It must outlive the scope; DispatchToolkitMessage reads its
// results after the scope has ended.
DispatchScope::DispatchScope(DispatchFrame& frame) : m_frame(&frame)
{
    frame.previous = g_frame;
    g_frame = &frame;
}

DispatchScope::~DispatchScope()
{
    // Puts back the outer frame, so after a nested message GetCurrentMessage-style lookups see the
    // outer one again. Scopes must end in the reverse order of their start, as local variables do.
    g_frame = m_frame->previous;
}

// Runs the toolkit's handling of the event that the current message was made from. False means
// that there is no such event for this window and message, and the caller has to supply the
// default itself. True means the default is settled, even where the cases below decide to do
// nothing.
bool RunToolkitDefault(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    DispatchFrame* f = g_frame;
    *result = 0;
    // All parts must match: a handler that asks for the default of a changed message, or of
    // another window's, must not set off this event's handling.
    if (!f || f->wnd != wnd || !f->event || f->msg.message != message || f->msg.wParam != wParam ||
        f->msg.lParam != lParam)
        return false;
    if (f->defaultDone)
        return true;
    // Set before the handling runs, so that a widget whose handling leads back here with the same
    // message does not start it a second time.
    f->defaultDone = true;
    QEvent* e = f->event;
    const ToolkitDefault& def = *f->toolkitDefault;
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        // With wantsTabKey a control receives Tab and Shift+Tab; Ctrl+Tab stays out even then.
        if (tab && !(WndAccess::Of(*wnd).wantsTabKey && !(k->modifiers() & Qt::ControlModifier)))
            return true; // moving the focus with Tab is the dialog's business, not the control's
        const bool keyMessage =
            message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_KEYUP || message == WM_SYSKEYUP;
        // The handling of a typing key waits for its character. For the letter A the WM_KEYDOWN
        // default does nothing and the WM_CHAR default enters the text, so a window that swallows
        // WM_CHAR really blocks it. An arrow key types nothing and acts on WM_KEYDOWN.
        if (e->type() == QEvent::KeyPress && keyMessage && !CharsOf(k).empty())
            return true; // the typed text goes in with WM_CHAR
        if (message == WM_SYSCHAR) {
            // Alt with a letter that no menu, button or label took: the platform's window
            // procedure beeps and types nothing (the toolkit's edits would type the letter).
            MessageBeep(0);
            return true;
        }
        // One run of the toolkit's handling enters the whole text of the event, so a second
        // character of the same press must not run it again.
        if (f->keyDefaultDone && *f->keyDefaultDone)
            return true;
        if (f->keyDefaultDone)
            *f->keyDefaultDone = true;
        f->defaultResult = def(e);
        return true;
    }
    case QEvent::Paint:
        // The toolkit allows one active painter on a widget, so a painter that the handler opened
        // must end before the widget paints itself.
        if (PaintContext* pc = CurrentPaintContext(wnd))
            pc->End();
        if (UINT ctlColor = WndAccess::Of(*wnd).ctlColorMessage)
            ApplyCtlColor(wnd, ctlColor);
        f->defaultResult = def(e);
        return true;
    case QEvent::Wheel:
    case QEvent::ContextMenu: {
        // What the toolkit's widget does not take goes to the parent window, as the
        // platform's default handling passes it on (and the toolkit does not pass it
        // twice).
        e->setAccepted(true);
        f->defaultResult = def(e);
        const bool taken = e->isAccepted();
        e->setAccepted(true);
        // Only child windows pass the message on. GetParent of a pop-up is its owner, which must
        // not scroll or open a menu for it.
        if (!taken && (WndAccess::Of(*wnd).style & WS_CHILD)) {
            if (CWnd* parent = wnd->GetParent())
                *result = parent->SendMessage(message, wParam, lParam);
        }
        return true;
    }
    default:
        f->defaultResult = def(e);
        return true;
    }
}

// Sends the event to the widget without making messages of it. The old flag is restored and not
// just cleared, so nested calls keep the outer one raw. The flag is global: until sendEvent
// returns, events for other widgets bypass the messages too.
bool DeliverRaw(QWidget* widget, QEvent* e)
{
    const bool saved = g_rawDelivery;
    g_rawDelivery = true;
    const bool r = QCoreApplication::sendEvent(widget, e);
    g_rawDelivery = saved;
    return r;
}

namespace {

// Handles keys for a widget inside a control that holds the toolkit's focus itself. Its key events
// become messages of the window around it; when a handler asks for the default, DeliverRaw sends
// the event back to the widget, and this filter then lets it pass.
class KeyForwarder : public QObject
{
public:
    explicit KeyForwarder(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (g_rawDelivery || (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease))
            return false;
        auto* inner = qobject_cast<QWidget*>(watched);
        CWnd* wnd = inner ? WindowContaining(inner) : nullptr;
        if (!wnd)
            return false;
        return DispatchEvent(wnd, inner, e, RoleKeys, [inner](QEvent* ev) { return DeliverRaw(inner, ev); });
    }
};

} // namespace

void ForwardKeysOf(QWidget* inner)
{
    // The filter is a child of the widget it watches and is deleted with it.
    if (inner)
        inner->installEventFilter(new KeyForwarder(inner));
}

// Types a key message that has no toolkit event behind it by building one. It goes to the focused
// widget if that is inside the window, otherwise to the window's frame, and is delivered raw so
// that it does not come back as another message.
LRESULT SynthesizeKeyInput(CWnd* wnd, UINT message, WPARAM wParam, LPARAM)
{
    QWidget* frame = FrameWidget(wnd);
    if (!frame)
        return 0;
    QWidget* target = frame;
    if (QWidget* focus = QApplication::focusWidget(); focus && frame->isAncestorOf(focus))
        target = focus;
    if (message == WM_CHAR) {
        const auto c = static_cast<unsigned char>(wParam);
        int key = 0;
        Qt::KeyboardModifiers m;
        switch (c) {
        case '\b':
            key = Qt::Key_Backspace;
            break;
        case '\r':
            key = Qt::Key_Return;
            break;
        case '\t':
            key = Qt::Key_Tab;
            break;
        case 0x1B:
            key = Qt::Key_Escape;
            break;
        default:
            // Reverses what Ctrl does to a letter: 3 becomes Ctrl+C. Backspace (8), Tab (9) and
            // Return (13) also lie in this range and are therefore picked out by the cases above.
            if (c >= 1 && c <= 26) { // Ctrl+A .. Ctrl+Z
                key = Qt::Key_A + (c - 1);
                m = Qt::ControlModifier;
            } else if (c >= 'a' && c <= 'z') {
                // The toolkit names a letter key by its capital, so 'a' becomes Key_A while the
                // event's text stays 'a'. Characters from 0x80 up leave the key at 0 and are
                // carried by the text alone.
                key = Qt::Key_A + (c - 'a');
            } else if (c < 0x80) {
                key = c;
            }
            break;
        }
        const QString text(QChar(static_cast<char32_t>(Cp1252ToUnicode(c))));
        QKeyEvent e(QEvent::KeyPress, key, m, text);
        DeliverRaw(target, &e);
        return 0;
    }
    const int key = QtKeyFromVirtualKey(static_cast<UINT>(wParam));
    if (!key)
        return 0;
    // Uses the tracked modifiers, so Shift set through SetKeyDownState beforehand applies to this
    // key.
    QKeyEvent e(message == WM_KEYUP ? QEvent::KeyRelease : QEvent::KeyPress, key, g_modifiers);
    DeliverRaw(target, &e);
    return 0;
}

// ---- The event bridge ----

bool DispatchEvent(CWnd* wnd, QWidget* widget, QEvent* e, unsigned roles, const ToolkitDefault& def)
{
    if (g_rawDelivery)
        return def(e);
    WndState& s = WndAccess::Of(*wnd);
    const auto type = e->type();
    // Comes before the check for destroying, so a posted message still runs in a window that is
    // being destroyed. Only the frame takes it, and the scope makes it the current message for its
    // handler.
    if ((roles & RoleFrame) && type == PostedMessageEvent::EventType()) {
        auto* pm = static_cast<PostedMessageEvent*>(e);
        MarkInputForIdle();
        DispatchScope scope(wnd, pm->Message(), pm->WParam(), pm->LParam());
        WndAccess::WindowProc(*wnd, pm->Message(), pm->WParam(), pm->LParam());
        return true;
    }
    // Once destruction has begun, toolkit events make no more messages; the widget handles them
    // alone.
    if (s.destroying)
        return def(e);
    switch (type) {
    case QEvent::ShowToParent:
        ApplyPendingFont(s);
        break;
    case QEvent::Resize:
    case QEvent::Move:
        if (roles & RoleFrame) {
            // The order counts: the toolkit applies the new geometry, Relayout fits the client
            // area into it, and only then can NotifyGeometry measure the client and send the right
            // WM_SIZE.
            const bool r = def(e);
            if (auto* frame = dynamic_cast<WndFrameWidget*>(widget))
                frame->Relayout();
            // Spontaneous events come from the window system, so a resize made by the program
            // itself sends no WM_SIZING.
            if (e->spontaneous() && widget->isWindow() && type == QEvent::Resize) {
                CRect rect = wnd->GetWindowRect();
                wnd->SendMessage(WM_SIZING, 8 /* bottom-right corner */, reinterpret_cast<LPARAM>(&rect));
            }
            if (CWnd* w = CWnd::FromHandle(s.handle))
                NotifyGeometry(w);
            return r;
        }
        break;
    case QEvent::WindowStateChange:
        if (roles & RoleFrame) {
            const bool r = def(e);
            NotifyGeometry(wnd);
            return r;
        }
        break;
    case QEvent::Show:
        ApplyPendingFont(s);
        // The colours its parent gives a control are asked for as it is shown as well as
        // as it paints: its first paint then draws them rather than changing them, which
        // would paint it all again.
        if (const UINT ctlColor = s.ctlColorMessage) {
            // Copied out first: ApplyCtlColor calls the parent's handler, and s must not be read
            // again if that destroys the window.
            const HWND handle = s.handle;
            ApplyCtlColor(wnd, ctlColor);
            if (!CWnd::FromHandle(handle))
                return true;
        }
        if ((roles & RoleFrame) && widget->isWindow()) {
            // The size limits are set before the toolkit shows the window, so they hold from its
            // first appearance.
            ApplyMinMax(wnd, widget);
            return def(e);
        }
        break;
    case QEvent::Close:
        if (roles & RoleFrame) {
            e->ignore(); // the window closes itself (WM_CLOSE's default destroys it)
            MarkInputForIdle();
            wnd->SendMessage(WM_CLOSE);
            return true;
        }
        break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        // The toolkit sends these events to the child widgets as well; the test for the top-level
        // frame keeps WM_ACTIVATE to one window.
        if ((roles & RoleFrame) && widget->isWindow())
            return DispatchActivation(wnd, e, def);
        break;
    case QEvent::Paint:
        if (roles & RolePaint)
            return DispatchPaint(wnd, widget, static_cast<QPaintEvent*>(e), def);
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (roles & RoleKeys)
            return DispatchKey(wnd, static_cast<QKeyEvent*>(e), def);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (roles & RolePointer)
            return DispatchMouse(wnd, widget, static_cast<QMouseEvent*>(e), def);
        break;
    case QEvent::Wheel:
        if (roles & RolePointer)
            return DispatchWheel(wnd, static_cast<QWheelEvent*>(e), def);
        break;
    case QEvent::ContextMenu:
        if (roles & RolePointer)
            return DispatchContextMenu(wnd, static_cast<QContextMenuEvent*>(e), def);
        break;
    case QEvent::ToolTip:
        if ((roles & RolePointer) && s.toolTips) {
            const QPoint p = static_cast<QHelpEvent*>(e)->pos();
            // The event's position is relative to the widget that received it, while the tool
            // lookup works in client coordinates.
            QPoint clientPoint = widget == s.client ? p : s.client->mapFrom(widget, p);
            ShowToolTipFor(wnd, CPoint(clientPoint.x(), clientPoint.y()));
            return true;
        }
        break;
    default:
        break;
    }
    return def(e);
}

// ---- Painting ----

QPainter* PaintContext::Painter()
{
    // The painter is made on the first request, so a window that draws nothing itself leaves the
    // widget free for the toolkit's painting. After End() a further request makes a new one.
    if (!m_painter && widget) {
        m_painter = new QPainter(widget);
    }
    return m_painter;
}

void PaintContext::End()
{
    // Can be called repeatedly: RunToolkitDefault, DispatchPaint and the destructor may each end
    // the same context, and only the first call finds a painter.
    if (m_painter) {
        m_painter->end();
        delete m_painter;
        m_painter = nullptr;
    }
}

PaintContext::~PaintContext()
{
    End();
}

PaintContext* CurrentPaintContext(const CWnd* wnd)
{
    // Searched from the newest entry, so if a window's paint is nested in another paint of the
    // same window, the inner one finds its own context.
    for (auto it = g_paints.rbegin(); it != g_paints.rend(); ++it) {
        if (it->wnd == wnd)
            return it->context;
    }
    return nullptr;
}

// ---- Geometry ----

void NotifyGeometry(CWnd* wnd)
{
    // Compares the client area with what was last reported and sends WM_MOVE and WM_SIZE only for
    // what changed. The first call sends both, because geometryKnown is still false.
    WndState& s = WndAccess::Of(*wnd);
    QWidget* frame = s.frame;
    QWidget* client = s.client;
    if (!frame || !client || s.destroying)
        return;
    const CRect rc = wnd->GetClientRect();
    QPoint origin;
    // Gives the origin of the client area: in screen coordinates for a top-level window, otherwise
    // in the parent's coordinates. A child at 10, 20 with a two-pixel edge reports 12, 22.
    if (frame->isWindow())
        origin = client->mapToGlobal(QPoint(0, 0));
    else
        origin = frame->pos() + (client == frame ? QPoint() : client->mapTo(frame, QPoint(0, 0)));
    const CPoint pos(origin.x(), origin.y());
    const CSize size = rc.Size();
    const bool moved = !s.geometryKnown || pos != s.reportedPos;
    const bool sized = !s.geometryKnown || size != s.reportedSize;
    // Recorded before the messages go out, so that a handler which moves or resizes the window is
    // compared with the new values. Recording afterwards would overwrite what the nested call had
    // stored.
    s.geometryKnown = true;
    s.reportedPos = pos;
    s.reportedSize = size;
    const HWND h = s.handle;
    if (moved)
        wnd->SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(pos.x), static_cast<WORD>(pos.y)));
    if (sized && (wnd = CWnd::FromHandle(h)) != nullptr) {
        UINT type = SIZE_RESTORED;
        if (frame->isWindow() && frame->isMaximized())
            type = SIZE_MAXIMIZED;
        else if (frame->isWindow() && frame->isMinimized())
            type = SIZE_MINIMIZED;
        wnd->SendMessage(WM_SIZE, type, MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
    }
}

void LayoutFrame(CWnd* wnd)
{
    if (auto* frame = dynamic_cast<WndFrameWidget*>(FrameWidget(wnd)))
        frame->Relayout();
}

int FrameBorderWidth(DWORD style, DWORD exStyle)
{
    // Must agree with paintEvent, which draws one pixel ring for each unit counted here, and is
    // the inset Relayout applies. With all three styles the border is 1 + 2 + 1 = 4 pixels.
    int b = 0;
    if (style & WS_BORDER)
        b += 1;
    if (exStyle & WS_EX_CLIENTEDGE)
        b += 2;
    if (exStyle & WS_EX_STATICEDGE)
        b += 1;
    return b;
}

int ScrollBarSize()
{
    return 16;
}

bool IsBarScrollable(const ScrollBarState& bar)
{
    // The range includes both ends, so 0 to 99 is 100 units. A page of 99 can still scroll by one;
    // a page of 100 shows everything and cannot. A page of 0 means that none was set and the range
    // alone decides. The 64-bit arithmetic keeps max - min from overflowing.
    if (bar.max <= bar.min)
        return false;
    return bar.page == 0 || static_cast<int64_t>(bar.page) <= static_cast<int64_t>(bar.max) - bar.min;
}

void ClampBarPage(ScrollBarState& bar)
{
    // A page can hold at most the whole range: for 0 to 99 a page of 150 becomes 100. A range
    // whose maximum is below its minimum by one or more gets page 0.
    const int64_t range = static_cast<int64_t>(bar.max) - bar.min + 1;
    if (range <= 0)
        bar.page = 0;
    else if (static_cast<int64_t>(bar.page) > range)
        bar.page = static_cast<UINT>(range);
}

int ClampBarPos(const ScrollBarState& bar, int pos)
{
    // The last position is the one where the page ends at the maximum: for 0 to 99 with a page of
    // 10 that is 90, so 95 is cut to 90. The outer max keeps the limit from falling below min,
    // which std::clamp requires.
    const int limit = std::max(bar.min, bar.max - std::max(static_cast<int>(bar.page) - 1, 0));
    return std::clamp(pos, bar.min, limit);
}

namespace {

// The scroll bar at the edge of a plain window. It turns the user's actions into WM_HSCROLL or
// WM_VSCROLL and leaves the position to the window, which answers with SetScrollPos.
class FrameScrollBar : public QScrollBar
{
public:
    FrameScrollBar(Qt::Orientation o, QWidget* parent, int bar) : QScrollBar(o, parent), m_bar(bar)
    {
        // A click on the bar must leave the keyboard with the window being scrolled.
        setFocusPolicy(Qt::NoFocus);
        connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { Action(action); });
        connect(this, &QAbstractSlider::sliderReleased, this, [this] { Released(); });
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Read before the base class ends the drag. After a drag Released() sends SB_ENDSCROLL
        // itself; sending it here as well would report the end twice.
        const bool dragging = isSliderDown();
        QScrollBar::mouseReleaseEvent(e);
        if (!dragging)
            Send(SB_ENDSCROLL, 0);
    }

private:
    CWnd* Window() const { return WindowOfWidget(parentWidget()); }

    // Only the low 16 bits of the position fit into the message: 70000 arrives as 4464. During a
    // drag the full value is in the bar's trackPos.
    void Send(UINT code, int pos)
    {
        if (CWnd* wnd = Window())
            wnd->SendMessage(m_bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                             MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)), 0);
    }

    void Action(int action)
    {
        CWnd* wnd = Window();
        if (!wnd)
            return;
        const HWND h = wnd->GetSafeHwnd();
        // This reference is good only until Send returns, since the handler may destroy the
        // window. The position is therefore fetched afresh from the handle afterwards.
        ScrollBarState& state = WndAccess::Of(*wnd).bars[m_bar];
        const int found = ScrollCodeOfSliderAction(action);
        if (found < 0)
            return;
        const UINT code = static_cast<UINT>(found);
        if (code == SB_THUMBTRACK) {
            // While tracking is set, UpdateFrameScrollBar does not move the thumb, so a handler
            // that calls SetScrollPos cannot pull it from under the mouse.
            state.tracking = true;
            state.trackPos = sliderPosition();
        }
        MarkInputForIdle();
        Send(code, code == SB_THUMBTRACK ? sliderPosition() : state.pos);
        // Only the window moves the thumb (SetScrollPos); a drag follows the mouse.
        if (code != SB_THUMBTRACK && (wnd = CWnd::FromHandle(h)) != nullptr)
            setSliderPosition(WndAccess::Of(*wnd).bars[m_bar].pos);
    }

    void Released()
    {
        CWnd* wnd = Window();
        if (!wnd)
            return;
        const HWND h = wnd->GetSafeHwnd();
        ScrollBarState& state = WndAccess::Of(*wnd).bars[m_bar];
        // Ends a drag in the platform's order: SB_THUMBPOSITION with the final place, then
        // SB_ENDSCROLL. The thumb is then set to the position the window holds, so it springs back
        // if the window did not follow the drag.
        const int pos = state.trackPos;
        Send(SB_THUMBPOSITION, pos);
        if ((wnd = CWnd::FromHandle(h)) == nullptr)
            return;
        WndAccess::Of(*wnd).bars[m_bar].tracking = false;
        Send(SB_ENDSCROLL, 0);
        if ((wnd = CWnd::FromHandle(h)) != nullptr)
            setSliderPosition(WndAccess::Of(*wnd).bars[m_bar].pos);
    }

    int m_bar;
};

} // namespace

void UpdateFrameScrollBar(CWnd* wnd, int bar)
{
    auto* frame = dynamic_cast<WndFrameWidget*>(FrameWidget(wnd));
    if (!frame)
        return;
    const ScrollBarState& state = WndAccess::Of(*wnd).bars[bar];
    // A bar is created only when it is to be shown; a hidden one is updated if it already exists.
    QScrollBar* sb = state.shown ? frame->EnsureBar(bar) : frame->Bar(bar);
    if (sb) {
        // The toolkit's maximum is the last thumb position, the platform's the last unit of the
        // content. A range of 0 to 99 with a page of 10 becomes 0 to 90.
        const int qtMax = std::max(state.min, state.max - std::max(static_cast<int>(state.page) - 1, 0));
        sb->setRange(state.min, qtMax);
        sb->setPageStep(std::max(1, static_cast<int>(state.page)));
        if (!state.tracking)
            sb->setValue(state.pos);
        sb->setEnabled(state.enabled && IsBarScrollable(state));
    }
    frame->Relayout();
}

// ---- Key state, message position ----

UINT VirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad comes first because its keys share the toolkit's codes with the main block: Key_5
    // with the keypad modifier is VK_NUMPAD5, without it '5'. Keypad keys not listed here, such as
    // Enter, go on to the general rules below. 0 means no virtual key.
    if (modifiers & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return VK_NUMPAD0 + static_cast<UINT>(key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk:
            return VK_MULTIPLY;
        case Qt::Key_Plus:
            return VK_ADD;
        case Qt::Key_Minus:
            return VK_SUBTRACT;
        case Qt::Key_Period:
            return VK_DECIMAL;
        case Qt::Key_Slash:
            return VK_DIVIDE;
        default:
            break;
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<UINT>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<UINT>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    for (const auto& entry : kKeys) {
        if (entry.qt == key)
            return entry.vk;
    }
    return 0;
}

int ScrollCodeOfSliderAction(int action)
{
    // One set of codes serves both directions, since the platform gives SB_LINEDOWN and
    // SB_LINERIGHT the same value, and likewise the others. -1 marks an action that sends nothing.
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub:
        return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum:
        return SB_TOP;
    case QAbstractSlider::SliderToMaximum:
        return SB_BOTTOM;
    case QAbstractSlider::SliderMove:
        return SB_THUMBTRACK;
    default:
        return -1;
    }
}

// Digits are settled before the table is searched; there '1' would be found under the exclamation
// mark. Keypad digits give the plain digit key, without the keypad modifier.
int QtKeyFromVirtualKey(UINT vk)
{
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + static_cast<int>(vk - 'A');
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + static_cast<int>(vk - '0');
    if (vk >= VK_F1 && vk <= VK_F24)
        return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return Qt::Key_0 + static_cast<int>(vk - VK_NUMPAD0);
    for (const auto& entry : kKeys) {
        if (entry.vk == vk)
            return entry.qt;
    }
    return 0;
}

void SetKeyDownState(UINT vk, bool down)
{
    if (vk < g_keyDown.size())
        g_keyDown[vk] = down;
    // The modifiers have to follow the key array, because GetKeyState reads Shift, Ctrl and Alt
    // from them.
    const auto set = [down](Qt::KeyboardModifier m) {
        if (down)
            g_modifiers |= m;
        else
            g_modifiers &= ~m;
    };
    if (vk == VK_SHIFT)
        set(Qt::ShiftModifier);
    else if (vk == VK_CONTROL)
        set(Qt::ControlModifier);
    else if (vk == VK_MENU)
        set(Qt::AltModifier);
}

// Keeps the key state right for events that DispatchKey does not see. It only clears keys; presses
// are recorded by DispatchKey or SetKeyDownState.
void NoteKeyAnywhere(const QKeyEvent* k)
{
    g_modifiers = k->modifiers();
    // Some window systems send release and press pairs while a key is held. Such a release does
    // not mean that the key went up.
    if (k->type() != QEvent::KeyRelease || k->isAutoRepeat())
        return;
    const UINT vk = VirtualKeyFromQt(k->key(), k->modifiers());
    if (vk != 0 && vk < g_keyDown.size())
        g_keyDown[vk] = false;
}

void ForgetHeldKeys()
{
    // The mouse buttons stay: every mouse message brings their state.
    for (size_t vk = 0; vk < g_keyDown.size(); ++vk) {
        if (vk != VK_LBUTTON && vk != VK_RBUTTON && vk != VK_MBUTTON)
            g_keyDown[vk] = false;
    }
}

void ClearKeyStates()
{
    g_keyDown.fill(false);
    g_modifiers = {};
    g_buttons = {};
}

short GetKeyState(int virtualKey)
{
    bool down = false;
    switch (virtualKey) {
    case VK_SHIFT:
        down = (g_modifiers & Qt::ShiftModifier) != 0;
        break;
    case VK_CONTROL:
        down = (g_modifiers & Qt::ControlModifier) != 0;
        break;
    case VK_MENU:
        down = (g_modifiers & Qt::AltModifier) != 0;
        break;
    default:
        down = virtualKey >= 0 && virtualKey < 256 && g_keyDown[static_cast<size_t>(virtualKey)];
        break;
    }
    // As a 16-bit value -128 is 0xFF80: bit 15 is set, which makes the result negative, and bit 0,
    // the platform's toggle state, is clear.
    return down ? static_cast<short>(-128) : 0;
}

bool GetCursorPos(CPoint* point)
{
    if (!point)
        return false;
    const QPoint p = QCursor::pos();
    *point = CPoint(p.x(), p.y());
    return true;
}

DWORD GetMessagePos()
{
    // Both words have to be read as signed: on a screen left of the main one, x = -100 is stored
    // as 0xFF9C.
    return MAKELONG(static_cast<WORD>(g_messagePos.x), static_cast<WORD>(g_messagePos.y));
}

DWORD GetMessageTime()
{
    return g_messageTime;
}

// ---- The widgets of plain windows ----

QEvent::Type PostedMessageEvent::EventType()
{
    // Registered with the toolkit on the first call and kept, so every posted event and the test
    // in DispatchEvent use the same type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

WndClientWidget::WndClientWidget(QWidget* parent) : QWidget(parent) {}

bool WndClientWidget::event(QEvent* e)
{
    // With no window object behind the widget there is nobody to send messages to, so the toolkit
    // handles the event alone.
    CWnd* wnd = WindowOfWidget(this);
    if (!wnd)
        return QWidget::event(e);
    return DispatchEvent(wnd, this, e, RoleClient, [this](QEvent* ev) { return QWidget::event(ev); });
}

WndFrameWidget::WndFrameWidget(QWidget* parent) : QWidget(parent), m_client(new WndClientWidget(this)) {}

QScrollBar* WndFrameWidget::EnsureBar(int bar)
{
    // A new bar stays hidden until Relayout has given it a place; otherwise it could appear at the
    // frame's corner for a moment.
    if (!m_bars[bar]) {
        m_bars[bar] = new FrameScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, this, bar);
        m_bars[bar]->hide();
    }
    return m_bars[bar];
}

void WndFrameWidget::SetNonClientTop(QWidget* widget)
{
    m_top = widget;
    if (widget)
        widget->setParent(this);
    Relayout();
}

// Cuts the client area out of the frame: the border first, then the strip at the top, then the
// scroll bars. A frame of 200 by 100 with a client edge and both bars leaves 196 by 96 inside the
// border. The vertical bar goes to x 182 with height 80, the horizontal one to y 82 with width
// 180, and the client gets 180 by 80 at 2, 2.
void WndFrameWidget::Relayout()
{
    CWnd* wnd = WindowOfWidget(this);
    const WndState* s = wnd ? &WndAccess::Of(*wnd) : nullptr;
    const int b = s ? FrameBorderWidth(s->style, s->exStyle) : 0;
    int x = b;
    int y = b;
    // A frame smaller than its borders gives an empty area and not a negative size.
    int w = std::max(0, width() - 2 * b);
    int h = std::max(0, height() - 2 * b);
    // isHidden() asks whether the strip itself was hidden. isVisible() would be false for as long
    // as the frame is not shown, and a layout made before that would leave no room for the strip.
    if (m_top && !m_top->isHidden()) {
        const int th = std::min(h, m_top->sizeHint().height());
        m_top->setGeometry(x, y, w, th);
        y += th;
        h -= th;
    }
    const bool v = s && s->bars[SB_VERT].shown;
    const bool hz = s && s->bars[SB_HORZ].shown;
    const int sz = ScrollBarSize();
    if (v) {
        QScrollBar* sb = EnsureBar(SB_VERT);
        sb->setGeometry(x + std::max(0, w - sz), y, std::min(w, sz), std::max(0, h - (hz ? sz : 0)));
        sb->show();
        w = std::max(0, w - sz);
    } else if (m_bars[SB_VERT]) {
        m_bars[SB_VERT]->hide();
    }
    if (hz) {
        QScrollBar* sb = EnsureBar(SB_HORZ);
        sb->setGeometry(x, y + std::max(0, h - sz), w, std::min(h, sz));
        sb->show();
        h = std::max(0, h - sz);
    } else if (m_bars[SB_HORZ]) {
        m_bars[SB_HORZ]->hide();
    }
    // The square where the two bars meet belongs to neither of them and gets a widget of its own,
    // in the button colour. By this point w and h are already reduced, so x + w and y + h are its
    // top-left corner.
    if (v && hz) {
        if (!m_corner) {
            m_corner = new QWidget(this);
            m_corner->setAutoFillBackground(true);
            m_corner->setBackgroundRole(QPalette::Button);
        }
        m_corner->setGeometry(x + w, y + h, sz, sz);
        m_corner->show();
    } else if (m_corner) {
        m_corner->hide();
    }
    m_client->setGeometry(x, y, w, h);
}

bool WndFrameWidget::event(QEvent* e)
{
    CWnd* wnd = WindowOfWidget(this);
    if (!wnd)
        return QWidget::event(e);
    return DispatchEvent(wnd, this, e, RoleFrame, [this](QEvent* ev) { return QWidget::event(ev); });
}

void WndFrameWidget::paintEvent(QPaintEvent*)
{
    CWnd* wnd = WindowOfWidget(this);
    if (!wnd)
        return;
    const WndState& s = WndAccess::Of(*wnd);
    if (!(s.style & WS_BORDER) && !(s.exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)))
        return;
    QPainter p(this);
    QRect r = rect();
    auto line = [&p](int x1, int y1, int x2, int y2, const QColor& c) {
        p.setPen(c);
        p.drawLine(x1, y1, x2, y2);
    };
    // Draws a ring one pixel wide and shrinks r, so that the next edge lies just inside it. The
    // rings go from the outside in: border, client edge, static edge.
    auto edge = [&](const QColor& topLeft, const QColor& bottomRight) {
        line(r.left(), r.top(), r.right(), r.top(), topLeft);
        line(r.left(), r.top(), r.left(), r.bottom(), topLeft);
        line(r.left(), r.bottom(), r.right(), r.bottom(), bottomRight);
        line(r.right(), r.top(), r.right(), r.bottom(), bottomRight);
        r.adjust(1, 1, -1, -1);
    };
    if (s.style & WS_BORDER)
        edge(Qt::black, Qt::black);
    if (s.exStyle & WS_EX_CLIENTEDGE) {
        edge(QColor(160, 160, 160), QColor(255, 255, 255)); // sunken: shadow above, light below
        edge(QColor(105, 105, 105), QColor(227, 227, 227));
    }
    if (s.exStyle & WS_EX_STATICEDGE)
        edge(QColor(160, 160, 160), QColor(255, 255, 255));
}

// ---- Focus and application hooks ----

namespace {
void (*g_focusObserver)(CWnd* focus) = nullptr;
// The window that had the focus when a menu bar took the keyboard (Alt, or Alt and a
// title's letter), while it holds it.
HWND g_focusBehindMenuBar = nullptr;
bool g_menuBarHasKeyboard = false;
} // namespace

namespace {

// The program's window that holds a widget with the focus. A dialog of the toolkit's own
// (the file, colour and print dialogs) is made over a window of the program, its
// parent, so that it stands in front of it; it is none of the program's windows all the
// same: the program's window is not told it took the focus, as it is not for a message
// box. Told so, a frame passed the focus on to its view, and the toolkit gave that view,
// not the control the user left, the keyboard once the dialog had closed.
CWnd* ProgramWindowWithFocus(const QWidget* widget)
{
    // The test for a window of the program comes before the one for QDialog, so a program window
    // that is itself built on a QDialog is still found.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (CWnd* wnd = WindowOfWidget(w))
            return wnd;
        if (w->isWindow() && qobject_cast<const QDialog*>(w))
            return nullptr;
    }
    return nullptr;
}

} // namespace

CWnd* FocusWindow()
{
    QWidget* focus = QApplication::focusWidget();
    // While a menu bar has the keyboard the window behind it still counts as focused. The result
    // is null if that window has been destroyed meanwhile.
    if (g_menuBarHasKeyboard && qobject_cast<QMenuBar*>(focus))
        return CWnd::FromHandle(g_focusBehindMenuBar);
    return WindowContaining(focus);
}

void OnToolkitFocusChanged(QWidget* oldWidget, QWidget* newWidget)
{
    // The focused control always shows its focus mark, as on the platform: the toolkit's
    // styles draw it only in a window whose focus moved by Tab or a shortcut, and it
    // takes that mark away from the window on any other move (a click, SetFocus, the
    // window's activation).
    if (newWidget)
        newWidget->window()->setAttribute(Qt::WA_KeyboardFocusChange, true);
    ReleaseHeldKeysAfterFocus(newWidget);
    CWnd* from = ProgramWindowWithFocus(oldWidget);
    // A menu bar working by the keyboard takes the toolkit's focus and gives it back when
    // it is done; on the platform the focus stays where it is while a menu is used, so
    // the window with it hears nothing (a field keeps its entry, and its caret).
    if (qobject_cast<QMenuBar*>(newWidget)) {
        // Going from one menu bar straight to another keeps the window remembered first; the menu
        // bar itself must not take its place.
        if (!g_menuBarHasKeyboard) {
            g_menuBarHasKeyboard = true;
            g_focusBehindMenuBar = from ? from->GetSafeHwnd() : nullptr;
        }
        return;
    }
    if (g_menuBarHasKeyboard && qobject_cast<QMenuBar*>(oldWidget)) {
        g_menuBarHasKeyboard = false;
        // The change is treated as starting from the remembered window. If the focus returns to
        // that same window, from equals to and neither loses nor gains the focus as far as its
        // handlers know.
        from = CWnd::FromHandle(g_focusBehindMenuBar);
        g_focusBehindMenuBar = nullptr;
    }
    CWnd* to = ProgramWindowWithFocus(newWidget);
    if (from == to)
        return;
    // Both handles are read before WM_KILLFOCUS, whose handler may destroy either window. The
    // receiving window is looked up again before WM_SETFOCUS, and once more before the observer is
    // told.
    const HWND fromHandle = from ? from->GetSafeHwnd() : nullptr;
    const HWND toHandle = to ? to->GetSafeHwnd() : nullptr;
    MarkInputForIdle();
    if (from && !WndAccess::Of(*from).destroying)
        from->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(toHandle));
    if (CWnd* target = CWnd::FromHandle(toHandle); target && !WndAccess::Of(*target).destroying)
        target->SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(fromHandle));
    if (CWnd* target = CWnd::FromHandle(toHandle); target && g_focusObserver)
        g_focusObserver(target);
}

void SetFocusObserver(void (*observer)(CWnd* focus))
{
    g_focusObserver = observer;
}
