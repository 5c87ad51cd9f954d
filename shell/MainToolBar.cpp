/*
 * Runs the main toolbar: a row of skinned buttons on the left and a small HTML panel at the right
 * edge. OnCreate makes the child windows, OnSize places them, and OnUpdateCmdUI enables or greys
 * the buttons from the visit history, the view in the frame's upper pane or the command handlers.
 * A UWM_FIELDCOMMITTED message makes the panel gather the attached modules' amounts and load a new
 * page when there is one. Clicks in that page come back as UWM_LINKCLICKED and open a tax summary.
 */
#include "shell/MainToolBar.h"

#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "forms/FormsExpView.h"
#include "html/HTMLWnd.h"
#include "interview/TaxSummary.h"
#include "interview/TaxView.h"
#include "platform/draw/DC.h"
#include "platform/draw/GdiObjects.h"
#include "platform/framework/FrameWnd.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ToolTips.h"
#include "shell/MainFrame.h"
#include "shell/TaxApp.h"
#include "ui/Messages.h"

namespace {

// Normal, pressed, hover and disabled rows, one pressed frame.
constexpr int kButtonRows = kRowNormal | kRowPressed | kRowHover | kRowDisabled;
constexpr char kPanelTip[] = "View a summary of your tax situation";

} // namespace

CMainToolBar::CMainToolBar() = default;
CMainToolBar::~CMainToolBar() = default;

int CMainToolBar::OnCreate(CREATESTRUCT* cs)
{
    if (CSkinToolBar::OnCreate(cs) == -1)
        return -1;
    LoadBackground("IDB_LTGRAY", CSize(10, 0));
    // Made in this order; laid out in another (OnSize).
    const struct
    {
        CDIBButton& button;
        UINT id;
        const char* bitmap;
    } buttons[] = {
        {m_back, ID_GO_BACK, "IDB_MTBACK"},
        {m_forward, ID_GO_FORWARD, "IDB_MTFORWARD"},
        {m_save, ID_FILE_SAVE, "IDB_MTSAVE"},
        {m_qna, ID_GO_QNA, "IDB_MTQNA"},
        {m_alerts, ID_RETURN_RUNALERTS, "IDB_MTALERT_NONROUNDED"},
        {m_forms, ID_VIEW_FORMS, "IDB_MTFORMS"},
        {m_efile, ID_RETURN_EFILECENTER, "IDB_MTEF"},
        {m_print, ID_FILE_PRINTCENTER, "IDB_MTPRINT"},
        {m_help, ID_HELP, "IDB_MTHELP"},
    };
    // A button that cannot be made ends OnCreate with -1, which makes the creation of the whole
    // toolbar fail.
    for (const auto& b : buttons) {
        b.button.SetFocusOnClick(FALSE); // the keyboard stays where the user was typing
        if (!b.button.Create(0, 0, this, b.id, ResourceId(b.bitmap), kButtonRows))
            return -1;
    }
    // The refund/owe panel: a small page on the same tiles, without a scroll bar.
    m_panelView = std::make_unique<CHTMLWnd>();
    // OnNotify finds the panel again by this kPanelId to give it its tooltip.
    if (!m_panelView->Create(CRect(0, 0, kPanelWidth, kPanelHeight), this, kPanelId))
        return -1;
    m_panelView->SetBackgroundBitmap("IDB_LTGRAY");
    m_panelView->SetBaseFontSize(8);
    m_panelView->ShowScrollBar(SB_VERT, false);
    EnableToolTips(true);
    return 0;
}

// Compares the ids of the live windows, so a button not yet created is passed over; an unknown id
// gives null.
CDIBButton* CMainToolBar::GetButton(UINT id)
{
    for (CDIBButton* b : {&m_back, &m_forward, &m_qna, &m_forms, &m_save, &m_alerts, &m_efile, &m_print, &m_help}) {
        if (b->GetSafeHwnd() && static_cast<UINT>(b->GetDlgCtrlID()) == id)
            return b;
    }
    return nullptr;
}

CSize CMainToolBar::CalcFixedLayout(bool stretch, bool horizontal)
{
    CSize size = CSkinToolBar::CalcFixedLayout(stretch, horizontal);
    // The bar is as tall as its skinned buttons, whatever the placeholder's size.
    if (horizontal && m_back.GetSafeHwnd())
        size.cy = std::max<int>(size.cy, m_back.GetWindowRect().Height() + 4);
    return size;
}

