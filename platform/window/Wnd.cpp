/*
 * Carries a Win32-style window class on Qt widgets: a CWnd owns a state with a handle, an outer
 * frame widget and an inner client widget, and two tables lead back to it from handle or widget.
 * CreateEx builds and registers the widgets, sends WM_CREATE, then reports geometry and shows the
 * window. A message runs from SendMessage through WindowProc and OnWndMsg to an On... handler,
 * whose base version goes on through Default to DefWindowProc. Handlers can destroy the window
 * they run for, so code here keeps the HWND and looks it up again before touching the object.
 * DestroyWindow takes a window and its descendants down in fixed phases.
 */
#include "platform/window/Wnd.h"

#include "platform/system/Platform.h"
#include "platform/system/Text.h"
#include "platform/window/Cursor.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ScrollBar.h"
#include "platform/window/ToolTips.h"
#include "platform/window/WndInternal.h"
#include "platform/window/WndWidgets.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <unordered_map>

namespace {

// Live windows by handle. CreateEx and AttachWidget add an entry, SubclassWindow points it at
// another object, DestroyWindow and Detach remove it. The pointers are not owned. Being a local
// static, the table exists from the first call on, whatever the order in which globals are built.
std::unordered_map<HWND, CWnd*>& Windows()
{
    static std::unordered_map<HWND, CWnd*> windows;
    return windows;
}

// Maps widgets back to their windows. A window's frame and client are both keys, so it has two
// entries when they differ and one when they are the same widget. Entries must go before the
// widget does, or a new widget at the same address would be taken for the old window.
std::unordered_map<const QObject*, CWnd*>& Widgets()
{
    static std::unordered_map<const QObject*, CWnd*> widgets;
    return widgets;
}

// Handles count up and are never reused, so a stale handle is simply not a window.
HWND NewHandle()
{
    // The step is added before the value is used, so the first handle is 0x10010 and the next
    // 0x10020. Null stays free to mean "no window".
    static uintptr_t next = 0x10000;
    next += 0x10;
    return reinterpret_cast<HWND>(next);
}

// Kept as a handle rather than a pointer, so that a capture window that has gone resolves to null
// through FromHandle.
HWND g_capture = nullptr;
// Orders activations without a clock. NoteActivation raises it before use, so the first stamp is 1
// and a stamp of 0 can mean "not activated yet".
uint64_t g_activationCounter = 0;

// Class descriptions by name. AfxRegisterWndClass hands out a pointer to a key's characters, so
// this must stay a container whose nodes do not move, and entries must not be erased.
std::map<std::string, WndClassInfo>& Classes()
{
    static std::map<std::string, WndClassInfo> classes;
    return classes;
}

// Gives a copy, which the window then keeps: registering the name again later does not change
// windows that exist. An empty or unknown name gives the default description and is no error, so
// CreateEx does not fail on it.
WndClassInfo LookupClass(const std::string& name)
{
    if (name.empty())
        return {};
    auto it = Classes().find(name);
    return it == Classes().end() ? WndClassInfo{} : it->second;
}

// Pop-ups count as top-level here too: the absence of WS_CHILD is the whole test.
bool IsTopLevelStyle(DWORD style)
{
    return (style & WS_CHILD) == 0;
}

// The children of a window that are windows, topmost first.
std::vector<CWnd*> ChildWindows(const CWnd* parent)
{
    std::vector<CWnd*> out;
    QWidget* client = ClientWidget(parent);
    if (!client)
        return out;
    const auto& kids = client->children();
    // Qt keeps sibling widgets in stacking order with the topmost last, so walking backwards gives
    // the topmost first. Since CreateEx puts a new child below its siblings, this is also the
    // order of creation until someone restacks them, and tab order and GetDlgItem rest on it.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* w = qobject_cast<QWidget*>(*it);
        if (!w || w->isWindow())
            continue;
        CWnd* wnd = WindowOfWidget(w);
        // The widget has to be the window's frame, not merely one registered for it. Windows
        // already marked as going are left out, so searches for children, siblings and dialog
        // items no longer find them.
        if (wnd && FrameWidget(wnd) == w && !WndAccess::Of(*wnd).destroying)
            out.push_back(wnd);
    }
    return out;
}

// Windows owned by wnd (pop-ups and top-level windows whose owner it is).
std::vector<CWnd*> OwnedWindows(const CWnd* wnd)
{
    // Ownership is recorded only in the owned window's state, so the whole table is searched. The
    // result follows the hash table's order and says nothing about stacking or age.
    std::vector<CWnd*> out;
    const HWND h = wnd->GetSafeHwnd();
    for (auto& [handle, w] : Windows()) {
        const WndState& s = WndAccess::Of(*w);
        if (s.owner == h && IsTopLevelStyle(s.style) && !s.destroying)
            out.push_back(w);
    }
    return out;
}

// Lists a window before what is inside it or owned by it. DestroyWindow walks the list forwards
// for WM_DESTROY and backwards to release the widgets, children first. Handles are collected
// because a handler may delete objects while the list is in use.
void CollectDescendants(CWnd* wnd, std::vector<HWND>& out)
{
    out.push_back(wnd->GetSafeHwnd());
    for (CWnd* child : ChildWindows(wnd))
        CollectDescendants(child, out);
    for (CWnd* owned : OwnedWindows(wnd))
        CollectDescendants(owned, out);
}

bool WidgetContainsFocus(QWidget* widget)
{
    QWidget* focus = QApplication::focusWidget();
    // isAncestorOf looks only within one toolkit window, so a focus in a pop-up owned by this
    // window does not count as inside it.
    return focus && widget && (focus == widget || widget->isAncestorOf(focus));
}

// A window that is hidden or destroyed while it (or a window inside it) has the focus
// hands it to its parent rather than wherever the toolkit would send it: the window
// with the focus hears WM_KILLFOCUS, the parent WM_SETFOCUS. A top-level window's
// focus is simply lost.
void PassFocusToParent(CWnd& wnd)
{
    const WndState& s = WndAccess::Of(wnd);
    if (!WidgetContainsFocus(s.frame))
        return;
    // GetParent answers with the owner for a top-level window, hence the test for WS_CHILD: an
    // owner is not handed the focus here.
    CWnd* parent = (s.style & WS_CHILD) ? wnd.GetParent() : nullptr;
    if (parent)
        parent->SetFocus();
    else
        QApplication::focusWidget()->clearFocus();
}

// Adds the size to the corner because QRect's right() and bottom() name the last pixel inside,
// while CRect's edges lie one past it. QRect(10, 20, 30, 40) becomes CRect(10, 20, 40, 60), where
// right() would have given 39.
CRect ToRect(const QRect& r)
{
    return CRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
}

// The client area's top-left corner in screen coordinates.
QPoint ClientOrigin(const CWnd* wnd)
{
    QWidget* client = ClientWidget(wnd);
    // Without a client widget the origin is (0, 0), which makes the coordinate conversions further
    // down leave their points unchanged.
    return client ? client->mapToGlobal(QPoint(0, 0)) : QPoint();
}

// Declared ahead because CreateEx needs it and its definition stands with the scroll bars.
void SetBarVisibility(CWnd* wnd, int bar);

} // namespace

// Defined with the list box (ListBox.cpp).
CListBox* ListBoxOf(CWnd* wnd);

// ---- Widgets and handles ----

bool HasWindowSystem()
{
    // Worked out once, at the first call, and kept for the whole run, so that call has to come
    // after the application object has settled on its platform. A platform other than the two
    // named counts as having a window system.
    static const bool has = [] {
        const QString name = QGuiApplication::platformName();
        return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
    }();
    return has;
}

void RaiseTopLevel(QWidget* window)
{
    if (window && HasWindowSystem())
        window->raise();
}

// A top-level window that a modal dialog keeps from the keyboard and the mouse, as the
// toolkit decides it (the modal dialog in front first): a window-modal dialog blocks
// the windows of its owner's family in the toolkit, an application-modal one every
// window; neither blocks itself or the windows it owns. Such a window is shown and
// given its focus without being activated, so that the dialog keeps the keyboard while
// it runs (the toolkit passes a blocked window no input, and a blocked window made
// active would leave no window to take the keys).
bool IsBlockedByModal(const QWidget* top)
{
    QWidget* const inFront = QApplication::activeModalWidget();
    if (!inFront || !top)
        return false;
    // The dialog in front is judged first, and the first one that gives an answer decides. The
    // rest are added in whatever order the toolkit lists them.
    std::vector<const QWidget*> modals{inFront};
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != inFront && w->isModal() && w->isVisible())
            modals.push_back(w);
    }
    const auto within = [](const QWidget* w, const QWidget* family) {
        for (; w; w = w->parentWidget()) {
            if (w == family)
                return true;
        }
        return false;
    };
    for (const QWidget* modal : modals) {
        // A window that is the dialog, or hangs below it in the widget tree, is free at once;
        // dialogs later in the list are not asked about it.
        if (within(top, modal))
            return false;
        if (modal->windowModality() == Qt::ApplicationModal)
            return true;
        // For a window-modal dialog, any widget ancestor shared by the dialog and the window makes
        // it blocked. With a main window M that is parent to a dialog D and a tool window T, T's
        // chain is T, M and D's owners are M, so T is blocked, and so is M itself.
        for (const QWidget* owner = modal->parentWidget(); owner; owner = owner->parentWidget()) {
            for (const QWidget* w = top; w; w = w->parentWidget()) {
                if (w == owner)
                    return true;
            }
        }
    }
    return false;
}

// True for a window without WS_CHILD that has WS_EX_APPWINDOW. ToolkitTopLevel stops its climb at
// such a window instead of going on to its owner.
bool StandsOnItsOwn(const CWnd* wnd)
{
    return wnd && IsTopLevelStyle(WndAccess::Of(*wnd).style) && (WndAccess::Of(*wnd).exStyle & WS_EX_APPWINDOW);
}

// Climbs from children to parents and from top-level windows to owners until a window stands on
// its own or has nothing above it. For a dialog owned by the main frame it therefore gives the
// main frame, not the dialog. The result can be wnd itself, and is null for a window without a
// handle.
CWnd* ToolkitTopLevel(const CWnd* wnd)
{
    if (!wnd || !wnd->GetSafeHwnd())
        return nullptr;
    const CWnd* top = wnd;
    while (!StandsOnItsOwn(top)) {
        CWnd* up = top->GetParent();
        if (!up)
            break;
        top = up;
    }
    return const_cast<CWnd*>(top);
}

// Unless it is a pop-up without a caption, CreateEx gives such a window no parent widget, so
// nothing in the toolkit keeps it above its owner and it has to be raised by hand. Hidden and
// minimized windows are left as they are.
void RaiseWindowsOfTheirOwn(CWnd* owner)
{
    for (CWnd* owned : OwnedWindows(owner)) {
        QWidget* frame = FrameWidget(owned);
        if (StandsOnItsOwn(owned) && frame && frame->isVisible() && !frame->isMinimized())
            RaiseTopLevel(frame);
    }
}

namespace {
// The window last shown behind a modal dialog, and that dialog: the window takes the
// keyboard once that dialog has gone (a dialog the first one opened leaves it alone).
HWND g_shownBehindModal = nullptr;
HWND g_modalInFront = nullptr;
} // namespace

// Works once for a pair: both handles are cleared, and a second call gives null. Another dialog's
// handle leaves the pair in place. If the window has been destroyed meanwhile, its handle no
// longer resolves and the answer is null as well.
CWnd* TakeWindowShownBehindModal(HWND modal)
{
    if (modal != g_modalInFront)
        return nullptr;
    CWnd* wnd = CWnd::FromHandle(g_shownBehindModal);
    g_shownBehindModal = g_modalInFront = nullptr;
    return wnd;
}

// Gives the keyboard back to the modal dialog in front (also when a window that had it
// goes while the dialog runs: the help opened from the dialog).
void ActivateModal()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        RaiseTopLevel(modal);
        modal->activateWindow();
    }
}

