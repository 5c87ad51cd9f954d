#include "print/Metafile.h"

#include "platform/draw/DC.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kHeaderBytes = 18;
constexpr size_t kPlaceableBytes = 22;
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

// Records drawn (every other one is passed over).
constexpr uint16_t META_SAVEDC = 0x001E;
constexpr uint16_t META_SETBKMODE = 0x0102;
constexpr uint16_t META_SETMAPMODE = 0x0103;
constexpr uint16_t META_SETPOLYFILLMODE = 0x0106;
constexpr uint16_t META_RESTOREDC = 0x0127;
constexpr uint16_t META_SELECTOBJECT = 0x012D;
constexpr uint16_t META_SETTEXTALIGN = 0x012E;
constexpr uint16_t META_DELETEOBJECT = 0x01F0;
constexpr uint16_t META_SETBKCOLOR = 0x0201;
constexpr uint16_t META_SETTEXTCOLOR = 0x0209;
constexpr uint16_t META_LINETO = 0x0213;
constexpr uint16_t META_MOVETO = 0x0214;
constexpr uint16_t META_CREATEPENINDIRECT = 0x02FA;
constexpr uint16_t META_CREATEFONTINDIRECT = 0x02FB;
constexpr uint16_t META_CREATEBRUSHINDIRECT = 0x02FC;
constexpr uint16_t META_POLYGON = 0x0324;
constexpr uint16_t META_POLYLINE = 0x0325;
constexpr uint16_t META_ELLIPSE = 0x0418;
constexpr uint16_t META_RECTANGLE = 0x041B;
constexpr uint16_t META_ROUNDRECT = 0x061C;

uint16_t Get16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Get32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

COLORREF ColorAt(const MetafileRecord& r, size_t word)
{
    return static_cast<COLORREF>(r.UWord(word) | static_cast<uint32_t>(r.UWord(word + 1)) << 16) & 0xFFFFFF;
}

} // namespace

int16_t MetafileRecord::Word(size_t i) const
{
    if (2 * i + 2 > bytes)
        return 0;
    return static_cast<int16_t>(Get16(params + 2 * i));
}

std::string_view MetafileRecord::Bytes(size_t at, size_t count) const
{
    if (at >= bytes)
        return {};
    return std::string_view(reinterpret_cast<const char*>(params + at), std::min(count, bytes - at));
}

// The picture's object table: the slots its records fill and select, and what the
// context had selected before the picture selected anything of its own.
struct CMetafile::Objects
{
    std::vector<std::unique_ptr<CGdiObject>> slots;
    std::vector<std::unique_ptr<CGdiObject>> deleted; // kept alive while the play lasts
    CDC* dc = nullptr;
    CPen* oldPen = nullptr;
    CBrush* oldBrush = nullptr;
    CFont* oldFont = nullptr;
    bool penSaved = false, brushSaved = false, fontSaved = false;

    void Add(std::unique_ptr<CGdiObject> object)
    {
        for (auto& slot : slots)
            if (!slot) {
                slot = std::move(object);
                return;
            }
        slots.push_back(std::move(object));
    }
};

CMetafile::CMetafile() : m_objects(std::make_unique<Objects>()) {}

CMetafile::~CMetafile()
{
    EndPlay();
}

bool CMetafile::Load(const uint8_t* data, size_t size)
{
    m_records.clear();
    m_bytes.clear();
    if (!data || size < kHeaderBytes)
        return false;
    const uint16_t headerWords = Get16(data + 2);
    const uint64_t totalBytes = 2ull * Get32(data + 6);
    if (headerWords != kHeaderBytes / 2 || totalBytes < kHeaderBytes || totalBytes > size)
        return false;
    m_bytes.assign(data, data + totalBytes);
    size_t at = kHeaderBytes;
    while (at + 6 <= m_bytes.size()) {
        const uint64_t recordBytes = 2ull * Get32(m_bytes.data() + at);
        if (recordBytes < 6 || at + recordBytes > m_bytes.size()) {
            m_records.clear();
            return false;
        }
        MetafileRecord record;
        record.function = Get16(m_bytes.data() + at + 4);
        record.params = m_bytes.data() + at + 6;
        record.bytes = static_cast<size_t>(recordBytes - 6);
        at += static_cast<size_t>(recordBytes);
        if (record.function == META_EOF)
            break;
        m_records.push_back(record);
    }
    return true;
}

