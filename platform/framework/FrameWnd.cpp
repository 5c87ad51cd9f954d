/*
 * Implements a frame window that arranges control bars around a client pane, keeps a menu bar and
 * routes commands. Creation passes from LoadFrame through Create to OnCreate, which builds the
 * client view and runs the first layout. Layout requests go straight to RecalcLayout or through a
 * posted message governed by m_layoutPending. The order of the bar list decides who takes space
 * first, and the pane gets the remainder. Commands, the title and closing start from the active
 * view or its document; unclaimed commands end at the application.
 */
#include "platform/framework/FrameWnd.h"

#include "platform/draw/Bitmap.h"
#include "platform/draw/DCInternal.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/framework/ControlBar.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameInternal.h"
#include "platform/framework/MenuInternal.h"
#include "platform/framework/Resources.h"
#include "platform/framework/RuntimeClass.h"
#include "platform/framework/SplitterWnd.h"
#include "platform/framework/StatusBar.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Text.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ToolTips.h"
#include "platform/window/WndInternal.h"
#include "platform/window/WndWidgets.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <algorithm>

namespace {

// Posted to lay the bars out again once the bars made in a row are all there.
constexpr UINT kRecalcLayoutMessage = 0x0366;

// The frame style bits (FWS_) live in the low word, which a frame's window style leaves free.
constexpr DWORD kFrameStyleMask = FWS_ADDTOTITLE | FWS_PREFIXTITLE | FWS_SNAPTOBARS;

std::string FirstLine(const std::string& text)
{
    const size_t nl = text.find('\n');
    return nl == std::string::npos ? text : text.substr(0, nl);
}

void CollectViews(CWnd* parent, std::vector<CView*>& out)
{
    for (CWnd* w = parent->GetWindow(GW_CHILD); w; w = w->GetWindow(GW_HWNDNEXT)) {
        if (auto* view = dynamic_cast<CView*>(w))
            out.push_back(view);
        CollectViews(w, out);
    }
}

} // namespace

const CRect CFrameWnd::rectDefault(0, 0, 0, 0);

const char* FrameworkWindowClass(const char* name, UINT classStyle, int backgroundColor)
{
    RegisterWndClass(name, classStyle, nullptr, GetSysColor(backgroundColor));
    return name;
}

// Starts at the parent, so a frame passed in is not its own answer. The walk stops at the first
// window without WS_CHILD, after testing it: a control in a top-level frame finds that frame, but
// one in a popup dialog does not reach the dialog's owner.
CFrameWnd* GetParentFrameOf(const CWnd* wnd)
{
    for (CWnd* w = wnd ? wnd->GetParent() : nullptr; w; w = w->GetParent()) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(w))
            return frame;
        if (!(w->GetStyle() & WS_CHILD))
            break;
    }
    return nullptr;
}

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

bool CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.className.empty())
        cs.className = FrameworkWindowClass("FrameWnd", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, COLOR_3DFACE);
    return CWnd::PreCreateWindow(cs);
}

bool CFrameWnd::Create(const char* className, const std::string& title, DWORD style, const CRect& rect, CWnd* parent,
                       UINT menuName, DWORD exStyle, CCreateContext* context)
{
    m_strTitle = title;
    // A menu set before creation wins; the resource's menu is loaded when m_pMenu is still null.
    if (menuName && !m_pMenu && m_ownMenu.LoadMenu(menuName))
        m_pMenu = &m_ownMenu;
    CRect r = rect;
    if (r.IsRectEmpty()) {
        // The default place: three quarters of the screen, centred.
        const int cx = GetSystemMetrics(SM_CXSCREEN);
        const int cy = GetSystemMetrics(SM_CYSCREEN);
        // On a 1920 by 1080 screen this gives left 240, top 135, right 1680 and bottom 945, so
        // 1440 by 810.
        r = CRect(cx / 8, cy / 8, cx - cx / 8, cy - cy / 8);
    }
    m_frameStyle = style & kFrameStyleMask;
    return CreateEx(exStyle, className, title, style & ~kFrameStyleMask, r, parent, 0, context);
}

