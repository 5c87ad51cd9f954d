// Help in the running program: the help keys and the Help menu open the Help Center at
// the topic of the view in the upper pane or of the dialog in front, the page views'
// links and the shell's dialogs reach the help, and shut-down takes the help away again.

#include "tests/shell/AppTesting.h"

#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "forms/FormsExpView.h"
#include "forms/FormsSplitterView.h"
#include "forms/FormsView.h"
#include "html/HTMLWnd.h"
#include "html/HelpArchive.h"
#include "html/HelpDialog.h"
#include "html/HelpTopics.h"
#include "html/LinkDispatcher.h"
#include "html/PageViewSeams.h"
#include "html/Section.h"
#include "interview/TaxView.h"
#include "platform/framework/Menu.h"
#include "platform/framework/RuntimeClass.h"
#include "platform/system/Process.h"
#include "platform/system/Text.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/PaintDC.h"
#include "print/CalculatorDlg.h"
#include "print/PrintSeams.h"
#include "print/ReportCommands.h"
#include "shell/MainFrame.h"
#include "tests/html/PageTestSupport.h"
#include "ui/Messages.h"

#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <set>

namespace {

class AppHelpTest : public AppTest
{
protected:
    // The page the Help Center shows: its history entry, or the title of a generated page.
    static std::string Shown()
    {
        CHelpDialog* center = HelpCenterIfOpen();
        const std::string* entry = center ? center->GetCurrentEntry() : nullptr;
        if (!entry)
            return "";
        return entry->rfind("string:", 0) == 0 ? "string: " + center->GetTopicView().m_strTitle : *entry;
    }
    static void CloseHelpCenter()
    {
        if (CHelpDialog* center = HelpCenterIfOpen())
            center->DestroyWindow();
        Pump();
    }
};

} // namespace

TEST_F(AppHelpTest, TheHelpKeysAndMenuOpenTheTopicOfTheViewInFront)
{
    StartAndSettle();
    const auto key = [](UINT vk) {
        return [vk] {
            ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
            SimulateKeystroke(*Frame(), vk);
        };
    };
    const auto menu = [](const char* entry) {
        return [entry] { EXPECT_EQ(SimulateMenuCommand(*Frame(), {"Help", entry}), MenuEntryState::Chosen); };
    };
    struct Case
    {
        const CRuntimeClass* upperPane;
        std::function<void()> ask;
        const char* shown;
    };
    const Case cases[] = {
        {RuntimeClass<CFormsExpView>(), key(VK_F1), "PROGRAM HELP/FORMS.HTM#EXPLORER"},
        {RuntimeClass<CFormsSplitterView>(), menu("Program Help"), "PROGRAM HELP/FORMS.HTM#ENTRY"},
        {RuntimeClass<CTaxView>(), key(VK_F1), "PROGRAM HELP/STEPS.HTM#STEP1"}, // the first page's step
        {RuntimeClass<CTaxView>(), key(VK_F2), "FEDERAL INSTRUCTIONS/CONTENTS.HTM"},
        {RuntimeClass<CFormsExpView>(), key(VK_F3), "EXPERT HELP/EXPERT.HTM"},
        {RuntimeClass<CFormsExpView>(), menu("Quentley Tax Glossary"), "EXPERT HELP/BAPP06_GLSRY_PAGE_1.HTM"},
        {RuntimeClass<CTaxView>(), menu("Technical Support"), "PROGRAM HELP/CONTACTUS.HTM"},
        {RuntimeClass<CTaxView>(), menu("System Information..."), "string: System Information"},
    };
    for (const Case& c : cases) {
        theApp.RecreatePanes(c.upperPane);
        c.ask();
        Pump();
        EXPECT_EQ(Shown(), c.shown) << c.upperPane->m_lpszClassName;
        CloseHelpCenter();
    }

    // A dialog in front names the topic; its Help button asks the program for it.
    std::string shown;
    script.Answer([&](ModalRequest& r) {
        ShowAndActivateForTests(*r.window);
        r.window->SendMessage(WM_COMMAND, IDHELP);
        shown = Shown();
        return IDCANCEL;
    });
    Frame()->SendMessage(WM_COMMAND, ID_TOOLS_OPTIONS);
    EXPECT_EQ(shown, "PROGRAM HELP/OPTIONS.HTM");
}

