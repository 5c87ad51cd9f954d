// The update check and the installers: the region and argument lines, the reachability
// probe, the programs run only when the manifest installed with the program vouches for
// them (stand-ins that record their argument vector), the save offered before an update
// and the modified mark, and the state installers found on the disk.

#include "online/UpdateCheck.h"
#include "core/ModuleManager.h"
#include "core/TaxDoc.h"
#include "core/TaxModule.h"
#include "online/DownloadState.h"
#include "online/InstallDialog.h"
#include "online/OnlineCommands.h"
#include "online/ProgramManifest.h"
#include "online/StateInstaller.h"
#include "online/UpdateModulesDlg.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Process.h"
#include "platform/system/TcpProbe.h"
#include "platform/system/Text.h"
#include "platform/testing/TestInput.h"
#include "platform/window/ListBox.h"
#include "shell/MainFrame.h"
#include "shell/Messages.h"
#include "tests/online/OnlineTesting.h"
#include "tests/shell/AppTesting.h"
#include "tests/support/TestEnvironment.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Stand-ins for programs beside the program, listed in its manifest.
void InstallStandIns(const std::vector<std::string>& names)
{
    std::string manifest = "# programs started by Brelix\n";
    for (const auto& name : names) {
        const std::string path = PathJoin(Places::Program(), name);
        std::filesystem::remove(path);
        MakeRecorderProgram(path);
        manifest += FileDigest(path) + "  " + name + "\n";
    }
    ASSERT_TRUE(WriteFileAtomically(PathJoin(Places::Program(), kProgramManifest), manifest));
}

std::vector<std::string> Recorded(const std::string& name)
{
    return RecordedArguments(PathJoin(Places::Program(), name));
}

TEST(UpdateCheck, RegionsOfTheStates)
{
    const std::pair<const char*, const char*> cases[] = {
        {"CA", "0001"}, {"nm", "0001"}, {"tx", "0002"}, {"ND", "0002"}, {"OH", "0003"},  {" sc ", "0003"},
        {"NY", "0004"}, {"PR", "0004"}, {"", "0004"},   {"A", "0004"},  {"AHI", "0004"}, {"I ", "0004"},
    };
    for (const auto& [state, region] : cases)
        EXPECT_EQ(RegionCode(state), region) << state;
}

// A manifest line gives a digest only when its first word is 64 hexadecimal digits;
// the digest comes in lower case, and a line with anything else there lists nothing.
TEST(ProgramManifest, OnlyHexadecimalDigestsAreListed)
{
    const std::string hex = "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789abcdef";
    const std::string manifest = "# programs\n" + hex + "  Update.exe\n" + std::string(64, 'z') + "  Other.exe\n" +
                                 hex.substr(0, 63) + "g\tThird.exe\n" + hex + "\tSTATE.EXE\n";
    EXPECT_EQ(ManifestDigestIn(manifest, "update.EXE"), MakeLower(hex));
    EXPECT_EQ(ManifestDigestIn(manifest, "State.exe"), MakeLower(hex));
    for (const char* unlisted : {"Other.exe", "Third.exe", "Missing.exe", ""})
        EXPECT_EQ(ManifestDigestIn(manifest, unlisted), "") << unlisted;
}

TEST(UpdateCheck, TheProbeConnectsWithinThreeSeconds)
{
    COnlineTestSettings settings;
    // A listener on the loopback answers; the same port closed does not.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string probe = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    settings.WriteSettingString("Online", "ProbeAddress", probe.c_str());
    EXPECT_TRUE(IsInternetReachable());
    ::close(listener);
    EXPECT_FALSE(IsInternetReachable());
    settings.WriteSettingString("Online", "ProbeAddress", "no-such-host.invalid:80");
    EXPECT_FALSE(IsInternetReachable());

    // The wait is bounded: what the connection is given (a black hole cannot be made on
    // the loopback, so the seam stands in for it).
    std::vector<int> timeouts;
    SetTcpConnectForTests([&](const std::string& host, int port, int timeoutMs) {
        EXPECT_EQ(host, "update.example");
        EXPECT_EQ(port, 8080);
        timeouts.push_back(timeoutMs);
        return false;
    });
    settings.WriteSettingString("Online", "ProbeAddress", "update.example:8080");
    EXPECT_FALSE(IsInternetReachable());
    SetTcpConnectForTests({});
    EXPECT_EQ(timeouts, std::vector<int>{3000});
}

class UpdateCheckAppTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        UseProgramFolder({});
        ForgetStartedUpdatersForTests();
        SetShellHandlerForTests({}); // the stand-ins really run
    }
    void TearDown() override
    {
        SetTcpConnectForTests({});
        AppTest::TearDown();
    }
    void Command(UINT id) { Frame()->SendMessage(WM_COMMAND, id); }
};

TEST_F(UpdateCheckAppTest, TheAutomaticCheckRunsTheCheckerOnlyWhenTheInternetAnswers)
{
    InstallStandIns({kAutoUpdateProgram});
    StartAndSettle();
    InstallOnlineCommands(theApp);
    EnterText("USF1040", "State", "tx");

    SetTcpConnectForTests([](const std::string&, int, int) { return false; });
    Command(ID_ONLINE_UPDATECHECK);
    EXPECT_FALSE(FileExists(PathJoin(Places::Program(), std::string(kAutoUpdateProgram) + ".args")));

    SetTcpConnectForTests([](const std::string&, int, int) { return true; });
    Command(ID_ONLINE_UPDATECHECK);
    EXPECT_EQ(Recorded(kAutoUpdateProgram), (std::vector<std::string>{"Yes,1040,CONS,0002,FED,CA"}));
    EXPECT_TRUE(Stop());
}

TEST_F(UpdateCheckAppTest, AChangedProgramIsRefusedAndNotRun)
{
    InstallStandIns({kUpdateProgram, kAutoUpdateProgram});
    // The updater is changed after it was installed.
    const std::string updater = PathJoin(Places::Program(), kUpdateProgram);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(updater, bytes));
    ASSERT_TRUE(WriteFileAtomically(updater, bytes + "echo changed\n"));
    std::filesystem::permissions(updater, std::filesystem::perms::owner_all);
    StartAndSettle();
    InstallOnlineCommands(theApp);
    Doc()->SetModifiedFlag(false);
    Doc()->SetTitle("Smith");

    script.Answer(IDOK);
    Command(ID_ONLINE_UPDATES);
    ASSERT_EQ(script.Texts().size(), 1u);
    EXPECT_NE(script.Texts()[0].find("is not the one installed with Brelix"), std::string::npos);
    EXPECT_FALSE(FileExists(updater + ".args"));

    // A program the manifest does not list is refused the same way.
    ASSERT_TRUE(WriteFileAtomically(PathJoin(Places::Program(), kProgramManifest), "# nothing\n"));
    SetTcpConnectForTests([](const std::string&, int, int) { return true; });
    script.Answer(IDOK);
    Command(ID_ONLINE_UPDATECHECK);
    EXPECT_NE(script.Texts().back().find("is not the one installed with Brelix"), std::string::npos);
    EXPECT_FALSE(FileExists(PathJoin(Places::Program(), std::string(kAutoUpdateProgram) + ".args")));
    EXPECT_TRUE(Stop());
}

TEST_F(UpdateCheckAppTest, TheModifiedMarkGoesOnlyWithASuccessfulSave)
{
    InstallStandIns({kUpdateProgram});
    StartAndSettle();
    InstallOnlineCommands(theApp);
    EnterText("USF1040", "TPFName", "Pat");
    ASSERT_TRUE(Doc()->IsModified());
    const std::string updaterArgs = PathJoin(Places::Program(), std::string(kUpdateProgram) + ".args");

    // No: the changes stay to be saved; the updater runs.
    script.Answer(IDNO);
    Command(ID_ONLINE_UPDATES);
    EXPECT_NE(script.Texts().back().find("Do you want to save your current changes?"), std::string::npos);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Recorded(kUpdateProgram), (std::vector<std::string>{"1040,CONS,0004,FED"}));

    // Yes, then the name is not given: still modified.
    ForgetStartedUpdatersForTests();
    std::filesystem::remove(updaterArgs);
    script.Answer(IDYES).Answer(IDCANCEL);
    Command(ID_ONLINE_UPDATES);
    EXPECT_TRUE(Doc()->IsModified());

    // Yes and saved: the save cleared it.
    ForgetStartedUpdatersForTests();
    script.Answer(IDYES).AnswerFile(TestPath("Smith.bx7"));
    Command(ID_ONLINE_UPDATES);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(FileExists(TestPath("Smith.bx7")));

    // A saved return is not asked about; a second request while the updater runs
    // starts no other.
    const size_t asked = script.Count();
    Command(ID_ONLINE_UPDATES);
    EXPECT_EQ(script.Count(), asked);
    EXPECT_TRUE(Stop());
}

