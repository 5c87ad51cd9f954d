#include "forms/FormDialogHooks.h"

#include "forms/DeleteDlg.h"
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
    SetFieldEditHooks(std::move(hooks));
    InstallDetailsButtonHooks();
}
