/*
 * Scrolls a view over a document larger than its window. SetScrollSizes turns the document's size
 * into pixels, UpdateBars gives the bars their ranges, and the bars themselves hold the position,
 * in pixels. Bar and wheel messages work out a target and pass it to ScrollToDevicePosition, which
 * limits it, sets the bars and shifts the contents. OnPrepareDC then moves the drawing origin by
 * the same position.
 */
#include "platform/framework/ScrollView.h"

#include "platform/draw/MeasureDC.h"
#include "platform/window/ScrollBar.h"

#include <algorithm>
#include <cstdlib>

CScrollView::CScrollView() = default;

CScrollView::~CScrollView() = default;

CSize CScrollView::ToDevice(CSize logical) const
{
    if (m_mapMode == MM_TEXT)
        return logical;
    CMeasureDC dc(96);
    dc.SetMapMode(m_mapMode);
    dc.LPtoDP(&logical);
    // Modes whose y axis points up turn a height into a negative number, and a size must not be
    // negative.
    return CSize(std::abs(logical.cx), std::abs(logical.cy));
}

void CScrollView::SetScrollSizes(int mapMode, CSize total, CSize page, CSize line)
{
    m_mapMode = mapMode;
    m_totalLog = total;
    m_totalDev = ToDevice(total);
    // Without page and line sizes, a total of 1000 pixels gives pages of 100 and lines of 10. A
    // total of 50 gives a line of 0, raised to 1 below so that an arrow click still moves.
    m_pageDev = page.cx || page.cy ? ToDevice(page) : CSize(m_totalDev.cx / 10, m_totalDev.cy / 10);
    m_lineDev = line.cx || line.cy ? ToDevice(line) : CSize(m_pageDev.cx / 10, m_pageDev.cy / 10);
    m_lineDev.cx = std::max(1, m_lineDev.cx);
    m_lineDev.cy = std::max(1, m_lineDev.cy);
    if (GetSafeHwnd()) {
        UpdateBars();
        Invalidate();
    }
}

void CScrollView::UpdateBars()
{
    // Setting a bar can show or hide it, which resizes the client area and brings OnSize back
    // here; the flag stops that nested call.
    if (m_inUpdate || !GetSafeHwnd())
        return;
    m_inUpdate = true;
    // Two passes: showing one bar makes the client area smaller, which may call for the other.
    for (int pass = 0; pass < 2; ++pass) {
        const CRect client = GetClientRect();
        const CPoint pos = GetDeviceScrollPosition();
        for (int bar : {SB_HORZ, SB_VERT}) {
            const int total = bar == SB_HORZ ? m_totalDev.cx : m_totalDev.cy;
            const int view = bar == SB_HORZ ? client.Width() : client.Height();
            SCROLLINFO info;
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            info.nMin = 0;
            // With the page set to the visible size, a total of 500 in a view of 200 has the range
            // 0 to 499 and a last position of 300.
            info.nMax = std::max(0, total - 1);
            info.nPage = static_cast<UINT>(std::max(0, view));
            info.nPos = std::clamp(bar == SB_HORZ ? pos.x : pos.y, 0, std::max(0, total - view));
            SetScrollInfo(bar, info);
        }
    }
    m_inUpdate = false;
}

CPoint CScrollView::GetDeviceScrollPosition() const
{
    return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

CPoint CScrollView::GetScrollPosition() const
{
    CPoint p = GetDeviceScrollPosition();
    if (m_mapMode != MM_TEXT) {
        CMeasureDC dc(96);
        dc.SetMapMode(m_mapMode);
        dc.DPtoLP(&p);
    }
    return p;
}

void CScrollView::ScrollToPosition(CPoint logical)
{
    if (m_mapMode != MM_TEXT) {
        CMeasureDC dc(96);
        dc.SetMapMode(m_mapMode);
        dc.LPtoDP(&logical);
    }
    ScrollToDevicePosition(logical);
}

void CScrollView::ScrollToDevicePosition(CPoint device)
{
    const CRect client = GetClientRect();
    device.x = std::clamp(device.x, 0, std::max(0, m_totalDev.cx - client.Width()));
    device.y = std::clamp(device.y, 0, std::max(0, m_totalDev.cy - client.Height()));
    const CPoint old = GetDeviceScrollPosition();
    if (device == old)
        return;
    // The bars are set before the contents move, because a repaint takes its origin from them
    // through OnPrepareDC.
    SetScrollPos(SB_HORZ, device.x);
    SetScrollPos(SB_VERT, device.y);
    ScrollWindow(old.x - device.x, old.y - device.y);
}

void CScrollView::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    dc->SetMapMode(m_mapMode);
    // A printed page must not be shifted by the screen's scroll position.
    if (!dc->IsPrinting()) {
        const CPoint pos = GetDeviceScrollPosition();
        dc->SetViewportOrg(-pos.x, -pos.y);
    }
    CView::OnPrepareDC(dc, info);
}

void CScrollView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    UpdateBars();
}

void CScrollView::OnScroll(int bar, UINT code)
{
    SCROLLINFO info;
    GetScrollInfo(bar, &info, SIF_ALL);
    const int line = bar == SB_HORZ ? m_lineDev.cx : m_lineDev.cy;
    const int page = bar == SB_HORZ ? m_pageDev.cx : m_pageDev.cy;
    int pos = info.nPos;
    switch (code) {
    case SB_LINEUP:
        pos -= line;
        break;
    case SB_LINEDOWN:
        pos += line;
        break;
    case SB_PAGEUP:
        pos -= std::max(page, 1);
        break;
    case SB_PAGEDOWN:
        pos += std::max(page, 1);
        break;
    case SB_TOP:
        pos = 0;
        break;
    case SB_BOTTOM:
        // This lies past the last position; ScrollToDevicePosition limits it.
        pos = info.nMax;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        pos = info.nTrackPos;
        break;
    default:
        return;
    }
    CPoint target = GetDeviceScrollPosition();
    (bar == SB_HORZ ? target.x : target.y) = pos;
    ScrollToDevicePosition(target);
}

void CScrollView::OnHScroll(UINT code, UINT, CScrollBar* bar)
{
    if (bar)
        return; // a scroll-bar control of the view's own
    OnScroll(SB_HORZ, code);
}

void CScrollView::OnVScroll(UINT code, UINT, CScrollBar* bar)
{
    if (bar)
        return;
    OnScroll(SB_VERT, code);
}

bool CScrollView::OnMouseWheel(UINT, short delta, CPoint)
{
    if (m_totalDev.cy <= GetClientRect().Height())
        return false;
    // Three lines a notch, as the desktop's default.
    CPoint target = GetDeviceScrollPosition();
    // Multiplying first keeps part notches: with lines of 10 pixels a delta of 120 moves 30 and
    // one of 40 moves 10. A positive delta goes towards the top.
    target.y -= delta * 3 * m_lineDev.cy / WHEEL_DELTA;
    ScrollToDevicePosition(target);
    return true;
}