// Unlike OwnedWindows this also returns windows that are being destroyed but still have their
// handle. The order is the hash table's.
std::vector<CWnd*> AllTopLevelWindows()
{
    std::vector<CWnd*> out;
    for (auto& [handle, w] : Windows()) {
        if (IsTopLevelStyle(WndAccess::Of(*w).style))
            out.push_back(w);
    }
    return out;
}

QWidget* FrameWidget(const CWnd* wnd)
{
    return wnd ? WndAccess::Of(*wnd).frame.data() : nullptr;
}
QWidget* ClientWidget(const CWnd* wnd)
{
    return wnd ? WndAccess::Of(*wnd).client.data() : nullptr;
}

// Finds a window only by a widget registered for it, without climbing. The pointer is just
// compared, not followed, which is why a plain QObject will do.
CWnd* WindowOfWidget(const QObject* widget)
{
    auto it = Widgets().find(widget);
    return it == Widgets().end() ? nullptr : it->second;
}

// Climbs the widget tree to the nearest registered widget, so an inner part of a control resolves
// to the control. parentWidget() also leads out of a separate toolkit window to the widget it
// belongs to, so an unregistered pop-up resolves to the window behind it.
CWnd* WindowContaining(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (CWnd* wnd = WindowOfWidget(w))
            return wnd;
    }
    return nullptr;
}

// Replaces an existing entry for the widget. SubclassWindow relies on that to redirect the widgets
// to the new object.
void RegisterWidget(const QWidget* widget, CWnd* wnd)
{
    if (widget)
        Widgets()[widget] = wnd;
}

// A null or unknown widget is simply not found. That matters when frame and client are the same
// widget and it is unregistered twice.
void UnregisterWidget(const QWidget* widget)
{
    Widgets().erase(widget);
}

// Text inside the program is held in code page 1252, one byte per character, and changes to
// Unicode only at the border to Qt. The step through UTF-8 is needed because
// QString::fromStdString expects that encoding.
QString ToQt(const std::string& text)
{
    return QString::fromStdString(Cp1252ToUtf8(text));
}
std::string FromQt(const QString& text)
{
    return Utf8ToCp1252(text.toStdString());
}

// Takes out the ampersands that mark a shortcut letter, keeping one for a doubled pair: "&File"
// gives "File" and "Save && Exit" gives "Save & Exit". A lone ampersand at the end disappears.
std::string StripMnemonics(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&')
                out += '&';
            ++i;
            if (i < text.size() && text[i] != '&')
                out += text[i];
            continue;
        }
        out += text[i];
    }
    return out;
}

// The letter after the first single ampersand, in lower case, or 0 when there is none. Doubled
// ampersands are stepped over as a pair, so "&&A&b" gives 'b' and not 'a'.
char MnemonicOf(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] == '&') {
                ++i;
                continue;
            }
            return ToLower1252(text[i + 1]);
        }
    }
    return 0;
}

// Builds the name from the three arguments, so the same arguments lead to the same class and
// emplace keeps the entry that is there. The pointer returned belongs to the table's key and stays
// good for the program's run, because entries are not erased.
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, COLORREF background)
{
    WndClassInfo info;
    info.style = classStyle;
    info.cursor = cursor;
    info.hasBackground = background != kNoClassBackground;
    info.background = background;
    char name[96];
    std::snprintf(name, sizeof name, "Afx:%x:%p:%x", classStyle, static_cast<void*>(cursor), background);
    auto it = Classes().emplace(name, info).first;
    return it->first.c_str();
}

// Registering a known name replaces its description for windows made from then on. An empty name
// is refused because LookupClass treats it as "no class".
bool RegisterWndClass(const std::string& name, UINT classStyle, HCURSOR cursor, COLORREF background)
{
    if (name.empty())
        return false;
    WndClassInfo info;
    info.style = classStyle;
    info.cursor = cursor;
    info.hasBackground = background != kNoClassBackground;
    info.background = background;
    Classes()[name] = info;
    return true;
}

// ---- Construction ----

const CWnd CWnd::wndTop(1);
const CWnd CWnd::wndBottom(2);
const CWnd CWnd::wndTopMost(3);
const CWnd CWnd::wndNoTopMost(4);

CWnd::CWnd() : m_state(std::make_unique<WndState>())
{
    // The state points back at its object, so whoever moves a state to another object has to set
    // this again, as SubclassWindow does.
    m_state->self = this;
}

// Makes the markers wndTop, wndBottom, wndTopMost and wndNoTopMost. The number is not kept:
// SetWindowPos tells them apart by address. The special flag makes CreateEx, AttachWidget and
// SubclassWindow refuse them, so they do not become real windows.
CWnd::CWnd(int) : CWnd()
{
    m_state->special = true;
}

// By this point the derived part of the object is gone, so WM_DESTROY and PostNcDestroy reach
// CWnd's own versions. A class that needs its handlers to run must have its window destroyed
// before the object is.
CWnd::~CWnd()
{
    if (m_state->handle)
        DestroyWindow();
}

HWND CWnd::GetSafeHwnd() const
{
    return m_state->handle;
}

// Null for a null handle and for one whose window has gone. Since handles are not reused, asking
// again after a call that ran handlers is the way to learn whether the window is still there.
CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    auto it = Windows().find(hwnd);
    return it == Windows().end() ? nullptr : it->second;
}

// Stays true while a window is being destroyed, until DestroyWindow takes its handle out of the
// table.
bool IsWindow(HWND hwnd)
{
    return CWnd::FromHandle(hwnd) != nullptr;
}

bool CWnd::Create(const char* className, const std::string& windowName, DWORD style, const CRect& rect, CWnd* parent,
                  UINT id)
{
    return CreateEx(0, className, windowName, style, rect, parent, id);
}

// A class may change the structure here before it is used; CreateEx reads style, size, parent and
// id from it afterwards. Returning false cancels the creation before the object's state has been
// touched.
bool CWnd::PreCreateWindow(CREATESTRUCT&)
{
    return true;
}

void CWnd::PreSubclassWindow() {}

// Null means a plain window, for which CreateEx makes a frame with a separate client. A control
// class returns its own widget instead.
QWidget* CWnd::CreateControlWidget(QWidget*, const CREATESTRUCT&)
{
    return nullptr;
}

// On false there is no window, and if WM_CREATE was answered with -1 the object itself may have
// been deleted on the way out, so a caller must not assume that it survives a failed call.
bool CWnd::CreateEx(DWORD exStyle, const char* className, const std::string& windowName, DWORD style, const CRect& rect,
                    CWnd* parent, UINT id, void* createParam)
{
    WndState& s = *m_state;
    if (s.special || s.handle || !HasGui())
        return false;
    CREATESTRUCT cs;
    cs.dwExStyle = exStyle;
    cs.className = className ? className : "";
    cs.name = windowName;
    cs.style = style;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = std::max(0, rect.Width());
    cs.cy = std::max(0, rect.Height());
    cs.hwndParent = parent ? parent->GetSafeHwnd() : nullptr;
    cs.id = id;
    cs.lpCreateParams = createParam;
    if (!PreCreateWindow(cs))
        return false;

    // From here the structure counts, not the arguments, as PreCreateWindow may have changed it.
    // The parent is looked up again by handle for the same reason, and a child whose parent is no
    // live window cannot be made.
    const bool child = (cs.style & WS_CHILD) != 0;
    CWnd* parentWnd = FromHandle(cs.hwndParent);
    if (child && !parentWnd)
        return false;

    s.cls = LookupClass(cs.className);
    // These four bits are not stored. GetStyle reads them from the widget and the scroll bar
    // states, so a copy kept here could disagree with what is on the screen.
    s.style = cs.style & ~(WS_VISIBLE | WS_DISABLED | WS_VSCROLL | WS_HSCROLL);
    s.exStyle = cs.dwExStyle;
    s.id = cs.id;
    s.text = cs.name;
    // A child has no owner recorded: GetParent finds its parent through the widget tree. For the
    // other windows this handle is the sole link that GetParent follows.
    s.owner = child ? nullptr : cs.hwndParent;
    s.destroying = false;
    s.geometryKnown = false;

    QWidget* parentWidget = nullptr;
    if (child) {
        parentWidget = ClientWidget(parentWnd);
    } else if (parentWnd && (cs.style & WS_POPUP) && (cs.style & WS_CAPTION) != WS_CAPTION) {
        // A pop-up without a caption (a calendar, a menu, a tip) stands over the window
        // its owner is in, a dialog as well as the main frame: the window system keeps it
        // above that window, and a modal dialog does not block its own pop-ups.
        CWnd* ownerWindow = parentWnd;
        while ((WndAccess::Of(*ownerWindow).style & WS_CHILD) && ownerWindow->GetParent())
            ownerWindow = ownerWindow->GetParent();
        parentWidget = FrameWidget(ownerWindow);
    } else if (parentWnd && !(cs.dwExStyle & WS_EX_APPWINDOW)) {
        parentWidget = FrameWidget(ToolkitTopLevel(parentWnd));
    }

    // A top-level control is first made without a parent widget. It gets the parent further down
    // together with its window flags, since setting the parent alone would turn it into an
    // embedded widget.
    QWidget* control = CreateControlWidget(child ? parentWidget : nullptr, cs);
    if (control) {
        s.isControl = true;
        s.frame = control;
        auto* area = qobject_cast<QAbstractScrollArea*>(control);
        // In a scrolling control the viewport is the client, so client coordinates and child
        // windows relate to the area inside the edge and the scroll bars.
        s.client = area ? area->viewport() : control;
    } else {
        s.isControl = false;
        auto* frame = new WndFrameWidget(child ? parentWidget : nullptr);
        s.frame = frame;
        s.client = frame->Client();
    }
    QWidget* frame = s.frame;
    if (!child) {
        Qt::WindowFlags flags;
        // WS_CAPTION is made of two bits, one of them WS_BORDER, so the whole mask is compared. A
        // plain test for a non-zero result would take a window with just a border for one with a
        // title bar.
        if ((cs.style & WS_POPUP) && (cs.style & WS_CAPTION) == WS_CAPTION)
            flags = Qt::Dialog; // a pop-up with a title bar is a dialog
        else if (cs.style & WS_POPUP)
            flags = Qt::Tool | Qt::FramelessWindowHint;
        else
            flags = Qt::Window | ((cs.style & WS_CAPTION) == WS_CAPTION ? Qt::WindowFlags() : Qt::FramelessWindowHint);
        if (cs.dwExStyle & WS_EX_TOPMOST)
            flags |= Qt::WindowStaysOnTopHint;
        // A window that never takes the keyboard keeps it from a click too: the window
        // system leaves the keys with the window that had them.
        if (cs.dwExStyle & WS_EX_NOACTIVATE)
            flags |= Qt::WindowDoesNotAcceptFocus;
        frame->setParent(parentWidget, flags);
        frame->setWindowTitle(ToQt(cs.name));
        if (cs.dwExStyle & WS_EX_NOACTIVATE)
            frame->setAttribute(Qt::WA_ShowWithoutActivating, true);
        // A window of its own that has an owner goes with it: closing it last never
        // ends the program.
        if ((cs.dwExStyle & WS_EX_APPWINDOW) && parentWnd)
            frame->setAttribute(Qt::WA_QuitOnClose, false);
    }

    EnsureApplicationHooks();
    // The window enters the tables before anything below can raise a message: SendMessage does
    // nothing without a handle, and widget events find the window through these entries.
    s.handle = NewHandle();
    Windows()[s.handle] = this;
    RegisterWidget(s.frame, this);
    RegisterWidget(s.client, this);

    // Without tracking, Qt reports mouse moves only while a button is down, and WM_MOUSEMOVE would
    // be missing in between.
    s.client->setMouseTracking(true);
    // Keeps Qt from moving the focus to a plain window by a click or the Tab key. SetFocus can
    // still give it the focus, as the policy does not bind a direct request.
    if (!s.isControl)
        s.client->setFocusPolicy(Qt::NoFocus);
    if (child) {
        frame->lower(); // below its older siblings: the first child created is the topmost
        // A child made without WS_VISIBLE stays hidden until it is shown: Qt would show
        // it with its parent when the parent is not yet visible.
        if (!(cs.style & WS_VISIBLE))
            frame->hide();
    }
    if (cs.style & WS_DISABLED)
        frame->setEnabled(false);
    // The states are reset because the same object may have had a window before. A control draws
    // its own bars, so the frame's bars are set up only for plain windows.
    for (int bar : {SB_HORZ, SB_VERT}) {
        s.bars[bar] = ScrollBarState{};
        s.bars[bar].shown = (cs.style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
        if (!s.isControl)
            SetBarVisibility(this, bar);
    }
    ApplyCursor(s.client, s.cls.cursor);

    if (child) {
        QRect target(cs.x, cs.y, cs.cx, cs.cy);
        if (s.geometryFilter)
            target = s.geometryFilter(target);
        frame->setGeometry(target);
    } else {
        frame->resize(std::max(cs.cx, 0), std::max(cs.cy, 0));
        frame->move(cs.x, cs.y);
    }
    LayoutFrame(this);

    // Kept in a local because the WM_CREATE handler may destroy the window or delete this object,
    // after which s cannot be read. The frame is sized and laid out before the message, so
    // OnCreate already sees the real client area.
    const HWND handle = s.handle;
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(); // may delete this
        return false;
    }
    // OnCreate can also have destroyed the window without answering -1.
    if (!IsWindow(handle))
        return false;
    NotifyGeometry(this);
    if (cs.style & WS_VISIBLE)
        ShowWindow((cs.dwExStyle & WS_EX_NOACTIVATE) ? SW_SHOWNOACTIVATE : SW_SHOW);
    return IsWindow(handle);
}

