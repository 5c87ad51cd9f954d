// The document in the running program: a new return, an entry, Save, close and open
// again; the name Save As proposes and the names it refuses; a disk that fills during
// a save; and opens that fail after the file was read, which keep the return the
// program had.

#include "tests/shell/AppTesting.h"

#include "core/DataFile.h"
#include "core/ModuleManager.h"
#include "core/ReturnBackups.h"
#include "core/ReturnDataFile.h"
#include "core/ReturnPassword.h"
#include "core/TaxDoc.h"
#include "core/TaxModule.h"
#include "platform/system/Clock.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Registry.h"
#include "platform/testing/FileFaults.h"
#include "shell/MainFrame.h"
#include "shell/MainStatusBar.h"
#include "tests/platform/ChildProcess.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kPasswordDialog = 598;

class TaxDocTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StartAndSettle();
    }

    // Saves the open return under path through the Save As dialog.
    void SaveAs(const std::string& path)
    {
        script.AnswerFile(path);
        Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    }
    void Save() { Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE); }

    // A return file holding the entries given (the container's own bytes, enciphered).
    static std::string WriteReturn(const std::string& name,
                                   const std::vector<std::pair<std::string, std::string>>& entries)
    {
        CReturnDataFile file;
        for (const auto& [entry, bytes] : entries)
            file.AddEntry(entry, bytes);
        std::string fileBytes;
        EXPECT_TRUE(CReturnDataFile::EncodeImage(file.BuildImage(), fileBytes));
        const std::string path = TestPath(name);
        EXPECT_TRUE(WriteFileAtomically(path, fileBytes));
        return path;
    }

    // Opens a return through File > Open; the questions that follow get the answers.
    void Open(const std::string& path, const std::vector<std::function<int(ModalRequest&)>>& answers = {})
    {
        script.AnswerFile(path);
        for (const auto& answer : answers)
            script.Answer(answer);
        Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        Pump();
    }
};

auto TypePassword(const std::string& password, int result = IDOK)
{
    return [password, result](ModalRequest& r) {
        EXPECT_EQ(r.resourceId, kPasswordDialog);
        r.controlTexts[1056] = password;
        return result;
    };
}

} // namespace

TEST_F(TaxDocTest, ANewReturnWithAnEntrySavesAndOpensAgainWithTheSameData)
{
    ASSERT_TRUE(Doc());
    EXPECT_EQ(Doc()->GetTitle(), "Untitled");
    EnterText("USF1040", "TPFName", "Jane");
    EnterText("USF1040", "TPLName", "Doe");
    EnterMoney("USF1040", "L65", 150000);
    const int64_t refund = Federal()->GetFieldMoney("RefundOwe");
    EXPECT_GT(refund, 0);
    EXPECT_TRUE(Doc()->IsModified());
    // The Modified field of the federal return follows the document.
    EXPECT_EQ(Federal()->GetFieldInt("Modified"), 1);

    // Save asks for a name and proposes the taxpayer's.
    const std::string path = TestPath("Doe.bx7");
    script.Answer([&](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalKind::FileSave);
        EXPECT_EQ(r.fileName, "Jane Doe's 2007 Tax Return.bx7");
        EXPECT_EQ(r.filter, "2007 Tax Return Files (*.bx7, *.bk7)|*.bx7;*.bk7||");
        r.fileName = path;
        return IDOK;
    });
    Save();
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(Doc()->GetPathName(), path);
    EXPECT_EQ(Doc()->GetTitle(), "Doe");
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Federal()->GetFieldInt("Modified"), 0);
    EXPECT_EQ(theApp.GetSettingString("DATA", "LAST FILE OPENED", ""), path);
    // The automatic backup of the save.
    EXPECT_TRUE(FileExists(CReturnBackups::BackupPath(path, ".bk7")));

    ASSERT_TRUE(Stop());
    script.Answer(IDOK); // the opening box
    StartAndSettle();
    ASSERT_TRUE(Doc());
    EXPECT_EQ(Doc()->GetPathName(), path);
    EXPECT_EQ(Money("USF1040", "L65"), 150000);
    EXPECT_EQ(Text("USF1040", "TPLName"), "Doe");
    EXPECT_EQ(Federal()->GetFieldMoney("RefundOwe"), refund);
    EXPECT_TRUE(theModuleManager.FindModule("CA")->IsAttached());
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(theReturnFile.HasEntry("AppWelcome"));
}

