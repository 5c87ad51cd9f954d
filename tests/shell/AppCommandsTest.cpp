// The application's commands in the running program with the stand-in modules: each
// command as the menu, a toolbar or a page sends it, and what it shows or changes (the
// interview's page, a form, a dialog, a setting); the enabled and checked states the
// frame asks for; the state commands with and without an attached state.

#include "tests/shell/AppTesting.h"

#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/TaxDoc.h"
#include "core/TaxModule.h"
#include "forms/FormsSplitterView.h"
#include "forms/FormsView.h"
#include "interview/FieldOverride.h"
#include "interview/ReviewScripts.h"
#include "interview/TaxView.h"
#include "online/UserInfoDlg.h"
#include "platform/system/File.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Process.h"
#include "platform/system/Text.h"
#include "platform/testing/TestInput.h"
#include "platform/window/CmdTarget.h"
#include "platform/window/ListBox.h"
#include "shell/HistoryItem.h"
#include "shell/MainFrame.h"
#include "ui/Messages.h"

#include <sys/stat.h>

namespace {

class AppCommandsTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StartAndSettle();
        theApp.FreeHistory();
    }

    static void Command(UINT id) { Frame()->SendMessage(WM_COMMAND, id); }
    static CTaxView* Interview() { return dynamic_cast<CTaxView*>(Frame()->GetUpperPane()); }
    static std::string ShownPage()
    {
        CTaxView* view = Interview();
        return view ? MakeUpper(view->GetScriptName()) + "/" + view->GetQuestionName() : "(no interview)";
    }
    static std::string ShownForm()
    {
        if (!dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane()) || !Frame()->m_pCurrentFormsView)
            return "(no form)";
        return Federal()->GetFormName(Frame()->m_pCurrentFormsView->GetLocator().formId);
    }
    static int Flag(const char* name) { return Federal()->GetFieldInt(name); }
    static CTaxModule* California() { return theModuleManager.FindModule("CA"); }
    // The state of a command as the frame asks for it when a menu opens.
    static CCmdUI UpdateState(UINT id)
    {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(Frame(), true);
        return ui;
    }
};

} // namespace

TEST_F(AppCommandsTest, PageCommandsShowTheirPages)
{
    const struct
    {
        UINT id;
        const char* page;
    } cases[] = {
        {ID_RETURN_BASICINFO, "IV_USINTERVIEW/Step1"},
        {ID_RETURN_LIFEEVENTS, "IV_USINTERVIEW/Step2"},
        {ID_RETURN_QNAREVIEW, "IV_USINTERVIEW/Step5"},
        {ID_RETURN_NEXTYEAR, "IV_USINTERVIEW/Step7"},
        {ID_RETURN_EXTENSIONQNA, "IV_USF4868/Q1"},
        {ID_RETURN_AMENDEDQNA, "IV_USF1040X/Q1"},
        {ID_RETURN_FILEPAPER, "IV_USINTERVIEW/Paper"},
        {ID_FILE_IMPORT_W2, "IV_USSTEP3/IMPORTWAGES"},
        {ID_FILE_IMPORT_GAINSKEEPER, "IV_USINVESTMENT/Q10b"},
        {ID_FILE_IMPORT_PRIORYEAR, "IV_USSTEP1/Import"},
    };
    for (const auto& c : cases) {
        // From the forms view too: the interview comes back.
        theApp.GoToForm(FormLocator{1, 1, Federal()->GetFormManager()->FindForm("USF1040"), 1, 0}, TRUE, 0, FALSE);
        Command(c.id);
        EXPECT_EQ(ShownPage(), c.page) << c.id;
        Command(ID_RETURN_LIFEEVENTS);
        Command(c.id);
        EXPECT_EQ(ShownPage(), c.page) << c.id << " from the interview";
    }
}

