#pragma once
// CReturnDataFile: a return held wholly in memory as a data-file container, so that any
// part of the system can add, replace, read and delete named entries while the file
// itself is closed. On disk the container's plain image (version 20) is compressed
// with zlib, enciphered with PC1-128 under the installation's return-file key and
// preceded by an 88-byte prefix; files without the prefix are read as plain
// containers. It is also the only writer of the container format: the archive builder
// makes module archives with BuildImage.

#include "core/DataFile.h"
#include "platform/system/FileLock.h"
#include "platform/system/FileStatus.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char kEncryptedSignature[] = "Brelix Encrypted Data 02";
inline constexpr size_t kEncryptedSignatureLength = sizeof kEncryptedSignature - 1; // 24
inline constexpr size_t kEncryptedPrefixSize = 88; // signature field 80, plainLength 4, checksum 4

// Limits on what a return file may claim, so that a damaged or crafted file cannot
// make the loader allocate without bound. Real returns are a few megabytes at most.
inline constexpr size_t kMaxReturnFileSize = size_t(256) << 20;
inline constexpr size_t kMaxReturnImageSize = size_t(512) << 20;

class CReturnDataFile : public CDataFile
{
public:
    CReturnDataFile();
    ~CReturnDataFile() override;

    // 1 loaded; -1 the file could not be opened or read; -2 bad header; -3 bad
    // directory; -4 out of memory, or the body does not decipher and expand. A failed
    // load frees every entry. The caller's flags are not used. The file is opened for
    // reading only (never changed, a read-only one included) and stays open until
    // Close.
    int Open(const std::string& path, unsigned flags = 0) override;
    // The same, reading the file a hold keeps (the file that was locked, whatever lies at
    // path by now); a hold without a file opens path.
    int Open(const std::string& path, const CFileHold& through);
    // The last Open failed because the file's bytes are not a sound return (cut short,
    // changed, not a return at all): -2, -3 or a -4 of the contents.
    bool IsDamaged() const { return m_damaged; }
    // This container becomes the return another one read (its entries, header, path and
    // disk stamp) without copying it; the other is left closed and empty. An open reads
    // the file aside first, so that the return held here stays whole while the user is
    // asked about the new one.
    void TakeReturn(CReturnDataFile& from);
    // Like CDataFile::Close; also forgets the header and the header text.
    int Close(int freeEntries = 1) override;
    // Parses a plain image held in memory (image null: the whole open file) into
    // entries with their own bytes: 1, or 0 (entries freed) for a bad directory or when
    // memory runs out. A hostile image never makes it allocate more than a small
    // multiple of the image: the count, the names and the directory are checked against
    // the image's length before any entry is made.
    virtual int ParseImage(const uint8_t* image = nullptr, size_t length = 0);

    // Loads a return from the bytes of its file (what Open does once it has read the
    // file); results as Open's.
    int LoadFileBytes(const uint8_t* bytes, size_t length);

    // Stores a copy of the bytes under the name (upper-cased); an entry of that name
    // is replaced and moves to the end. 0 for a name that is empty, holds a NUL or is
    // longer than 255 bytes, or for more bytes than the format can address.
    int AddEntry(std::string_view name, const void* bytes, size_t size);
    int AddEntry(std::string_view name, std::string_view bytes) { return AddEntry(name, bytes.data(), bytes.size()); }
    // Stores several entries as that many AddEntry calls in that order would (each name
    // replaced and moved to the end), in one pass over the container: a save replaces
    // hundreds (a name given twice is stored entry by entry, as AddEntry would). The
    // bytes are copied into the storage of the entries they replace, so a save of the
    // same return allocates little. 0, and nothing changed, when any name or size would
    // be refused by AddEntry.
    struct NewEntry
    {
        std::string_view name;
        std::string_view bytes;
    };
    int ReplaceEntries(const std::vector<NewEntry>& entries);
    // 1 when an entry of that name was deleted, else 0.
    int DeleteEntry(std::string_view name);
    // The bytes of the entry at a 0-based index (empty out of range): reading entries
    // in order needs no lookup by name.
    std::string_view GetEntryBytes(int index) const;
    // Deletes every entry whose (upper-case) name matches, in one pass; the number
    // deleted. Their storage is kept for the next ReplaceEntries (or Close).
    int DeleteEntries(const std::function<bool(const std::string&)>& match);

    // The header text written into every image (cut at its first NUL and at 65534 bytes).
    void SetHeaderText(std::string_view text);
    // The return's path (the program folder's "Untitled" for a new return).
    void SetPath(const std::string& path) { m_path = path; }