TEST_F(TaxDocTest, SaveAsRefusesTheReservedAndUntitledNames)
{
    struct Case
    {
        const char* name;
        std::string chosen;
        const char* message;
    };
    const Case cases[] = {
        {"the federal module's archive", PathJoin(Places::Program(), "FEDERAL.DAT"),
         "Unable to Save. Invalid Filename Specified."},
        {"Untitled", TestPath("untitled.bx7"), "Untitled is an invalid file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = script.Count();
        script.Answer([&](ModalRequest& r) {
            EXPECT_EQ(r.fileName, "2007 Tax Return File.bx7"); // no names entered
            r.fileName = c.chosen;
            return IDOK;
        });
        // Replacing the archive is asked first (it exists); the answer is Yes.
        if (FileExists(c.chosen))
            script.Answer(IDYES);
        script.Answer(IDOK);
        Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
        EXPECT_EQ(script.Texts().back(), c.message) << ::testing::PrintToString(script.Texts());
        EXPECT_GT(script.Count(), before);
        EXPECT_EQ(Doc()->GetTitle(), "Untitled");
    }
    EXPECT_TRUE(FileExists(PathJoin(Places::Program(), "FEDERAL.DAT")));
    EXPECT_FALSE(FileExists(TestPath("untitled.bx7")));
}

// The disk fills during a save: the return saved before stays as it was, byte for
// byte, the user is told why, and the return stays modified so that nothing is lost.
TEST_F(TaxDocTest, ADiskThatFillsDuringSaveKeepsTheOldReturn)
{
    const std::string path = TestPath("Smith.bx7");
    EnterMoney("USF1040", "L65", 100000);
    SaveAs(path);
    const std::string before = FileText(path);
    ASSERT_FALSE(before.empty());
    EnterMoney("USF1040", "L65", 250000);
    constexpr char kFull[] = "The disk is full.";
    constexpr char kDiskError[] = "The disk reported an error while the file was written.";
    const struct
    {
        const char* name;
        std::function<void()> fault;
        const char* why;
    } faults[] = {
        {"no byte fits", [] { FileFaults::FailWritesAfter(0); }, kFull},
        {"the disk fills part-way", [] { FileFaults::FailWritesAfter(60); }, kFull},
        {"the flush fails", [] { FileFaults::FailFlush(true); }, kDiskError},
        {"the rename fails", [] { FileFaults::FailRename(true); }, kDiskError},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        f.fault();
        script.Answer(IDOK);
        Save();
        FileFaults::Clear();
        EXPECT_EQ(script.Texts().back(), "Unable to save " + path + "\n\n" + f.why);
        EXPECT_EQ(FileText(path), before);
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_EQ(Doc()->GetPathName(), path);
    }
    // Once there is room again the save goes through.
    Save();
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_NE(FileText(path), before);
}

// An open that fails after the file was read leaves the return the program had: its
// data, its file, its unsaved changes.
TEST_F(TaxDocTest, AnOpenThatFailsKeepsTheReturnTheProgramHad)
{
    const std::string smith = TestPath("Smith.bx7");
    EnterMoney("USF1040", "L65", 100000);
    SaveAs(smith);
    const std::string saved = FileText(smith);
    EnterMoney("USF1040", "L65", 120000); // not saved

    const std::string protectedReturn =
        WriteReturn("Protected.bx7", {{"APPDATA", std::string(kAppDataText, sizeof kAppDataText)},
                                      {"AppPassword", MakePasswordEntry("secret")}});
    const std::string lastYear = WriteReturn("LastYear.bx7", {{"APPDATA", std::string("2006 DELUXE FINAL 1040 ")}});
    std::string otherVersion(sizeof(DataFileHeader), '\0');
    std::memcpy(otherVersion.data(), kDataFileSignature, kDataFileSignatureLength);
    otherVersion[100] = 15;
    WriteFileAtomically(TestPath("Other.bx7"), otherVersion);
    WriteFileAtomically(TestPath("Damaged.bx7"), std::string(300, 'x'));

    struct Case
    {
        const char* name;
        std::string path;
        std::vector<std::function<int(ModalRequest&)>> answers;
        std::string lastMessage; // empty: nothing to check
    };
    const auto ok = [](ModalRequest&) { return IDOK; };
    const auto no = [](ModalRequest&) { return IDNO; };
    const Case cases[] = {
        {"the password is not given", protectedReturn, {no, TypePassword("", IDCANCEL)}, ""},
        {"a return of another year",
         lastYear,
         {no, ok, ok},
         "Unable to open " + lastYear + " file. Please verify the file still exists on your computer."},
        // These two are refused before the return is offered for saving.
        {"a container of another version", TestPath("Other.bx7"), {ok}, ""},
        {"a damaged file without a backup", TestPath("Damaged.bx7"), {ok}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.path, c.answers);
        EXPECT_EQ(script.Pending(), 0u);
        if (!c.lastMessage.empty()) {
            EXPECT_EQ(script.Texts().back(), c.lastMessage);
        }
        EXPECT_EQ(Doc()->GetPathName(), smith);
        EXPECT_EQ(theReturnFile.GetPath(), smith);
        EXPECT_EQ(Money("USF1040", "L65"), 120000);
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_TRUE(theModuleManager.FindModule("CA")->IsAttached());
    }
    const auto texts = script.Texts();
    for (const std::string& text :
         {"Unable to open \"" + TestPath("Other.bx7") + "\".\n\nThe file was made by another version of Brelix.",
          "Unable to open \"" + TestPath("Damaged.bx7") +
              "\".\n\nThe file is damaged, and there is no auto-backup file of this return."})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;

    // The return is still whole: saved, it opens with the changes.
    EXPECT_EQ(FileText(smith), saved);
    Save();
    EXPECT_FALSE(Doc()->IsModified());
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Pump();
    EXPECT_EQ(Money("USF1040", "L65"), 0);
    Open(smith, {ok}); // the opening box (the new return, untouched, asks nothing)
    EXPECT_EQ(Money("USF1040", "L65"), 120000);
}

// A damaged return whose automatic backup exists, however it was damaged (its
// signature, its end cut off, one byte of its body changed): the open says the file is
// damaged and offers the backup; the damaged file is moved aside under a new name, the
// backup takes its place and opens.
TEST_F(TaxDocTest, ADamagedReturnIsReplacedByItsBackupAndKeptAside)
{
    const std::string smith = TestPath("Smith.bx7");
    EnterMoney("USF1040", "L65", 100000);
    SaveAs(smith);
    const std::string backup = CReturnBackups::BackupPath(smith, ".bk7");
    ASSERT_TRUE(FileExists(backup));
    const std::string good = FileText(smith);
    ASSERT_GT(good.size(), 200u);
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    const struct
    {
        const char* name;
        std::string bytes;
    } damages[] = {
        {"the signature", "damaged by a crash"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"a changed byte in the body", flipped},
    };
    // Yes to the backup, OK to the rest (the new return before, untouched, is not
    // offered for saving).
    const auto answer = [](ModalRequest& r) {
        return r.text.find("auto-backup file?") != std::string::npos ? IDYES : IDOK;
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
        Pump();
        std::filesystem::remove(smith + ".damaged");
        WriteFileAtomically(smith, damage.bytes);

        // The damage, the backup's message, the opening box.
        Open(smith, {answer, answer, answer});
        EXPECT_EQ(script.Pending(), 0u);
        const std::string aside = smith + ".damaged";
        const auto texts = script.Texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(),
                            "Unable to open \"" + smith +
                                "\".\n\nThe file is damaged. Would you like to attempt to open its auto-backup file?"),
                  texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(),
                            "Brelix successfully opened the auto-backup file \"" + backup +
                                "\".\n\nTake a moment to review your most recent changes.\n\nThe damaged file was "
                                "kept as \"" +
                                aside + "\"."),
                  texts.end());
        EXPECT_EQ(FileText(aside), damage.bytes);
        EXPECT_EQ(FileText(smith), good);
        EXPECT_EQ(Doc()->GetPathName(), smith);
        EXPECT_EQ(Money("USF1040", "L65"), 100000);
    }
}

