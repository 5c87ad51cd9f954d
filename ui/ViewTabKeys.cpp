/*
 * Turns a plain Tab key press into the dialog manager's next-control message, unless the focused
 * control asks for the key.
 */
#include "ui/ViewTabKeys.h"

#include "platform/window/Wnd.h"

bool MoveFocusOnTab(CWnd& view, const MSG& msg)
{
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB || GetKeyState(VK_CONTROL) < 0)
        return false;
    CWnd* focus = CWnd::GetFocus();
    if (!focus || !view.IsChild(focus) ||
        (focus->SendMessage(WM_GETDLGCODE) & (DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)))
        return false;
    // wParam 1 steps backwards, 0 forwards.
    view.SendMessage(WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
    return true;
}
