// Every item of every menu of the main frame, chosen as a person would under the
// offscreen platform: each must do something that can be seen (a dialog or message
// answered by the modal script, another page or view, a program or web page started,
// a setting or the return changed) and none may crash. Only the items greyed for want
// of a password or a recent file may do nothing.

#include "tests/shell/AppTesting.h"
#include "tests/shell/ProgramCommands.h"

#include "core/TaxDoc.h"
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
#include "ui/Messages.h"

#include <set>

namespace {

struct Item
{
    std::vector<std::string> path;
    UINT id;
};

std::string Shown(const std::string& text)
{
    std::string out;
    const std::string item = text.substr(0, text.find('\t'));
    for (size_t i = 0; i < item.size(); ++i) {
        if (item[i] != '&')
            out += item[i];
        else if (i + 1 < item.size() && item[i + 1] == '&')
            out += item[++i];
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

void Collect(CMenu& menu, std::vector<std::string> path, std::vector<Item>& items)
{
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const std::string text = Shown(menu.GetMenuString(static_cast<UINT>(i), MF_BYPOSITION));
        if (CMenu* sub = menu.GetSubMenu(i)) {
            auto inner = path;
            inner.push_back(text);
            Collect(*sub, inner, items);
        } else if (const UINT id = menu.GetMenuItemID(i); id != 0 && !text.empty()) {
            auto whole = path;
            whole.push_back(text);
            items.push_back({whole, id});
        }
    }
}

std::string Joined(const std::vector<std::string>& path)
{
    std::string out;
    for (const std::string& part : path)
        out += (out.empty() ? "" : " > ") + part;
    return out;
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
    int started = 0;
};

} // namespace

TEST_F(MenuWalkTest, EveryMenuItemDoesSomethingAndNothingCrashes)
{
    // The commands the program's main connects.
    InstallProgramCommands();
    StartAndSettle();
    SetShellHandlerForTests([this](const std::string&, const std::string&, const std::vector<std::string>&) {
        ++started;
        return true;
    });
    // Every question, dialog and file dialog is cancelled (or answered No).
    script.AnswerAllWith(IDCANCEL);
    std::vector<Item> items;
    Collect(*Frame()->GetMenu(), {}, items);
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
    // Greyed while the return has no password and the program no recent file.
    const std::set<std::string> waiting = {
        "File > Password > Change (greyed)",
        "File > Password > Delete (greyed)",
        "File > Recent File (greyed)",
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
