#include "platform/framework/WinApp.h"

#include "platform/draw/Bitmap.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/MenuInternal.h"
#include "platform/framework/PrintDialog.h"
#include "platform/framework/Resources.h"
#include "platform/system/File.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Platform.h"
#include "platform/system/Process.h"
#include "platform/system/Registry.h"
#include "platform/system/Text.h"
#include "platform/window/MessageLoop.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

CWinApp* g_app = nullptr;

// A path that leads nowhere any more: the file, or a folder on its way, is not there (a
// path that cannot be searched is not known to be gone).
bool IsGone(const std::string& path)
{
    struct stat st
    {};
    return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// While the program prints from its command line nobody is at the screen: a message is
// written to standard error and takes the answer that changes nothing (No, Cancel, OK)
// instead of waiting for a click. A test's own script of answers, when one is
// installed, keeps answering.
class CUnattendedMessages
{
public:
    CUnattendedMessages()
    {
        if (HasModalHandler())
            return;
        m_installed = true;
        SetModalHandler([](ModalRequest& request) {
            if (request.kind != ModalKind::MessageBox)
                return IDCANCEL;
            std::fprintf(stderr, "%s\n", request.text.c_str());
            switch (request.style & 0x0F) {
            case MB_OK:
                return IDOK;
            case MB_YESNO:
                return IDNO;
            case MB_ABORTRETRYIGNORE:
                return IDABORT;
            default:
                return IDCANCEL;
            }
        });
    }
    ~CUnattendedMessages()
    {
        if (m_installed)
            SetModalHandler({});
    }
    CUnattendedMessages(const CUnattendedMessages&) = delete;
    CUnattendedMessages& operator=(const CUnattendedMessages&) = delete;

private:
    bool m_installed = false;
};

// The application objects alive, oldest first: when the newest goes, the one made
// before it is the application again (a second object made for a while, as a test's,
// must not leave the program without one).
std::vector<CWinApp*>& LiveApps()
{
    static std::vector<CWinApp*> apps;
    return apps;
}

} // namespace

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    return g_app ? g_app->m_pMainWnd : nullptr;
}

CWinApp::CWinApp(const char* appName)
{
    if (appName)
        m_pszAppName = appName;
    LiveApps().push_back(this);
    g_app = this;
}

CWinApp::~CWinApp()
{
    m_templates.clear();
    std::vector<CWinApp*>& apps = LiveApps();
    apps.erase(std::remove(apps.begin(), apps.end(), this), apps.end());
    if (g_app == this)
        g_app = apps.empty() ? nullptr : apps.back();
}

// ---- Life ----

bool CWinApp::InitInstance()
{
    return true;
}

int CWinApp::Run()
{
    SetIdleHandler([this](long count) { return OnIdle(count); });
    SetMessageFilter([this](MSG& msg) { return PreTranslateMessage(&msg); });
    m_exitCode = RunMessageLoop();
    SetIdleHandler(nullptr);
    SetMessageFilter(nullptr);
    return ExitInstance();
}

bool CWinApp::OnIdle(long count)
{
    if (count <= 0) {
        // The bars and the title follow the commands' states.
        if (m_pMainWnd && IsWindow(m_pMainWnd->GetSafeHwnd())) {
            const HWND main = m_pMainWnd->GetSafeHwnd();
            m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, 1);
            if (CWnd* wnd = CWnd::FromHandle(main))
                wnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, 1, 0, true);
        }
        return true;
    }
    return false;
}

int CWinApp::ExitInstance()
{
    SaveStdProfileSettings();
    return m_exitCode;
}

bool CWinApp::PreTranslateMessage(MSG*)
{
    return false;
}

namespace {

// The heap a start of the program fills before its main window maps.
constexpr size_t kStartHeapBytes = size_t{2} << 20;

} // namespace

