#include "forms/FormsViewToolBar.h"

#include "forms/CopyStepping.h"
#include "forms/FormWnd.h"
#include "ui/Messages.h"

#include <algorithm>

namespace {

struct ButtonDef
{
    UINT command;
    const char* bitmap;
    int rows;
    const char* tip;
};
constexpr int kFull = kRowNormal | kRowPressed | kRowHover | kRowDisabled; // 23
constexpr int kZoom = kRowNormal | kRowPressed | kRowDisabled;             // 19
constexpr int kClose = kRowNormal | kRowPressed;                           // 3
// By slot; slot 5 (index 4) is not made.
constexpr ButtonDef kButtons[10] = {
    {ID_FORM_NEWCOPY, "IDB_FTNEW", kFull, "Create a new copy of this form"},
    {ID_FORM_PREVCOPY, "IDB_FTPREV", kFull, "View the previous copy of this form"},
    {ID_FORM_NEXTCOPY, "IDB_FTNEXT", kFull, "View the next copy of this form"},
    {ID_TOOLS_CALCULATOR, "IDB_FTCALC", kFull, "Click to open the calculator"},
    {0, nullptr, 0, nullptr},
    {ID_HELP_FORMINSTRUCTIONS, "IDB_FTINST", kFull, "Display Form Instructions"},
    {ID_FORM_PRINTCOPY, "IDB_FTPRINT", kFull, "Click to print client returns"},
    {ID_FORM_CLOSE, "IDB_XCLOSE", kClose, "Click to close Forms View"},
    {ID_FORM_ZOOMIN, "IDB_FORM_ZOOM_IN", kZoom, "Click to view larger forms"},
    {ID_FORM_ZOOMOUT, "IDB_FORM_ZOOM_OUT", kZoom, "Click to view smaller forms"},
};
// The title's own font is the skin's heading font, 16 pixels.
constexpr int kTitleFontHeight = 16;
constexpr int kSmallestTitleFontHeight = 11;
constexpr int kNew = 0, kPrevious = 1, kNext = 2, kCalculator = 3, kInstructions = 5, kPrint = 6, kCloseSlot = 7,
              kZoomIn = 8, kZoomOut = 9;

} // namespace

CFormsViewToolBar::CFormsViewToolBar() = default;
CFormsViewToolBar::~CFormsViewToolBar() = default;

int CFormsViewToolBar::OnCreate(CREATESTRUCT* cs)
{
    if (CSkinToolBar::OnCreate(cs) == -1)
        return -1;
    if (!LoadBackground("IDB_DKBLUE", CSize(0, 0)))
        return -1;
    m_title.SetTextColor(0x2FFFFFF);
    if (!m_title.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 70, 20), this, kTitleId))
        return -1;
    // Made in the order they stand from left to right, which is their tab order.
    for (int slot : {kNew, kPrevious, kNext, kInstructions, kCalculator, kPrint, kZoomOut, kZoomIn, kCloseSlot}) {
        const ButtonDef& def = kButtons[slot];
        if (!m_buttons[slot].Create(0, 0, this, def.command, ResourceId(def.bitmap), def.rows, 1))
            return -1;
    }
    const CRect button = m_buttons[kNew].GetWindowRect();
    SetWindowPos(nullptr, 0, 0, 100, button.Height() + kBarMargin, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EnableToolTips(true);
    return 0;
}

CDIBButton* CFormsViewToolBar::GetButton(UINT id)
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (kButtons[i].command == id && m_buttons[i].GetSafeHwnd())
            return &m_buttons[i];
    return nullptr;
}

void CFormsViewToolBar::OnSize(UINT type, int cx, int cy)
{
    CSkinToolBar::OnSize(type, cx, cy);
    Layout(cx);
}

