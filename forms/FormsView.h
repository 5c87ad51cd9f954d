#pragma once
// CFormsView: the right-hand pane of the forms splitter: one form copy in a form window
// under the forms view's toolbar, and every command on that copy or on the field being
// edited in it: new, previous and next copy, line-item details, supporting forms,
// override, clear override, estimate, calendar, zoom, clipboard, print and print
// preview, calculator and form instructions. Going to another copy goes through the
// application's navigation (NavigateToForm), so that the history and the forms tree
// stay in step. The copy buttons follow the copies of the form shown wherever one is
// deleted (the forms tree, the Forms Explorer, a page).

#include "core/CopyTree.h"
#include "core/TaxModuleInterface.h"
#include "forms/FormWnd.h"
#include "forms/FormsViewToolBar.h"
#include "platform/framework/View.h"

class CFieldButtonPair;

class CFormsView : public CView, public CCopyHolder
{
public:
    static constexpr UINT kFormWndId = 1000;

    CFormsView();
    ~CFormsView() override;

    // The copy to show (the navigation puts it here, then calls ShowForm).
    void SetLocator(const FormLocator& locator) { m_locator = locator; }
    const FormLocator& GetLocator() const { return m_locator; }
    // Shows the copy at the locator; the forms tree follows.
    void ShowForm();

    CFormWnd& GetFormWnd() { return m_formWnd; }
    CFormsViewToolBar& GetToolBar() { return m_toolBar; }
    CFieldButtonPair* GetFieldButtons() const { return m_pFieldButtons.get(); }

    // The commands that move between copies and open the details and supporting forms.
    void OnNewCopy();
    void OnNextCopy();
    void OnPreviousCopy();
    void OnAddDetails();
    void OnOpenSupportingForm();
    // Zoom in (1) or out (-1).
    void Zoom(int step);

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;
    void OnActivateView(bool activate, CView* activateView, CView* deactiveView) override;
    // A copy is about to go: once it has, the copy buttons are set again.
    void OnCopyGoing(CFormCopy* copy) override;

protected:
    void OnDraw(CDC* dc) override;
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    bool OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrintPreview(CDC* dc, CPrintInfo* info) override;
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    // The form takes the focus given to the pane (F6): its field's editor.
    void OnSetFocus(CWnd* oldWnd) override;
    bool PreTranslateMessage(MSG* msg) override;
    bool OnEraseBkgnd(CDC* dc) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void MapCommands();
    void Show(bool initial);
    CFormField* CurrentField() const { return m_formWnd.GetCurrentField(); }
    CFormManager* Forms() const;
    // The visible editor of the field being edited (the field edit first), or null.
    CWnd* VisibleEditor();
    void AfterCopyCommand();

    CFormWnd m_formWnd;
    FormLocator m_locator{};
    CWnd* m_pWindowView = nullptr;
    CFormsViewToolBar m_toolBar;
    std::unique_ptr<CFieldButtonPair> m_pFieldButtons;
    // UWM_COPIESCHANGED is posted and not yet handled (a return closing lets every copy
    // go: one update is enough).
    bool m_copiesChangedPosted = false;
};
