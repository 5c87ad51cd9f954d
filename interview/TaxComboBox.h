#pragma once
// CTaxComboBox: the drop-down list of a list field on a page. A choice is stored at
// once (no commit): the field takes the chosen index, the module recalculates, and the
// view hears which field changed.

#include "platform/draw/GdiObjects.h"
#include "platform/window/ComboBox.h"

#include <string>

class CFormCopy;
class CFormField;
class CTaxComboBoxFormControl;

class CTaxComboBox : public CComboBox
{
public:
    explicit CTaxComboBox(CTaxComboBoxFormControl* control) : m_pControl(control) {}
    void Bind(CFormCopy* copy, CFormField* field)
    {
        m_pCopy = copy;
        m_pField = field;
    }
    CFormCopy* GetCopy() const { return m_pCopy; }
    CFormField* GetField() const { return m_pField; }
    const std::string& GetSelectedText() const { return m_selectedText; }
    // Selects the field's choice (none for a negative index).
    void UpdateFromField();
    // Stores the current selection (-1: none) into the field.
    void StoreSelection();

protected:
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    UINT OnGetDlgCode() override;
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    CFormCopy* m_pCopy = nullptr;
    CFormField* m_pField = nullptr;
    CTaxComboBoxFormControl* m_pControl;
    std::string m_selectedText;
    CBrush m_focusBrush;
};
