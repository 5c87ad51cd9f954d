// The File menu's commands on return files, each a table of cases: the user's backup
// with and without automatic backups, restoring a backup over the open return and over
// another file, deleting another return (and refusing the open one by any spelling of
// its path), and adding, changing and removing the return's password, with the older
// clear-text password made a digest once it was given.

#include "tests/shell/AppTesting.h"

#include "core/ModuleManager.h"
#include "core/ReturnBackups.h"
#include "core/ReturnDataFile.h"
#include "core/TaxDoc.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/testing/FileFaults.h"
#include "shell/MainFrame.h"
#include "tests/platform/ChildProcess.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace {

constexpr int kCheckPassword = 598;
constexpr int kAddPassword = 599;

auto Press(int result)
{
    return [result](ModalRequest&) { return result; };
}

// A file dialog's answer: that file.
auto Pick(const std::string& path)
{
    return [path](ModalRequest& r) {
        r.files = {path};
        return IDOK;
    };
}

// The password of a protected return, typed into its dialog.
auto GivePassword(const std::string& password, int result = IDOK)
{
    return [password, result](ModalRequest& r) {
        EXPECT_EQ(r.resourceId, kCheckPassword);
        r.controlTexts[1056] = password;
        return result;
    };
}

// A new password, typed twice.
auto NewPassword(const std::string& password)
{
    return [password](ModalRequest& r) {
        EXPECT_EQ(r.resourceId, kAddPassword);
        r.controlTexts[1056] = password;
        r.controlTexts[1057] = password;
        return IDOK;
    };
}

class FileCommandsTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StartAndSettle();
        smith = TestPath("Smith.bx7");
        EnterMoney("USF1040", "L65", 100000);
        EnterText("USF1040", "SSN", "123-45-6789");
        script.AnswerFile(smith);
        Command(ID_FILE_SAVE_AS);
        ASSERT_FALSE(Doc()->IsModified());
    }
    void TearDown() override
    {
        theApp.m_bAutoBackup = TRUE;
        AppTest::TearDown();
    }

    static void Command(UINT id)
    {
        Frame()->SendMessage(WM_COMMAND, id);
        Pump();
    }
    void Run(UINT id, const std::vector<std::function<int(ModalRequest&)>>& answers)
    {
        for (const auto& answer : answers)
            script.Answer(answer);
        Command(id);
        EXPECT_EQ(script.Pending(), 0u);
    }
    std::string LastText() const { return script.Texts().empty() ? "" : script.Texts().back(); }
    // File > Backup of the open return into path.
    void BackUpTo(const std::string& path)
    {
        Run(ID_FILE_BACKUP, {Pick(path), Press(IDOK)});
        ASSERT_TRUE(FileExists(path));
    }
    // The "AppPassword" entry of a return file on disk ("" when it has none).
    static std::string PasswordEntryOnDisk(const std::string& path)
    {
        CReturnDataFile file;
        std::string entry;
        if (file.Open(path) != 1)
            return "<unreadable>";
        if (!file.ReadEntry("AppPassword", entry))
            entry.clear();
        file.Close();
        return entry;
    }

    std::string smith;
};

} // namespace

