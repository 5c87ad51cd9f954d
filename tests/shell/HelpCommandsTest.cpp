// The help commands: the topics chosen for what the user is looking at, every Help
// button of the shell's dialogs and every command of the Help menu reaching its page in
// the Help Center through the application's command routing.

#include "html/HelpCommands.h"
#include "core/ModuleManager.h"
#include "html/HelpDialog.h"
#include "html/HelpIndexDlg.h"
#include "html/HelpTopics.h"
#include "html/LinkDispatcher.h"
#include "html/LinkTargets.h"
#include "html/PageViewSeams.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Process.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "shell/OptionsDlg.h"
#include "shell/TaxApp.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/SkinTesting.h"
#include "ui/AddStates.h"
#include "ui/Messages.h"
#include "ui/PasswordDlg.h"
#include "ui/SummaryDlg.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Dialogs of parts built later, known here only by their class names.
class CParentDialog : public CWnd
{};
class CDeleteDlg : public CWnd
{};
class CCalculatorDlg : public CWnd
{};
class CTaxSummary : public CWnd
{};
class PrintCHome : public CWnd
{};
class CUserInfoDlg : public CWnd
{};
// A pop-up with no topic of its own. The first test expects "default" for it, so giving this class
// name a topic would break that row.
class CUnlistedDlg : public CWnd
{};

// The upper pane's view: answers UWM_GETFOCUSFIELD with the field it was given.
class FocusView : public CWnd
{
public:
    // The answer to UWM_GETFOCUSFIELD is the address of this member and not a copy, so a later
    // FocusOn changes what an earlier answer points at.
    FormLocator focus{};
    // While this is false the view answers 0, as a pane with no field in focus; the value left in
    // focus is then never handed out.
    bool hasFocus = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The message is answered here and does not reach CWnd. The pointer travels as an LRESULT,
        // so the receiver has to cast it back to a locator.
        if (message == UWM_GETFOCUSFIELD)
            return hasFocus ? reinterpret_cast<LRESULT>(&focus) : 0;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Shared setting of the tests: a main window, a view that can claim a field in focus, and a
// context that the tests fill in. The help code asks for its context through a provider callback,
// so a test changes what the user is looking at by writing to the context before it asks for a
// topic or sends a command.
class HelpCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UseSkinResources();
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "Brelix", WS_OVERLAPPEDWINDOW, CRect(0, 0, 780, 560), nullptr, 0));
        ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), &frame, 1));
        // The application that Help commands are routed to: the program's, or one of
        // the test's own that carries them.
        if (!AfxGetApp()) {
            // Made only when the process has no application yet. From here on AfxGetApp() has to
            // return one, because the main window is set through it right after this branch.
            app = std::make_unique<CWinApp>("Brelix");
            MapHelpCommands(*app);
        }
        AfxGetApp()->m_pMainWnd = &frame;
        // Each request overwrites the popup in the shared context with the one MainWindowPopup()
        // finds, so a popup written there by a test is lost under this provider. Tests that need a
        // given popup, or none, install a provider of their own.
        SetHelpContextProvider([this] {
            context.popup = MainWindowPopup();
            return context;
        });
        // Takes the place of the desktop: a request is written down as its kind, a space and its
        // target, and is reported as done. The menu test compares the first such line with the
        // text it expects.
        SetShellHandlerForTests(
            [this](const std::string& kind, const std::string& target, const std::vector<std::string>&) {
                opened.push_back(kind + " " + target);
                return true;
            });
    }
    void TearDown() override
    {
        // The Help Center goes first, while the main window and the application it was opened
        // under still exist.
        if (CHelpDialog* center = HelpCenterIfOpen())
            center->DestroyWindow();
        // The provider holds a pointer to this fixture, which is destroyed after the test, so it
        // must not stay installed.
        SetHelpContextProvider({});
        // Has to come before the application is released, since AfxGetApp() is used to reach it.
        // An application that was there before the test lives on and would otherwise keep a
        // pointer to a window that is gone.
        AfxGetApp()->m_pMainWnd = nullptr;
        app.reset();
        frame.DestroyWindow();
        // Messages still queued after the windows were destroyed are handled here and do not run
        // into the next test.
        PumpWaitingMessages();
        theModuleManager.UnloadAll();
    }
    // The topic the context gives with a pop-up of that class in front.
    std::string TopicWith(CWnd* popup, int calculatorKind = 0)
    {
        // Starts from an empty context, so that the popup and the calculator kind alone can decide
        // the topic.
        context = {};
        context.calculatorKind = calculatorKind;
        std::string topic;
        // This provider replaces the one from SetUp and stays installed after the return, but it
        // refers to the popup parameter, which ends with this call. The caller must install
        // another before it asks for a topic by any other way.
        SetHelpContextProvider([&] {
            HelpContext c = context;
            c.popup = popup;
            return c;
        });
        GetHelpContextTopic(topic);
        return topic;
    }
    // Unlike TopicWith, this leaves the provider alone. The caller must have installed one that
    // returns the fixture's context, or the pane, form name and step set here have no effect.
    std::string TopicWithPane(HelpPane pane, const std::string& formName = "", int step = 0)
    {
        context = {};
        context.pane = pane;
        context.formName = formName;
        context.siteMapStep = step;
        std::string topic;
        GetHelpContextTopic(topic);
        return topic;
    }
    // Puts the focus on a form, or on one of its fields, by names that are looked up in the loaded
    // module. LoadModules must have succeeded before, because the module pointer is used without a
    // check. A null field name gives field id 0, which means the form as a whole, as in the CA540
    // cases.
    void FocusOn(HelpPane pane, int module, const char* form, const char* field)
    {
        context.pane = pane;
        context.paneView = &view;
        CFormManager* forms = theModuleManager.GetModule(module)->GetFormManager();
        view.hasFocus = true;
        // The form id is the third value and the field id the fifth. Ids come from the form
        // manager by name, so the cases do not depend on how the forms are numbered.
        view.focus = FormLocator{static_cast<BYTE>(module), 0, forms->FindForm(form), 1,
                                 field ? forms->FindField(forms->FindForm(form), field, 0) : WORD(0)};
    }
    // Gives the page on show in a form that can be compared: "" when the Help Center is closed or
    // has no entry, otherwise the entry itself.
    static std::string ShownEntry()
    {
        CHelpDialog* center = HelpCenterIfOpen();
        const std::string* entry = center ? center->GetCurrentEntry() : nullptr;
        // An entry that starts with the seven characters "string:" carries its whole page as text,
        // so the title of the page stands in for it. System information comes out as "string:
        // System Information", and a page without a title as "string: " with nothing after it.
        return entry ? entry->substr(0, 7) == "string:" ? "string: " + center->GetTopicView().m_strTitle : *entry : "";
    }

    CWnd frame;
    FocusView view;
    // Stays null when the process already had an application; the tests therefore go through
    // AfxGetApp() and not through this member.
    std::unique_ptr<CWinApp> app;
    // The providers hand out copies of this, so a change made here counts from the next request
    // on.
    HelpContext context;
    std::vector<std::string> opened;
};

} // namespace

