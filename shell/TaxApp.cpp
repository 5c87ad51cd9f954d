#include "shell/TaxApp.h"

#include "core/CipherKeys.h"
#include "core/FileHelpers.h"
#include "core/Helpers.h"
#include "core/LogFile.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/SystemReport.h"
#include "core/TaxDoc.h"
#include "forms/FormDialogHooks.h"
#include "forms/FormsExpView.h"
#include "forms/FormsSplitterView.h"
#include "forms/FormsView.h"
#include "forms/PopupCalendar.h"
#include "html/HelpCommands.h"
#include "html/LinkDispatcher.h"
#include "html/PageViewSeams.h"
#include "interview/ReviewCommands.h"
#include "interview/TaxControlBinder.h"
#include "interview/TaxSummary.h"
#include "interview/TaxView.h"
#include "interview/WebPageCommands.h"
#include "interview/engine/QuestionHistory.h"
#include "interview/engine/QuestionRecord.h"
#include "interview/preprocessor/PageViewPreprocessor.h"
#include "online/UpdateReminderDlg.h"
#include "platform/draw/GdiObjects.h"
#include "platform/draw/MeasureDC.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/framework/RuntimeClass.h"
#include "platform/system/FileLock.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Profile.h"
#include "platform/system/Registry.h"
#include "platform/system/SystemInfo.h"
#include "platform/system/Text.h"
#include "platform/window/MessageLoop.h"
#include "print/PrintCenter.h"
#include "shell/AboutDlg.h"
#include "shell/ApplicationSeams.h"
#include "shell/HistoryItem.h"
#include "shell/MainFrame.h"
#include "shell/NavigationHost.h"
#include "shell/OptionsDlg.h"
#include "shell/TaxDocTemplate.h"
#include "shell/WindowView.h"
#include "ui/AddStates.h"
#include "ui/Messages.h"
#include "ui/NoStateDlg.h"
#include "ui/SkinResources.h"

#include <algorithm>
#include <fmt/format.h>

CTaxApp theApp;

namespace {

constexpr UINT kMainResource = 157;
constexpr char kProfileName[] = "Brelix 2007";
constexpr char kOcrFontFile[] = "HVNOCRA.FON";
constexpr char kScreenWarning[] =
    "In order for Brelix to operate properly, your screen resolution must be set to at least 800 X 600. Please "
    "increase your screen resolution, then try running Brelix again.";
constexpr char kColorWarning[] = "In order to see Brelix properly, your color quality must be set to at least 16 bit "
                                 "color depth.  Please increase your color quality and run Brelix again.";
// The states without an income tax: their clients are not urged to buy a state module.
constexpr const char* kNoIncomeTaxStates[] = {"AK", "TX", "WA", "FL", "SD", "TN", "NV", "WY"};
// The writable folders, made at start-up in this order.
constexpr const char* kDataFolders[] = {"Auto-Backup", "EFiles", "Logs", "PDF"};

} // namespace

CTaxApp::CTaxApp() : CKeyStoreSettings(std::string("Software\\") + kRegistryCompany + "\\" + kProfileName)
{
    // The return-data code reaches the settings through this object.
    SetSettingsStore(this);
    MapCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    MapCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    MapCommand(ID_FILE_BACKUP, [this] { OnFileBackup(); });
    MapCommand(ID_FILE_RESTOREBACKUP, [this] { OnRestoreBackup(); });
    MapCommand(ID_FILE_DELETERETURN, [this] { OnDeleteReturn(); });
    MapCommand(ID_FILE_PASSWORD_ADD, [this] { OnPasswordAdd(); });
    MapCommand(ID_FILE_PASSWORD_CHANGE, [this] { OnPasswordChange(); });
    MapCommand(ID_FILE_PASSWORD_DELETE, [this] { OnPasswordDelete(); });
    MapUpdateCommandUI(ID_FILE_PASSWORD_ADD, [](CCmdUI& ui) { ui.Enable(!theReturnFile.HasEntry("AppPassword")); });
    MapUpdateCommandUIRange(ID_FILE_PASSWORD_CHANGE, ID_FILE_PASSWORD_DELETE,
                            [](CCmdUI& ui) { ui.Enable(theReturnFile.HasEntry("AppPassword")); });
    MapCommand(ID_TOOLS_OPTIONS, [this] { OnOptions(); });
    MapCommand(ID_FILE_PRINT_DIRECT, [] { PrintOpenReturn(); });
    MapHelpCommands(*this);
    MapNavigationCommands();
    MapApplicationCommands();
}