bool CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_nIDHelp = resourceId;
    const std::string title = FirstLine(LoadString(resourceId));
    // The empty rectDefault selects Create's centred placement. An id without a menu template
    // becomes 0, so a frame without a menu still loads.
    if (!Create(nullptr, title, style, rectDefault, parent,
                FindMenuTemplate(static_cast<int>(resourceId)) ? resourceId : 0, 0, context))
        return false;
    LoadAccelTable(resourceId);
    CBitmap icon;
    if (icon.LoadBitmap(ResourceId(static_cast<int>(resourceId))))
        SetIcon(icon);
    return true;
}

int CFrameWnd::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    if (m_pMenu)
        RebuildMenuBar();
    auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
    if (!OnCreateClient(cs, context))
        return -1;
    // Posted, not sent: a subclass that makes its status bar after this base call returns still
    // gets the idle text, because the message is handled later from the queue.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    RecalcLayout();
    return 0;
}

bool CFrameWnd::OnCreateClient(CREATESTRUCT*, CCreateContext* context)
{
    if (context && context->m_pNewViewClass)
        return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
    return true;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    return CreateViewFromContext(context, this, id, CRect(0, 0, 0, 0), WS_CHILD | WS_VISIBLE);
}

void CFrameWnd::OnDestroy()
{
    m_activeView = nullptr;
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        // The main window goes: the program ends once the message loop sees it.
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    if (m_menuBar) {
        // The frame widget must let go of the bar before the bar is deleted, or it would keep a
        // dangling pointer. deleteLater waits for the event loop, which matters when one of the
        // bar's own actions closes the frame.
        if (auto* frame = dynamic_cast<WndFrameWidget*>(FrameWidget(this)))
            frame->SetNonClientTop(nullptr);
        m_menuBar->deleteLater();
        m_menuBar = nullptr;
    }
    CWnd::OnDestroy();
}

// A frame that owns itself ends here, after its window is gone. No member may be touched after
// this call, by a subclass override either.
void CFrameWnd::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}

// ---- Menu ----

CMenu* CFrameWnd::GetMenu() const
{
    return m_pMenu && m_pMenu->GetSafeHmenu() ? m_pMenu : nullptr;
}

// The frame stores the pointer without taking ownership, so the menu must outlive its use here.
// Null removes the bar.
bool CFrameWnd::SetMenu(CMenu* menu)
{
    m_pMenu = menu;
    if (GetSafeHwnd())
        RebuildMenuBar();
    return true;
}

void CFrameWnd::DrawMenuBar()
{
    if (GetSafeHwnd())
        RebuildMenuBar();
}

// Brings the Qt menu bar in line with the current menu. The bar is made once and refilled on later
// calls; it is removed when GetMenu returns null, which includes a CMenu without a handle.
void CFrameWnd::RebuildMenuBar()
{
    auto* frame = dynamic_cast<WndFrameWidget*>(FrameWidget(this));
    if (!frame)
        return;
    CMenu* menu = GetMenu();
    if (!menu) {
        if (m_menuBar) {
            frame->SetNonClientTop(nullptr);
            m_menuBar->deleteLater();
            m_menuBar = nullptr;
        }
    } else {
        if (!m_menuBar) {
            m_menuBar = new QMenuBar(frame);
            m_menuBar->setNativeMenuBar(false);
            frame->SetNonClientTop(m_menuBar);
        }
        FillMenuBar(m_menuBar, menu->GetSafeHmenu(), this);
        frame->Relayout();
    }
    NotifyGeometry(this);
}

bool CFrameWnd::LoadAccelTable(UINT id)
{
    HACCEL table = LoadAccelerators(static_cast<int>(id));
    if (!table)
        return false;
    m_hAccelTable = table;
    return true;
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, bool sysMenu)
{
    if (!popup || sysMenu)
        return;
    CMenuCmdUI state;
    state.m_pMenu = popup;
    state.m_nIndexMax = static_cast<UINT>(std::max(0, popup->GetMenuItemCount()));
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        const UINT id = popup->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (id == 0 || id == 0xFFFFFFFF)
            continue; // separators and popups
        state.m_nID = id;
        state.m_pSubMenu = nullptr;
        // The system's own commands (0xF000 and up) are never greyed for want of a handler.
        state.DoUpdate(this, m_bAutoMenuEnable && id < 0xF000);
        // A handler may have added or removed entries (the recent-file list).
        state.m_nIndexMax = static_cast<UINT>(std::max(0, popup->GetMenuItemCount()));
    }
}