// The help keys pressed in the loan and savings calculators open the calculator's topic
// (F1), the instructions (F2) and the expert help (F3) of what is behind it, with the
// calculator still up; closing the help gives the keyboard back to the calculator.
TEST_F(AppHelpTest, TheHelpKeysInTheCalculatorsOpenTheirTopics)
{
    StartAndSettle();
    InstallReportCommands(theApp); // as the program's main does
    // Every key passes the application's filter, as in the program's message loop.
    SetMessageFilter([](MSG& msg) { return theApp.PreTranslateMessage(&msg); });
    struct Case
    {
        UINT command;
        UINT key;
        const char* shown;
    };
    const Case cases[] = {
        {ID_REPORTS_LOANCALC, VK_F1, "PROGRAM HELP/REPORTS.HTM#LOAN"},
        {ID_REPORTS_SAVINGSCALC, VK_F1, "PROGRAM HELP/REPORTS.HTM#SAVINGS"},
        {ID_REPORTS_LOANCALC, VK_F2, "FEDERAL INSTRUCTIONS/CONTENTS.HTM"},
        {ID_REPORTS_SAVINGSCALC, VK_F3, "EXPERT HELP/FORM1040.HTM"}, // the form of the first page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        bool stillUp = false;
        bool calculatorBack = false;
        std::string shown;
        script.Answer([&](ModalRequest& r) {
            auto* calculator = dynamic_cast<CCalculatorDlg*>(r.window);
            EXPECT_NE(calculator, nullptr);
            if (!calculator || !ShowAndActivateForTests(*calculator))
                return IDCANCEL;
            calculator->m_amount.SetFocus();
            SimulateKeystroke(calculator->m_amount, c.key);
            Pump();
            shown = Shown();
            stillUp = calculator->IsWindowVisible() && calculator->GetEndCode() == -1;
            if (CHelpDialog* center = HelpCenterIfOpen()) {
                center->SendMessage(WM_CLOSE);
                Pump();
                calculatorBack = CWnd::GetActiveWindow() == calculator;
            }
            return IDCANCEL;
        });
        Frame()->SendMessage(WM_COMMAND, c.command);
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(stillUp);
        EXPECT_TRUE(calculatorBack);
        CloseHelpCenter();
    }
    SetMessageFilter({});
    SetReportPageBuilder({});
}

// The help asked for in a calculator is read and used while the calculator stays up: a
// click on its contents column and the keys in its page reach it, as the window system
// delivers them, while the main window behind the calculator hears no click; closed,
// the help gives the calculator back its keys.
TEST_F(AppHelpTest, TheHelpAskedForInACalculatorTakesClicksAndKeysWhileTheMainWindowWaits)
{
    StartAndSettle();
    InstallReportCommands(theApp);
    SetMessageFilter([](MSG& msg) { return theApp.PreTranslateMessage(&msg); });
    // A point on the screen on a link of a page view.
    const auto pointOfALink = [](CHTMLWnd& view) {
        CPoint point = ClientPointOfLink(view);
        if (point.x >= 0)
            view.ClientToScreen(&point);
        return point;
    };
    std::string typed;
    script.Answer([&](ModalRequest& r) {
        auto* calculator = dynamic_cast<CCalculatorDlg*>(r.window);
        EXPECT_NE(calculator, nullptr);
        if (!calculator || !ShowAndActivateForTests(*calculator))
            return IDCANCEL;
        calculator->m_amount.SetFocus();
        SimulateKeystroke(calculator->m_amount, VK_F1);
        Pump();
        CHelpDialog* center = HelpCenterIfOpen();
        EXPECT_NE(center, nullptr);
        if (!center)
            return IDCANCEL;
        EXPECT_EQ(CWnd::GetActiveWindow(), center) << "the help is not in front with the keyboard";

        // A click on the contents column.
        const std::string before = Shown();
        const CPoint link = pointOfALink(center->GetContentsView());
        EXPECT_NE(link, CPoint(-1, -1));
        SimulateWindowSystemClick(*center, link);
        Pump();
        EXPECT_NE(Shown(), before) << "the click on the help's contents did not reach it";

        // Page Down in a page longer than the window.
        center->SetWindowPos(nullptr, 0, 0, 640, 320, SWP_NOMOVE | SWP_NOZORDER);
        CHTMLWnd& page = center->GetTopicView();
        FollowPageLink("Program Help/reports.htm", nullptr);
        Pump();
        EXPECT_GT(page.GetScrollLimit(SB_VERT), 0);
        page.SetFocus();
        const int top = page.GetScrollPos(SB_VERT);
        QueueKeystrokeForWindow(*center, VK_NEXT);
        Pump();
        EXPECT_GT(page.GetScrollPos(SB_VERT), top) << "Page Down did not scroll the help";

        // The main window behind the calculator hears no click.
        CPoint onMain = Frame()->GetClientRect().CenterPoint();
        Frame()->ClientToScreen(&onMain);
        SimulateWindowSystemClick(*Frame(), onMain);
        Pump();
        EXPECT_EQ(CWnd::GetActiveWindow(), center) << "the main window took a click";

        // Closed, the help gives the calculator its keys back.
        center->SendMessage(WM_CLOSE);
        Pump();
        EXPECT_EQ(CWnd::GetActiveWindow(), calculator);
        calculator->m_amount.SetWindowText("");
        QueueTypingForWindow(*calculator, "42");
        Pump();
        typed = calculator->m_amount.GetWindowText();
        return IDCANCEL;
    });
    Frame()->SendMessage(WM_COMMAND, ID_REPORTS_LOANCALC);
    EXPECT_EQ(script.Count(), 1u);
    EXPECT_EQ(typed, "42");
    SetMessageFilter({});
}

