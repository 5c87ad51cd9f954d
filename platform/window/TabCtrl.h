#pragma once
// The tab control: a row of tabs. It tells its parent TCN_SELCHANGING (a non-zero
// result keeps the current tab) and TCN_SELCHANGE when the user changes the tab, not
// when the program does.

#include "platform/window/Wnd.h"

#include <string>

class CTabCtrl : public CWnd
{
public:
    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    int InsertItem(int index, const std::string& text);
    bool DeleteItem(int index);
    bool DeleteAllItems();
    int GetItemCount() const;
    std::string GetItemText(int index) const;
    bool SetItemText(int index, const std::string& text);
    int GetCurSel() const;
    int SetCurSel(int index); // returns the previous tab, -1 on failure
    bool GetItemRect(int index, CRect* rect) const;
    // The tab under a client point, -1 when none.
    int HitTest(CPoint point) const;
    // larger: from a display area to the control's rectangle; otherwise the reverse.
    void AdjustRect(bool larger, CRect* rect) const;

protected:
    QWidget* CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs) override;
    const char* ControlFamily() const override { return "Tab"; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
