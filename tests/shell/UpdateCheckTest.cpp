// The update check and the installers: the region and argument lines, the reachability
// probe, the programs fetched from the update server (the loopback server, with a
// signing key made by the test) and run only when its signed list vouches for them
// (stand-ins that record their argument vector), the save offered before an update and
// the modified mark, and the state installers found on the disk.

#include "online/UpdateCheck.h"
#include "core/ModuleManager.h"
#include "core/TaxDoc.h"
#include "core/TaxModule.h"
#include "forms/FormsSplitterView.h"
#include "online/BackgroundUpdateCheck.h"
#include "online/DownloadState.h"
#include "online/InstallDialog.h"
#include "online/NetWaitBox.h"
#include "online/OnlineCommands.h"
#include "online/ProgramManifest.h"
#include "online/StateInstaller.h"
#include "online/UpdateModulesDlg.h"
#include "platform/framework/Dialog.h"
#include "platform/system/Crypto.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Process.h"
#include "platform/system/TcpProbe.h"
#include "platform/system/Text.h"
#include "platform/testing/TestInput.h"
#include "platform/window/ListBox.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ProgressCtrl.h"
#include "shell/MainFrame.h"
#include "tests/online/OnlineTesting.h"
#include "tests/shell/AppTesting.h"
#include "tests/support/LoopbackSuite.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// What a program fetched from the update server recorded when it ran.
std::vector<std::string> Recorded(const std::string& name)
{
    return RecordedArguments(CTestUpdateServer::RunPath(name));
}

bool RecordedAnything(const std::string& name)
{
    return FileExists(CTestUpdateServer::RunPath(name) + ".args");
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

// A list's digests are 64 hexadecimal digits, read in lower case; a line whose first word
// is anything else (64 letters that are not hexadecimal, 63 digits and a "g") refuses
// the whole list.
TEST(ProgramManifest, OnlyHexadecimalDigestsAreListed)
{
    const std::string hex = "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789abcdef";
    std::vector<ManifestEntry> entries;
    std::string error;
    ASSERT_TRUE(ParseProgramManifest("# programs\n" + hex + "  Update.exe\n" + hex + " *STATE.EXE\n", entries, error))
        << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].digest, MakeLower(hex));
    EXPECT_EQ(entries[1].name, "STATE.EXE");
    for (const std::string& bad : {std::string(64, 'z') + "  Other.exe", hex.substr(0, 63) + "g  Third.exe"}) {
        EXPECT_FALSE(ParseProgramManifest(hex + "  Update.exe\n" + bad + "\n", entries, error)) << bad;
        EXPECT_TRUE(entries.empty());
        EXPECT_FALSE(error.empty());
    }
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

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Handles messages until done; false when it never was. The minute is only there so
// that a fault fails the test instead of hanging it: a loaded machine running the
// sanitizer build may take several seconds over an exchange with the test server.
bool PumpUntil(const std::function<bool()>& done)
{
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (Clock::now() > until)
            return false;
        PumpWaitingMessages();
        std::this_thread::sleep_for(milliseconds(5));
    }
    return true;
}

// A window of the program that counts its timer's ticks: it ticks only while messages
// are handled.
struct Ticker : CWnd
{
    int ticks = 0;
    void OnTimer(UINT_PTR) override { ++ticks; }
};

class UpdateCheckAppTest : public LoopbackSuite<AppTest>
{
protected:
    void SetUp() override
    {
        LoopbackSuite::SetUp();
        UseProgramFolder({});
        ForgetStartedUpdatersForTests();
        SetShellHandlerForTests({}); // the stand-ins really run
        updates.emplace(theApp, Server());
    }
    void TearDown() override
    {
        SetTcpConnectForTests({});
        LoopbackSuite::TearDown();
    }
    void Command(UINT id) { Frame()->SendMessage(WM_COMMAND, id); }
    // The paths of the update server's files the program asked for, in order.
    std::vector<std::string> Fetched() const
    {
        std::vector<std::string> paths;
        for (const auto& request : Server().Requests("https_a", "GET"))
            paths.push_back(request.path);
        return paths;
    }

    std::optional<CTestUpdateServer> updates;
};

