/*
 * Shows a report in the frame's upper pane, under a caption borrowed from the forms toolbar, and
 * prints reports. ShowReportView leaves the report number in a global, has the pane replaced, and
 * the new view picks the number up in OnCreate. OnInitialUpdate then builds the page text and
 * loads it into the child page window. Clicked links come back as messages and either sort the
 * page again or go to the link dispatcher. PrintReport uses the view on screen if it shows that
 * report, else a hidden page window.
 */
#include "print/ReportView.h"

#include "core/ModuleManager.h"
#include "forms/FormsTreeView.h"
#include "forms/FormsView.h"
#include "forms/PopupCalendar.h"
#include "html/LinkDispatcher.h"
#include "platform/draw/DC.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/RuntimeClass.h"
#include "platform/framework/SplitterWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Text.h"
#include "print/PrintEntryPoints.h"
#include "print/ReportPages.h"
#include "ui/AppServices.h"
#include "ui/CaptionLabel.h"
#include "ui/DIBImage.h"
#include "ui/FormsToolBar.h"
#include "ui/Messages.h"

#include <cstdlib>
#include <memory>

namespace {

// The report the next view shows, and the caption the forms toolbar had before a
// report took it over.
int g_currentReport = 0;
std::string g_savedCaption;

// The reports printed on landscape pages; the others print upright.
bool PrintsAcross(int report)
{
    return report == 1 || report == 2 || report == 6 || report == 7;
}

const CDIBImage* Background()
{
    // Loaded once, at first use. A failed load leaves null for the rest of the run and is not
    // tried again.
    static std::unique_ptr<CDIBImage> image = [] {
        auto made = std::make_unique<CDIBImage>();
        if (!made->LoadFromResource(ResourceId("IDB_LTGRAY")))
            made.reset();
        return made;
    }();
    return image.get();
}

} // namespace

CReportView::CReportView() : CFormView(IDD)
{
    MapCommand(ID_REPORT_PRINT, [this] { Print(); });
    MapCommand(ID_REPORT_FORMS, [] { AppServices().ShowForms(); });
    // Esc in the form view goes back.
    MapCommand(IDCANCEL, [] { AppServices().GoBack(); });
    MapCommand(173, [] {});
}

CReportView::~CReportView() = default;

int CReportView::OnCreate(CREATESTRUCT* cs)
{
    if (CFormView::OnCreate(cs) == -1)
        return -1;
    // The view is made from its runtime class, which takes no arguments, so the number comes
    // through the global. The view keeps its own copy, because the global changes with the next
    // report.
    m_reportNumber = g_currentReport;
    if (!m_pageView.Create(CRect(), this, kPageViewId))
        return -1;
    m_pageView.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    m_pageView.SetBackgroundColor(CHTMLWnd::kWhite);
    return 0;
}

void CReportView::OnDestroy()
{
    // Gives the toolbar back the caption saved by ShowReportView. The toolbar or its label window
    // may be missing, so both are tested.
    if (CFormsToolBar* bar = AppServices().GetFormsToolBar()) {
        CCaptionLabel& caption = bar->GetTitle();
        if (caption.GetSafeHwnd()) {
            caption.SetWindowText(g_savedCaption);
            caption.SizeToText();
        }
    }
    CFormView::OnDestroy();
}

void CReportView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(UWM_EXPLORERSTATE, 0, reinterpret_cast<LPARAM>("REPORT_VIEW"));
    // Column 2 is the starting sort order; module index 0 has no effect on a summary.
    Show(BuildReportPage(&theModuleManager, m_reportNumber, 0, 2));
}

void CReportView::Show(std::string text)
{
    m_pageText = std::move(text);
    m_pageView.LoadHTML(m_pageText);
}

void CReportView::OnUpdate(CView*, LPARAM hint, void*)
{
    CWnd* windowView = AppServices().GetLowerPane();
    if (!windowView)
        return;
    // Both hints first make the lower pane visible, then choose what it shows: 1 the history, 128
    // the site map.
    if (hint == 1) {
        windowView->SendMessage(UWM_SHOWWINDOWVIEW, SW_SHOW);
        windowView->SendMessage(UWM_SHOWHISTORY, SW_SHOW);
    } else if (hint == 128) {
        windowView->SendMessage(UWM_SHOWWINDOWVIEW, SW_SHOW);
        windowView->SendMessage(UWM_SHOWSITEMAP, SW_SHOW);
    }
}

