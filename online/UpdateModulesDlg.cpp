/*
 * Fills a list with the attached modules' titles and turns the chosen title back into a module
 * code. OK and a double click both go through OnOK, which stores the code before the dialog
 * closes.
 */
#include "online/UpdateModulesDlg.h"

#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "platform/framework/DataExchange.h"
#include "platform/system/Modal.h"
#include "platform/system/Text.h"

CUpdateModulesDlg::CUpdateModulesDlg(CWnd* parent) : CDialog(IDD, parent)
{
    // A double click on a module checks it, as Check for Updates does.
    MapControl(LBN_DBLCLK, kModules, [this] { OnOK(); });
}

void CUpdateModulesDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kModules, m_list);
}

bool CUpdateModulesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Numbering starts at 1; the first null module ends the list.
    for (int n = 1; CTaxModule* module = theModuleManager.GetAttachedModule(n); ++n)
        m_list.AddString(module->GetTitle());
    m_list.SetCurSel(0);
    return true;
}

void CUpdateModulesDlg::OnOK()
{
    const int selected = m_list.GetCurSel();
    // Without a selection the box stays open and m_module is untouched.
    if (selected < 0) {
        AfxMessageBox("If checking for Brelix updates, you must select a module from the list provided.",
                      MB_OK | MB_ICONWARNING);
        return;
    }
    const std::string title = m_list.GetText(selected);
    m_module = EqualsNoCase(title, "Federal") ? std::string("FED") : StateNameToCode(title);
    CDialog::OnOK();
}
