#include "forms/FieldComboBox.h"

#include "core/HostShell.h"
#include "core/TaxModuleInterface.h"
#include "forms/OrigFormDlg.h"
#include "forms/OverrideDlg.h"
#include "interview/FieldOverride.h"
#include "ui/Messages.h"

namespace {

// The override dialog's answers.
constexpr int kOpenSupportingForm = 1026;
constexpr int kOverrideValue = 1027;

} // namespace

bool CFieldComboBox::PassOverrideGate()
{
    CFormCopy* copy = m_field ? m_field->GetCopy() : nullptr;
    if (!copy || !m_field->TestFlag(FLD_CALCULATED) ||
        m_field->TestFlag(FLD_ENTERABLE | FLD_OVERRIDDEN | FLD_PROTECTED))
        return true;
    const int answer = ShowOverrideDialog(GetParent(), m_field, copy->GetFormId(), FALSE);
    if (answer == kOverrideValue) {
        SetFieldOverride(m_field, TRUE);
        return true;
    }
    if (answer == kOpenSupportingForm) {
        CWnd* parent = GetParent();
        const auto* locator =
            parent ? reinterpret_cast<const FormLocator*>(parent->SendMessage(UWM_GETFOCUSFIELD)) : nullptr;
        return !(locator && OpenSupportingFormDialog(*locator));
    }
    return false;
}

void CFieldComboBox::OnSelectionChange()
{
    if (!m_pasting && !PassOverrideGate()) {
        SetCurSel(m_taken); // the change is not taken
        return;
    }
    m_changed = true;
    m_taken = GetCurSel();
    CFormCopy* copy = m_field ? m_field->GetCopy() : nullptr;
    if (!(m_field && ((copy && copy->TestFlag(COPY_NOTDIRTY)) || m_field->TestFlag(FLD_NOTDIRTY))))
        HostShell().SetReturnModified(true);
}

LRESULT CFieldComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
    // The focus gone to another window of the same top-level window (not to a question
    // the list asked, which stands in a window of its own): the form takes the choice
    // and puts the list away once the focus has moved.
    if (message == WM_KILLFOCUS) {
        CWnd* to = CWnd::FromHandle(reinterpret_cast<HWND>(wParam));
        CWnd* parent = GetParent();
        if (to && parent && to != this && !IsChild(to) && to->GetTopLevelParent() == GetTopLevelParent())
            parent->PostMessage(UWM_CHOICEFOCUSLEFT);
    }
    return result;
}

bool CFieldComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) {
        OnSelectionChange();
        return false; // the parent may hear it too
    }
    return CComboBox::OnChildNotify(message, wParam, lParam, result);
}

bool CFieldComboBox::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        CWnd* parent = GetParent();
        if (msg->wParam == VK_TAB || msg->wParam == VK_RETURN) {
            if (parent)
                parent->SendMessage(UWM_NEXTFIELD, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
            return true;
        }
        if (msg->wParam == VK_ESCAPE && !GetDroppedState()) {
            // Esc in the closed list gives back the choice the field holds, as it gives
            // back an entry's text: a choice the arrows changed on the way through the
            // form is not stored unasked. Open, the list's own Esc closes it.
            GiveBackHeldChoice();
            return true;
        }
        if ((msg->wParam == VK_SPACE || msg->wParam == VK_DELETE) && m_field && m_field->TestFlag(FLD_OVERRIDDEN)) {
            // Space or Delete on an overridden choice gives the field back to the module.
            SetFieldOverride(m_field, FALSE);
            ::SendMessage(HostShell().GetMainWindow(), UWM_SHOWFIELDSTATE, 0, reinterpret_cast<LPARAM>(m_field));
            if (parent)
                parent->SendMessage(UWM_NEXTFIELD, 2, 0);
            return true;
        }
    }
    return CComboBox::PreTranslateMessage(msg);
}

void CFieldComboBox::GiveBackHeldChoice()
{
    if (!m_changed || !m_field)
        return;
    const int held = m_field->GetChoiceIndex();
    SetCurSel(held < 0 ? -1 : held);
    m_taken = GetCurSel();
    m_changed = false;
}

void CFieldComboBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_DELETE || nChar == VK_BACK) {
        SetCurSel(-1);
        OnSelectionChange();
    }
    CComboBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

bool CFieldComboBox::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case ID_EDIT_COPY:
        Copy();
        return true;
    case ID_EDIT_CUT:
        Cut();
        return true;
    case ID_EDIT_PASTE:
        if (PassOverrideGate()) {
            // The pasted choice is taken as a pick, already past the question.
            m_pasting = true;
            Paste();
            m_pasting = false;
        }
        return true;
    default:
        return CComboBox::OnCommand(wParam, lParam);
    }
}
