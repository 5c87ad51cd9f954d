/*
 * Shows the detail lines as a scrolling grid in which a single edit control is moved from cell to
 * cell. m_data holds the rows and m_place the current cell; typed text reaches m_data through
 * Commit, so code that moves the editor after typing has to commit first, because LoadEditor
 * replaces the text. Keys, clicks, scrolling and the dialog's messages end in a new place, after
 * which the editor is positioned, shown and reloaded. The editor's modified flag means text not
 * yet accepted and decides whether Commit has work and whether a hint may appear. While the editor
 * is hidden, the grid itself is the tab stop.
 */
#include "forms/DetailedWnd.h"

#include "core/Helpers.h"
#include "core/TaxDate.h"
#include "core/TaxModuleInterface.h"
#include "forms/PopupCalendar.h"
#include "platform/draw/DC.h"
#include "platform/window/PaintDC.h"
#include "ui/Messages.h"

#include <algorithm>

namespace {

constexpr int kDateRight = 84;
constexpr int kAmountWidth = 141;

struct EditorSetup
{
    const char* mask;
    WORD kind;
    int limit;
};
// Indexed by column, so the order must stay date, description, amount. The limit of 10 fits
// "02/28/2007", and 13 fits the longest plain amount in range, -999999999.99.
constexpr EditorSetup kEditors[] = {
    {"##/##/####", FIELD_DATE, 10}, {"", FIELD_TEXT, 40}, {"###########", FIELD_MONEY, 13}};

} // namespace

CDetailedWnd::CDetailedWnd() = default;
CDetailedWnd::~CDetailedWnd() = default;

bool CDetailedWnd::Create(const CRect& rect, CWnd* parent, UINT id)
{
    // A control parent: its editor stands in the dialog's tab order.
    return CWnd::CreateEx(WS_EX_CONTROLPARENT, nullptr, "Details Form", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

int CDetailedWnd::OnCreate(CREATESTRUCT* cs)
{
    // A return of -1 anywhere in here makes Windows destroy the window and the creation fail.
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    m_grid = GetClientRect();
    const CRect client = GetClientRect();
    if (!m_scrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT | SBS_RIGHTALIGN,
                            CRect(client.right - kScrollBarWidth, 0, client.right, client.bottom), this, kScrollBarId))
        return -1;
    // The largest position is the last top row that still fills the view: 250 lines with 10
    // visible give 0..240, the same limits that ScrollDetailTop keeps.
    m_scrollBar.SetScrollRange(0, kDetailMaxRows - VisibleRows(), false);
    m_scrollBar.SetScrollPos(0, false);
    m_scrollBar.EnableScrollBar(ESB_ENABLE_BOTH);
    // The dialog's own text size (8 points on the screen): the grid's rows are read as
    // closely as the labels and the total around them.
    if (!m_font.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0x22, "MS Sans Serif"))
        return -1;
    CRect editor(1, 1, kDateRight, kRowHeight);
    editor.DeflateRect(0, 2);
    if (!m_editor.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, editor, this, kEditorId))
        return -1;
    m_editor.SetFont(&m_font, false);
    // The hint belongs to the dialog, so that it may stand past the grid's edges (the
    // amount's hint is wider than the cells left of it).
    if (!m_hint.Create(CRect(0, 0, 100, 100), GetParent() ? GetParent() : this, kHintId))
        return -1;
    return 0;
}

int CDetailedWnd::VisibleRows() const
{
    const CRect client = GetClientRect();
    // Whole rows count, so a height of ten and a half rows gives 10. The lower limit of 1 keeps
    // the step and scroll rules usable in a very low window.
    return std::max(1, client.Height() / kRowHeight);
}

CRect CDetailedWnd::CellRect(int row, int column) const
{
    // For a width of 400 without the scroll bar, the date cell spans 1 to 84, the description 85
    // to 259 and the amount 260 to 398. The lines drawn in OnPaint stand at 84 and 259, so both
    // places must change together.
    const int width = GetClientRect().Width() - kScrollBarWidth;
    const int top = row * kRowHeight;
    switch (column) {
    case 0:
        return CRect(1, top, kDateRight, top + kRowHeight);
    case 1:
        return CRect(kDateRight + 1, top, width - kAmountWidth, top + kRowHeight);
    default:
        return CRect(width - kAmountWidth + 1, top, width - 2, top + kRowHeight);
    }
}

