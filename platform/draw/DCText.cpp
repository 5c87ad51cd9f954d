// Text on a drawing context: output, measuring, and DrawText's layout. Everything is
// laid out in device units with the per-byte advances of the selected font, so a
// width measured is the width drawn.

#include "platform/draw/DCInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Unsigned, so that bytes above 127 reach the advance lookups as 128 to 255 and not as negative
// numbers. The text has no promised terminator; pass its size along.
const unsigned char* Bytes(std::string_view text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

// The horizontal part of a text alignment.
UINT HorizontalAlign(UINT align)
{
    // The result has to be compared as a whole and not tested bit by bit: TA_CENTER (6) contains
    // the bit of TA_RIGHT (2), and TA_LEFT is 0. The vertical values overlap in the same way.
    return align & (TA_LEFT | TA_RIGHT | TA_CENTER);
}
UINT VerticalAlign(UINT align)
{
    return align & (TA_TOP | TA_BOTTOM | TA_BASELINE);
}

} // namespace

void GlyphOffsets(const FontEntry& font, const unsigned char* bytes, int count, int width, std::vector<qreal>& out)
{
    // One entry more than there are bytes, so that out[i + 1] is the end of byte i even for the
    // last one.
    out.resize(static_cast<size_t>(count) + 1);
    qreal x = 0;
    for (int i = 0; i < count; ++i) {
        out[i] = x;
        x += font.ExactAdvance(bytes[i]);
    }
    // Stretches the exact places to the whole-unit width. Three bytes of 5.4 add up to 16.2; over
    // a width of 16 they start at 0, 5.33 and 10.67. A sum of 0, as for no bytes, would divide by
    // zero, so the factor is then 1.
    const qreal spread = x > 0 ? width / x : 1;
    for (int i = 0; i < count; ++i)
        out[i] *= spread;
    // Set directly, so the end is exactly the width and carries no floating-point error.
    out[count] = width;
}

void DrawRunAt(DCImpl& d, int x0, int baseline, const unsigned char* bytes, int count, const qreal* offsets, int width)
{
    const FontEntry& font = CurrentFont(d);
    // The cell is painted before the glyphs, which would otherwise be covered. It starts at the
    // ascent above the baseline: with baseline 50, ascent 12 and height 16 it covers rows 38 to
    // 53.
    if (d.s.bkMode == OPAQUE && width > 0) {
        BrushSpec bk;
        bk.color = ToQColor(d.s.bkColor);
        d.device->FillRect(QRect(x0, baseline - font.ascent, width, font.Height()), bk, R2_COPYPEN);
    }
    if (count <= 0)
        return;
    // Callers may pass d.offsets itself, so that array is rewritten only when no offsets came in.
    if (!offsets) {
        GlyphOffsets(font, bytes, count, width, d.offsets);
        offsets = d.offsets.data();
    }
    d.positions.resize(count);
    for (int i = 0; i < count; ++i)
        d.positions[i] = QPointF(x0 + offsets[i], baseline);
    // The run borrows the caller's bytes and the scratch positions, valid only during the call; a
    // device that keeps a run must copy them, as RecordingDevice does.
    TextRun run;
    run.font = &font;
    run.bytes = bytes;
    run.count = count;
    run.positions = d.positions.data();
    run.color = ToQColor(d.s.textColor);
    d.device->DrawText(run);
}

bool CDC::TextOut(int x, int y, std::string_view text)
{
    return ExtTextOut(x, y, 0, nullptr, text, nullptr);
}

