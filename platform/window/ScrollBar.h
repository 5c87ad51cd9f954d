#pragma once
// The scroll-bar control (SBS_HORZ or SBS_VERT): a bar of its own that reports to its
// parent with WM_HSCROLL / WM_VSCROLL (lParam = the bar), as a window's own bars do.

#include "platform/window/Wnd.h"

class CScrollBar : public CWnd
{
public:
    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    bool SetScrollInfo(const SCROLLINFO& info, bool redraw = true);
    bool GetScrollInfo(SCROLLINFO* info, UINT mask = SIF_ALL);
    int SetScrollPos(int pos, bool redraw = true);
    int GetScrollPos() const;
    void SetScrollRange(int minPos, int maxPos, bool redraw = true);
    void GetScrollRange(int* minPos, int* maxPos) const;
    int GetScrollLimit() const;
    bool EnableScrollBar(UINT arrows = ESB_ENABLE_BOTH);
    void ShowScrollBar(bool show = true);

protected:
    QWidget* CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs) override;
    const char* ControlFamily() const override { return "ScrollBar"; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
