// Navigation in the running program: the upper pane switched between the interview,
// the forms view and the Forms Explorer while the window view below stays; the
// navigation history with Back and Forward, its limit and its welcome-back pages; form
// copies found or made by their creation relation; and the history kept in the return.

#include "tests/shell/AppTesting.h"

#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxDoc.h"
#include "core/TaxModule.h"
#include "forms/FormsExpView.h"
#include "forms/FormsSplitterView.h"
#include "forms/FormsView.h"
#include "interview/SiteMapWnd.h"
#include "interview/TaxView.h"
#include "interview/engine/QuestionHistory.h"
#include "interview/engine/QuestionRecord.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Text.h"
#include "platform/testing/TestInput.h"
#include "platform/window/ListBox.h"
#include "shell/HistoryFile.h"
#include "shell/HistoryItem.h"
#include "shell/MainFrame.h"
#include "shell/WindowView.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"

#include <algorithm>

namespace {

class NavigationTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StartAndSettle();
        theApp.FreeHistory();
    }

    static WORD Form(const char* name) { return Federal()->GetFormManager()->FindForm(name); }
    static FormLocator Copy(const char* form, WORD copy) { return FormLocator{1, 1, Form(form), copy, 0}; }
    static CWnd* Upper() { return Frame()->GetUpperPane(); }
    static CWnd* Lower() { return Frame()->GetLowerPane(); }

    static QuestionRecord Question(const std::string& name)
    {
        QuestionRecord record;
        record.m_strScript = "IV_USInterview";
        record.m_strName = name;
        return record;
    }

    // The kinds of the history's entries, oldest first.
    static std::vector<int> Kinds()
    {
        std::vector<int> kinds;
        for (int i = 0; i < theApp.GetHistoryCount(); ++i)
            kinds.push_back(theApp.GetHistoryItem(i)->GetKind());
        return kinds;
    }

    static std::string Caption(int index) { return theApp.GetHistoryItem(index)->GetCaption(); }
    static std::string ShownQuestion()
    {
        auto* view = dynamic_cast<CTaxView*>(Upper());
        return view ? view->GetQuestionName() : "(no interview)";
    }
    static WORD ShownForm()
    {
        return dynamic_cast<CFormsSplitterView*>(Upper()) && Frame()->m_pCurrentFormsView
                   ? Frame()->m_pCurrentFormsView->GetLocator().formId
                   : 0;
    }
};

} // namespace

TEST_F(NavigationTest, TheUpperPaneSwitchesAndTheWindowViewStays)
{
    CWnd* windowView = Lower();
    ASSERT_TRUE(dynamic_cast<CWindowView*>(windowView));
    ASSERT_TRUE(dynamic_cast<CTaxView*>(Upper()));

    // A form: the forms view, with the status bar the user wants and no forms toolbar.
    theApp.GoToForm(Copy("USF1040", 1), TRUE, 0, FALSE);
    ASSERT_TRUE(dynamic_cast<CFormsSplitterView*>(Upper()));
    EXPECT_EQ(Lower(), windowView);
    EXPECT_EQ(ShownForm(), Form("USF1040"));
    EXPECT_TRUE(Frame()->IsStatusBarVisible());
    EXPECT_FALSE(Frame()->GetFormsToolBar().IsVisible());
    EXPECT_EQ(Frame()->m_pCurrentFormsView->GetFormWnd().GetHistoryIndex(), 0);
    EXPECT_EQ(Caption(0), Federal()->GetTitle() + " " + Federal()->GetFormTitle(Form("USF1040")));
    // Leaving the interview lets the window view's form go.
    EXPECT_FALSE(static_cast<CWindowView*>(windowView)->GetButton(ID_VIEW_FORMSEXPLORER)->IsWindowEnabled());

    // Another form in the forms view shown: the same view, a new entry.
    CWnd* formsView = Upper();
    theApp.GoToForm(Copy("USDW2", 0), TRUE, 0, FALSE);
    EXPECT_EQ(Upper(), formsView);
    EXPECT_EQ(ShownForm(), Form("USDW2"));
    EXPECT_EQ(Frame()->m_pCurrentFormsView->GetLocator().copyNumber, 1) << "the copy made gives its number";
    EXPECT_EQ(Kinds(), (std::vector<int>{1, 1}));

    // The Forms Explorer: its toolbar, no status bar, an entry of its own, once.
    theApp.ShowFormsExplorer(nullptr, FALSE);
    ASSERT_TRUE(dynamic_cast<CFormsExpView*>(Upper()));
    EXPECT_EQ(Lower(), windowView);
    EXPECT_TRUE(Frame()->GetFormsToolBar().IsVisible());
    EXPECT_FALSE(Frame()->IsStatusBarVisible());
    EXPECT_EQ(Frame()->m_pCurrentFormsView, nullptr);
    EXPECT_EQ(Caption(2).rfind("Forms Explorer - ", 0), 0u) << Caption(2);
    CWnd* explorer = Upper();
    theApp.ShowFormsExplorer(nullptr, FALSE);
    EXPECT_EQ(Upper(), explorer);
    EXPECT_EQ(theApp.GetHistoryCount(), 3);

    // An interview page: a new interview view, the toolbar hidden.
    theApp.GoToQuestion(Question("Step2"), 0, TRUE, 1);
    ASSERT_TRUE(dynamic_cast<CTaxView*>(Upper()));
    EXPECT_EQ(Lower(), windowView);
    EXPECT_EQ(ShownQuestion(), "Step2");
    EXPECT_FALSE(Frame()->GetFormsToolBar().IsVisible());
    EXPECT_FALSE(Frame()->IsStatusBarVisible());
    // While the interview is shown, only the page changes.
    CWnd* interview = Upper();
    theApp.GoToQuestion(Question("Step3"), 1, TRUE, 0);
    EXPECT_EQ(Upper(), interview);
    EXPECT_EQ(ShownQuestion(), "Step3");
}