// Makes a window out of a widget that already exists, with the widget serving as both frame and
// client. There is no WM_CREATE and no change of parent or size. The parent argument is only
// required to be there: GetParent later goes by where the widget sits, so it has to be inside that
// parent already.
bool AttachWidget(CWnd& wnd, QWidget* widget, CWnd* parent, UINT id, DWORD style)
{
    WndState& s = WndAccess::Of(wnd);
    if (s.handle || s.special || !widget || !parent)
        return false;
    EnsureApplicationHooks();
    s.style = (style | WS_CHILD) & ~(WS_VISIBLE | WS_DISABLED | WS_VSCROLL | WS_HSCROLL);
    s.id = id;
    s.isControl = true;
    s.frame = widget;
    s.client = widget;
    s.handle = NewHandle();
    Windows()[s.handle] = &wnd;
    RegisterWidget(widget, &wnd);
    widget->setMouseTracking(true);
    s.geometryKnown = false;
    return true;
}

// False when there is no window or it is already on its way out. The phases are: pass the focus
// on, mark all windows concerned, send WM_DESTROY from the outside in, release widgets from the
// inside out, and delete the frame later. The object may be gone when this returns.
bool CWnd::DestroyWindow()
{
    if (!m_state->handle || m_state->destroying)
        return false;
    // The focus leaves as it does when the window is hidden: the window with it hears
    // WM_KILLFOCUS and the parent gets it (a field can save what was typed).
    const HWND self = m_state->handle;
    PassFocusToParent(*this);
    if (!IsWindow(self))
        return true; // gone while the focus moved
    WndState& s = *m_state;
    if (s.destroying)
        return false;
    // The list is fixed at this point, before the first WM_DESTROY. Later steps look each handle
    // up again, so a window that a handler removes early is passed over.
    std::vector<HWND> order;
    CollectDescendants(this, order);

    QPointer<QWidget> frame = s.frame;
    // Has to be read while the frame is still shown and active. A modal dialog is left out because
    // the keyboard goes back to a dialog in front, not on account of that dialog's own end.
    const bool hadKeyboard = frame && frame->isWindow() && frame->isActiveWindow() && !frame->isModal();
    for (HWND h : order) {
        if (CWnd* w = FromHandle(h)) {
            WndState& ws = WndAccess::Of(*w);
            // All windows are marked before the first WM_DESTROY is sent, so that a handler that
            // calls DestroyWindow on one of them gets false instead of starting a second teardown.
            ws.destroying = true;
            if (ws.modal) { // a modal loop of a window that goes ends with -1
                ws.modal->ended = true;
                ws.modal->loop.exit(-1);
                ws.modal = nullptr;
            }
            // Done while the window still has its handle, as WM_CAPTURECHANGED could not reach it
            // afterwards.
            if (g_capture == h)
                ReleaseCapture();
            KillAllTimers(h);
        }
    }
    // A focus a handler put back inside leaves without messages to windows that are going.
    if (WidgetContainsFocus(frame))
        QApplication::focusWidget()->clearFocus();
    // WM_DESTROY: the window first, then its descendants.
    for (HWND h : order) {
        if (CWnd* w = FromHandle(h))
            w->SendMessage(WM_DESTROY);
    }
    // Then every window lets go of its widgets, children first, and hears PostNcDestroy.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        CWnd* w = FromHandle(*it);
        if (!w)
            continue;
        WndState& ws = WndAccess::Of(*w);
        // The tables and the state are cleared before PostNcDestroy. An object that deletes itself
        // there then has no handle, so its destructor does not destroy again, and one that stays
        // can be created anew.
        UnregisterWidget(ws.frame);
        UnregisterWidget(ws.client);
        Windows().erase(ws.handle);
        ws.handle = nullptr;
        ws.frame = nullptr;
        ws.client = nullptr;
        ws.destroying = false;
        ws.geometryKnown = false;
        ws.reflected.clear();
        w->PostNcDestroy(); // may delete w (and this)
    }
    // Only locals are used from here on, since this object may have been deleted. Qt deletes the
    // child widgets along with the frame, and the guarded pointer is null if the frame went
    // earlier.
    if (frame) {
        frame->hide();
        frame->deleteLater(); // its events may still be on the stack
    }
    if (hadKeyboard)
        ActivateModal();
    return true;
}

void CWnd::PostNcDestroy() {}

// Separates object and handle without WM_DESTROY or PostNcDestroy. The widget is hidden, not
// deleted. The handle returned has left the table, so FromHandle does not find it any more.
HWND CWnd::Detach()
{
    WndState& s = *m_state;
    const HWND h = s.handle;
    if (!h)
        return nullptr;
    KillAllTimers(h);
    if (g_capture == h)
        ReleaseCapture();
    UnregisterWidget(s.frame);
    UnregisterWidget(s.client);
    Windows().erase(h);
    if (s.frame)
        s.frame->hide();
    s.handle = nullptr;
    s.frame = nullptr;
    s.client = nullptr;
    return h;
}

// Lets this object take over a window that another object holds, as a dialog does with controls it
// has already created. This object must not have a window yet. Widgets and handle stay the same,
// so handles kept elsewhere now lead to this object.
bool CWnd::SubclassWindow(HWND hwnd)
{
    CWnd* old = FromHandle(hwnd);
    if (!old || old == this || m_state->handle || m_state->special)
        return false;
    // Both objects must name the same control family, such as "TreeView" for the tree, because a
    // control class works on the kind of widget it would have made itself.
    if (std::strcmp(WndAccess::Family(*old), ControlFamily()) != 0)
        return false;
    // The window's whole state moves over; the former object keeps this one's empty state.
    std::swap(m_state, old->m_state);
    // The swap also moved the pointers back to the owners, so both are set right before any lookup
    // or message. PreSubclassWindow comes last, when whatever it stores goes into the window's own
    // state.
    m_state->self = this;
    old->m_state->self = old;
    Windows()[m_state->handle] = this;
    RegisterWidget(m_state->frame, this);
    RegisterWidget(m_state->client, this);
    PreSubclassWindow();
    return true;
}

bool CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    CWnd* item = parent ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
    return item && SubclassWindow(item->GetSafeHwnd());
}

// ---- Messages ----

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_state->handle)
        return 0;
    // The scope stands around the whole of WindowProc because Default and GetCurrentMessage take
    // the message from the current dispatch frame. With nested messages they see the innermost
    // one.
    DispatchScope scope(this, message, wParam, lParam);
    return WindowProc(message, wParam, lParam);
}

bool CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_state->handle, message, wParam, lParam);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandle(hwnd);
    return wnd ? wnd->SendMessage(message, wParam, lParam) : 0;
}

// The event goes to the frame widget and belongs to Qt's queue from then on, so it is made with
// new and not deleted here. It is handled after this returns: a pointer in wParam or lParam has to
// stay good until then. If the widget is deleted first, Qt drops the event.
bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandle(hwnd);
    if (!wnd)
        return false;
    QWidget* target = FrameWidget(wnd);
    if (!target)
        return false;
    QCoreApplication::postEvent(target, new PostedMessageEvent(message, wParam, lParam));
    return true;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, bool deep)
{
    // Handles are gathered first because a handler may destroy siblings still to come. For the
    // same reason a child is looked up again before its own children are visited. Owned pop-ups
    // are not descendants in this sense.
    std::vector<HWND> children;
    for (CWnd* child : ChildWindows(this))
        children.push_back(child->GetSafeHwnd());
    for (HWND h : children) {
        CWnd* child = FromHandle(h);
        if (!child)
            continue;
        child->SendMessage(message, wParam, lParam);
        if (deep && (child = FromHandle(h)) != nullptr)
            child->SendMessageToDescendants(message, wParam, lParam, true);
    }
}

const MSG* CWnd::GetCurrentMessage()
{
    const DispatchFrame* f = CurrentDispatchFrame();
    return f ? &f->msg : nullptr;
}

// False means the message is not used up and goes on to its window. An override that does not call
// this version loses the passing on of input to the tool tips.
bool CWnd::PreTranslateMessage(MSG* msg)
{
    RelayToolTipInput(this, *msg);
    return false;
}

// The message maps come first, and DefWindowProc is reached from here only for what OnWndMsg
// declines. An override that wants the usual handling has to call this version.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

// Runs the default for the message being dispatched, with its original parameters: arguments that
// a handler changed before calling its base version have no effect. If the current message belongs
// to another window, as when a handler is called directly, the result is 0.
LRESULT CWnd::Default()
{
    const DispatchFrame* f = CurrentDispatchFrame();
    if (!f || f->wnd != this)
        return 0;
    return DefWindowProc(f->msg.message, f->msg.wParam, f->msg.lParam);
}

bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    // The macros keep the sign, which matters for points left of or above the origin: a low word
    // of 0xFFFB gives x = -5, where LOWORD would give 65531.
    auto point = [lParam] { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); };
    // A window named in a message may have gone by now, or be none at all; the handler then gets a
    // null pointer.
    auto wnd = [](uintptr_t h) { return FromHandle(reinterpret_cast<HWND>(h)); };
    switch (message) {
    case WM_COMMAND:
        if (!OnCommand(wParam, lParam))
            return false;
        *result = 1;
        return true;
    case WM_NOTIFY:
        return OnNotify(wParam, lParam, result);
    case WM_CREATE:
        *result = OnCreate(reinterpret_cast<CREATESTRUCT*>(lParam));
        return true;
    case WM_DESTROY:
        OnDestroy();
        return true;
    case WM_SIZE:
        OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_SIZING:
        OnSizing(static_cast<UINT>(wParam), reinterpret_cast<CRect*>(lParam));
        *result = 1;
        return true;
    case WM_MOVE:
        OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return true;
    case WM_SHOWWINDOW:
        OnShowWindow(wParam != 0, static_cast<UINT>(lParam));
        return true;
    case WM_PAINT:
        OnPaint();
        return true;
    case WM_ERASEBKGND:
        *result = OnEraseBkgnd(reinterpret_cast<CDC*>(wParam));
        return true;
    case WM_SETFOCUS:
        OnSetFocus(wnd(wParam));
        return true;
    case WM_KILLFOCUS:
        OnKillFocus(wnd(wParam));
        return true;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_KEYUP:
        OnKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_CHAR:
        OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_SYSKEYDOWN:
        OnSysKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_SYSKEYUP:
        OnSysKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_SYSCHAR:
        OnSysChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_LBUTTONDOWN:
        OnLButtonDown(static_cast<UINT>(wParam), point());
        return true;
    case WM_LBUTTONUP:
        OnLButtonUp(static_cast<UINT>(wParam), point());
        return true;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(static_cast<UINT>(wParam), point());
        return true;
    case WM_RBUTTONDOWN:
        OnRButtonDown(static_cast<UINT>(wParam), point());
        return true;
    case WM_RBUTTONUP:
        OnRButtonUp(static_cast<UINT>(wParam), point());
        return true;
    case WM_RBUTTONDBLCLK:
        OnRButtonDblClk(static_cast<UINT>(wParam), point());
        return true;
    case WM_MBUTTONDOWN:
        OnMButtonDown(static_cast<UINT>(wParam), point());
        return true;
    case WM_MBUTTONUP:
        OnMButtonUp(static_cast<UINT>(wParam), point());
        return true;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(wParam), point());
        return true;
    case WM_MOUSEWHEEL:
        *result = OnMouseWheel(LOWORD(wParam), GET_WHEEL_DELTA_WPARAM(wParam), point());
        return true;
    case WM_MOUSEACTIVATE:
        *result = OnMouseActivate(wnd(wParam), LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_SETCURSOR:
        *result = OnSetCursor(wnd(wParam), LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_CONTEXTMENU:
        OnContextMenu(wnd(wParam), point());
        return true;
    case WM_TIMER:
        OnTimer(wParam);
        return true;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        // lParam is null for a window's own scroll bars, so the handler gets a null bar. A
        // non-null bar means a separate scroll bar control sent the message.
        auto* bar = dynamic_cast<CScrollBar*>(wnd(static_cast<uintptr_t>(lParam)));
        if (message == WM_HSCROLL)
            OnHScroll(LOWORD(wParam), HIWORD(wParam), bar);
        else
            OnVScroll(LOWORD(wParam), HIWORD(wParam), bar);
        return true;
    }
    case WM_CLOSE:
        OnClose();
        return true;
    case WM_ACTIVATE:
        OnActivate(LOWORD(wParam), wnd(static_cast<uintptr_t>(lParam)), HIWORD(wParam) != 0);
        return true;
    case WM_ACTIVATEAPP:
        OnActivateApp(wParam != 0, static_cast<DWORD>(lParam));
        return true;
    case WM_GETDLGCODE:
        *result = OnGetDlgCode();
        return true;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        return true;
    case WM_CAPTURECHANGED:
        OnCaptureChanged(wnd(static_cast<uintptr_t>(lParam)));
        return true;
    case WM_ENABLE:
        OnEnable(wParam != 0);
        return true;
    case WM_DRAWITEM:
        OnDrawItem(static_cast<int>(wParam), reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        *result = 1;
        return true;
    case WM_MEASUREITEM:
        OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        *result = 1;
        return true;
    case WM_VKEYTOITEM:
        *result = OnVKeyToItem(LOWORD(wParam), ListBoxOf(wnd(static_cast<uintptr_t>(lParam))), HIWORD(wParam));
        return true;
    // The seven messages have consecutive numbers in the order of the control kinds, so the
    // difference to the first is the kind passed on: 1 for an edit field, up to 6 for static text.
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        *result = reinterpret_cast<LRESULT>(OnCtlColor(
            reinterpret_cast<CDC*>(wParam), wnd(static_cast<uintptr_t>(lParam)), message - WM_CTLCOLORMSGBOX));
        return true;
    case WM_QUERYENDSESSION:
        *result = OnQueryEndSession();
        return true;
    case WM_ENDSESSION:
        OnEndSession(wParam != 0);
        return true;
    default:
        return false;
    }
}

// ---- Commands and notifications ----

bool CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the command or control id and the high word the notification code. A null
    // lParam means a menu or an accelerator, otherwise it is the control's handle.
    const UINT id = LOWORD(wParam);
    int code = HIWORD(wParam);
    const HWND control = reinterpret_cast<HWND>(lParam);
    if (!control) {
        if (id == 0)
            return false;
        // A command that its update handler has disabled does not run (the item may
        // have been disabled since the menu or accelerator was used).
        CCmdUI state;
        // The update handler is asked through the same route the command would take. If it
        // switches the item off, the command counts as handled, so that nobody further along runs
        // it.
        state.m_nID = id;
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.m_enabled)
            return true;
        code = CN_COMMAND;
    } else {
        // The control may answer its own notification before the parent's handlers see it. This
        // comes before the test for id 0, so a control without an id can still do so. The
        // comparison with this keeps a window from reflecting to itself.
        if (CWnd* child = FromHandle(control)) {
            LRESULT ignored = 0;
            if (child != this && WndAccess::OnChildNotify(*child, WM_COMMAND, wParam, lParam, &ignored))
                return true;
        }
        if (id == 0)
            return false;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

bool CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr)
        return false;
    if (CWnd* child = FromHandle(hdr->hwndFrom)) {
        if (child != this && WndAccess::OnChildNotify(*child, WM_NOTIFY, hdr->idFrom, lParam, result))
            return true;
    }
    // The header and the place for the result travel together through OnCmdMsg's single extra
    // pointer. Both belong to the sender and are good only during the call.
    NotifyExtra extra{hdr, result};
    return OnCmdMsg(static_cast<UINT>(hdr->idFrom), NotifyCode(hdr->code), &extra, nullptr);
}

// Looks for a handler the control registered for its own notification. The first match decides:
// true ends the matter, false lets the parent go on. Commands and notify codes share one list, and
// the notify flag keeps equal numbers apart. Other reflected messages get false unless a control
// class overrides this.
bool CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    WndState& s = *m_state;
    if (message == WM_COMMAND) {
        const UINT code = HIWORD(wParam);
        for (auto& r : s.reflected) {
            if (!r.notify && r.code == code)
                return r.run(nullptr, result);
        }
        return false;
    }
    if (message == WM_NOTIFY) {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        for (auto& r : s.reflected) {
            if (r.notify && hdr && r.code == hdr->code)
                return r.run(hdr, result);
        }
        return false;
    }
    return false;
}

void CWnd::MapReflectedControl(UINT code, std::function<bool()> handler)
{
    m_state->reflected.push_back({false, code, [h = std::move(handler)](NMHDR*, LRESULT*) { return h(); }});
}

// The sender may have passed no place for a result, so the handler is given a local one and can
// write to it without checking.
void CWnd::MapReflectedNotify(UINT nmCode, std::function<bool(NMHDR&, LRESULT&)> handler)
{
    m_state->reflected.push_back({true, nmCode, [h = std::move(handler)](NMHDR* hdr, LRESULT* r) {
                                      LRESULT ignored = 0;
                                      return h(*hdr, r ? *r : ignored);
                                  }});
}

// Packs id and code into one parameter of two 16-bit halves: id 1001 (0x3E9) with code 2 travels
// as 0x203E9. Bits of either beyond 16 are lost. The parent's answer comes back directly, or 0
// without a parent.
LRESULT CWnd::NotifyParent(UINT code)
{
    CWnd* parent = GetParent();
    if (!parent)
        return 0;
    return parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), static_cast<WORD>(code)),
                               reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

// Fills in the sender; the caller has set the code. The header has to be the first member of a
// larger structure such as NMTREEVIEW, since the receiver casts the pointer back to that type. The
// call is synchronous, so a structure on the stack will do.
LRESULT CWnd::NotifyParent(NMHDR& hdr)
{
    hdr.hwndFrom = GetSafeHwnd();
    hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    CWnd* parent = GetParent();
    if (!parent)
        return 0;
    return parent->SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

// ---- Default handling ----

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT toolkitResult = 0;
    // The toolkit's own handling is tried first. The cases below serve the messages it does not
    // take.
    if (RunToolkitDefault(this, message, wParam, lParam, &toolkitResult))
        return toolkitResult;
    WndState& s = *m_state;
    switch (message) {
    // Closing ends in destruction by default, so a handler that wants to keep the window open must
    // not call Default.
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_SETTEXT:
        s.text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (s.frame && IsTopLevelStyle(s.style))
            s.frame->setWindowTitle(ToQt(s.text));
        return 1;
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(s.text.size());
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam)
            return 0;
        // wParam is the size of the buffer with its terminator. "Hello" with a size of 4 is cut to
        // "Hel", and the answer is 3, the characters copied without the terminator.
        const size_t n = std::min<size_t>(s.text.size(), wParam - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), s.text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_SETREDRAW:
        // Remembered because UpdateWindow must not force painting meanwhile. When updates are
        // switched on again, Qt schedules a repaint of the widget by itself.
        s.redrawOff = wParam == 0;
        if (s.client)
            s.client->setUpdatesEnabled(wParam != 0);
        return 0;
    case WM_SETFONT:
        ApplyFont(this, reinterpret_cast<CFont*>(wParam), lParam != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_NEXTDLGCTL: {
        CWnd* target = nullptr;
        // With a non-zero low word in lParam, wParam is the handle of the control to go to.
        // Otherwise wParam tells the direction, non-zero meaning backwards.
        if (LOWORD(lParam)) {
            target = FromHandle(reinterpret_cast<HWND>(wParam));
        } else {
            CWnd* focus = GetFocus();
            CWnd* ctl = focus;
            // A focus outside this window gives no starting point, and the search then begins at
            // one end of the tab order.
            while (ctl && ctl->GetParent() != this && !IsChild(ctl))
                ctl = nullptr;
            target = GetNextDlgTabItem(ctl, wParam != 0);
        }
        if (target) {
            target->SetFocus();
            // A control that says it has a selection, such as an edit field, gets its whole text
            // selected on arrival, so that typing replaces it.
            if (target->SendMessage(WM_GETDLGCODE) & DLGC_HASSETSEL)
                target->SendMessage(EM_SETSEL, 0, -1);
        }
        return 0;
    }
    case WM_SETCURSOR: {
        // The question climbs to the outermost parent before anyone acts, and a non-zero answer
        // there ends it. Otherwise the windows set their class cursors on the way back down, so
        // the innermost one comes last and its cursor stays.
        CWnd* parent = (s.style & WS_CHILD) ? GetParent() : nullptr;
        if (parent && parent->SendMessage(WM_SETCURSOR, wParam, lParam))
            return 1;
        if (static_cast<short>(LOWORD(lParam)) == HTCLIENT)
            ::SetCursor(s.cls.cursor ? s.cls.cursor : LoadStandardCursor(IDC_ARROW));
        return 0;
    }
    case WM_MOUSEACTIVATE: {
        CWnd* parent = (s.style & WS_CHILD) ? GetParent() : nullptr;
        // A parent can refuse or change the activation for its children with a non-zero answer. A
        // window without a parent to ask activates.
        if (parent) {
            if (LRESULT r = parent->SendMessage(WM_MOUSEACTIVATE, wParam, lParam))
                return r;
        }
        return MA_ACTIVATE;
    }
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU: {
        // Climbs from child to parent until someone handles it and ends at the first window
        // without WS_CHILD: an owner is not asked.
        CWnd* parent = (s.style & WS_CHILD) ? GetParent() : nullptr;
        return parent ? parent->SendMessage(message, wParam, lParam) : 0;
    }
    case WM_ERASEBKGND:
        return EraseWithClassBackground(this) ? 1 : 0;
    case WM_STYLECHANGED:
        if (auto* area = qobject_cast<QAbstractScrollArea*>(s.frame.data()); area && s.isControl) {
            // A list or tree gains or loses its sunken edge (ModifyStyleEx(0, WS_EX_CLIENTEDGE)).
            const bool framed = (s.style & WS_BORDER) || (s.exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
            area->setFrameShape(framed ? QFrame::StyledPanel : QFrame::NoFrame);
        }
        LayoutFrame(this);
        if (CWnd* self = FromHandle(s.handle))
            NotifyGeometry(self);
        return 0;
    case WM_GETMINMAXINFO:
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        return s.isControl ? SynthesizeKeyInput(this, message, wParam, lParam) : 0;
    case WM_QUERYENDSESSION:
        return 1;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        // The control may answer for itself (reflection); else its own look.
        CWnd* child = FromHandle(reinterpret_cast<HWND>(lParam));
        LRESULT r = 0;
        if (child && child != this && WndAccess::OnChildNotify(*child, message, wParam, lParam, &r))
            return r;
        return 0;
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM: {
        // Owner drawing is the item's business: reflect it to the control.
        const HWND item = message == WM_DRAWITEM ? reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;
        // The structure for measuring names no window, so the control is found by the id in
        // wParam. When drawing, the item's own handle is used.
        CWnd* child = item ? FromHandle(item) : GetDlgItem(static_cast<int>(wParam));
        LRESULT r = 0;
        if (child && child != this && WndAccess::OnChildNotify(*child, message, wParam, lParam, &r))
            return 1;
        return 0;
    }
    default:
        return 0;
    }
}

// The handlers from here to OnEndSession, apart from OnVKeyToItem, just run Default. They leave
// their parameters unnamed because Default takes the original ones from the dispatch frame.
int CWnd::OnCreate(CREATESTRUCT*)
{
    return static_cast<int>(Default());
}
void CWnd::OnDestroy()
{
    Default();
}
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
void CWnd::OnSizing(UINT, CRect*)
{
    Default();
}
void CWnd::OnMove(int, int)
{
    Default();
}
void CWnd::OnShowWindow(bool, UINT)
{
    Default();
}
void CWnd::OnPaint()
{
    Default();
}
bool CWnd::OnEraseBkgnd(CDC*)
{
    return Default() != 0;
}
void CWnd::OnSetFocus(CWnd*)
{
    Default();
}
void CWnd::OnKillFocus(CWnd*)
{
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysChar(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}
bool CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return Default() != 0;
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT)
{
    return static_cast<int>(Default());
}
bool CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return Default() != 0;
}
void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}
void CWnd::OnTimer(UINT_PTR)
{
    Default();
}
void CWnd::OnHScroll(UINT, UINT, CScrollBar*)
{
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*)
{
    Default();
}
void CWnd::OnClose()
{
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, bool)
{
    Default();
}
void CWnd::OnActivateApp(bool, DWORD)
{
    Default();
}
UINT CWnd::OnGetDlgCode()
{
    return static_cast<UINT>(Default());
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*)
{
    Default();
}
void CWnd::OnCaptureChanged(CWnd*)
{
    Default();
}
void CWnd::OnEnable(bool)
{
    Default();
}
void CWnd::OnDrawItem(int, DRAWITEMSTRUCT*)
{
    Default();
}
void CWnd::OnMeasureItem(int, MEASUREITEMSTRUCT*)
{
    Default();
}
// In the Win32 convention -1 leaves the key to the list box's own handling.
int CWnd::OnVKeyToItem(UINT, CListBox*, UINT)
{
    return -1;
}
bool CWnd::OnQueryEndSession()
{
    return Default() != 0;
}
void CWnd::OnEndSession(bool)
{
    Default();
}

