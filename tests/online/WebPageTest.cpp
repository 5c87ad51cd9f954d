// The web page opener: which addresses it opens, the browser template turned into an
// argument vector (run for real with a stand-in browser that records it), the desktop's
// browser for the other choices, and the "Specify Browser" dialog.

#include "online/WebPage.h"
#include "online/BrowserDlg.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Process.h"
#include "platform/window/MessageLoop.h"
#include "tests/online/OnlineTesting.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Follows an address from OpenWebPage either to the desktop or to the browser named in the
// settings. The fixture puts a shell handler in the desktop's place, which notes each request as a
// kind and a target, so a test can see what would have been opened. One test takes the handler
// away and runs a recording program as the browser instead. Message boxes and the browser dialog
// are answered by a ModalScript, which must hold its answer before the box comes up. The choice of
// browser is kept in the "Settings" section, where the dialog saves it and OpenWebPage finds it.
struct Opened
{
    std::string kind, target;
};

class WebPageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The handler holds on to this fixture, so it is good only while the fixture lives; the
        // next test's SetUp puts its own in its place.
        SetShellHandlerForTests(
            [this](const std::string& kind, const std::string& target, const std::vector<std::string>&) {
                opened.push_back({kind, target});
                return true;
            });
    }
    COnlineTestSettings settings;
    std::vector<Opened> opened;
};

