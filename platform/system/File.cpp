/*
 * Reads, writes and replaces files over POSIX descriptors, keeping the reason for a failure as
 * text and an error number. CFile either owns its descriptor or borrows one, and then keeps a
 * position of its own; CStdioFile adds lines on top of it. CAtomicFile writes to a locked
 * temporary file beside the target and renames it over the target at Commit, so the target is seen
 * either old or new. Until then, Abandon or the destructor removes the temporary file, and a sweep
 * clears those left by killed writers. An installed FileSeam can make writes, flushes and renames
 * fail.
 */
#include "platform/system/File.h"

#include "platform/system/FileSeam.h"
#include "platform/system/Path.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Null in the normal case, when each operation goes straight to the system. Atomic because it may
// be exchanged while another thread uses a file.
std::atomic<const FileSeam*> g_seam{nullptr};

std::string ErrnoText(int err)
{
    return std::strerror(err);
}

// A write that the fault seam lets through in part: returns how many bytes may go.
size_t AllowedBytes(size_t wanted)
{
    // Loaded once into a local, so the test and the call see the same seam even if another is
    // installed in between.
    const FileSeam* seam = g_seam.load();
    return seam && seam->allowedWriteBytes ? seam->allowedWriteBytes(wanted) : wanted;
}

bool FlushFails()
{
    const FileSeam* seam = g_seam.load();
    return seam && seam->flushFails && seam->flushFails();
}

bool RenameFails()
{
    const FileSeam* seam = g_seam.load();
    return seam && seam->renameFails && seam->renameFails();
}

