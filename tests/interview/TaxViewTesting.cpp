/*
 * Drives an interview page through real window messages, so tests act on it by typing and clicking
 * and then read the results back. Controls are found by form and field name, and the fixture's
 * methods apply the free functions to the view it opened. What the view sends outward is kept in
 * lists: the lower pane's messages, the frame's commands and the host's pages. Back closes the
 * loop: the frame's command runs a callback, the host steps its index, and the view is sent the
 * earlier page. SetUp must run before Open, because it installs the modules, hosts and binder that
 * a view works with.
 */
#include "tests/interview/TaxViewTesting.h"

#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "html/FormControls.h"
#include "html/PageViewSeams.h"
#include "interview/FieldEditSeams.h"
#include "interview/PageCommands.h"
#include "interview/TaxComboBox.h"
#include "interview/TaxControlBinder.h"
#include "interview/TaxEdit.h"
#include "interview/TaxFormControls.h"
#include "interview/TaxMarkButtons.h"
#include "interview/TaxPushButton.h"
#include "interview/TaxTreeCtrl.h"
#include "interview/engine/QuestionHistory.h"
#include "interview/preprocessor/PageViewPreprocessor.h"
#include "platform/framework/RuntimeClass.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Text.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "tests/support/ModuleFolder.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"
#include "ui/SkinResources.h"

#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>

namespace {

// Doubles as the filter for the lower pane: a message named here is recorded and answered there,
// and null lets it pass to the base class. Adding a case therefore also stops that message from
// reaching CView.
const char* MessageName(UINT message)
{
    switch (message) {
    case UWM_SHOWWINDOWVIEW:
        return "SHOWWINDOWVIEW";
    case UWM_SHOWPAGEFORM:
        return "SHOWPAGEFORM";
    case UWM_SETPAGEFORM:
        return "SETPAGEFORM";
    case UWM_SHOWFORMPANE:
        return "SHOWFORMPANE";
    case UWM_SHOWHISTORY:
        return "SHOWHISTORY";
    case UWM_SHOWSITEMAP:
        return "SHOWSITEMAP";
    case UWM_REFRESHSITEMAP:
        return "REFRESHSITEMAP";
    case UWM_GOTOFIELD:
        return "GOTOFIELD";
    default:
        return nullptr;
    }
}

CFormField* FieldOf(CFormControl* control)
{
    if (auto* edit = dynamic_cast<CTaxEditFormControl*>(control))
        return edit->GetEdit()->GetField();
    if (auto* radio = dynamic_cast<CTaxRadioButtonFormControl*>(control))
        return radio->GetButton()->GetField();
    if (auto* check = dynamic_cast<CTaxCheckBoxFormControl*>(control))
        return check->GetButton()->GetField();
    if (auto* button = dynamic_cast<CTaxButtonFormControl*>(control))
        return button->GetButton()->GetField();
    // The combo pointer may be null, so it is tested before its field is read.
    if (auto* list = dynamic_cast<CTaxComboBoxFormControl*>(control))
        return list->GetCombo() ? list->GetCombo()->GetField() : nullptr;
    return nullptr;
}

} // namespace

// A null control fails each cast and comes out as null, so the result of a failed PageControlOf
// can be passed straight in.
CWnd* WindowOf(CFormControl* control)
{
    if (auto* edit = dynamic_cast<CTaxEditFormControl*>(control))
        return edit->GetEdit();
    if (auto* combo = dynamic_cast<CTaxComboBoxFormControl*>(control))
        return combo->GetCombo();
    if (auto* radio = dynamic_cast<CTaxRadioButtonFormControl*>(control))
        return radio->GetButton();
    if (auto* check = dynamic_cast<CTaxCheckBoxFormControl*>(control))
        return check->GetButton();
    if (auto* button = dynamic_cast<CTaxButtonFormControl*>(control))
        return button->GetButton();
    if (auto* list = dynamic_cast<CTaxCopyListFormControl*>(control))
        return list->GetTree();
    return nullptr;
}

