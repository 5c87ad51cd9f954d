// The window view below the interview: which pane a layout shows, its pane buttons and
// help-page buttons as a table of commands and enabled states, the link histories of
// the help panes, the form zoom, close and zoom of the view, the field commands of its
// form, and the history pane; pictures of the main frame on each tab.

#include "tests/shell/AppTesting.h"

#include "core/ModuleManager.h"
#include "core/TaxDoc.h"
#include "core/TaxModule.h"
#include "forms/DetailedInfoDlg.h"
#include "forms/FormsSplitterView.h"
#include "forms/FormsView.h"
#include "interview/SiteMapItems.h"
#include "interview/SiteMapWnd.h"
#include "interview/TaxView.h"
#include "interview/engine/QuestionRecord.h"
#include "platform/framework/SplitterWnd.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "shell/HistoryItem.h"
#include "shell/HistoryWnd.h"
#include "shell/MainFrame.h"
#include "shell/WindowView.h"
#include "tests/ui/SkinTesting.h"
#include "ui/Messages.h"

namespace {

class WindowViewTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StartAndSettle();
        theApp.FreeHistory();
        view = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
        ASSERT_TRUE(view);
        view->SendMessage(UWM_SHOWWINDOWVIEW, SW_SHOW);
        PumpWaitingMessages();
    }

    void Command(UINT id) { view->SendMessage(WM_COMMAND, id); }
    bool Enabled(UINT id) { return view->GetButton(id)->IsWindowEnabled(); }
    bool UpdateEnabled(UINT id)
    {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(view, true);
        return ui.m_enabled;
    }
    static WORD Form(const char* name) { return Federal()->GetFormManager()->FindForm(name); }

    CWindowView* view = nullptr;
};

// How much of a pane is written on: the share of its pixels darker than mid-grey.
double InkShare(CWnd& pane)
{
    const WindowImage image = CaptureWindow(pane);
    if (image.width <= 0 || image.height <= 0)
        return 0;
    long dark = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const COLORREF c = image.Pixel(x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128)
                ++dark;
        }
    return static_cast<double>(dark) / (static_cast<double>(image.width) * image.height);
}

QuestionRecord Page(const char* name)
{
    QuestionRecord record;
    record.m_strScript = "IV_USInterview";
    record.m_strName = name;
    return record;
}

} // namespace

TEST_F(WindowViewTest, APageWithoutAFormShowsAHelpPaneNotAnEmptyForm)
{
    // The user chose the form tab; the next page has no form.
    Command(ID_VIEW_FORMSEXPLORER);
    theApp.GoToQuestion(Page("Step2"), 0, TRUE, 0);
    PumpWaitingMessages();
    EXPECT_FALSE(Enabled(ID_VIEW_FORMSEXPLORER));
    EXPECT_FALSE(view->GetButton(ID_VIEW_FORMSEXPLORER)->GetCheck());
    const int shown = view->GetVisiblePane();
    EXPECT_NE(shown, CWindowView::kFormPane);
    EXPECT_NE(shown, 0);
    // What shows is written on, as a user expects of the tab in front.
    for (CWnd* pane : {static_cast<CWnd*>(&view->GetExpertPane()), static_cast<CWnd*>(&view->GetInstructionsPane())})
        if (pane->IsWindowVisible()) {
            EXPECT_GT(InkShare(*pane), 0.002);
        }
    // The choice stands: a page with a form shows the form again.
    EXPECT_EQ(theApp.GetSettingInt("DATA", "SELECTED HTMLWND", 0), CWindowView::kFormPane);
    theApp.GoToQuestion(Page("FilingStatus"), 0, TRUE, 0);
    PumpWaitingMessages();
    EXPECT_TRUE(Enabled(ID_VIEW_FORMSEXPLORER));
    EXPECT_EQ(view->GetVisiblePane(), CWindowView::kFormPane);
    ASSERT_NE(view->GetFormPane().GetCopy(), nullptr);
    EXPECT_GT(InkShare(view->GetFormPane()), 0.002);
}

