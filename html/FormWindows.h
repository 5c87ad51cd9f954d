#pragma once
// The windows of a page's edits, text areas and drop-down lists. They give the controls
// the keys of a page: Enter and Tab ask the page view (their parent) to move the focus
// on with UWM_NEXTFIELD, Shift+Tab to move it back, and a control that takes the focus
// asks the page view to scroll it into view. In a text area Ctrl+Enter starts a new line.

#include "platform/window/ComboBox.h"
#include "platform/window/Edit.h"

class CFormEdit : public CEdit
{
protected:
    UINT OnGetDlgCode() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSetFocus(CWnd* oldWnd) override;
};

class CFormComboBox : public CComboBox
{
protected:
    UINT OnGetDlgCode() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSetFocus(CWnd* oldWnd) override;
};
