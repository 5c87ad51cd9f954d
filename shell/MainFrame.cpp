#include "shell/MainFrame.h"

#include "core/FileHelpers.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxDoc.h"
#include "forms/FormWnd.h"
#include "forms/FormsSplitterView.h"
#include "forms/FormsView.h"
#include "forms/PopupCalendar.h"
#include "interview/FieldEditSeams.h"
#include "interview/TaxView.h"
#include "online/UpdateCheck.h"
#include "platform/draw/DC.h"
#include "platform/draw/MeasureDC.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/framework/RuntimeClass.h"
#include "platform/system/Clock.h"
#include "platform/system/Modal.h"
#include "platform/system/Text.h"
#include "platform/window/MessageLoop.h"
#include "shell/TaxApp.h"
#include "shell/WindowView.h"
#include "ui/AddStates.h"
#include "ui/AutoSaveDlg.h"
#include "ui/Messages.h"
#include "ui/OpeningReturnDlg.h"

#include <fmt/format.h>

namespace {

constexpr UINT kToolBarResource = 240;
constexpr char kReadOnlyMark[] = " (read-only)";
// UWM_STATEINSTALLED's lParam: the opening of a return attaches the state itself.
constexpr LPARAM kAttachedByOpening = 1;
constexpr char kAutoSaveUntitled[] =
    "AutoSave is turned ON.\n\nHowever, the currently open return has not been given a filename. In the following "
    "dialog that appears, please specify a filename for the currently open return.\n\nNote: If you do not wish to use "
    "AutoSave, this feature can be turned OFF by selecting the Tools menu, then choosing Options.";
constexpr char kUpdateQuestion[] =
    "Brelix has the ability to automatically check for updates on program startup, if you're already connected to the "
    "Internet. If an update is available, you will be notified, and prompted to download and install the "
    "update.\r\n\r\nWould you like Brelix to automatically check for updates on program startup?";
constexpr char kStateAttachedNotice[] =
    "The newly-installed Brelix 2007 state module has been attached to the currently-open return. To enter your state "
    "information, go to Step 4 - State Q&A.";

// The five per-state submenus: the menu path (captions as shown), the first id, and
// whether only the states that can be filed electronically are listed.
struct StateMenu
{
    std::vector<const char*> path;
    UINT first;
    bool efileOnly;
};
const StateMenu kStateMenus[] = {
    {{"Return", "4. State", "File State Return", "File Paper"}, ID_STATE_FILEPAPER_FIRST, false},
    {{"Reports", "Paper Filing Instructions", "State"}, ID_REPORTS_STATEPAPERINSTR_FIRST, false},
    {{"Return", "4. State", "File State Return", "File Electronically"}, ID_STATE_FILEEFILE_FIRST, true},
    {{"Reports", "Electronic Filing Instructions", "State"}, ID_REPORTS_STATEEFINSTR_FIRST, true},
    {{"Online", "Program Updates", "State"}, ID_ONLINE_STATEUPDATES_FIRST, false},
};

bool IsStateCommand(UINT id)
{
    for (const StateMenu& menu : kStateMenus) {
        if (id >= menu.first && id < menu.first + kStateCommandCount)
            return true;
    }
    return false;
}

// A menu caption as shown: a single '&' (the mnemonic) left out, "&&" shown as '&',
// the shortcut after the tab left out.
std::string PlainCaption(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return Trim(plain);
}

// The submenu at the end of a path of captions, or null.
CMenu* FindSubMenu(CMenu* menu, const std::vector<const char*>& path)
{
    for (const char* caption : path) {
        if (!menu)
            return nullptr;
        CMenu* found = nullptr;
        for (int i = 0; i < menu->GetMenuItemCount() && !found; ++i) {
            CMenu* sub = menu->GetSubMenu(i);
            if (sub && EqualsNoCase(PlainCaption(menu->GetMenuString(static_cast<UINT>(i), MF_BYPOSITION)), caption))
                found = sub;
        }
        menu = found;
    }
    return menu;
}

} // namespace

