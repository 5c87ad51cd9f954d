// Locks between running copies on a file system that grants them as a network file
// system does (flock only to a writer's descriptor, and lost at the close of any
// descriptor of the file in the process; the lock of the open file description by its
// own rules), on one that refuses them (ENOLCK, EBADF), and on a file replaced between
// its open and its lock: the hold keeps a second copy off the file it names whatever else
// in the process opens the file (a library, a file dialog listing its folder), and a lock
// the file system refuses is not waited for and is told once, in one plain message.

#include "platform/system/FileLock.h"
#include "platform/framework/FileDialog.h"
#include "platform/system/Clock.h"
#include "platform/system/File.h"
#include "platform/system/FileSeam.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Profile.h"
#include "platform/system/Registry.h"
#include "platform/testing/FileFaults.h"
#include "tests/platform/ChildProcess.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QTimer>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <unistd.h>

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
// it, so the second copy is kept off all along, whether the lock is the open file
// description's or, where that is refused, flock's; a temporary file a writer holds is
// handed over held.
TEST(FileLock, OnANetworkFileSystemTheHoldKeepsASecondCopyOffThroughTheProgramsOwnReads)
{
    for (const int refused : {0, EINVAL}) {
        SCOPED_TRACE(refused ? "flock" : "the lock of the open file description");
        FileFaults::LockAsNetworkFileSystem(true);
        FileFaults::RefuseDescriptionLocks(refused);
        const std::string path = TestPath(refused ? "Smith-flock.bx7" : "Smith.bx7");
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
}

// A library that opens and closes the held file to look at it (the toolkit guesses a
// file's kind by reading it) lets flock's lock go on a network file system, where it is
// the process's record lock; the lock of the open file description stays.
TEST(FileLock, OnANetworkFileSystemTheHoldOutlastsAnotherOpenAndCloseOfTheFile)
{
    FileFaults::LockAsNetworkFileSystem(true);
    const std::string path = TestPath("Smith.bx7");
    ASSERT_TRUE(WriteFileAtomically(path, std::string("the return")));
    CFileHold hold;
    ASSERT_EQ(hold.Take(path), CFileHold::Result::Held) << hold.GetErrorText();

    ::close(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    EXPECT_EQ(TriedFromAnotherProcess(path), CFileHold::Result::HeldElsewhere);
    EXPECT_FALSE(QMimeDatabase().mimeTypeForFile(QString::fromStdString(path)).name().isEmpty());
    EXPECT_EQ(TriedFromAnotherProcess(path), CFileHold::Result::HeldElsewhere);
}

// The file dialog lists a folder by its names alone: it opens none of its files, so a
// lock held there by flock (where the lock of the open file description is refused, and
// flock's goes at any close of the file in the process) stays through it.
TEST(FileLock, AFileDialogOnTheHeldFilesFolderReadsNoneOfItsFiles)
{
    FileFaults::LockAsNetworkFileSystem(true);
    FileFaults::RefuseDescriptionLocks(EINVAL);
    const std::string folder = TestPath("Returns");
    ASSERT_TRUE(CreateFolders(folder));
    const std::string path = PathJoin(folder, "Smith.bx7");
    ASSERT_TRUE(WriteFileAtomically(path, std::string("the return")));
    CFileHold hold;
    ASSERT_EQ(hold.Take(path), CFileHold::Result::Held) << hold.GetErrorText();

    // The real dialog, closed once its list shows the file with its type.
    const ModalHandler previous = SetModalHandler({});
    QObject timers;
    QString listedType;
    std::function<void(int)> whenListed = [&](int triesLeft) {
        QTimer::singleShot(20, &timers, [&, triesLeft] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            const auto* model = dialog ? dialog->findChild<QFileSystemModel*>() : nullptr;
            const QModelIndex file = model ? model->index(QString::fromStdString(path), 2) : QModelIndex();
            if (file.isValid() && !model->data(file).toString().isEmpty()) {
                listedType = model->data(file).toString();
                dialog->reject();
            } else if (triesLeft > 0) {
                whenListed(triesLeft - 1);
            } else if (dialog) {
                dialog->reject();
            }
        });
    };
    whenListed(500);
    CFileDialog dialog(true, "bx7", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "Returns (*.bx7)|*.bx7||");
    dialog.m_ofn.lpstrInitialDir = folder;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    SetModalHandler(previous);
    EXPECT_FALSE(listedType.isEmpty()) << "the dialog did not list the file";
    EXPECT_EQ(TriedFromAnotherProcess(path), CFileHold::Result::HeldElsewhere);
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

// A lock the file system refuses, for every lock of the program: the hold on a return,
// a write of the settings store and of an INI file. It is not waited for (a shortage of
// locks, ENOLCK, no more than a refusal, EBADF): the hold keeps the file, unprotected,
// and says why; the writes are made and the user is told once, in a plain message, and
// not again until a lock has worked. While notices are held (start-up, before the main
// window), what is unprotected is told in one message when the hold ends.
TEST(FileLock, ALockTheFileSystemRefusesIsNotWaitedForAndIsToldOnceInOneMessage)
{
    TestClock::SetLocal(2008, 3, 1, 9, 0, 0); // a wait would show on the clock
    for (const int error : {ENOLCK, EBADF}) {
        SCOPED_TRACE(LockErrorText(error));
        Places::SetConfig(TestPath("config-" + std::to_string(error)));
        const std::string path = TestPath("Smith-" + std::to_string(error) + ".bx7");
        ASSERT_TRUE(WriteFileAtomically(path, std::string("the return")));
        ASSERT_TRUE(Registry::SetString(RegRoot::CurrentUser, "Software\\Test", "Before", "1"));
        FileFaults::FailLocks(error);

        const uint32_t start = GetTickCount();
        CFileHold hold;
        EXPECT_EQ(hold.Take(path), CFileHold::Result::Unprotected);
        EXPECT_TRUE(hold.HasFile());
        EXPECT_FALSE(hold.IsHeld());
        EXPECT_NE(hold.GetErrorText().find(LockErrorText(error)), std::string::npos) << hold.GetErrorText();
        EXPECT_EQ(Contents(hold), "the return");

        ModalScript script;
        script.AnswerAllWith(IDOK);
        const std::string ini = PathJoin(Places::Config(), "Test.ini");
        EXPECT_TRUE(Registry::SetString(RegRoot::CurrentUser, "Software\\Test", "During", "2"));
        EXPECT_TRUE(WritePrivateProfileString("Settings", "During", "3", ini));
        EXPECT_TRUE(Registry::SetString(RegRoot::CurrentUser, "Software\\Test", "Again", "4"));
        EXPECT_EQ(GetTickCount() - start, 0u) << "waited";
        ASSERT_EQ(script.Count(), 1u);
        EXPECT_EQ(script.Texts()[0],
                  "Brelix cannot lock your settings where they are kept, so they are used without protection "
                  "against a second copy of Brelix.\n\nIf another copy of Brelix, on this computer or another, "
                  "changes them at the same time, the changes of one copy may overwrite those of the other. Keep "
                  "Brelix open in one place at a time.");
        EXPECT_EQ(Registry::GetString(RegRoot::CurrentUser, "Software\\Test", "Again"), "4");
        EXPECT_EQ(GetPrivateProfileString("Settings", "During", "", ini), "3");

        // Once a lock has worked, the next refusal is news again; while notices are
        // held, the settings and the return are told together when the hold ends.
        FileFaults::FailLocks(0);
        EXPECT_TRUE(Registry::SetString(RegRoot::CurrentUser, "Software\\Test", "After", "5"));
        FileFaults::FailLocks(error);
        {
            CLockNoticeHold notices;
            EXPECT_TRUE(Registry::SetString(RegRoot::CurrentUser, "Software\\Test", "Later", "6"));
            TellUnprotected(path, "the return \"Smith.bx7\"");
            EXPECT_EQ(script.Count(), 1u);
        }
        ASSERT_EQ(script.Count(), 2u);
        EXPECT_EQ(script.Texts()[1],
                  "Brelix cannot lock your settings and the return \"Smith.bx7\" where they are kept, so they are "
                  "used without protection against a second copy of Brelix.\n\nIf another copy of Brelix, on this "
                  "computer or another, changes them at the same time, the changes of one copy may overwrite those "
                  "of the other. Keep Brelix open in one place at a time.");
        FileFaults::FailLocks(0);
        LockWorked(path);
    }
}

namespace {

// The settings lock another thread of the program holds while a second one is taken.
std::unique_ptr<CFileLock> g_otherThreadsLock;
int g_lockTries = 0;

// The real lock; the first refusal has the other thread let its lock go before it is
// answered.
int LockLetGoByAnotherThread(int fd, bool exclusive)
{
    ++g_lockTries;
    struct flock range
    {};
    range.l_type = exclusive ? F_WRLCK : F_RDLCK;
    range.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &range) == 0)
        return 0;
    const int error = errno == EAGAIN || errno == EACCES ? EWOULDBLOCK : errno;
    if (g_otherThreadsLock)
        std::thread([] { g_otherThreadsLock.reset(); }).join();
    return error;
}

} // namespace

