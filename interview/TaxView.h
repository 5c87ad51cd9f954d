#pragma once
// CTaxView: the interview view, the upper pane of the main frame while the user works in
// the interview. It shows one page at a time, the current question of its interview
// engine, in its page view after the page preprocessor has run over it, with the step
// tabs and the Q&A search along a blue band at the top, the page title above the page,
// Continue and Back with the help buttons at the right and the page's pictures at the
// left edge. It finds or makes the form copy a question belongs to, carries out the
// question's SETFIELD lines, tells the window view below which panes the page wants,
// runs Continue, Back and the steps, the page commands of the page's push buttons, the
// field commands of the Edit menu, the Q&A search and the navigation menus of the tabs.
//
// Its code is in four files beside this one: TaxViewLayout.cpp (placing and painting),
// TaxViewForm.cpp (the page's form copy), TaxViewCommands.cpp (messages, commands and
// keys), TaxViewSearch.cpp (the search and the navigation menus) and
// TaxViewPageCommands.cpp (the page commands).

#include "core/TaxModuleInterface.h"
#include "html/HTMLWnd.h"
#include "html/LearnMoreWnd.h"
#include "html/PageViewSeams.h"
#include "interview/DecorationImage.h"
#include "interview/TypeAheadEdit.h"
#include "interview/engine/InterviewEngine.h"
#include "platform/framework/FormView.h"
#include "platform/window/TreeCtrl.h"
#include "ui/DIBButton.h"
#include "ui/DIBImage.h"
#include "ui/NavMenu.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

class CMenu;
class CSiteMapWnd;
class CTaxModule;
struct QuestionRecord;

// S, the interview view to the window view: lParam the page record shown (const
// QuestionRecord*, read during the call), wParam the help set of its expert pane
// (const char*).
inline constexpr UINT UWM_SETPAGERECORD = 0x861;

class CTaxView : public CFormView, public CPageViewOwner
{
public:
    static constexpr UINT kTemplateId = 227;
    static constexpr UINT kPageViewId = 1000;
    static constexpr UINT kSearchEditId = 302;
    static constexpr int kStepCount = 7;
    // The blue band along the top and the colours of the view.
    static constexpr int kBandHeight = 30;
    static constexpr COLORREF kBandColor = 0x2AF5A07;
    static constexpr COLORREF kLineColor = 0xEEEBEA;

    CTaxView();
    ~CTaxView() override;

    // ---- Pages ----
    // Puts a question on the screen (its page, buttons, pictures, form and panes).
    void UpdateInterface(QuestionRecord* record);
    // Prepares the page shown again when a value of the return it shows has changed
    // since it was prepared, wherever the change was made (the program asks while it
    // is idle); a value in a box, list or mark of the page, when it was changed off the
    // page (an entry on the page is the box's own). Nothing happens under a dialog or
    // while an entry on the page is being typed; the scroll position and the focus
    // stay.
    void RefreshShownValues();
    // Places every child window.
    void RecalcLayout();
    // Checks the step tab 1 to 7 (any other number checks tab 3).
    void SelectStepTab(int step);
    // Tells the window view to show (or unload) the page's form.
    void ShowPageForm(QuestionRecord* record, BOOL show);
    // The page to show when the view's first update comes (what the application prepares
    // before it puts the view in), and the page to go to now (a target the engine
    // cannot load leaves the page shown).
    void SetQuestion(const std::string& script, const std::string& question);
    void GoToQuestion(const std::string& script, const std::string& question);
    // Script and question of the page shown (or of the page to show first).
    std::string GetScriptName() const;
    std::string GetQuestionName() const;

    // ---- The page's form copy ----
    // Finds or makes the form copy the record belongs to and keeps it in m_formLocator.
    // FALSE when no copy could be made (the locator then stays as it was).
    BOOL SetUpFormRec(QuestionRecord* record, BOOL quiet, BOOL updateHistory, BOOL setRecordLocator);
    // Carries out the record's SETFIELD lines; mode 1 undoes them.
    void ApplySetFields(QuestionRecord* record, int mode);