// ---- The lower pane ----

int CTestWindowView::OnCreate(CREATESTRUCT* cs)
{
    // The base class goes first, and -1 from either step makes the window's creation fail.
    if (CView::OnCreate(cs) == -1)
        return -1;
    return siteMap.Create(GetClientRect(), this) ? 0 : -1;
}

void CTestWindowView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    // A size message can arrive before the site map has a window, and there is nothing to move
    // then.
    if (siteMap.GetSafeHwnd())
        siteMap.MoveWindow(0, 0, cx, cy);
}

LRESULT CTestWindowView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A named message is recorded and ends here with 1. With wParam 1, for example,
    // UWM_SHOWWINDOWVIEW leaves "SHOWWINDOWVIEW 1" in the list.
    if (const char* name = MessageName(message)) {
        told.push_back(fmt::format("{} {}", name, wParam));
        // The locator is copied because lParam only points at the sender's own. A zero lParam
        // leaves the last one in place.
        if (message == UWM_SETPAGEFORM && lParam)
            pageForm = *reinterpret_cast<const FormLocator*>(lParam);
        // The map is built when the pane is first shown.
        if (message == UWM_SHOWWINDOWVIEW && !siteMap.GetTree().GetRootItem())
            siteMap.Rebuild();
        // Before the first show the tree has no root, so a refresh is recorded but adds nothing.
        if (message == UWM_REFRESHSITEMAP && siteMap.GetTree().GetRootItem())
            siteMap.AddStateItems();
        return 1;
    }
    return CView::WindowProc(message, wParam, lParam);
}

// ---- The frame ----

CTestMainFrame::CTestMainFrame()
{
    // The callback is looked up when the command arrives, since Open sets it only after the frame
    // is built. Calling an empty one would throw.
    MapCommand(ID_GO_BACK, [this] {
        if (onBack)
            onBack();
    });
}

bool CTestMainFrame::OnCreateClient(CREATESTRUCT*, CCreateContext* context)
{
    if (!splitter.CreateStatic(this, 2, 1))
        return false;
    const CRect r = GetClientRect();
    // The upper pane gets 55 percent, rounded down, and the lower one the rest, so no pixel is
    // lost: a height of 561 splits into 308 and 253.
    const int upper = r.Height() * 55 / 100;
    return splitter.CreateView(0, 0, RuntimeClass<CTaxView>(), CSize(r.Width(), upper), context) &&
           splitter.CreateView(1, 0, RuntimeClass<CTestWindowView>(), CSize(r.Width(), r.Height() - upper), context);
}

bool CTestMainFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The high word is 0 for a menu or a button click and 1 for an accelerator. Higher values are
    // other control notifications, which go to the base class unrecorded.
    if (HIWORD(wParam) <= 1 && LOWORD(wParam) != 0) {
        commands.push_back(LOWORD(wParam));
        // The application's commands are recorded only: the program is not running.
        if (LOWORD(wParam) != ID_GO_BACK)
            return true;
    }
    return CFrameWnd::OnCommand(wParam, lParam);
}

LRESULT CTestMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UWM_PAGECHANGED)
        return 1;
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

void CTestShell::Log(uint32_t type, const std::string& text)
{
    // The type must equal 0x40 exactly; a line with any other value is dropped.
    if (type == 0x40)
        trace.push_back(text);
}

// ---- The navigation history ----

int CTestInterviewHost::AddQuestionHistory(const QuestionRecord& record)
{
    // Recording a page after going back drops the entries ahead of it. With four pages and index
    // 1, the list is cut to two and the new page becomes the third, with id 3.
    if (index + 1 < static_cast<int>(pages.size()))
        pages.resize(static_cast<size_t>(index + 1));
    // The locator and the history id are not taken from the record; SetHistoryQuestionLocator
    // fills them in later.
    QuestionRecord copy;
    copy.m_bStop = record.m_bStop;
    copy.m_bCompiled = record.m_bCompiled;
    // Set whatever the record says, so a page that GoBack sends is already marked as revisited.
    copy.m_bRevisited = 1;
    copy.m_bClosed = record.m_bClosed;
    copy.m_bBranch = record.m_bBranch;
    copy.m_bReopened = record.m_bReopened;
    copy.m_strParent = record.m_strParent;
    copy.m_strScript = record.m_strScript;
    copy.m_strName = record.m_strName;
    copy.m_strForm = record.m_strForm;
    pages.push_back(copy);
    index = static_cast<int>(pages.size()) - 1;
    return index + 1; // ids from 1: 0 is no entry
}

