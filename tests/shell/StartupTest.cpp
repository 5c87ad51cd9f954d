// The program's life: start-up in its order, with a new return, the return named on
// the command line or the last one; the starts that fail (no modules, no keys, no
// folder to write into); printing from the command line; and shut-down in its order.

#include "tests/shell/AppTesting.h"

#include "core/CipherKeys.h"
#include "core/LogFile.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxDoc.h"
#include "forms/FormsView.h"
#include "interview/TaxEdit.h"
#include "interview/TaxView.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/framework/Dialog.h"
#include "platform/system/Clock.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Profile.h"
#include "platform/system/Registry.h"
#include "platform/system/TcpProbe.h"
#include "platform/testing/FileFaults.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/TestScreen.h"
#include "platform/window/Cursor.h"
#include "platform/window/MessageLoop.h"
#include "shell/MainFrame.h"
#include "shell/TaxDocTemplate.h"
#include "tests/support/TestEnvironment.h"
#include "ui/AppServices.h"
#include "ui/Messages.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

std::string LogText()
{
    return FileText(PathJoin(CLogFile::Folder(), "tax.log"));
}

// A saved return of the stand-in modules, made by a run of the program.
class StartupTest : public AppTest
{
protected:
    std::string SaveReturn(const std::string& name, int64_t payments)
    {
        theApp.WriteSettingString("DATA", "LAST FILE OPENED", "");
        StartAndSettle();
        EnterMoney("USF1040", "L65", payments);
        const std::string path = TestPath(name);
        script.AnswerFile(path);
        Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
        EXPECT_TRUE(Stop());
        return path;
    }
};

} // namespace

TEST_F(StartupTest, ANewReturnOpensInTheMainFrameAndTheFirstStartAsksAboutUpdates)
{
    // The automatic update check first asks whether the internet answers (it needs an
    // update key for that); here it does not, so nothing more is asked of it.
    theApp.WriteSettingString("Online", "UpdateKey", std::string(64, '0').c_str());
    int probes = 0;
    SetTcpConnectForTests([&](const std::string&, int, int) {
        ++probes;
        return false;
    });
    theApp.WriteSettingInt("DATA", "INITIALSTARTUP", 1);
    script.Answer(IDYES); // check for updates at every start
    ASSERT_TRUE(Start());
    // The splash stands while the return opens, and goes before the first question.
    EXPECT_EQ(script.Count(), 0u);
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->GetPathName(), PathJoin(Places::Data(), "Untitled"));
    EXPECT_EQ(frame->GetWindowText(), "Brelix 2007 Deluxe Edition - Untitled");
    EXPECT_TRUE(dynamic_cast<CTaxView*>(frame->GetUpperPane()));
    EXPECT_EQ(static_cast<CTaxView*>(frame->GetUpperPane())->GetQuestionName(), "Step1");
    EXPECT_FALSE(frame->IsStatusBarVisible());
    EXPECT_FALSE(frame->GetFormsToolBar().IsVisible());
    EXPECT_TRUE(frame->GetMainToolBar().IsVisible());
    EXPECT_EQ(MenuBarTitles(*frame),
              (std::vector<std::string>{"File", "Return", "Reports", "Tools", "Online", "Help"}));
    // Without the publications' folder the Help menu has no IRS Publications.
    EXPECT_EQ(SimulateMenuCommand(*frame, {"Help", "IRS Publications"}), MenuEntryState::Missing);

    // The start-up tasks: the installed state is attached (no entry of the user's, so
    // the return stays unmodified), the update question is asked once, and the first
    // check of the run starts.
    Pump();
    ASSERT_EQ(script.Texts().size(), 1u);
    EXPECT_NE(script.Texts()[0].find("automatically check for updates"), std::string::npos);
    EXPECT_TRUE(theModuleManager.FindModule("CA")->IsAttached());
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(theApp.GetSettingInt("DATA", "CHECKFORUPDATES", -1), 1);
    EXPECT_EQ(theApp.GetSettingInt("DATA", "INITIALSTARTUP", -1), 0);
    EXPECT_EQ(probes, 1);

    // What start-up wrote for the programs outside: the program folder, and the
    // release flag where the program writes.
    theApp.CompleteStartUp();
    EXPECT_EQ(GetPrivateProfileString("Brelix07", "1040_MAINDIR", "", "Brelix07.ini"), Places::Program());
    EXPECT_EQ(GetPrivateProfileString("Brelix07", "1040_FINAL", "", PathJoin(Places::Data(), kModuleIniFile)), "1");
    // The data folders hold returns, filings and logs that name the taxpayer: the owner's alone.
    for (const char* folder : {"Auto-Backup", "EFiles", "Logs", "PDF"}) {
        struct stat st
        {};
        ASSERT_EQ(::stat(PathJoin(Places::Data(), folder).c_str(), &st), 0) << folder;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << folder;
        EXPECT_EQ(st.st_mode & 07777, 0700u) << folder;
    }
    // The system report names the program's versions and the state module.
    EXPECT_NE(LogText().find("Full Logging OFF"), std::string::npos);
    // (The program here is the test, which carries no version of its own.)
    EXPECT_NE(LogText().find("Federal Version:  0.0 (S); Math:  7.0; Print:  7.0"), std::string::npos) << LogText();
    EXPECT_NE(LogText().find("California Version:  7.0.1 - Installed"), std::string::npos);
    SetTcpConnectForTests({});
}