void CMainToolBar::OnSize(UINT type, int cx, int cy)
{
    CSkinToolBar::OnSize(type, cx, cy);
    constexpr int kGap = 10;
    int x = 5;
    // Puts a button at x and moves x past it, so the order of the calls is the order on screen.
    // With buttons 50 wide, the first is at 5, the second at 55 and the third, after the gap of
    // 10, at 115. A button without a window takes no room.
    const auto place = [&](CDIBButton& button, int gapAfter = 0) {
        if (!button.GetSafeHwnd())
            return;
        button.SetWindowPos(nullptr, x, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        x += button.GetWindowRect().Width() + gapAfter;
    };
    place(m_back);
    place(m_forward, kGap);
    place(m_qna);
    place(m_forms, kGap);
    place(m_save);
    place(m_alerts);
    place(m_efile);
    place(m_print);
    place(m_help);
    // The panel keeps its size at the right edge, a little above the top so that its
    // two lines sit beside the buttons.
    if (m_panelView && m_panelView->GetSafeHwnd())
        m_panelView->SetWindowPos(nullptr, cx - kPanelWidth - 3, -9, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

// Works out whether the button should be enabled and touches the window only if that differs from
// its present state, so repeated updates cause no needless repainting.
void CMainToolBar::UpdateButton(CDIBButton& button, UINT id, CFrameWnd* target, bool disableIfNoHandler)
{
    if (!button.GetSafeHwnd())
        return;
    const bool wasEnabled = button.IsWindowEnabled();
    bool enable = true;
    CMainFrame* frame = theApp.GetMainFrame();
    CWnd* pane = frame ? frame->GetUpperPane() : nullptr;
    switch (id) {
    case ID_GO_BACK:
        // The history index counts from 0: with three entries, index 0 greys Back, index 1 enables
        // both buttons and index 2 greys Forward. An empty history greys Forward too.
        enable = theApp.GetHistoryIndex() > 0;
        break;
    case ID_GO_FORWARD:
        enable = theApp.GetHistoryCount() > 0 && theApp.GetHistoryIndex() < theApp.GetHistoryCount() - 1;
        break;
    case ID_GO_QNA:
        // The button for the view already on screen is greyed. With no frame or pane the cast
        // gives null, and the button stays enabled.
        enable = dynamic_cast<CTaxView*>(pane) == nullptr;
        break;
    case ID_VIEW_FORMS:
        enable = dynamic_cast<CFormsExpView*>(pane) == nullptr;
        break;
    default: {
        // The other commands are put to the target's command handlers, and the answer is read back
        // from the state object.
        CCmdUI state;
        state.m_nID = id;
        state.DoUpdate(target, disableIfNoHandler);
        enable = state.m_enabled;
        break;
    }
    }
    if (enable != wasEnabled) {
        button.EnableWindow(enable);
        button.Invalidate();
    }
}

void CMainToolBar::OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler)
{
    UpdateButton(m_back, ID_GO_BACK, target, disableIfNoHandler);
    UpdateButton(m_forward, ID_GO_FORWARD, target, disableIfNoHandler);
    UpdateButton(m_qna, ID_GO_QNA, target, disableIfNoHandler);
    UpdateButton(m_forms, ID_VIEW_FORMS, target, disableIfNoHandler);
    UpdateButton(m_save, ID_FILE_SAVE, target, disableIfNoHandler);
    UpdateButton(m_alerts, ID_RETURN_RUNALERTS, target, disableIfNoHandler);
    UpdateButton(m_efile, ID_RETURN_EFILECENTER, target, disableIfNoHandler);
    UpdateButton(m_print, ID_FILE_PRINTCENTER, target, disableIfNoHandler);
    UpdateButton(m_help, ID_HELP, target, disableIfNoHandler);
}

// Collects name, kind and RefundOwe amount of each attached module and hands them to m_panel with
// the name of the current module, which stays empty if the parent reports none.
LRESULT CMainToolBar::OnFieldCommitted()
{
    std::string current;
    if (CWnd* parent = GetParent()) {
        if (auto* module = reinterpret_cast<CTaxModule*>(parent->SendMessage(UWM_GETCURRENTMODULE)))
            current = module->GetName();
    }
    std::vector<CRefundPanel::Module> attached;
    // Module numbers start at 1, so the count itself is a valid index.
    for (int i = 1; i <= theModuleManager.GetModuleCount(); ++i) {
        CTaxModule* module = theModuleManager.GetModule(i);
        if (!module || !module->IsAttached())
            continue;
        attached.push_back({module->GetName(), module->IsFederal() != FALSE, module->IsStateModule() != FALSE,
                            module->GetFieldMoney("RefundOwe")});
    }
    const std::string page = m_panel.Refresh(attached, current);
    // An empty page leaves the panel showing what it had.
    if (!page.empty())
        LoadPanelPage(page);
    return 1;
}

void CMainToolBar::LoadPanelPage(const std::string& page)
{
    // The page and the load count are recorded even when the panel has no window to show them.
    m_panelPage = page;
    ++m_panelLoads;
    if (!m_panelView || !m_panelView->GetSafeHwnd())
        return;
    constexpr std::string_view kStringLink = "string:";
    std::string_view html = page;
    if (html.substr(0, kStringLink.size()) == kStringLink)
        html.remove_prefix(kStringLink.size());
    m_panelView->LoadHTML(html);
    // The scroll bar is hidden again after each load, as it was at creation.
    m_panelView->ShowScrollBar(SB_VERT, false);
}

// The federal link is sent to the parent as a menu command, so it goes through the frame's command
// handling; the state link opens the summary directly for the state the panel shows. A null link
// or other text does nothing.
LRESULT CMainToolBar::OnLinkClicked(const char* link)
{
    const std::string target = link ? link : "";
    if (target == "federal") {
        if (CWnd* frame = GetParent())
            frame->SendMessage(WM_COMMAND, ID_TOOLS_TAXSUMMARY);
    } else if (target == "state") {
        ShowTaxSummary(StateCodeToName(m_panel.GetStateShown()));
    }
    return 0;
}

bool CMainToolBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr && hdr->code == TTN_NEEDTEXT) {
        auto* ttt = reinterpret_cast<TOOLTIPTEXT*>(lParam);
        CWnd* panel = GetDlgItem(kPanelId);
        // With TTF_IDISHWND set, idFrom holds a window handle instead of a control id, so it is
        // compared with the panel's handle. Requests for other tools go on to the base class.
        if ((ttt->uFlags & TTF_IDISHWND) && panel && reinterpret_cast<HWND>(hdr->idFrom) == panel->GetSafeHwnd()) {
            SetToolTipText(*ttt, kPanelTip);
            *result = 0;
            return true;
        }
    }
    return CSkinToolBar::OnNotify(wParam, lParam, result);
}

LRESULT CMainToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UWM_FIELDCOMMITTED:
        return OnFieldCommitted();
    case UWM_LINKCLICKED:
        return OnLinkClicked(reinterpret_cast<const char*>(wParam));
    default:
        return CSkinToolBar::WindowProc(message, wParam, lParam);
    }
}