namespace {

// Answers a question by what it says: the result of the first rule whose text the
// question holds, else OK.
std::function<int(ModalRequest&)> ByText(std::vector<std::pair<std::string, int>> rules)
{
    return [rules = std::move(rules)](ModalRequest& r) {
        for (const auto& [text, result] : rules) {
            if (r.text.find(text) != std::string::npos)
                return result;
        }
        return IDOK;
    };
}

bool HasText(const ModalScript& script, const std::string& text)
{
    for (const std::string& shown : script.Texts()) {
        if (shown.find(text) != std::string::npos)
            return true;
    }
    return false;
}

mode_t ModeOf(const std::string& path)
{
    struct stat st
    {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

constexpr char kOpenElsewhere[] = "is open in another copy of Brelix";

} // namespace

// Two running copies on one return: the second is told the return is open elsewhere
// and may open it read-only, where Save goes to Save As and never writes over the
// file the first copy has; the copy that has it keeps holding it through its saves.
TEST_F(TaxDocTest, AReturnOpenInAnotherCopyOpensOnlyReadOnlyThere)
{
    const std::string path = TestPath("Shared.bx7");
    EnterText("USF1040", "TPLName", "Doe");
    SaveAs(path);
    const std::string saved = FileText(path);
    // This copy lets the return go first (a child process shares what it holds).
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Pump();
    {
        OtherProcessHolding other(path);
        ASSERT_TRUE(other.Holds());

        // No: the new return stays.
        const auto no = ByText({{kOpenElsewhere, IDNO}});
        Open(path, {no});
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_TRUE(HasText(script, "The return \"" + path +
                                        "\" is open in another copy of Brelix.\n\nChanges made in both copies would "
                                        "overwrite each other. Would you like to open the return read-only?"));
        EXPECT_EQ(Doc()->GetTitle(), "Untitled");

        // Yes: it opens read-only (the question, the opening box).
        const auto yes = ByText({{kOpenElsewhere, IDYES}});
        Open(path, {yes, yes});
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(Doc()->GetPathName(), path);
        EXPECT_TRUE(Doc()->IsReadOnlyReturn());
        EXPECT_EQ(Text("USF1040", "TPLName"), "Doe");
        // The caption and the status bar say so (once the program is idle).
        const auto captions = [] {
            theApp.OnIdle(0);
            return Frame()->GetWindowText() + " | " + Frame()->GetMainStatusBar().GetPaneText(0);
        };
        EXPECT_EQ(captions(), "Brelix 2007 Deluxe Edition - Shared (read-only) | Ready (read-only)");
        EXPECT_EQ(Doc()->GetTitle(), "Shared"); // what names the return elsewhere stays

        // Save asks for another file; the file the other copy has is refused there too,
        // before any question about replacing it, and the dialog asks again.
        EnterText("USF1040", "TPLName", "Roe");
        const size_t shown = script.Count();
        script.AnswerFile(path).Answer(IDOK).Answer(IDCANCEL); // the file, the refusal, the dialog again
        Save();
        EXPECT_EQ(script.Pending(), 0u);
        const auto texts = script.Texts();
        ASSERT_EQ(texts.size(), shown + 3);
        EXPECT_EQ(texts[shown + 1],
                  "Unable to save " + path + "\n\nThe return \"" + path + "\" is open in another copy of Brelix.");
        EXPECT_EQ(script.ShownModals().back().kind, ModalKind::FileSave);
        EXPECT_EQ(FileText(path), saved);
        EXPECT_TRUE(Doc()->IsModified());

        const std::string mine = TestPath("Mine.bx7");
        script.AnswerFile(mine);
        Save();
        EXPECT_EQ(Doc()->GetPathName(), mine);
        EXPECT_FALSE(Doc()->IsReadOnlyReturn());
        EXPECT_FALSE(Doc()->IsModified());
        EXPECT_EQ(captions(), "Brelix 2007 Deluxe Edition - Mine | Ready");
        EXPECT_EQ(FileText(path), saved);
        // This copy now holds the file it saved, also after saving it again.
        EXPECT_EQ(TriedFromAnotherProcess(mine), CFileHold::Result::HeldElsewhere);
        EnterText("USF1040", "TPLName", "Poe");
        Save();
        EXPECT_FALSE(Doc()->IsModified());
        EXPECT_EQ(TriedFromAnotherProcess(mine), CFileHold::Result::HeldElsewhere);
    }
    // The other copy has gone: the return opens as any other, and is held here.
    Open(path, {[](ModalRequest&) { return IDOK; }});
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_FALSE(Doc()->IsReadOnlyReturn());
    EXPECT_EQ(TriedFromAnotherProcess(path), CFileHold::Result::HeldElsewhere);
    EXPECT_EQ(TriedFromAnotherProcess(TestPath("Mine.bx7")), CFileHold::Result::Held);
}

// A save over the return's own file that another process changed since it was opened
// or saved here asks first: Cancel writes nothing, Yes saves as another file, No
// replaces the file. A save after the program's own save asks nothing.
TEST_F(TaxDocTest, ASaveOverAFileChangedOnDiskAsksFirst)
{
    const std::string path = TestPath("Changed.bx7");
    EnterMoney("USF1040", "L65", 100000);
    SaveAs(path);
    const auto changeFromAnotherProcess = [](const std::string& file) {
        const pid_t child = StartChild([&] { return WriteFileAtomically(file, std::string("another program's")); });
        ASSERT_EQ(WaitForChild(child), 0);
    };
    const std::string question = "The return \"" + path +
                                 "\" was changed on disk since it was opened or last saved here, by another program "
                                 "or another copy of Brelix.\n\nWould you like to save your return as another file, "
                                 "so that both are kept?\n\nYes saves it as another file, No replaces the file on "
                                 "disk with your return, Cancel does not save.";

    EnterMoney("USF1040", "L65", 200000);
    changeFromAnotherProcess(path);
    script.Answer(IDCANCEL);
    Save();
    EXPECT_EQ(script.Texts().back(), question);
    EXPECT_EQ(FileText(path), "another program's");
    EXPECT_TRUE(Doc()->IsModified());

    const std::string kept = TestPath("Kept.bx7");
    script.Answer(IDYES).AnswerFile(kept);
    Save();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(FileText(path), "another program's");
    EXPECT_EQ(Doc()->GetPathName(), kept);
    EXPECT_FALSE(Doc()->IsModified());

    changeFromAnotherProcess(kept);
    EnterMoney("USF1040", "L65", 300000);
    script.Answer(IDNO);
    Save();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_NE(FileText(kept), "another program's");
    EXPECT_FALSE(Doc()->IsModified());

    const size_t asked = script.Count();
    EnterMoney("USF1040", "L65", 400000);
    Save();
    EXPECT_EQ(script.Count(), asked);
    EXPECT_FALSE(Doc()->IsModified());
}

// On a file system that grants locks as a network file system does (only to a writer,
// and lost when the process closes any descriptor of the file), the open return stays
// held through everything the program does with its file: opening it (the check of
// its first bytes, the read), saving it (its automatic backup) and File > Backup.
TEST_F(TaxDocTest, OnANetworkFileSystemTheReturnStaysHeldThroughOpenSaveAndBackup)
{
    FileFaults::LockAsNetworkFileSystem(true);
    const std::string path = TestPath("Shared.bx7");
    EnterMoney("USF1040", "L65", 100000);
    SaveAs(path);
    EXPECT_EQ(TriedFromAnotherProcess(path), CFileHold::Result::HeldElsewhere);

    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Pump();
    EXPECT_EQ(TriedFromAnotherProcess(path), CFileHold::Result::Held);
    Open(path, {[](ModalRequest&) { return IDOK; }}); // the opening box
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(Doc()->GetPathName(), path);
    EXPECT_FALSE(Doc()->IsReadOnlyReturn());
    EXPECT_EQ(TriedFromAnotherProcess(path), CFileHold::Result::HeldElsewhere);

    EnterMoney("USF1040", "L65", 200000);
    Save();
    ASSERT_FALSE(Doc()->IsModified());
    ASSERT_TRUE(FileExists(CReturnBackups::BackupPath(path, ".bk7")));
    EXPECT_EQ(TriedFromAnotherProcess(path), CFileHold::Result::HeldElsewhere);

    const std::string backup = TestPath("Shared.bk7");
    script.AnswerFile(backup).Answer(IDOK); // the file, "Backup Successful"
    Frame()->SendMessage(WM_COMMAND, ID_FILE_BACKUP);
    Pump();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(FileText(backup), FileText(path));
    EXPECT_EQ(TriedFromAnotherProcess(path), CFileHold::Result::HeldElsewhere);
}

// Where no lock can be had (the file system has none to give), the return still opens
// for changes, without a wait, and the user is told once, in one message, that nothing
// keeps a second copy off it or off the settings; its saves say nothing more.
TEST_F(TaxDocTest, AReturnThatCannotBeLockedOpensWithOneWarning)
{
    const std::string path = TestPath("Unlocked.bx7");
    EnterMoney("USF1040", "L65", 100000);
    SaveAs(path);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Pump();

    TestClock::SetLocal(2008, 3, 1, 9, 0, 0); // a wait would show on the clock
    FileFaults::FailLocks(ENOLCK);
    const auto ok = [](ModalRequest&) { return IDOK; };
    const size_t before = script.Count();
    const uint32_t start = GetTickCount();
    Open(path, {ok, ok}); // the warning, the opening box
    EXPECT_EQ(GetTickCount(), start) << "waited";
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(script.Count(), before + 3); // the file, the warning, the box
    EXPECT_TRUE(HasText(script, "Brelix cannot lock your settings and the return \"" + path +
                                    "\" where they are kept, so they are used without protection against a second "
                                    "copy of Brelix.\n\nIf another copy of Brelix, on this computer or another, "
                                    "changes them at the same time, the changes of one copy may overwrite those of "
                                    "the other. Keep Brelix open in one place at a time."));
    EXPECT_EQ(Doc()->GetPathName(), path);
    EXPECT_FALSE(Doc()->IsReadOnlyReturn());
    EXPECT_EQ(Money("USF1040", "L65"), 100000);

    const size_t shown = script.Count();
    EnterMoney("USF1040", "L65", 200000);
    Save();
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(script.Count(), shown);
    FileFaults::FailLocks(0);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Pump();
    Open(path, {ok});
    EXPECT_EQ(Money("USF1040", "L65"), 200000);
    EXPECT_EQ(script.Count(), shown + 2); // the file, the opening box
    EXPECT_EQ(TriedFromAnotherProcess(path), CFileHold::Result::HeldElsewhere);
}

// A return the user may not write opens read-only, says so, keeps its mode, and its
// Save asks for another file.
TEST_F(TaxDocTest, AReadOnlyReturnOpensReadOnlyAndSavesThroughSaveAs)
{
    const std::string path = TestPath("ReadOnly.bx7");
    EnterMoney("USF1040", "L65", 100000);
    SaveAs(path);
    const std::string saved = FileText(path);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Pump();
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);

    const auto ok = [](ModalRequest&) { return IDOK; };
    Open(path, {ok, ok}); // the message, the opening box
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(HasText(script, "The return \"" + path +
                                    "\" is read-only (the file, its folder or its disk cannot be written), so it was "
                                    "opened read-only.\n\nTo keep your changes, save the return as another file with "
                                    "Save As."));
    EXPECT_EQ(ModeOf(path), 0444u);
    EXPECT_EQ(Doc()->GetPathName(), path);
    EXPECT_TRUE(Doc()->IsReadOnlyReturn());
    EXPECT_EQ(Money("USF1040", "L65"), 100000);

    EnterMoney("USF1040", "L65", 150000);
    // The automatic save leaves it alone (no Save As every few minutes).
    theApp.WriteSettingInt("DATA", "AUTOSAVEDLG", 1);
    Frame()->ReloadAutoSaveAsked();
    const size_t shown = script.Count();
    theApp.AutoSave();
    EXPECT_EQ(script.Count(), shown);
    EXPECT_TRUE(Doc()->IsModified());

    const std::string copy = TestPath("Copy.bx7");
    script.AnswerFile(copy);
    Save();
    EXPECT_EQ(script.ShownModals().back().kind, ModalKind::FileSave);
    EXPECT_EQ(Doc()->GetPathName(), copy);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(FileText(path), saved);
    EXPECT_EQ(ModeOf(path), 0444u);
}

// A folder, or a file the user may not read, is not opened, and the user is told why;
// opening never changes a file's mode.
TEST_F(TaxDocTest, AFolderOrAnUnreadableFileSaysWhyAndKeepsItsMode)
{
    const std::string smith = TestPath("Smith.bx7");
    EnterMoney("USF1040", "L65", 100000);
    SaveAs(smith);

    const std::string folder = TestPath("Folder.bx7");
    ASSERT_TRUE(CreateFolders(folder));
    script.Answer(IDOK);
    EXPECT_EQ(theApp.OpenDocumentFile(folder.c_str()), nullptr);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(script.Texts().back(), "Unable to open \"" + folder + "\".\n\nIt is a folder, not a return file.");
    EXPECT_EQ(Doc()->GetPathName(), smith);

    const std::string secret = TestPath("Secret.bx7");
    ASSERT_TRUE(WriteFileAtomically(secret, FileText(smith)));
    ASSERT_EQ(::chmod(secret.c_str(), 0), 0);
    if (::geteuid() != 0) {
        script.Answer(IDOK);
        EXPECT_EQ(theApp.OpenDocumentFile(secret.c_str()), nullptr);
        EXPECT_EQ(script.Texts().back(),
                  "Unable to open \"" + secret + "\".\n\nYou do not have permission to read it.");
        EXPECT_EQ(Doc()->GetPathName(), smith);
    } else {
        // The superuser reads it all the same: it is a read-only return.
        script.Answer(IDOK); // the read-only message
        EXPECT_NE(theApp.OpenDocumentFile(secret.c_str()), nullptr);
        EXPECT_TRUE(Doc()->IsReadOnlyReturn());
    }
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(ModeOf(secret), 0u);
}

// A return of the File menu's recent list that was moved since: the user is told its
// name and the folder it was in; it leaves the list, the stored list too while the
// program runs; the return on screen stays as it was, changes and all, with no question.
TEST_F(TaxDocTest, ARecentReturnMovedAwayIsNamedWithItsFolderAndLeavesTheList)
{
    const std::string folder = TestPath("Returns");
    ASSERT_TRUE(CreateFolders(folder));
    const std::string smith = folder + "/Smith.bx7";
    EnterMoney("USF1040", "L65", 100000);
    SaveAs(smith);
    const std::string lee = TestPath("Lee.bx7");
    SaveAs(lee);
    EnterMoney("USF1040", "L65", 120000);
    ASSERT_TRUE(CFile::Rename(smith, TestPath("Smith.bx7"), nullptr));
    const size_t shown = script.Count();
    script.Answer(IDOK);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_MRU_FIRST + 1);
    Pump();
    ASSERT_EQ(script.Count(), shown + 1);
    EXPECT_EQ(script.Texts().back(),
              "Unable to open \"Smith.bx7\".\n\nThe return is no longer in the folder \"" + folder +
                  "\": it may have been moved, renamed or deleted. It has been taken off the File menu's list of "
                  "recent returns.\n\nTo open it from where it is now, use File > Open.");
    EXPECT_EQ(script.ShownModals().back().style & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(Doc()->GetPathName(), lee);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Money("USF1040", "L65"), 120000);
    const CRecentFileList& list = *theApp.GetRecentFileList();
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list[0], lee);
    const std::string key = theApp.ProfileKey("Recent File List");
    EXPECT_EQ(Registry::GetString(RegRoot::CurrentUser, key, "File1").value_or(""), lee);
    EXPECT_EQ(Registry::GetString(RegRoot::CurrentUser, key, "File2").value_or(""), "");
}

