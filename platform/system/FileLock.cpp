#include "platform/system/FileLock.h"

#include "platform/system/Clock.h"
#include "platform/system/FileSeam.h"
#include "platform/system/Modal.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <map>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// How often a file replaced while it was being held is taken again.
constexpr int kReplacedTries = 8;
constexpr unsigned kRetryMs = 20;

struct LockBook
{
    pid_t owner = 0;
    std::mutex mutex;
    // Keys whose failure was told since a lock of them last worked.
    std::set<std::string> told;
    // The files this process holds (device, inode) and the descriptor that holds each.
    std::map<std::pair<uint64_t, uint64_t>, int> held;
    // Held descriptors that readers of this process have borrowed, with how many read
    // through each now; a hold let go meanwhile leaves its descriptor to the last of
    // them to close (closing), so that no read finds it closed or another file's.
    std::map<int, int> borrowed;
    std::set<int> closing;
    // The live CLockNoticeHolds, and what waits for the last to end: the names of what
    // is unprotected, and the other messages.
    int noticeHolds = 0;
    std::vector<std::string> unprotected;
    std::vector<std::string> messages;
};

// Never destroyed: holds kept by objects of static duration (the open return) let go
// after every other static is gone. A child process starts with an empty book: locks
// are not handed down to it.
LockBook& Book()
{
    static auto* book = new LockBook;
    if (book->owner != ::getpid()) {
        book->owner = ::getpid();
        book->told.clear();
        book->held.clear();
        book->borrowed.clear();
        book->closing.clear();
        book->noticeHolds = 0;
        book->unprotected.clear();
        book->messages.clear();
    }
    return *book;
}