TEST_F(AppHelpTest, PageLinksAndTheShellsDialogsReachTheHelpUntilShutDown)
{
    StartAndSettle();
    EXPECT_EQ(FollowPageLink("Program Help/passwords.htm", nullptr), kLinkPage);
    EXPECT_EQ(Shown(), "PROGRAM HELP/PASSWORDS.HTM");
    ShowProgramHelpAt("License Agreement"); // the About box's license
    EXPECT_EQ(Shown(), "PROGRAM HELP/LICENSE.HTM");

    // The Help Center goes with the main window it belongs to, and the links with the program.
    ASSERT_TRUE(Stop());
    EXPECT_EQ(HelpCenterIfOpen(), nullptr);
    EXPECT_EQ(FollowPageLink("Program Help/passwords.htm", nullptr), 0);
    // Made again without a main window, the Help Center keeps no owner of the run before.
    ShowProgramHelp();
    ASSERT_NE(HelpCenterIfOpen(), nullptr);
    EXPECT_EQ(HelpCenterIfOpen()->GetOwner(), nullptr);
    CloseHelpCenter();
}

// The forms view takes the calculator and form-instruction commands first: its menu
// entry, key and bar buttons do what they do from the interview. (Each test clicks its
// bar button first: the tip a click leaves under the pointer covers its neighbour.)
class FormsViewHelpTest : public AppHelpTest
{
protected:
    void SetUp() override
    {
        AppHelpTest::SetUp();
        StartAndSettle();
        SetShellHandlerForTests(
            [this](const std::string& kind, const std::string& target, const std::vector<std::string>&) {
                if (kind == "program")
                    started.push_back(target);
                return true;
            });
        theApp.WriteSettingString("DATA", "CALCULATOR", "/opt/calculator");
        theApp.RecreatePanes(RuntimeClass<CFormsSplitterView>());
        Pump();
        auto* splitter = dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane());
        forms = splitter ? splitter->GetFormsView() : nullptr;
        ASSERT_NE(forms, nullptr);
        ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    }
    void TearDown() override
    {
        SetShellHandlerForTests({});
        AppHelpTest::TearDown();
    }
    void ClickBarButton(UINT id)
    {
        CDIBButton* button = forms->GetToolBar().GetButton(id);
        ASSERT_NE(button, nullptr);
        SimulateClick(*button, button->GetClientRect().CenterPoint());
        Pump();
    }
    std::vector<std::string> started;
    CFormsView* forms = nullptr;
};

