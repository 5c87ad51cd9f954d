#pragma once
// What the application puts behind the seams that the return data, the module host
// and the document leave to it: the main frame and its state menus, the modified
// flag of the return, the prior-year import flag, the password checks, the wait
// cursor and the log (CHostShell); the autosave and automatic-backup switches, the
// taxpayer's number and the Backup command (CReturnFileHost); the return-file dialog,
// the password of the return being opened, the history (the interview's questions are
// kept in the return) and the autosave question state (CDocumentHost). The interview's
// host is the navigation's (shell/NavigationHost.h). Start-up installs it, shut-down takes it away again.

#include "core/DocumentHost.h"
#include "core/HostShell.h"
#include "core/ReturnFileHost.h"

class CTaxApp;

class CApplicationSeams : public CHostShell, public CReturnFileHost, public CDocumentHost
{
public:
    explicit CApplicationSeams(CTaxApp& app) : m_app(app) {}

    // ---- CHostShell ----
    void RebuildStateMenus() override;
    HWND GetMainWindow() override;
    HINSTANCE GetInstanceHandle() override;
    void SelectFormInTree(CFormCopy* copy) override;
    bool IsImportingPriorYear() override;
    void SetImportingPriorYear(bool on) override;
    bool IsReturnModified() override;
    void SetReturnModified(bool modified) override;
    bool CheckPriorYearPassword(const std::string& storedEntry, const std::string& prompt) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void Log(uint32_t type, const std::string& text) override;

    // ---- CReturnFileHost ----
    bool GetAutoSave() override;
    bool SetAutoSave(bool on) override;
    bool GetAutoBackup() override;
    std::string GetTaxpayerSSN() override;
    void RunBackupCommand() override;

    // ---- CDocumentHost ----
    BOOL CheckReturnPassword(const std::string& prompt) override;
    bool PromptReturnFileName(std::string& name, UINT titleId, DWORD flags, bool openDialog) override;
    void FreeHistory() override;
    BOOL LoadHistory() override;
    int GetHistoryCount() override;
    BOOL WriteHistory(CReturnDataFile& file) override;
    BOOL WriteQnAHistory(CReturnDataFile& file) override;
    void ReloadAutoSaveAsked() override;

private:
    CTaxApp& m_app;
};
