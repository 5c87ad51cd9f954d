#include "html/HTMLUrlWnd.h"

#include "html/HTMLAttribute.h"
#include "html/HTMLWnd.h"
#include "html/PageViewRules.h"
#include "platform/window/PaintDC.h"
#include "ui/Messages.h"

BOOL CHTMLUrlWnd::Create(CHTMLWnd* page, UINT id)
{
    // Shown, because only a shown window takes the focus, but above the page: the view
    // never scrolls above its top, so the window is never seen.
    return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, -400, 10, -390), page, id);
}

CHTMLWnd* CHTMLUrlWnd::Page() const
{
    return dynamic_cast<CHTMLWnd*>(GetParent());
}

CHTMLLink CHTMLUrlWnd::Link() const
{
    CHTMLLink link;
    link.Set(m_strUrl, "", m_nLinkIndex);
    return link;
}

void CHTMLUrlWnd::OnPaint()
{
    CPaintDC dc(this); // the page draws the link and its focus mark
}

bool CHTMLUrlWnd::OnEraseBkgnd(CDC* /*dc*/)
{
    return true;
}

void CHTMLUrlWnd::RedrawLink()
{
    CHTMLWnd* page = Page();
    if (!page)
        return;
    CClientDC dc(page);
    page->GetDocument().DrawLinkFocus(&dc, 0, 0, Link());
}

void CHTMLUrlWnd::OnSetFocus(CWnd* oldWnd)
{
    CWnd::OnSetFocus(oldWnd);
    CHTMLWnd* page = Page();
    if (!page)
        return;
    // Scrolling follows the focus only while it moves inside the page (Tab); a click or
    // the focus coming from outside leaves the page where it is (the page scrolls to the
    // link it hands the focus to when Tab enters it).
    if (oldWnd && oldWnd != page && page->IsChild(oldWnd))
        ScrollIntoPage();
    RedrawLink();
}

void CHTMLUrlWnd::ScrollIntoPage()
{
    CHTMLWnd* page = Page();
    if (!page)
        return;
    const CHTMLLink link = Link();
    int top = -1;
    int bottom = -1;
    {
        CClientDC dc(page);
        page->GetDocument().GetLinkExtent(&dc, &top, &bottom, link);
    }
    SCROLLINFO info;
    if (top >= 0 && page->GetScrollInfo(SB_VERT, &info) && info.nMax > 0) {
        CRect band = page->GetClientRect();
        band.OffsetRect(0, info.nPos - 4);
        const int target = ScrollIntoViewTarget(info, top, bottom, band.top, band.bottom);
        if (target != info.nPos) {
            page->ScrollVerticallyTo(target);
            page->UpdateWindow();
        }
    }
}

void CHTMLUrlWnd::OnKillFocus(CWnd* newWnd)
{
    CWnd::OnKillFocus(newWnd);
    RedrawLink();
}

void CHTMLUrlWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CHTMLWnd* page = Page();
    if (!page) {
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    switch (nChar) {
    case VK_TAB:
        page->SendMessage(UWM_NEXTFIELD, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, reinterpret_cast<LPARAM>(GetSafeHwnd()));
        return;
    case VK_RETURN:
    case VK_SPACE: {
        // The parent may load another page into this view, which retires this window:
        // the object stays alive until this message is done.
        const std::string url = m_strUrl;
        if (CWnd* parent = page->GetParent())
            parent->SendMessage(UWM_LINKCLICKED, reinterpret_cast<WPARAM>(url.c_str()), 0);
        return;
    }
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
        page->SendMessage(WM_KEYDOWN, nChar, 0);
        return;
    default:
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    }
}

UINT CHTMLUrlWnd::OnGetDlgCode()
{
    UINT code = CWnd::OnGetDlgCode();
    for (int key : {VK_RETURN, VK_TAB, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT}) {
        if (GetKeyState(key) < 0)
            code |= DLGC_WANTALLKEYS;
    }
    return code;
}