CTaxApp::~CTaxApp()
{
    if (&Settings() == this)
        SetSettingsStore(nullptr);
}

// ---- Start-up ----

void CTaxApp::InstallSeams(bool install)
{
    if (install) {
        if (!m_seams)
            m_seams = std::make_unique<CApplicationSeams>(*this);
        SetHostShell(m_seams.get());
        SetReturnFileHost(m_seams.get());
        SetDocumentHost(m_seams.get());
        SetModalStartHook([this] { CloseSplash(); });
        InstallFormsHooks();
        InstallNavigationHost(true);
        // The page views bind their inputs to tax fields, run the interview's page
        // preprocessor, open the drop-down calendar and follow links; help commands
        // ask what the user is looking at.
        InstallTaxControlBinder();
        InstallPagePreprocessor();
        InstallPopupCalendarHooks();
        InstallLinkDispatcher();
        SetHelpContextProvider([this] { return CurrentHelpContextOfFrame(); });
        InstallReviewCommands(true);
        InstallWebPageCommands(true);
        InstallImportCommands(true);
        SetAppServices(m_seams.get());
        return;
    }
    InstallNavigationHost(false);
    if (&HostShell() == m_seams.get())
        SetHostShell(nullptr);
    if (&ReturnFileHost() == m_seams.get())
        SetReturnFileHost(nullptr);
    if (&DocumentHost() == m_seams.get())
        SetDocumentHost(nullptr);
    SetModalStartHook({});
    SetDefaultControlBinder(nullptr);
    SetPagePreprocessorFactory(nullptr);
    SetPageTitlePreprocessor(nullptr);
    SetPageCalendarHooks({});
    SetFollowLinkHandler(nullptr);
    SetHelpContextProvider({});
    InstallReviewCommands(false);
    InstallWebPageCommands(false);
    InstallImportCommands(false);
    if (&AppServices() == m_seams.get())
        SetAppServices(nullptr);
}

HelpContext CTaxApp::CurrentHelpContextOfFrame() const
{
    HelpContext context;
    context.popup = MainWindowPopup();
    const UpperPaneState pane = CurrentUpperPane();
    context.paneView = pane.view;
    switch (pane.kind) {
    case UpperPaneView::Interview:
        context.pane = HelpPane::Interview;
        if (auto* interview = dynamic_cast<CTaxView*>(pane.view)) {
            // The step the site map marks for the page on screen; without the window view,
            // the step tab the interview has checked.
            CMainFrame* frame = GetMainFrame();
            auto* windowView = frame ? dynamic_cast<CWindowView*>(frame->GetLowerPane()) : nullptr;
            auto* siteMap = windowView ? dynamic_cast<CSiteMapWnd*>(windowView->GetSiteMap()) : nullptr;
            context.siteMapStep = siteMap && siteMap->GetSafeHwnd() ? siteMap->GetCurrentStep() : 0;
            if (context.siteMapStep < 1 || context.siteMapStep > 7)
                context.siteMapStep = interview->GetCheckedStepTab();
            if (const QuestionRecord* question = interview->GetEngine().GetCurrentQuestion()) {
                context.questionHelpId = question->m_strHelpId;
                context.questionTaxTip = question->m_strTaxTip;
                context.questionExpertTopics = question->m_taxGuideHelpIds;
            }
        }
        break;
    case UpperPaneView::Forms:
        context.pane = HelpPane::FormsEntry;
        if (auto* splitter = dynamic_cast<CFormsSplitterView*>(pane.view)) {
            // The form the forms view shows, by its name in its module.
            const CFormsView* forms = splitter->GetFormsView();
            const FormLocator locator = forms ? forms->GetLocator() : FormLocator{};
            if (CTaxModule* module = locator.formId ? theModuleManager.GetModule(locator.moduleIndex) : nullptr)
                context.formName = module->GetFormName(locator.formId);
        }
        break;
    case UpperPaneView::FormsExplorer:
        context.pane = HelpPane::FormsExplorer;
        break;
    case UpperPaneView::Other:
        // The report pane is named by its class: the shell does not know the reports.
        if (CMainFrame* frame = GetMainFrame())
            if (CWnd* upper = frame->GetUpperPane(); upper && HelpClassName(*upper) == "CReportView")
                context.pane = HelpPane::Reports;
        break;
    }
    // The calculator's help is the savings or the loan calculator's, by its caption.
    if (context.popup && HelpClassName(*context.popup) == "CCalculatorDlg")
        context.calculatorKind = context.popup->GetWindowText() == "Savings Calculator" ? 2 : 1;
    return context;
}

