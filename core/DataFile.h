#pragma once
// CDataFile: the keyed container that holds named blobs ("entries") in one file: the
// tax modules' data archives, the help and instruction archives, and the plain image
// of a return. This class reads a container from disk; CReturnDataFile keeps one
// wholly in memory and is the only writer. The byte format is in docs/return-file.md.
//
// Every offset, size and text read from a file is checked against the file's length
// before it is used: archives and returns come from outside, and a damaged or hostile
// file must give a failure result, never a crash or a huge allocation.

#include "platform/system/File.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char kDataFileSignature[] = "Brelix Data File, by Halvornstead Software,Inc.";
inline constexpr size_t kDataFileSignatureLength = sizeof kDataFileSignature - 1; // 47: only these are compared
inline constexpr int kDataFileVersion10 = 10;                                     // no header text
inline constexpr int kDataFileVersion20 = 20; // a 16-bit text length and the header text follow the header
// Entry names are at most this long (writers copy them through a 256-byte field).
inline constexpr size_t kMaxEntryNameLength = 255;

// The first 108 bytes of every container, as stored (little-endian).
struct DataFileHeader
{
    char signature[100];
    int32_t version;
    int32_t entryCount;
};
static_assert(sizeof(DataFileHeader) == 108, "the header is 108 bytes on disk");

struct DataFileEntry
{
    std::string name;   // upper case
    int32_t offset = 0; // a container on disk: where the bytes lie in the file
    int32_t size = 0;
    std::string bytes; // an in-memory container: the entry's own copy of its bytes
};

class CDataFile
{
public:
    // Archives are opened read-only, sharing with every other reader, binary (32832).
    static constexpr unsigned kArchiveFlags = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;

    CDataFile();
    virtual ~CDataFile();
    CDataFile(const CDataFile&) = delete;
    CDataFile& operator=(const CDataFile&) = delete;

    // 1 opened; -1 the file could not be opened; -2 bad header; -3 bad directory; -4 a
    // directory that does not fit in memory. After -2, -3 or -4 the file stays open
    // until Close.
    virtual int Open(const std::string& path, unsigned flags = kArchiveFlags);
    // Frees the entries when freeEntries is non-zero, closes the file and records a
    // clean close (DATA/CLOSED = 1). Returns 1.
    virtual int Close(int freeEntries = 1);
    // Reads the header from the open file at its start (image null) or from an image in
    // memory: 1 valid, 0 otherwise.
    int ReadHeader(const uint8_t* image = nullptr, size_t length = 0);
    // Reads the name table and the directory from the open file, just after the
    // header: 1, or 0 for a damaged directory or a read error.
    virtual int ReadDirectory();

    // Copies the entry's bytes (exactly GetEntrySize of them, no NUL added): 1 when the
    // entry exists and was copied whole, else 0.
    int ReadEntry(std::string_view name, void* buffer);
    // The same into a string; false when absent or unreadable.
    bool ReadEntry(std::string_view name, std::string& bytes);
    int32_t GetEntrySize(std::string_view name) const; // 0 when absent
    bool HasEntry(std::string_view name) const;
    // 1 and the name of the entry at a 0-based index; 0 (name unchanged) out of range.
    int GetEntryName(std::string& name, int index) const;
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    // Where the entry lies in the file; 0 for an in-memory container or an absent name.
    int32_t GetEntryOffset(std::string_view name) const;

    const DataFileHeader& GetHeader() const { return m_header; }
    const std::string& GetHeaderText() const { return m_headerText; }
    const std::string& GetPath() const { return m_path; }
    bool IsOpen() const { return m_isOpen; }
    bool IsInMemory() const { return m_isInMemory; }

protected:
    // The first entry of that name (compared in upper case), or null.
    const DataFileEntry* FindEntry(std::string_view name) const;
    int FindEntryIndex(std::string_view name) const;
    // The same for a name already in upper case (as the index holds names).
    int FindUpperEntryIndex(std::string_view upper) const;
    void FreeEntries();
    // Entries removed from the list other than at its end make the name index stale.
    void EntriesRemoved() { m_indexValid = false; }

    DataFileHeader m_header{};
    std::string m_headerText;
    std::string m_path;
    CFile m_file;
    std::vector<DataFileEntry> m_entries;
    // The entry of the name (upper case) in the index, or -1; the last entry taken out
    // of the index.
    int IndexLookup(std::string_view upper) const;
    void IndexRemoveLast() const;

    // Where each name first occurs, for the entries up to m_indexed: a return holds
    // hundreds of entries, each looked up by name when it is read, replaced or deleted.
    // Entries appended later are indexed when the next lookup comes. A table of entry
    // numbers with open addressing (linear probing), at most half full: building it
    // allocates once, not once an entry, and a lookup allocates nothing.
    struct IndexSlot
    {
        uint32_t hash = 0;
        int32_t entry = -1; // -1: empty
    };
    mutable std::vector<IndexSlot> m_index;
    mutable size_t m_indexed = 0;
    mutable bool m_indexValid = false;
    bool m_isOpen = false;
    bool m_isInMemory = false;
};
