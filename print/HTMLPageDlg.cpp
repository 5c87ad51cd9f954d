/*
 * Shows one numbered report page, or a calculator's schedule, in a modal dialog that can print it.
 * The two run functions at the end fill the dialog's public fields before the modal loop starts,
 * because the window setup reads them to choose and load the text. After that, a clicked link
 * comes in as a window message and either reloads the page in another sort order or is stored and
 * ends the dialog. A stored link is followed only once the modal loop has returned.
 */
#include "print/HTMLPageDlg.h"

#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "html/LinkDispatcher.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Text.h"
#include "platform/window/Cursor.h"
#include "print/PaymentSchedule.h"
#include "print/PrintEntryPoints.h"
#include "print/ReportPages.h"
#include "ui/Messages.h"

#include <cstdlib>

namespace {

constexpr int kGap = 10;
constexpr int kPointSize = 8;

// The page 1 summary and the future years' summary as one page: the first page's body
// and then the second's, inside one document.
std::string JoinedDepreciationPage(BYTE moduleIndex, int sortColumn)
{
    const std::string current = BuildReportPage(&theModuleManager, 1, moduleIndex, sortColumn);
    const std::string future = BuildReportPage(&theModuleManager, 2, moduleIndex, sortColumn);
    // The upper-case copies serve only to find the tags in any case. Their offsets are then used
    // on the original texts, which relies on MakeUpper keeping the length.
    const size_t bodyEnd = MakeUpper(current).rfind("</BODY>");
    const std::string upperFuture = MakeUpper(future);
    size_t bodyStart = upperFuture.find("<BODY");
    // The opening tag may carry attributes, so the body starts after its closing bracket, not
    // right after the tag's name.
    if (bodyStart != std::string::npos)
        bodyStart = upperFuture.find('>', bodyStart);
    if (bodyEnd == std::string::npos || bodyStart == std::string::npos)
        return current + future;
    // The first page loses its closing tags and the second its head, so the closing tags of the
    // second page end the joined document.
    return current.substr(0, bodyEnd) + future.substr(bodyStart + 1);
}

} // namespace

CHTMLPageDlg::CHTMLPageDlg(CWnd* parent) : CDialog(IDD, parent) {}

std::string CHTMLPageDlg::TitleOf(const std::string& text)
{
    const std::string upper = MakeUpper(text);
    const size_t tag = upper.find("<TITLE");
    if (tag == std::string::npos)
        return {};
    const size_t start = upper.find('>', tag);
    if (start == std::string::npos)
        return {};
    // For "<title>Loan</title>" start is 6 and end is 11, so four characters from offset 7 are
    // returned. An unclosed title runs to the end of the text.
    const size_t end = upper.find('<', start + 1);
    return text.substr(start + 1, (end == std::string::npos ? text.size() : end) - start - 1);
}

std::string CHTMLPageDlg::PageText(int page, BYTE moduleIndex, int sortColumn)
{
    if (page == kJoinedDepreciationPage)
        return JoinedDepreciationPage(moduleIndex, sortColumn);
    return BuildReportPage(&theModuleManager, page, moduleIndex, sortColumn);
}

bool CHTMLPageDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Four fifths of the main window's width, as high as 0.64 of that width but at most
    // nine tenths of the main window's height.
    CWnd* main = AfxGetMainWnd();
    // The screen's size stands in when there is no main window to measure.
    CSize reference(GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN));
    if (main && main->GetSafeHwnd())
        reference = main->GetWindowRect().Size();
    // A main window of 1000 by 800 gives 800 by 640; one of 1000 by 600 gives 800 by 540, where
    // the height limit applies.
    const float width = 0.8f * static_cast<float>(reference.cx);
    const float height = std::min(0.8f * width, 0.9f * static_cast<float>(reference.cy));
    SetWindowPos(nullptr, 0, 0, static_cast<int>(width), static_cast<int>(height),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();

    m_background.LoadFromResource("IDB_LTGRAY");
    // The buttons carry the IDs of OK and Cancel, so Print arrives in OnOK and Close takes the
    // dialog's normal cancel path. Positions and the page's size are placeholders until Layout
    // runs.
    if (!CreateCaptionButton(m_print, 0, 0, this, IDOK, "IDB_SLDKBTN", "Print", kPointSize) ||
        !CreateCaptionButton(m_close, 0, 0, this, IDCANCEL, "IDB_SLDKBTN", "Close", kPointSize) ||
        !m_page.Create(CRect(0, 0, 10, 10), this, kPageViewId)) {
        EndDialog(0);
        return false;
    }
    m_page.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    m_page.SetFormContext(m_locator);
    // An earlier size message found no children to place, so the first arrangement has to be made
    // here.
    const CRect client = GetClientRect();
    Layout(client.Width(), client.Height());

    // These pages are built for a module, so the dialog ends at once when the locator names none
    // that is loaded.
    if ((m_nPage == 30 || m_nPage == 31) && !theModuleManager.GetModule(m_locator.moduleIndex)) {
        EndDialog(0);
        return false;
    }
    if (m_nPage == kPaymentSchedulePage || m_nPage == kDepositSchedulePage) {
        BuildScheduleHtml();
    } else {
        // The page opens sorted by column 2; a sort link can change that later.
        const std::string text = PageText(m_nPage, m_locator.moduleIndex, 2);
        SetWindowText(TitleOf(text));
        m_page.LoadHTML(text, FALSE);
    }
    m_page.SetBackgroundColor(CHTMLWnd::kWhite);
    m_print.SetFocus();
    // False tells Windows that the focus has already been set; true would let it choose the
    // control itself.
    return false;
}