    // ---- Moving through the interview ----
    void OnContinue();
    void OnDetails();
    // Goes to step 1 to 7 of the interview.
    void GoToStep(int step);
    // Runs a page command (UWM_PAGECOMMAND).
    LRESULT OnPageCommand(const char* command, const char* argument);

    // ---- The page view's owner ----
    bool IsInterviewView() const override { return true; }
    void PaintBackgroundFor(CDC* dc, CHTMLWnd* page) override;
    void InvalidateDecorations() override;

    // ---- What other parts read ----
    CInterviewEngine& GetEngine() { return m_engine; }
    CHTMLWnd& GetPageView() { return m_pageView; }
    CWnd* GetWindowView() const { return m_pWindowView; }
    CTaxModule* GetFormModule() const { return m_pFormModule; }
    int GetPageHistoryId() const { return m_nPageHistoryId; }
    bool IsReviewMode() const { return m_nPageMode != kInterviewMode; }
    CDIBButton& GetContinueButton() { return m_btnContinue; }
    CDIBButton& GetBackButton() { return m_btnBack; }
    CDIBButton& GetWindowViewButton() { return m_btnWindowView; }
    CDIBButton& GetExpertHelpButton() { return m_btnExpertHelp; }
    CDIBButton& GetInstructionsButton() { return m_btnInstructions; }
    CDIBButton& GetStepTab(int step) { return m_stepTabs[static_cast<size_t>(step - 1)]; }
    // The step tab that is checked (1 to 7), 0 when none.
    int GetCheckedStepTab() const;
    const CDecorationImage& GetDecoration(int index) const { return m_decorations[static_cast<size_t>(index)]; }
    CTypeAheadEdit& GetSearchEdit() { return m_searchEdit; }
    CTypeAheadList& GetSearchList() { return m_searchList; }
    CNavMenu& GetNavMenu() { return m_navMenu; }
    // The site map of the window view, or null.
    CSiteMapWnd* GetSiteMap() const;
    // The interview view that exists (the main frame's upper pane holds one at most), or null.
    static CTaxView* LiveView();

    // Members other parts of the program touch.
    FormLocator m_formLocator{};   // the form copy that belongs to the page
    std::string m_strPageTitle;    // the page title, written by the page preprocessor
    int m_bDeletePending = 0;      // a page command waits for the next page to delete a copy
    FormLocator m_deleteLocator{}; // the copy to delete then

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;
    void OnActivateView(bool activate, CView* activateView, CView* deactiveView) override;
    void OnDraw(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    // The page takes the focus given to the view (F6): its first control.
    void OnSetFocus(CWnd* oldWnd) override;
    bool OnEraseBkgnd(CDC* dc) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool PreTranslateMessage(MSG* msg) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* ti) const override;

private:
    static constexpr BYTE kInterviewMode = 0;
    static constexpr BYTE kReviewMode = 1;

    // ---- TaxView.cpp ----
    void LoadDecorations(const QuestionRecord& record);
    // The page windows the record's WINDOWS text asks for.
    struct PageWindows
    {
        bool form = false;
        bool history = false;
        bool help = false;
        bool federalHelp = false;
        bool wanted = false; // the window view is wanted
    };
    static PageWindows WindowsOf(const QuestionRecord& record);
    // The window view is closed by the user for pages that want it (DATA/WINDOWVIEW).
    static bool IsWindowViewCollapsed();
    // Enables or disables a button of the window view below (by its command id).
    void EnableWindowViewButton(UINT id, bool enable);
    void DeleteMarkedCopy();
    void FindWindowView();
    void LogTrace(const std::string& text) const;

    // ---- TaxViewLayout.cpp ----
    void PlaceRightColumn(int right, int bottom, int start, bool wide);
    void PlaceDecorations(int firstTop);
    // The search box at the band's right end (where the view's size puts it).
    void PlaceSearchEdit(int right);
    int FullScreenWidth() const;
    int UpperRowHeight() const;

    // The page view loaded with the record's page; its history entry takes the title.
    void LoadPage(const QuestionRecord& record);
    // ---- TaxViewForm.cpp ----
    void NotifyPageForm(QuestionRecord* record, BOOL quiet, BOOL updateHistory, BOOL setRecordLocator);