void CMainSplitter::OnBarDragged(bool row, int index)
{
    if (row && index == 0) {
        if (auto* windowView = dynamic_cast<CWindowView*>(GetPane(1, 0)))
            windowView->RememberSharedHeight();
    }
}

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

// ---- Creation ----

bool CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    static const bool registered =
        RegisterWndClass(kWindowClass, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, nullptr, GetSysColor(COLOR_WINDOW));
    if (!registered)
        return false;
    cs.className = kWindowClass;

    // Six inches wide and 230 pixels more, but no wider than the screen; the screen's
    // height; centred.
    const int fullWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    const int fullHeight = GetSystemMetrics(SM_CYFULLSCREEN);
    CScreenDC screen;
    const int width = std::min(6 * screen.GetDeviceCaps(LOGPIXELSX) + 230, fullWidth);
    const int height = fullHeight;
    const CRect rect((fullWidth - width) / 2, fullHeight / 2 - height / 2, 0, 0);
    m_sizeDefault = CSize(width, height);
    // The default fills the screen's height, so it cannot be the smallest size as well:
    // the user could not make the window any shorter, and with a desktop panel taller
    // than the one reckoned with it would not even fit the screen.
    m_sizeMinTrack = CSize(std::min(kMinimumSize.cx, width), std::min(kMinimumSize.cy, height));

    const int left = theApp.GetSettingInt("WINCOORDS", "LPOS", rect.left);
    const int top = theApp.GetSettingInt("WINCOORDS", "TPOS", rect.top);
    const int bottom = theApp.GetSettingInt("WINCOORDS", "BPOS", rect.top + height);
    const int right = theApp.GetSettingInt("WINCOORDS", "RPOS", rect.left + width);
    cs.x = left;
    cs.y = top;
    cs.cx = right - left;
    cs.cy = bottom - top;
    m_rcPlacement = CRect(left, top, right, bottom);
    return CFrameWnd::PreCreateWindow(cs);
}

void CMainFrame::ActivateFrame(int cmdShow)
{
    CFrameWnd::ActivateFrame(cmdShow);
    // The window's outer rectangle is known only once it is shown: the place saved at
    // the last close is applied to it then, so the window keeps its size run after run.
    if (!m_bPlaced && IsWindowVisible()) {
        m_bPlaced = true;
        if (!IsZoomed() && !IsIconic() && GetWindowRect() != m_rcPlacement)
            SetWindowPos(nullptr, m_rcPlacement.left, m_rcPlacement.top, m_rcPlacement.Width(), m_rcPlacement.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

int CMainFrame::OnCreate(CREATESTRUCT* cs)
{
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    m_bAppActive = TRUE;
    if (!m_wndMainToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY,
                                   CRect(), AFX_IDW_TOOLBAR) ||
        !m_wndMainToolBar.LoadToolBar(kToolBarResource))
        return -1;
    m_bAutoSaveAsked = theApp.GetSettingInt("DATA", "AUTOSAVEDLG", 0) != 0;
    m_wndMainToolBar.SetSizes(CSize(37, 24), CSize(30, 18));

    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_FIELDSTATE, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                      ID_INDICATOR_SCRL};
    // The status bar and the forms tree's strip belong to the forms view and the Forms
    // Explorer: made hidden, they show when those do, never over a first page (a warning
    // while a return opens stands over the window as it is).
    if (!m_wndStatusBar.Create(this, WS_CHILD | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(indicators, 5))
        return -1;
    if (!CreateFormsToolBar())
        return -1;
    StartAutoSaveTimer(kAutoSaveMs);
    m_nKeyWatcher = AddInputWatcher([this](const MSG& msg) {
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            m_lastKeyAt = GetTickCount();
            m_bKeySeen = true;
        }
    });

    UINT id = 0;
    UINT style = 0;
    int width = 0;
    m_wndStatusBar.GetPaneInfo(1, id, style, width);
    m_wndStatusBar.SetPaneInfo(1, id, style, width * 7);
    m_imgBackground.LoadFromResource("IDB_LTGRAY");
    return 0;
}

bool CMainFrame::CreateFormsToolBar()
{
    static const UINT placeholder[] = {ID_TOOLBAR_PLACEHOLDER};
    if (!m_wndFormsToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, CRect(),
                                    AFX_IDW_TOOLBAR) ||
        !m_wndFormsToolBar.LoadToolBar(kToolBarResource) || !m_wndFormsToolBar.SetButtons(placeholder, 1))
        return false;
    m_wndFormsToolBar.SetDlgCtrlID(static_cast<int>(kFormsToolBarId));
    m_wndFormsToolBar.SetSizes(CSize(30, 30), CSize(18, 18));
    return true;
}

