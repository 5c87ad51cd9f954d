#include "core/BackupPromptDlg.h"

#include "core/SettingsStore.h"

CBackupPromptDlg::CBackupPromptDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CBackupPromptDlg::OnOK() { End(IDOK); }

void CBackupPromptDlg::OnCancel() { End(IDCANCEL); }

void CBackupPromptDlg::End(int result)
{
    m_dontAskAgain = IsDlgButtonChecked(IDC_DONTASKAGAIN) == BST_CHECKED;
    if (m_dontAskAgain)
        Settings().WriteSettingInt("DATA", "BACKUPPROMPT", 1);
    EndDialog(result);
}
