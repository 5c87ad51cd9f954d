#pragma once
// CTaxApp: the application object, and its one instance theApp. It runs start-up and
// shut-down, keeps the settings the whole program reads, owns the document template
// and the opening of returns, marks the open return modified, saves it on the autosave
// tick, keeps the refund/owe panel current from the idle loop, and carries the
// return-file commands (backup, restore, delete, passwords) and the Options.
//
// The settings live in the settings key store of the current user under
// "Software\Halvornstead Software\Brelix 2007\<section>"; nothing is cached, so each
// read sees the last write of any part of the system.

#include "core/SettingsStore.h"
#include "platform/framework/WinApp.h"

#include <memory>
#include <string>
#include <vector>

class CAboutDlg;
class CHistoryItem;
class CLogFile;
class CMainFrame;
class CTaxDoc;
class CTaxDocTemplate;
struct CRuntimeClass;
class CApplicationSeams;
struct HelpContext;
struct UpperPaneState;

class CTaxApp : public CWinApp, public CSettingsStore
{
public:
    CTaxApp();
    ~CTaxApp() override;
    CTaxApp(const CTaxApp&) = delete;
    CTaxApp& operator=(const CTaxApp&) = delete;

    // ---- Life ----
    // Start-up: the screen, the settings and the log, the document template, the
    // folders, the installation's keys, the modules, the return named on the command
    // line (or the last one, or a new one) in the main frame, the system report. False
    // ends the program (after its message).
    bool InitInstance() override;
    // Shut-down: a clean close recorded, the history freed, the modules unloaded, the
    // log closed.
    int ExitInstance() override;
    // While the program is the active one, the refund/owe panel follows the values.
    bool OnIdle(long count) override;
    // F2 and F3 reach the main frame while a dialog is up.
    bool PreTranslateMessage(MSG* msg) override;
    // Program help for every help request of the framework.
    void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT) override;

    // One autosave tick: saves a modified return (asking for a name first when it has
    // none) when autosave is on and its question was answered.
    void AutoSave();
    // The prompt for state work without a state module (statesInstalled: some are
    // installed; always: also for a client in a state without income tax).
    void PromptForStateModule(short statesInstalled, WORD always);
    void OnAppAbout();
    // The state menus were rebuilt: the site map follows, now or when shown.
    void RefreshSiteMap();

    // ---- The open return ----
    // The document's modified flag and the federal "Modified" field.
    void SetReturnModified(BOOL modified);
    // The main frame's active document, or null.
    CTaxDoc* GetActiveDocument();
    CMainFrame* GetMainFrame() const;
    // Replaces both panes of the main frame: the upper by a view of the class, the
    // lower by a new window view.
    void RecreatePanes(const CRuntimeClass* viewClass);
    // The upper pane's interview view goes to a page (script and question).
    void GoToQuestion(const std::string& script, const std::string& question);

    // ---- Opening (TaxAppOpen.cpp) ----
    // Checks the file before the framework opens it and offers the automatic backup
    // of a damaged one; the document, or null.
    CDocument* OpenDocumentFile(const char* path) override;
    // The return-file dialog (open or save), starting in the folder of the last return.
    bool DoPromptReturnFileName(std::string& name, UINT titleId, DWORD flags, bool openDialog);
    void OnFileOpen();
    void ShowWelcomeScreens();
    void ReturnToLastPosition();
    void ShowWelcomeBack();

    // ---- Return-file commands (TaxAppFileCommands.cpp) ----
    void OnFileBackup();
    void OnRestoreBackup();
    void OnDeleteReturn();
    void OnPasswordAdd();
    void OnPasswordChange();
    void OnPasswordDelete();
    // TRUE when the open return may be used: no password, a prior-year import, or the
    // user gave the password (asked again after a wrong one; FALSE on Cancel).
    BOOL CheckReturnPassword(const std::string& prompt);
    // The same check against another return's "AppPassword" entry.
    BOOL CheckPasswordEntry(const std::string& entry, const std::string& prompt);

    // ---- Options and switches ----
    void OnOptions();
    void OnToolbar();
    void OnStatusBar();
    // Sets the autosave switch and returns what it was.
    BOOL SetAutoSave(BOOL on);
    BOOL GetAutoSave() const { return m_bAutoSave; }
    BOOL IsImportingPriorYear() const { return m_bImportingPriorYear; }
    void SetImportingPriorYear(BOOL on) { m_bImportingPriorYear = on; }
    // The navigation history: its entries, oldest first, and the place of the entry shown.
    int GetHistoryCount() const { return static_cast<int>(m_history.size()); }
    int GetHistoryIndex() const { return m_nHistoryIndex; }
    // Empties the navigation history.
    void FreeHistory();
    // A line for the application's log (nothing without a log).
    void WriteLog(int type, const char* text);
    CLogFile* GetLog() const { return m_pLog.get(); }

    // ---- Settings ----
    // The stored value, or the default when the value or its section does not exist (or
    // is not a number). A read never creates anything.
    int GetSettingInt(const char* section, const char* key, int defaultValue) override;
    // The stored text, or the default (empty when null) when the value does not exist.
    std::string GetSettingString(const char* section, const char* key, const char* defaultValue = nullptr) override;
    // Create the section when needed; false when the store refuses the write. A write
    // that changes nothing leaves the store's file alone.
    bool WriteSettingInt(const char* section, const char* key, int value) override;
    bool WriteSettingString(const char* section, const char* key, const char* value) override;
    // Removes the value; false when it (or its section) does not exist.
    bool DeleteSetting(const char* section, const char* key) override;
    // Copies the section's values into the other (keeping any it already holds), then
    // deletes the section; false when the section does not exist.
    bool MoveSection(const char* from, const char* to) override;
    // "Software\<company>\<profile>\<section>".
    std::string SectionKey(const char* section) const;

    // ---- Members many parts read ----
    BOOL m_bAutoSave = TRUE;
    BOOL m_bKeepFormCopies = FALSE;
    BOOL m_bAutoBackup = TRUE;
    BOOL m_bRestoringBackup = FALSE;
    CTaxDocTemplate* m_pDocTemplate = nullptr;
    BOOL m_bCalendar = FALSE;
    BOOL m_bToolbarShown = TRUE;
    BOOL m_bStatusBarWanted = TRUE;
    BOOL m_bAutoAttachStates = TRUE;
    BOOL m_bShowFormsTree = TRUE;
    int m_nFormZoomLevel = 2;
    COLORREF m_formBgColor = 0x02FFFFFF;
    BOOL m_bSiteMapRefreshPending = FALSE;
    BOOL m_bStartupTasksDone = FALSE;

private:
    friend class CApplicationSeams;
    bool StartUp();
    void ReadSettings();
    void OpenLog();
    void ShowSplash();
    void CloseSplash();
    void TrimHelpMenu();
    void WriteSystemReport();
    void InstallSeams(bool install);
    // What the help commands and the state selection ask of the main frame's upper pane.
    HelpContext CurrentHelpContextOfFrame() const;
    UpperPaneState CurrentUpperPane() const;
    // Restore: copies the backup into the target; the reason of a failure in *error.
    bool CopyReturnFile(const std::string& source, const std::string& target, std::string* error);

    std::unique_ptr<CLogFile> m_pLog;
    std::vector<CHistoryItem*> m_history;
    int m_nHistoryIndex = 0;
    BOOL m_bImportingPriorYear = FALSE;
    bool m_fullLogging = false;
    std::unique_ptr<CAboutDlg> m_splash;
    std::unique_ptr<CApplicationSeams> m_seams;
};

extern CTaxApp theApp;

// The settings section names under which the application's settings live.
inline constexpr char kRegistryCompany[] = "Halvornstead Software";
