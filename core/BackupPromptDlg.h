#pragma once
// CBackupPromptDlg (dialog 902, "Backup Return"): the weekly reminder to back up the
// open return when automatic backups are off. Yes is OK, No is Cancel; the check box
// "Do not ask me this again" (1255) turns the reminder off for good (DATA/BACKUPPROMPT).

#include "platform/framework/Dialog.h"

class CBackupPromptDlg : public CDialog
{
public:
    static constexpr UINT IDD = 902;
    static constexpr int IDC_DONTASKAGAIN = 1255;

    explicit CBackupPromptDlg(CWnd* parent = nullptr);

    // The check box as it was when the dialog ended.
    bool m_dontAskAgain = false;

protected:
    // Yes and No alike (the title bar's close too): the check box as it is at that
    // moment decides whether the reminder is turned off.
    void OnOK() override;
    void OnCancel() override;

private:
    void End(int result);
};
