#include "core/ReturnDataFile.h"

#include "core/Bytes.h"
#include "core/CipherKeys.h"
#include "core/FileHelpers.h"
#include "core/HostShell.h"
#include "core/LogFile.h"
#include "core/PC1Cipher.h"
#include "core/ReturnBackups.h"
#include "core/ReturnFileHost.h"
#include "core/SettingsStore.h"
#include "core/ZBuffer.h"

#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

CReturnDataFile theReturnFile;

namespace {

constexpr size_t kMaxOffset = static_cast<size_t>(std::numeric_limits<int32_t>::max());
// deflate never compresses better than about 1032 to 1: a prefix that claims more plain
// bytes than that is not a return file.
constexpr size_t kMaxExpansion = 1032;
constexpr char kOutOfMemory[] = "out of memory";

} // namespace

uint32_t ComputeImageChecksum(const void* bytes, size_t length)
{
    const auto* p = static_cast<const uint8_t*>(bytes);
    uint32_t h = 0;
    for (; length >= 4; p += 4, length -= 4)
        h ^= LoadLE32(p);
    for (; length > 0; ++p, --length) {
        const uint32_t extended = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*p)));
        h = ((h << 8) | (h >> 24)) ^ extended;
    }
    return h;
}

CReturnDataFile::CReturnDataFile()
{
    m_isInMemory = true;
}

CReturnDataFile::~CReturnDataFile() = default;

int CReturnDataFile::Open(const std::string& path, unsigned)
{
    m_file.Close();
    FreeEntries();
    m_isOpen = false;
    m_lastError.clear();
    m_damaged = false;
    if (!m_file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        m_lastError = m_file.GetErrorText();
        return -1;
    }
    return ReadOpenFile(path);
}

int CReturnDataFile::Open(const std::string& path, const CFileHold& through)
{
    if (!through.HasFile())
        return Open(path);
    m_file.Close();
    FreeEntries();
    m_isOpen = false;
    m_lastError.clear();
    m_damaged = false;
    m_file.Borrow(through.GetDescriptor(), path);
    return ReadOpenFile(path);
}

void CReturnDataFile::TakeReturn(CReturnDataFile& from)
{
    Close();
    from.m_file.Close();
    m_entries = std::move(from.m_entries);
    EntriesRemoved();
    m_header = from.m_header;
    m_headerText = std::move(from.m_headerText);
    m_path = std::move(from.m_path);
    m_stamp = from.m_stamp;
    m_lastError.clear();
    m_damaged = false;
    from.Close();
    from.m_path.clear();
}

int CReturnDataFile::ReadOpenFile(const std::string& path)
{
    m_isOpen = true;
    // The file that is read, whatever lies at the path by the time it has been read.
    const DiskStamp opened = m_file.GetStatus();
    const int64_t length = m_file.GetLength();
    if (length < 0) {
        m_lastError = m_file.GetErrorText();
        return -1;
    }
    if (static_cast<uint64_t>(length) > kMaxReturnFileSize) {
        m_lastError = "\"" + path + "\" is too large to be a return file";
        return -4;
    }
    std::string bytes;
    try {
        bytes.resize(static_cast<size_t>(length));
    } catch (const std::bad_alloc&) {
        m_lastError = kOutOfMemory;
        return -4;
    }
    // The whole file in one read; a read that fails part-way is a failed load.
    size_t done = 0;
    while (done < bytes.size()) {
        const int64_t got = m_file.Read(bytes.data() + done, bytes.size() - done);
        if (got <= 0) {
            m_lastError = got < 0 ? m_file.GetErrorText() : "\"" + path + "\" was cut short while it was read";
            return -1;
        }
        done += static_cast<size_t>(got);
    }
    const int result = LoadFileBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (result == 1) {
        m_path = AbsolutePath(path);
        m_stamp = opened;
    }
    // Memory and the cipher key are this program's troubles, not the file's.
    m_damaged =
        result == -2 || result == -3 || (result == -4 && m_lastError != kOutOfMemory && !ReturnFileKey().empty());
    return result;
}