TEST_F(WindowViewTest, TheFormTabComesBackWithTheInterviewAfterTheFormsView)
{
    theApp.GoToQuestion(Page("Step1"), 0, TRUE, 0);
    PumpWaitingMessages();
    ASSERT_TRUE(Enabled(ID_VIEW_FORMSEXPLORER));
    // Forms, then Q&A, as the user clicks them on the toolbar.
    Frame()->SendMessage(WM_COMMAND, ID_VIEW_FORMS);
    PumpWaitingMessages();
    ASSERT_TRUE(dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane()));
    EXPECT_FALSE(Enabled(ID_VIEW_FORMSEXPLORER)) << "no interview page above";
    Frame()->SendMessage(WM_COMMAND, ID_GO_QNA);
    PumpWaitingMessages();
    ASSERT_TRUE(dynamic_cast<CTaxView*>(Frame()->GetUpperPane()));
    // The page names a form: its tab can be chosen and shows the form, on this page and
    // on the next pages with a form.
    for (const char* page : {"", "FilingStatus"}) {
        if (*page) {
            theApp.GoToQuestion(Page(page), 0, TRUE, 0);
            PumpWaitingMessages();
        }
        EXPECT_TRUE(Enabled(ID_VIEW_FORMSEXPLORER)) << page;
        Command(ID_VIEW_FORMSEXPLORER);
        EXPECT_EQ(view->GetVisiblePane(), CWindowView::kFormPane) << page;
        EXPECT_NE(view->GetFormPane().GetCopy(), nullptr) << page;
    }
}

TEST_F(WindowViewTest, TheInterviewsPageSetsTheTabsAndTheExpertTopicsBelow)
{
    // A page without a form: no Form tab. A page with one: the tab, even when the user
    // had it disabled by hand.
    theApp.GoToQuestion(Page("Step2"), 0, TRUE, 0);
    PumpWaitingMessages();
    EXPECT_FALSE(Enabled(ID_VIEW_FORMSEXPLORER));
    view->GetButton(ID_PANE_EXPERTHELP)->EnableWindow(false);
    theApp.GoToQuestion(Page("FilingStatus"), 0, TRUE, 0);
    PumpWaitingMessages();
    EXPECT_TRUE(Enabled(ID_VIEW_FORMSEXPLORER));
    // A federal form's page has expert help again.
    EXPECT_TRUE(Enabled(ID_PANE_EXPERTHELP));

    // The expert pane opens on the page's own topics.
    Command(ID_PANE_EXPERTHELP);
    ASSERT_EQ(view->GetExpertBack().size(), 1u);
    const std::string first = view->GetExpertBack()[0];
    EXPECT_EQ(first.rfind("string:", 0), 0u) << first;
    EXPECT_NE(first.find("topic:EXPERT HELP/FILING STATUS"), std::string::npos) << first;

    // A state form's page: no expert help, neither below nor beside the page.
    CTaxModule* california = theModuleManager.FindModule("CA");
    ASSERT_TRUE(california);
    california->SetAttached(TRUE);
    QuestionRecord state;
    state.m_strScript = "IV_CACalifornia";
    state.m_strName = "TAXSUMMARY";
    theApp.GoToQuestion(state, 0, TRUE, 0);
    PumpWaitingMessages();
    auto* interview = dynamic_cast<CTaxView*>(Frame()->GetUpperPane());
    ASSERT_TRUE(interview);
    ASSERT_EQ(interview->GetQuestionName(), "TAXSUMMARY");
    EXPECT_FALSE(Enabled(ID_PANE_EXPERTHELP));
    EXPECT_TRUE(Enabled(ID_VIEW_FORMSEXPLORER));
    // The next federal page has it again.
    theApp.GoToQuestion(Page("Step1"), 0, TRUE, 0);
    PumpWaitingMessages();
    EXPECT_TRUE(Enabled(ID_PANE_EXPERTHELP));
}

TEST_F(WindowViewTest, TheInstructionsOfANewReturnsFirstPageAreWrittenOn)
{
    // File > New: the first page of a new return, nothing focused above; its form's
    // instructions.
    script.AnswerAllWith(IDNO);
    ASSERT_EQ(SimulateMenuCommand(*Frame(), {"File", "New Return"}), MenuEntryState::Chosen);
    Pump();
    view = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
    ASSERT_TRUE(view);
    Command(ID_FORM_HELP);
    PumpWaitingMessages();
    ASSERT_EQ(view->GetVisiblePane(), CWindowView::kInstructionsPane);
    ASSERT_EQ(view->GetInstructionsBack().size(), 1u);
    EXPECT_EQ(view->GetInstructionsBack()[0].rfind("topic:FEDERAL INSTRUCTIONS/", 0), 0u)
        << view->GetInstructionsBack()[0];
    Frame()->RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_GT(InkShare(view->GetInstructionsPane()), 0.002);
}

