#pragma once
// CMainStatusBar: the main frame's status bar. Pane 0 shows the frame's messages; pane
// 1 (ID_INDICATOR_FIELDSTATE) the state of the field being edited, in white; then the
// Caps Lock, Num Lock and Scroll Lock indicators. The frame shows it only with the
// forms view.

#include "platform/framework/StatusBar.h"

class CMainStatusBar : public CStatusBar
{
public:
    CMainStatusBar();
    ~CMainStatusBar() override;

protected:
    CBrush* OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
};
