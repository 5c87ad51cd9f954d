#include "platform/system/Registry.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"

#include "platform/system/File.h"
#include "platform/system/FileSeam.h"
#include "tests/platform/ChildProcess.h"
#include "tests/support/HoldPoint.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* kProduct = "Software\\Halvornstead Software\\Brelix 2007";

struct FileStamp
{
    ino_t inode = 0;
    timespec mtime{};
};

FileStamp Stamp(const std::string& path)
{
    struct stat st
    {};
    ::stat(path.c_str(), &st);
    return {st.st_ino, st.st_mtim};
}

} // namespace

TEST(Registry, MissingValuesAreEmptyAndNamesIgnoreCase)
{
    EXPECT_FALSE(Registry::GetString(RegRoot::CurrentUser, kProduct, "LAST FILE OPENED"));
    EXPECT_FALSE(Registry::KeyExists(RegRoot::CurrentUser, kProduct));

    ASSERT_TRUE(Registry::SetString(RegRoot::CurrentUser, std::string(kProduct) + "\\DATA", "LAST FILE OPENED",
                                    "/home/a/Smith \"2007\".bx7\n\xE9"));
    ASSERT_TRUE(Registry::SetDword(RegRoot::CurrentUser, std::string(kProduct) + "\\DATA", "CLOSED", 1));
    EXPECT_EQ(Registry::GetString(RegRoot::CurrentUser, "software\\halvornstead software\\brelix 2007\\data",
                                  "last file opened"),
              "/home/a/Smith \"2007\".bx7\n\xE9");
    EXPECT_EQ(Registry::GetDword(RegRoot::CurrentUser, std::string(kProduct) + "\\Data", "closed"), 1u);
    // A string is not read as a number, nor the other way round.
    EXPECT_FALSE(Registry::GetDword(RegRoot::CurrentUser, std::string(kProduct) + "\\DATA", "LAST FILE OPENED"));
    EXPECT_FALSE(Registry::GetString(RegRoot::CurrentUser, std::string(kProduct) + "\\DATA", "CLOSED"));
    // Parents exist as keys; roots are apart.
    EXPECT_TRUE(Registry::KeyExists(RegRoot::CurrentUser, "Software\\Halvornstead Software"));
    EXPECT_FALSE(Registry::KeyExists(RegRoot::LocalMachine, kProduct));
    EXPECT_EQ(Registry::SubKeys(RegRoot::CurrentUser, kProduct), std::vector<std::string>{"DATA"});
}

TEST(Registry, DeletingValuesAndSubtrees)
{
    const std::string print = std::string(kProduct) + "\\Print";
    Registry::SetString(RegRoot::CurrentUser, print + "\\CUSTOMFORMS\\123456789", "USF1040", "1");
    Registry::SetString(RegRoot::CurrentUser, print + "\\CUSTOMFORMS", "Count", "1");
    Registry::SetString(RegRoot::CurrentUser, print + "\\CUSTOMFORMSX", "Other", "1");
    Registry::SetDword(RegRoot::CurrentUser, print, "Copies", 2);

    EXPECT_TRUE(Registry::DeleteValue(RegRoot::CurrentUser, print, "copies"));
    EXPECT_FALSE(Registry::DeleteValue(RegRoot::CurrentUser, print, "copies"));
    EXPECT_TRUE(Registry::DeleteKey(RegRoot::CurrentUser, print + "\\customforms"));
    EXPECT_FALSE(Registry::KeyExists(RegRoot::CurrentUser, print + "\\CUSTOMFORMS\\123456789"));
    // A key whose name merely starts the same stays.
    EXPECT_TRUE(Registry::KeyExists(RegRoot::CurrentUser, print + "\\CUSTOMFORMSX"));
    EXPECT_FALSE(Registry::DeleteKey(RegRoot::CurrentUser, print + "\\CUSTOMFORMS"));
}

// Opening a return deletes settings that are mostly not there: a value that is not
// there is not looked for in the file under its lock, and its folder is not made.
TEST(Registry, DeletingAValueThatIsNotThereLeavesTheStoreAlone)
{
    Places::SetConfig(TestPath("settings-never-written"));
    EXPECT_FALSE(Registry::DeleteValue(RegRoot::CurrentUser, kProduct, "ExpMod"));
    EXPECT_FALSE(FolderExists(Places::Config()));

    const std::string data = std::string(kProduct) + "\\DATA";
    ASSERT_TRUE(Registry::SetDword(RegRoot::CurrentUser, data, "CLOSED", 1));
    const std::string lock = Registry::StorePath() + ".lock";
    ::unlink(lock.c_str());
    EXPECT_FALSE(Registry::DeleteValue(RegRoot::CurrentUser, data, "ExpMod"));
    EXPECT_FALSE(PathExists(lock)) << "the store was locked to delete nothing";
    EXPECT_TRUE(Registry::DeleteValue(RegRoot::CurrentUser, data, "closed"));
    EXPECT_FALSE(Registry::GetDword(RegRoot::CurrentUser, data, "CLOSED"));
}