    // Writes a new return with no entries: the file form of a 111-byte header-only
    // image. 1 written (the file stays open); -1 the file could not be created; -4 out
    // of memory or compression failed.
    int CreateEmpty(const std::string& path);

    // The byte length of the plain image (version 20).
    size_t GetImageSize() const;
    // The 108-byte header, the text length and the header text with its NUL: returns
    // 110 + N bytes written.
    size_t WriteHeader(uint8_t* buffer) const;
    // Writes the plain image (version 20) into a buffer of GetImageSize bytes; returns
    // the bytes written, 0 when the image would not fit the format's 32-bit offsets.
    size_t SerializeImage(uint8_t* buffer) const;
    // The plain image as a container of version 20 or 10 (version 10 has no header
    // text). Empty when it would not fit the format's 32-bit offsets.
    std::string BuildImage(int version = kDataFileVersion20) const;

    // Copies the return's file (reopened from its path when closed) to destination,
    // replacing it only once the copy is whole: 1 copied, 0 failed.
    int CopyTo(const std::string& destination);

    // Writes the return to its file, then makes the automatic backups (or the weekly
    // reminder when they are off). newPath is null or the return's own path; only a
    // save with a path makes backups. A backup that cannot be made does not fail the
    // save: it is logged, and the user is told once (until a backup succeeds again). The file is written to a temporary
    // file in the same folder, flushed to disk and renamed over the return, so a failure at any point leaves the
    // previous file whole. 1 written, 0 not. With keepOpen 0 the file is closed at the end and the entries stay.
    int Save(const std::string* newPath, int keepOpen = 0);
    // Why the last Open, CreateEmpty, CopyTo or Save failed, for the log; empty after a
    // save that wrote the return (a failed backup is logged and told by the save).
    const std::string& GetLastError() const { return m_lastError; }
    // Why the last Save could not write the file, as a sentence for the user ("The disk
    // is full."); empty when it did not fail or failed for no reason of the disk.
    const std::string& GetLastErrorReason() const { return m_lastReason; }

    // The return's file as last read or written here (device, inode, size, time), taken
    // from the descriptor that read or wrote it: whether the file at the return's path is
    // another one now, changed by someone else. A file that is gone has not changed
    // (nothing would be overwritten).
    using DiskStamp = FileStatus;
    const DiskStamp& GetDiskStamp() const { return m_stamp; }
    void SetDiskStamp(const DiskStamp& stamp) { m_stamp = stamp; }
    bool ChangedOnDisk() const;

    // The hold on the return's file that tells other running copies it is open here
    // (see CFileHold). A save that writes the file keeps holding the file it wrote;
    // Open and Close leave the hold alone: the document decides when it changes. While
    // the file is held, this process reads it only through the hold (CFile::Open).
    bool HoldsFile(const std::string& path) const { return m_hold.Holds(path); }
    void KeepHold(CFileHold hold) { m_hold = std::move(hold); }
    // The return's file is kept but its lock could not be had (the file system granted
    // none): nothing keeps a second copy off it.
    bool IsUnprotected() const { return m_hold.HasFile() && !m_hold.IsHeld(); }
    const CFileHold& GetHold() const { return m_hold; }
    // The file form of a plain image: the prefix (signature, plain length, checksum),
    // then the zlib stream enciphered under the return-file key. False when memory runs
    // out, compression fails or the key cannot be read.
    static bool EncodeImage(const std::string& image, std::string& fileBytes, std::string* error = nullptr);

private:
    // Open's reading of m_file, once it is open.
    int ReadOpenFile(const std::string& path);
    int LoadBytes(const uint8_t* bytes, size_t length);
    // ParseImage's work on an image in memory; throws std::bad_alloc when memory runs out.
    int ParseEntries(const uint8_t* image, size_t length);
    int WriteReturnFile();
    // After the automatic backups of a good save: a failure is logged, and told to the
    // user once until a backup succeeds again.
    void ReportBackups(const std::string& failure);

    std::string m_lastError;
    std::string m_lastReason;
    bool m_damaged = false;
    bool m_backupFailureTold = false;
    DiskStamp m_stamp;
    CFileHold m_hold;
    // The entries DeleteEntries took out, kept until the next ReplaceEntries stores new
    // entries in their storage: opening a return takes the modules' entries out, and the
    // next save puts as many back.
    std::vector<DataFileEntry> m_spare;
};

// The 32-bit checksum of a plain image stored in the file's prefix: the XOR of its
// little-endian words, then each of the 0 to 3 tail bytes, sign-extended, XORed into
// the sum rotated left by 8 bits.
uint32_t ComputeImageChecksum(const void* bytes, size_t length);

// The open return.
extern CReturnDataFile theReturnFile;