TEST_F(FileCommandsTest, BackupIsTheReturnAsTheUserSeesIt)
{
    struct Case
    {
        const char* name;
        bool autoBackup;
        bool modified;
        int saveAnswer; // 0: nothing is asked
        bool backedUp;
    };
    const Case cases[] = {
        {"automatic backups, saved return", true, false, 0, true},
        {"automatic backups, changes saved first", true, true, IDYES, true},
        {"automatic backups off, changes saved first", false, true, IDYES, true},
        {"the user does not save", false, true, IDNO, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        theApp.m_bAutoBackup = c.autoBackup;
        const int64_t amount = 100000 + 1000 * ++n;
        if (c.modified)
            EnterMoney("USF1040", "L65", amount);
        const std::string backup = TestPath(std::string("backup") + std::to_string(n) + ".bk7");
        std::vector<std::function<int(ModalRequest&)>> answers;
        if (c.saveAnswer)
            answers.push_back(Press(c.saveAnswer));
        if (c.backedUp) {
            answers.push_back([&](ModalRequest& r) {
                EXPECT_EQ(r.title, "Backup Return File As");
                EXPECT_EQ(r.fileName, "Smith.bk7");
                r.files = {backup};
                return IDOK;
            });
            answers.push_back(Press(IDOK));
        }
        Run(ID_FILE_BACKUP, answers);
        if (c.saveAnswer) {
            EXPECT_EQ(script.Texts()[script.Count() - answers.size()],
                      "Before backing up you must save your return first.\n\nWould you like to save your return now?");
        }
        if (!c.backedUp) {
            EXPECT_FALSE(FileExists(backup));
            EXPECT_TRUE(Doc()->IsModified());
            continue;
        }
        EXPECT_EQ(LastText(), "Backup Successful");
        EXPECT_FALSE(Doc()->IsModified());
        EXPECT_TRUE(FileText(backup) == FileText(smith));
        EXPECT_EQ(theApp.GetSettingString("DATA", "BACKUPDIR", ""), PathFolder(backup));
        // The taxpayer's backup dates are kept under the scrambled number.
        EXPECT_FALSE(theApp.GetSettingString(TaxpayerSection("123-45-6789").c_str(), "BACKUPDATEWEEKLY", "").empty());
    }
}

TEST_F(FileCommandsTest, RestoreReopensTheOpenReturnOrOnlyCopiesIntoAnother)
{
    const std::string backup = TestPath("Smith.bk7");
    BackUpTo(backup);
    EnterMoney("USF1040", "L65", 250000);
    Command(ID_FILE_SAVE); // nothing to ask: the file has a name
    ASSERT_FALSE(Doc()->IsModified());
    std::filesystem::create_directory(TestPath("sub"));

    struct Case
    {
        const char* name;
        std::string target;
        bool reopened;
    };
    const Case cases[] = {
        {"another file", TestPath("Jones.bx7"), false},
        {"the open return by another spelling", TestPath("sub/../Smith.bx7"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::function<int(ModalRequest&)>> answers = {
            [&](ModalRequest& r) {
                EXPECT_EQ(r.title, "Restore Data File From:");
                r.files = {backup};
                return IDOK;
            },
            [&](ModalRequest& r) {
                EXPECT_EQ(r.title, "Restore Data File To:");
                EXPECT_EQ(r.fileName, "Smith");
                r.files = {c.target};
                return IDOK;
            },
        };
        if (c.reopened)
            answers.push_back(Press(IDYES)); // replace the file that is there
        answers.push_back(Press(IDOK));
        if (c.reopened)
            answers.push_back(Press(IDOK)); // the opening box
        Run(ID_FILE_RESTOREBACKUP, answers);
        const auto texts = script.Texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), backup + " was successfully restored."), texts.end());
        EXPECT_TRUE(FileText(c.target) == FileText(backup));
        EXPECT_EQ(Money("USF1040", "L65"), c.reopened ? 100000 : 250000);
        EXPECT_TRUE(std::filesystem::equivalent(Doc()->GetPathName(), smith));
        EXPECT_FALSE(theApp.m_bRestoringBackup);
    }
}