void CTestInterviewHost::SetHistoryQuestionLocator(int id, const FormLocator& locator)
{
    // Ids run from 1, so entry id - 1 is meant. An id of 0, or one past the end after the list was
    // cut, is ignored.
    if (id >= 1 && id <= static_cast<int>(pages.size())) {
        pages[static_cast<size_t>(id - 1)].m_locator = locator;
        pages[static_cast<size_t>(id - 1)].m_nHistoryId = id;
    }
}

void CTestInterviewHost::GoBack(CTaxView& view)
{
    // Index 0 is the first page and -1 an empty history; neither has an entry before it.
    if (index < 1)
        return;
    --index;
    // A copy, so the record the view reads stays valid even if handling the message changes the
    // list. SendMessage returns only after the view has handled it, so a local is enough.
    QuestionRecord target = pages[static_cast<size_t>(index)];
    // The id matches what AddQuestionHistory gave out: from the third page, index goes from 2 to 1
    // and the id is 2.
    target.m_nHistoryId = index + 1;
    view.SendMessage(UWM_GOTOQUESTION, 1, reinterpret_cast<LPARAM>(&target));
}

// ---- Driving a page ----

std::string PageOf(CTaxView& view)
{
    const QuestionRecord* current = view.GetEngine().GetCurrentQuestion();
    return current ? MakeUpper(current->Identity()) : std::string("(none)");
}

// Names are compared upper-cased, so the caller's case does not matter. Form and field names are
// looked up in the federal module.
CFormControl* PageControlOf(CTaxView& view, const char* form, const char* field, WORD row)
{
    const std::string wantedForm = MakeUpper(form);
    const std::string wantedField = MakeUpper(field);
    CTaxModule* federal = theModuleManager.GetFederal();
    for (CFormControl* control : view.GetPageView().GetDocument().FormControls()) {
        CFormField* bound = FieldOf(control);
        // The form id comes from the field's copy, so a control without a field or a copy cannot
        // be matched.
        if (!bound || !bound->GetCopy())
            continue;
        const WORD formId = bound->GetCopy()->GetFormId();
        // With row 0 the first control of that name wins. Otherwise its field id must also be the
        // one FindField gives for the row, so row 2 passes over the control of row 1.
        if (MakeUpper(federal->GetFormName(formId)) == wantedForm &&
            MakeUpper(federal->GetFieldName(formId, bound->GetFieldId())) == wantedField &&
            (row == 0 || bound->GetFieldId() == federal->GetFormManager()->FindField(formId, field, row)))
            return control;
    }
    return nullptr;
}

bool TypeIntoPage(CTaxView& view, const char* form, const char* field, const std::string& text, WORD row)
{
    auto* control = dynamic_cast<CTaxEditFormControl*>(PageControlOf(view, form, field, row));
    // An EXPECT with an explicit return, because a fatal assertion cannot be used in a function
    // that returns a value.
    EXPECT_NE(control, nullptr) << form << "." << field;
    if (!control)
        return false;
    CTaxEdit* edit = control->GetEdit();
    edit->SetFocus();
    // Selects the whole text, so that typing replaces the old entry instead of adding to it.
    edit->SetSel(0, -1);
    SimulateTyping(*edit, text);
    // Messages still waiting from the typing are handled before the commit is asked for.
    PumpWaitingMessages();
    return view.SendMessage(UWM_COMMITFIELD, 0, 1) != 0;
}

