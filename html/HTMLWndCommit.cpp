// The page view's share of the field commit: validating and storing what is typed into
// the page's tax fields, and showing why an entry was refused.

#include "html/HTMLWnd.h"

#include "core/FieldValidation.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "html/FormControls.h"
#include "html/PageFieldEditor.h"
#include "html/PageViewSeams.h"
#include "platform/system/Modal.h"
#include "platform/window/Edit.h"
#include "ui/HintWnd.h"
#include "ui/Messages.h"

#include <vector>

CPageFieldEditor* CHTMLWnd::GetFocusedEditor() const
{
    if (m_pendingEdit) {
        // The pending edit is named by its window: a window that is gone is never used.
        return IsWindow(m_pendingEdit) ? dynamic_cast<CPageFieldEditor*>(CWnd::FromHandle(m_pendingEdit)) : nullptr;
    }
    CFormControl* control = m_document.GetFocusControl();
    return control ? dynamic_cast<CPageFieldEditor*>(WindowOf(control->GetWindow())) : nullptr;
}

FieldLimits CHTMLWnd::LimitsOf(CFormField& field, CFormCopy* copy) const
{
    int decimals = 0;
    if (field.GetType() == FIELD_DECIMAL && copy) {
        CTaxModule* module = m_pModules->FindModuleByFormManager(copy->GetFormManager());
        decimals = GetFieldDecimals(module, copy->GetFormId(), field.GetFieldId());
    }
    return GetFieldLimits(field, decimals);
}

LRESULT CHTMLWnd::OnCommitField(WPARAM mode)
{
    CPageFieldEditor* editor = GetFocusedEditor();
    bool accepted = true;
    int kind = 0;
    CFormField* field = editor ? editor->GetField() : nullptr;
    CFormCopy* copy = editor ? editor->GetCopy() : nullptr;
    if (editor && editor->HasRefusedKey()) {
        // A refused key's hint stands until the entry is fixed; the text is not stored.
        accepted = false;
    } else if (editor && field && editor->IsEditModified()) {
        const std::string typed = editor->EditorWindow().GetWindowText();
        if (field->TestFlag(FLD_PROTECTED)) {
            // Nothing reaches a protected field, whatever put the text in the edit.
            accepted = false;
            m_hint->SetText("You may not modify a protected field");
        } else {
            const FieldLimits limits = LimitsOf(*field, copy);
            const FieldEntry entry = CheckFieldEntry(typed, limits);
            if (!entry.accepted) {
                accepted = false;
                kind = entry.refusalKind;
                if (!entry.hint.empty())
                    m_hint->SetText(entry.hint);
            } else {
                const bool ssnBefore = field->TestFlag(FLD_USERENTERED) != 0;
                StoreFieldEntry(*field, entry);
                editor->SetEditModified(false);
                RecordFieldEntry(*field, copy, entry.blank);
                // The form shown beside the page shows what the return now calculates.
                if (CWnd* parent = GetParent()) {
                    FieldChangedInfo stored;
                    stored.formNumber = copy ? copy->GetFormId() : 0;
                    stored.field = field;
                    parent->SendMessage(UWM_FIELDCHANGED, kFieldStored, reinterpret_cast<LPARAM>(&stored));
                }
                // Changing the taxpayer's SSN once entered is worth a word, once a view.
                if (field->GetType() == FIELD_SSN && !m_bSsnWarned && ssnBefore && field == FindTaxpayerSsnField()) {
                    m_bSsnWarned = true;
                    AfxMessageBox(kSsnChangeWarning, MB_OK | MB_ICONINFORMATION);
                }
            }
        }
    }
    if (editor) {
        if (accepted && mode == 1 && copy)
            copy->SetFlag(COPY_SHOWN, FALSE);
        if (!accepted) {
            m_pendingEdit = editor->EditorWindow().GetSafeHwnd();
            PostMessage(UWM_INVALIDENTRY, static_cast<WPARAM>(kind), 0);
        } else {
            m_pendingEdit = nullptr;
            if (m_hint->GetSafeHwnd()) {
                m_hint->Show(FALSE);
                m_hint->SetText("");
            }
        }
    }
    return accepted ? 1 : 0;
}

