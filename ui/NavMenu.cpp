/*
 * Runs cascading popup menus as pairs of windows: a frame that owns the entries and a list box
 * that shows one row for each, with the same index in both. The list captures the mouse while the
 * cursor is over the menu; a move to another row hides the old row's submenu and opens the new
 * one's. Once the cursor leaves, the list passes the move to a submenu's or the parent's list, or
 * closes the whole tree. A menu must be created before entries are added, since the rows go into
 * the list window, and filled before it is shown, since its size comes from them.
 */
#include "ui/NavMenu.h"

#include "core/Helpers.h"
#include "platform/draw/DC.h"
#include "platform/draw/MeasureDC.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/framework/WinApp.h"
#include "platform/window/Cursor.h"
#include "platform/window/PaintDC.h"
#include "ui/DIBButton.h"
#include "ui/DIBImage.h"
#include "ui/Messages.h"

namespace {

// A COLORREF reads blue, green, red from high to low, so this is red 07, green 5A, blue AF. The
// high byte 2 marks it as palette-relative, as PALETTERGB does.
constexpr COLORREF kFrameColor = 0x02AF5A07;
constexpr COLORREF kLightBackground = 0xFFFFFF;
constexpr COLORREF kLightText = 0x02AF5A07;
constexpr COLORREF kDarkBackground = 0x02F4A85C;
constexpr COLORREF kDarkText = 0xFFFFFF;
// The row icons: a dot for a step still to do, a tick for one done (16 x 16, white key).
constexpr int kDotIcon = 887;
constexpr int kTickIcon = 888;
constexpr int kHandCursor = 310;
// Room for the icon left of the caption and for the submenu arrow right of it.
constexpr int kCaptionLeft = 20;
constexpr int kWidthExtra = 40;
constexpr int kMinListWidth = 100;

const char* MenuClass()
{
    // Registered on the first call and kept for later ones. CS_SAVEBITS lets Windows restore the
    // screen under a closing popup without repainting the windows there.
    static const char* name =
        AfxRegisterWndClass(CS_SAVEBITS | CS_BYTEALIGNWINDOW, LoadStandardCursor(IDC_ARROW), kNoClassBackground);
    return name;
}

// The system's menu font (the classic scheme's).
LOGFONT MenuLogFont()
{
    LOGFONT lf;
    lf.SetFaceName("Tahoma");
    // Negative asks for a character height of 11 pixels rather than a cell height.
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    return lf;
}

} // namespace

// ======== CNavList ========

CNavList::CNavList() : m_logFont(MenuLogFont())
{
    m_font.CreateFontIndirect(m_logFont);
}

CNavMenu* CNavList::Menu() const
{
    return dynamic_cast<CNavMenu*>(GetParent());
}

// Tests the rectangles the list box reports, so a point below the last row gives -1.
int CNavList::ItemAt(CPoint point) const
{
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        CRect row;
        if (GetItemRect(i, &row) != LB_ERR && row.PtInRect(point))
            return i;
    }
    return -1;
}

void CNavList::MeasureItem(MEASUREITEMSTRUCT* mis)
{
    // A list with LBS_OWNERDRAWFIXED asks for the height once, while it is being created and has
    // no rows yet, so the height cannot depend on an entry.
    mis->itemHeight = CNavMenu::kRowHeight;
}

void CNavList::DrawItem(DRAWITEMSTRUCT* dis)
{
    CNavMenu* menu = Menu();
    // itemID is unsigned: the -1 Windows sends for an empty list becomes a huge number and fails
    // the count test, as does a row whose entry is not yet in m_items.
    if (!menu || !dis || !dis->pDC || dis->itemID >= static_cast<UINT>(menu->GetItemCount()))
        return;
    CDC& dc = *dis->pDC;
    const int row = static_cast<int>(dis->itemID);
    const CRect rect = dis->rcItem;
    CFont* oldFont = dc.SelectObject(&m_font);

    CDIBImage icon;
    if (icon.LoadFromResource(menu->IsItemDone(row) ? kTickIcon : kDotIcon))
        icon.SetTransparentColor(RGB(255, 255, 255));

    const bool inverted = (dis->itemState & ODS_SELECTED) && (dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0;
    // Selection is shown by swapping the scheme's two colours; text and arrow both take the ink.
    const COLORREF fill = inverted ? menu->GetTextColor() : menu->GetBackgroundColor();
    const COLORREF ink = inverted ? menu->GetBackgroundColor() : menu->GetTextColor();
    dc.FillSolidRect(rect, fill);
    icon.DrawTransparent(&dc, rect.left, rect.top);
    const COLORREF oldText = dc.SetTextColor(ink);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.TextOut(rect.left + kCaptionLeft, rect.top + 1, GetText(row));

    if (menu->GetSubmenu(row)) {
        CPen pen(PS_SOLID, 1, ink);
        CBrush brush(ink);
        CPen* oldPen = dc.SelectObject(&pen);
        CBrush* oldBrush = dc.SelectObject(&brush);
        // A triangle pointing right, centred on the 16-pixel row: with right 125 and top 0 its
        // corners are (115,5), (115,11) and (118,8).
        const CPoint arrow[3] = {CPoint(rect.right - 10, rect.top + 5), CPoint(rect.right - 10, rect.top + 11),
                                 CPoint(rect.right - 7, rect.top + 8)};
        dc.Polygon(arrow, 3);
        // The old pen and brush go back before the local ones are destroyed, because GDI cannot
        // delete an object still selected into a context.
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
    }
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldText);
    dc.SelectObject(oldFont);
}

