#include "platform/draw/FontCache.h"

#include "platform/system/Platform.h"
#include "platform/system/Text.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace {

struct FaceName
{
    const char* name;
    FaceKind kind;
};

// Names the system and its pages ask for, with the face that stands in for each.
constexpr FaceName kFaceNames[] = {
    {"Arial", FaceKind::Sans},
    {"Arial Narrow", FaceKind::Sans},
    {"Arial Black", FaceKind::Sans},
    {"Helvetica", FaceKind::Sans},
    {"MS Sans Serif", FaceKind::Sans},
    {"Microsoft Sans Serif", FaceKind::Sans},
    {"MS Shell Dlg", FaceKind::Sans},
    {"MS Shell Dlg 2", FaceKind::Sans},
    {"Tahoma", FaceKind::Sans},
    {"Verdana", FaceKind::Sans},
    {"System", FaceKind::Sans},
    {"Liberation Sans", FaceKind::Sans},
    {"Sans", FaceKind::Sans},
    {"Sans-Serif", FaceKind::Sans},
    {"Times New Roman", FaceKind::Serif},
    {"Times", FaceKind::Serif},
    {"Georgia", FaceKind::Serif},
    {"Book Antiqua", FaceKind::Serif},
    {"Garamond", FaceKind::Serif},
    {"Century Schoolbook", FaceKind::Serif},
    {"MS Serif", FaceKind::Serif},
    {"Liberation Serif", FaceKind::Serif},
    {"Serif", FaceKind::Serif},
    {"Courier New", FaceKind::Mono},
    {"Courier", FaceKind::Mono},
    {"Lucida Console", FaceKind::Mono},
    {"Consolas", FaceKind::Mono},
    {"Fixedsys", FaceKind::Mono},
    {"Terminal", FaceKind::Mono},
    {"Liberation Mono", FaceKind::Mono},
    {"Monospace", FaceKind::Mono},
    {"Symbol", FaceKind::Symbol},
    {"Webdings", FaceKind::Symbol},
};

constexpr const char* kFamilies[] = {"Liberation Sans", "Liberation Serif", "Liberation Mono", "OCRA", "DejaVu Sans"};

// Where Debian's fonts-ocr-a puts the face, for when fontconfig does not list it.
constexpr const char* kOcrFontFile = "/usr/share/fonts/truetype/ocr-a/OCRA.ttf";

struct FontKeyHash
{
    size_t operator()(const FontKey& k) const noexcept
    {
        size_t h = static_cast<size_t>(k.face);
        h = h * 1000003u ^ static_cast<size_t>(k.em64);
        h = h * 1000003u ^ static_cast<size_t>(k.width);
        h = h * 1000003u ^ static_cast<size_t>(k.flags);
        h = h * 1000003u ^ static_cast<size_t>(k.cell);
        return h;
    }
};

enum : int
{
    kBold = 1,
    kItalic = 2,
    kUnderline = 4,
    kStrikeOut = 8,
    kFixed = 16
};

std::unordered_map<FontKey, std::unique_ptr<FontEntry>, FontKeyHash>& Cache()
{
    static std::unordered_map<FontKey, std::unique_ptr<FontEntry>, FontKeyHash> cache;
    return cache;
}

QRawFont MakeRawFont(FaceKind face, bool bold, bool italic, qreal pixelSize)
{
    // Each face and style is matched by the font system once; every size is that face
    // scaled, which needs no second match (a match costs as much as measuring every
    // byte of the font).
    static QRawFont matched[static_cast<int>(FaceKind::Count)][4];
    QRawFont& base = matched[static_cast<int>(face)][(bold ? 1 : 0) + (italic ? 2 : 0)];
    if (!base.isValid()) {
        if (face == FaceKind::Ocr)
            RegisterPlatformFonts();
        QFont font(QString::fromLatin1(kFamilies[static_cast<int>(face)]));
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
        // The OCR face must keep its exact shapes: never a synthesized bold or slant.
        font.setWeight(bold && face != FaceKind::Ocr ? QFont::Bold : QFont::Normal);
        font.setItalic(italic && face != FaceKind::Ocr);
        // Unhinted outlines and design advances: the same widths on every device.
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::ForceOutline));
        base = QRawFont::fromFont(font);
    }
    QRawFont raw = base;
    if (raw.isValid())
        raw.setPixelSize(pixelSize);
    return raw;
}