void CHTMLPageDlg::BuildScheduleHtml()
{
    if (!m_schedule)
        return;
    BeginWaitCursor();
    m_page.LoadHTML(BuildScheduleText(*m_schedule, m_nPage), FALSE);
    SetWindowText(ScheduleTitle(*m_schedule, m_nPage));
    EndWaitCursor();
}

void CHTMLPageDlg::Layout(int cx, int cy)
{
    if (!m_print.GetSafeHwnd() || !m_close.GetSafeHwnd() || !m_page.GetSafeHwnd())
        return;
    const CSize print = m_print.GetWindowRect().Size();
    const CSize close = m_close.GetWindowRect().Size();
    const int total = print.cx + close.cx + kGap;
    // The extra 100 between the buttons is balanced by moving the pair 50 to the left. With a
    // width of 800 and buttons 80 wide, Print spans 265 to 345 and Close 455 to 535, still centred
    // on 400.
    const int x = cx / 2 - total / 2 - 50;
    const int y = cy - print.cy - 5;
    m_print.MoveWindow(CRect(CPoint(x, y), print));
    m_close.MoveWindow(CRect(CPoint(x + print.cx + kGap + 100, y), close));
    // The page ends 5 above the buttons: with a height of 600 and buttons 25 high, y is 570 and
    // the page runs from 15 to 565.
    m_page.MoveWindow(CRect(CPoint(kGap, 15), CSize(cx - 2 * kGap, y - 20)));
}

void CHTMLPageDlg::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // Minimizing and repeats of the last size are ignored, so they cause no new layout or repaint.
    if ((type != SIZE_RESTORED && type != SIZE_MAXIMIZED) || CSize(cx, cy) == m_lastSize)
        return;
    m_lastSize = CSize(cx, cy);
    Layout(cx, cy);
    Invalidate();
}

bool CHTMLPageDlg::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // Each wheel message scrolls one line, however large its delta is.
    if (m_page.GetSafeHwnd())
        m_page.SendMessage(WM_VSCROLL, zDelta <= 0 ? SB_LINEDOWN : SB_LINEUP);
    return true;
}

bool CHTMLPageDlg::OnEraseBkgnd(CDC* dc)
{
    if (!dc)
        return false;
    if (m_background.IsLoaded())
        m_background.Tile(dc, GetClientRect());
    return true;
}

void CHTMLPageDlg::OnOK()
{
    // The footer mode belongs to the page window and has to be set before that window is handed to
    // the printing call.
    if (m_nPage == 22 || m_nPage == 28 || m_nPage == 30 || m_nPage == 31)
        m_page.m_nFooterMode = 2;
    PrintHTMLPage(&m_page, FALSE, FALSE, nullptr);
}

void CHTMLPageDlg::OnLinkClicked(const std::string& link)
{
    const std::string upper = MakeUpper(link);
    const size_t sort = upper.find("SORT:");
    // An empty link also ends up here: it closes the dialog, and the run functions then find
    // nothing to follow.
    if (sort == std::string::npos) {
        m_linkAfterClose = link;
        EndDialog(IDCANCEL);
        return;
    }
    // For "Sort:3" the text after the first five characters is "3", so the column is 3. Without
    // digits there, atoi gives 0.
    const int column = std::atoi(link.c_str() + std::min<size_t>(5, link.size()));
    // The joined page has to be rebuilt from both of its parts, so it does not go through the
    // sorted page builder.
    m_page.LoadHTML(m_nPage == kJoinedDepreciationPage ? JoinedDepreciationPage(m_locator.moduleIndex, column)
                                                       : BuildSortedReportPage(&theModuleManager, m_nPage, column),
                    FALSE);
}

LRESULT CHTMLPageDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UWM_LINKCLICKED) {
        // A copy: the page that holds the text is replaced while it is followed.
        OnLinkClicked(wParam ? reinterpret_cast<const char*>(wParam) : "");
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

bool CHTMLPageDlg::PreTranslateMessage(MSG* msg)
{
    // The keyboard stands on Print or Close (or a link of the page), none of which takes
    // these keys: they scroll the page, as the wheel does wherever the pointer is, so that
    // a long schedule can be read to its end without the mouse.
    if (msg->message == WM_KEYDOWN && m_page.GetSafeHwnd() && GetKeyState(VK_MENU) >= 0) {
        // Minus one marks a key that does not scroll; the scroll codes are all zero or more. With
        // Alt held down, GetKeyState is negative and the key is left to the base class.
        int code = -1;
        switch (msg->wParam) {
        case VK_PRIOR:
            code = SB_PAGEUP;
            break;
        case VK_NEXT:
            code = SB_PAGEDOWN;
            break;
        case VK_HOME:
            code = SB_TOP;
            break;
        case VK_END:
            code = SB_BOTTOM;
            break;
        default:
            break;
        }
        if (code >= 0) {
            // Returning true marks the key as handled, so the focused control does not get it as
            // well.
            m_page.SendMessage(WM_VSCROLL, static_cast<WPARAM>(code));
            return true;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

void RunHtmlPageDialog(int page, const FormLocator& locator)
{
    CHTMLPageDlg dialog;
    dialog.m_nPage = page;
    dialog.m_locator = locator;
    dialog.DoModal();
    // The dialog object still exists here although its modal loop has ended, so the stored link
    // can be read from it.
    if (!dialog.m_linkAfterClose.empty())
        FollowLink(dialog.m_linkAfterClose, nullptr, nullptr);
}

void RunScheduleDialog(const CalculatorRecord& record, int page)
{
    CHTMLPageDlg dialog;
    dialog.m_nPage = page;
    // The record is copied into the dialog, which then no longer depends on the caller's object.
    dialog.m_schedule = record;
    dialog.DoModal();
    if (!dialog.m_linkAfterClose.empty())
        FollowLink(dialog.m_linkAfterClose, nullptr, nullptr);
}