TEST_F(UpdateCheckAppTest, TheAutomaticCheckFetchesTheCheckerAndRunsItOnlyWhenTheInternetAnswers)
{
    updates->PublishRecorder(kAutoUpdateProgram);
    updates->PublishRecorder(kUpdateProgram);
    StartAndSettle();
    InstallOnlineCommands(theApp);
    EnterText("USF1040", "State", "tx");

    SetTcpConnectForTests([](const std::string&, int, int) { return false; });
    Command(ID_ONLINE_UPDATECHECK);
    EXPECT_TRUE(Fetched().empty());
    EXPECT_FALSE(RecordedAnything(kAutoUpdateProgram));

    // The list, its signature, then only the program asked for, which runs from the
    // user's own updates folder.
    SetTcpConnectForTests([](const std::string&, int, int) { return true; });
    Command(ID_ONLINE_UPDATECHECK);
    EXPECT_EQ(Recorded(kAutoUpdateProgram), (std::vector<std::string>{"Yes,1040,CONS,0002,FED,CA"}));
    EXPECT_EQ(Fetched(), (std::vector<std::string>{"updates/Programs.manifest", "updates/Programs.manifest.sig",
                                                   "updates/2007AutoUpd.exe"}));
    EXPECT_FALSE(RecordedAnything(kUpdateProgram));
    const auto mode = std::filesystem::status(PathFolder(CTestUpdateServer::RunPath(kAutoUpdateProgram))).permissions();
    EXPECT_EQ(mode & std::filesystem::perms::all, std::filesystem::perms::owner_all);

    // Without an update key nothing is asked of the server, and nothing is said.
    Server().Reset();
    Server().SetKnobs({"updates.folder=" + updates->Folder()});
    ForgetStartedUpdatersForTests();
    theApp.WriteSettingString("Online", "UpdateKey", "");
    Command(ID_ONLINE_UPDATECHECK);
    EXPECT_TRUE(Fetched().empty());
    EXPECT_TRUE(Stop());
}

TEST_F(UpdateCheckAppTest, TheCheckAtStartUpRunsTheCheckerOnlyToReport)
{
    // The first return of a run opened, with the check on: the checker runs once, told
    // ("NO") only to report an update.
    updates->PublishRecorder(kAutoUpdateProgram);
    theApp.WriteSettingInt("DATA", "CHECKFORUPDATES", 1);
    SetTcpConnectForTests([](const std::string&, int, int) { return true; });
    StartAndSettle();
    ASSERT_TRUE(PumpUntil([] { return !CBackgroundUpdateCheck::IsRunning(); }));
    const std::vector<std::string> runs = Recorded(kAutoUpdateProgram);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].rfind("NO,1040,", 0), 0u) << runs[0];
    EXPECT_TRUE(Stop());
}

