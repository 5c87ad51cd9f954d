#include "shell/WindowView.h"

#include "platform/draw/DC.h"
#include "platform/draw/SystemMetrics.h"
#include "shell/Messages.h"

CWindowView::CWindowView() = default;
CWindowView::~CWindowView() = default;

void CWindowView::OnDraw(CDC* dc)
{
    dc->FillSolidRect(GetClientRect(), GetSysColor(COLOR_WINDOW));
}

LRESULT CWindowView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UWM_COMMITFIELD:
    case UWM_LAYOUTPANES:
    case UWM_SHOWWINDOWVIEW:
    case UWM_REFRESHSITEMAP:
        return 1;
    case UWM_GETCURRENTMODULE:
        return 0;
    default:
        return CView::WindowProc(message, wParam, lParam);
    }
}
