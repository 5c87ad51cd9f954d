/*
 * Finds a product version in an ELF file by plain reads, without the loader.
 * ReadFileProductVersion opens the file through an ElfReader, whose FindVersion collects note
 * ranges from the section headers, or from the program headers when those give none, and hands
 * each to ScanNotes until one holds the version note. Numbers are decoded byte by byte and reads
 * go through ReadAt, so a damaged header ends the search instead of leading outside the file. Open
 * must succeed first, since it sets the length that ReadAt checks against.
 */
#include "platform/system/FileVersion.h"

#include "platform/system/File.h"
#include "platform/system/VersionNote.h"

#include <cstring>
#include <vector>

namespace {

// The parts of an ELF file that lead to its notes: the section headers of type
// SHT_NOTE, and the program headers of type PT_NOTE for a file without sections.
constexpr uint32_t kSectionNote = 7; // SHT_NOTE
constexpr uint32_t kSegmentNote = 4; // PT_NOTE
// No version note is anywhere near this large; a bigger range is not read.
constexpr uint64_t kMaxNoteRange = 1 << 20;

struct NoteRange
{
    uint64_t offset;
    uint64_t size;
    uint64_t align;
};

// Goes from the last byte to the first, so the bytes 34 12 give 0x1234 on a host of either byte
// order; bytes may be at most 8.
uint64_t ReadLE(const unsigned char* p, int bytes)
{
    uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | p[i];
    return value;
}

class ElfReader
{
public:
    bool Open(const std::string& path)
    {
        if (!m_file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
            return false;
        m_length = m_file.GetLength();
        return m_length > 0;
    }

    // Reads exactly count bytes at offset, refusing anything outside the file.
    bool ReadAt(uint64_t offset, void* buffer, uint64_t count)
    {
        // The second test subtracts instead of adding, because offset + count could wrap round
        // with values from a damaged file; the first keeps that subtraction from going below zero.
        if (offset > uint64_t(m_length) || count > uint64_t(m_length) - offset)
            return false;
        if (m_file.Seek(int64_t(offset), CFile::begin) != int64_t(offset))
            return false;
        return m_file.Read(buffer, size_t(count)) == int64_t(count);
    }

    bool FindVersion(FileProductVersion& version)
    {
        unsigned char header[64] = {};
        // 52 bytes is the whole header of a 32-bit file; a 64-bit one has 64, read again once byte
        // 4 has told the class.
        if (!ReadAt(0, header, 52) ||
            std::memcmp(header,
                        "\x7f"
                        "ELF",
                        4) != 0 ||
            header[5] != 1)
            return false; // not ELF, or not little-endian
        const bool wide = header[4] == 2;
        if (!wide && header[4] != 1)
            return false;
        if (wide && !ReadAt(0, header, 64))
            return false;

        std::vector<NoteRange> ranges;
        const uint64_t shoff = wide ? ReadLE(header + 0x28, 8) : ReadLE(header + 0x20, 4);
        const uint64_t shentsize = ReadLE(header + (wide ? 0x3A : 0x2E), 2);
        const uint64_t shnum = ReadLE(header + (wide ? 0x3C : 0x30), 2);
        // A larger entry size is accepted, since the loop steps by shentsize and reads just the
        // known fields; a smaller one would make the entries overlap.
        if (shoff && shnum && shentsize >= (wide ? 64u : 40u)) {
            for (uint64_t i = 0; i < shnum; ++i) {
                unsigned char sh[64];
                if (!ReadAt(shoff + i * shentsize, sh, wide ? 64 : 40))
                    break;
                if (ReadLE(sh + 4, 4) != kSectionNote)
                    continue;
                ranges.push_back(wide ? NoteRange{ReadLE(sh + 0x18, 8), ReadLE(sh + 0x20, 8), ReadLE(sh + 0x30, 8)}
                                      : NoteRange{ReadLE(sh + 0x10, 4), ReadLE(sh + 0x14, 4), ReadLE(sh + 0x20, 4)});
            }
        }
        if (ranges.empty()) {
            const uint64_t phoff = wide ? ReadLE(header + 0x20, 8) : ReadLE(header + 0x1C, 4);
            const uint64_t phentsize = ReadLE(header + (wide ? 0x36 : 0x2A), 2);
            const uint64_t phnum = ReadLE(header + (wide ? 0x38 : 0x2C), 2);
            for (uint64_t i = 0; phoff && phentsize >= (wide ? 56u : 32u) && i < phnum; ++i) {
                unsigned char ph[56];
                if (!ReadAt(phoff + i * phentsize, ph, wide ? 56 : 32))
                    break;
                if (ReadLE(ph, 4) != kSegmentNote)
                    continue;
                ranges.push_back(wide ? NoteRange{ReadLE(ph + 0x08, 8), ReadLE(ph + 0x20, 8), ReadLE(ph + 0x30, 8)}
                                      : NoteRange{ReadLE(ph + 0x04, 4), ReadLE(ph + 0x10, 4), ReadLE(ph + 0x1C, 4)});
            }
        }
        for (const NoteRange& range : ranges)
            if (ScanNotes(range, version))
                return true;
        return false;
    }

private:
    bool ScanNotes(const NoteRange& range, FileProductVersion& version)
    {
        // 12 bytes are a note's fixed head: name size, description size and type, four bytes each.
        if (range.size < 12 || range.size > kMaxNoteRange)
            return false;
        std::vector<unsigned char> notes(size_t(range.size));
        if (!ReadAt(range.offset, notes.data(), range.size))
            return false;
        const uint64_t align = range.align == 8 ? 8 : 4;
        // Rounds up to the alignment: with 4, a size of 5 takes 8 bytes and 8 stays 8. The sizes
        // are 32-bit values held in 64 bits, so the sum cannot overflow.
        const auto padded = [align](uint64_t n) { return (n + align - 1) / align * align; };
        uint64_t pos = 0;
        // pos never passes range.size, as both padded sizes are checked against what is left
        // before pos moves; otherwise this subtraction would wrap.
        while (range.size - pos >= 12) {
            const uint64_t nameSize = ReadLE(&notes[pos], 4);
            const uint64_t descSize = ReadLE(&notes[pos + 4], 4);
            const uint64_t type = ReadLE(&notes[pos + 8], 4);
            const uint64_t name = pos + 12;
            if (padded(nameSize) > range.size - name)
                return false;
            const uint64_t desc = name + padded(nameSize);
            if (padded(descSize) > range.size - desc)
                return false;
            if (type == kTaxVersionNoteType && nameSize == sizeof(kTaxVersionNoteOwner) &&
                std::memcmp(&notes[name], kTaxVersionNoteOwner, sizeof(kTaxVersionNoteOwner)) == 0 && descSize >= 8) {
                version.high = uint32_t(ReadLE(&notes[desc], 4));
                version.low = uint32_t(ReadLE(&notes[desc + 4], 4));
                return true;
            }
            pos = desc + padded(descSize);
        }
        return false;
    }

    CFile m_file;
    int64_t m_length = 0;
};

} // namespace

bool ReadFileProductVersion(const std::string& path, FileProductVersion& version)
{
    // Cleared first, so that a failure leaves zeros and not the caller's old values.
    version = {};
    ElfReader reader;
    return reader.Open(path) && reader.FindVersion(version);
}

uint32_t GetFileProductVersion(const std::string& path)
{
    FileProductVersion version;
    return ReadFileProductVersion(path, version) ? version.high : 0;
}