// Cell height (ascent + descent) per unit of em height, per face and style.
qreal CellRatio(FaceKind face, bool bold, bool italic)
{
    static qreal ratios[static_cast<int>(FaceKind::Count)][4] = {};
    qreal& r = ratios[static_cast<int>(face)][(bold ? 1 : 0) + (italic ? 2 : 0)];
    if (r == 0) {
        QRawFont raw = MakeRawFont(face, bold, italic, 256);
        r = raw.isValid() ? (raw.ascent() + raw.descent()) / 256.0 : 1.0;
        if (r <= 0)
            r = 1.0;
    }
    return r;
}

void FillFixedMetrics(FontEntry& e, int em, int width)
{
    // The test device's documented metrics: every byte is em/2 wide (or the requested
    // width), the ascent is 4/5 of the em and the descent the rest; no leading.
    const int w = width > 0 ? width : std::max(1, em / 2);
    e.widths.fill(w);
    e.exactWidths.fill(w);
    e.measured.set();
    e.glyphs.fill(0);
    e.ascent = em * 4 / 5;
    e.descent = em - e.ascent;
    e.internalLeading = 0;
    e.externalLeading = 0;
    e.aveCharWidth = w;
    e.maxCharWidth = w;
}

void FillRealMetrics(FontEntry& e, FaceKind face, bool symbol, qreal em, int width, int cell)
{
    e.raw = MakeRawFont(face, (e.key.flags & kBold) != 0, (e.key.flags & kItalic) != 0, em);
    if (!e.raw.isValid()) {
        FillFixedMetrics(e, std::max(1, static_cast<int>(std::lround(em))), width);
        return;
    }
    QChar chars[256];
    for (int b = 0; b < 256; ++b) {
        char32_t cp =
            symbol ? SymbolToUnicode(static_cast<unsigned char>(b)) : Cp1252ToUnicode(static_cast<unsigned char>(b));
        chars[b] = QChar(static_cast<char16_t>(cp <= 0xFFFF ? cp : 0xFFFD));
    }
    int numGlyphs = 256;
    e.raw.glyphIndexesForChars(chars, 256, e.glyphs.data(), &numGlyphs);
    const qreal natural = e.raw.averageCharWidth();
    if (width > 0 && natural > 0)
        e.stretch = width / natural;
    e.ascent = static_cast<int>(std::lround(e.raw.ascent()));
    // The descent is rounded up so that descenders stay inside the cell.
    e.descent = static_cast<int>(std::ceil(e.raw.descent() - 0.05));
    const int emInt = static_cast<int>(std::lround(em));
    if (e.ascent + e.descent < emInt)
        e.ascent = emInt - e.descent;
    // A requested cell is the height exactly: the em was rounded to whole pixels, so the
    // face's cell for it may be a pixel off; the ascent takes the difference.
    if (cell > 0) {
        e.descent = std::min(e.descent, cell - 1);
        e.ascent = cell - e.descent;
    }
    e.internalLeading = std::max(0, e.ascent + e.descent - emInt);
    e.externalLeading = std::max(0, static_cast<int>(std::lround(e.raw.leading())));
    e.aveCharWidth = std::max(1, static_cast<int>(std::lround(natural * e.stretch)));
    e.maxCharWidth = std::max(e.aveCharWidth, static_cast<int>(std::lround(e.raw.maxCharWidth() * e.stretch)));
}

} // namespace

void FontEntry::Measure(unsigned char byte) const
{
    QPointF advance;
    raw.advancesForGlyphIndexes(&glyphs[byte], &advance, 1, QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics);
    exactWidths[byte] = advance.x() * stretch;
    widths[byte] = static_cast<int>(std::lround(exactWidths[byte]));
    measured.set(byte);
}