bool CDC::ExtTextOut(int x, int y, UINT options, const CRect* rect, std::string_view text, const int* dx)
{
    DCImpl& d = *m_impl;
    if (!d.device)
        return false;
    ApplyClip(d);
    const FontEntry& font = CurrentFont(d);
    const int count = static_cast<int>(text.size());
    const unsigned char* bytes = Bytes(text);

    // Where each byte starts, from the text's left end, in device units: the advances
    // given, mapped exactly (a place is not rounded to a whole unit on its own), else
    // the face's own spread over the width measured.
    int width = 0;
    // dx holds logical advances, one for each byte. At a scale of 2, advances of 5, 7 and 6 give
    // starts of 0, 10 and 24 and a width of 36.
    if (dx) {
        // The entry after the last byte is not filled in this branch. DrawRunAt reads just the
        // first count entries, and the width is passed on its own.
        d.offsets.resize(static_cast<size_t>(count) + 1);
        // A window extent of 0 gives a scale of 0 instead of a division by zero.
        const qreal scale = d.s.windowExt.cx ? qreal(d.s.viewportExt.cx) / d.s.windowExt.cx : 0;
        int64_t logical = 0;
        for (int i = 0; i < count; ++i) {
            // A mapping that runs right to left still draws the text left to right.
            d.offsets[i] = std::abs(logical * scale);
            logical += dx[i];
        }
        // Taken between two mapped points, so the end of the text rounds as any other logical
        // position does.
        width = std::abs(ToDeviceX(d.s, static_cast<int>(x + logical)) - ToDeviceX(d.s, x));
    } else {
        width = font.Width(bytes, count);
        GlyphOffsets(font, bytes, count, width, d.offsets);
    }

    const bool updateCp = (d.s.textAlign & TA_UPDATECP) != 0;
    // With TA_UPDATECP the x and y arguments are ignored and the text starts from the current
    // position.
    const CPoint reference = updateCp ? d.s.position : CPoint(x, y);
    const QPoint p = ToDevice(d.s, reference);
    int x0 = p.x();
    // Alignment is applied after mapping, in device units, so it does not depend on the direction
    // of the axes. From 100 with a width of 31, TA_RIGHT starts at 69 and TA_CENTER at 85.
    switch (HorizontalAlign(d.s.textAlign)) {
    case TA_RIGHT:
        x0 -= width;
        break;
    case TA_CENTER:
        x0 -= width / 2;
        break;
    default:
        break;
    }
    int baseline = p.y();
    // Turns the reference height into a baseline. With y 40, ascent 12 and descent 4, top
    // alignment gives 52, bottom 36 and baseline 40.
    switch (VerticalAlign(d.s.textAlign)) {
    case TA_BASELINE:
        break;
    case TA_BOTTOM:
        baseline -= font.descent;
        break;
    default:
        baseline += font.ascent;
        break;
    }

    QRect box;
    if (rect)
        box = ToDeviceRect(d.s, rect->left, rect->top, rect->right, rect->bottom);
    // Filled before the clip is narrowed and before the text is drawn, so the glyphs land on top
    // of it.
    if ((options & ETO_OPAQUE) && rect) {
        BrushSpec bk;
        bk.color = ToQColor(d.s.bkColor);
        d.device->FillRect(box, bk, R2_COPYPEN);
    }
    const bool clipped = (options & ETO_CLIPPED) && rect;
    if (clipped) {
        const QRegion r = EffectiveClip(d) & box;
        d.device->SetClip(&r);
        // The narrowed clip went straight to the device. The dirty mark makes the ApplyClip after
        // the run put the context's own clip back.
        d.clipDirty = true;
    }
    // With ETO_OPAQUE the rectangle is the background; the text cell is not filled again.
    const int savedMode = d.s.bkMode;
    if ((options & ETO_OPAQUE) && rect)
        d.s.bkMode = TRANSPARENT;
    DrawRunAt(d, x0, baseline, bytes, count, d.offsets.data(), width);
    // bkMode is the context's lasting state and was changed for this one run, so it must be
    // restored before returning.
    d.s.bkMode = savedMode;
    if (clipped)
        ApplyClip(d);

    if (updateCp) {
        const int logicalWidth = DeviceToLogicalWidth(d.s, width);
        // Text runs left to right on the device. When the horizontal extents differ in sign, that
        // is towards smaller logical x, so the position has to move the other way.
        const bool flipped = (d.s.viewportExt.cx < 0) != (d.s.windowExt.cx < 0);
        const int sign = flipped ? -1 : 1;
        // Left-aligned text leaves the position at its end and right-aligned text at its start, so
        // the next call continues from there. Centred text does not move it.
        if (HorizontalAlign(d.s.textAlign) == TA_LEFT)
            d.s.position.x += sign * logicalWidth;
        else if (HorizontalAlign(d.s.textAlign) == TA_RIGHT)
            d.s.position.x -= sign * logicalWidth;
    }
    return true;
}

CSize CDC::GetTextExtent(std::string_view text) const
{
    DCImpl& d = *m_impl;
    if (!d.device)
        return CSize();
    const FontEntry& font = CurrentFont(d);
    // The same whole-unit width that ExtTextOut uses when it is given no dx.
    const int w = font.Width(Bytes(text), static_cast<int>(text.size()));
    return CSize(DeviceToLogicalWidth(d.s, w), DeviceToLogicalHeight(d.s, font.Height()));
}

