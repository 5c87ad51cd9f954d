/*
 * Lets the user find or browse for an installer and starts it, closing the box once one has
 * started. The scan runs inside the Easy Find handler and pumps messages, so the other handlers
 * can run nested within it. They end it by clearing m_scanning through StopScan, which the scan
 * reads at its next folder. m_fromBrowse decides whether OK takes the browsed file or the list's
 * selection.
 */
#include "online/InstallDialog.h"

#include "online/StateInstaller.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/FileDialog.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/window/MessageLoop.h"
#include "ui/DialogHelpers.h"

CInstallDialog::CInstallDialog(CWnd* parent) : CDialog(IDD, parent)
{
    RouteHelpToProgramHelp(*this);
    MapCommand(kEasyFind, [this] { OnEasyFind(); });
    MapCommand(kBrowse, [this] { OnBrowse(); });
    MapControl(LBN_DBLCLK, kFound, [this] { OnFoundDoubleClick(); });
}

void CInstallDialog::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kFound, m_found);
}

// Only clears the flag and resets the controls; a scan further up the stack ends when its folder
// callback next returns false. Calling it with no scan running is harmless.
void CInstallDialog::StopScan()
{
    m_scanning = false;
    SetDlgItemText(kEasyFind, "&Find");
    SetDlgItemText(kStatus, "");
}

void CInstallDialog::OnEasyFind()
{
    // This is the nested call made when the button is clicked during a scan; the outer call then
    // unwinds by itself.
    if (m_scanning) {
        StopScan(); // the entries found so far stay
        return;
    }
    m_scanning = true;
    // A new search makes OK look at the list again, even though an earlier browsed name still
    // stands in kFile.
    m_fromBrowse = false;
    SetDlgItemText(kEasyFind, "&Stop");
    m_found.ResetContent();
    const std::vector<std::string> roots = m_roots.empty() ? FixedDriveRoots() : m_roots;
    for (const std::string& root : roots) {
        ScanForInstallers(
            root, [this](const std::string& path) { m_found.AddString(PathToText(path)); },
            [this](const std::string& folder) {
                // In the return below, the pump has to come first: the messages it handles may
                // clear m_scanning or destroy the window, which the two later tests then notice.
                SetDlgItemText(kStatus, PathToText(folder));
                // The window stays alive while the scan runs; Stop, Cancel or quitting
                // ends it.
                return PumpWaitingMessages() && m_scanning && ::IsWindow(GetSafeHwnd());
            });
        // The callback ends the scan of one root only; this keeps the remaining roots from being
        // started.
        if (!m_scanning)
            break;
    }
    // The box may have been closed while messages were pumped, so its controls must not be touched
    // from here on.
    if (!::IsWindow(GetSafeHwnd()))
        return;
    if (m_found.GetCount() == 0) {
        // Cleared now because StopScan runs only after the message box has been dismissed.
        SetDlgItemText(kStatus, "");
        AfxMessageBox("No install files have been found.\n\nIf an install file exists, use the Browse Method to "
                      "browse for the appropriate filename.");
    }
    StopScan();
}

void CInstallDialog::OnBrowse()
{
    StopScan();
    CFileDialog dialog(true, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       "Brelix Install Files (*.exe)|*.exe||", this);
    if (dialog.DoModal() != IDOK)
        return;
    SetDlgItemText(kFile, PathToText(dialog.GetPathName()));
    m_fromBrowse = true;
}

void CInstallDialog::OnOK()
{
    StopScan();
    const int selected = m_found.GetCurSel();
    // The browsed file wins over a selected row; without either, the name stays empty and the box
    // stays open.
    const std::string file = m_fromBrowse    ? GetDlgItemText(kFile)
                             : selected >= 0 ? m_found.GetText(selected)
                                             : std::string();
    if (file.empty()) {
        AfxMessageBox("An install file has not been specified.\n\nUse either the Easy Find or Browse Method to "
                      "identify an install file.",
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    Install(file);
}

// A double click runs the found file clicked, whatever Browse chose.
void CInstallDialog::OnFoundDoubleClick()
{
    StopScan();
    const int selected = m_found.GetCurSel();
    if (selected >= 0)
        Install(m_found.GetText(selected));
}

// Calls the base OnOK, since this class's own would choose a file and install again. When the
// installer does not start, the box stays open for another choice.
void CInstallDialog::Install(const std::string& file)
{
    if (RunStateInstaller(TextToPath(file)))
        CDialog::OnOK();
}

void CInstallDialog::OnCancel()
{
    // Clears the flag before the box closes, so that a scan still on the stack stops.
    StopScan();
    CDialog::OnCancel();
}