TEST_F(HelpCommandsTest, TheProgramHelpTopicFollowsTheDialogOrTheViewInFront)
{
    // These dialogs are constructed but no window is created for them. The topic is chosen by the
    // class of the object, which needs no window.
    COptionsDlg options;
    CAddPassword password;
    CParentDialog parent;
    CDeleteDlg deleting;
    CCalculatorDlg calculator;
    CTaxSummary summary;
    PrintCHome printCenter;
    CUserInfoDlg userInfo;
    CUnlistedDlg unlisted;
    EXPECT_EQ(HelpClassName(options), "COptionsDlg");
    EXPECT_EQ(HelpClassName(deleting), "CDeleteDlg"); // the namespace is not part of it

    const std::pair<CWnd*, const char*> popups[] = {
        {&options, "Optional Settings"}, {&password, "Passwords"},  {&parent, "Create Supporting Form"},
        {&deleting, "Deleting a Form"},  {&summary, "Tax Summary"}, {&printCenter, "Print Center"},
        {&userInfo, "GainsKeeper"},      {&unlisted, "default"},
    };
    for (const auto& [popup, topic] : popups)
        EXPECT_EQ(TopicWith(popup), topic) << HelpClassName(*popup);
    // One class has two topics here, told apart by the calculator kind: 2 gives savings and 1
    // gives loans. That is why it is not a row of the table above.
    EXPECT_EQ(TopicWith(&calculator, 2), "Savings Calculator");
    EXPECT_EQ(TopicWith(&calculator, 1), "Loan Calculator");

    // TopicWith has left its own provider behind. This one returns the context untouched, so no
    // popup is in front and the pane decides; the provider from SetUp would fill in a popup again.
    SetHelpContextProvider([this] { return context; });
    struct PaneCase
    {
        HelpPane pane;
        const char* formName;
        int step;
        const char* topic;
    };
    // The comparison heeds upper and lower case: an interview at step 0 gives "Default", while no
    // pane at all gives "default". The two must not be merged.
    const PaneCase panes[] = {
        {HelpPane::FormsExplorer, "", 0, "Forms Explorer"},
        {HelpPane::FormsEntry, "USF1040", 0, "Forms Entry Method"},
        {HelpPane::FormsEntry, "USWTAXCALC", 0, "Tax Calculator"},
        {HelpPane::FormsEntry, "uswtaxcalc", 0, "Forms Entry Method"}, // exact names only
        {HelpPane::FormsEntry, "USWJTVSSEP", 0, "Joint vs Separate Return Report"},
        {HelpPane::FormsEntry, "USWPRIORYR", 0, "Prior Year Comparison Report"},
        {HelpPane::Interview, "", 3, "Step 3. Federal Q&A"},
        {HelpPane::Interview, "", 7, "Step 7. Next Year"},
        {HelpPane::Interview, "", 0, "Default"},
        {HelpPane::Reports, "", 0, "Reports Menu"},
        {HelpPane::None, "", 0, "default"},
    };
    for (const PaneCase& c : panes)
        EXPECT_EQ(TopicWithPane(c.pane, c.formName, c.step), c.topic) << c.formName << " " << c.step;
}