TEST_F(NavigationTest, BackAndForwardWalkTheHistoryAndANewPlaceDropsWhatWasAhead)
{
    theApp.GoToForm(Copy("USF1040", 1), TRUE, 0, FALSE);
    theApp.GoToForm(Copy("USDW2", 0), TRUE, 0, FALSE);
    theApp.ShowFormsExplorer(nullptr, FALSE);
    ASSERT_EQ(theApp.GetHistoryIndex(), 2);

    CCmdUI back;
    back.m_nID = ID_GO_BACK;
    back.DoUpdate(&theApp, true);
    EXPECT_TRUE(back.m_enabled);

    Frame()->SendMessage(WM_COMMAND, ID_GO_BACK);
    EXPECT_EQ(ShownForm(), Form("USDW2"));
    EXPECT_EQ(theApp.GetHistoryIndex(), 1);
    Frame()->SendMessage(WM_COMMAND, ID_GO_BACK);
    EXPECT_EQ(ShownForm(), Form("USF1040"));
    EXPECT_EQ(theApp.GetHistoryIndex(), 0);
    // Back and Forward record nothing.
    EXPECT_EQ(theApp.GetHistoryCount(), 3);
    back.DoUpdate(&theApp, true);
    EXPECT_FALSE(back.m_enabled);

    Frame()->SendMessage(WM_COMMAND, ID_GO_FORWARD);
    EXPECT_EQ(ShownForm(), Form("USDW2"));
    EXPECT_EQ(theApp.GetHistoryIndex(), 1);
    // Back and Forward move the place without writing it to the settings.
    EXPECT_EQ(theApp.GetSettingInt("DATA", "HISTORY INDEX", -1), 2);

    // A new place after Back: the Forms Explorer entry ahead goes, Forward does nothing.
    theApp.GoToForm(Copy("USF1040", 1), TRUE, 0, FALSE);
    EXPECT_EQ(Kinds(), (std::vector<int>{1, 1, 1}));
    Frame()->SendMessage(WM_COMMAND, ID_GO_FORWARD);
    EXPECT_EQ(theApp.GetHistoryIndex(), 2);
    EXPECT_EQ(ShownForm(), Form("USF1040"));
}

