#include "ui/HintWnd.h"

#include "platform/draw/MeasureDC.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/window/Cursor.h"
#include "platform/window/PaintDC.h"

namespace {

// Room between the border and the text.
constexpr int kPadding = 2;

} // namespace

BOOL CHintWnd::Create(const CRect& rect, CWnd* parent, UINT id)
{
    const char* cls = AfxRegisterWndClass(0, LoadStandardCursor(IDC_ARROW), GetSysColor(COLOR_INFOBK));
    return CWnd::Create(cls, "", WS_CHILD | WS_DISABLED | WS_BORDER, rect, parent, id) ? TRUE : FALSE;
}

void CHintWnd::SetText(const std::string& text)
{
    CScreenDC dc;
    dc.SelectObject(GetStockFont(ANSI_VAR_FONT));
    const CSize extent = dc.GetTextExtent(text);
    SetWindowText(text);
    CRect box(0, 0, extent.cx, extent.cy);
    CalcWindowRect(&box);
    box.InflateRect(kPadding, kPadding);
    SetWindowPos(nullptr, 0, 0, box.Width(), box.Height(), SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOZORDER);
}

void CHintWnd::Show(BOOL show)
{
    if (!show) {
        ShowWindow(SW_HIDE);
        return;
    }
    SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
    ShowWindow(SW_SHOWNOACTIVATE);
    RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void CHintWnd::OnPaint()
{
    CPaintDC dc(this);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
    dc.SetTextAlign(TA_LEFT);
    CFont* old = dc.SelectObject(GetStockFont(ANSI_VAR_FONT));
    dc.TextOut(kPadding, kPadding, GetWindowText());
    dc.SelectObject(old);
}
