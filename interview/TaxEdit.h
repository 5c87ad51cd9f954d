#pragma once
// CTaxEdit: the edit of a tax field on a page, a field edit that the page view commits:
// every loss of the focus asks the page view to validate and store the text, an accepted
// value is shown as stored, a refused one stays as typed until it is corrected. It tells
// the view which field has the focus and shows the typing in the form below as it
// happens.

#include "html/PageFieldEditor.h"
#include "interview/FieldEdit.h"
#include "platform/draw/GdiObjects.h"

#include <string>

class CFormCopy;
class CTaxEditFormControl;

class CTaxEdit : public CFieldEdit, public CPageFieldEditor
{
public:
    explicit CTaxEdit(CTaxEditFormControl* control) : m_pControl(control) {}

    void SetCopy(CFormCopy* copy) { m_pCopy = copy; }
    CTaxEditFormControl* GetControl() const { return m_pControl; }
    // Shows the field's value (not while a refused entry waits to be corrected).
    void UpdateFromField();

    bool IsPageEdit() const override { return true; }
    bool WasLastCommitRefused() const override { return !m_lastCommitAccepted; }

    // ---- CPageFieldEditor ----
    CWnd& EditorWindow() override { return *this; }
    CFormField* GetField() const override { return CFieldEdit::GetField(); }
    CFormCopy* GetCopy() const override { return m_pCopy; }
    bool IsEditModified() const override { return GetModify(); }
    void SetEditModified(bool modified) override { SetModify(modified); }
    bool WasLastCommitAccepted() const override { return m_lastCommitAccepted; }
    void SetLastCommitAccepted(bool accepted) override { m_lastCommitAccepted = accepted; }
    bool HasRefusedKey() const override { return m_keyRefused; }

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnTextChanged() override;
    void AfterClearOverride() override;
    void AfterEscToggle() override;
    void AfterRefusedKey() override;

private:
    CFormCopy* m_pCopy = nullptr;
    CTaxEditFormControl* m_pControl;
    bool m_lastCommitAccepted = true;
    // A key was refused while an entry was being typed: the commit waits for an accepted
    // key (a refused key over the field's own value holds nothing: nothing changed).
    bool m_keyRefused = false;
    // How the entry stood when the focus left it, and whether it left for another window
    // (a dialog, a message box, another program): the focus coming back from there finds
    // the caret where it was.
    struct LeftEntry
    {
        bool forAnotherWindow = false;
        int start = 0;
        int end = 0;
        std::string text;
    } m_left;
    CBrush m_focusBrush;
    CBrush m_windowBrush;
};