// ---- Accelerators and input ----

bool CFrameWnd::PreTranslateMessage(MSG* msg)
{
    if (CWnd::PreTranslateMessage(msg))
        return true;
    if (!m_hAccelTable || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return false;
    // Only input to the frame and its children: a dialog it owns has its own keys.
    CWnd* target = FromHandle(msg->hwnd);
    if (target != this && !IsChild(target))
        return false;
    return TranslateAccelerator(this, m_hAccelTable, msg);
}

// ---- Views ----

CView* CFrameWnd::GetActiveView() const
{
    return dynamic_cast<CView*>(FromHandle(m_activeView));
}

// Switches the active view. The old view is notified first and its handler may itself change the
// active view, so the new one is told only if it is still active afterwards.
void CFrameWnd::SetActiveView(CView* view, bool notify)
{
    CView* old = GetActiveView();
    if (view == old)
        return;
    m_activeView = view ? view->GetSafeHwnd() : nullptr;
    if (notify && old)
        old->OnActivateView(false, view, old);
    if (notify && view && GetActiveView() == view)
        view->OnActivateView(true, view, old);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

// Finishes a frame whose document and views are in place: picks an active view, lets the views
// initialise, then shows the frame. Views therefore have their data before the frame is shown
// here.
void CFrameWnd::InitialUpdateFrame(CDocument* doc, bool makeVisible)
{
    CView* view = GetActiveView();
    if (!view) {
        // The frame's first view becomes the active one.
        std::vector<CView*> views;
        CollectViews(this, views);
        if (!views.empty()) {
            view = views.front();
            // No notice yet, as WM_INITIALUPDATE has not been sent from here; OnActivateView
            // follows once the frame is shown.
            SetActiveView(view, false);
        }
    }
    if (makeVisible) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, true);
        int cmdShow = -1;
        if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
            cmdShow = app->m_nCmdShow;
            app->m_nCmdShow = -1; // only the first frame takes the command line's show state
        }
        ActivateFrame(cmdShow);
        if (view && GetActiveView() == view)
            view->OnActivateView(true, view, view);
    }
    if (doc)
        doc->UpdateFrameCounts();
    OnUpdateFrameTitle(true);
}

// A value of -1 means no particular state was asked for: a hidden frame is shown normally, a
// minimised one is restored, and a maximised one stays so because SW_SHOW keeps size and position.
void CFrameWnd::ActivateFrame(int cmdShow)
{
    if (cmdShow == -1) {
        if (!IsWindowVisible())
            cmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            cmdShow = SW_RESTORE;
        else
            cmdShow = SW_SHOW;
    }
    ShowWindow(cmdShow);
    RecalcLayout();
}

// ---- Layout ----

void CFrameWnd::AddControlBar(CControlBar* bar)
{
    // Adding a bar twice keeps its first place, which matters because earlier bars claim space
    // before later ones.
    if (std::find(m_bars.begin(), m_bars.end(), bar) == m_bars.end())
        m_bars.push_back(bar);
    DelayRecalcLayout();
}

// The list holds plain pointers, so a bar has to be removed before it is destroyed.
void CFrameWnd::RemoveControlBar(CControlBar* bar)
{
    m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), bar), m_bars.end());
    DelayRecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT id) const
{
    for (CControlBar* bar : m_bars) {
        if (bar->GetSafeHwnd() && static_cast<UINT>(bar->GetDlgCtrlID()) == id)
            return bar;
    }
    return nullptr;
}

CStatusBar* CFrameWnd::GetStatusBar() const
{
    return dynamic_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR));
}

void CFrameWnd::DelayRecalcLayout()
{
    // Several requests in a row share one posted message, as the flag stays set until RecalcLayout
    // runs. Before the window exists there is nothing to post to, and OnCreate does the first
    // layout.
    if (!GetSafeHwnd() || m_layoutPending)
        return;
    m_layoutPending = true;
    PostMessage(kRecalcLayoutMessage);
}

