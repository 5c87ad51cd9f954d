#pragma once
// Inside the platform layer only: how a CWnd stands on toolkit widgets.
//
// A plain window is two widgets: the frame (the window rectangle: border, scroll bars,
// for a top-level window the menu bar) and the client (the client area: painting,
// input, child windows). A control is one toolkit widget (QLineEdit, QComboBox ...)
// that is both; for a scrolling control the client is its viewport. Toolkit events
// become messages in the bridge (WndBridge.cpp): a handler's Default() runs the
// toolkit's own handling of the event, so a control behaves as a control unless a
// derived class takes a message for itself.

#include "platform/window/Wnd.h"

#include <QEventLoop>
#include <QFont>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QEvent;
class QKeyEvent;
class QPainter;
class QScrollBar;

struct ScrollBarState
{
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool tracking = false;
    bool shown = false; // the window's WS_HSCROLL / WS_VSCROLL
    bool enabled = true;
};

// The attributes a window takes from its window class.
struct WndClassInfo
{
    UINT style = CS_DBLCLKS;
    HCURSOR cursor = nullptr; // null: the arrow
    bool hasBackground = false;
    COLORREF background = 0;
};

// A modal loop in progress (RunModalLoop).
struct ModalRun
{
    QEventLoop loop;
    int result = -1;
    bool ended = false;
};

struct ReflectEntry
{
    bool notify = false;
    UINT code = 0;
    std::function<bool(NMHDR*, LRESULT*)> run;
};

struct WndState
{
    CWnd* self = nullptr;
    HWND handle = nullptr;
    QPointer<QWidget> frame;  // the window
    QPointer<QWidget> client; // the client area
    bool isControl = false;
    bool special = false; // wndTop and its kind: never windows
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT id = 0;
    HWND owner = nullptr;
    std::string text;
    WndClassInfo cls;
    ScrollBarState bars[2]; // SB_HORZ, SB_VERT
    bool destroying = false;
    bool redrawOff = false;
    bool toolTips = false;
    bool wantsTabKey = false;     // the toolkit's own handling of Tab runs (multi-line edits)
    bool propagatesMouse = false; // clicks fall through to the parent (statics)
    CFont* font = nullptr;
    // The toolkit font of a hidden control, which it takes when shown (ApplyFont).
    std::optional<QFont> pendingFont;
    bool geometryKnown = false;
    CSize reportedSize;
    CPoint reportedPos;
    uint64_t activationStamp = 0;
    // A top-level window: a window inside it has had the focus since it was made (until
    // then keys that reach it are held for the control that gets the focus).
    bool hadFocus = false;
    std::vector<ReflectEntry> reflected;
    // The modal loop running for the window (RunModalLoop), if any.
    ModalRun* modal = nullptr;
    // The WM_CTLCOLOR* message a control sends its parent before painting (0: none).
    UINT ctlColorMessage = 0;
    // A control whose widget takes another rectangle than asked (a combo box's list).
    std::function<QRect(const QRect&)> geometryFilter;
    // What InvalidateRect asked to repaint since the last paint, with and without
    // erasing: a paint only of areas invalidated without erasing skips WM_ERASEBKGND.
    QRegion invalidErase;
    QRegion invalidNoErase;
};

// Access to a CWnd's private state from the platform's own code.
struct WndAccess
{
    static WndState& Of(const CWnd& wnd) { return *wnd.m_state; }
    static LRESULT WindowProc(CWnd& wnd, UINT m, WPARAM w, LPARAM l) { return wnd.WindowProc(m, w, l); }
    static LRESULT DefWindowProc(CWnd& wnd, UINT m, WPARAM w, LPARAM l) { return wnd.DefWindowProc(m, w, l); }
    static QWidget* CreateControlWidget(CWnd& wnd, QWidget* parent, const CREATESTRUCT& cs)
    {
        return wnd.CreateControlWidget(parent, cs);
    }
    static const char* Family(const CWnd& wnd) { return wnd.ControlFamily(); }
    static bool OnChildNotify(CWnd& wnd, UINT m, WPARAM w, LPARAM l, LRESULT* r)
    {
        return wnd.OnChildNotify(m, w, l, r);
    }
    static LRESULT Notify(CWnd& wnd, UINT code) { return wnd.NotifyParent(code); }
    static LRESULT Notify(CWnd& wnd, NMHDR& hdr) { return wnd.NotifyParent(hdr); }
};

