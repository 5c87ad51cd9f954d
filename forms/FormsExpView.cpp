#include "forms/FormsExpView.h"

#include "platform/draw/DC.h"
#include "platform/draw/SystemMetrics.h"
#include "shell/Messages.h"

CFormsExpView::CFormsExpView() = default;
CFormsExpView::~CFormsExpView() = default;

void CFormsExpView::OnDraw(CDC* dc)
{
    dc->FillSolidRect(GetClientRect(), GetSysColor(COLOR_WINDOW));
}

LRESULT CFormsExpView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UWM_COMMITFIELD)
        return 1; // nothing is being edited
    return CView::WindowProc(message, wParam, lParam);
}
