/*
 * Turns relayed mouse messages into tool tips. Each control's tools, delays and hovered tool sit
 * in a TipState, found by window handle in a map outside the class; the methods that manage tools
 * and delays send TTM_ messages, which DefWindowProc carries out on that state. A mouse move picks
 * a tool and starts a single-shot timer, whose end makes Show ask for the text and pass it to the
 * tip window. That window is shared by the program, so TipWindowOwner is compared with the
 * control's handle before a visible tip counts as its own. Create has to come first, and
 * WM_DESTROY drops the state.
 */
#include "platform/window/ToolTipCtrl.h"

#include "platform/window/ToolTips.h"
#include "platform/window/WndInternal.h"

#include <QPointer>
#include <QTimer>
#include <map>
#include <vector>

namespace {

struct TipState
{
    std::vector<TOOLINFO> tools;
    bool active = true;
    int initial = 500; // the platform's delays for a double-click time of 500 ms
    int autoPop = 5000;
    int reshow = 100;
    int maxWidth = -1;
    int current = -1; // the tool the mouse rests on
    // Goes null by itself when the timer dies with its parent widget, so null means that a timer
    // has yet to be made.
    QPointer<QTimer> pending;
};

// A std::map leaves its other entries in place when one is added or erased. A TipState reference
// held while a tool's text is being asked for thus stays valid if the handler creates another
// tool-tip control.
std::map<HWND, TipState>& States()
{
    static std::map<HWND, TipState> states;
    return states;
}

// Null before Create has entered the state and after WM_DESTROY has erased it; DefWindowProc then
// leaves the message to the base class.
TipState* StateOf(const CWnd* w)
{
    auto it = States().find(w->GetSafeHwnd());
    return it == States().end() ? nullptr : &it->second;
}

// A window tool is matched by the handle in its uId, whatever its hwnd is; with id 0 the given
// hwnd is taken for that handle. A rectangle tool must match in both window and id, so two windows
// may use the same id.
bool SameTool(const TOOLINFO& a, HWND hwnd, UINT_PTR id)
{
    if (a.uFlags & TTF_IDISHWND)
        return a.uId == id || (id == 0 && a.uId == reinterpret_cast<UINT_PTR>(hwnd));
    return a.hwnd == hwnd && a.uId == id;
}

int FindTool(const TipState& s, HWND hwnd, UINT_PTR id)
{
    for (size_t i = 0; i < s.tools.size(); ++i) {
        if (SameTool(s.tools[i], hwnd, id))
            return static_cast<int>(i);
    }
    return -1;
}

// The tool under a mouse message: a window tool when the message is the window's, a
// rectangle tool when the point lies in it.
int ToolAt(const TipState& s, const MSG& msg)
{
    // Tools are tried in the order of the list, so where two rectangles overlap the earlier one
    // wins.
    for (size_t i = 0; i < s.tools.size(); ++i) {
        const TOOLINFO& t = s.tools[i];
        if (t.uFlags & TTF_IDISHWND) {
            if (reinterpret_cast<HWND>(t.uId) == msg.hwnd)
                return static_cast<int>(i);
        } else if (t.hwnd == msg.hwnd && t.rect.PtInRect(CPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Shows the tip of the current tool at once. It checks activation and the index itself, because
// the timer may call it long after the mouse move that chose the tool.
void Show(CWnd* tip, TipState& s)
{
    if (!s.active || s.current < 0 || s.current >= static_cast<int>(s.tools.size()))
        return;
    // A copy, not a reference: asking for the text can run a handler that adds or removes tools
    // and so moves the vector's contents.
    const TOOLINFO ti = s.tools[static_cast<size_t>(s.current)];
    const HWND self = tip->GetSafeHwnd();
    const std::string text = AskToolText(tip, ti, self);
    // The text handler may have destroyed this control; its state would then be gone, and s must
    // not be touched again.
    if (!CWnd::FromHandle(self))
        return;
    CWnd* toolWnd = CWnd::FromHandle((ti.uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(ti.uId) : ti.hwnd);
    CRect area = toolWnd ? toolWnd->GetWindowRect() : CRect();
    // A rectangle tool's area is kept in client coordinates of its window and has to be converted;
    // a window's own rectangle is already on the screen's scale.
    if (!(ti.uFlags & TTF_IDISHWND) && toolWnd) {
        area = ti.rect;
        toolWnd->ClientToScreen(&area);
    }
    if (ti.uFlags & TTF_CENTERTIP) {
        // ShowTipWindow centres on the point's x. An area from x 100 to 200 with its bottom at 50
        // gives the point (150, 52).
        ShowTipWindow(self, text, CPoint(area.CenterPoint().x, area.bottom + 2), true, s.autoPop);
    } else {
        CPoint cursor;
        GetCursorPos(&cursor);
        ShowTipWindow(self, text, CPoint(cursor.x, cursor.y + 20), false, s.autoPop);
    }
}

// Ends both a waiting and a visible tip. The timer is stopped first, or a tip could still appear
// after the button press or Pop that called this.
void Hide(CWnd* tip, TipState& s)
{
    if (s.pending)
        s.pending->stop();
    s.current = -1;
    // The tip on the screen may belong to another control or window, which keeps it.
    if (TipWindowOwner() == tip->GetSafeHwnd())
        HideTipWindow();
}

} // namespace

bool CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    // The control's own window stays hidden, hence the removal of WS_VISIBLE; what the user sees
    // is the shared tip window.
    if (!CWnd::CreateEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, nullptr, "", WS_POPUP | (style & ~WS_VISIBLE), CRect(),
                        parent, 0))
        return false;
    // Entered once the handle exists, so messages sent during creation find no state and take the
    // base class's path.
    States()[GetSafeHwnd()] = TipState{};
    return true;
}

LRESULT CToolTipCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    TipState* s = StateOf(this);
    if (!s)
        return CWnd::DefWindowProc(message, wParam, lParam);
    switch (message) {
    case TTM_ACTIVATE:
        s->active = wParam != 0;
        if (!s->active)
            Hide(this, *s);
        return 0;
    case TTM_SETDELAYTIME: {
        // The time travels in the low word and is read as a signed 16-bit number, so a negative
        // one can ask for the default. The largest time is 32767 ms.
        const int ms = static_cast<short>(LOWORD(static_cast<uintptr_t>(lParam)));
        switch (wParam) {
        case TTDT_INITIAL:
            s->initial = ms < 0 ? 500 : ms;
            break;
        case TTDT_AUTOPOP:
            s->autoPop = ms < 0 ? 5000 : ms;
            break;
        case TTDT_RESHOW:
            s->reshow = ms < 0 ? 100 : ms;
            break;
        default: // one time sets all three in the platform's proportions
            s->initial = ms < 0 ? 500 : ms;
            // A time of 200 ms gives an initial delay of 200, an auto-pop of 2000 and a reshow of
            // 40.
            s->autoPop = s->initial * 10;
            s->reshow = s->initial / 5;
            break;
        }
        return 0;
    }
    case TTM_GETDELAYTIME:
        return wParam == TTDT_AUTOPOP ? s->autoPop : wParam == TTDT_RESHOW ? s->reshow : s->initial;
    case TTM_ADDTOOL: {
        const auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        if (!ti)
            return 0;
        // Adding a tool that is already known replaces it in place, so its index, and with it
        // current, stays right.
        const int at = FindTool(*s, ti->hwnd, ti->uId);
        if (at >= 0)
            s->tools[static_cast<size_t>(at)] = *ti;
        else
            s->tools.push_back(*ti);
        return 1;
    }
    case TTM_DELTOOL: {
        const auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        const int at = ti ? FindTool(*s, ti->hwnd, ti->uId) : -1;
        if (at >= 0) {
            // Done before the erase, since afterwards the index would name the following tool.
            if (s->current == at)
                Hide(this, *s);
            s->tools.erase(s->tools.begin() + at);
        }
        return 0;
    }
    case TTM_SETTOOLINFO:
    case TTM_UPDATETIPTEXT:
    case TTM_NEWTOOLRECT: {
        const auto* ti = reinterpret_cast<const TOOLINFO*>(lParam);
        const int at = ti ? FindTool(*s, ti->hwnd, ti->uId) : -1;
        if (at < 0)
            return 0;
        TOOLINFO& t = s->tools[static_cast<size_t>(at)];
        if (message == TTM_SETTOOLINFO) {
            t = *ti;
        } else if (message == TTM_UPDATETIPTEXT) {
            t.text = ti->text;
            t.textCallback = ti->textCallback;
            // A tip already on the screen is shown again with the new text; one still waiting
            // picks the text up when its timer ends.
            if (s->current == at && TipWindowOwner() == GetSafeHwnd())
                Show(this, *s);
        } else {
            t.rect = ti->rect;
        }
        return 0;
    }
    case TTM_GETTOOLINFO:
    case TTM_GETTEXT: {
        auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
        const int at = ti ? FindTool(*s, ti->hwnd, ti->uId) : -1;
        if (at < 0)
            return 0;
        if (message == TTM_GETTOOLINFO)
            *ti = s->tools[static_cast<size_t>(at)];
        else
            ti->text = s->tools[static_cast<size_t>(at)].text;
        return 1;
    }
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(s->tools.size());
    case TTM_SETMAXTIPWIDTH: {
        const int old = s->maxWidth;
        s->maxWidth = static_cast<int>(lParam);
        return old;
    }
    case TTM_RELAYEVENT: {
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        if (!msg)
            return 0;
        switch (msg->message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            Hide(this, *s);
            return 0;
        case WM_MOUSEMOVE: {
            const int tool = ToolAt(*s, *msg);
            if (tool < 0) {
                Hide(this, *s);
                return 0;
            }
            // Moves within the tool leave its visible tip alone. Once auto-pop has hidden the tip
            // there is no owner, and the next move starts the wait anew.
            if (tool == s->current && TipWindowOwner() == GetSafeHwnd())
                return 0;
            s->current = tool;
            if (s->initial <= 0) {
                Show(this, *s);
            } else {
                if (!s->pending) {
                    // The timer is made on first need and then reused; its parent widget deletes
                    // it.
                    auto* timer = new QTimer(FrameWidget(this));
                    timer->setSingleShot(true);
                    const HWND self = GetSafeHwnd();
                    // The handle is captured rather than this, and looked up again when the time
                    // is over, so a control destroyed in between is simply not found.
                    QObject::connect(timer, &QTimer::timeout, [self] {
                        if (CWnd* w = CWnd::FromHandle(self))
                            if (TipState* st = StateOf(w))
                                Show(w, *st);
                    });
                    s->pending = timer;
                }
                // Starting a running timer restarts it. With a delay of 500 ms the tip comes 500
                // ms after the last move, that is, when the mouse rests.
                s->pending->start(s->initial);
            }
            return 0;
        }
        default:
            return 0;
        }
    }
    case TTM_UPDATE:
        if (s->current >= 0)
            Show(this, *s);
        return 0;
    case TTM_POP:
        Hide(this, *s);
        return 0;
    case WM_DESTROY:
        // Hide uses the state, so it must run before the erase; from the erase on, s dangles.
        Hide(this, *s);
        States().erase(GetSafeHwnd());
        return CWnd::DefWindowProc(message, wParam, lParam);
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

// With a rectangle the tool is that part of the window, known by toolId. Without one the whole
// window is the tool, its handle serves as the id, and toolId is ignored.
bool CToolTipCtrl::AddTool(CWnd* tool, const std::string& text, const CRect* rect, UINT_PTR toolId)
{
    if (!tool)
        return false;
    TOOLINFO ti;
    if (rect) {
        ti.hwnd = tool->GetSafeHwnd();
        ti.uId = toolId;
        ti.rect = *rect;
    } else {
        ti.uFlags = TTF_IDISHWND;
        // The parent is named as the window to ask for a callback text; a window without a parent
        // is asked itself.
        ti.hwnd = tool->GetParent() ? tool->GetParent()->GetSafeHwnd() : tool->GetSafeHwnd();
        ti.uId = reinterpret_cast<UINT_PTR>(tool->GetSafeHwnd());
    }
    ti.text = text;
    return AddTool(ti);
}

bool CToolTipCtrl::AddTool(const TOOLINFO& info)
{
    return SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

// With toolId 0 the window's handle becomes the id, which is how AddTool stores a whole window.
void CToolTipCtrl::DelTool(CWnd* tool, UINT_PTR toolId)
{
    TOOLINFO ti;
    ti.hwnd = tool ? tool->GetSafeHwnd() : nullptr;
    ti.uId = toolId ? toolId : reinterpret_cast<UINT_PTR>(ti.hwnd);
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(const std::string& text, CWnd* tool, UINT_PTR toolId)
{
    TOOLINFO ti;
    ti.hwnd = tool ? tool->GetSafeHwnd() : nullptr;
    ti.uId = toolId ? toolId : reinterpret_cast<UINT_PTR>(ti.hwnd);
    ti.text = text;
    SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
}

// Gives the stored text; a tool with a text callback is not asked here.
std::string CToolTipCtrl::GetText(CWnd* tool, UINT_PTR toolId) const
{
    TOOLINFO ti;
    ti.hwnd = tool ? tool->GetSafeHwnd() : nullptr;
    ti.uId = toolId ? toolId : reinterpret_cast<UINT_PTR>(ti.hwnd);
    const_cast<CToolTipCtrl*>(this)->SendMessage(TTM_GETTEXT, 0, reinterpret_cast<LPARAM>(&ti));
    return ti.text;
}

// info's hwnd and uId are overwritten as the search key even when no tool is found and the result
// is false.
bool CToolTipCtrl::GetToolInfo(TOOLINFO& info, CWnd* tool, UINT_PTR toolId) const
{
    info.hwnd = tool ? tool->GetSafeHwnd() : nullptr;
    info.uId = toolId ? toolId : reinterpret_cast<UINT_PTR>(info.hwnd);
    return const_cast<CToolTipCtrl*>(this)->SendMessage(TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

void CToolTipCtrl::SetToolInfo(const TOOLINFO& info)
{
    SendMessage(TTM_SETTOOLINFO, 0, reinterpret_cast<LPARAM>(&info));
}
int CToolTipCtrl::GetToolCount() const
{
    return static_cast<int>(const_cast<CToolTipCtrl*>(this)->SendMessage(TTM_GETTOOLCOUNT));
}
void CToolTipCtrl::Activate(bool activate)
{
    SendMessage(TTM_ACTIVATE, activate ? 1 : 0);
}
void CToolTipCtrl::SetDelayTime(UINT which, int ms)
{
    // The cast to WORD keeps a negative time recognisable: -1 travels as 0xFFFF and is read back
    // as -1, which selects the default.
    SendMessage(TTM_SETDELAYTIME, which, MAKELPARAM(static_cast<WORD>(ms), 0));
}
int CToolTipCtrl::GetDelayTime(UINT which) const
{
    return static_cast<int>(const_cast<CToolTipCtrl*>(this)->SendMessage(TTM_GETDELAYTIME, which));
}
void CToolTipCtrl::SetMaxTipWidth(int width)
{
    SendMessage(TTM_SETMAXTIPWIDTH, 0, width);
}
void CToolTipCtrl::RelayEvent(MSG* msg)
{
    SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}
void CToolTipCtrl::Update()
{
    SendMessage(TTM_UPDATE);
}
void CToolTipCtrl::Pop()
{
    SendMessage(TTM_POP);
}
std::string CToolTipCtrl::GetShownText() const
{
    return TipWindowOwner() == GetSafeHwnd() ? TipWindowText() : std::string();
}