TEST_F(NavigationTest, TheHistoryKeepsItsNewestHundredPlaces)
{
    const QuestionRecord page = Question("Step2");
    ASSERT_EQ(theApp.AddQuestionHistory(page), 0);
    ASSERT_EQ(theApp.AddQuestionHistory(page), 1);
    for (int i = 0; i < 99; ++i)
        theApp.AddFormHistory(Copy("USF1040", 1), 0);
    EXPECT_EQ(theApp.GetHistoryCount(), 100);
    EXPECT_EQ(theApp.GetHistoryIndex(), 99);
    // The oldest page went; the other carries its new place.
    EXPECT_EQ(Kinds().front(), CHistoryItem::kQuestion);
    EXPECT_EQ(theApp.GetHistoryItem(0)->GetRecord()->m_nHistoryId, 0);
    EXPECT_EQ(theApp.GetHistoryItem(1)->GetKind(), CHistoryItem::kForm);
    EXPECT_EQ(theApp.GetHistoryItem(0)->GetModuleName(), "FEDERAL");
    EXPECT_EQ(theApp.GetHistoryItem(0)->GetCaption(), "Step2");
    // Entries whose copy is missing are not recorded.
    EXPECT_EQ(theApp.AddFormHistory(Copy("USF1040", 9), 0), 0);
    EXPECT_EQ(theApp.GetHistoryCount(), 100);
}

TEST_F(NavigationTest, WelcomeBackPagesArePassedOverDownToTheFirstEntry)
{
    const QuestionRecord welcome = Question("Welcome Back to Brelix 2007");
    theApp.AddFormHistory(Copy("USF1040", 1), 0);
    theApp.AddQuestionHistory(welcome);
    theApp.AddQuestionHistory(welcome);
    theApp.AddQuestionHistory(Question("Step4"));
    // Back from the newest page lands before the welcome-back pages.
    Frame()->SendMessage(WM_COMMAND, ID_GO_BACK);
    EXPECT_EQ(ShownForm(), Form("USF1040"));
    EXPECT_EQ(theApp.GetHistoryIndex(), 0);

    // Only welcome-back pages below the current place: Back goes Home, and so does the
    // Q&A command's return to the last page.
    theApp.FreeHistory();
    theApp.AddQuestionHistory(welcome);
    theApp.AddQuestionHistory(welcome);
    theApp.AddFormHistory(Copy("USF1040", 1), 0);
    theApp.GoToForm(Copy("USF1040", 1), FALSE, 0, FALSE);
    Frame()->SendMessage(WM_COMMAND, ID_GO_BACK);
    EXPECT_EQ(ShownQuestion(), "Step1");

    theApp.FreeHistory();
    theApp.AddQuestionHistory(welcome);
    theApp.GoToForm(Copy("USF1040", 1), FALSE, 0, FALSE);
    Frame()->SendMessage(WM_COMMAND, ID_GO_QNA);
    EXPECT_EQ(ShownQuestion(), "Step1");

    // The last page that exists is taken up again, passing welcome-back pages.
    theApp.FreeHistory();
    theApp.AddQuestionHistory(Question("Step3"));
    theApp.AddQuestionHistory(welcome);
    theApp.AddFormHistory(Copy("USF1040", 1), 0);
    theApp.GoToForm(Copy("USF1040", 1), FALSE, 0, FALSE);
    Frame()->SendMessage(WM_COMMAND, ID_GO_QNA);
    EXPECT_EQ(ShownQuestion(), "Step3");
}