// Moves the selection and the open submenu together; -1 clears both.
void CNavList::SelectRow(int row)
{
    CNavMenu* menu = Menu();
    const int selected = GetCurSel();
    if (menu && selected >= 0)
        menu->HideSubmenu(selected);
    if (menu && row >= 0)
        menu->ShowSubmenu(row);
    SetCurSel(row);
}

// Works in screen coordinates because, under capture, points outside the list arrive here too. The
// cases are: over this menu, over one of its submenus, over the owner button, and elsewhere.
void CNavList::OnMouseMove(UINT flags, CPoint point)
{
    CNavMenu* menu = Menu();
    if (!menu)
        return;
    const int item = ItemAt(point);
    SetCursor(item >= 0 ? LoadCursor(kHandCursor) : LoadStandardCursor(IDC_ARROW));

    CPoint screen = point;
    ClientToScreen(&screen);
    CWnd* under = WindowFromPoint(screen);
    if (menu->GetWindowRect().PtInRect(screen)) {
        // Another window covers this spot, such as a submenu, which overlaps its row by 2 pixels.
        // Letting go of the capture allows that window to get its own mouse messages.
        if (under != this && under != menu) {
            if (GetCapture() == this)
                ReleaseCapture();
            return;
        }
        // Without the capture no move would arrive once the cursor is outside, and leaving the
        // menu would go unnoticed.
        if (GetCapture() != this)
            SetCapture();
    } else {
        if (GetCapture() == this)
            ReleaseCapture();
        // Onto one of this menu's submenus: its own list takes over, from this move on
        // (the capture let go, the toolkit tells it of no move until the mouse moves again).
        if (under && under->GetParent() && under->GetParent()->GetParent() == menu) {
            CPoint inList = screen;
            under->ScreenToClient(&inList);
            under->SendMessage(WM_MOUSEMOVE, flags,
                               MAKELPARAM(static_cast<WORD>(inList.x), static_cast<WORD>(inList.y)));
            return;
        }
        SelectRow(-1);
        if (m_ownerButton) {
            // The top menu: back onto its button the owner decides; anywhere else closes it all.
            if (::IsWindow(m_ownerButton->GetSafeHwnd()) && m_ownerButton->GetWindowRect().PtInRect(screen))
                return;
            menu->SetTag(0);
            // This destroys the list's own window too, so the handler returns at once and never
            // reaches Default().
            menu->DestroyMenuTree();
            return;
        }
        // A submenu: when the cursor has left its parent menu too, the parent applies the
        // same rules; inside the parent the parent's list takes over as the cursor moves.
        CNavMenu* parent = menu->GetParentMenu();
        if (parent && ::IsWindow(parent->GetSafeHwnd()) && !parent->GetWindowRect().PtInRect(screen)) {
            menu->ShowWindow(SW_HIDE);
            // The parent's list expects its own client coordinates, so the point is converted
            // again.
            CPoint inParent = screen;
            parent->GetList().ScreenToClient(&inParent);
            parent->GetList().SendMessage(WM_MOUSEMOVE, flags,
                                          MAKELPARAM(static_cast<WORD>(inParent.x), static_cast<WORD>(inParent.y)));
        }
        return;
    }
    // Acts on a change of row only; otherwise each small move within a row would hide and reopen
    // its submenu.
    if (item != GetCurSel())
        SelectRow(item);
    Default();
}

void CNavList::OnLButtonDown(UINT, CPoint point)
{
    const int item = ItemAt(point);
    CNavMenu* menu = Menu();
    if (item < 0 || !menu)
        return;
    // The entry is reported on the press; it is a copy because the menu may be closed
    // while the message is handled.
    const std::string text = menu->GetItemText(item);
    menu->SendMessage(UWM_NAVMENUCOMMAND, reinterpret_cast<WPARAM>(text.c_str()), 0);
}