    // ---- TaxViewCommands.cpp ----
    void MapCommands();
    LRESULT OnSetQuestion(WPARAM push, QuestionRecord* record);
    LRESULT OnGoToQuestion(WPARAM flags, const QuestionRecord* record);
    LRESULT OnGoToQuestionName(const char* target);
    LRESULT OnSetPageForm(WPARAM kind, LPARAM lParam);
    LRESULT OnFieldChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnLinkClicked(const char* link);
    LRESULT OnUpdateContinue();
    void OnGoBack();
    void UpdateBackButton();
    void OnOpenSupportingForm();
    void OnExpandWindowView();
    void OnEditDelete();
    // The field the window with the focus is editing (UWM_GETEDITFIELD), or null.
    static CFormField* FocusedField();
    void GoToTarget(const std::string& target);

    // ---- TaxViewSearch.cpp ----
    LRESULT OnSearchTextChanged();
    LRESULT OnSearchItemChosen(const char* target);
    LRESULT OnButtonHover(CDIBButton* button, LPARAM held);
    void BuildNavMenu(CTreeCtrl& tree, HTREEITEM item, const CSiteMapWnd& siteMap, CNavMenu& menu, BOOL dark);
    // The step's topics opened by the keyboard (Down, Alt+Down, Shift+F10 or the menu key
    // on its tab): a menu of the platform's under the tab; a chosen topic opens as a
    // click in the navigation menu does.
    void OpenStepMenu(int step);
    void BuildStepMenu(CTreeCtrl& tree, HTREEITEM item, const CSiteMapWnd& siteMap, CMenu& menu,
                       std::vector<std::string>& entries);
    // ---- Keys (TaxViewCommands.cpp) ----
    // The view's own controls in the order Tab visits them (the page's controls stand
    // where the page view is); Tab (back: Shift+Tab) from one of them, or from the page's
    // first or last control, moves on in it. False when from is none of them.
    bool MoveInTabOrder(CWnd* from, bool back);
    LRESULT OnNavMenuCommand(const char* text);
    void CloseNavMenu();

    // ---- TaxViewPageCommands.cpp ----
    void DeleteFormAfterConfirmation();
    void ClearSideFieldMark(bool estimate);
    CFormField* ReviewQuestionField();
    void PostToMainWindow(UINT command);
    void SendToMainWindow(UINT command);

    CInterviewEngine m_engine;
    CWnd* m_pWindowView = nullptr;
    std::string m_strStartTarget = "IV_USInterview_Step1";
    int m_bPushStart = 0;
    int m_bPageFormSet = 0;
    int m_bLayoutReady = 0;
    int m_bFirstSize = 1;
    // The fields the page's boxes, lists and marks show, in the page's order, with
    // their values as they stood when the page was made or last changed on the page
    // itself. A field is only compared by its address, never read through an old one.
    using BoundValue = std::pair<const CFormField*, std::string>;
    std::vector<BoundValue> m_boundValues;
    std::vector<BoundValue> BoundValues();
    static std::string BoundText(CFormField& field);
    // A box of the page stored its entry in field: the value it shows is its own.
    void TakeBoundValue(CFormField* field);
    BYTE m_nPageMode = kInterviewMode;
    CTaxModule* m_pFormModule = nullptr;
    int m_nPageHistoryId = 0;
    CDIBButton m_btnExpertHelp;
    CDIBButton m_btnInstructions;
    CTypeAheadEdit m_searchEdit;
    CTypeAheadList m_searchList;
    CDIBButton m_btnBack;
    CDIBButton m_btnContinue;
    CDIBButton m_btnWindowView;
    std::array<CDecorationImage, 4> m_decorations;
    std::array<CDIBButton, kStepCount> m_stepTabs;
    CHTMLWnd m_pageView;
    CDIBImage m_imgBackground;
    CDIBImage m_imgSearchLabel;
    CNavMenu m_navMenu;
    CLearnMoreWnd m_learnMore;
    bool m_bInitialUpdateDone = false;
};
