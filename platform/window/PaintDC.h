#pragma once
// The drawing contexts of a window. CPaintDC is made in OnPaint and draws the area that
// needs painting; CClientDC and CWindowDC made outside painting measure with the
// window's resolution and draw nothing (the toolkit paints only when it asks a window
// to paint: invalidate the window and draw in OnPaint). Made inside the window's own
// OnPaint, a CClientDC draws like the paint context.

#include "platform/draw/DC.h"

class CWnd;

// The platform's PAINTSTRUCT: what BeginPaint reports.
struct PAINTSTRUCT
{
    bool fErase = false;
    CRect rcPaint; // the area to paint, in client coordinates
};

class CPaintDC : public CDC
{
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps;

private:
    class QPainter* m_painter = nullptr;
};

class CClientDC : public CDC
{
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

private:
    class QPainter* m_painter = nullptr;
};

class CWindowDC : public CDC
{
public:
    // The whole window; null: the screen.
    explicit CWindowDC(CWnd* wnd);
};
