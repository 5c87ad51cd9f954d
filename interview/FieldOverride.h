#pragma once
// Overriding a calculated field: the user keeps a value of his own in a field the
// module works out (FLD_OVERRIDDEN); clearing the override hands the value back to the
// module. A module that files electronically cannot file a return with an overridden
// field, so the user is warned first. Also the two small warnings about it.

#include "platform/framework/Dialog.h"

#include <string>

class CFormField;

// The name of the module a field belongs to ("FEDERAL" or a state code); "" for none.
std::string ModuleNameOfField(CFormField* field);
// Sets (on) or clears the override of a field; a mark of a choice group overrides or
// clears the whole group. Clearing takes the entry marks away, recalculates and has every
// window draw the recalculated figures at once. Either way the return is marked modified.
void SetFieldOverride(CFormField* field, BOOL on);
// The Override command: the e-file question for a module that files electronically,
// then the override, and the main window shows the field's state.
void OverrideField(CFormField* field);

inline constexpr char kOverrideEFileQuestion[] =
    "If you override this calculated field you will NOT be able to electronically file this return.\r\n\r\n"
    "Do you wish to continue?";

// "Warning": Yes (IDYES) alters a calculated value, No (IDNO, the default) keeps it.
class CAlterValueDlg : public CDialog
{
public:
    static constexpr UINT IDD = 698;
    explicit CAlterValueDlg(CWnd* parent = nullptr);
};

// "Override Warning" of the line-item details dialog.
class COverrideWarningDlg : public CDialog
{
public:
    static constexpr UINT IDD = 575;
    static constexpr UINT kMessageId = 1200;
    explicit COverrideWarningDlg(CWnd* parent = nullptr);
    std::string m_strMessage;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};