bool CReturnDataFile::ChangedOnDisk() const
{
    if (!m_stamp.Exists())
        return false;
    const DiskStamp now = StatusOfPath(m_path);
    return now.Exists() && !(now == m_stamp);
}

int CReturnDataFile::LoadFileBytes(const uint8_t* bytes, size_t length)
{
    FreeEntries();
    // However hostile the file, running out of memory is a failed load, never a crash.
    try {
        return LoadBytes(bytes, length);
    } catch (const std::bad_alloc&) {
        FreeEntries();
        m_lastError = kOutOfMemory;
        return -4;
    }
}

int CReturnDataFile::LoadBytes(const uint8_t* bytes, size_t length)
{
    if (length < kEncryptedSignatureLength || std::memcmp(bytes, kEncryptedSignature, kEncryptedSignatureLength) != 0) {
        // A plain container: read as it is, enciphered at the next save.
        if (!ReadHeader(bytes, length)) {
            m_lastError = "the file is not a return file";
            return -2;
        }
        if (!ParseEntries(bytes, length)) {
            m_lastError = "the return's directory is damaged";
            return -3;
        }
        return 1;
    }

    // The prefix: missing bytes of a short file count as zero.
    uint8_t prefix[kEncryptedPrefixSize] = {};
    std::memcpy(prefix, bytes, length < sizeof prefix ? length : sizeof prefix);
    const int32_t plainLength = LoadLE32s(prefix + 80);
    const size_t bodyLength = length > kEncryptedPrefixSize ? length - kEncryptedPrefixSize : 0;
    // The declared plain length bounds the expansion, so it must be one a real return
    // could have: at least a header, and no more than the body can expand to.
    if (plainLength < static_cast<int32_t>(sizeof(DataFileHeader)) ||
        static_cast<size_t>(plainLength) > kMaxReturnImageSize ||
        static_cast<size_t>(plainLength) > bodyLength * kMaxExpansion + 1024) {
        m_lastError = "the return file's prefix is damaged";
        return -4;
    }
    const std::string key = ReturnFileKey();
    if (key.empty()) {
        std::string error;
        LoadCipherKeys(&error);
        m_lastError = error;
        return -4;
    }
    std::string image;
    {
        std::string body(bodyLength, '\0');
        PC1DecryptBuffer(key, bytes + kEncryptedPrefixSize, bodyLength, body.data());
        if (!ZExpand(body.data(), body.size(), image, static_cast<size_t>(plainLength))) {
            m_lastError = "the return file's contents are damaged";
            return -4;
        }
    }
    const auto* plain = reinterpret_cast<const uint8_t*>(image.data());
    if (!ReadHeader(plain, image.size())) {
        m_lastError = "the return file's contents are damaged";
        return -2;
    }
    if (!ParseEntries(plain, image.size())) {
        m_lastError = "the return's directory is damaged";
        return -3;
    }
    return 1;
}

int CReturnDataFile::Close(int freeEntries)
{
    CDataFile::Close(freeEntries);
    if (freeEntries)
        m_spare.clear();
    std::memset(&m_header, 0, sizeof m_header);
    m_headerText.clear();
    return 1;
}

int CReturnDataFile::ParseImage(const uint8_t* image, size_t length)
{
    try {
        std::string fileBytes;
        if (!image) {
            // The whole open file, read once and parsed as an image.
            if (!m_file.IsOpen())
                return 0;
            const int64_t fileLength = m_file.GetLength();
            if (fileLength < 0 || static_cast<uint64_t>(fileLength) > kMaxReturnFileSize ||
                m_file.Seek(0, CFile::begin) != 0)
                return 0;
            fileBytes.resize(static_cast<size_t>(fileLength));
            size_t done = 0;
            while (done < fileBytes.size()) {
                const int64_t got = m_file.Read(fileBytes.data() + done, fileBytes.size() - done);
                if (got <= 0)
                    return 0;
                done += static_cast<size_t>(got);
            }
            image = reinterpret_cast<const uint8_t*>(fileBytes.data());
            length = fileBytes.size();
        }
        return ParseEntries(image, length);
    } catch (const std::bad_alloc&) {
        FreeEntries();
        m_lastError = kOutOfMemory;
        return 0;
    }
}

