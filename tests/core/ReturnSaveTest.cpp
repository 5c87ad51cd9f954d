#include "core/ReturnDataFile.h"

#include "core/HostShell.h"
#include "core/ReturnBackups.h"
#include "core/ReturnFileHost.h"
#include "core/SettingsStore.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"

#include "platform/system/Clock.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/testing/FileFaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

std::string ReadAll(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
}

// The application as a save sees it: a taxpayer, the switches, the Backup command.
class TestHost : public CReturnFileHost
{
public:
    TestHost() { m_previous = SetReturnFileHost(this); }
    ~TestHost() override { SetReturnFileHost(m_previous); }

    bool GetAutoBackup() override { return autoBackup; }
    std::string GetTaxpayerSSN() override { return ssn; }
    void RunBackupCommand() override { ++backupCommands; }
    bool SetAutoSave(bool on) override
    {
        const bool previous = CReturnFileHost::SetAutoSave(on);
        if (!on)
            closedWhileOff = Settings().GetSettingInt("DATA", "CLOSED", -1);
        return previous;
    }

    bool autoBackup = true;
    std::string ssn = "123-45-6789";
    int backupCommands = 0;
    int closedWhileOff = -1;

private:
    CReturnFileHost* m_previous = nullptr;
};

// The application's log, as the save reaches it.
class LogShell : public CHostShell
{
public:
    LogShell() { m_previous = SetHostShell(this); }
    ~LogShell() override { SetHostShell(m_previous); }
    void Log(uint32_t, const std::string& text) override { lines.push_back(text); }

    std::vector<std::string> lines;

private:
    CHostShell* m_previous = nullptr;
};

class ReturnSave : public testing::Test
{
protected:
    void SetUp() override
    {
        TestClock::SetLocal(2007, 6, 15, 14, 5, 9);
        for (int i = 0; i < 50; ++i)
            file.AddEntry("FORMDATA_FEDERAL_USDW2_" + std::to_string(i), std::string(100 + i, static_cast<char>(i)));
    }

    // The return's backup of that kind (".bk7", "_Daily.bk7", "_Weekly.bk7").
    std::string Backup(const char* suffix) { return CReturnBackups::BackupPath(path, suffix); }
    std::string Dates()
    {
        const std::string section = TaxpayerSection(host.ssn);
        return Settings().GetSettingString(section.c_str(), "BACKUPDATEDAILY", "") + " " +
               Settings().GetSettingString(section.c_str(), "BACKUPDATEWEEKLY", "");
    }
    int Save() { return file.Save(&path, 0); }

    TestHost host;
    CReturnDataFile file;
    std::string path = TestPath("Family.bx7");
};

} // namespace

TEST_F(ReturnSave, WritesTheReturnAndLoadsItBack)
{
    file.SetHeaderText("Family,Pat,,123-45-6789,");
    const std::string image = file.BuildImage();
    Settings().WriteSettingInt("DATA", "CLOSED", 1);
    ASSERT_EQ(Save(), 1) << file.GetLastError();
    EXPECT_FALSE(file.IsOpen()); // keepOpen 0: closed, the entries stay
    EXPECT_EQ(file.GetEntryCount(), 50);
    EXPECT_EQ(file.GetPath(), path);
    EXPECT_EQ(Settings().GetSettingInt("DATA", "CLOSED", -1), 1);
    EXPECT_EQ(host.closedWhileOff, 1); // autosave went off before the marker went to 0
    EXPECT_TRUE(host.GetAutoSave());   // and came back on

    CReturnDataFile loaded;
    ASSERT_EQ(loaded.Open(path), 1);
    EXPECT_EQ(loaded.BuildImage(), image);

    // A save without a path writes to the return's own file and makes no backups.
    ASSERT_TRUE(DeleteFile(Backup(".bk7")));
    file.AddEntry("APPDATA", "more");
    ASSERT_EQ(file.Save(nullptr, 0), 1);
    ASSERT_EQ(loaded.Open(path), 1);
    EXPECT_TRUE(loaded.HasEntry("APPDATA"));
    EXPECT_FALSE(FileExists(Backup(".bk7")));
}

