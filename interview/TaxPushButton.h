#pragma once
// CTaxPushButton: a push button of a page. Bound to a field it answers a question (the
// field is checked as the chosen member of its group); named NEWFORM, REVIEWFORM or
// DELETEFORM it acts on the page's list of form copies; with a script and a form it
// hands the interview view the page of that form; and it always sends its name and
// script to the view as a page command.

#include "ui/DIBButton.h"

#include <string>

class CFormCopy;
class CFormField;
class CTaxButtonFormControl;
class CTaxModule;

class CTaxPushButton : public CDIBButton
{
public:
    explicit CTaxPushButton(CTaxButtonFormControl* control) : m_pControl(control) {}
    void Bind(CFormCopy* copy, CFormField* field)
    {
        m_pCopy = copy;
        m_pField = field;
    }
    // The copy a NEWFORM, DELETEFORM or REVIEWFORM action (or the script) works on.
    void SetForm(CTaxModule* module, CFormCopy* copy)
    {
        m_pModule = module;
        m_pFormCopy = copy;
    }
    void SetScript(const std::string& script) { m_strScript = script; }
    const std::string& GetScript() const { return m_strScript; }
    CFormField* GetField() const { return m_pField; }
    bool Holds(const CFormCopy* copy) const { return copy && (copy == m_pCopy || copy == m_pFormCopy); }
    CTaxButtonFormControl* GetControl() const { return m_pControl; }
    // What a click does (also Enter, Space and PressAnswerButton).
    void Clicked();
    // A NEWFORM, REVIEWFORM or DELETEFORM button that has just been made: the copy lists
    // of its page form enable it for their selection.
    void UpdateCopyListButtons();

protected:
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    UINT OnGetDlgCode() override;
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    CFormCopy* m_pCopy = nullptr;
    CFormField* m_pField = nullptr;
    CTaxModule* m_pModule = nullptr;
    CFormCopy* m_pFormCopy = nullptr;
    CTaxButtonFormControl* m_pControl;
    std::string m_strScript;
};