void CDetailedWnd::SetData(const DetailList& data, const CWnd* owner)
{
    // Data from any owner but the parent window is ignored without notice. The editor still shows
    // the old cell afterwards, so the caller has to reload it.
    if (owner && owner == GetParent())
        m_data = data;
}

void CDetailedWnd::SetLoadedData(const DetailList& data, const CWnd* owner)
{
    if (owner && owner == GetParent())
        m_loaded = data;
}

bool CDetailedWnd::HasAmounts() const
{
    // Looks at single lines and not at the sum: 5.00 and -5.00 total zero but still count as
    // amounts.
    for (int row = 0; row < kDetailMaxRows; ++row)
        if (GetDetailLine(m_data, row).amount != 0)
            return true;
    return false;
}

std::string CDetailedWnd::CellText(int dataRow, int column) const
{
    const DetailLine line = GetDetailLine(m_data, dataRow);
    switch (column) {
    case 0:
        // Zero means no entry for a date and for an amount, so a typed 0.00 is shown as an empty
        // cell once it is committed.
        return line.date != 0 ? CTaxDate(line.date).GetText() : std::string();
    case 1:
        return line.description;
    default:
        return line.amount != 0 ? FormatMoney(0, line.amount) : std::string();
    }
}

void CDetailedWnd::LoadEditor()
{
    // Loads the current cell and throws away whatever the editor held. It does not move the
    // editor; PlaceEditor does that.
    const EditorSetup& setup = kEditors[m_place.column];
    m_editor.SetMask(setup.mask);
    m_editor.SetEntryKind(setup.kind);
    m_editor.SetLimitText(setup.limit);
    m_editor.SetWindowText(CellText(m_place.DataRow(), m_place.column));
    // The whole text is selected, so typing replaces it and an arrow key keeps it.
    m_editor.SetSel(0, -1);
    m_editor.SetFocus();
    // Cleared last, so that from here on the flag stands for the user's typing and not for the
    // text just loaded.
    m_editor.SetModify(false);
}

void CDetailedWnd::PlaceEditor()
{
    CRect cell = CellRect(m_place.row, m_place.column);
    cell.DeflateRect(0, 2);
    m_editor.MoveWindow(cell);
}

bool CDetailedWnd::Commit()
{
    // An untouched editor counts as accepted. A successful commit does not clear the flag itself;
    // the callers do so, by reloading the editor or directly.
    if (!m_editor.GetModify())
        return true;
    const std::string text = m_editor.GetWindowText();
    // The whole line is read, one column changed and the line written back, which keeps the other
    // two columns.
    DetailLine line = GetDetailLine(m_data, m_place.DataRow());
    switch (m_place.column) {
    case 0: {
        CTaxDate date;
        // Emptying the cell is a valid entry that removes the date; it must be tested before
        // Parse, since an empty result from Parse is refused.
        if (text.empty()) {
            line.date = 0;
        } else if (date.Parse(text) && !date.IsEmpty()) {
            line.date = date.GetDayNumber();
        } else {
            Beep(10, 100);
            // The editor has to be back in sight before the refusal is announced, because the hint
            // is placed by the editor's rectangle. "02/30/2007" is announced with kind 5.
            ShowRefusedCell();
            SendMessage(UWM_INVALIDENTRY, static_cast<WPARAM>(DetailDateRefusal(text)));
            return false;
        }
        break;
    }
    case 1:
        line.description = text;
        break;
    default: {
        int64_t cents = 0;
        if (!ReadDetailAmount(text, cents)) {
            Beep(10, 100);
            ShowRefusedCell();
            SendMessage(UWM_INVALIDENTRY, 0);
            return false;
        }
        line.amount = cents;
        // Stored before the parent is told, as the parent adds up the grid's data on this message.
        // Dates and descriptions do not affect the total and send nothing.
        SetDetailLine(m_data, m_place.DataRow(), line);
        if (CWnd* parent = GetParent())
            parent->SendMessage(UWM_FIELDCOMMITTED);
        return true;
    }
    }
    SetDetailLine(m_data, m_place.DataRow(), line);
    return true;
}