// The menus' entries are made as each menu opens: right after start-up, before any menu
// has opened, a command's key answers, and a menu opened by the keyboard (Alt and its
// underlined letter) shows every entry, those a handler adds as it opens among them.
TEST_F(StartupTest, RightAfterStartUpTheCommandKeysAnswerAndAMenuOpenedByKeyboardIsWhole)
{
    StartAndSettle();
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    const auto page = [] {
        auto* interview = dynamic_cast<CTaxView*>(Frame()->GetUpperPane());
        return interview ? interview->GetQuestionName() : std::string();
    };
    ASSERT_EQ(page(), "Step1");
    SetKeyStateForTests(VK_CONTROL, true);
    SimulateKeystroke(*Frame(), 'L'); // Return > 2. Life Events
    SetKeyStateForTests(VK_CONTROL, false);
    Pump();
    EXPECT_EQ(page(), "Step2");

    EXPECT_EQ(
        OpenMenuByKeyboard(*Frame(), 'F'),
        (std::vector<std::string>{"New Return", "Open...", "Save", "Save As...", "Save As PDF...", "Print Center...",
                                  "Print Return", "Custom Print", "Print Blank Forms", "Backup...", "Restore Backup...",
                                  "Delete Return...", "Import >", "Password >", "Recent File", "Exit"}));
    const std::vector<std::string> returnMenu = OpenMenuByKeyboard(*Frame(), 'U');
    ASSERT_FALSE(returnMenu.empty());
    EXPECT_EQ(returnMenu.front(), "1. Basic Information");
    EXPECT_NE(std::find(returnMenu.begin(), returnMenu.end(), "4. State >"), returnMenu.end());
    // Opened again, a menu is made again from what it holds now.
    EXPECT_EQ(OpenMenuByKeyboard(*Frame(), 'U'), returnMenu);
}

// The busy cursor stands over the window while a return is read; at start-up, with the
// window not shown yet and only the splash up, there is nothing to show it over.
TEST_F(StartupTest, TheBusyCursorShowsWhileAReturnOpensInTheShownWindowNotOverTheSplash)
{
    const std::string first = SaveReturn("First.bx7", 12300);
    const std::string last = SaveReturn("Last.bx7", 45600);
    // Reads of this thread only: the start's own threads read files too.
    std::atomic<int> deepest = -1;
    const std::thread::id mainThread = std::this_thread::get_id();
    const auto note = [&] {
        if (std::this_thread::get_id() == mainThread)
            deepest = std::max(deepest.load(), WaitCursorDepth());
    };
    struct Cleared
    {
        ~Cleared() { FileFaults::Clear(); }
    } cleared;
    // The box that says the return is opening goes by itself once it is drawn.
    const auto opening = [](ModalRequest&) { return -1; };
    FileFaults::AfterEveryRead(note);
    script.Answer(opening);
    ASSERT_TRUE(Start());
    ASSERT_EQ(Doc()->GetPathName(), last);
    EXPECT_EQ(deepest, 0);

    Pump();
    deepest = -1;
    script.AnswerFile(first);
    script.Answer(opening);
    EXPECT_EQ(SimulateMenuCommand(*Frame(), {"File", "Open..."}), MenuEntryState::Chosen);
    Pump();
    ASSERT_EQ(Doc()->GetPathName(), first);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(WaitCursorDepth(), 0);
}

TEST_F(StartupTest, ShutDownSavesThePlaceAndMarksACleanClose)
{
    theApp.WriteSettingInt("DATA", "INITIALSTARTUP", 0);
    theApp.WriteSettingInt("WINCOORDS", "LPOS", 40);
    theApp.WriteSettingInt("WINCOORDS", "TPOS", 30);
    theApp.WriteSettingInt("WINCOORDS", "RPOS", 940);
    theApp.WriteSettingInt("WINCOORDS", "BPOS", 1030);
    StartAndSettle();
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->IsZoomed()); // placed before: restored at its place
    EXPECT_EQ(frame->GetWindowRect(), CRect(40, 30, 940, 1030));
    // Its default size: six inches and 230 pixels by the screen's height.
    EXPECT_EQ(frame->GetDefaultSize(), CSize(6 * 96 + 230, GetSystemMetrics(SM_CYFULLSCREEN)));
    frame->MoveWindow(CRect(50, 20, 1000, 1020));
    EXPECT_EQ(frame->GetWindowRect(), CRect(50, 20, 1000, 1020));
    theApp.WriteSettingInt("DATA", "CLOSED", 0);

    // A modified return is offered for saving; Cancel keeps the program running.
    EnterMoney("USF1040", "L65", 100);
    script.Answer(IDCANCEL);
    frame->SendMessage(WM_CLOSE);
    ASSERT_EQ(Frame(), frame);
    EXPECT_EQ(script.Texts().back(),
              "The currently opened return has been modified. \n\nDo you wish to save the changes?");

    ASSERT_TRUE(Stop(IDNO));
    EXPECT_EQ(theApp.GetSettingInt("WINCOORDS", "LPOS", 0), 50);
    EXPECT_EQ(theApp.GetSettingInt("WINCOORDS", "BPOS", 0), 1020);
    EXPECT_EQ(theApp.GetSettingInt("DATA", "MAXIMIZED", -1), 0);
    // The frame and the document went first, then the application's own end.
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_FALSE(theReturnFile.IsOpen());
    EXPECT_EQ(theReturnFile.GetEntryCount(), 0);
    EXPECT_EQ(theApp.GetSettingInt("DATA", "CLOSED", 0), 1);
    EXPECT_EQ(theModuleManager.GetModuleCount(), 0);
    EXPECT_EQ(theApp.GetLog(), nullptr);
}

