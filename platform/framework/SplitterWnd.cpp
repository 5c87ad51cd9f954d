/*
 * Divides a window into a fixed grid of child windows with draggable bars between them. The panes
 * are not stored: a pane is the child whose id encodes its row and column, so a destroyed one
 * simply leaves its cell empty. Sizes flow one way: CreateView, the Set methods and a drag write
 * ideal sizes, Distribute turns them into current sizes, and RecalcLayout places the panes by
 * these. Painting and hit testing walk the same current sizes, so the three walks must keep the
 * same order and gap. New ideal sizes show only after RecalcLayout has run.
 */
#include "platform/framework/SplitterWnd.h"

#include "platform/draw/SystemMetrics.h"
#include "platform/framework/FrameInternal.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/RuntimeClass.h"
#include "platform/framework/View.h"
#include "platform/window/Cursor.h"
#include "platform/window/PaintDC.h"

#include <algorithm>

CSplitterWnd::CSplitterWnd() = default;

CSplitterWnd::~CSplitterWnd()
{
    // The window goes while the row and column lists still exist, since handlers that run during
    // its destruction may read them.
    if (GetSafeHwnd())
        DestroyWindow();
}

bool CSplitterWnd::CreateStatic(CWnd* parent, int rows, int columns, DWORD style, UINT id)
{
    // A pane's id has room for 16 columns a row; a seventeenth would share its id with the first
    // pane of the next row.
    if (!parent || rows < 1 || columns < 1 || rows > 16 || columns > 16)
        return false;
    // The lists are filled before the window is made, because a size message during creation may
    // already lay out by them.
    m_rows.assign(static_cast<size_t>(rows), {});
    m_columns.assign(static_cast<size_t>(columns), {});
    const char* name = FrameworkWindowClass("Splitter", CS_DBLCLKS, COLOR_3DFACE);
    CRect rect = parent->GetClientRect();
    // A frame's own bars take part of its client area, so there the splitter gets only the pane
    // rectangle.
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent))
        rect = frame->GetPaneRect();
    return CreateEx(0, name, "", style | WS_CHILD | WS_CLIPCHILDREN, rect, parent, id);
}

int CSplitterWnd::IdFromRowCol(int row, int column) const
{
    return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + column;
}

CWnd* CSplitterWnd::GetPane(int row, int column) const
{
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount())
        return nullptr;
    return GetDlgItem(IdFromRowCol(row, column));
}

bool CSplitterWnd::IsChildPane(CWnd* wnd, int* row, int* column) const
{
    // A view inside a nested splitter has that splitter as its parent and is not counted as a pane
    // here.
    if (!wnd || wnd->GetParent() != this)
        return false;
    // This undoes IdFromRowCol: pane (2, 3) has the offset 2 * 16 + 3 = 35, and 35 / 16 gives 2,
    // 35 % 16 gives 3. The outputs are written only once the id has proved to lie in the grid.
    const int id = wnd->GetDlgCtrlID() - static_cast<int>(AFX_IDW_PANE_FIRST);
    const int r = id / 16;
    const int c = id % 16;
    if (id < 0 || r >= GetRowCount() || c >= GetColumnCount())
        return false;
    if (row)
        *row = r;
    if (column)
        *column = c;
    return true;
}

CWnd* CSplitterWnd::GetActivePane(int* row, int* column) const
{
    CFrameWnd* frame = GetParentFrameOf(this);
    CWnd* view = frame ? frame->GetActiveView() : nullptr;
    // With no frame or no active view the pointer is null, which IsChildPane refuses.
    if (!IsChildPane(view, row, column))
        return nullptr;
    return view;
}

bool CSplitterWnd::CreateView(int row, int column, const CRuntimeClass* viewClass, CSize initialSize,
                              CCreateContext* context)
{
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount() || !viewClass)
        return false;
    if (GetPane(row, column))
        return false; // the pane holds a view: DeleteView first
    // The size belongs to the whole row and column, so the pane made last decides: 200 x 100 in
    // (0, 0) and then 300 x 150 in (0, 1) leave row 0 with an ideal height of 150.
    m_rows[static_cast<size_t>(row)].ideal = initialSize.cy;
    m_columns[static_cast<size_t>(column)].ideal = initialSize.cx;
    // A copy takes the view class, so the caller's context stays as it was and can serve for
    // several panes.
    CCreateContext ctx;
    if (context)
        ctx = *context;
    ctx.m_pNewViewClass = viewClass;
    const CRect rect(0, 0, std::max(0, initialSize.cx), std::max(0, initialSize.cy));
    CWnd* pane =
        CreateViewFromContext(&ctx, this, static_cast<UINT>(IdFromRowCol(row, column)), rect, WS_CHILD | WS_VISIBLE);
    return pane != nullptr;
}

