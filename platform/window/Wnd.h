#pragma once
// The window: the base of every window of the system (frames, views, dialogs, page
// views, controls). A CWnd object is created first and its window later (Create); the
// window is destroyed with DestroyWindow or with the object. Messages reach the window
// through virtual handlers (OnPaint, OnSize, OnTimer ...), the framework's WM_COMMAND
// and WM_NOTIFY routing, and WindowProc for the system's private messages (0x800 and
// up). SendMessage runs a message at once and returns its result; PostMessage queues
// it behind the message being handled.
//
// Coordinates follow the platform: a child window's rectangle is in its parent's
// client coordinates, a top-level or pop-up window's in screen coordinates; client
// coordinates start at the top-left corner of the area inside the border and scroll
// bars. Window handles (HWND) are opaque values that can be stored and checked later
// (IsWindow): a destroyed window's handle is never reused.

#include "platform/system/Constants.h"
#include "platform/system/Geometry.h"
#include "platform/window/CmdTarget.h"
#include "platform/window/Messages.h"

#include <memory>
#include <string>

class CBrush;
class CDC;
class CFont;
class CListBox;
class CScrollBar;
class QWidget;
struct WndState;

class CWnd : public CCmdTarget
{
public:
    CWnd();
    // Destroys the window when it still exists.
    ~CWnd() override;

    // ---- Creation and destruction ----
    // className: null or empty for the default window class, or a name returned by
    // AfxRegisterWndClass. A WS_CHILD window needs a parent; for a pop-up or top-level
    // window parent is the owner (may be null) and rect is in screen coordinates.
    // OnCreate returning -1 fails the creation (the window is destroyed again).
    bool Create(const char* className, const std::string& windowName, DWORD style, const CRect& rect, CWnd* parent,
                UINT id);
    bool CreateEx(DWORD exStyle, const char* className, const std::string& windowName, DWORD style, const CRect& rect,
                  CWnd* parent, UINT id, void* createParam = nullptr);
    // Sends WM_DESTROY to the window and then to its descendants (children and owned
    // pop-ups), then PostNcDestroy to each, children first. False when there was no window.
    virtual bool DestroyWindow();
    // Lets go of the window without destroying it; it lives on as a hidden window owned
    // by its parent until the parent goes.
    HWND Detach();
    // Takes over a control window made elsewhere (a dialog's control made from its
    // definition): this object, which must be of the same control family, receives its
    // messages from now on; the former object is left without a window.
    bool SubclassWindow(HWND hwnd);
    bool SubclassDlgItem(UINT id, CWnd* parent);

    HWND GetSafeHwnd() const;
    operator HWND() const { return GetSafeHwnd(); }
    // The object of a live window, or null.
    static CWnd* FromHandle(HWND hwnd);

