#pragma once
// CByteReader: the one reader of the interview's stored binary data (compiled scripts,
// the saved question history, and the NUL-separated lists of the Q&A search and site
// map entries). Every read is checked against the end of the buffer; a read that would
// pass it fails, and so does every read after it, so that a damaged or hostile entry
// ends the reading cleanly instead of reading outside it. Nothing is copied through a
// fixed buffer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CByteReader
{
public:
    CByteReader(const void* data, size_t size) : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}

    bool Ok() const { return m_ok; }
    size_t Position() const { return m_pos; }
    size_t Remaining() const { return m_ok ? m_size - m_pos : 0; }
    bool AtEnd() const { return !m_ok || m_pos == m_size; }
    // The next byte without taking it; -1 at the end or after a failure.
    int Peek() const { return m_ok && m_pos < m_size ? m_data[m_pos] : -1; }

    // Little-endian numbers; 0 once the reader has failed.
    uint8_t U8();
    uint16_t U16();
    int32_t I32();
    bool Skip(size_t count);
    // count bytes, cut at the first NUL among them (the compiled scripts' strings).
    std::string FixedString(size_t count);
    // A string ended by a NUL that lies inside the buffer; the NUL is taken too.
    bool String(std::string& out);
    // Strings ended by NULs, the list ended by one more NUL (an empty list is a single
    // NUL). Entries read before a damage stay in out; false when the list does not end
    // inside the buffer.
    bool StringList(std::vector<std::string>& out);

private:
    bool Take(size_t count);

    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_ok = true;
};