// Every command that names a federal form opens it, from the interview and from the
// forms view: the forms view with its tree and the copy loaded, no message.
TEST_F(AppCommandsTest, FormCommandsOpenTheirFederalForms)
{
    const struct
    {
        UINT id;
        const char* form;
    } cases[] = {
        {ID_RETURN_W4, "USDW4"},
        {ID_RETURN_EXTENSIONFORM, "USF4868"},
        {ID_RETURN_AMENDEDFORM, "USF1040X"},
        {ID_REPORTS_COLLEGEAID, "USWFAFSAIntro"},
        {ID_REPORTS_JOINTVSSEPARATE, "USWJtVsSep"},
        {ID_REPORTS_PRIORYEAR, "USWPriorYr"},
        {ID_REPORTS_TAXCALCULATOR, "USWTAXCALC"},
    };
    for (const auto& c : cases) {
        for (const bool fromForms : {false, true}) {
            SCOPED_TRACE(std::string(c.form) + (fromForms ? " from the forms view" : " from the interview"));
            if (fromForms)
                theApp.GoToForm(FormLocator{1, 1, Federal()->GetFormManager()->FindForm("USF1040"), 1, 0}, TRUE, 0,
                                FALSE);
            else
                Command(ID_RETURN_LIFEEVENTS);
            Command(c.id);
            Pump();
            EXPECT_EQ(ShownForm(), c.form);
            ASSERT_TRUE(Frame()->m_pCurrentFormsView);
            CFormCopy* copy = Frame()->m_pCurrentFormsView->GetFormWnd().GetCopy();
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(Federal()->GetFormName(copy->GetFormId()), c.form);
            EXPECT_EQ(theApp.GetHistoryItem(theApp.GetHistoryIndex())->GetKind(), CHistoryItem::kForm);
            EXPECT_EQ(script.Count(), 0u) << script.Texts().back();
        }
    }
}

TEST_F(AppCommandsTest, FileElectronicallyGoesToTheRefundOrTheBalanceDue)
{
    // No income and no payments: a refund of 0 is a refund.
    Command(ID_RETURN_FILEELECTRONIC);
    EXPECT_EQ(ShownPage(), "IV_USSTEP6/Refund");
    EXPECT_EQ(Flag("EFAlerted"), 1);
    EXPECT_EQ(Flag("PiggyBackN"), 1);
    // Tax without payments: a balance due. The toolbar's E-file button runs the same.
    EnterMoney("USF1040", "L21", 5'000'000);
    ASSERT_LT(Federal()->GetFieldMoney("RefundOwe"), 0);
    Command(ID_GO_HOME);
    Command(ID_RETURN_EFILE);
    EXPECT_EQ(ShownPage(), "IV_USSTEP6/BalDue");
}

TEST_F(AppCommandsTest, StateCommandsWithAndWithoutAnAttachedState)
{
    ASSERT_TRUE(California());
    ASSERT_TRUE(California()->IsAttached());
    Command(ID_STATE_QNA);
    EXPECT_EQ(ShownPage(), "IV_USINTERVIEW/StateQnA");

    // The state's paper filing: the k-th attached module's page (k 2 is the first state).
    Command(ID_STATE_FILEPAPER_FIRST);
    EXPECT_EQ(ShownPage(), "IV_CAPAPER/Step1");

    // Filing the state electronically: with one state its options page; autosave is off
    // while the filing step is shown and comes back when the interview leaves it.
    ASSERT_TRUE(theApp.GetAutoSave());
    Command(ID_STATE_FILEEFILE_FIRST + 5);
    EXPECT_EQ(ShownPage(), "IV_USSTEP6/FedCAOptions");
    EXPECT_FALSE(theApp.GetAutoSave());
    Command(ID_RETURN_FILEELECTRONIC);
    EXPECT_FALSE(theApp.GetAutoSave()) << "still in the filing step";
    Command(ID_RETURN_BASICINFO);
    EXPECT_TRUE(theApp.GetAutoSave());

    // Reset State Data: the dialog, then the views follow whatever it answered.
    script.Answer(IDCANCEL);
    Command(ID_STATE_RESETDATA);
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_EQ(script.ShownModals()[0].resourceId, 256);

    // Without an attached state the Select State(s) dialog comes first; cancelled, the
    // client's state (none here) picks the page.
    California()->SetAttached(FALSE);
    script.Answer(IDCANCEL);
    Command(ID_STATE_QNA);
    ASSERT_EQ(script.Count(), 2u);
    EXPECT_EQ(script.ShownModals()[1].resourceId, 154);
    EXPECT_EQ(ShownPage(), "IV_USINTERVIEW/Step4NoState");
    // The alerts ask for a state too, and go nowhere without one.
    script.Answer(IDCANCEL);
    Command(ID_STATE_ALERTS);
    ASSERT_EQ(script.Count(), 3u);
    EXPECT_EQ(script.ShownModals()[2].resourceId, 154);
    EXPECT_EQ(ShownPage(), "IV_USINTERVIEW/Step4NoState");
    California()->SetAttached(TRUE);
    Command(ID_STATE_ALERTS);
    EXPECT_EQ(ShownPage(), "IV_USSTATEALERTS/Intro");
}

