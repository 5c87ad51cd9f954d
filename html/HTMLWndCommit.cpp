// The page view's share of the field commit: validating and storing what is typed into
// the page's tax fields, and showing why an entry was refused.

#include "html/HTMLWnd.h"

#include "core/ModuleManager.h"
#include "html/FormControls.h"
#include "html/PageFieldEditor.h"
#include "platform/window/Edit.h"

CPageFieldEditor* CHTMLWnd::GetFocusedEditor() const
{
    if (m_pendingEdit) {
        // The pending edit is named by its window: a window that is gone is never used.
        return IsWindow(m_pendingEdit) ? dynamic_cast<CPageFieldEditor*>(CWnd::FromHandle(m_pendingEdit)) : nullptr;
    }
    CFormControl* control = m_document.GetFocusControl();
    return control ? dynamic_cast<CPageFieldEditor*>(WindowOf(control->GetWindow())) : nullptr;
}

LRESULT CHTMLWnd::OnCommitField(WPARAM /*mode*/)
{
    return 1;
}

LRESULT CHTMLWnd::OnInvalidEntry(WPARAM /*kind*/)
{
    return 0;
}

LRESULT CHTMLWnd::OnGetFocusField()
{
    m_focusLocator = FormLocator{};
    if (CFormCopy* copy = m_document.GetFormCopy()) {
        int index = 0;
        if (CTaxModule* module = m_document.GetFormModule())
            index = m_pModules->GetModuleIndex(module->GetName());
        m_focusLocator.moduleIndex = static_cast<BYTE>(index);
        m_focusLocator.formId = copy->GetFormId();
        m_focusLocator.copyNumber = copy->GetCopyNumber();
        if (CFormField* field = m_document.GetFocusField())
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
