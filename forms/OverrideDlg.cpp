/*
 * Asks what to do when a calculated field is about to be changed and returns the answer as a
 * command id. ShowOverrideDialog fills in the public members before DoModal, because OnInitDialog
 * reads them to decide whether Open Supporting Form is enabled.
 */
#include "forms/OverrideDlg.h"

#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "interview/FieldEditSeams.h"
#include "interview/FieldOverride.h"
#include "platform/system/Modal.h"
#include "ui/DialogHelpers.h"

namespace {

// Null when the field is null, has no copy, or no module owns the copy's form manager.
CTaxModule* ModuleOfField(CFormField* field)
{
    CFormCopy* copy = field ? field->GetCopy() : nullptr;
    return copy ? theModuleManager.FindModuleByFormManager(copy->GetFormManager()) : nullptr;
}

} // namespace

int ShowOverrideDialog(CWnd* parent, CFormField* field, WORD formId, BOOL hideSupportingForm)
{
    COverrideDlg dialog(parent);
    dialog.m_pField = field;
    dialog.m_nFormId = formId;
    dialog.m_bHideSupportingForm = hideSupportingForm;
    return static_cast<int>(dialog.DoModal());
}

COverrideDlg::COverrideDlg(CWnd* parent) : CDialog(IDD, parent)
{
    RouteHelpToProgramHelp(*this);
    // The button's own id becomes DoModal's result, so the caller can tell the two choices from
    // IDCANCEL.
    MapCommand(kOpenSupportingForm, [this] { EndDialog(kOpenSupportingForm); });
    MapCommand(kOverrideValue, [this] { OnOverrideValue(); });
}

bool COverrideDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    bool supported = false;
    if (m_pField && m_pField->TestFlag(FLD_SUPPORTED) && !m_bHideSupportingForm)
        if (CTaxModule* module = ModuleOfField(m_pField))
            supported = static_cast<WORD>(module->CountSupportingForms(m_pField->GetCopy(), m_pField)) > 0;
    if (CWnd* open = GetDlgItem(kOpenSupportingForm))
        open->EnableWindow(supported);
    return true;
}

void COverrideDlg::OnOverrideValue()
{
    // Any answer but Yes leaves the dialog open, and the user can still choose another button. For
    // other modules the question is skipped.
    if (IsEFileModule(ModuleNameOfField(m_pField)) &&
        AfxMessageBox(kOverrideEFileQuestion, MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    EndDialog(kOverrideValue);
}