std::string FolderOf(const std::string& path)
{
    // "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x". The root needs its own
    // case, as cutting at the slash would leave an empty name.
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void SyncFolder(const std::string& folder)
{
    // A rename is an entry in the folder, and syncing the file alone does not put that entry on
    // disk. This is best effort: a folder that cannot be opened or synced is not reported.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void InstallFileSeam(const FileSeam* seam)
{
    // Just the pointer is stored, so the object must outlive its installation. Null takes the seam
    // away.
    g_seam = seam;
}

const FileSeam* CurrentFileSeam()
{
    return g_seam.load();
}

CFile::CFile(CFile&& other) noexcept
    : m_fd(other.m_fd), m_borrowed(other.m_borrowed), m_fromHold(other.m_fromHold), m_position(other.m_position),
      m_path(std::move(other.m_path)), m_error(std::move(other.m_error)), m_errorNumber(other.m_errorNumber)
{
    // The source gives up the descriptor; otherwise its destructor would close it, or hand it
    // back, while this object still uses it.
    other.m_fd = -1;
    other.m_borrowed = false;
    other.m_fromHold = false;
}

CFile& CFile::operator=(CFile&& other) noexcept
{
    if (this != &other) {
        // The file held so far is closed first, as its descriptor would be lost when overwritten.
        // The self-assignment test above keeps this from closing the very file being moved.
        Close();
        m_fd = other.m_fd;
        m_borrowed = other.m_borrowed;
        m_fromHold = other.m_fromHold;
        m_position = other.m_position;
        m_path = std::move(other.m_path);
        m_error = std::move(other.m_error);
        m_errorNumber = other.m_errorNumber;
        other.m_fd = -1;
        other.m_borrowed = false;
        other.m_fromHold = false;
    }
    return *this;
}

CFile::~CFile()
{
    Close();
}

bool CFile::Fail(const char* what)
{
    // Read before the text is built, since allocating may change errno. The return is always
    // false, so that a caller can write "return Fail(...)".
    m_errorNumber = errno;
    m_error = std::string(what) + " \"" + m_path + "\": " + ErrnoText(m_errorNumber);
    return false;
}

bool CFile::Open(const std::string& path, unsigned flags)
{
    Close();
    m_path = path;
    m_error.clear();
    m_errorNumber = 0;
    int oflags = O_CLOEXEC;
    // The low two bits choose the access; a value that is neither write nor read-write opens for
    // reading.
    switch (flags & 3) {
    case modeWrite:
        oflags |= O_WRONLY;
        break;
    case modeReadWrite:
        oflags |= O_RDWR;
        break;
    default:
        oflags |= O_RDONLY;
        break;
    }
    if (flags & modeCreate) {
        oflags |= O_CREAT;
        // Creating also empties an existing file unless modeNoTruncate is given.
        if (!(flags & modeNoTruncate))
            oflags |= O_TRUNC;
    }
    // A file this process holds is read through the holding descriptor: closing a
    // descriptor of its own would let the hold go on a file system that grants locks
    // per process. It is borrowed until the close: a hold let go meanwhile (another
    // thread's) leaves it open for the read.
    if ((flags & 3) == modeRead && !(flags & modeCreate)) {
        if (const int held = BorrowHeldDescriptor(path); held >= 0) {
            Borrow(held, path);
            // Set after Borrow, which clears it through Close. It makes Close hand the descriptor
            // back to the hold.
            m_fromHold = true;
            return true;
        }
    }
    const int fd = ::open(path.c_str(), oflags, 0600);
    if (fd < 0)
        return Fail("Unable to open");
    struct stat st
    {};
    // The system lets a folder be opened for reading, and the failure would otherwise show up only
    // at the first read.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        // Set after the close, which may change errno itself.
        errno = EISDIR;
        return Fail("Unable to open");
    }
    m_fd = fd;
    // The full path as the file system reports it.
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    if (!ec)
        m_path = absolute.lexically_normal().string();
    return true;
}

void CFile::Borrow(int fd, const std::string& path)
{
    // Also clears m_fromHold, so a plain borrow is never handed back to a hold.
    Close();
    m_error.clear();
    m_errorNumber = 0;
    m_fd = fd;
    // A negative descriptor leaves the file simply closed, not borrowed.
    m_borrowed = fd >= 0;
    m_position = 0;
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    m_path = ec ? path : absolute.lexically_normal().string();
}

void CFile::Close()
{
    // An owned descriptor is closed, one from a hold is returned, and one lent through Borrow
    // alone is just forgotten: its lender closes it.
    if (m_fd >= 0 && !m_borrowed)
        ::close(m_fd);
    else if (m_fd >= 0 && m_fromHold)
        ReturnHeldDescriptor(m_fd);
    // Reset so that a second Close, such as the destructor's, does nothing.
    m_fd = -1;
    m_borrowed = false;
    m_fromHold = false;
}

int64_t CFile::Read(void* buffer, size_t count)
{
    if (m_fd < 0) {
        errno = EBADF;
        Fail("Unable to read");
        return -1;
    }
    auto* out = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < count) {
        // A borrowed descriptor shares its file offset with its other users. pread takes the
        // position from this object and leaves the shared offset alone.
        const ssize_t n = m_borrowed ? ::pread(m_fd, out + done, count - done, static_cast<off_t>(m_position))
                                     : ::read(m_fd, out + done, count - done);
        if (n < 0) {
            // Interrupted by a signal before anything was read: try again.
            if (errno == EINTR)
                continue;
            Fail("Unable to read");
            return -1;
        }
        // End of file: the caller gets the bytes read so far, which may be fewer than count or 0.
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
        if (m_borrowed)
            m_position += n;
    }
    // Called after a read that succeeded, before the caller sees the result.
    if (const FileSeam* seam = g_seam.load(); seam && seam->afterRead)
        seam->afterRead();
    return static_cast<int64_t>(done);
}

bool CFile::Write(const void* buffer, size_t count)
{
    if (m_fd < 0) {
        errno = EBADF;
        return Fail("Unable to write");
    }
    // With a count of 100 and 40 allowed, 40 bytes really reach the file and the call then fails
    // as a full disk would.
    const size_t allowed = AllowedBytes(count);
    const auto* in = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < allowed) {
        // Written at this object's own position when borrowed, as in Read.
        const ssize_t n = m_borrowed ? ::pwrite(m_fd, in + done, allowed - done, static_cast<off_t>(m_position))
                                     : ::write(m_fd, in + done, allowed - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Fail("Unable to write");
        }
        done += static_cast<size_t>(n);
        if (m_borrowed)
            m_position += n;
    }
    if (allowed < count) {
        errno = ENOSPC;
        return Fail("Unable to write");
    }
    return true;
}

int64_t CFile::Seek(int64_t offset, SeekPosition from)
{
    if (m_borrowed) {
        // A borrowed file moves only m_position. From the end of a 100-byte file an offset of -30
        // gives 70; if the length cannot be read, the base is -1 and the seek fails. A position
        // past the end is accepted.
        const int64_t base = from == begin ? 0 : from == current ? m_position : GetLength();
        if (base < 0 || base + offset < 0) {
            errno = EINVAL;
            Fail("Unable to seek in");
            return -1;
        }
        return m_position = base + offset;
    }
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    const off_t pos = m_fd < 0 ? -1 : ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (pos < 0) {
        // lseek was not called for a closed file, so errno has to be set here for Fail to read.
        if (m_fd < 0)
            errno = EBADF;
        Fail("Unable to seek in");
        return -1;
    }
    return pos;
}

