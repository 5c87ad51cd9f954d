#pragma once
// CTaxRadioButton and CTaxCheckBox: the program's own radio buttons and check boxes on a
// page, bound to a mark field. A click stores at once: the field takes the mark (a
// checked member of a choice group clears the others through the module), the module
// recalculates, and the view hears which field changed. The arrows move the focus
// within a group (radio buttons) or a run of check boxes, never changing a mark.

#include "ui/DIBButton.h"

class CFormControl;
class CFormCopy;
class CFormField;

class CTaxMarkButton : public CDIBButton
{
public:
    explicit CTaxMarkButton(CFormControl* control) : m_pControl(control) {}
    void Bind(CFormCopy* copy, CFormField* field)
    {
        m_pCopy = copy;
        m_pField = field;
    }
    CFormCopy* GetCopy() const { return m_pCopy; }
    CFormField* GetField() const { return m_pField; }
    CFormControl* GetControl() const { return m_pControl; }
    void SetCheck(BOOL check) override { CDIBButton::SetCheck(check); }
    // Shows the field's mark.
    void UpdateFromField();

protected:
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;
    UINT OnGetDlgCode() override;
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    CFormCopy* m_pCopy = nullptr;
    CFormField* m_pField = nullptr;
    CFormControl* m_pControl;
};

class CTaxRadioButton : public CTaxMarkButton
{
public:
    using CTaxMarkButton::CTaxMarkButton;
    // Alone in its group it is a yes-or-no mark of its own ("This is my spouse's Form
    // W-2"): marked, a click or Space takes the mark back.
    bool TakesBackItsMark() const override;

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
};

class CTaxCheckBox : public CTaxMarkButton
{
public:
    using CTaxMarkButton::CTaxMarkButton;

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
};
