// Every item of every menu of the main frame, chosen as a person would under the
// offscreen platform: each must do something that can be seen (a dialog or message
// answered by the modal script, another page or view, a program or web page started,
// a setting or the return changed) and none may crash. Only the items greyed for want
// of a password or a recent file may do nothing. Then every item again, with the
// commands pages send and every toolbar button, from the interview and from the forms
// view: none may end in an error box or a pane that shows nothing.

#include "tests/shell/AppTesting.h"
#include "tests/shell/MenuItems.h"
#include "tests/shell/ProgramCommands.h"

#include "core/TaxDoc.h"
#include "core/TaxModule.h"
#include "forms/FormsSplitterView.h"
#include "forms/FormsTreeView.h"
#include "forms/FormsView.h"
#include "forms/FormsViewToolBar.h"
#include "html/HelpDialog.h"
#include "interview/TaxView.h"
#include "platform/framework/Menu.h"
#include "platform/system/File.h"
#include "platform/system/Process.h"
#include "platform/system/Registry.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "shell/MainFrame.h"
#include "shell/WindowView.h"
#include "tests/interview/TaxViewTesting.h"
#include "ui/DIBButton.h"
#include "ui/FormsToolBar.h"
#include "ui/Messages.h"

#include <map>
#include <set>

namespace {

using Item = MenuItemPath;

void Collect(CMenu& menu, std::vector<std::string> path, std::vector<Item>& items)
{
    CollectMenuItems(menu, path, items);
}

std::string Joined(const std::vector<std::string>& path)
{
    return JoinedMenuPath(path);
}

// What a person could see of the program.
struct Look
{
    size_t modals = 0;
    CWnd* upper = nullptr;
    std::string page;
    std::string settings;
    bool modified = false;
    bool toolbar = false;
    int started = 0;
    int windowViewPane = 0;
    std::string helpCenter;

    bool operator==(const Look&) const = default;
};

class MenuWalkTest : public AppTest
{
protected:
    Look Now() const
    {
        Look look;
        look.modals = script.Count();
        look.upper = Frame()->GetUpperPane();
        if (auto* view = dynamic_cast<CTaxView*>(look.upper))
            look.page = view->GetScriptName() + "_" + view->GetQuestionName();
        ReadWholeFile(Registry::StorePath(), look.settings);
        look.modified = Doc() && Doc()->IsModified();
        look.toolbar = Frame()->GetMainToolBar().IsVisible();
        look.started = started;
        if (auto* windowView = dynamic_cast<CWindowView*>(Frame()->GetLowerPane()))
            look.windowViewPane = windowView->GetVisiblePane();
        if (CHelpDialog* help = HelpCenterIfOpen())
            look.helpCenter = help->GetWindowText();
        return look;
    }
    // The program started with the commands its main connects; the programs it would
    // start are counted, every question, dialog and file dialog is cancelled (or
    // answered No). The items of its menus.
    std::vector<Item> StartWithCommands()
    {
        InstallProgramCommands();
        StartAndSettle();
        SetShellHandlerForTests([this](const std::string&, const std::string&, const std::vector<std::string>&) {
            ++started;
            return true;
        });
        script.AnswerAllWith(IDCANCEL);
        std::vector<Item> items;
        Collect(*Frame()->GetMenu(), {}, items);
        return items;
    }
    int started = 0;
};

} // namespace

