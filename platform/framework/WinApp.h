#pragma once
// The application object: the one instance the program derives from CWinApp (its
// constructor makes it the application, AfxGetApp). RunApplication runs its life:
// the title is settled (the name given to the constructor, else string resource
// AFX_IDS_APP_TITLE, else the program's file name) and made the title of message
// boxes, then InitInstance; when that succeeds Run handles messages until the main
// window closes, with OnIdle(count) between them and PreTranslateMessage seeing the
// input no window took; ExitInstance runs in every case and gives the exit code.
//
// It also holds the document templates (File > New, Open and the recent-file list
// route to them), the standard command line, the printer the program prints on, and
// the profile settings under the registry key (SetRegistryKey): section and entry
// under "Software\<company>\<profile name>" of the settings store.

#include "platform/draw/PrinterDC.h"
#include "platform/framework/CommandLineInfo.h"
#include "platform/window/CmdTarget.h"
#include "platform/window/Messages.h"

#include <memory>
#include <string>
#include <vector>

class CDocTemplate;
class CDocument;
class CPrintDialog;
class CRecentFileList;
class CWnd;

class CWinApp : public CCmdTarget
{
public:
    // appName: the application's title (null: from the string table at start-up).
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    // ---- Life ----
    virtual bool InitInstance();
    // Work of InitInstance that can be done ahead, on a thread of its own while the
    // toolkit starts (reading files, loading libraries): it touches nothing the user
    // interface uses, and InitInstance runs once it is done. The base does nothing.
    virtual void PrepareInBackground() {}
    // Handles messages until the program quits, then runs ExitInstance; its result.
    virtual int Run();
    // Idle time: count 0, 1, ... until it returns false. The base updates the main
    // frame's bars at count 0.
    virtual bool OnIdle(long count);
    virtual int ExitInstance();
    // Keyboard and mouse input that no window took (the application's filter); true eats it.
    virtual bool PreTranslateMessage(MSG* msg);

    std::string m_pszAppName;
    std::string m_pszExeName;
    std::string m_pszRegistryKey;
    std::string m_pszProfileName;
    CWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    // The program's arguments (without its name), as RunApplication received them.
    std::vector<std::string> m_args;

    // ---- Documents ----
    // The application owns the templates it is given.
    void AddDocTemplate(CDocTemplate* docTemplate);
    const std::vector<std::unique_ptr<CDocTemplate>>& GetDocTemplates() const { return m_templates; }
    virtual CDocument* OpenDocumentFile(const char* path);
    virtual void AddToRecentFileList(const std::string& path);
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }
    bool SaveAllModified();
    void CloseAllDocuments(bool endSession);
    // The open or save file dialog for a document: title string titleId, the
    // template's filter and extension; the chosen path in fileName. False on cancel.
    virtual bool DoPromptFileName(std::string& fileName, UINT titleId, DWORD flags, bool openFileDialog,
                                  CDocTemplate* docTemplate);

    // ---- Commands ----
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();
    virtual bool OnOpenRecentFile(UINT id);
    // Tells the user that a file of the recent list is no longer where the list says
    // (the list has dropped it); the base names the file in the framework's words.
    virtual void ReportRecentFileGone(const std::string& path);
    // ID_HELP and F1: WinHelp with the frame's help context.
    virtual void OnHelp();
    // The program's help (the base tells the user that there is none).
    virtual void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT);

    // ---- The command line ----
    void ParseCommandLine(CCommandLineInfo& info);
    // Opens, prints or registers as the command line says. False when the program
    // should end (printing and registering end it; a file that could not be opened).
    bool ProcessShellCommand(CCommandLineInfo& info);
    // The command line being processed (for the print commands: /pt's printer).
    const CCommandLineInfo* GetCommandLineInfo() const { return m_pCmdInfo; }
    // True while /p or /pt opens and prints its return: nobody is at the screen, and
    // what the windowed program opens next (the recent files, the last return) stays.
    bool IsPrintingFromCommandLine() const { return m_bPrintingFromCommandLine; }

    // ---- Printing ----
    // Prints the document opened for /p or /pt; false when nothing was printed. The
    // base sends the main window ID_FILE_PRINT_DIRECT and trusts its answer.
    virtual bool PrintFromCommandLine();
    // Runs the print dialog starting from the application's printer; OK makes the
    // chosen printer the application's.
    virtual INT_PTR DoPrintDialog(CPrintDialog* dialog);
    const PrinterSetup& GetPrinterSetup() const { return m_printer; }
    void SelectPrinter(const PrinterSetup& printer) { m_printer = printer; }

    // ---- Settings ----
    void SetRegistryKey(const std::string& company);
    // The recent-file list of maxMRU entries, read from the profile.
    void LoadStdProfileSettings(UINT maxMRU = 4);
    void SaveStdProfileSettings();
    UINT GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) const;
    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& defaultValue = {}) const;
    bool WriteProfileInt(const std::string& section, const std::string& entry, int value);
    bool WriteProfileString(const std::string& section, const std::string& entry, const std::string& value);
    // "Software\<company>\<profile>\<section>".
    std::string ProfileKey(const std::string& section) const;

    // ---- The desktop ----
    void Enable3dControls() {}
    // Records the templates' file types (extension, type id and name, the open
    // command) under the settings store's classes root.
    void RegisterShellFileTypes(bool compatibility = false);
    void UnregisterShellFileTypes();
    void EnableShellOpen() { m_bShellOpen = true; }

    bool OnCmdMsg(UINT id, int code, void* extra, CmdHandlerQuery* query) override;

