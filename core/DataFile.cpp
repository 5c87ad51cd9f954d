#include "core/DataFile.h"

#include "core/Bytes.h"
#include "core/SettingsStore.h"

#include "platform/system/Path.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Reads a file forward in blocks: one system call per name or record would make opening
// a large archive slow.
class BlockReader
{
public:
    explicit BlockReader(CFile& file) : m_file(file) {}

    // 1 and the byte; 0 at the end of the file; -1 on a read error.
    int Next(uint8_t& byte)
    {
        if (m_pos == m_end) {
            const int64_t got = m_file.Read(m_buffer, sizeof m_buffer);
            if (got < 0)
                return -1;
            if (got == 0)
                return 0;
            m_pos = 0;
            m_end = static_cast<size_t>(got);
        }
        byte = m_buffer[m_pos++];
        return 1;
    }

    // Reads one name of the name table up to its NUL (appended to name unless that is
    // null), its length in length: 1 a name, 0 the empty name that ends the table, 2 the
    // end of the file before a NUL, -1 a read error.
    int NextName(std::string* name, size_t& length)
    {
        length = 0;
        for (;;) {
            if (m_pos == m_end) {
                const int64_t got = m_file.Read(m_buffer, sizeof m_buffer);
                if (got < 0)
                    return -1;
                if (got == 0)
                    return 2;
                m_pos = 0;
                m_end = static_cast<size_t>(got);
            }
            const uint8_t* start = m_buffer + m_pos;
            const auto* nul = static_cast<const uint8_t*>(std::memchr(start, 0, m_end - m_pos));
            const size_t take = nul ? static_cast<size_t>(nul - start) : m_end - m_pos;
            if (name)
                name->append(reinterpret_cast<const char*>(start), take);
            length += take;
            m_pos += take;
            if (nul) {
                ++m_pos;
                return length > 0 ? 1 : 0;
            }
        }
    }

    // Reads count bytes; the number read (less at the end of the file), -1 on error.
    int64_t Read(uint8_t* out, size_t count)
    {
        size_t done = 0;
        while (done < count) {
            uint8_t byte = 0;
            const int r = Next(byte);
            if (r < 0)
                return -1;
            if (r == 0)
                break;
            out[done++] = byte;
        }
        return static_cast<int64_t>(done);
    }

private:
    CFile& m_file;
    uint8_t m_buffer[65536];
    size_t m_pos = 0;
    size_t m_end = 0;
};

// Reads exactly count bytes at the current position; false when fewer are there.
bool ReadExactly(CFile& file, void* out, size_t count)
{
    auto* p = static_cast<uint8_t*>(out);
    while (count > 0) {
        const int64_t got = file.Read(p, count);
        if (got <= 0)
            return false;
        p += got;
        count -= static_cast<size_t>(got);
    }
    return true;
}

} // namespace

CDataFile::CDataFile() = default;

CDataFile::~CDataFile()
{
    FreeEntries();
}

int CDataFile::Open(const std::string& path, unsigned flags)
{
    // A container opened twice starts again from nothing.
    m_file.Close();
    FreeEntries();
    m_isOpen = false;
    if (!m_file.Open(path, flags))
        return -1;
    m_isOpen = true;
    if (!ReadHeader())
        return -2;
    try {
        if (!ReadDirectory())
            return -3;
    } catch (const std::bad_alloc&) {
        FreeEntries();
        return -4; // a damaged archive whose directory does not fit in memory
    }
    m_path = AbsolutePath(path);
    return 1;
}

int CDataFile::Close(int freeEntries)
{
    if (freeEntries)
        FreeEntries();
    m_file.Close();
    // Every close records a clean close: a save that never got here leaves 0 behind.
    Settings().WriteSettingInt("DATA", "CLOSED", 1);
    m_isOpen = false;
    return 1;
}