TEST(Registry, AnotherProcessSeesWritesAndNothingChangedWritesNothing)
{
    const std::string data = std::string(kProduct) + "\\DATA";
    ASSERT_TRUE(Registry::SetDword(RegRoot::CurrentUser, data, "CLOSED", 0));
    const FileStamp before = Stamp(Registry::StorePath());

    // Writing the same value again does not touch the file.
    ASSERT_TRUE(Registry::SetDword(RegRoot::CurrentUser, data, "CLOSED", 0));
    const FileStamp after = Stamp(Registry::StorePath());
    EXPECT_EQ(before.inode, after.inode);
    EXPECT_EQ(before.mtime.tv_nsec, after.mtime.tv_nsec);

    // Another running copy of the program writes; this one sees it at once.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool ok = Registry::SetDword(RegRoot::CurrentUser, data, "CLOSED", 1) &&
                        Registry::SetString(RegRoot::CurrentUser, data, "FROMCHILD", "yes");
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Registry::GetDword(RegRoot::CurrentUser, data, "CLOSED"), 1u);
    EXPECT_EQ(Registry::GetString(RegRoot::CurrentUser, data, "FromChild"), "yes");
}

// A store that is there but cannot be read (another user's, as after a run as root) is
// never replaced: the write fails with the reason and the store keeps every byte.
TEST(Registry, AStoreThatCannotBeReadIsLeftAsItIs)
{
    const std::string data = std::string(kProduct) + "\\DATA";
    ASSERT_TRUE(Registry::SetString(RegRoot::CurrentUser, data, "LAST FILE OPENED", "/home/user/Smith.bx7"));
    const std::string path = Registry::StorePath();
    std::string before;
    ASSERT_TRUE(ReadWholeFile(path, before));
    ::chmod((path + ".lock").c_str(), 0666);
    MakeUnreadableInOpenFolder(path);
    const pid_t child = StartChild(
        [&] {
            return !Registry::SetDword(RegRoot::CurrentUser, data, "CLOSED", 1) &&
                   Registry::LastError().find("Permission denied") != std::string::npos;
        },
        true);
    EXPECT_EQ(WaitForChild(child), 0);
    ::chmod(path.c_str(), 0600);
    std::string after;
    ASSERT_TRUE(ReadWholeFile(path, after));
    EXPECT_EQ(after, before);
}

// A number put off (a mirror kept for other programs) is read back at once but reaches
// the file only with the next write that changes it, ahead of that write's own change,
// or at CommitDeferred; the latest number of a value wins.
TEST(Registry, DeferredNumbersReachTheFileWithTheNextWriteInOrder)
{
    const std::string data = std::string(kProduct) + "\\DATA";
    const auto inFile = [](const char* line) {
        std::string text;
        ReadWholeFile(Registry::StorePath(), text);
        return text.find(line) != std::string::npos;
    };
    ASSERT_TRUE(Registry::SetDword(RegRoot::CurrentUser, data, "CLOSED", 0));
    std::string before;
    ASSERT_TRUE(ReadWholeFile(Registry::StorePath(), before));

    Registry::SetDwordDeferred(RegRoot::CurrentUser, data, "HISTORY INDEX", 1);
    Registry::SetDwordDeferred(RegRoot::CurrentUser, data + "\\Pages", "History Index", 2);
    Registry::SetDwordDeferred(RegRoot::CurrentUser, data + "\\pages", "HISTORY INDEX", 3);
    EXPECT_EQ(Registry::GetDword(RegRoot::CurrentUser, data, "history index"), 1u);
    EXPECT_EQ(Registry::GetDword(RegRoot::CurrentUser, data + "\\PAGES", "HISTORY INDEX"), 3u);
    EXPECT_EQ(Registry::SubKeys(RegRoot::CurrentUser, data), std::vector<std::string>{"Pages"});
    EXPECT_EQ(Registry::ValueNames(RegRoot::CurrentUser, data),
              (std::vector<std::string>{"CLOSED", "HISTORY INDEX"}));
    std::string now;
    ASSERT_TRUE(ReadWholeFile(Registry::StorePath(), now));
    EXPECT_EQ(now, before);

    // A write that changes nothing leaves the file alone; the next write that changes
    // it carries them, and its own change of the same value comes last.
    ASSERT_TRUE(Registry::SetDword(RegRoot::CurrentUser, data, "CLOSED", 0));
    ASSERT_TRUE(ReadWholeFile(Registry::StorePath(), now));
    EXPECT_EQ(now, before);
    ASSERT_TRUE(Registry::SetDword(RegRoot::CurrentUser, data, "HISTORY INDEX", 5));
    EXPECT_TRUE(inFile("\"HISTORY INDEX\"=dword:00000005"));
    EXPECT_TRUE(inFile("[HKEY_CURRENT_USER\\Software\\Halvornstead Software\\Brelix 2007\\DATA\\Pages]\n"
                       "\"History Index\"=dword:00000003"));

    // CommitDeferred writes what is put off, and nothing when nothing is.
    Registry::SetDwordDeferred(RegRoot::CurrentUser, data, "HISTORY INDEX", 6);
    EXPECT_TRUE(Registry::CommitDeferred());
    EXPECT_TRUE(inFile("\"HISTORY INDEX\"=dword:00000006"));
    const FileStamp written = Stamp(Registry::StorePath());
    EXPECT_TRUE(Registry::CommitDeferred());
    EXPECT_EQ(Stamp(Registry::StorePath()).inode, written.inode);
}