bool CMainFrame::OnCreateClient(CREATESTRUCT* cs, CCreateContext* context)
{
    if (!m_wndSplitter.CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return false;
    const int upper = static_cast<int>(cs->cy * 0.45);
    const CRuntimeClass* viewClass =
        context && context->m_pNewViewClass ? context->m_pNewViewClass : RuntimeClass<CTaxView>();
    if (!m_wndSplitter.CreateView(0, 0, viewClass, CSize(cs->cx, upper), context))
        return false;
    m_bSplitterReady = TRUE;
    return m_wndSplitter.CreateView(1, 0, RuntimeClass<CWindowView>(), CSize(cs->cx, cs->cy - upper), context);
}

// ---- Panes and bars ----

CWnd* CMainFrame::GetUpperPane() const
{
    return m_wndSplitter.GetSafeHwnd() ? m_wndSplitter.GetPane(0, 0) : nullptr;
}

CWnd* CMainFrame::GetLowerPane() const
{
    return m_wndSplitter.GetSafeHwnd() ? m_wndSplitter.GetPane(1, 0) : nullptr;
}

void CMainFrame::ShowFormsToolBar(int nCmdShow)
{
    if (!GetSafeHwnd() || !m_wndFormsToolBar.GetSafeHwnd())
        return;
    m_wndFormsToolBar.ShowWindow(nCmdShow);
    RecalcLayout();
}

void CMainFrame::ShowStatusBar(bool show)
{
    if (m_wndStatusBar.GetSafeHwnd() && m_wndStatusBar.IsVisible() != show)
        ShowControlBar(&m_wndStatusBar, show, false);
}

bool CMainFrame::IsStatusBarVisible() const
{
    return m_wndStatusBar.GetSafeHwnd() && m_wndStatusBar.IsVisible();
}

void CMainFrame::ShowMainToolBar(bool show)
{
    if (m_wndMainToolBar.GetSafeHwnd() && m_wndMainToolBar.IsVisible() != show)
        ShowControlBar(&m_wndMainToolBar, show, false);
}

void CMainFrame::ReloadAutoSaveAsked()
{
    m_bAutoSaveAsked = theApp.GetSettingInt("DATA", "AUTOSAVEDLG", 0) != 0;
}

// ---- The commit before every command ----

BOOL CMainFrame::CommitActiveField(WPARAM wParam, LPARAM lParam)
{
    CWnd* pane = GetUpperPane();
    CWnd* target = nullptr;
    if (dynamic_cast<CTaxView*>(pane))
        target = pane;
    else if (dynamic_cast<CFormsSplitterView*>(pane) && m_pCurrentFormsView)
        target = m_pCurrentFormsView;
    if (target && target->SendMessage(UWM_COMMITFIELD, wParam, lParam) == 0)
        return FALSE;
    // Below the interview the window view's form takes entries too.
    CWnd* lower = dynamic_cast<CTaxView*>(pane) ? GetLowerPane() : nullptr;
    if (lower && lower->SendMessage(UWM_COMMITFIELD, wParam, lParam) == 0)
        return FALSE;
    return TRUE;
}

void CMainFrame::SetFederalFlag(const char* name, int value)
{
    if (CTaxModule* federal = theModuleManager.GetModule(1))
        SetFlagField(federal, name, value);
}

bool CMainFrame::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == 'A' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0 &&
        GetKeyState(VK_SHIFT) >= 0) {
        CWnd* target = FromHandle(msg->hwnd);
        if (target && (target->SendMessage(WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) & DLGC_HASSETSEL))
            return CWnd::PreTranslateMessage(msg); // no accelerator: the edit selects all
    }
    return CFrameWnd::PreTranslateMessage(msg);
}