TEST_F(HelpCommandsTest, InstructionsAndExpertHelpFollowTheFieldInFocusAndTheQuestion)
{
    // FocusOn looks up forms and fields in modules 1 and 2, so the test stops here if they cannot
    // be loaded.
    ASSERT_TRUE(theModuleManager.LoadModules());
    SetHelpContextProvider([this] { return context; });
    struct Case
    {
        const char* name;
        // Runs inside the loop, after the context has been cleared. Work done while the table is
        // built would be wiped by that reset.
        std::function<void()> setUp;
        const char* helpSet;
        const char* topic;
        const char* expertLink;
    };
    const Case cases[] = {
        {"nothing to go on", [] {}, "FEDERAL INSTRUCTIONS", "default", "topic:EXPERT HELP/default"},
        {"a field with a topic of its own", [&] { FocusOn(HelpPane::FormsEntry, 1, "USF1040", "L7"); },
         "FEDERAL INSTRUCTIONS", "Form 1040, line 7: Wages", "topic:EXPERT HELP/Form 1040"},
        {"a field without one: the form's", [&] { FocusOn(HelpPane::FormsExplorer, 1, "USF1040", "L8a"); },
         "FEDERAL INSTRUCTIONS", "Form 1040", "topic:EXPERT HELP/Form 1040"},
        {"a state's form", [&] { FocusOn(HelpPane::FormsEntry, 2, "CA540", nullptr); }, "CA INSTRUCTIONS", "Form 540",
         "topic:EXPERT HELP/default"},
        {"a question's help id",
         [&] {
             // No field has the focus here, so the topic has to come from the question.
             context.pane = HelpPane::Interview;
             // The id is split at the slash and both parts are put in upper case: "ca
             // instructions" becomes the help set and "ca540_l13" the topic.
             context.questionHelpId = "ca instructions/ca540_l13";
         },
         "CA INSTRUCTIONS", "CA540_L13", "topic:EXPERT HELP/default"},
        {"a question's help id without a set",
         [&] {
             context.pane = HelpPane::Interview;
             // Without a separator the whole id is the topic, in upper case, and the set falls
             // back to the federal instructions.
             context.questionHelpId = "usf1040";
         },
         "FEDERAL INSTRUCTIONS", "USF1040", "topic:EXPERT HELP/default"},
        {"a field topic wins over the question's",
         [&] {
             FocusOn(HelpPane::Interview, 1, "USF1040", "L7");
             context.questionHelpId = "Federal Instructions\\USF1040";
         },
         "FEDERAL INSTRUCTIONS", "Form 1040, line 7: Wages", "topic:EXPERT HELP/Form 1040"},
    };
    for (const Case& c : cases) {
        // Clears what the last case left. The old locator remains in the view, but without
        // hasFocus it is not reported.
        context = {};
        view.hasFocus = false;
        c.setUp();
        std::string helpSet, topic, link;
        GetInstructionsTopic(helpSet, topic);
        GetExpertHelpTopic(link);
        EXPECT_EQ(helpSet, c.helpSet) << c.name;
        EXPECT_EQ(topic, c.topic) << c.name;
        EXPECT_EQ(link, c.expertLink) << c.name;
    }

    // A question with expert-help topics has its own page.
    context = {};
    context.pane = HelpPane::Interview;
    // With topics attached to the question, the answer is no longer a single "topic:" link but the
    // text of a page that links to each of them.
    context.questionExpertTopics = {"EXPERT HELP/Filing Status", "EXPERT HELP/Dependents"};
    std::string link;
    GetExpertHelpTopic(link);
    // Searching backwards from position 0 can match at the very start only, so this checks that
    // the link begins with "string:".
    EXPECT_EQ(link.rfind("string:", 0), 0u);
    EXPECT_NE(link.find("topic:EXPERT HELP/Dependents"), std::string::npos);
    GetDefaultExpertTopic(link);
    EXPECT_EQ(link, "default");
}

