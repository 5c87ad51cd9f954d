#pragma once
// The frame window: a top-level window with a title, an icon, a menu bar, keyboard
// accelerators, control bars along its edges (toolbars, the status bar) and one pane
// (a view or a splitter) in the rest of its client area. It keeps the active view and
// routes commands: the active view (and through it its document) first, then the frame
// itself, then the application. Menu entries and bar buttons are enabled, checked and
// named by the same routing (command UI) before a popup opens and when the program is
// idle; with m_bAutoMenuEnable a command nobody handles is greyed.
//
// Closing the main frame offers to save the modified document (Cancel keeps it open),
// closes the document and ends the program.

#include "platform/framework/Menu.h"
#include "platform/framework/View.h"
#include "platform/window/Wnd.h"

#include <string>
#include <vector>

class CBitmap;
class CControlBar;
class CDocument;
class CStatusBar;

// Where a top-level window is: its rectangle when neither minimised nor maximised, and
// how it is shown (SW_SHOWNORMAL, SW_SHOWMAXIMIZED, SW_SHOWMINIMIZED).
struct WINDOWPLACEMENT
{
    UINT flags = 0;
    UINT showCmd = SW_SHOWNORMAL;
    CPoint ptMinPosition{-1, -1};
    CPoint ptMaxPosition{-1, -1};
    CRect rcNormalPosition;
};

class CFrameWnd : public CWnd
{
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // An empty rectangle: the frame takes a default place and size.
    static const CRect rectDefault;

    // menuName: a menu definition's number (0: no menu). context names the first view
    // (made by OnCreateClient).
    bool Create(const char* className, const std::string& title, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                const CRect& rect = rectDefault, CWnd* parent = nullptr, UINT menuName = 0, DWORD exStyle = 0,
                CCreateContext* context = nullptr);
    // The frame of resource id: the title is the first part of string resource id (up
    // to '\n'), the menu is menu id, the accelerators accelerator table id, the icon
    // bitmap id (when they exist).
    virtual bool LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                           CCreateContext* context = nullptr);

    // ---- Menu and accelerators ----
    CMenu* GetMenu() const;
    // The frame shows menu (null removes the bar); the frame does not own it.
    bool SetMenu(CMenu* menu);
    // Shows the menu bar again after entries of the bar itself changed.
    void DrawMenuBar();
    bool LoadAccelTable(UINT id);
    HACCEL m_hAccelTable = nullptr;
    bool m_bAutoMenuEnable = true;

    // ---- Views and documents ----
    CView* GetActiveView() const;
    // Makes view the active one (null: none); with notify both views hear OnActivateView.
    virtual void SetActiveView(CView* view, bool notify = true);
    virtual CDocument* GetActiveDocument();
    // A view of context->m_pNewViewClass as the frame's pane (id).
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    // Every view of the frame hears OnInitialUpdate; the first view becomes active and
    // with makeVisible the frame is shown.
    virtual void InitialUpdateFrame(CDocument* doc, bool makeVisible);
    virtual void ActivateFrame(int cmdShow = -1);
    // Places the control bars and the pane.
    virtual void RecalcLayout(bool notify = true);
    // The client area left to the pane after the bars.
    CRect GetPaneRect() const;
    // Lays out again once the messages waiting have been handled (bars made or changed
    // in a row are laid out once, after their windows all exist).
    void DelayRecalcLayout();

    // ---- Control bars ----
    void ShowControlBar(CControlBar* bar, bool show, bool delay);
    CControlBar* GetControlBar(UINT id) const;
    const std::vector<CControlBar*>& GetControlBars() const { return m_bars; }
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);
    // ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR: toggle the bar of that id; its menu entry is
    // checked while the bar shows.
    bool OnBarCheck(UINT id);
    void OnUpdateControlBarMenu(CCmdUI* cmdUI);

    // ---- Title, messages, icon ----
    void SetTitle(const std::string& title) { m_strTitle = title; }
    const std::string& GetTitle() const { return m_strTitle; }
    // The caption: with FWS_ADDTOTITLE "document - title".
    virtual void OnUpdateFrameTitle(bool addToTitle);
    // The document's part of the caption: its title.
    virtual std::string GetDocumentCaption(CDocument& doc);
    // The status bar's message pane: a text, or a string resource's first line.
    void SetMessageText(const std::string& text);
    void SetMessageText(UINT id);
    // The message pane's text of a string resource (the idle message among them).
    virtual std::string GetMessageString(UINT id);
    CStatusBar* GetStatusBar() const;
    void SetIcon(const CBitmap& icon);

    // ---- Placement and size ----
    bool GetWindowPlacement(WINDOWPLACEMENT* placement) const;
    bool SetWindowPlacement(const WINDOWPLACEMENT* placement);
    // The smallest size the user can give the window (0, 0: no limit).
    CSize m_sizeMinTrack{0, 0};

    // ---- Routing ----
    bool OnCmdMsg(UINT id, int code, void* extra, CmdHandlerQuery* query) override;
    // Updates the entries of a popup about to open (command UI).
    virtual void OnInitMenuPopup(CMenu* popup, UINT index, bool sysMenu);
    // Updates the bars (the program is idle).
    void OnIdleUpdateCmdUI();
    // The panes of the frame in their order: the windows of its pane (AFX_IDW_PANE_FIRST)
    // that are shown and not empty, a splitter standing for its panes, row by row, and a
    // view holding a splitter for that splitter's.
    std::vector<CWnd*> GetPanes() const;
    // ID_NEXT_PANE and ID_PREV_PANE: the focus goes to the next pane (the one before),
    // round the panes; the pane puts it on its own control.
    void MovePaneFocus(bool previous);

    // A frame made by a document template deletes itself when its window is destroyed.
    bool m_bAutoDelete = false;

protected:
    virtual bool OnCreateClient(CREATESTRUCT* cs, CCreateContext* context);
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void PostNcDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnClose() override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnActivate(UINT state, CWnd* other, bool minimized) override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;
    bool OnQueryEndSession() override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool PreTranslateMessage(MSG* msg) override;
    bool PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    std::string m_strTitle;
    UINT m_nIDHelp = 0;

private:
    void RebuildMenuBar();

    DWORD m_frameStyle = FWS_ADDTOTITLE;
    CMenu* m_pMenu = nullptr;
    CMenu m_ownMenu; // the menu LoadFrame or Create loaded
    class QMenuBar* m_menuBar = nullptr;
    HWND m_activeView = nullptr;
    std::vector<CControlBar*> m_bars;
    bool m_layoutPending = false;
    bool m_inRecalc = false;
};

// The frame that holds a window (its nearest frame parent), or null.
CFrameWnd* GetParentFrameOf(const CWnd* wnd);