// A lock another thread of the program holds (the start's writer saving the settings while
// the main thread writes one of them) is taken as soon as that thread lets it go, not at
// the next try a holder in another program gets: the window does not stall meanwhile.
TEST(FileLock, ALockAnotherThreadLetsGoIsTakenAtOnce)
{
    TestClock::SetLocal(2008, 3, 1, 9, 0, 0); // a wait for the next try would show on the clock
    const std::string path = TestPath("Settings-threads.store");
    g_otherThreadsLock = std::make_unique<CFileLock>(path, kSettingsLockKey);
    ASSERT_TRUE(g_otherThreadsLock->IsLocked());
    g_lockTries = 0;
    const FileSeam* before = CurrentFileSeam();
    FileSeam seam;
    seam.descriptionLockCall = LockLetGoByAnotherThread;
    InstallFileSeam(&seam);

    const uint32_t start = GetTickCount();
    {
        CFileLock second(path, kSettingsLockKey);
        EXPECT_TRUE(second.IsLocked());
    }
    EXPECT_EQ(GetTickCount() - start, 0u) << "waited for the next try";
    EXPECT_EQ(g_lockTries, 2);
    InstallFileSeam(before);
    g_otherThreadsLock.reset();
}

// A read through the hold of a file (the settings' store, read on the main thread while
// the start's writer thread has just written it) reads the file whole even when the hold
// is let go in the middle, on the writer's thread: the descriptor stays open, and the
// file's lock held, until the reader closes it. (The hold closed the descriptor under the
// read, which then failed, and the settings read as empty: a later start asked its
// first start's question again.)
TEST(FileLock, AReadThroughTheHoldOutlastsTheHoldLetGoMeanwhile)
{
    const std::string path = TestPath("registry.txt");
    CAtomicFile writer;
    ASSERT_TRUE(writer.Open(path));
    ASSERT_TRUE(writer.Write("INITIALSTARTUP=0", 16));
    ASSERT_TRUE(writer.Commit());
    CFileHold hold = writer.TakeHold();
    ASSERT_TRUE(hold.IsHeld());

    CFile reader;
    ASSERT_TRUE(reader.Open(path, CFile::modeRead | CFile::typeBinary));
    std::thread([&hold] { hold.Release(); }).join();
    // Another open meanwhile would take the descriptor number a closed one left.
    const int other = ::open(TestPath("").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_EQ(reader.GetLength(), 16);
    std::string bytes(16, '\0');
    EXPECT_EQ(reader.Read(bytes.data(), bytes.size()), 16);
    EXPECT_EQ(bytes, "INITIALSTARTUP=0");
    EXPECT_EQ(TriedFromAnotherProcess(path), CFileHold::Result::HeldElsewhere); // held until the read ends

    reader.Close();
    EXPECT_EQ(TriedFromAnotherProcess(path), CFileHold::Result::Held);
    ::close(other);
}