bool CDC::GetTextExtentExPoint(std::string_view text, int maxExtent, int* fit, int* partial, CSize* size) const
{
    DCImpl& d = *m_impl;
    if (!d.device)
        return false;
    const FontEntry& font = CurrentFont(d);
    const unsigned char* bytes = Bytes(text);
    int w = 0;
    int fits = 0;
    // Once a byte does not fit, no later one counts. With advances of 6 and maxExtent 13 at 1:1,
    // partial gets 6, 12 and 18 and fit is 2.
    bool stillFits = true;
    for (size_t i = 0; i < text.size(); ++i) {
        w += font.Advance(bytes[i]);
        const int logical = DeviceToLogicalWidth(d.s, w);
        // Filled for the whole text, past the point where it stops fitting, so partial needs room
        // for text.size() entries.
        if (partial)
            partial[i] = logical;
        if (stillFits && logical <= maxExtent)
            fits = static_cast<int>(i) + 1;
        else
            stillFits = false;
    }
    if (fit)
        *fit = fits;
    // The size of the whole text, not of the part that fits.
    if (size)
        *size = CSize(DeviceToLogicalWidth(d.s, w), DeviceToLogicalHeight(d.s, font.Height()));
    return true;
}

bool CDC::GetCharWidth(UINT first, UINT last, int* widths) const
{
    DCImpl& d = *m_impl;
    // Characters are single bytes. The limit of 255 also lets the unsigned loop below end, which
    // it could not if last were the largest UINT. widths needs last - first + 1 entries.
    if (!d.device || !widths || first > last || last > 255)
        return false;
    const FontEntry& font = CurrentFont(d);
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = DeviceToLogicalWidth(d.s, font.Advance(static_cast<unsigned char>(c)));
    return true;
}

bool CDC::GetTextMetrics(TEXTMETRIC* tm) const
{
    DCImpl& d = *m_impl;
    if (!d.device || !tm)
        return false;
    const FontEntry& font = CurrentFont(d);
    const DCState& s = d.s;
    *tm = TEXTMETRIC();
    tm->tmHeight = DeviceToLogicalHeight(s, font.Height());
    tm->tmAscent = DeviceToLogicalHeight(s, font.ascent);
    tm->tmDescent = DeviceToLogicalHeight(s, font.descent);
    tm->tmInternalLeading = DeviceToLogicalHeight(s, font.internalLeading);
    tm->tmExternalLeading = DeviceToLogicalHeight(s, font.externalLeading);
    tm->tmAveCharWidth = DeviceToLogicalWidth(s, font.aveCharWidth);
    tm->tmMaxCharWidth = DeviceToLogicalWidth(s, font.maxCharWidth);
    // A weight of 0 in a descriptor means "no preference", so the normal weight is reported.
    tm->tmWeight = s.fontDesc.lfWeight ? s.fontDesc.lfWeight : FW_NORMAL;
    tm->tmOverhang = 0;
    tm->tmDigitizedAspectX = d.device->Caps().dpiX;
    tm->tmDigitizedAspectY = d.device->Caps().dpiY;
    tm->tmItalic = s.fontDesc.lfItalic ? 1 : 0;
    tm->tmUnderlined = s.fontDesc.lfUnderline ? 1 : 0;
    tm->tmStruckOut = s.fontDesc.lfStrikeOut ? 1 : 0;
    // The platform's pitch bit is set for variable-pitch faces.
    const bool fixed = (font.pitchAndFamily & 0x03) == FIXED_PITCH;
    // The pitch bit is worked out afresh, not copied: a font value of 0x31 is fixed and gives
    // 0x34, while 0x22 gives 0x25.
    tm->tmPitchAndFamily = static_cast<BYTE>((font.pitchAndFamily & 0xF0) | (fixed ? 0 : 1) | 0x04);
    tm->tmCharSet = font.charSet;
    return true;
}

std::string CDC::GetTextFace() const
{
    const LOGFONT& lf = m_impl->s.fontDesc;
    // The length is bounded because a name that fills the whole array has no terminator.
    std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    if (face.empty())
        face = FaceFamily(ResolveFace(lf));
    return face;
}

// ---- DrawText ----