// Online > Program Updates against an update server that trickles or says nothing: the
// wait box is up while the program's windows go on painting (and take no input), and
// Cancel ends the check at once, with no message, nothing written into the updates
// folder and nothing run. Cancel is pressed once the window's timer has ticked, not after
// a time, so a slow machine only makes the test slower; each exchange would take a
// minute or more uncancelled, so a bound of seconds tells a cancel honoured at once from
// one that waits for the server, with room for the sanitizers on a loaded machine.
TEST_F(UpdateCheckAppTest, ProgramUpdatesWaitInTheBoxWhereCancelLeavesNothingWrittenOrRun)
{
    updates->PublishRecorder(kUpdateProgram);
    const size_t programSize = FileText(PathJoin(updates->Folder(), kUpdateProgram)).size();
    theApp.WriteSettingInt("DATA", "CHECKFORUPDATES", 0);
    theApp.WriteSettingString("Online", "StallTimeout", "120"); // the silent server is waited for
    StartAndSettle();
    InstallOnlineCommands(theApp);
    Doc()->SetModifiedFlag(false);
    Doc()->SetTitle("Smith");
    Ticker ticker;
    ASSERT_TRUE(ticker.CreateEx(0, nullptr, "ticker", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    ticker.SetTimer(1, 10);

    const struct
    {
        const char* what;
        std::vector<std::string> knobs;
        const char* text;
        bool bar; // the program's length is known: the bar follows it
    } cases[] = {
        {"a list that trickles", {"https_a.trickle=2"}, "Checking the Brelix update server", false},
        {"a server that never answers", {"https_a.silent=1"}, "Checking the Brelix update server", false},
        {"a program that trickles",
         {"https_a.trickle=0", "https_a.trickle=0", "https_a.trickle=2"},
         "Downloading 2007Upd.exe",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> knobs = c.knobs;
        knobs.push_back("updates.folder=" + updates->Folder());
        Server().SetKnobs(knobs);
        ForgetStartedUpdatersForTests();
        ticker.ticks = 0;
        std::optional<Clock::time_point> pressed;
        bool visible = true, frameHeld = true;
        std::string text;
        int upper = 0, position = 0;
        SetNetWaitHookForTests([&](CDialog& box) {
            visible = visible && box.IsWindowVisible();
            frameHeld = frameHeld && !Frame()->IsWindowEnabled();
            text = box.GetDlgItemText(1019);
            if (auto* bar = dynamic_cast<CProgressCtrl*>(box.GetDlgItem(1162))) {
                int lower = 0;
                bar->GetRange(lower, upper);
                position = bar->GetPos();
            }
            // The program's download is awaited until some of it has come.
            // Cancel is clicked as the user clicks it (the box takes input while the
            // window it holds does not).
            if (!pressed && (!c.bar || position > 0) && ticker.ticks > 20) {
                pressed = Clock::now();
                CWnd& cancel = *box.GetDlgItem(IDCANCEL);
                SimulateClick(cancel, cancel.GetClientRect().CenterPoint());
            }
        });
        ASSERT_EQ(SimulateMenuCommand(*Frame(), {"Online", "Program Updates", "Federal"}), MenuEntryState::Chosen);
        Pump();
        SetNetWaitHookForTests({});
        ASSERT_TRUE(pressed);
        EXPECT_LT(Clock::now() - *pressed, milliseconds(10000));
        EXPECT_TRUE(visible);
        EXPECT_TRUE(frameHeld);
        EXPECT_TRUE(Frame()->IsWindowEnabled());
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        EXPECT_GT(ticker.ticks, 20);
        if (c.bar) {
            EXPECT_EQ(upper, static_cast<int>(programSize));
            EXPECT_GT(position, 0);
            EXPECT_LT(position, upper);
        }
        EXPECT_EQ(script.Count(), 0u);
        EXPECT_FALSE(FileExists(CTestUpdateServer::RunPath(kUpdateProgram)));
        EXPECT_FALSE(RecordedAnything(kUpdateProgram));
    }
    ticker.DestroyWindow();
    EXPECT_TRUE(Stop());
}

// The list, its signature and the program share one time limit: a server that sends
// each slowly enough to pass a limit of its own is cut off when the check's is up. The
// list comes within a fifth of the limit, so that a loaded machine still has it whole in
// time; the signature alone would come within the limit too, but not after the list (the
// server's pace only ever makes them later), so the message names the signature only
// when one limit covers both.
TEST_F(UpdateCheckAppTest, OneTimeLimitCoversTheWholeCheck)
{
    updates->PublishRecorder(kUpdateProgram);
    theApp.WriteSettingInt("DATA", "CHECKFORUPDATES", 0);
    theApp.WriteSettingString("Online", "TotalTimeout", "5");
    StartAndSettle();
    Doc()->SetModifiedFlag(false);
    Doc()->SetTitle("Smith");
    // The list (124 bytes) in 0.8 seconds, its signature (129 bytes) in 4.4.
    Server().SetKnobs({"updates.folder=" + updates->Folder(), "https_a.trickle=150", "https_a.trickle=29"});
    script.Answer(IDOK);
    const auto start = Clock::now();
    CheckForProgramUpdates("FED");
    const auto took = Clock::now() - start;
    EXPECT_GE(took, milliseconds(4900));
    EXPECT_LT(took, milliseconds(15000));
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_NE(
        script.Texts()[0].find("Unable to get Programs.manifest.sig from the Brelix update server (The server did "
                               "not answer in time)"),
        std::string::npos)
        << script.Texts()[0];
    EXPECT_FALSE(FileExists(CTestUpdateServer::RunPath(kUpdateProgram)));
    EXPECT_FALSE(RecordedAnything(kUpdateProgram));
    EXPECT_TRUE(Stop());
}

// The check at start-up never holds the window: against a server that says nothing the
// program starts as quickly as without one, takes keys while the check waits, and
// closes without waiting for it; a server that is down costs no message. Against the
// silent server the check runs until its limit of two minutes: starting or closing in
// seconds shows that neither waited for it, whatever the machine's load.
TEST_F(UpdateCheckAppTest, TheCheckAtStartUpLeavesTheWindowUsable)
{
    updates->PublishRecorder(kAutoUpdateProgram);
    theApp.WriteSettingInt("DATA", "CHECKFORUPDATES", 1);
    theApp.WriteSettingString("Online", "StallTimeout", "120");
    SetTcpConnectForTests([](const std::string&, int, int) { return true; });
    Server().SetKnobs({"updates.folder=" + updates->Folder(), "https_a.silent=1"});
    const auto start = Clock::now();
    StartAndSettle();
    EXPECT_LT(Clock::now() - start, milliseconds(20000));
    ASSERT_TRUE(PumpUntil([&] { return !Server().Requests("https_a", "GET").empty(); }));
    EXPECT_TRUE(CBackgroundUpdateCheck::IsRunning());
    EXPECT_TRUE(Frame()->IsWindowEnabled());
    // Ctrl+F, typed while the check waits, shows the forms.
    SetKeyStateForTests(VK_CONTROL, true);
    SimulateKeystroke(*Frame(), 'F');
    SetKeyStateForTests(VK_CONTROL, false);
    Pump();
    EXPECT_TRUE(dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane()));
    EXPECT_TRUE(CBackgroundUpdateCheck::IsRunning());
    const auto closing = Clock::now();
    EXPECT_TRUE(Stop());
    EXPECT_LT(Clock::now() - closing, milliseconds(20000));
    EXPECT_FALSE(CBackgroundUpdateCheck::IsRunning());
    EXPECT_EQ(script.Count(), 0u);
    EXPECT_FALSE(FileExists(CTestUpdateServer::RunPath(kAutoUpdateProgram)));
    EXPECT_FALSE(RecordedAnything(kAutoUpdateProgram));

    // An update server that has no list: the check ends on its own, and says nothing.
    Server().SetKnobs({"updates.folder=" + TestPath("empty")});
    StartAndSettle();
    ASSERT_TRUE(PumpUntil([] { return !CBackgroundUpdateCheck::IsRunning(); }));
    EXPECT_EQ(script.Count(), 0u);
    EXPECT_EQ(Server().Requests("https_a", "GET").size(), 2u);
    EXPECT_FALSE(RecordedAnything(kAutoUpdateProgram));
    EXPECT_TRUE(Stop());
}

TEST_F(UpdateCheckAppTest, WhatTheSignedListDoesNotVouchForIsRefusedAndNotRun)
{
    updates->PublishRecorder(kUpdateProgram);
    const std::string listing = updates->Listing();
    const std::string digest = BytesDigest(FileText(PathJoin(updates->Folder(), kUpdateProgram)));
    const std::string key = theApp.GetSettingString("Online", "UpdateKey", "");
    StartAndSettle();
    InstallOnlineCommands(theApp);
    Doc()->SetModifiedFlag(false);
    Doc()->SetTitle("Smith");

    struct Case
    {
        const char* name;
        std::function<void()> change;
        const char* message;
    };
    const auto manifest = [&](const std::string& text) {
        ASSERT_TRUE(WriteFileAtomically(PathJoin(updates->Folder(), kProgramManifest), text));
    };
    const std::vector<Case> cases = {
        {"changed after it was signed", [&] { manifest(digest + "  " + kUpdateProgram + "\n# more\n"); },
         "is not signed by Halvornstead Software"},
        {"signed by another key", [&] { updates->WriteManifest(listing, MakeSigningSeed()); },
         "is not signed by Halvornstead Software"},
        {"a signature that is not one",
         [&] { ASSERT_TRUE(WriteFileAtomically(PathJoin(updates->Folder(), "Programs.manifest.sig"), "not hex\n")); },
         "is not signed by Halvornstead Software"},
        {"no signature", [&] { std::filesystem::remove(PathJoin(updates->Folder(), "Programs.manifest.sig")); },
         "Unable to get Programs.manifest.sig from the Brelix update server (the server answered 404)"},
        {"a program whose bytes differ",
         [&] {
             ASSERT_TRUE(WriteFileAtomically(PathJoin(updates->Folder(), kUpdateProgram), "#!/bin/sh\necho other\n"));
         },
         "2007Upd.exe from the Brelix update server is not the program its list names"},
        {"a name with a path", [&] { updates->WriteManifest(digest + "  ../" + kUpdateProgram + "\n"); },
         "is damaged (line 1 is not a checksum and a plain file name)"},
        {"a name in a folder", [&] { updates->WriteManifest(digest + "  bin/" + kUpdateProgram + "\n"); },
         "is damaged (line 1 is not a checksum and a plain file name)"},
        {"a name given twice", [&] { updates->WriteManifest(listing + digest + "  2007upd.EXE\n"); },
         "is damaged (line 3 names 2007upd.EXE again)"},
        {"not listed", [&] { updates->WriteManifest("# nothing\n"); },
         "2007Upd.exe is not among the programs of the Brelix update server"},
        {"a key that is not one", [&] { theApp.WriteSettingString("Online", "UpdateKey", (key + "00").c_str()); },
         "the update key installed with it is damaged"},
    };
    for (const Case& c : cases) {
        updates->PublishRecorder(kUpdateProgram); // the list signed anew, the program as listed
        theApp.WriteSettingString("Online", "UpdateKey", key.c_str());
        ForgetStartedUpdatersForTests();
        c.change();
        script.Answer(IDOK);
        CheckForProgramUpdates("FED");
        ASSERT_FALSE(script.Texts().empty()) << c.name;
        EXPECT_NE(script.Texts().back().find(c.message), std::string::npos) << c.name << ": " << script.Texts().back();
        EXPECT_FALSE(FileExists(CTestUpdateServer::RunPath(kUpdateProgram))) << c.name;
    }
    EXPECT_EQ(script.Count(), cases.size());
    EXPECT_FALSE(RecordedAnything(kUpdateProgram));

    // Put right, the same request runs the program.
    updates->PublishRecorder(kUpdateProgram);
    theApp.WriteSettingString("Online", "UpdateKey", key.c_str());
    ForgetStartedUpdatersForTests();
    CheckForProgramUpdates("FED");
    EXPECT_EQ(Recorded(kUpdateProgram), (std::vector<std::string>{"1040,CONS,0004,FED"}));
    EXPECT_TRUE(Stop());
}

TEST_F(UpdateCheckAppTest, TheModifiedMarkGoesOnlyWithASuccessfulSave)
{
    updates->PublishRecorder(kUpdateProgram);
    StartAndSettle();
    InstallOnlineCommands(theApp);
    EnterText("USF1040", "TPFName", "Pat");
    ASSERT_TRUE(Doc()->IsModified());
    const std::string updaterArgs = CTestUpdateServer::RunPath(kUpdateProgram) + ".args";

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

TEST_F(UpdateCheckAppTest, AnInstallationWithoutAnUpdateKeySaysItReceivesNoUpdates)
{
    updates->PublishRecorder(kUpdateProgram);
    StartAndSettle();
    InstallOnlineCommands(theApp);
    EnterText("USF1040", "TPFName", "Pat");
    theApp.WriteSettingString("Online", "UpdateKey", "");
    // Program Updates, federal or a state's: one box that says what is so, and asks
    // neither to save nor to install again, since neither would bring an update.
    for (const auto& [name, check] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"the menu's Program Updates", [&] { Command(ID_ONLINE_UPDATES); }},
             {"the federal module's", [] { CheckForProgramUpdates("FED"); }},
         }) {
        const size_t before = script.Count();
        script.Answer(IDOK);
        check();
        ASSERT_EQ(script.Count(), before + 1) << name;
        const ModalScript::Shown& shown = script.ShownModals().back();
        EXPECT_NE(shown.text.find("receives no updates"), std::string::npos) << name << ": " << shown.text;
        EXPECT_EQ(shown.text.find("re-install"), std::string::npos) << name << ": " << shown.text;
        EXPECT_EQ(shown.style & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION)) << name;
    }
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_FALSE(RecordedAnything(kUpdateProgram));
    EXPECT_TRUE(Server().Requests("https_a", "GET").empty());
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
    updates->PublishRecorder(kUpdateProgram);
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
    std::filesystem::remove(CTestUpdateServer::RunPath(kUpdateProgram) + ".args");
    script.Answer(IDOK);
    CheckForProgramUpdates("");
    EXPECT_EQ(Recorded(kUpdateProgram), (std::vector<std::string>{"1040,CONS,0004,FED"}));
    EXPECT_TRUE(Stop());
}

