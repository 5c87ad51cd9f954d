#pragma once
// The tree control: items with text, item data, images from an image list (a normal and
// a selected image), state bits (TVIS_BOLD; bit 1 shows the item underlined as "hot"),
// expanded and collapsed by the user or the program. Item handles (HTREEITEM) stay
// valid until their item is deleted; a deleted item's handle is not an item of the tree.
//
// Notifications to the parent (WM_NOTIFY): TVN_SELCHANGING (a non-zero result keeps
// the old selection) and TVN_SELCHANGED, also when the program selects; TVN_ITEMEXPANDING
// (non-zero keeps the item as it was) and TVN_ITEMEXPANDED when the user expands or
// collapses, not when the program does; TVN_DELETEITEM for every item deleted;
// TVN_KEYDOWN; NM_RETURN for Enter, NM_CLICK, NM_RCLICK (a non-zero result means
// handled), NM_DBLCLK (a non-zero result stops the tree's own expanding), NM_SETFOCUS
// and NM_KILLFOCUS. With TVS_SHOWSELALWAYS the selection stays drawn while the tree has
// no focus, in the button face's colours rather than the highlight's.

#include "platform/window/Wnd.h"

#include <string>

class CImageList;

struct TreeItemTag;
using HTREEITEM = TreeItemTag*;
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<uintptr_t>(-0x10000));
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<uintptr_t>(-0x0FFFF));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<uintptr_t>(-0x0FFFE));
inline const HTREEITEM TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<uintptr_t>(-0x0FFFD));

struct TVITEM
{
    UINT mask = 0; // TVIF_*
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    std::string text;
    int iImage = 0;
    int iSelectedImage = 0;
    int cChildren = 0;
    LPARAM lParam = 0;
};

struct TVINSERTSTRUCT
{
    HTREEITEM hParent = TVI_ROOT;
    HTREEITEM hInsertAfter = TVI_LAST;
    TVITEM item;
};

struct NMTREEVIEW
{
    NMHDR hdr;
    UINT action = 0; // TVC_* for selections, TVE_* for expanding
    TVITEM itemOld;
    TVITEM itemNew;
    CPoint ptDrag;
};

struct NMTVKEYDOWN
{
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};

struct TVHITTESTINFO
{
    CPoint pt;
    UINT flags = 0;
    HTREEITEM hItem = nullptr;
};

class CTreeCtrl : public CWnd
{
public:
    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    HTREEITEM InsertItem(const TVINSERTSTRUCT& insert);
    HTREEITEM InsertItem(const std::string& text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(const std::string& text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(UINT mask, const std::string& text, int image, int selectedImage, UINT state, UINT stateMask,
                         LPARAM lParam, HTREEITEM parent, HTREEITEM after);
    bool DeleteItem(HTREEITEM item);
    bool DeleteAllItems();

    std::string GetItemText(HTREEITEM item) const;
    bool SetItemText(HTREEITEM item, const std::string& text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    bool SetItemData(HTREEITEM item, DWORD_PTR data);
    bool GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    bool SetItemImage(HTREEITEM item, int image, int selectedImage);
    UINT GetItemState(HTREEITEM item, UINT mask) const;
    bool SetItemState(HTREEITEM item, UINT state, UINT mask);
    bool GetItem(TVITEM* item) const;
    bool SetItem(const TVITEM& item);

    // TVE_EXPAND, TVE_COLLAPSE, TVE_TOGGLE (no TVN_ITEMEXPANDING / EXPANDED).
    bool Expand(HTREEITEM item, UINT code);
    bool SelectItem(HTREEITEM item); // null: no selection
    // TVGN_CARET (select), TVGN_FIRSTVISIBLE (scroll to the top), TVGN_DROPHILITE.
    bool Select(HTREEITEM item, UINT code);
    bool SelectSetFirstVisible(HTREEITEM item);
    bool EnsureVisible(HTREEITEM item);

    HTREEITEM GetSelectedItem() const;
    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    HTREEITEM GetFirstVisibleItem() const;
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const;
    HTREEITEM GetPrevVisibleItem(HTREEITEM item) const;
    HTREEITEM GetDropHilightItem() const;
    // TVGN_* walks.
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
    UINT GetCount() const;
    // How many whole items fit in the client area.
    UINT GetVisibleCount() const;
    bool ItemHasChildren(HTREEITEM item) const;

    // The item at a client point; flags gets TVHT_* (TVHT_ONITEMLABEL, TVHT_ONITEMICON ...).
    HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;
    HTREEITEM HitTest(TVHITTESTINFO* info) const;
    // The item's row, or with textOnly the rectangle of its text; false when not shown.
    bool GetItemRect(HTREEITEM item, CRect* rect, bool textOnly) const;

    // TVSIL_NORMAL; the list stays the caller's. Returns the previous one.
    CImageList* SetImageList(CImageList* images, int kind);
    CImageList* GetImageList(int kind) const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    UINT GetIndent() const;
    void SetIndent(UINT indent);

protected:
    QWidget* CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs) override;
    const char* ControlFamily() const override { return "TreeView"; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