bool CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // Menu items, accelerators and buttons (codes 0 and 1); a control's other
    // notifications pass as they are.
    if (code > 1 || id == 0)
        return CFrameWnd::OnCommand(wParam, lParam);
    if (IsStateCommand(id)) {
        RunStateCommand(id);
        return true;
    }
    if (id != ID_QNA_EFBYPASS) {
        if (id != ID_GO_BACK && id != ID_GO_FORWARD)
            SetFederalFlag("EFAlerted", 1);
        SetFederalFlag("EFByPass", 0);
        // A refused commit consumes the command: the view has said why.
        if (!CommitActiveField(0, 1))
            return true;
    } else {
        SetFederalFlag("EFAlerted", 0);
    }
    return CFrameWnd::OnCommand(wParam, lParam);
}

void CMainFrame::RunStateCommand(UINT id)
{
    // The state commands' handlers are the application's (one handler per range).
    if (CWinApp* app = AfxGetApp())
        app->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
}

bool CMainFrame::OnCmdMsg(UINT id, int code, void* extra, CmdHandlerQuery* query)
{
    if (CFrameWnd::OnCmdMsg(id, code, extra, query))
        return true;
    // The per-state entries stay enabled; their routing ends here.
    if (IsStateCommand(id)) {
        if (query)
            query->target = this;
        return true;
    }
    return false;
}

// ---- The per-state submenus ----

void CMainFrame::RebuildStateMenus()
{
    theApp.RefreshSiteMap();
    CMenu* bar = GetMenu();
    if (!bar)
        return;
    for (const StateMenu& stateMenu : kStateMenus) {
        CMenu* menu = FindSubMenu(bar, stateMenu.path);
        if (!menu)
            continue;
        while (menu->GetMenuItemCount() > 0)
            menu->RemoveMenu(0, MF_BYPOSITION);
        UINT next = stateMenu.first;
        for (int j = 2; j <= theModuleManager.GetModuleCount(); ++j) {
            CTaxModule* module = theModuleManager.GetModule(j);
            if (!module || !module->IsAttached())
                continue;
            const std::string title = module->GetTitle();
            // The e-file test takes the state's code (or its name in capitals).
            if (stateMenu.efileOnly && !IsEFileModule(module->GetName()))
                continue;
            menu->InsertMenu(static_cast<UINT>(menu->GetMenuItemCount()), MF_BYPOSITION | MF_STRING, next++, title);
        }
        if (menu->GetMenuItemCount() == 0)
            menu->AppendMenu(MF_STRING, ID_STATE_SELECT, "Select a state");
    }
}

// ---- Size and place ----

void CMainFrame::RecalcLayout(bool notify)
{
    CFrameWnd::RecalcLayout(notify);
    CWnd* pane = m_bSplitterReady && m_wndSplitter.GetSafeHwnd() ? GetUpperPane() : nullptr;
    if (!pane)
        return;
    // The splitter's last row takes whatever the others leave: when the splitter grows
    // (a bar hidden, the window made larger), the window view's row stays out of sight
    // outside the interview, and below it while closed, rather than showing in a strip.
    const auto* windowView = dynamic_cast<CWindowView*>(GetLowerPane());
    if (!dynamic_cast<CTaxView*>(pane) || (windowView && !windowView->IsRowShown())) {
        m_wndSplitter.SetRowInfo(0, m_wndSplitter.GetClientRect().Height(), 0);
        m_wndSplitter.RecalcLayout();
    }
}

void CMainFrame::OnSize(UINT type, int cx, int cy)
{
    // The layout pushes the window view's row out of sight outside the interview.
    CFrameWnd::OnSize(type, cx, cy);
    CWnd* pane = GetUpperPane();
    if (!m_bSplitterReady || (pane && !dynamic_cast<CTaxView*>(pane)))
        return;
    if (auto* windowView = dynamic_cast<CWindowView*>(GetLowerPane())) {
        // Below the interview it keeps its share of the window as the window is sized, so
        // the first page (shown before the window had its size) and the pages after it,
        // or a new return, put it at the same place.
        windowView->KeepSharedHeight();
    }
}