TEST_F(StartupTest, AReturnNobodyTouchedHasNothingToSave)
{
    // A return saved before the state module was installed (no state attached).
    theApp.WriteSettingString("DATA", "LAST FILE OPENED", "");
    StartAndSettle();
    EnterMoney("USF1040", "L65", 100);
    theModuleManager.FindModule("CA")->SetAttached(FALSE);
    const std::string federalOnly = TestPath("FederalOnly.bx7");
    script.AnswerFile(federalOnly);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    ASSERT_TRUE(Stop());

    // A first start: the update question is answered No, the installed state attached.
    theApp.WriteSettingString("DATA", "LAST FILE OPENED", "");
    theApp.WriteSettingInt("DATA", "INITIALSTARTUP", 1);
    script.Answer(IDNO);
    StartAndSettle();
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    ASSERT_TRUE(theModuleManager.FindModule("CA")->IsAttached());
    EXPECT_FALSE(Doc()->IsModified());

    // Ctrl+N, then File > Open: neither the new return nor the one before asks to be
    // saved.
    const size_t shown = script.Count();
    SetKeyStateForTests(VK_CONTROL, true);
    SimulateKeystroke(*Frame(), 'N');
    SetKeyStateForTests(VK_CONTROL, false);
    Pump();
    EXPECT_EQ(script.Count(), shown) << script.Texts().back();
    ASSERT_EQ(Doc()->GetPathName(), CTaxDoc::UntitledPath());
    EXPECT_FALSE(Doc()->IsModified());
    script.AnswerFile(federalOnly);
    script.Answer(IDOK); // the short opening box
    EXPECT_EQ(SimulateMenuCommand(*Frame(), {"File", "Open..."}), MenuEntryState::Chosen);
    Pump();
    ASSERT_EQ(script.Count(), shown + 2);
    EXPECT_EQ(script.ShownModals()[shown].kind, ModalKind::FileOpen);

    // The opening attached the state to the saved return by itself: closing asks nothing.
    ASSERT_EQ(Doc()->GetPathName(), federalOnly);
    EXPECT_TRUE(theModuleManager.FindModule("CA")->IsAttached());
    EXPECT_FALSE(Doc()->IsModified());
    Frame()->SendMessage(WM_CLOSE);
    EXPECT_EQ(Frame(), nullptr);
    EXPECT_EQ(script.Count(), shown + 2) << script.Texts().back();
    Stop();
}

TEST_F(StartupTest, TheCommandLineOrTheLastReturnIsOpenedAndAMissingOneGivesANewReturn)
{
    const std::string smith = SaveReturn("Smith.bx7", 150000);
    const std::string jones = SaveReturn("Jones.bx7", 90000);
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        std::string lastOpened;
        std::string opened; // "" for a new return
        int64_t payments;
    };
    const Case cases[] = {
        {"the last return opened", {}, smith, smith, 150000},
        {"the return named on the command line", {jones}, smith, jones, 90000},
        {"a remembered return that is gone", {}, TestPath("Gone.bx7"), "", 0},
        {"a named return that is gone", {TestPath("Gone.bx7")}, smith, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        theApp.WriteSettingString("DATA", "LAST FILE OPENED", c.lastOpened.c_str());
        if (!c.opened.empty())
            script.Answer(IDOK); // the short opening box
        StartAndSettle(c.args);
        ASSERT_NE(Doc(), nullptr);
        EXPECT_EQ(Doc()->GetPathName(), c.opened.empty() ? CTaxDoc::UntitledPath() : c.opened);
        EXPECT_EQ(Money("USF1040", "L65"), c.payments);
        if (!c.opened.empty()) {
            EXPECT_EQ(script.ShownModals().back().resourceId, 666);
        }
        ASSERT_TRUE(Stop(IDNO));
    }
}

