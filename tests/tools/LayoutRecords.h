#pragma once
// A reader of binary form layouts for the tests, written from the record format alone
// (not from the compiler): it walks the records as the program's readers do and
// gives each one's fields by their offsets.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct LayoutRecord
{
    size_t offset = 0;
    uint8_t type = 0;
    std::string bytes; // the whole record

    uint8_t U8(size_t at) const { return uint8_t(bytes.at(at)); }
    int16_t I16(size_t at) const { return int16_t(U8(at) | U8(at + 1) << 8); }
    uint16_t U16(size_t at) const { return uint16_t(U8(at) | U8(at + 1) << 8); }
    int32_t I32(size_t at) const
    {
        return int32_t(uint32_t(U8(at)) | uint32_t(U8(at + 1)) << 8 | uint32_t(U8(at + 2)) << 16 |
                       uint32_t(U8(at + 3)) << 24);
    }
    uint32_t U32(size_t at) const { return uint32_t(I32(at)); }
    // A NUL-terminated text within a field of the given size.
    std::string Text(size_t at, size_t field) const
    {
        const char* start = bytes.data() + at;
        return std::string(start, strnlen(start, field));
    }
    // The field name, occurrence and item number of a field record; "" for others.
    std::string Name() const
    {
        switch (type) {
        case 2:
            return Text(31, 64);
        case 8:
            return Text(27, 64);
        case 16:
            return Text(28, 64);
        case 32:
            return Text(26, 64);
        case 128:
            return Text(26, 64);
        default:
            return "";
        }
    }
    int Occurrence() const
    {
        switch (type) {
        case 2:
            return I16(12);
        case 8:
            return I16(22);
        case 16:
            return I16(23);
        case 128:
            return I16(22);
        default:
            return 0;
        }
    }
    int Item() const
    {
        switch (type) {
        case 2:
            return I16(8);
        case 8:
            return I16(24);
        case 16:
            return I16(25);
        case 32:
            return I16(24);
        case 128:
            return I16(24);
        default:
            return 0;
        }
    }
    // The top y of the record's box (the first end of a line).
    int32_t Top() const
    {
        switch (type) {
        case 1:
            return I32(7);
        case 2:
            return I32(14);
        case 4:
            return I32(6);
        case 8:
            return I32(6);
        case 16:
            return I32(7);
        case 32:
            return I32(6);
        case 64:
            return I32(5);
        case 128:
            return I32(6);
        default:
            return 0;
        }
    }
};

// The record sizes by type; 0 for a byte that is no record type.
inline size_t LayoutRecordSize(const std::string& layout, size_t at)
{
    switch (uint8_t(layout[at])) {
    case 0:
        return 26;
    case 1:
        return at + 39 <= layout.size() ? 39 + (uint8_t(layout[at + 37]) | uint8_t(layout[at + 38]) << 8) : 39;
    case 2:
        return 107;
    case 4:
        return 22;
    case 8:
        return 615;
    case 16:
        return 612;
    case 32:
        return 354;
    case 64:
        return 31;
    case 128:
        return 358;
    default:
        return 0;
    }
}

// Walks the records until the end, an unknown type, or a record that does not fit.
inline std::vector<LayoutRecord> WalkLayout(const std::string& layout)
{
    std::vector<LayoutRecord> records;
    size_t at = 0;
    while (at < layout.size()) {
        const size_t size = LayoutRecordSize(layout, at);
        if (size == 0 || size > layout.size() - at)
            break;
        records.push_back({at, uint8_t(layout[at]), layout.substr(at, size)});
        at += size;
    }
    return records;
}
