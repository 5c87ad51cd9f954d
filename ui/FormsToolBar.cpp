/*
 * Runs a bar of picture buttons, a title and Close that serves two views, with one set of buttons
 * for the explorer and Print for a report. OnCreate makes the children; UWM_EXPLORERSTATE then
 * shows, hides or enables buttons by the name of a state, and Layout places the shown ones in
 * rows. HeightFor runs the same placement without moving anything, so its answer agrees with
 * Layout. Clicks arrive in OnCommand under the buttons' own ids and are sent to the bar again as
 * commands.
 */
#include "ui/FormsToolBar.h"

#include "platform/draw/GdiObjects.h"
#include "platform/draw/MeasureDC.h"
#include "platform/system/Text.h"
#include "platform/window/ToolTips.h"
#include "ui/AppServices.h"
#include "ui/Messages.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int kButtonRows = kRowNormal | kRowPressed | kRowHover | kRowDisabled;
constexpr int kCloseRows = kRowNormal | kRowPressed;
// The report's Print button; Close is IDCANCEL, which reaches the view in the upper pane.
constexpr UINT kPrintButtonId = 3;
constexpr int kDefaultButtonHeight = 24;
// The title in white over the dark blue.
constexpr COLORREF kTitleColor = 0x2FFFFFF;

} // namespace

CFormsToolBar::CFormsToolBar() = default;
CFormsToolBar::~CFormsToolBar() = default;

int CFormsToolBar::OnCreate(CREATESTRUCT* cs)
{
    if (CSkinToolBar::OnCreate(cs) == -1)
        return -1;
    // Returning -1 makes the creation of the bar itself fail, so a bar that was created has all
    // its buttons.
    if (!m_open.Create(0, 0, this, ID_FORMSBAR_OPEN, ResourceId("IDB_FTSUPFORM"), kButtonRows) ||
        !m_openQnA.Create(0, 0, this, ID_FORMSBAR_OPENQNA, ResourceId("IDB_FXOPENQNA"), kButtonRows) ||
        !m_delete.Create(0, 0, this, ID_FORMSBAR_DELETE, ResourceId("IDB_FXDELETE"), kButtonRows) ||
        !m_print.Create(0, 0, this, kPrintButtonId, ResourceId("IDB_FTPRINT_ALLROUNDED"), kButtonRows))
        return -1;
    if (!LoadBackground("IDB_DKBLUE", CSize(0, 5)))
        return -1;
    m_wndTitle.SetTextColor(kTitleColor);
    if (!m_wndTitle.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 20), this, kTitleId))
        return -1;
    if (!m_close.Create(0, 0, this, IDCANCEL, ResourceId("IDB_XCLOSE"), kCloseRows))
        return -1;
    EnableToolTips(true);
    Invalidate();
    return 0;
}

CDIBButton* CFormsToolBar::GetButton(UINT id)
{
    for (CDIBButton* b : {&m_open, &m_openQnA, &m_delete, &m_print, &m_close}) {
        if (b->GetSafeHwnd() && static_cast<UINT>(b->GetDlgCtrlID()) == id)
            return b;
    }
    return nullptr;
}

// Walks the buttons in Tab order: the first usable one ends the search, while with last set each
// further one replaces it. The WS_VISIBLE style is read from the button itself, so a hidden parent
// does not rule it out.
CDIBButton* CFormsToolBar::EdgeButton(bool last)
{
    CDIBButton* found = nullptr;
    for (CDIBButton* b : {&m_open, &m_openQnA, &m_delete, &m_print, &m_close}) {
        if (b->GetSafeHwnd() && (b->GetStyle() & WS_VISIBLE) && b->IsWindowEnabled()) {
            found = b;
            if (!last)
                break;
        }
    }
    return found;
}