UpperPaneState CTaxApp::CurrentUpperPane() const
{
    UpperPaneState state;
    CMainFrame* frame = GetMainFrame();
    CWnd* pane = frame ? frame->GetUpperPane() : nullptr;
    state.view = pane;
    if (auto* interview = dynamic_cast<CTaxView*>(pane)) {
        state.kind = UpperPaneView::Interview;
        // A state's page stays on screen while it is the last place recorded; a state's
        // alert is reviewed on the form the engine keeps, since alert pages are not
        // recorded.
        const CHistoryItem* last = GetHistoryItem(GetHistoryCount() - 1);
        const QuestionRecord* page = last && last->GetKind() == CHistoryItem::kQuestion ? last->GetRecord() : nullptr;
        state.lastHistoryPageModule = page ? page->m_locator.moduleIndex : 0;
        state.alertFormModule = interview->GetEngine().m_copyLocator.moduleIndex;
    } else if (dynamic_cast<CFormsSplitterView*>(pane))
        state.kind = UpperPaneView::Forms;
    else if (dynamic_cast<CFormsExpView*>(pane))
        state.kind = UpperPaneView::FormsExplorer;
    return state;
}

void CTaxApp::ReadSettings()
{
    m_bAutoSave = GetSettingInt("DATA", "AUTOSAVE", 1) != 0;
    m_bAutoBackup = GetSettingInt("DATA", "AUTOBACKUP", 1) != 0;
    m_bCalendar = GetSettingInt("DATA", "CALENDAR", 0) != 0;
    m_formBgColor = static_cast<COLORREF>(GetSettingInt("DATA", "FORMBGCOLOR", 0x2FFFFFF));
    m_bAutoAttachStates = GetSettingInt("DATA", "AUTOATTACHSTATE", 1) != 0;
    m_bShowFormsTree = GetSettingInt("DATA", "SHOWFORMSTREE", 1) != 0;
    // FORMZOOMLEVEL 5 means never written: then the older SIZEFORMS decides. A level
    // past either end (a settings file edited by hand) is the nearest end, so that both
    // zoom buttons still step.
    const int sizeForms = GetSettingInt("DATA", "SIZEFORMS", 5);
    const int zoom = GetSettingInt("DATA", "FORMZOOMLEVEL", 5);
    m_nFormZoomLevel = zoom != 5 ? std::clamp(zoom, 0, 2) : (sizeForms == 0 ? 0 : 2);
}

void CTaxApp::OpenLog()
{
    // Full logging lasts one run: the setting goes back to 0 at once.
    m_fullLogging = GetSettingInt("DATA", "LOGGING", 0) != 0;
    m_pLog = std::make_unique<CLogFile>(m_fullLogging ? kLogMaskFull : kLogMaskNormal, "tax.log");
    if (m_fullLogging)
        WriteSettingInt("DATA", "LOGGING", 0);
}

void CTaxApp::ShowSplash()
{
    if (!m_splash)
        m_splash = std::make_unique<CAboutDlg>();
    if (!m_splash->GetSafeHwnd()) {
        m_splash->m_aboutMode = FALSE;
        m_splash->Create(CAboutDlg::IDD, nullptr);
    }
}

void CTaxApp::CloseSplash()
{
    // The splash never stands over a question.
    if (m_splash && m_splash->GetSafeHwnd())
        m_splash->DestroyWindow();
}