TEST_F(NavigationTest, AReopenedReturnGoesOnWhereTheUserLeftOff)
{
    // A history as a return brings it: pages and forms of the last run, then the first
    // page of this opening (and welcome pages).
    struct Case
    {
        const char* name;
        std::vector<std::string> places; // "form" a Form 1040 entry, else a page's name
        int noWelcomeBack;
        int showWelcomeBack;
        const char* shownPage; // or null when the form is shown
        int count;             // entries after it (-1: as built; Home records a page)
    };
    const Case cases[] = {
        {"the page before the opening's", {"Step3", "Step5", "Step1"}, 0, 0, "Step5", -1},
        // The welcome-back page of the federal interview, after the opening's first page.
        {"the welcome-back page", {"Step3", "Step5", "Step1"}, 0, 1, "WelcomeBackDesktop", 4},
        {"a form", {"Step3", "form", "Step1"}, 0, 0, nullptr, -1},
        {"two entries: nothing to go on with", {"Step3", "Step1"}, 0, 0, "Step1", -1},
        {"the last run's end: Home", {"Step3", "EXIT", "Step1"}, 0, 0, "Step1", 4},
        {"after the welcome pages",
         {"Step3", "Step5", "Welcome to Brelix!", "Welcome Back to Brelix 2007"},
         1,
         1,
         "Step5",
         -1},
        {"only welcome pages: Home",
         {"Welcome to Brelix!", "Welcome Back to Brelix 2007", "welcome back to brelix 2007"},
         1,
         1,
         "Step1",
         4},
        {"a module changed since: the history goes", {"Step3", "form", "Step1"}, 0, 0, "Step1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        theApp.OnGoHome();
        theApp.FreeHistory();
        for (const std::string& place : c.places) {
            if (place == "form") {
                theApp.AddFormHistory(Copy("USF1040", 1), 0);
            } else {
                QuestionRecord page = Question(place);
                if (place == "EXIT")
                    page.m_strScript = "IV_USStep7";
                theApp.AddQuestionHistory(page);
            }
        }
        if (c.count == 0)
            theApp.GetHistoryItem(1)->SetModuleName("A STATE SINCE DETACHED");
        theApp.WriteSettingInt("DATA", "NOWELCOMEBACK", c.noWelcomeBack);
        theApp.WriteSettingInt("DATA", "SHOWWELCOMEBACK", c.showWelcomeBack);
        theApp.ShowWelcomeScreens();
        if (c.shownPage)
            EXPECT_EQ(ShownQuestion(), c.shownPage);
        else
            EXPECT_EQ(ShownForm(), Form("USF1040"));
        EXPECT_EQ(theApp.GetHistoryCount(), c.count < 0 ? int(c.places.size()) : c.count);
        EXPECT_EQ(theApp.GetSettingInt("DATA", "NOWELCOMEBACK", -1), 0);
    }
    // Back goes on from the entry taken up.
    theApp.OnGoHome();
    theApp.FreeHistory();
    for (const char* page : {"Step2", "Step3", "Step5", "Step1"})
        theApp.AddQuestionHistory(Question(page));
    theApp.WriteSettingInt("DATA", "SHOWWELCOMEBACK", 0);
    theApp.ShowWelcomeScreens();
    ASSERT_EQ(ShownQuestion(), "Step5");
    Frame()->SendMessage(WM_COMMAND, ID_GO_BACK);
    EXPECT_EQ(ShownQuestion(), "Step3");
}

TEST_F(NavigationTest, ACopyIsMadeByItsRelationOrTheMainFormIsShown)
{
    const WORD w2c = Form("USDW2C");
    // A form that exists only under a parent, asked for alone: the Form 1040.
    theApp.GoToForm(Copy("USDW2C", 0), TRUE, 0, FALSE);
    EXPECT_EQ(ShownForm(), Form("USF1040"));
    EXPECT_EQ(Frame()->m_pCurrentFormsView->GetLocator().copyNumber, 1);

    // Under the W-2 shown (relation 1): a child copy, recorded with its relation.
    theApp.GoToForm(Copy("USDW2", 0), TRUE, 0, FALSE);
    const FormLocator w2 = Frame()->m_pCurrentFormsView->GetLocator();
    CFormCopy* w2Copy = FindFormCopy(w2);
    ASSERT_TRUE(w2Copy);
    w2Copy->SetFlag(0x140000, FALSE);
    theApp.GoToForm(Copy("USDW2C", 0), TRUE, 1, FALSE);
    EXPECT_EQ(ShownForm(), w2c);
    CFormCopy* child = FindFormCopy(Frame()->m_pCurrentFormsView->GetLocator());
    ASSERT_TRUE(child);
    EXPECT_EQ(child->GetParent(), w2Copy);
    EXPECT_TRUE(w2Copy->TestFlag(0x140000)) << "the parent is marked edited";
    const CHistoryItem* entry = theApp.GetHistoryItem(theApp.GetHistoryIndex());
    EXPECT_EQ(entry->GetKind(), CHistoryItem::kRelatedForm);
    EXPECT_EQ(entry->GetRelation(), 1);

    // A second one under the same W-2 is refused: at most one per W-2. (The first holds
    // an entry, so that it stays when the form window lets it go.)
    child->SetFlag(COPY_ENTERED, TRUE);
    theApp.GoToForm(w2, FALSE, 0, FALSE);
    const int count = theApp.GetHistoryCount();
    script.Answer(IDOK);
    theApp.GoToForm(Copy("USDW2C", 0), TRUE, 1, FALSE);
    ASSERT_EQ(script.Texts().size(), 1u);
    EXPECT_EQ(script.Texts()[0],
              "Unable to create and open form " + Federal()->GetTitle() + " " + Federal()->GetFormTitle(w2c));
    EXPECT_EQ(theApp.GetHistoryCount(), count);
}

TEST_F(NavigationTest, FormsWithAnEmptyHistoryOpensTheMainForm)
{
    Frame()->SendMessage(WM_COMMAND, ID_VIEW_FORMS);
    EXPECT_EQ(ShownForm(), Form("USF1040"));
    ASSERT_EQ(theApp.GetHistoryCount(), 1);
    // Then the newest form of the history.
    theApp.GoToForm(Copy("USDW2", 0), TRUE, 0, FALSE);
    theApp.GoToQuestion(Question("Step2"), 0, TRUE, 1);
    Frame()->SendMessage(WM_COMMAND, ID_VIEW_FORMS);
    EXPECT_EQ(ShownForm(), Form("USDW2"));
}

TEST_F(NavigationTest, TheHistoryIsKeptInTheReturnWithThePagesOfTheInterview)
{
    // The interview's kept pages travel with it: without them nothing is read back.
    auto kept = std::make_unique<QuestionRecord>();
    kept->m_strScript = "IV_USInterview";
    kept->m_strName = "Step2";
    theQuestionHistory.Add(std::move(kept));
    theApp.GoToForm(Copy("USF1040", 1), TRUE, 0, FALSE);
    theApp.AddQuestionHistory(Question("Step2"));
    theApp.ShowFormsExplorer(nullptr, FALSE);
    theApp.SetHistoryIndex(1);
    const std::vector<int> kinds = Kinds();
    const std::string path = TestPath("History.bx7");
    script.AnswerFile(path);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    ASSERT_TRUE(Stop());

    script.Answer(IDOK); // the opening box
    StartAndSettle();
    // The places read back (the interview then records its welcome-back page after them).
    ASSERT_GE(theApp.GetHistoryCount(), 3);
    const std::vector<int> read = Kinds();
    EXPECT_EQ(std::vector<int>(read.begin(), read.begin() + 3), kinds);
    EXPECT_EQ(theApp.GetHistoryItem(1)->GetRecord()->m_strName, "Step2");
    EXPECT_GE(theQuestionHistory.GetSize(), 1);
    // Entries of earlier years are gone from the return.
    EXPECT_FALSE(theReturnFile.HasEntry("AppFinal06History"));

    // Without the kept pages the history starts empty.
    theQuestionHistory.RemoveAll();
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    ASSERT_TRUE(Stop());
    script.Answer(IDOK);
    StartAndSettle();
    for (int i = 0; i < theApp.GetHistoryCount(); ++i)
        EXPECT_EQ(theApp.GetHistoryItem(i)->GetKind(), CHistoryItem::kQuestion) << "no saved place is read back";
}

namespace {

// Four pages of a script of the test's own, walked by Continue: a page, a welcome-back
// page, the W-2 page and the one after it.
class PageHistoryTest : public AppTest
{
protected:
    static constexpr const char* kTitles[] = {"Page A", "Welcome Back to Brelix 2007", "Form W-2", "More Forms W-2"};

    void SetUp() override
    {
        AppTest::SetUp();
        const std::string folder = UseProgramFolder({});
        std::string text = "<Script>\n\n";
        const char* names[] = {"A", "W", "B", "C"};
        for (size_t i = 0; i < 4; ++i) {
            text += std::string("<Question>\n\n<Name>\n") + names[i] + "\n\n<Text>\n<html><body>\n<IMG TEXT=\"" +
                    kTitles[i] + "\">\n<p>Page " + names[i] +
                    ".</p>\n</body></html>\n</Text>\n\n<Form>\nUSF1040,1\n\n<Windows>\n"
                    "ID_HTMLWND,ID_FORMWND,ID_HELPWND,ID_HISTORYWND\n\n<rhControls>\nID_CONTINUE\n\n";
            if (i < 3)
                text += std::string("<Conditions>\nGOTO ") + names[i + 1] + "\n</Conditions>\n\n";
            text += "</Question>\n\n";
        }
        ASSERT_TRUE(WriteFileAtomically(PathJoin(folder, "IV_USNAVTEST.ivs"), text + "</Script>\n"));
    }

    static CTaxView* Interview() { return dynamic_cast<CTaxView*>(Frame()->GetUpperPane()); }
    static std::string Shown()
    {
        CTaxView* view = Interview();
        return view ? view->GetQuestionName() : "(no interview)";
    }
    // The captions of the history's entries of the test's pages, oldest first.
    static std::vector<std::string> PageCaptions()
    {
        std::vector<std::string> captions;
        for (int i = 0; i < theApp.GetHistoryCount(); ++i) {
            const CHistoryItem* item = theApp.GetHistoryItem(i);
            if (item->GetRecord() && EqualsNoCase(item->GetRecord()->m_strScript, "IV_USNAVTEST"))
                captions.push_back(item->GetCaption());
        }
        return captions;
    }
};

} // namespace

TEST_F(PageHistoryTest, EachEntryIsCaptionedWithItsOwnPagesTitleAndBackPassesOverWelcomeBack)
{
    StartAndSettle();
    theApp.GoToQuestion("IV_USNAVTEST", "A");
    ASSERT_EQ(Shown(), "A");
    std::vector<std::string> shownTitles{Interview()->m_strPageTitle};
    for (const char* next : {"W", "B", "C"}) {
        Interview()->OnContinue();
        Pump();
        ASSERT_EQ(Shown(), next);
        shownTitles.push_back(Interview()->m_strPageTitle);
    }
    const std::vector<std::string> titles(std::begin(kTitles), std::end(kTitles));
    EXPECT_EQ(shownTitles, titles);
    EXPECT_EQ(PageCaptions(), titles);

    // Back from the last page goes to the W-2 page; Forward comes back.
    Frame()->SendMessage(WM_COMMAND, ID_GO_BACK);
    EXPECT_EQ(Shown(), "B");
    Frame()->SendMessage(WM_COMMAND, ID_GO_FORWARD);
    EXPECT_EQ(Shown(), "C");
    EXPECT_EQ(PageCaptions(), titles) << "going back and forward captions nothing anew";

    // Saved and opened again, the entries keep their captions; the history pane's
    // "Form W-2" line opens the W-2 page, and Back from there passes over the
    // welcome-back page.
    const std::string path = TestPath("Pages.bx7");
    script.AnswerFile(path);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    ASSERT_TRUE(Stop());
    script.Answer(IDOK); // the opening box
    StartAndSettle();
    ASSERT_EQ(Doc()->GetPathName(), path);
    const std::vector<std::string> read = PageCaptions();
    ASSERT_GE(read.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(read.begin(), read.begin() + 4), titles);
    auto* windowView = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
    ASSERT_NE(windowView, nullptr);
    windowView->SendMessage(WM_COMMAND, ID_PANE_HISTORY);
    CListBox& list = windowView->GetHistoryPane().GetList();
    int line = -1;
    for (int i = 0; i < list.GetCount() && line < 0; ++i)
        if (list.GetText(i) == "Form W-2")
            line = i;
    ASSERT_GE(line, 0);
    list.SetCurSel(line);
    windowView->GetHistoryPane().OnDblClk();
    Pump();
    EXPECT_EQ(Shown(), "B");
    EXPECT_EQ(Interview()->m_strPageTitle, "Form W-2");
    Frame()->SendMessage(WM_COMMAND, ID_GO_BACK);
    EXPECT_EQ(Shown(), "A");
}

// An entry is named after its page until the interview captions it with the title the
// page shows; the history pane, shown while the pages are visited, names it by its title
// as soon as it has one.
TEST_F(PageHistoryTest, TheShownHistoryPaneNamesTheNewestEntryByItsPagesTitle)
{
    StartAndSettle();
    theApp.GoToQuestion("IV_USNAVTEST", "A");
    ASSERT_EQ(Shown(), "A");
    auto* windowView = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
    ASSERT_NE(windowView, nullptr);
    windowView->SendMessage(WM_COMMAND, ID_PANE_HISTORY);
    CHistoryWnd& pane = windowView->GetHistoryPane();
    ASSERT_TRUE(pane.IsWindowVisible());
    for (const char* next : {"W", "B", "C"}) {
        SCOPED_TRACE(next);
        Interview()->OnContinue();
        Pump();
        ASSERT_EQ(Shown(), next);
        ASSERT_TRUE(pane.IsWindowVisible());
        const CHistoryItem* newest = theApp.GetHistoryItem(theApp.GetHistoryIndex());
        ASSERT_NE(newest, nullptr);
        ASSERT_EQ(newest->GetCaption(), Interview()->m_strPageTitle);
        int line = -1;
        for (int i = 0; i < pane.GetList().GetCount(); ++i)
            if (pane.GetLineItem(i) == newest)
                line = i;
        ASSERT_GE(line, 0) << "the newest entry is listed";
        EXPECT_EQ(pane.GetList().GetText(line), Interview()->m_strPageTitle);
    }
}

// The site map and history panes start hidden (the history pane's list and the site map's
// tree are made when first shown): what the interview did before that must show in them
// all the same.
TEST_F(PageHistoryTest, TheSiteMapAndHistoryShowWhatHappenedBeforeTheirFirstShowing)
{
    StartAndSettle();
    auto* windowView = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
    ASSERT_NE(windowView, nullptr);
    auto* siteMap = dynamic_cast<CSiteMapWnd*>(windowView->GetSiteMap());
    ASSERT_NE(siteMap, nullptr);
    ASSERT_FALSE(siteMap->IsWindowVisible());
    ASSERT_FALSE(windowView->GetHistoryPane().IsWindowVisible());

    // The site map follows the interview while hidden, without a tree: its items wait
    // aside, and the step tab follows them. Shown, it marks the page's topic with its
    // pictures.
    Interview()->OnContinue();
    Pump();
    const std::string topic = Interview()->m_strPageTitle;
    EXPECT_TRUE(siteMap->IsTreeDeferred());
    EXPECT_FALSE(siteMap->GetTree().GetSafeHwnd());
    EXPECT_EQ(siteMap->GetTree().GetCount(), 0u);
    EXPECT_TRUE(siteMap->HasItems());
    EXPECT_GE(siteMap->GetCurrentStep(), 1);
    EXPECT_EQ(Interview()->GetCheckedStepTab(), siteMap->GetCurrentStep());
    windowView->SendMessage(WM_COMMAND, ID_PANE_SITEMAP);
    ASSERT_TRUE(siteMap->IsWindowVisible());
    CSiteMapTree& tree = siteMap->GetTree();
    const HTREEITEM selected = tree.GetSelectedItem();
    ASSERT_TRUE(selected);
    EXPECT_TRUE(EqualsNoCase(tree.GetItemText(selected), topic)) << tree.GetItemText(selected) << " / " << topic;
    int image = -1;
    int selectedImage = -1;
    ASSERT_TRUE(tree.GetItemImage(selected, image, selectedImage));
    EXPECT_EQ(image, CSiteMapWnd::kArrow);
    ASSERT_TRUE(tree.GetImageList(TVSIL_NORMAL));
    EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL)->GetImageCount(), 5);

    // The history pane, first shown after the pages were visited, lists them all.
    theApp.GoToQuestion("IV_USNAVTEST", "A");
    for (int i = 0; i < 3; ++i) {
        Interview()->OnContinue();
        Pump();
    }
    ASSERT_EQ(Shown(), "C");
    windowView->SendMessage(WM_COMMAND, ID_PANE_HISTORY);
    CListBox& list = windowView->GetHistoryPane().GetList();
    ASSERT_TRUE(list.IsWindowVisible());
    std::vector<std::string> lines;
    for (int i = 0; i < list.GetCount(); ++i)
        lines.push_back(list.GetText(i));
    for (const char* title : kTitles) {
        if (std::string(title) != "Welcome Back to Brelix 2007") {
            EXPECT_TRUE(std::find(lines.begin(), lines.end(), title) != lines.end()) << title;
        }
    }
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), topic) != lines.end()) << topic;
}