// ---- Family ----

CWnd* CWnd::GetParent() const
{
    const WndState& s = *m_state;
    if (!s.frame)
        return nullptr;
    // A child's parent is found by climbing the widget tree, so widgets in between that belong to
    // no window are skipped and a moved widget needs no bookkeeping. A top-level window answers
    // with its owner.
    if (s.style & WS_CHILD)
        return WindowContaining(s.frame->parentWidget());
    return FromHandle(s.owner);
}

CWnd* CWnd::SetParent(CWnd* newParent)
{
    WndState& s = *m_state;
    // Gives back the parent it had, or null when nothing could be changed. A child really moves to
    // another client widget, while for a top-level window only the recorded owner changes and its
    // widget stays where it is.
    CWnd* old = GetParent();
    if (!s.frame)
        return nullptr;
    if (s.style & WS_CHILD) {
        QWidget* client = ClientWidget(newParent);
        if (!client)
            return nullptr;
        // Qt hides a widget when its parent changes, so the state is noted and restored. isHidden
        // tells whether the window itself was hidden, regardless of a parent not on the screen.
        // Lowering puts the window last among its new siblings, as after creation.
        const bool visible = !s.frame->isHidden();
        s.frame->setParent(client);
        s.frame->lower();
        s.frame->setVisible(visible);
    } else {
        s.owner = newParent ? newParent->GetSafeHwnd() : nullptr;
    }
    return old;
}

CWnd* CWnd::GetOwner() const
{
    if (m_state->owner)
        return FromHandle(m_state->owner);
    return GetParent();
}

// For a child this changes what GetOwner answers but not its parent. For a top-level window
// GetParent reads the same handle, so it changes along.
void CWnd::SetOwner(CWnd* owner)
{
    m_state->owner = owner ? owner->GetSafeHwnd() : nullptr;
}

CWnd* CWnd::GetTopLevelParent() const
{
    if (!m_state->handle)
        return nullptr;
    // Goes on through owners, so a dialog owned by the main frame answers with the main frame.
    // Unlike ToolkitTopLevel it does not stop at a window that stands on its own.
    const CWnd* top = this;
    for (CWnd* p = top->GetParent(); p; p = p->GetParent())
        top = p;
    return const_cast<CWnd*>(top);
}

bool CWnd::IsChild(const CWnd* wnd) const
{
    if (!wnd || !m_state->handle)
        return false;
    // Ends at the first window without WS_CHILD, so a pop-up owned by this window, or anything
    // inside it, is not a child. A window is not its own child either.
    for (const CWnd* w = wnd; w && (WndAccess::Of(*w).style & WS_CHILD); w = w->GetParent()) {
        if (w->GetParent() == this)
            return true;
    }
    return false;
}

CWnd* CWnd::GetWindow(UINT cmd) const
{
    if (!m_state->handle)
        return nullptr;
    if (cmd == GW_CHILD) {
        auto kids = ChildWindows(this);
        return kids.empty() ? nullptr : kids.front();
    }
    if (cmd == GW_OWNER)
        return (m_state->style & WS_CHILD) ? nullptr : FromHandle(m_state->owner);
    // The remaining commands walk among siblings, which a top-level window does not have here.
    // Next means further down in the stacking order. A window being destroyed is not in its
    // parent's list and gets null.
    if (!(m_state->style & WS_CHILD))
        return nullptr;
    CWnd* parent = GetParent();
    auto siblings = ChildWindows(parent);
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end())
        return nullptr;
    switch (cmd) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return std::next(it) == siblings.end() ? nullptr : *std::next(it);
    case GW_HWNDPREV:
        return it == siblings.begin() ? nullptr : *std::prev(it);
    default:
        return nullptr;
    }
}

CWnd* CWnd::GetDlgItem(int id) const
{
    // Looks at direct children only. When several share an id the topmost one is found, normally
    // the one created first.
    for (CWnd* child : ChildWindows(this)) {
        if (child->GetDlgCtrlID() == id)
            return child;
    }
    return nullptr;
}

// A top-level window answers 0 even when an id was given to it.
int CWnd::GetDlgCtrlID() const
{
    return (m_state->style & WS_CHILD) ? static_cast<int>(m_state->id) : 0;
}

int CWnd::SetDlgCtrlID(int id)
{
    const int old = static_cast<int>(m_state->id);
    m_state->id = static_cast<UINT>(id);
    return old;
}

namespace {

// The controls of a dialog-like window in tab order: its children, and the children of
// those children that have WS_EX_CONTROLPARENT.
void CollectTabOrder(const CWnd* parent, std::vector<CWnd*>& out)
{
    // The order follows the stacking of the children, which starts out as the order of creation,
    // so restacking controls also changes the tab order. A container is replaced by its contents
    // and is not a stop itself.
    for (CWnd* child : ChildWindows(parent)) {
        if (child->GetExStyle() & WS_EX_CONTROLPARENT)
            CollectTabOrder(child, out);
        else
            out.push_back(child);
    }
}

bool CanTakeFocus(const CWnd* w)
{
    return w->IsWindowVisible() && w->IsWindowEnabled();
}

} // namespace

CWnd* CWnd::GetNextDlgTabItem(CWnd* ctl, bool previous) const
{
    std::vector<CWnd*> order;
    CollectTabOrder(this, order);
    if (order.empty())
        return nullptr;
    // Start from ctl, or from its ancestor among the controls.
    auto start = order.end();
    // Climbing from ctl lets the search start from something inside a control, such as the edit
    // field of a larger one.
    for (CWnd* w = ctl; w && start == order.end(); w = w->GetParent())
        start = std::find(order.begin(), order.end(), w);
    const int n = static_cast<int>(order.size());
    // Without a starting point the index stands one step before the first candidate. With 4
    // controls, forwards starts at 3 and steps to (3 + 1) % 4 = 0; backwards starts at 0 and steps
    // to (0 + 3) % 4 = 3.
    int index = start == order.end() ? (previous ? 0 : n - 1) : static_cast<int>(start - order.begin());
    for (int step = 0; step < n; ++step) {
        index = (index + (previous ? n - 1 : 1)) % n;
        CWnd* w = order[static_cast<size_t>(index)];
        if ((w->GetStyle() & WS_TABSTOP) && CanTakeFocus(w))
            return w;
    }
    // Nothing could take the focus, the start included, as it is the last one tried. The caller
    // then gets the start back, or null if there was none.
    return start == order.end() ? nullptr : *start;
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* ctl, bool previous) const
{
    std::vector<CWnd*> order;
    CollectTabOrder(this, order);
    auto it = std::find(order.begin(), order.end(), ctl);
    if (it == order.end())
        return nullptr;
    // The group runs from a control with WS_GROUP to the control before the next one.
    size_t first = static_cast<size_t>(it - order.begin());
    // Without a WS_GROUP before it, the group begins at the first control. If the controls at 0
    // and 3 of five have the style, a start at 2 gives the group 0 to 2, and the next after 2
    // wraps to (2 + 1) % 3 = 0.
    while (first > 0 && !(order[first]->GetStyle() & WS_GROUP))
        --first;
    size_t last = first;
    while (last + 1 < order.size() && !(order[last + 1]->GetStyle() & WS_GROUP))
        ++last;
    const size_t n = last - first + 1;
    size_t index = static_cast<size_t>(it - order.begin()) - first;
    for (size_t step = 0; step < n; ++step) {
        index = (index + (previous ? n - 1 : 1)) % n;
        CWnd* w = order[first + index];
        if (CanTakeFocus(w))
            return w;
    }
    return ctl;
}

// The point is in client coordinates. The topmost direct child that passes the flags wins, and
// nothing inside it is searched. This window itself is the answer when no child is there, and null
// when the point is outside the client area.
CWnd* CWnd::ChildWindowFromPoint(CPoint point, UINT flags) const
{
    if (!m_state->handle)
        return nullptr;
    for (CWnd* child : ChildWindows(this)) {
        // GetStyle tells whether the child itself is hidden, so children of a window not yet on
        // the screen are still found.
        if ((flags & CWP_SKIPINVISIBLE) && !(child->GetStyle() & WS_VISIBLE))
            continue;
        if ((flags & CWP_SKIPDISABLED) && !child->IsWindowEnabled())
            continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (child->GetExStyle() & WS_EX_TRANSPARENT))
            continue;
        CRect r = child->GetWindowRect();
        ScreenToClient(&r);
        if (r.PtInRect(point))
            return child;
    }
    return GetClientRect().PtInRect(point) ? const_cast<CWnd*>(this) : nullptr;
}

CWnd* CWnd::WindowFromPoint(CPoint screenPoint)
{
    QWidget* w = QApplication::widgetAt(QPoint(screenPoint.x, screenPoint.y));
    CWnd* wnd = WindowContaining(w);
    // Disabled windows are passed over in favour of their parents, as the platform does.
    while (wnd && !wnd->IsWindowEnabled() && (wnd->GetStyle() & WS_CHILD))
        wnd = wnd->GetParent();
    return wnd;
}

CWnd* CWnd::GetLastActivePopup() const
{
    CWnd* best = const_cast<CWnd*>(this);
    // Starting at 0 leaves out pop-ups that have not been activated. Among the windows owned
    // directly, the visible and enabled one with the highest stamp wins, and without one the
    // window answers with itself.
    uint64_t stamp = 0;
    for (CWnd* owned : OwnedWindows(this)) {
        const WndState& os = WndAccess::Of(*owned);
        if (owned->IsWindowVisible() && owned->IsWindowEnabled() && os.activationStamp > stamp) {
            stamp = os.activationStamp;
            best = owned;
        }
    }
    return best;
}

