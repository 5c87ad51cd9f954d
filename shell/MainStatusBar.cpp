/*
 * Puts the field-state pane's text in white when its child control asks for colours, keeping the
 * base class's brush for the background.
 */
#include "shell/MainStatusBar.h"

#include "platform/draw/DC.h"
#include "ui/Messages.h"

CMainStatusBar::CMainStatusBar() = default;
CMainStatusBar::~CMainStatusBar() = default;

CBrush* CMainStatusBar::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    CBrush* brush = CStatusBar::OnCtlColor(dc, wnd, ctlColor);
    if (wnd && static_cast<UINT>(wnd->GetDlgCtrlID()) == ID_INDICATOR_FIELDSTATE)
        dc->SetTextColor(0xFFFFFF);
    return brush;
}
