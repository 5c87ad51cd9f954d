#include "print/PrintCtrPrintReturn.h"

#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "platform/framework/DataExchange.h"
#include "print/PdfFileName.h"
#include "print/PrintCenter.h"

#include <cstdlib>

namespace {

constexpr int kExplanation = 1184;
constexpr int kGroup = 1318;

bool StatesPresent()
{
    for (int index = 1; index <= theModuleManager.GetModuleCount(); ++index) {
        CTaxModule* module = theModuleManager.GetModule(index);
        if (module && module->IsStateModule() && module->IsAttached())
            return true;
    }
    return false;
}

} // namespace

void CPrintCtrPrintReturn::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, kCopiesEdit, m_strFederalCopies);
    DDV_PrintCopies(dx, kCopiesEdit, m_strFederalCopies);
    DDX_Text(dx, kStateCopiesEdit, m_strStateCopies);
    DDV_PrintCopies(dx, kStateCopiesEdit, m_strStateCopies);
}

bool CPrintCtrPrintReturn::OnInitDialog()
{
    CPrintCtrPage::OnInitDialog();
    UpdateData(true);
    const bool states = StatesPresent();
    if (CWnd* state = GetDlgItem(kStateCopiesEdit))
        state->EnableWindow(states);
    if (m_nMode == kPrintCenterOneState) {
        m_strFederalCopies = "0";
        m_strStateCopies = "1";
    } else {
        m_strFederalCopies = std::to_string(Settings().GetSettingInt("Print", "PrintReturn_Federal", 1));
        m_strStateCopies = states ? std::to_string(Settings().GetSettingInt("Print", "PrintReturn_State", 1)) : "0";
    }
    if (m_nMode == kPrintCenterSaveAsPdf) {
        SetDlgItemText(kExplanation, "The save return tab provides the ability to save various items within the "
                                     "currently-open tax return to PDF. Please specify the number of items to save "
                                     "from the list below.");
        SetDlgItemText(kGroup, " Select Items to Save ");
    }
    UpdateData(false);
    return true;
}

bool CPrintCtrPrintReturn::OnApply()
{
    if (!AskSheet())
        return false;
    Settings().WriteSettingInt("Print", "PrintReturn_Federal", std::atoi(m_strFederalCopies.c_str()));
    // Without a state the state copies read 0, which must not overwrite the choice.
    if (theModuleManager.GetAttachedCount() > 1)
        Settings().WriteSettingInt("Print", "PrintReturn_State", std::atoi(m_strStateCopies.c_str()));
    return CPrintCtrPage::OnApply();
}
