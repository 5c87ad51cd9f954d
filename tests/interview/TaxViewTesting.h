#pragma once
// The interview view as the main frame holds it, for the tests: a frame of the tests'
// own with the interview view in the upper pane of a two-row splitter over a window view
// that holds the site map and records what it is told; the stand-in modules with a new
// return; and a host that keeps the navigation history of interview pages and goes
// back through it as the application does.

#include "core/HostShell.h"
#include "interview/SiteMapWnd.h"
#include "interview/TaxView.h"
#include "interview/ViewInterviewHost.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/SplitterWnd.h"
#include "platform/framework/View.h"
#include "tests/support/ModalScript.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class CFormControl;

// The lower pane: the site map, and a record of the messages the interview view sends.
class CTestWindowView : public CView
{
public:
    CSiteMapWnd siteMap;
    // "message wParam" for each message, by name.
    std::vector<std::string> told;
    FormLocator pageForm{};

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDraw(CDC*) override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CTestMainFrame : public CFrameWnd
{
public:
    CTestMainFrame();
    CSplitterWnd splitter;
    // The commands that reached the frame (the application's, from the view).
    std::vector<UINT> commands;
    // The application's Back.
    std::function<void()> onBack;

protected:
    bool OnCreateClient(CREATESTRUCT* cs, CCreateContext* context) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The application's side: the main window, the modified flag, the log's trace lines.
class CTestShell : public CHostShell
{
public:
    HWND GetMainWindow() override { return main; }
    void Log(uint32_t type, const std::string& text) override;
    HWND main = nullptr;
    std::vector<std::string> trace;
};

// The navigation history of interview pages, as the application keeps it: a copy of
// each page recorded, Back goes to the entry before the current one.
class CTestInterviewHost : public CViewInterviewHost
{
public:
    int AddQuestionHistory(const QuestionRecord& record) override;
    void SetHistoryQuestionLocator(int id, const FormLocator& locator) override;
    int GetHistoryCount() override { return static_cast<int>(pages.size()); }
    void GoToForm(const FormLocator& locator) override { forms.push_back(locator); }
    CFormField* GetWindowViewField() override { return windowViewField; }
    // Back: the entry before the current one, sent to the interview view with push.
    void GoBack(CTaxView& view);

    std::vector<QuestionRecord> pages;
    int index = -1;
    std::vector<FormLocator> forms;
    CFormField* windowViewField = nullptr;
};

// Driving the page of an interview view as a person does (the view's own or the one the
// running program shows).
// The identity of the page shown, upper-cased ("(none)" without one).
std::string PageOf(CTaxView& view);
// The window of a page control: an edit, list, radio button, check box, push button or
// copy list; null for any other.
CWnd* WindowOf(CFormControl* control);
// The page's control bound to FORM.FIELD (the first when several are), or to the row
// (from 1) of a repeated field.
CFormControl* PageControlOf(CTaxView& view, const char* form, const char* field, WORD row = 0);
// Types into the page's edit of the field (or of its row) and leaves it (the entry
// commits); the result of the commit.
bool TypeIntoPage(CTaxView& view, const char* form, const char* field, const std::string& text, WORD row = 0);
// Moves the mouse to a point of a window and clicks there.
void ClickWindowAt(CWnd& window, CPoint point);
// Clicks the page's radio button, check box or answer button of the field.
void ClickPageField(CTaxView& view, const char* form, const char* field);

// A text script of questions, each given as its lines after the name.
std::string ViewScript(const std::vector<std::pair<std::string, std::string>>& questions);

class TaxViewTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A program folder of the test's own (before SetUp loads the modules: call it from
    // a constructor), in which text scripts may be put.
    void UseOwnProgramFolder();
    void WriteScript(const std::string& name, const std::string& text);
    // The frame with the interview view at its first page (or at start).
    void Open(const std::string& start = "IV_USInterview_Step1");
    void Close();

    CTaxView& View() { return *m_view; }
    CTestWindowView& WindowView() { return *m_windowView; }
    CTestMainFrame& Frame() { return *m_frame; }
    // The identity of the page shown, upper-cased.
    std::string Page();
    void Pump();

    // The page's control bound to FORM.FIELD (the first when several are).
    CFormControl* ControlOf(const char* form, const char* field);
    // Types into the page's edit of the field and leaves it (the entry commits); the
    // result of the commit.
    bool Type(const char* form, const char* field, const std::string& text);
    // Moves the mouse to a point of a window and clicks there.
    void ClickAt(CWnd& window, CPoint point);
    // Clicks the page's radio button, check box or answer button of the field.
    void Click(const char* form, const char* field);
    void Continue();
    void Back();
    CFormField* Field(const char* form, const char* name, WORD position = 1);
    int CopyCount(const char* form);
    // A picture of the frame (and a copy under TAX_SCREENSHOT_DIR).
    void Keep(const std::string& name);

    CTestShell shell;
    CTestInterviewHost host;
    ModalScript script;

private:
    std::unique_ptr<CTestMainFrame> m_frame;
    CTaxView* m_view = nullptr;
    CTestWindowView* m_windowView = nullptr;
};
