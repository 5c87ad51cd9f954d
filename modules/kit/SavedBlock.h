#pragma once
// The saved data of a module (module map, form maps, copy data) as self-describing
// blocks: the 16-byte header of core/TaxModuleInterface.h (magic, version, length,
// checksum), then the body. The reader refuses a block whose magic, version, length or
// checksum is wrong, and never reads past the length the block declares.

#include <cstdint>
#include <string>
#include <string_view>

namespace modulekit {

inline constexpr uint32_t kMagicModuleMap = 0x4D4D5842; // "BXMM"
inline constexpr uint32_t kMagicFormMap = 0x4D465842;   // "BXFM"
inline constexpr uint32_t kMagicCopyData = 0x44435842;  // "BXCD"
// The version every block is written with. 2: the forms' fields carry the names of the
// 2007 line numbers. The first release wrote 1; its copy blocks name some fields as it
// did (ModuleDefinition::renamedFields), and are read with the names of this version.
// 3: the checksum is taken eight bytes at a time (versions 1 and 2 took it byte by byte,
// which cost a large part of every save and load). The blocks are otherwise laid out
// alike, and all three are read.
inline constexpr uint16_t kSavedBlockVersion = 3;
inline constexpr uint16_t kCurrentNamesBlockVersion = 2;
inline constexpr uint16_t kWordChecksumBlockVersion = 3;

// The checksum of a block's body as a block of the given version carries it.
uint32_t SavedBlockChecksum(const unsigned char* data, size_t size, uint16_t version = kSavedBlockVersion);

} // namespace modulekit

class CBlockWriter
{
public:
    explicit CBlockWriter(uint32_t magic);
    // Writes into a buffer of the caller's, emptied first: a buffer kept from one block
    // to the next is not allocated again.
    CBlockWriter(uint32_t magic, std::string& into);
    CBlockWriter(const CBlockWriter&) = delete;
    CBlockWriter& operator=(const CBlockWriter&) = delete;
    // Small and inline: a save writes a few of these for each of thousands of values.
    void U8(uint8_t v) { m_data.push_back(char(v)); }
    void U16(uint16_t v)
    {
        const char bytes[2] = {char(v & 0xFF), char(v >> 8)};
        m_data.append(bytes, 2);
    }
    void U32(uint32_t v)
    {
        const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
        m_data.append(bytes, 4);
    }
    void I64(int64_t v);
    void F64(double v);
    void Text(std::string_view text) // u16 length, then the bytes
    {
        const size_t n = text.size() < 0xFFFF ? text.size() : 0xFFFF;
        U16(uint16_t(n));
        m_data.append(text.data(), n);
    }
    // Where the next byte goes, and a u16 written there earlier replaced (a count known
    // only once the items are written).
    size_t Position() const { return m_data.size(); }
    void PutU16At(size_t at, uint16_t v);
    // The finished block, its length and checksum filled in.
    const std::string& Finish();

private:
    std::string m_own;
    std::string& m_data;
};

class CBlockReader
{
public:
    // Checks the header; Ok() is false for a block that must be refused.
    CBlockReader(const void* block, uint32_t magic);
    bool Ok() const { return m_ok; }
    uint16_t Version() const { return m_version; }
    bool AtEnd() const { return m_pos == m_size; }

    uint8_t U8();
    uint16_t U16()
    {
        if (!Take(2))
            return 0;
        const uint16_t v = uint16_t(m_data[m_pos] | m_data[m_pos + 1] << 8);
        m_pos += 2;
        return v;
    }
    uint32_t U32()
    {
        if (!Take(4))
            return 0;
        const unsigned char* p = m_data + m_pos;
        m_pos += 4;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    int64_t I64();
    double F64();
    std::string Text();
    // The text where it lies in the block: valid as long as the block is.
    std::string_view TextView()
    {
        const uint16_t n = U16();
        if (!Take(n))
            return {};
        const std::string_view text(reinterpret_cast<const char*>(m_data + m_pos), n);
        m_pos += n;
        return text;
    }

private:
    // Whether count more bytes are there; a read past the end marks the block refused.
    bool Take(size_t count)
    {
        if (!m_ok || count > m_size - m_pos) {
            m_ok = false;
            return false;
        }
        return true;
    }

    const unsigned char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;
    uint16_t m_version = 0;
    bool m_ok = false;
};
