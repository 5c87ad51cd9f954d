#pragma once
// The button control: push button (BS_PUSHBUTTON, BS_DEFPUSHBUTTON), check box
// (BS_CHECKBOX, BS_AUTOCHECKBOX, BS_3STATE, BS_AUTO3STATE), radio button (BS_RADIOBUTTON,
// BS_AUTORADIOBUTTON: checking one clears the others of its WS_GROUP group), group box
// (BS_GROUPBOX) and owner-drawn button (BS_OWNERDRAW: DrawItem paints it). It tells its
// parent BN_CLICKED when it is clicked (by the mouse, the keyboard or BM_CLICK; not when
// the program sets its check). Captions take '&' mnemonics.

#include "platform/window/Wnd.h"

#include <string>

class CButton : public CWnd
{
public:
    bool Create(const std::string& caption, DWORD style, const CRect& rect, CWnd* parent, UINT id);

    int GetCheck() const; // BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE
    void SetCheck(int check);
    UINT GetState() const; // the check, plus BST_PUSHED and BST_FOCUS
    void SetState(bool pushed);
    UINT GetButtonStyle() const;
    // Changes the kind among push and default push (a dialog's default button moves).
    void SetButtonStyle(UINT style, bool redraw = true);
    // Clicks it as the user would (BN_CLICKED; an automatic button changes its check).
    void Click();

    // Owner drawing (BS_OWNERDRAW), reflected from the parent's WM_DRAWITEM.
    virtual void DrawItem(DRAWITEMSTRUCT* dis);

protected:
    QWidget* CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs) override;
    const char* ControlFamily() const override { return "Button"; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