TEST_F(WindowViewTest, TheLayoutShowsThePaneTheUserChoseWhenItCanBeShown)
{
    struct Case
    {
        int setting;
        bool formButton;
        bool expertButton;
        int shown;
    };
    const Case cases[] = {
        {CWindowView::kFormPane, true, true, CWindowView::kFormPane},
        {CWindowView::kFormPane, false, true, CWindowView::kExpertPane},
        {CWindowView::kFormPane, false, false, CWindowView::kInstructionsPane},
        {CWindowView::kExpertPane, true, true, CWindowView::kExpertPane},
        {CWindowView::kExpertPane, true, false, CWindowView::kFormPane},
        {CWindowView::kHistoryPane, true, true, CWindowView::kHistoryPane},
        {CWindowView::kInstructionsPane, true, true, CWindowView::kInstructionsPane},
        {CWindowView::kSiteMapPane, true, true, CWindowView::kSiteMapPane},
        {4, true, true, CWindowView::kExpertPane},
        {4, true, false, CWindowView::kFormPane},
    };
    for (const Case& c : cases) {
        theApp.WriteSettingInt("DATA", "SELECTED HTMLWND", c.setting);
        view->GetButton(ID_VIEW_FORMSEXPLORER)->EnableWindow(c.formButton);
        view->GetButton(ID_PANE_EXPERTHELP)->EnableWindow(c.expertButton);
        view->SendMessage(UWM_LAYOUTPANES, SW_SHOW);
        EXPECT_EQ(view->GetVisiblePane(), c.shown)
            << "setting " << c.setting << " form " << c.formButton << " expert " << c.expertButton;
        // Every layout starts the help panes' link histories afresh.
        EXPECT_LE(view->GetInstructionsBack().size() + view->GetExpertBack().size(), 1u);
    }
    // Hidden: no pane, and only the form button stays.
    view->SendMessage(UWM_LAYOUTPANES, 0);
    EXPECT_EQ(view->GetVisiblePane(), 0);
    EXPECT_TRUE(view->GetButton(ID_VIEW_FORMSEXPLORER)->IsWindowVisible());
    EXPECT_FALSE(view->GetButton(ID_PANE_HISTORY)->IsWindowVisible());
}