namespace {

struct TextLine
{
    std::string text;
    int underline = -1; // byte to underline (the one after a '&' prefix), or -1
    // In device units. It has to be measured again whenever text changes, since alignment and
    // DT_CALCRECT rely on it.
    int width = 0;
};

// The text as shown: "&x" underlines x, "&&" is one '&', unless DT_NOPREFIX.
std::string StripPrefixes(std::string_view text, UINT format, int& underline)
{
    underline = -1;
    if (format & DT_NOPREFIX)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The byte after the '&' is copied below, whatever it is. "S&ave && E&xit" becomes "Save &
        // Exit" with underline 8: the later prefix replaces the earlier one, and "&&" sets none.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            // The index counts bytes of the output, where earlier prefixes are already gone.
            if (text[i] != '&' && !(format & DT_HIDEPREFIX))
                underline = static_cast<int>(out.size());
        } else if (text[i] == '&') {
            // A '&' at the very end has nothing to mark and is dropped.
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string ExpandTabs(std::string_view text)
{
    std::string out;
    size_t column = 0;
    for (char c : text) {
        if (c == '\t') {
            // Tab stops lie every 8 characters, counted and not measured: a tab at column 5 adds 3
            // spaces, one at column 8 adds 8. A line break starts the count again.
            const size_t spaces = 8 - column % 8;
            out.append(spaces, ' ');
            column += spaces;
        } else {
            out += c;
            column = (c == '\n' || c == '\r') ? 0 : column + 1;
        }
    }
    return out;
}

int Width(const FontEntry& f, std::string_view s)
{
    return f.Width(Bytes(s), static_cast<int>(s.size()));
}

// The longest prefix of s (at least one byte) narrower than or as wide as avail.
size_t FitBytes(const FontEntry& f, std::string_view s, int avail)
{
    // Gives 0 when not even the first byte fits; a caller that has to move forward must raise that
    // itself. With advances of 6 and 20 units to fill, it gives 3.
    int w = 0;
    size_t n = 0;
    while (n < s.size() && w + f.Advance(static_cast<unsigned char>(s[n])) <= avail)
        w += f.Advance(static_cast<unsigned char>(s[n++]));
    return n;
}

// Word-wraps one paragraph into lines no wider than avail (a word that alone is wider
// stays whole, unless breakWords, as an edit control breaks it).
void WrapParagraph(const FontEntry& f, std::string_view para, int avail, bool breakWords, int underline,
                   size_t paraStart, std::vector<TextLine>& lines)
{
    size_t pos = 0;
    // The body runs at least once, so an empty paragraph still yields one empty line and keeps its
    // height.
    do {
        std::string_view rest = para.substr(pos);
        // take is how many bytes the line shows and next how many it uses up; they differ by the
        // blanks swallowed at the break.
        size_t take = rest.size();
        size_t next = rest.size();
        if (Width(f, rest) > avail) {
            const size_t fit = FitBytes(f, rest, avail);
            // The last blank within what fits (or just after it) ends the line.
            size_t blank = std::string_view::npos;
            // Searches backwards from the byte just after what fits, since a blank there can end
            // the line too. With advances of 6 and avail 50, 8 bytes of "one two three" fit; the
            // blank at 7 ends the line as "one two", and the next starts at "three".
            for (size_t i = std::min(fit, rest.size() - 1) + 1; i-- > 0;) {
                if (rest[i] == ' ') {
                    blank = i;
                    break;
                }
            }
            // A blank counts only with a word before it. Breaking at leading blanks would give a
            // line with nothing on it.
            if (blank != std::string_view::npos && blank > 0 && rest.find_first_not_of(' ') < blank) {
                take = blank;
                next = blank;
            } else if (breakWords) {
                // At least one byte is taken even when none fits; otherwise pos would stand still
                // and the loop would never end.
                take = std::max<size_t>(1, fit);
                next = take;
            } else {
                // The word is too wide and may not be broken, so the line runs to the next blank.
                // The search starts after leading blanks, which would otherwise end it at once.
                const size_t end = rest.find(' ', rest.find_first_not_of(' '));
                take = end == std::string_view::npos ? rest.size() : end;
                next = take;
            }
            // The blanks at the break belong to neither line, so the next one starts with a word.
            while (next < rest.size() && rest[next] == ' ')
                ++next;
        }
        TextLine line;
        std::string_view shown = rest.substr(0, take);
        // Blanks are cut only where the line was broken; the last line of a paragraph keeps its
        // own.
        while (!shown.empty() && shown.back() == ' ' && take < rest.size())
            shown.remove_suffix(1);
        line.text = std::string(shown);
        line.width = Width(f, line.text);
        const size_t lineStart = paraStart + pos;
        // The index comes in relative to the whole text and is turned into one within this line. A
        // line that does not show that byte keeps -1.
        if (underline >= 0 && static_cast<size_t>(underline) >= lineStart &&
            static_cast<size_t>(underline) < lineStart + line.text.size())
            line.underline = underline - static_cast<int>(lineStart);
        lines.push_back(std::move(line));
        pos += next;
    } while (pos < para.size());
}

// Shortens a line with "..." at its end (or, for a path, in its middle) to fit avail.
void Ellipsize(const FontEntry& f, TextLine& line, int avail, bool path)
{
    if (line.width <= avail)
        return;
    const std::string dots = "...";
    const int dotsWidth = Width(f, dots);
    if (path) {
        const size_t slash = line.text.find_last_of("\\/");
        if (slash != std::string::npos) {
            // The last separator and the name after it are kept whole, and the front gives way.
            // With advances of 6 and avail 90, "C:\docs\report.txt" needs 66 for the tail and 18
            // for the dots, which leaves one byte: "C...\report.txt".
            const std::string tail = line.text.substr(slash);
            const int tailWidth = Width(f, tail);
            if (dotsWidth + tailWidth <= avail) {
                const size_t keep = FitBytes(f, line.text.substr(0, slash), avail - dotsWidth - tailWidth);
                line.text = line.text.substr(0, std::min(keep, slash)) + dots + tail;
                line.width = Width(f, line.text);
                line.underline = -1;
                return;
            }
        }
    }
    // Reached also by a path whose tail is too wide. If the dots alone fill avail, nothing else is
    // kept and the line is just "...", even if that is wider than avail.
    size_t keep = 0;
    if (avail > dotsWidth) {
        keep = FitBytes(f, line.text, avail - dotsWidth);
        // The kept bytes were added up one at a time; they are measured again as a run, the way
        // the line is, and one is dropped if that is too wide.
        if (keep > 0 && Width(f, std::string_view(line.text).substr(0, keep)) + dotsWidth > avail)
            --keep;
    }
    line.text = line.text.substr(0, keep) + dots;
    line.width = Width(f, line.text);
    // The marked byte was cut off, and an underline left there would sit under the dots.
    if (line.underline >= static_cast<int>(keep))
        line.underline = -1;
}

} // namespace

int CDC::DrawText(std::string_view text, CRect* rect, UINT format)
{
    DCImpl& d = *m_impl;
    if (!d.device || !rect)
        return 0;
    const FontEntry& font = CurrentFont(d);
    const int lineHeight = font.Height() + ((format & DT_EXTERNALLEADING) ? font.externalLeading : 0);
    const QRect box = ToDeviceRect(d.s, rect->left, rect->top, rect->right, rect->bottom);
    const bool singleLine = (format & DT_SINGLELINE) != 0;

    int underline = -1;
    std::string shown = StripPrefixes(text, format, underline);
    if (format & DT_EXPANDTABS)
        shown = ExpandTabs(shown);

    std::vector<TextLine> lines;
    // A single line is not split: line breaks in the text stay in it as ordinary bytes.
    if (singleLine) {
        TextLine line;
        line.text = shown;
        line.width = Width(font, shown);
        line.underline = underline;
        lines.push_back(std::move(line));
    } else {
        size_t start = 0;
        while (true) {
            size_t end = shown.find_first_of("\r\n", start);
            const std::string_view para =
                std::string_view(shown).substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (format & DT_WORDBREAK) {
                WrapParagraph(font, para, box.width(), (format & DT_EDITCONTROL) != 0, underline, start, lines);
            } else {
                TextLine line;
                line.text = std::string(para);
                line.width = Width(font, para);
                if (underline >= static_cast<int>(start) && underline < static_cast<int>(start + para.size()))
                    line.underline = underline - static_cast<int>(start);
                lines.push_back(std::move(line));
            }
            if (end == std::string::npos)
                break;
            // "\r\n" is one break; a '\r' or '\n' alone is one as well.
            if (shown[end] == '\r' && end + 1 < shown.size() && shown[end + 1] == '\n')
                ++end;
            start = end + 1;
            // A break at the very end opens no further line, so "a\r\nb\r\n" has two lines. Empty
            // text still has one, added before this test.
            if (start >= shown.size())
                break;
        }
    }
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) {
        for (TextLine& line : lines)
            Ellipsize(font, line, box.width(), (format & DT_PATH_ELLIPSIS) != 0);
    }

