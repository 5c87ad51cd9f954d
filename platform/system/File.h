#pragma once
// Files with the framework's open flags. Errors come back as results (false, or -1)
// with a text that says what the operating system reported; nothing throws.

#include "platform/system/FileLock.h"
#include "platform/system/FileStatus.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CFile
{
public:
    // The framework's flag values: the system passes them as numbers (0x8040 for
    // archives, 0xA042 for read-write copies).
    enum OpenFlags : unsigned
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition
    {
        begin = 0,
        current = 1,
        end = 2
    };

    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    CFile(CFile&& other) noexcept;
    CFile& operator=(CFile&& other) noexcept;
    virtual ~CFile();

    // Files created here are readable and writable by their owner only: the system's
    // files hold Social Security numbers. A file this process holds (CFileHold) is read
    // through the holding descriptor, not opened again (see platform/system/FileLock.h).
    bool Open(const std::string& path, unsigned flags);
    // Works through a descriptor another object owns, from its start, with a position of
    // its own; Close forgets it without closing it.
    void Borrow(int fd, const std::string& path);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    // The open file as the file system sees it (the file read, whatever lies at its path).
    FileStatus GetStatus() const { return StatusOfDescriptor(m_fd); }

    // Reads up to count bytes; returns how many were read (0 at the end), -1 on error.
    int64_t Read(void* buffer, size_t count);
    // Writes all count bytes or fails.
    bool Write(const void* buffer, size_t count);
    // Returns the new position, or -1.
    int64_t Seek(int64_t offset, SeekPosition from);
    void SeekToBegin() { Seek(0, begin); }
    int64_t SeekToEnd() { return Seek(0, end); }
    int64_t GetPosition() const;
    int64_t GetLength() const;
    bool SetLength(int64_t length);
    // Pushes written bytes to the disk (not only to the operating system).
    bool Flush();

    const std::string& GetFilePath() const { return m_path; }
    std::string GetFileName() const;
    // What went wrong last, as a sentence fragment from the operating system, and its
    // error number (0 when none).
    const std::string& GetErrorText() const { return m_error; }
    int GetErrorNumber() const { return m_errorNumber; }

    static bool Remove(const std::string& path, std::string* error = nullptr);
    static bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);

private:
    bool Fail(const char* what);

    int m_fd = -1;
    bool m_borrowed = false;
    bool m_fromHold = false; // borrowed from this process's hold of the file (BorrowHeldDescriptor)
    int64_t m_position = 0; // of a borrowed descriptor, whose offset others share
    std::string m_path;
    std::string m_error;
    int m_errorNumber = 0;
};

// A text file read line by line, the line end (LF or CR LF) removed; written in text
// mode, where each "\n" is stored as CR LF as the system's text files expect.
class CStdioFile : public CFile
{
public:
    bool Open(const std::string& path, unsigned flags);
    bool ReadString(std::string& line);
    bool WriteString(const std::string& text);

private:
    bool m_text = true;
    std::string m_buffer;
    size_t m_bufferPos = 0;
    bool m_eof = false;
};

// Writes a file so that the old one is never lost: a temporary file in the same folder
// (".~<12 hex digits>.tmp") is written, flushed to disk and renamed over the target.
// Until Commit the target is untouched; an instance destroyed without Commit removes
// its temporary file. The target behind a symbolic link is the one replaced, and the
// link stays. The temporary file is held (CFileHold) from its creation to the end of
// the instance, so that the temporary files a killed writer left behind, which nobody
// holds, are told from those being written: Open removes the leftovers of the folder
// before it writes there.
class CAtomicFile
{
public:
    CAtomicFile() = default;
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;
    ~CAtomicFile();

    bool Open(const std::string& targetPath);
    CFile& File() { return m_file; }
    bool Write(const void* data, size_t count) { return m_file.Write(data, count); }
    // Puts the new file in the target's place. With sync, the file and its folder are
    // forced to disk first, so a system crash leaves the old file or the whole new one;
    // without, the replacement is as whole for every reader but may not outlive a system
    // crash: only for a file whose loss would lose nothing (an empty return).
    bool Commit(bool sync = true);
    void Abandon();
    const std::string& GetErrorText() const { return m_error; }
    // The error number of the step that failed, a write's included (0 when none).
    int GetErrorNumber() const { return m_errorNumber ? m_errorNumber : m_file.GetErrorNumber(); }
    // After Commit: the hold on the file now at the target (its descriptor, locked unless
    // the file system granted no lock), so that a writer keeps holding the file it
    // replaced. The temporary file is written through that descriptor, never opened a
    // second time, so no close lets its lock go.
    CFileHold TakeHold();

private:
    bool Fail(const std::string& error, int errorNumber);

    CFile m_file;
    CFileHold m_hold; // the temporary file's, then the committed file's
    std::string m_target;
    std::string m_temp;
    std::string m_error;
    int m_errorNumber = 0;
};

// Removes the temporary files of CAtomicFile's pattern in folder that no running
// writer holds (left by a writer that was killed). Only the user's own files go.
void RemoveLeftoverTemporaryFiles(const std::string& folder);

// Why a file could not be written, as a sentence for the user ("The disk is full.").
std::string FileErrorReason(int errorNumber);

// Replaces a whole file with the given bytes through CAtomicFile (sync as for Commit).
bool WriteFileAtomically(const std::string& path, const void* data, size_t count, std::string* error = nullptr,
                         bool sync = true);
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr,
                         bool sync = true);
// True when path (or the file its link names) is the user's own regular file and holds
// exactly bytes, nothing more or less: writing them there again through CAtomicFile,
// which keeps a replaced file's permissions and links, would change nothing.
bool FileHoldsExactly(const std::string& path, const std::string& bytes);
// Reads a whole file; false (and an error text) when it cannot be read or is larger
// than maxBytes.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error = nullptr,
                   size_t maxBytes = size_t(1) << 30);