void NoteActivation(CWnd* wnd)
{
    WndAccess::Of(*wnd).activationStamp = ++g_activationCounter;
}

// ---- Focus, activation, capture ----

CWnd* CWnd::GetFocus()
{
    return FocusWindow();
}

// Returns the window that had the focus before, also when this one has no widget and nothing
// changes.
CWnd* CWnd::SetFocus()
{
    CWnd* previous = GetFocus();
    QWidget* target = m_state->client;
    if (!target)
        return previous;
    // A control's keys are handled by its outer widget, not by the viewport that serves as its
    // client.
    if (m_state->isControl)
        target = m_state->frame;
    QWidget* top = target->window();
    // Asks for activation only where it is needed and allowed. A window behind a modal dialog must
    // not take the keyboard from it, and one that does not accept the focus is not activated at
    // all.
    if (top && !top->isActiveWindow() && top->isVisible() && !IsBlockedByModal(top) &&
        !top->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
        top->activateWindow();
    // In a window that is not active this only chooses the control that takes the
    // focus when the window is next activated.
    target->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::GetActiveWindow()
{
    // Null when the program is not active or the active toolkit window is not registered here.
    return WindowOfWidget(QApplication::activeWindow());
}

CWnd* CWnd::SetActiveWindow()
{
    CWnd* previous = GetActiveWindow();
    if (QWidget* top = FrameWidget(ToolkitTopLevel(this)); top && !IsBlockedByModal(top))
        top->activateWindow();
    return previous;
}

CWnd* CWnd::GetForegroundWindow()
{
    return GetActiveWindow();
}

bool CWnd::SetForegroundWindow()
{
    QWidget* top = FrameWidget(ToolkitTopLevel(this));
    if (!top)
        return false;
    // The window is raised even if a modal dialog blocks it. The dialog is then raised and
    // activated again, and false tells the caller that the keyboard stayed there.
    RaiseTopLevel(top);
    if (IsBlockedByModal(top)) {
        ActivateModal();
        return false;
    }
    top->activateWindow();
    return true;
}

CWnd* CWnd::GetCapture()
{
    return FromHandle(g_capture);
}

CWnd* CWnd::SetCapture()
{
    CWnd* previous = GetCapture();
    if (previous == this || !m_state->client)
        return previous;
    // Changed before the previous holder is told, so that GetCapture already names the new one
    // inside its WM_CAPTURECHANGED handler.
    g_capture = m_state->handle;
    if (previous) {
        if (QWidget* w = ClientWidget(previous); w && HasWindowSystem())
            w->releaseMouse();
        previous->SendMessage(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(g_capture));
    }
    // Qt lets only visible widgets grab the mouse. A hidden window still becomes the capture
    // window, but without a grab.
    if (m_state->client->isVisible() && HasWindowSystem())
        m_state->client->grabMouse();
    return previous;
}

bool ReleaseCapture()
{
    CWnd* old = CWnd::FromHandle(g_capture);
    // Cleared before the message goes out: a handler that calls ReleaseCapture again finds nothing
    // to release, so the calls do not go round in a circle. Releasing without a capture also
    // succeeds.
    g_capture = nullptr;
    if (!old)
        return true;
    if (QWidget* w = ClientWidget(old); w && HasWindowSystem())
        w->releaseMouse();
    old->SendMessage(WM_CAPTURECHANGED, 0, 0);
    return true;
}

// ---- Text, styles ----

void CWnd::SetWindowText(const std::string& text)
{
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string CWnd::GetWindowText() const
{
    auto* self = const_cast<CWnd*>(this);
    // Text is asked for by message so that a control can answer from its own content. The buffer
    // has one byte more for the terminator, and the answer is held between 0 and n before the
    // string is cut to it.
    const LRESULT n = self->SendMessage(WM_GETTEXTLENGTH);
    if (n <= 0)
        return {};
    std::string text(static_cast<size_t>(n) + 1, '\0');
    const LRESULT got = self->SendMessage(WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(std::clamp<LRESULT>(got, 0, n)));
    return text;
}

int CWnd::GetWindowTextLength() const
{
    return static_cast<int>(const_cast<CWnd*>(this)->SendMessage(WM_GETTEXTLENGTH));
}

// Puts together the stored bits with the four that live elsewhere. WS_VISIBLE and WS_DISABLED
// reflect what was set on this window itself: a child in a hidden parent keeps WS_VISIBLE,
// although IsWindowVisible says false.
DWORD CWnd::GetStyle() const
{
    const WndState& s = *m_state;
    DWORD style = s.style;
    if (s.frame) {
        if (!s.frame->isHidden())
            style |= WS_VISIBLE;
        if (s.frame->testAttribute(Qt::WA_ForceDisabled))
            style |= WS_DISABLED;
    }
    if (s.bars[SB_VERT].shown)
        style |= WS_VSCROLL;
    if (s.bars[SB_HORZ].shown)
        style |= WS_HSCROLL;
    return style;
}

DWORD CWnd::GetExStyle() const
{
    return m_state->exStyle;
}

bool CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags)
{
    WndState& s = *m_state;
    const DWORD before = GetStyle();
    // Bits are removed first and then added, so a bit in both masks ends up set. False means the
    // style came out the same, and in that case no message is sent.
    const DWORD after = (before & ~remove) | add;
    if (before == after)
        return false;
    s.style = after & ~(WS_VISIBLE | WS_DISABLED | WS_VSCROLL | WS_HSCROLL);
    if ((before ^ after) & WS_DISABLED)
        EnableWindow(!(after & WS_DISABLED));
    for (int bar : {SB_HORZ, SB_VERT}) {
        const DWORD bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
        if ((before ^ after) & bit)
            ShowScrollBar(static_cast<UINT>(bar), (after & bit) != 0);
    }
    if (s.frame && IsTopLevelStyle(s.style) && ((before ^ after) & WS_CAPTION)) {
        // Changing window flags makes Qt hide the window, so one that was visible has to be shown
        // again. Only a top-level window has a title bar to gain or lose.
        const bool visible = s.frame->isVisible();
        s.frame->setWindowFlag(Qt::FramelessWindowHint, (after & WS_CAPTION) != WS_CAPTION);
        if (visible)
            s.frame->show();
    }
    SendMessage(WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE));
    if (swpFlags)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return true;
}

bool CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags)
{
    WndState& s = *m_state;
    const DWORD before = s.exStyle;
    const DWORD after = (before & ~remove) | add;
    if (before == after)
        return false;
    s.exStyle = after;
    // Staying on top is a flag of the toolkit window and has to be passed on. As with the title
    // bar, changing it hides the window, hence the second show.
    if (s.frame && IsTopLevelStyle(s.style) && ((before ^ after) & WS_EX_TOPMOST)) {
        const bool visible = s.frame->isVisible();
        s.frame->setWindowFlag(Qt::WindowStaysOnTopHint, (after & WS_EX_TOPMOST) != 0);
        if (visible)
            s.frame->show();
    }
    SendMessage(WM_STYLECHANGED, static_cast<WPARAM>(GWL_EXSTYLE));
    if (swpFlags)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return true;
}

void CWnd::SetFont(CFont* font, bool redraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? 1 : 0);
}

CFont* CWnd::GetFont() const
{
    return reinterpret_cast<CFont*>(const_cast<CWnd*>(this)->SendMessage(WM_GETFONT));
}

// ---- Dialog-item helpers ----

void CWnd::SetDlgItemText(int id, const std::string& text)
{
    if (CWnd* item = GetDlgItem(id))
        item->SetWindowText(text);
}

std::string CWnd::GetDlgItemText(int id) const
{
    CWnd* item = GetDlgItem(id);
    return item ? item->GetWindowText() : std::string();
}

void CWnd::SetDlgItemInt(int id, UINT value, bool isSigned)
{
    // The same bits read either way: 4294967295 is written as "-1" when signed.
    SetDlgItemText(id, isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value));
}

// The result 0 can mean a failure or a real zero, and translated tells which. Apart from blanks at
// the ends and one sign when signed, the text must be all digits: "12a" fails as a whole.
UINT CWnd::GetDlgItemInt(int id, bool* translated, bool isSigned) const
{
    if (translated)
        *translated = false;
    CWnd* item = GetDlgItem(id);
    if (!item)
        return 0;
    const std::string text = Trim(item->GetWindowText());
    if (text.empty())
        return 0;
    size_t i = 0;
    bool negative = false;
    if (isSigned && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        i = 1;
    }
    // A sign with nothing after it is not a number.
    if (i >= text.size())
        return 0;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return 0;
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
        // Checked at each digit, so the value is at most 4294967295 before the next multiplication
        // and the 64-bit sum cannot overflow. The negative limit is one higher, as in the 32-bit
        // type.
        if (value > (isSigned ? (negative ? 2147483648ULL : 2147483647ULL) : 4294967295ULL))
            return 0;
    }
    if (translated)
        *translated = true;
    // A negative number comes back as its unsigned bit pattern, "-5" as 4294967291, and the caller
    // casts it to int.
    return negative ? static_cast<UINT>(-static_cast<int64_t>(value)) : static_cast<UINT>(value);
}

void CWnd::CheckDlgButton(int id, UINT check)
{
    SendDlgItemMessage(id, BM_SETCHECK, check);
}

UINT CWnd::IsDlgButtonChecked(int id) const
{
    return static_cast<UINT>(const_cast<CWnd*>(this)->SendDlgItemMessage(id, BM_GETCHECK));
}

void CWnd::CheckRadioButton(int firstId, int lastId, int checkId)
{
    // Both ends belong to the range. If checkId lies outside it, all the buttons are unchecked.
    for (int id = firstId; id <= lastId; ++id)
        SendDlgItemMessage(id, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED);
}

int CWnd::GetCheckedRadioButton(int firstId, int lastId) const
{
    for (int id = firstId; id <= lastId; ++id) {
        if (IsDlgButtonChecked(id) == BST_CHECKED)
            return id;
    }
    return 0;
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* item = GetDlgItem(id);
    return item ? item->SendMessage(message, wParam, lParam) : 0;
}

// ---- Geometry ----

void CWnd::GetWindowRect(CRect* rect) const
{
    *rect = GetWindowRect();
}

CRect CWnd::GetWindowRect() const
{
    QWidget* frame = m_state->frame;
    if (!frame)
        return {};
    // A top-level window counts its title bar and borders, which only frameGeometry includes. A
    // child is measured by its widget, mapped to the screen.
    if (frame->isWindow())
        return ToRect(frame->frameGeometry());
    const QPoint origin = frame->mapToGlobal(QPoint(0, 0));
    return CRect(origin.x(), origin.y(), origin.x() + frame->width(), origin.y() + frame->height());
}

void CWnd::GetClientRect(CRect* rect) const
{
    *rect = GetClientRect();
}

CRect CWnd::GetClientRect() const
{
    QWidget* client = m_state->client;
    if (!client)
        return {};
    // Until a pending resize arrives, the viewport still has an old size, so it is worked out from
    // the frame. A frame of 200 by 100 with an edge of 1 gives 198 by 98. Scroll bars are not
    // deducted.
    if (client != m_state->frame && client->testAttribute(Qt::WA_PendingResizeEvent) && m_state->isControl) {
        // A scrolling control not yet laid out: its viewport fills the frame.
        auto* area = qobject_cast<QAbstractScrollArea*>(m_state->frame.data());
        const int fw = area ? area->frameWidth() : 0;
        return CRect(0, 0, std::max(0, m_state->frame->width() - 2 * fw),
                     std::max(0, m_state->frame->height() - 2 * fw));
    }
    return CRect(0, 0, client->width(), client->height());
}

void CWnd::ClientToScreen(CPoint* point) const
{
    const QPoint o = ClientOrigin(this);
    point->Offset(o.x(), o.y());
}

