/*
 * Binds a drawing context to the painter of the window's paint in progress or, when there is none,
 * attaches it for measuring alone. The paint and client contexts share one helper, which saves the
 * painter's state; their destructors restore it, so contexts on the same painter must end in the
 * reverse order of their creation. The whole-window context takes the measuring route in every
 * case.
 */
#include "platform/window/PaintDC.h"

#include "platform/draw/DCInternal.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/window/Wnd.h"
#include "platform/window/WndInternal.h"

namespace {

// Windows are drawn at the platform's fixed 96 dots per inch.
constexpr int kWindowDpi = 96;

// A non-null result means one save is pending on the painter, which the caller must match with one
// restore. On null, rcPaint is left as it was.
QPainter* AttachToPaint(CDC& dc, CWnd* wnd, CRect* rcPaint)
{
    PaintContext* pc = wnd ? CurrentPaintContext(wnd) : nullptr;
    QPainter* painter = pc ? pc->Painter() : nullptr;
    const CRect client = wnd ? wnd->GetClientRect() : CRect();
    if (!painter) {
        AttachMeasureOnly(dc, client.Width(), client.Height(), kWindowDpi);
        return nullptr;
    }
    // Each context leaves the painter as it found it for the next one.
    painter->save();
    const QRegion clip(pc->rcPaint.left, pc->rcPaint.top, pc->rcPaint.Width(), pc->rcPaint.Height());
    AttachPainter(dc, painter, client.Width(), client.Height(), kWindowDpi, &clip);
    if (rcPaint)
        *rcPaint = pc->rcPaint;
    return painter;
}

} // namespace

CPaintDC::CPaintDC(CWnd* wnd)
{
    m_painter = AttachToPaint(*this, wnd, &m_ps.rcPaint);
    m_ps.fErase = false;
}

CPaintDC::~CPaintDC()
{
    if (m_painter)
        m_painter->restore();
}

CClientDC::CClientDC(CWnd* wnd)
{
    m_painter = AttachToPaint(*this, wnd, nullptr);
}

CClientDC::~CClientDC()
{
    if (m_painter)
        m_painter->restore();
}

CWindowDC::CWindowDC(CWnd* wnd)
{
    if (!wnd) {
        AttachMeasureOnly(*this, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), kWindowDpi);
        return;
    }
    const CRect r = wnd->GetWindowRect();
    AttachMeasureOnly(*this, r.Width(), r.Height(), kWindowDpi);
}