void CSplitterWnd::DeleteView(int row, int column)
{
    CWnd* pane = GetPane(row, column);
    if (!pane)
        return;
    // The active view moves to another pane before this one goes.
    CFrameWnd* frame = GetParentFrameOf(this);
    if (frame && frame->GetActiveView() == pane) {
        // The first other pane in row order that holds a CView is chosen; other kinds of window
        // are passed over. If there is none, the frame is left without an active view.
        CView* next = nullptr;
        for (int r = 0; r < GetRowCount() && !next; ++r) {
            for (int c = 0; c < GetColumnCount() && !next; ++c) {
                if (r != row || c != column)
                    next = dynamic_cast<CView*>(GetPane(r, c));
            }
        }
        frame->SetActiveView(next);
    }
    pane->DestroyWindow();
}

void CSplitterWnd::SetInfo(std::vector<RowColInfo>& infos, int index, int ideal, int minimum)
{
    if (index < 0 || index >= static_cast<int>(infos.size()))
        return;
    // Negative sizes become 0 here, and Distribute later limits the ideal size to the room there
    // is.
    infos[static_cast<size_t>(index)].ideal = std::max(0, ideal);
    infos[static_cast<size_t>(index)].minimum = std::max(0, minimum);
}

void CSplitterWnd::GetInfo(const std::vector<RowColInfo>& infos, int index, int& current, int& minimum)
{
    current = minimum = 0;
    if (index < 0 || index >= static_cast<int>(infos.size()))
        return;
    // This is the size from the last layout, not the ideal one, so it is 0 for a hidden row or
    // column.
    current = infos[static_cast<size_t>(index)].current;
    minimum = infos[static_cast<size_t>(index)].minimum;
}

void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum)
{
    SetInfo(m_rows, row, ideal, minimum);
}

void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const
{
    GetInfo(m_rows, row, current, minimum);
}

void CSplitterWnd::SetColumnInfo(int column, int ideal, int minimum)
{
    SetInfo(m_columns, column, ideal, minimum);
}

void CSplitterWnd::GetColumnInfo(int column, int& current, int& minimum) const
{
    GetInfo(m_columns, column, current, minimum);
}

// With a total of 300 and ideal sizes of 100 and 120, the first gets 100 and the last 300 - 100 -
// 6 = 194, whatever its own ideal size. If the first had a minimum of 110 it would be hidden, yet
// its bar would still take 6 pixels and the last would get 294.
void CSplitterWnd::Distribute(std::vector<RowColInfo>& infos, int total)
{
    // Each row (column) takes its ideal size while there is room, the last takes what
    // is left; one smaller than its minimum is hidden (size 0).
    int remaining = total;
    for (size_t i = 0; i < infos.size(); ++i) {
        RowColInfo& info = infos[i];
        if (i + 1 == infos.size()) {
            info.current = std::max(0, remaining);
        } else {
            // The room left can fall below 0 once the gaps are taken off, so the upper limit is
            // held at 0 to keep the range valid.
            info.current = std::clamp(info.ideal, 0, std::max(0, remaining));
            if (info.current < info.minimum)
                info.current = 0;
            remaining -= info.current + kSplitterGap;
        }
        if (info.current < info.minimum)
            info.current = 0;
    }
}

void CSplitterWnd::RecalcLayout()
{
    if (!GetSafeHwnd())
        return;
    const CRect client = GetClientRect();
    Distribute(m_rows, client.Height());
    Distribute(m_columns, client.Width());
    int y = 0;
    for (int r = 0; r < GetRowCount(); ++r) {
        const int h = m_rows[static_cast<size_t>(r)].current;
        int x = 0;
        for (int c = 0; c < GetColumnCount(); ++c) {
            const int w = m_columns[static_cast<size_t>(c)].current;
            if (CWnd* pane = GetPane(r, c)) {
                CRect place(x, y, x + w, y + h);
                // The pane's place comes in screen coordinates and must be converted before it can
                // be compared; a pane already in place is not moved.
                CRect now = pane->GetWindowRect();
                ScreenToClient(&now);
                if (now != place)
                    pane->MoveWindow(place);
            }
            x += w + kSplitterGap;
        }
        y += h + kSplitterGap;
    }
    Invalidate();
}

void CSplitterWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    RecalcLayout();
}

void CSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    const CRect client = GetClientRect();
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    // The bars between rows and between columns, raised.
    int y = 0;
    for (int r = 0; r + 1 < GetRowCount(); ++r) {
        y += m_rows[static_cast<size_t>(r)].current;
        if (y >= client.bottom)
            break;
        dc.Draw3dRect(CRect(client.left, y, client.right, y + kSplitterGap), light, shadow);
        y += kSplitterGap;
    }
    int x = 0;
    for (int c = 0; c + 1 < GetColumnCount(); ++c) {
        x += m_columns[static_cast<size_t>(c)].current;
        if (x >= client.right)
            break;
        dc.Draw3dRect(CRect(x, client.top, x + kSplitterGap, client.bottom), light, shadow);
        x += kSplitterGap;
    }
}

// Row bars are tried first, so where two bars cross the row bar wins. With a first row of 100
// pixels, y from 100 to 105 gives 1.
int CSplitterWnd::HitBar(CPoint point) const
{
    int y = 0;
    for (int r = 0; r + 1 < GetRowCount(); ++r) {
        y += m_rows[static_cast<size_t>(r)].current;
        if (point.y >= y && point.y < y + kSplitterGap)
            return 1 + r;
        y += kSplitterGap;
    }
    int x = 0;
    for (int c = 0; c + 1 < GetColumnCount(); ++c) {
        x += m_columns[static_cast<size_t>(c)].current;
        if (point.x >= x && point.x < x + kSplitterGap)
            return -(1 + c);
        x += kSplitterGap;
    }
    return 0;
}

void CSplitterWnd::OnLButtonDown(UINT flags, CPoint point)
{
    m_dragging = HitBar(point);
    if (!m_dragging) {
        CWnd::OnLButtonDown(flags, point);
        return;
    }
    m_dragStart = point;
    // The drag starts from the size on screen, as the ideal size may be larger than the room
    // allowed.
    m_dragStartSize = m_dragging > 0 ? m_rows[static_cast<size_t>(m_dragging - 1)].current
                                     : m_columns[static_cast<size_t>(-m_dragging - 1)].current;
    // Capture keeps the moves coming when the pointer leaves the bar for a pane or another window.
    SetCapture();
}

void CSplitterWnd::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_dragging) {
        CWnd::OnMouseMove(flags, point);
        return;
    }
    const CRect client = GetClientRect();
    if (m_dragging > 0) {
        // The size is worked out from the start of the drag, not from the last move: a row of 100
        // pressed at y = 103 and dragged to 133 becomes 130. Only the ideal size changes, so a row
        // hidden below its minimum comes back when dragged out again.
        const int size = std::clamp(m_dragStartSize + point.y - m_dragStart.y, 0, client.Height());
        m_rows[static_cast<size_t>(m_dragging - 1)].ideal = size;
    } else {
        const int size = std::clamp(m_dragStartSize + point.x - m_dragStart.x, 0, client.Width());
        m_columns[static_cast<size_t>(-m_dragging - 1)].ideal = size;
    }
    RecalcLayout();
}

void CSplitterWnd::OnLButtonUp(UINT flags, CPoint point)
{
    if (!m_dragging) {
        CWnd::OnLButtonUp(flags, point);
        return;
    }
    // The drag is ended before capture is released and OnBarDragged is called, so that messages
    // arriving meanwhile find no drag under way. A value of -2 stands for the bar right of column
    // 1.
    const int bar = m_dragging;
    m_dragging = 0;
    if (GetCapture() == this)
        ReleaseCapture();
    OnBarDragged(bar > 0, bar > 0 ? bar - 1 : -bar - 1);
}

bool CSplitterWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (wnd == this && hitTest == HTCLIENT) {
        CPoint point;
        GetCursorPos(&point);
        ScreenToClient(&point);
        // During a drag the bar being dragged decides, so the cursor keeps its shape when the
        // pointer runs ahead of the bar.
        const int bar = m_dragging ? m_dragging : HitBar(point);
        if (bar) {
            ::SetCursor(LoadStandardCursor(bar > 0 ? IDC_SIZENS : IDC_SIZEWE));
            return true;
        }
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

bool CSplitterWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CWnd::OnCommand(wParam, lParam))
        return true;
    // The panes' commands are the frame's business.
    CWnd* parent = GetParent();
    return parent && parent->SendMessage(WM_COMMAND, wParam, lParam) != 0;
}

bool CSplitterWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (CWnd::OnNotify(wParam, lParam, result))
        return true;
    CWnd* parent = GetParent();
    if (!parent)
        return false;
    *result = parent->SendMessage(WM_NOTIFY, wParam, lParam);
    // The message counts as handled once a parent has been asked, even if its answer was 0; the
    // answer itself goes back through result, which must not be null.
    return true;
}
