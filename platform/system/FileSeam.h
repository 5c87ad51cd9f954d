#pragma once
// Inside the platform layer only: the seam through which the test-support library
// (platform/testing/FileFaults.h) makes writes, flushes, renames and locks fail, or
// changes a file at a chosen moment. The program never installs one, and then every file
// operation goes straight to the system.

#include <cstddef>

struct FileSeam
{
    // How many of the wanted bytes the next write may store; fewer fail it (disk full).
    size_t (*allowedWriteBytes)(size_t wanted) = nullptr;
    bool (*flushFails)() = nullptr;
    bool (*renameFails)() = nullptr;
    // Stands for the lock of the open file description over the whole file (fcntl's
    // F_OFD_SETLK; exclusive: a write lock, else a read lock): 0, or the error number.
    int (*descriptionLockCall)(int fd, bool exclusive) = nullptr;
    // Stands for flock, where the lock above is refused (its operation: LOCK_EX or
    // LOCK_SH, with LOCK_NB): 0, or the error number.
    int (*lockCall)(int fd, int operation) = nullptr;
    // Called after each read of a CFile.
    void (*afterRead)() = nullptr;
};

// seam must outlive its use; null removes it.
void InstallFileSeam(const FileSeam* seam);
// The seam installed now (null: none).
const FileSeam* CurrentFileSeam();
