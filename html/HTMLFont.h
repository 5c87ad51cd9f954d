#pragma once
// The style of page text (CHTMLFont: face, size relative to the document's base size,
// style bits, colour, fixed pitch), a style run of a text block (CStyleRun: a style and
// a link from a character position on, with its font metrics), and the ordered runs of
// one block (CStyleRunArray).

#include "html/HTMLAttribute.h"
#include "platform/draw/GdiObjects.h"
#include "platform/system/Constants.h"

#include <string>
#include <string_view>
#include <vector>

class CDC;
class CHTMLDocument;

// Style bits of page text. Other bits are carried along but change nothing.
namespace StyleBit {
inline constexpr WORD Bold = 1;
inline constexpr WORD Underline = 2;
inline constexpr WORD Italic = 4;
inline constexpr WORD StrikeOut = 8;
} // namespace StyleBit

// Marks a colour palette-relative; styles and the document keep their colours with it.
inline constexpr COLORREF kPaletteFlag = 0x02000000;

class CHTMLFont
{
public:
    int pixelHeight = 0; // computed by the last BuildLogFont
    int pointSize = 0;
    WORD styleBits = 0;
    std::string face; // at most 31 characters reach the font
    COLORREF color = 0;
    int relativeSize = 0; // twelfths of the document's base size
    bool fixedPitch = false;

    void CopyFrom(const CHTMLFont& other) { *this = other; }
    // Sets the relative size and the point size (base size x relative / 12); returns the
    // point size.
    int SetRelativeSize(const CHTMLDocument* doc, int relative);
    // Takes the document's face (its fixed-pitch face for a fixed-pitch style), size and
    // style bits, and colour with the palette flag.
    void ApplyDocumentStyle(const CHTMLDocument* doc, COLORREF colour);
    // The font description: pixel height MulDiv(points, 96, 72) at every device (printing
    // scales the device from 96 units per inch), weight and effects from the style bits,
    // and the character set and family the printer wants for the standard faces.
    void BuildLogFont(LOGFONT& out, bool printing);
};

// Selects a style's font into a context for one measuring or drawing step and puts the
// previous font back when it ends.
class CFontScope
{
public:
    CFontScope(CDC* dc, CHTMLFont& style, bool printing);
    CFontScope(CDC* dc, const LOGFONT& font);
    ~CFontScope();
    CFontScope(const CFontScope&) = delete;
    CFontScope& operator=(const CFontScope&) = delete;

private:
    CDC* m_dc;
    CFont m_font;
    CFont* m_previous = nullptr;
};

class CStyleRun
{
public:
    CStyleRun() = default;
    CStyleRun(const CHTMLFont& runStyle, int runStart) : start(runStart), style(runStyle) {}

    int start = 0;
    CHTMLFont style;
    int lineHeight = 0;      // tmHeight + tmExternalLeading
    int characterHeight = 0; // tmHeight
    int ascent = 0;
    int descent = 0;
    int overhang = 0;
    int verticalPosition = 0; // 0 normal, 1 subscript, 2 superscript
    CHTMLLink link;

    // Measures the run's font in dc (the screen's view of the style: never the printing
    // variant, so that a printed page breaks its lines where the screen does).
    void ComputeMetrics(CDC* dc);
    int GetLineHeight(CDC* dc, int* runDescent);
    int GetOverhang() const { return overhang; }
    void ApplyDocumentStyle(const CHTMLDocument* doc);
};

// The runs of one text block, in ascending start order; a block that holds text has a
// run that starts at 0.
class CStyleRunArray
{
public:
    std::vector<CStyleRun> runs;

    int GetSize() const { return static_cast<int>(runs.size()); }
    CStyleRun& operator[](int i) { return runs[static_cast<size_t>(i)]; }
    const CStyleRun& operator[](int i) const { return runs[static_cast<size_t>(i)]; }
    CStyleRun& Last() { return runs.back(); }

    bool CopyFrom(const CStyleRunArray& other);
    int ApplyDocumentStyle(const CHTMLDocument* doc);
    // The style of the run holding the position (the greatest start not after it) and
    // that run's overhang; null before the first run.
    CHTMLFont* FindStyle(int position, int* overhang);
    // Characters from position to the start of the next run after it, or to end.
    int RunLength(int position, int end) const;
    // The run holding the position and its index (never before the first run).
    CStyleRun* FindRun(int position, int* index = nullptr);
    const CStyleRun* FindRun(int position, int* index = nullptr) const;
};
