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
// The blocks are otherwise laid out alike, and both are read.
inline constexpr uint16_t kSavedBlockVersion = 2;
inline constexpr uint16_t kCurrentNamesBlockVersion = 2;

uint32_t SavedBlockChecksum(const unsigned char* data, size_t size);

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
    void U8(uint8_t v) { m_data.push_back(char(v)); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void I64(int64_t v);
    void F64(double v);
    void Text(std::string_view text); // u16 length, then the bytes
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
    uint16_t U16();
    uint32_t U32();
    int64_t I64();
    double F64();
    std::string Text();

private:
    bool Take(size_t count);

    const unsigned char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;
    uint16_t m_version = 0;
    bool m_ok = false;
};
