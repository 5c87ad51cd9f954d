/*
 * Runs the view below the interview: one pane at a time (form, expert help, instructions, history
 * or site map) under a strip of buttons that choose the pane, page through help and zoom. Control
 * arrives as messages in WindowProc; UWM_SHOWWINDOWVIEW takes the widest path, setting the
 * splitter rows and then letting OnLayoutPanes clear the help trails and pick a pane. Other
 * messages store the page's form locator and help topics beforehand, and the help panes build
 * their first link from them. Each help pane keeps a back list whose last entry is the page on
 * show, and a forward list.
 */
#include "shell/WindowView.h"

#include "core/ExpertHelpPage.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "html/HelpArchive.h"
#include "html/LinkDispatcher.h"
#include "interview/TaxView.h"
#include "interview/engine/QuestionRecord.h"
#include "platform/draw/DC.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/framework/SplitterWnd.h"
#include "shell/MainFrame.h"
#include "shell/TaxApp.h"
#include "ui/Messages.h"
#include "ui/ViewTabKeys.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Its own shown state (the window view itself may be out of sight).
bool IsShown(const CWnd& wnd)
{
    // The handle is tested first, so a window not created yet counts as hidden.
    return wnd.GetSafeHwnd() && (wnd.GetStyle() & WS_VISIBLE) != 0;
}

bool Exists(const CWnd& wnd)
{
    return wnd.GetSafeHwnd() != nullptr;
}

bool IsUsable(const CWnd& button)
{
    // Only the enabled state counts here: a button that is hidden but enabled still makes its pane
    // a candidate in OnLayoutPanes.
    return Exists(button) && button.IsWindowEnabled();
}

std::string Upper(std::string text)
{
    // toupper is defined only for unsigned char values and EOF, so a negative char has to be cast
    // before the call.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The member pointer picks which topic the form manager writes, so the instructions and the expert
// help share one way of reading it.
std::string FormHelpTopicText(void (CFormManager::*get)(char*, WORD), CFormManager& forms, WORD form)
{
    char buffer[256] = {};
    (forms.*get)(buffer, form);
    // strnlen stops at 256 characters, so a topic that fills the buffer without a closing zero is
    // not read past its end.
    return std::string(buffer, strnlen(buffer, sizeof buffer));
}

} // namespace

CWindowView::CWindowView()
{
    MapCommands();
}

CWindowView::~CWindowView() = default;

void CWindowView::SetPageRecord(const std::string&, const QuestionRecord* record)
{
    // The page's topics are kept, not the record: the interview's history owns it and
    // may let it go while the pane still shows its help.
    m_strPageTaxTip = record ? record->m_strTaxTip : std::string();
    // A null record empties both the tip and the ids, which sends FirstExpertLink to the topic of
    // the focused form instead.
    m_astrPageHelpIds = record ? record->m_taxGuideHelpIds : std::vector<std::string>();
}

CDIBButton* CWindowView::GetButton(UINT id)
{
    CDIBButton* buttons[] = {&m_btnFormsExplorer, &m_btnHistory,  &m_btnExpertHelp, &m_btnFormHelp, &m_btnSiteMap,
                             &m_btnClose,         &m_btnZoomView, &m_btnPrevious,   &m_btnNext,     &m_btnContents,
                             &m_btnPrint,         &m_btnZoomIn,   &m_btnZoomOut};
    for (CDIBButton* button : buttons) {
        // A button without a window has no control id to ask for and is passed over. An id that
        // matches none gives null, so callers have to test the result.
        if (button->GetSafeHwnd() && static_cast<UINT>(button->GetDlgCtrlID()) == id)
            return button;
    }
    return nullptr;
}

CWnd* CWindowView::GetSiteMap()
{
    return &m_wndSiteMap;
}

int CWindowView::GetVisiblePane()
{
    // The panes are asked in a fixed order and the first one shown wins. With none shown the
    // result is 0, which OnDraw takes to mean that there is no border to draw.
    if (IsShown(m_wndFormPane))
        return kFormPane;
    if (IsShown(m_wndExpertPane))
        return kExpertPane;
    if (IsShown(m_wndHistory))
        return kHistoryPane;
    if (IsShown(m_wndInstructionsPane))
        return kInstructionsPane;
    if (IsShown(*GetSiteMap()))
        return kSiteMapPane;
    return 0;
}

// ---- Creation and geometry ----