TEST_F(FormsViewHelpTest, TheBarMenuAndKeyStartTheCalculator)
{
    ClickBarButton(ID_TOOLS_CALCULATOR);
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(SimulateMenuCommand(*Frame(), {"Tools", "Calculator"}), MenuEntryState::Chosen);
    Pump();
    EXPECT_EQ(started.size(), 2u);
    SetKeyStateForTests(VK_CONTROL, true);
    SimulateKeystroke(*Frame(), 'J');
    SetKeyStateForTests(VK_CONTROL, false);
    EXPECT_EQ(started, std::vector<std::string>(3, "/opt/calculator"));
}

TEST_F(FormsViewHelpTest, TheBarAndF2OpenTheFormsInstructions)
{
    ClickBarButton(ID_HELP_FORMINSTRUCTIONS);
    const std::string byButton = Shown();
    EXPECT_EQ(byButton.rfind("FEDERAL INSTRUCTIONS/", 0), 0u) << byButton;
    CloseHelpCenter();
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    SimulateKeystroke(*Frame(), VK_F2);
    Pump();
    EXPECT_EQ(Shown(), byButton);
    CloseHelpCenter();
}

TEST_F(AppHelpTest, TheProgramHelpPointsOnlyToMenusAndCommandsTheProgramHas)
{
    StartAndSettle();
    const auto plain = [](std::string text) {
        text = text.substr(0, text.find('\t'));
        text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
        return MakeUpper(text);
    };
    std::set<std::string> menus;
    for (const std::string& title : MenuBarTitles(*Frame()))
        menus.insert(plain(title));
    // The right-button menu of a field (the second popup of menu 128).
    std::set<std::string> fieldCommands;
    CMenu popups;
    ASSERT_TRUE(popups.LoadMenu(128));
    CMenu* field = popups.GetSubMenu(1);
    ASSERT_NE(field, nullptr);
    for (int i = 0; i < field->GetMenuItemCount(); ++i)
        fieldCommands.insert(plain(field->GetMenuString(static_cast<UINT>(i), MF_BYPOSITION)));

    CHelpArchive archive;
    ASSERT_TRUE(archive.OpenHelpSet("PROGRAM HELP"));
    const std::regex menuNamed(R"((?:from|in|on|under) the\s+(?:<B>)?([A-Za-z]+)(?:</B>)?\s+menu)", std::regex::icase);
    const std::regex rightClick(R"(right-click the field and choose\s+<B>([^<]+)</B>)", std::regex::icase);
    int pages = 0, rightClicks = 0;
    for (const std::string& entry : archive.EntryNames()) {
        if (entry.rfind("FILE_", 0) != 0)
            continue;
        std::string text;
        ASSERT_TRUE(archive.ReadEntry(entry, text)) << entry;
        ++pages;
        for (std::sregex_iterator it(text.begin(), text.end(), menuNamed), end; it != end; ++it)
            EXPECT_TRUE(menus.count(MakeUpper((*it)[1].str()))) << entry << ": \"" << it->str() << "\"";
        for (std::sregex_iterator it(text.begin(), text.end(), rightClick), end; it != end; ++it) {
            ++rightClicks;
            EXPECT_TRUE(fieldCommands.count(MakeUpper((*it)[1].str()))) << entry << ": \"" << it->str() << "\"";
        }
    }
    EXPECT_GT(pages, 10);
    // Overriding and clearing an override are told where the user finds them.
    EXPECT_GE(rightClicks, 2);
}

