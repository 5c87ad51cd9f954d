#include "html/HTMLFont.h"

#include "html/HTMLDocument.h"
#include "platform/draw/DC.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <utility>

int CHTMLFont::SetRelativeSize(const CHTMLDocument* doc, int relative)
{
    relativeSize = relative;
    pointSize = MulDiv(doc ? doc->GetBaseSize() : 12, relative, 12);
    return pointSize;
}

void CHTMLFont::ApplyDocumentStyle(const CHTMLDocument* doc, COLORREF colour)
{
    face = fixedPitch ? doc->GetFixedFace() : doc->GetFace();
    pointSize = MulDiv(doc->GetBaseSize(), relativeSize, 12);
    styleBits = doc->GetStyleBits();
    color = colour | kPaletteFlag;
}

void CHTMLFont::BuildLogFont(LOGFONT& out, bool printing)
{
    out = LOGFONT();
    out.lfCharSet = DEFAULT_CHARSET;
    out.lfPitchAndFamily = 0;
    if (printing) {
        // What the printer wants for the standard faces, so that it never substitutes.
        if (EqualsNoCase(face, "Arial")) {
            out.lfCharSet = ANSI_CHARSET;
            out.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        } else if (EqualsNoCase(face, "Times New Roman")) {
            out.lfCharSet = ANSI_CHARSET;
            out.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
        } else if (EqualsNoCase(face, "Courier New")) {
            out.lfCharSet = ANSI_CHARSET;
            out.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        }
    }
    // "Wingdings", "Wingdings 2", "Wingdings 3": symbol faces on the screen and on paper.
    if (StartsWithNoCase(face, "Wingdings")) {
        out.lfCharSet = SYMBOL_CHARSET;
        if (printing)
            out.lfPitchAndFamily = VARIABLE_PITCH;
    }
    out.SetFaceName(face);
    // Fonts are sized for 96 units per inch on every device; printing scales the device.
    pixelHeight = MulDiv(pointSize, 96, 72);
    out.lfHeight = -pixelHeight;
    out.lfWeight = (styleBits & StyleBit::Bold) ? FW_BOLD : FW_NORMAL;
    out.lfItalic = (styleBits & StyleBit::Italic) ? 1 : 0;
    out.lfUnderline = (styleBits & StyleBit::Underline) ? 1 : 0;
    out.lfStrikeOut = (styleBits & StyleBit::StrikeOut) ? 1 : 0;
}

CFontScope::CFontScope(CDC* dc, CHTMLFont& style, bool printing) : m_dc(dc)
{
    LOGFONT font;
    style.BuildLogFont(font, printing);
    m_font.CreateFontIndirect(font);
    m_previous = m_dc->SelectObject(&m_font);
}

CFontScope::CFontScope(CDC* dc, const LOGFONT& font) : m_dc(dc)
{
    m_font.CreateFontIndirect(font);
    m_previous = m_dc->SelectObject(&m_font);
}

CFontScope::~CFontScope()
{
    if (m_previous)
        m_dc->SelectObject(m_previous);
}

void CStyleRun::ComputeMetrics(CDC* dc)
{
    if (!dc)
        return;
    CFontScope scope(dc, style, false);
    TEXTMETRIC tm;
    if (!dc->GetTextMetrics(&tm))
        return;
    lineHeight = tm.tmHeight + tm.tmExternalLeading;
    characterHeight = tm.tmHeight;
    ascent = tm.tmAscent;
    descent = tm.tmDescent;
    overhang = tm.tmOverhang;
}

int CStyleRun::GetLineHeight(CDC* dc, int* runDescent)
{
    ComputeMetrics(dc);
    if (runDescent)
        *runDescent = descent;
    return lineHeight;
}

void CStyleRun::ApplyDocumentStyle(const CHTMLDocument* doc)
{
    style.ApplyDocumentStyle(doc, link.HasTarget() ? doc->GetLinkColor() : doc->GetTextColor());
}

bool CStyleRunArray::CopyFrom(const CStyleRunArray& other)
{
    runs.insert(runs.end(), other.runs.begin(), other.runs.end());
    return true;
}

int CStyleRunArray::ApplyDocumentStyle(const CHTMLDocument* doc)
{
    for (auto& run : runs)
        run.ApplyDocumentStyle(doc);
    return GetSize();
}

const CStyleRun* CStyleRunArray::FindRun(int position, int* index) const
{
    // The run with the greatest start not after the position.
    auto it = std::upper_bound(runs.begin(), runs.end(), position,
                               [](int pos, const CStyleRun& run) { return pos < run.start; });
    if (it == runs.begin())
        return nullptr;
    --it;
    if (index)
        *index = static_cast<int>(it - runs.begin());
    return &*it;
}

CStyleRun* CStyleRunArray::FindRun(int position, int* index)
{
    return const_cast<CStyleRun*>(std::as_const(*this).FindRun(position, index));
}

CHTMLFont* CStyleRunArray::FindStyle(int position, int* overhang)
{
    CStyleRun* run = FindRun(position);
    if (!run)
        return nullptr;
    if (overhang)
        *overhang = run->overhang;
    return &run->style;
}

int CStyleRunArray::RunLength(int position, int end) const
{
    auto it = std::upper_bound(runs.begin(), runs.end(), position,
                               [](int pos, const CStyleRun& run) { return pos < run.start; });
    if (it == runs.end())
        return end - position;
    return it->start - position;
}
