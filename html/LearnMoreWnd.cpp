#include "html/LearnMoreWnd.h"

#include "core/HostShell.h"
#include "html/PageViewSeams.h"
#include "platform/draw/DC.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/system/Text.h"
#include "platform/window/Cursor.h"
#include "ui/Messages.h"

namespace {

// The rectangle the pop-up stays inside: the main window's, else the screen's.
CRect MainWindowRect()
{
    if (CWnd* main = CWnd::FromHandle(HostShell().GetMainWindow()))
        return main->GetWindowRect();
    return CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

} // namespace

bool CLearnMoreWnd::IsLearnMoreLink(const std::string& text)
{
    return MakeUpper(text).find("LEARN MORE/") != std::string::npos;
}

BOOL CLearnMoreWnd::CreateAt(int x, int y, CWnd* parent)
{
    CPoint corner(x, y);
    if (parent)
        parent->ClientToScreen(&corner);
    const char* cls = AfxRegisterWndClass(0, LoadStandardCursor(IDC_ARROW));
    const CRect rect(corner.x, corner.y, corner.x + kInitialWidth, corner.y + kInitialHeight);
    return CreateEx(0, cls, "", WS_POPUP | WS_BORDER, rect, parent, 0) ? TRUE : FALSE;
}

int CLearnMoreWnd::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    if (!m_closeButton.Create(0, 0, this, ID_POPUP_CLOSE, "IDB_XCLOSE_LEARNMORE", kRowNormal | kRowPressed, 1))
        return -1;
    const CRect client = GetClientRect();
    const CRect button = m_closeButton.GetWindowRect();
    m_closeButton.SetWindowPos(nullptr, client.right - button.Width(), 0, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_closeButton.ShowWindow(SW_SHOW);
    if (!m_page.Create(CRect(client.left, button.Height(), client.right, client.bottom), this, CHTMLWnd::kPopupPageId))
        return -1;
    return 0;
}

void CLearnMoreWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (!m_closeButton.GetSafeHwnd() || !m_page.GetSafeHwnd())
        return;
    const CRect button = m_closeButton.GetWindowRect();
    m_closeButton.SetWindowPos(nullptr, cx - button.Width(), 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_page.MoveWindow(0, button.Height(), cx, cy - button.Height());
}

bool CLearnMoreWnd::OnEraseBkgnd(CDC* dc)
{
    // The page and the button cover the rest.
    dc->FillSolidRect(GetClientRect(), CHTMLWnd::kLightBlue);
    return true;
}

void CLearnMoreWnd::OnActivate(UINT state, CWnd* other, bool minimized)
{
    CWnd::OnActivate(state, other, minimized);
    if (state == WA_INACTIVE) {
        // Losing the activation closes it, except while it resizes itself.
        if (!m_bBusy)
            PostMessage(WM_CLOSE);
    } else if (m_page.GetSafeHwnd()) {
        m_page.SetFocus();
    }
}

void CLearnMoreWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_ESCAPE) {
        SendMessage(WM_CLOSE);
        return;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

bool CLearnMoreWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == ID_POPUP_CLOSE) {
        SendMessage(WM_CLOSE);
        return true;
    }
    return CWnd::OnCommand(wParam, lParam);
}

LRESULT CLearnMoreWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UWM_LINKCLICKED) {
        OnLinkClicked(wParam ? reinterpret_cast<const char*>(wParam) : "");
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CLearnMoreWnd::OnLinkClicked(const std::string& text)
{
    // Anchors, "string:" links and further learn-more pages stay in the pop-up; anything
    // else closes it and goes to the program. The link keeps its own letters: web
    // addresses and shown strings are not upper-cased.
    if (text.find('/') == std::string::npos || IsLearnMoreLink(text)) {
        FollowPageLink(text, &m_page);
        FitToContent();
        return;
    }
    SendMessage(WM_CLOSE);
    FollowPageLink(text, nullptr);
}

void CLearnMoreWnd::FitToContent()
{
    if (!GetSafeHwnd())
        return;
    const CRect m = MainWindowRect();
    m_bBusy = true;
    const bool wasVisible = (GetStyle() & WS_VISIBLE) != 0;
    ShowWindow(SW_HIDE);
    int width = kInitialWidth;
    int height = kInitialHeight;
    for (;;) {
        int x = m_rcAnchor.right;
        if (m_rcAnchor.right + width > m.right)
            x = m.left < m_rcAnchor.left - width ? m_rcAnchor.left - width : m.right - width;
        const int y = m_rcAnchor.top + height <= m.bottom ? m_rcAnchor.top : m.bottom - height;
        SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        if (!m_page.GetScrollInfo(SB_VERT, &info) || info.nMax <= 0)
            break; // the page fits
        width += kGrowth;
        height += kGrowth;
        if (width > kLargest || height > kLargest)
            break;
    }
    if (wasVisible)
        ShowWindow(SW_SHOWNA);
    m_bBusy = false;
}