// The one message for what is used unprotected: "your settings", "your settings and
// the return ..." and so on; the settings first, whichever was refused first.
std::string UnprotectedMessage(std::vector<std::string> names)
{
    std::stable_partition(names.begin(), names.end(), [](const std::string& n) { return n == kSettingsLockKey; });
    std::string list;
    for (size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    const bool one = names.size() == 1 && names[0] != kSettingsLockKey;
    return fmt::format("Brelix cannot lock {0} where {1} kept, so {2} used without protection against a second "
                       "copy of Brelix.\n\nIf another copy of Brelix, on this computer or another, changes {3} at "
                       "the same time, the changes of one copy may overwrite those of the other. Keep Brelix open "
                       "in one place at a time.",
                       list, one ? "it is" : "they are", one ? "it is" : "they are", one ? "it" : "them");
}

// The locks this process lets go, counted: a thread that waits for a lock another thread
// of the process holds (a settings write from the main thread while the start's writer
// thread saves the settings) takes it as soon as it is let go, not at its next try.
struct LockReleases
{
    std::mutex mutex;
    std::condition_variable released;
    uint64_t count = 0;
};

LockReleases& Releases()
{
    static auto* releases = new LockReleases; // never destroyed, as the book
    return *releases;
}

uint64_t ReleasesSoFar()
{
    std::lock_guard lock(Releases().mutex);
    return Releases().count;
}

void NoteRelease()
{
    {
        std::lock_guard lock(Releases().mutex);
        ++Releases().count;
    }
    Releases().released.notify_all();
}

// Waits until a lock of this process is let go after `seen` releases, or for the retry
// interval (a holder in another process says nothing). Under the tests' clock the
// interval passes on that clock, without a real wait.
void WaitForRelease(uint64_t seen)
{
    std::unique_lock lock(Releases().mutex);
    const auto letGo = [seen] { return Releases().count != seen; };
    if (TestClock::IsSet()) {
        if (!letGo()) {
            lock.unlock();
            Sleep(kRetryMs);
        }
        return;
    }
    Releases().released.wait_for(lock, std::chrono::milliseconds(kRetryMs), letGo);
}

// The lock of the open file description over the whole file.
int LockDescription(int fd, bool exclusive)
{
    if (const FileSeam* seam = CurrentFileSeam(); seam && seam->descriptionLockCall)
        return seam->descriptionLockCall(fd, exclusive);
    struct flock range
    {};
    range.l_type = exclusive ? F_WRLCK : F_RDLCK;
    range.l_whence = SEEK_SET; // from the start to the end of the file, however long
    while (::fcntl(fd, F_OFD_SETLK, &range) != 0) {
        if (errno != EINTR)
            return errno == EAGAIN || errno == EACCES ? EWOULDBLOCK : errno;
    }
    return 0;
}

int LockWithFlock(int fd, bool exclusive)
{
    const int operation = (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    if (const FileSeam* seam = CurrentFileSeam(); seam && seam->lockCall)
        return seam->lockCall(fd, operation);
    while (::flock(fd, operation) != 0) {
        if (errno != EINTR)
            return errno == EAGAIN ? EWOULDBLOCK : errno;
    }
    return 0;
}

void RegisterHeld(int fd)
{
    const FileStatus status = StatusOfDescriptor(fd);
    if (!status.Exists())
        return;
    std::lock_guard lock(Book().mutex);
    Book().held[{status.device, status.inode}] = fd;
}

// Forgets the hold of fd; true when a reader has it borrowed, which then closes it.
bool ForgetHeld(int fd)
{
    std::lock_guard lock(Book().mutex);
    auto& held = Book().held;
    for (auto it = held.begin(); it != held.end(); ++it) {
        if (it->second == fd) {
            held.erase(it);
            break;
        }
    }
    if (!Book().borrowed.count(fd))
        return false;
    Book().closing.insert(fd); // the last reader closes it
    return true;
}

} // namespace

int TryLockDescriptor(int fd, bool exclusive)
{
    const int error = LockDescription(fd, exclusive);
    if (error == 0 || error == EWOULDBLOCK)
        return error;
    // Refused (a system without locks of the description): flock's may still be had.
    return LockWithFlock(fd, exclusive);
}

int LockDescriptorUnderRule(int fd, bool exclusive, bool busyIsAnswer, const std::string& key)
{
    const uint32_t start = GetTickCount();
    for (;;) {
        const uint64_t seen = ReleasesSoFar(); // a release from here on ends the wait below
        const int error = TryLockDescriptor(fd, exclusive);
        if (error == 0) {
            LockWorked(key);
            return 0;
        }
        // Another holder normally lets go within moments. A file system that refuses a
        // lock (ENOLCK from a server without a lock manager, too) is not waited for: it
        // would only hold the program up, before its window at start-up.
        if (error != EWOULDBLOCK || busyIsAnswer || GetTickCount() - start >= kLockWaitMs)
            return error;
        WaitForRelease(seen);
    }
}

void TellLockFailure(const std::string& key, const std::string& message)
{
    {
        std::lock_guard lock(Book().mutex);
        if (!Book().told.insert(key).second)
            return;
        if (Book().noticeHolds > 0) {
            Book().messages.push_back(message);
            return;
        }
    }
    AfxMessageBox(message, MB_OK | MB_ICONWARNING);
}

void TellUnprotected(const std::string& key, const std::string& name)
{
    {
        std::lock_guard lock(Book().mutex);
        if (!Book().told.insert(key).second)
            return;
        if (Book().noticeHolds > 0) {
            Book().unprotected.push_back(name);
            return;
        }
    }
    AfxMessageBox(UnprotectedMessage({name}), MB_OK | MB_ICONWARNING);
}

void LockWorked(const std::string& key)
{
    std::lock_guard lock(Book().mutex);
    Book().told.erase(key);
}

CLockNoticeHold::CLockNoticeHold()
{
    std::lock_guard lock(Book().mutex);
    ++Book().noticeHolds;
}

CLockNoticeHold::~CLockNoticeHold()
{
    Release();
}

void CLockNoticeHold::Release()
{
    if (std::exchange(m_released, true))
        return;
    std::vector<std::string> unprotected;
    std::vector<std::string> messages;
    {
        std::lock_guard lock(Book().mutex);
        if (--Book().noticeHolds > 0)
            return;
        unprotected.swap(Book().unprotected);
        messages.swap(Book().messages);
    }
    if (!unprotected.empty())
        AfxMessageBox(UnprotectedMessage(unprotected), MB_OK | MB_ICONWARNING);
    for (const std::string& message : messages)
        AfxMessageBox(message, MB_OK | MB_ICONWARNING);
}

std::string LockErrorText(int error)
{
    if (error == EWOULDBLOCK)
        return "another program kept it locked";
    return std::strerror(error);
}

namespace {

// The descriptor that holds the file at path, or -1; borrowed for a reader when borrow.
int FindHeld(const std::string& path, bool borrow)
{
    {
        std::lock_guard lock(Book().mutex);
        if (Book().held.empty())
            return -1;
    }
    const FileStatus status = StatusOfPath(path);
    if (!status.Exists())
        return -1;
    std::lock_guard lock(Book().mutex);
    const auto it = Book().held.find({status.device, status.inode});
    if (it == Book().held.end())
        return -1;
    if (borrow)
        ++Book().borrowed[it->second];
    return it->second;
}

} // namespace

int BorrowHeldDescriptor(const std::string& path)
{
    return FindHeld(path, true);
}

void ReturnHeldDescriptor(int fd)
{
    {
        std::lock_guard lock(Book().mutex);
        const auto it = Book().borrowed.find(fd);
        if (it == Book().borrowed.end() || --it->second > 0)
            return;
        Book().borrowed.erase(it);
        if (Book().closing.erase(fd) == 0)
            return; // still held
    }
    ::close(fd); // the hold went while it was read through: its lock goes now
    NoteRelease();
}

int HeldDescriptorOf(const std::string& path)
{
    return FindHeld(path, false);
}

// ---- CFileLock ----

CFileLock::CFileLock(const std::string& path, std::string what) : m_lockPath(path + ".lock"), m_what(std::move(what))
{
    m_fd = ::open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        // A lock file that is there but not the user's leaves the write unprotected; a
        // folder that is missing or cannot be written fails the write itself, which says
        // why.
        m_unprotected = errno == EACCES || errno == EPERM;
        m_error = std::strerror(errno);
        return;
    }
    const int error = LockDescriptorUnderRule(m_fd, true, false, kSettingsLockKey);
    m_locked = error == 0;
    m_unprotected = !m_locked;
    m_busy = error == EWOULDBLOCK;
    if (!m_locked)
        m_error = LockErrorText(error);
}

