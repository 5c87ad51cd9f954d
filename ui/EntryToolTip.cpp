/*
 * Raises a tip by feeding the tip control a made-up mouse move. The calls build on each other:
 * Create, then AddControl for a box, SetTipText for its message and ShowAtControl to raise it.
 */
#include "ui/EntryToolTip.h"

#include "platform/window/Messages.h"

namespace {

constexpr int kTipShownMs = 2000;

} // namespace

BOOL CEntryToolTip::Create(CWnd* parent)
{
    if (!CToolTipCtrl::Create(parent, 0))
        return FALSE;
    Activate(true);
    SetDelay(kTipShownMs);
    return TRUE;
}

void CEntryToolTip::SetDelay(int ms)
{
    // With no initial delay the single move relayed by ShowAtControl is enough to raise the tip.
    SetDelayTime(TTDT_INITIAL, 0);
    SetDelayTime(TTDT_AUTOPOP, ms);
    SetDelayTime(TTDT_RESHOW, ms);
}

BOOL CEntryToolTip::AddControl(CWnd* control)
{
    if (!control || !AddTool(control, ""))
        return FALSE;
    TOOLINFO ti;
    if (!GetToolInfo(ti, control))
        return FALSE;
    // The flags are replaced whole, so TTF_IDISHWND has to be given again beside the centring.
    ti.uFlags = TTF_IDISHWND | TTF_CENTERTIP;
    SetToolInfo(ti);
    return TRUE;
}

void CEntryToolTip::SetTipText(CWnd* control, const std::string& text)
{
    if (control)
        UpdateTipText(text, control);
}

void CEntryToolTip::ShowAtControl(CWnd* control)
{
    if (!control)
        return;
    CRect area = control->GetWindowRect();
    if (CWnd* parent = control->GetParent())
        parent->ScreenToClient(&area);
    MSG msg;
    msg.hwnd = control->GetSafeHwnd();
    msg.message = WM_MOUSEMOVE;
    msg.lParam = MAKELPARAM(area.left + 1, area.top + 1);
    msg.pt = CPoint(area.left + 1, area.top + 1);
    RelayEvent(&msg);
    Update();
}
