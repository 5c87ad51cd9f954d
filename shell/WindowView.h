#pragma once
// CWindowView: the window view, the lower pane of the main frame: a strip of skinned
// buttons over one of five panes that go with the interview: the form that belongs to
// the page, its instructions, expert tax help, the navigation history and the site map.
// The interview view tells it the page and its form and when to show itself; it keeps
// a link history (back and forward) for each help pane, remembers the user's pane in
// DATA/SELECTED HTMLWND, and passes field messages on to its form. Its commands (panes,
// help pages, close, zoom, the field and edit commands of its form, the form commands
// it passes up) are in WindowViewCommands.cpp.

#include "core/TaxModuleInterface.h"
#include "forms/FieldButtonPair.h"
#include "forms/FormWnd.h"
#include "html/HTMLWnd.h"
#include "interview/SiteMapWnd.h"
#include "platform/framework/View.h"
#include "shell/HistoryWnd.h"
#include "ui/DIBButton.h"
#include "ui/DIBImage.h"

#include <array>
#include <string>
#include <vector>

struct QuestionRecord;

class CWindowView : public CView
{
public:
    // Pane numbers (DATA/SELECTED HTMLWND).
    enum Pane
    {
        kFormPane = 1,
        kExpertPane = 2,
        kHistoryPane = 3,
        kInstructionsPane = 5,
        kSiteMapPane = 6,
    };
    static constexpr UINT kFormPaneId = 111;
    static constexpr UINT kHistoryId = 113;
    static constexpr UINT kSiteMapId = 284;
    static constexpr UINT kExpertPaneId = 1000;
    static constexpr UINT kInstructionsPaneId = 1001;
    static constexpr UINT kCloseId = 136;
    static constexpr UINT kPreviousId = 275;
    static constexpr UINT kNextId = 276;
    static constexpr COLORREF kPaneColor = 0x02FFF6EB;

    CWindowView();
    ~CWindowView() override;

    // The page the interview view shows (its expert-help topics feed the expert pane).
    void SetPageRecord(const std::string& text, const QuestionRecord* record);
    // The upper pane left the interview: the form is let go of and its pane button
    // disabled.
    void ReleaseFormPane();