// Computes the pane by the same subtraction as RecalcLayout but moves nothing. Both must keep the
// same branch order; a bar without bottom, left or right bits counts as a top bar.
CRect CFrameWnd::GetPaneRect() const
{
    CRect area = GetClientRect();
    for (CControlBar* bar : m_bars) {
        if (!bar->IsVisible())
            continue;
        const DWORD style = bar->GetBarStyle();
        if (style & CBRS_ALIGN_BOTTOM) {
            area.bottom -= bar->CalcFixedLayout(true, true).cy;
        } else if (style & CBRS_ALIGN_LEFT) {
            area.left += bar->CalcFixedLayout(true, false).cx;
        } else if (style & CBRS_ALIGN_RIGHT) {
            area.right -= bar->CalcFixedLayout(true, false).cx;
        } else {
            area.top += bar->CalcFixedLayout(true, true).cy;
        }
    }
    // Prevents a negative size: in a client 30 high, a top bar of 28 and a bottom bar of 20 give
    // top 28 and bottom 10, which becomes an empty pane at 28.
    if (area.bottom < area.top)
        area.bottom = area.top;
    if (area.right < area.left)
        area.right = area.left;
    return area;
}

// Docks the visible bars in list order, each taking a strip off the remaining area, and gives the
// rest to the pane. In an 800 by 600 client, a top bar 28 high, a bottom bar 20 high and then a
// left bar 100 wide leave the pane 100, 28, 800, 580. Listed first, the left bar would run the
// full height.
void CFrameWnd::RecalcLayout(bool)
{
    if (m_inRecalc || !GetSafeHwnd())
        return;
    // Measuring or moving bars can run code that asks for a layout again; the guard drops such
    // nested calls.
    m_inRecalc = true;
    // Cleared before the work, so a message already posted finds nothing to do, while a delayed
    // request made during this pass posts a new one.
    m_layoutPending = false;
    CRect area = GetClientRect();
    const std::vector<CControlBar*> bars = m_bars;
    for (CControlBar* bar : bars) {
        if (!bar->IsVisible())
            continue;
        const DWORD style = bar->GetBarStyle();
        CRect place;
        if (style & CBRS_ALIGN_BOTTOM) {
            const int cy = bar->CalcFixedLayout(true, true).cy;
            place = CRect(area.left, area.bottom - cy, area.right, area.bottom);
            area.bottom -= cy;
        } else if (style & CBRS_ALIGN_LEFT) {
            const int cx = bar->CalcFixedLayout(true, false).cx;
            place = CRect(area.left, area.top, area.left + cx, area.bottom);
            area.left += cx;
        } else if (style & CBRS_ALIGN_RIGHT) {
            const int cx = bar->CalcFixedLayout(true, false).cx;
            place = CRect(area.right - cx, area.top, area.right, area.bottom);
            area.right -= cx;
        } else {
            const int cy = bar->CalcFixedLayout(true, true).cy;
            place = CRect(area.left, area.top, area.right, area.top + cy);
            area.top += cy;
        }
        CRect now = bar->GetWindowRect();
        ScreenToClient(&now);
        if (now != place)
            bar->MoveWindow(place);
    }
    if (area.bottom < area.top)
        area.bottom = area.top;
    if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST)) {
        CRect now = pane->GetWindowRect();
        ScreenToClient(&now);
        if (now != area)
            pane->MoveWindow(area);
    }
    m_inRecalc = false;
}

void CFrameWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* bar, bool show, bool delay)
{
    if (!bar || !bar->GetSafeHwnd())
        return;
    bar->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (delay)
        DelayRecalcLayout();
    else
        RecalcLayout();
}

bool CFrameWnd::OnBarCheck(UINT id)
{
    CControlBar* bar = GetControlBar(id);
    if (!bar)
        return false;
    ShowControlBar(bar, !bar->IsVisible(), false);
    return true;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* cmdUI)
{
    if (CControlBar* bar = GetControlBar(cmdUI->m_nID))
        cmdUI->SetCheck(bar->IsVisible() ? 1 : 0);
    else
        cmdUI->ContinueRouting();
}

// A pending layout is done now instead of waiting for its posted message, so the title and the
// visible bars are then refreshed in their final places.
void CFrameWnd::OnIdleUpdateCmdUI()
{
    if (m_layoutPending)
        RecalcLayout();
    OnUpdateFrameTitle(true);
    for (CControlBar* bar : std::vector<CControlBar*>(m_bars)) {
        if (bar->IsVisible())
            bar->OnUpdateCmdUI(this, true);
    }
}

