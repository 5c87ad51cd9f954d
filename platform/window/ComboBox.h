#pragma once
// The combo box: a drop-down list (CBS_DROPDOWNLIST), or a drop-down with an edit part
// (CBS_DROPDOWN, the edit is child 1001), of strings with item data, optionally sorted
// (CBS_SORT, without regard to case). It tells its parent CBN_SELCHANGE when the user
// changes the selection (not when the program does), CBN_DROPDOWN and CBN_CLOSEUP,
// CBN_SETFOCUS and CBN_KILLFOCUS, and for an edit part CBN_EDITUPDATE and CBN_EDITCHANGE.
// The rectangle given at creation includes the dropped list: the window itself is as
// high as its selection field.

#include "platform/window/Wnd.h"

#include <string>

class CComboBox : public CWnd
{
public:
    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    int GetCount() const;
    int GetCurSel() const;
    // Selects index (-1 or an index past the end: nothing, returning CB_ERR).
    int SetCurSel(int index);
    // Returns the index of the new string (its sorted place with CBS_SORT), or CB_ERR.
    int AddString(const std::string& text);
    int InsertString(int index, const std::string& text);
    int DeleteString(UINT index); // returns the count left, or CB_ERR
    void ResetContent();
    int GetLBText(int index, std::string& text) const; // the length, or CB_ERR
    std::string GetLBText(int index) const;
    int GetLBTextLen(int index) const;
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    void* GetItemDataPtr(int index) const;
    int SetItemDataPtr(int index, void* data);
    // The first string after startAfter (-1: from the top) that begins with prefix /
    // equals text, without regard to case, going round to the top; CB_ERR when none.
    int FindString(int startAfter, const std::string& prefix) const;
    int FindStringExact(int startAfter, const std::string& text) const;
    int SelectString(int startAfter, const std::string& prefix);
    int SetDroppedWidth(UINT width);
    int GetDroppedWidth() const;
    // index -1: the selection field; otherwise the list's items.
    int SetItemHeight(int index, UINT height);
    int GetItemHeight(int index) const;
    int SetTopIndex(int index);
    int GetTopIndex() const;
    void ShowDropDown(bool show = true);
    bool GetDroppedState() const;
    // Where the closed box draws the chosen item's text, in client coordinates: the
    // selection field less its frame and the drop-down button. A text wider is cut.
    CRect GetFieldTextRect() const;
    // What the closed box of a drop-down list shows for an item in place of its string
    // (a list whose choices are sentences shows a short name of the chosen one); empty,
    // its string. The dropped list, finding, GetLBText and the window's text keep the
    // string. CB_ERR for an index out of range.
    int SetItemFieldText(int index, const std::string& text);
    // The text the closed box shows now: the selection's field text, else its string.
    std::string GetFieldText() const;

    // The edit part of a CBS_DROPDOWN combo box.
    bool LimitText(int max);
    bool SetEditSel(int start, int end);
    DWORD GetEditSel() const;
    void Copy();
    void Cut();
    void Paste();
    void Clear();

protected:
    QWidget* CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs) override;
    const char* ControlFamily() const override { return "ComboBox"; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