int RunApplication(CWinApp& app, int argc, char** argv)
{
    SetUpAllocator(); // before the first thread starts
    MakeNewFilesOwnerOnly();
    if (!HasGui()) {
        // What the start allocates until its window is up, about 2 MB, faulted in at once.
        PrefaultHeap(kStartHeapBytes);
        // The resource folder is read, and what the application prepares ahead is done,
        // on a thread of its own while the toolkit connects to the display: each takes a
        // few milliseconds of every start, most of the toolkit's spent waiting on the
        // display server, and neither needs the other.
        std::thread resources([&app] {
            PreloadResources();
            app.PrepareInBackground();
        });
        InitPlatform(argc, argv);
        resources.join();
    }
    app.m_args.clear();
    app.m_exitCode = 0;
    for (int i = 1; i < argc; ++i)
        app.m_args.emplace_back(argv[i]);
    if (argc > 0)
        app.m_pszExeName = PathStem(argv[0]);
    // The title: the name the application was given, else the string table's, else
    // the program's file name.
    if (app.m_pszAppName.empty())
        app.m_pszAppName = LoadString(AFX_IDS_APP_TITLE);
    if (app.m_pszAppName.empty())
        app.m_pszAppName = app.m_pszExeName;
    if (app.m_pszProfileName.empty())
        app.m_pszProfileName = app.m_pszAppName;
    SetAppTitle(app.m_pszAppName);
    // The pictures the first window's buttons and bars load are decoded while the window
    // is made and mapped, off the main thread, until it is drawn.
    DecodeBitmapResourcesAhead(true);
    const auto finishStart = [] {
        DecodeBitmapResourcesAhead(false);
        FinishPlatformStart();
    };
    const bool started = app.InitInstance();
    if (!started) {
        finishStart();
        // The main window, if one was made, goes before the program ends.
        if (app.m_pMainWnd && IsWindow(app.m_pMainWnd->GetSafeHwnd()))
            app.m_pMainWnd->DestroyWindow();
        PumpWaitingMessages();
        return app.ExitInstance();
    }
    // The platform's start-up threads are waited for once the main window has been drawn,
    // not on the way to it.
    if (app.m_pMainWnd && IsWindow(app.m_pMainWnd->GetSafeHwnd()))
        CallAfterFirstPaint(app.m_pMainWnd->GetSafeHwnd(), finishStart);
    else
        finishStart();
    const int exitCode = app.Run();
    finishStart();
    return exitCode;
}

// ---- Documents ----

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    if (docTemplate)
        m_templates.emplace_back(docTemplate);
}

CDocument* CWinApp::OpenDocumentFile(const char* path)
{
    if (!path || !*path || m_templates.empty())
        return nullptr;
    // The template that knows the file best; a document already open is simply shown.
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    for (const auto& t : m_templates) {
        CDocument* open = nullptr;
        const CDocTemplate::Confidence match = t->MatchDocType(path, open);
        if (match == CDocTemplate::yesAlreadyOpen && open) {
            for (CView* view : open->GetViews()) {
                if (CFrameWnd* frame = view->GetParentFrame()) {
                    frame->ActivateFrame();
                    break;
                }
            }
            return open;
        }
        if (match > bestMatch) {
            bestMatch = match;
            best = t.get();
        }
    }
    return best ? best->OpenDocumentFile(path) : nullptr;
}

void CWinApp::AddToRecentFileList(const std::string& path)
{
    // A file opened to be printed from the command line is not one the user opened.
    if (m_pRecentFileList && !path.empty() && !m_bPrintingFromCommandLine)
        m_pRecentFileList->Add(path);
}

bool CWinApp::SaveAllModified()
{
    for (const auto& t : m_templates) {
        if (!t->SaveAllModified())
            return false;
    }
    return true;
}

void CWinApp::CloseAllDocuments(bool endSession)
{
    for (const auto& t : m_templates)
        t->CloseAllDocuments(endSession);
}