int CReturnDataFile::ParseEntries(const uint8_t* image, size_t length)
{
    FreeEntries();
    if (length < sizeof(DataFileHeader))
        return 0;
    const int32_t version = LoadLE32s(image + 100);
    const int32_t entryCount = LoadLE32s(image + 104);
    size_t pos = sizeof(DataFileHeader);
    if (version == kDataFileVersion20) {
        if (length < 110)
            return 0;
        pos = 110 + LoadLE16(image + 108);
    } else if (version != kDataFileVersion10) {
        return 0;
    }
    if (entryCount < 0)
        return 0;
    const size_t count = static_cast<size_t>(entryCount);
    // Every entry needs at least a one-byte name with its NUL and an 8-byte directory
    // record, so a count the rest of the image cannot hold is refused before anything
    // is read or allocated.
    if (pos > length || count > (length - pos) / 10)
        return 0;

    // The name table: exactly count names, then an empty name or the end of the image.
    // It is walked first without copying anything.
    const size_t tableStart = pos;
    for (size_t k = 0; k < count; ++k) {
        if (pos >= length)
            return 0;
        const size_t n = strnlen(reinterpret_cast<const char*>(image + pos), length - pos);
        if (n == 0)
            return 0; // fewer names than entries
        pos += n + 1; // past the NUL (or past the end when there is none)
    }
    if (pos < length) {
        if (image[pos] != 0)
            return 0; // more names than entries
        ++pos;
    }

    // The directory, checked whole before any entry is made. Entries lie side by side
    // in a real image, so together they are never larger than the image.
    if (pos > length || length - pos < 8 * count)
        return 0;
    uint64_t total = 0;
    for (size_t k = 0; k < count; ++k) {
        const int32_t offset = LoadLE32s(image + pos + 8 * k);
        const int32_t size = LoadLE32s(image + pos + 8 * k + 4);
        if (offset < 0 || size < 0 || uint64_t(offset) + uint64_t(size) > length)
            return 0;
        total += static_cast<uint64_t>(size);
        if (total > length)
            return 0;
    }

    m_entries.reserve(count);
    size_t name = tableStart;
    for (size_t k = 0; k < count; ++k) {
        const auto* start = reinterpret_cast<const char*>(image + name);
        const size_t n = strnlen(start, length - name);
        name += n + 1;
        DataFileEntry entry;
        entry.name = MakeUpper(std::string_view(start, n));
        entry.size = LoadLE32s(image + pos + 8 * k + 4);
        const int32_t offset = LoadLE32s(image + pos + 8 * k);
        entry.bytes.assign(reinterpret_cast<const char*>(image + offset), static_cast<size_t>(entry.size));
        m_entries.push_back(std::move(entry));
    }
    return 1;
}