// A return with California data opened where the California module is missing: while
// the warning says so, the window shows only the interview's bars; the forms tree's
// strip (Open, Go to Q&A, Delete) and the forms view's status bar stood above the step
// tabs and under the page.
TEST_F(StartupTest, AWarningWhileTheReturnOpensStandsOverTheInterviewsBarsAlone)
{
    const std::string smith = SaveReturn("Smith.bx7", 150000);
    UseProgramFolder({"CACALC.so", "CA.DAT"});
    theApp.WriteSettingString("DATA", "LAST FILE OPENED", smith.c_str());
    bool warned = false;
    const auto answer = [&](ModalRequest& r) {
        if (r.text.find("California state module installed") != std::string::npos) {
            warned = true;
            EXPECT_TRUE(Frame() && Frame()->GetMainToolBar().IsWindowVisible());
            EXPECT_FALSE(Frame() && Frame()->GetFormsToolBar().IsWindowVisible()) << "the forms tree's strip";
            EXPECT_FALSE(Frame() && Frame()->IsStatusBarVisible()) << "the status bar";
        }
        return IDOK;
    };
    script.Answer(answer).Answer(answer); // the warning and the short opening box
    StartAndSettle();
    EXPECT_TRUE(warned);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_FALSE(Frame()->GetFormsToolBar().IsWindowVisible());
    EXPECT_FALSE(Frame()->IsStatusBarVisible());
    ASSERT_TRUE(Stop(IDNO));
}

// The return is open and on screen when the opening box starts: the box goes once the
// messages already waiting are handled (the opened return drawn), and waits for no timer,
// whether the last return opens at start-up or File > Open opens another.
TEST_F(StartupTest, TheOpeningBoxGoesAsSoonAsTheOpenedReturnIsDrawn)
{
    const std::string smith = SaveReturn("Smith.bx7", 150000);
    const std::string jones = SaveReturn("Jones.bx7", 90000);
    std::vector<std::string> named;
    const auto box = [&](ModalRequest& r) {
        EXPECT_EQ(r.resourceId, 666);
        named.push_back(r.window->GetDlgItemText(1142));
        PumpWaitingMessages(); // handles what is waiting, waits for nothing
        EXPECT_EQ(static_cast<CDialog*>(r.window)->GetEndCode(), 0) << "the box is still up: it waits for more";
        return -1;
    };
    theApp.WriteSettingString("DATA", "LAST FILE OPENED", smith.c_str());
    script.Answer(box);
    StartAndSettle();
    ASSERT_EQ(Doc()->GetPathName(), smith);

    script.AnswerFile(jones);
    script.Answer(box);
    EXPECT_EQ(SimulateMenuCommand(*Frame(), {"File", "Open..."}), MenuEntryState::Chosen);
    Pump();
    EXPECT_EQ(Doc()->GetPathName(), jones);
    EXPECT_EQ(Money("USF1040", "L65"), 90000);
    EXPECT_EQ(named, (std::vector<std::string>{"Please Wait. Opening Return File...\nSmith.bx7",
                                               "Please Wait. Opening Return File...\nJones.bx7"}));
    ASSERT_TRUE(Stop(IDNO));
}

// On a file system where every lock call fails (the settings files, the INI files, the
// return), the program starts without a wait and with its return open for changes, and
// says so once, in one plain message, after its main window is up.
TEST_F(StartupTest, WhereNoLockWorksTheUserIsToldOnceAfterTheMainWindowIsUp)
{
    const std::string smith = SaveReturn("Smith.bx7", 150000);
    theApp.WriteSettingString("DATA", "LAST FILE OPENED", smith.c_str());
    theReturnFile.KeepHold({});               // a new run of the program holds nothing yet
    TestClock::SetLocal(2008, 3, 1, 9, 0, 0); // a wait would show on the clock
    FileFaults::FailLocks(ENOLCK);
    const uint32_t start = GetTickCount();
    struct Told
    {
        std::string text;
        bool windowUp;
        uint32_t after;
    };
    std::vector<Told> told;
    const auto answer = [&](ModalRequest& r) {
        if (r.resourceId == 666)
            return -1; // the opening box goes by itself
        told.push_back({r.text, Frame() && Frame()->IsWindowVisible(), GetTickCount() - start});
        return IDOK;
    };
    script.Answer(answer).Answer(answer);
    StartAndSettle();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].windowUp);
    EXPECT_EQ(told[0].after, 0u) << "waited";
    EXPECT_EQ(told[0].text,
              "Brelix cannot lock your settings and the return \"" + smith +
                  "\" where they are kept, so they are used without protection against a second copy of "
                  "Brelix.\n\nIf another copy of Brelix, on this computer or another, changes them at the same "
                  "time, the changes of one copy may overwrite those of the other. Keep Brelix open in one place "
                  "at a time.");
    EXPECT_EQ(Doc()->GetPathName(), smith);
    EXPECT_FALSE(Doc()->IsReadOnlyReturn());
    FileFaults::FailLocks(0);
    ASSERT_TRUE(Stop(IDNO));
}