    // ---- What the program and the tests read ----
    // The button of a command id (pane, help page, close, zoom), or null.
    CDIBButton* GetButton(UINT id);
    CFormWnd& GetFormPane() { return m_wndFormPane; }
    CFieldButtonPair& GetFieldButtons() { return m_wndFieldButtons; }
    CHTMLWnd& GetExpertPane() { return m_wndExpertPane; }
    CHTMLWnd& GetInstructionsPane() { return m_wndInstructionsPane; }
    CHistoryWnd& GetHistoryPane() { return m_wndHistory; }
    CWnd* GetSiteMap();
    // The pane number of the visible pane, 0 when none is.
    int GetVisiblePane();
    BOOL IsZoomed() const { return m_bZoomed; }
    // Whether the view has its row below the interview: shown with UWM_SHOWWINDOWVIEW
    // and not hidden by it since (closed, its row is out of sight).
    bool IsRowShown() const { return m_bRowShown; }
    // Shown below the interview (neither closed nor zoomed), the interview's row takes its
    // share of the main window's height again: the window's size at start-up is known
    // only after the first page set it, and New Return then set it anew.
    void KeepSharedHeight();
    // The user dragged the bar between the interview and this view: the interview's
    // share of the main window's height is kept (DATA/WINDOWVIEWSPLIT) for the pages
    // that follow and the next runs.
    void RememberSharedHeight();
    // The interview's share of the main window's outer height, in ten-thousandths:
    // DATA/WINDOWVIEWSPLIT, 51 % until the user drags the bar, kept within 10 % and 90 %.
    static constexpr int kDefaultShare = 5100;
    static int SharedUpperRowShare();
    const FormLocator& GetPageForm() const { return m_locPageForm; }
    const std::vector<std::string>& GetInstructionsBack() const { return m_astrInstrBack; }
    const std::vector<std::string>& GetInstructionsForward() const { return m_astrInstrForward; }
    const std::vector<std::string>& GetExpertBack() const { return m_astrExpertBack; }
    const std::vector<std::string>& GetExpertForward() const { return m_astrExpertForward; }
    // The rectangle all panes share.
    CRect GetPaneRect() const { return m_rcPane; }

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    // The pane shown takes the focus given to the view (F6).
    void OnSetFocus(CWnd* oldWnd) override;
    bool PreTranslateMessage(MSG* msg) override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnDraw(CDC* dc) override;
    bool OnMouseWheel(UINT flags, short zDelta, CPoint pt) override;
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* ti) const override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // ---- WindowView.cpp ----
    LRESULT OnLayoutPanes(WPARAM show);
    LRESULT OnShowFormPane(WPARAM show);
    LRESULT OnShowHistory(WPARAM show);
    LRESULT OnShowSiteMap(WPARAM show);
    LRESULT OnShowInstructions(WPARAM show);
    LRESULT OnShowExpertHelp(WPARAM show);
    LRESULT OnShowWindowView(WPARAM show);
    LRESULT OnShowPageForm(WPARAM show);
    LRESULT OnGotoField(WPARAM wParam, LPARAM lParam);
    LRESULT OnLinkClicked(const char* link);
    // Hides every pane but the one kept (null: all).
    void HidePanesExcept(CWnd* keep);
    void EnableZoomButtons();
    void DisableZoomButtons();
    void EnableFormButton();
    void PlacePaneButtons(bool withHelpButtons);
    std::string FirstInstructionsLink();
    std::string FirstExpertLink();
    // The upper pane's focused field: false when there is none.
    bool GetUpperFocusField(FormLocator& locator) const;
    CWnd* UpperPane() const;
    // Row 0 of the main frame's splitter gets the height (the window view the rest).
    void SetUpperRowHeight(int height);
    // The interview's share (SharedUpperRowShare) of the main window's outer height.
    int SharedUpperRowHeight() const;

    // ---- WindowViewCommands.cpp ----
    void MapCommands();
    void SelectPane(int pane, UINT message);
    // The visible help pane, its link histories and whether it is the instructions pane;
    // false when neither help pane is visible.
    bool VisibleHelpPane(CHTMLWnd*& pane, std::vector<std::string>*& back, std::vector<std::string>*& forward,
                         bool& instructions);
    void ShowHistoryLink(CHTMLWnd& pane, bool instructions, const std::string& link);
    // Previous (false) or Next (true) in the visible help pane's links.
    void StepHelpHistory(bool forwards);
    void OnContentsPage();
    void OnPrintPage();
    void OnCloseButton();
    void OnZoomWindowView();
    void OnFormZoom(int step);
    void OnAddDetails();
    void OnOpenSupportingForm();
    // Ctrl+D and Ctrl+M in the form's editor press its field buttons: true when the key
    // was one of them.
    bool PressFieldButtonForKey(const MSG& msg);
    CFormField* CurrentField() const;
    // The form's edit or list that is visible, or null.
    CWnd* VisibleEditControl() const;

    // The expert-help topics of the interview's page (SetPageRecord).
    std::string m_strPageTaxTip;
    std::vector<std::string> m_astrPageHelpIds;
    CFormWnd m_wndFormPane;
    // Beside the form's field being edited: its details and supporting forms.
    CFieldButtonPair m_wndFieldButtons;
    CHTMLWnd m_wndExpertPane;
    CHTMLWnd m_wndInstructionsPane;
    CHistoryWnd m_wndHistory;
    CSiteMapWnd m_wndSiteMap;
    BOOL m_bZoomed = FALSE;
    bool m_bRowShown = true;
    FormLocator m_locPageForm{};
    std::vector<std::string> m_astrInstrBack;
    std::vector<std::string> m_astrInstrForward;
    std::vector<std::string> m_astrExpertBack;
    std::vector<std::string> m_astrExpertForward;
    CDIBButton m_btnFormsExplorer;
    CDIBButton m_btnHistory;
    CDIBButton m_btnExpertHelp;
    CDIBButton m_btnFormHelp;
    CDIBButton m_btnSiteMap;
    CDIBButton m_btnClose;
    CDIBButton m_btnZoomView;
    CDIBButton m_btnPrevious;
    CDIBButton m_btnNext;
    CDIBButton m_btnContents;
    CDIBButton m_btnPrint;
    CDIBButton m_btnZoomIn;
    CDIBButton m_btnZoomOut;
    CDIBImage m_imgBackground;
    CRect m_rcPane;
};