// A name with a letter beyond ASCII ("José", Windows-1252 in the return) is the same
// name in the file proposed and saved (UTF-8 on disk), in the caption, in the backup
// proposed and in a message naming a file.
TEST_F(TaxDocTest, ANameWithAnAccentedLetterIsKeptInTheFileTheCaptionAndMessages)
{
    EnterText("USF1040", "TPFName", "Jos\xE9");
    EnterText("USF1040", "TPLName", "O'Brien-Smith");
    const std::string name = "Jos\xC3\xA9 O'Brien-Smith's 2007 Tax Return.bx7";
    const std::string path = TestPath(name);
    script.Answer([&](ModalRequest& r) {
        EXPECT_EQ(r.fileName, name);
        r.fileName = path;
        return IDOK;
    });
    Save();
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(Doc()->GetPathName(), path);
    EXPECT_EQ(Doc()->GetTitle(), "Jos\xE9 O'Brien-Smith's 2007 Tax Return");
    EXPECT_NE(Frame()->GetWindowText().find("Jos\xE9 O'Brien-Smith's 2007 Tax Return"), std::string::npos)
        << Frame()->GetWindowText();

    // File > Backup proposes the return's own name.
    script.Answer([&](ModalRequest& r) {
        EXPECT_EQ(r.fileName, "Jos\xC3\xA9 O'Brien-Smith's 2007 Tax Return.bk7");
        return IDCANCEL;
    });
    Frame()->SendMessage(WM_COMMAND, ID_FILE_BACKUP);
    EXPECT_EQ(script.Pending(), 0u);

    const std::string folder = TestPath("Jos\xC3\xA9.bx7");
    ASSERT_TRUE(CreateFolders(folder));
    script.Answer(IDOK);
    EXPECT_EQ(theApp.OpenDocumentFile(folder.c_str()), nullptr);
    EXPECT_EQ(script.Texts().back(),
              "Unable to open \"" + TestPath("Jos\xE9.bx7") + "\".\n\nIt is a folder, not a return file.");
}