// A new return that was never saved is not the last file: the next start opens the
// return saved before it.
TEST_F(StartupTest, ADiscardedNewReturnLeavesTheLastSavedReturnForTheNextStart)
{
    const std::string smith = SaveReturn("Smith.bx7", 150000);
    theApp.WriteSettingString("DATA", "LAST FILE OPENED", smith.c_str());
    script.Answer(IDOK); // the short opening box
    StartAndSettle();
    ASSERT_EQ(Doc()->GetPathName(), smith);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Pump();
    ASSERT_EQ(Doc()->GetPathName(), CTaxDoc::UntitledPath());
    ASSERT_TRUE(Stop(IDNO));
    EXPECT_EQ(theApp.GetSettingString("DATA", "LAST FILE OPENED", ""), smith);

    script.Answer(IDOK);
    StartAndSettle();
    EXPECT_EQ(Doc()->GetPathName(), smith);
    EXPECT_EQ(Money("USF1040", "L65"), 150000);
    ASSERT_TRUE(Stop(IDNO));
}

// DATA/HISTORY INDEX mirrors the history index for other programs. Each write of the
// settings file waits for the disk, so neither the start nor a page pushed rewrites the
// file: the start's own write once the window is drawn, then idle time, writes the
// latest index, as does any setting changed before then, and shut-down leaves the file
// with the index it ends with.
TEST_F(StartupTest, TheHistoryMirrorReachesTheSettingsFileOnceTheWindowIsDrawnNotDuringStartUp)
{
    const auto mirrored = [] {
        const std::string text = FileText(Registry::StorePath());
        const size_t at = text.find("\"HISTORY INDEX\"=dword:");
        return at == std::string::npos ? -1 : std::stoi(text.substr(at + 22, 8), nullptr, 16);
    };
    const std::string smith = SaveReturn("Smith.bx7", 150000);
    theApp.WriteSettingString("DATA", "LAST FILE OPENED", smith.c_str());
    const std::string before = FileText(Registry::StorePath());
    ASSERT_EQ(mirrored(), 0);

    script.Answer(IDOK); // the short opening box
    ASSERT_TRUE(Start());
    EXPECT_EQ(FileText(Registry::StorePath()), before) << "the settings file was rewritten during start-up";
    const int started = theApp.GetHistoryIndex();
    ASSERT_GT(started, 0);
    EXPECT_EQ(theApp.GetSettingInt("DATA", "HISTORY INDEX", -1), started);
    theApp.OnIdle(0);
    EXPECT_EQ(FileText(Registry::StorePath()), before) << "idle time wrote before the window was drawn";
    Pump();
    theApp.CompleteStartUp();
    EXPECT_EQ(mirrored(), started);

    // A page pushed: the file waits for idle time or the next setting changed.
    const std::string shown = FileText(Registry::StorePath());
    theApp.GoToQuestion("IV_USInterview", "Step2");
    ASSERT_EQ(theApp.GetHistoryIndex(), started + 1);
    EXPECT_EQ(FileText(Registry::StorePath()), shown);
    EXPECT_EQ(theApp.GetSettingInt("DATA", "HISTORY INDEX", -1), started + 1);
    theApp.WriteSettingInt("DATA", "STATUSBAR", 0);
    EXPECT_EQ(mirrored(), started + 1);

    // Put off again, then shut-down: the index the history ends with is in the file.
    theApp.GoToQuestion("IV_USInterview", "Step3");
    ASSERT_TRUE(Stop(IDNO));
    EXPECT_EQ(mirrored(), 0);
    EXPECT_EQ(theApp.GetSettingInt("DATA", "CLOSED", 0), 1);
}

// A first start (no settings file yet) writes its settings (the defaults, the file
// types, the new return's, the answer to its question) in one replacement of the file,
// once the main window is drawn: each replacement waits for the disk twice.
TEST_F(StartupTest, AFirstStartWritesItsSettingsFileOnceWhenTheMainWindowIsUp)
{
    const std::string store = Registry::StorePath();
    std::filesystem::remove(store);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, PathFolder(store).c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    script.Answer(IDNO); // the first start's question about update checks
    ASSERT_TRUE(Start());
    EXPECT_FALSE(FileExists(store)) << "written before the main window was drawn";
    Pump();
    theApp.CompleteStartUp();
    int replaced = 0;
    alignas(inotify_event) char events[8192];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if ((event->mask & IN_MOVED_TO) && event->len && std::string(event->name) == PathFileName(store))
                ++replaced;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    EXPECT_EQ(replaced, 1);
    const std::string text = FileText(store);
    EXPECT_NE(text.find("\\shell\\open\\command]"), std::string::npos) << text;
    EXPECT_NE(text.find("\"LAST VIEW OPENED\"=\"Interview\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"CLOSED\"=dword:00000001"), std::string::npos) << text;
    EXPECT_NE(text.find("\"INITIALSTARTUP\"=dword:00000000"), std::string::npos) << text;
    EXPECT_EQ(theApp.GetSettingInt("DATA", "INITIALSTARTUP", 1), 0);
    EXPECT_TRUE(Stop(IDNO));
}