void ClickWindowAt(CWnd& window, CPoint point)
{
    // The mouse comes to the window first, as a person's does (a skinned button holds
    // the mouse while it is over it).
    SimulateMouse(window, WM_MOUSEMOVE, point);
    SimulateClick(window, point);
    PumpWaitingMessages();
}

void ClickPageField(CTaxView& view, const char* form, const char* field)
{
    CWnd* window = WindowOf(PageControlOf(view, form, field));
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_NE(window, nullptr) << form << "." << field;
    // Scrolled to first, as a person scrolls to what lies below the page's fold.
    view.GetPageView().ScrollIntoView(window);
    // Lets the scrolling settle before the mouse is aimed at the window.
    PumpWaitingMessages();
    ClickWindowAt(*window, CPoint(4, 4));
}

// ---- The fixture ----

std::string ViewScript(const std::vector<std::pair<std::string, std::string>>& questions)
{
    // Names and bodies go in as they are, without escaping, so a body can bring further tags of
    // its own. An empty list gives just the outer pair of tags.
    std::string text = "<Script>\n\n";
    for (const auto& [name, body] : questions)
        text += "<Question>\n\n<Name>\n" + name + "\n\n" + body + "\n</Question>\n\n";
    return text + "</Script>\n";
}

void TaxViewTest::UseOwnProgramFolder()
{
    const std::string folder = MakeProgramFolder();
    const char* build = std::getenv("TAX_PROGRAM_DIR");
    std::error_code error;
    // A link instead of a copy of the resources. The error_code form does not throw, and an unset
    // variable becomes an empty base, since a string cannot be built from null.
    std::filesystem::create_directory_symlink(PathJoin(build ? build : "", "resources"), PathJoin(folder, "resources"),
                                              error);
}

void TaxViewTest::WriteScript(const std::string& name, const std::string& text)
{
    ASSERT_TRUE(WriteFileAtomically(PathJoin(Places::Program(), name), text));
}

void TaxViewTest::SetUp()
{
    ResetInputStateForTests();
    ASSERT_TRUE(LoadSkinResources());
    // Modules and history are global to the process, so whatever an earlier test left is cleared
    // before loading.
    theModuleManager.UnloadAll();
    theQuestionHistory.RemoveAll();
    // Both are members of the fixture registered by address, so TearDown has to take them out
    // before the fixture is destroyed.
    SetHostShell(&shell);
    SetInterviewHost(&host);
    ASSERT_TRUE(theModuleManager.LoadModules());
    ASSERT_TRUE(theModuleManager.NewReturn());
    InstallTaxControlBinder();
    InstallPagePreprocessor();
}

void TaxViewTest::TearDown()
{
    // The window goes first, while the modules, binder and hosts its views may use are still in
    // place.
    Close();
    SetPagePreprocessorFactory(nullptr);
    SetPageTitlePreprocessor(nullptr);
    SetDefaultControlBinder(nullptr);
    SetFieldEditHooks({});
    // A handler set by a test may hold references to that test's locals, so each of these families
    // is cleared.
    for (PageCommandFamily family :
         {PageCommandFamily::EFile, PageCommandFamily::Print, PageCommandFamily::PrintCenter,
          PageCommandFamily::Reports, PageCommandFamily::Calculators, PageCommandFamily::Downloads,
          PageCommandFamily::Updates, PageCommandFamily::WebPages, PageCommandFamily::Review})
        SetPageCommandHandler(family, nullptr);
    theQuestionHistory.RemoveAll();
    theModuleManager.UnloadAll();
    SetInterviewHost(nullptr);
    SetHostShell(nullptr);
    ResetInputStateForTests();
}

