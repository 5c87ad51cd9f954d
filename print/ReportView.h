#pragma once
// CReportView: a report in the main frame's upper pane: the page view of the report's
// page, rebuilt in another order when a column's sort link is clicked, printed by the
// forms toolbar's Print button, and recorded in the navigation history. ShowReportView
// puts it there (the report commands and the history's report entries call it).

#include "html/HTMLWnd.h"
#include "platform/framework/FormView.h"

class CReportView : public CFormView
{
public:
    static constexpr UINT IDD = 101;
    static constexpr UINT kPageViewId = 161;

    CReportView();
    ~CReportView() override;

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, void* object) override;

    int GetReportNumber() const { return m_reportNumber; }
    CHTMLWnd& GetPageView() { return m_pageView; }
    // The page text shown.
    const std::string& GetPageText() const { return m_pageText; }
    // The summary again in another order (the column of a "sort:" link).
    void Sort(int column);
    void Print();

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    bool OnEraseBkgnd(CDC* dc) override;
    bool OnMouseWheel(UINT flags, short zDelta, CPoint pt) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnLinkClicked(const char* href);
    void Show(std::string text);

    int m_reportNumber = 0;
    CHTMLWnd m_pageView;
    std::string m_pageText;
};

// Shows report n (1-7, 16-18) in the upper pane; fromHistory records no history entry.
void ShowReportView(int report, BOOL fromHistory);
// Prints report n as the report view's Print does (landscape for 1, 2, 6 and 7).
void PrintReport(int report);