// What start-up puts off until the main window is drawn (the INI values for the
// programs outside, the settings it changed, the system report in the log) is not
// written while the start runs, and a program closed right after its start, before its
// window was drawn, still writes all of it.
TEST_F(StartupTest, WhatTheStartPutsOffIsWrittenEvenWhenTheProgramEndsBeforeItsWindowIsDrawn)
{
    const std::string store = Registry::StorePath();
    const std::string ini = ProfilePath("Brelix07.ini");
    std::filesystem::remove(store);
    std::filesystem::remove(ini);
    ASSERT_TRUE(Start());
    EXPECT_FALSE(FileExists(store));
    EXPECT_FALSE(FileExists(ini));
    EXPECT_EQ(LogText().find("Full Logging OFF"), std::string::npos) << LogText();
    ASSERT_TRUE(Stop(IDNO));

    const std::string text = FileText(store);
    EXPECT_NE(text.find("\\shell\\open\\command]"), std::string::npos) << text;
    EXPECT_NE(text.find("\"LAST VIEW OPENED\"=\"Interview\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"CLOSED\"=dword:00000001"), std::string::npos) << text;
    EXPECT_EQ(GetPrivateProfileString("Brelix07", "1040_MAINDIR", "", "Brelix07.ini"), Places::Program());
    EXPECT_EQ(GetPrivateProfileString("Brelix07", "1040_FINAL", "", PathJoin(Places::Data(), kModuleIniFile)), "1");
    EXPECT_NE(LogText().find("Full Logging OFF"), std::string::npos);
    EXPECT_NE(LogText().find("California Version:  7.0.1 - Installed"), std::string::npos) << LogText();
}

// The user's returns are offered in the user's documents folder until one was saved,
// then in the last one's folder; never in the program's or the data folder.
TEST_F(StartupTest, TheReturnDialogsStartInTheDocumentsFolderUntilAReturnIsSaved)
{
    theApp.WriteSettingString("DATA", "LAST FILE OPENED", "");
    StartAndSettle();
    const std::string papers = TestPath("papers");
    ASSERT_TRUE(CreateFolders(papers));
    std::vector<std::string> offered;
    const auto offer = [&](const std::string& answer) {
        script.Answer([&offered, answer](ModalRequest& r) {
            offered.push_back(r.initialFolder);
            r.files = {answer};
            r.fileName = answer;
            return answer.empty() ? IDCANCEL : IDOK;
        });
    };
    offer(PathJoin(papers, "Smith.bx7"));
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    ASSERT_EQ(Doc()->GetPathName(), PathJoin(papers, "Smith.bx7"));
    offer("");
    Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    offer("");
    Frame()->SendMessage(WM_COMMAND, ID_FILE_BACKUP);
    EXPECT_EQ(offered, (std::vector<std::string>{Places::Documents(), papers, Places::Documents()}));
    ASSERT_TRUE(Stop(IDNO));
}

TEST_F(StartupTest, PrintingFromTheCommandLineReachesThePrintingAndEndsTheProgram)
{
    const std::string smith = SaveReturn("Smith.bx7", 150000);
    char program[] = "brelix";
    char print[] = "/p";
    std::string file = smith;
    char* argv[] = {program, print, file.data(), nullptr};
    // The printing gets the return, opened and hidden. On a printer that cannot print
    // nothing comes out (No to the offer of help): the program ends with a failure status.
    PrinterSetup printer;
    printer.printerName = "No Such Printer";
    theApp.SelectPrinter(printer);
    std::string printing;
    script.Answer([&](ModalRequest&) {
        CDocument* doc = theApp.m_pDocTemplate ? theApp.m_pDocTemplate->GetOnlyDocument() : nullptr;
        printing = doc ? doc->GetPathName() : "";
        EXPECT_FALSE(Frame()->IsWindowVisible());
        return IDNO;
    });
    EXPECT_EQ(RunApplication(theApp, 3, argv), 1);
    // The program would end here; the test's loop goes on.
    if (IsQuitRequested())
        RunMessageLoop();
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(theModuleManager.GetModuleCount(), 0);
    EXPECT_EQ(printing, smith);
    EXPECT_EQ(script.Texts().back(),
              "Unable to load the printer driver.\n\nDo you want to open Help to troubleshoot the printer?");

    // On the program's printer (here one writing a PDF file) the return opened hidden
    // prints, and the program ends.
    const std::string pdf = TestPath("Smith.pdf");
    const size_t asked = script.Count();
    printer.printerName = pdf;
    theApp.SelectPrinter(printer);
    EXPECT_EQ(RunApplication(theApp, 3, argv), 0);
    if (IsQuitRequested())
        RunMessageLoop();
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(FileText(pdf).rfind("%PDF", 0), 0u);
    EXPECT_EQ(script.Count(), asked); // nobody was asked anything
}

