#pragma once
// Locks between running copies of the program: the lock of one read-modify-write of a
// file replaced atomically (CFileLock), and the hold on a file that one copy keeps for as
// long as it has the file open (CFileHold).
//
// One rule for a lock that cannot be had, whatever it guards (a return held against a
// second copy, the settings store and the INI files, the per-taxpayer secret): a lock
// another holder keeps is tried again for up to kLockWaitMs (a return another copy has
// open is answered at once); a lock the file system refuses (ENOLCK, EBADF ...) is not
// waited for. Then the work goes on without the lock and the user is told, once: nothing
// the user did is dropped for want of a lock, and nothing goes on unprotected without a
// word. What the file system refuses is told in one plain message that names what goes
// unprotected (your settings, the return), not again until a lock of it has worked; while
// a CLockNoticeHold lives (start-up, before the main window is up), the message waits.
//
// The lock belongs to the open file description (fcntl's F_OFD_SETLK over the whole
// file), as flock's does on a local disk: another open of the file, in this process or
// another, is refused it, and it goes when the last descriptor of that description is
// closed, however the process ends. A network file system grants it as a lock on the
// server that no other close lets go, where flock, emulated there with the process's
// record locks, goes when the process closes any descriptor of the file (a library that
// opens the file to look at it would let it go). Where the lock of the description is
// refused (a system without it), flock is taken instead. Locks are taken, where the file
// allows it, on a descriptor open for writing (an exclusive record lock needs one), and a
// reader of a file this process holds borrows the holding descriptor (HeldDescriptorOf,
// which CFile::Open uses) rather than opening and closing the file again.

#include "platform/system/FileStatus.h"

#include <string>
#include <utility>

inline constexpr unsigned kLockWaitMs = 3000;

// The lock call, without waiting: 0, or the error number (EWOULDBLOCK while another
// holder has it).
int TryLockDescriptor(int fd, bool exclusive);
// The rule's wait for a lock on fd; key names what it guards for the rule's once-only
// message. A lock another holder keeps is answered at once when busyIsAnswer (a return
// open in another copy), else tried again within the wait. 0, or the last error number.
int LockDescriptorUnderRule(int fd, bool exclusive, bool busyIsAnswer, const std::string& key);
// Says message to the user (a warning) unless the failure of key was told since a lock
// of it last worked. Call it where a message may be shown: not under a lock of one's own.
void TellLockFailure(const std::string& key, const std::string& message);
// What key guards (named for the user by name: "your settings", "the return \"...\"")
// is used without protection, since the file system refused its lock. The user is told
// once, until a lock of key works again; while a CLockNoticeHold lives, with whatever
// else is noted meanwhile, in one message when the last hold ends.
void TellUnprotected(const std::string& key, const std::string& name);
// A lock of key was had: its next failure is news again.
void LockWorked(const std::string& key);
// Why a lock was not had, in words: the error's text, or that another program kept it.
std::string LockErrorText(int error);

// What every lock of the settings files (the store, the INI files, the per-taxpayer
// secret) answers to in the rule's bookkeeping: they are one thing to the user.
inline constexpr char kSettingsLockKey[] = "your settings";

// While one lives, the rule's messages wait (the program's start-up: no message, and no
// wait, comes before the main window); the last one's end tells what waited, the
// unprotected in one message.
class CLockNoticeHold
{
public:
    CLockNoticeHold();
    ~CLockNoticeHold();
    CLockNoticeHold(const CLockNoticeHold&) = delete;
    CLockNoticeHold& operator=(const CLockNoticeHold&) = delete;
    // Ends this one's wait (the destructor does it otherwise).
    void Release();

private:
    bool m_released = false;
};

// A descriptor with which this process holds the lock of the file at path now; -1 when it
// holds none there.
int HeldDescriptorOf(const std::string& path);
// The same, borrowed for reading through: it stays open, and the file's lock held,
// until ReturnHeldDescriptor, even when its hold is let go meanwhile on another thread.
int BorrowHeldDescriptor(const std::string& path);
void ReturnHeldDescriptor(int fd);

// An exclusive lock between processes (and threads) for one read-modify-write of a
// settings file that is replaced atomically. It is held on a lock file beside the file
// ("<file>.lock"), since the file itself is a new one after every write. The constructor
// waits under the rule above; the destructor lets the lock go. Without the lock the
// caller goes on, after TellWhenNotLocked.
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
    bool m_busy = false; // another holder kept the lock
    std::string m_lockPath;
    std::string m_what;
    std::string m_error;
};

// Whether the lock of CFileLock(path) can be had now, or another holder keeps it (true),
// or not at all (false: the file system refuses it, or the lock file cannot be made). A
// write that turns out to have nothing to write asks this instead of waiting for the
// lock, and leaves a refusal to a CFileLock, which tells it.
bool FileLockWorks(const std::string& path);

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