void CDetailedWnd::ShowEditor()
{
    // With the editor shown, Tab should stop at the editor and not at the grid around it, so the
    // grid gives up its own tab stop and lets the dialog look inside it.
    ModifyStyle(WS_TABSTOP, 0);
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    m_editor.ShowWindow(SW_SHOW);
}

void CDetailedWnd::PutEditorAway()
{
    if (m_editor.IsWindowVisible()) {
        m_hint.Show(FALSE);
        m_editor.ShowWindow(SW_HIDE);
        Invalidate(false);
    }
    // The reverse of ShowEditor: a hidden editor cannot be reached by Tab, so the grid becomes a
    // tab stop and OnSetFocus brings the editor back.
    ModifyStyleEx(WS_EX_CONTROLPARENT, 0);
    ModifyStyle(0, WS_TABSTOP);
}

void CDetailedWnd::ShowRefusedCell()
{
    // A cell left by a click elsewhere (OK) and refused comes back with its text and the
    // keyboard, under its hint.
    if (m_editor.IsWindowVisible())
        return;
    ShowEditor();
    // The focus alone is restored. LoadEditor would overwrite the refused text with the stored
    // value.
    m_editor.SetFocus();
    Invalidate(false);
}

void CDetailedWnd::OnSetFocus(CWnd* oldWnd)
{
    CWnd::OnSetFocus(oldWnd);
    // The grid itself takes the keyboard only while its editor is put away (the dialog's
    // Tab, a click): the cell at the edge Tab comes from, else the current cell, gets it.
    if (m_editor.IsWindowVisible()) {
        m_editor.SetFocus();
        return;
    }
    // A negative key state means that the key is down now. The mark is needed because EnterByTab
    // focuses the editor while Tab is still held, and the EN_SETFOCUS branch in WindowProc would
    // otherwise enter the grid a second time.
    if (GetKeyState(VK_TAB) < 0) {
        m_enteringByTab = true;
        EnterByTab(GetKeyState(VK_SHIFT) < 0);
        m_enteringByTab = false;
        return;
    }
    PlaceEditor();
    ShowEditor();
    LoadEditor();
    Invalidate(false);
    ApplyCalendarRule();
}

void CDetailedWnd::ShowHint(int kind)
{
    // A hint belongs to typed text that was refused; an untouched cell gets none.
    if (!m_editor.GetModify())
        return;
    const std::string text = DetailHintText(m_place.column, kind, m_editor.GetWindowText());
    m_hint.Show(FALSE);
    if (text.empty())
        return;
    m_hint.SetText(text);
    CWnd* owner = m_hint.GetParent();
    CRect place = m_editor.GetWindowRect();
    owner->ScreenToClient(&place);
    const CRect hint = m_hint.GetWindowRect();
    const CRect area = owner->GetClientRect();
    // Under the cell, from its left edge (the amount's from its right edge), kept inside
    // the dialog; above the cell on the last visible row, where there is no room below.
    int x = m_place.column == 2 ? place.right - hint.Width() : place.left;
    // The left limit is applied last, so a hint wider than the dialog starts at its left edge.
    x = std::max(area.left, std::min(x, area.right - hint.Width()));
    int y = place.bottom;
    if (m_place.row >= VisibleRows() - 1 || y + hint.Height() > area.bottom)
        y = place.top - hint.Height();
    m_hint.MoveWindow(x, y, hint.Width(), hint.Height());
    m_hint.Show(TRUE);
}

void CDetailedWnd::ApplyCalendarRule()
{
    CPopupCalendar& calendar = ThePopupCalendar();
    if (m_place.column == 0) {
        // An open calendar is closed and opened again, so that it is shown for the editor at its
        // present cell.
        if (calendar.IsOpen())
            calendar.Close();
        // The parent dialog is passed as the owner: the calendar's messages go there and the
        // dialog sends them on to this grid.
        calendar.ShowForField(GetParent(), &m_editor, FALSE);
    } else if (calendar.IsOpen()) {
        calendar.Close();
    }
}

