#include "modules/kit/SavedBlock.h"

#include "core/TaxModuleInterface.h"

#include <cstring>

using namespace modulekit;

namespace {
// No block of these modules comes anywhere near this size; a larger declared length
// means a damaged block.
constexpr uint32_t kMaxBlockLength = 16u << 20;

uint32_t Get32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Put32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = char((v >> (8 * i)) & 0xFF);
}
} // namespace

uint32_t modulekit::SavedBlockChecksum(const unsigned char* data, size_t size, uint16_t version)
{
    // The sum finds a block damaged on its way (the file's compression has a check of
    // its own); it is no defence against a block made to fit it, and the reader bounds
    // everything it reads whatever the sum says.
    if (version < kWordChecksumBlockVersion) {
        // FNV-1a, byte by byte.
        uint32_t hash = 2166136261u;
        for (size_t i = 0; i < size; ++i) {
            hash ^= data[i];
            hash *= 16777619u;
        }
        return hash;
    }
    // FNV-1a's step on little-endian words of eight bytes, the last one filled with
    // zeros, the length mixed in first; each step is turned by 31 bits so that a change
    // in a word's high bits reaches every bit of the steps after it. A change confined
    // to one word always changes the 64-bit state (each step is a bijection of it).
    constexpr uint64_t kPrime = 0x100000001b3ull;
    uint64_t hash = 0xcbf29ce484222325ull ^ size;
    const auto step = [&hash](uint64_t word) {
        hash = (hash ^ word) * kPrime;
        hash = hash << 31 | hash >> 33;
    };
    size_t at = 0;
    for (; size - at >= 8; at += 8) {
        const unsigned char* p = data + at; // written out, so that it is one load
        step(uint64_t(p[0]) | uint64_t(p[1]) << 8 | uint64_t(p[2]) << 16 | uint64_t(p[3]) << 24 | uint64_t(p[4]) << 32 |
             uint64_t(p[5]) << 40 | uint64_t(p[6]) << 48 | uint64_t(p[7]) << 56);
    }
    uint64_t last = 0;
    for (size_t i = size; i > at; --i)
        last = last << 8 | data[i - 1];
    step(last);
    return uint32_t(hash ^ hash >> 32);
}

CBlockWriter::CBlockWriter(uint32_t magic) : CBlockWriter(magic, m_own) {}

CBlockWriter::CBlockWriter(uint32_t magic, std::string& into) : m_data(into)
{
    m_data.assign(kSavedBlockHeaderSize, '\0');
    Put32(m_data, 0, magic);
    m_data[4] = char(kSavedBlockVersion & 0xFF);
    m_data[5] = char(kSavedBlockVersion >> 8);
}

void CBlockWriter::I64(int64_t v)
{
    U32(uint32_t(uint64_t(v)));
    U32(uint32_t(uint64_t(v) >> 32));
}

void CBlockWriter::F64(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    I64(int64_t(bits));
}

void CBlockWriter::PutU16At(size_t at, uint16_t v)
{
    m_data[at] = char(v & 0xFF);
    m_data[at + 1] = char(v >> 8);
}

const std::string& CBlockWriter::Finish()
{
    Put32(m_data, 8, uint32_t(m_data.size()));
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(m_data.data());
    Put32(m_data, 12, SavedBlockChecksum(bytes + kSavedBlockHeaderSize, m_data.size() - kSavedBlockHeaderSize));
    return m_data;
}

CBlockReader::CBlockReader(const void* block, uint32_t magic)
{
    if (!block)
        return;
    const unsigned char* p = static_cast<const unsigned char*>(block);
    // The header is read first; the length it declares bounds everything after it.
    if (Get32(p) != magic)
        return;
    m_version = uint16_t(p[4] | p[5] << 8);
    const uint32_t length = Get32(p + 8);
    if (m_version == 0 || m_version > kSavedBlockVersion || length < kSavedBlockHeaderSize || length > kMaxBlockLength)
        return;
    if (SavedBlockChecksum(p + kSavedBlockHeaderSize, length - kSavedBlockHeaderSize, m_version) != Get32(p + 12))
        return;
    m_data = p;
    m_size = length;
    m_pos = kSavedBlockHeaderSize;
    m_ok = true;
}

uint8_t CBlockReader::U8()
{
    if (!Take(1))
        return 0;
    return m_data[m_pos++];
}

int64_t CBlockReader::I64()
{
    const uint64_t low = U32();
    const uint64_t high = U32();
    return int64_t(low | high << 32);
}

double CBlockReader::F64()
{
    const int64_t bits = I64();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::string CBlockReader::Text()
{
    return std::string(TextView());
}