int CWindowView::OnCreate(CREATESTRUCT* cs)
{
    // Returning -1 from here makes the creation of the window itself fail, and so does each later
    // step that cannot make its part.
    if (CView::OnCreate(cs) == -1)
        return -1;
    if (!m_imgBackground.LoadFromResource("IDB_DKBLUE"))
        return -1;
    // The form pane draws on the pale blue and keeps the focus where it is.
    m_wndFormPane.SetHostKind(CFormWnd::kWindowViewHost);
    // This size is a placeholder: OnSize moves each existing pane to m_rcPane.
    const CRect start(0, 0, 100, 100);
    if (!m_wndExpertPane.Create(start, this, kExpertPaneId) ||
        !m_wndInstructionsPane.Create(start, this, kInstructionsPaneId) ||
        !m_wndHistory.Create(start, this, kHistoryId) ||
        !m_wndFormPane.Create(WS_CHILD | WS_TABSTOP, start, this, kFormPaneId) ||
        !m_wndSiteMap.Create(start, this, kSiteMapId, WS_CHILD))
        return -1;
    // The history's list and the site map's tree stand in the view's tab order.
    m_wndHistory.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    m_wndSiteMap.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    for (CHTMLWnd* page : {&m_wndExpertPane, &m_wndInstructionsPane}) {
        // These two are created without a style argument, so they are hidden by hand; the form
        // pane and the site map get styles without WS_VISIBLE.
        page->ShowWindow(SW_HIDE);
        page->SetBackgroundColor(kPaneColor);
    }
    m_wndFormPane.EnableZoom(true);
    // The form's field buttons are the one way to its details and supporting forms here
    // (the menus and keys find those commands disabled).
    m_wndFormPane.SetHasFieldButtons(true);
    if (!m_wndFieldButtons.Create(&m_wndFormPane, CFormWnd::kFieldButtonsId))
        return -1;

    // Made in the order they stand from left to right, which Tab follows after the pane.
    constexpr int kPaneRows = kRowNormal | kRowPressed | kRowHover | kRowDisabled; // 0x17
    constexpr int kPushRows = kRowNormal | kRowPressed;
    // The zoom buttons have a disabled picture because EnableZoomButtons greys one of them at
    // either end of the zoom range.
    constexpr int kZoomRows = kRowNormal | kRowPressed | kRowDisabled;
    // The chain stops at the first button that cannot be made. Sizes and positions are passed as
    // zero here; PlacePaneButtons and OnSize put the buttons in their places.
    const bool made =
        m_btnFormsExplorer.CreateRadioButton(0, 0, this, ID_VIEW_FORMSEXPLORER, "IDB_FORM", kPaneRows, "", TRUE) &&
        m_btnFormHelp.CreateRadioButton(0, 0, this, ID_FORM_HELP, "IDB_FORMHELP", kPaneRows, "", FALSE) &&
        m_btnExpertHelp.CreateRadioButton(0, 0, this, ID_PANE_EXPERTHELP, "IDB_HELP", kPaneRows, "", FALSE) &&
        m_btnSiteMap.CreateRadioButton(0, 0, this, ID_PANE_SITEMAP, "IDB_SITEMAP", kPaneRows, "", FALSE) &&
        m_btnHistory.CreateRadioButton(0, 0, this, ID_PANE_HISTORY, "IDB_HISTORY", kPaneRows, "", FALSE) &&
        m_btnPrevious.Create(0, 0, this, kPreviousId, "IDB_FTPREV_S", kPaneRows) &&
        m_btnNext.Create(0, 0, this, kNextId, "IDB_FTNEXT_S", kPaneRows) &&
        m_btnContents.Create(0, 0, this, ID_HELP_CONTENTSPAGE, "IDB_FTCONTENTS", kPaneRows) &&
        m_btnPrint.Create(0, 0, this, ID_HELP_PRINTPAGE, "IDB_FTPRINT_S", kPaneRows) &&
        m_btnZoomOut.Create(0, 0, this, ID_FORM_ZOOMOUT, "IDB_FORM_ZOOM_OUT", kZoomRows) &&
        m_btnZoomIn.Create(0, 0, this, ID_FORM_ZOOMIN, "IDB_FORM_ZOOM_IN", kZoomRows) &&
        m_btnZoomView.Create(0, 0, this, ID_VIEW_ZOOMWINDOWVIEW, "IDB_ZOOMHISTORY", kPushRows) &&
        m_btnClose.Create(0, 0, this, kCloseId, "IDB_XCLOSE", kPushRows);
    if (!made)
        return -1;
    // A screen 640 pixels wide gets size 9, one 800 wide gets 12.
    const int baseFont = GetSystemMetrics(SM_CXSCREEN) < 641 ? 9 : 12;
    m_wndExpertPane.SetBaseFontSize(baseFont);
    m_wndInstructionsPane.SetBaseFontSize(baseFont);
    // These stay out of sight until OnLayoutPanes shows them.
    for (CDIBButton* button : {&m_btnFormsExplorer, &m_btnHistory, &m_btnSiteMap, &m_btnExpertHelp, &m_btnFormHelp,
                               &m_btnClose, &m_btnZoomView, &m_btnZoomIn, &m_btnZoomOut})
        button->ShowWindow(SW_HIDE);
    EnableToolTips(true);
    return 0;
}

void CWindowView::OnSetFocus(CWnd* oldWnd)
{
    CView::OnSetFocus(oldWnd);
    CWnd* panes[] = {&m_wndFormPane, &m_wndExpertPane, &m_wndHistory, &m_wndInstructionsPane, GetSiteMap()};
    for (CWnd* pane : panes) {
        if (!IsShown(*pane))
            continue;
        // The form and the page views put the focus on their own control; the history
        // and the site map on their list.
        CWnd* inner = pane == &m_wndHistory || pane == GetSiteMap() ? pane->GetNextDlgTabItem(nullptr) : nullptr;
        (inner ? inner : pane)->SetFocus();
        // The first shown pane takes the focus and the search ends. With no pane shown the focus
        // stays on the view itself.
        return;
    }
}

bool CWindowView::PreTranslateMessage(MSG* msg)
{
    // Tab and Shift+Tab move on as in a dialog, round the pane's controls and the strip's
    // buttons.
    if (MoveFocusOnTab(*this, *msg) || PressFieldButtonForKey(*msg))
        return true;
    return CView::PreTranslateMessage(msg);
}

