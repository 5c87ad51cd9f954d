#include "forms/FormsSplitterView.h"

#include "forms/FormsView.h"
#include "platform/draw/DC.h"
#include "platform/framework/RuntimeClass.h"
#include "platform/draw/SystemMetrics.h"
#include "shell/MainFrame.h"
#include "shell/Messages.h"

CFormsSplitterView::CFormsSplitterView() = default;
CFormsSplitterView::~CFormsSplitterView() = default;

int CFormsSplitterView::OnCreate(CREATESTRUCT* cs)
{
    if (CView::OnCreate(cs) == -1)
        return -1;
    // The form view fills the pane; the main frame knows it as the current one.
    CCreateContext context;
    context.m_pNewViewClass = RuntimeClass<CFormsView>();
    context.m_pCurrentDoc = GetDocument();
    m_pFormsView = CreateViewFromContext(&context, this, AFX_IDW_PANE_FIRST, GetClientRect(), WS_CHILD | WS_VISIBLE);
    if (auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame()))
        frame->m_pCurrentFormsView = dynamic_cast<CFormsView*>(m_pFormsView);
    return 0;
}

void CFormsSplitterView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    if (m_pFormsView)
        m_pFormsView->MoveWindow(0, 0, cx, cy);
}

void CFormsSplitterView::OnDraw(CDC* dc)
{
    dc->FillSolidRect(GetClientRect(), GetSysColor(COLOR_WINDOW));
}

LRESULT CFormsSplitterView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UWM_COMMITFIELD)
        return 1; // nothing is being edited
    return CView::WindowProc(message, wParam, lParam);
}