int CDataFile::ReadHeader(const uint8_t* image, size_t length)
{
    std::memset(&m_header, 0, sizeof m_header);
    m_headerText.clear();

    // The first 108 bytes; bytes missing at the end of a short file read as zero.
    uint8_t raw[sizeof(DataFileHeader)] = {};
    size_t available = 0;
    if (image) {
        available = std::min(length, sizeof raw);
        std::memcpy(raw, image, available);
    } else {
        if (!m_file.IsOpen() || m_file.Seek(0, CFile::begin) != 0)
            return 0;
        while (available < sizeof raw) {
            const int64_t got = m_file.Read(raw + available, sizeof raw - available);
            if (got <= 0)
                break;
            available += static_cast<size_t>(got);
        }
    }
    std::memcpy(m_header.signature, raw, sizeof m_header.signature);
    m_header.version = LoadLE32s(raw + 100);
    m_header.entryCount = LoadLE32s(raw + 104);

    // Only the 47 characters of the text are compared; the padding may hold anything.
    if (std::memcmp(m_header.signature, kDataFileSignature, kDataFileSignatureLength) != 0)
        return 0;
    if (m_header.version == kDataFileVersion10)
        return 1;
    if (m_header.version != kDataFileVersion20)
        return 0;

    // Version 20: a 16-bit length N, then N bytes of header text that end at their
    // first NUL. The text must lie inside the file or image.
    uint8_t lengthBytes[2] = {};
    size_t textLength = 0;
    if (image) {
        if (length >= 110)
            std::memcpy(lengthBytes, image + 108, 2);
        textLength = LoadLE16(lengthBytes);
        if (textLength > 0 && 110 + textLength > length)
            return 0;
        const auto* text = reinterpret_cast<const char*>(image + 110);
        m_headerText.assign(text, strnlen(text, textLength));
    } else {
        if (m_file.Read(lengthBytes, 2) < 0)
            return 0;
        textLength = LoadLE16(lengthBytes);
        if (textLength > 0) {
            std::string text(textLength, '\0');
            if (!ReadExactly(m_file, text.data(), textLength))
                return 0;
            m_headerText.assign(text.c_str());
        }
    }
    return 1;
}

int CDataFile::ReadDirectory()
{
    if (!m_file.IsOpen())
        return 0;
    const int64_t fileLength = m_file.GetLength();
    const int64_t tableStart = m_file.GetPosition();
    if (fileLength < 0 || tableStart < 0 || m_header.entryCount < 0)
        return 0;
    const size_t count = static_cast<size_t>(m_header.entryCount);
    // Each name takes at least two bytes (a letter and its NUL): a count the rest of the
    // file cannot hold is a bad directory, refused before anything is allocated.
    if (count > static_cast<uint64_t>(fileLength - std::min(tableStart, fileLength)) / 2)
        return 0;

    // First the name table is walked without keeping anything, to learn where the
    // directory starts and whether there are names enough; then only the entries whose
    // records the file holds whole are made, so a hostile archive never makes the
    // reader allocate much more than the file's own size.
    int64_t directoryStart = tableStart;
    {
        BlockReader reader(m_file);
        size_t names = 0;
        for (;;) {
            size_t length = 0;
            const int r = reader.NextName(nullptr, length);
            if (r < 0)
                return 0;
            directoryStart += static_cast<int64_t>(length) + (r == 2 ? 0 : 1);
            if (r != 1) // the empty name, or the end of the file, ends the table
                break;
            ++names;
        }
        // A directory record is never paired with a name that is not there.
        if (names < count)
            return 0;
    }
    const size_t records = std::min(count, static_cast<size_t>(std::max<int64_t>(0, fileLength - directoryStart) / 8));

    FreeEntries();
    m_entries.reserve(records);
    if (m_file.Seek(tableStart, CFile::begin) != tableStart)
        return 0;
    {
        BlockReader reader(m_file);
        std::string name;
        while (m_entries.size() < records) {
            size_t length = 0;
            name.clear();
            if (reader.NextName(&name, length) != 1) {
                FreeEntries();
                return 0;
            }
            DataFileEntry entry;
            entry.name = MakeUpper(name);
            m_entries.push_back(std::move(entry));
        }
    }
    if (m_file.Seek(directoryStart, CFile::begin) != directoryStart) {
        FreeEntries();
        return 0;
    }
    BlockReader directory(m_file);
    for (DataFileEntry& entry : m_entries) {
        uint8_t record[8];
        if (directory.Read(record, sizeof record) != static_cast<int64_t>(sizeof record)) {
            FreeEntries();
            return 0;
        }
        entry.offset = LoadLE32s(record);
        entry.size = LoadLE32s(record + 4);
        if (entry.offset < 0 || entry.size < 0 || int64_t{entry.offset} + int64_t{entry.size} > fileLength) {
            FreeEntries();
            return 0;
        }
    }
    // A directory cut short at the end of the file keeps its complete records.
    return 1;
}

int CDataFile::ReadEntry(std::string_view name, void* buffer)
{
    const DataFileEntry* entry = FindEntry(name);
    if (!entry || !buffer)
        return 0;
    if (m_isInMemory) {
        std::memcpy(buffer, entry->bytes.data(), entry->bytes.size());
        return 1;
    }
    if (!m_file.IsOpen() || m_file.Seek(entry->offset, CFile::begin) != entry->offset)
        return 0;
    return ReadExactly(m_file, buffer, static_cast<size_t>(entry->size)) ? 1 : 0;
}