void CMainFrame::OnSizing(UINT side, CRect* rect)
{
    if (CView* view = GetActiveView())
        view->SendMessage(UWM_FRAMESIZING);
    CFrameWnd::OnSizing(side, rect);
}

void CMainFrame::OnMove(int x, int y)
{
    CFrameWnd::OnMove(x, y);
    // The drop-down calendar stays under its field.
    CPopupCalendar& calendar = ThePopupCalendar();
    if (calendar.IsOpen())
        calendar.TrackField();
}

// ---- Closing ----

void CMainFrame::OnClose()
{
    if (!CommitActiveField(1, 0))
        return;
    // The placement is the one the user sees: a window never shown (a print from the
    // command line) or minimised has none to keep, and leaves the last one as it was.
    if (IsWindowVisible() && !IsIconic()) {
        const CRect rect = GetWindowRect();
        theApp.WriteSettingInt("WINCOORDS", "LPOS", rect.left);
        theApp.WriteSettingInt("WINCOORDS", "TPOS", rect.top);
        theApp.WriteSettingInt("WINCOORDS", "BPOS", rect.bottom);
        theApp.WriteSettingInt("WINCOORDS", "RPOS", rect.right);
        theApp.WriteSettingInt("DATA", "MAXIMIZED", IsZoomed() ? 1 : 0);
    }
    // The window stays when the user cancels the save question: then it is not closing.
    const HWND handle = GetSafeHwnd();
    theApp.SetClosing(true);
    CFrameWnd::OnClose();
    if (IsWindow(handle)) {
        theApp.SetClosing(false);
        CFormWnd::MarkShownCopiesAgain();
    }
}

bool CMainFrame::OnQueryEndSession()
{
    if (!CommitActiveField(0, 0))
        return false;
    return CFrameWnd::OnQueryEndSession();
}

void CMainFrame::OnDestroy()
{
    CFrameWnd::OnDestroy();
    if (m_nAutoSaveTimer) {
        KillTimer(m_nAutoSaveTimer);
        m_nAutoSaveTimer = 0;
    }
    KillTimer(kStartupTasksTimer);
    if (m_nKeyWatcher) {
        RemoveInputWatcher(m_nKeyWatcher);
        m_nKeyWatcher = 0;
    }
    theReturnFile.Close();
    m_imgBackground.Free();
}

// ---- Autosave ----

void CMainFrame::StartAutoSaveTimer(UINT elapse)
{
    m_nAutoSaveTimer = static_cast<UINT>(SetTimer(kAutoSaveTimer, elapse));
}