namespace {

const FontEntry& MakeEntry(const FontKey& key)
{
    auto& cache = Cache();
    auto it = cache.find(key);
    if (it != cache.end())
        return *it->second;
    auto entry = std::make_unique<FontEntry>();
    FontEntry& e = *entry;
    e.key = key;
    e.emSize = key.em64 / 64.0;
    e.weight = (key.flags & kBold) ? FW_BOLD : FW_NORMAL;
    e.italic = (key.flags & kItalic) != 0;
    e.underline = (key.flags & kUnderline) != 0;
    e.strikeOut = (key.flags & kStrikeOut) != 0;
    const FaceKind face = static_cast<FaceKind>(key.face);
    e.charSet = face == FaceKind::Symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
    e.pitchAndFamily = face == FaceKind::Mono || face == FaceKind::Ocr ? (FIXED_PITCH | FF_MODERN)
                       : face == FaceKind::Serif                       ? (VARIABLE_PITCH | FF_ROMAN)
                                                                       : (VARIABLE_PITCH | FF_SWISS);
    // Fonts need the toolkit's font system; without it (a tool, a test without the
    // platform up) the fixed metrics still give whole, additive widths.
    if ((key.flags & kFixed) || !QGuiApplication::instance()) {
        FillFixedMetrics(e, std::max(1, static_cast<int>(std::lround(e.emSize))), key.width);
    } else {
        // The first font measured comes while the start may still be reading the font
        // configuration ahead.
        WaitForFontConfiguration();
        FillRealMetrics(e, face, face == FaceKind::Symbol, e.emSize, key.width, key.cell);
    }
    return *cache.emplace(key, std::move(entry)).first->second;
}

} // namespace

FaceKind ResolveFace(const LOGFONT& font)
{
    const std::string name = Trim(std::string_view(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE)));
    if (font.lfCharSet == SYMBOL_CHARSET || StartsWithNoCase(name, "Wingdings"))
        return FaceKind::Symbol;
    for (const FaceName& f : kFaceNames)
        if (EqualsNoCase(name, f.name))
            return f.kind;
    // "HVNOCRA", "OCR-A", "OCR A Extended", "OCRA" ...
    if (StartsWithNoCase(name, "OCR") || EqualsNoCase(name, "HVNOCRA"))
        return FaceKind::Ocr;
    const int pitch = font.lfPitchAndFamily & 0x03;
    const int family = font.lfPitchAndFamily & 0xF0;
    if (pitch == FIXED_PITCH || family == FF_MODERN)
        return FaceKind::Mono;
    if (family == FF_ROMAN)
        return FaceKind::Serif;
    return FaceKind::Sans;
}

const char* FaceFamily(FaceKind kind)
{
    return kFamilies[static_cast<int>(kind)];
}

const FontEntry& GetFontEntry(const LOGFONT& font, qreal height, bool cellHeight, int width, bool fixedMetrics)
{
    const FaceKind face = fixedMetrics ? FaceKind::Sans : ResolveFace(font);
    const bool bold = font.lfWeight >= FW_SEMIBOLD;
    const bool italic = font.lfItalic != 0;
    qreal em = height;
    if (cellHeight && !fixedMetrics)
        em = height / CellRatio(face, bold, italic);
    // A font has a whole number of pixels to the em, as on the platform.
    em = std::max<qreal>(1, std::round(em));
    FontKey key;
    key.face = static_cast<int>(face);
    key.em64 = static_cast<int>(std::lround(em * 64));
    key.width = std::max(0, width);
    key.flags = (bold ? kBold : 0) | (italic ? kItalic : 0) | (font.lfUnderline ? kUnderline : 0) |
                (font.lfStrikeOut ? kStrikeOut : 0) | (fixedMetrics ? kFixed : 0);
    if (cellHeight && !fixedMetrics)
        key.cell = std::max(1, static_cast<int>(std::lround(height)));
    return MakeEntry(key);
}

const FontEntry& GetFontEntry(const FontKey& key)
{
    return MakeEntry(key);
}

namespace {
int g_ocrFaceLookups = 0;
}

bool RegisterPlatformFonts()
{
    static int available = -1;
    if (available >= 0)
        return available != 0;
    if (!QGuiApplication::instance())
        return false;
    // Asking the toolkit for a family resolves the name through the system's font
    // configuration and lists every family it knows: a third of a millisecond, spent
    // only when the OCR face is wanted.
    ++g_ocrFaceLookups;
    const QString family = QStringLiteral("OCRA");
    if (!QFontDatabase::hasFamily(family))
        QFontDatabase::addApplicationFont(QString::fromLatin1(kOcrFontFile));
    available = QFontDatabase::hasFamily(family) ? 1 : 0;
    return available != 0;
}

int OcrFaceLookups()
{
    return g_ocrFaceLookups;
}

