/*
 * Picks a spot for a small text box beside a field and runs the window that draws it. SetText
 * measures the text and sizes the window, Show changes only visibility and stacking, and OnPaint
 * draws the window text again from scratch. PlaceHintBeside moves nothing: it returns a corner for
 * a given size, so the text has to be set before the window's size is passed to it.
 */
#include "ui/HintWnd.h"

#include "platform/draw/MeasureDC.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/window/Cursor.h"
#include "platform/window/PaintDC.h"

#include <algorithm>
#include <iterator>

namespace {

// Room between the border and the text.
constexpr int kPadding = 2;

// Room between a field and a hint beside it.
constexpr int kGap = 2;

// Rectangles that merely share an edge have an empty intersection, so a hint may touch a control.
bool Covers(const CRect& place, const std::vector<CRect>& keepClear)
{
    for (const CRect& window : keepClear)
        if (!(place & window).IsRectEmpty())
            return true;
    return false;
}

bool Inside(const CRect& place, const CRect& area)
{
    return place.left >= area.left && place.top >= area.top && place.right <= area.right &&
           place.bottom <= area.bottom;
}

// Moved left by what passes the right edge, then right to the left edge.
int KeptInside(int left, int width, const CRect& area)
{
    if (left + width > area.right)
        left -= left + width - area.right;
    // In an area from 0 to 200, a hint 50 wide at 180 moves to 150; one 250 wide goes to -50, then
    // back to 0, and runs past the right edge.
    return std::max(left, area.left);
}

} // namespace

CPoint PlaceHintBeside(const CRect& field, CSize hint, const CRect& area, const std::vector<CRect>& controls,
                       const CRect& next)
{
    const int centred = KeptInside(field.left + (field.Width() - hint.cx) / 2, hint.cx, area);
    const CPoint places[] = {
        {centred, field.bottom},                  // under
        {field.right + kGap, field.top},          // to the right
        {centred, field.top - hint.cy},           // above
        {field.left - kGap - hint.cx, field.top}, // to the left
    };
    // To the left the hint would hide what the field is (its label): only where no other
    // place leaves the next field in sight.
    const size_t leftOfField = 3;
    for (const bool firstPass : {true, false}) {
        // The second pass gives up the other controls and guards only the next field; an empty one
        // rules out nothing.
        const std::vector<CRect> clear = firstPass ? controls : std::vector<CRect>{next};
        for (size_t i = 0; i < std::size(places); ++i) {
            const CRect place(places[i], CSize(hint.cx, hint.cy));
            if ((i != leftOfField || !firstPass) && Inside(place, area) && !Covers(place, clear))
                return places[i];
        }
    }
    CPoint at = places[0];
    if (at.y + hint.cy > area.bottom && area.Height() > 0)
        at.y = field.top - hint.cy;
    return at;
}

BOOL CHintWnd::Create(const CRect& rect, CWnd* parent, UINT id)
{
    const char* cls = AfxRegisterWndClass(0, LoadStandardCursor(IDC_ARROW), GetSysColor(COLOR_INFOBK));
    return CWnd::Create(cls, "", WS_CHILD | WS_DISABLED | WS_BORDER, rect, parent, id) ? TRUE : FALSE;
}

void CHintWnd::SetText(const std::string& text)
{
    CScreenDC dc;
    // The font must be the one OnPaint selects, or the box would not fit the text.
    dc.SelectObject(GetStockFont(ANSI_VAR_FONT));
    const CSize extent = dc.GetTextExtent(text);
    SetWindowText(text);
    CRect box(0, 0, extent.cx, extent.cy);
    CalcWindowRect(&box);
    // Only width and height are used below: with a one-pixel border, text of 100 by 13 gives 102
    // by 15, then 106 by 19.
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
    // SetText resizes without redrawing, so a hint already on screen needs this to show new text
    // and border.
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
