#pragma once
// What the file system says of a file: which file it is (device and inode) and its size
// and time of change. Taken from an open descriptor, it is the file that was read or
// written, whatever lies at its path by then.

#include <cstdint>
#include <string>

struct FileStatus
{
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1; // -1: no such file
    int64_t modified = 0; // nanoseconds since 1970
    bool operator==(const FileStatus&) const = default;
    bool Exists() const { return size >= 0; }
    bool IsSameFile(const FileStatus& other) const
    {
        return Exists() && other.Exists() && device == other.device && inode == other.inode;
    }
};

FileStatus StatusOfDescriptor(int fd);
FileStatus StatusOfPath(const std::string& path);