// The writes made while a group is alive are read back at once and reach the file
// together when the last group ends; a write of another kind made meanwhile carries
// them first. Strings as well as numbers, a string over a number and back.
TEST(Registry, AGroupsWritesReachTheFileInOneWriteWhenTheLastGroupEnds)
{
    const std::string data = std::string(kProduct) + "\\DATA";
    const std::string types = "Brelix.Return\\shell\\open\\command";
    ASSERT_TRUE(Registry::SetDword(RegRoot::CurrentUser, data, "CLOSED", 0));
    const std::string path = Registry::StorePath();
    const FileStamp before = Stamp(path);
    {
        Registry::WriteGroup outer;
        {
            Registry::WriteGroup inner;
            EXPECT_TRUE(Registry::SetString(RegRoot::ClassesRoot, types, "", "brelix \"%1\""));
            EXPECT_TRUE(Registry::SetString(RegRoot::CurrentUser, data, "LAST VIEW OPENED", "Interview"));
            EXPECT_TRUE(Registry::SetDword(RegRoot::CurrentUser, data, "CLOSED", 1));
            EXPECT_TRUE(Registry::SetString(RegRoot::CurrentUser, data, "Mixed", "text"));
            EXPECT_TRUE(Registry::SetDword(RegRoot::CurrentUser, data, "mixed", 7));
        }
        EXPECT_EQ(Registry::GetString(RegRoot::ClassesRoot, "brelix.return\\SHELL\\open\\command", ""),
                  "brelix \"%1\"");
        EXPECT_EQ(Registry::GetString(RegRoot::CurrentUser, data, "last view opened"), "Interview");
        EXPECT_EQ(Registry::GetDword(RegRoot::CurrentUser, data, "CLOSED"), 1u);
        EXPECT_EQ(Registry::GetDword(RegRoot::CurrentUser, data, "MIXED"), 7u);
        EXPECT_FALSE(Registry::GetString(RegRoot::CurrentUser, data, "MIXED"));
        EXPECT_TRUE(Registry::KeyExists(RegRoot::ClassesRoot, "Brelix.Return\\shell"));
        EXPECT_EQ(Stamp(path).inode, before.inode) << "the file was written while the group was alive";
    }
    const FileStamp after = Stamp(path);
    EXPECT_NE(after.inode, before.inode);
    std::string text;
    ASSERT_TRUE(ReadWholeFile(path, text));
    EXPECT_NE(text.find("\"LAST VIEW OPENED\"=\"Interview\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"CLOSED\"=dword:00000001"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Mixed\"=dword:00000007"), std::string::npos) << text;
    EXPECT_NE(text.find("@=\"brelix \\\"%1\\\"\""), std::string::npos) << text;

    // A delete in a group writes what was put off ahead of it: a value set and then
    // deleted is gone; one set after the delete waits for the group's end.
    Registry::WriteGroup group;
    EXPECT_TRUE(Registry::SetString(RegRoot::CurrentUser, data, "GONE", "soon"));
    EXPECT_TRUE(Registry::DeleteValue(RegRoot::CurrentUser, data, "GONE"));
    EXPECT_FALSE(Registry::GetString(RegRoot::CurrentUser, data, "GONE"));
    EXPECT_TRUE(Registry::SetDword(RegRoot::CurrentUser, data, "CLOSED", 2));
    ASSERT_TRUE(ReadWholeFile(path, text));
    EXPECT_NE(text.find("\"CLOSED\"=dword:00000001"), std::string::npos) << text;
    EXPECT_TRUE(group.End());
    EXPECT_EQ(Registry::GetDword(RegRoot::CurrentUser, data, "CLOSED"), 2u);
    ASSERT_TRUE(ReadWholeFile(path, text));
    EXPECT_NE(text.find("\"CLOSED\"=dword:00000002"), std::string::npos) << text;
    EXPECT_EQ(text.find("GONE"), std::string::npos) << text;
    EXPECT_TRUE(group.End());

    // A group whose writes change nothing leaves the file alone, and a number put off
    // by itself stays put off.
    const FileStamp written = Stamp(path);
    Registry::SetDwordDeferred(RegRoot::CurrentUser, data, "HISTORY INDEX", 4);
    {
        Registry::WriteGroup unchanged;
        EXPECT_TRUE(Registry::SetDword(RegRoot::CurrentUser, data, "CLOSED", 2));
        EXPECT_TRUE(Registry::SetString(RegRoot::CurrentUser, data, "LAST VIEW OPENED", "Interview"));
    }
    EXPECT_EQ(Stamp(path).inode, written.inode);
    EXPECT_EQ(Registry::GetDword(RegRoot::CurrentUser, data, "HISTORY INDEX"), 4u);
    EXPECT_TRUE(Registry::CommitDeferred());
    ASSERT_TRUE(ReadWholeFile(path, text));
    EXPECT_NE(text.find("\"HISTORY INDEX\"=dword:00000004"), std::string::npos) << text;
}

