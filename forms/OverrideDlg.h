#pragma once
// COverrideDlg, "Warning": the user started to change a calculated field. Open
// Supporting Form (1026) is offered when the field's module has a supporting form for
// it; Override Value (1027) asks the e-file question first for a module that files
// electronically; Cancel drops the change.

#include "core/TaxModuleInterface.h"
#include "platform/framework/Dialog.h"

class COverrideDlg : public CDialog
{
public:
    static constexpr UINT IDD = 242;
    static constexpr UINT kOpenSupportingForm = 1026;
    static constexpr UINT kOverrideValue = 1027;

    explicit COverrideDlg(CWnd* parent = nullptr);

    CFormField* m_pField = nullptr;
    WORD m_nFormId = 0;
    BOOL m_bHideSupportingForm = FALSE;

protected:
    bool OnInitDialog() override;

private:
    void OnOverrideValue();
};

// The field edit's and the forms' one way to ask: 1027, 1026 or IDCANCEL.
int ShowOverrideDialog(CWnd* parent, CFormField* field, WORD formId, BOOL hideSupportingForm);
