#pragma once
// Command routing. Menu commands, accelerators, control notifications and the updates
// of menu items and toolbar buttons (command UI) travel as (id, code) pairs through
// OnCmdMsg: a window offers them to itself, and the frame, view, document and
// application of later layers pass them on to each other by overriding OnCmdMsg.
// A target's own handlers are registered at run time (MapCommand, MapUpdateCommandUI
// ...), usually in its constructor.

#include "platform/system/Constants.h"

#include <functional>
#include <string>
#include <vector>

class CCmdTarget;
class CCmdUI;
class CWnd;
struct NMHDR;

// OnCmdMsg in query mode runs nothing: it only says whether some target has a handler.
struct CmdHandlerQuery
{
    CCmdTarget* target = nullptr; // the target that has it
};

// The extra argument of OnCmdMsg for a WM_NOTIFY notification.
struct NotifyExtra
{
    NMHDR* nmhdr = nullptr;
    LRESULT* result = nullptr;
};

// A WM_NOTIFY notification code as OnCmdMsg receives it (kept apart from the
// WM_COMMAND notification codes, which are small positive numbers).
constexpr int NotifyCode(UINT nmCode)
{
    return static_cast<int>(MAKELONG(LOWORD(nmCode), WM_NOTIFY));
}

class CCmdTarget
{
public:
    CCmdTarget();
    virtual ~CCmdTarget();
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Offers a command to this target. code is CN_COMMAND for menu items, accelerators
    // and button clicks (BN_CLICKED is 0 too), a control's notification code (EN_CHANGE
    // ...) with a null extra, CN_UPDATE_COMMAND_UI with extra = the CCmdUI to set, or
    // NotifyCode(n) with extra = a NotifyExtra. With a query, nothing runs and the
    // result says whether a handler exists. Returns true when handled.
    // Overrides that route elsewhere call this base for the target's own handlers.
    virtual bool OnCmdMsg(UINT id, int code, void* extra, CmdHandlerQuery* query);

    // ---- The target's own handlers ----
    void MapCommand(UINT id, std::function<void()> handler);
    void MapCommandRange(UINT first, UINT last, std::function<void(UINT id)> handler);
    // A handler that may decline (returns false): routing then goes on to other targets.
    void MapCommandEx(UINT first, UINT last, std::function<bool(UINT id)> handler);
    void MapUpdateCommandUI(UINT id, std::function<void(CCmdUI&)> handler);
    void MapUpdateCommandUIRange(UINT first, UINT last, std::function<void(CCmdUI&)> handler);
    // A control's WM_COMMAND notification (EN_CHANGE, CBN_SELCHANGE, LBN_DBLCLK ...).
    void MapControl(UINT code, UINT id, std::function<void()> handler);
    void MapControlRange(UINT code, UINT first, UINT last, std::function<void(UINT id)> handler);
    // A control's WM_NOTIFY notification; the handler sets the result.
    void MapNotify(UINT nmCode, UINT id, std::function<void(NMHDR&, LRESULT&)> handler);
    // Over a range of ids (0 to 0xFFFF for every id); returns false to decline.
    void MapNotifyRange(UINT nmCode, UINT first, UINT last, std::function<bool(UINT id, NMHDR&, LRESULT&)> handler);

    // ---- The wait cursor, counted (Cursor.h) ----
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

private:
    enum class Kind
    {
        Command,
        CommandEx,
        UpdateUI,
        Control,
        Notify,
    };
    struct Entry
    {
        Kind kind;
        int code;
        UINT first;
        UINT last;
        std::function<bool(UINT id, void* extra)> run;
    };
    std::vector<Entry> m_map;
};

// The state of one menu item, toolbar button, status pane or control, set by an
// update handler. Menus and bars derive their own; this base applies the state to
// m_pOther when it is set (enables it, checks it as a button, sets its text) and
// records it for whoever asked.
class CCmdUI
{
public:
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CWnd* m_pOther = nullptr;
    bool m_bEnableChanged = false;
    bool m_bContinueRouting = false;

    // What the handlers said (for the base class and for tests).
    bool m_enabled = true;
    int m_checked = 0;
    bool m_textChanged = false;
    std::string m_text;

    virtual void Enable(bool on = true);
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(bool on = true);
    virtual void SetText(const std::string& text);
    void ContinueRouting() { m_bContinueRouting = true; }

    // Asks target to update the item. When no handler answers and disableIfNoHandler
    // is set, the item is enabled exactly when some target handles the command itself.
    bool DoUpdate(CCmdTarget* target, bool disableIfNoHandler);
};