TEST_F(AppCommandsTest, AStateIsNotRemovedWhileTheInterviewIsOnItsPageOrItsAlert)
{
    ASSERT_TRUE(California() && California()->IsAttached());
    CFormManager* forms = California()->GetFormManager();
    const WORD ca540 = forms->FindForm("CA540");
    const auto field = [&](const char* name) -> CFormField* {
        CFormCopy* copy = forms->GetCopy(ca540, 1);
        return copy ? copy->GetField(forms->FindField(ca540, name, 0)) : nullptr;
    };
    // Return > 4. State > Select State...: California's line unchecked, then OK (and the
    // answer to what follows: OK to a refusal, Yes to the question about the data lost).
    const auto removeCalifornia = [&](int then) {
        script.Answer([](ModalRequest& r) {
            auto* list = r.window ? dynamic_cast<CCheckListBox*>(r.window->GetDlgItem(1017)) : nullptr;
            EXPECT_TRUE(list) << "not the state selection: " << r.text;
            for (int line = 0; list && line < list->GetCount(); ++line)
                if (list->GetText(line) == California()->GetTitle())
                    list->SetCheck(line, BST_UNCHECKED);
            return IDOK;
        });
        if (then)
            script.Answer(then);
        ASSERT_EQ(SimulateMenuCommand(*Frame(), {"Return", "4. State", "Select State..."}), MenuEntryState::Chosen);
        Pump();
    };
    const auto refusal = [](const char* where) {
        return std::string("You can not remove the CA state module while ") + where +
               ".\r\n You may only remove state modules from Forms Explorer.";
    };

    // On California's own page: refused, and the page keeps its data.
    Command(ID_STATE_FILEPAPER_FIRST);
    ASSERT_EQ(ShownPage(), "IV_CAPAPER/Step1");
    ASSERT_TRUE(field("L16"));
    field("L16")->SetMoney(12300);
    removeCalifornia(IDOK);
    ASSERT_EQ(script.Count(), 2u);
    EXPECT_EQ(script.ShownModals()[0].resourceId, 154);
    EXPECT_EQ(script.Texts()[1], refusal("in the Q&A process"));
    EXPECT_TRUE(California()->IsAttached());
    ASSERT_TRUE(field("L16"));
    EXPECT_EQ(field("L16")->GetMoney(), 12300);
    EXPECT_EQ(ShownPage(), "IV_CAPAPER/Step1");

    // Reviewing one of California's alerts (an overridden field), reached from a federal
    // page: alert pages are not recorded, the form under review is California's.
    Command(ID_STATE_QNA);
    ASSERT_EQ(ShownPage(), "IV_USINTERVIEW/StateQnA");
    SetFieldOverride(field("L18"), TRUE);
    CFormManager* federal = Federal()->GetFormManager();
    const WORD switches = federal->FindForm("USFInterview");
    federal->GetCopy(switches, 1)->GetField(federal->FindField(switches, "EFAlerts", 0))->SetCheck(1);
    WriteReviewScripts(TRUE, TRUE, TRUE);
    theApp.GoToQuestion("AD_CAOverrides", "Override0");
    Pump();
    ASSERT_EQ(ShownPage(), "AD_CAOVERRIDES/Override0");
    removeCalifornia(IDOK);
    ASSERT_EQ(script.Count(), 4u);
    EXPECT_EQ(script.Texts()[3], refusal("running the Alerts"));
    EXPECT_TRUE(California()->IsAttached());
    EXPECT_EQ(field("L16")->GetMoney(), 12300);

    // On a federal page the state goes, with its data, once the user says so: the
    // override made on Form 540 is what is lost.
    Command(ID_STATE_QNA);
    ASSERT_EQ(ShownPage(), "IV_USINTERVIEW/StateQnA");
    removeCalifornia(IDYES);
    ASSERT_EQ(script.Count(), 6u);
    EXPECT_EQ(script.ShownModals()[4].resourceId, 154);
    EXPECT_EQ(script.Texts()[5], "Removing the California return deletes the data you have entered for it:\n\n"
                                 "Form 540\n\nDo you want to remove the California return and delete this data?");
    EXPECT_FALSE(California()->IsAttached());
    EXPECT_TRUE(!field("L16") || field("L16")->GetMoney() == 0);
}