// Releases and double clicks are swallowed, so that the list box's own handling cannot disturb the
// selection and capture that OnMouseMove manages.
void CNavList::OnLButtonUp(UINT, CPoint) {}

void CNavList::OnLButtonDblClk(UINT, CPoint) {}

bool CNavList::OnEraseBkgnd(CDC*)
{
    // DrawItem fills the whole row, so erasing first would only add flicker.
    return true;
}

// ======== CNavMenu ========

CNavMenu::CNavMenu() = default;

// Runs while m_list and m_items still exist, which the teardown needs.
CNavMenu::~CNavMenu()
{
    DestroyMenuTree();
}

BOOL CNavMenu::Create(int x, int y, CWnd* parent, BOOL light, CDIBButton* ownerButton, CWnd* commandTarget)
{
    CPoint at(x, y);
    if (parent)
        parent->ClientToScreen(&at);
    if (!CreateEx(0, MenuClass(), "", WS_POPUP | WS_CLIPCHILDREN, CRect(at, CSize(100, 100)), parent, 0))
        return FALSE;
    // LBS_HASSTRINGS makes the owner-drawn list keep the captions, which DrawItem reads back with
    // GetText.
    if (!m_list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 100, 100),
                       this, kListId)) {
        DestroyWindow();
        return FALSE;
    }
    m_list.SetOwnerButton(ownerButton);
    m_commandTarget = commandTarget;
    m_parentWnd = parent;
    m_background = light ? kLightBackground : kDarkBackground;
    m_text = light ? kLightText : kDarkText;
    return TRUE;
}

void CNavMenu::AddItem(const std::string& fullText, BOOL done, std::unique_ptr<CNavMenu> submenu)
{
    auto item = std::make_unique<Item>();
    item->done = done;
    item->fullText = fullText;
    item->caption = GetToken(fullText, 3, '|');
    if (item->caption.empty())
        item->caption = fullText;
    item->submenu = std::move(submenu);
    // The list has no LBS_SORT style, so the string is appended and its index equals the entry's
    // index in m_items. Row lookups rely on this.
    const int index = m_list.AddString(item->caption);
    if (index >= 0)
        m_list.SetItemDataPtr(index, item.get());
    m_items.push_back(std::move(item));
}

CNavMenu* CNavMenu::GetParentMenu() const
{
    return dynamic_cast<CNavMenu*>(m_parentWnd);
}

// With three rows and a widest caption of 85 pixels the list is 125 wide and the menu 131 x 54; a
// widest caption of 50 gives 90, raised to 100, so the menu is 106 wide.
CSize CNavMenu::MenuSize()
{
    CScreenDC dc;
    dc.SelectObject(m_list.GetMenuFont());
    int widest = 0;
    for (const auto& item : m_items)
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(item->caption).cx));
    const int listWidth = std::max(widest + kWidthExtra, kMinListWidth);
    return CSize(listWidth + 2 * kFrame, GetItemCount() * kRowHeight + 2 * kFrame);
}