// The window view closed by the user stays closed at the next start, so its site map is
// never shown; the step tabs follow the map all the same. The welcome-back page is a
// topic of Basic Information, whether it comes at the opening of a return or after
// the status check of the session.
TEST_F(AppTest, TheStepTabsFollowTheSiteMapWhileTheWindowViewIsClosed)
{
    theApp.WriteSettingInt("DATA", "WINDOWVIEW", 1);
    StartAndSettle();
    auto* interview = dynamic_cast<CTaxView*>(Frame()->GetUpperPane());
    ASSERT_NE(interview, nullptr);
    auto* windowView = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
    ASSERT_NE(windowView, nullptr);
    auto* siteMap = dynamic_cast<CSiteMapWnd*>(windowView->GetSiteMap());
    ASSERT_NE(siteMap, nullptr);
    EXPECT_EQ(windowView->GetClientRect().Height(), 0);
    EXPECT_EQ(interview->GetQuestionName(), "Step1");
    EXPECT_EQ(interview->GetCheckedStepTab(), 1);
    const struct
    {
        const char* page;
        int step;
    } pages[] = {{"WelcomeBackDesktop", 1}, {"Step3", 3}, {"Step6", 6}, {"WelcomeBackDesktop", 1}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.page);
        theApp.GoToQuestion("IV_USInterview", page.page);
        Pump();
        ASSERT_EQ(interview->GetQuestionName(), page.page);
        EXPECT_EQ(interview->GetCheckedStepTab(), page.step);
    }
    EXPECT_EQ(windowView->GetClientRect().Height(), 0);
    EXPECT_TRUE(siteMap->IsTreeDeferred()); // never shown
    theApp.WriteSettingInt("DATA", "WINDOWVIEW", 0);
}

