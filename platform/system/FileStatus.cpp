/*
 * Turns the answers of fstat and stat into a FileStatus; a negative descriptor, an empty path or a
 * failed call gives the default one, whose size of -1 makes Exists() false.
 */
#include "platform/system/FileStatus.h"

#include <sys/stat.h>

namespace {

FileStatus FromStat(const struct stat& st)
{
    FileStatus status;
    status.device = st.st_dev;
    status.inode = st.st_ino;
    status.size = st.st_size;
    status.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return status;
}

} // namespace

FileStatus StatusOfDescriptor(int fd)
{
    struct stat st
    {};
    return fd >= 0 && ::fstat(fd, &st) == 0 ? FromStat(st) : FileStatus{};
}

FileStatus StatusOfPath(const std::string& path)
{
    struct stat st
    {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 ? FromStat(st) : FileStatus{};
}