bool CDetailedWnd::Move(int direction)
{
    // 0 moves one cell forward, 1 moves one back, and other values stay on the cell. A refused
    // entry stops the move, so the user remains on the text to be corrected.
    if (m_editor.GetModify() && !Commit())
        return false;
    m_hint.Show(FALSE);
    if (!m_editor.IsWindowVisible()) {
        // Its row was scrolled away: the row comes back to the top.
        m_place.top = std::min(m_place.DataRow(), kDetailMaxRows - VisibleRows());
        m_place.row = m_place.DataRow() - m_place.top;
        m_scrollBar.SetScrollPos(m_place.top);
        ShowEditor();
        m_editor.SetFocus();
    }
    if (direction == 0 || direction == 1) {
        // False at the first or last cell of the data, which the sender of UWM_NEXTFIELD receives
        // as 0.
        if (!StepDetailPlace(m_place, VisibleRows(), direction == 0))
            return false;
        m_scrollBar.SetScrollPos(m_place.top);
    }
    PlaceEditor();
    LoadEditor();
    Invalidate(false);
    ApplyCalendarRule();
    return true;
}

void CDetailedWnd::Scroll(UINT code, int position)
{
    // Committed first because the reload below would lose the typed text. A refused entry stops
    // the scroll.
    if (m_editor.GetModify() && !Commit())
        return;
    m_hint.Show(FALSE);
    const int top = ScrollDetailTop(m_place.top, code, position, VisibleRows());
    // The data row is noted before top changes, since the current cell belongs to its line and not
    // to a place on the screen. With top 5 and row 2, a scroll to top 6 leaves data row 7 current
    // and moves the editor to row 1.
    const int dataRow = m_place.DataRow();
    m_place.top = top;
    if (dataRow < top || dataRow > top + VisibleRows() - 1) {
        m_editor.ShowWindow(SW_HIDE);
        m_place.row = dataRow - top; // kept for the way back (Move brings it to the top)
    } else {
        m_place.row = dataRow - top;
        PlaceEditor();
        ShowEditor();
        LoadEditor();
        if (!ThePopupCalendar().IsOpen() && m_place.column == 0)
            ThePopupCalendar().ShowForField(GetParent(), &m_editor, FALSE);
    }
    m_scrollBar.SetScrollPos(top);
    Invalidate(false);
    // Called after the editor may have moved, so that the calendar can follow its field.
    ThePopupCalendar().TrackField();
}

void CDetailedWnd::OnVScroll(UINT code, UINT pos, CScrollBar*)
{
    Scroll(code, static_cast<int>(pos));
}