void CTaxApp::PrepareInBackground()
{
    theModuleManager.PreloadLibraries();
}

bool CTaxApp::InitInstance()
{
    InstallSeams(true);
    if (!StartUp()) {
        CloseSplash();
        m_startUpSettings.reset();
        m_startUpNotices.reset();
        return false;
    }
    return true;
}

bool CTaxApp::StartUp()
{
    // A file system that refuses locks is told about once the main window is up, in one
    // message, however many files it refused.
    m_startUpNotices.emplace();
    // The settings start-up writes (a first start's defaults, the file types, the
    // return opened) reach the settings file in one write once the main window is
    // drawn, not one write each (every write of the file waits for the disk twice).
    m_startUpSettings.emplace();
    // What a run of the program starts with.
    m_bStartupTasksDone = FALSE;
    m_bRestoringBackup = FALSE;
    m_bImportingPriorYear = FALSE;
    m_bSiteMapRefreshPending = FALSE;
    // The screen and its colours: warnings only.
    if (GetSystemMetrics(SM_CYFULLSCREEN) < 600 && GetSystemMetrics(SM_CXFULLSCREEN) < 800)
        AfxMessageBox(kScreenWarning, MB_OK | MB_ICONEXCLAMATION);
    {
        CScreenDC screen;
        const int bits = screen.GetDeviceCaps(BITSPIXEL);
        if (bits > 0 && bits <= 8)
            AfxMessageBox(kColorWarning, MB_OK | MB_ICONEXCLAMATION);
    }

    Enable3dControls();
    SetRegistryKey(kRegistryCompany);
    LoadStdProfileSettings(4);
    LoadSkinResources();

    ReadSettings();
    OpenLog();

    m_pDocTemplate = new CTaxDocTemplate(kMainResource, RuntimeClass<CTaxDoc>(), RuntimeClass<CMainFrame>(),
                                         RuntimeClass<CTaxView>());
    AddDocTemplate(m_pDocTemplate);

    for (const char* folder : kDataFolders) {
        const std::string path = PathJoin(Places::Data(), folder);
        std::string error;
        if (!CreateFolder(path, &error)) {
            WriteLog(kLogError, ("Unable to create " + path + ": " + error).c_str());
            AfxMessageBox(
                fmt::format("Unable to create {} directory.\nPlease verify you have room on your drive.", folder),
                MB_OK);
            return false;
        }
    }
    // Without the installation's keys no return can be read or written.
    std::string keyError;
    if (!LoadCipherKeys(&keyError)) {
        WriteLog(kLogError, keyError.c_str());
        AfxMessageBox(keyError, MB_OK | MB_ICONHAND);
        return false;
    }

    const int lpos = GetSettingInt("WINCOORDS", "LPOS", -1);
    const int tpos = GetSettingInt("WINCOORDS", "TPOS", -1);
    const int bpos = GetSettingInt("WINCOORDS", "BPOS", -1);
    const int rpos = GetSettingInt("WINCOORDS", "RPOS", -1);
    const bool neverPlaced = lpos <= -1 && tpos <= -1 && bpos <= -1 && rpos <= -1;
    m_nCmdShow = (neverPlaced || GetSettingInt("DATA", "MAXIMIZED", 0) == 1) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;

    RegisterShellFileTypes(true);
    EnableShellOpen();

    if (!theModuleManager.LoadModules()) {
        AfxMessageBox(kModulesNotLoadedMessage, MB_OK | MB_ICONHAND);
        return false;
    }

    CCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    ShowSplash();

    // The return named on the command line, else the last one, else a new one.
    const std::string last = GetSettingString("DATA", "LAST FILE OPENED", "");
    if (commandLine.m_nShellCommand == CCommandLineInfo::FileNew && !last.empty()) {
        commandLine.m_nShellCommand = CCommandLineInfo::FileOpen;
        commandLine.m_strFileName = last;
    }
    if (!ProcessShellCommand(commandLine)) {
        if (commandLine.m_nShellCommand != CCommandLineInfo::FileOpen)
            return false;
        commandLine.m_nShellCommand = CCommandLineInfo::FileNew;
        commandLine.m_strFileName.clear();
        if (!ProcessShellCommand(commandLine))
            return false;
    }

    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return false;
    frame->ShowFormsToolBar(SW_HIDE);
    m_bToolbarShown = GetSettingInt("DATA", "TOOLBAR", 1) != 0;
    if (!m_bToolbarShown)
        frame->ShowMainToolBar(false);
    m_bStatusBarWanted = GetSettingInt("DATA", "STATUSBAR", 1) != 0;
    // The status bar shows only with the forms view.
    const bool formsShown = dynamic_cast<CFormsSplitterView*>(frame->GetUpperPane()) != nullptr;
    frame->ShowStatusBar(formsShown && m_bStatusBarWanted);

    SetFlagField(theModuleManager.GetFederal(), "EFileStatus", 0);
    ShowWelcomeScreens();
    TrimHelpMenu();
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    // The modules the system report names, as the start leaves them (the start-up tasks
    // may attach states before the report is written).
    m_startUpReport = {};
    for (int i = 1; i <= theModuleManager.GetModuleCount(); ++i) {
        if (CTaxModule* module = theModuleManager.GetModule(i))
            m_startUpReport.modules.push_back({module->GetName(), {}, module->IsAttached() != FALSE});
    }
    m_startUpTail = StartUpTail::Waiting;
    // Once after an installation from the disc the update reminder comes now, before the
    // start-up tasks, with what comes before it.
    if (!m_bRestoringBackup && GetSettingInt("DATA", "DW_ISCDVERSION", 0) != 0)
        CompleteStartUp();
    else
        CallAfterFirstPaint(frame->GetSafeHwnd(), [] { theApp.FinishStartUp(); });
    return true;
}

