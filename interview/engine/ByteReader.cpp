/*
 * Reads numbers and strings from a buffer it does not own, moving one position forward. Fixed-size
 * reads go through Take, which checks the bounds; String makes its own check. The first failure is
 * remembered and makes later reads fail.
 */
#include "interview/engine/ByteReader.h"

#include "core/Bytes.h"

#include <cstring>

bool CByteReader::Take(size_t count)
{
    // The position never passes the size, so the subtraction cannot wrap, as adding count to the
    // position could. With size 10 and position 8, a count of 3 fails against the 2 left.
    if (!m_ok || count > m_size - m_pos) {
        m_ok = false;
        return false;
    }
    m_pos += count;
    return true;
}

uint8_t CByteReader::U8()
{
    const size_t at = m_pos;
    return Take(1) ? m_data[at] : 0;
}

uint16_t CByteReader::U16()
{
    const size_t at = m_pos;
    return Take(2) ? LoadLE16(m_data + at) : 0;
}

int32_t CByteReader::I32()
{
    const size_t at = m_pos;
    return Take(4) ? LoadLE32s(m_data + at) : 0;
}

bool CByteReader::Skip(size_t count)
{
    return Take(count);
}

std::string CByteReader::FixedString(size_t count)
{
    const size_t at = m_pos;
    if (!Take(count) || count == 0)
        return {};
    const void* nul = std::memchr(m_data + at, 0, count);
    // The position has already moved by the full count, even when the string is cut short.
    const size_t length = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - (m_data + at)) : count;
    return std::string(reinterpret_cast<const char*>(m_data + at), length);
}

bool CByteReader::String(std::string& out)
{
    out.clear();
    if (!m_ok || m_pos >= m_size) {
        m_ok = false;
        return false;
    }
    const void* nul = std::memchr(m_data + m_pos, 0, m_size - m_pos);
    if (!nul) {
        m_ok = false;
        return false;
    }
    const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(nul) - (m_data + m_pos));
    out.assign(reinterpret_cast<const char*>(m_data + m_pos), length);
    m_pos += length + 1;
    return true;
}

bool CByteReader::StringList(std::vector<std::string>& out)
{
    std::string entry;
    while (String(entry)) {
        if (entry.empty())
            return true;
        out.push_back(std::move(entry));
    }
    return false;
}
