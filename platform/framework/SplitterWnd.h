#pragma once
// The static splitter: a frame's pane divided into rows and columns of views, with a
// bar between them that the user can drag. Each pane holds one view (or another
// window), addressed by row and column; a pane's view can be deleted and another made
// in its place while the others stay. Rows and columns have an ideal and a minimum
// size: RecalcLayout gives each its ideal size in order, the last the rest, and hides
// one that would be smaller than its minimum.

#include "platform/window/Wnd.h"

#include <vector>

struct CCreateContext;
struct CRuntimeClass;

class CSplitterWnd : public CWnd
{
public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    bool CreateStatic(CWnd* parent, int rows, int columns, DWORD style = WS_CHILD | WS_VISIBLE,
                      UINT id = AFX_IDW_PANE_FIRST);
    // A view of viewClass in pane (row, column), initialSize its ideal size (the row's
    // height and the column's width); false when the pane is taken or the view cannot
    // be made.
    virtual bool CreateView(int row, int column, const CRuntimeClass* viewClass, CSize initialSize,
                            CCreateContext* context);
    // Destroys the view of a pane (the frame's active view moves to another pane first).
    virtual void DeleteView(int row, int column);

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    CWnd* GetPane(int row, int column) const;
    // The id of a pane's window: AFX_IDW_PANE_FIRST + row * 16 + column.
    int IdFromRowCol(int row, int column) const;
    bool IsChildPane(CWnd* wnd, int* row, int* column) const;
    CWnd* GetActivePane(int* row = nullptr, int* column = nullptr) const;

    void SetRowInfo(int row, int ideal, int minimum);
    void GetRowInfo(int row, int& current, int& minimum) const;
    void SetColumnInfo(int column, int ideal, int minimum);
    void GetColumnInfo(int column, int& current, int& minimum) const;
    // Places the panes and bars by the rows' and columns' sizes.
    virtual void RecalcLayout();

    // The width of the bar between panes, in pixels.
    static constexpr int kSplitterGap = 6;

protected:
    // The user let go of a bar he dragged: a row's (row true) or a column's, the index
    // of the row above it or the column left of it, which now has its new size.
    virtual void OnBarDragged(bool /*row*/, int /*index*/) {}

    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    bool OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    struct RowColInfo
    {
        int ideal = 0;
        int minimum = 0;
        int current = 0;
    };
    // The bar under a point: 0 none, 1 + row for a row bar, -(1 + column) for a column bar.
    int HitBar(CPoint point) const;
    static void Distribute(std::vector<RowColInfo>& infos, int total);
    static void SetInfo(std::vector<RowColInfo>& infos, int index, int ideal, int minimum);
    static void GetInfo(const std::vector<RowColInfo>& infos, int index, int& current, int& minimum);

    std::vector<RowColInfo> m_rows;
    std::vector<RowColInfo> m_columns;
    int m_dragging = 0;
    CPoint m_dragStart;
    int m_dragStartSize = 0;
};