void CWnd::ClientToScreen(CRect* rect) const
{
    const QPoint o = ClientOrigin(this);
    rect->OffsetRect(o.x(), o.y());
}

void CWnd::ScreenToClient(CPoint* point) const
{
    const QPoint o = ClientOrigin(this);
    point->Offset(-o.x(), -o.y());
}

void CWnd::ScreenToClient(CRect* rect) const
{
    const QPoint o = ClientOrigin(this);
    rect->OffsetRect(-o.x(), -o.y());
}

// A null target means the screen. With this client area at (100, 50) and the target's at (30, 20),
// the point (5, 5) becomes (75, 35).
void CWnd::MapWindowPoints(const CWnd* to, CPoint* points, UINT count) const
{
    const QPoint from = ClientOrigin(this);
    const QPoint dest = to ? ClientOrigin(to) : QPoint();
    for (UINT i = 0; i < count; ++i)
        points[i].Offset(from.x() - dest.x(), from.y() - dest.y());
}

void CWnd::MapWindowPoints(const CWnd* to, CRect* rect) const
{
    const QPoint from = ClientOrigin(this);
    const QPoint dest = to ? ClientOrigin(to) : QPoint();
    rect->OffsetRect(from.x() - dest.x(), from.y() - dest.y());
}

void CWnd::MoveWindow(int x, int y, int width, int height, bool repaint)
{
    SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

void CWnd::MoveWindow(const CRect& rect, bool repaint)
{
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}

// Stacking comes first, then position and size, then showing or hiding, then the report of the new
// geometry. x and y are in the parent's client coordinates for a child and in screen coordinates
// for a top-level window.
bool CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    WndState& s = *m_state;
    QWidget* frame = s.frame;
    if (!frame)
        return false;
    const HWND handle = s.handle;
    if (!(flags & SWP_NOZORDER) && insertAfter) {
        const bool topLevel = frame->isWindow();
        // The markers are compared by address, so a copy of one would not be recognized. A null
        // insertAfter leaves the stacking alone.
        if (insertAfter == &wndTop) {
            if (topLevel)
                RaiseTopLevel(frame);
            else
                frame->raise();
        } else if (insertAfter == &wndBottom) {
            frame->lower();
        } else if (insertAfter == &wndTopMost || insertAfter == &wndNoTopMost) {
            const bool on = insertAfter == &wndTopMost;
            if (on)
                s.exStyle |= WS_EX_TOPMOST;
            else
                s.exStyle &= ~WS_EX_TOPMOST;
            if (topLevel && frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != on) {
                const bool visible = frame->isVisible();
                frame->setWindowFlag(Qt::WindowStaysOnTopHint, on);
                if (visible) {
                    // The changed flag has hidden the window. It comes back without taking the
                    // keyboard, and then the attribute returns to what the window's style asks
                    // for.
                    frame->setAttribute(Qt::WA_ShowWithoutActivating, true);
                    frame->show();
                    frame->setAttribute(Qt::WA_ShowWithoutActivating, (s.exStyle & WS_EX_NOACTIVATE) != 0);
                }
            }
            RaiseTopLevel(frame);
        } else if (QWidget* other = FrameWidget(insertAfter); other && other->parentWidget() == frame->parentWidget()) {
            // Qt can only order widgets with the same parent, so other windows are not considered.
            frame->stackUnder(other);
        }
    }
    if (!(flags & (SWP_NOMOVE | SWP_NOSIZE)) || !(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
        // The present place in the same coordinates as x and y. It fills in whichever of position
        // and size the flags say to keep.
        const CRect now = [&] {
            CRect r = GetWindowRect();
            if (!frame->isWindow() && GetParent())
                GetParent()->ScreenToClient(&r);
            return r;
        }();
        const int nx = (flags & SWP_NOMOVE) ? now.left : x;
        const int ny = (flags & SWP_NOMOVE) ? now.top : y;
        const int ncx = std::max(0, (flags & SWP_NOSIZE) ? now.Width() : cx);
        const int ncy = std::max(0, (flags & SWP_NOSIZE) ? now.Height() : cy);
        QRect target(nx, ny, ncx, ncy);
        if (s.geometryFilter)
            target = s.geometryFilter(target);
        if (frame->isWindow()) {
            // The size asked for includes the title bar and borders, but resize sets the inside.
            // With an outer size of 416 by 339 around 400 by 300, asking for 816 by 639 gives
            // resize(800, 600). move does count the decorations and needs no correction.
            const QRect outer = frame->frameGeometry();
            const int dw = outer.width() - frame->width();
            const int dh = outer.height() - frame->height();
            frame->resize(std::max(0, target.width() - dw), std::max(0, target.height() - dh));
            frame->move(target.x(), target.y());
        } else {
            frame->setGeometry(target);
        }
        LayoutFrame(this);
    }
    if (flags & SWP_FRAMECHANGED)
        LayoutFrame(this);
    if (flags & SWP_SHOWWINDOW)
        ShowWindow((flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    // Layout and showing can run handlers that destroy the window, so it is looked up before the
    // last step.
    if (CWnd* self = FromHandle(handle))
        NotifyGeometry(self);
    return true;
}

// The result is whether the window was shown before, not whether the call worked. The early
// returns after a handler destroyed the window keep to that: true when hiding, false when showing.
bool CWnd::ShowWindow(int cmd)
{
    WndState& s = *m_state;
    QWidget* frame = s.frame;
    if (!frame)
        return false;
    const HWND handle = s.handle;
    const bool wasVisible = !frame->isHidden();
    const bool topLevel = frame->isWindow();
    if (cmd == SW_HIDE) {
        if (!wasVisible)
            return false;
        SendMessage(WM_SHOWWINDOW, 0, 0);
        if (!IsWindow(handle))
            return true;
        // The focus is passed on while the window is still visible; once it is hidden, Qt would
        // choose the next widget itself.
        PassFocusToParent(*this);
        if (!IsWindow(handle))
            return true;
        const bool hadKeyboard = topLevel && frame->isActiveWindow() && !frame->isModal();
        frame->hide();
        if (hadKeyboard)
            ActivateModal();
        return true;
    }
    if (!wasVisible) {
        SendMessage(WM_SHOWWINDOW, 1, 0);
        if (!IsWindow(handle))
            return false;
    }
    const bool blocked = topLevel && IsBlockedByModal(frame);
    // Showing without activation can be asked for by the command, by the window's style, or be
    // forced by a modal dialog in front. The attribute set for it is put back after the window is
    // shown.
    const bool noActivate = cmd == SW_SHOWNOACTIVATE || cmd == SW_SHOWNA || (s.exStyle & WS_EX_NOACTIVATE) || blocked;
    if (topLevel && noActivate)
        frame->setAttribute(Qt::WA_ShowWithoutActivating, true);
    switch (cmd) {
    case SW_SHOWMAXIMIZED:
        if (topLevel)
            frame->showMaximized();
        else
            frame->show();
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        if (topLevel)
            frame->showMinimized();
        else
            frame->show();
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        // showNormal is needed only to leave the maximized or minimized state. Children have
        // neither and are just shown.
        if (topLevel && (frame->isMaximized() || frame->isMinimized()))
            frame->showNormal();
        else
            frame->show();
        break;
    default:
        frame->show();
        break;
    }
    if (topLevel && !wasVisible)
        PrepareWindowStore(frame);
    if (topLevel) {
        frame->setAttribute(Qt::WA_ShowWithoutActivating, (s.exStyle & WS_EX_NOACTIVATE) != 0);
        if (!noActivate && cmd != SW_MINIMIZE && cmd != SW_SHOWMINIMIZED) {
            RaiseTopLevel(frame);
            frame->activateWindow();
        } else if (blocked) {
            ActivateModal(); // shown behind the dialog that keeps the keyboard
            const CWnd* modal = WindowContaining(QApplication::activeModalWidget());
            // The pair is noted only when the caller wanted the window active. One shown on
            // purpose without activation must not get the keyboard when the dialog closes.
            if (modal && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWNA && !(s.exStyle & WS_EX_NOACTIVATE)) {
                g_shownBehindModal = handle;
                g_modalInFront = modal->GetSafeHwnd();
            }
        }
    }
    LayoutFrame(this);
    if (CWnd* self = FromHandle(handle))
        NotifyGeometry(self);
    return wasVisible;
}

// False also when a parent is hidden, in contrast to the WS_VISIBLE bit from GetStyle.
bool CWnd::IsWindowVisible() const
{
    return m_state->frame && m_state->frame->isVisible();
}

// Tells whether this window was itself disabled. One inside a disabled parent still counts as
// enabled.
bool CWnd::IsWindowEnabled() const
{
    return m_state->frame && !m_state->frame->testAttribute(Qt::WA_ForceDisabled);
}

// The result is whether the window was disabled before. WM_ENABLE is sent only on a real change,
// after the widget has its new state.
bool CWnd::EnableWindow(bool enable)
{
    QWidget* frame = m_state->frame;
    if (!frame)
        return false;
    const bool wasDisabled = frame->testAttribute(Qt::WA_ForceDisabled);
    if (wasDisabled == !enable)
        return wasDisabled;
    const HWND handle = m_state->handle;
    frame->setEnabled(enable);
    if (!enable) {
        // The toolkit disables the windows inside a window with it; here, as on the
        // platform, a disabled window's pop-ups and dialogs keep their own state (a box
        // that holds its owner's input takes its own), and its controls are held by it.
        for (QWidget* inner : frame->findChildren<QWidget*>())
            if (inner->isWindow() && !inner->testAttribute(Qt::WA_ForceDisabled))
                inner->setEnabled(true);
    }
    if (CWnd* self = FromHandle(handle))
        self->SendMessage(WM_ENABLE, enable ? 1 : 0);
    return wasDisabled;
}

bool CWnd::IsIconic() const
{
    return m_state->frame && m_state->frame->isWindow() && m_state->frame->isMinimized();
}

bool CWnd::IsZoomed() const
{
    return m_state->frame && m_state->frame->isWindow() && m_state->frame->isMaximized();
}

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    if (!m_state->frame)
        return;
    CRect area;
    CWnd* over = alternateOwner ? alternateOwner : GetParent();
    if (over && over->IsWindowVisible()) {
        // A child is placed in its parent's client coordinates and a top-level window in screen
        // coordinates, so the area is taken in the matching system. Within an area 800 wide
        // starting at 0, a window 200 wide lands at x = 300.
        area = (m_state->style & WS_CHILD) ? over->GetClientRect() : over->GetWindowRect();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = ToRect(screen->availableGeometry());
    }
    const CRect me = GetWindowRect();
    int x = area.left + (area.Width() - me.Width()) / 2;
    int y = area.top + (area.Height() - me.Height()) / 2;
    if (!(m_state->style & WS_CHILD)) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const CRect screenRect = ToRect(screen->availableGeometry());
            // The inner max keeps the upper limit from falling below the lower one, which
            // std::clamp does not allow. A window 1200 wide on a screen from 0 to 1000 has the
            // limits 0 and max(0, -200) = 0, so its left edge stays in view.
            x = std::clamp(x, screenRect.left, std::max(screenRect.left, screenRect.right - me.Width()));
            y = std::clamp(y, screenRect.top, std::max(screenRect.top, screenRect.bottom - me.Height()));
        }
    }
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::BringWindowToTop()
{
    SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Grows a client rectangle, in place, to the window around it. A scroll bar adds its thickness
// only when it is shown and there is something to scroll.
void CWnd::CalcWindowRect(CRect* clientRect) const
{
    const WndState& s = *m_state;
    const int border = FrameBorderWidth(s.style, s.exStyle);
    clientRect->InflateRect(border, border);
    if (s.bars[SB_VERT].shown && IsBarScrollable(s.bars[SB_VERT]))
        clientRect->right += ScrollBarSize();
    if (s.bars[SB_HORZ].shown && IsBarScrollable(s.bars[SB_HORZ]))
        clientRect->bottom += ScrollBarSize();
}

// ---- Painting ----

void CWnd::Invalidate(bool erase)
{
    InvalidateRect(nullptr, erase);
}

void CWnd::InvalidateRect(const CRect* rect, bool erase)
{
    QWidget* client = m_state->client;
    if (!client)
        return;
    const QRect area = rect ? QRect(rect->left, rect->top, rect->Width(), rect->Height()) : client->rect();
    if (area.isEmpty())
        return;
    // A plain window gathers the areas itself, apart for those to be erased first and those not,
    // for use when it paints. Controls paint themselves and need just the update. Nothing is drawn
    // during this call.
    if (!m_state->isControl)
        (erase ? m_state->invalidErase : m_state->invalidNoErase) += area;
    client->update(area);
}

void CWnd::ValidateRect(const CRect*)
{
    // The toolkit cannot take back a repaint it has scheduled; painting twice is harmless.
}

void CWnd::UpdateWindow()
{
    QWidget* client = m_state->client;
    if (!client || !client->isVisible() || m_state->redrawOff)
        return;
    // Delivers the update request that Qt has queued for the whole toolkit window, so other parts
    // waiting to be painted there are drawn too. If nothing is pending, nothing happens.
    if (QWidget* top = client->window())
        QCoreApplication::sendPostedEvents(top, QEvent::UpdateRequest);
}

bool CWnd::RedrawWindow(const CRect* rect, UINT flags)
{
    if (!m_state->client)
        return false;
    // Invalidated first, so that the immediate update below includes this area.
    if (flags & RDW_INVALIDATE)
        InvalidateRect(rect, (flags & RDW_ERASE) != 0);
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        UpdateWindow();
    return true;
}

void CWnd::SetRedraw(bool redraw)
{
    SendMessage(WM_SETREDRAW, redraw ? 1 : 0);
}

// ---- Scroll bars ----

namespace {

// The bar's constant is also the index of its state, so other values, SB_CTL and SB_BOTH among
// them, are turned away with null.
ScrollBarState* BarState(CWnd* wnd, int bar)
{
    if (bar != SB_HORZ && bar != SB_VERT)
        return nullptr;
    return &WndAccess::Of(*wnd).bars[bar];
}

void SetBarVisibility(CWnd* wnd, int bar)
{
    UpdateFrameScrollBar(wnd, bar);
}

} // namespace

bool CWnd::SetScrollInfo(int bar, const SCROLLINFO& info, bool)
{
    // With SB_CTL the window is itself a scroll bar control and keeps its own values. For other
    // windows the call fails.
    if (bar == SB_CTL) {
        auto* self = dynamic_cast<CScrollBar*>(this);
        return self && self->SetScrollInfo(info);
    }
    ScrollBarState* b = BarState(this, bar);
    if (!b || !m_state->handle)
        return false;
    if (info.fMask & SIF_RANGE) {
        b->min = info.nMin;
        b->max = info.nMax;
    }
    if (info.fMask & SIF_PAGE)
        b->page = info.nPage;
    if (info.fMask & SIF_POS)
        b->pos = info.nPos;
    // The page is settled before the position because the last position depends on range and page.
    // This runs whichever fields were set, so a smaller range alone can pull the position in.
    ClampBarPage(*b);
    b->pos = ClampBarPos(*b, b->pos);
    if (info.fMask & (SIF_RANGE | SIF_PAGE)) {
        const bool scrollable = IsBarScrollable(*b);
        // With nothing to scroll, the bar normally disappears; with SIF_DISABLENOSCROLL it keeps
        // its place and is only disabled. A change of position alone leaves both as they are.
        if (info.fMask & SIF_DISABLENOSCROLL) {
            b->enabled = scrollable;
        } else {
            b->shown = scrollable;
            b->enabled = true;
        }
    }
    const HWND handle = m_state->handle;
    UpdateFrameScrollBar(this, bar);
    if (CWnd* self = FromHandle(handle))
        NotifyGeometry(self);
    return true;
}

// Writes only the fields named in the mask. The track position is that of the thumb during a drag
// and otherwise the same as the normal position.
bool CWnd::GetScrollInfo(int bar, SCROLLINFO* info, UINT mask) const
{
    if (bar == SB_CTL) {
        auto* self = dynamic_cast<const CScrollBar*>(this);
        return self && const_cast<CScrollBar*>(self)->GetScrollInfo(info, mask);
    }
    const ScrollBarState* b = BarState(const_cast<CWnd*>(this), bar);
    if (!b || !info)
        return false;
    info->fMask = mask;
    if (mask & SIF_RANGE) {
        info->nMin = b->min;
        info->nMax = b->max;
    }
    if (mask & SIF_PAGE)
        info->nPage = b->page;
    if (mask & SIF_POS)
        info->nPos = b->pos;
    if (mask & SIF_TRACKPOS)
        info->nTrackPos = b->tracking ? b->trackPos : b->pos;
    return true;
}

int CWnd::SetScrollPos(int bar, int pos, bool redraw)
{
    const int old = GetScrollPos(bar);
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = pos;
    SetScrollInfo(bar, info, redraw);
    return old;
}

int CWnd::GetScrollPos(int bar) const
{
    SCROLLINFO info;
    return GetScrollInfo(bar, &info, SIF_POS) ? info.nPos : 0;
}

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, bool redraw)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = minPos;
    info.nMax = maxPos;
    SetScrollInfo(bar, info, redraw);
}