TEST_F(MenuWalkTest, EveryMenuItemDoesSomethingAndNothingCrashes)
{
    const std::vector<Item> items = StartWithCommands();
    ASSERT_GT(items.size(), 80u);

    std::vector<std::string> idle;
    for (const Item& item : items) {
        // Exit and New end or replace the return: they are chosen last, below.
        if (item.id == ID_APP_EXIT || item.id == ID_FILE_NEW)
            continue;
        const Look before = Now();
        const MenuEntryState state = SimulateMenuCommand(*Frame(), item.path);
        PumpWaitingMessages();
        PumpWaitingMessages();
        ASSERT_TRUE(Frame()) << Joined(item.path);
        if (state != MenuEntryState::Chosen || Now() == before)
            idle.push_back(Joined(item.path) + (state == MenuEntryState::Disabled ? " (greyed)" : ""));
        // Back to a known place for the next item: the interview, no Help Center.
        if (!dynamic_cast<CTaxView*>(Frame()->GetUpperPane()))
            Frame()->SendMessage(WM_COMMAND, ID_RETURN_LIFEEVENTS);
        if (CHelpDialog* help = HelpCenterIfOpen())
            help->DestroyWindow();
        PumpWaitingMessages();
    }
    // Greyed while the return has no password and the program no recent file; Forward
    // while no place lies ahead (the walk goes on to a new place after Back).
    const std::set<std::string> waiting = {
        "File > Password > Change (greyed)",
        "File > Password > Delete (greyed)",
        "File > Recent File (greyed)",
        "Tools > Forward (greyed)",
    };
    EXPECT_EQ(std::set<std::string>(idle.begin(), idle.end()), waiting) << ::testing::PrintToString(idle);

    // New Return and Exit each ask first about the return's changes; Cancel keeps the
    // return open, unchanged, in the running program.
    ASSERT_TRUE(Doc());
    Doc()->SetModifiedFlag(true);
    const CTaxDoc* document = Doc();
    const std::string path = Doc()->GetPathName();
    const char* const question = "The currently opened return has been modified. \n\nDo you wish to save the changes?";
    for (const std::vector<std::string>& item :
         {std::vector<std::string>{"File", "New Return"}, std::vector<std::string>{"File", "Exit"}}) {
        SCOPED_TRACE(Joined(item));
        const size_t shown = script.Count();
        EXPECT_EQ(SimulateMenuCommand(*Frame(), item), MenuEntryState::Chosen);
        PumpWaitingMessages();
        ASSERT_TRUE(Frame());
        ASSERT_EQ(script.Count(), shown + 1);
        EXPECT_EQ(script.Texts().back(), question);
        EXPECT_EQ(Doc(), document);
        EXPECT_EQ(Doc()->GetPathName(), path);
        EXPECT_TRUE(Doc()->IsModified());
    }
    SetShellHandlerForTests({});
}

namespace {

// The items of menu (and of its submenus) whose letter is missing or taken by another
// item of the same menu, "Return > 4. State: no letter". The lists the program makes as
// it runs (the recent files, one entry per attached state, and their stand-ins) are
// left out.
bool MadeAtRunTime(UINT id)
{
    if (id == ID_FILE_MRU_FILE1 || id == ID_STATE_SELECT)
        return true;
    for (const UINT first : {ID_STATE_FILEPAPER_FIRST, ID_REPORTS_STATEPAPERINSTR_FIRST, ID_STATE_FILEEFILE_FIRST,
                             ID_REPORTS_STATEEFINSTR_FIRST, ID_ONLINE_STATEUPDATES_FIRST})
        if (id >= first && id < first + kStateCommandCount)
            return true;
    return false;
}

void LetterFaults(CMenu& menu, const std::string& path, std::vector<std::string>& faults)
{
    std::map<char, std::string> taken;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const std::string text = menu.GetMenuString(static_cast<UINT>(i), MF_BYPOSITION);
        const std::string shown = ShownMenuText(text);
        CMenu* sub = menu.GetSubMenu(i);
        const UINT id = sub ? 0 : menu.GetMenuItemID(i);
        const std::string where = path.empty() ? shown : path + " > " + shown;
        if (sub)
            LetterFaults(*sub, where, faults);
        if (shown.empty() || MadeAtRunTime(id))
            continue;
        const char letter = MenuMnemonic(text);
        if (!letter)
            faults.push_back(where + ": no letter");
        else if (const auto [at, added] = taken.emplace(letter, shown); !added)
            faults.push_back(where + ": '" + std::string(1, letter) + "' is " + at->second + "'s too");
    }
}

} // namespace