    // Special insert-after windows of SetWindowPos.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    // ---- Messages ----
    // Runs the message through WindowProc now and returns its result; 0 without a window.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Queues the message; it runs after the current message has been handled.
    bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, bool deep = true);
    // The message being handled (for passing it on), or null outside a handler.
    static const MSG* GetCurrentMessage();
    // Sees keyboard and mouse input before it is dispatched, on the target window and
    // then on each of its parents; true eats the message.
    virtual bool PreTranslateMessage(MSG* msg);

    // ---- Family ----
    // The parent of a child window; the owner of a pop-up or top-level window.
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* newParent);
    CWnd* GetOwner() const;
    void SetOwner(CWnd* owner);
    CWnd* GetTopLevelParent() const;
    bool IsChild(const CWnd* wnd) const;
    // Walks the z-order of child windows: GW_CHILD (the topmost child), GW_HWNDFIRST,
    // GW_HWNDLAST, GW_HWNDNEXT (the next lower sibling), GW_HWNDPREV, GW_OWNER. Children
    // are created one below the other, so the first created is at the top.
    CWnd* GetWindow(UINT cmd) const;
    CWnd* GetTopWindow() const { return GetWindow(GW_CHILD); }
    CWnd* GetNextWindow(UINT flag = GW_HWNDNEXT) const { return GetWindow(flag); }
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);
    // The next (or previous) visible, enabled child with WS_TABSTOP after ctl, wrapping
    // round; children with WS_EX_CONTROLPARENT take part with their own children.
    CWnd* GetNextDlgTabItem(CWnd* ctl, bool previous = false) const;
    // The next (or previous) visible, enabled control of ctl's WS_GROUP group.
    CWnd* GetNextDlgGroupItem(CWnd* ctl, bool previous = false) const;
    CWnd* ChildWindowFromPoint(CPoint point, UINT flags = CWP_ALL) const;
    static CWnd* WindowFromPoint(CPoint screenPoint);
    // The window's last active owned pop-up, or the window itself.
    CWnd* GetLastActivePopup() const;

    // ---- Focus, activation, capture ----
    static CWnd* GetFocus();
    CWnd* SetFocus(); // returns the window that had the focus
    static CWnd* GetActiveWindow();
    CWnd* SetActiveWindow();
    static CWnd* GetForegroundWindow();
    bool SetForegroundWindow();
    static CWnd* GetCapture();
    CWnd* SetCapture();

    // ---- Text, styles ----
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    int GetWindowTextLength() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    bool ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    bool ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);
    void SetFont(CFont* font, bool redraw = true);
    CFont* GetFont() const;

    // ---- Dialog-item helpers ----
    void SetDlgItemText(int id, const std::string& text);
    std::string GetDlgItemText(int id) const;
    void SetDlgItemInt(int id, UINT value, bool isSigned = true);
    UINT GetDlgItemInt(int id, bool* translated = nullptr, bool isSigned = true) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    int GetCheckedRadioButton(int firstId, int lastId) const;
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // ---- Geometry ----
    void GetWindowRect(CRect* rect) const; // screen coordinates
    CRect GetWindowRect() const;
    void GetClientRect(CRect* rect) const;
    CRect GetClientRect() const;
    void ClientToScreen(CPoint* point) const;
    void ClientToScreen(CRect* rect) const;
    void ScreenToClient(CPoint* point) const;
    void ScreenToClient(CRect* rect) const;
    // From this window's client coordinates to to's (the screen when to is null).
    void MapWindowPoints(const CWnd* to, CPoint* points, UINT count) const;
    void MapWindowPoints(const CWnd* to, CRect* rect) const;
    void MoveWindow(int x, int y, int width, int height, bool repaint = true);
    void MoveWindow(const CRect& rect, bool repaint = true);
    // insertAfter: a sibling (this goes just below it), &wndTop, &wndBottom,
    // &wndTopMost, &wndNoTopMost, or null with SWP_NOZORDER.
    bool SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    // SW_* commands; returns whether the window was visible before.
    bool ShowWindow(int cmd);
    bool IsWindowVisible() const;          // it and all its parents are shown
    bool IsWindowEnabled() const;          // its own enabled state
    bool EnableWindow(bool enable = true); // returns whether it was disabled before
    bool IsIconic() const;
    bool IsZoomed() const;
    void CenterWindow(CWnd* alternateOwner = nullptr);
    void BringWindowToTop();
    // The window rectangle that gives a client rectangle of this size (border and scroll bars added).
    void CalcWindowRect(CRect* clientRect) const;

    // ---- Painting ----
    // A context of the client area (see PaintDC.h), or of the whole window; give it back
    // with ReleaseDC.
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);
    void Invalidate(bool erase = true);
    void InvalidateRect(const CRect* rect, bool erase = true);
    void ValidateRect(const CRect* rect);
    void UpdateWindow();
    bool RedrawWindow(const CRect* rect = nullptr, UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    // WM_SETREDRAW: while off, the window and its children are not painted.
    void SetRedraw(bool redraw = true);

    // ---- Scroll bars (SB_HORZ, SB_VERT) ----
    bool SetScrollInfo(int bar, const SCROLLINFO& info, bool redraw = true);
    bool GetScrollInfo(int bar, SCROLLINFO* info, UINT mask = SIF_ALL) const;
    int SetScrollPos(int bar, int pos, bool redraw = true);
    int GetScrollPos(int bar) const;
    void SetScrollRange(int bar, int minPos, int maxPos, bool redraw = true);
    void GetScrollRange(int bar, int* minPos, int* maxPos) const;
    int GetScrollLimit(int bar) const;
    void ShowScrollBar(UINT bar, bool show = true);
    bool EnableScrollBar(int bar, UINT arrows = ESB_ENABLE_BOTH);
    // Moves the client area's contents by dx, dy; without a scroll rectangle the child
    // windows move with it. The uncovered area is repainted.
    void ScrollWindow(int dx, int dy, const CRect* scrollRect = nullptr, const CRect* clipRect = nullptr);

    // ---- Timers (WM_TIMER to OnTimer) ----
    // Sets or resets timer id; returns id (0 on failure).
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
    bool KillTimer(UINT_PTR id);

    // ---- Modal loops ----
    // Handles messages until EndModalLoop (the dialogs' modal run); returns its result,
    // -1 when the window went first or the program quits. With MLF_SHOWONIDLE a hidden
    // window is shown when the loop starts.
    int RunModalLoop(DWORD flags = 0);
    void EndModalLoop(int result);
    bool ContinueModal() const;

    // ---- Tool tips ----
    // Shows tips for this window's tools (OnToolHitTest) as the mouse rests on them.
    bool EnableToolTips(bool enable = true);
    // The tool under point: fills ti and returns its id, or -1 for none. By default the
    // visible child window under the point, its text asked for with TTN_NEEDTEXT.
    virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* ti) const;

