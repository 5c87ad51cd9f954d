/*
 * Turns Tab and Enter typed on the button into messages to its parent; other characters, or any
 * without a parent, go to CDIBButton.
 */
#include "ui/FormButton.h"

#include "ui/Messages.h"

void CFormButton::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd* parent = GetParent();
    if (parent && nChar == VK_TAB) {
        parent->SendMessage(UWM_NEXTFIELD, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
        return;
    }
    if (parent && nChar == VK_RETURN) {
        parent->SendMessage(UWM_FORMGOBACK, 0, 0);
        return;
    }
    CDIBButton::OnChar(nChar, nRepCnt, nFlags);
}
