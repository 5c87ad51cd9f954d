#pragma once
// The input controls of a page (INPUT, SELECT, TEXTAREA). Each owns one child window of
// the page view, knows its character position in its text block, prints itself, resets
// to its initial value, gives its name=value pairs and sizes its window to its content.
// The tax-bound controls of the interview derive from CFormControl too; they are made
// through a CPageControlBinder that the document holds.

#include "html/HTMLAttribute.h"
#include "html/PageHost.h"

#include <memory>
#include <string>
#include <vector>

class CDC;
class CFormCopy;
class CHTMLDocument;
class CHTMLForm;
class CSection;
class CSectionList;

class CFormControl
{
public:
    // Registers the control in the document's control list and takes VALUE and NAME.
    CFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes, CHTMLForm* form);
    virtual ~CFormControl();
    CFormControl(const CFormControl&) = delete;
    CFormControl& operator=(const CFormControl&) = delete;

    // Draws the control on a printer or preview context with its top-left corner at x, y.
    virtual void Print(CDC* /*dc*/, int /*x*/, int /*y*/) {}
    virtual void Reset() {}
    // The index-th name=value pair (empty pairs are dropped by the caller); false past
    // the last.
    virtual bool GetSubmitPair(int /*index*/, std::string& /*out*/) { return false; }
    virtual void SizeToContent(CDC* /*dc*/) {}
    virtual bool IsHidden() const { return false; }
    // Whether the control keeps the form copy (the copy of the field it shows and
    // stores, or one it acts on).
    virtual bool Holds(const CFormCopy* /*copy*/) const { return false; }

    int GetPosition() const { return m_position; }
    CHTMLDocument* GetDocument() const { return m_document; }
    CHTMLForm* GetForm() const { return m_form; }
    const std::string& GetValue() const { return m_value; }
    const std::string& GetName() const { return m_name; }
    // Radio buttons and check boxes sit with their bottom on the text's baseline.
    bool IsOnBaseline() const { return m_onBaseline; }
    CPageChildWindow* GetWindow() const { return m_window.get(); }
    bool HasWindow() const { return m_window && m_window->HasWindow(); }
    bool IsPlaced() const { return m_placed; }
    void SetPlaced(bool placed) { m_placed = placed; }

protected:
    // Makes the control's window through the page view: hidden, above the visible area,
    // with the first free id from 100.
    bool CreateWindow(PageChildKind kind, DWORD style, const CRect& rect, std::string_view text);
    // The window's font, else the system font, selected for measuring.
    void GetWindowFont(LOGFONT& font) const;
    // Prints the empty field box of the window's size at x, y and text in it, in the
    // window's font, inside the box less the insets (left, top, right, bottom).
    void PrintField(CDC* dc, int x, int y, std::string_view text, const CRect& insets, UINT format);

    int m_position;
    CHTMLDocument* m_document;
    CHTMLForm* m_form;
    std::string m_value;
    std::string m_name;
    bool m_onBaseline = false;
    std::unique_ptr<CPageChildWindow> m_window;
    bool m_placed = false;
};

// INPUT TYPE=image: no window; the image in the text block takes the clicks.
class CImageFormControl : public CFormControl
{
public:
    CImageFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes, CHTMLForm* form);
    bool GetSubmitPair(int index, std::string& out) override;
    void SetClick(int x, int y);
    int GetClickX() const { return m_clickX; }
    int GetClickY() const { return m_clickY; }

private:
    int m_clickX = -1; // -1: no click
    int m_clickY = 0;
};

// INPUT TYPE=hidden: a name and a value, no window, no place in the text.
class CHiddenFormControl : public CFormControl
{
public:
    using CFormControl::CFormControl;
    bool GetSubmitPair(int index, std::string& out) override;
    bool IsHidden() const override { return true; }
};

// A one-line text box (INPUT TYPE=text, password and any other plain type).
class CEditFormControl : public CFormControl
{
public:
    static constexpr int kDefaultWidth = 20;
    CEditFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes, CHTMLForm* form,
                     const std::string& type);
    void Print(CDC* dc, int x, int y) override;
    void Reset() override;
    bool GetSubmitPair(int index, std::string& out) override;
    void SizeToContent(CDC* dc) override;
    int GetWidthInChars() const { return m_widthChars; }