bool CWinApp::DoPromptFileName(std::string& fileName, UINT titleId, DWORD flags, bool openFileDialog,
                               CDocTemplate* docTemplate)
{
    std::string filter;
    std::string ext;
    auto addTemplate = [&](CDocTemplate* t, bool setDefault) {
        std::string name;
        std::string extension;
        if (!t->GetDocString(name, CDocTemplate::filterName) || !t->GetDocString(extension, CDocTemplate::filterExt))
            return;
        std::string pattern = extension[0] == '.' ? "*" + extension : extension;
        filter += name + " (" + pattern + ")|" + pattern + "|";
        if (setDefault && ext.empty())
            ext = extension[0] == '.' ? extension.substr(1) : extension;
    };
    if (docTemplate) {
        addTemplate(docTemplate, true);
    } else {
        for (const auto& t : m_templates)
            addTemplate(t.get(), true);
    }
    filter += LoadString(AFX_IDS_ALLFILTER) + "|*.*||";
    CFileDialog dialog(openFileDialog, ext.empty() ? nullptr : ext.c_str(), fileName.c_str(),
                       flags | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), m_pMainWnd);
    dialog.m_ofn.lpstrTitle = LoadString(titleId);
    if (dialog.DoModal() != IDOK)
        return false;
    fileName = dialog.GetPathName();
    return true;
}

// ---- Commands ----

void CWinApp::OnFileNew()
{
    if (m_templates.empty())
        return;
    m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    std::string name;
    if (!DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, true, nullptr))
        return;
    OpenDocumentFile(name.c_str());
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog dialog(true);
    DoPrintDialog(&dialog);
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd && IsWindow(m_pMainWnd->GetSafeHwnd()))
        m_pMainWnd->SendMessage(WM_CLOSE);
}

bool CWinApp::OnOpenRecentFile(UINT id)
{
    if (!m_pRecentFileList)
        return false;
    const int index = static_cast<int>(id - ID_FILE_MRU_FIRST);
    if (index < 0 || index >= m_pRecentFileList->GetCount())
        return false;
    const std::string path = (*m_pRecentFileList)[index];
    // A file that is no longer there is not opened at all (the document on screen is
    // not even asked about): the user is told, and the entry goes.
    if (IsGone(path)) {
        DropRecentFile(index, path);
        ReportRecentFileGone(path);
        return true;
    }
    if (OpenDocumentFile(path.c_str()))
        return true;
    // Only a file that is gone, or that cannot be read at all, leaves the list: an open
    // the user declined (Cancel at the save question, a password not given) or a file
    // that did not open for what it holds keeps its entry, to be chosen again.
    CFile file;
    const bool readable = file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary);
    file.Close();
    if (!readable)
        DropRecentFile(index, path);
    return true;
}

void CWinApp::DropRecentFile(int index, const std::string& path)
{
    if (!m_pRecentFileList || index >= m_pRecentFileList->GetCount() || (*m_pRecentFileList)[index] != path)
        return;
    m_pRecentFileList->Remove(index);
    // Written at once, not when the program ends: the entry must stay gone whatever
    // becomes of this run, and another running copy that ends first must not keep it.
    m_pRecentFileList->WriteList();
}

void CWinApp::ReportRecentFileGone(const std::string& path)
{
    std::string text;
    AfxFormatString1(text, AFX_IDS_FILE_NOT_FOUND, PathToText(path));
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void CWinApp::OnHelp()
{
    WinHelp(0, HELP_CONTENTS);
}

void CWinApp::WinHelp(DWORD_PTR, UINT)
{
    AfxMessageBox("Help is not available for this item.", MB_OK | MB_ICONINFORMATION);
}

bool CWinApp::OnCmdMsg(UINT id, int code, void* extra, CmdHandlerQuery* query)
{
    // The program's own handlers first; then the framework's commands.
    if (CCmdTarget::OnCmdMsg(id, code, extra, query))
        return true;
    if (code == CN_UPDATE_COMMAND_UI && id == ID_FILE_MRU_FILE1 && extra) {
        auto* cmdUI = static_cast<CCmdUI*>(extra);
        if (m_pRecentFileList)
            m_pRecentFileList->UpdateMenu(cmdUI);
        else
            cmdUI->Enable(false);
        return true;
    }
    if (code != CN_COMMAND)
        return false;
    const bool recent = id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST && m_pRecentFileList &&
                        static_cast<int>(id - ID_FILE_MRU_FIRST) < m_pRecentFileList->GetCount();
    if (id != ID_FILE_NEW && id != ID_FILE_OPEN && id != ID_FILE_PRINT_SETUP && id != ID_APP_EXIT && id != ID_HELP &&
        !recent)
        return false;
    if (query) {
        query->target = this;
        return true;
    }
    switch (id) {
    case ID_FILE_NEW:
        OnFileNew();
        break;
    case ID_FILE_OPEN:
        OnFileOpen();
        break;
    case ID_FILE_PRINT_SETUP:
        OnFilePrintSetup();
        break;
    case ID_APP_EXIT:
        OnAppExit();
        break;
    case ID_HELP:
        OnHelp();
        break;
    default:
        OnOpenRecentFile(id);
        break;
    }
    return true;
}

// ---- The command line ----

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    ::ParseCommandLine(m_args, info);
}