// A double click on a list's row, as the user gives it.
void DoubleClickRow(CListBox& list, int row)
{
    CRect item;
    ASSERT_NE(list.GetItemRect(row, &item), LB_ERR);
    SimulateMouse(list, WM_LBUTTONDOWN, item.CenterPoint());
    SimulateMouse(list, WM_LBUTTONUP, item.CenterPoint());
    SimulateMouse(list, WM_LBUTTONDBLCLK, item.CenterPoint());
    SimulateMouse(list, WM_LBUTTONUP, item.CenterPoint());
}

TEST_F(UpdateCheckAppTest, WithAStateAttachedTheModuleIsChosenByButtonOrDoubleClick)
{
    InstallStandIns({kUpdateProgram});
    StartAndSettle();
    InstallOnlineCommands(theApp);
    theModuleManager.FindModule("CA")->SetAttached(TRUE);
    Doc()->SetModifiedFlag(false);
    Doc()->SetTitle("Smith");

    // Nothing chosen is refused and the dialog stays; a double click on California
    // then checks that module.
    script.Answer([](ModalRequest& request) {
        EXPECT_EQ(request.title, "Update Modules");
        auto* dialog = static_cast<CUpdateModulesDlg*>(request.window);
        EXPECT_EQ(dialog->m_list.GetCount(), 2);
        EXPECT_EQ(dialog->m_list.GetCurSel(), 0);
        dialog->m_list.SetCurSel(-1);
        return IDOK;
    });
    script.Answer(IDOK); // the refusal
    script.Answer([](ModalRequest& request) {
        auto* dialog = static_cast<CUpdateModulesDlg*>(request.window);
        DoubleClickRow(dialog->m_list, 1);
        return IDCANCEL; // not pressed: the double click ended the dialog
    });
    CheckForProgramUpdates("");
    ASSERT_EQ(script.Count(), 3u);
    EXPECT_EQ(script.Texts()[1], "If checking for Brelix updates, you must select a module from the list provided.");
    EXPECT_EQ(Recorded(kUpdateProgram), (std::vector<std::string>{"1040,CONS,0004,CA"}));

    // Check for Updates takes the first row, Federal.
    ForgetStartedUpdatersForTests();
    std::filesystem::remove(PathJoin(Places::Program(), std::string(kUpdateProgram) + ".args"));
    script.Answer(IDOK);
    CheckForProgramUpdates("");
    EXPECT_EQ(Recorded(kUpdateProgram), (std::vector<std::string>{"1040,CONS,0004,FED"}));
    EXPECT_TRUE(Stop());
}

TEST_F(UpdateCheckAppTest, TheStateDownloaderGetsTheRegionOfTheStateChosen)
{
    InstallStandIns({kStateDownloadProgram});
    StartAndSettle();
    InstallOnlineCommands(theApp);
    script.Answer([](ModalRequest& request) {
        auto* dialog = static_cast<CDownloadState*>(request.window);
        // Nothing chosen is refused.
        dialog->SendMessage(WM_COMMAND, CDownloadState::kAutoInstall);
        // The separator lines lie on the tile: blue with white below, at a third of the
        // height less 18 pixels and at two thirds less 65.
        const WindowImage image = CaptureWindow(*dialog);
        CPoint client(0, 0);
        dialog->ClientToScreen(&client);
        const CRect frame = dialog->GetWindowRect();
        const CPoint offset(client.x - frame.left, client.y - frame.top);
        const int height = dialog->GetClientRect().Height();
        for (const int y : {CDownloadState::FirstSeparatorY(height), CDownloadState::SecondSeparatorY(height)}) {
            EXPECT_EQ(image.Pixel(offset.x + 200, offset.y + y), 0xAF5A07u) << y;
            EXPECT_EQ(image.Pixel(offset.x + 200, offset.y + y + 1), 0xFFFFFFu) << y;
            EXPECT_NE(image.Pixel(offset.x + 200, offset.y + y + 2), 0xFFFFFFu) << y;
            EXPECT_NE(image.Pixel(offset.x + 10, offset.y + y), 0xAF5A07u) << "the lines start 20 pixels in";
        }

        // Ohio, with a click on the skinned button (it answers only the mouse over it).
        dialog->m_states.SelectString(-1, "Ohio");
        dialog->ShowWindow(SW_SHOW);
        const CRect button = dialog->m_autoButton.GetClientRect();
        SimulateClick(dialog->m_autoButton, button.CenterPoint());
        return IDCANCEL; // the skinned Close
    });
    script.Answer(IDOK); // the refusal
    Command(ID_STATE_INSTALL);
    EXPECT_EQ(script.Texts().at(1), "If using the Auto Install Method, you must select a State To Install.");
    EXPECT_EQ(Recorded(kStateDownloadProgram), (std::vector<std::string>{"1040,CONS,0003,OH"}));
    EXPECT_TRUE(Stop());
}

