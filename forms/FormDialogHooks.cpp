/*
 * Fills a table of callbacks through which the field edit opens the forms' dialogs. A callback
 * that runs a dialog class itself builds it on the stack, waits for it to close and copies the
 * outcome into plain values before the dialog is destroyed. At start-up the table is filled first
 * and then handed over whole.
 */
#include "forms/FormDialogHooks.h"

#include "core/ModuleHelpers.h"
#include "forms/DeleteDlg.h"
#include "forms/DetailedInfoDlg.h"
#include "forms/FieldDetailsButton.h"
#include "forms/OrigFormDlg.h"
#include "forms/OverrideDlg.h"
#include "forms/ParentDialog.h"
#include "interview/FieldEditSeams.h"

void FillFormDialogHooks(FieldEditHooks& hooks)
{
    // In the lower window view the warning offers no supporting form.
    hooks.overrideDialog = [](CWnd* parent, CFormField* field, WORD formNumber, bool inWindowView) {
        return ShowOverrideDialog(parent, field, formNumber, inWindowView ? TRUE : FALSE);
    };
    hooks.openSupportingForm = [](const FormLocator& field) { return OpenSupportingFormDialog(field); };
    // The interview's details and supporting forms (its menu, its keys, its button).
    hooks.detailsDialog = [](CWnd* parent, const FormLocator& locator) {
        FieldDetailsResult result;
        CFormCopy* copy = FindFormCopy(locator);
        // A missing copy or a field id of 0 leaves the field null, and the check below then
        // returns the default result without showing the dialog.
        CFormField* field = copy && locator.fieldId ? copy->GetField(locator.fieldId) : nullptr;
        CDetailedInfoDlg dialog(parent);
        if (!field || !dialog.SetField(field, locator))
            return result;
        result.ok = dialog.DoModal() == IDOK;
        // Read whatever button closed the dialog, so details cleared before a cancel still count
        // as a change.
        result.changed = dialog.m_bDetailsCleared != FALSE;
        result.hasRows = !dialog.GetGrid().IsEmpty();
        result.total = dialog.m_strTotal;
        return result;
    };
    hooks.supportingFormDialog = [](CWnd* parent, const FormLocator& field, FormLocator& chosen) {
        COrigFormDlg dialog(parent);
        dialog.m_field = field;
        // The caller's `chosen` is written only after OK with a result; otherwise it keeps its old
        // value.
        if (dialog.DoModal() != IDOK || !dialog.GetResult())
            return false;
        chosen = dialog.GetResult()->locator;
        return true;
    };
    hooks.deleteDialog = [](const std::string& message, const FormLocator& copy) {
        CDeleteDlg dialog;
        dialog.m_strMessage = message;
        dialog.m_locator = copy;
        return static_cast<int>(dialog.DoModal());
    };
    hooks.recreatedDialog = [](const std::string& message, const FormLocator& copy) {
        RunParentDialog(CParentDialog::kRecreatedForms, message, copy);
    };
}

void InstallFormsHooks()
{
    FieldEditHooks hooks;
    FillFormDialogHooks(hooks);
    // The table is moved from here, so it must be complete before this call.
    SetFieldEditHooks(std::move(hooks));
    InstallDetailsButtonHooks();
}