LRESULT CHTMLWnd::OnInvalidEntry(WPARAM kind, LPARAM typedField)
{
    CPageFieldEditor* editor = GetFocusedEditor();
    if (!editor || !m_hint->GetSafeHwnd())
        return 0; // the edit went with its page
    CFormField* field = editor->GetField();
    CWnd& edit = editor->EditorWindow();
    if (field && field->GetType() == FIELD_DATE) {
        editor->SetLastCommitAccepted(false);
        const std::string text = DateRefusalText(static_cast<int>(kind), field->GetDateMin(), field->GetDateMax());
        if (!text.empty())
            m_hint->SetText(text);
        if (IsPageCalendarOpen())
            ClosePageCalendar();
    } else {
        // A character the field does not take (the edit names the field): the hint
        // says what it takes, as the forms' does.
        if (typedField != 0 && field)
            m_hint->SetText(EntryHint(LimitsOf(*field, editor->GetCopy())));
        if (m_hint->GetWindowText().empty())
            return 0;
    }
    CWnd* parent = GetParent();
    if (!parent)
        return 0;
    // The keyboard back in the field first: a field left for a list or a button finds
    // the details button away until then, and the hint placed without it was covered by
    // it as it came back beside the field.
    edit.SetFocus();
    // Beside the field, inside the parent (under an interview view, inside this page),
    // where it covers none of the page's other controls: under the field unless the next
    // one is there, as in a column of fields, where the user goes on typing.
    CRect rect = edit.GetWindowRect();
    parent->ScreenToClient(&rect);
    const CRect hint = m_hint->GetWindowRect();
    CRect area = parent->GetClientRect();
    if (m_bInInterview) {
        area = GetWindowRect();
        parent->ScreenToClient(&area);
    }
    // The details button beside the field belongs to it.
    if (m_detailsButton && m_detailsButton->GetSafeHwnd() && (m_detailsButton->GetStyle() & WS_VISIBLE)) {
        CRect details = m_detailsButton->GetWindowRect();
        parent->ScreenToClient(&details);
        rect |= details;
    }
    // The page's other controls; the next of them to take the focus (as Tab goes) is the
    // one to keep in sight above all.
    std::vector<CRect> controls;
    CRect next;
    bool afterEdit = false;
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        if (child == &edit) {
            afterEdit = true;
            continue;
        }
        if (!(child->GetStyle() & WS_VISIBLE))
            continue;
        CRect place = child->GetWindowRect();
        parent->ScreenToClient(&place);
        controls.push_back(place);
        if (afterEdit && next.IsRectEmpty() && child->IsWindowEnabled())
            next = place;
    }
    const CPoint at = PlaceHintBeside(rect, hint.Size(), area, controls, next);
    m_hint->SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    m_hint->Show(TRUE);
    // Above the page view, its sibling, whatever order they were made in.
    m_hint->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Invalidate(true);
    return 0;
}

LRESULT CHTMLWnd::OnGetFocusField()
{
    m_focusLocator = FormLocator{};
    CFormCopy* copy = m_document.GetFormCopy();
    CTaxModule* module = m_document.GetFormModule();
    CFormField* field = m_document.GetFocusField();
    // A focused field of another form than the page's is named by its own copy.
    if (field && field->GetCopy() && field->GetCopy() != copy) {
        copy = field->GetCopy();
        module = m_pModules->FindModuleByFormManager(copy->GetFormManager());
    }
    if (copy) {
        m_focusLocator.moduleIndex = static_cast<BYTE>(module ? m_pModules->GetModuleIndex(module->GetName()) : 0);
        m_focusLocator.formId = copy->GetFormId();
        m_focusLocator.copyNumber = copy->GetCopyNumber();
        if (field)
            m_focusLocator.fieldId = field->GetFieldId();
    }
    return reinterpret_cast<LRESULT>(&m_focusLocator);
}

LRESULT CHTMLWnd::OnSetFieldText(const char* text)
{
    CPageFieldEditor* editor = GetFocusedEditor();
    if (!editor || !text)
        return 0;
    CWnd& edit = editor->EditorWindow();
    edit.SetFocus();
    edit.SetWindowText(text);
    editor->SetEditModified(true);
    edit.SendMessage(EM_SETSEL, 0, -1);
    return 0;
}
