#pragma once
// The tax-bound page controls: the page form controls that stand for an INPUT bound to a
// tax field (an edit, a drop-down list, a radio button, a check box), the program's own
// push buttons, and the list of a form's copies. Each makes its window (CTaxEdit,
// CTaxComboBox, CTaxRadioButton, CTaxCheckBox, CTaxPushButton, CTaxTreeCtrl) as a hidden
// child of the page view above the page; the page binding (CTaxControlBinder) then binds
// it to its field, and the layout places and shows it.

#include "html/FormControls.h"

class CTaxComboBox;
class CTaxCheckBox;
class CTaxEdit;
class CTaxPushButton;
class CTaxRadioButton;
class CTaxTreeCtrl;

// A text box of the page engine whose window is a CTaxEdit.
class CTaxEditFormControl : public CEditFormControl
{
public:
    CTaxEditFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes, CHTMLForm* form);
    CTaxEdit* GetEdit() const { return m_edit; }
    void Print(CDC* dc, int x, int y) override;
    bool Holds(const CFormCopy* copy) const override;

private:
    CTaxEdit* m_edit = nullptr; // the window of m_window
};

class CTaxComboBoxFormControl : public CFormControl
{
public:
    CTaxComboBoxFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes, CHTMLForm* form);
    CTaxComboBox* GetCombo() const { return m_combo; }
    void Print(CDC* dc, int x, int y) override;
    bool Holds(const CFormCopy* copy) const override;
    void Reset() override;
    bool GetSubmitPair(int index, std::string& out) override;
    void SizeToContent(CDC* dc) override;

private:
    CTaxComboBox* m_combo = nullptr;
};

class CTaxRadioButtonFormControl : public CFormControl
{
public:
    CTaxRadioButtonFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes, CHTMLForm* form);
    CTaxRadioButton* GetButton() const { return m_button; }
    void SetInitiallyChecked(bool checked) { m_initiallyChecked = checked; }
    void Print(CDC* dc, int x, int y) override;
    bool Holds(const CFormCopy* copy) const override;
    void Reset() override;
    bool GetSubmitPair(int index, std::string& out) override;

private:
    CTaxRadioButton* m_button = nullptr;
    bool m_initiallyChecked = false;
};

class CTaxCheckBoxFormControl : public CFormControl
{
public:
    CTaxCheckBoxFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes, CHTMLForm* form);
    CTaxCheckBox* GetButton() const { return m_button; }
    void SetInitiallyChecked(bool checked) { m_initiallyChecked = checked; }
    void Print(CDC* dc, int x, int y) override;
    bool Holds(const CFormCopy* copy) const override;
    void Reset() override;
    bool GetSubmitPair(int index, std::string& out) override;

private:
    CTaxCheckBox* m_button = nullptr;
    bool m_initiallyChecked = false;
};

class CTaxButtonFormControl : public CFormControl
{
public:
    CTaxButtonFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes, CHTMLForm* form);
    CTaxPushButton* GetButton() const { return m_button; }
    void Print(CDC* dc, int x, int y) override;
    bool Holds(const CFormCopy* copy) const override;

private:
    CTaxPushButton* m_button = nullptr;
};

class CTaxCopyListFormControl : public CFormControl
{
public:
    CTaxCopyListFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes, CHTMLForm* form);
    CTaxTreeCtrl* GetTree() const { return m_tree; }
    void SizeToContent(CDC* dc) override;
    bool Holds(const CFormCopy* copy) const override;

private:
    CTaxTreeCtrl* m_tree = nullptr;
};