// A start that cannot go on says why and ends before the message loop; what start-up
// had done until then shows its order.
TEST_F(StartupTest, FailingStartsSayWhyAndEnd)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> leaveOut;
        bool dataIsAFile;
        const char* message;
    };
    const Case cases[] = {
        {"no federal module", {"FEDCALC.so"}, false, kModulesNotLoadedMessage},
        {"no keys", {"BrelixKeys.ini"}, false, "Unable to start: the program's key file"},
        {"no folder to write into",
         {},
         true,
         "Unable to create Auto-Backup directory.\nPlease verify you have room on "
         "your drive."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseProgramFolder(c.leaveOut);
        ForgetCipherKeys();
        if (c.dataIsAFile) {
            WriteFileAtomically(TestPath("blocked"), std::string("a file"));
            Places::SetData(PathJoin(TestPath("blocked"), "data"));
        }
        // A small screen is only warned about, first.
        SetScreenSizeForTests(640, 480);
        ModalScript messages;
        messages.Answer(IDOK).Answer(IDOK);
        EXPECT_FALSE(Start());
        ASSERT_EQ(messages.Count(), 2u) << ::testing::PrintToString(messages.Texts());
        EXPECT_NE(messages.Texts()[0].find("at least 800 X 600"), std::string::npos);
        EXPECT_EQ(messages.Texts()[1].rfind(c.message, 0), 0u) << messages.Texts()[1];
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);
        EXPECT_EQ(theModuleManager.GetModuleCount(), 0);
        if (!c.dataIsAFile) {
            // The log was open and the folders made before the keys and the modules.
            EXPECT_TRUE(FileExists(PathJoin(CLogFile::Folder(), "tax.log")));
            EXPECT_TRUE(FolderExists(PathJoin(Places::Data(), "PDF")));
        }
        Places::SetData(TestPath("data"));
        SetScreenSizeForTests(0, 0);
    }
}

// Keys typed at the moment the main window shows, before the program has handled
// anything: with a new return, and with the last return, whose opening box
// ("Please Wait. Opening Return File...") is up while the keys are handled; the window
// made active as it maps, or the keys reaching it before its activation is handled.
// Every key reaches the box that has the focus on the first page.
TEST_F(StartupTest, KeysTypedAsTheMainWindowShowsReachTheFirstPage)
{
    const std::string smith = SaveReturn("Smith.bx7", 150000);
    for (const auto& [last, activeFirst] :
         {std::pair{false, true}, std::pair{true, true}, std::pair{false, false}, std::pair{true, false}}) {
        SCOPED_TRACE(last ? "the last return" : "a new return");
        SCOPED_TRACE(activeFirst ? "active as it maps" : "keys before the activation");
        theApp.WriteSettingString("DATA", "LAST FILE OPENED", last ? smith.c_str() : "");
        bool boxShown = false;
        if (last) {
            script.Answer([&](ModalRequest& r) {
                EXPECT_EQ(r.resourceId, 666);
                // Up as the user sees it, while the keys typed meanwhile are handled.
                r.window->ShowWindow(SW_SHOW);
                boxShown = true;
                PumpWaitingMessages();
                return -1;
            });
        }
        ASSERT_TRUE(Start());
        if (activeFirst) {
            QueueTypingForWindow(*Frame(), "ann");
        } else {
            QueueKeysForWindow(*Frame(), "an");
            PumpWaitingMessages();
            QueueKeysForWindow(*Frame(), "n");
            ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
        }
        Pump();
        EXPECT_EQ(boxShown, last);
        CWnd* focus = CWnd::GetFocus();
        ASSERT_NE(focus, nullptr);
        auto* interview = dynamic_cast<CTaxView*>(Frame()->GetUpperPane());
        ASSERT_NE(interview, nullptr);
        EXPECT_EQ(interview->GetQuestionName(), "Step1");
        EXPECT_NE(interview->GetPageView().GetFocusedEditor(), nullptr);
        EXPECT_EQ(focus->GetWindowText(), "ann");
        // Left, the field keeps the entry, which the return then offers to save.
        SimulateKeystroke(*focus, VK_TAB);
        Pump();
        ASSERT_TRUE(Stop(IDNO));
    }
}