// Temporary files that killed writers left behind go the next time the program writes
// into their folder (beside the return, in Auto-Backup, in the settings folder); those a
// running writer holds stay, and so does every other name.
TEST_F(TaxDocTest, ASaveRemovesTemporaryFilesNoRunningWriterHolds)
{
    const std::string returns = TestPath("Returns");
    ASSERT_TRUE(CreateFolders(returns));
    ASSERT_TRUE(CreateFolders(CReturnBackups::BackupFolder()));
    const std::string folders[] = {returns, CReturnBackups::BackupFolder(), Places::Config()};
    const auto place = [](const std::string& folder, const char* name) {
        const std::string path = PathJoin(folder, name);
        CFile file;
        EXPECT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
        EXPECT_TRUE(file.Write("left", 4));
        return path;
    };
    std::vector<std::unique_ptr<OtherProcessHolding>> writers;
    for (const std::string& folder : folders) {
        place(folder, ".~0123456789ab.tmp");
        place(folder, ".~0123456789AB.tmp"); // not a name of the program's
        place(folder, ".~01234.tmp");
        writers.push_back(std::make_unique<OtherProcessHolding>(place(folder, ".~fedcba987654.tmp")));
        ASSERT_TRUE(writers.back()->Holds());
    }

    EnterMoney("USF1040", "L65", 100000);
    SaveAs(PathJoin(returns, "Smith.bx7"));
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        EXPECT_FALSE(PathExists(PathJoin(folder, ".~0123456789ab.tmp")));
        EXPECT_TRUE(PathExists(PathJoin(folder, ".~0123456789AB.tmp")));
        EXPECT_TRUE(PathExists(PathJoin(folder, ".~01234.tmp")));
        EXPECT_TRUE(PathExists(PathJoin(folder, ".~fedcba987654.tmp")));
    }
    // Once its writer has gone, a held file is a leftover too.
    writers.clear();
    EnterMoney("USF1040", "L65", 200000);
    Save();
    EXPECT_FALSE(PathExists(PathJoin(returns, ".~fedcba987654.tmp")));
}