// The stamp that tells a file changed on disk is the file's that was read: one renamed
// over the return just after the read is a change, as one written after the stamp is.
TEST_F(ReturnSave, TheStampIsOfTheFileThatWasReadNotOfOneThatReplacedItSince)
{
    ASSERT_EQ(Save(), 1);
    CReturnDataFile opened;
    FileFaults::AfterNextRead([&] { EXPECT_TRUE(WriteFileAtomically(path, std::string("another copy's"))); });
    ASSERT_EQ(opened.Open(path), 1) << opened.GetLastError();
    EXPECT_EQ(ReadAll(path), "another copy's");
    EXPECT_TRUE(opened.ChangedOnDisk());

    ASSERT_EQ(Save(), 1);
    ASSERT_EQ(opened.Open(path), 1);
    EXPECT_FALSE(opened.ChangedOnDisk());
}

// A save that fails at any byte, at the flush or at the rename leaves the previous file
// byte for byte as it was, and says so.
TEST_F(ReturnSave, AFailedWriteLeavesTheOldFileWhole)
{
    host.autoBackup = false;
    host.ssn.clear();
    ASSERT_EQ(Save(), 1);
    const std::string before = ReadAll(path);
    file.AddEntry("NEW", std::string(5000, 'n'));
    for (int64_t n : {int64_t(0), int64_t(1), int64_t(87), int64_t(88), int64_t(500)}) {
        FileFaults::FailWritesAfter(n);
        EXPECT_EQ(Save(), 0) << n;
        FileFaults::Clear();
        EXPECT_EQ(ReadAll(path), before) << n;
        EXPECT_FALSE(file.GetLastError().empty());
    }
    FileFaults::FailFlush(true);
    EXPECT_EQ(Save(), 0);
    FileFaults::Clear();
    FileFaults::FailRename(true);
    EXPECT_EQ(Save(), 0);
    FileFaults::Clear();
    EXPECT_EQ(ReadAll(path), before);
    // No temporary file left: data, documents, config, temp, the return.
    EXPECT_EQ(ListFolder(TestFolder()).size(), 5u);

    // A return the user made read-only is not replaced.
    ASSERT_TRUE(SetReadOnly(path, true));
    EXPECT_EQ(Save(), 0);
    EXPECT_EQ(ReadAll(path), before);
    ASSERT_TRUE(SetReadOnly(path, false));
    EXPECT_EQ(Save(), 1);
    EXPECT_NE(ReadAll(path), before);
}

// The first save writes all three copies; later saves refresh the daily copy a day on
// and the weekly copy seven whole days on. Each copy is the saved file byte for byte.
TEST_F(ReturnSave, MakesDailyAndWeeklyBackups)
{
    struct Step
    {
        int month, day, hour;
        bool daily, weekly;
        const char* dates;
    };
    const Step steps[] = {
        {6, 15, 14, true, true, "06/15/2007 06/15/2007"},
        {6, 15, 23, false, false, "06/15/2007 06/15/2007"}, // the same day
        {6, 16, 0, true, false, "06/16/2007 06/15/2007"},   // the day after, just after midnight
        {6, 21, 23, true, false, "06/21/2007 06/15/2007"},  // six days and 23 hours
        {6, 22, 0, true, true, "06/22/2007 06/22/2007"},    // seven whole days
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.dates);
        for (const char* kind : {".bk7", "_Daily.bk7", "_Weekly.bk7"})
            DeleteFile(Backup(kind));
        TestClock::SetLocal(2007, step.month, step.day, step.hour, 0, 1);
        ASSERT_EQ(Save(), 1);
        const std::string saved = ReadAll(path);
        EXPECT_EQ(ReadAll(Backup(".bk7")), saved);
        EXPECT_EQ(FileExists(Backup("_Daily.bk7")), step.daily);
        EXPECT_EQ(FileExists(Backup("_Weekly.bk7")), step.weekly);
        if (step.daily) {
            EXPECT_EQ(ReadAll(Backup("_Daily.bk7")), saved);
        }
        EXPECT_EQ(Dates(), step.dates);
    }
}