void CTaxApp::FinishStartUp()
{
    if (m_startUpTail != StartUpTail::Waiting)
        return;
    m_startUpTail = StartUpTail::Writing;
    const int run = ++m_startUpRun;
    // What the report says is read here, where the toolkit and the modules live.
    SystemReport report = std::move(m_startUpReport);
    ProgramVersions versions;
    GetProgramVersions(versions, theModuleManager);
    const auto split = [](uint32_t v) { return SystemReport::Version{uint16_t(v >> 16), uint16_t(v & 0xFFFF)}; };
    report.program = split(versions.program);
    report.math = split(versions.federalCalc);
    report.print = split(versions.federalPrint);
    for (SystemReport::Module& module : report.modules)
        module.iniVersion = GetModuleIniVersion(module.name);
    const ScreenSize screen = GetScreenSize();
    report.screenWidth = screen.width;
    report.screenHeight = screen.height;
    const std::string program = Places::Program();
    const std::string moduleIni = PathJoin(Places::Data(), kModuleIniFile);
    // Every write waits for the disk: the thread does them while the window takes keys.
    // The settings file's locks and the log are shared safely between threads; what the
    // main thread writes to the settings meanwhile joins the start's write or follows it.
    m_startUpWriter = std::thread([this, run, report = std::move(report), program, moduleIni] {
        // For the programs outside this one that install modules and updates (nothing in
        // this one reads them).
        WritePrivateProfileString("Brelix07", "1040_MAINDIR", program, "Brelix07.ini");
        WritePrivateProfileString("Brelix07", "1040_FINAL", "1", moduleIni);
        m_startUpSettings->End();
        // The numbers put off since (the history mirror) go in the same write or now.
        Registry::CommitDeferred();
        if (m_pLog)
            LogSystemInfo(*m_pLog, m_fullLogging ? 1 : 0, report);
        CallOnMainThread([run] { theApp.StartUpWritten(run, false); });
    });
}