void CMainFrame::OnTimer(UINT_PTR id)
{
    if (id == kStartupTasksTimer) {
        KillTimer(kStartupTasksTimer);
        PostMessage(UWM_STARTUPTASKS);
        return;
    }
    CTaxDoc* doc = theApp.GetActiveDocument();
    if (!doc || !doc->IsModified())
        return;
    if (!m_bAutoSaveBusy && !m_bAutoSaveAsked && theApp.m_bAutoSave) {
        m_bAutoSaveBusy = TRUE;
        KillTimer(kAutoSaveTimer);
        m_nAutoSaveTimer = 0;
        // Never over another window, while minimised or while another program is in
        // front, nor while the user is typing: the question waits ten seconds and is
        // tried again.
        if (!CanAskAboutAutoSave()) {
            StartAutoSaveTimer(kAutoSaveRetryMs);
            m_bAutoSaveBusy = FALSE;
            return;
        }
        // A key typed a moment before the question fell due may not have been handled
        // yet (the window system's input and the timer come by different ways): it was
        // typed for the page, so it goes there first, and as typing it puts the question
        // off. Shown over it, the question would take it in its first moments and drop
        // it. What it does may close the return or the window.
        const HWND self = GetSafeHwnd();
        PumpWaitingMessages();
        if (!IsWindow(self))
            return;
        doc = theApp.GetActiveDocument();
        if (!doc || !doc->IsModified() || !CanAskAboutAutoSave()) {
            StartAutoSaveTimer(kAutoSaveRetryMs);
            m_bAutoSaveBusy = FALSE;
            return;
        }
        ReleaseCapture();
        // It comes up by itself, maybe as the user starts typing again: the keys of its
        // first moments go to the field they were typed for once it is answered, and
        // answer nothing.
        CAutoSaveDlg question(this);
        INT_PTR answer = IDCANCEL;
        {
            CUnpromptedQuestions unprompted;
            answer = question.DoModal();
        }
        if (answer == IDOK) {
            theApp.m_bAutoSave = TRUE;
            theApp.WriteSettingInt("DATA", "AUTOSAVE", 1);
            if (IsUntitledPath(doc->GetPathName()))
                AfxMessageBox(kAutoSaveUntitled, MB_OK | MB_ICONINFORMATION);
            SendMessage(WM_COMMAND, ID_FILE_SAVE);
        } else {
            theApp.m_bAutoSave = FALSE;
            theApp.WriteSettingInt("DATA", "AUTOSAVE", 0);
        }
        m_bAutoSaveAsked = TRUE;
        theApp.WriteSettingInt("DATA", "AUTOSAVEDLG", 1);
        StartAutoSaveTimer(kAutoSaveMs);
        m_bAutoSaveBusy = FALSE;
    } else if (!m_bAutoSaveBusy && m_bAutoSaveAsked) {
        // The save waits, tried again ten seconds later, while another window of the
        // program is up (an open just told not to save the changes must not find them
        // saved behind its back), a menu is open or the user is typing (the save takes
        // the entry being typed). A return never saved asks for a name, so it also waits
        // as the question does (in front, not minimised).
        const bool untitled = IsUntitledPath(doc->GetPathName());
        if (untitled ? !CanAskAboutAutoSave() : !CanSaveQuietly()) {
            StartAutoSaveTimer(kAutoSaveRetryMs);
            return;
        }
        m_bAutoSaveBusy = TRUE;
        StartAutoSaveTimer(kAutoSaveMs);
        theApp.AutoSave();
        m_bAutoSaveBusy = FALSE;
    }
}

bool CMainFrame::CanSaveQuietly() const
{
    // Any dialog, message box or menu of the program's is up (another question being
    // answered, a file being chosen), or a key went down a moment ago: the question
    // would take the keys meant for what the user is doing, and a save the entry being
    // typed. Keys held for a control that is to take the focus are typing too.
    if (GetLastActivePopup() != this || IsModalRunning() || IsPopupOpen() || AreKeysHeldForFocus())
        return false;
    return !m_bKeySeen || GetTickCount() - m_lastKeyAt >= kTypingPauseMs;
}

bool CMainFrame::CanAskAboutAutoSave() const
{
    // A question waits for the program to be in front, and not minimised, as well.
    return m_bAppActive && !IsIconic() && CanSaveQuietly();
}

// ---- The program's activation and its states ----

void CMainFrame::OnActivateApp(bool active, DWORD threadId)
{
    m_bAppActive = active ? TRUE : FALSE;
    CFrameWnd::OnActivateApp(active, threadId);
    if (!active)
        return;
    BOOL added = FALSE;
    theModuleManager.LoadStateModules(added);
    if (!added)
        return;
    CTaxDoc* doc = theApp.GetActiveDocument();
    if (theApp.m_bAutoAttachStates) {
        for (int i = 1; i <= theModuleManager.GetModuleCount(); ++i) {
            theApp.SetReturnModified(TRUE);
            if (CTaxModule* module = theModuleManager.GetModule(i))
                module->SetAttached(TRUE);
            if (doc)
                doc->UpdateAllViews(nullptr, kHintStates);
        }
        AfxMessageBox(kStateAttachedNotice, MB_OK | MB_ICONINFORMATION);
    } else {
        CAddStates states(this);
        states.m_bNewState = TRUE;
        if (states.DoModal() == IDOK && doc)
            doc->UpdateAllViews(nullptr, kHintStates);
    }
}