bool CFormsToolBar::PreTranslateMessage(MSG* msg)
{
    // In the forms tree's view the view takes Tab round the bar and the tree itself.
    CWnd* parent = GetParent();
    // The bar acts only on plain or shifted Tab and Esc under a parent that is not itself a child
    // window; with Ctrl held the base class gets the key.
    if (msg->message != WM_KEYDOWN || (msg->wParam != VK_TAB && msg->wParam != VK_ESCAPE) ||
        GetKeyState(VK_CONTROL) < 0 || !parent || (parent->GetStyle() & WS_CHILD))
        return CSkinToolBar::PreTranslateMessage(msg);
    const std::initializer_list<CDIBButton*> buttons = {&m_open, &m_openQnA, &m_delete, &m_print, &m_close};
    const auto from = std::find_if(buttons.begin(), buttons.end(),
                                   [msg](const CDIBButton* b) { return b->GetSafeHwnd() == msg->hwnd; });
    if (from == buttons.end())
        return CSkinToolBar::PreTranslateMessage(msg);
    const auto usable = [](const CDIBButton* b) {
        return b->GetSafeHwnd() && (b->GetStyle() & WS_VISIBLE) && b->IsWindowEnabled();
    };
    if (msg->wParam == VK_ESCAPE) {
        // Esc closes what the bar stands over, as it does in the view and as Close does.
        if (usable(&m_close))
            SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(m_close.GetSafeHwnd()));
        // Esc is used up even when Close is hidden or disabled.
        return true;
    }
    CDIBButton* next = nullptr;
    if (GetKeyState(VK_SHIFT) < 0) {
        // The step back comes before the test, so the focused button is skipped and the first one
        // is still reached: from m_delete the search tries m_openQnA, then m_open.
        for (auto it = from; it != buttons.begin() && !next;)
            if (usable(*--it))
                next = *it;
    } else {
        for (auto it = from + 1; it != buttons.end() && !next; ++it)
            if (usable(*it))
                next = *it;
    }
    // Past either end the focus leaves the bar: WM_NEXTDLGCTL with lParam 0 asks for the previous
    // control when wParam is 1 and the next when it is 0. Without an upper pane the parent takes
    // the focus.
    if (next)
        next->SetFocus();
    else if (CWnd* view = AppServices().GetUpperPane())
        view->SendMessage(WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
    else
        parent->SetFocus();
    return true;
}

void CFormsToolBar::OnSize(UINT type, int cx, int cy)
{
    CSkinToolBar::OnSize(type, cx, cy);
    Layout(cx, cy);
}

void CFormsToolBar::Layout(int cx, int cy)
{
    constexpr UINT kMove = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;
    const int height = PlaceButtons(cx, true);
    if (m_close.GetSafeHwnd()) {
        // Close stays on the first row, centred in it as in a bar of one row.
        const CRect r = m_close.GetWindowRect();
        // The band is cy less the rows below the first. With cy 60, a height of 58 and rows of 30
        // it is 60 - 28 = 32, so a Close 20 high stands at y 6.
        const int band = cy - std::max(0, height - OneRowHeight());
        m_close.SetWindowPos(nullptr, cx - r.Width() - 2, (band - r.Height()) / 2, 0, 0, kMove);
    }
    if (m_wndTitle.GetSafeHwnd()) {
        if (m_bShowTitle) {
            CMeasureDC dc;
            dc.SelectObject(m_wndTitle.GetTextFont());
            CRect text(0, 0, 0, 0);
            dc.DrawText(m_wndTitle.GetWindowText(), text, DT_CALCRECT | DT_SINGLELINE);
            const int width = m_wndTitle.GetWindowRect().Width();
            m_wndTitle.SetWindowPos(nullptr, cx / 2 - width / 2, 5, text.Width(), 20, SWP_NOZORDER | SWP_NOACTIVATE);
            m_wndTitle.ShowWindow(SW_SHOW);
        } else {
            m_wndTitle.ShowWindow(SW_HIDE);
        }
    }
    // The buttons were moved with SWP_NOREDRAW, so the bar has to be repainted as a whole here.
    Invalidate();
    UpdateWindow();
}

int CFormsToolBar::HeightFor(int cx)
{
    return PlaceButtons(cx, false);
}

int CFormsToolBar::OneRowHeight() const
{
    return ButtonHeight() + kBarMargin;
}

// The default lets a height be worked out before the buttons exist.
int CFormsToolBar::ButtonHeight() const
{
    return m_openQnA.GetSafeHwnd() ? m_openQnA.GetWindowRect().Height() : kDefaultButtonHeight;
}

int CFormsToolBar::PlaceButtons(int cx, bool move)
{
    constexpr UINT kMove = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;
    // Layout keeps Close 2 pixels from the right edge, and 2 more separate it from the rows: with
    // cx 300 and a Close 16 wide, the rows end at 280 and Close starts at 282.
    const int closeWidth = m_close.GetSafeHwnd() ? m_close.GetWindowRect().Width() + 4 : 0;
    ButtonRows rows(m_ptButtons.x, m_ptButtons.y, cx - closeWidth, ButtonHeight());
    // Open and Print stand at the same place: they are never shown together. A button
    // hidden takes no place.
    const auto place = [&](std::initializer_list<CDIBButton*> together) {
        int width = 0;
        bool shown = false;
        for (CDIBButton* b : together)
            if (b->GetSafeHwnd()) {
                // Hidden buttons count for the width too, so the shared place is as wide as the
                // wider of Open and Print, whichever is shown.
                width = std::max(width, int(b->GetWindowRect().Width()));
                shown = shown || (b->GetStyle() & WS_VISIBLE) != 0;
            }
        if (!shown)
            return;
        const CPoint at = rows.Next(width);
        if (move)
            for (CDIBButton* b : together)
                if (b->GetSafeHwnd())
                    b->SetWindowPos(nullptr, at.x, at.y, 0, 0, kMove);
    };
    place({&m_open, &m_print});
    place({&m_openQnA});
    place({&m_delete});
    // The drop from the first row to the last, plus one row.
    return rows.Top() - m_ptButtons.y + OneRowHeight();
}