void CTaxApp::StartUpWritten(int run, bool exiting)
{
    if (m_startUpTail != StartUpTail::Writing || run != m_startUpRun)
        return;
    m_startUpWriter.join();
    m_startUpTail = StartUpTail::Done;
    m_startUpSettings.reset();
    m_startUpNotices.reset(); // what the file system refused, told now
    if (exiting)
        return;    // the reminder waits for the next start; the font is not needed
    RequestIdle(); // for the settings put off since the thread's write
    // Once after an installation from the disc: the reminder to check for updates.
    if (!m_bRestoringBackup && GetSettingInt("DATA", "DW_ISCDVERSION", 0) != 0) {
        RunUpdateReminder();
        WriteSettingInt("DATA", "DW_ISCDVERSION", 0);
    }
    if (!AddFontResource(PathJoin(Places::Program(), kOcrFontFile)))
        WriteLog(kLogError, "Unable to load OCRA font.");
}

void CTaxApp::CompleteStartUp()
{
    FinishStartUp();
    StartUpWritten(m_startUpRun, false);
}

void CTaxApp::TrimHelpMenu()
{
    CMainFrame* frame = GetMainFrame();
    CMenu* bar = frame ? frame->GetMenu() : nullptr;
    if (!bar)
        return;
    // The IRS publications need the folder of the publications disc.
    if (GetSettingString("IRS Pubs", "Location", "").empty())
        bar->DeleteMenu(ID_HELP_IRSPUBS, MF_BYCOMMAND);
}

// ---- Shut-down ----

bool CTaxApp::PrintFromCommandLine()
{
    return PrintOpenReturn();
}

int CTaxApp::ExitInstance()
{
    // A program ended right after its start still writes what the start put off.
    FinishStartUp();
    StartUpWritten(m_startUpRun, true);
    // A clean close: the next start does not look for an unfinished save.
    WriteSettingInt("DATA", "CLOSED", 1);
    FreeHistory();
    CommitDeferredSettings();
    theModuleManager.UnloadAll();
    RemoveFontResource(PathJoin(Places::Program(), kOcrFontFile));
    m_pLog.reset();
    m_splash.reset();
    const int result = CWinApp::ExitInstance();
    // The document and its template go with the program (a test starts it again).
    if (CDocument* doc = m_pDocTemplate ? m_pDocTemplate->GetOnlyDocument() : nullptr) {
        if (doc->GetViews().empty())
            delete doc;
    }
    m_templates.clear();
    m_pDocTemplate = nullptr;
    m_pMainWnd = nullptr;
    m_bClosing = false;
    InstallSeams(false);
    return result;
}

// ---- Running ----

CMainFrame* CTaxApp::GetMainFrame() const
{
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    return frame && IsWindow(frame->GetSafeHwnd()) ? frame : nullptr;
}

CTaxDoc* CTaxApp::GetActiveDocument()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? dynamic_cast<CTaxDoc*>(frame->GetActiveDocument()) : nullptr;
}

bool CTaxApp::OnIdle(long count)
{
    // The settings put off until now (the history mirror); start-up's own write takes
    // them while it is still to come.
    if (m_startUpTail == StartUpTail::Done)
        CommitDeferredSettings();
    if (CMainFrame* frame = GetMainFrame(); frame && frame->IsAppActive())
        frame->SendMessage(UWM_FIELDCOMMITTED);
    return CWinApp::OnIdle(count);
}

bool CTaxApp::PreTranslateMessage(MSG* msg)
{
    CMainFrame* frame = GetMainFrame();
    if (frame && msg->message == WM_KEYDOWN && (msg->wParam == VK_F2 || msg->wParam == VK_F3) &&
        frame->GetLastActivePopup() != frame) {
        // A dialog is up: the frame's keys do not reach it, so the help comes from here.
        frame->SendMessage(WM_COMMAND, msg->wParam == VK_F2 ? ID_HELP_FORMINSTRUCTIONS : ID_HELP_EXPERTHELP);
        return true;
    }
    return CWinApp::PreTranslateMessage(msg);
}

void CTaxApp::WinHelp(DWORD_PTR, UINT)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SendMessage(WM_COMMAND, ID_HELP_PROGRAMHELP);
}