bool CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    m_pCmdInfo = &info;
    bool result = true;
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
            OnFileNew();
        result = m_pMainWnd != nullptr;
        break;
    case CCommandLineInfo::FileOpen:
        result = OpenDocumentFile(info.m_strFileName.c_str()) != nullptr;
        break;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: {
        // Printing without a person: the window stays hidden, the document prints on
        // the default printer (or the one named after /pt), and the program ends.
        m_nCmdShow = SW_HIDE;
        // The printer named after /pt serves this print only; the program's own printer
        // stays the one the user chose.
        const PrinterSetup chosen = m_printer;
        if (info.m_nShellCommand == CCommandLineInfo::FilePrintTo) {
            PrinterSetup printer = m_printer;
            printer.printerName = info.m_strPrinterName;
            printer.outputFile.clear();
            SelectPrinter(printer);
        }
        bool printed = false;
        {
            const CUnattendedMessages unattended;
            m_bPrintingFromCommandLine = true;
            if (OpenDocumentFile(info.m_strFileName.c_str()) && m_pMainWnd) {
                const HWND main = m_pMainWnd->GetSafeHwnd();
                printed = PrintFromCommandLine();
                if (IsWindow(main))
                    ::SendMessage(main, WM_CLOSE);
            }
            m_bPrintingFromCommandLine = false;
        }
        if (info.m_nShellCommand == CCommandLineInfo::FilePrintTo)
            SelectPrinter(chosen);
        // Whoever started the print learns from the exit status that nothing came out.
        if (!printed) {
            std::fprintf(stderr, "%s: nothing was printed.\n", info.m_strFileName.c_str());
            m_exitCode = 1;
        }
        result = false;
        break;
    }
    case CCommandLineInfo::FileDDE:
        // The desktop hands files over on the command line here: nothing waits for it.
        break;
    case CCommandLineInfo::AppRegister:
        RegisterShellFileTypes(true);
        result = false;
        break;
    case CCommandLineInfo::AppUnregister:
        UnregisterShellFileTypes();
        result = false;
        break;
    case CCommandLineInfo::FileNothing:
        break;
    }
    m_pCmdInfo = nullptr;
    return result;
}

// ---- Printing ----

bool CWinApp::PrintFromCommandLine()
{
    return m_pMainWnd && m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT) != 0;
}

INT_PTR CWinApp::DoPrintDialog(CPrintDialog* dialog)
{
    if (!dialog)
        return IDCANCEL;
    dialog->SetPrinterSetup(m_printer);
    const INT_PTR result = dialog->DoModal();
    if (result == IDOK)
        m_printer = dialog->GetPrinterSetup();
    return result;
}

// ---- Settings ----

void CWinApp::SetRegistryKey(const std::string& company)
{
    m_pszRegistryKey = company;
    if (m_pszProfileName.empty())
        m_pszProfileName = m_pszAppName;
}

std::string CWinApp::ProfileKey(const std::string& section) const
{
    const std::string company =
        m_pszRegistryKey.empty() ? std::string("Local AppWizard-Generated Applications") : m_pszRegistryKey;
    const std::string profile = m_pszProfileName.empty() ? GetAppTitle() : m_pszProfileName;
    return "Software\\" + company + "\\" + profile + (section.empty() ? "" : "\\" + section);
}