// Alt and a letter reach every item of the menus: each item marks a letter of its own
// within its menu.
TEST_F(MenuWalkTest, EveryMenuItemHasALetterOfItsOwn)
{
    StartWithCommands();
    std::vector<std::string> faults;
    LetterFaults(*Frame()->GetMenu(), "", faults);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

namespace {

// The program as a person finds it after a command: an error or warning box, or a pane
// with nothing in it, is a fault.
class CommandWalkTest : public MenuWalkTest
{
protected:
    enum class Place
    {
        Interview,
        FormsView,
    };

    void GoTo(Place place)
    {
        if (CHelpDialog* help = HelpCenterIfOpen())
            help->DestroyWindow();
        // Tools > Toolbar hides the toolbar the next commands are clicked on.
        if (!Frame()->GetMainToolBar().IsVisible())
            Frame()->SendMessage(WM_COMMAND, ID_TOOLS_TOOLBAR);
        if (place == Place::Interview)
            Frame()->SendMessage(WM_COMMAND, ID_RETURN_LIFEEVENTS);
        else
            theApp.GoToForm(FormLocator{1, 1, Federal()->GetFormManager()->FindForm("USF1040"), 1, 0}, TRUE, 0, TRUE);
        PumpWaitingMessages();
    }

    // The skinned buttons of the toolbars in view: the main toolbar, the frame's forms
    // toolbar, and the forms view's and the forms tree's own.
    std::vector<CDIBButton*> ToolbarButtons() const
    {
        std::vector<CDIBButton*> buttons;
        std::vector<CWnd*> bars = {&Frame()->GetMainToolBar(), &Frame()->GetFormsToolBar()};
        if (auto* forms = dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane())) {
            if (CFormsView* view = forms->GetFormsView())
                bars.push_back(&view->GetToolBar());
            if (CFormsTreeView* tree = forms->GetTreeView())
                bars.push_back(&tree->GetToolBar());
        }
        for (CWnd* bar : bars)
            for (CWnd* child = bar->GetTopWindow(); child; child = child->GetNextWindow())
                if (auto* button = dynamic_cast<CDIBButton*>(child); button && button->IsWindowVisible())
                    buttons.push_back(button);
        return buttons;
    }

    // What is wrong with the program now: the error or warning boxes shown since
    // shownBefore, and an upper pane that shows nothing.
    std::vector<std::string> Faults(size_t shownBefore) const
    {
        std::vector<std::string> faults;
        for (size_t i = shownBefore; i < script.Count(); ++i) {
            const ModalScript::Shown& shown = script.ShownModals()[i];
            const UINT icon = shown.style & MB_ICONMASK;
            // A build without the update key says so when asked to check for updates.
            const bool expected = shown.text.find("receives no updates") != std::string::npos;
            if ((icon == MB_ICONERROR || icon == MB_ICONEXCLAMATION) && !expected)
                faults.push_back("box \"" + shown.text + "\"");
        }
        if (!Frame()) {
            faults.push_back("the main window went");
            return faults;
        }
        CWnd* upper = Frame()->GetUpperPane();
        if (auto* forms = dynamic_cast<CFormsSplitterView*>(upper)) {
            CFormsView* view = forms->GetFormsView();
            if (!view || !view->GetFormWnd().GetCopy())
                faults.push_back("an empty forms view");
            CFormsTreeView* tree = forms->GetTreeView();
            if (!tree || tree->GetTree().GetCount() == 0)
                faults.push_back("a forms view without its tree");
        } else if (auto* interview = dynamic_cast<CTaxView*>(upper)) {
            if (interview->GetQuestionName().empty())
                faults.push_back("an interview without a page");
        } else if (!upper) {
            faults.push_back("no upper pane");
        }
        return faults;
    }
};

} // namespace

TEST_F(CommandWalkTest, NoCommandOrToolbarButtonEndsInAnErrorOrAnEmptyView)
{
    const std::vector<Item> items = StartWithCommands();
    // Shown, as a person sees it: its toolbars' buttons can be clicked.
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    std::vector<std::string> faults;
    const auto note = [&](const std::string& what, size_t shownBefore) {
        PumpWaitingMessages();
        PumpWaitingMessages();
        for (const std::string& fault : Faults(shownBefore))
            faults.push_back(what + ": " + fault);
    };
    for (const Place place : {Place::Interview, Place::FormsView}) {
        const std::string where = place == Place::Interview ? "from the interview, " : "from the forms view, ";
        for (const Item& item : items) {
            // Exit and New end or replace the return (the menu walk above chooses them).
            if (item.id == ID_APP_EXIT || item.id == ID_FILE_NEW)
                continue;
            GoTo(place);
            const size_t shown = script.Count();
            SimulateMenuCommand(*Frame(), item.path);
            note(where + Joined(item.path), shown);
            ASSERT_TRUE(Frame());
        }
        // Commands that pages send rather than a menu.
        for (const UINT id : {ID_RETURN_W4}) {
            GoTo(place);
            const size_t shown = script.Count();
            Frame()->SendMessage(WM_COMMAND, id);
            note(where + "command " + std::to_string(id), shown);
        }
        GoTo(place);
        std::vector<int> ids;
        for (CDIBButton* button : ToolbarButtons())
            ids.push_back(button->GetDlgCtrlID());
        ASSERT_GE(ids.size(), place == Place::Interview ? 9u : 15u);
        for (const int id : ids) {
            GoTo(place);
            for (CDIBButton* button : ToolbarButtons())
                if (button->GetDlgCtrlID() == id && button->IsWindowEnabled()) {
                    const size_t shown = script.Count();
                    ClickWindowAt(*button, CPoint(5, 5));
                    note(where + "toolbar button " + std::to_string(id), shown);
                    break;
                }
            ASSERT_TRUE(Frame());
        }
    }
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    SetShellHandlerForTests({});
}