// ---- Title, messages, icon ----

void CFrameWnd::OnUpdateFrameTitle(bool addToTitle)
{
    // With the title "Editor" and the caption "Notes", FWS_PREFIXTITLE gives "Notes - Editor", and
    // without it "Editor - Notes". Without FWS_ADDTOTITLE, or with an untitled document, the plain
    // title stays.
    std::string text = m_strTitle;
    CDocument* doc = GetActiveDocument();
    if (addToTitle && (m_frameStyle & FWS_ADDTOTITLE) && doc && !doc->GetTitle().empty()) {
        const std::string caption = GetDocumentCaption(*doc);
        text = (m_frameStyle & FWS_PREFIXTITLE) ? caption + " - " + m_strTitle : m_strTitle + " - " + caption;
    }
    if (GetWindowText() != text)
        SetWindowText(text);
}

void CFrameWnd::SetMessageText(const std::string& text)
{
    if (CStatusBar* bar = GetStatusBar())
        bar->SetPaneText(0, text);
}

std::string CFrameWnd::GetDocumentCaption(CDocument& doc)
{
    return doc.GetTitle();
}

void CFrameWnd::SetMessageText(UINT id)
{
    SetMessageText(GetMessageString(id));
}

std::string CFrameWnd::GetMessageString(UINT id)
{
    return FirstLine(LoadString(id));
}

void CFrameWnd::SetIcon(const CBitmap& icon)
{
    QImage* image = BitmapImage(icon);
    if (image && FrameWidget(this))
        FrameWidget(this)->setWindowIcon(QIcon(QPixmap::fromImage(*image)));
}

// ---- Placement ----

bool CFrameWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const
{
    QWidget* frame = FrameWidget(this);
    if (!placement || !frame)
        return false;
    *placement = WINDOWPLACEMENT{};
    placement->showCmd = IsZoomed() ? SW_SHOWMAXIMIZED : IsIconic() ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
    if (placement->showCmd == SW_SHOWNORMAL) {
        placement->rcNormalPosition = GetWindowRect();
    } else {
        const QRect r = frame->normalGeometry();
        placement->rcNormalPosition = CRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
        if (placement->showCmd == SW_SHOWMAXIMIZED)
            placement->flags |= WPF_RESTORETOMAXIMIZED;
    }
    return true;
}

bool CFrameWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement)
{
    if (!placement || !GetSafeHwnd())
        return false;
    const CRect& r = placement->rcNormalPosition;
    if (!r.IsRectEmpty()) {
        // Restored first, so that the rectangle applies to the normal state and not to a maximised
        // or minimised window.
        if (IsZoomed() || IsIconic())
            ShowWindow(SW_RESTORE);
        MoveWindow(r);
    }
    // A hidden frame asked for SW_SHOWNORMAL stays hidden, so a placement can be set before
    // ActivateFrame shows it.
    if (IsWindowVisible() || placement->showCmd != SW_SHOWNORMAL)
        ShowWindow(static_cast<int>(placement->showCmd));
    return true;
}

void CFrameWnd::OnGetMinMaxInfo(MINMAXINFO* info)
{
    CWnd::OnGetMinMaxInfo(info);
    // Set after the base class so that it replaces the base's minimum. One positive dimension is
    // enough; the other is passed as it stands, for example 300 by 0.
    if (m_sizeMinTrack.cx > 0 || m_sizeMinTrack.cy > 0)
        info->ptMinTrackSize = CPoint(m_sizeMinTrack.cx, m_sizeMinTrack.cy);
}

// ---- Closing ----

void CFrameWnd::OnClose()
{
    // Closing goes in stages: the document may veto, the main window closes the application's
    // documents, and a document about to lose its last frame closes itself. If the window still
    // stands at the end, it is destroyed.
    CDocument* doc = GetActiveDocument();
    // The document may refuse (the user cancelled its save question).
    if (doc && !doc->CanCloseFrame(this))
        return;
    // The calls below may destroy the window and delete this object, so later steps test this
    // saved handle first.
    const HWND handle = GetSafeHwnd();
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        if (!doc && !app->SaveAllModified())
            return;
        // Closing the documents destroys their frames, this one among them.
        app->CloseAllDocuments(false);
        if (!IsWindow(handle))
            return;
    }
    if (doc && doc->m_bAutoDelete && IsWindow(handle)) {
        // A document also shown in another frame survives: it is told through PreCloseFrame and
        // this window goes. Otherwise OnCloseDocument takes over, and no member may be used after
        // it, as it can destroy this frame.
        bool otherFrame = false;
        for (CView* view : doc->GetViews()) {
            if (view->GetParentFrame() != this)
                otherFrame = true;
        }
        if (!otherFrame) {
            doc->OnCloseDocument();
            return;
        }
        doc->PreCloseFrame(this);
    }
    if (IsWindow(handle))
        DestroyWindow();
}