// The start-up tasks' questions come up by themselves once a return is open (a first
// start's question about update checks, a state to include): while the user is typing
// into the page they wait for a pause, and the letters typed meanwhile stay in the
// field. Up at once, the question took the keys meant for the page, and a "y" typed on
// answered it.
TEST_F(StartupTest, TheStartUpQuestionWaitsForAPauseInTheTyping)
{
    StartAndSettle();
    TestClock::SetLocal(2008, 3, 1, 9, 0, 0);
    CWnd* focus = CWnd::GetFocus();
    ASSERT_NE(dynamic_cast<CTaxEdit*>(focus), nullptr);
    theApp.WriteSettingInt("DATA", "INITIALSTARTUP", 1);
    std::string typedWhenAsked = "(never asked)";
    script.Answer([&](ModalRequest& r) {
        EXPECT_NE(r.text.find("automatically check for updates"), std::string::npos) << r.text;
        EXPECT_TRUE(r.unprompted); // keys typed on as it comes up are not its
        typedWhenAsked = focus->GetWindowText();
        return IDNO;
    });
    SimulateTyping(*focus, "mary");
    Frame()->PostMessage(UWM_STARTUPTASKS); // as an opening posts them
    Pump();
    EXPECT_EQ(script.Count(), 0u) << "the question came up under the typing";
    EXPECT_EQ(theApp.GetSettingInt("DATA", "INITIALSTARTUP", -1), 1);

    // A key typed before the pause is over puts it off again; a whole pause brings it.
    TestClock::Advance(CMainFrame::kTypingPauseMs - 1);
    Pump();
    EXPECT_EQ(script.Count(), 0u);
    SimulateTyping(*focus, "n");
    TestClock::Advance(1);
    Pump();
    EXPECT_EQ(script.Count(), 0u) << "the question came up under the typing";
    TestClock::Advance(CMainFrame::kTypingPauseMs);
    Pump();
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_EQ(typedWhenAsked, "maryn");
    EXPECT_EQ(theApp.GetSettingInt("DATA", "CHECKFORUPDATES", -1), 0);
    EXPECT_EQ(theApp.GetSettingInt("DATA", "INITIALSTARTUP", -1), 0);
    EXPECT_EQ(CWnd::GetFocus(), focus);
    EXPECT_EQ(focus->GetWindowText(), "maryn");
    SimulateKeystroke(*focus, VK_TAB); // left, the field keeps the entry
    Pump();
    ASSERT_TRUE(Stop(IDNO));
}

// Keys typed as the window appears are held until the first page gives its field the
// focus; the start-up tasks, which may come before that, put their questions off while
// keys are held too.
TEST_F(StartupTest, KeysHeldAsTheWindowAppearsPutTheStartUpQuestionOff)
{
    theApp.WriteSettingInt("DATA", "INITIALSTARTUP", 1);
    ASSERT_TRUE(Start());
    QueueKeysForWindow(*Frame(), "ma");
    PumpWaitingMessages(); // the keys reach the window before it is active: held
    Frame()->PostMessage(UWM_STARTUPTASKS);
    PumpWaitingMessages();
    EXPECT_EQ(script.Count(), 0u) << "the question came up over held keys";
    EXPECT_EQ(theApp.GetSettingInt("DATA", "INITIALSTARTUP", -1), 1);
    script.AnswerAllWith(IDNO);
    ASSERT_TRUE(Stop(IDNO));
}

// Alt and a menu's letter typed as the window maps, before a control of it has the focus,
// open that menu once the first page has the focus, as they do later: held for the
// focus, they are still a menu's key, not a letter typed into the first field.
TEST_F(StartupTest, AMenuKeyTypedAsTheMainWindowShowsOpensItsMenu)
{
    const std::string smith = SaveReturn("Smith.bx7", 150000);
    for (const bool last : {false, true}) {
        SCOPED_TRACE(last ? "the last return" : "a new return");
        theApp.WriteSettingString("DATA", "LAST FILE OPENED", last ? smith.c_str() : "");
        if (last)
            script.Answer([](ModalRequest& r) {
                r.window->ShowWindow(SW_SHOW);
                PumpWaitingMessages();
                return -1;
            });
        ASSERT_TRUE(Start());
        QueueAltKeyForWindow(*Frame(), 'f');
        PumpWaitingMessages();
        ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
        Pump();
        EXPECT_EQ(OpenMenuTitle(*Frame()), "File");
        CloseOpenMenu(*Frame());
        Pump();
        CWnd* focus = CWnd::GetFocus();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->GetWindowText(), "") << "the menu's letter was typed into the first field";
        ASSERT_TRUE(Stop(IDNO));
    }
}

// A zoom level past either end in the settings file (edited by hand) starts at the
// nearest end, where the zoom button toward the other end steps at once.
TEST_F(StartupTest, AZoomLevelOutOfRangeInTheSettingsStartsAtTheNearestEnd)
{
    struct Case
    {
        int written;
        int level;
        UINT step; // the command that must change the level
    };
    for (const Case& c : {Case{7, 2, ID_FORM_ZOOMOUT}, Case{-4, 0, ID_FORM_ZOOMIN}, Case{1, 1, ID_FORM_ZOOMIN}}) {
        theApp.WriteSettingString("DATA", "LAST FILE OPENED", "");
        theApp.WriteSettingInt("DATA", "FORMZOOMLEVEL", c.written);
        StartAndSettle();
        EXPECT_EQ(theApp.m_nFormZoomLevel, c.level) << c.written;
        EXPECT_EQ(AppServices().GetFormZoomLevel(), c.level) << c.written;
        Frame()->SendMessage(WM_COMMAND, ID_VIEW_FORMSEXPLORER);
        Pump();
        Frame()->SendMessage(WM_COMMAND, ID_VIEW_FORMS);
        Pump();
        ASSERT_TRUE(Frame()->m_pCurrentFormsView);
        Frame()->m_pCurrentFormsView->SendMessage(WM_COMMAND, c.step);
        Pump();
        EXPECT_EQ(theApp.m_nFormZoomLevel, c.step == ID_FORM_ZOOMIN ? c.level + 1 : c.level - 1) << c.written;
        EXPECT_TRUE(Stop());
    }
}