namespace {

// A file's bytes and its time to the nanosecond.
struct FileState
{
    std::string bytes;
    int64_t seconds = 0, nanoseconds = 0;
    bool operator==(const FileState&) const = default;
};

FileState StateOf(const std::string& path)
{
    FileState state{FileText(path)};
    struct stat st
    {};
    if (::stat(path.c_str(), &st) == 0) {
        state.seconds = st.st_mtim.tv_sec;
        state.nanoseconds = st.st_mtim.tv_nsec;
    }
    return state;
}

// Sets a file's time back a day, so that any rewrite shows.
void Age(const std::string& path)
{
    struct stat st
    {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    const timespec times[2] = {{st.st_atim.tv_sec - 86400, 0}, {st.st_mtim.tv_sec - 86400, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

} // namespace

// A saved return nobody changed since is copied as it stands by File > Backup and left
// as it stands by File > Restore Backup into another file: neither saves it again, so
// the return's file and its automatic backup keep their bytes and their time.
TEST_F(FileCommandsTest, BackupAndRestoreOfAnUnchangedReturnRewriteNothing)
{
    const std::string automatic = CReturnBackups::BackupPath(smith, ".bk7");
    ASSERT_TRUE(FileExists(automatic));
    Age(smith);
    Age(automatic);
    const FileState before = StateOf(smith);
    const FileState automaticBefore = StateOf(automatic);

    const std::string backup = TestPath("Smith.bk7");
    Run(ID_FILE_BACKUP, {Pick(backup), Press(IDOK)}); // no save question
    EXPECT_EQ(LastText(), "Backup Successful");
    EXPECT_TRUE(FileText(backup) == before.bytes);
    EXPECT_TRUE(StateOf(smith) == before);
    EXPECT_TRUE(StateOf(automatic) == automaticBefore);

    const std::string jones = TestPath("Jones.bx7");
    Run(ID_FILE_RESTOREBACKUP, {Pick(backup), Pick(jones), Press(IDOK)}); // no save question
    EXPECT_EQ(LastText(), backup + " was successfully restored.");
    EXPECT_TRUE(FileText(jones) == before.bytes);
    EXPECT_TRUE(StateOf(smith) == before);
    EXPECT_TRUE(StateOf(automatic) == automaticBefore);
    EXPECT_FALSE(Doc()->IsModified());
}

// A restore over the open return keeps it held from the question to the reopened
// return: each time the program reads a file on the way (the backup, the check of the
// restored file, its reading), another copy is refused the return, whether the file at
// its path is still the old one or already the restored one.
TEST_F(FileCommandsTest, RestoringOverTheOpenReturnKeepsItHeldThroughout)
{
    const std::string backup = TestPath("Smith.bk7");
    BackUpTo(backup);
    EnterMoney("USF1040", "L65", 250000);
    Command(ID_FILE_SAVE);
    const FileStatus old = StatusOfPath(smith);

    std::vector<CFileHold::Result> triedBefore, triedAfter;
    std::function<void()> tryIt = [&] {
        (StatusOfPath(smith).IsSameFile(old) ? triedBefore : triedAfter).push_back(TriedFromAnotherProcess(smith));
        FileFaults::AfterNextRead(tryIt);
    };
    FileFaults::AfterNextRead(tryIt);
    Run(ID_FILE_RESTOREBACKUP, {Pick(backup), Pick(smith), Press(IDYES), Press(IDOK), Press(IDOK)});
    FileFaults::AfterNextRead(nullptr);
    EXPECT_EQ(Money("USF1040", "L65"), 100000);
    EXPECT_TRUE(FileText(smith) == FileText(backup));
    EXPECT_FALSE(triedBefore.empty());
    EXPECT_FALSE(triedAfter.empty());
    for (const auto& tried : {triedBefore, triedAfter})
        EXPECT_EQ(std::count(tried.begin(), tried.end(), CFileHold::Result::HeldElsewhere), tried.size());
    EXPECT_EQ(TriedFromAnotherProcess(smith), CFileHold::Result::HeldElsewhere);
}

// A restore writes the file it restores into, as a save does: the file's automatic
// backup then holds the restored return, so that a damaged file later is offered what it
// held last, not the return the restore replaced. Over the open return and into another
// file alike.
TEST_F(FileCommandsTest, ARestoreRenewsTheAutomaticBackupOfTheFileRestored)
{
    const std::string backup = TestPath("Smith.bk7");
    BackUpTo(backup);
    EnterMoney("USF1040", "L65", 300000);
    Command(ID_FILE_SAVE);
    const std::string jones = TestPath("Jones.bx7");
    ASSERT_TRUE(CopyFile(smith, jones, true));
    ASSERT_TRUE(WriteFileAtomically(CReturnBackups::BackupPath(jones, ".bk7"), FileText(smith)));
    ASSERT_TRUE(FileText(CReturnBackups::BackupPath(smith, ".bk7")) == FileText(smith));
    ASSERT_FALSE(FileText(smith) == FileText(backup));

    const struct
    {
        const char* name;
        std::string target;
        std::vector<std::function<int(ModalRequest&)>> answers;
    } cases[] = {
        {"over the open return", smith, {Pick(backup), Pick(smith), Press(IDYES), Press(IDOK), Press(IDOK)}},
        {"into another file", jones, {Pick(backup), Pick(jones), Press(IDYES), Press(IDOK)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Run(ID_FILE_RESTOREBACKUP, c.answers);
        const auto texts = script.Texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), backup + " was successfully restored."), texts.end());
        EXPECT_TRUE(FileText(c.target) == FileText(backup));
        EXPECT_TRUE(FileText(CReturnBackups::BackupPath(c.target, ".bk7")) == FileText(backup));
    }
    EXPECT_EQ(Money("USF1040", "L65"), 100000);
}

// A backup restored over the open return is read before anything is replaced: one with
// a password asks for it first, and a Cancel there, like a backup that is not a return,
// says that nothing was restored and leaves the return on screen and on disk as it was.
// Given, the password is not asked again by the reopening.
TEST_F(FileCommandsTest, ABackupThatCannotBeOpenedReplacesNothing)
{
    Run(ID_FILE_PASSWORD_ADD, {NewPassword("Tax2007")});
    const std::string backup = TestPath("Smith.bk7");
    BackUpTo(backup);
    Run(ID_FILE_PASSWORD_DELETE, {GivePassword("Tax2007"), Press(IDOK)});
    EnterMoney("USF1040", "L65", 250000);
    Command(ID_FILE_SAVE);
    const std::string damaged = TestPath("Damaged.bk7");
    ASSERT_TRUE(WriteFileAtomically(damaged, FileText(backup).substr(0, 200)));
    const std::string before = FileText(smith);

    struct Case
    {
        const char* name;
        std::string backup;
        std::vector<std::function<int(ModalRequest&)>> answers;
        std::string told;
    };
    const Case cases[] = {
        {"the password not given",
         backup,
         {Pick(backup), Pick(smith), Press(IDYES), GivePassword("", IDCANCEL), Press(IDOK)},
         backup + " was NOT restored: its password was not given.\n\nYour return and its file are as they were."},
        {"a damaged backup",
         damaged,
         {Pick(damaged), Press(IDOK)},
         damaged + " was NOT successfully restored.\n\nThe backup is damaged or is not a return of Brelix 2007."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run(ID_FILE_RESTOREBACKUP, c.answers);
        EXPECT_EQ(LastText(), c.told);
        EXPECT_TRUE(FileText(smith) == before);
        EXPECT_EQ(Money("USF1040", "L65"), 250000);
        EXPECT_FALSE(Doc()->IsModified());
        EXPECT_EQ(TriedFromAnotherProcess(smith), CFileHold::Result::HeldElsewhere);
    }

    const size_t shown = script.Count();
    Run(ID_FILE_RESTOREBACKUP,
        {Pick(backup), Pick(smith), Press(IDYES), GivePassword("Tax2007"), Press(IDOK), Press(IDOK)});
    const auto& modals = script.ShownModals();
    EXPECT_EQ(std::count_if(modals.begin() + static_cast<std::ptrdiff_t>(shown), modals.end(),
                            [](const ModalScript::Shown& m) { return m.resourceId == kCheckPassword; }),
              1);
    const auto texts = script.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), backup + " was successfully restored."), texts.end());
    EXPECT_TRUE(FileText(smith) == FileText(backup));
    EXPECT_EQ(Money("USF1040", "L65"), 100000);
    EXPECT_EQ(Doc()->GetPathName(), smith);
}

TEST_F(FileCommandsTest, DeleteRefusesTheOpenReturnByAnySpellingOfItsPath)
{
    const std::string jones = TestPath("Jones.bx7");
    ASSERT_TRUE(CopyFile(smith, jones, true));
    std::filesystem::create_directory(TestPath("sub"));
    struct Case
    {
        const char* name;
        std::string path;
        int answer; // 0: refused without a question
        bool gone;
    };
    const Case cases[] = {
        {"the open return", smith, 0, false},
        {"the open return by another spelling", TestPath("sub/../Smith.bx7"), 0, false},
        {"another return, kept", jones, IDNO, false},
        {"another return, deleted", jones, IDYES, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string chosen = c.path;
        const auto pick = [chosen](ModalRequest& r) {
            EXPECT_EQ(r.title, "Delete");
            r.files = {chosen};
            return IDOK;
        };
        Run(ID_FILE_DELETERETURN, {pick, Press(c.answer ? c.answer : IDOK)});
        const std::string expected = c.answer ? "Do you wish to delete " + c.path + "?"
                                              : "The selected return file is currently open and cannot be deleted.";
        EXPECT_EQ(LastText(), expected);
        EXPECT_EQ(FileExists(c.path), !c.gone);
    }
    EXPECT_TRUE(FileExists(smith));
}

// A return another running copy of the program has open is neither deleted nor
// replaced by a restore from here: each says so, and the file stays as it is. Once the
// other copy has closed it, both work.
TEST_F(FileCommandsTest, DeleteAndRestoreLeaveAReturnAnotherCopyHasOpen)
{
    const std::string jones = TestPath("Jones.bx7");
    ASSERT_TRUE(CopyFile(smith, jones, true));
    const std::string backup = TestPath("Smith.bk7");
    BackUpTo(backup);
    EnterMoney("USF1040", "L65", 250000);
    Command(ID_FILE_SAVE);
    const std::string before = FileText(jones);
    const std::string elsewhere = "The return \"" + jones + "\" is open in another copy of Brelix.";
    {
        OtherProcessHolding other(jones);
        ASSERT_TRUE(other.Holds());

        Run(ID_FILE_DELETERETURN, {Pick(jones), Press(IDOK)});
        EXPECT_EQ(LastText(), "Unable to delete " + jones + ".\n\n" + elsewhere);
        EXPECT_TRUE(FileText(jones) == before);

        Run(ID_FILE_RESTOREBACKUP, {Pick(backup), Pick(jones), Press(IDOK)});
        EXPECT_EQ(LastText(), backup + " was NOT successfully restored.\n\n" + elsewhere);
        EXPECT_TRUE(FileText(jones) == before);
        EXPECT_EQ(Money("USF1040", "L65"), 250000);
    }
    Run(ID_FILE_RESTOREBACKUP, {Pick(backup), Pick(jones), Press(IDYES), Press(IDOK)});
    EXPECT_EQ(LastText(), backup + " was successfully restored.");
    EXPECT_TRUE(FileText(jones) == FileText(backup));
    Run(ID_FILE_DELETERETURN, {Pick(jones), Press(IDYES)});
    EXPECT_EQ(LastText(), "Do you wish to delete " + jones + "?");
    EXPECT_FALSE(FileExists(jones));
}

// A file whose name has a letter beyond ASCII ("Jos\xC3\xA9" on disk) is named in every
// message of Backup, Restore Backup and Delete as Windows-1252 text, as the messages
// show it, whether the command works or fails.
TEST_F(FileCommandsTest, MessagesNameFilesWithAccentedLettersAsText)
{
    const std::string backup = TestPath("Jos\xC3\xA9.bk7");
    BackUpTo(backup);
    const std::string damaged = TestPath("Jos\xC3\xA9 damaged.bk7");
    ASSERT_TRUE(WriteFileAtomically(damaged, FileText(backup).substr(0, 200)));
    const std::string other = TestPath("Jos\xC3\xA9 Jones.bx7");
    const std::string shownBackup = TestPath("Jos\xE9.bk7");
    const std::string shownOther = TestPath("Jos\xE9 Jones.bx7");

    struct Case
    {
        const char* name;
        UINT command;
        std::vector<std::function<int(ModalRequest&)>> answers;
        std::string told;
    };
    const Case cases[] = {
        {"a backup that cannot be written",
         ID_FILE_BACKUP,
         {Pick(TestPath("Jos\xC3\xA9 gone/Smith.bk7")), Press(IDOK)},
         "Unable to backup " + TestPath("Jos\xE9 gone/Smith.bk7") +
             ". \n\nPlease verify that you have sufficient disk space on your drive."},
        {"a damaged backup",
         ID_FILE_RESTOREBACKUP,
         {Pick(damaged), Press(IDOK)},
         TestPath("Jos\xE9 damaged.bk7") +
             " was NOT successfully restored.\n\nThe backup is damaged or is not a return of Brelix 2007."},
        {"a restore into another file",
         ID_FILE_RESTOREBACKUP,
         {Pick(backup), Pick(other), Press(IDOK)},
         shownBackup + " was successfully restored."},
        {"the question before a delete",
         ID_FILE_DELETERETURN,
         {Pick(other), Press(IDNO)},
         "Do you wish to delete " + shownOther + "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run(c.command, c.answers);
        EXPECT_EQ(LastText(), c.told);
    }

    // A return another copy has open: the refusal names it as text too.
    OtherProcessHolding holder(other);
    ASSERT_TRUE(holder.Holds());
    Run(ID_FILE_DELETERETURN, {Pick(other), Press(IDOK)});
    EXPECT_EQ(LastText(), "Unable to delete " + shownOther + ".\n\nThe return \"" + shownOther +
                              "\" is open in another copy of Brelix.");
    EXPECT_TRUE(FileExists(other));
}

// Restoring a backup over a file asks first; where the file is the return open here or
// another taxpayer's, the question says so and names both taxpayers. No asks for another
// file. A restore over the open return shows the restored return, named by its file.
TEST_F(FileCommandsTest, RestoringOverTheOpenReturnOrAnotherTaxpayersNamesBoth)
{
    // Alice Smith's return is open; Bob Jones's is another file, each with a backup.
    EnterText("USF1040", "TPFName", "Alice");
    EnterText("USF1040", "TPLName", "Smith");
    Command(ID_FILE_SAVE);
    const std::string smithBackup = TestPath("Smith.bk7");
    BackUpTo(smithBackup);
    const std::string smithCopy = TestPath("Smith2.bx7");
    ASSERT_TRUE(CopyFile(smith, smithCopy, true));
    Command(ID_FILE_NEW);
    EnterText("USF1040", "TPFName", "Bob");
    EnterText("USF1040", "TPLName", "Jones");
    EnterText("USF1040", "SSN", "987-65-4321");
    EnterMoney("USF1040", "L65", 70000);
    const std::string jones = TestPath("Jones.bx7");
    script.AnswerFile(jones);
    Command(ID_FILE_SAVE_AS);
    const std::string jonesBackup = TestPath("Jones.bk7");
    BackUpTo(jonesBackup);
    Run(ID_FILE_OPEN, {Pick(smith), Press(IDOK)}); // the file, the opening box
    ASSERT_EQ(Doc()->GetPathName(), smith);
    ASSERT_EQ(Text("USF1040", "TPFName"), "Alice");

    const std::string alice = "Alice Smith (SSN 123-45-6789)";
    const std::string bob = "Bob Jones (SSN 987-65-4321)";
    struct Case
    {
        const char* name;
        std::string backup, target, question;
    };
    const Case cases[] = {
        {"the same taxpayer's other file", smithBackup, smithCopy,
         "Smith2.bx7 already exists.\nDo you want to replace it?"},
        {"the open return", smithBackup, smith,
         "Smith.bx7 already exists and is the return open now.\n\nIt is the return of " + alice +
             ".\nThe backup Smith.bk7 is the return of " + alice + ".\n\nDo you want to replace it with the backup?"},
        {"another taxpayer's file", smithBackup, jones,
         "Jones.bx7 already exists.\n\nIt is the return of " + bob + ".\nThe backup Smith.bk7 is the return of " +
             alice + ", another taxpayer.\n\nDo you want to replace it with the backup?"},
        {"another taxpayer's backup over the open return", jonesBackup, smith,
         "Smith.bx7 already exists and is the return open now.\n\nIt is the return of " + alice +
             ".\nThe backup Jones.bk7 is the return of " + bob +
             ", another taxpayer.\n\nDo you want to replace it with the backup?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No: the dialog asks again, and Cancel there leaves every file as it was.
        const std::string target = FileText(c.target);
        Run(ID_FILE_RESTOREBACKUP, {Pick(c.backup), Pick(c.target), Press(IDNO), Press(IDCANCEL)});
        EXPECT_EQ(script.Texts()[script.Count() - 2], c.question);
        EXPECT_EQ(script.ShownModals().back().title, "Restore Data File To:");
        EXPECT_TRUE(FileText(c.target) == target);
        EXPECT_EQ(Text("USF1040", "TPFName"), "Alice");
    }

    // Yes to Bob's backup over Alice's open return: the window shows Bob's return, the
    // file it is in names it, and that file is held.
    Run(ID_FILE_RESTOREBACKUP, {Pick(jonesBackup), Pick(smith), Press(IDYES), Press(IDOK), Press(IDOK)});
    EXPECT_TRUE(FileText(smith) == FileText(jonesBackup));
    EXPECT_EQ(Text("USF1040", "TPFName"), "Bob");
    EXPECT_EQ(Money("USF1040", "L65"), 70000);
    EXPECT_EQ(Doc()->GetPathName(), smith);
    EXPECT_EQ(Frame()->GetWindowText(), "Brelix 2007 Deluxe Edition - Smith");
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(TriedFromAnotherProcess(smith), CFileHold::Result::HeldElsewhere);
}

TEST_F(FileCommandsTest, PasswordsAreAddedChangedAndRemovedAndEachLeavesASavedReturn)
{
    struct Case
    {
        const char* name;
        UINT command;
        std::vector<std::function<int(ModalRequest&)>> answers;
        std::string password; // what opens the saved return; "" none
    };
    const Case cases[] = {
        {"add", ID_FILE_PASSWORD_ADD, {NewPassword("Tax2007")}, "Tax2007"},
        {"change, after a wrong old one",
         ID_FILE_PASSWORD_CHANGE,
         {GivePassword("tax2007"), Press(IDOK), GivePassword("Tax2007"), NewPassword("Lock8")},
         "Lock8"},
        {"change cancelled", ID_FILE_PASSWORD_CHANGE, {GivePassword("", IDCANCEL)}, "Lock8"},
        {"remove", ID_FILE_PASSWORD_DELETE, {GivePassword("Lock8"), Press(IDOK)}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run(c.command, c.answers);
        EXPECT_FALSE(Doc()->IsModified());
        const std::string entry = PasswordEntryOnDisk(smith);
        EXPECT_EQ(entry.empty(), c.password.empty());
        // The password itself is never in the file.
        if (!c.password.empty()) {
            EXPECT_EQ(entry.find(c.password), std::string::npos);
        }
    }
    EXPECT_EQ(LastText(), "Warning: This file is no longer password protected.");
    // Add, then reopen: the password is asked for, again after a wrong one.
    Run(ID_FILE_PASSWORD_ADD, {NewPassword("Tax2007")});
    Command(ID_FILE_NEW);
    Run(ID_FILE_OPEN, {[&](ModalRequest& r) {
                           r.files = {smith};
                           return IDOK;
                       },
                       GivePassword("wrong"), Press(IDOK), GivePassword("Tax2007"), Press(IDOK)});
    EXPECT_EQ(script.Texts()[script.Count() - 3], "Invalid password, access to this file is denied.");
    EXPECT_EQ(Doc()->GetPathName(), smith);
    EXPECT_EQ(Money("USF1040", "L65"), 100000);
}

TEST_F(FileCommandsTest, AnOlderClearTextPasswordBecomesADigestOnceGiven)
{
    // A return of the older form: the password itself in the entry.
    theReturnFile.AddEntry("AppPassword", "secret");
    Command(ID_FILE_SAVE);
    ASSERT_EQ(PasswordEntryOnDisk(smith), "secret");
    Command(ID_FILE_NEW);
    Run(ID_FILE_OPEN, {[&](ModalRequest& r) {
                           r.files = {smith};
                           return IDOK;
                       },
                       GivePassword("Secret"), Press(IDOK), GivePassword("secret"), Press(IDOK)});
    ASSERT_EQ(Doc()->GetPathName(), smith);
    // Marked modified, so that the next save drops the clear text.
    EXPECT_TRUE(Doc()->IsModified());
    Command(ID_FILE_SAVE);
    const std::string entry = PasswordEntryOnDisk(smith);
    EXPECT_NE(entry, "secret");
    EXPECT_EQ(entry.find("secret"), std::string::npos);
    EXPECT_GT(entry.size(), 8u);
}

TEST_F(FileCommandsTest, SaveAsOverAnotherReturnReplacesItOnlyWhenTheUserSaysSo)
{
    const std::string jones = TestPath("Jones.bx7");
    ASSERT_TRUE(CopyFile(smith, jones, true));
    const std::string before = FileText(jones);
    EnterMoney("USF1040", "L65", 250000);
    struct Case
    {
        const char* name;
        int replace;
        std::string path; // the open return afterwards
    };
    const Case cases[] = {
        {"kept", IDNO, smith},
        {"replaced", IDYES, jones},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::function<int(ModalRequest&)>> answers = {[&](ModalRequest& r) {
                                                                      r.files = {jones};
                                                                      return IDOK;
                                                                  },
                                                                  Press(c.replace)};
        if (c.replace == IDNO)
            answers.push_back(Press(IDCANCEL)); // the dialog again: Cancel
        Run(ID_FILE_SAVE_AS, answers);
        EXPECT_NE(script.Texts()[script.Count() - answers.size() + 1].find("already exists"), std::string::npos);
        EXPECT_EQ(Doc()->GetPathName(), c.path);
        EXPECT_EQ(FileText(jones) == before, c.replace == IDNO);
        EXPECT_EQ(Doc()->IsModified(), c.replace == IDNO);
    }
    // The replaced file holds the return as it stands now.
    Command(ID_FILE_NEW);
    Run(ID_FILE_OPEN, {[&](ModalRequest& r) {
                           r.files = {jones};
                           return IDOK;
                       },
                       Press(IDOK)});
    EXPECT_EQ(Money("USF1040", "L65"), 250000);
}
