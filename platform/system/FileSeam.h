#pragma once
// Inside the platform layer only: the seam through which the test-support library
// (platform/testing/FileFaults.h) makes writes, flushes and renames fail. The program
// never installs one, and then every file operation goes straight to the system.

#include <cstddef>

struct FileSeam
{
    // How many of the wanted bytes the next write may store; fewer fail it (disk full).
    size_t (*allowedWriteBytes)(size_t wanted) = nullptr;
    bool (*flushFails)() = nullptr;
    bool (*renameFails)() = nullptr;
};

// seam must outlive its use; null removes it.
void InstallFileSeam(const FileSeam* seam);
