#pragma once
// Container files written by hand, byte by byte, for the tests: independent of the
// system's own writer, so that the writer is checked against them, and easy to damage
// in one place.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct RawEntry
{
    std::string name;
    std::string bytes;
};

inline void PutLE32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline void SetLE32(std::string& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline uint32_t GetLE32(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

// Where the pieces of a hand-written container lie.
struct ContainerLayout
{
    size_t nameTable = 0;
    size_t directory = 0;
    size_t data = 0;
};

// A container as the format describes it: the 108-byte header, for version 20 the
// text length N = text length + 1 and the text with its NUL (or N = 0 with
// zeroLengthText), the names, an empty name, the directory, then the entries.
inline std::string MakeContainer(int version, const std::string& text, const std::vector<RawEntry>& entries,
                                 ContainerLayout* layout = nullptr, bool zeroLengthText = false)
{
    std::string out(100, '\0');
    std::memcpy(out.data(), "Brelix Data File, by Halvornstead Software,Inc.", 47);
    PutLE32(out, static_cast<uint32_t>(version));
    PutLE32(out, static_cast<uint32_t>(entries.size()));
    if (version == 20) {
        const size_t n = zeroLengthText ? 0 : text.size() + 1;
        out += static_cast<char>(n & 0xFF);
        out += static_cast<char>(n >> 8);
        if (n)
            out.append(text.c_str(), n);
    }
    ContainerLayout where;
    where.nameTable = out.size();
    for (const RawEntry& e : entries)
        out.append(e.name.c_str(), e.name.size() + 1);
    out += '\0';
    where.directory = out.size();
    size_t offset = out.size() + 8 * entries.size();
    where.data = offset;
    for (const RawEntry& e : entries) {
        PutLE32(out, static_cast<uint32_t>(offset));
        PutLE32(out, static_cast<uint32_t>(e.bytes.size()));
        offset += e.bytes.size();
    }
    for (const RawEntry& e : entries)
        out += e.bytes;
    if (layout)
        *layout = where;
    return out;
}