CRect CNavMenu::Bounds() const
{
    const CRect screen(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // The main window; a menu outside any application (a test's window) stays in the
    // window its top menu belongs to.
    CWnd* main = AfxGetMainWnd();
    if (!main) {
        const CNavMenu* top = this;
        while (CNavMenu* parent = top->GetParentMenu())
            top = parent;
        main = top->m_parentWnd ? top->m_parentWnd->GetTopLevelParent() : nullptr;
    }
    if (!main || !::IsWindow(main->GetSafeHwnd()))
        return screen;
    CRect bounds;
    // The rectangles do not meet when the main window is off the screen, for example minimised.
    if (!bounds.IntersectRect(main->GetWindowRect(), screen))
        return screen;
    return bounds;
}

// Take a row from (180,100) to (300,116) and a size of 131 x 54. With room it opens at (298,97),
// where the 3-pixel frame puts its first row level with this one. If bounds end at 400 across, 298
// + 131 is too far and x becomes 180 + 2 - 131 = 51; if they end at 140 down, y becomes 116 + 3 -
// 54 = 65.
CPoint CNavMenu::PlaceSubmenu(const CRect& row, CSize size, const CRect& bounds)
{
    int x = row.right - 2;
    int y = row.top - 3;
    if (x + size.cx > bounds.right)
        x = row.left + 2 - size.cx > bounds.left ? row.left + 2 - size.cx : bounds.right - size.cx;
    if (y + size.cy > bounds.bottom)
        y = row.bottom + 3 - size.cy > bounds.top ? row.bottom + 3 - size.cy : bounds.bottom - size.cy;
    return CPoint(x, y);
}

void CNavMenu::ShowAt(int x, int y)
{
    if (!GetSafeHwnd())
        return;
    const CSize size = MenuSize();
    // A menu hanging from a button near the screen's edge is moved back onto the screen.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // On a screen 1024 wide, a menu 131 wide asked for at 950 goes to 893. The limit of 0 is
    // applied last, so a menu larger than the screen still shows its top left corner.
    x = std::max(0, std::min(x, screenWidth - size.cx));
    y = std::max(0, std::min(y, screenHeight - size.cy));
    SetWindowPos(nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_list.SetWindowPos(nullptr, kFrame, kFrame, size.cx - 2 * kFrame, size.cy - 2 * kFrame,
                        SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CNavMenu::HoldsPoint(CPoint screen) const
{
    if (!GetSafeHwnd() || !IsWindowVisible())
        return false;
    if (GetWindowRect().PtInRect(screen))
        return true;
    // Reached only while this menu is visible, so submenus of a hidden menu are not searched.
    for (const auto& item : m_items)
        if (item->submenu && item->submenu->HoldsPoint(screen))
            return true;
    return false;
}

void CNavMenu::ShowSubmenu(int row)
{
    if (row < 0 || row >= GetItemCount())
        return;
    CNavMenu* submenu = GetSubmenu(row);
    if (!submenu || !submenu->GetSafeHwnd())
        return;
    CRect rect;
    if (m_list.GetItemRect(row, &rect) == LB_ERR)
        return;
    // GetItemRect answers in the list's client coordinates, while PlaceSubmenu and Bounds use the
    // screen's.
    m_list.ClientToScreen(&rect);
    const CPoint at = PlaceSubmenu(rect, submenu->MenuSize(), Bounds());
    submenu->ShowAt(at.x, at.y);
}

void CNavMenu::HideSubmenu(int row)
{
    if (row < 0 || row >= GetItemCount())
        return;
    // Hidden, not destroyed: the submenu keeps its rows and can be shown again.
    if (CNavMenu* submenu = GetSubmenu(row); submenu && submenu->GetSafeHwnd())
        submenu->ShowWindow(SW_HIDE);
}

// Detaches the button, closes the submenus, then empties this menu. The button object must still
// exist here, as its handle is read. A repeated call finds no entries and no window to destroy.
void CNavMenu::DestroyMenuTree()
{
    if (CDIBButton* button = m_list.GetOwnerButton(); button && ::IsWindow(button->GetSafeHwnd())) {
        button->SetAttachedPopup(nullptr);
        button->Invalidate(false);
    }
    for (auto& item : m_items)
        if (item->submenu)
            item->submenu->DestroyMenuTree();
    // The list box holds raw pointers to the entries, so it is emptied before they are freed.
    if (m_list.GetSafeHwnd())
        m_list.ResetContent();
    m_items.clear();
    if (GetSafeHwnd())
        DestroyWindow();
}

LRESULT CNavMenu::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UWM_NAVMENUCOMMAND) {
        // Climbs from a submenu to the top menu, whose command target acts on it.
        CWnd* target = m_commandTarget ? m_commandTarget : m_parentWnd;
        return target && ::IsWindow(target->GetSafeHwnd()) ? target->SendMessage(message, wParam, lParam) : 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

bool CNavMenu::OnEraseBkgnd(CDC*)
{
    return true;
}

void CNavMenu::OnPaint()
{
    CPaintDC dc(this);
    const CRect client = GetClientRect();
    CRect list = m_list.GetWindowRect();
    ScreenToClient(&list);
    // Keeps the fill below from painting over the list's rows.
    dc.ExcludeClipRect(list);
    dc.FillSolidRect(client, m_background);
    CBrush frame(kFrameColor);
    dc.FrameRect(client, &frame);
    // Under the button the top border is left out, so that menu and button read as one shape.
    if (CDIBButton* button = m_list.GetOwnerButton(); button && ::IsWindow(button->GetSafeHwnd())) {
        // For a button 80 wide, pixels 1 to 78 of the top line are cleared; 0 and 79 stay as the
        // corners joining the button's sides.
        const int width = button->GetWindowRect().Width();
        dc.FillSolidRect(CRect(client.left + 1, client.top, client.left + width - 1, client.top + 1), m_background);
    }
}

// The cursor can enter over the frame's border, where the list gets no moves; giving it the
// capture lets its OnMouseMove take over.
void CNavMenu::OnMouseMove(UINT, CPoint)
{
    if (GetCapture() != &m_list)
        m_list.SetCapture();
}
