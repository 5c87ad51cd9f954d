#pragma once
// A view larger than its window: scroll bars appear when the document's size (in the
// view's mapping mode) does not fit, and OnPrepareDC moves the drawing by the scroll
// position, so OnDraw draws the whole document in its own coordinates.

#include "platform/framework/View.h"

class CScrollView : public CView
{
public:
    CScrollView();
    ~CScrollView() override;

    // The document's size in logical units of mapMode (MM_TEXT: pixels); page and line
    // sizes (0: a tenth and a hundredth of the total) are what the bars scroll by.
    void SetScrollSizes(int mapMode, CSize total, CSize page = {0, 0}, CSize line = {0, 0});
    CSize GetTotalSize() const { return m_totalLog; }
    int GetMapMode() const { return m_mapMode; }
    // The scroll position in logical units, and in pixels.
    CPoint GetScrollPosition() const;
    CPoint GetDeviceScrollPosition() const;
    void ScrollToPosition(CPoint logical);

    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;

protected:
    void OnSize(UINT type, int cx, int cy) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    bool OnMouseWheel(UINT flags, short delta, CPoint point) override;
    // Scrolls to a device position (bars and window contents).
    void ScrollToDevicePosition(CPoint device);
    void UpdateBars();

private:
    void OnScroll(int bar, UINT code);
    CSize ToDevice(CSize logical) const;

    int m_mapMode = MM_TEXT;
    CSize m_totalLog{0, 0};
    CSize m_totalDev{0, 0};
    CSize m_pageDev{0, 0};
    CSize m_lineDev{0, 0};
    bool m_inUpdate = false;
};
