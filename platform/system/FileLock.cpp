#include "platform/system/FileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

CFileLock::CFileLock(const std::string& path)
{
    const std::string lockPath = path + ".lock";
    m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        m_error = "Unable to lock \"" + path + "\": " + std::strerror(errno);
        return;
    }
    while (::flock(m_fd, LOCK_EX) != 0) {
        if (errno == EINTR)
            continue;
        m_error = "Unable to lock \"" + path + "\": " + std::strerror(errno);
        ::close(m_fd);
        m_fd = -1;
        return;
    }
}

CFileLock::~CFileLock()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
}

// ---- CFileHold ----

CFileHold::CFileHold(CFileHold&& other) noexcept : m_fd(other.m_fd), m_error(std::move(other.m_error))
{
    other.m_fd = -1;
}

CFileHold& CFileHold::operator=(CFileHold&& other) noexcept
{
    if (this != &other) {
        Release();
        m_fd = other.m_fd;
        m_error = std::move(other.m_error);
        other.m_fd = -1;
    }
    return *this;
}

CFileHold::~CFileHold()
{
    Release();
}

CFileHold::Result CFileHold::Take(const std::string& path)
{
    Release();
    m_error.clear();
    // Read access is enough for the lock, so a read-only file is held too.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_error = "Unable to open \"" + path + "\": " + std::strerror(errno);
        return Result::Failed;
    }
    struct stat st
    {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_error = "\"" + path + "\" is not a file";
        ::close(fd);
        return Result::Failed;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Result::HeldElsewhere;
        // No locks on this file system: nobody can be told apart, so nobody is refused.
        return Result::Held;
    }
    m_fd = fd;
    return Result::Held;
}

void CFileHold::Release()
{
    if (m_fd >= 0) {
        ::close(m_fd); // lets the lock go
        m_fd = -1;
    }
}

bool CFileHold::Holds(const std::string& path) const
{
    struct stat held
    {};
    struct stat now
    {};
    return m_fd >= 0 && ::fstat(m_fd, &held) == 0 && ::stat(path.c_str(), &now) == 0 && held.st_dev == now.st_dev &&
           held.st_ino == now.st_ino;
}
