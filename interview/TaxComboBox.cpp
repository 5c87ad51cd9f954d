#include "interview/TaxComboBox.h"

#include "core/FieldValidation.h"
#include "core/TaxModuleInterface.h"
#include "html/HTMLWnd.h"
#include "interview/TaxControlSupport.h"
#include "interview/TaxFormControls.h"
#include "platform/draw/DC.h"
#include "ui/Messages.h"

void CTaxComboBox::UpdateFromField()
{
    if (m_pField && GetSafeHwnd())
        SetCurSel(m_pField->GetChoiceIndex() < 0 ? -1 : m_pField->GetChoiceIndex());
}

void CTaxComboBox::StoreSelection()
{
    if (!m_pField)
        return;
    const int selected = GetCurSel();
    m_pField->SetChoiceIndex(selected < 0 ? -1 : selected);
    // Choosing nothing empties the field: its entry mark goes again.
    RecordFieldEntry(*m_pField, m_pCopy, selected < 0);
    m_selectedText = selected >= 0 ? GetLBText(selected) : std::string();
    const HWND self = GetSafeHwnd();
    NotifyFieldChanged(this, m_pCopy, m_pField, nullptr, selected);
    // Stored at once, the choice is told as stored, as the page tells of an entry it
    // stored: the form beside the page draws the lines worked out from it anew.
    if (IsWindow(self))
        NotifyFieldStored(this, m_pCopy, m_pField);
}

void CTaxComboBox::OnSetFocus(CWnd* oldWnd)
{
    CComboBox::OnSetFocus(oldWnd);
    RecordFocus(this, m_pCopy, m_pField, m_pControl);
    UpdateFromField();
}

void CTaxComboBox::OnKillFocus(CWnd* newWnd)
{
    CComboBox::OnKillFocus(newWnd);
    RecordFocusLeft(this, newWnd);
    UpdateFromField();
}

void CTaxComboBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CHTMLWnd* page = PageViewOf(this);
    switch (nChar) {
    case VK_RETURN:
        if (page)
            page->SendMessage(UWM_NEXTFIELD, 0, reinterpret_cast<LPARAM>(GetSafeHwnd()));
        return;
    case VK_TAB:
        if (page)
            page->SendMessage(UWM_NEXTFIELD, GetKeyState(VK_SHIFT) < 0 ? 1 : 0,
                              reinterpret_cast<LPARAM>(GetSafeHwnd()));
        return;
    case VK_DELETE:
    case VK_BACK:
        SetCurSel(-1);
        StoreSelection();
        break;
    default:
        break;
    }
    CComboBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CTaxComboBox::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_RETURN || nChar == VK_TAB)
        return;
    CComboBox::OnChar(nChar, nRepCnt, nFlags);
}

UINT CTaxComboBox::OnGetDlgCode()
{
    UINT code = CComboBox::OnGetDlgCode();
    if (GetKeyState(VK_TAB) < 0 || GetKeyState(VK_RETURN) < 0)
        code |= DLGC_WANTALLKEYS;
    return code;
}

bool CTaxComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) {
        StoreSelection();
        return false;
    }
    if ((message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX) && GetFocus() == this) {
        if (!m_focusBrush.IsCreated())
            m_focusBrush.CreateSolidBrush(kFocusColor);
        reinterpret_cast<CDC*>(wParam)->SetBkColor(kFocusColor);
        if (result)
            *result = reinterpret_cast<LRESULT>(&m_focusBrush);
        return true;
    }
    return CComboBox::OnChildNotify(message, wParam, lParam, result);
}