bool CFrameWnd::OnQueryEndSession()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this)
        return app->SaveAllModified();
    return true;
}

void CFrameWnd::OnSetFocus(CWnd* oldWnd)
{
    if (CView* view = GetActiveView())
        view->SetFocus();
    else
        CWnd::OnSetFocus(oldWnd);
}

void CFrameWnd::OnActivate(UINT state, CWnd* other, bool minimized)
{
    CWnd::OnActivate(state, other, minimized);
    if (CView* view = GetActiveView())
        view->OnActivateFrame(state, this);
    if (state == WA_INACTIVE)
        return;
    // As on the platform, an activated frame with no control of its own holding the
    // focus takes it (and passes it to its active view), so that the keyboard reaches
    // it. The toolkit gives a window back its last focus after activating it: looked at
    // once that is done.
    const HWND handle = GetSafeHwnd();
    // Captures the handle and not this, as the frame may be destroyed before the timer fires. If
    // another window has become active by then, the focus is left alone.
    QTimer::singleShot(0, qApp, [handle] {
        CWnd* frame = FromHandle(handle);
        if (!frame || GetActiveWindow() != frame)
            return;
        CWnd* focus = GetFocus();
        if (!focus || (focus != frame && !frame->IsChild(focus)))
            frame->SetFocus();
    });
}

// ---- Routing ----

bool CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, CmdHandlerQuery* query)
{
    // The active view first (it passes the command on to its document).
    if (CView* view = GetActiveView(); view && view->OnCmdMsg(id, code, extra, query))
        return true;
    // The frame's message handlers come before the built-in commands below, so a subclass can take
    // over an id such as ID_VIEW_TOOLBAR.
    if (CWnd::OnCmdMsg(id, code, extra, query))
        return true;
    // The frame's own commands: the bars and the key indicators.
    const bool command = code == CN_COMMAND;
    const bool update = code == CN_UPDATE_COMMAND_UI;
    if ((id == ID_VIEW_TOOLBAR || id == ID_VIEW_STATUS_BAR ||
         (id >= AFX_IDW_CONTROLBAR_FIRST && id <= AFX_IDW_CONTROLBAR_LAST)) &&
        GetControlBar(id)) {
        // A query asks who would handle the command, so the target is recorded and nothing is
        // executed.
        if (query) {
            query->target = this;
            return true;
        }
        if (command)
            return OnBarCheck(id);
        if (update && extra) {
            OnUpdateControlBarMenu(static_cast<CCmdUI*>(extra));
            return true;
        }
    }
    if (update && extra && (id == ID_INDICATOR_CAPS || id == ID_INDICATOR_NUM || id == ID_INDICATOR_SCRL)) {
        const int vk = id == ID_INDICATOR_CAPS ? VK_CAPITAL : id == ID_INDICATOR_NUM ? VK_NUMLOCK : VK_SCROLL;
        // The low bit of GetKeyState is the toggle state, so the indicator follows the lock and
        // not whether the key is held down.
        static_cast<CCmdUI*>(extra)->Enable((GetKeyState(vk) & 1) != 0);
        return true;
    }
    if ((id == ID_NEXT_PANE || id == ID_PREV_PANE) && !query) {
        if (command)
            MovePaneFocus(id == ID_PREV_PANE);
        else if (update && extra)
            static_cast<CCmdUI*>(extra)->Enable(true);
        return command || (update && extra);
    }
    if (command && id == ID_HELP && !query) {
        if (CWinApp* app = AfxGetApp()) {
            app->OnHelp();
            return true;
        }
    }
    // Last the application.
    if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(id, code, extra, query))
        return true;
    return false;
}

