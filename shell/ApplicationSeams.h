#pragma once
// What the application puts behind the seams that the return data, the module host
// and the document leave to it: the main frame and its state menus, the modified
// flag of the return, the prior-year import flag, the password checks, the wait
// cursor and the log (CHostShell); the autosave and automatic-backup switches, the
// taxpayer's number and the Backup command (CReturnFileHost); the return-file dialog,
// the password of the return being opened, the history (the interview's questions are
// kept in the return) and the autosave question state (CDocumentHost); the main frame,
// the view choices, the open return and the navigation steps the subsystems ask for
// (CAppServices). The interview's
// host is the navigation's (shell/NavigationHost.h). Start-up installs it, shut-down takes it away again.

#include "core/DocumentHost.h"
#include "core/HostShell.h"
#include "core/ReturnFileHost.h"
#include "ui/AppServices.h"

class CTaxApp;

class CApplicationSeams : public CHostShell, public CReturnFileHost, public CDocumentHost, public CAppServices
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
    BOOL CheckReturnPassword(CReturnDataFile& file, const std::string& prompt) override;
    std::string OfferBackupOfDamaged(const std::string& path) override;
    void ReplaceDamagedByBackup(const std::string& path, const std::string& backup, bool canReplace) override;
    bool PromptReturnFileName(std::string& name, UINT titleId, DWORD flags, bool openDialog) override;
    void FreeHistory() override;
    BOOL LoadHistory() override;
    int GetHistoryCount() override;
    BOOL WriteHistory(CReturnDataFile& file) override;
    BOOL WriteQnAHistory(CReturnDataFile& file) override;
    void ReloadAutoSaveAsked() override;

    // ---- CAppServices ----
    CFrameWnd* GetMainFrame() override;
    CWnd* GetUpperPane() override;
    CWnd* GetLowerPane() override;
    CSplitterWnd* GetSplitter() override;
    UpperPaneState QueryUpperPane() override;
    CView* GetCurrentFormsView() override;
    void SetCurrentFormsView(CView* view) override;
    CFormsToolBar* GetFormsToolBar() override;
    void ShowFormsToolBar(int nCmdShow) override;
    bool IsStatusBarVisible() override;
    void ShowStatusBar(bool show) override;
    void RecreatePanes(const CRuntimeClass* viewClass) override;
    CView* ReplaceUpperPane(const CRuntimeClass* viewClass, CSize size) override;
    void ReleaseWindowViewForm() override;
    int GetFormZoomLevel() override;
    void SetFormZoomLevel(int level) override;
    COLORREF GetFormBackgroundColor() override;
    bool IsCalendarOptionOn() override;
    bool IsFormsTreeShown() override;
    bool IsStatusBarWanted() override;
    CTaxDoc* GetActiveDocument() override;
    void AutoSave() override;
    bool IsAutoSaving() override;
    bool IsClosing() override;
    void PromptForStateModule(short statesInstalled, WORD always) override;
    bool TakeSiteMapRefresh() override;
    bool CommitActiveEntry() override;
    void ShowForms() override;
    void GoBack() override;
    void UpdateHistoryFormEntry(int historyIndex, const FormLocator& locator) override;
    void AddReportToHistory(int report, const std::string& caption) override;
    void PrintTitledPage(CHTMLWnd& page, const std::string& title) override;

private:
    CTaxApp& m_app;
};
