// The interview view's layout and painting: the step tabs along the blue band, the
// search box at its right end, the help buttons, Continue and Back in the right column,
// the page's pictures at the left edge, the page view, and the page title above it.

#include "interview/TaxView.h"

#include "platform/draw/DC.h"
#include "platform/draw/GdiObjects.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/framework/SplitterWnd.h"

namespace {

// The gap between the right column's buttons: smaller on small screens.
int Gap(int width)
{
    return width <= 800 ? 2 : 5;
}

CRect ChildRect(const CWnd& parent, const CWnd& child)
{
    CRect rect = child.GetWindowRect();
    parent.ScreenToClient(&rect);
    return rect;
}

} // namespace

int CTaxView::FullScreenWidth() const
{
    return GetSystemMetrics(SM_CXFULLSCREEN);
}

// In a splitter the height of row 0 counts, once it has one; otherwise, and with any other parent,
// the client height is used.
int CTaxView::UpperRowHeight() const
{
    if (auto* splitter = dynamic_cast<CSplitterWnd*>(GetParent())) {
        int current = 0;
        int minimum = 0;
        splitter->GetRowInfo(0, current, minimum);
        if (current > 0)
            return current;
    }
    return GetClientRect().Height();
}

// Moves the buttons without resizing them. running is the bottom edge of what has been placed so
// far: from start 34 with gap 5 and buttons 20 high, the tops are 39 and 64 and running reaches
// 84. RecalcLayout needs this done first, because it takes the page's width from where Back lands.
void CTaxView::PlaceRightColumn(int right, int bottom, int start, bool wide)
{
    const int g = Gap(wide ? 801 : 800);
    int running = start;
    CDIBButton* last = nullptr;
    for (CDIBButton* button : {&m_btnInstructions, &m_btnExpertHelp}) {
        const CRect rect = button->GetWindowRect();
        button->SetWindowPos(nullptr, right - rect.Width() - 19, running + g, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        running += g + rect.Height();
        last = button;
    }
    if (wide && last)
        running += last->GetWindowRect().Height();
    const CRect next = m_btnContinue.GetWindowRect();
    m_btnContinue.SetWindowPos(nullptr, right - next.Width() - 5, running + g + next.Height(), 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER);
    const CRect back = m_btnBack.GetWindowRect();
    // Twice its own width puts Back to the left of Continue: with right at 800 and both 80 wide,
    // Continue starts at 715 and Back runs from 632 to 712.
    m_btnBack.SetWindowPos(nullptr, right - 2 * back.Width() - 8, running + g + back.Height(), 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER);
    if (!IsWindowViewCollapsed()) {
        m_btnWindowView.ShowWindow(SW_HIDE);
    } else {
        const CRect button = m_btnWindowView.GetWindowRect();
        m_btnWindowView.SetWindowPos(nullptr, right - button.Width() - 19, bottom - button.Height() - g, 0, 0,
                                     SWP_NOSIZE | SWP_NOZORDER);
    }
}

// Stacks the pictures downwards, 5 pixels apart; one that is not present takes no room. From 65, a
// picture 40 high ends at 105 and the next starts at 110. The rectangles are in view coordinates,
// without scrolling.
void CTaxView::PlaceDecorations(int firstTop)
{
    int top = firstTop;
    for (CDecorationImage& decoration : m_decorations) {
        if (!decoration.IsPresent())
            continue;
        decoration.m_rect = CRect(0, top, decoration.m_image.GetWidth(), top + decoration.m_image.GetHeight());
        top = decoration.m_rect.bottom + 5;
    }
}

void CTaxView::PlaceSearchEdit(int right)
{
    if (!m_searchEdit.GetSafeHwnd())
        return;
    const CRect edit = m_searchEdit.GetWindowRect();
    m_searchEdit.SetWindowPos(nullptr, right - edit.Width() - 5, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CTaxView::RecalcLayout()
{
    if (!GetSafeHwnd())
        return;
    const CRect client = GetClientRect();
    int x = 0;
    for (CDIBButton& tab : m_stepTabs) {
        const CRect rect = tab.GetWindowRect();
        tab.SetWindowPos(nullptr, x, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        x += rect.Width();
    }
    PlaceRightColumn(client.right, client.bottom, 34, FullScreenWidth() > 800);
    PlaceDecorations(65);
    PlaceSearchEdit(client.right);
    if (!m_pageView.GetSafeHwnd())
        return;
    const CRect back = ChildRect(*this, m_btnBack);
    const bool interview = m_nPageMode == kInterviewMode;
    const int left = interview ? 5 : 30;
    // Either mode ends the page 10 pixels left of Back: with Back at 632, 5 + 617 and 30 + 592
    // both give 622.
    const int width = back.left - (interview ? 15 : 40);
    // max keeps a small window from giving a negative size. The move itself does not repaint,
    // since both redraws follow.
    m_pageView.MoveWindow(left, 63, std::max(width, 0), std::max(UpperRowHeight() - 61, 0), false);
    m_pageView.RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CTaxView::OnSetFocus(CWnd* oldWnd)
{
    CFormView::OnSetFocus(oldWnd);
    if (m_pageView.GetSafeHwnd() && m_pageView.IsWindowVisible())
        m_pageView.SetFocus();
}

// Sizes can arrive before the buttons exist, hence the test on Continue. The placing from 0 and 5
// is provisional: once m_bLayoutReady is set, RecalcLayout runs straight after and places the same
// items from 34 and 65.
void CTaxView::OnSize(UINT type, int cx, int cy)
{
    CFormView::OnSize(type, cx, cy);
    if (!m_btnContinue.GetSafeHwnd())
        return;
    PlaceRightColumn(cx, cy, 0, cx > 800);
    PlaceDecorations(5);
    PlaceSearchEdit(cx);
    if (m_bLayoutReady) {
        RecalcLayout();
        m_bFirstSize = 0;
    }
}

// Converts the pictures' view coordinates into those of the window being painted, then takes off
// the page's scroll position. A picture at (0, 65), with the page at (5, 63) and scrolled down 20,
// is drawn in the page at (-5, -18). A null page, or the view itself, skips the first step.
void CTaxView::PaintBackgroundFor(CDC* dc, CHTMLWnd* page)
{
    CPoint offset(0, 0);
    if (page && page != static_cast<CWnd*>(this)) {
        // The pictures stand at the view's left edge beside the page and scroll with it.
        const CRect rect = ChildRect(*this, *page);
        offset = rect.TopLeft();
    }
    if (m_pageView.GetSafeHwnd()) {
        offset.x += m_pageView.GetScrollPos(SB_HORZ);
        offset.y += m_pageView.GetScrollPos(SB_VERT);
    }
    for (CDecorationImage& decoration : m_decorations)
        if (decoration.IsPresent())
            decoration.m_image.Draw(dc, decoration.m_rect.left - offset.x, decoration.m_rect.top - offset.y);
}

void CTaxView::InvalidateDecorations()
{
    for (const CDecorationImage& decoration : m_decorations)
        if (decoration.IsPresent())
            InvalidateRect(&decoration.m_rect, true);
    // The page's area is taken out of the view's update region again, so the view repaints only
    // what lies outside it.
    if (m_pageView.GetSafeHwnd()) {
        const CRect page = ChildRect(*this, m_pageView);
        ValidateRect(&page);
    }
}

// Draws the pictures, then tiles the background around them. Child windows, tabs and picture
// rectangles are cut out of the clip region before the tiling, which would otherwise paint over
// them; RestoreDC lifts that clipping afterwards.
bool CTaxView::OnEraseBkgnd(CDC* dc)
{
    PaintBackgroundFor(dc, nullptr);
    const int saved = dc->SaveDC();
    CWnd* children[] = {&m_btnInstructions, &m_btnExpertHelp, &m_btnBack, &m_btnContinue, &m_btnWindowView,
                        &m_pageView, &m_searchEdit, &m_searchList};
    for (CWnd* child : children)
        if (child->GetSafeHwnd() && child->IsWindowVisible())
            dc->ExcludeClipRect(ChildRect(*this, *child));
    for (CDIBButton& tab : m_stepTabs)
        if (tab.GetSafeHwnd() && tab.IsWindowVisible())
            dc->ExcludeClipRect(ChildRect(*this, tab));
    for (const CDecorationImage& decoration : m_decorations)
        if (decoration.IsPresent())
            dc->ExcludeClipRect(decoration.m_rect);
    const CRect client = GetClientRect();
    m_imgBackground.UsePalette(dc, TRUE);
    m_imgBackground.Tile(dc, CRect(0, kBandHeight, client.right, client.bottom), CPoint(0, kBandHeight));
    m_imgBackground.UsePalette(dc, FALSE);
    dc->RestoreDC(saved);
    return true;
}

void CTaxView::OnDraw(CDC* dc)
{
    const CRect client = GetClientRect();
    const bool pageShown = m_pageView.GetSafeHwnd() && m_pageView.IsWindowVisible();
    const CRect page = m_pageView.GetSafeHwnd() ? ChildRect(*this, m_pageView) : CRect();
    if (pageShown) {
        CFont font;
        if (!font.CreateFont(-19, 0, 0, 0, 500, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"))
            return;
        CFont* old = dc->SelectObject(&font);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(kBandColor);
        dc->TextOut(client.left + 14, page.top - 26, m_strPageTitle);
        // The old font must be back in the DC before the local font is destroyed, since a GDI
        // object should not be deleted while selected.
        dc->SelectObject(old);
        dc->FillSolidRect(CRect(client.left, client.top, client.right, client.top + kBandHeight), kBandColor);
        dc->FillSolidRect(CRect(client.left + 14, page.top - 1, page.right + 1, page.top), kLineColor);
        if (m_imgSearchLabel.IsLoaded() && m_searchEdit.GetSafeHwnd()) {
            const CRect edit = ChildRect(*this, m_searchEdit);
            m_imgSearchLabel.Draw(dc, edit.left - m_imgSearchLabel.GetWidth(), client.top + 10);
        }
        if (m_searchList.GetSafeHwnd() && m_searchEdit.GetSafeHwnd()) {
            const CRect edit = ChildRect(*this, m_searchEdit);
            const CRect list = ChildRect(*this, m_searchList);
            // The list is moved under the search box only when it is out of place, since moving a
            // window during painting can cause another paint.
            if (list.right != edit.right || list.top != edit.bottom)
                m_searchList.SetWindowPos(nullptr, edit.right - list.Width(), edit.bottom, 0, 0,
                                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    if (pageShown && m_btnContinue.GetSafeHwnd())
        dc->FillSolidRect(CRect(page.right + 1, client.top + 31, page.right + 2, page.bottom - 1), kLineColor);
}
