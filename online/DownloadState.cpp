#include "online/DownloadState.h"

#include "core/Helpers.h"
#include "online/InstallDialog.h"
#include "online/StateInstaller.h"
#include "platform/framework/DataExchange.h"
#include "platform/system/Modal.h"
#include "platform/system/Text.h"
#include "platform/window/Cursor.h"

namespace {

// The states that have a state module, in the list's order.
constexpr const char* kStateNames[] = {"Alabama",      "Arizona",        "Arkansas",       "California",
                                       "Colorado",     "Connecticut",    "Delaware",       "District of Columbia",
                                       "Georgia",      "Hawaii",         "Idaho",          "Illinois",
                                       "Indiana",      "Iowa",           "Kansas",         "Kentucky",
                                       "Louisiana",    "Maine",          "Maryland",       "Massachusetts",
                                       "Michigan",     "Minnesota",      "Mississippi",    "Missouri",
                                       "Montana",      "Nebraska",       "New Hampshire",  "New Jersey",
                                       "New Mexico",   "New York",       "North Carolina", "North Dakota",
                                       "Ohio",         "Oklahoma",       "Oregon",         "Pennsylvania",
                                       "Rhode Island", "South Carolina", "Utah",           "Vermont",
                                       "Virginia",     "West Virginia",  "Wisconsin"};

} // namespace

CDownloadState::CDownloadState(CWnd* parent) : CDialog(IDD, parent)
{
    MapCommand(kAutoInstall, [this] { OnAutoInstall(); });
    MapCommand(kManualInstall, [this] { OnManualInstall(); });
}

void CDownloadState::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kStates, m_states);
}

bool CDownloadState::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_states.AddString(" ");
    for (const char* name : kStateNames)
        m_states.AddString(name);
    m_states.SetCurSel(0);
    return true;
}

void CDownloadState::OnAutoInstall()
{
    const int selected = m_states.GetCurSel();
    const std::string state = selected < 0 ? std::string() : Trim(m_states.GetLBText(selected));
    if (state.empty()) {
        AfxMessageBox("If using the Auto Install Method, you must select a State To Install.", MB_OK | MB_ICONWARNING);
        return;
    }
    CWaitCursor wait;
    StartStateDownload(StateNameToCode(state));
}

void CDownloadState::OnManualInstall()
{
    CInstallDialog install(this);
    if (install.DoModal() == IDOK)
        EndDialog(kManualInstall);
}