bool CMetafile::LoadPlaceable(const uint8_t* data, size_t size, CRect* box)
{
    if (!data || size < kPlaceableBytes || Get32(data) != kPlaceableKey)
        return false;
    if (box) {
        auto s = [&](size_t at) { return static_cast<int>(static_cast<int16_t>(Get16(data + at))); };
        *box = CRect(s(6), s(8), s(10), s(12));
    }
    return Load(data + kPlaceableBytes, size - kPlaceableBytes);
}

bool CMetafile::ReadText(const MetafileRecord& r, MetafileText& text)
{
    text = MetafileText();
    if (r.function == META_TEXTOUT) {
        // count, the text padded to an even length, y, x.
        const size_t count = r.UWord(0);
        const size_t padded = (count + 1) & ~size_t(1);
        if (r.bytes < 2 + padded + 4)
            return false;
        text.text = r.Bytes(2, count);
        text.y = r.Word((2 + padded) / 2);
        text.x = r.Word((2 + padded) / 2 + 1);
        return true;
    }
    if (r.function != META_EXTTEXTOUT || r.bytes < 8)
        return false;
    // y, x, count, options, a rectangle when options are set, the text padded to an
    // even length, then an advance per character when the record is long enough.
    text.y = r.Word(0);
    text.x = r.Word(1);
    const size_t count = r.UWord(2);
    text.options = r.UWord(3);
    size_t at = 8;
    if (text.options != 0) {
        if (r.bytes < at + 8)
            return false;
        text.clip = CRect(r.Word(4), r.Word(5), r.Word(6), r.Word(7));
        at += 8;
    }
    if (r.bytes < at + count)
        return false;
    text.text = r.Bytes(at, count);
    at += (count + 1) & ~size_t(1);
    if (r.bytes >= at + 2 * count) {
        text.advances.resize(count);
        for (size_t i = 0; i < count; ++i)
            text.advances[i] = r.Word(at / 2 + i);
    }
    return true;
}

