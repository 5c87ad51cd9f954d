#include "platform/window/CmdTarget.h"

#include "platform/window/Cursor.h"
#include "platform/window/Messages.h"
#include "platform/window/Wnd.h"

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

bool CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, CmdHandlerQuery* query)
{
    for (size_t i = 0; i < m_map.size(); ++i) {
        const Entry& e = m_map[i];
        if (id < e.first || id > e.last)
            continue;
        bool matches = false;
        switch (e.kind) {
        case Kind::Command:
        case Kind::CommandEx:
            matches = code == CN_COMMAND;
            break;
        case Kind::UpdateUI:
            matches = code == CN_UPDATE_COMMAND_UI;
            break;
        case Kind::Control:
            matches = code == e.code && code != CN_COMMAND;
            break;
        case Kind::Notify:
            matches = code == e.code;
            break;
        }
        if (!matches)
            continue;
        if (query) {
            query->target = this;
            return true;
        }
        // A copy: the handler may change the map (or destroy this target's window).
        auto run = e.run;
        if (e.kind == Kind::UpdateUI) {
            auto* ui = static_cast<CCmdUI*>(extra);
            if (!ui)
                return false;
            ui->m_bContinueRouting = false;
            run(id, extra);
            return !ui->m_bContinueRouting;
        }
        if (run(id, extra))
            return true;
        // A declining handler (CommandEx, a notify range): look further.
    }
    return false;
}

void CCmdTarget::MapCommand(UINT id, std::function<void()> handler)
{
    m_map.push_back({Kind::Command, CN_COMMAND, id, id, [h = std::move(handler)](UINT, void*) {
                         h();
                         return true;
                     }});
}

void CCmdTarget::MapCommandRange(UINT first, UINT last, std::function<void(UINT)> handler)
{
    m_map.push_back({Kind::Command, CN_COMMAND, first, last, [h = std::move(handler)](UINT id, void*) {
                         h(id);
                         return true;
                     }});
}

void CCmdTarget::MapCommandEx(UINT first, UINT last, std::function<bool(UINT)> handler)
{
    m_map.push_back(
        {Kind::CommandEx, CN_COMMAND, first, last, [h = std::move(handler)](UINT id, void*) { return h(id); }});
}

void CCmdTarget::MapUpdateCommandUI(UINT id, std::function<void(CCmdUI&)> handler)
{
    MapUpdateCommandUIRange(id, id, std::move(handler));
}

void CCmdTarget::MapUpdateCommandUIRange(UINT first, UINT last, std::function<void(CCmdUI&)> handler)
{
    m_map.push_back({Kind::UpdateUI, CN_UPDATE_COMMAND_UI, first, last, [h = std::move(handler)](UINT, void* extra) {
                         h(*static_cast<CCmdUI*>(extra));
                         return true;
                     }});
}

void CCmdTarget::MapControl(UINT code, UINT id, std::function<void()> handler)
{
    if (code == CN_COMMAND) { // BN_CLICKED: a command like any other
        MapCommand(id, std::move(handler));
        return;
    }
    m_map.push_back({Kind::Control, static_cast<int>(code), id, id, [h = std::move(handler)](UINT, void*) {
                         h();
                         return true;
                     }});
}

void CCmdTarget::MapControlRange(UINT code, UINT first, UINT last, std::function<void(UINT)> handler)
{
    if (code == CN_COMMAND) {
        MapCommandRange(first, last, std::move(handler));
        return;
    }
    m_map.push_back({Kind::Control, static_cast<int>(code), first, last, [h = std::move(handler)](UINT id, void*) {
                         h(id);
                         return true;
                     }});
}

void CCmdTarget::MapNotify(UINT nmCode, UINT id, std::function<void(NMHDR&, LRESULT&)> handler)
{
    m_map.push_back({Kind::Notify, NotifyCode(nmCode), id, id, [h = std::move(handler)](UINT, void* extra) {
                         auto* n = static_cast<NotifyExtra*>(extra);
                         if (!n || !n->nmhdr)
                             return false;
                         LRESULT ignored = 0;
                         h(*n->nmhdr, n->result ? *n->result : ignored);
                         return true;
                     }});
}

void CCmdTarget::MapNotifyRange(UINT nmCode, UINT first, UINT last, std::function<bool(UINT, NMHDR&, LRESULT&)> handler)
{
    m_map.push_back({Kind::Notify, NotifyCode(nmCode), first, last, [h = std::move(handler)](UINT id, void* extra) {
                         auto* n = static_cast<NotifyExtra*>(extra);
                         if (!n || !n->nmhdr)
                             return false;
                         LRESULT ignored = 0;
                         return h(id, *n->nmhdr, n->result ? *n->result : ignored);
                     }});
}

void CCmdTarget::BeginWaitCursor()
{
    ::BeginWaitCursor();
}
void CCmdTarget::EndWaitCursor()
{
    ::EndWaitCursor();
}
void CCmdTarget::RestoreWaitCursor()
{
    ::RestoreWaitCursor();
}

// ---- CCmdUI ----

void CCmdUI::Enable(bool on)
{
    m_enabled = on;
    m_bEnableChanged = true;
    if (m_pOther) {
        // A control losing its enabled state hands the focus on first.
        if (!on && CWnd::GetFocus() == m_pOther) {
            if (CWnd* parent = m_pOther->GetParent())
                parent->SendMessage(WM_NEXTDLGCTL, 0, 0);
        }
        m_pOther->EnableWindow(on);
    }
}

void CCmdUI::SetCheck(int check)
{
    m_checked = check;
    if (m_pOther)
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
}

void CCmdUI::SetRadio(bool on)
{
    SetCheck(on ? 1 : 0);
}

void CCmdUI::SetText(const std::string& text)
{
    m_text = text;
    m_textChanged = true;
    if (m_pOther)
        m_pOther->SetWindowText(text);
}

bool CCmdUI::DoUpdate(CCmdTarget* target, bool disableIfNoHandler)
{
    if (!target)
        return false;
    m_bEnableChanged = false;
    const bool handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (disableIfNoHandler && !m_bEnableChanged) {
        CmdHandlerQuery query;
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &query));
    }
    return handled;
}