// The state step shows the states of the return as they are now, wherever they were
// attached or removed: its page is the one the step's target gives, and the site map's
// state topics (whose step-4 items the tab's menu lists) follow, also when the change
// was made while the forms view was shown.
TEST_F(NavigationTest, TheStateStepFollowsStatesAttachedOrRemovedElsewhere)
{
    CTaxModule* california = theModuleManager.FindModule("CA");
    ASSERT_TRUE(california && california->IsAttached());
    auto* windowView = dynamic_cast<CWindowView*>(Lower());
    ASSERT_NE(windowView, nullptr);
    auto* siteMap = dynamic_cast<CSiteMapWnd*>(windowView->GetSiteMap());
    ASSERT_NE(siteMap, nullptr);
    // The topics below the state step, by their labels.
    const auto stateTopics = [&] {
        std::vector<std::string> topics;
        CTreeCtrl& tree = siteMap->GetTree();
        HTREEITEM step = siteMap->GetStepItem(4);
        for (HTREEITEM item = step ? tree.GetChildItem(step) : nullptr; item; item = tree.GetNextSiblingItem(item))
            topics.push_back(tree.GetItemText(item));
        return topics;
    };
    // Return > 4. State > Select State...: California's line checked or not, then OK.
    const auto selectCalifornia = [&](int check) {
        script.Answer([check](ModalRequest& r) {
            auto* list = r.window ? dynamic_cast<CCheckListBox*>(r.window->GetDlgItem(1017)) : nullptr;
            EXPECT_TRUE(list) << "not the state selection: " << r.text;
            if (list)
                list->SetCheck(0, check);
            return IDOK;
        });
        ASSERT_EQ(SimulateMenuCommand(*Frame(), {"Return", "4. State", "Select State..."}), MenuEntryState::Chosen);
        Pump();
    };

    theApp.GoToQuestion("IV_USInterview", "StateQnA");
    Pump();
    ASSERT_EQ(ShownQuestion(), "StateQnA");
    const std::vector<std::string> withCalifornia = stateTopics();
    ASSERT_FALSE(withCalifornia.empty());

    // Removed while the state step is shown: the step has no state, and says so.
    selectCalifornia(BST_UNCHECKED);
    ASSERT_FALSE(california->IsAttached());
    EXPECT_EQ(ShownQuestion(), "Step4NoState");
    EXPECT_TRUE(stateTopics().empty());

    // Attached again there: the page of the attached states.
    selectCalifornia(BST_CHECKED);
    ASSERT_TRUE(california->IsAttached());
    EXPECT_EQ(ShownQuestion(), "StateQnA");
    EXPECT_EQ(stateTopics(), withCalifornia);

    // Removed and attached from the forms view: the interview shown again lists what the
    // return holds at each step.
    Frame()->SendMessage(WM_COMMAND, ID_VIEW_FORMS);
    Pump();
    ASSERT_NE(ShownForm(), 0);
    selectCalifornia(BST_UNCHECKED);
    theApp.GoToQuestion("IV_USInterview", "Step3");
    Pump();
    ASSERT_EQ(ShownQuestion(), "Step3");
    EXPECT_TRUE(stateTopics().empty());
    Frame()->SendMessage(WM_COMMAND, ID_VIEW_FORMS);
    Pump();
    selectCalifornia(BST_CHECKED);
    theApp.GoToQuestion("IV_USInterview", "Step3");
    Pump();
    EXPECT_EQ(stateTopics(), withCalifornia);
    // A page of another step stays as it is.
    selectCalifornia(BST_UNCHECKED);
    EXPECT_EQ(ShownQuestion(), "Step3");
}