void CMetafile::Play(CDC& dc, const MetafileRecord& r)
{
    Objects& o = *m_objects;
    if (o.dc != &dc) {
        EndPlay();
        o.dc = &dc;
    }
    auto points = [&](size_t first, size_t count) {
        std::vector<CPoint> list;
        for (size_t i = 0; i < count && 2 * (first + 2 * i + 2) <= r.bytes; ++i)
            list.emplace_back(r.Word(first + 2 * i), r.Word(first + 2 * i + 1));
        return list;
    };
    switch (r.function) {
    case META_SETWINDOWORG:
        dc.SetWindowOrg(r.Word(1), r.Word(0));
        break;
    case META_SETWINDOWEXT:
        dc.SetWindowExt(r.Word(1), r.Word(0));
        break;
    case META_SETVIEWPORTORG:
        dc.SetViewportOrg(r.Word(1), r.Word(0));
        break;
    case META_SETVIEWPORTEXT:
        dc.SetViewportExt(r.Word(1), r.Word(0));
        break;
    case META_SETMAPMODE:
        dc.SetMapMode(r.Word(0));
        break;
    case META_SETBKMODE:
        dc.SetBkMode(r.Word(0));
        break;
    case META_SETPOLYFILLMODE:
        dc.SetPolyFillMode(r.Word(0));
        break;
    case META_SETTEXTALIGN:
        dc.SetTextAlign(r.UWord(0));
        break;
    case META_SETBKCOLOR:
        dc.SetBkColor(ColorAt(r, 0));
        break;
    case META_SETTEXTCOLOR:
        dc.SetTextColor(ColorAt(r, 0));
        break;
    case META_SAVEDC:
        dc.SaveDC();
        break;
    case META_RESTOREDC:
        dc.RestoreDC(r.Word(0));
        break;
    case META_CREATEPENINDIRECT: {
        auto pen = std::make_unique<CPen>();
        LOGPEN lp;
        lp.lopnStyle = r.UWord(0);
        lp.lopnWidth = CPoint(r.Word(1), r.Word(2));
        lp.lopnColor = ColorAt(r, 3);
        pen->CreatePenIndirect(lp);
        o.Add(std::move(pen));
        break;
    }
    case META_CREATEBRUSHINDIRECT: {
        auto brush = std::make_unique<CBrush>();
        LOGBRUSH lb;
        lb.lbStyle = r.UWord(0);
        lb.lbColor = ColorAt(r, 1);
        lb.lbHatch = r.Word(3);
        brush->CreateBrushIndirect(lb);
        o.Add(std::move(brush));
        break;
    }
    case META_CREATEFONTINDIRECT: {
        auto font = std::make_unique<CFont>();
        LOGFONT lf;
        lf.lfHeight = r.Word(0);
        lf.lfWidth = r.Word(1);
        lf.lfEscapement = r.Word(2);
        lf.lfOrientation = r.Word(3);
        lf.lfWeight = r.Word(4);
        const std::string_view bytes = r.Bytes(10, 8);
        if (bytes.size() == 8) {
            lf.lfItalic = static_cast<BYTE>(bytes[0]);
            lf.lfUnderline = static_cast<BYTE>(bytes[1]);
            lf.lfStrikeOut = static_cast<BYTE>(bytes[2]);
            lf.lfCharSet = static_cast<BYTE>(bytes[3]);
            lf.lfPitchAndFamily = static_cast<BYTE>(bytes[7]);
        }
        const std::string_view face = r.Bytes(18, LF_FACESIZE);
        lf.SetFaceName(face.substr(0, std::min(face.find('\0'), face.size())));
        font->CreateFontIndirect(lf);
        o.Add(std::move(font));
        break;
    }
    case META_SELECTOBJECT: {
        const size_t index = r.UWord(0);
        CGdiObject* object = index < o.slots.size() ? o.slots[index].get() : nullptr;
        if (!object)
            break;
        switch (object->GetObjectType()) {
        case OBJ_PEN: {
            CPen* before = dc.SelectObject(static_cast<CPen*>(object));
            if (!o.penSaved) {
                o.oldPen = before;
                o.penSaved = true;
            }
            break;
        }
        case OBJ_BRUSH: {
            CBrush* before = dc.SelectObject(static_cast<CBrush*>(object));
            if (!o.brushSaved) {
                o.oldBrush = before;
                o.brushSaved = true;
            }
            break;
        }
        case OBJ_FONT: {
            CFont* before = dc.SelectObject(static_cast<CFont*>(object));
            if (!o.fontSaved) {
                o.oldFont = before;
                o.fontSaved = true;
            }
            break;
        }
        default:
            break;
        }
        break;
    }
    case META_DELETEOBJECT: {
        const size_t index = r.UWord(0);
        if (index < o.slots.size() && o.slots[index])
            o.deleted.push_back(std::move(o.slots[index]));
        break;
    }
    case META_MOVETO:
        dc.MoveTo(r.Word(1), r.Word(0));
        break;
    case META_LINETO:
        dc.LineTo(r.Word(1), r.Word(0));
        break;
    case META_RECTANGLE:
        dc.Rectangle(r.Word(3), r.Word(2), r.Word(1), r.Word(0));
        break;
    case META_ELLIPSE:
        dc.Ellipse(r.Word(3), r.Word(2), r.Word(1), r.Word(0));
        break;
    case META_ROUNDRECT:
        dc.RoundRect(r.Word(5), r.Word(4), r.Word(3), r.Word(2), r.Word(1), r.Word(0));
        break;
    case META_POLYGON:
    case META_POLYLINE: {
        const std::vector<CPoint> list = points(1, r.UWord(0));
        if (list.empty())
            break;
        if (r.function == META_POLYGON)
            dc.Polygon(list.data(), static_cast<int>(list.size()));
        else
            dc.Polyline(list.data(), static_cast<int>(list.size()));
        break;
    }
    case META_TEXTOUT:
    case META_EXTTEXTOUT: {
        MetafileText text;
        if (!ReadText(r, text))
            break;
        if (r.function == META_TEXTOUT) {
            dc.TextOut(text.x, text.y, text.text);
        } else {
            const CRect* rect = text.options & (ETO_OPAQUE | ETO_CLIPPED) ? &text.clip : nullptr;
            dc.ExtTextOut(text.x, text.y, text.options, rect, text.text,
                          text.advances.empty() ? nullptr : text.advances.data());
        }
        break;
    }
    default:
        break;
    }
}

void CMetafile::EndPlay()
{
    Objects& o = *m_objects;
    if (o.dc) {
        // What the context had before the picture: none of the picture's objects stays
        // selected once they go.
        if (o.penSaved && o.oldPen)
            o.dc->SelectObject(o.oldPen);
        if (o.brushSaved && o.oldBrush)
            o.dc->SelectObject(o.oldBrush);
        if (o.fontSaved && o.oldFont)
            o.dc->SelectObject(o.oldFont);
    }
    *m_objects = Objects();
}