// The help page of the Reports menu (the topic of the report pane, the calculators and
// the Tax Calculator 2008) tells of every entry the menu has, and an entry it sends the
// reader to on a menu ("<B>Tax Summary</B> on the <B>Tools</B> menu") is on that menu.
TEST_F(AppHelpTest, TheReportsHelpTellsOfTheMenuAsItIs)
{
    StartAndSettle();
    const auto plain = [](std::string text) {
        text = text.substr(0, text.find('\t'));
        text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
        return MakeUpper(text);
    };
    CMenu bar;
    ASSERT_TRUE(bar.LoadMenu(157));
    std::map<std::string, std::set<std::string>> menus;
    for (int i = 0; i < bar.GetMenuItemCount(); ++i) {
        CMenu* popup = bar.GetSubMenu(i);
        ASSERT_NE(popup, nullptr);
        std::set<std::string>& entries = menus[plain(bar.GetMenuString(static_cast<UINT>(i), MF_BYPOSITION))];
        for (int j = 0; j < popup->GetMenuItemCount(); ++j) {
            const std::string entry = plain(popup->GetMenuString(static_cast<UINT>(j), MF_BYPOSITION));
            if (!entry.empty())
                entries.insert(entry);
        }
    }
    ASSERT_GT(menus["REPORTS"].size(), 10u);

    CHelpArchive archive;
    ASSERT_TRUE(archive.OpenHelpSet("PROGRAM HELP"));
    std::string page;
    ASSERT_TRUE(archive.ReadEntry("FILE_REPORTS", page));
    std::string text = page;
    text = std::regex_replace(text, std::regex("<[^>]*>"), "");
    text = std::regex_replace(text, std::regex("&amp;"), "&");
    text = std::regex_replace(text, std::regex("\\s+"), " ");
    const std::string upper = MakeUpper(text);
    for (const std::string& entry : menus["REPORTS"])
        EXPECT_NE(upper.find(entry), std::string::npos) << "the page does not tell of " << entry;

    const std::regex onMenu(R"(<B>([^<]+)</B>\s+(?:on|from|in)\s+the\s+<B>([^<]+)</B>\s+menu)", std::regex::icase);
    int told = 0;
    for (std::sregex_iterator it(page.begin(), page.end(), onMenu), end; it != end; ++it, ++told) {
        const std::string menu = MakeUpper((*it)[2].str());
        ASSERT_TRUE(menus.count(menu)) << it->str();
        EXPECT_TRUE(menus[menu].count(MakeUpper((*it)[1].str()))) << it->str();
    }
    EXPECT_GE(told, 1);
}

// F1 and F2 open the topic of what the user is looking at, as the running program sees
// it: the interview's step, the form the forms view shows.
TEST_F(AppHelpTest, TheHelpKeysFollowTheStepAndTheFormOnScreen)
{
    StartAndSettle();
    const auto press = [](UINT vk) {
        ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
        SimulateKeystroke(*Frame(), vk);
        Pump();
    };
    struct StepCase
    {
        UINT command;
        const char* shown;
    };
    const StepCase steps[] = {
        {ID_QNA_STEP2, "PROGRAM HELP/STEPS.HTM#STEP2"},
        {ID_QNA_STEP3, "PROGRAM HELP/STEPS.HTM#STEP3"},
        {ID_QNA_STEP7, "PROGRAM HELP/STEPS.HTM#STEP7"},
    };
    for (const StepCase& c : steps) {
        SCOPED_TRACE(c.shown);
        Frame()->SendMessage(WM_COMMAND, c.command);
        Pump();
        ASSERT_NE(dynamic_cast<CTaxView*>(Frame()->GetUpperPane()), nullptr);
        press(VK_F1);
        EXPECT_EQ(Shown(), c.shown);
        CloseHelpCenter();
    }

    struct FormCase
    {
        const char* form;
        UINT key;
        const char* shown;
    };
    const FormCase forms[] = {
        {"USWTAXCALC", VK_F1, "PROGRAM HELP/REPORTS.HTM#TAXCALC"},
        {"USSchA", VK_F2, "FEDERAL INSTRUCTIONS/SCHA.HTM"},
    };
    CFormManager* federal = theModuleManager.GetFederal()->GetFormManager();
    for (const FormCase& c : forms) {
        SCOPED_TRACE(c.form);
        const WORD form = federal->FindForm(c.form);
        ASSERT_NE(form, 0);
        CFormCopy* copy = federal->GetCopyAt(form, 1);
        if (!copy)
            copy = federal->CreateCopy(form, TRUE, 0);
        ASSERT_NE(copy, nullptr);
        theApp.GoToForm({1, 0, form, copy->GetCopyNumber(), 0}, TRUE, 0, FALSE);
        Pump();
        ASSERT_NE(dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane()), nullptr);
        press(c.key);
        EXPECT_EQ(Shown(), c.shown);
        CloseHelpCenter();
    }
}