protected:
    struct NoWindowTag
    {};
    // Reads SIZE only: for a text box whose window is made by the subclass (a page's
    // tax-bound edit).
    CEditFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes, CHTMLForm* form,
                     NoWindowTag);
    // A password box (TYPE=password): its window shows stars, and so does paper.
    void MakePasswordBox();
    bool IsPasswordBox() const { return m_password; }

private:
    int m_widthChars = kDefaultWidth;
    bool m_password = false;
};

// INPUT TYPE=submit or reset: a push button.
class CButtonFormControl : public CFormControl
{
public:
    CButtonFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes, CHTMLForm* form,
                       const std::string& type);
    void Print(CDC* dc, int x, int y) override;
    void SizeToContent(CDC* dc) override;
    int GetKind() const { return m_kind; }

private:
    int m_kind = 0; // 0 submit, 1 reset
};

// SELECT with MULTIPLE or SIZE of 2 or more.
class CListBoxFormControl : public CFormControl
{
public:
    CListBoxFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes, CHTMLForm* form);
    void AddOption(const std::string& text, const std::string& value, bool selected);
    void Print(CDC* dc, int x, int y) override;
    void Reset() override;
    bool GetSubmitPair(int index, std::string& out) override;
    void SizeToContent(CDC* dc) override;
    int GetRows() const { return m_rows; }
    int GetWidestEntry() const { return m_widest; }
    const std::vector<std::string>& Entries() const { return m_entries; }

protected:
    struct ComboTag
    {};
    CListBoxFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes, CHTMLForm* form,
                        ComboTag);

    int m_rows = -1; // -1: not given
    int m_widest = 3;
    std::vector<std::string> m_entries;
    std::vector<bool> m_selected;
    bool m_multiple = false;
};

// Any other SELECT: a drop-down list.
class CComboFormControl : public CListBoxFormControl
{
public:
    CComboFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes, CHTMLForm* form);
    void Print(CDC* dc, int x, int y) override;
    void Reset() override;
    bool GetSubmitPair(int index, std::string& out) override;
    void SizeToContent(CDC* dc) override;
};

// TEXTAREA: a multi-line text box.
class CTextAreaFormControl : public CFormControl
{
public:
    CTextAreaFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes, CHTMLForm* form);
    void AddLine(const std::string& text);
    void Print(CDC* dc, int x, int y) override;
    void Reset() override;
    bool GetSubmitPair(int index, std::string& out) override;
    void SizeToContent(CDC* dc) override;
    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    int m_rows = 5;
    int m_columns = 30;
    std::vector<std::string> m_lines;
};

// INPUT TYPE=checkbox or radio on a page without the program's own (tax-bound) buttons:
// a plain check box or radio button with the text of VALUE beside it.
class CCheckBoxFormControl : public CFormControl
{
public:
    CCheckBoxFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes, CHTMLForm* form,
                         bool radio = false);
    void Print(CDC* dc, int x, int y) override;
    void Reset() override;
    bool GetSubmitPair(int index, std::string& out) override;
    void SizeToContent(CDC* dc) override;
    bool IsRadio() const { return m_radio; }

private:
    bool m_radio;
    bool m_initiallyChecked = false;
};

class CRadioButtonFormControl : public CCheckBoxFormControl
{
public:
    CRadioButtonFormControl(CHTMLDocument* doc, int position, const CHTMLAttributeList& attributes, CHTMLForm* form)
        : CCheckBoxFormControl(doc, position, attributes, form, true)
    {}
};

// Lookups over a text block's controls by character position.
CFormControl* FindFormControlAt(const std::vector<CFormControl*>& list, int position);
// Window height (and the baseline flag), or -1 when no control with a window is there.
int GetFormControlHeightAt(const std::vector<CFormControl*>& list, int position, int* onBaseline);
int GetFormControlWidthAt(const std::vector<CFormControl*>& list, int position);
// Position of the first control at or after position, minus position; 9999 when none.
int GetFormControlDistance(const std::vector<CFormControl*>& list, int position);

// Where the controls that bind a page input to a tax field (and the program's own page
// buttons, radio buttons and check boxes) are made. The page engine asks the document's
// binder first; it answers handled with the control it made (null: the input takes no
// place), or not handled and the engine makes a plain page control.
class CPageControlBinder
{
public:
    virtual ~CPageControlBinder() = default;
    virtual CFormControl* MakeControl(CSection& section, int tagId, CHTMLDocument* doc,
                                      const CHTMLAttributeList& attributes, CSectionList* list, CHTMLForm* form,
                                      int position, bool* handled) = 0;
};