UINT CWinApp::GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) const
{
    const auto value = Registry::GetDword(RegRoot::CurrentUser, ProfileKey(section), entry);
    return value ? *value : static_cast<UINT>(defaultValue);
}

std::string CWinApp::GetProfileString(const std::string& section, const std::string& entry,
                                      const std::string& defaultValue) const
{
    const auto value = Registry::GetString(RegRoot::CurrentUser, ProfileKey(section), entry);
    return value ? *value : defaultValue;
}

bool CWinApp::WriteProfileInt(const std::string& section, const std::string& entry, int value)
{
    return Registry::SetDword(RegRoot::CurrentUser, ProfileKey(section), entry, static_cast<uint32_t>(value));
}

bool CWinApp::WriteProfileString(const std::string& section, const std::string& entry, const std::string& value)
{
    return Registry::SetString(RegRoot::CurrentUser, ProfileKey(section), entry, value);
}

void CWinApp::LoadStdProfileSettings(UINT maxMRU)
{
    if (maxMRU == 0) {
        m_pRecentFileList.reset();
        return;
    }
    m_pRecentFileList =
        std::make_unique<CRecentFileList>(0, "Recent File List", "File%d", static_cast<int>(std::min(maxMRU, 16u)));
    m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
}

// ---- The desktop ----

void CWinApp::RegisterShellFileTypes(bool)
{
    const std::string exe = PathJoin(Places::Program(), m_pszExeName.empty() ? "brelix" : m_pszExeName);
    for (const auto& t : m_templates) {
        std::string ext;
        std::string typeId;
        std::string typeName;
        if (!t->GetDocString(ext, CDocTemplate::filterExt) || !t->GetDocString(typeId, CDocTemplate::regFileTypeId))
            continue;
        t->GetDocString(typeName, CDocTemplate::regFileTypeName);
        Registry::SetString(RegRoot::ClassesRoot, typeId, "", typeName);
        Registry::SetString(RegRoot::ClassesRoot, typeId + "\\shell\\open\\command", "", exe + " \"%1\"");
        Registry::SetString(RegRoot::ClassesRoot, typeId + "\\shell\\print\\command", "", exe + " /p \"%1\"");
        Registry::SetString(RegRoot::ClassesRoot, typeId + "\\shell\\printto\\command", "",
                            exe + " /pt \"%1\" \"%2\" \"%3\" \"%4\"");
        Registry::SetString(RegRoot::ClassesRoot, ext, "", typeId);
    }
}

void CWinApp::UnregisterShellFileTypes()
{
    for (const auto& t : m_templates) {
        std::string ext;
        std::string typeId;
        if (!t->GetDocString(ext, CDocTemplate::filterExt) || !t->GetDocString(typeId, CDocTemplate::regFileTypeId))
            continue;
        // Only an extension that still names this program's type is taken away.
        if (Registry::GetString(RegRoot::ClassesRoot, ext, "").value_or("") == typeId)
            Registry::DeleteKey(RegRoot::ClassesRoot, ext);
        Registry::DeleteKey(RegRoot::ClassesRoot, typeId);
    }
}

// ---- CRecentFileList ----

CRecentFileList::CRecentFileList(UINT start, std::string section, std::string entryFormat, int size)
    : m_nStart(start), m_section(std::move(section)), m_entryFormat(std::move(entryFormat)), m_size(size)
{}

namespace {

// Puts path first in names (once: an entry for the same file, case ignored, moves up),
// or removes it, keeping at most size entries.
void ApplyRecentChange(std::vector<std::string>& names, const std::string& path, bool added, int size)
{
    for (size_t i = 0; i < names.size(); ++i) {
        if (EqualsNoCase(names[i], path)) {
            names.erase(names.begin() + static_cast<ptrdiff_t>(i));
            break;
        }
    }
    if (added)
        names.insert(names.begin(), path);
    if (static_cast<int>(names.size()) > size)
        names.resize(static_cast<size_t>(size));
}

} // namespace

void CRecentFileList::Add(const std::string& path)
{
    const std::string full = AbsolutePath(NativePath(path));
    ApplyRecentChange(m_names, full, true, m_size);
    m_changes.emplace_back(full, true);
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < GetCount()) {
        m_changes.emplace_back(m_names[static_cast<size_t>(index)], false);
        m_names.erase(m_names.begin() + index);
    }
}