// The one-line edit widget of CEdit, for an editable combo box's edit part.
class QLineEdit;
QLineEdit* MakeLineEditWidget(QWidget* parent, DWORD style);

// Makes wnd stand for a widget made elsewhere (the edit inside an editable combo box):
// a child window of parent with the given id and style.
bool AttachWidget(CWnd& wnd, QWidget* widget, CWnd* parent, UINT id, DWORD style);

// ---- Messages being handled ----
// One message in dispatch: sent by SendMessage, or made from a toolkit event (then
// toolkitDefault runs the toolkit's own handling, once, when the handler asks for it).
struct DispatchFrame
{
    MSG msg;
    CWnd* wnd = nullptr;
    QEvent* event = nullptr;
    const std::function<bool(QEvent*)>* toolkitDefault = nullptr;
    bool defaultDone = false;
    bool defaultResult = false;
    // For a key press: the toolkit's handling runs with the first WM_CHAR (or with
    // WM_KEYDOWN for keys without text), shared by the messages made from one event.
    bool* keyDefaultDone = nullptr;
    DispatchFrame* previous = nullptr;
};
const DispatchFrame* CurrentDispatchFrame();
class DispatchScope
{
public:
    DispatchScope(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);
    explicit DispatchScope(DispatchFrame& frame);
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
    DispatchFrame& Frame() { return *m_frame; }

private:
    DispatchFrame m_own;
    DispatchFrame* m_frame;
};
// DefWindowProc's first step: when (message, wParam, lParam) is the toolkit event being
// dispatched to wnd, runs the toolkit's handling of it and returns true.
bool RunToolkitDefault(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// The keys of a control's inner widget (a calendar's day table) go through the bridge
// as the control's own.
void ForwardKeysOf(QWidget* inner);

// Sends an event to a widget's own toolkit handling, past the bridge (for messages
// that a program sends to a control: the control acts as if the user had done it).
bool DeliverRaw(QWidget* widget, QEvent* event);
// A key message that a program sends to a control: the control acts on it as typed.
LRESULT SynthesizeKeyInput(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);
void OnToolkitFocusChanged(QWidget* oldWidget, QWidget* newWidget);

// ---- Keys typed before a window takes them (KeyHold.cpp) ----
// Keys that reach a top-level window itself (no window inside it is chosen for the
// focus yet: the window manager gave it the keyboard as it mapped it, before it was
// made active or its first control took the focus) while it has never had the focus are
// held; so are the keys that reach a window of the program after them, in order. Once the focus has come to a window of
// the program and what was waiting has been handled, they go in order to the window
// with the focus. Held keys wait at most a few seconds for it, or until a question or
// dialog in front of the window they were typed into has gone: then they go where they
// were typed. Keys that reach a box that came up by itself (CUnpromptedQuestions) in its
// first moments are held for the window behind it, never for the box.
void InstallKeyHold();
// The focus came to newWidget (OnToolkitFocusChanged).
void ReleaseHeldKeysAfterFocus(QWidget* newWidget);
// Told of the window that took the focus, after it heard WM_SETFOCUS (the dialogs move
// their default button's look with the focus).
void SetFocusObserver(void (*observer)(CWnd* focus));

// ---- Keys ----
UINT VirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers);
int QtKeyFromVirtualKey(UINT vk);
// The scroll code (SB_LINEDOWN ...) a toolkit slider action stands for; -1 for none.
int ScrollCodeOfSliderAction(int action);
void SetKeyDownState(UINT vk, bool down);
void ClearKeyStates();
// GetKeyState follows the keyboard, not only the keys the program's windows hear: a key
// let go in a window of the toolkit's own (a message box, a menu) comes up all the same
// (NoteKeyAnywhere, for every key event of the application; the modifiers come with
// each). A key let go while no window of the program has the keyboard, or in a window
// taken down meanwhile (the dialog its key-down closed), reaches nobody: whatever was
// down is forgotten when the keyboard moves to another window or leaves the program
// (ForgetHeldKeys). A key still held there repeats its key-down, which counts it again.
void NoteKeyAnywhere(const QKeyEvent* k);
void ForgetHeldKeys();

