#include "forms/FormsSplitterView.h"

#include "platform/draw/DC.h"
#include "platform/draw/SystemMetrics.h"
#include "shell/Messages.h"

CFormsSplitterView::CFormsSplitterView() = default;
CFormsSplitterView::~CFormsSplitterView() = default;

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
