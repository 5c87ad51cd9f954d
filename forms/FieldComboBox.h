#pragma once
// CFieldComboBox: the drop-down list in which the form window edits a list field in
// place. Tab and Enter move on through the form; Esc in the closed list gives back the
// choice the field holds; a change of the choice of a calculated field passes the
// override question first; the form window stores the choice when it commits the field
// (it reads the changed mark).

#include "platform/window/ComboBox.h"

class CFormField;

class CFieldComboBox : public CComboBox
{
public:
    // The field the list edits (set by the form window as it fills the list).
    void SetField(CFormField* field) { m_field = field; }
    CFormField* GetField() const { return m_field; }
    // The user took a choice since the list was filled.
    bool IsChanged() const { return m_changed; }
    void SetChanged(bool changed) { m_changed = changed; }
    // The selection the list was filled with, or last took; a refused change goes back to it.
    void SetTakenIndex(int index) { m_taken = index; }

    bool PreTranslateMessage(MSG* msg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // A calculated field asks before its choice changes: true to go on.
    bool PassOverrideGate();
    void OnSelectionChange();
    // Esc: the list shows the field's stored choice again and has nothing to store.
    void GiveBackHeldChoice();

    CFormField* m_field = nullptr;
    bool m_changed = false;
    bool m_pasting = false;
    int m_taken = -1;
};