TEST_F(AppCommandsTest, SiteMapHistoryAndBackingOutOfTheInterview)
{
    EXPECT_FALSE(UpdateState(ID_TOOLS_HISTORY).m_enabled) << "no place recorded yet";
    Command(ID_RETURN_LIFEEVENTS);
    Command(ID_REPORTS_TAXCALCULATOR);
    EXPECT_TRUE(UpdateState(ID_TOOLS_HISTORY).m_enabled);

    // From the forms view the site map brings the interview back with its site map.
    Command(ID_TOOLS_SITEMAP);
    ASSERT_TRUE(Interview());
    EXPECT_EQ(theApp.GetSettingInt("DATA", "SELECTED HTMLWND", 0), 6);
    EXPECT_EQ(theApp.GetSettingInt("DATA", "WINDOWVIEW", 1), 0);
    Command(ID_TOOLS_HISTORY);
    EXPECT_TRUE(Interview());

    // Backing out: the last place that is no interview page (the worksheet).
    Command(ID_REPORTS_TAXCALCULATOR);
    Command(ID_RETURN_LIFEEVENTS);
    Command(ID_RETURN_NEXTYEAR);
    Command(ID_FORMS_LASTFIELDFORM);
    EXPECT_EQ(ShownForm(), "USWTAXCALC");
    // Only pages: Home.
    theApp.FreeHistory();
    Command(ID_RETURN_LIFEEVENTS);
    Command(ID_FORMS_LASTFIELDFORM);
    EXPECT_EQ(ShownPage(), "IV_USINTERVIEW/Step1");
}

TEST_F(AppCommandsTest, ToolbarAndStatusBarAreKeptInTheSettings)
{
    ASSERT_TRUE(Frame()->GetMainToolBar().IsVisible());
    EXPECT_EQ(UpdateState(ID_TOOLS_TOOLBAR).m_checked, 1);
    Command(ID_TOOLS_TOOLBAR);
    EXPECT_FALSE(Frame()->GetMainToolBar().IsVisible());
    EXPECT_EQ(theApp.GetSettingInt("DATA", "TOOLBAR", 1), 0);
    EXPECT_EQ(UpdateState(ID_TOOLS_TOOLBAR).m_checked, 0);
    Command(ID_TOOLS_TOOLBAR);
    EXPECT_TRUE(Frame()->GetMainToolBar().IsVisible());

    // With the interview shown the status bar stays hidden; the choice is stored.
    Command(ID_TOOLS_STATUSBAR);
    EXPECT_EQ(theApp.GetSettingInt("DATA", "STATUSBAR", 1), 0);
    EXPECT_FALSE(Frame()->IsStatusBarVisible());
    Command(ID_TOOLS_STATUSBAR);
    EXPECT_EQ(theApp.GetSettingInt("DATA", "STATUSBAR", 0), 1);
    EXPECT_FALSE(Frame()->IsStatusBarVisible());

    theApp.WriteSettingInt("DATA", "AUTOSAVE", 0);
    EXPECT_EQ(UpdateState(ID_TOOLS_AUTOSAVE).m_checked, 0);
    theApp.WriteSettingInt("DATA", "AUTOSAVE", 1);
    EXPECT_EQ(UpdateState(ID_TOOLS_AUTOSAVE).m_checked, 1);
}