TEST_F(ReturnSave, CopiesTheCompanionAndSkipsWhatGetsNoBackups)
{
    ASSERT_TRUE(WriteFileAtomically(path + ".da7", "companion"));
    ASSERT_EQ(Save(), 1);
    EXPECT_EQ(ReadAll(Backup(".bk7") + ".da7"), "companion");
    EXPECT_EQ(ReadAll(Backup("_Daily.bk7") + ".da7"), "companion");
    EXPECT_EQ(ReadAll(Backup("_Weekly.bk7") + ".da7"), "companion");

    // A failed save makes no backups and moves no dates.
    const std::string section = TaxpayerSection(host.ssn);
    Settings().WriteSettingString(section.c_str(), "BACKUPDATEDAILY", "");
    DeleteFile(Backup(".bk7"));
    FileFaults::FailWritesAfter(10);
    EXPECT_EQ(Save(), 0);
    FileFaults::Clear();
    EXPECT_FALSE(FileExists(Backup(".bk7")));
    EXPECT_EQ(Settings().GetSettingString(section.c_str(), "BACKUPDATEDAILY", "x"), "");

    // A file whose name ends in da7 gets none.
    const std::string odd = TestPath("Family.da7");
    ASSERT_EQ(file.Save(&odd, 0), 1);
    EXPECT_FALSE(FileExists(CReturnBackups::BackupPath(odd, ".bk7")));
}

// A backup copy that cannot be made leaves the dates, so the next save tries again. The
// save succeeds (the return is written) with no error of its own; the failure is logged
// every time and told to the user once, until a backup has been made again.
TEST_F(ReturnSave, AFailedBackupIsToldOnceAndLeavesItsDate)
{
    LogShell shell;
    ModalScript script;
    const auto blockBackups = [] {
        std::filesystem::remove_all(CReturnBackups::BackupFolder());
        ASSERT_TRUE(WriteFileAtomically(CReturnBackups::BackupFolder(), "a file where the folder should be"));
    };
    blockBackups();
    script.Answer(IDOK);
    ASSERT_EQ(Save(), 1);
    EXPECT_EQ(file.GetLastError(), "");
    EXPECT_EQ(Dates(), " ");
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_EQ(script.Texts()[0].rfind("The return was saved, but its automatic backup could not be made:\n\n", 0), 0u)
        << script.Texts()[0];
    EXPECT_NE(script.Texts()[0].find("Auto-Backup"), std::string::npos) << script.Texts()[0]; // where, and why
    EXPECT_EQ(script.ShownModals()[0].style & MB_ICONMASK, UINT(MB_ICONWARNING));
    ASSERT_EQ(shell.lines.size(), 1u);
    EXPECT_NE(shell.lines[0].find("Family.bx7"), std::string::npos);

    // The cause lasts: logged again, not told again.
    ASSERT_EQ(Save(), 1);
    EXPECT_EQ(script.Count(), 1u);
    EXPECT_EQ(shell.lines.size(), 2u);

    // Backups work again; a later failure is news again.
    ASSERT_TRUE(DeleteFile(CReturnBackups::BackupFolder()));
    ASSERT_EQ(Save(), 1);
    EXPECT_EQ(Dates(), "06/15/2007 06/15/2007");
    EXPECT_EQ(script.Count(), 1u);
    blockBackups();
    script.Answer(IDOK);
    ASSERT_EQ(Save(), 1);
    EXPECT_EQ(script.Count(), 2u);
}

// Every copy replaces its previous one only once it is whole: the disk filling up
// while the companion (.da7) is copied keeps the previous companion backup whole, and
// the failure is told.
TEST_F(ReturnSave, AFailedCompanionCopyKeepsThePreviousBackup)
{
    LogShell shell;
    ASSERT_TRUE(WriteFileAtomically(path + ".da7", std::string(3000, 'o')));
    ASSERT_EQ(Save(), 1); // every copy made, the dates today
    const std::string saved = ReadAll(path);
    ASSERT_EQ(ReadAll(Backup(".bk7") + ".da7"), std::string(3000, 'o'));

    ASSERT_TRUE(WriteFileAtomically(path + ".da7", std::string(3000, 'n')));
    ModalScript script;
    script.Answer(IDOK);
    // The save and the return's own backup are written whole; the companion's copy runs
    // out of room half-way.
    FileFaults::FailWritesAfter(2 * static_cast<int64_t>(saved.size()) + 1500);
    EXPECT_EQ(Save(), 1);
    FileFaults::Clear();
    EXPECT_EQ(ReadAll(Backup(".bk7")), ReadAll(path));
    EXPECT_EQ(ReadAll(Backup(".bk7") + ".da7"), std::string(3000, 'o'));
    EXPECT_EQ(script.Count(), 1u);
    EXPECT_EQ(shell.lines.size(), 1u);
}