// Two returns of one name in two folders each have their own backup: a damaged one is
// offered only its own, and a return without a backup of its own is offered none.
TEST_F(TaxDocTest, ADamagedReturnIsOfferedOnlyItsOwnBackup)
{
    const std::string first = TestPath("Abbott/Return.bx7");
    const std::string second = TestPath("Baker/Return.bx7");
    ASSERT_TRUE(CreateFolders(PathFolder(first)));
    ASSERT_TRUE(CreateFolders(PathFolder(second)));
    EnterText("USF1040", "TPLName", "Abbott");
    SaveAs(first);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Pump();
    EnterText("USF1040", "TPLName", "Baker");
    SaveAs(second);
    EXPECT_NE(CReturnBackups::BackupPath(first, ".bk7"), CReturnBackups::BackupPath(second, ".bk7"));

    const auto answer = ByText({{"auto-backup file?", IDYES}, {"modified", IDNO}});
    ASSERT_TRUE(WriteFileAtomically(first, std::string("damaged")));
    Open(first, {answer, answer, answer}); // the damage, the backup's message, the opening box
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(Doc()->GetPathName(), first);
    EXPECT_EQ(Text("USF1040", "TPLName"), "Abbott");

    // Without its own backups the damaged return is offered nothing: not the other's.
    for (const std::string& backup : CReturnBackups::FindBackups(first))
        ASSERT_TRUE(DeleteFile(backup));
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Pump();
    ASSERT_TRUE(WriteFileAtomically(first, std::string("damaged")));
    Open(first, {answer});
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(script.Texts().back(), "Unable to open \"" + first +
                                         "\".\n\nThe file is damaged, and there is no auto-backup file of this "
                                         "return.");
    EXPECT_EQ(Doc()->GetTitle(), "Untitled");
}