namespace {

std::string EntryName(const std::string& format, int number)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format.c_str(), number);
    return buffer;
}

// The value of that name, case ignored.
std::map<std::string, std::string>::iterator FindNoCase(std::map<std::string, std::string>& texts,
                                                         const std::string& name)
{
    for (auto it = texts.begin(); it != texts.end(); ++it)
        if (EqualsNoCase(it->first, name))
            return it;
    return texts.end();
}

} // namespace

void CRecentFileList::ReadList()
{
    CWinApp* app = AfxGetApp();
    m_names.clear();
    m_changes.clear();
    if (!app)
        return;
    for (int i = 0; i < m_size; ++i) {
        const std::string name = app->GetProfileString(m_section, EntryName(m_entryFormat, i + 1));
        if (!name.empty())
            m_names.push_back(name);
    }
}

void CRecentFileList::WriteList()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    std::vector<std::string> merged;
    const bool written =
        Registry::UpdateStrings(RegRoot::CurrentUser, app->ProfileKey(m_section), [&](auto& texts) {
            // The list as the store holds it now, with this copy's changes on top.
            for (int i = 0; i < m_size; ++i) {
                const auto it = FindNoCase(texts, EntryName(m_entryFormat, i + 1));
                if (it != texts.end() && !it->second.empty())
                    merged.push_back(it->second);
            }
            for (const auto& [path, added] : m_changes)
                ApplyRecentChange(merged, path, added, m_size);
            for (int i = 0; i < m_size; ++i) {
                const std::string entry = EntryName(m_entryFormat, i + 1);
                const auto it = FindNoCase(texts, entry);
                if (it != texts.end())
                    texts.erase(it);
                if (i < static_cast<int>(merged.size()))
                    texts[entry] = merged[static_cast<size_t>(i)];
            }
        });
    if (!written)
        return; // the changes stay, for the next write
    m_names = std::move(merged);
    m_changes.clear();
}

std::string CRecentFileList::GetDisplayName(int index) const
{
    if (index < 0 || index >= GetCount())
        return {};
    // The file's name as text; '&' doubled so that it shows as written.
    std::string name;
    for (char c : PathToText(PathFileName(m_names[static_cast<size_t>(index)]))) {
        name += c;
        if (c == '&')
            name += '&';
    }
    return "&" + std::to_string(index + 1) + " " + name;
}

void CRecentFileList::UpdateMenu(CCmdUI* cmdUI)
{
    auto* menuUI = dynamic_cast<CMenuCmdUI*>(cmdUI);
    if (!menuUI || !menuUI->m_pMenu) {
        cmdUI->Enable(GetCount() > 0);
        return;
    }
    CMenu* menu = menuUI->m_pMenu;
    if (m_placeholder.empty())
        m_placeholder = menu->GetMenuString(menuUI->m_nIndex, MF_BYPOSITION);
    // The entries of the list replace the placeholder and any entries of an earlier list.
    for (UINT id = ID_FILE_MRU_FIRST; id < ID_FILE_MRU_FIRST + static_cast<UINT>(m_size); ++id)
        menu->DeleteMenu(id, MF_BYCOMMAND);
    if (GetCount() == 0) {
        menu->InsertMenu(menuUI->m_nIndex, MF_BYPOSITION | MF_STRING | MF_GRAYED, ID_FILE_MRU_FIRST,
                         m_placeholder.empty() ? "Recent File" : m_placeholder);
        return;
    }
    for (int i = 0; i < GetCount(); ++i) {
        menu->InsertMenu(menuUI->m_nIndex + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING,
                         ID_FILE_MRU_FIRST + static_cast<UINT>(i), GetDisplayName(i));
    }
    // The routing goes on after the last entry of the list.
    menuUI->m_nIndex += static_cast<UINT>(GetCount() - 1);
    menuUI->m_nIndexMax = static_cast<UINT>(menu->GetMenuItemCount());
    menuUI->m_bEnableChanged = true;
}