TEST_F(WindowViewTest, ThePaneButtonsShowTheirPaneRememberItAndSetTheButtons)
{
    theApp.m_nFormZoomLevel = 1;
    struct Case
    {
        UINT command;
        int pane;
        bool previous, next, contents, print, zoomIn, zoomOut;
    };
    const Case cases[] = {
        {ID_VIEW_FORMSEXPLORER, CWindowView::kFormPane, false, false, false, true, true, true},
        {ID_PANE_HISTORY, CWindowView::kHistoryPane, false, false, false, false, false, false},
        {ID_PANE_EXPERTHELP, CWindowView::kExpertPane, false, false, true, true, false, false},
        {ID_FORM_HELP, CWindowView::kInstructionsPane, false, false, true, true, false, false},
        {ID_PANE_SITEMAP, CWindowView::kSiteMapPane, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        Command(c.command);
        EXPECT_EQ(view->GetVisiblePane(), c.pane) << c.command;
        EXPECT_EQ(theApp.GetSettingInt("DATA", "SELECTED HTMLWND", 0), c.pane) << c.command;
        EXPECT_TRUE(view->GetButton(c.command)->GetCheck()) << c.command;
        const std::vector<bool> states{Enabled(CWindowView::kPreviousId), Enabled(CWindowView::kNextId),
                                       Enabled(ID_HELP_CONTENTSPAGE),     Enabled(ID_HELP_PRINTPAGE),
                                       Enabled(ID_FORM_ZOOMIN),           Enabled(ID_FORM_ZOOMOUT)};
        EXPECT_EQ(states, std::vector<bool>({c.previous, c.next, c.contents, c.print, c.zoomIn, c.zoomOut}))
            << c.command;
    }
}

// The interview's "Show Information Window" button stands only while the window view is
// closed: the Tools menu's History and Site Map and the pane buttons, which show the
// view, leave it hidden (it showed at the view's corner, over the step tabs).
TEST_F(WindowViewTest, TheShowWindowButtonStaysHiddenWhileTheWindowViewShows)
{
    Frame()->SendMessage(WM_COMMAND, ID_RETURN_BASICINFO);
    PumpWaitingMessages();
    auto* interview = dynamic_cast<CTaxView*>(Frame()->GetUpperPane());
    ASSERT_TRUE(interview);
    CDIBButton& show = interview->GetWindowViewButton();
    for (const UINT command : {ID_TOOLS_HISTORY, ID_TOOLS_SITEMAP}) {
        Frame()->SendMessage(WM_COMMAND, command);
        PumpWaitingMessages();
        EXPECT_FALSE(show.IsWindowVisible()) << command;
    }
    for (const UINT pane :
         {ID_PANE_HISTORY, ID_PANE_EXPERTHELP, ID_FORM_HELP, ID_PANE_SITEMAP, ID_VIEW_FORMSEXPLORER}) {
        Command(pane);
        PumpWaitingMessages();
        EXPECT_FALSE(show.IsWindowVisible()) << pane;
    }
}

TEST_F(WindowViewTest, TheFormZoomStaysBetweenItsLimits)
{
    Command(ID_VIEW_FORMSEXPLORER);
    struct Case
    {
        int level;
        UINT command;
        int after;
        bool written;
    };
    const Case cases[] = {
        {2, ID_FORM_ZOOMIN, 2, false},
        {1, ID_FORM_ZOOMIN, 2, true},
        {0, ID_FORM_ZOOMOUT, 0, false},
        {2, ID_FORM_ZOOMOUT, 1, true},
    };
    for (const Case& c : cases) {
        theApp.m_nFormZoomLevel = c.level;
        theApp.DeleteSetting("DATA", "FORMZOOMLEVEL");
        Command(c.command);
        EXPECT_EQ(theApp.m_nFormZoomLevel, c.after);
        EXPECT_EQ(theApp.GetSettingInt("DATA", "FORMZOOMLEVEL", -1), c.written ? c.after : -1);
        if (c.written) {
            EXPECT_EQ(Enabled(ID_FORM_ZOOMIN), c.after < 2);
            EXPECT_EQ(Enabled(ID_FORM_ZOOMOUT), c.after > 0);
        }
    }
}

// The forms view above zooms the same level: while it shows, the window view's form is
// let go and its zoom buttons stand disabled (they would show a step the level may no
// longer allow); with the interview back, they follow the level the forms view left.
TEST_F(WindowViewTest, TheZoomButtonsFollowTheLevelTheFormsViewLeaves)
{
    theApp.m_nFormZoomLevel = 1;
    theApp.GoToQuestion(Page("Step1"), 0, TRUE, 0);
    PumpWaitingMessages();
    Command(ID_VIEW_FORMSEXPLORER);
    ASSERT_EQ(view->GetVisiblePane(), CWindowView::kFormPane);
    EXPECT_TRUE(Enabled(ID_FORM_ZOOMIN));
    EXPECT_TRUE(Enabled(ID_FORM_ZOOMOUT));

    Frame()->SendMessage(WM_COMMAND, ID_VIEW_FORMS);
    PumpWaitingMessages();
    CFormsView* forms = Frame()->m_pCurrentFormsView;
    ASSERT_TRUE(forms);
    forms->SendMessage(WM_COMMAND, ID_FORM_ZOOMIN);
    PumpWaitingMessages();
    ASSERT_EQ(theApp.m_nFormZoomLevel, 2);
    EXPECT_FALSE(Enabled(ID_FORM_ZOOMIN));
    EXPECT_FALSE(Enabled(ID_FORM_ZOOMOUT));

    Frame()->SendMessage(WM_COMMAND, ID_GO_QNA);
    PumpWaitingMessages();
    Command(ID_VIEW_FORMSEXPLORER);
    ASSERT_EQ(view->GetVisiblePane(), CWindowView::kFormPane);
    EXPECT_FALSE(Enabled(ID_FORM_ZOOMIN));
    EXPECT_TRUE(Enabled(ID_FORM_ZOOMOUT));
}

TEST_F(WindowViewTest, HelpPanesKeepTheirLinksForPreviousNextAndContents)
{
    Command(ID_FORM_HELP);
    ASSERT_EQ(view->GetInstructionsBack().size(), 1u);
    const std::string first = view->GetInstructionsBack()[0];
    EXPECT_EQ(first.rfind("topic:", 0), 0u) << first;

    // Previous with one link does nothing; Next with nothing ahead does nothing.
    Command(CWindowView::kPreviousId);
    Command(CWindowView::kNextId);
    EXPECT_EQ(view->GetInstructionsBack().size(), 1u);

    view->SendMessage(UWM_LINKCLICKED, reinterpret_cast<WPARAM>("topic:FEDERAL INSTRUCTIONS/L7"));
    EXPECT_TRUE(Enabled(CWindowView::kPreviousId));
    EXPECT_FALSE(Enabled(CWindowView::kNextId));
    Command(CWindowView::kPreviousId);
    EXPECT_EQ(view->GetInstructionsBack(), std::vector<std::string>{first});
    EXPECT_EQ(view->GetInstructionsForward(), std::vector<std::string>{"topic:FEDERAL INSTRUCTIONS/L7"});
    EXPECT_FALSE(Enabled(CWindowView::kPreviousId));
    EXPECT_TRUE(Enabled(CWindowView::kNextId));
    Command(CWindowView::kNextId);
    EXPECT_EQ(view->GetInstructionsBack().back(), "topic:FEDERAL INSTRUCTIONS/L7");
    EXPECT_TRUE(view->GetInstructionsForward().empty());
    EXPECT_FALSE(Enabled(CWindowView::kNextId));

    // A new link after Previous drops what was ahead.
    Command(CWindowView::kPreviousId);
    view->SendMessage(UWM_LINKCLICKED, reinterpret_cast<WPARAM>("topic:FEDERAL INSTRUCTIONS/L8"));
    EXPECT_TRUE(view->GetInstructionsForward().empty());

    // Contents opens the set's first topic; Previous comes back to the link before it.
    Command(ID_HELP_CONTENTSPAGE);
    EXPECT_EQ(view->GetInstructionsBack().back(), "FEDERAL INSTRUCTIONS");
    Command(CWindowView::kPreviousId);
    EXPECT_EQ(view->GetInstructionsBack().back(), "topic:FEDERAL INSTRUCTIONS/L8");

    // The expert pane keeps a history of its own; its contents page is the index.
    Command(ID_PANE_EXPERTHELP);
    ASSERT_EQ(view->GetExpertBack().size(), 1u);
    EXPECT_EQ(view->GetExpertBack()[0].rfind("topic:EXPERT HELP/", 0), 0u) << view->GetExpertBack()[0];
    Command(ID_HELP_CONTENTSPAGE);
    EXPECT_EQ(view->GetExpertBack().back(), "EXPERT HELP/INDEX.HTM");
    EXPECT_TRUE(Enabled(CWindowView::kPreviousId));
}

TEST_F(WindowViewTest, CloseAndZoomResizeTheRowsOfTheMainFrame)
{
    CSplitterWnd& splitter = Frame()->GetSplitter();
    int upper = 0;
    int minimum = 0;
    Command(ID_VIEW_ZOOMWINDOWVIEW);
    EXPECT_TRUE(view->IsZoomed());
    splitter.GetRowInfo(0, upper, minimum);
    EXPECT_EQ(upper, 0) << "the window view fills the splitter";
    Command(ID_VIEW_ZOOMWINDOWVIEW);
    EXPECT_FALSE(view->IsZoomed());
    splitter.GetRowInfo(0, upper, minimum);
    EXPECT_GT(upper, 0);

    // Closed on a page that asks for no form or help window: the choice is not kept.
    theApp.DeleteSetting("DATA", "WINDOWVIEW");
    Command(CWindowView::kCloseId);
    EXPECT_EQ(view->GetVisiblePane(), 0);
    EXPECT_EQ(theApp.GetSettingInt("DATA", "WINDOWVIEW", -1), -1);
    int lower = 0;
    splitter.GetRowInfo(1, lower, minimum);
    EXPECT_EQ(lower, 0);
}

TEST_F(WindowViewTest, DetailsAndSupportingFormsOnlyComeFromTheFormsButtons)
{
    Command(ID_VIEW_FORMSEXPLORER);
    for (UINT id : {ID_EDIT_ADDDETAILS, ID_EDIT_OPENSUPPORTINGFORM})
        EXPECT_FALSE(UpdateEnabled(id)) << id;
}

TEST_F(WindowViewTest, TheHistoryPaneListsThePlacesAndGoesToTheOneChosen)
{
    CTaxModule* california = theModuleManager.FindModule("CA");
    ASSERT_TRUE(california && california->IsAttached());
    const int caIndex = theModuleManager.GetModuleIndex("CA");
    CFormManager* caForms = california->GetFormManager();
    const WORD ca540 = caForms->FindForm("CA540");
    ASSERT_TRUE(caForms->GetCopy(ca540, 1) || caForms->CreateCopy(ca540, TRUE, 0));
    const FormLocator caCopy{static_cast<BYTE>(caIndex), 1, ca540, caForms->GetCopyAt(ca540, 1)->GetCopyNumber(), 0};

    theApp.AddFormHistory(FormLocator{1, 1, Form("USF1040"), 1, 0}, 0);
    theApp.AddFormsExplorerHistory(FormLocator{1, 1, Form("USF1040"), 0, 0}); // not listed
    QuestionRecord page;
    page.m_strScript = "IV_USInterview";
    page.m_strName = "Step2";
    theApp.AddQuestionHistory(page); // no form copy: not listed
    page.m_strName = "Step3";
    theApp.SetHistoryQuestionLocator(theApp.AddQuestionHistory(page), FormLocator{1, 1, Form("USF1040"), 1, 0});
    page.m_strScript = "IV_CAInterview";
    page.m_strName = "CAStep1";
    const int statePage = theApp.AddQuestionHistory(page);
    theApp.SetHistoryQuestionLocator(statePage, caCopy);

    Command(ID_PANE_HISTORY);
    CListBox& list = view->GetHistoryPane().GetList();
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetText(0), Federal()->GetTitle() + " " + Federal()->GetFormTitle(Form("USF1040")));
    EXPECT_EQ(list.GetText(1), "Step3");
    EXPECT_EQ(list.GetText(2), "CAStep1");

    // Lines are drawn through one bitmap, made again when the pane is wider than it.
    CaptureWindow(*Frame());
    const int narrow = view->GetHistoryPane().GetLineBitmapSize().cx;
    EXPECT_GT(narrow, 0);
    Frame()->MoveWindow(0, 0, Frame()->GetWindowRect().Width() + 300, Frame()->GetWindowRect().Height());
    PumpWaitingMessages();
    CaptureWindow(*Frame());
    EXPECT_GE(view->GetHistoryPane().GetLineBitmapSize().cx, narrow + 300);

    // A double-click goes to the entry and makes it the current place.
    list.SetCurSel(0);
    view->GetHistoryPane().OnDblClk();
    EXPECT_TRUE(dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane()));
    EXPECT_EQ(theApp.GetHistoryIndex(), 0);

    // The state's page is refused once its state module is detached.
    california->SetAttached(FALSE);
    script.Answer(IDOK);
    list.SetCurSel(2);
    view->GetHistoryPane().OnDblClk();
    california->SetAttached(TRUE);
    ASSERT_EQ(script.Texts().size(), 1u);
    EXPECT_EQ(script.Texts()[0], "You no longer have the state module attached to this return.\r\n ");
    EXPECT_EQ(theApp.GetHistoryIndex(), 0);
}

