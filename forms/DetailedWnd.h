#pragma once
// CDetailedWnd: the grid of the line-item details dialog: 250 rows of date, description
// and amount, as many visible as fit, one cell edited at a time in a masked editor,
// with a scroll bar, hints under refused cells, keyboard and mouse movement, and
// sorting by any column. It works on the in-memory detail list and tells its parent
// (UWM_FIELDCOMMITTED) when an amount was stored, so that the total can follow. The
// editor is shown only while the grid has the keyboard (or a refused cell waits).
//
// Messages: UWM_NEXTFIELD (0 next, 1 previous, 2 stay; 0 when no move was possible),
// UWM_COMMITFIELD (non-zero when the editor's text was accepted), UWM_INVALIDENTRY
// (the hint of a refusal), UWM_SORTBYDATE / DESCRIPTION / AMOUNT.

#include "core/DetailList.h"
#include "forms/DetailGridRules.h"
#include "forms/MaskEdit.h"
#include "platform/draw/GdiObjects.h"
#include "platform/window/ScrollBar.h"
#include "ui/HintWnd.h"

class CDetailedWnd : public CWnd
{
public:
    static constexpr UINT kEditorId = 2000;
    static constexpr UINT kScrollBarId = 2002;
    static constexpr UINT kHintId = 1002;
    static constexpr int kRowHeight = 20;
    static constexpr int kScrollBarWidth = 18;

    CDetailedWnd();
    ~CDetailedWnd() override;

    bool Create(const CRect& rect, CWnd* parent, UINT id);

    // The current data, or the data as loaded (to tell a change); nothing happens
    // unless owner is this grid's parent.
    void SetData(const DetailList& data, const CWnd* owner);
    void SetLoadedData(const DetailList& data, const CWnd* owner);
    const DetailList& GetData() const { return m_data; }
    bool IsModified() const { return m_data != m_loaded; }
    bool IsEmpty() const { return IsDetailListEmpty(m_data); }
    bool HasAmounts() const;
    // Fills the editor with the current cell's value and gives it the focus.
    void LoadEditor();

    CMaskEdit& GetEditor() { return m_editor; }
    CHintWnd& GetHint() { return m_hint; }
    const DetailGridPlace& GetPlace() const { return m_place; }
    int VisibleRows() const;
    // The cell rectangle of a visible row and column (client coordinates).
    CRect CellRect(int row, int column) const;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnPaint() override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    bool OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    bool PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The last row Tab walks: the one after the last that holds anything.
    int LastTabRow() const;
    // Whether Tab (Shift+Tab with back) on the current cell leaves the grid.
    bool LeavesOnTab(bool back) const;
    // The grid entered by the dialog's Tab (Shift+Tab with back): the cell at that edge.
    void EnterByTab(bool back);
    bool Commit();
    // The editor shown on the current cell; the grid is a control parent again, whose
    // editor stands in the dialog's tab order.
    void ShowEditor();
    // The keyboard went to another control of the dialog: the editor (and with it its
    // shadow) is put away, and the grid itself stands in the tab order until it is
    // entered again.
    void PutEditorAway();
    // A refused cell whose editor was put away shows again, with the keyboard.
    void ShowRefusedCell();
    bool Move(int direction);
    void ShowHint(int kind);
    void PlaceEditor();
    void ApplyCalendarRule();
    void Scroll(UINT code, int position);
    void Sort(DetailColumn column);
    std::string CellText(int dataRow, int column) const;

    CMaskEdit m_editor;
    bool m_calendarPending = true;
    bool m_enteringByTab = false;
    DetailGridPlace m_place;
    DetailList m_data{};
    DetailList m_loaded{};
    CScrollBar m_scrollBar;
    CHintWnd m_hint;
    CRect m_grid;
    CFont m_font;
    bool m_sortMarks[3] = {false, false, false};
};