TEST_F(UpdateCheckAppTest, TheDiscInstallationsReminderShowsOnceAndChecksWhenAsked)
{
    InstallStandIns({kUpdateProgram});
    InstallOnlineCommands(theApp);
    theApp.WriteSettingInt("DATA", "DW_ISCDVERSION", 1);
    script.Answer([](ModalRequest& request) {
        EXPECT_EQ(request.title, "Brelix Update");
        KeepPicture(CaptureWindow(*request.window), "online-update-reminder.png");
        return static_cast<int>(ID_UPDATE_REMINDER_CHECKNOW);
    });
    script.Answer(IDNO); // the new return is not saved first
    StartAndSettle();
    EXPECT_EQ(Recorded(kUpdateProgram), (std::vector<std::string>{"1040,CONS,0004,FED"}));
    EXPECT_EQ(theApp.GetSettingInt("DATA", "DW_ISCDVERSION", 1), 0);
    EXPECT_TRUE(Stop());
}

TEST(StateInstaller, InstallerNames)
{
    for (const char* name : {"bx07OH1040.exe", "bx07oh1040.EXE", "BX07DC1040.exe", "bx07WI1040.exe"})
        EXPECT_TRUE(IsStateInstallerName(name)) << name;
    for (const char* name : {"bx07OH2006.exe", "bx07XX1040.exe", "bx07TX1040.exe", "bx07OH1040.exe.sh",
                             "xbx07OH1040.exe", "bx07OH1040exe", ""})
        EXPECT_FALSE(IsStateInstallerName(name)) << name;
}

TEST(StateInstaller, TheScanFollowsNoLinksAndOnlyAManifestInstallerRuns)
{
    namespace fs = std::filesystem;
    const std::string root = TestPath("disk");
    fs::create_directories(root + "/Downloads/deep");
    fs::create_directories(TestPath("elsewhere"));
    MakeRecorderProgram(root + "/Downloads/deep/bx07OH1040.exe");
    MakeRecorderProgram(root + "/bx07OH2006.exe");
    MakeRecorderProgram(TestPath("elsewhere/bx07CA1040.exe"));
    fs::create_directory_symlink(TestPath("elsewhere"), root + "/link-to-folder");
    fs::create_symlink(TestPath("elsewhere/bx07CA1040.exe"), root + "/bx07CA1040.exe");

    std::vector<std::string> found;
    ScanForInstallers(
        root, [&](const std::string& path) { found.push_back(path); }, [](const std::string&) { return true; });
    EXPECT_EQ(found, std::vector<std::string>{root + "/Downloads/deep/bx07OH1040.exe"});

    // A stop from the progress ends the scan.
    found.clear();
    ScanForInstallers(
        root, [&](const std::string& path) { found.push_back(path); }, [](const std::string&) { return false; });
    EXPECT_TRUE(found.empty());

    // The program folder is the test's own, with the manifest naming the Ohio installer.
    Places::SetProgram(TestPath("program"));
    fs::create_directories(TestPath("program"));
    const std::string ohio = found.empty() ? root + "/Downloads/deep/bx07OH1040.exe" : found[0];
    ASSERT_TRUE(
        WriteFileAtomically(PathJoin(Places::Program(), kProgramManifest), FileDigest(ohio) + "  bx07OH1040.exe\n"));
    SetShellHandlerForTests({});
    ModalScript script;

    // A file of another name, or the right name with other content, is refused.
    script.Answer(IDOK).Answer(IDOK);
    EXPECT_FALSE(RunStateInstaller(TestPath("elsewhere/bx07CA1040.exe")));
    MakeRecorderProgram(TestPath("elsewhere/bx07OH1040.exe"));
    ASSERT_TRUE(WriteFileAtomically(TestPath("elsewhere/bx07OH1040.exe"), "#!/bin/sh\necho other\n"));
    EXPECT_FALSE(RunStateInstaller(TestPath("elsewhere/bx07OH1040.exe")));
    EXPECT_NE(script.Texts()[1].find("is not a Brelix state install file"), std::string::npos);
    EXPECT_FALSE(FileExists(PathJoin(Places::Program(), "bx07OH1040.exe")));

    // The listed one is copied into the program folder and run from there.
    EXPECT_TRUE(RunStateInstaller(ohio));
    EXPECT_EQ(RecordedArguments(PathJoin(Places::Program(), "bx07OH1040.exe")), std::vector<std::string>{""});
    EXPECT_FALSE(FileExists(ohio + ".args"));
}