TEST_F(AppCommandsTest, HiddenSwitchesAskAndWriteTheirSettings)
{
    const struct
    {
        UINT id;
        const char* key;
        int before;
        const char* question;
        int answer;
        int after;
    } cases[] = {
        {ID_TOOLS_ENCRYPTIONTYPE, "ENCRYPTION_TYPE1", 0, "Would you like to use Encryption Type 1?", IDYES, 1},
        {ID_TOOLS_ENCRYPTIONTYPE, "ENCRYPTION_TYPE1", 1, "Would you like to use Encryption Type 2?", IDYES, 0},
        {ID_TOOLS_ENCRYPTIONTYPE, "ENCRYPTION_TYPE1", 1, "Would you like to use Encryption Type 2?", IDCANCEL, 1},
        {ID_TOOLS_NAVMENUS, "SHOWNAVMENUS", 1, "Do you wish to turn the Navigation Menus off?", IDYES, 0},
        {ID_TOOLS_NAVMENUS, "SHOWNAVMENUS", 0, "Do you wish to turn the Navigation Menus on?", IDYES, 1},
        {ID_TOOLS_NAVMENUS, "SHOWNAVMENUS", 0, "Do you wish to turn the Navigation Menus on?", IDNO, 0},
    };
    for (const auto& c : cases) {
        theApp.WriteSettingInt("DATA", c.key, c.before);
        script.Answer(c.answer);
        Command(c.id);
        EXPECT_EQ(script.Texts().back(), c.question);
        EXPECT_EQ(theApp.GetSettingInt("DATA", c.key, -1), c.after) << c.question;
    }
}

TEST_F(AppCommandsTest, LoggingRestartsTheProgramThroughItsHelper)
{
    std::vector<std::string> started;
    bool startWorks = false;
    SetShellHandlerForTests([&](const std::string& kind, const std::string& target, const std::vector<std::string>&) {
        started.push_back(kind + " " + target);
        return startWorks;
    });
    Doc()->SetModifiedFlag(false);
    // No: nothing changes.
    script.Answer(IDNO);
    Command(ID_TOOLS_LOGGING);
    EXPECT_EQ(script.Texts().back(), "Do you wish to turn logging on?  Clicking Yes will restart the application.");
    EXPECT_EQ(theApp.GetSettingInt("DATA", "LOGGING", 0), 0);
    EXPECT_TRUE(started.empty());
    // Yes, and the helper cannot start: the setting waits for the next start.
    script.Answer(IDYES).Answer(IDOK);
    Command(ID_TOOLS_LOGGING);
    EXPECT_EQ(theApp.GetSettingInt("DATA", "LOGGING", 0), 1);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NE(started[0].find("bxrestart"), std::string::npos);
    EXPECT_EQ(script.Texts().back(), "Unable to restart program.\n\nPlease shut down, then re-start Brelix.");
    EXPECT_TRUE(Frame());
    SetShellHandlerForTests({});
    theApp.WriteSettingInt("DATA", "LOGGING", 0);
}