void CWnd::GetScrollRange(int bar, int* minPos, int* maxPos) const
{
    SCROLLINFO info;
    GetScrollInfo(bar, &info, SIF_RANGE);
    if (minPos)
        *minPos = info.nMin;
    if (maxPos)
        *maxPos = info.nMax;
}

int CWnd::GetScrollLimit(int bar) const
{
    SCROLLINFO info;
    if (!GetScrollInfo(bar, &info, SIF_RANGE | SIF_PAGE))
        return 0;
    // The last position that still shows a full page. With a maximum of 99 and a page of 10 it is
    // 99 - 9 = 90. A page of 0 takes nothing off, as the max holds the deduction at 0.
    return info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0);
}

void CWnd::ShowScrollBar(UINT bar, bool show)
{
    if (!m_state->handle)
        return;
    // A control's bars belong to Qt's scroll area, which is told by policy. The frame's own bars,
    // handled below, exist for plain windows.
    if (m_state->isControl) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(m_state->frame.data())) {
            const auto policy = show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
            if (bar == SB_VERT || bar == SB_BOTH)
                area->setVerticalScrollBarPolicy(policy);
            if (bar == SB_HORZ || bar == SB_BOTH)
                area->setHorizontalScrollBarPolicy(policy);
        }
        return;
    }
    const HWND handle = m_state->handle;
    for (int b : {SB_HORZ, SB_VERT}) {
        if (static_cast<int>(bar) == b || bar == SB_BOTH) {
            m_state->bars[b].shown = show;
            UpdateFrameScrollBar(this, b);
        }
    }
    if (CWnd* self = FromHandle(handle))
        NotifyGeometry(self);
}

bool CWnd::EnableScrollBar(int bar, UINT arrows)
{
    if (bar == SB_CTL) {
        EnableWindow(arrows != ESB_DISABLE_BOTH);
        return true;
    }
    for (int b : {SB_HORZ, SB_VERT}) {
        if (bar == b || bar == SB_BOTH) {
            // Anything but ESB_DISABLE_BOTH enables the bar: a single arrow cannot be switched off
            // on its own.
            m_state->bars[b].enabled = arrows != ESB_DISABLE_BOTH;
            UpdateFrameScrollBar(this, b);
        }
    }
    return true;
}

void CWnd::ScrollWindow(int dx, int dy, const CRect* scrollRect, const CRect* clipRect)
{
    QWidget* client = m_state->client;
    if (!client || (dx == 0 && dy == 0))
        return;
    auto toQt = [](const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); };
    if (scrollRect || clipRect) {
        // Only what lies inside the clip rectangle changes. Without a scroll rectangle
        // the child windows move too, as with no clip.
        QRect area = scrollRect ? toQt(*scrollRect) : client->rect();
        if (clipRect)
            area &= toQt(*clipRect);
        // Scrolling a rectangle in Qt leaves the child widgets where they are, so they are moved
        // here by the same distance.
        if (!scrollRect) {
            for (CWnd* child : ChildWindows(this)) {
                if (QWidget* w = FrameWidget(child))
                    w->move(w->pos() + QPoint(dx, dy));
                NotifyGeometry(child);
            }
        }
        if (client->isVisible() && !area.isEmpty())
            client->scroll(dx, dy, area);
        return;
    }
    // With the window visible and updates on, Qt shifts the pixels and the child widgets in one
    // step and repaints just the uncovered strip.
    if (client->isVisible() && client->updatesEnabled()) {
        client->scroll(dx, dy); // moves the child windows too
        return;
    }
    // Not on the screen: the child windows still move.
    for (CWnd* child : ChildWindows(this)) {
        if (QWidget* w = FrameWidget(child))
            w->move(w->pos() + QPoint(dx, dy));
        NotifyGeometry(child);
    }
    client->update();
}

// ---- Timers ----

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs)
{
    if (!m_state->handle)
        return 0;
    // The caller chooses the id, which is also the result. A failure gives 0, so an id of 0 could
    // not be told from one.
    StartTimer(m_state->handle, id, elapseMs);
    return id;
}

bool CWnd::KillTimer(UINT_PTR id)
{
    return m_state->handle && StopTimer(m_state->handle, id);
}

// ---- Modal loops ----

int CWnd::RunModalLoop(DWORD flags)
{
    WndState& s = *m_state;
    // A window runs one modal loop at a time, and a second request gets -1.
    if (!s.handle || s.modal)
        return -1;
    const HWND handle = s.handle;
    // Lives on this call's stack, with the window pointing at it while the loop runs. The pointer
    // therefore has to be cleared before returning.
    ModalRun run;
    s.modal = &run;
    if ((flags & MLF_SHOWONIDLE) && !IsWindowVisible())
        ShowWindow(SW_SHOWNORMAL);
    // Showing the window may already have ended the run. An exit asked for before exec has no
    // effect in Qt, so without this check the loop would start and not end.
    if (!run.ended && IsWindow(handle) && !IsQuitRequested())
        run.loop.exec();
    // A window destroyed during the loop has had its pointer cleared by DestroyWindow, and its
    // object may be gone.
    if (CWnd* self = FromHandle(handle))
        WndAccess::Of(*self).modal = nullptr;
    return run.result;
}

void CWnd::EndModalLoop(int result)
{
    // Notes the result and asks the loop to leave, then returns at once: RunModalLoop returns only
    // when control is back in its loop. If called twice before that, the later result counts.
    // Without a running loop it does nothing.
    if (ModalRun* run = m_state->modal) {
        run->result = result;
        run->ended = true;
        run->loop.exit(result);
    }
}

bool CWnd::ContinueModal() const
{
    return m_state->modal && !m_state->modal->ended;
}

// ---- Tool tips ----

bool CWnd::EnableToolTips(bool enable)
{
    const bool old = m_state->toolTips;
    m_state->toolTips = enable;
    if (!enable)
        HideToolTipOf(this);
    return old;
}

// Reports the child under the point as a tool, identified by its window handle. Disabled children
// count, hidden ones do not. Only -1 means no tool, as a child may have the id 0. ti may be null
// when just the answer is wanted.
INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFO* ti) const
{
    CWnd* child = ChildWindowFromPoint(point, CWP_SKIPINVISIBLE);
    if (!child || child == this)
        return -1;
    if (ti) {
        ti->hwnd = GetSafeHwnd();
        ti->uId = reinterpret_cast<UINT_PTR>(child->GetSafeHwnd());
        ti->uFlags = TTF_IDISHWND;
        ti->textCallback = true;
    }
    return child->GetDlgCtrlID();
}

// ---- Keyboard, cursor, sounds ----

bool MessageBeep(UINT)
{
    // A program without a user interface stays silent but still reports success.
    if (HasGui())
        QApplication::beep();
    return true;
}

// Frequency and length are ignored; the system's own sound is played.
bool Beep(DWORD, DWORD)
{
    return MessageBeep(0);
}