TEST_F(WebPageTest, OnlyWebAndMailAddressesAndTheProgramsOwnFilesAreOpened)
{
    // Only the folder is made. Return.pdf is not written here, so its address is accepted for
    // where it lies.
    CreateFolders(PathJoin(Places::Data(), "PDF"));
    const std::string ownPdf = PathJoin(Places::Data(), "PDF/Return.pdf");
    const struct
    {
        std::string address;
        bool opened;
    } cases[] = {
        {"https://www.example.com/forms?id=1", true},
        {"HTTP://example.com/", true},
        {"mailto:help@example.com", true},
        {"file://" + ownPdf, true},
        {ownPdf, true},
        {"file://" + PathJoin(Places::Data(), "../../etc/passwd"), false},
        {"/etc/passwd", false},
        {"file:///bin/sh", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/file", false},
        {"smb://server/share", false},
        {"https://", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        opened.clear();
        ModalScript script;
        if (!c.opened)
            script.Answer(IDOK);
        EXPECT_EQ(OpenWebPage(c.address), c.opened);
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u);
        if (!c.opened) {
            // A refused address brings up one box saying why; at() throws if none came.
            EXPECT_NE(script.Texts().at(0).find("Only web pages"), std::string::npos);
        }
    }
    EXPECT_EQ(opened.size(), 0u);
}

TEST_F(WebPageTest, WhenNothingOpensTheAddressTheUserIsToldWhatItIs)
{
    CreateFolders(PathJoin(Places::Data(), "PDF"));
    const std::string ownPdf = PathJoin(Places::Data(), "PDF/Return.pdf");
    // Takes the place of SetUp's handler and answers false, as a desktop without a fitting program
    // would.
    SetShellHandlerForTests(
        [](const std::string&, const std::string&, const std::vector<std::string>&) { return false; });
    const struct
    {
        std::string address;
        std::string message;
    } cases[] = {
        {"https://www.example.com/support",
         "No web browser was found on this computer to open this address:\n\n"
         "https://www.example.com/support\n\nOpen it in a web browser of your choice."},
        {"mailto:help@example.com", "No e-mail program was found on this computer to write to this address:\n\n"
                                    "help@example.com\n\nWrite to it with an e-mail program of your choice."},
        {"file://" + ownPdf, "No program was found on this computer to open this file:\n\n" + ownPdf +
                                 "\n\nOpen it with a program of your choice."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        ModalScript script;
        script.Answer(IDOK);
        EXPECT_TRUE(OpenWebPage(c.address)); // handed to the desktop, which answers later
        EXPECT_EQ(script.Count(), 0u);
        // The message comes up from the queue and not inside OpenWebPage, so the script has to
        // stay alive, its answer unused, until the pump runs.
        PumpWaitingMessages();
        ASSERT_EQ(script.Count(), 1u);
        EXPECT_EQ(script.Texts()[0], c.message);
    }
}

TEST_F(WebPageTest, TheDesktopsBrowserOpensUnlessAnotherBrowserIsNamed)
{
    // Not chosen, the system's, a named browser this platform does not have, and Other
    // without a command: all the desktop's browser.
    for (const auto& [kind, other] : std::vector<std::pair<int, std::string>>{{kBrowserNotChosen, ""},
                                                                              {kBrowserSystem, "x %URL"},
                                                                              {kBrowserExplorer, ""},
                                                                              {kBrowserAol, ""},
                                                                              {kBrowserOther, ""},
                                                                              {kBrowserOther, "   "}}) {
        // The "x %URL" stored with the system's browser shows that a command is used only when
        // Other is chosen, and the row of three spaces that a blank command counts as none.
        settings.WriteSettingInt("Settings", "Browser", kind);
        settings.WriteSettingString("Settings", "BrowserOther", other.c_str());
        opened.clear();
        EXPECT_TRUE(OpenWebPage("https://example.com/a"));
        ASSERT_EQ(opened.size(), 1u) << kind;
        EXPECT_EQ(opened[0].kind, "url");
        EXPECT_EQ(opened[0].target, "https://example.com/a");
    }
    EXPECT_EQ(settings.GetSettingInt("Settings", "Browser", -1), kBrowserOther); // never changed by opening
}

TEST(BrowserCommand, TheTemplateIsSplitBeforeTheAddressGoesIn)
{
    // Spaces, a semicolon, $( ), backquotes, quotes and a backslash would mean something to a
    // shell or to a splitter. Put in after the split, the address stays a single argument with its
    // characters unchanged.
    const std::string hostile = "https://e.com/a b;rm -rf ~ $(id) `id` 'q' \\x";
    // Quotes in the template group words and are dropped. %URL is replaced wherever it stands,
    // also twice or inside an argument; a template without it passes no address. An empty program
    // name gives an empty vector even though an argument follows it.
    const struct
    {
        std::string templateText;
        std::vector<std::string> args;
    } cases[] = {
        {"/usr/bin/browser %URL", {"/usr/bin/browser", hostile}},
        {"\"/opt/My Browser/run\" --new-window %URL", {"/opt/My Browser/run", "--new-window", hostile}},
        {"browser --url=%URL --again=%URL", {"browser", "--url=" + hostile, "--again=" + hostile}},
        {"browser", {"browser"}},
        {"", {}},
        {"\"\" %URL", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrowserCommand(c.templateText, "%URL", hostile), c.args) << c.templateText;
}

TEST(WebPageBrowser, TheNamedBrowserIsStartedWithTheAddressAsOneArgument)
{
    COnlineTestSettings settings;
    SetShellHandlerForTests({}); // the stand-in browser really runs
    // The space in the name is why the template below puts the path in quotes.
    const std::string browser = TestPath("my browser");
    MakeRecorderProgram(browser);
    settings.WriteSettingInt("Settings", "Browser", kBrowserOther);
    settings.WriteSettingString("Settings", "BrowserOther", ("\"" + browser + "\" -nohome %URL").c_str());

    EXPECT_TRUE(OpenWebPage("https://example.com/search?q=a b&x=\"y\";touch /tmp/owned"));
    // The double quotes in the address arrive as %22, the spaces as they are. The text after the
    // semicolon stays part of the one argument and is not run as a command.
    EXPECT_EQ(RecordedArguments(browser),
              (std::vector<std::string>{"-nohome", "https://example.com/search?q=a b&x=%22y%22;touch /tmp/owned"}));
}

TEST_F(WebPageTest, TheDialogOffersOnlyWhatIsFoundAndSavesTheChoice)
{
    settings.WriteSettingInt("Settings", "Browser", kBrowserNotChosen);
    ModalScript script;
    script.Answer([](ModalRequest& request) {
        auto* dialog = request.window;
        // A browser not yet chosen is shown as the system default.
        EXPECT_EQ(dialog->GetCheckedRadioButton(CBrowserDlg::kSystemDefault, CBrowserDlg::kOther),
                  CBrowserDlg::kSystemDefault);
        // None of the three named browsers is found here, so their buttons are disabled.
        for (int id : {CBrowserDlg::kExplorer, CBrowserDlg::kNavigator, CBrowserDlg::kAol})
            EXPECT_FALSE(dialog->GetDlgItem(id)->IsWindowEnabled()) << id;
        EXPECT_FALSE(dialog->GetDlgItem(CBrowserDlg::kOtherCommand)->IsWindowEnabled());
        // Other enables the command and Browse.
        dialog->CheckRadioButton(CBrowserDlg::kSystemDefault, CBrowserDlg::kOther, CBrowserDlg::kOther);
        // CheckRadioButton only moves the mark. The dialog enables its controls on the command a
        // real click would send, so that has to be sent as well.
        dialog->SendMessage(WM_COMMAND, CBrowserDlg::kOther);
        EXPECT_TRUE(dialog->GetDlgItem(CBrowserDlg::kBrowse)->IsWindowEnabled());
        dialog->SetDlgItemText(CBrowserDlg::kOtherCommand, "/usr/bin/browser %URL");
        return IDOK;
    });
    RunBrowserDialog();
    // Returning IDOK from the script is what saves both values.
    EXPECT_EQ(settings.GetSettingInt("Settings", "Browser", 0), kBrowserOther);
    EXPECT_EQ(settings.GetSettingString("Settings", "BrowserOther", ""), "/usr/bin/browser %URL");

    // Cancel keeps what was saved.
    script.Answer(IDCANCEL);
    RunBrowserDialog();
    EXPECT_EQ(settings.GetSettingInt("Settings", "Browser", 0), kBrowserOther);
}

} // namespace