bool CFormsToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The buttons' own ids become the explorer's and the report's commands.
    const UINT id = LOWORD(wParam);
    UINT command = 0;
    switch (id) {
    case ID_FORMSBAR_OPEN:
        command = ID_FORMS_OPENCOPY;
        break;
    case ID_FORMSBAR_OPENQNA:
        command = ID_FORMS_OPENQNA;
        break;
    case ID_FORMSBAR_DELETE:
        command = ID_FORMS_DELETECOPY;
        break;
    case kPrintButtonId:
        command = ID_REPORT_PRINT;
        break;
    default:
        break;
    }
    // A zero lParam marks a command that no control sent. The command is sent again with 0, so it
    // falls through to the base class instead of being translated twice.
    if (command && lParam) {
        SendMessage(WM_COMMAND, command, 0);
        return true;
    }
    return CSkinToolBar::OnCommand(wParam, lParam);
}

// Case does not matter in text, and null becomes an empty state. A state that matches nothing
// changes nothing, and the answer is 1 either way.
LRESULT CFormsToolBar::OnExplorerState(const char* text)
{
    const std::string state = MakeUpper(text ? text : "");
    const auto show = [](CDIBButton& b, bool on) {
        if (b.GetSafeHwnd())
            b.ShowWindow(on ? SW_SHOW : SW_HIDE);
    };
    const auto enable = [](CDIBButton& b, bool on) {
        if (b.GetSafeHwnd())
            b.EnableWindow(on);
    };
    if (state == "REPORT_VIEW") {
        show(m_open, false);
        show(m_openQnA, false);
        show(m_delete, false);
        show(m_print, true);
    } else if (state == "EXPLORER_VIEW") {
        show(m_open, true);
        show(m_openQnA, true);
        show(m_delete, true);
        show(m_print, false);
    }
    if (state == "REPORT_VIEW" || state == "EXPLORER_VIEW") {
        // The buttons shown take their places again.
        if (GetSafeHwnd()) {
            const CRect client = GetClientRect();
            Layout(client.Width(), client.Height());
        }
    } else if (state == "ENABLE_OPEN" || state == "DISABLE_OPEN") {
        // The test above leaves two possible names, so the first letter is enough to tell them
        // apart.
        enable(m_open, state[0] == 'E');
    } else if (state == "ENABLE_OPENQNA" || state == "DISABLE_OPENQNA") {
        enable(m_openQnA, state[0] == 'E');
    } else if (state == "ENABLE_DELETE" || state == "DISABLE_DELETE") {
        enable(m_delete, state[0] == 'E');
    } else if (state == "PERFORM_DELETE") {
        // A disabled Delete blocks this request as it blocks a click.
        if (m_delete.GetSafeHwnd() && m_delete.IsWindowEnabled())
            SendMessage(WM_COMMAND, ID_FORMS_DELETECOPY, 0);
    }
    return 1;
}

bool CFormsToolBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr && hdr->code == TTN_NEEDTEXT) {
        auto* ttt = reinterpret_cast<TOOLTIPTEXT*>(lParam);
        // idFrom holds a window handle only under TTF_IDISHWND; otherwise tool stays null, no text
        // matches and the base class answers.
        CWnd* tool = (ttt->uFlags & TTF_IDISHWND) ? FromHandle(reinterpret_cast<HWND>(hdr->idFrom)) : nullptr;
        const char* text = nullptr;
        if (tool == &m_close)
            text = "Close";
        else if (tool == &m_open)
            text = "Open the currently-selected form";
        else if (tool == &m_openQnA)
            text = "Open a Q&&A process for the currently-selected form";
        else if (tool == &m_delete)
            text = "Delete the currently-selected form";
        else if (tool == &m_print)
            text = "Print the currently-open report";
        if (text) {
            SetToolTipText(*ttt, text);
            *result = 0;
            return true;
        }
    }
    return CSkinToolBar::OnNotify(wParam, lParam, result);
}

LRESULT CFormsToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The text is read before this call returns, so with SendMessage the sender's buffer need only
    // last for the call; a posted message could outlive it.
    if (message == UWM_EXPLORERSTATE)
        return OnExplorerState(reinterpret_cast<const char*>(lParam));
    return CSkinToolBar::WindowProc(message, wParam, lParam);
}