// Each tab shows its own pane, alone, over the whole pane rectangle, with what the tab
// promises written on it; its button alone is down. The pictures of the main frame on
// each tab are kept for the docs.
TEST_F(WindowViewTest, EachTabShowsItsPaneAloneAndWrittenOn)
{
    theApp.AddFormHistory(FormLocator{1, 1, Form("USF1040"), 1, 0}, 0);
    QuestionRecord page;
    page.m_strScript = "IV_USInterview";
    page.m_strName = "Step3";
    theApp.AddQuestionHistory(page);
    theApp.SetHistoryQuestionLocator(theApp.GetHistoryIndex(), FormLocator{1, 1, Form("USF1040"), 1, 0});
    const FormLocator form{1, 1, Form("USF1040"), 1, 0};
    view->SendMessage(UWM_SETPAGEFORM, 0, reinterpret_cast<LPARAM>(&form));
    view->SendMessage(UWM_SHOWPAGEFORM, 1);
    CWnd* const panes[] = {&view->GetFormPane(), &view->GetInstructionsPane(), &view->GetExpertPane(),
                           view->GetSiteMap(), &view->GetHistoryPane()};
    const UINT buttons[] = {ID_VIEW_FORMSEXPLORER, ID_FORM_HELP, ID_PANE_EXPERTHELP, ID_PANE_SITEMAP, ID_PANE_HISTORY};
    const struct
    {
        UINT command;
        int pane;
        size_t shown; // index into panes and buttons
        const char* picture;
    } tabs[] = {
        {ID_VIEW_FORMSEXPLORER, CWindowView::kFormPane, 0, "window-view-form.png"},
        {ID_FORM_HELP, CWindowView::kInstructionsPane, 1, "window-view-instructions.png"},
        {ID_PANE_EXPERTHELP, CWindowView::kExpertPane, 2, "window-view-expert-help.png"},
        {ID_PANE_SITEMAP, CWindowView::kSiteMapPane, 3, "window-view-site-map.png"},
        {ID_PANE_HISTORY, CWindowView::kHistoryPane, 4, "window-view-history.png"},
    };
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.picture);
        Command(tab.command);
        // Without a field in the upper pane the instructions start at their contents.
        if (tab.command == ID_FORM_HELP)
            Command(ID_HELP_CONTENTSPAGE);
        PumpWaitingMessages();
        Frame()->RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_EQ(view->GetVisiblePane(), tab.pane);
        for (size_t i = 0; i < std::size(panes); ++i) {
            ASSERT_TRUE(panes[i]);
            EXPECT_EQ(panes[i]->IsWindowVisible() != FALSE, i == tab.shown) << i;
            EXPECT_EQ(view->GetButton(buttons[i])->GetCheck() != 0, i == tab.shown) << i;
        }
        CWnd& shown = *panes[tab.shown];
        CRect place = shown.GetWindowRect();
        view->ScreenToClient(&place);
        EXPECT_EQ(place, view->GetPaneRect());
        EXPECT_GT(InkShare(shown), 0.002);
        KeepScreenshot(CaptureWindow(*Frame()), tab.picture);
    }
    // What the form and history tabs show: the page's form; the form and the page visited.
    EXPECT_EQ(view->GetFormPane().GetCopy(), Federal()->GetFormManager()->GetCopy(Form("USF1040"), 1));
    EXPECT_EQ(view->GetHistoryPane().GetList().GetCount(), 2);
}