LRESULT CMainFrame::OnReturnOpened(WPARAM wParam)
{
    CTaxDoc* doc = theApp.GetActiveDocument();
    if (doc && !IsUntitledPath(doc->GetPathName())) {
        COpeningReturnDlg wait(this);
        wait.m_returnPath = doc->GetPathName();
        wait.DoModal();
    }
    PostMessage(UWM_STARTUPTASKS, wParam);
    return 1;
}

LRESULT CMainFrame::OnStartupTasks()
{
    KillTimer(kStartupTasksTimer);
    if (!theApp.m_bRestoringBackup) {
        const int count = theModuleManager.GetModuleCount();
        if (theApp.m_bAutoAttachStates) {
            for (int i = 1; i <= count; ++i)
                SendMessage(UWM_STATEINSTALLED, static_cast<WPARAM>(i), kAttachedByOpening);
        }
        // What follows may ask (a state to include, the first start's question about
        // update checks, what the update check finds), by itself as the window appears:
        // while the user is typing (or keys typed as the window appeared are still held
        // for the first page's field) it waits for a pause, or its box would take the
        // keys meant for the first page, and a letter typed on would answer it.
        const uint32_t sinceKey = GetTickCount() - m_lastKeyAt;
        const bool typing = m_bKeySeen && sinceKey < kTypingPauseMs;
        if (typing || AreKeysHeldForFocus()) {
            SetTimer(kStartupTasksTimer, typing ? kTypingPauseMs - sinceKey : kTypingPauseMs);
            return 1;
        }
        // Typing begun as the question comes up is not taken by it.
        CUnpromptedQuestions unprompted;
        if (!theApp.m_bAutoAttachStates) {
            if (count <= 1) {
                SendMessage(UWM_OFFERSTATES, 0);
            } else {
                for (int i = 2; i <= count; ++i) {
                    CTaxModule* module = theModuleManager.GetModule(i);
                    if (module && !module->IsAttached()) {
                        SendMessage(UWM_OFFERSTATES, 1);
                        break;
                    }
                }
            }
        }
        if (theApp.GetSettingInt("DATA", "INITIALSTARTUP", 1) != 0) {
            const int answer = AfxMessageBox(kUpdateQuestion, MB_YESNO | MB_ICONQUESTION);
            theApp.WriteSettingInt("DATA", "CHECKFORUPDATES", answer == IDYES ? 1 : 0);
        }
        // Holding Shift while the first return opens skips this run's update check.
        if (!theApp.m_bStartupTasksDone && theApp.GetSettingInt("DATA", "CHECKFORUPDATES", 1) == 1 &&
            GetKeyState(VK_SHIFT) >= 0)
            RunAutomaticUpdateCheck("NO");
    }
    theApp.WriteSettingInt("DATA", "INITIALSTARTUP", 0);
    theApp.m_bStartupTasksDone = TRUE;
    return 1;
}

LRESULT CMainFrame::OnStateInstalled(WPARAM wParam, LPARAM lParam)
{
    CTaxModule* module = theModuleManager.GetModule(static_cast<int>(wParam));
    if (!module || module->IsAttached())
        return 1;
    if (!theApp.m_bAutoAttachStates) {
        const std::string question = fmt::format(
            "The {} state module has been installed, would you like to include it in this return?", module->GetTitle());
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return 1;
    }
    // A state the opening attaches by itself is no entry of the user's: a return nobody
    // touched has nothing to save (the next opening attaches it again). A state the user
    // said Yes to is a change.
    if (lParam != kAttachedByOpening || !theApp.m_bAutoAttachStates)
        theApp.SetReturnModified(TRUE);
    module->SetAttached(TRUE);
    if (CTaxDoc* doc = theApp.GetActiveDocument())
        doc->UpdateAllViews(nullptr, kHintStates);
    return 1;
}

LRESULT CMainFrame::OnOfferStates(WPARAM wParam)
{
    theApp.PromptForStateModule(static_cast<short>(wParam), 0);
    return 1;
}

