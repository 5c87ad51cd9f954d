#include "interview/FieldOverride.h"

#include "core/HostShell.h"
#include "core/TaxModuleInterface.h"
#include "interview/FieldEditSeams.h"
#include "platform/framework/DataExchange.h"
#include "platform/system/Modal.h"
#include "platform/window/Wnd.h"
#include "ui/Messages.h"

std::string ModuleNameOfField(CFormField* field)
{
    CFormCopy* copy = field ? field->GetCopy() : nullptr;
    CFormManager* forms = copy ? copy->GetFormManager() : nullptr;
    if (!forms)
        return {};
    char name[kModuleNameSize] = {};
    forms->GetModuleName(name);
    return name;
}

namespace {

// Every window of the program draws its figures again from the return as it is now.
void RedrawMainWindow()
{
    if (CWnd* main = CWnd::FromHandle(HostShell().GetMainWindow()))
        main->RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

} // namespace

void SetFieldOverride(CFormField* field, BOOL on)
{
    if (!field)
        return;
    // Setting or clearing an override changes the return, whichever command did it.
    HostShell().SetReturnModified(true);
    CFormCopy* copy = field->GetCopy();
    const WORD type = field->GetType();
    if (copy && (type == FIELD_CHECK || type == FIELD_GROUPCHECK) && copy->IsGroupField(field->GetFieldId())) {
        // The override of a choice belongs to its whole group.
        if (on)
            copy->OverrideGroup(field->GetFieldId());
        else
            copy->ClearGroupOverride(field->GetFieldId());
        RedrawMainWindow();
        return;
    }
    field->SetFlag(FLD_OVERRIDDEN, on);
    if (!on) {
        field->SetFlag(FLD_ENTRYMARK, FALSE);
        field->Changed();
        // The return is worked out again from the calculated value: the lines that depend
        // on the field show other figures, in whichever window shows them, and none of
        // those windows was told (each drew a line afresh only as its field took the focus).
        RedrawMainWindow();
    }
}

void OverrideField(CFormField* field)
{
    if (IsEFileModule(ModuleNameOfField(field)) && field) {
        if (AfxMessageBox(kOverrideEFileQuestion, MB_ICONWARNING | MB_YESNO) != IDYES)
            return;
    }
    SetFieldOverride(field, TRUE);
    ::SendMessage(HostShell().GetMainWindow(), UWM_SHOWFIELDSTATE, 0, reinterpret_cast<LPARAM>(field));
}

CAlterValueDlg::CAlterValueDlg(CWnd* parent) : CDialog(IDD, parent)
{
    MapCommand(IDYES, [this] { EndDialog(IDYES); });
    MapCommand(IDNO, [this] { EndDialog(IDNO); });
}

COverrideWarningDlg::COverrideWarningDlg(CWnd* parent) : CDialog(IDD, parent) {}

bool COverrideWarningDlg::OnInitDialog()
{
    m_strMessage =
        "Additionally, if you override a calculated field, you will not be able to electronically file this return.";
    return CDialog::OnInitDialog();
}

void COverrideWarningDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, kMessageId, m_strMessage);
}