int64_t CFile::GetPosition() const
{
    if (m_borrowed)
        return m_position;
    // Moving by 0 from the current place changes nothing and returns the offset.
    return m_fd < 0 ? -1 : ::lseek(m_fd, 0, SEEK_CUR);
}

int64_t CFile::GetLength() const
{
    struct stat st
    {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return -1;
    return st.st_size;
}

bool CFile::SetLength(int64_t length)
{
    // Tested from left to right, so ftruncate gets only an open file and a length of 0 or more. In
    // the first two cases no system call has set errno, and it is set below.
    if (m_fd < 0 || length < 0 || ::ftruncate(m_fd, static_cast<off_t>(length)) != 0) {
        if (m_fd < 0)
            errno = EBADF;
        else if (length < 0)
            errno = EINVAL;
        return Fail("Unable to set the length of");
    }
    return true;
}

bool CFile::Flush()
{
    // Asked before fsync, so a simulated failure leaves the data unsynced and is reported as a
    // disk error.
    if (FlushFails()) {
        errno = EIO;
        return Fail("Unable to flush");
    }
    if (m_fd < 0 || ::fsync(m_fd) != 0) {
        if (m_fd < 0)
            errno = EBADF;
        return Fail("Unable to flush");
    }
    return true;
}

std::string CFile::GetFileName() const
{
    const auto slash = m_path.rfind('/');
    return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

bool CFile::Remove(const std::string& path, std::string* error)
{
    if (::unlink(path.c_str()) != 0) {
        if (error)
            *error = "Unable to delete \"" + path + "\": " + ErrnoText(errno);
        return false;
    }
    return true;
}

bool CFile::Rename(const std::string& from, const std::string& to, std::string* error)
{
    if (RenameFails()) {
        errno = EIO;
        if (error)
            *error = "Unable to rename \"" + from + "\": " + ErrnoText(EIO);
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        // Kept because building the text below may change errno, which CAtomicFile::Commit reads
        // after this returns.
        const int err = errno;
        if (error)
            *error = "Unable to rename \"" + from + "\": " + ErrnoText(err);
        errno = err; // for the caller's error number
        return false;
    }
    return true;
}

// ---- CStdioFile ----

bool CStdioFile::Open(const std::string& path, unsigned flags)
{
    // What was buffered from an earlier file is dropped, or its lines would be given out as the
    // new file's.
    m_text = !(flags & typeBinary);
    m_buffer.clear();
    m_bufferPos = 0;
    m_eof = false;
    return CFile::Open(path, flags);
}

bool CStdioFile::ReadString(std::string& line)
{
    line.clear();
    // Tells an empty line from the end of the file: "a\n\n" gives "a", then an empty line, then
    // false. A last line without a newline is still returned.
    bool any = false;
    for (;;) {
        if (m_bufferPos >= m_buffer.size()) {
            if (m_eof)
                return any;
            // Reads whole blocks, so the file's own position is usually ahead of the line last
            // returned.
            m_buffer.resize(8192);
            const int64_t n = Read(m_buffer.data(), m_buffer.size());
            // A failed read ends the lines just as the end of the file does; its reason stays in
            // the error text. m_eof then stops further reads until the next Open.
            if (n <= 0) {
                m_buffer.clear();
                m_bufferPos = 0;
                m_eof = true;
                return any;
            }
            m_buffer.resize(static_cast<size_t>(n));
            m_bufferPos = 0;
        }
        const char c = m_buffer[m_bufferPos++];
        any = true;
        if (c == '\n') {
            // "\r\n" and "\n" both end a line, and neither is returned. A '\r' elsewhere is kept.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        line += c;
    }
}

bool CStdioFile::WriteString(const std::string& text)
{
    if (!m_text)
        return Write(text.data(), text.size());
    std::string out;
    out.reserve(text.size() + 16);
    // In text mode "a\nb" is written as "a\r\nb"; with typeBinary the text goes out unchanged.
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return Write(out.data(), out.size());
}

// ---- CAtomicFile ----

namespace {

constexpr char kTempPrefix[] = ".~";
constexpr char kTempSuffix[] = ".tmp";
constexpr size_t kTempDigits = 12;

// ".~" + 12 lower-case hex digits + ".tmp": the names CAtomicFile gives its files.
bool IsTemporaryName(std::string_view name)
{
    // The length, 2 + 12 + 4 = 18, is tested first, so the substr calls that follow stay inside
    // the name.
    if (name.size() != 2 + kTempDigits + 4 || name.substr(0, 2) != kTempPrefix ||
        name.substr(2 + kTempDigits) != kTempSuffix)
        return false;
    for (char c : name.substr(2, kTempDigits)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

} // namespace

void RemoveLeftoverTemporaryFiles(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        // Anything not named in exactly this pattern is left alone, whoever made it.
        if (!IsTemporaryName(entry->d_name))
            continue;
        // A file a writer of this process holds is not even opened: closing a descriptor
        // of it would let that writer's lock go where locks are per process.
        struct stat named
        {};
        if (::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            HeldDescriptorOf(PathJoin(folder, entry->d_name)) >= 0)
            continue;
        // Open for writing, as an exclusive lock needs on some file systems.
        const int fd = ::openat(dirFd, entry->d_name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held
        {};
        // A writer holds its file from its creation to its end: a file nobody holds is
        // a killed writer's. It is removed while this lock keeps a new writer off it,
        // and only when the name is still that file.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            TryLockDescriptor(fd, true) == 0 && ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// Turns an error number into a sentence for the user, with an empty result for 0. Numbers without
// a sentence of their own get the system's text and a full stop.
std::string FileErrorReason(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    // A used-up quota is told to the user as a full disk.
    case EDQUOT:
        return "The disk is full.";
    case EACCES:
    case EPERM:
        return "You do not have permission to write in that folder.";
    case EROFS:
        return "The disk is read-only.";
    case EIO:
        return "The disk reported an error while the file was written.";
    case ENOENT:
    case ENOTDIR:
        return "The folder does not exist.";
    case 0:
        return {};
    default:
        return ErrnoText(errorNumber) + ".";
    }
}

CAtomicFile::~CAtomicFile()
{
    // An object destroyed before a successful Commit removes its temporary file and leaves the
    // target as it was.
    Abandon();
}

bool CAtomicFile::Fail(const std::string& error, int errorNumber)
{
    m_error = error;
    m_errorNumber = errorNumber;
    return false;
}

bool CAtomicFile::Open(const std::string& targetPath)
{
    // A write still under way is given up first, so one object can be used for several files in
    // turn.
    Abandon();
    m_error.clear();
    m_errorNumber = 0;
    // Replace the file a symbolic link points to, and keep the link.
    std::error_code ec;
    std::filesystem::path target(targetPath);
    // A link that cannot be resolved, such as one to a missing file, stays the target itself, and
    // the rename then replaces the link.
    if (std::filesystem::is_symlink(target, ec)) {
        auto resolved = std::filesystem::canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    m_target = target.string();
    const std::string folder = FolderOf(m_target);
    // What killed writers left here goes first (it may be what fills the disk).
    RemoveLeftoverTemporaryFiles(folder);
    // A short name of its own in the target's folder (not the target's name with a
    // suffix, which a name near the file system's limit has no room for).
    static std::mt19937_64 rng{std::random_device{}()};
    // Another name is tried after a clash or when the new file was lost to another holder; any
    // other failure to create it ends at once.
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[32];
        // The mask keeps 48 bits, which is 12 hex digits: 0x1f gives ".~00000000001f.tmp".
        // IsTemporaryName must accept this form, or the sweep would miss these files.
        std::snprintf(name, sizeof name, "%s%012llx%s", kTempPrefix,
                      static_cast<unsigned long long>(rng() & 0xFFFFFFFFFFFFull), kTempSuffix);
        m_temp = PathJoin(folder, name);
        // Open for reading and writing: an exclusive lock needs a writer on some file
        // systems, and the file committed is read through this descriptor while it is
        // held (a backup copies it).
        const int fd = ::open(m_temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            m_temp.clear();
            if (errno == EEXIST)
                continue;
            const int error = errno;
            return Fail("Unable to create a file in \"" + folder + "\": " + ErrnoText(error), error);
        }
        // Held at once; a leftover sweep that took the file in between has removed it
        // (no links left), and another name is tried. Without a lock the file is still
        // written: at worst a sweep removes it and the commit fails, the target whole.
        const int lockError = TryLockDescriptor(fd, true);
        struct stat st
        {};
        if (lockError == EWOULDBLOCK || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
            ::close(fd);
            m_temp.clear();
            continue;
        }
        // The hold takes the descriptor and is told whether the lock was won; m_file merely
        // borrows it. Closing m_file therefore does not let the lock go.
        m_hold = CFileHold(fd, lockError == 0);
        m_file.Borrow(fd, m_temp);
        return true;
    }
    m_temp.clear();
    return Fail("Unable to create a temporary file beside \"" + m_target + "\"", EEXIST);
}

bool CAtomicFile::Commit(bool sync)
{
    if (m_temp.empty() || !m_file.IsOpen()) {
        // An error already noted, such as Open's, is kept, as it says more than this one.
        if (m_error.empty())
            Fail("Unable to save \"" + m_target + "\": the file was not opened", EBADF);
        return false;
    }
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on a file with missing contents.
    if (sync && !m_file.Flush()) {
        Fail(m_file.GetErrorText(), m_file.GetErrorNumber());
        Abandon();
        return false;
    }
    // Ends just the borrowing: the descriptor and its lock stay with m_hold through the rename.
    m_file.Close();
    // A file being replaced keeps its permissions; a new one stays owner-only.
    struct stat st
    {};
    // Done before the rename, so the target never appears with other permissions. The mask drops
    // the file type: 0100644 becomes 0644.
    if (::stat(m_target.c_str(), &st) == 0)
        ::chmod(m_temp.c_str(), st.st_mode & 07777);
    std::string error;
    if (!CFile::Rename(m_temp, m_target, &error)) {
        Fail(error, errno);
        Abandon();
        return false;
    }
    // An empty name marks the file as committed: Abandon then has nothing to unlink, and TakeHold
    // may give the hold away.
    m_temp.clear();
    // Makes the rename itself last through a crash; without sync, neither the data nor the rename
    // is forced to disk.
    if (sync)
        SyncFolder(FolderOf(m_target));
    return true;
}

CFileHold CAtomicFile::TakeHold()
{
    // Before a commit the caller gets an empty hold, and the lock stays here to keep sweeps off
    // the temporary file.
    return m_temp.empty() ? std::move(m_hold) : CFileHold();
}

void CAtomicFile::Abandon()
{
    m_file.Close();
    if (!m_temp.empty()) {
        // Removed before it is let go, so no sweep ever sees it unheld.
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
    m_hold.Release();
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t count, std::string* error, bool sync)
{
    CAtomicFile file;
    // Stops at the first step that fails; the destructor of file then removes the temporary file.
    if (!file.Open(path) || !file.Write(data, count) || !file.Commit(sync)) {
        // CAtomicFile's own error is preferred; if it has none, the text comes from the CFile
        // beneath it.
        if (error)
            *error = file.GetErrorText().empty() ? file.File().GetErrorText() : file.GetErrorText();
        return false;
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error, bool sync)
{
    return WriteFileAtomically(path, bytes.data(), bytes.size(), error, sync);
}

bool FileHoldsExactly(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st
    {};
    // The cheap tests come first: contents are read only from a regular file of this user whose
    // size already matches.
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                static_cast<uint64_t>(st.st_size) == bytes.size();
    if (same) {
        std::string held(bytes.size(), '\0');
        size_t got = 0;
        while (got < held.size()) {
            const ssize_t n = ::read(fd, held.data() + got, held.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        // The file may have been cut short since its size was taken, so the count is checked as
        // well as the bytes.
        same = got == held.size() && held == bytes;
    }
    ::close(fd);
    return same;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error, size_t maxBytes)
{
    bytes.clear();
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        if (error)
            *error = file.GetErrorText();
        return false;
    }
    const int64_t length = file.GetLength();
    // A length that cannot be read, -1, is refused here too, with the same text. A file of exactly
    // maxBytes is accepted.
    if (length < 0 || static_cast<uint64_t>(length) > maxBytes) {
        if (error)
            *error = "Unable to read \"" + path + "\": the file is too large";
        return false;
    }
    bytes.resize(static_cast<size_t>(length));
    const int64_t n = file.Read(bytes.data(), bytes.size());
    if (n < 0) {
        if (error)
            *error = file.GetErrorText();
        bytes.clear();
        return false;
    }
    // Cut to what was really read, in case the file shrank after its length was taken. Bytes added
    // since then are not read.
    bytes.resize(static_cast<size_t>(n));
    return true;
}
