#pragma once
// Pictures that the tax modules' print managers hand out as Windows metafiles (the
// 16-bit form, after the 22-byte placeable header): their records, read with every
// size checked, and the drawing of one record on a context. The records drawn are the
// ones such pictures use (see docs/print.md); any other record is passed over.

#include "platform/draw/GdiObjects.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CDC;

struct MetafileRecord
{
    uint16_t function = 0;
    const uint8_t* params = nullptr;
    size_t bytes = 0; // the parameters' length

    // The 16-bit parameter at index i (0 when the record is too short).
    int16_t Word(size_t i) const;
    uint16_t UWord(size_t i) const { return static_cast<uint16_t>(Word(i)); }
    // Bytes from byte offset at, cut to what the record holds.
    std::string_view Bytes(size_t at, size_t count) const;
};

// The text of META_TEXTOUT and META_EXTTEXTOUT, with its place and advances.
struct MetafileText
{
    int x = 0;
    int y = 0;
    UINT options = 0;
    CRect clip;
    std::string_view text;
    std::vector<int> advances; // empty when the record has none
};

inline constexpr uint16_t META_EOF = 0x0000;
inline constexpr uint16_t META_SETWINDOWORG = 0x020B;
inline constexpr uint16_t META_SETWINDOWEXT = 0x020C;
inline constexpr uint16_t META_SETVIEWPORTORG = 0x020D;
inline constexpr uint16_t META_SETVIEWPORTEXT = 0x020E;
inline constexpr uint16_t META_TEXTOUT = 0x0521;
inline constexpr uint16_t META_EXTTEXTOUT = 0x0A32;

class CMetafile
{
public:
    CMetafile();
    ~CMetafile();
    CMetafile(const CMetafile&) = delete;
    CMetafile& operator=(const CMetafile&) = delete;

    // Reads a metafile from its 18-byte header on; its size comes from the header.
    // False when the header or any record does not fit in size bytes.
    bool Load(const uint8_t* data, size_t size);
    // A placeable picture: the 22-byte header (its bounding box read into box), then
    // the metafile.
    bool LoadPlaceable(const uint8_t* data, size_t size, CRect* box = nullptr);
    const std::vector<MetafileRecord>& Records() const { return m_records; }

    // Draws one record on dc with the picture's own objects (pens, brushes, fonts).
    void Play(CDC& dc, const MetafileRecord& record);
    // Puts back what the picture found selected in dc. Destruction does it too.
    void EndPlay();

    // The text of a text record; false for any other record or one too short.
    static bool ReadText(const MetafileRecord& record, MetafileText& text);

private:
    std::vector<uint8_t> m_bytes;
    std::vector<MetafileRecord> m_records;
    struct Objects;
    std::unique_ptr<Objects> m_objects;
};
