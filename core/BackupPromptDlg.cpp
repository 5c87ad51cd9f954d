#include "core/BackupPromptDlg.h"

#include "core/SettingsStore.h"

#include "platform/Modal.h"

int CBackupPromptDlg::DoModal()
{
    ModalRequest request;
    request.kind = ModalKind::Dialog;
    request.resourceId = IDD;
    request.title = "Backup Return";
    request.text = "The currently-open return has not been backed up in the past week.\r\n\r\n Would you like to "
                   "backup the currently-open return now?";
    request.controlValues[IDC_DONTASKAGAIN] = 0; // the check box starts cleared
    const int result = RunModal(
        request, [&] { return ShowQuestionWithCheckBox(request, IDC_DONTASKAGAIN, "Do not ask me this again"); });
    m_dontAskAgain = request.controlValues[IDC_DONTASKAGAIN] != 0;
    // Yes and No alike: the box as it is when the dialog ends decides.
    if (m_dontAskAgain)
        Settings().WriteSettingInt("DATA", "BACKUPPROMPT", 1);
    return result == IDOK || result == IDYES ? IDOK : IDCANCEL;
}