void CFormsViewToolBar::Layout(int cx)
{
    if (!m_buttons[kCloseSlot].GetSafeHwnd())
        return;
    PlaceButtons(cx, true);
    CenterTitle();
    RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

int CFormsViewToolBar::HeightFor(int cx)
{
    return PlaceButtons(cx, false);
}

int CFormsViewToolBar::PlaceButtons(int cx, bool move)
{
    if (!m_buttons[kCloseSlot].GetSafeHwnd())
        return 0;
    constexpr UINT kMove = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    auto size = [this](int slot) { return m_buttons[slot].GetWindowRect().Size(); };
    const int rowHeight = size(kNew).cy;
    // The first row is as tall as a bar of one row; the right group is centred in it.
    const int band = rowHeight + kBarMargin;
    // The right group from the right edge: Close, then Zoom in 5 pixels left of it, Zoom
    // out directly left of Zoom in; each centred vertically.
    int x = cx - size(kCloseSlot).cx - 2;
    if (move)
        m_buttons[kCloseSlot].SetWindowPos(nullptr, x, (band - size(kCloseSlot).cy) / 2, 0, 0, kMove);
    x -= 5 + size(kZoomIn).cx;
    if (move)
        m_buttons[kZoomIn].SetWindowPos(nullptr, x, (band - size(kZoomIn).cy) / 2, 0, 0, kMove);
    x -= size(kZoomOut).cx;
    if (move)
        m_buttons[kZoomOut].SetWindowPos(nullptr, x, (band - size(kZoomOut).cy) / 2, 0, 0, kMove);
    const int rightLimit = x - 10;
    // The left group from the left edge, in rows: a button that would reach the right
    // group starts a row of its own below (in a narrow pane the bar grows rather than
    // hide Print, or put the right group over the left one).
    ButtonRows rows(0, 0, rightLimit, rowHeight);
    int firstRowEnd = 0;
    for (int slot : {kNew, kPrevious, kNext, kInstructions, kCalculator, kPrint}) {
        const int width = size(slot).cx;
        const CPoint at = rows.Next(width);
        if (move)
            m_buttons[slot].SetWindowPos(nullptr, at.x, at.y, 0, 0, kMove);
        if (at.y == 0)
            firstRowEnd = at.x + width;
    }
    if (move) {
        m_rightLimit = rightLimit;
        m_leftLimit = firstRowEnd + 10;
    }
    return rows.Top() + band;
}

void CFormsViewToolBar::CenterTitle()
{
    if (!m_title.GetSafeHwnd())
        return;
    const CRect client = GetClientRect();
    // A title longer than the room between the button groups is written smaller, down to
    // 11 pixels, before it is cut ("Federal Sale of a Business A..." told too little).
    const int room = std::max(0, m_rightLimit - m_leftLimit);
    m_title.UseAlternateFont(FALSE);
    int width = m_title.GetTextExtent().cx;
    for (int height = kTitleFontHeight - 1; width > room && height >= kSmallestTitleFontHeight; --height) {
        LOGFONT lf;
        lf.SetFaceName("Arial");
        lf.lfHeight = -height;
        lf.lfWeight = FW_HEAVY;
        lf.lfCharSet = DEFAULT_CHARSET;
        CFont& smaller = m_title.GetAlternateFont();
        smaller.DeleteObject();
        if (!smaller.CreateFontIndirect(lf))
            break;
        m_title.UseAlternateFont(TRUE);
        width = m_title.GetTextExtent().cx;
    }
    // Centred on the bar when it fits there; else moved left as far as the buttons allow,
    // so that a long title is cut only when the whole space between them is too narrow.
    int x = std::max(std::min((client.Width() - width) / 2, m_rightLimit - width), m_leftLimit);
    if (x + width > m_rightLimit)
        width = std::max(0, m_rightLimit - x);
    // The title stands in the first row, above the buttons' wrapped rows.
    const int rowHeight = m_buttons[kNew].GetSafeHwnd() ? int(m_buttons[kNew].GetWindowRect().Height()) : 0;
    const int height = client.Height() > rowHeight + kBarMargin ? rowHeight + kRowGap : int(client.Height());
    m_title.SetWindowPos(nullptr, x, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    m_title.Invalidate();
}

void CFormsViewToolBar::SetTitle(const std::string& title)
{
    m_title.SetWindowText(title);
    CenterTitle();
}

void CFormsViewToolBar::UpdateCopyButtons(CFormWnd* formWnd)
{
    if (!formWnd || !formWnd->GetSafeHwnd())
        return;
    const FormLocator& locator = formWnd->GetLocator();
    CFormCopy* copy = formWnd->GetCopy();
    CFormManager* forms = copy ? copy->GetFormManager() : nullptr;
    const CopyCommandStates states = GetToolBarCopyStates(forms, locator.formId, locator.copyNumber);
    EnableButtons({{kNew, states.newCopy}, {kPrevious, states.previous}, {kNext, states.next}});
}

void CFormsViewToolBar::UpdateZoomButtons(int level)
{
    if (!m_buttons[kZoomIn].GetSafeHwnd())
        return;
    EnableButtons({{kZoomIn, level < 2}, {kZoomOut, level > 0}});
}

void CFormsViewToolBar::EnableButtons(std::initializer_list<std::pair<int, bool>> wanted)
{
    for (const auto& [slot, enable] : wanted) {
        if (m_buttons[slot].IsWindowEnabled() != enable)
            m_buttons[slot].EnableWindow(enable);
        m_buttons[slot].Invalidate();
    }
}

bool CFormsViewToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (!lParam)
        return CSkinToolBar::OnCommand(wParam, lParam);
    // A button's click: Close to the forms view that the frame knows, the rest to the
    // bar's owner.
    CWnd* owner = GetParent();
    if (owner)
        owner->SendMessage(WM_COMMAND, id, 0);
    return true;
}

INT_PTR CFormsViewToolBar::OnToolHitTest(CPoint point, TOOLINFO* ti) const
{
    if (!ti)
        return -1;
    auto hit = [&](const CWnd& wnd) {
        if (!wnd.GetSafeHwnd() || !wnd.IsWindowVisible())
            return false;
        CRect rect = wnd.GetWindowRect();
        ScreenToClient(&rect);
        return rect.PtInRect(point) != 0;
    };
    ti->hwnd = GetSafeHwnd();
    ti->uFlags = TTF_IDISHWND;
    if (hit(m_title)) {
        ti->uId = reinterpret_cast<UINT_PTR>(m_title.GetSafeHwnd());
        ti->text = m_title.GetWindowText().substr(0, 79);
        return kTitleId;
    }
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (kButtons[i].command && hit(m_buttons[i])) {
            ti->uId = reinterpret_cast<UINT_PTR>(m_buttons[i].GetSafeHwnd());
            ti->text = kButtons[i].tip;
            return static_cast<INT_PTR>(kButtons[i].command);
        }
    return -1;
}
