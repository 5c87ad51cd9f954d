#include "interview/TaxView.h"

#include "platform/draw/DC.h"
#include "platform/draw/SystemMetrics.h"
#include "shell/Messages.h"

CTaxView::CTaxView() = default;
CTaxView::~CTaxView() = default;

void CTaxView::SetQuestion(const std::string& script, const std::string& question)
{
    m_script = script;
    m_question = question;
}

void CTaxView::GoToQuestion(const std::string& script, const std::string& question)
{
    SetQuestion(script, question);
    Invalidate();
}

void CTaxView::OnDraw(CDC* dc)
{
    dc->FillSolidRect(GetClientRect(), GetSysColor(COLOR_WINDOW));
}

LRESULT CTaxView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UWM_COMMITFIELD:
    case UWM_FIELDCOMMITTED:
        return 1; // nothing is being edited
    case UWM_GETFOCUSFIELD:
    case UWM_GETCURRENTMODULE:
        return 0;
    default:
        return CView::WindowProc(message, wParam, lParam);
    }
}