char32_t SymbolToUnicode(unsigned char b)
{
    // The symbol face's bytes as the nearest Unicode symbols; a byte without one shows
    // an empty box.
    static const std::array<char32_t, 256> table = [] {
        std::array<char32_t, 256> t{};
        t.fill(0x25A1);
        for (int i = 0; i < 0x20; ++i)
            t[i] = static_cast<char32_t>(i);
        const std::pair<int, char32_t> pairs[] = {
            {0x20, 0x0020}, {0x21, 0x270F}, {0x22, 0x2702}, {0x23, 0x2701}, {0x28, 0x260E}, {0x29, 0x2706},
            {0x2A, 0x2709}, {0x36, 0x231B}, {0x3E, 0x2707}, {0x3F, 0x270D}, {0x41, 0x270C}, {0x45, 0x261C},
            {0x46, 0x261E}, {0x47, 0x261D}, {0x48, 0x261F}, {0x4A, 0x263A}, {0x4C, 0x2639}, {0x4E, 0x2620},
            {0x51, 0x2708}, {0x52, 0x263C}, {0x54, 0x2744}, {0x56, 0x271E}, {0x58, 0x2720}, {0x59, 0x2721},
            {0x5A, 0x262A}, {0x5B, 0x262F}, {0x5C, 0x0950}, {0x5D, 0x2638}, {0x6C, 0x25CF}, {0x6D, 0x274D},
            {0x6E, 0x25A0}, {0x6F, 0x25A1}, {0x70, 0x25FB}, {0x71, 0x2751}, {0x72, 0x2752}, {0x73, 0x2B27},
            {0x74, 0x29EB}, {0x75, 0x25C6}, {0x76, 0x2756}, {0x77, 0x2B25}, {0x78, 0x2327}, {0x79, 0x2353},
            {0x7A, 0x2318}, {0x7B, 0x2740}, {0x7C, 0x273F}, {0x7D, 0x275D}, {0x7E, 0x275E}, {0x7F, 0x25AF},
            {0x80, 0x24EA}, {0x8B, 0x24FF}, {0x9E, 0x00B7}, {0x9F, 0x2022}, {0xA0, 0x25AA}, {0xA1, 0x25CB},
            {0xA2, 0x25EF}, {0xA3, 0x25C9}, {0xA4, 0x25C9}, {0xA5, 0x25CE}, {0xA7, 0x25AA}, {0xA8, 0x25FB},
            {0xAA, 0x2726}, {0xAB, 0x2605}, {0xAC, 0x2736}, {0xAD, 0x2734}, {0xAE, 0x2739}, {0xAF, 0x2735},
            {0xB1, 0x2316}, {0xB2, 0x27E1}, {0xB3, 0x2311}, {0xB5, 0x272A}, {0xB6, 0x2730}, {0xD5, 0x232B},
            {0xD6, 0x2326}, {0xD8, 0x27A2}, {0xDF, 0x2190}, {0xE0, 0x2192}, {0xE1, 0x2191}, {0xE2, 0x2193},
            {0xE3, 0x2196}, {0xE4, 0x2197}, {0xE5, 0x2199}, {0xE6, 0x2198}, {0xE7, 0x2B05}, {0xE8, 0x2794},
            {0xE9, 0x2B06}, {0xEA, 0x2B07}, {0xEB, 0x2B09}, {0xEC, 0x2B08}, {0xED, 0x2B0B}, {0xEE, 0x2B0A},
            {0xEF, 0x21E6}, {0xF0, 0x21E8}, {0xF1, 0x21E7}, {0xF2, 0x21E9}, {0xF3, 0x2B04}, {0xF4, 0x21F3},
            {0xF5, 0x2B00}, {0xF6, 0x2B01}, {0xF7, 0x2B03}, {0xF8, 0x2B02}, {0xF9, 0x25AD}, {0xFA, 0x25AB},
            {0xFB, 0x2717}, {0xFC, 0x2713}, {0xFD, 0x2612}, {0xFE, 0x2611}, {0xFF, 0x229E},
        };
        for (auto [byte, cp] : pairs)
            t[byte] = cp;
        for (int i = 0; i < 10; ++i) {
            t[0x81 + i] = 0x2460 + i; // circled digits one to ten
            t[0x8C + i] = 0x2776 + i; // negative circled digits
        }
        for (int i = 0; i < 12; ++i)
            t[0x5E + i] = 0x2648 + i; // the zodiac signs
        return t;
    }();
    return table[b];
}