TEST_F(WindowViewTest, TheSiteMapTabShowsTheInterviewsSiteMap)
{
    auto* siteMap = dynamic_cast<CSiteMapWnd*>(view->GetDlgItem(CSiteMapWnd::kWindowId));
    ASSERT_TRUE(siteMap);
    Command(ID_PANE_SITEMAP);
    EXPECT_TRUE(siteMap->IsWindowVisible());
    // Built from the federal module when the view was first shown: its steps and topics.
    ASSERT_TRUE(siteMap->GetStepItem(1));
    EXPECT_EQ(SiteMapItemStep(siteMap->GetItemText(siteMap->GetStepItem(1))), 1);
    EXPECT_TRUE(siteMap->GetTree().GetChildItem(siteMap->GetStepItem(1)));
}

TEST_F(WindowViewTest, TheFormsFieldButtonsOpenDetailsAndRefuseProtectedAndUnsupportedFields)
{
    const FormLocator form{1, 1, Form("USF1040"), 1, 0};
    view->SendMessage(UWM_SETPAGEFORM, 0, reinterpret_cast<LPARAM>(&form));
    view->SendMessage(UWM_SHOWPAGEFORM, 1);
    Command(ID_VIEW_FORMSEXPLORER);
    CFormWnd& pane = view->GetFormPane();
    ASSERT_TRUE(pane.IsWindowVisible());
    CFormCopy* copy = Federal()->GetFormManager()->GetCopy(form.formId, 1);
    ASSERT_TRUE(copy);
    CFormField* field =
        copy->GetField(Federal()->GetFormManager()->FindField(form.formId, "L21", 0)); // an amount: it keeps details
    ASSERT_TRUE(field);
    // The user edits the field: its buttons stand beside it.
    for (const LayoutItem& item : pane.GetLayout().items)
        if (item.IsField() && item.name == "L21")
            pane.FocusItem(static_cast<WORD>(item.item), TRUE);
    ASSERT_EQ(pane.GetCurrentField(), field);
    CFieldButtonPair& buttons = view->GetFieldButtons();
    ASSERT_TRUE(buttons.IsWindowVisible());
    // Clicked as a user does (menus and accelerators find these commands disabled).
    auto click = [&](UINT id) {
        CWnd* button = buttons.GetDlgItem(id);
        ASSERT_TRUE(button);
        SimulateClick(*button, CPoint(3, 3));
        PumpWaitingMessages();
    };

    ModalScript script;
    bool detailsShown = false;
    script.Answer([&](ModalRequest& request) {
        detailsShown = dynamic_cast<CDetailedInfoDlg*>(request.window) != nullptr;
        return IDCANCEL;
    });
    click(ID_FORM_DETAILS);
    EXPECT_TRUE(detailsShown);

    field->SetFlag(FLD_PROTECTED, TRUE);
    script.Answer(IDOK);
    click(ID_FORM_DETAILS);
    field->SetFlag(FLD_PROTECTED, FALSE);
    ASSERT_EQ(script.Count(), 2u);
    EXPECT_EQ(script.Texts().back(), "You may not attach details to a protected field");

    // Without supporting forms the button is disabled and asks nothing (an unanswered
    // dialog fails), nor does the command sent with a button's handle.
    field->SetFlag(FLD_SUPPORTED, FALSE);
    buttons.UpdateButtons(form, field);
    click(ID_EDIT_OPENSUPPORTINGFORM);
    view->SendMessage(WM_COMMAND, ID_EDIT_OPENSUPPORTINGFORM, reinterpret_cast<LPARAM>(pane.GetSafeHwnd()));
    EXPECT_EQ(script.Count(), 2u);
}