// A damaged return with a password: the backup offer and the backup's password both
// come before any file changes. A Cancel at the password opens nothing and leaves the
// damaged file where it was; with the password the backup opens first, then takes the
// damaged file's place and only then says so. The file put there is the return's own
// (the next save asks nothing).
TEST_F(TaxDocTest, ADamagedProtectedReturnChangesNoFileBeforeItOpens)
{
    const std::string smith = TestPath("Smith.bx7");
    EnterMoney("USF1040", "L65", 100000);
    ASSERT_TRUE(theReturnFile.AddEntry("AppPassword", MakePasswordEntry("secret")));
    SaveAs(smith);
    const std::string good = FileText(smith);
    const std::string backup = CReturnBackups::BackupPath(smith, ".bk7");
    ASSERT_EQ(FileText(backup), good);
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    const struct
    {
        const char* name;
        std::string bytes;
    } damages[] = {
        {"the signature", "damaged by a crash"},
        {"a changed byte in the body", flipped},
    };
    const std::string aside = smith + ".damaged";
    const auto offer = ByText({{"auto-backup file?", IDYES}});
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
        Pump();
        std::filesystem::remove(aside);
        ASSERT_TRUE(WriteFileAtomically(smith, damage.bytes));

        const size_t start = script.Count();
        Open(smith, {offer, TypePassword("", IDCANCEL)});
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(script.Count(), start + 3); // the file dialog, the offer, the password
        EXPECT_EQ(FileText(smith), damage.bytes);
        EXPECT_FALSE(PathExists(aside));
        EXPECT_EQ(Doc()->GetTitle(), "Untitled");

        const size_t shown = script.Count();
        Open(smith, {offer, TypePassword("secret"), ByText({}), ByText({})}); // the message, the opening box
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(Doc()->GetPathName(), smith);
        EXPECT_EQ(Money("USF1040", "L65"), 100000);
        EXPECT_EQ(FileText(smith), good);
        EXPECT_EQ(FileText(aside), damage.bytes);
        const auto& modals = script.ShownModals();
        ASSERT_GE(modals.size(), shown + 4); // the file dialog, the offer, the password, the message
        EXPECT_EQ(modals[shown + 2].resourceId, kPasswordDialog);
        EXPECT_EQ(modals[shown + 3].text, "Brelix successfully opened the auto-backup file \"" + backup +
                                              "\".\n\nTake a moment to review your most recent changes.\n\nThe "
                                              "damaged file was kept as \"" +
                                              aside + "\".");

        EnterMoney("USF1040", "L65", 110000);
        const size_t beforeSave = script.Count();
        Save();
        EXPECT_EQ(script.Count(), beforeSave);
        EXPECT_FALSE(Doc()->IsModified());
        EXPECT_NE(FileText(smith), good);
        ASSERT_TRUE(WriteFileAtomically(backup, good));
    }
}

