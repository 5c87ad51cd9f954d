/*
 * Shows a waiting message chosen by the importer that is set, then hands control to that
 * importer's ParseResponse from a one-shot timer.
 */
#include "ui/StatusDialog.h"

#include "platform/framework/DataExchange.h"

namespace {

constexpr int kMessage = 1019;
constexpr int kProgress = 1162;
// The work starts from a timer so that the box is on the screen first.
constexpr UINT kStartMs = 1;

} // namespace

CStatusDialog::CStatusDialog(CWnd* parent) : CDialog(IDD, parent) {}

void CStatusDialog::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kMessage, m_message);
    DDX_Control(dx, kProgress, m_progress);
}

bool CStatusDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pW2Import)
        m_message.SetWindowText("Downloading W2 data\r\n\r\nPlease wait...");
    else if (m_pGainsKeeperImport)
        m_message.SetWindowText("Downloading Gainskeeper data\r\n\r\nPlease wait...");
    else
        return true;
    // Reached only with an importer set; without one no timer starts and no parsing is called.
    SetTimer(kStartTimer, kStartMs);
    return true;
}

void CStatusDialog::OnTimer(UINT_PTR id)
{
    if (id != kStartTimer)
        return;
    // Timers repeat, so this one is stopped first; otherwise a tick handled during the parsing
    // would start it again.
    KillTimer(kStartTimer);
    if (m_pGainsKeeperImport)
        m_pGainsKeeperImport->ParseResponse();
    else if (m_pW2Import)
        m_pW2Import->ParseResponse();
}