// ---- The message loop (MessageLoop.cpp) ----
// Input or a posted message arrived: the idle count starts again.
void MarkInputForIdle();
// The application's filter of input messages (after the windows' PreTranslateMessage).
bool RunMessageFilter(MSG& msg);
void RunInputWatchers(const MSG& msg);
// Connects the toolkit's application-wide signals once (focus changes, activation).
void EnsureApplicationHooks();

// ---- Cursors (Cursor.cpp) ----
// The widget whose cursor SetCursor changes (the one under the mouse message).
void SetCursorTarget(QWidget* widget);

// ---- Timers (MessageLoop.cpp) ----
void StartTimer(HWND hwnd, UINT_PTR id, UINT elapseMs);
bool StopTimer(HWND hwnd, UINT_PTR id);
void KillAllTimers(HWND hwnd);

// ---- Tool tips (ToolTipCtrl.cpp) ----
// Shows or hides a window's tips for a mouse message (EnableToolTips).
void RelayToolTipInput(CWnd* wnd, const MSG& msg);
void HideToolTipOf(CWnd* wnd);
bool ShowToolTipFor(CWnd* wnd, CPoint clientPoint);

// ---- Painting and fonts ----
struct PaintContext;
// WM_ERASEBKGND's default: fills the client area with the class background, if any.
bool EraseWithClassBackground(CWnd* wnd);
// The drawing context handed to WM_ERASEBKGND (over the paint's painter), and its end.
CDC* BeginEraseDC(PaintContext& context);
void EndEraseDC(CDC* dc);
void ApplyFont(CWnd* wnd, CFont* font, bool redraw);
// Gives a control the font ApplyFont kept for its showing, if any.
void ApplyPendingFont(WndState& s);
// Asks the parent for a control's colours with message (WM_CTLCOLOREDIT ...) and shows them.
void ApplyCtlColor(CWnd* control, UINT message);
void ApplyCursor(QWidget* widget, HCURSOR cursor);
void NoteActivation(CWnd* wnd);
// A large top-level window shown for the first time: its backing store is made now and
// its pages faulted in on a thread while the window maps (see WndDrawing.cpp).
void PrepareWindowStore(QWidget* top);
// Waits for the faulting-in PrepareWindowStore started, if any.
void WaitForWindowStore();

// ---- Plain windows' frames ----
int FrameBorderWidth(DWORD style, DWORD exStyle);
int ScrollBarSize();
bool IsBarScrollable(const ScrollBarState& bar);
// The page is never larger than the range (max - min + 1), as the platform keeps it.
void ClampBarPage(ScrollBarState& bar);
int ClampBarPos(const ScrollBarState& bar, int pos);
void UpdateFrameScrollBar(CWnd* wnd, int bar);

// ---- Widgets and windows ----
// False on the headless platforms of tests, which can neither stack top-level windows
// nor grab the mouse (and say so on every try).
bool HasWindowSystem();
void RaiseTopLevel(QWidget* window);
// True for a top-level window that a modal dialog keeps from the keyboard and the mouse,
// as the toolkit does: an application-modal one blocks every window but itself and
// those it owns; a window-modal one the windows of its owner's family in the toolkit,
// which a window of its own (WS_EX_APPWINDOW) is not part of. ActivateModal gives the
// keyboard back to the modal dialog in front.
bool IsBlockedByModal(const QWidget* top);
void ActivateModal();
// The window last shown (to be active) behind the modal dialog `modal`, once: that
// dialog's end activates it instead of giving the focus back where it was.
CWnd* TakeWindowShownBehindModal(HWND modal);
std::vector<CWnd*> AllTopLevelWindows();
// A top-level window made with WS_EX_APPWINDOW stands on the desktop as a window of its
// own: the toolkit gives it no owner, so a dialog modal to its owner's windows leaves it
// its input (the help asked for from a dialog), while it still goes with its owner.
bool StandsOnItsOwn(const CWnd* wnd);
// The top-level window that `wnd` stands in for the toolkit: up its parents and owners,
// as GetTopLevelParent, but no further than a window of its own.
CWnd* ToolkitTopLevel(const CWnd* wnd);
// The shown windows of their own that `owner` owns go back above it, as the platform
// keeps an owned window above its owner (the window manager no longer does it for them).
void RaiseWindowsOfTheirOwn(CWnd* owner);
QWidget* FrameWidget(const CWnd* wnd);
QWidget* ClientWidget(const CWnd* wnd);
// The window a widget stands for (frame, client or control), or null.
CWnd* WindowOfWidget(const QObject* widget);
// The window of the nearest widget at or above w that stands for one.
CWnd* WindowContaining(const QWidget* widget);
// The window with the keyboard focus: while a menu bar holds the toolkit's focus (worked
// by the keyboard), the window that had it before.
CWnd* FocusWindow();
void RegisterWidget(const QWidget* widget, CWnd* wnd);
void UnregisterWidget(const QWidget* widget);
// Tells the window that its geometry may have changed: WM_MOVE and WM_SIZE when it did.
void NotifyGeometry(CWnd* wnd);
// Lays out a plain window's frame (border, scroll bars, client); for controls, nothing.
void LayoutFrame(CWnd* wnd);