namespace {

// Adds the visible, non-empty panes under a window. If the window or one of its direct children is
// a splitter, its cells are visited row by row, and nested splitters by recursion; otherwise the
// window itself is one pane.
void CollectPanes(CWnd* wnd, std::vector<CWnd*>& panes)
{
    if (!wnd || !wnd->IsWindowVisible() || wnd->GetClientRect().IsRectEmpty())
        return;
    auto* splitter = dynamic_cast<CSplitterWnd*>(wnd);
    for (CWnd* child = wnd->GetWindow(GW_CHILD); !splitter && child; child = child->GetWindow(GW_HWNDNEXT))
        splitter = dynamic_cast<CSplitterWnd*>(child);
    if (!splitter) {
        panes.push_back(wnd);
        return;
    }
    for (int row = 0; row < splitter->GetRowCount(); ++row)
        for (int column = 0; column < splitter->GetColumnCount(); ++column)
            CollectPanes(splitter->GetPane(row, column), panes);
}

} // namespace

std::vector<CWnd*> CFrameWnd::GetPanes() const
{
    std::vector<CWnd*> panes;
    CollectPanes(GetDlgItem(AFX_IDW_PANE_FIRST), panes);
    return panes;
}

void CFrameWnd::MovePaneFocus(bool previous)
{
    const std::vector<CWnd*> panes = GetPanes();
    if (panes.empty())
        return;
    const int count = static_cast<int>(panes.size());
    CWnd* focus = GetFocus();
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (focus && (focus == panes[static_cast<size_t>(i)] || panes[static_cast<size_t>(i)]->IsChild(focus)))
            at = i;
    // Adding count - 1 steps back without a negative remainder: with 3 panes, going back from 0 is
    // (0 + 2) % 3 = 2, and going on from 2 is (2 + 1) % 3 = 0. With no pane focused, the move
    // lands on the last or the first.
    const int next = at < 0 ? (previous ? count - 1 : 0) : (at + (previous ? count - 1 : 1)) % count;
    panes[static_cast<size_t>(next)]->SetFocus();
}

bool CFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (CWnd::OnNotify(wParam, lParam, result))
        return true;
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr && hdr->code == TTN_NEEDTEXT) {
        // A tool without a text of its own shows its command's tip: the string
        // resource's text after '\n'.
        auto* ttt = reinterpret_cast<TOOLTIPTEXT*>(lParam);
        UINT id = static_cast<UINT>(hdr->idFrom);
        // With TTF_IDISHWND, idFrom holds a window handle and not an id, so the control's own id
        // is looked up; 0 means no tip.
        if (ttt->uFlags & TTF_IDISHWND) {
            CWnd* tool = FromHandle(reinterpret_cast<HWND>(hdr->idFrom));
            id = tool ? static_cast<UINT>(tool->GetDlgCtrlID()) : 0;
        }
        if (id != 0 && TipTextOf(*ttt).empty())
            SetToolTipText(*ttt, CControlBar::ToolTipTextOf(id));
        *result = 0;
        return true;
    }
    return false;
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(static_cast<uintptr_t>(lParam)),
                        HIWORD(static_cast<uintptr_t>(lParam)) != 0);
        return 0;
    case WM_MENUSELECT: {
        const UINT id = LOWORD(wParam);
        const UINT flags = HIWORD(wParam);
        if (flags == 0xFFFF && lParam == 0)
            SetMessageText(AFX_IDS_IDLEMESSAGE); // the menu closed
        else if (!(flags & (MF_POPUP | MF_SEPARATOR)) && id != 0)
            SetMessageText(id);
        return 0;
    }
    case WM_SETMESSAGESTRING:
        // A non-zero wParam is a string id; otherwise lParam is a text pointer, and null clears
        // the message. A posted pointer must stay valid until it is handled.
        if (wParam)
            SetMessageText(static_cast<UINT>(wParam));
        else
            SetMessageText(lParam ? reinterpret_cast<const char*>(lParam) : "");
        return 0;
    case WM_IDLEUPDATECMDUI:
        OnIdleUpdateCmdUI();
        return 0;
    case kRecalcLayoutMessage:
        // A direct RecalcLayout or an idle pass may have done the work since the message was
        // posted; the cleared flag then leaves nothing to do.
        if (m_layoutPending)
            RecalcLayout();
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