namespace {

HoldPoint& TheFlushHold()
{
    static HoldPoint point;
    return point;
}

} // namespace

// While one thread's write of the store waits for the disk (the start's writer saving
// the settings), the others read and put off settings at once, and write at once what
// the store already holds (what every start writes the same): they are not kept waiting
// for the disk (the first start's question, read after the window is drawn). What they
// read is the store being written; another write follows it.
TEST(Registry, OtherThreadsReadTheSettingsAndWriteWhatTheyHoldWhileAWriteWaitsForTheDisk)
{
    const std::string data = std::string(kProduct) + "\\DATA";
    ASSERT_TRUE(Registry::SetDword(RegRoot::CurrentUser, data, "INITIALSTARTUP", 1));
    ASSERT_TRUE(Registry::SetString(RegRoot::CurrentUser, data, "LAST FILE OPENED", "/home/ann/Lee.bx7"));
    FileSeam seam;
    seam.flushFails = [] {
        TheFlushHold().Hold();
        return false; // the flush goes on
    };
    const FileSeam* before = CurrentFileSeam();
    InstallFileSeam(&seam);
    std::thread writer([&] { EXPECT_TRUE(Registry::SetDword(RegRoot::CurrentUser, data, "CHECKFORUPDATES", 0)); });
    if (!TheFlushHold().WaitUntilHeld()) {
        TheFlushHold().LetGo();
        writer.join();
        InstallFileSeam(before);
        FAIL() << "the write never flushed";
    }

    std::optional<uint32_t> initial, checks;
    bool same = false;
    EXPECT_TRUE(DoneWhileHeld(TheFlushHold(), [&] {
        initial = Registry::GetDword(RegRoot::CurrentUser, data, "INITIALSTARTUP");
        checks = Registry::GetDword(RegRoot::CurrentUser, data, "CHECKFORUPDATES");
        Registry::SetDwordDeferred(RegRoot::CurrentUser, data, "HISTORY INDEX", 7);
        same = Registry::SetDword(RegRoot::CurrentUser, data, "initialstartup", 1) &&
               Registry::SetDword(RegRoot::CurrentUser, data, "CHECKFORUPDATES", 0) &&
               Registry::SetString(RegRoot::CurrentUser, data, "LAST FILE OPENED", "/home/ann/Lee.bx7");
    })) << "the reads or the writes of what the store holds waited for the other thread's write";
    writer.join();
    InstallFileSeam(before);

    EXPECT_EQ(initial, 1u);
    EXPECT_EQ(checks, 0u);
    EXPECT_TRUE(same);
    std::string written;
    ASSERT_TRUE(ReadWholeFile(Registry::StorePath(), written));
    EXPECT_NE(written.find("\"INITIALSTARTUP\"=dword:00000001"), std::string::npos) << written;
    ASSERT_TRUE(Registry::SetDword(RegRoot::CurrentUser, data, "INITIALSTARTUP", 0));
    std::string text;
    ASSERT_TRUE(ReadWholeFile(Registry::StorePath(), text));
    for (const char* line : {"\"CHECKFORUPDATES\"=dword:00000000", "\"INITIALSTARTUP\"=dword:00000000",
                             "\"HISTORY INDEX\"=dword:00000007"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}
