// Locks between running copies on a file system that grants them as a network file
// system does (an exclusive lock only on a writer's descriptor, lost at the close of any
// descriptor of the file), on one that cannot grant them (ENOLCK, EBADF), and on a file
// replaced between its open and its lock: the hold keeps a second copy off the file it
// names, and a lock that cannot be had is waited for within a bound, told once, and the
// work goes on.

#include "platform/system/FileLock.h"
#include "platform/system/Clock.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Profile.h"
#include "platform/system/Registry.h"
#include "platform/testing/FileFaults.h"
#include "tests/platform/ChildProcess.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

std::string Contents(const CFileHold& hold)
{
    CFile file;
    file.Borrow(hold.GetDescriptor(), "held");
    std::string bytes(64, '\0');
    const int64_t got = file.Read(bytes.data(), bytes.size());
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes;
}

} // namespace

// On a network file system the hold is taken on a descriptor open for writing, and the
// program's own reads and copies of the held file (the save's check, a backup) go through
// it, so the second copy is kept off all along; a temporary file a writer holds is handed
// over held.
TEST(FileLock, OnANetworkFileSystemTheHoldKeepsASecondCopyOffThroughTheProgramsOwnReads)
{
    FileFaults::LockAsNetworkFileSystem(true);
    const std::string path = TestPath("Smith.bx7");
    ASSERT_TRUE(WriteFileAtomically(path, std::string("the return")));
    CFileHold hold;
    ASSERT_EQ(hold.Take(path), CFileHold::Result::Held) << hold.GetErrorText();
    EXPECT_TRUE(hold.IsHeld());
    EXPECT_EQ(TriedFromAnotherProcess(path), CFileHold::Result::HeldElsewhere);

    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, "the return");
    {
        CFile check;
        ASSERT_TRUE(check.Open(path, CFile::modeRead | CFile::typeBinary));
        char first[3] = {};
        EXPECT_EQ(check.Read(first, sizeof first), 3);
        EXPECT_EQ(std::string(first, 3), "the");
    }
    EXPECT_EQ(TriedFromAnotherProcess(path), CFileHold::Result::HeldElsewhere);
    // Another hold in this process is refused too, without opening the file again.
    CFileHold second;
    EXPECT_EQ(second.Take(path), CFileHold::Result::HeldElsewhere);
    EXPECT_EQ(TriedFromAnotherProcess(path), CFileHold::Result::HeldElsewhere);

    // A writer replacing the file hands over the hold of the file it wrote.
    CAtomicFile writer;
    ASSERT_TRUE(writer.Open(path));
    ASSERT_TRUE(writer.Write("the new return", 14));
    ASSERT_TRUE(writer.Commit());
    hold = writer.TakeHold();
    EXPECT_TRUE(hold.IsHeld());
    EXPECT_TRUE(hold.Holds(path));
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, "the new return");
    EXPECT_EQ(TriedFromAnotherProcess(path), CFileHold::Result::HeldElsewhere);

    hold.Release();
    EXPECT_EQ(TriedFromAnotherProcess(path), CFileHold::Result::Held);
}

// Another copy's save renames a new file over the return between this copy's open and
// its lock: the lock is taken again on the file now at the path (the file read through
// the hold is that one), and when the other copy holds it, this copy is told so.
TEST(FileLock, AFileReplacedBetweenTheOpenAndTheLockIsTakenAgain)
{
    const std::string path = TestPath("Smith.bx7");
    ASSERT_TRUE(WriteFileAtomically(path, std::string("old")));
    FileFaults::BeforeNextLock([&] { ASSERT_TRUE(WriteFileAtomically(path, std::string("new"))); });
    CFileHold hold;
    ASSERT_EQ(hold.Take(path), CFileHold::Result::Held);
    EXPECT_TRUE(hold.Holds(path));
    EXPECT_EQ(Contents(hold), "new");
    hold.Release();

    // The file put in its place is held by the copy that wrote it.
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    pid_t writer = -1;
    FileFaults::BeforeNextLock([&] {
        writer = StartChild([&] {
            ::close(done[1]);
            CAtomicFile file;
            if (!file.Open(path) || !file.Write("theirs", 6) || !file.Commit())
                return false;
            CFileHold theirs = file.TakeHold();
            char byte = 1;
            if (::write(ready[1], &byte, 1) != 1)
                return false;
            return ::read(done[0], &byte, 1) >= 0; // held until the test has tried
        });
        char byte;
        EXPECT_EQ(::read(ready[0], &byte, 1), 1);
    });
    EXPECT_EQ(hold.Take(path), CFileHold::Result::HeldElsewhere);
    for (int fd : {done[1], done[0], ready[0], ready[1]})
        ::close(fd);
    EXPECT_EQ(WaitForChild(writer), 0);
}

