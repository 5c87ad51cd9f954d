#include "forms/FormsView.h"

#include "platform/draw/DC.h"
#include "platform/draw/SystemMetrics.h"
#include "shell/Messages.h"

CFormsView::CFormsView() = default;
CFormsView::~CFormsView() = default;

void CFormsView::OnDraw(CDC* dc)
{
    dc->FillSolidRect(GetClientRect(), GetSysColor(COLOR_WINDOW));
}

LRESULT CFormsView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UWM_COMMITFIELD)
        return 1; // nothing is being edited
    return CView::WindowProc(message, wParam, lParam);
}
