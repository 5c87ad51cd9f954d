#include "forms/ResetStateDataDlg.h"

#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "platform/framework/DataExchange.h"
#include "platform/system/Modal.h"
#include "ui/DialogHelpers.h"

#include <fmt/format.h>

namespace {

constexpr int kList = 1017;

// The attached states in module order: the rows of the list.
template <typename Each> void ForEachAttachedState(Each each)
{
    int row = 0;
    for (int index = 2; index <= theModuleManager.GetModuleCount(); ++index)
        if (CTaxModule* module = theModuleManager.GetModule(index); module && module->IsAttached())
            each(*module, row++);
}

} // namespace

CResetStateDataDlg::CResetStateDataDlg(CWnd* parent) : CDialog(IDD, parent)
{
    RouteHelpToProgramHelp(*this);
}

void CResetStateDataDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kList, m_list);
}

bool CResetStateDataDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ForEachAttachedState([this](CTaxModule& module, int) { m_list.AddString(module.GetTitle()); });
    return true;
}

void CResetStateDataDlg::OnOK()
{
    ForEachAttachedState([this](CTaxModule& module, int row) {
        if (m_list.GetCheck(row) != BST_CHECKED)
            return;
        if (HasOpenFormCopy(&module)) {
            AfxMessageBox(
                fmt::format("You must first close all {} state forms prior to re-setting its data.", module.GetTitle()),
                MB_OK | MB_ICONWARNING);
            return;
        }
        module.SetAttached(FALSE);
        ResetModuleData(module);
        module.SetAttached(TRUE);
    });
    EndDialog(IDOK);
}
