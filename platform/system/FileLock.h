#pragma once
// An exclusive lock between processes (and threads) for one read-modify-write of a file
// that is replaced atomically. It is held on a lock file beside the file ("<file>.lock"),
// since the file itself is a new one after every write. The constructor waits for the
// lock; the destructor lets it go.

#include <string>
#include <utility>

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

// An exclusive advisory lock on a file itself, held from Take until Release or the end
// of the object (or of the process, however it ends). Another process, or another
// hold in this one, that tries the same file is refused at once. A file replaced by a
// rename is a new file: the hold stays with the old one, so a writer that replaces a
// held file hands the new file's hold over (CAtomicFile::TakeHold).
class CFileHold
{
public:
    enum class Result
    {
        Held,
        HeldElsewhere, // another running program holds it
        Failed,        // the file cannot be opened (GetErrorText says why)
    };

    CFileHold() = default;
    // Takes over a descriptor that already holds the lock.
    explicit CFileHold(int lockedDescriptor) : m_fd(lockedDescriptor) {}
    CFileHold(const CFileHold&) = delete;
    CFileHold& operator=(const CFileHold&) = delete;
    CFileHold(CFileHold&& other) noexcept;
    CFileHold& operator=(CFileHold&& other) noexcept;
    ~CFileHold();

    // A file system without locks gives Held with no lock: nothing can be told there.
    Result Take(const std::string& path);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }
    // The held file is the one at path now (the same device and inode).
    bool Holds(const std::string& path) const;
    const std::string& GetErrorText() const { return m_error; }

private:
    int m_fd = -1;
    std::string m_error;
};
