#pragma once
// Tests make writes fail, as a disk that fills up or a device that goes away, to prove
// that no file is lost: after the given number of further bytes every write fails,
// and a flush or a rename can be made to fail too. Locks can be made to behave as a
// network file system's, or to fail, and a file can be changed at the moment another
// copy of the program would change it.

#include <cstdint>
#include <functional>

struct FileFaults
{
    static void FailWritesAfter(int64_t bytes);
    static void FailFlush(bool fail);
    static void FailRename(bool fail);
    // flock behaves as a network file system grants it when it emulates it with the
    // system's record locks: an exclusive lock needs a descriptor open for writing
    // (EBADF otherwise), holders in one process do not keep each other off, and a
    // process's lock on a file goes when the process closes any descriptor of the file.
    // (The lock of the open file description is granted there by the system's own rules.)
    static void LockAsNetworkFileSystem(bool on);
    // Every lock call fails with the error number (ENOLCK, EBADF ...); 0 lets them work.
    static void FailLocks(int error);
    // The lock of the open file description is refused with the error number (EINVAL, as
    // on a system without it), so that flock is taken; 0 grants it again.
    static void RefuseDescriptionLocks(int error);
    // Runs action once, in the next lock call, before the lock is taken.
    static void BeforeNextLock(std::function<void()> action);
    // Runs action once, after the next read of a CFile.
    static void AfterNextRead(std::function<void()> action);
    // Runs action after every read of a CFile, on the thread that read, until replaced
    // or cleared (no read slips by between two, as with AfterNextRead set again).
    static void AfterEveryRead(std::function<void()> action);
    static void Clear();
};
