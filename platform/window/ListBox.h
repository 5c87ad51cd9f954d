#pragma once
// The list box: strings with item data, sorted without regard to case (LBS_SORT), with
// single, multiple (LBS_MULTIPLESEL) or extended (LBS_EXTENDEDSEL) selection, and
// owner-drawn items of a fixed height (LBS_OWNERDRAWFIXED: DrawItem and MeasureItem).
// With LBS_NOTIFY it tells its parent LBN_SELCHANGE when the user changes the selection
// and LBN_DBLCLK on a double click; always LBN_SETFOCUS and LBN_KILLFOCUS. With
// LBS_WANTKEYBOARDINPUT each key goes first to the parent as WM_VKEYTOITEM.
//
// The check list box adds a check box to every item (CLBN_CHKCHANGE when the user
// changes one) and draws its items itself, also when its definition says owner-drawn.

#include "platform/window/Wnd.h"

#include <string>
#include <vector>

class CListBox : public CWnd
{
public:
    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    int GetCount() const;
    // Returns the index of the new string (its sorted place with LBS_SORT), or LB_ERR.
    int AddString(const std::string& text);
    int InsertString(int index, const std::string& text); // -1: at the end
    int DeleteString(UINT index);                         // returns the count left
    void ResetContent();
    int GetText(int index, std::string& text) const; // the length, or LB_ERR
    std::string GetText(int index) const;
    int GetTextLen(int index) const;
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    void* GetItemDataPtr(int index) const;
    int SetItemDataPtr(int index, void* data);

    // Single selection.
    int GetCurSel() const;
    int SetCurSel(int index); // -1: none
    // Multiple and extended selection; index -1: every item.
    int SetSel(int index, bool select = true);
    int GetSel(int index) const; // > 0 when selected
    int GetSelCount() const;
    std::vector<int> GetSelItems() const;
    int SelItemRange(bool select, int first, int last);
    int GetCaretIndex() const;
    int SetCaretIndex(int index, bool scroll = true);

    int FindString(int startAfter, const std::string& prefix) const;
    int FindStringExact(int startAfter, const std::string& text) const;
    int SelectString(int startAfter, const std::string& prefix);
    int GetTopIndex() const;
    int SetTopIndex(int index);
    int GetItemRect(int index, CRect* rect) const;
    int GetItemHeight(int index) const;
    int SetItemHeight(int index, UINT height);
    void SetHorizontalExtent(int extent);
    int GetHorizontalExtent() const;
    // The nearest item to a client point: its index, and whether the point lies outside
    // every item.
    UINT ItemFromPoint(CPoint point, bool& outside) const;

    // Owner drawing (reflected from the parent's WM_DRAWITEM and WM_MEASUREITEM).
    virtual void DrawItem(DRAWITEMSTRUCT* dis);
    virtual void MeasureItem(MEASUREITEMSTRUCT* mis);

protected:
    QWidget* CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs) override;
    const char* ControlFamily() const override { return "ListBox"; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CCheckListBox : public CListBox
{
public:
    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
    void SetCheck(int index, int check);
    int GetCheck(int index) const;
    void Enable(int index, bool enabled = true);
    bool IsEnabled(int index) const;

protected:
    QWidget* CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;
};