void CWindowView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    const CRect client = GetClientRect();
    // The right-hand buttons are laid from the right edge leftwards, Close first. In a client area
    // 800 wide x starts at 791; a Close button 20 wide goes to 771, and the next button ends at
    // 769, after a gap of 2.
    int x = client.right - 9;
    for (CDIBButton* button : {&m_btnClose, &m_btnZoomView, &m_btnZoomIn, &m_btnZoomOut}) {
        if (!Exists(*button))
            continue;
        const CRect size = button->GetWindowRect();
        x -= size.Width();
        button->SetWindowPos(nullptr, x, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        x -= 2;
    }
    // The help buttons need no move on a resize, because their place is counted from the left
    // edge.
    PlacePaneButtons(false);
    // The margin goes only when the screen is small both ways: 640 by 480 gives 0, while 800 by
    // 600 gives 10.
    const int margin = GetSystemMetrics(SM_CYSCREEN) < 600 && GetSystemMetrics(SM_CXSCREEN) < 800 ? 0 : 10;
    // The buttons stand at y 5, so a button 25 high covers rows 5 to 29 and top becomes 32. That
    // leaves rows 30 and 31 for the two border lines OnDraw puts above the pane.
    const int top = (Exists(m_btnFormsExplorer) ? m_btnFormsExplorer.GetWindowRect().Height() : 0) + 7;
    // With cx 800, cy 300, a margin of 10 and top 32, the pane runs from (10, 32) to (790, 292).
    // The max calls keep a very small window from giving a rectangle of negative size.
    m_rcPane = CRect(margin, top, margin + std::max(0, cx - 2 * margin), top + std::max(0, cy - 40));
    // Hidden panes are moved as well, so whichever is shown next already has its size.
    for (CWnd* pane : {static_cast<CWnd*>(&m_wndFormPane), static_cast<CWnd*>(&m_wndExpertPane),
                       static_cast<CWnd*>(&m_wndInstructionsPane), static_cast<CWnd*>(&m_wndHistory), GetSiteMap()}) {
        if (Exists(*pane))
            pane->MoveWindow(m_rcPane);
    }
}

