#include "html/FormWindows.h"

#include "html/PageWindowHost.h"
#include "ui/Messages.h"

namespace {

bool KeyDown(int vk)
{
    return GetKeyState(vk) < 0;
}

// While Tab or Enter is down the control wants the key itself, so that a dialog around
// the page does not move the focus or press its default button.
UINT WithPageKeys(UINT code)
{
    if (KeyDown(VK_TAB) || KeyDown(VK_RETURN))
        code |= DLGC_WANTMESSAGE;
    return code;
}

// Enter and Tab move on, Shift+Tab moves back: the page view decides where to. True
// when the key was one of them.
bool SendNextField(CWnd& control, UINT key)
{
    if (key != VK_RETURN && key != VK_TAB)
        return false;
    const WPARAM back = key == VK_TAB && KeyDown(VK_SHIFT) ? 1 : 0;
    if (CWnd* parent = control.GetParent())
        parent->SendMessage(UWM_NEXTFIELD, back, reinterpret_cast<LPARAM>(control.GetSafeHwnd()));
    return true;
}

void ScrollIntoView(CWnd& control)
{
    if (auto* view = dynamic_cast<CPageWindowHost*>(control.GetParent()))
        view->ChildGotFocus(control);
}

} // namespace

// ---- Edits and text areas ----

UINT CFormEdit::OnGetDlgCode()
{
    return WithPageKeys(CEdit::OnGetDlgCode());
}

void CFormEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Ctrl+Enter in a text area does nothing here: its character, a line feed, then
    // starts a new line.
    if (nChar == VK_RETURN && (GetStyle() & ES_MULTILINE) && KeyDown(VK_CONTROL))
        return;
    if (!SendNextField(*this, nChar))
        CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CFormEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == '\t' || nChar == '\r')
        return;
    CEdit::OnChar(nChar, nRepCnt, nFlags);
}

void CFormEdit::OnSetFocus(CWnd* oldWnd)
{
    CEdit::OnSetFocus(oldWnd);
    ScrollIntoView(*this);
}

// ---- Drop-down lists ----

UINT CFormComboBox::OnGetDlgCode()
{
    return WithPageKeys(CComboBox::OnGetDlgCode());
}

void CFormComboBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!SendNextField(*this, nChar))
        CComboBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CFormComboBox::OnSetFocus(CWnd* oldWnd)
{
    CComboBox::OnSetFocus(oldWnd);
    ScrollIntoView(*this);
}