bool CDetailedWnd::OnMouseWheel(UINT, short delta, CPoint)
{
    // One row for each wheel message, whatever the size of delta. The position is unused for line
    // scrolls.
    Scroll(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    return true;
}

void CDetailedWnd::OnLButtonDown(UINT flags, CPoint point)
{
    const int width = GetClientRect().Width() - kScrollBarWidth;
    // Stays -1 for a click right of the amount cell, which then selects nothing.
    int column = -1;
    if (point.x <= kDateRight)
        column = 0;
    else if (point.x <= width - kAmountWidth)
        column = 1;
    else if (point.x <= width - 2)
        column = 2;
    const int row = point.y / kRowHeight;
    // A row cut off by the lower edge is not selectable, in line with VisibleRows, which leaves it
    // out.
    const bool inside = (row + 1) * kRowHeight <= GetClientRect().bottom;
    if (column >= 0 && inside && row >= 0) {
        if (m_editor.GetModify() && !Commit())
            return;
        m_hint.Show(FALSE);
        m_place.row = row;
        m_place.column = column;
        PlaceEditor();
        ShowEditor();
        LoadEditor();
        Invalidate(false);
    }
    ApplyCalendarRule();
    CWnd::OnLButtonDown(flags, point);
}

void CDetailedWnd::Sort(DetailColumn column)
{
    // The enum value serves as the index of the direction mark and as the grid column, so its
    // order has to match the columns.
    const int index = static_cast<int>(column);
    SortDetailRows(m_data, column, m_sortMarks[index]);
    // Flipped after the sort, so repeated clicks on one column button alternate the direction,
    // independently of the other columns.
    m_sortMarks[index] = !m_sortMarks[index];
    ThePopupCalendar().Close();
    // The lines have changed places, so the old data row no longer means the same line; the cursor
    // goes to the first line, in the sorted column.
    m_place = {0, 0, index};
    m_scrollBar.SetScrollPos(0);
    PlaceEditor();
    ShowEditor();
    LoadEditor();
    Invalidate(false);
    if (column == DetailColumn::Date)
        ThePopupCalendar().ShowForField(GetParent(), &m_editor, FALSE);
}

int CDetailedWnd::LastTabRow() const
{
    int lastFilled = -1;
    for (int row = 0; row < kDetailMaxRows; ++row) {
        const DetailLine line = GetDetailLine(m_data, row);
        if (line.date != 0 || !line.description.empty() || line.amount != 0)
            lastFilled = row;
    }
    return std::min(lastFilled + 1, kDetailMaxRows - 1);
}

bool CDetailedWnd::LeavesOnTab(bool back) const
{
    if (back)
        return m_place.DataRow() == 0 && m_place.column == 0;
    // The rows are looked through again at each call, after the Tab handler has committed. Typing
    // into the blank last line therefore adds another line to the walk instead of leaving the
    // grid.
    return m_place.column == kDetailGridColumns - 1 && m_place.DataRow() >= LastTabRow();
}

void CDetailedWnd::EnterByTab(bool back)
{
    // Tab comes to the first cell, Shift+Tab to the last that Tab walks: the amount of
    // the line after the last one that holds anything.
    const int row = back ? LastTabRow() : 0;
    const int visible = VisibleRows();
    // The view moves only if the target row is out of sight. Going back to row 20 with 10 visible
    // rows gives top 11, so the target is the lowest visible row, 9.
    if (row < m_place.top || row >= m_place.top + visible)
        m_place.top = back ? std::max(0, row - visible + 1) : 0;
    m_place.row = row - m_place.top;
    m_place.column = back ? kDetailGridColumns - 1 : 0;
    m_scrollBar.SetScrollPos(m_place.top);
    m_hint.Show(FALSE);
    PlaceEditor();
    ShowEditor();
    LoadEditor();
    Invalidate(false);
    ApplyCalendarRule();
}

bool CDetailedWnd::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        switch (msg->wParam) {
        case VK_RETURN:
            // Enter moves on from a cell being typed into; elsewhere it is the dialog's
            // (its default button, OK).
            if (!m_editor.GetModify())
                break;
            Move(0);
            return true;
        case VK_DOWN:
            // Down and Up go to the next and previous cell, as Tab does, and not to the line below
            // or above.
            Move(0);
            return true;
        case VK_UP:
            Move(1);
            return true;
        case VK_TAB: {
            // Tab walks the cells; past the last (Ctrl+Tab at once) the dialog moves the
            // focus on, once the cell's entry is in.
            const bool back = GetKeyState(VK_SHIFT) < 0;
            if (m_editor.GetModify() && !Commit())
                return true;
            if (GetKeyState(VK_CONTROL) < 0 || LeavesOnTab(back)) {
                m_editor.SetModify(false); // its entry is in
                m_hint.Show(FALSE);
                if (ThePopupCalendar().IsOpen())
                    ThePopupCalendar().Close();
                Invalidate(false);
                // False leaves the key unhandled, so the dialog's own Tab handling moves the
                // focus.
                return false;
            }
            Move(back ? 1 : 0);
            return true;
        }
        case VK_NEXT:
            Scroll(SB_PAGEDOWN, 0);
            return true;
        case VK_PRIOR:
            Scroll(SB_PAGEUP, 0);
            return true;
        default:
            break;
        }
    }
    return CWnd::PreTranslateMessage(msg);
}