void CTaxApp::AutoSave()
{
    CMainFrame* frame = GetMainFrame();
    if (!m_bAutoSave || !frame || !frame->IsAutoSaveAsked())
        return;
    CTaxDoc* doc = GetActiveDocument();
    // A return opened read-only is saved only when the user asks (through Save As).
    if (!doc || !doc->IsModified() || doc->IsReadOnlyReturn())
        return;
    if (IsUntitledPath(doc->GetPathName())) {
        AfxMessageBox("AutoSave is turned ON.\n\nHowever, the currently open return has not been given a filename. In "
                      "the following dialog that appears, please specify a filename for the currently open "
                      "return.\n\nNote: If you do not wish to use AutoSave, this feature can be turned OFF by "
                      "selecting the Tools menu, then choosing Options.",
                      MB_OK | MB_ICONINFORMATION);
    }
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
}

BOOL CTaxApp::SetAutoSave(BOOL on)
{
    const BOOL previous = m_bAutoSave;
    m_bAutoSave = on;
    return previous;
}

void CTaxApp::WriteLog(int type, const char* text)
{
    if (m_pLog)
        m_pLog->Write(static_cast<uint32_t>(type), text ? text : "");
}

void CTaxApp::PromptForStateModule(short statesInstalled, WORD always)
{
    CMainFrame* frame = GetMainFrame();
    const auto selectStates = [&] {
        CAddStates states(frame);
        if (states.DoModal() == IDOK) {
            if (CTaxDoc* doc = GetActiveDocument())
                doc->UpdateAllViews(nullptr, kHintStates);
        }
    };
    if (statesInstalled) {
        selectStates();
        return;
    }
    CTaxModule* federal = theModuleManager.GetFederal();
    const std::string state = MakeUpper(federal ? federal->GetFieldText("ClientState") : std::string());
    const bool noIncomeTax = std::any_of(std::begin(kNoIncomeTaxStates), std::end(kNoIncomeTaxStates),
                                         [&](const char* code) { return state == code; });
    if (!always && noIncomeTax)
        return;
    CNoStateDlg prompt(frame);
    switch (prompt.DoModal()) {
    case ID_STATE_INSTALLBUTTON:
        if (frame)
            frame->SendMessage(WM_COMMAND, ID_STATE_INSTALL);
        break;
    default:
        break;
    }
}

void CTaxApp::OnAppAbout()
{
    CAboutDlg about(GetMainFrame());
    about.m_aboutMode = TRUE;
    about.DoModal();
}

void CTaxApp::RefreshSiteMap()
{
    CMainFrame* frame = GetMainFrame();
    if (frame && dynamic_cast<CTaxView*>(frame->GetUpperPane())) {
        if (CWnd* windowView = frame->GetLowerPane())
            windowView->SendMessage(UWM_REFRESHSITEMAP);
        return;
    }
    m_bSiteMapRefreshPending = TRUE;
}

// ---- The open return ----

void CTaxApp::SetReturnModified(BOOL modified)
{
    if (CTaxDoc* doc = GetActiveDocument())
        doc->SetModifiedFlag(modified != FALSE);
    CFormField* field = FindFederalField("USF1040", "Modified");
    if (!field)
        return;
    field->SetCheck(modified ? 1 : 0);
    field->Changed();
}

void CTaxApp::RecreatePanes(const CRuntimeClass* viewClass)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    CSplitterWnd& splitter = frame->GetSplitter();
    CView* active = frame->GetActiveView();
    const CRect rect = active ? active->GetClientRect() : splitter.GetClientRect();
    CCreateContext context;
    context.m_pNewViewClass = viewClass;
    context.m_pCurrentDoc = frame->GetActiveDocument();
    context.m_pNewDocTemplate = m_pDocTemplate;
    context.m_pLastView = active;
    context.m_pCurrentFrame = frame;
    // The document stays while its views are replaced.
    CDocument* doc = context.m_pCurrentDoc;
    const bool autoDelete = doc ? doc->m_bAutoDelete : false;
    if (doc)
        doc->m_bAutoDelete = false;
    splitter.DeleteView(0, 0);
    const bool upper = splitter.CreateView(0, 0, viewClass, CSize(rect.right, rect.bottom), &context);
    splitter.DeleteView(1, 0);
    const bool lower = splitter.CreateView(1, 0, RuntimeClass<CWindowView>(), CSize(rect.right, rect.bottom), &context);
    if (doc)
        doc->m_bAutoDelete = autoDelete;
    if (!upper || !lower)
        return;
    auto* view = dynamic_cast<CView*>(splitter.GetPane(0, 0));
    if (view) {
        frame->SetActiveView(view);
        view->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    splitter.SetRowInfo(0, rect.Height(), 0);
    splitter.RecalcLayout();
    frame->RecalcLayout();
    if (!dynamic_cast<CFormsSplitterView*>(view))
        frame->m_pCurrentFormsView = nullptr;
}

