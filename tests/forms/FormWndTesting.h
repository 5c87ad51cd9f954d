#pragma once
// A form window in a top-level window of its own, showing copies of the stand-in
// federal module, for the tests that work it as a user would.

#include "forms/FormWnd.h"
#include "tests/forms/FormsTesting.h"
#include "ui/Messages.h"

#include <string>
#include <vector>

class FormWndTest : public FormsTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A form of the stand-in modules that has a layout: its module's place, its number
    // and its name.
    struct StandInForm
    {
        int module;
        WORD form;
        std::string name;
    };
    static std::vector<StandInForm> StandInForms();
    // Loads copy 1 of a stand-in form into the window, made when there is none (a copy
    // made and left empty goes with its window); false when none can be made.
    bool LoadStandInForm(const StandInForm& form);
    // Shows a copy of a form (copy 1 of the form when copy is 0 and none is given).
    void Show(const char* form, WORD copyNumber = 1, WORD field = 0);
    void Show(CFormCopy* copy, WORD field = 0);
    // The record of the current layout that shows a field, by name and occurrence.
    size_t RecordOf(const char* name, int occurrence = 0) const;
    // Clicks the middle of a record (a little right of its left edge for marks).
    void Click(size_t record);
    void ClickField(const char* name, int occurrence = 0) { Click(RecordOf(name, occurrence)); }
    // Types into whatever has the focus, then presses a key there.
    void Type(const std::string& text);
    void Press(UINT key);
    std::string EditorText();
    // The layout name of the record that holds the focus ("" for none).
    std::string CurrentName() const;
    // The texts the window draws now (on a context that records every call).
    std::vector<std::string> DrawnTexts();
    bool Drawn(const std::string& text);

    // The form window's parent, which counts the stores it is told of.
    class Parent : public CWnd
    {
    public:
        int fieldsCommitted = 0;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == UWM_FIELDCOMMITTED)
                ++fieldsCommitted;
            return CWnd::WindowProc(message, wParam, lParam);
        }
    };

    Parent top;
    CFormWnd wnd;
};