// A return never saved is never the last file: with a new return on screen, an open
// that does not happen (a password not given, a return the modules refuse) leaves
// DATA/LAST FILE OPENED naming the saved return it named, which the next start opens.
TEST_F(TaxDocTest, AnOpenThatFailsOverANewReturnKeepsTheLastFileOpened)
{
    const std::string smith = TestPath("Smith.bx7");
    EnterMoney("USF1040", "L65", 100000);
    SaveAs(smith);
    ASSERT_EQ(theApp.GetSettingString("DATA", "LAST FILE OPENED", ""), smith);
    const std::string protectedReturn =
        WriteReturn("Protected.bx7", {{"APPDATA", std::string(kAppDataText, sizeof kAppDataText)},
                                      {"AppPassword", MakePasswordEntry("secret")}});
    const std::string lastYear = WriteReturn("LastYear.bx7", {{"APPDATA", std::string("2006 DELUXE FINAL 1040 ")}});
    const struct
    {
        const char* name;
        std::string path;
        std::vector<std::function<int(ModalRequest&)>> answers;
    } cases[] = {
        {"the password is not given", protectedReturn, {TypePassword("", IDCANCEL)}},
        {"a return of another year", lastYear, {ByText({}), ByText({})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
        Pump();
        ASSERT_EQ(Doc()->GetTitle(), "Untitled");
        Open(c.path, c.answers);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(Doc()->GetTitle(), "Untitled");
        EXPECT_EQ(theApp.GetSettingString("DATA", "LAST FILE OPENED", ""), smith);
    }
}

// A return saved by the first release (tests/fixtures/shell/first-release.bx7: the
// sample return with a business, a refund deposited into a savings account and the
// self-employment tax typed over) opens with every entry under the name this version
// gives its field: Form 1040's self-employment tax moved from line 57 to 58, the direct
// deposit from lines 74b-74d to 73b-73d. Saved again and opened, it stays so.
TEST_F(TaxDocTest, AReturnOfTheFirstReleaseOpensWithEveryEntryUnderItsNewLine)
{
    const std::string path = TestPath("First Release.bx7");
    ASSERT_TRUE(CopyFile(FixturePath("shell/first-release.bx7"), path, false));
    struct Moved
    {
        const char* oldName;
        const char* newName;
        int64_t money; // money fields
        const char* text; // text fields (null: a mark, money says whether it is on)
        bool overridden;
    };
    const Moved moved[] = {
        {"L57", "L58", 1'235'00, "", true}, // 1,234.56 saved: Form 1040 is in whole dollars
        {"L74b", "L73b", 0, "021000021", false},
        {"L74cChecking", "L73cChecking", 0, nullptr, false},
        {"L74cSavings", "L73cSavings", 1, nullptr, false},
        {"L74d", "L73d", 0, "12345678901", false},
    };
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        CTaxModule* federal = Federal();
        ASSERT_NE(federal, nullptr);
        CFormManager* forms = federal->GetFormManager();
        const WORD form = forms->FindForm("USF1040");
        CFormCopy* copy = forms->GetCopyAt(form, 1);
        ASSERT_NE(copy, nullptr);
        for (const Moved& m : moved) {
            SCOPED_TRACE(m.newName);
            CFormField* field = copy->GetField(forms->FindField(form, m.newName, 0));
            ASSERT_NE(field, nullptr);
            if (!m.text) {
                EXPECT_EQ(field->GetCheck(), m.money);
            } else if (*m.text) {
                char text[kLongTextSize] = {};
                field->GetText(text, sizeof text);
                EXPECT_STREQ(text, m.text);
            } else {
                EXPECT_EQ(field->GetMoney(), m.money);
            }
            EXPECT_EQ(field->TestFlag(FLD_OVERRIDDEN) != FALSE, m.overridden);
        }
        // Line 57 is line 46 less the credits now, worked out and never overridden.
        CFormField* line57 = copy->GetField(forms->FindField(form, "L57", 0));
        ASSERT_NE(line57, nullptr);
        EXPECT_FALSE(line57->TestFlag(FLD_OVERRIDDEN));
        EXPECT_EQ(Money("USF1040", "L57"), Money("USF1040", "L46"));
        EXPECT_EQ(Money("USF1040", "L63"), Money("USF1040", "L46") + 1'235'00);
        // The rest of the return came as it was.
        EXPECT_EQ(Text("USF1040", "TPLName"), "Reyes");
        EXPECT_EQ(Money("USF1040", "L65"), 20'000'00);
        EXPECT_TRUE(theModuleManager.FindModule("CA")->IsAttached());
    };
    const auto ok = [](ModalRequest&) { return IDOK; };
    Open(path, {ok});
    ASSERT_EQ(Doc()->GetPathName(), path);
    check("opened");

    Save();
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Pump();
    EXPECT_EQ(Money("USF1040", "L58"), 0);
    Open(path, {ok});
    check("saved by this version and opened again");
}