protected:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    PrinterSetup m_printer;
    const CCommandLineInfo* m_pCmdInfo = nullptr;
    bool m_bShellOpen = false;
    bool m_bPrintingFromCommandLine = false;
    int m_exitCode = 0;

private:
    // Takes entry index (still path) off the recent list and saves the list.
    void DropRecentFile(int index, const std::string& path);

    friend int RunApplication(CWinApp& app, int argc, char** argv);
};

// The application object, or null.
CWinApp* AfxGetApp();
// The application's main window, or null.
CWnd* AfxGetMainWnd();
// Runs the application's life (see above); the program's exit code. argv[0] is the
// program; the platform is brought up first (InitPlatform) when it is not yet.
int RunApplication(CWinApp& app, int argc, char** argv);

// The recent-file list: the last opened documents, newest first, kept in the profile
// section "Recent File List" as "File1", "File2" ... Every running copy of the program
// keeps one: WriteList merges what this copy added and removed since it read or wrote
// the list into the list as it stands in the store (another copy may have written it
// since), under the store's lock, so no copy's files are lost.
class CRecentFileList
{
public:
    CRecentFileList(UINT start, std::string section, std::string entryFormat, int size);

    int GetSize() const { return m_size; }
    int GetCount() const { return static_cast<int>(m_names.size()); }
    const std::string& operator[](int index) const { return m_names[static_cast<size_t>(index)]; }
    // Puts path first (once: an entry for the same file, case ignored, moves up).
    void Add(const std::string& path);
    void Remove(int index);
    void ReadList();
    void WriteList();
    // The text of entry index on the File menu ("&1 Smith.bx7").
    std::string GetDisplayName(int index) const;
    // Replaces the placeholder entry of the File menu by the list (the command UI of
    // ID_FILE_MRU_FILE1); an empty list shows the placeholder greyed.
    void UpdateMenu(CCmdUI* cmdUI);

    UINT m_nStart;

private:
    std::string m_section;
    std::string m_entryFormat;
    int m_size;
    std::vector<std::string> m_names;
    std::string m_placeholder;
    // What this copy did to the list since it last read or wrote it, in order: a path
    // and whether it was added (else removed).
    std::vector<std::pair<std::string, bool>> m_changes;
};