bool CDataFile::ReadEntry(std::string_view name, std::string& bytes)
{
    bytes.clear();
    const DataFileEntry* entry = FindEntry(name);
    if (!entry)
        return false;
    if (m_isInMemory) {
        bytes = entry->bytes;
        return true;
    }
    std::string data(static_cast<size_t>(entry->size), '\0');
    if (!ReadEntry(name, data.data()))
        return false;
    bytes = std::move(data);
    return true;
}

int32_t CDataFile::GetEntrySize(std::string_view name) const
{
    const DataFileEntry* entry = FindEntry(name);
    return entry ? entry->size : 0;
}

bool CDataFile::HasEntry(std::string_view name) const
{
    return FindEntry(name) != nullptr;
}

int CDataFile::GetEntryName(std::string& name, int index) const
{
    if (index < 0 || index >= GetEntryCount())
        return 0;
    name = m_entries[static_cast<size_t>(index)].name;
    return 1;
}

int32_t CDataFile::GetEntryOffset(std::string_view name) const
{
    if (m_isInMemory)
        return 0;
    const DataFileEntry* entry = FindEntry(name);
    return entry ? entry->offset : 0;
}

const DataFileEntry* CDataFile::FindEntry(std::string_view name) const
{
    const int index = FindEntryIndex(name);
    return index < 0 ? nullptr : &m_entries[static_cast<size_t>(index)];
}

namespace {

uint32_t NameHash(std::string_view name)
{
    const size_t hash = std::hash<std::string_view>()(name);
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

} // namespace

int CDataFile::IndexLookup(std::string_view upper) const
{
    if (m_index.empty())
        return -1;
    const size_t mask = m_index.size() - 1;
    const uint32_t hash = NameHash(upper);
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const IndexSlot& slot = m_index[at];
        if (slot.entry < 0)
            return -1;
        if (slot.hash == hash && m_entries[static_cast<size_t>(slot.entry)].name == upper)
            return slot.entry;
    }
}

void CDataFile::IndexRemoveLast() const
{
    const int last = static_cast<int>(m_indexed) - 1;
    if (last < 0 || m_index.empty())
        return;
    --m_indexed;
    const size_t mask = m_index.size() - 1;
    size_t at = NameHash(m_entries[static_cast<size_t>(last)].name) & mask;
    while (m_index[at].entry != last) {
        if (m_index[at].entry < 0)
            return; // a name indexed under an earlier entry
        at = (at + 1) & mask;
    }
    // The slots after it that would no longer be reached move back into the gap.
    for (size_t next = (at + 1) & mask; m_index[next].entry >= 0; next = (next + 1) & mask) {
        const size_t home = m_index[next].hash & mask;
        const bool reachable = at <= next ? (home > at && home <= next) : (home > at || home <= next);
        if (!reachable) {
            m_index[at] = m_index[next];
            at = next;
        }
    }
    m_index[at] = IndexSlot{};
}

int CDataFile::FindEntryIndex(std::string_view name) const
{
    // Names are upper case in the index: the name asked for is folded into a buffer of
    // the longest name a writer makes (a longer one read from a file, into a string).
    if (name.size() > kMaxEntryNameLength)
        return FindUpperEntryIndex(MakeUpper(name));
    char upper[kMaxEntryNameLength];
    for (size_t i = 0; i < name.size(); ++i)
        upper[i] = ToUpper1252(name[i]);
    return FindUpperEntryIndex(std::string_view(upper, name.size()));
}

int CDataFile::FindUpperEntryIndex(std::string_view upper) const
{
    if (!m_indexValid || m_indexed > m_entries.size() || m_index.size() < 2 * m_entries.size() + 2) {
        size_t size = 64;
        while (size < 2 * m_entries.size() + 2)
            size *= 2;
        m_index.assign(size, IndexSlot{});
        m_indexed = 0;
        m_indexValid = true;
    }
    const size_t mask = m_index.size() - 1;
    for (; m_indexed < m_entries.size(); ++m_indexed) {
        const std::string& entryName = m_entries[m_indexed].name;
        const uint32_t hash = NameHash(entryName);
        size_t at = hash & mask;
        while (m_index[at].entry >= 0 &&
               !(m_index[at].hash == hash && m_entries[static_cast<size_t>(m_index[at].entry)].name == entryName))
            at = (at + 1) & mask;
        if (m_index[at].entry < 0) // the first of a name wins
            m_index[at] = IndexSlot{hash, static_cast<int32_t>(m_indexed)};
    }
    return IndexLookup(upper);
}

void CDataFile::FreeEntries()
{
    m_entries.clear();
    m_entries.shrink_to_fit();
    EntriesRemoved();
}