// ---- The bridge from toolkit events to messages ----
// Runs the toolkit's own handling of an event (the widget's base class).
using ToolkitDefault = std::function<bool(QEvent*)>;
enum EventRole : unsigned
{
    RoleFrame = 1,   // geometry, closing, activation, posted messages
    RoleKeys = 2,    // keyboard
    RolePointer = 4, // mouse, wheel, tool tips, context menu
    RolePaint = 8,   // painting
    RoleClient = RoleKeys | RolePointer | RolePaint,
    RoleAll = RoleFrame | RoleClient,
};
// Turns a toolkit event of a window's widget into messages; returns what the widget's
// event() returns.
bool DispatchEvent(CWnd* wnd, QWidget* widget, QEvent* event, unsigned roles, const ToolkitDefault& toolkitDefault);

// The paint in progress on a window (inside WM_PAINT / WM_ERASEBKGND): its painter is
// opened on first use.
struct PaintContext
{
    QWidget* widget = nullptr;
    CRect rcPaint;
    QPainter* Painter();
    void End();
    ~PaintContext();

private:
    QPainter* m_painter = nullptr;
};
PaintContext* CurrentPaintContext(const CWnd* wnd);

// ---- Widget classes ----
// A control widget: the toolkit class Base with its events going through the bridge.
template <class Base> class ControlWidget : public Base
{
public:
    template <class... Args> explicit ControlWidget(Args&&... args) : Base(std::forward<Args>(args)...) {}

protected:
    bool event(QEvent* e) override
    {
        CWnd* wnd = WindowOfWidget(this);
        if (!wnd)
            return Base::event(e);
        return DispatchEvent(wnd, this, e, RoleAll, [this](QEvent* ev) { return Base::event(ev); });
    }
};

// A scrolling control: keyboard, focus and geometry on the widget, mouse and painting
// on its viewport.
template <class Base> class ScrollingControlWidget : public Base
{
public:
    template <class... Args> explicit ScrollingControlWidget(Args&&... args) : Base(std::forward<Args>(args)...) {}

protected:
    bool event(QEvent* e) override
    {
        CWnd* wnd = WindowOfWidget(this);
        if (!wnd)
            return Base::event(e);
        return DispatchEvent(wnd, this, e, RoleFrame | RoleKeys, [this](QEvent* ev) { return Base::event(ev); });
    }
    bool viewportEvent(QEvent* e) override
    {
        CWnd* wnd = WindowOfWidget(this);
        if (!wnd)
            return Base::viewportEvent(e);
        return DispatchEvent(wnd, this->viewport(), e, RolePointer | RolePaint,
                             [this](QEvent* ev) { return Base::viewportEvent(ev); });
    }
};

// Text at the toolkit boundary: the system's Windows-1252 to and from Qt.
class QString;
QString ToQt(const std::string& text);
std::string FromQt(const QString& text);
// '&' mnemonics of captions: "&&" is one '&', "&x" underlines x; Qt writes them the same
// way in buttons, so only labels without mnemonic support need StripMnemonics.
std::string StripMnemonics(const std::string& text);
// The letter a caption marks with '&' (0 when none), lower case.
char MnemonicOf(const std::string& text);