// ---- A read-only return in the captions ----

namespace {

bool IsReadOnlyReturnOpen()
{
    CTaxDoc* doc = theApp.GetActiveDocument();
    return doc && doc->IsReadOnlyReturn();
}

} // namespace

void CMainFrame::OnUpdateFrameTitle(bool addToTitle)
{
    CFrameWnd::OnUpdateFrameTitle(addToTitle);
    // The status bar's idle message follows when the return becomes read-only or is
    // saved elsewhere.
    if (const bool readOnly = IsReadOnlyReturnOpen(); readOnly != m_bReadOnlyShown) {
        m_bReadOnlyShown = readOnly;
        SetMessageText(AFX_IDS_IDLEMESSAGE);
    }
}

std::string CMainFrame::GetDocumentCaption(CDocument& doc)
{
    const auto* taxDoc = dynamic_cast<CTaxDoc*>(&doc);
    return doc.GetTitle() + (taxDoc && taxDoc->IsReadOnlyReturn() ? kReadOnlyMark : "");
}

std::string CMainFrame::GetMessageString(UINT id)
{
    std::string text = CFrameWnd::GetMessageString(id);
    if (id == AFX_IDS_IDLEMESSAGE && IsReadOnlyReturnOpen())
        text += kReadOnlyMark;
    return text;
}

// ---- Field state and form title ----

LRESULT CMainFrame::OnShowFieldState(LPARAM lParam)
{
    auto* field = reinterpret_cast<CFormField*>(lParam);
    if (!field || !m_wndStatusBar.GetSafeHwnd())
        return 1;
    const char* text = "User entered field";
    if (field->TestFlag(FLD_OVERRIDDEN))
        text = "Overridden field";
    else if (field->TestFlag(FLD_PROTECTED))
        text = "Protected field";
    else if (field->TestFlag(FLD_CALCULATED) && !field->TestFlag(FLD_ENTERABLE))
        text = "Calculated field";
    else if (field->TestFlag(FLD_ESTIMATED))
        text = "Estimated field";
    m_wndStatusBar.SetPaneText(1, text, true);
    return 1;
}

LRESULT CMainFrame::OnSetFormTitle(LPARAM lParam)
{
    // The title banner belongs to the form view's toolbar, which comes with the forms.
    if (dynamic_cast<CFormsSplitterView*>(GetUpperPane()) && m_pCurrentFormsView && lParam)
        m_pCurrentFormsView->SendMessage(UWM_SETFORMTITLE, 0, lParam);
    return 1;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UWM_SHOWFIELDSTATE:
        return OnShowFieldState(lParam);
    case UWM_GETCURRENTMODULE: {
        CView* view = GetActiveView();
        return view ? view->SendMessage(UWM_GETCURRENTMODULE, wParam, lParam) : 0;
    }
    case UWM_FIELDCOMMITTED:
        // Sent while the program is idle: the refund panel and the interview's page show
        // the figures of the return as they are now, wherever they were changed.
        if (m_wndMainToolBar.GetSafeHwnd())
            m_wndMainToolBar.SendMessage(UWM_FIELDCOMMITTED, wParam, lParam);
        if (auto* interview = dynamic_cast<CTaxView*>(GetUpperPane()))
            interview->SendMessage(UWM_FIELDCOMMITTED, wParam, lParam);
        return 1;
    case UWM_EXPLORERSTATE:
        if (m_wndFormsToolBar.GetSafeHwnd())
            m_wndFormsToolBar.SendMessage(UWM_EXPLORERSTATE, wParam, lParam);
        return 1;
    case UWM_SETFORMTITLE:
        return OnSetFormTitle(lParam);
    case UWM_OFFERSTATES:
        return OnOfferStates(wParam);
    case UWM_RETURNOPENED:
        return OnReturnOpened(wParam);
    case UWM_STARTUPTASKS:
        return OnStartupTasks();
    case UWM_STATEINSTALLED:
        return OnStateInstalled(wParam, lParam);
    case UWM_PAGECHANGED:
        return 1;
    default:
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
}