TEST_F(HelpCommandsTest, EveryHelpButtonOpensTheTopicOfItsDialog)
{
    ASSERT_TRUE(theModuleManager.LoadModules());
    struct Case
    {
        // A factory and not a dialog, so that each dialog is created inside the loop, just before
        // it is run.
        std::function<std::unique_ptr<CDialog>()> make;
        const char* topic;
        const char* entry;
    };
    const Case cases[] = {
        {[] { return std::make_unique<CAddPassword>(); }, "Passwords", "PROGRAM HELP/PASSWORDS.HTM"},
        {[] { return std::make_unique<CCheckPasswordDlg>(); }, "Passwords", "PROGRAM HELP/PASSWORDS.HTM"},
        {[] { return std::make_unique<COptionsDlg>(); }, "Optional Settings", "PROGRAM HELP/OPTIONS.HTM"},
        {[] { return std::make_unique<CAddStates>(); }, "Selecting a State", "PROGRAM HELP/STATES.HTM#SELECT"},
        {[] { return std::make_unique<CSummaryDlg>(); }, "GainsKeeper", "PROGRAM HELP/IMPORT.HTM#GAINS"},
    };
    for (const Case& c : cases) {
        std::string shown;
        ModalScript script;
        // DoModal does not return until the dialog ends, so the button has to be pressed from this
        // callback. It shows the window, sends the command a click on Help would send, notes the
        // page on show and then ends the dialog with IDCANCEL.
        script.Answer([&](ModalRequest& r) {
            ShowAndActivateForTests(*r.window);
            r.window->SendMessage(WM_COMMAND, IDHELP);
            shown = ShownEntry();
            return IDCANCEL;
        });
        std::unique_ptr<CDialog> dialog = c.make();
        dialog->DoModal();
        EXPECT_EQ(g_programHelpTopic, c.topic) << c.entry;
        EXPECT_EQ(shown, c.entry);
        // The two password dialogs lead to the same page. If the window stayed open, the second
        // would find the page left by the first even if its own button did nothing.
        if (CHelpDialog* center = HelpCenterIfOpen())
            center->DestroyWindow();
    }
}