void CReportView::OnSize(UINT type, int cx, int cy)
{
    CFormView::OnSize(type, cx, cy);
    // Skipped while there is no page window. Otherwise a margin of 10 stays on each side, and max
    // stops negative sizes: a client area of 400 by 15 gives a page of 380 by 0.
    if (m_pageView.GetSafeHwnd())
        m_pageView.SetWindowPos(nullptr, 10, 10, std::max(0, cx - 20), std::max(0, cy - 20),
                                SWP_NOACTIVATE | SWP_NOZORDER);
}

bool CReportView::OnEraseBkgnd(CDC* dc)
{
    const CDIBImage* image = Background();
    if (!image)
        return true;
    // Saved because the clipping set below would otherwise stay on the caller's context.
    const int saved = dc->SaveDC();
    if (m_pageView.GetSafeHwnd()) {
        CRect rect = m_pageView.GetWindowRect();
        ScreenToClient(&rect);
        // Keeps the tiles off the page window, which paints itself; painting beneath it would
        // flicker.
        dc->ExcludeClipRect(rect);
    }
    const_cast<CDIBImage*>(image)->Tile(dc, GetClientRect());
    dc->RestoreDC(saved);
    return true;
}

bool CReportView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // One wheel message scrolls one line, however large zDelta is: 120 scrolls up, -120 down, and
    // 0 counts as down.
    m_pageView.SendMessage(WM_VSCROLL, zDelta <= 0 ? SB_LINEDOWN : SB_LINEUP, 0);
    return true;
}

void CReportView::Sort(int column)
{
    Show(BuildSortedReportPage(&theModuleManager, m_reportNumber, column));
}

void CReportView::Print()
{
    // The footer mode must be set before PrintHTMLPage gets the window. It stays set on the window
    // afterwards; reports not in this list keep the mode the window already has.
    if (m_reportNumber == 1 || m_reportNumber == 2 || m_reportNumber == 3 || m_reportNumber == 4 ||
        m_reportNumber == 7 || m_reportNumber == 16 || m_reportNumber == 17)
        m_pageView.m_nFooterMode = 2;
    PrintHTMLPage(&m_pageView, TRUE, PrintsAcross(m_reportNumber) ? TRUE : FALSE, nullptr);
}

LRESULT CReportView::OnLinkClicked(const char* href)
{
    // Copied before anything else, because following the link or sorting can replace the page that
    // the href came from.
    const std::string link = href ? href : "";
    // The upper-cased copy serves the search alone; FollowLink gets the link as written.
    const size_t at = MakeUpper(link).find("SORT:");
    if (at == std::string::npos) {
        FollowLink(link, nullptr, nullptr);
        return 0;
    }
    Sort(std::atoi(link.c_str() + 5));
    return 0;
}

LRESULT CReportView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UWM_COMMITFIELD:
        return 1;
    case UWM_LINKCLICKED:
        return OnLinkClicked(reinterpret_cast<const char*>(wParam));
    case WM_NEXTDLGCTL: {
        // A nonzero low word means that wParam is the handle of the window to focus, not a
        // direction, so the base class handles it.
        if (LOWORD(lParam) != 0)
            break;
        // Tab past the page's last link (Shift+Tab before its first) goes on to the bar's
        // Print and Close, which are the frame's, not this view's; from there it comes
        // back to the page's first link (its last with Shift+Tab).
        const bool previous = wParam != 0;
        // The focus is outside this view, so Tab is coming back from the bar into the page.
        if (!IsChild(GetFocus())) {
            m_pageView.SetFocus();
            if (previous)
                m_pageView.SendMessage(UWM_NEXTFIELD, 1, 0);
            return 0;
        }
        CFormsToolBar* bar = AppServices().GetFormsToolBar();
        CDIBButton* button = bar && bar->IsWindowVisible() ? bar->EdgeButton(previous) : nullptr;
        // With no visible bar or no button to go to, the base class moves the focus.
        if (!button)
            break;
        button->SetFocus();
        return 0;
    }
    default:
        break;
    }
    return CFormView::WindowProc(message, wParam, lParam);
}