CFileLock::~CFileLock()
{
    if (m_fd >= 0) {
        ::close(m_fd); // lets the lock go
        NoteRelease();
    }
}

void CFileLock::TellWhenNotLocked() const
{
    if (!m_unprotected)
        return;
    if (!m_busy) {
        TellUnprotected(kSettingsLockKey, kSettingsLockKey);
        return;
    }
    TellLockFailure(kSettingsLockKey,
                    fmt::format("Brelix could not lock {0} against its other running copies: another copy has "
                                "kept the lock for more than {1} seconds.\n\nIt goes on without the lock. If another "
                                "copy of Brelix changes {0} at the same moment, one of the two changes may be lost; "
                                "closing the other copies avoids that.",
                                m_what, kLockWaitMs / 1000));
}

bool FileLockWorks(const std::string& path)
{
    const int fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const int error = TryLockDescriptor(fd, true);
    ::close(fd);
    if (error == 0) {
        LockWorked(kSettingsLockKey);
        NoteRelease();
    }
    return error == 0 || error == EWOULDBLOCK;
}

// ---- CFileHold ----

CFileHold::CFileHold(int descriptor, bool locked)
{
    Keep(descriptor, locked);
}

CFileHold::CFileHold(CFileHold&& other) noexcept
    : m_fd(other.m_fd), m_locked(other.m_locked), m_error(std::move(other.m_error))
{
    other.m_fd = -1;
    other.m_locked = false;
}

CFileHold& CFileHold::operator=(CFileHold&& other) noexcept
{
    if (this != &other) {
        Release();
        m_fd = other.m_fd;
        m_locked = other.m_locked;
        m_error = std::move(other.m_error);
        other.m_fd = -1;
        other.m_locked = false;
    }
    return *this;
}

CFileHold::~CFileHold()
{
    Release();
}

void CFileHold::Keep(int fd, bool locked)
{
    m_fd = fd;
    m_locked = fd >= 0 && locked;
    if (m_locked)
        RegisterHeld(fd);
}

CFileHold::Result CFileHold::Take(const std::string& path)
{
    Release();
    m_error.clear();
    // Another hold of this process has the file: refused as another copy is, without
    // opening the file again (which would let that hold go where locks are per process).
    if (HeldDescriptorOf(path) >= 0)
        return Result::HeldElsewhere;
    for (int attempt = 0; attempt < kReplacedTries; ++attempt) {
        // Written where it may be written, so that an exclusive lock can be had on every
        // file system; a read-only file is opened for reading.
        bool writable = true;
        int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY)) {
            writable = false;
            fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        }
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
        int error = LockDescriptorUnderRule(fd, true, true, path);
        // Where only a writer may lock exclusively, a reader's shared lock still keeps
        // every other copy's exclusive one off.
        if (error == EBADF && !writable)
            error = LockDescriptorUnderRule(fd, false, true, path);
        if (error == EWOULDBLOCK) {
            ::close(fd);
            return Result::HeldElsewhere;
        }
        // The file locked must be the one at the path: one renamed over it between the
        // open and the lock (another copy's save) is the file to take.
        if (!StatusOfDescriptor(fd).IsSameFile(StatusOfPath(path))) {
            ::close(fd);
            continue;
        }
        if (error == 0) {
            Keep(fd, true);
            return Result::Held;
        }
        m_error = LockErrorText(error);
        Keep(fd, false);
        return Result::Unprotected;
    }
    m_error = "\"" + path + "\" was replaced again and again while it was being locked";
    return Result::Failed;
}

void CFileHold::Release()
{
    if (m_fd >= 0) {
        if (!(m_locked && ForgetHeld(m_fd))) {
            ::close(m_fd); // lets the lock go
            if (m_locked)
                NoteRelease();
        }
    }
    m_fd = -1;
    m_locked = false;
}

bool CFileHold::Holds(const std::string& path) const
{
    return m_fd >= 0 && StatusOfDescriptor(m_fd).IsSameFile(StatusOfPath(path));
}