void CWindowView::PlacePaneButtons(bool withHelpButtons)
{
    int x = 10;
    for (CDIBButton* button : {&m_btnFormsExplorer, &m_btnFormHelp, &m_btnExpertHelp, &m_btnSiteMap, &m_btnHistory}) {
        if (!Exists(*button))
            continue;
        // The pane buttons stand edge to edge from x 10. A button without a window takes no room,
        // and the next one moves up into its place.
        button->SetWindowPos(nullptr, x, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        x += button->GetWindowRect().Width();
    }
    if (!withHelpButtons)
        return;
    for (CDIBButton* button : {&m_btnPrevious, &m_btnNext, &m_btnContents, &m_btnPrint}) {
        if (!Exists(*button))
            continue;
        // x runs on from the last pane button and the 20 is added only at the moment of placing,
        // so there is one gap before the group and none inside it. If the pane buttons end at 210,
        // Previous goes to 230 and, being 20 wide, puts Next at 250.
        button->SetWindowPos(nullptr, x + 20, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        x += button->GetWindowRect().Width();
    }
}

// ---- Painting ----

bool CWindowView::OnEraseBkgnd(CDC* dc)
{
    // RestoreDC below brings back the old clip region; without it the areas excluded here would
    // stay cut out of whatever is drawn on this dc afterwards.
    const int saved = dc->SaveDC();
    for (CWnd* child :
         {static_cast<CWnd*>(&m_btnFormsExplorer), static_cast<CWnd*>(&m_btnHistory),
          static_cast<CWnd*>(&m_btnExpertHelp), static_cast<CWnd*>(&m_btnFormHelp), static_cast<CWnd*>(&m_btnSiteMap),
          static_cast<CWnd*>(&m_btnClose), static_cast<CWnd*>(&m_btnZoomView), static_cast<CWnd*>(&m_btnPrevious),
          static_cast<CWnd*>(&m_btnNext), static_cast<CWnd*>(&m_btnContents), static_cast<CWnd*>(&m_btnPrint),
          static_cast<CWnd*>(&m_btnZoomIn), static_cast<CWnd*>(&m_btnZoomOut), static_cast<CWnd*>(&m_wndFormPane),
          static_cast<CWnd*>(&m_wndExpertPane), static_cast<CWnd*>(&m_wndInstructionsPane),
          static_cast<CWnd*>(&m_wndHistory), GetSiteMap()}) {
        if (!IsShown(*child))
            continue;
        CRect rect = child->GetWindowRect();
        ScreenToClient(&rect);
        // The shown children are cut out so that the tiled background is not painted over them,
        // which would make them flicker at each erase.
        dc->ExcludeClipRect(rect);
    }
    m_imgBackground.Tile(dc, GetClientRect());
    dc->RestoreDC(saved);
    return true;
}

void CWindowView::OnDraw(CDC* dc)
{
    const int pane = GetVisiblePane();
    if (!pane)
        return;
    // The checked pane button stands on the pane like a tab: the border has a gap under it.
    CRect tab;
    for (CDIBButton* button : {&m_btnFormHelp, &m_btnFormsExplorer, &m_btnHistory, &m_btnExpertHelp, &m_btnSiteMap}) {
        if (IsShown(*button) && button->GetCheck()) {
            // GetWindowRect gives screen coordinates, while the lines below are drawn in the
            // view's own. If no shown button is checked, tab stays empty and the top border has no
            // gap.
            tab = button->GetWindowRect();
            ScreenToClient(&tab);
            break;
        }
    }
    CRect border = m_rcPane;
    // The pane's window covers m_rcPane itself, so the border has to lie outside it to be seen.
    border.InflateRect(1, 1);
    const auto line = [dc](int x1, int y1, int x2, int y2, COLORREF color) {
        CPen pen(PS_SOLID, 1, color);
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(x1, y1);
        dc->LineTo(x2, y2);
        // The old pen goes back first, because a GDI pen must not be deleted while it is still
        // selected into a dc.
        dc->SelectObject(old);
    };
    // Top lines: black on the inner line and grey on the outer, the pane's colour in the gap.
    for (int row = 0; row < 2; ++row) {
        // The second pass draws one row higher and one pixel further out at each end, so that the
        // outer line closes the corners around the inner one.
        const int y = border.top - row;
        const COLORREF edge = row == 0 ? 0x000000 : 0x808080;
        if (tab.IsRectEmpty()) {
            line(border.left - row, y, border.right + row, y, edge);
        } else {
            line(border.left - row, y, tab.left, y, edge);
            line(tab.left, y, tab.right, y, 0xFFF6EB);
            line(tab.right, y, border.right + row, y, edge);
        }
    }
    // LineTo leaves out its end point, which is why the end coordinates reach one past the last
    // pixel wanted. Grey at the left and lighter lines at the right and bottom make the pane look
    // sunken.
    line(border.left - 1, border.top - 1, border.left - 1, border.bottom + 1, 0x808080);
    line(border.left, border.bottom - 1, border.right, border.bottom - 1, 0xC0C0C0);
    line(border.right - 1, border.top, border.right - 1, border.bottom, 0xC0C0C0);
    CRect outer = border;
    outer.InflateRect(1, 1);
    line(outer.left, outer.top, outer.left, outer.bottom, 0x808080);
    line(outer.left, outer.bottom - 1, outer.right, outer.bottom - 1, 0xFFFFFF);
    line(outer.right - 1, outer.top, outer.right - 1, outer.bottom, 0xFFFFFF);
}

// ---- Panes ----

void CWindowView::HidePanesExcept(CWnd* keep)
{
    // Null keeps no pane at all, as OnLayoutPanes needs. The pane in keep is only spared, not
    // shown; showing it is left to the caller.
    for (CWnd* pane : {static_cast<CWnd*>(&m_wndFormPane), static_cast<CWnd*>(&m_wndExpertPane),
                       static_cast<CWnd*>(&m_wndInstructionsPane), static_cast<CWnd*>(&m_wndHistory), GetSiteMap()}) {
        if (pane != keep && Exists(*pane))
            pane->ShowWindow(SW_HIDE);
    }
}

void CWindowView::EnableZoomButtons()
{
    // The zoom level runs from 0 to 2: at 0 only zooming in is offered, at 2 only zooming out, and
    // at 1 both.
    m_btnZoomIn.EnableWindow(theApp.m_nFormZoomLevel < 2);
    m_btnZoomOut.EnableWindow(theApp.m_nFormZoomLevel > 0);
}

void CWindowView::DisableZoomButtons()
{
    m_btnZoomIn.EnableWindow(false);
    m_btnZoomOut.EnableWindow(false);
}

LRESULT CWindowView::OnLayoutPanes(WPARAM show)
{
    HidePanesExcept(nullptr);
    // With the trails empty, the next showing of a help pane builds its first link from the page
    // and field of that moment instead of returning to an older topic.
    m_astrInstrBack.clear();
    m_astrInstrForward.clear();
    m_astrExpertBack.clear();
    m_astrExpertForward.clear();
    PlacePaneButtons(true);
    // Anything other than SW_SHOW counts as hiding, so a caller cannot pass on some other show
    // command.
    const int showCmd = show == SW_SHOW ? SW_SHOW : SW_HIDE;
    for (CDIBButton* button : {&m_btnHistory, &m_btnExpertHelp, &m_btnFormHelp, &m_btnSiteMap, &m_btnClose,
                               &m_btnZoomView, &m_btnZoomIn, &m_btnZoomOut})
        button->ShowWindow(showCmd);
    // This button is shown even when the view is being closed. OnGotoField tests its visible
    // style, so a jump to a field still reaches the form pane then.
    m_btnFormsExplorer.ShowWindow(SW_SHOW);
    // Zooming applies to the form alone; OnShowFormPane turns these on again if the form is the
    // pane chosen below.
    DisableZoomButtons();
    if (show != SW_SHOW)
        return 1;

    // The page's own controls decide whether the interview's Continue button shows: hiding
    // it whenever the panes are laid out would leave pages with a form below no way on.
    if (auto* view = dynamic_cast<CTaxView*>(UpperPane()))
        view->SendMessage(UWM_UPDATECONTINUE, 0);
    // The stored choice is a wish. If it is the form and the page has none, expert help is taken
    // when its button is enabled, otherwise the instructions; with neither enabled the stored
    // value stands. A stored history or site map is taken as it is.
    int pane = theApp.GetSettingInt("DATA", "SELECTED HTMLWND", kFormPane);
    if (pane == kFormPane && !m_btnFormsExplorer.IsWindowEnabled()) {
        if (IsUsable(m_btnExpertHelp))
            pane = kExpertPane;
        else if (IsUsable(m_btnFormHelp))
            pane = kInstructionsPane;
    } else if (pane == kExpertPane && !IsUsable(m_btnExpertHelp)) {
        if (IsUsable(m_btnFormsExplorer))
            pane = kFormPane;
        else if (IsUsable(m_btnFormHelp))
            pane = kInstructionsPane;
    }
    switch (pane) {
    case kFormPane:
        OnShowFormPane(SW_SHOW);
        break;
    case kExpertPane:
        m_wndExpertPane.ShowWindow(SW_SHOW);
        OnShowExpertHelp(SW_SHOW);
        break;
    case kHistoryPane:
        m_wndHistory.ShowWindow(SW_SHOW);
        OnShowHistory(SW_SHOW);
        break;
    case kInstructionsPane:
        m_wndInstructionsPane.ShowWindow(SW_SHOW);
        OnShowInstructions(SW_SHOW);
        break;
    case kSiteMapPane:
        GetSiteMap()->ShowWindow(SW_SHOW);
        OnShowSiteMap(SW_SHOW);
        break;
    default:
        // A stored number that names no pane ends here. Expert help is tried first, then the form,
        // then the instructions; if none can be used, every pane stays hidden.
        if (IsUsable(m_btnExpertHelp)) {
            m_wndExpertPane.ShowWindow(SW_SHOW);
            OnShowExpertHelp(SW_SHOW);
        } else if (m_btnFormsExplorer.IsWindowEnabled()) {
            OnShowFormPane(SW_SHOW);
        } else if (IsUsable(m_btnFormHelp)) {
            m_wndInstructionsPane.ShowWindow(SW_SHOW);
            OnShowInstructions(SW_SHOW);
        }
        break;
    }
    return 1;
}

LRESULT CWindowView::OnShowFormPane(WPARAM show)
{
    if (show) {
        HidePanesExcept(&m_wndFormPane);
        m_btnFormsExplorer.SetCheck(TRUE);
    }
    m_wndFormPane.ShowWindow(show ? SW_SHOW : SW_HIDE);
    // Previous, Next and Contents move through help pages, so the form pane turns them off and
    // leaves printing and zooming.
    m_btnPrevious.EnableWindow(false);
    m_btnNext.EnableWindow(false);
    m_btnContents.EnableWindow(false);
    m_btnPrint.EnableWindow(true);
    EnableZoomButtons();
    return 1;
}

LRESULT CWindowView::OnShowHistory(WPARAM show)
{
    if (show)
        HidePanesExcept(&m_wndHistory);
    if (m_bZoomed && show) {
        m_btnZoomView.SetBitmap("IDB_SHRINKHISTORY");
    } else {
        // The picture and the flag change together: hiding the history also ends its zoomed state,
        // so the next showing starts unzoomed.
        m_btnZoomView.SetBitmap("IDB_ZOOMHISTORY");
        m_bZoomed = FALSE;
    }
    if (show) {
        // The list is refreshed at each showing, before its window appears, so the user does not
        // see the old entries first.
        m_wndHistory.Refresh();
        m_btnHistory.EnableWindow(true);
        m_btnHistory.SetCheck(TRUE);
    }
    m_wndHistory.ShowWindow(show ? SW_SHOW : SW_HIDE);
    for (CDIBButton* button : {&m_btnPrevious, &m_btnNext, &m_btnContents, &m_btnPrint, &m_btnZoomIn, &m_btnZoomOut})
        button->EnableWindow(false);
    return 1;
}

LRESULT CWindowView::OnShowSiteMap(WPARAM show)
{
    DisableZoomButtons();
    // A zero changes nothing but the zoom buttons. The map's window goes out of sight when another
    // pane calls HidePanesExcept.
    if (!show)
        return 1;
    HidePanesExcept(GetSiteMap());
    for (CDIBButton* button : {&m_btnPrevious, &m_btnNext, &m_btnContents, &m_btnPrint})
        button->EnableWindow(false);
    m_btnSiteMap.SetCheck(TRUE);
    GetSiteMap()->ShowWindow(SW_SHOW);
    return 1;
}

LRESULT CWindowView::OnShowInstructions(WPARAM show)
{
    DisableZoomButtons();
    if (show) {
        HidePanesExcept(&m_wndInstructionsPane);
        m_btnContents.EnableWindow(true);
        m_btnPrint.EnableWindow(true);
        // The last entry of the back list is the page on show, so going back needs at least two. A
        // list still empty here gets one entry below, and Previous is rightly off in both cases.
        m_btnPrevious.EnableWindow(m_astrInstrBack.size() > 1);
        m_btnNext.EnableWindow(!m_astrInstrForward.empty());
        // An existing trail is kept and its last page loaded again. Only after OnLayoutPanes or
        // OnGotoField has cleared it is a new first link worked out.
        if (m_astrInstrBack.empty())
            m_astrInstrBack.push_back(FirstInstructionsLink());
        FollowLink(m_astrInstrBack.back(), nullptr, &m_wndInstructionsPane);
        m_btnFormHelp.SetCheck(TRUE);
    }
    m_wndInstructionsPane.ShowWindow(show ? SW_SHOW : SW_HIDE);
    return 1;
}

LRESULT CWindowView::OnShowExpertHelp(WPARAM show)
{
    DisableZoomButtons();
    if (!show)
        return 1;
    HidePanesExcept(&m_wndExpertPane);
    m_btnContents.EnableWindow(true);
    m_btnPrint.EnableWindow(true);
    // The back list works as in OnShowInstructions: one entry is the page on show, and a second is
    // needed to go back.
    m_btnPrevious.EnableWindow(m_astrExpertBack.size() > 1);
    m_btnNext.EnableWindow(!m_astrExpertForward.empty());
    if (m_astrExpertBack.empty())
        m_astrExpertBack.push_back(FirstExpertLink());
    // The link is loaded before the pane is shown, from the end of the trail, so coming back from
    // another pane brings up the topic the user left.
    FollowLink(m_astrExpertBack.back(), nullptr, &m_wndExpertPane);
    m_btnExpertHelp.SetCheck(TRUE);
    m_wndExpertPane.ShowWindow(SW_SHOW);
    return 1;
}

CWnd* CWindowView::UpperPane() const
{
    CMainFrame* frame = theApp.GetMainFrame();
    // Null when there is no main frame. A dynamic_cast of null is null again, so callers that cast
    // the result need only the one test.
    return frame ? frame->GetUpperPane() : nullptr;
}

bool CWindowView::GetUpperFocusField(FormLocator& locator) const
{
    CWnd* pane = UpperPane();
    const auto* focused = pane ? reinterpret_cast<const FormLocator*>(pane->SendMessage(UWM_GETFOCUSFIELD)) : nullptr;
    if (!focused)
        return false;
    // The message answers with the address of a locator the pane holds, so it is copied at once
    // instead of being kept as a pointer.
    locator = *focused;
    return true;
}

std::string CWindowView::FirstInstructionsLink()
{
    // Three topics are collected, for the field, the question and the form, along with the name of
    // the help set to look in. The first topic found in that set completes the link.
    std::string setName;
    std::string fieldTopic;
    std::string questionTopic;
    std::string formTopic;
    FormLocator focus{};
    // Without a field being edited above (a page just shown, a new return), the page's
    // own form names the instructions.
    if (!(GetUpperFocusField(focus) && focus.formId) && m_locPageForm.formId) {
        focus = m_locPageForm;
        // A zero field id skips the field topic below: the page's form says which form is meant,
        // but no field of it is being edited.
        focus.fieldId = 0;
    }
    if (focus.formId) {
        CTaxModule* module = theModuleManager.GetModule(focus.moduleIndex);
        // If the module or its form manager is missing, setName stays empty here and the federal
        // module supplies it further down.
        CFormManager* forms = module ? module->GetFormManager() : nullptr;
        if (forms) {
            setName = module->GetName() + " INSTRUCTIONS";
            if (focus.fieldId) {
                char buffer[256] = {};
                forms->GetFieldHelpTopic(buffer, focus.formId, focus.fieldId);
                fieldTopic = SelectStateInstructions(module, std::string(buffer, strnlen(buffer, sizeof buffer)));
            }
            formTopic = SelectStateInstructions(
                module, FormHelpTopicText(&CFormManager::GetFormHelpTopic, *forms, focus.formId));
        }
    }
    if (auto* view = dynamic_cast<CTaxView*>(UpperPane())) {
        const QuestionRecord* current = view->GetEngine().GetCurrentQuestion();
        if (current && !current->m_strHelpId.empty()) {
            questionTopic = Upper(current->m_strHelpId);
            size_t split = questionTopic.find('/');
            // A slash is looked for first and a backslash only if there is none. A help id of
            // "abc/def" becomes "ABC/DEF" and gives the set ABC and the topic DEF; without a
            // separator the whole id is the topic and the set stays the form's.
            if (split == std::string::npos)
                split = questionTopic.find('\\');
            if (split != std::string::npos) {
                // This replaces the set named after the form's module, so the field and form
                // topics are then looked up in the question's set as well.
                setName = questionTopic.substr(0, split);
                questionTopic = questionTopic.substr(split + 1);
            }
            // The upper pane is asked afresh, because focus may by now hold the page's own form
            // instead of a field the user is in.
            FormLocator again{};
            if (GetUpperFocusField(again) && again.formId)
                questionTopic = SelectStateInstructions(theModuleManager.GetModule(again.moduleIndex), questionTopic);
        }
    }
    if (setName.empty())
        if (CTaxModule* federal = theModuleManager.GetFederal())
            setName = federal->GetName() + " INSTRUCTIONS";
    // The first topic the set has; none (a page's help id that names a program help
    // topic, say) leaves the key empty, which opens the set's contents rather than
    // nothing at all.
    HelpTopicTable topics;
    {
        CHelpArchive archive;
        // If the set cannot be opened, the table stays empty, no candidate matches and the link
        // ends at its slash.
        if (archive.OpenHelpSet(setName))
            archive.ReadTopics(topics);
    }
    std::string topic;
    // The order is the priority: the field's topic goes before the question's, and the question's
    // before the form's.
    for (const std::string* candidate : {&fieldTopic, &questionTopic, &formTopic})
        if (!candidate->empty() && FindHelpTopic(topics, *candidate)) {
            topic = *candidate;
            break;
        }
    return "topic:" + setName + "/" + topic;
}

std::string CWindowView::FirstExpertLink()
{
    // The page's own topics come first and are built into a help page together with its tax tip.
    // The focused form's topic is looked for only on a page without any.
    if (!m_astrPageHelpIds.empty())
        return BuildExpertHelpPage(m_strPageTaxTip, m_astrPageHelpIds, 0);
    FormLocator focus{};
    std::string topic;
    if (GetUpperFocusField(focus) && focus.formId) {
        CTaxModule* module = theModuleManager.GetModule(focus.moduleIndex);
        if (CFormManager* forms = module ? module->GetFormManager() : nullptr)
            topic = FormHelpTopicText(&CFormManager::GetFormExpertHelpTopic, *forms, focus.formId);
    }
    // With neither page topics nor a form topic the link is "topic:EXPERT HELP/default".
    return "topic:EXPERT HELP/" + (topic.empty() ? std::string("default") : topic);
}

void CWindowView::SetUpperRowHeight(int height)
{
    CMainFrame* frame = theApp.GetMainFrame();
    if (!frame)
        return;
    // SetRowInfo only stores the height; the rows move when RecalcLayout runs. The minimum of 0
    // lets a row be closed completely.
    frame->GetSplitter().SetRowInfo(0, std::max(0, height), 0);
    frame->GetSplitter().RecalcLayout();
}

void CWindowView::KeepSharedHeight()
{
    CMainFrame* frame = theApp.GetMainFrame();
    // The shared height applies only while both rows stand open and unzoomed. Setting it at other
    // times would undo the zoom or bring back a row the user has closed.
    if (!frame || m_bZoomed || !m_bRowShown || !IsShown(*this))
        return;
    const int shared = SharedUpperRowHeight();
    int upper = 0, minimum = 0;
    frame->GetSplitter().GetRowInfo(0, upper, minimum);
    // The comparison spares a new layout of the splitter when the bar is already in its place.
    if (upper != shared)
        SetUpperRowHeight(shared);
}

namespace {

constexpr char kShareSetting[] = "WINDOWVIEWSPLIT";
// A share is the upper row's part of the frame's height in ten-thousandths, so 5000 is one half.
constexpr int kShareScale = 10000;

int ClampShare(int share)
{
    // The limits are 1000 and 9000, so each row keeps at least a tenth: a share of 9500 becomes
    // 9000.
    return std::clamp(share, kShareScale / 10, kShareScale * 9 / 10);
}

} // namespace

int CWindowView::SharedUpperRowShare()
{
    // The setting is clamped on reading too, so a stored value outside the limits cannot push
    // either row out of sight.
    return ClampShare(theApp.GetSettingInt("DATA", kShareSetting, kDefaultShare));
}

int CWindowView::SharedUpperRowHeight() const
{
    CMainFrame* frame = theApp.GetMainFrame();
    if (!frame)
        return 0;
    const int64_t height = frame->GetWindowRect().Height();
    // Adding half the scale rounds to the nearest pixel: a height of 777 and a share of 5000 give
    // 388.5, which becomes 389. RememberSharedHeight divides by the same frame height, so the two
    // conversions undo each other up to rounding.
    return static_cast<int>((height * SharedUpperRowShare() + kShareScale / 2) / kShareScale);
}

void CWindowView::RememberSharedHeight()
{
    CMainFrame* frame = theApp.GetMainFrame();
    // A height is remembered only while the interview is above and both rows are open; the bar's
    // position in a zoomed or closed view says nothing about the share the user wants.
    if (!frame || m_bZoomed || !m_bRowShown || !dynamic_cast<CTaxView*>(frame->GetUpperPane()))
        return;
    const int64_t height = frame->GetWindowRect().Height();
    // A frame without height would make the division below fail.
    if (height <= 0)
        return;
    int upper = 0, minimum = 0;
    frame->GetSplitter().GetRowInfo(0, upper, minimum);
    // The inverse of SharedUpperRowHeight, rounded the same way: an upper row of 480 in a frame
    // 800 high gives 6000, and 6000 of 800 gives 480 again.
    const auto share = static_cast<int>((upper * kShareScale + height / 2) / height);
    theApp.WriteSettingInt("DATA", kShareSetting, ClampShare(share));
    // A share past the limits puts the bar back within them.
    KeepSharedHeight();
}

LRESULT CWindowView::OnShowWindowView(WPARAM show)
{
    // Drawing is off while the rows and panes move, so the steps in between are not seen. The
    // Invalidate at the end is needed because nothing was painted meanwhile.
    SetRedraw(false);
    m_btnZoomView.SetBitmap("IDB_ZOOMHISTORY");
    m_bZoomed = FALSE;
    // KeepSharedHeight and RememberSharedHeight rely on this flag to tell an open row from a
    // closed one, so it is set before the splitter is touched.
    m_bRowShown = show != 0;
    CMainFrame* frame = theApp.GetMainFrame();
    // The site map is built the first time the view is shown or closed (the modules are
    // open by then): a view the user keeps closed still has the map give each page its
    // step tab. Its tree waits for its own pane's first showing.
    if (!m_wndSiteMap.HasItems())
        m_wndSiteMap.Rebuild();
    if (!show) {
        if (frame) {
            // Closing gives the upper row the full height of the splitter and the lower row none.
            frame->GetSplitter().SetRowInfo(0, frame->GetSplitter().GetClientRect().Height(), 0);
            frame->GetSplitter().SetRowInfo(1, 0, 0);
        }
        // Called with 0 this hides the panes and empties the help trails, then returns before a
        // pane is chosen or the setting read.
        OnLayoutPanes(0);
        if (frame)
            frame->GetSplitter().RecalcLayout();
    } else {
        if (frame) {
            frame->GetSplitter().SetRowInfo(0, SharedUpperRowHeight(), 0);
            // The rows are laid out before a pane is chosen, so the pane shown next comes up at
            // its final size.
            frame->GetSplitter().RecalcLayout();
        }
        OnLayoutPanes(SW_SHOW);
        if (!IsShown(*this))
            ShowWindow(SW_SHOW);
    }
    SetRedraw(true);
    Invalidate();
    return 1;
}

LRESULT CWindowView::OnShowPageForm(WPARAM show)
{
    if (!show) {
        m_wndFormPane.SendMessage(UWM_UNLOADFORM, 0);
        return 1;
    }
    const FormLocator& shown = m_wndFormPane.GetLocator();
    // If the same copy is already loaded it is left alone, so showing the page again does not
    // reload the form under the user. The field id is not compared, as it does not change which
    // copy is meant.
    if (m_wndFormPane.GetCopy() && shown.moduleIndex == m_locPageForm.moduleIndex &&
        shown.formId == m_locPageForm.formId && shown.copyNumber == m_locPageForm.copyNumber) {
        EnableFormButton();
        return 1;
    }
    // The old copy is let go while the pane still holds its old locator; only then is the new one
    // set.
    m_wndFormPane.SendMessage(UWM_UNLOADFORM, 0);
    // A form id of 0 means that the page has no form: the pane stays unloaded and EnableFormButton
    // turns its button off.
    if (m_locPageForm.formId) {
        m_wndFormPane.SetDrawOrigin(CPoint(-50, 0));
        m_wndFormPane.SetLocator(&m_locPageForm);
        m_wndFormPane.LoadForm();
    }
    EnableFormButton();
    return 1;
}

// The form button can be chosen while the page has a form to show: on a page without
// one the layout picks another pane rather than an empty form pane.
void CWindowView::EnableFormButton()
{
    const bool hasForm = m_wndFormPane.GetCopy() != nullptr;
    // The state is compared first, so the button is not set again when nothing changes.
    if (Exists(m_btnFormsExplorer) && m_btnFormsExplorer.IsWindowEnabled() != hasForm)
        m_btnFormsExplorer.EnableWindow(hasForm);
}

void CWindowView::ReleaseFormPane()
{
    if (Exists(m_wndFormPane))
        m_wndFormPane.SendMessage(UWM_UNLOADFORM, 1);
    m_btnFormsExplorer.EnableWindow(false);
    // The interview's page is no longer above: its expert topics go too.
    SetPageRecord("", nullptr);
}

LRESULT CWindowView::OnGotoField(WPARAM wParam, LPARAM lParam)
{
    // Emptying the trail is what makes the instructions follow: OnShowInstructions below then
    // works out a new first link for the field just reached, where it would otherwise load the old
    // topic again.
    m_astrInstrBack.clear();
    m_astrInstrForward.clear();
    LRESULT result = 0;
    if (Exists(m_wndFormPane) && IsShown(m_btnFormsExplorer))
        result = m_wndFormPane.SendMessage(UWM_GOTOFIELD, wParam, lParam);
    // The instructions follow the field.
    if (IsShown(m_wndInstructionsPane))
        result = OnShowInstructions(SW_SHOW);
    // With the instructions on show this is the 1 from OnShowInstructions and not the form pane's
    // answer.
    return result;
}

LRESULT CWindowView::OnLinkClicked(const char* link)
{
    const std::string text = link ? link : "";
    if (IsShown(m_wndInstructionsPane)) {
        // A newly clicked link starts a new branch, so the pages ahead no longer follow from it
        // and Next goes off.
        m_astrInstrForward.clear();
        m_astrInstrBack.push_back(text);
        m_btnPrevious.EnableWindow(true);
        m_btnNext.EnableWindow(false);
    } else if (IsShown(m_wndExpertPane) && Upper(text).find("HTTP://") == std::string::npos) {
        m_astrExpertForward.clear();
        m_astrExpertBack.push_back(text);
        m_btnPrevious.EnableWindow(true);
        m_btnNext.EnableWindow(false);
    }
    if (IsShown(m_wndInstructionsPane))
        FollowLink(text, nullptr, &m_wndInstructionsPane);
    else if (IsShown(m_wndExpertPane))
        FollowLink(text, nullptr, &m_wndExpertPane);
    return 0;
}

bool CWindowView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    for (CWnd* pane :
         {static_cast<CWnd*>(&m_wndFormPane), static_cast<CWnd*>(&m_wndHistory), static_cast<CWnd*>(&m_wndExpertPane),
          GetSiteMap(), static_cast<CWnd*>(&m_wndInstructionsPane)}) {
        if (IsShown(*pane)) {
            // Each wheel message scrolls by one line whatever its size: a delta of 120 or 240 goes
            // up one line, and -120 goes down one.
            pane->SendMessage(WM_VSCROLL, zDelta <= 0 ? SB_LINEDOWN : SB_LINEUP);
            break;
        }
    }
    return true;
}

void CWindowView::OnUpdate(CView*, LPARAM hint, void*)
{
    // The prior-year import replaced the copies: the form finds its copy again.
    if (hint == kHintPriorYearImport && Exists(m_wndFormPane))
        m_wndFormPane.LoadForm();
}

LRESULT CWindowView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UWM_SHOWFORMPANE:
        return OnShowFormPane(wParam);
    case UWM_SHOWEXPERTHELP:
        return OnShowExpertHelp(wParam);
    case UWM_SHOWINSTRUCTIONS:
        return OnShowInstructions(wParam);
    case UWM_SHOWHISTORY:
        return OnShowHistory(wParam);
    case UWM_SHOWSITEMAP:
        return OnShowSiteMap(wParam);
    case UWM_LAYOUTPANES:
        return OnLayoutPanes(wParam);
    case UWM_SHOWWINDOWVIEW:
        return OnShowWindowView(wParam);
    case UWM_SETPAGEFORM:
        // Null leaves the stored locator as it was. The form itself changes only with
        // UWM_SHOWPAGEFORM, so this message has to come before that one.
        if (lParam)
            m_locPageForm = *reinterpret_cast<const FormLocator*>(lParam);
        return 1;
    case UWM_SHOWPAGEFORM:
        return OnShowPageForm(wParam);
    case UWM_SETPAGERECORD:
        SetPageRecord(wParam ? reinterpret_cast<const char*>(wParam) : "",
                      reinterpret_cast<const QuestionRecord*>(lParam));
        return 1;
    case UWM_COMMITFIELD:
        // A form pane out of sight is not asked and the answer is 1, so a sender waiting for the
        // commit is not held up.
        return IsShown(m_wndFormPane) ? m_wndFormPane.SendMessage(UWM_COMMITFIELD, wParam, lParam) : 1;
    case UWM_GOTOFIELD:
        return OnGotoField(wParam, lParam);
    case UWM_PAGEFIELDLEFT:
        return Exists(m_wndFormPane) ? m_wndFormPane.SendMessage(UWM_PAGEFIELDLEFT) : 1;
    case UWM_FIELDCHANGED:
        return IsShown(m_wndFormPane) ? m_wndFormPane.SendMessage(UWM_FIELDCHANGED, wParam, lParam) : 1;
    case UWM_LOCATEFIELD:
        // Unlike the commit, this reaches a form pane that is hidden too; 0 is the answer when
        // there is no such window.
        return Exists(m_wndFormPane) ? m_wndFormPane.SendMessage(UWM_LOCATEFIELD, wParam, lParam) : 0;
    case UWM_GETFOCUSFIELD:
        // The copy of the form shown below the page (a new child copy goes under it).
        return IsShown(m_wndFormPane) ? m_wndFormPane.SendMessage(UWM_GETFOCUSFIELD) : 0;
    case UWM_GETCURRENTMODULE:
        return reinterpret_cast<LRESULT>(m_wndFormPane.GetModule());
    case UWM_REFRESHSITEMAP:
        m_wndSiteMap.AddStateItems();
        return 1;
    case UWM_LINKCLICKED:
        return OnLinkClicked(reinterpret_cast<const char*>(wParam));
    case 0x819:
    case 0x81b:
        return 1;
    default:
        return CView::WindowProc(message, wParam, lParam);
    }
}