TEST_F(HelpCommandsTest, EveryCommandOfTheHelpMenuReachesItsPage)
{
    ASSERT_TRUE(theModuleManager.LoadModules());
    struct Case
    {
        UINT id;
        std::function<void()> setUp;
        const char* shown;   // the Help Center's entry, or what the desktop was asked to open
        const char* caption; // the Help Center's, "" when it does not open
    };
    // The order of the rows matters, because nothing in the loop takes a written setting back. The
    // rows that expect the behaviour without LiveAdvice or without a location for the publications
    // must stand before the rows that write those settings.
    const Case cases[] = {
        {ID_HELP_PROGRAMHELP, [&] { context.pane = HelpPane::FormsExplorer; }, "PROGRAM HELP/FORMS.HTM#EXPLORER",
         "Help Center - Program Help"},
        {ID_HELP_FORMINSTRUCTIONS, [&] { FocusOn(HelpPane::FormsEntry, 1, "USF1040", "L7"); },
         "FEDERAL INSTRUCTIONS/F1040.HTM#LINE7", "Help Center - Federal Instructions"},
        {ID_HELP_FORMINSTRUCTIONS, [&] { FocusOn(HelpPane::FormsEntry, 2, "CA540", nullptr); },
         "CA INSTRUCTIONS/CA540.HTM", "Help Center - California Instructions"},
        {ID_HELP_EXPERTHELP, [&] { FocusOn(HelpPane::FormsEntry, 1, "USF1040", "L7"); }, "EXPERT HELP/FORM1040.HTM",
         "Help Center - Quentley Expert Tax Help"},
        {ID_HELP_EXPERTHELP,
         [&] {
             context.pane = HelpPane::Interview;
             // One topic is enough to get a built page. It has no title, hence the expected
             // "string: " with nothing behind it.
             context.questionExpertTopics = {"EXPERT HELP/Filing Status"};
         },
         "string: ", "Help Center - Quentley Expert Tax Help"},
        // A page with a row of its own in the contents is titled as its row.
        {ID_HELP_GLOSSARY, [] {}, "EXPERT HELP/BAPP06_GLSRY_PAGE_1.HTM", "Help Center - Quentley Tax Glossary"},
        {ID_HELP_TECHSUPPORT, [] {}, "PROGRAM HELP/CONTACTUS.HTM", "Help Center - Technical Support"},
        {ID_HELP_TOUR, [] {}, "PROGRAM HELP/TUTORIAL_1.HTM", "Help Center - Brelix Tour"},
        {ID_HELP_TAXPAYERSUPPORT, [] {}, "url https://www.halvornstead.example/", ""},
        {ID_HELP_TAXPAYERSUPPORT, [] { theApp.WriteSettingString("Online", "LiveAdvice", "https://help.example/"); },
         "url https://help.example/", ""},
        {ID_HELP_IRSPUBS, [] {}, "", ""}, // without a place for the publications
        {ID_HELP_IRSPUBS, [] { theApp.WriteSettingString("IRS Pubs", "Location", "D:\\PUBS\\"); },
         "PROGRAM HELP/ADDITIONALPUBS.HTM", "Help Center - IRS Publications"},
        {ID_HELP_ACCURACYGUARANTEE, [] {}, "PROGRAM HELP/ACCURACY.HTM", "Help Center - Program Help"},
        {ID_HELP_SYSTEMINFO, [] {}, "string: System Information", "Help Center - System Information"},
    };
    for (const Case& c : cases) {
        context = {};
        view.hasFocus = false;
        opened.clear();
        c.setUp();
        // Sends the command the way a menu choice is routed. With both pointers null the handler
        // is run and not just looked up, and the result tells whether one was found.
        ASSERT_TRUE(AfxGetApp()->OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr)) << c.id;
        // Lets anything the command has posted finish before the page and the caption are read.
        PumpWaitingMessages();
        // A request to the desktop takes precedence over the Help Center's page. When neither
        // happened both sides are "", as for the publications without a location.
        EXPECT_EQ(opened.empty() ? ShownEntry() : opened.front(), c.shown) << c.id;
        CHelpDialog* center = HelpCenterIfOpen();
        EXPECT_EQ(center ? center->GetWindowText() : std::string(), c.caption) << c.id;
        if (center)
            center->DestroyWindow();
    }

    // Search runs the search dialog.
    ModalScript script;
    // The answer must be in place before the command is sent, since the search dialog runs modally
    // inside OnCmdMsg.
    script.Answer(IDCANCEL);
    ASSERT_TRUE(AfxGetApp()->OnCmdMsg(ID_HELP_SEARCH, CN_COMMAND, nullptr, nullptr));
    // A fatal check, because the next line reads the first recorded dialog.
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_EQ(script.ShownModals()[0].resourceId, 535);
}

TEST_F(HelpCommandsTest, TheIndexAndTheSearchInFrontKeepTheirTopics)
{
    CHelpIndexDlg index;
    // A marker that no real choice of topic would give, so any new choice made by the command
    // would show.
    SetProgramHelpTopic("Kept");
    SetHelpContextProvider([&] {
        HelpContext c;
        c.popup = &index;
        return c;
    });
    // The command still counts as handled, although it leaves the topic alone and opens no window.
    ASSERT_TRUE(AfxGetApp()->OnCmdMsg(ID_HELP_PROGRAMHELP, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(g_programHelpTopic, "Kept");
    EXPECT_EQ(HelpCenterIfOpen(), nullptr);
    // Technical Support asks nothing first.
    ASSERT_TRUE(AfxGetApp()->OnCmdMsg(ID_HELP_TECHSUPPORT, CN_COMMAND, nullptr, nullptr));
    // The same provider is still installed, so the page opens even with the index in front.
    EXPECT_EQ(ShownEntry(), "PROGRAM HELP/CONTACTUS.HTM");
}

TEST_F(HelpCommandsTest, StartUpMakesFollowLinkThePageViewsDispatcherAndTheProgramHelpOpensAtATopic)
{
    InstallLinkDispatcher();
    // The link is written in mixed case and the entry comes out in upper case, the form in which
    // the contents are compared.
    EXPECT_EQ(FollowPageLink("Program Help/passwords.htm", nullptr), kLinkPage);
    EXPECT_EQ(ShownEntry(), "PROGRAM HELP/PASSWORDS.HTM");
    ShowProgramHelpAt("License Agreement"); // the About box's license
    EXPECT_EQ(ShownEntry(), "PROGRAM HELP/LICENSE.HTM");
    // The dispatcher is installed for the whole process, so it is taken out again for the tests
    // that follow.
    SetFollowLinkHandler({});
}