// With no calculator to start the user is told so before the file dialog; a chosen file
// is kept only once it has started: a return (no program) and a program that does not
// start are each named in a message and leave the setting as it was.
TEST_F(AppCommandsTest, CalculatorAsksForAProgramAndKeepsOnlyOneThatStarts)
{
    const auto writeFile = [](const std::string& name, bool executable) {
        const std::string path = PathJoin(Places::Data(), name);
        EXPECT_TRUE(WriteFileAtomically(path, std::string("#!/bin/sh\n")));
        EXPECT_EQ(::chmod(path.c_str(), executable ? 0700 : 0600), 0);
        return path;
    };
    const std::string aReturn = writeFile("Smith.bx7", false);
    const std::string broken = writeFile("brokencalc", true);
    const std::string chosen = writeFile("mycalc", true);
    std::vector<std::string> started;
    SetShellHandlerForTests([&](const std::string&, const std::string& target, const std::vector<std::string>&) {
        started.push_back(target);
        return target == chosen;
    });
    const std::string noCalculator =
        "No calculator program was found.\n\nPlease select the calculator program you want to use.";
    const std::string again = "\n\nPlease choose Tools > Calculator again and select a calculator program.";
    const struct
    {
        const char* name;
        std::string pick;
        std::vector<std::string> started; // after the stored calculator was tried
        std::string said;                 // after the file dialog; empty when nothing
        std::string stored;
    } cases[] = {
        {"a return",
         aReturn,
         {},
         "Unable to use \"" + aReturn + "\" as the calculator: it is not a program." + again,
         "/nowhere/calc"},
        {"a program that does not start",
         broken,
         {broken},
         "Unable to start the calculator \"" + broken + "\"." + again,
         "/nowhere/calc"},
        {"a program that starts", chosen, {chosen}, "", chosen},
    };
    theApp.WriteSettingString("DATA", "CALCULATOR", "/nowhere/calc");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModalScript modals;
        modals.Answer(IDOK).AnswerFile(c.pick);
        if (!c.said.empty())
            modals.Answer(IDOK);
        started.clear();
        Command(ID_TOOLS_CALCULATOR);
        std::vector<std::string> expectedStarts = {"/nowhere/calc"};
        expectedStarts.insert(expectedStarts.end(), c.started.begin(), c.started.end());
        EXPECT_EQ(started, expectedStarts);
        ASSERT_EQ(modals.Count(), c.said.empty() ? 2u : 3u) << modals.Texts().back();
        EXPECT_EQ(modals.ShownModals()[0].kind, ModalKind::MessageBox);
        EXPECT_EQ(modals.ShownModals()[0].text, noCalculator);
        EXPECT_EQ(modals.ShownModals()[1].title, "Select a calculator application file");
        if (!c.said.empty()) {
            EXPECT_EQ(modals.ShownModals()[2].text, c.said);
        }
        EXPECT_EQ(theApp.GetSettingString("DATA", "CALCULATOR", ""), c.stored);
    }
    // The key's twin starts the stored one at once.
    started.clear();
    Command(ID_TOOLS_CALCULATOR2);
    EXPECT_EQ(started, std::vector<std::string>{chosen});
    EXPECT_EQ(script.Count(), 0u);
    SetShellHandlerForTests({});
}

TEST_F(AppCommandsTest, ThePriorYearImportReportsOnlyASuccess)
{
    CTaxView* view = Interview();
    ASSERT_TRUE(view);
    const auto importPage = [&] {
        return view->SendMessage(UWM_PAGECOMMAND, reinterpret_cast<WPARAM>("IDC_IMPORT"), 0);
    };
    Doc()->SetModifiedFlag(false);
    // Cancelled: nothing more.
    script.Answer(IDCANCEL);
    EXPECT_EQ(importPage(), 1);
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_EQ(script.ShownModals()[0].kind, ModalKind::FileOpen);
    // A file that is no return: the import says why, and nothing is changed.
    const std::string notAReturn = PathJoin(Places::Data(), "notes.bx6");
    ASSERT_TRUE(WriteFileAtomically(notAReturn, std::string("just some notes")));
    script.AnswerFile(notAReturn).Answer(IDOK);
    EXPECT_EQ(importPage(), 1);
    ASSERT_EQ(script.Count(), 3u);
    EXPECT_NE(script.Texts()[2], "Your return has been successfully imported!");
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(ShownPage(), "IV_USINTERVIEW/Step1");
}

