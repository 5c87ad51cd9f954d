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
#include "core/SystemReport.h"
#include "platform/framework/WinApp.h"
#include "platform/system/FileLock.h"
#include "platform/system/Registry.h"

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class CAboutDlg;
class CHistoryItem;
class CFileHold;
class CReturnDataFile;
struct FormLocator;
struct QuestionRecord;
class CLogFile;
class CMainFrame;
class CTaxDoc;
class CTaxView;
class CTaxDocTemplate;
struct CRuntimeClass;
class CApplicationSeams;
struct HelpContext;
struct UpperPaneState;

class CTaxApp : public CWinApp, public CKeyStoreSettings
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
    void PrepareInBackground() override;
    // Shut-down: a clean close recorded, the history freed, the modules unloaded, the
    // log closed.
    int ExitInstance() override;
    // /p and /pt: the return prints through the print flows; false when nothing printed.
    bool PrintFromCommandLine() override;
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
    // The page jump: the interview goes to a page (script and question), in the view
    // shown or in a new one.
    void GoToQuestion(const std::string& script, const std::string& question);

    // ---- Opening (TaxAppOpen.cpp) ----
    // Checks the file before the framework opens it (a damaged one without a backup is
    // refused there); the document, or null.
    CDocument* OpenDocumentFile(const char* path) override;
    // A damaged return being opened (CDocumentHost): says so and offers its sound
    // automatic backup; the backup's path when the user chose it, else "".
    std::string OfferBackupOfDamaged(const std::string& path);
    // The return opened from that backup takes the damaged file's place: the damaged file
    // is kept as "<file>.damaged", the backup copied in (held as it appears), and the
    // user told.
    void ReplaceDamagedByBackup(const std::string& path, const std::string& backup, bool canReplace);
    // A return file another running copy has open is not changed from here: the hold
    // taken stays with the caller while it works on the file, so no copy opens it
    // meanwhile. False (after saying so: unable, then that another copy has it) when
    // another copy holds it.
    static bool HoldForChange(const std::string& path, CFileHold& hold, const std::string& unable);
    // The return-file dialog (open or save), starting in the folder of the last return.
    bool DoPromptReturnFileName(std::string& name, UINT titleId, DWORD flags, bool openDialog);
    // The folder the return dialogs start in: the last return's, else the user's
    // documents folder.
    std::string ReturnsFolder();
    void OnFileOpen();
    // A return of the File menu's recent list, opened as File > Open opens one.
    bool OnOpenRecentFile(UINT id) override;
    // A return of that list that is no longer there: its name and the folder it was in.
    void ReportRecentFileGone(const std::string& path) override;
    void ShowWelcomeScreens();
    // The welcome-back page; false when no module has it.
    bool ShowWelcomeBack();

    // ---- Return-file commands (TaxAppFileCommands.cpp) ----
    void OnFileBackup();
    void OnRestoreBackup();
    void OnDeleteReturn();
    void OnPasswordAdd();
    void OnPasswordChange();
    void OnPasswordDelete();
    // TRUE when the open return may be used: no password, a prior-year import, or the
    // user gave the password (asked again after a wrong one; FALSE on Cancel). An older
    // password kept in the clear becomes a digest, which marks the return modified.
    BOOL CheckReturnPassword(const std::string& prompt);
    // The same for the return in file (a return being opened): a password kept in the
    // clear is rewritten there, and nothing else changes.
    BOOL CheckReturnPassword(CReturnDataFile& file, const std::string& prompt);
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
    // The main window is closing: the views let their form copies go without deleting
    // the empty ones (the return goes as a whole).
    bool IsClosing() const { return m_bClosing; }
    void SetClosing(bool on) { m_bClosing = on; }
    // ---- Navigation (TaxAppNavigation.cpp) ----
    // Each puts the right view into the upper pane and brings the target into it.
    // An interview page: push and replace go to the interview view (UWM_GOTOQUESTION);
    // initial with push 0 shows the page as the new view's first page.
    void GoToQuestion(const QuestionRecord& target, int push, BOOL initial, int replace);
    // A form copy in the forms view; copy number 0 finds or makes one: createFlags 1 as a
    // child of the copy being shown (or of the copy with the focus), 2 as a child of that
    // copy's parent, 0 as a root copy.
    void GoToForm(const FormLocator& target, BOOL addToHistory, int createFlags, BOOL showTree);
    // The Forms Explorer at a module, category and form (null: the last position kept in
    // the settings, or all zero from the history).
    void ShowFormsExplorer(const FormLocator* position, BOOL fromHistory);
    // A new interview view that reviews the page of a form.
    void ReviewFormFromForm(const QuestionRecord& target);
    void OnForms();
    void OnStateReviewForms();
    void OnSelectState();
    void OnGoQnA();
    void OnFederalQnA();
    void OnAlerts();
    void OnRunAlerts();
    // Home: the interview's first step, unless it is shown.
    void OnGoHome();
    // TRUE when a state module is attached.
    BOOL IsAnyStateAttached();
    // TRUE when state modules are installed and every one is attached.
    BOOL AreAllStatesAttached();

    // ---- Commands that lead into the return (TaxAppCommands.cpp) ----
    void OnFilePaper();
    // The federal filing page for a refund or a balance due.
    void OnFileElectronic();
    void OnStateQnA();
    void OnStateQnAIntro();
    void OnStateAlerts();
    void OnResetStateData();
    // k: the place of the state among the attached modules (2 is the first state).
    void OnStateFilePaper(BYTE k);
    void OnStateFileElectronic();
    void OnSiteMap();
    void OnHistory();
    // The last place outside the interview, else Home.
    void OnBackOutOfInterview();
    // A new place was recorded (the page's script, empty for any other place): when it
    // lies outside the filing step, the autosave switch the state filing turned off comes
    // back.
    void EndStateEFileFlow(const std::string& pageScript);

    // ---- Tools and imports (TaxAppTools.cpp) ----
    void OnCalculator();
    void OnEncryptionType();
    void OnNavMenus();
    // Full logging on or off, taking effect when the program starts again.
    void OnLogging();
    // Lets the user pick last year's return and imports it; TRUE when it was imported.
    BOOL ImportPriorYearReturn();
    // The interview's import page commands: last year's return, the electronic W-2 import
    // and the capital-gains download (through the online part's download handlers).
    void InstallImportCommands(bool install);
    LRESULT RunDownloadCommand(CTaxView& view, const std::string& command);

    // ---- The navigation history (TaxAppHistory.cpp) ----
    // Its entries, oldest first (at most 100), and the place of the entry shown.
    int GetHistoryCount() const { return static_cast<int>(m_history.size()); }
    CHistoryItem* GetHistoryItem(int index) const;
    int GetHistoryIndex() const { return m_nHistoryIndex; }
    // Stores the index and mirrors it into DATA/HISTORY INDEX (written to the settings
    // file at the next idle time or settings write, and at the end of the program).
    void SetHistoryIndex(int index);
    // Appends after the current place (dropping the places Forward could reach, and the
    // oldest entry beyond 100): the new entry's index.
    int PushHistoryItem(std::unique_ptr<CHistoryItem> item);
    // Record a place and make it current: its index, 0 when it was not recorded.
    int AddFormHistory(const FormLocator& locator, int relation);
    int AddFormsExplorerHistory(const FormLocator& locator);
    int AddQuestionHistory(const QuestionRecord& record);
    void UpdateHistoryFormEntry(int index, const FormLocator& locator);
    // The caption of entry id when it is the entry of that interview page.
    void SetHistoryQuestionCaption(int id, const std::string& script, const std::string& question,
                                   const std::string& caption);
    void SetHistoryLocator(int index, const FormLocator& locator);
    // Every page entry whose record carries the id gets the page's form copy.
    void SetHistoryQuestionLocator(int id, const FormLocator& locator);
    void RenumberPageEntries();
    // TRUE when Back and Forward may go to the entry (its form copy, page or module
    // still exists).
    BOOL IsHistoryItemUsable(const CHistoryItem& item) const;
    // Empties the navigation history and the interview's kept pages.
    void FreeHistory();
    // Reads both lists from the open return (always TRUE), and the kept pages alone
    // (TRUE when the entry was there and read).
    BOOL LoadHistory();
    BOOL LoadQnAHistory();
    // Writes the navigation history into the open return.
    BOOL WriteHistory(CReturnDataFile& file) const;
    void OnGoBack();
    void OnGoForward();
    // The last interview page that still exists.
    void ResumeLastQuestion();
    // Where the user left off: the newest entry below the welcome pages (Home when
    // there is none, or fewer than three entries).
    void ReturnToLastPosition();
    // Where a reopened return left off: the entry at index, by its kind, when its module
    // is still the one it was made in (a changed state module frees the history).
    void ResumeHistoryEntry(int index);
    // A line for the application's log (nothing without a log).
    void WriteLog(int type, const char* text);
    CLogFile* GetLog() const { return m_pLog.get(); }
    // Does what is left of start-up's work put off until the main window is drawn (see
    // FinishStartUp), waiting for its files to be written; nothing once it is done.
    void CompleteStartUp();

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
    bool m_bClosing = false;
    friend class CApplicationSeams;
    bool StartUp();
    void ReadSettings();
    void OpenLog();
    void ShowSplash();
    void CloseSplash();
    void TrimHelpMenu();
    // Start-up's work that neither the first page nor the first key needs, put off until
    // the main window has been drawn: FinishStartUp writes the files on a thread of its
    // own (the INI values, the settings start-up changed, the system report in the
    // log), then StartUpWritten, on the main thread, tells the lock notices held since
    // the start, shows the disc installation's reminder and adds the OCR-A font.
    void FinishStartUp();
    void StartUpWritten(int run, bool exiting);
    void InstallSeams(bool install);
    void MapNavigationCommands();
    void MapApplicationCommands();
    void MapToolsCommands();
    // The federal form of the name, its first copy, in the forms view.
    void FormJump(const char* formName);
    // The interview view (brought back when another view is shown) with its window view
    // told to show the site map or the history.
    void ShowInterviewPane(LPARAM hint);
    // The interview goes to a page: in the view shown (replacing its page), else in a new
    // interview view (initial: as its first page).
    void PageJump(const std::string& script, const std::string& question, BOOL initial);
    // The forms view's or the interview view's focused field; false when none.
    bool GetFocusedField(FormLocator& locator) const;
    // What the help commands and the state selection ask of the main frame's upper pane.
    HelpContext CurrentHelpContextOfFrame() const;
    UpperPaneState CurrentUpperPane() const;
    // Restore: copies the backup into the target; the reason of a failure in *error.
    // With held, the file put in place is handed over held (never let go in between).
    bool CopyReturnFile(const std::string& source, const std::string& target, std::string* error,
                        CFileHold* held = nullptr);

    std::unique_ptr<CLogFile> m_pLog;
    std::vector<std::unique_ptr<CHistoryItem>> m_history;
    int m_nHistoryIndex = 0;
    BOOL m_bImportingPriorYear = FALSE;
    // The password the user gave for a backup being restored over the open return, which
    // the return's reopening takes instead of asking again.
    std::optional<std::string> m_restoredPassword;
    // The autosave switch as it was before a state's electronic filing turned it off.
    std::optional<BOOL> m_autoSaveBeforeStateEFile;
    bool m_fullLogging = false;
    // Start-up's lock notices and settings writes, held until its files are written.
    std::optional<CLockNoticeHold> m_startUpNotices;
    std::optional<Registry::WriteGroup> m_startUpSettings;
    enum class StartUpTail
    {
        Done,
        Waiting, // for the main window's first paint
        Writing, // m_startUpWriter writes the files
    };
    StartUpTail m_startUpTail = StartUpTail::Done;
    int m_startUpRun = 0;         // which start the thread's word of its end is about
    SystemReport m_startUpReport; // the modules as the start left them
    std::thread m_startUpWriter;
    std::unique_ptr<CAboutDlg> m_splash;
    std::unique_ptr<CApplicationSeams> m_seams;
};

extern CTaxApp theApp;

// The settings section names under which the application's settings live.
inline constexpr char kRegistryCompany[] = "Halvornstead Software";