void TaxViewTest::Open(const std::string& start)
{
    m_frame = std::make_unique<CTestMainFrame>();
    CCreateContext context;
    context.m_pNewViewClass = RuntimeClass<CTaxView>();
    // Creating the frame runs OnCreateClient, so both panes exist once this returns and can be
    // fetched below.
    ASSERT_TRUE(
        m_frame->Create(nullptr, "Interview", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600), nullptr, 0, 0, &context));
    shell.main = m_frame->GetSafeHwnd();
    // The view is read when Back runs, not now, so setting this before m_view is assigned does no
    // harm.
    m_frame->onBack = [this] { host.GoBack(*m_view); };
    m_view = dynamic_cast<CTaxView*>(m_frame->splitter.GetPane(0, 0));
    m_windowView = dynamic_cast<CTestWindowView*>(m_frame->splitter.GetPane(1, 0));
    ASSERT_NE(m_view, nullptr);
    ASSERT_NE(m_windowView, nullptr);
    // The last underscore divides script from question: "IV_USInterview_Step1" is cut at 14 into
    // "IV_USInterview" and "Step1". The start name must contain one.
    const size_t cut = start.rfind('_');
    // Set before the initial update, so that the first update already knows its page.
    m_view->SetQuestion(start.substr(0, cut), start.substr(cut + 1));
    m_frame->RecalcLayout();
    m_frame->splitter.RecalcLayout();
    m_frame->InitialUpdateFrame(nullptr, true);
    ASSERT_TRUE(ShowAndActivateForTests(*m_frame));
    Pump();
}

void TaxViewTest::Close()
{
    // The frame may never have been opened, or a test may have closed it already; TearDown calls
    // this in either case.
    if (m_frame && m_frame->GetSafeHwnd())
        m_frame->DestroyWindow();
    m_frame.reset();
    m_view = nullptr;
    m_windowView = nullptr;
    shell.main = nullptr;
    // Handles what the destroyed window left in the queue, so it does not run into the next test.
    PumpWaitingMessages();
}

void TaxViewTest::Pump()
{
    PumpWaitingMessages();
}

std::string TaxViewTest::Page()
{
    return PageOf(*m_view);
}

CFormField* TaxViewTest::Field(const char* form, const char* name, WORD position)
{
    CFormManager* forms = theModuleManager.GetFederal()->GetFormManager();
    const WORD id = forms->FindForm(form);
    // An id of 0 means the form was not found. An unknown form, a missing copy and an unknown
    // field all end as null.
    CFormCopy* copy = id ? forms->GetCopyAt(id, position) : nullptr;
    const WORD field = id ? forms->FindField(id, name, 0) : 0;
    return copy && field ? copy->GetField(field) : nullptr;
}

int TaxViewTest::CopyCount(const char* form)
{
    CFormManager* forms = theModuleManager.GetFederal()->GetFormManager();
    const WORD id = forms->FindForm(form);
    // An unknown form counts as 0, the same as a known form without copies.
    return id ? forms->GetCopyCount(id) : 0;
}

CFormControl* TaxViewTest::ControlOf(const char* form, const char* field)
{
    return PageControlOf(*m_view, form, field);
}

bool TaxViewTest::Type(const char* form, const char* field, const std::string& text)
{
    return TypeIntoPage(*m_view, form, field, text);
}

void TaxViewTest::ClickAt(CWnd& window, CPoint point)
{
    ClickWindowAt(window, point);
}

void TaxViewTest::Click(const char* form, const char* field)
{
    ClickPageField(*m_view, form, field);
}

void TaxViewTest::Continue()
{
    ClickAt(m_view->GetContinueButton(), CPoint(10, 10));
}

void TaxViewTest::Back()
{
    ClickAt(m_view->GetBackButton(), CPoint(10, 10));
}

void TaxViewTest::Keep(const std::string& name)
{
    // Repaints the frame and its children at once, so the picture shows the present state and not
    // an older painting.
    m_frame->RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    const WindowImage image = CaptureWindow(*m_frame);
    ASSERT_GT(image.width, 0);
    EXPECT_TRUE(image.SavePng(TestPath(name)));
    // The second copy is made only when the variable is set; the one under the test's own path is
    // saved regardless.
    if (const char* dir = std::getenv("TAX_SCREENSHOT_DIR")) {
        EXPECT_TRUE(image.SavePng(std::string(dir) + "/" + name));
    }
}
