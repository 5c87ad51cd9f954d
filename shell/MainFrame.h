#pragma once
// CMainFrame: the program's one top-level window. It holds the main toolbar with the
// refund/owe panel, the forms toolbar, the status bar and a static splitter of two
// rows: the upper row shows the interview, the forms or a report, the lower row the
// window view. Before any menu, toolbar or accelerator command it asks the upper pane
// to commit the field being edited (a refusal cancels the command); it runs the
// autosave timer and its first-time question, the start-up tasks after a return is
// opened, and the per-state submenus whose entries are made at run time.

#include "platform/framework/FrameWnd.h"
#include "platform/framework/SplitterWnd.h"
#include "shell/MainStatusBar.h"
#include "shell/MainToolBar.h"
#include "ui/DIBImage.h"
#include "ui/FormsToolBar.h"

class CFormsView;

// The frame's splitter: a drag of the bar between the interview and the window view
// below it is kept as the user's choice of their shares (CWindowView::RememberSharedHeight).
class CMainSplitter : public CSplitterWnd
{
protected:
    void OnBarDragged(bool row, int index) override;
};

class CMainFrame : public CFrameWnd
{
public:
    static constexpr UINT kAutoSaveTimer = 1;
    // Autosave every three minutes; a question that cannot be shown now is tried again
    // ten seconds later.
    static constexpr UINT kAutoSaveMs = 180000;
    static constexpr UINT kAutoSaveRetryMs = 10000;
    // The autosave question, and the start-up tasks' questions, wait for a pause of this
    // long in the typing.
    static constexpr uint32_t kTypingPauseMs = 3000;
    static constexpr UINT kStartupTasksTimer = 2;
    static constexpr UINT kFormsToolBarId = 59404;
    // The window class the frame registers.
    static constexpr char kWindowClass[] = "Brelix 2007 Main Window";

    CMainFrame();
    ~CMainFrame() override;

    // Asks the upper pane to commit the field being edited; FALSE when it refused.
    BOOL CommitActiveField(WPARAM wParam, LPARAM lParam);
    void ShowFormsToolBar(int nCmdShow);
    // The five per-state submenus, one entry per attached state.
    void RebuildStateMenus();
    BOOL IsAppActive() const { return m_bAppActive; }

    // What the program shows and hides (the View commands are the user's choices).
    void ShowStatusBar(bool show);
    bool IsStatusBarVisible() const;
    void ShowMainToolBar(bool show);

    CSplitterWnd& GetSplitter() { return m_wndSplitter; }
    // The view of splitter pane (0,0) or (1,0), or null.
    CWnd* GetUpperPane() const;
    CWnd* GetLowerPane() const;
    CMainToolBar& GetMainToolBar() { return m_wndMainToolBar; }
    CFormsToolBar& GetFormsToolBar() { return m_wndFormsToolBar; }
    CMainStatusBar& GetMainStatusBar() { return m_wndStatusBar; }

    // The autosave question state (DATA/AUTOSAVEDLG), read again for a new return.
    BOOL IsAutoSaveAsked() const { return m_bAutoSaveAsked; }
    void ReloadAutoSaveAsked();
    BOOL IsAutoSaveBusy() const { return m_bAutoSaveBusy; }
    void SetAutoSaveBusy(BOOL busy) { m_bAutoSaveBusy = busy; }
    UINT GetAutoSaveTimer() const { return m_nAutoSaveTimer; }
    // The default size: six inches and 230 pixels wide, the screen's height.
    CSize GetDefaultSize() const { return m_sizeDefault; }
    // The smallest the window can be made (m_sizeMinTrack, outer size): 800 by 600 pixels,
    // which leaves room on a 1024 by 768 screen, or the default size where that is smaller.
    static constexpr CSize kMinimumSize{800, 600};
    void ActivateFrame(int cmdShow = -1) override;
    // A return that can be saved only through Save As says "(read-only)" in the caption
    // and in the status bar's idle message.
    void OnUpdateFrameTitle(bool addToTitle) override;
    std::string GetDocumentCaption(CDocument& doc) override;
    std::string GetMessageString(UINT id) override;
    // Lays out the bars and the splitter; outside the interview, and while the window
    // view's row is out of sight below it, the upper row takes the whole splitter.
    void RecalcLayout(bool notify = true) override;

    // The form view inside the forms splitter view of the upper pane, or null.
    CFormsView* m_pCurrentFormsView = nullptr;

protected:
    bool PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(CREATESTRUCT* cs) override;
    bool OnCreateClient(CREATESTRUCT* cs, CCreateContext* context) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnCmdMsg(UINT id, int code, void* extra, CmdHandlerQuery* query) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnSizing(UINT side, CRect* rect) override;
    void OnMove(int x, int y) override;
    void OnClose() override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR id) override;
    void OnActivateApp(bool active, DWORD threadId) override;
    bool OnQueryEndSession() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Ctrl+A in a text field selects its text (the field's own key); the frame's key
    // (the alerts) is for everywhere else.
    bool PreTranslateMessage(MSG* msg) override;

private:
    bool CreateFormsToolBar();
    void RunStateCommand(UINT id);
    void StartAutoSaveTimer(UINT elapse);
    LRESULT OnShowFieldState(LPARAM lParam);
    LRESULT OnSetFormTitle(LPARAM lParam);
    LRESULT OnReturnOpened(WPARAM wParam);
    LRESULT OnStartupTasks();
    LRESULT OnStateInstalled(WPARAM wParam, LPARAM lParam);
    LRESULT OnOfferStates(WPARAM wParam);
    void SetFederalFlag(const char* name, int value);

    CMainSplitter m_wndSplitter;
    bool m_bReadOnlyShown = false; // the captions say the return is read-only
    CMainStatusBar m_wndStatusBar;
    CFormsToolBar m_wndFormsToolBar;
    BOOL m_bSplitterReady = FALSE;
    UINT m_nAutoSaveTimer = 0;
    BOOL m_bAutoSaveBusy = FALSE;
    BOOL m_bAutoSaveAsked = FALSE;
    // When the user last pressed a key anywhere in the program (the tick count).
    int m_nKeyWatcher = 0;
    uint32_t m_lastKeyAt = 0;
    bool m_bKeySeen = false;
    bool CanAskAboutAutoSave() const;
    // Whether the automatic save of a named return may run now: no other window of the
    // program up, no menu open, no typing a moment ago.
    bool CanSaveQuietly() const;
    CSize m_sizeDefault{0, 0};
    // The place the window was made for, applied again once it is first shown.
    CRect m_rcPlacement;
    bool m_bPlaced = false;
    BOOL m_bAppActive = FALSE;
    CDIBImage m_imgBackground;
    CMainToolBar m_wndMainToolBar;
};

class CDocTemplate;
struct CRuntimeClass;

// Replaces the view of the upper pane by a new one of the class: null when it could not
// be made. The document stays while its view goes.
CView* ReplaceUpperPane(CMainFrame& frame, CDocTemplate* docTemplate, const CRuntimeClass* viewClass, CSize size);
