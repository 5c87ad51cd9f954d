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

uint32_t modulekit::SavedBlockChecksum(const unsigned char* data, size_t size)
{
    // FNV-1a: cheap, and any change of a byte changes the sum.
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) {
        hash ^= data[i];
        hash *= 16777619u;
    }
    return hash;
}

CBlockWriter::CBlockWriter(uint32_t magic) : CBlockWriter(magic, m_own) {}

CBlockWriter::CBlockWriter(uint32_t magic, std::string& into) : m_data(into)
{
    m_data.assign(kSavedBlockHeaderSize, '\0');
    Put32(m_data, 0, magic);
    m_data[4] = char(kSavedBlockVersion & 0xFF);
    m_data[5] = char(kSavedBlockVersion >> 8);
}

void CBlockWriter::U16(uint16_t v)
{
    const char bytes[2] = {char(v & 0xFF), char(v >> 8)};
    m_data.append(bytes, 2);
}

void CBlockWriter::U32(uint32_t v)
{
    const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    m_data.append(bytes, 4);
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

void CBlockWriter::Text(std::string_view text)
{
    const size_t n = text.size() < 0xFFFF ? text.size() : 0xFFFF;
    U16(uint16_t(n));
    m_data.append(text.data(), n);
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
    if (SavedBlockChecksum(p + kSavedBlockHeaderSize, length - kSavedBlockHeaderSize) != Get32(p + 12))
        return;
    m_data = p;
    m_size = length;
    m_pos = kSavedBlockHeaderSize;
    m_ok = true;
}

bool CBlockReader::Take(size_t count)
{
    if (!m_ok || count > m_size - m_pos) {
        m_ok = false;
        return false;
    }
    return true;
}

uint8_t CBlockReader::U8()
{
    if (!Take(1))
        return 0;
    return m_data[m_pos++];
}

uint16_t CBlockReader::U16()
{
    if (!Take(2))
        return 0;
    const uint16_t v = uint16_t(m_data[m_pos] | m_data[m_pos + 1] << 8);
    m_pos += 2;
    return v;
}

uint32_t CBlockReader::U32()
{
    if (!Take(4))
        return 0;
    const uint32_t v = Get32(m_data + m_pos);
    m_pos += 4;
    return v;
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
    const uint16_t n = U16();
    if (!Take(n))
        return {};
    std::string text(reinterpret_cast<const char*>(m_data + m_pos), n);
    m_pos += n;
    return text;
}
