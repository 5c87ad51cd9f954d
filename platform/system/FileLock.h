#pragma once
// Locks between running copies of the program: the lock of one read-modify-write of a
// file replaced atomically (CFileLock), and the hold on a file that one copy keeps for as
// long as it has the file open (CFileHold).
//
// One rule for a lock that cannot be had, whatever it guards (a return held against a
// second copy, the settings store and the INI files, the per-taxpayer secret): a lock
// another holder keeps, or that the file system cannot grant for the moment (ENOLCK), is
// tried again for up to kLockWaitMs; then the user is told, once, that the work goes on
// without the lock, and it goes on. Nothing the user did is dropped for want of a lock,
// and nothing goes on unprotected without a word. Once told, a lock of the same file is
// tried without waiting until one works again, so a file system without locks does not
// cost a wait at every write.
//
// Locks are taken, where the file allows it, on a descriptor open for writing: a network
// file system that grants them as byte-range locks refuses an exclusive one on a
// descriptor that only reads (EBADF), and lets every lock of the process on a file go
// when the process closes any descriptor of that file. A reader of a file this process
// holds therefore borrows the holding descriptor (HeldDescriptorOf, which CFile::Open
// uses) rather than opening and closing the file again.

#include "platform/system/FileStatus.h"

#include <string>
#include <utility>

inline constexpr unsigned kLockWaitMs = 3000;

// The lock call, without waiting: 0, or the error number (EWOULDBLOCK while another
// holder has it).
int TryLockDescriptor(int fd, bool exclusive);
// The rule's wait for a lock on fd; key names the file for the rule's once-only
// message. A lock another holder keeps is answered at once when busyIsAnswer (a return
// open in another copy), else tried again within the wait. 0, or the last error number.
int LockDescriptorUnderRule(int fd, bool exclusive, bool busyIsAnswer, const std::string& key);
// Says message to the user (a warning) unless the failure of key was told since a lock
// of it last worked. Call it where a message may be shown: not under a lock of one's own.
void TellLockFailure(const std::string& key, const std::string& message);
// A lock of key was had: its next failure is news again.
void LockWorked(const std::string& key);
bool LockFailureWasTold(const std::string& key);
// Why a lock was not had, in words: the error's text, or that another program kept it.
std::string LockErrorText(int error);

// A descriptor with which this process holds the lock of the file at path now; -1 when it
// holds none there.
int HeldDescriptorOf(const std::string& path);

// An exclusive lock between processes (and threads) for one read-modify-write of a file
// that is replaced atomically. It is held on a lock file beside the file ("<file>.lock"),
// since the file itself is a new one after every write. The constructor waits under the
// rule above; the destructor lets the lock go. Without the lock the caller goes on, after
// TellWhenNotLocked.
class CFileLock
{
public:
    // what names the file for the user ("your settings").
    CFileLock(const std::string& path, std::string what);
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;
    ~CFileLock();

    bool IsLocked() const { return m_locked; }
    // Why the lock could not be taken.
    const std::string& GetErrorText() const { return m_error; }
    // The rule's message, once, when the lock was not had and the write can still go
    // (not when the lock file's folder is missing or cannot be written: the write then
    // fails and says why).
    void TellWhenNotLocked() const;

private:
    int m_fd = -1;
    bool m_locked = false;
    bool m_unprotected = false;
    std::string m_lockPath;
    std::string m_what;
    std::string m_error;
};

// An exclusive advisory lock on a file itself, held from Take until Release or the end
// of the object (or of the process, however it ends). Another process, or another
// hold in this one, that tries the same file is refused at once. A file replaced by a
// rename is a new file: the hold stays with the old one, so a writer that replaces a
// held file hands the new file's hold over (CAtomicFile::TakeHold). The file's
// descriptor is kept, locked or not: the file that was locked is read through it.
class CFileHold
{
public:
    enum class Result
    {
        Held,
        HeldElsewhere, // another running program holds it
        Unprotected,   // open, but no lock could be had (GetErrorText says why): nothing keeps a second copy off
        Failed,        // the file cannot be opened (GetErrorText says why)
    };

    CFileHold() = default;
    // Takes over a descriptor; locked tells whether it holds the file's lock.
    CFileHold(int descriptor, bool locked);
    CFileHold(const CFileHold&) = delete;
    CFileHold& operator=(const CFileHold&) = delete;
    CFileHold(CFileHold&& other) noexcept;
    CFileHold& operator=(CFileHold&& other) noexcept;
    ~CFileHold();

    // Opens the file (for writing where it may be written) and locks it under the rule's
    // wait; the file locked is the one at path once the lock is had (a file replaced
    // meanwhile is taken again).
    Result Take(const std::string& path);
    void Release();
    // The lock is had.
    bool IsHeld() const { return m_fd >= 0 && m_locked; }
    // A descriptor of the file is kept (locked or not).
    bool HasFile() const { return m_fd >= 0; }
    // The kept file is the one at path now (the same device and inode).
    bool Holds(const std::string& path) const;
    FileStatus GetStatus() const { return StatusOfDescriptor(m_fd); }
    // The kept descriptor, for reading the file through (-1 when none); the hold owns it.
    int GetDescriptor() const { return m_fd; }
    const std::string& GetErrorText() const { return m_error; }

private:
    void Keep(int fd, bool locked);

    int m_fd = -1;
    bool m_locked = false;
    std::string m_error;
};