TEST_F(AppCommandsTest, ADownloadThatWroteNothingLeavesTheUserOnThePage)
{
    CTaxView* view = Interview();
    ASSERT_TRUE(view);
    const auto page = [&](const char* command) {
        return view->SendMessage(UWM_PAGECOMMAND, reinterpret_cast<WPARAM>(command), 0);
    };
    const std::string start = ShownPage();
    // A W-2 import that wrote nothing (the page names no payroll service) says so and
    // leaves the user on the page.
    script.Answer(IDOK);
    EXPECT_EQ(page("IDC_IMPORT_W2"), 1);
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_EQ(script.Texts()[0].rfind("An error occurred during the import process.", 0), 0u);
    EXPECT_EQ(ShownPage(), start);
    // A download that wrote nothing (its sign-in cancelled) is quiet and stays.
    bool signIn = false;
    script.Answer([&](ModalRequest& r) {
        signIn = dynamic_cast<CUserInfoDlg*>(r.window) != nullptr;
        return IDCANCEL;
    });
    EXPECT_EQ(page("IDC_IMPORTOFX"), 1);
    EXPECT_TRUE(signIn);
    EXPECT_EQ(script.Count(), 2u);
    EXPECT_EQ(ShownPage(), start);
}

// Return > 4. State > Reset State Data in the running program: every attached state is a
// line the user sees (its name drawn beside its check box), and OK with California's line
// checked gives California its empty data and leaves the federal return and the state's
// place in the return alone.
TEST_F(AppCommandsTest, ResetStateDataShowsTheAttachedStatesAndResetsOnlyTheCheckedOne)
{
    ASSERT_TRUE(California() && California()->IsAttached());
    EnterMoney("USF1040", "L65", 120000);
    CFormManager* forms = California()->GetFormManager();
    const WORD ca540 = forms->FindForm("CA540");
    const auto l16 = [&]() -> CFormField* {
        CFormCopy* copy = forms->GetCopy(ca540, 1);
        return copy ? copy->GetField(forms->FindField(ca540, "L16", 0)) : nullptr;
    };
    ASSERT_TRUE(l16());
    l16()->SetMoney(12300);

    int lines = -1;
    int inkedLines = 0;
    script.Answer([&](ModalRequest& r) {
        auto* list = r.window ? dynamic_cast<CCheckListBox*>(r.window->GetDlgItem(1017)) : nullptr;
        if (!list) {
            ADD_FAILURE() << "not the Reset State Data dialog: " << r.text;
            return IDCANCEL;
        }
        lines = list->GetCount();
        // What the user sees of each line: dark pixels (the check box's frame and the
        // state's name) inside the line, away from the list's own frame.
        r.window->ShowWindow(SW_SHOW);
        const WindowImage image = CaptureWindow(*list);
        for (int line = 0; line < lines; ++line) {
            CRect item;
            list->GetItemRect(line, &item);
            int dark = 0;
            for (int y = std::max<int>(item.top, 3); y < std::min<int>(item.bottom, image.height - 3); ++y)
                for (int x = 3; x < image.width - 3; ++x) {
                    const COLORREF c = image.Pixel(x, y);
                    if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 96)
                        ++dark;
                }
            if (dark > 20)
                ++inkedLines;
        }
        for (int line = 0; line < lines; ++line)
            if (list->GetText(line) == California()->GetTitle())
                list->SetCheck(line, BST_CHECKED);
        return IDOK;
    });
    ASSERT_EQ(SimulateMenuCommand(*Frame(), {"Return", "4. State", "Reset State Data"}), MenuEntryState::Chosen);
    Pump();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(inkedLines, lines) << "a state's line is not drawn";

    EXPECT_TRUE(California()->IsAttached());
    ASSERT_TRUE(l16());
    EXPECT_EQ(l16()->GetMoney(), 0);
    EXPECT_EQ(Money("USF1040", "L65"), 120000);
}
