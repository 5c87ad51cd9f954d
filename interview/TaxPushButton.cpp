/*
 * Carries out a click on a page's push button in a fixed order: the answer goes into the bound
 * field, then a copy list acts or the view gets a form, and last the view gets the page command.
 * Which steps run depends on the bindings, the control's name and the script. Buttons and copy
 * lists find each other through the controls of their shared page form, so neither keeps a pointer
 * to the other. Tab and the arrows only ask the page view to move the focus.
 */
#include "interview/TaxPushButton.h"

#include "core/FieldValidation.h"
#include "core/ModuleManager.h"
#include "core/TaxModuleInterface.h"
#include "html/HTMLForm.h"
#include "html/HTMLWnd.h"
#include "interview/FieldEditSeams.h"
#include "interview/TaxControlSupport.h"
#include "interview/TaxFormControls.h"
#include "interview/TaxTreeCtrl.h"
#include "platform/system/Text.h"
#include "ui/Messages.h"

namespace {

// The comparison is exact, so callers must pass the name in upper case.
bool IsCopyListCommand(const std::string& name)
{
    return name == "NEWFORM" || name == "REVIEWFORM" || name == "DELETEFORM";
}

// The copy lists among the controls of the button's page form.
std::vector<CTaxTreeCtrl*> CopyListsOf(CFormControl* control)
{
    std::vector<CTaxTreeCtrl*> trees;
    CHTMLForm* form = control ? control->GetForm() : nullptr;
    if (!form)
        return trees;
    for (const auto& other : form->Controls()) {
        // Lists without a tree are left out, so callers can use the returned pointers untested.
        if (auto* list = dynamic_cast<CTaxCopyListFormControl*>(other.get()); list && list->GetTree())
            trees.push_back(list->GetTree());
    }
    return trees;
}

} // namespace

void CTaxPushButton::UpdateCopyListButtons()
{
    // A list that was filled before this button existed had no button to enable, so its update is
    // run again here.
    if (m_pControl && IsCopyListCommand(MakeUpper(m_pControl->GetName()))) {
        for (CTaxTreeCtrl* tree : CopyListsOf(m_pControl))
            tree->UpdateButtons();
    }
}

void CTaxPushButton::OnSetFocus(CWnd* oldWnd)
{
    CDIBButton::OnSetFocus(oldWnd);
    RecordFocus(this, m_pCopy, m_pField, m_pControl);
}

void CTaxPushButton::OnKillFocus(CWnd* newWnd)
{
    CDIBButton::OnKillFocus(newWnd);
    if (m_pField)
        RecordFocusLeft(this, newWnd);
}

void CTaxPushButton::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CHTMLWnd* page = PageViewOf(this);
    // 1 asks for the previous field and 0 for the next. The -1 is never sent, because the default
    // branch returns.
    int direction = -1;
    switch (nChar) {
    case VK_TAB:
        direction = GetKeyState(VK_SHIFT) < 0 ? 1 : 0;
        break;
    case VK_LEFT:
    case VK_UP:
        direction = 1;
        break;
    case VK_RIGHT:
    case VK_DOWN:
        direction = 0;
        break;
    default:
        CDIBButton::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    if (page)
        page->SendMessage(UWM_NEXTFIELD, static_cast<WPARAM>(direction), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

UINT CTaxPushButton::OnGetDlgCode()
{
    UINT code = CDIBButton::OnGetDlgCode();
    // Tab and the arrows must be claimed while they are down, or the dialog's navigation would
    // take them before OnKeyDown.
    for (UINT key : {VK_TAB, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}) {
        if (GetKeyState(static_cast<int>(key)) < 0)
            code |= DLGC_WANTALLKEYS;
    }
    return code;
}

bool CTaxPushButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        // No member may be touched after this call, since the click may have retired the window.
        Clicked();
        return true;
    }
    return CDIBButton::OnChildNotify(message, wParam, lParam, result);
}

void CTaxPushButton::Clicked()
{
    CWnd* view = ViewOf(this);
    if (m_pField) {
        // The button is one answer of a group: it is chosen, the others are cleared.
        m_pField->SetCheck(1);
        if (m_pCopy)
            m_pCopy->SelectGroupField(m_pField->GetFieldId(), 1);
        RecordFieldEntry(*m_pField, m_pCopy, false);
        // A click carried out while the focus is elsewhere still stores the answer but sends no
        // change notice.
        if (view && GetFocus() == this)
            NotifyFieldChanged(this, m_pCopy, m_pField, nullptr, 0);
    }
    if (!m_pControl)
        return;
    // What follows may load another page, which retires this window: everything needed
    // is taken first, and nothing of this object is used after the page command.
    const std::string name = m_pControl->GetName();
    // The upper-case form serves only for comparing; the page command carries the name as the page
    // wrote it.
    const std::string command = MakeUpper(name);
    const std::string script = m_strScript;
    if (IsCopyListCommand(command)) {
        // Only the first list of the page form acts, even if there are several.
        const std::vector<CTaxTreeCtrl*> trees = CopyListsOf(m_pControl);
        if (!trees.empty()) {
            if (command == "DELETEFORM")
                trees.front()->DeleteSelectedCopy();
            else
                trees.front()->OpenCopy(script, command == "NEWFORM");
        }
    } else if (!script.empty() && m_pFormCopy && IsInterviewView(view)) {
        FormLocator copy{};
        const int index = m_pModule ? theModuleManager.GetModuleIndex(m_pModule->GetName()) : 0;
        copy.moduleIndex = static_cast<BYTE>(index);
        copy.formId = m_pFormCopy->GetFormId();
        copy.copyNumber = m_pFormCopy->GetCopyNumber();
        // The view gets the form before the page command, so it is known when that command
        // arrives.
        SetPageForm(view, copy, script);
    }
    // The message must be sent, not posted: both parameters point into local strings that end with
    // this method. The view was looked up at the start, while this window surely still existed.
    if (view)
        view->SendMessage(UWM_PAGECOMMAND, reinterpret_cast<WPARAM>(name.c_str()),
                          reinterpret_cast<LPARAM>(script.c_str()));
}