// A lock the file system cannot grant, for every lock of the program: the hold on a
// return, a write of the settings store and of an INI file. A shortage of locks (ENOLCK)
// is waited for, within kLockWaitMs; a refusal (EBADF) is not. Then the hold keeps the
// file, unprotected, and says why; the writes are made and the user is told once, and
// not again (nor waited for) until a lock has worked.
TEST(FileLock, ALockThatCannotBeHadIsWaitedForWithinABoundThenToldOnceAndTheWorkGoesOn)
{
    struct Case
    {
        const char* name;
        int error;
        bool waited;
    };
    const Case cases[] = {
        {"the file system has no locks to give", ENOLCK, true},
        {"the file system refuses the lock", EBADF, false},
    };
    TestClock::SetLocal(2008, 3, 1, 9, 0, 0); // waits pass without taking time
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Places::SetConfig(TestPath(std::string("config-") + std::to_string(c.error)));
        const std::string path = TestPath(std::string("Smith-") + std::to_string(c.error) + ".bx7");
        ASSERT_TRUE(WriteFileAtomically(path, std::string("the return")));
        ASSERT_TRUE(Registry::SetString(RegRoot::CurrentUser, "Software\\Test", "Before", "1"));
        FileFaults::FailLocks(c.error);

        uint32_t start = GetTickCount();
        CFileHold hold;
        EXPECT_EQ(hold.Take(path), CFileHold::Result::Unprotected);
        EXPECT_EQ(GetTickCount() - start >= kLockWaitMs, c.waited);
        EXPECT_TRUE(hold.HasFile());
        EXPECT_FALSE(hold.IsHeld());
        EXPECT_NE(hold.GetErrorText().find(LockErrorText(c.error)), std::string::npos) << hold.GetErrorText();
        EXPECT_EQ(Contents(hold), "the return");

        ModalScript script;
        script.AnswerAllWith(IDOK);
        start = GetTickCount();
        EXPECT_TRUE(Registry::SetString(RegRoot::CurrentUser, "Software\\Test", "During", "2"));
        EXPECT_EQ(GetTickCount() - start >= kLockWaitMs, c.waited);
        ASSERT_EQ(script.Count(), 1u);
        EXPECT_NE(script.Texts()[0].find("could not lock your settings"), std::string::npos) << script.Texts()[0];
        const std::string ini = PathJoin(Places::Config(), "Test.ini");
        EXPECT_TRUE(WritePrivateProfileString("Settings", "During", "3", ini));
        ASSERT_EQ(script.Count(), 2u);
        EXPECT_NE(script.Texts()[1].find("\"Test.ini\""), std::string::npos) << script.Texts()[1];

        // Told: the next writes neither ask nor wait.
        start = GetTickCount();
        EXPECT_TRUE(Registry::SetString(RegRoot::CurrentUser, "Software\\Test", "Again", "4"));
        EXPECT_TRUE(WritePrivateProfileString("Settings", "Again", "5", ini));
        EXPECT_EQ(GetTickCount() - start, 0u);
        EXPECT_EQ(script.Count(), 2u);
        EXPECT_EQ(Registry::GetString(RegRoot::CurrentUser, "Software\\Test", "During"), "2");
        EXPECT_EQ(Registry::GetString(RegRoot::CurrentUser, "Software\\Test", "Again"), "4");
        EXPECT_EQ(GetPrivateProfileString("Settings", "Again", "", ini), "5");

        // Once a lock has worked, the next failure is news again.
        FileFaults::FailLocks(0);
        EXPECT_TRUE(Registry::SetString(RegRoot::CurrentUser, "Software\\Test", "After", "6"));
        FileFaults::FailLocks(c.error);
        EXPECT_TRUE(Registry::SetString(RegRoot::CurrentUser, "Software\\Test", "Later", "7"));
        EXPECT_EQ(script.Count(), 3u);
        FileFaults::FailLocks(0);
    }
}