// ---- Options, toolbar and status bar ----

void CTaxApp::OnToolbar()
{
    m_bToolbarShown = !m_bToolbarShown;
    WriteSettingInt("DATA", "TOOLBAR", m_bToolbarShown ? 1 : 0);
    if (CMainFrame* frame = GetMainFrame())
        frame->ShowMainToolBar(m_bToolbarShown != FALSE);
}

void CTaxApp::OnStatusBar()
{
    m_bStatusBarWanted = !m_bStatusBarWanted;
    WriteSettingInt("DATA", "STATUSBAR", m_bStatusBarWanted ? 1 : 0);
    // The bar shows only with the forms view; elsewhere the choice waits for it.
    CMainFrame* frame = GetMainFrame();
    if (frame && dynamic_cast<CFormsSplitterView*>(frame->GetUpperPane()))
        frame->ShowStatusBar(m_bStatusBarWanted != FALSE);
}

void CTaxApp::OnOptions()
{
    CMainFrame* frame = GetMainFrame();
    COptionsDlg options(frame);
    options.m_bAutoSave = m_bAutoSave;
    options.m_bAutoBackup = m_bAutoBackup;
    options.m_bPopupCalendar = m_bCalendar;
    options.m_bAttachStates = m_bAutoAttachStates;
    options.m_formBgColor = m_formBgColor;
    options.m_bShowFormsTree = m_bShowFormsTree;
    options.m_bCheckForUpdates = GetSettingInt("DATA", "CHECKFORUPDATES", 1) != 0;
    options.m_bShowWelcomeBack = GetSettingInt("DATA", "SHOWWELCOMEBACK", 1) != 0;
    if (options.DoModal() != IDOK)
        return;
    WriteSettingInt("DATA", "CHECKFORUPDATES", options.m_bCheckForUpdates ? 1 : 0);
    WriteSettingInt("DATA", "SHOWWELCOMEBACK", options.m_bShowWelcomeBack ? 1 : 0);
    m_bAutoSave = options.m_bAutoSave;
    WriteSettingInt("DATA", "AUTOSAVE", m_bAutoSave ? 1 : 0);
    m_bAutoBackup = options.m_bAutoBackup;
    WriteSettingInt("DATA", "AUTOBACKUP", m_bAutoBackup ? 1 : 0);
    m_bCalendar = options.m_bPopupCalendar;
    WriteSettingInt("DATA", "CALENDAR", m_bCalendar ? 1 : 0);
    m_bAutoAttachStates = options.m_bAttachStates;
    WriteSettingInt("DATA", "AUTOATTACHSTATE", m_bAutoAttachStates ? 1 : 0);
    m_formBgColor = options.m_colorDialog.GetColor();
    WriteSettingInt("DATA", "FORMBGCOLOR", static_cast<int>(m_formBgColor));
    m_bShowFormsTree = options.m_bShowFormsTree;
    WriteSettingInt("DATA", "SHOWFORMSTREE", m_bShowFormsTree ? 1 : 0);

    // The page or form shown follows the new choices.
    CWnd* pane = frame ? frame->GetUpperPane() : nullptr;
    if (auto* view = dynamic_cast<CTaxView*>(pane)) {
        if (!view->GetQuestionName().empty())
            view->GoToQuestion(view->GetScriptName(), view->GetQuestionName());
    } else if (dynamic_cast<CFormsSplitterView*>(pane)) {
        if (frame->m_pCurrentFormsView) {
            frame->m_pCurrentFormsView->PostMessage(UWM_REFRESHFORM);
            frame->m_pCurrentFormsView->Invalidate();
        }
        pane->SendMessage(UWM_SHOWFORMSTREE, m_bShowFormsTree ? 1 : 0);
    }
}
