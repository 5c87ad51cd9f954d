#pragma once
// CBackupPromptDlg (dialog 902, "Backup Return"): the weekly reminder to back up the
// open return when automatic backups are off. Yes is OK, No is Cancel; the check box
// "Do not ask me this again" (1255) turns the reminder off for good (DATA/BACKUPPROMPT).
// Until the dialog layer draws its window, it is shown as a question with a check box.

class CBackupPromptDlg
{
public:
    enum
    {
        IDD = 902,
        IDC_DONTASKAGAIN = 1255,
    };

    // IDOK (Yes) or IDCANCEL (No, or closed).
    int DoModal();

    bool m_dontAskAgain = false; // the check box, as it was when the dialog ended
};