void ShowReportView(int report, BOOL fromHistory)
{
    CAppServices& app = AppServices();
    CFrameWnd* frame = app.GetMainFrame();
    CSplitterWnd* splitter = app.GetSplitter();
    if (!frame || !splitter)
        return;
    if (ThePopupCalendar().IsOpen())
        ThePopupCalendar().Close();
    // The command switches the bar over, so it is sent just when the bar is visible; otherwise it
    // would bring the bar up.
    if (app.IsStatusBarVisible())
        frame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
    // The same report is already on screen: leaving here keeps its sorting and adds no second
    // history entry.
    if (auto* shown = dynamic_cast<CReportView*>(app.GetUpperPane()); shown && shown->GetReportNumber() == report)
        return;
    // Must be set before the pane is replaced, since the new view's OnCreate reads it.
    g_currentReport = report;
    // A forms view or the forms tree may not stay active while its pane goes.
    CView* active = frame->GetActiveView();
    if (dynamic_cast<CFormsView*>(active) || dynamic_cast<CFormsTreeView*>(active))
        if (auto* lower = dynamic_cast<CView*>(app.GetLowerPane()))
            frame->SetActiveView(lower);
    const CRect rect = frame->GetClientRect();
    CView* made = app.ReplaceUpperPane(RuntimeClass<CReportView>(), rect.Size());
    if (CWnd* windowView = app.GetLowerPane()) {
        windowView->SendMessage(UWM_LAYOUTPANES, 0);
        app.ReleaseWindowViewForm();
    }
    auto* view = dynamic_cast<CReportView*>(made);
    // Done before the test of view, so the application drops its forms view even when no report
    // view was made.
    app.SetCurrentFormsView(nullptr);
    if (!view)
        return;
    frame->SetActiveView(view);
    view->OnInitialUpdate();
    // Gives the upper row the frame's whole client height, measured before the panes were changed.
    splitter->SetRowInfo(0, rect.Height(), 0);
    splitter->RecalcLayout();
    CCaptionLabel& caption = app.GetFormsToolBar()->GetTitle();
    if (caption.GetSafeHwnd()) {
        // Must come after the pane swap: a report view destroyed there first puts the earlier
        // caption back. Read sooner, the old report's title would be saved and later restored as
        // the forms caption.
        g_savedCaption = caption.GetWindowText();
        caption.SetWindowText(ReportTitle(report));
        caption.SizeToText();
    }
    app.ShowFormsToolBar(SW_SHOW);
    frame->RecalcLayout();
    view->Invalidate(TRUE);
    view->UpdateWindow();
    // A report opened from the history is already listed there, so it is not added again.
    if (!fromHistory)
        app.AddReportToHistory(report, ReportTitle(report));
}

void PrintReport(int report)
{
    CWnd* main = AfxGetMainWnd();
    // Printing the view on screen keeps the sorting the user chose; the hidden page below is built
    // in the starting order, column 2.
    if (auto* shown = dynamic_cast<CReportView*>(AppServices().GetUpperPane());
        shown && shown->GetReportNumber() == report) {
        shown->Print();
        return;
    }
    // A page window of its own, hidden, for a report not on screen.
    CHTMLWnd page;
    if (!page.Create(CRect(0, 0, 800, 600), main, CReportView::kPageViewId))
        return;
    page.ShowWindow(SW_HIDE);
    // The text must be loaded and the footer mode set before PrintHTMLPage is called. A failed
    // Create has already returned above without a message.
    page.LoadHTML(BuildReportPage(&theModuleManager, report, 0, 2));
    if (report == 1 || report == 2 || report == 7 || report == 16 || report == 17)
        page.m_nFooterMode = 2;
    PrintHTMLPage(&page, TRUE, PrintsAcross(report) ? TRUE : FALSE, nullptr);
    // The window is destroyed here, while the page object still exists, and not left to the end of
    // its scope.
    page.DestroyWindow();
}
