#include "core/DataFile.h"

#include "core/Bytes.h"
#include "core/SettingsStore.h"

#include "platform/system/Path.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads a file forward in blocks: the name table is read one byte at a time, and one
// system call per byte would make opening a large archive slow.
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
    if (!ReadDirectory())
        return -3;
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
    if (fileLength < 0 || m_header.entryCount < 0)
        return 0;

    BlockReader reader(m_file);
    std::vector<std::string> names;
    std::string name;
    for (;;) {
        uint8_t byte = 0;
        const int r = reader.Next(byte);
        if (r < 0)
            return 0;
        if (r == 0) // the end of the file ends the table
            break;
        if (byte != 0) {
            name += static_cast<char>(byte);
            continue;
        }
        if (name.empty())
            break;
        names.push_back(MakeUpper(name));
        name.clear();
    }
    // A directory record is never paired with a name that is not there.
    if (names.size() < static_cast<size_t>(m_header.entryCount))
        return 0;

    FreeEntries();
    m_entries.reserve(static_cast<size_t>(m_header.entryCount));
    for (int32_t k = 0; k < m_header.entryCount; ++k) {
        uint8_t record[8];
        const int64_t got = reader.Read(record, sizeof record);
        if (got < 0) {
            FreeEntries();
            return 0;
        }
        if (got < static_cast<int64_t>(sizeof record)) // a directory cut short keeps the complete records
            break;
        const int32_t offset = LoadLE32s(record);
        const int32_t size = LoadLE32s(record + 4);
        if (offset < 0 || size < 0 || int64_t{offset} + int64_t{size} > fileLength) {
            FreeEntries();
            return 0;
        }
        DataFileEntry entry;
        entry.name = std::move(names[static_cast<size_t>(k)]);
        entry.offset = offset;
        entry.size = size;
        m_entries.push_back(std::move(entry));
    }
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

int CDataFile::FindEntryIndex(std::string_view name) const
{
    if (!m_indexValid || m_indexed > m_entries.size()) {
        m_index.clear();
        m_indexed = 0;
        m_indexValid = true;
    }
    for (; m_indexed < m_entries.size(); ++m_indexed)
        m_index.emplace(m_entries[m_indexed].name, static_cast<int>(m_indexed)); // the first of a name wins
    const auto found = m_index.find(MakeUpper(name));
    return found == m_index.end() ? -1 : found->second;
}

void CDataFile::FreeEntries()
{
    m_entries.clear();
    m_entries.shrink_to_fit();
    EntriesRemoved();
}