LRESULT CDetailedWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // The keyboard gone from the editor to another control of the dialog (Tab past
        // the grid, a letter, a click): the editor is put away.
        if (LOWORD(wParam) == kEditorId && HIWORD(wParam) == EN_KILLFOCUS) {
            CWnd* focus = GetFocus();
            // The editor stays when the focus goes to another top-level window, to no window of
            // this thread, or to a child of the grid; a move to another control of the same dialog
            // puts it away.
            if (focus && focus != this && !IsChild(focus) && focus->GetTopLevelParent() == GetTopLevelParent())
                PutEditorAway();
            return CWnd::WindowProc(message, wParam, lParam);
        }
        // The editor given the focus by the dialog's Tab: the grid is entered at its edge.
        if (LOWORD(wParam) == kEditorId && HIWORD(wParam) == EN_SETFOCUS && GetKeyState(VK_TAB) < 0 &&
            !m_enteringByTab) {
            m_enteringByTab = true;
            EnterByTab(GetKeyState(VK_SHIFT) < 0);
            m_enteringByTab = false;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    case UWM_NEXTFIELD:
        return Move(static_cast<int>(wParam)) ? 1 : 0;
    case UWM_COMMITFIELD:
        // A cell committed from outside (a date picked in the calendar, the dialog's OK)
        // holds an entry, no longer typing that Esc would put back.
        if (!Commit())
            return 0;
        // Commit leaves the flag set, so it is cleared here; otherwise Esc in the dialog would
        // take the accepted text for unfinished typing.
        m_editor.SetModify(false);
        return 1;
    case UWM_INVALIDENTRY:
        ShowHint(static_cast<int>(wParam));
        return 0;
    case UWM_SORTBYDATE:
        Sort(DetailColumn::Date);
        return 0;
    case UWM_SORTBYDESCRIPTION:
        Sort(DetailColumn::Description);
        return 0;
    case UWM_SORTBYAMOUNT:
        Sort(DetailColumn::Amount);
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

bool CDetailedWnd::OnEraseBkgnd(CDC* dc)
{
    CRect client = GetClientRect();
    // The strip on the right is left out, where the scroll bar stands. Returning true tells
    // Windows that the background is done.
    client.right -= 16;
    dc->FillSolidRect(client, PALETTERGB(255, 255, 255));
    return true;
}

void CDetailedWnd::OnPaint()
{
    CPaintDC dc(this);
    const CRect client = GetClientRect();
    m_grid = client;
    m_grid.right -= kScrollBarWidth;
    const int width = m_grid.Width();
    dc.FillSolidRect(m_grid, RGB(255, 255, 255));
    CBrush black;
    black.CreateSolidBrush(RGB(0, 0, 0));
    dc.FrameRect(m_grid, &black);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    // The lines run to the lower edge of the window, so a partly visible row gets its lines, but
    // the text loop below leaves it empty.
    for (int x : {kDateRight, width - kAmountWidth}) {
        dc.MoveTo(x, 0);
        dc.LineTo(x, client.bottom);
    }
    for (int y = kRowHeight; y < client.bottom; y += kRowHeight) {
        dc.MoveTo(0, y);
        dc.LineTo(width, y);
    }
    // The pen is taken out of the device context before it is destroyed at the end of the
    // function; the font is put back below in the same way.
    dc.SelectObject(oldPen);
    CFont* oldFont = dc.SelectObject(&m_font);
    dc.SetBkColor(RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    // Indexed by column: dates centred, descriptions left, amounts right.
    static constexpr UINT kAlign[] = {DT_CENTER, DT_LEFT, DT_RIGHT};
    for (int row = 0; row < VisibleRows(); ++row) {
        const int dataRow = m_place.top + row;
        if (dataRow >= kDetailMaxRows)
            break;
        for (int column = 0; column < kDetailGridColumns; ++column) {
            CRect cell = CellRect(row, column);
            cell.DeflateRect(2, 0);
            if (column == 2)
                cell.right += 1;
            const DetailLine line = GetDetailLine(m_data, dataRow);
            // Negative amounts are drawn in red. DT_NOPREFIX below keeps an ampersand in a
            // description from turning into an underline.
            dc.SetTextColor(column == 2 && line.amount < 0 ? RGB(255, 0, 0) : RGB(0, 0, 0));
            dc.DrawText(CellText(dataRow, column), cell, kAlign[column] | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
    }
    dc.SelectObject(oldFont);
    if (m_calendarPending) {
        m_calendarPending = false;
        if (m_place.column == 0)
            ThePopupCalendar().ShowForField(GetParent(), &m_editor, FALSE);
    }
    if (m_editor.IsWindowVisible()) {
        // The editor's rectangle is in screen coordinates and is converted before use. The shadow
        // is drawn after the texts, so it covers the parts of neighbouring cells beneath it.
        CRect shadow = m_editor.GetWindowRect();
        ScreenToClient(&shadow);
        shadow.OffsetRect(6, 6);
        dc.FillSolidRect(shadow, RGB(0, 0, 0));
    }
}