TEST(StateInstaller, EasyFindListsWhatItFindsAndInstallRunsTheChosenOne)
{
    namespace fs = std::filesystem;
    const std::string root = TestPath("disk");
    fs::create_directories(root + "/a");
    MakeRecorderProgram(root + "/a/bx07WI1040.exe");
    Places::SetProgram(TestPath("program"));
    fs::create_directories(TestPath("program"));
    // The dialogs' definitions are the build's.
    fs::create_directory_symlink(PathJoin(std::getenv("TAX_PROGRAM_DIR"), "resources"), TestPath("program/resources"));
    ASSERT_TRUE(WriteFileAtomically(PathJoin(Places::Program(), kProgramManifest),
                                    FileDigest(root + "/a/bx07WI1040.exe") + "  bx07WI1040.exe\n"));
    SetShellHandlerForTests({});

    ModalScript script;
    script.Answer([&](ModalRequest& request) {
        auto* dialog = static_cast<CInstallDialog*>(request.window);
        dialog->m_roots = {root};
        dialog->SendMessage(WM_COMMAND, IDOK); // nothing chosen yet: refused
        dialog->SendMessage(WM_COMMAND, CInstallDialog::kEasyFind);
        EXPECT_EQ(dialog->m_found.GetCount(), 1);
        EXPECT_EQ(dialog->GetDlgItemText(CInstallDialog::kEasyFind), "&Find");
        dialog->m_found.SetCurSel(0);
        return IDOK;
    });
    script.Answer(IDOK); // the refusal of no file
    CInstallDialog install;
    EXPECT_EQ(install.DoModal(), IDOK);
    ASSERT_EQ(script.Count(), 2u);
    EXPECT_NE(script.Texts()[1].find("An install file has not been specified."), std::string::npos);
    EXPECT_EQ(RecordedArguments(PathJoin(Places::Program(), "bx07WI1040.exe")), std::vector<std::string>{""});

    // A double click on a found file runs it, even after Browse chose another.
    std::filesystem::remove(PathJoin(Places::Program(), "bx07WI1040.exe.args"));
    MakeRecorderProgram(TestPath("elsewhere.exe"));
    script.Answer([&](ModalRequest& request) {
        auto* dialog = static_cast<CInstallDialog*>(request.window);
        dialog->m_roots = {root};
        dialog->SendMessage(WM_COMMAND, CInstallDialog::kEasyFind);
        dialog->SendMessage(WM_COMMAND, CInstallDialog::kBrowse);
        EXPECT_EQ(dialog->GetDlgItemText(CInstallDialog::kFile), TestPath("elsewhere.exe"));
        DoubleClickRow(dialog->m_found, 0);
        return IDCANCEL; // not pressed: the double click ended the dialog
    });
    script.AnswerFile(TestPath("elsewhere.exe"));
    CInstallDialog again;
    EXPECT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(RecordedArguments(PathJoin(Places::Program(), "bx07WI1040.exe")), std::vector<std::string>{""});
}

} // namespace
