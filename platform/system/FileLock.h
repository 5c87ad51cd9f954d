#pragma once
// An exclusive lock between processes (and threads) for one read-modify-write of a file
// that is replaced atomically. It is held on a lock file beside the file ("<file>.lock"),
// since the file itself is a new one after every write. The constructor waits for the
// lock; the destructor lets it go.

#include <string>

class CFileLock
{
public:
    explicit CFileLock(const std::string& path);
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;
    ~CFileLock();

    bool IsLocked() const { return m_fd >= 0; }
    // Why the lock could not be taken.
    const std::string& GetErrorText() const { return m_error; }

private:
    int m_fd = -1;
    std::string m_error;
};
