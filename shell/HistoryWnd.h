#pragma once
// CHistoryWnd: the history pane of the window view: the navigation history as a list,
// one line per place (a form picture before forms, Forms Explorer positions and
// reports, a page picture before interview pages), on the skin's light blue. A
// double-click or Enter goes to the place. Each line is drawn into one memory bitmap
// and copied to the screen in one step, so that lines do not flicker; the bitmap grows
// with the widest line (the pane can be widened).

#include "platform/draw/Bitmap.h"
#include "platform/draw/DC.h"
#include "platform/draw/GdiObjects.h"
#include "platform/window/ListBox.h"
#include "ui/DIBImage.h"

#include <memory>

class CHistoryItem;

class CHistoryWnd : public CWnd
{
public:
    static constexpr UINT kListId = 1214;
    static constexpr COLORREF kBackColor = 0x02FFF6EB;
    static constexpr UINT kFormImage = 303;
    static constexpr UINT kPageImage = 305;

    CHistoryWnd();
    ~CHistoryWnd() override;

    BOOL Create(const CRect& rect, CWnd* parent, UINT id, DWORD style = WS_CHILD);
    // Fills the list again from the navigation history (making it the first time).
    void Refresh();
    // An entry's caption changed (the interview named a page by its title): its line, if
    // the list has one, shows the new caption at once.
    void CaptionChanged(const CHistoryItem& item);
    CListBox& GetList() { return m_list; }
    // The entry of a line, or null.
    CHistoryItem* GetLineItem(int line) const;
    // The size of the line bitmap (0 before the first line is drawn).
    CSize GetLineBitmapSize() const { return m_bitmapSize; }

    // Goes to the selected line's entry, as a double-click does: a form or a state's page
    // that is gone is refused with a message.
    void OnDblClk();

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    bool OnEraseBkgnd(CDC* dc) override;
    CBrush* OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    void OnMeasureItem(int id, MEASUREITEMSTRUCT* mis) override;
    void OnDrawItem(int id, DRAWITEMSTRUCT* dis) override;
    int OnVKeyToItem(UINT key, CListBox* listBox, UINT index) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // The list with its pictures and font, made once; false when they cannot be.
    bool MakeList();
    void DrawLine(DRAWITEMSTRUCT* dis, BOOL selected);
    // The history index of a line's entry; -1 when the entry is no longer in the history.
    int HistoryIndexOfLine(int line) const;
    void GoToLine(int line);
    // The upper pane commits its field first; false when there is none or it refused.
    static bool CommitUpperPane();

    CListBox m_list;
    CBrush m_brush;
    CBitmap m_bitmap;
    CDC m_memDC;
    CSize m_bitmapSize{0, 0};
    CFont m_font;
    CDIBImage m_formImage;
    CDIBImage m_pageImage;
};
