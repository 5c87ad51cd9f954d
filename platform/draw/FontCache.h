#pragma once
// Inside the platform layer only: fonts resolved to a face and a device pixel size, with
// the per-byte glyph and advance tables that make measuring cheap and drawing exact.
// The system builds and selects fonts around every measurement, so each resolved font
// is made once and kept for the life of the program.

#include "platform/draw/GdiObjects.h"

#include <QFont>
#include <QRawFont>
#include <array>
#include <bitset>
#include <string>

// The faces the system's font names map to: metric-compatible faces for the names it
// uses, the OCR-A face, and a face with the symbols of the symbol character set.
enum class FaceKind : int
{
    Sans,   // "Arial", "MS Sans Serif", "Tahoma", swiss and unknown variable faces
    Serif,  // "Times New Roman", roman faces
    Mono,   // "Courier New", fixed-pitch and modern faces
    Ocr,    // "HVNOCRA", "OCR-A"
    Symbol, // "Wingdings…", "Symbol" and SYMBOL_CHARSET text
    Count
};

FaceKind ResolveFace(const LOGFONT& font);
// The family used for a face kind ("Liberation Sans" ...).
const char* FaceFamily(FaceKind kind);

struct FontKey
{
    int face = 0;
    int em64 = 0;  // em height in 1/64 device units
    int width = 0; // requested average width in device units, 0 = natural
    int flags = 0; // bold 1, italic 2, underline 4, strike-out 8, fixed metrics 16
    int cell = 0;  // a requested cell height in device units (0: the face's own cell for the em)
    bool operator==(const FontKey&) const = default;
};

struct FontEntry
{
    FontKey key;
    QRawFont raw;                      // null with fixed metrics
    std::array<quint32, 256> glyphs{}; // glyph of each byte
    // Each byte's advance, whole device units (measured when first asked for: a font
    // is made for every size the system draws at, and a text uses few of the bytes),
    // and the face's own advance it is rounded from, where glyphs are placed.
    mutable std::array<int, 256> widths{};
    mutable std::array<qreal, 256> exactWidths{};
    mutable std::bitset<256> measured;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    qreal stretch = 1; // horizontal scale of the glyphs (a requested average width)
    qreal emSize = 0;  // device units
    BYTE pitchAndFamily = 0;
    BYTE charSet = 0;

    int Height() const { return ascent + descent; }
    int Advance(unsigned char byte) const
    {
        if (!measured[byte])
            Measure(byte);
        return widths[byte];
    }
    qreal ExactAdvance(unsigned char byte) const
    {
        if (!measured[byte])
            Measure(byte);
        return exactWidths[byte];
    }
    int Width(const unsigned char* bytes, int count) const
    {
        int w = 0;
        for (int i = 0; i < count; ++i)
            w += Advance(bytes[i]);
        return w;
    }

private:
    void Measure(unsigned char byte) const;
};

// The font of a descriptor whose height (and width) are already in device units:
// emHeight is the em height (a descriptor's negative height), or, when cellHeight is
// true, the cell height (a positive one). fixedMetrics gives the test device's font.
const FontEntry& GetFontEntry(const LOGFONT& font, qreal height, bool cellHeight, int width, bool fixedMetrics);
// A font again by its key (a recorded page replayed at another scale changes em64).
const FontEntry& GetFontEntry(const FontKey& key);

// Registers the OCR-A face (from fonts-ocr-a) with the toolkit when fontconfig does
// not list it, and says whether the toolkit has the face; done once, when the OCR face
// is first wanted (no other face needs it, and looking the family up would cost every
// start that shows none).
bool RegisterPlatformFonts();
// How many times the toolkit was asked for the OCR face's family (for tests).
int OcrFaceLookups();

// The Unicode character a byte of the symbol character set shows.
char32_t SymbolToUnicode(unsigned char byte);