TEST_F(WindowViewTest, TheFieldCommandsFollowTheFlagsOfTheFormsField)
{
    const FormLocator form{1, 1, Form("USF1040"), 1, 0};
    view->SendMessage(UWM_SETPAGEFORM, 0, reinterpret_cast<LPARAM>(&form));
    view->SendMessage(UWM_SHOWPAGEFORM, 1);
    CFormCopy* copy = Federal()->GetFormManager()->GetCopy(form.formId, 1);
    ASSERT_TRUE(copy);
    CFormField* field = copy->GetField(Federal()->GetFormManager()->FindField(form.formId, "TPFName", 0));
    ASSERT_TRUE(field);
    view->GetFormPane().SetCurrentField(field);
    constexpr DWORD kFlags[] = {FLD_CALCULATED, FLD_ENTERABLE, FLD_OVERRIDDEN, FLD_PROTECTED, FLD_ESTIMATED};
    struct Case
    {
        const char* name;
        std::vector<DWORD> flags;
        bool override, clearOverride, estimate;
    };
    const Case cases[] = {
        {"entered", {}, false, false, true},
        {"estimated", {FLD_ESTIMATED}, false, false, true},
        {"calculated", {FLD_CALCULATED}, true, false, false},
        {"calculated, enterable", {FLD_CALCULATED, FLD_ENTERABLE}, false, false, false},
        {"calculated, protected", {FLD_CALCULATED, FLD_PROTECTED}, false, false, false},
        {"overridden", {FLD_CALCULATED, FLD_OVERRIDDEN}, false, true, false},
        {"protected", {FLD_PROTECTED}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (DWORD flag : kFlags)
            field->SetFlag(flag, FALSE);
        for (DWORD flag : c.flags)
            field->SetFlag(flag, TRUE);
        EXPECT_EQ(UpdateEnabled(ID_EDIT_OVERRIDE), c.override);
        EXPECT_EQ(UpdateEnabled(ID_EDIT_CLEAROVERRIDE), c.clearOverride);
        EXPECT_EQ(UpdateEnabled(ID_EDIT_MARKESTIMATE), c.estimate);
    }
    for (DWORD flag : kFlags)
        field->SetFlag(flag, FALSE);

    // Mark Estimate turns the mark on and off, and shows it in its menu item.
    Command(ID_EDIT_MARKESTIMATE);
    EXPECT_TRUE(field->TestFlag(FLD_ESTIMATED));
    CCmdUI ui;
    ui.m_nID = ID_EDIT_MARKESTIMATE;
    ui.DoUpdate(view, true);
    EXPECT_EQ(ui.m_checked, 1);
    Command(ID_EDIT_MARKESTIMATE);
    EXPECT_FALSE(field->TestFlag(FLD_ESTIMATED));
    // Without a field every field command is off.
    view->GetFormPane().SetCurrentField(nullptr);
    for (UINT id : {ID_EDIT_OVERRIDE, ID_EDIT_CLEAROVERRIDE, ID_EDIT_MARKESTIMATE, ID_EDIT_COPY, ID_EDIT_CUT})
        EXPECT_FALSE(UpdateEnabled(id)) << id;
}