// With automatic backups off, the first save records the date, and a week later the
// reminder asks; either answer restarts the week.
TEST_F(ReturnSave, RemindsWeeklyWhenBackupsAreOff)
{
    host.autoBackup = false;
    ModalScript script;
    ASSERT_EQ(Save(), 1);
    EXPECT_EQ(script.Count(), 0u);
    EXPECT_EQ(Dates(), " 06/15/2007");
    EXPECT_FALSE(FileExists(Backup(".bk7")));

    TestClock::SetLocal(2007, 6, 21, 23, 59, 0); // under seven days
    ASSERT_EQ(Save(), 1);
    EXPECT_EQ(script.Count(), 0u);

    TestClock::SetLocal(2007, 6, 22, 9, 0, 0);
    script.Answer(IDCANCEL); // No
    ASSERT_EQ(Save(), 1);
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_EQ(script.ShownModals()[0].kind, ModalKind::Dialog);
    EXPECT_EQ(script.ShownModals()[0].resourceId, 902);
    EXPECT_EQ(script.ShownModals()[0].title, "Backup Return");
    EXPECT_EQ(host.backupCommands, 0);
    EXPECT_EQ(Dates(), " 06/22/2007");
    EXPECT_EQ(Settings().GetSettingInt("DATA", "BACKUPPROMPT", 0), 0);

    TestClock::SetLocal(2007, 6, 29, 9, 0, 0);
    script.Answer(IDOK); // Yes: the Backup command runs
    ASSERT_EQ(Save(), 1);
    EXPECT_EQ(host.backupCommands, 1);
    EXPECT_EQ(Dates(), " 06/29/2007");
    EXPECT_FALSE(host.GetAutoSave() == false);
}

TEST_F(ReturnSave, TheCheckBoxTurnsTheReminderOff)
{
    host.autoBackup = false;
    const std::string section = TaxpayerSection(host.ssn);
    ModalScript script;
    struct Case
    {
        const char* label;
        int finalState;
        int answer;
        int prompt; // DATA/BACKUPPROMPT afterwards
    };
    const Case cases[] = {
        {"checked, then unchecked, then No", 0, IDCANCEL, 0},
        {"checked, then No", 1, IDCANCEL, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Settings().WriteSettingString(section.c_str(), "BACKUPDATEWEEKLY", "06/01/2007");
        script.Answer([&](ModalRequest& request) {
            // The dialog is built from its definition, its check box cleared.
            EXPECT_EQ(request.resourceId, 902);
            EXPECT_EQ(request.title, "Backup Return");
            EXPECT_NE(request.text.find("has not been backed up in the past week"), std::string::npos);
            EXPECT_EQ(request.controlValues.count(1255), 1u);
            EXPECT_EQ(request.controlValues[1255], 0);
            request.controlValues[1255] = 1;
            request.controlValues[1255] = c.finalState;
            return c.answer;
        });
        ASSERT_EQ(Save(), 1);
        EXPECT_EQ(Settings().GetSettingInt("DATA", "BACKUPPROMPT", 0), c.prompt);
    }
    // Turned off: no more reminders.
    Settings().WriteSettingString(section.c_str(), "BACKUPDATEWEEKLY", "06/01/2007");
    ASSERT_EQ(Save(), 1);
    EXPECT_EQ(script.Count(), 2u);
}

TEST_F(ReturnSave, NoReminderWithoutATaxpayer)
{
    host.autoBackup = false;
    host.ssn.clear();
    ModalScript script;
    Settings().WriteSettingString("DATA\\", "BACKUPDATEWEEKLY", "01/01/2007");
    ASSERT_EQ(Save(), 1);
    EXPECT_EQ(script.Count(), 0u);
    EXPECT_EQ(Settings().GetSettingString("DATA", "BACKUPDATEWEEKLY", ""), "01/01/2007");
}

TEST(ReturnBackups, CountsWholeDaysFromLocalMidnight)
{
    TestClock::SetLocal(2007, 3, 1, 12, 0, 0);
    struct Case
    {
        const char* date;
        long days;
    };
    const Case cases[] = {
        {"03/01/2007", 0},  {"02/28/2007", 1}, {"02/22/2007", 7}, {"03/02/2007", 0}, // a day ahead: -0.5 truncates to 0
        {"01/32/2007", 28},                                                          // normalised to 1 February
        {"12/31/2006", 60},
    };
    for (const Case& c : cases) {
        const auto days = CReturnBackups::DaysSince(c.date);
        ASSERT_TRUE(days.has_value()) << c.date;
        EXPECT_EQ(*days, c.days) << c.date;
    }
}