protected:
    // ---- Message handling ----
    // Every message passes here: OnWndMsg decodes the platform's messages into the
    // handlers below; whatever it does not handle goes to DefWindowProc. Override for
    // private messages and call the base for the rest.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The window class's own behaviour (a control's, or the toolkit's for input).
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // DefWindowProc of the current message: what a handler calls for the default action.
    LRESULT Default();
    virtual bool PreCreateWindow(CREATESTRUCT& cs);
    // A window is about to be taken over by this object (SubclassWindow).
    virtual void PreSubclassWindow();
    // After the window and its children are gone; a self-owning window deletes itself here.
    virtual void PostNcDestroy();
    // WM_COMMAND: reflects a control's notification to the control, then OnCmdMsg.
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: reflects to the control, then OnCmdMsg.
    virtual bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A notification that this window sent to its parent, reflected back to it (WM_COMMAND,
    // WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM). True when this window handled it.
    virtual bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

public:
    // Reflected notification handlers of a control (the control handles its own
    // notification; returning false lets the parent see it too).
    void MapReflectedControl(UINT code, std::function<bool()> handler);
    void MapReflectedNotify(UINT nmCode, std::function<bool(NMHDR&, LRESULT&)> handler);

protected:
    // ---- Handlers; the base versions do the default (Default()) ----
    virtual int OnCreate(CREATESTRUCT* cs);
    virtual void OnDestroy();
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnSizing(UINT side, CRect* rect);
    virtual void OnMove(int x, int y);
    virtual void OnShowWindow(bool show, UINT status);
    virtual void OnPaint();
    virtual bool OnEraseBkgnd(CDC* dc);
    virtual void OnSetFocus(CWnd* oldWnd);
    virtual void OnKillFocus(CWnd* newWnd);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnLButtonDown(UINT flags, CPoint point);
    virtual void OnLButtonUp(UINT flags, CPoint point);
    virtual void OnLButtonDblClk(UINT flags, CPoint point);
    virtual void OnRButtonDown(UINT flags, CPoint point);
    virtual void OnRButtonUp(UINT flags, CPoint point);
    virtual void OnRButtonDblClk(UINT flags, CPoint point);
    virtual void OnMButtonDown(UINT flags, CPoint point);
    virtual void OnMButtonUp(UINT flags, CPoint point);
    virtual void OnMouseMove(UINT flags, CPoint point);
    // zDelta: WHEEL_DELTA per notch, positive away from the user; pt in screen coordinates.
    virtual bool OnMouseWheel(UINT flags, short zDelta, CPoint pt);
    virtual int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message);
    virtual bool OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    virtual void OnContextMenu(CWnd* wnd, CPoint screenPoint);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    virtual void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    virtual void OnClose();
    virtual void OnActivate(UINT state, CWnd* other, bool minimized);
    virtual void OnActivateApp(bool active, DWORD threadId);
    virtual UINT OnGetDlgCode();
    virtual void OnGetMinMaxInfo(MINMAXINFO* info);
    virtual void OnCaptureChanged(CWnd* wnd);
    virtual void OnEnable(bool enable);
    // WM_CTLCOLOR*: a control asks its parent for its colours before it paints. Set the
    // text colour (and background mode) on dc and return a brush for the background, or
    // null for the control's own look. By default the control is asked (reflection).
    virtual CBrush* OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    virtual void OnDrawItem(int id, DRAWITEMSTRUCT* dis);
    virtual void OnMeasureItem(int id, MEASUREITEMSTRUCT* mis);
    virtual int OnVKeyToItem(UINT key, CListBox* listBox, UINT index);
    virtual bool OnQueryEndSession();
    virtual void OnEndSession(bool ending);

    // ---- For controls ----
    // The toolkit widget that stands for a control, made when the window is created
    // (platform/ only). Null (the default) makes a plain window.
    virtual QWidget* CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs);
    // A control's family; SubclassWindow accepts only a window of the same family.
    virtual const char* ControlFamily() const { return "Window"; }
    // Sends a WM_COMMAND notification to the parent (id, code, this window).
    LRESULT NotifyParent(UINT code);
    // Sends a WM_NOTIFY notification to the parent; hdr's sender fields are filled in.
    LRESULT NotifyParent(NMHDR& hdr);

private:
    friend struct WndAccess;
    explicit CWnd(int special);
    std::unique_ptr<WndState> m_state;
};

// ---- Window classes ----
// A class background of none: WM_ERASEBKGND erases nothing.
inline constexpr COLORREF kNoClassBackground = 0xFFFFFFFF;
// A window class with these attributes (double clicks only with CS_DBLCLKS, the cursor
// over the client area, the colour WM_ERASEBKGND fills with); the name goes to Create.
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, COLORREF background = kNoClassBackground);
// A window class under a name of the program's choosing.
bool RegisterWndClass(const std::string& name, UINT classStyle, HCURSOR cursor = nullptr,
                      COLORREF background = kNoClassBackground);

// ---- The platform's window functions ----
bool IsWindow(HWND hwnd);
// 0 when the window does not exist.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
bool PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
bool ReleaseCapture();
// The state of a key as of the input being handled: bit 15 (a negative value) when down.
short GetKeyState(int virtualKey);
// The cursor position on the screen, and where it was at the last input message.
bool GetCursorPos(CPoint* point);
DWORD GetMessagePos();
DWORD GetMessageTime();
bool MessageBeep(UINT type = 0);
bool Beep(DWORD frequency, DWORD durationMs);