TEST_F(UpdateCheckAppTest, TheStateDownloaderGetsTheRegionOfTheStateChosen)
{
    updates->PublishRecorder(kStateDownloadProgram);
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
    updates->PublishRecorder(kUpdateProgram);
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

using StateInstallerTest = LoopbackSuite<>;

TEST_F(StateInstallerTest, TheScanFollowsNoLinksAndOnlyAnInstallerTheSignedListNamesRuns)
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

    // The update server's signed list names the Ohio installer (released after the
    // program) with the digest of the file the user downloaded.
    const std::string ohio = root + "/Downloads/deep/bx07OH1040.exe";
    COnlineTestSettings settings;
    CTestUpdateServer updates(settings, Server());
    updates.Publish("bx07OH1040.exe", FileText(ohio));
    SetShellHandlerForTests({});
    ModalScript script;

    // A file of another name, or the right name with other content, is refused.
    script.Answer(IDOK).Answer(IDOK);
    EXPECT_FALSE(RunStateInstaller(TestPath("elsewhere/bx07CA1040.exe")));
    MakeRecorderProgram(TestPath("elsewhere/bx07OH1040.exe"));
    ASSERT_TRUE(WriteFileAtomically(TestPath("elsewhere/bx07OH1040.exe"), "#!/bin/sh\necho other\n"));
    EXPECT_FALSE(RunStateInstaller(TestPath("elsewhere/bx07OH1040.exe")));
    EXPECT_NE(script.Texts()[1].find("is not a Brelix state install file"), std::string::npos);
    EXPECT_FALSE(FileExists(CTestUpdateServer::RunPath("bx07OH1040.exe")));

    // So is the listed one when the list's signature is not the installed key's.
    updates.WriteManifest(updates.Listing(), MakeSigningSeed());
    script.Answer(IDOK);
    EXPECT_FALSE(RunStateInstaller(ohio));
    EXPECT_NE(script.Texts()[2].find("is not signed by Halvornstead Software"), std::string::npos);
    EXPECT_FALSE(FileExists(CTestUpdateServer::RunPath("bx07OH1040.exe")));

    // With the list signed, its bytes are run from the updates folder, never where the
    // file was found.
    updates.WriteManifest(updates.Listing());
    EXPECT_TRUE(RunStateInstaller(ohio));
    EXPECT_EQ(RecordedArguments(CTestUpdateServer::RunPath("bx07OH1040.exe")), std::vector<std::string>{""});
    EXPECT_FALSE(FileExists(ohio + ".args"));
    EXPECT_EQ(script.Count(), 3u);
}

TEST_F(StateInstallerTest, EasyFindListsWhatItFindsAndInstallRunsTheChosenOne)
{
    namespace fs = std::filesystem;
    const std::string root = TestPath("disk");
    fs::create_directories(root + "/a");
    MakeRecorderProgram(root + "/a/bx07WI1040.exe");
    Places::SetProgram(TestPath("program"));
    fs::create_directories(TestPath("program"));
    // The dialogs' definitions are the build's.
    fs::create_directory_symlink(PathJoin(std::getenv("TAX_PROGRAM_DIR"), "resources"), TestPath("program/resources"));
    COnlineTestSettings settings;
    CTestUpdateServer updates(settings, Server());
    updates.Publish("bx07WI1040.exe", FileText(root + "/a/bx07WI1040.exe"));
    SetShellHandlerForTests({});
    const std::string installed = CTestUpdateServer::RunPath("bx07WI1040.exe");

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
    EXPECT_EQ(RecordedArguments(installed), std::vector<std::string>{""});

    // A double click on a found file runs it, even after Browse chose another.
    std::filesystem::remove(installed + ".args");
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
    EXPECT_EQ(RecordedArguments(installed), std::vector<std::string>{""});
}

} // namespace
