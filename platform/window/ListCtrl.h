#pragma once
// The list control in report view: rows of columns with a header, item data, an image
// list for the first column, check boxes (LVS_EX_CHECKBOXES) and full-row selection
// (LVS_EX_FULLROWSELECT). It tells its parent LVN_ITEMCHANGED whenever an item's
// selection or check changes (also by the program), LVN_COLUMNCLICK, NM_CLICK,
// NM_DBLCLK and NM_RCLICK (with the item under the mouse).

#include "platform/window/Wnd.h"

#include <string>

class CImageList;

struct LVITEM
{
    UINT mask = 0; // LVIF_*
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    std::string text;
    int iImage = -1;
    LPARAM lParam = 0;
};

struct NMLISTVIEW
{
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0; // LVIF_STATE
    CPoint ptAction;
    LPARAM lParam = 0;
};

// The state-image bits of an item's state: 1 unchecked, 2 checked.
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i)
{
    return i << 12;
}

class CListCtrl : public CWnd
{
public:
    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    int InsertColumn(int column, const std::string& heading, int format = LVCFMT_LEFT, int width = -1,
                     int subItem = -1);
    bool DeleteColumn(int column);
    int GetColumnWidth(int column) const;
    bool SetColumnWidth(int column, int width);

    int InsertItem(int index, const std::string& text, int image = -1);
    int InsertItem(const LVITEM& item);
    bool SetItemText(int item, int subItem, const std::string& text);
    std::string GetItemText(int item, int subItem) const;
    bool SetItemData(int item, DWORD_PTR data);
    DWORD_PTR GetItemData(int item) const;
    bool SetItem(const LVITEM& item);
    bool GetItem(LVITEM* item) const;
    int GetItemCount() const;
    bool DeleteItem(int item);
    bool DeleteAllItems();

    bool SetCheck(int item, bool check = true);
    bool GetCheck(int item) const;
    // LVIS_SELECTED, LVIS_FOCUSED, LVIS_STATEIMAGEMASK.
    bool SetItemState(int item, UINT state, UINT mask);
    UINT GetItemState(int item, UINT mask) const;
    // The next item after start (-1: from the first) with LVNI_SELECTED / LVNI_FOCUSED /
    // LVNI_ALL; -1 when none.
    int GetNextItem(int start, UINT flags) const;
    UINT GetSelectedCount() const;
    bool EnsureVisible(int item, bool partialOk);
    int HitTest(CPoint point, UINT* flags = nullptr) const;
    bool GetItemRect(int item, CRect* rect) const;
    int GetTopIndex() const;
    int GetCountPerPage() const;

    DWORD SetExtendedStyle(DWORD exStyle); // returns the previous
    DWORD GetExtendedStyle() const;
    // LVSIL_SMALL (or LVSIL_NORMAL); the list stays the caller's.
    CImageList* SetImageList(CImageList* images, int kind);
    CImageList* GetImageList(int kind) const;

protected:
    QWidget* CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs) override;
    const char* ControlFamily() const override { return "ListView"; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