int CReturnDataFile::AddEntry(std::string_view name, const void* bytes, size_t size)
{
    if (!m_isInMemory || name.empty() || name.size() > kMaxEntryNameLength ||
        name.find('\0') != std::string_view::npos || size > kMaxOffset || (size > 0 && !bytes))
        return 0;
    try {
        DataFileEntry entry;
        entry.name = MakeUpper(name);
        entry.size = static_cast<int32_t>(size);
        entry.bytes.assign(static_cast<const char*>(bytes), size);
        DeleteEntry(entry.name);
        m_entries.push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int CReturnDataFile::ReplaceEntries(const std::vector<NewEntry>& entries)
{
    // The entries deleted since the last replacement lend their storage to new entries
    // here, and are let go whatever happens.
    struct SpareRelease
    {
        std::vector<DataFileEntry>& spare;
        ~SpareRelease() { spare.clear(); }
    } release{m_spare};
    if (!m_isInMemory)
        return 0;
    try {
        // Checked and named first: a refused entry changes nothing. The names, folded to
        // upper case, lie side by side in one buffer.
        size_t length = 0;
        for (const NewEntry& entry : entries) {
            if (entry.name.empty() || entry.name.size() > kMaxEntryNameLength ||
                entry.name.find('\0') != std::string_view::npos || entry.bytes.size() > kMaxOffset)
                return 0;
            length += entry.name.size();
        }
        std::string folded(length, '\0');
        std::vector<std::string_view> names;
        names.reserve(entries.size());
        for (size_t k = 0, at = 0; k < entries.size(); ++k) {
            const std::string_view name = entries[k].name;
            for (size_t i = 0; i < name.size(); ++i)
                folded[at + i] = ToUpper1252(name[i]);
            names.emplace_back(folded.data() + at, name.size());
            at += name.size();
        }
        // A name twice is found through a table of the names' places with open
        // addressing, at most half full (sorting the names themselves compared their
        // long common beginnings again and again).
        size_t slotCount = 16;
        while (slotCount < 2 * names.size())
            slotCount *= 2;
        std::vector<int32_t> slots(slotCount, -1);
        bool twice = false;
        for (size_t k = 0; k < names.size() && !twice; ++k) {
            size_t at = std::hash<std::string_view>()(names[k]) & (slotCount - 1);
            while (slots[at] >= 0 && !twice) {
                twice = names[static_cast<size_t>(slots[at])] == names[k];
                at = (at + 1) & (slotCount - 1);
            }
            if (!twice)
                slots[at] = static_cast<int32_t>(k);
        }
        if (twice) {
            // A name twice: entry by entry, the later one replacing the earlier.
            for (const NewEntry& entry : entries)
                if (!AddEntry(entry.name, entry.bytes))
                    return 0;
            return 1;
        }
        // The entry each new one replaces: the first of its name, as AddEntry's.
        std::vector<int> replaced(entries.size(), -1);
        std::vector<char> goes(m_entries.size(), 0);
        for (size_t k = 0; k < names.size(); ++k) {
            replaced[k] = FindUpperEntryIndex(names[k]);
            if (replaced[k] >= 0)
                goes[static_cast<size_t>(replaced[k])] = 1;
        }
        // Every allocation comes before the first entry moves, so that running out of
        // memory leaves the container as it was: the bytes go into the storage of the
        // entry replaced when it is large enough, else into storage of their own, and
        // an entry replaced keeps its name (the same name, in upper case already).
        std::vector<std::string> fresh(entries.size());
        std::vector<std::string> freshNames(entries.size());
        size_t spare = 0; // a new entry takes the storage of the next deleted one
        for (size_t k = 0; k < entries.size(); ++k) {
            if (replaced[k] < 0 && spare < m_spare.size()) {
                fresh[k] = std::move(m_spare[spare].bytes);
                freshNames[k] = std::move(m_spare[spare].name);
                ++spare;
            }
            if (replaced[k] < 0 ||
                m_entries[static_cast<size_t>(replaced[k])].bytes.capacity() < entries[k].bytes.size())
                fresh[k].assign(entries[k].bytes.data(), entries[k].bytes.size());
            if (replaced[k] < 0)
                freshNames[k].assign(names[k]);
        }
        std::vector<DataFileEntry> result;
        result.reserve(m_entries.size() + entries.size());
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (!goes[i])
                result.push_back(std::move(m_entries[i]));
        for (size_t k = 0; k < entries.size(); ++k) {
            DataFileEntry entry;
            if (replaced[k] >= 0)
                entry = std::move(m_entries[static_cast<size_t>(replaced[k])]);
            else
                entry.name = std::move(freshNames[k]);
            entry.offset = 0;
            entry.size = static_cast<int32_t>(entries[k].bytes.size());
            if (replaced[k] < 0 || !fresh[k].empty() || entries[k].bytes.empty())
                entry.bytes = std::move(fresh[k]);
            else
                entry.bytes.assign(entries[k].bytes.data(), entries[k].bytes.size()); // fits: no allocation
            result.push_back(std::move(entry));
        }
        m_entries.swap(result);
        EntriesRemoved();
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

std::string_view CReturnDataFile::GetEntryBytes(int index) const
{
    if (index < 0 || index >= GetEntryCount())
        return {};
    return m_entries[static_cast<size_t>(index)].bytes;
}

int CReturnDataFile::DeleteEntry(std::string_view name)
{
    const int index = FindEntryIndex(name);
    if (index < 0)
        return 0;
    if (static_cast<size_t>(index) + 1 == m_entries.size() && m_indexValid && m_indexed == m_entries.size()) {
        // The last entry (a replaced one): the index stays good without it.
        IndexRemoveLast();
        m_entries.pop_back();
        return 1;
    }
    m_entries.erase(m_entries.begin() + index);
    EntriesRemoved();
    return 1;
}

int CReturnDataFile::DeleteEntries(const std::function<bool(const std::string&)>& match)
{
    const size_t before = m_entries.size();
    size_t kept = 0;
    for (size_t i = 0; i < before; ++i) {
        DataFileEntry& entry = m_entries[i];
        if (match(entry.name)) {
            try {
                m_spare.push_back(std::move(entry));
            } catch (const std::bad_alloc&) {
                // Not kept aside: it goes all the same.
            }
            continue;
        }
        if (kept != i)
            m_entries[kept] = std::move(entry);
        ++kept;
    }
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(kept), m_entries.end());
    if (kept != before)
        EntriesRemoved();
    return static_cast<int>(before - kept);
}

void CReturnDataFile::SetHeaderText(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    m_headerText.assign(text.substr(0, 65534)); // N = length + 1 must fit 16 bits
}

size_t CReturnDataFile::GetImageSize() const
{
    size_t size = 111 + m_headerText.size() + 1;
    for (const DataFileEntry& entry : m_entries)
        size += entry.name.size() + 1 + 8 + entry.bytes.size();
    return size;
}

size_t CReturnDataFile::WriteHeader(uint8_t* buffer) const
{
    std::memset(buffer, 0, sizeof(DataFileHeader));
    std::memcpy(buffer, kDataFileSignature, kDataFileSignatureLength);
    StoreLE32(buffer + 100, kDataFileVersion20);
    StoreLE32(buffer + 104, static_cast<uint32_t>(m_entries.size()));
    const size_t n = m_headerText.size() + 1;
    StoreLE16(buffer + 108, static_cast<uint16_t>(n));
    std::memcpy(buffer + 110, m_headerText.c_str(), n);
    return 110 + n;
}

size_t CReturnDataFile::SerializeImage(uint8_t* buffer) const
{
    const size_t total = GetImageSize();
    if (total > kMaxOffset)
        return 0;
    size_t pos = WriteHeader(buffer);
    for (const DataFileEntry& entry : m_entries) {
        std::memcpy(buffer + pos, entry.name.c_str(), entry.name.size() + 1);
        pos += entry.name.size() + 1;
    }
    buffer[pos++] = 0;
    // Each entry's bytes follow the directory, in directory order, side by side.
    size_t offset = pos + 8 * m_entries.size();
    for (const DataFileEntry& entry : m_entries) {
        StoreLE32(buffer + pos, static_cast<uint32_t>(offset));
        StoreLE32(buffer + pos + 4, static_cast<uint32_t>(entry.bytes.size()));
        pos += 8;
        offset += entry.bytes.size();
    }
    for (const DataFileEntry& entry : m_entries) {
        std::memcpy(buffer + pos, entry.bytes.data(), entry.bytes.size());
        pos += entry.bytes.size();
    }
    return pos;
}

std::string CReturnDataFile::BuildImage(int version) const
{
    std::string image;
    if (version == kDataFileVersion20) {
        image.resize(GetImageSize());
        if (SerializeImage(reinterpret_cast<uint8_t*>(image.data())) != image.size())
            image.clear();
        return image;
    }
    if (version != kDataFileVersion10)
        return image;
    // Version 10: the same without the text length and the header text.
    const size_t textField = 2 + m_headerText.size() + 1;
    const size_t total = GetImageSize() - textField;
    if (total > kMaxOffset)
        return image;
    std::string v20 = BuildImage(kDataFileVersion20);
    image.reserve(total);
    image.assign(v20, 0, sizeof(DataFileHeader));
    StoreLE32(reinterpret_cast<uint8_t*>(image.data()) + 100, kDataFileVersion10);
    const size_t tableStart = sizeof(DataFileHeader) + textField;
    size_t pos = tableStart;
    for (const DataFileEntry& entry : m_entries)
        pos += entry.name.size() + 1;
    ++pos; // the empty name
    image.append(v20, tableStart, pos - tableStart);
    size_t offset = image.size() + 8 * m_entries.size();
    for (const DataFileEntry& entry : m_entries) {
        uint8_t record[8];
        StoreLE32(record, static_cast<uint32_t>(offset));
        StoreLE32(record + 4, static_cast<uint32_t>(entry.bytes.size()));
        image.append(reinterpret_cast<const char*>(record), sizeof record);
        offset += entry.bytes.size();
    }
    for (const DataFileEntry& entry : m_entries)
        image += entry.bytes;
    return image;
}

bool CReturnDataFile::EncodeImage(const std::string& image, std::string& fileBytes, std::string* error)
{
    fileBytes.clear();
    const std::string key = ReturnFileKey();
    if (key.empty()) {
        std::string why;
        LoadCipherKeys(&why);
        if (error)
            *error = why;
        return false;
    }
    if (image.size() > kMaxOffset) {
        if (error)
            *error = "the return is too large to be saved";
        return false;
    }
    try {
        std::string compressed;
        if (!ZCompress(image.data(), image.size(), compressed)) {
            if (error)
                *error = "the return could not be compressed";
            return false;
        }
        fileBytes.assign(kEncryptedPrefixSize, '\0');
        auto* prefix = reinterpret_cast<uint8_t*>(fileBytes.data());
        std::memcpy(prefix, kEncryptedSignature, kEncryptedSignatureLength);
        StoreLE32(prefix + 80, static_cast<uint32_t>(image.size()));
        StoreLE32(prefix + 84, ComputeImageChecksum(image.data(), image.size()));
        fileBytes.resize(kEncryptedPrefixSize + compressed.size());
        PC1EncryptBuffer(key, compressed.data(), compressed.size(), fileBytes.data() + kEncryptedPrefixSize);
    } catch (const std::bad_alloc&) {
        fileBytes.clear();
        if (error)
            *error = kOutOfMemory;
        return false;
    }
    return true;
}

int CReturnDataFile::CreateEmpty(const std::string& path)
{
    m_file.Close();
    m_isOpen = false;
    m_lastError.clear();
    std::memset(&m_header, 0, sizeof m_header);
    m_headerText.clear();
    m_path = AbsolutePath(path);

    // 111 bytes: the header with no entries, text length 1 and one NUL. The count is
    // 0 whatever is held in memory: a count without names would be refused on loading.
    std::string image(111, '\0');
    auto* p = reinterpret_cast<uint8_t*>(image.data());
    std::memcpy(p, kDataFileSignature, kDataFileSignatureLength);
    StoreLE32(p + 100, kDataFileVersion20);
    StoreLE32(p + 104, 0);
    StoreLE16(p + 108, 1);
    std::string fileBytes;
    if (!EncodeImage(image, fileBytes, &m_lastError))
        return -4;
    // Replaced only once the new file is whole, so a failure keeps what was there. An
    // empty return holds nothing a system crash could lose, so it is not forced to disk
    // (two disk waits of every start with a new return); what is saved into it later is.
    // The empty return of the last start is left as it is: replacing it with the same
    // bytes made and renamed a file, and freed the old one's blocks, on the way to the
    // window.
    if (!FileHoldsExactly(m_path, fileBytes) && !WriteFileAtomically(m_path, fileBytes, &m_lastError, false))
        return -1;
    if (!m_file.Open(m_path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        m_lastError = m_file.GetErrorText();
        return -1;
    }
    m_isOpen = true;
    m_stamp = m_file.GetStatus();
    return 1;
}

int CReturnDataFile::CopyTo(const std::string& destination)
{
    m_lastError.clear();
    if (!m_file.IsOpen()) {
        // Reopened without create: a return whose file is gone must not turn into an
        // empty backup.
        if (!m_file.Open(m_path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
            m_lastError = m_file.GetErrorText();
            return 0;
        }
        m_isOpen = true;
    }
    // The copy replaces the destination only once it is whole: a failure part-way
    // keeps the previous backup.
    return CopyFileAtomically(m_file, destination, &m_lastError) ? 1 : 0;
}

int CReturnDataFile::WriteReturnFile()
{
    std::string image, fileBytes;
    try {
        image.resize(GetImageSize());
    } catch (const std::bad_alloc&) {
        m_lastError = kOutOfMemory;
        return 0;
    }
    if (SerializeImage(reinterpret_cast<uint8_t*>(image.data())) != image.size()) {
        m_lastError = "the return is too large to be saved";
        return 0;
    }
    if (!EncodeImage(image, fileBytes, &m_lastError))
        return 0;
    // A file the user made read-only is not replaced behind their back.
    if (FileExists(m_path) && IsReadOnly(m_path)) {
        m_lastError = "\"" + m_path + "\" is read-only";
        m_lastReason = "The file is read-only.";
        return 0;
    }
    // The handle of the loaded file would keep the old contents after the rename.
    m_file.Close();
    m_isOpen = false;
    CAtomicFile file;
    if (!file.Open(m_path) || !file.Write(fileBytes.data(), fileBytes.size()) || !file.Commit()) {
        m_lastError = file.GetErrorText().empty() ? file.File().GetErrorText() : file.GetErrorText();
        m_lastReason = FileErrorReason(file.GetErrorNumber());
        return 0;
    }
    // The file written is the one this return now holds and knows.
    m_hold = file.TakeHold();
    m_stamp = m_hold.HasFile() ? m_hold.GetStatus() : StatusOfPath(m_path);
    return 1;
}

int CReturnDataFile::Save(const std::string* newPath, int keepOpen)
{
    CReturnFileHost& host = ReturnFileHost();
    // No autosave tick while this save runs, the reminder included.
    const bool autoSave = host.SetAutoSave(false);
    m_lastError.clear();
    m_lastReason.clear();

    // The crash marker: a 0 found later means this save never finished.
    Settings().WriteSettingInt("DATA", "CLOSED", 0);
    if (newPath)
        m_path = AbsolutePath(*newPath);
    const int result = WriteReturnFile();
    Settings().WriteSettingInt("DATA", "CLOSED", 1);

    const std::string ssn = host.GetTaxpayerSSN();
    CReturnBackups backups(*this, TaxpayerSection(ssn));
    std::string backupFailure;
    const bool backingUp = host.GetAutoBackup() && newPath && result == 1;
    if (backingUp)
        backupFailure = backups.MakeAutomaticBackups(m_path);
    else if (!host.GetAutoBackup() && Settings().GetSettingInt("DATA", "BACKUPPROMPT", 0) != 1)
        backups.WeeklyReminder(ssn);
    // The return is saved: what went wrong with a backup is told on its own, and the
    // error of the save stays empty.
    if (result == 1)
        m_lastError.clear();
    if (backingUp)
        ReportBackups(backupFailure);

    if (!keepOpen) {
        const std::string error = m_lastError;
        Close(0);
        m_lastError = error;
    } else if (!m_file.IsOpen()) {
        m_isOpen = m_file.Open(m_path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary);
    }
    host.SetAutoSave(autoSave);
    return result;
}

void CReturnDataFile::ReportBackups(const std::string& failure)
{
    if (failure.empty()) {
        m_backupFailureTold = false; // the next failure is news again
        return;
    }
    HostShell().Log(kLogError, "The automatic backup of " + m_path + " was not made: " + failure);
    // Once, not at every save while the cause lasts: each save still tries again.
    if (m_backupFailureTold)
        return;
    m_backupFailureTold = true;
    AfxMessageBox("The return was saved, but its automatic backup could not be made:\n\n" + failure +
                      "\n\nThe backup is tried again at every save.",
                  MB_OK | MB_ICONWARNING);
}