    int widest = 0;
    for (const TextLine& line : lines)
        widest = std::max(widest, line.width);
    const int textHeight = static_cast<int>(lines.size()) * lineHeight;

    // Measuring ends here, before the clip or the device is touched, so nothing is drawn.
    if (format & DT_CALCRECT) {
        // The rectangle grows (or shrinks) from its top-left corner to what the text needs.
        const bool flipX = (d.s.viewportExt.cx < 0) != (d.s.windowExt.cx < 0);
        const bool flipY = (d.s.viewportExt.cy < 0) != (d.s.windowExt.cy < 0);
        const int logicalWidth = DeviceToLogicalWidth(d.s, widest);
        const int logicalHeight = DeviceToLogicalHeight(d.s, textHeight);
        // On a flipped axis the far edge has the smaller logical value: from left 10, a width of
        // 60 gives right 70, or -50 when flipped.
        rect->right = rect->left + (flipX ? -logicalWidth : logicalWidth);
        rect->bottom = rect->top + (flipY ? -logicalHeight : logicalHeight);
        return logicalHeight;
    }

    ApplyClip(d);
    const bool clip = !(format & DT_NOCLIP);
    if (clip) {
        // Text is held to the box as well as to the context's clip. The device gets this clip
        // directly, so the dirty mark is needed for the ApplyClip after the loop to undo it.
        const QRegion r = EffectiveClip(d) & box;
        d.device->SetClip(&r);
        d.clipDirty = true;
    }
    int y = box.top();
    // Vertical placement applies to a single line only; several lines start at the top. A line of
    // 16 centred in a box of 30 starts 7 below its top.
    if (singleLine) {
        if (format & DT_VCENTER)
            y = box.top() + (box.height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = box.top() + box.height() - lineHeight;
    }
    // Kept for two uses: the first line is shown even when it does not fit, and the returned
    // height is counted from here.
    const int firstY = y;
    for (const TextLine& line : lines) {
        // An edit control shows no line that is only partly visible.
        if ((format & DT_EDITCONTROL) && clip && !singleLine && y + lineHeight > box.top() + box.height() &&
            y != firstY)
            break;
        int x = box.left();
        if (format & DT_CENTER)
            x = box.left() + (box.width() - line.width) / 2;
        else if (format & DT_RIGHT)
            x = box.left() + box.width() - line.width;
        // Worked out here because the underline below needs the same places; DrawRunAt leaves
        // d.offsets alone when it is given offsets.
        GlyphOffsets(font, Bytes(line.text), static_cast<int>(line.text.size()), line.width, d.offsets);
        DrawRunAt(d, x, y + font.ascent, Bytes(line.text), static_cast<int>(line.text.size()), d.offsets.data(),
                  line.width);
        if (line.underline >= 0 && !(format & DT_HIDEPREFIX)) {
            // Under the letter where it is drawn.
            const size_t under = static_cast<size_t>(line.underline);
            const int ux = x + static_cast<int>(std::lround(d.offsets[under]));
            // Both ends are rounded and then subtracted, so the bar meets its neighbours' edges:
            // 5.33 to 10.67 becomes 5 to 11, a width of 6. For the last byte the end is the extra
            // entry, the run's width.
            const int uw =
                static_cast<int>(std::lround(d.offsets[under + 1])) - static_cast<int>(std::lround(d.offsets[under]));
            BrushSpec ink;
            ink.color = ToQColor(d.s.textColor);
            // The bar lies one unit below the baseline, and its thickness grows with the font: 2
            // at a height of 40, and 1 for anything under 32.
            d.device->FillRect(QRect(ux, y + font.ascent + 1, uw, std::max(1, font.Height() / 16)), ink, R2_COPYPEN);
        }
        y += lineHeight;
    }
    if (clip)
        ApplyClip(d);
    // A centred or bottom-aligned line reports the distance from the box's top to the text's
    // bottom: an offset of 7 and a line of 16 give 23. Otherwise it is the height of all lines,
    // including those an edit control left out.
    const int height = singleLine && (format & (DT_VCENTER | DT_BOTTOM)) ? firstY - box.top() + lineHeight : textHeight;
    return DeviceToLogicalHeight(d.s, height);
}
