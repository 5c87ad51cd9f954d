/*
 * Keeps the faults a test asks for in globals and hands the program's file code a table of hooks
 * that look them up at each write, flush, rename, lock and read. A setter puts the table in place
 * and then stores its fault, so faults can be combined. Numbers and flags are atomics; the actions
 * to run are guarded by one mutex, which is never held while an action runs. Clear undoes all of
 * it.
 */
#include "platform/testing/FileFaults.h"

#include "platform/system/FileSeam.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <utility>

namespace {

std::atomic<int64_t> g_writeBudget{-1}; // -1: writes do not fail
std::atomic<bool> g_failFlush{false};
std::atomic<bool> g_failRename{false};
std::atomic<bool> g_networkLocks{false};
std::atomic<int> g_lockError{0};
std::atomic<int> g_descriptionLockError{0};
std::mutex g_mutex;
std::function<void()> g_beforeLock;
std::function<void()> g_afterRead;
std::shared_ptr<const std::function<void()>> g_afterEveryRead;

// Grants what is left of the budget and takes it off. With 10 left, a write of 4 gets 4, the next
// of 8 gets 6, and later ones get 0. A negative budget must be caught before the cast to size_t,
// which would make it huge.
size_t AllowedWriteBytes(size_t wanted)
{
    const int64_t budget = g_writeBudget.load();
    if (budget < 0)
        return wanted;
    const size_t allowed = static_cast<size_t>(budget) < wanted ? static_cast<size_t>(budget) : wanted;
    g_writeBudget -= static_cast<int64_t>(allowed);
    return allowed;
}

// The action is moved out under the lock and called after its release, so it may itself call the
// setters, which take the same mutex. The slot is empty by then: a lock or read inside the action
// does not start it again.
void RunOnce(std::function<void()>& slot)
{
    std::function<void()> action;
    {
        std::lock_guard lock(g_mutex);
        action = std::exchange(slot, nullptr);
    }
    if (action)
        action();
}

// A network file system's emulation of whole-file locks: the system's record locks,
// with their rules (a writer's descriptor for an exclusive lock, one owner per process,
// gone at the close of any descriptor of the file).
int NetworkLock(int fd, int operation)
{
    const bool exclusive = (operation & LOCK_EX) != 0;
    const int access = ::fcntl(fd, F_GETFL) & O_ACCMODE;
    if (exclusive ? access == O_RDONLY : access == O_WRONLY)
        return EBADF;
    // Start and length stay zero, which for a record lock means the whole file, however far it
    // grows.
    struct flock range
    {};
    range.l_type = exclusive ? F_WRLCK : F_RDLCK;
    range.l_whence = SEEK_SET;
    if (::fcntl(fd, (operation & LOCK_NB) ? F_SETLK : F_SETLKW, &range) == 0)
        return 0;
    return errno == EACCES || errno == EAGAIN ? EWOULDBLOCK : errno;
}

// The lock of the open file description, as the system grants it (a network file
// system grants it by the same rules), unless it is made to fail.
int DescriptionLockCall(int fd, bool exclusive)
{
    // Runs ahead of the error checks, so the action takes place even when the lock is then made to
    // fail. LockCall does not run it.
    RunOnce(g_beforeLock);
    if (const int error = g_lockError.load())
        return error;
    if (const int error = g_descriptionLockError.load())
        return error;
    // The zeroed structure matters here: the system refuses a description lock whose l_pid is not
    // 0.
    struct flock range
    {};
    range.l_type = exclusive ? F_WRLCK : F_RDLCK;
    range.l_whence = SEEK_SET;
    while (::fcntl(fd, F_OFD_SETLK, &range) != 0) {
        if (errno != EINTR)
            return errno == EACCES || errno == EAGAIN ? EWOULDBLOCK : errno;
    }
    return 0;
}

// flock, where the lock above was refused.
int LockCall(int fd, int operation)
{
    if (const int error = g_lockError.load())
        return error;
    if (g_networkLocks)
        return NetworkLock(fd, operation);
    while (::flock(fd, operation) != 0) {
        if (errno != EINTR)
            return errno == EAGAIN ? EWOULDBLOCK : errno;
    }
    return 0;
}

FileSeam MakeSeam()
{
    FileSeam seam;
    seam.allowedWriteBytes = AllowedWriteBytes;
    seam.flushFails = [] { return g_failFlush.load(); };
    seam.renameFails = [] { return g_failRename.load(); };
    seam.descriptionLockCall = DescriptionLockCall;
    seam.lockCall = LockCall;
    seam.afterRead = [] {
        RunOnce(g_afterRead);
        // The copy keeps the action alive while it runs, even if another thread, or the action
        // itself, replaces or clears it.
        std::shared_ptr<const std::function<void()>> every;
        {
            std::lock_guard lock(g_mutex);
            every = g_afterEveryRead;
        }
        if (every && *every)
            (*every)();
    };
    return seam;
}

const FileSeam kSeam = MakeSeam();

void Install()
{
    InstallFileSeam(&kSeam);
}

} // namespace

void FileFaults::FailWritesAfter(int64_t bytes)
{
    Install();
    g_writeBudget = bytes;
}

void FileFaults::FailFlush(bool fail)
{
    Install();
    g_failFlush = fail;
}

void FileFaults::FailRename(bool fail)
{
    Install();
    g_failRename = fail;
}

void FileFaults::LockAsNetworkFileSystem(bool on)
{
    Install();
    g_networkLocks = on;
}

void FileFaults::FailLocks(int error)
{
    Install();
    g_lockError = error;
}

void FileFaults::RefuseDescriptionLocks(int error)
{
    Install();
    g_descriptionLockError = error;
}

void FileFaults::BeforeNextLock(std::function<void()> action)
{
    Install();
    std::lock_guard lock(g_mutex);
    g_beforeLock = std::move(action);
}

void FileFaults::AfterNextRead(std::function<void()> action)
{
    Install();
    std::lock_guard lock(g_mutex);
    g_afterRead = std::move(action);
}

// An empty action is stored as a null pointer, which ends the calls.
void FileFaults::AfterEveryRead(std::function<void()> action)
{
    Install();
    std::lock_guard lock(g_mutex);
    g_afterEveryRead = action ? std::make_shared<const std::function<void()>>(std::move(action)) : nullptr;
}

// The values must go back as well as the table: the next setter installs every hook again, and a
// fault left behind would return with it.
void FileFaults::Clear()
{
    g_writeBudget = -1;
    g_failFlush = false;
    g_failRename = false;
    g_networkLocks = false;
    g_lockError = 0;
    g_descriptionLockError = 0;
    {
        std::lock_guard lock(g_mutex);
        g_beforeLock = nullptr;
        g_afterRead = nullptr;
        g_afterEveryRead = nullptr;
    }
    InstallFileSeam(nullptr);
}
