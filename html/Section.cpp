// Layout, painting and hit tests of the text-flow block (building is SectionBuild.cpp).

#include "html/Section.h"

#include "html/DrawHelpers.h"
#include "html/FloatMargins.h"
#include "html/FormControls.h"
#include "html/HTMLDocument.h"
#include "html/ListItems.h"
#include "html/PageHost.h"
#include "platform/draw/DC.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fmt/format.h>

namespace {

// Breaks a block's text into lines that fit between the floats beside it, then paints those lines
// and maps points to characters and links. Each image or form control stands in the text as one
// placeholder character, so one character position serves to look up style runs, images and
// controls alike. Layout comes first: for each line FitChars finds how much fits, Layout moves the
// break to a word boundary, and AddLine stores the line in m_lines. Painting then writes the drawn
// place into each line it paints, and the hit tests and the link focus code read it from there.
// They measure with the same run metrics as the layout, so that a point falls on the character
// drawn there.
bool IsPlaceholder(char c)
{
    return c == CSection::kControlChar || c == CSection::kImageChar;
}

// Text-colour and alignment of a context put back when a paint step ends.
class TextStateScope
{
public:
    // The state is read at construction, so a scope has to be declared before the first change it
    // should undo, and the context must outlive it.
    explicit TextStateScope(CDC* dc)
        : m_dc(dc), m_color(dc->GetTextColor()), m_align(dc->GetTextAlign()), m_mode(dc->GetBkMode())
    {}
    ~TextStateScope()
    {
        m_dc->SetTextColor(m_color);
        m_dc->SetTextAlign(m_align);
        m_dc->SetBkMode(m_mode);
    }
    TextStateScope(const TextStateScope&) = delete;
    TextStateScope& operator=(const TextStateScope&) = delete;

private:
    CDC* m_dc;
    COLORREF m_color;
    UINT m_align;
    int m_mode;
};

// Holds the numerals 1 to 20 at index n - 1. MarkerText limits n to that range before it indexes.
constexpr const char* kRomanUpper[] = {"I",  "II",  "III",  "IV",  "V",  "VI",  "VII",  "VIII",  "IX",  "X",
                                       "XI", "XII", "XIII", "XIV", "XV", "XVI", "XVII", "XVIII", "XIX", "XX"};

} // namespace

// ---- Lookups ----

CFormControl* CSection::FindControlAt(int position) const
{
    return FindFormControlAt(m_controls, position);
}

// A negative lookup result becomes 0, so a position without a usable control cannot shrink a
// line's width sum.
int CSection::ControlWidth(int position) const
{
    return std::max(0, GetFormControlWidthAt(m_controls, position));
}

// Unlike the width, a negative height is passed on as it is. AddLine takes it as a sign to reserve
// no room.
int CSection::ControlHeight(int position, int* onBaseline) const
{
    return GetFormControlHeightAt(m_controls, position, onBaseline);
}

// The end of the text stretch that starts at position: the next run start, image or
// control, and at most end.
static int StretchEnd(const std::string& text, const CStyleRunArray& runs, int position, int end)
{
    // Limiting the stretch to one style run lets the caller measure or draw it with a single font.
    // Callers handle a placeholder at position first; otherwise the stretch would be empty and
    // their loops would not advance.
    end = std::min(end, position + runs.RunLength(position, end));
    for (int i = position; i < end; ++i) {
        if (IsPlaceholder(text[static_cast<size_t>(i)]))
            return i;
    }
    return end;
}

// Line heights, descents and overhangs depend on the context's fonts, so Layout and GetWidthRange
// call this before they measure anything.
void CSection::UpdateRunMetrics(CDC* dc)
{
    for (auto& run : m_runs.runs)
        run.ComputeMetrics(dc);
}

// ---- Measuring ----

int CSection::MeasureRun(CDC* dc, int first, int count, bool dropTrailingBlanks)
{
    // Blanks at the end of a line should not shift centred or right-aligned text. At least one
    // character is kept, so "ab  " is measured as "ab" and a line of three blanks as one blank.
    if (dropTrailingBlanks) {
        while (count > 1 && m_text[static_cast<size_t>(first + count - 1)] == ' ')
            --count;
    }
    const bool printing = m_document && m_document->IsPrinting();
    // A count that reaches past the text is cut at the text's end.
    const int end = std::min(first + count, static_cast<int>(m_text.size()));
    int width = 0;
    int pos = first;
    while (pos < end) {
        const char c = m_text[static_cast<size_t>(pos)];
        if (c == kImageChar) {
            // A floating image stands beside the line, so it adds nothing to the line's own width.
            if (const CInlineImage* image = m_images.FindImage(pos); image && !image->IsFloating())
                width += image->GetBoxWidth();
            ++pos;
            continue;
        }
        if (c == kControlChar) {
            width += ControlWidth(pos);
            ++pos;
            continue;
        }
        const int stop = StretchEnd(m_text, m_runs, pos, end);
        CStyleRun* run = m_runs.FindRun(pos);
        CFontScope font(dc, run->style, printing);
        // The overhang is taken off each stretch, because the next one starts that much earlier.
        // Extents of 40 and 25 with overhangs of 2 and 0 add up to 63.
        width += dc->GetTextExtent(
                       std::string_view(m_text).substr(static_cast<size_t>(pos), static_cast<size_t>(stop - pos)))
                     .cx -
                 run->overhang;
        pos = stop;
    }
    return width;
}

// Returns how many of the n bytes from position fit into avail, which may end in the middle of a
// word. The caller must have selected the run's font already.
int CSection::FitInRun(CDC* dc, int avail, int n, int position, int overhang)
{
    if (n <= 0 || avail < 0)
        return 0;
    // The context reports how many leading bytes fit in one pass over the advances; a
    // window that grows keeps a line's cost proportional to the line, not the paragraph.
    const std::string_view text = std::string_view(m_text).substr(static_cast<size_t>(position));
    // The window grows fourfold: for n = 1000 the first try covers 256 bytes, and the second all
    // 1000 if the first window fitted whole.
    int window = std::min(n, 256);
    for (;;) {
        int fit = 0;
        // Callers subtract the overhang from the measured width, so the limit is raised by the
        // same amount here.
        dc->GetTextExtentExPoint(text.substr(0, static_cast<size_t>(window)), avail + overhang, &fit, nullptr, nullptr);
        // A fit below the window means that the width ran out inside it, so a larger window would
        // give the same answer.
        if (fit < window || window == n)
            return fit;
        window = std::min(n, window * 4);
    }
}

// Returns how many characters from start fit into avail, without regard to word boundaries; 0
// means that not even the first item fits. It also places the floats that lead the line and queues
// those met later, so calling it has effects beyond the result.
int CSection::FitChars(CDC* dc, int avail, int start, int remaining, int y, CFloatMargins* margins, int* floatHeight,
                       std::vector<CInlineImage*>& pendingFloats)
{
    const bool printing = m_document && m_document->IsPrinting();
    int used = 0;
    int count = 0;
    // Stays true until text, an inline image or a control is met. Up to then a float can still
    // stand beside this line.
    bool onlyFloats = true;
    *floatHeight = 0;
    int pos = start;
    while (count < remaining) {
        const char c = m_text[static_cast<size_t>(pos)];
        int step = 1;
        bool isText = false;
        int segment = 1;
        if (c == kImageChar) {
            CInlineImage* image = m_images.FindImage(pos);
            if (image && image->IsFloating()) {
                if (onlyFloats) {
                    // Layout worked out avail before this float was placed, so the float's width
                    // has to be charged to used as well.
                    margins->PlaceImage(y, image);
                    used += image->GetBoxWidth() + image->GetHorizontalSpace();
                    *floatHeight = std::max(*floatHeight, image->GetBoxHeight());
                } else {
                    // Part of the line is already taken up, so the float waits for AddLine, which
                    // places it below the line.
                    pendingFloats.push_back(image);
                }
            } else if (image) {
                used += image->GetBoxWidth();
                onlyFloats = false;
            }
            // Leaving before count is raised keeps the item that overflowed out of the count.
            if (used > avail)
                break;
        } else if (c == kControlChar) {
            used += ControlWidth(pos);
            onlyFloats = false;
            if (used > avail)
                break;
        } else {
            isText = true;
            segment = StretchEnd(m_text, m_runs, pos, start + remaining) - pos;
            CStyleRun* run = m_runs.FindRun(pos);
            CFontScope font(dc, run->style, printing);
            // The width left shrinks with each item. Once used passes avail it is negative, and
            // FitInRun answers 0.
            step = FitInRun(dc, avail - used, segment, pos, run->overhang);
            // The width is needed just when the whole stretch fitted and more follows; in the
            // other cases the loop ends below.
            if (count + step < remaining && step == segment)
                used += dc->GetTextExtent(
                              std::string_view(m_text).substr(static_cast<size_t>(pos), static_cast<size_t>(step)))
                            .cx -
                        run->overhang;
        }
        if (count + step >= remaining) {
            count = remaining;
            break;
        }
        count += step;
        if (isText) {
            // A stretch that fitted in part has used up the line.
            if (step < segment)
                break;
            onlyFloats = false;
        }
        pos += step;
    }
    return count;
}

// Gives the height to skip so that a block starting at y clears the floats on the side in
// m_clearSide: 1 is left, 2 is right, and another non-zero value takes the larger of both.
int CSection::ClearSpace(int y, CFloatMargins* margins) const
{
    if (m_clearSide == 0)
        return 0;
    int left = 0;
    int right = 0;
    margins->GetFloatBottoms(&left, &right);
    // A float that ended above y gives a negative distance, which becomes 0. With a left bottom of
    // 120 and y = 100 the gap is 19.
    left = std::max(0, left - y - 1);
    right = std::max(0, right - y - 1);
    if (m_clearSide == 1)
        return left;
    if (m_clearSide == 2)
        return right;
    return std::max(left, right);
}

// Stores the next count characters as a line and moves cursor, y and m_height past it. Returns the
// right edge of the line's content, which Layout uses to widen the page. Call it after FitChars,
// whose floatHeight and pending floats it finishes off.
int CSection::AddLine(int count, CDC* dc, int* y, int floatHeight, int* cursor, CTextLine line, CFloatMargins* margins,
                      std::vector<CInlineImage*>& pendingFloats)
{
    line.start = *cursor;
    line.count = count;
    const int end = line.start + count;

    // The text height and descents of the runs the line touches.
    bool onlyPlaceholders = true;
    // One ordinary character is enough to give the line a text height. A line of placeholders
    // alone gets 0 below, so an image on its own is not padded by the height of a font.
    for (int i = line.start; i < end && onlyPlaceholders; ++i)
        onlyPlaceholders = IsPlaceholder(m_text[static_cast<size_t>(i)]);
    int textHeight = 0;
    int descent = 0;
    int lastDescent = 0;
    int index = 0;
    // Finds the run holding the line's first character. The walk goes on from there to the runs
    // that start before the line's end.
    m_runs.FindRun(line.start, &index);
    for (; index < m_runs.GetSize() && (m_runs[index].start < end || m_runs[index].start <= line.start); ++index) {
        const CStyleRun& run = m_runs[index];
        textHeight = std::max(textHeight, run.lineHeight);
        descent = std::max(descent, run.descent);
        // Keeps the descent of the last run on the line, which places images and controls that
        // stand on the baseline.
        lastDescent = run.descent;
    }
    if (onlyPlaceholders)
        textHeight = 0;

    // Room for tall inline images and controls.
    for (int i = line.start; i < end; ++i) {
        const char c = m_text[static_cast<size_t>(i)];
        if (c == kImageChar) {
            const CInlineImage* image = m_images.FindImage(i);
            if (!image || image->IsFloating())
                continue;
            // Negative when the image is shorter than the text; the max calls then leave the space
            // as it was.
            const int h = image->GetBoxHeight() - textHeight;
            switch (image->GetAlignment()) {
            case CInlineImage::AlignTop:
                line.spaceBelow = std::max(line.spaceBelow, h);
                break;
            case CInlineImage::AlignMiddle: {
                // An odd remainder goes above: a box of 41 beside text of 20 leaves 21, which is
                // split into 10 below and 11 above.
                const int half = h / 2;
                line.spaceBelow = std::max(line.spaceBelow, half);
                line.spaceAbove = std::max(line.spaceAbove, h - half);
                break;
            }
            default:
                // The image stands on the baseline, so just the part of the text above it counts.
                // A box of 50 with text height 20 and descent 4 needs 50 - 16 = 34 above.
                line.spaceAbove = std::max(line.spaceAbove, image->GetBoxHeight() - (textHeight - lastDescent));
                break;
            }
        } else if (c == kControlChar) {
            int onBaseline = 0;
            const int h = ControlHeight(i, &onBaseline);
            if (h < 0)
                continue;
            // A control on the baseline cannot use the room of the descent, so it needs that much
            // more space above than one standing on the text's bottom.
            if (onBaseline)
                line.spaceAbove = std::max(line.spaceAbove, h - (textHeight - lastDescent));
            else
                line.spaceAbove = std::max(line.spaceAbove, h - textHeight);
        }
    }

    // Where the line starts across, by the block's alignment.
    const int left = margins->LeftEdgeAt(*y);
    // The edges are read after FitChars has placed the floats leading the line, so the text starts
    // beside them.
    const int right = margins->RightEdgeAt(*y);
    const int w = MeasureRun(dc, line.start, count, true);
    if (m_alignment == 1)
        line.x = left;
    else if (m_alignment == 2)
        line.x = std::max(left, (left + right - w) / 2);
    else
        line.x = std::max(left, right - w); // a line wider than the flow starts at its left

    line.textHeight = textHeight;
    line.descent = descent;
    const int lineHeight = line.Height();
    *cursor += count;
    // The block grows by the line's own height. Floats beside the line count in extent instead, so
    // the next line can still run alongside them.
    m_height += lineHeight;
    *y += lineHeight;
    line.extent = std::max(lineHeight, floatHeight);
    // Floats met after text on the line start below it.
    for (CInlineImage* image : pendingFloats) {
        // y has already moved past this line, so the float begins at the next line's top.
        margins->PlaceImage(*y, image);
        line.extent = std::max(line.extent, lineHeight + image->GetBoxHeight());
    }
    // Layout passes the same list for each line; a float left in it would be placed again.
    pendingFloats.clear();
    m_lines.push_back(line);
    return line.x + w;
}

// Rebuilds m_lines with the block's top at top and returns the block's height. The margins carry
// floats from block to block, so blocks must be laid out in document order. charIndex is read as
// the block's first character and moved on by its text size, which gives document-wide positions.
int CSection::Layout(CDC* dc, int top, CFloatMargins* margins, int* right, int* charIndex)
{
    m_top = top;
    m_firstChar = *charIndex;
    m_height = 0;
    m_lines.clear();
    // The indent level has to be set before the edges are read, as they are used for this block's
    // lines.
    margins->SetIndentLevel(top, m_level);
    // A block without text still takes up the height needed to clear floats. It leaves charIndex
    // alone, as it owns no characters.
    if (m_text.empty()) {
        m_height = m_extent = ClearSpace(top, margins);
        *right = 0;
        return m_height;
    }
    UpdateRunMetrics(dc);
    m_leftX = margins->LeftEdgeAt(top);
    *right = margins->width;
    const int avail0 = margins->RightEdgeAt(top) - margins->LeftEdgeAt(top);
    for (auto& image : m_images.images) {
        // Images are laid out before the line loop, because FitChars and AddLine rely on their box
        // sizes.
        image->Layout(m_document, dc, m_runs.FindRun(image->GetPosition()), avail0);
        *right = std::max(*right, image->GetBoxWidth() + m_indent);
    }
    for (CFormControl* control : m_controls) {
        if (control->HasWindow())
            *right = std::max(*right, control->GetWindow()->GetWindowRect().Width() + m_indent);
    }

    const int size = static_cast<int>(m_text.size());
    // A line may end at a blank or at a placeholder.
    auto isBreak = [&](int i) {
        const char c = m_text[static_cast<size_t>(i)];
        return c == ' ' || IsPlaceholder(c);
    };
    std::vector<CInlineImage*> pending;
    int cursor = 0;
    int y = top;
    bool firstLine = true;
    // pos is at least 1 in each pass, so the loop ends even where the flow has no width left.
    while (cursor < size) {
        if (firstLine) {
            firstLine = false;
            // The space for clearing floats is stored as a line record of its own, so code that
            // adds up line heights later gets the right tops for the text lines after it.
            if (const int clear = ClearSpace(top, margins); clear > 0) {
                CTextLine gap;
                gap.start = cursor;
                gap.textHeight = clear;
                gap.extent = clear;
                m_lines.push_back(gap);
                m_height += clear;
                y += clear;
            }
        }
        // The width is read anew for each line, since floats narrow just the lines beside them.
        // Preformatted text uses a fixed width instead of the flow's.
        const int avail = IsPreformatted() ? kPreformattedWidth : margins->RightEdgeAt(y) - margins->LeftEdgeAt(y);
        const int remaining = size - cursor;
        int floatHeight = 0;
        const int fit = FitChars(dc, avail, cursor, remaining, y, margins, &floatHeight, pending);
        int pos = std::max(fit, 1);
        if (pos >= remaining) {
            pos = remaining;
        } else if (m_text[static_cast<size_t>(cursor + pos - 1)] == ' ') {
            // The blanks after the break stay on this line, so the next one does not begin with a
            // blank.
            while (cursor + pos < size && m_text[static_cast<size_t>(cursor + pos)] == ' ')
                ++pos;
        } else if (IsPlaceholder(m_text[static_cast<size_t>(cursor + pos)])) {
            // The line ends before the image or control that did not fit.
        } else {
            // Steps back to the last place to break. In "the quick fox" with a fit of 7 the cut
            // falls inside "quick"; b goes from 6 to the blank at 3, and the line becomes the 4
            // characters "the ".
            int b = pos - 1;
            while (b > 0 && !isBreak(cursor + b))
                --b;
            if (b > 0) {
                pos = b + 1;
            } else {
                // A word wider than the flow stands whole on its own line.
                int j = pos;
                while (j < remaining && !isBreak(cursor + j))
                    ++j;
                // Blanks after the long word go with it: "abcdefgh ij" with a fit of 5 finds the
                // word's end at 8 and takes 9 characters.
                while (j < remaining && m_text[static_cast<size_t>(cursor + j)] == ' ')
                    ++j;
                pos = std::max(j, 1);
            }
        }
        // A word wider than the flow widens the page, so that the view can scroll to it.
        *right = std::max(*right, AddLine(pos, dc, &y, floatHeight, &cursor, CTextLine(), margins, pending));
    }
    *charIndex = m_firstChar + size;
    // An indented block grows until it covers the floats of its indent.
    if (m_level > 0)
        m_height = std::max(m_height, margins->GetIndentFloatBottom() - top);
    // Floats may reach below the last line. The extent includes them for the clip test in Paint,
    // while the returned height does not.
    m_extent = std::max(margins->FloatBottom() - top, m_height);
    return m_height;
}

// Gives the narrowest width that keeps words and images whole, and the width with all the text on
// one line. An empty block gives 0 for both.
void CSection::GetWidthRange(CDC* dc, int* minWidth, int* maxWidth)
{
    *minWidth = 0;
    *maxWidth = 0;
    if (m_text.empty())
        return;
    UpdateRunMetrics(dc);
    int floatSum = 0;
    int minimum = 0;
    for (auto& image : m_images.images) {
        // No flow width is known at this stage, so 0 is passed as the available width.
        image->Layout(m_document, dc, m_runs.FindRun(image->GetPosition()), 0);
        // Floats stand next to the text and add to both widths. An inline image can have a line to
        // itself, so just the widest counts for the minimum.
        if (image->IsFloating())
            floatSum += image->GetBoxWidth() + image->GetHorizontalSpace();
        else
            minimum = std::max(minimum, image->GetBoxWidth());
    }
    const int size = static_cast<int>(m_text.size());
    *maxWidth = floatSum + MeasureRun(dc, 0, size, false) + m_indent;

    // The widest word: words end at blanks and images; controls belong to their word.
    const bool printing = m_document && m_document->IsPrinting();
    int widest = 0;
    // The word's width is kept across style runs, so a word that changes its font halfway is still
    // measured as one word.
    int word = 0;
    std::vector<int> advances;
    int pos = 0;
    while (pos < size) {
        const char c = m_text[static_cast<size_t>(pos)];
        if (c == kImageChar || c == ' ') {
            widest = std::max(widest, word);
            word = 0;
            ++pos;
            continue;
        }
        if (c == kControlChar) {
            word += ControlWidth(pos);
            ++pos;
            continue;
        }
        const int stop = StretchEnd(m_text, m_runs, pos, size);
        CStyleRun* run = m_runs.FindRun(pos);
        CFontScope font(dc, run->style, printing);
        const std::string_view stretch =
            std::string_view(m_text).substr(static_cast<size_t>(pos), static_cast<size_t>(stop - pos));
        advances.resize(stretch.size());
        // Without a width limit the call fills in the cumulative advance of each byte. Advances of
        // 7, 12 and 20 stand for widths of 7, 5 and 8.
        dc->GetTextExtentExPoint(stretch, INT_MAX, nullptr, advances.data(), nullptr);
        int previous = 0;
        for (size_t i = 0; i < stretch.size(); ++i) {
            if (stretch[i] == ' ') {
                widest = std::max(widest, word);
                word = 0;
            } else {
                word += advances[i] - previous;
            }
            // Moved on for blanks too, so that a blank's width is not charged to the word after
            // it.
            previous = advances[i];
        }
        pos = stop;
    }
    // The last word may have no blank after it to close it.
    widest = std::max(widest, word);
    *minWidth = std::max(minimum, widest) + floatSum + m_indent;
}

// ---- Painting ----

std::string CSection::MarkerText() const
{
    // An item number of 3 gives "C.", "c.", "III." or "iii." by the numbering kind, and "3." for
    // other kinds.
    const int n = m_itemNumber;
    // Letters and numerals start at 1; an item numbered 0 or below shows its number.
    switch (m_numbering) {
    case 'A':
        // Letters stop at the 26th: a larger number shows the same letter as 26.
        if (n >= 1)
            return std::string(1, static_cast<char>('A' + std::min(n - 1, 25))) + ".";
        break;
    case 'a':
        if (n >= 1)
            return std::string(1, static_cast<char>('a' + std::min(n - 1, 25))) + ".";
        break;
    case 'I':
        // Numerals stop at the table's last entry, so numbers above 20 show "XX.".
        if (n >= 1)
            return std::string(kRomanUpper[std::min(n, 20) - 1]) + ".";
        break;
    case 'i':
        if (n >= 1)
            return MakeLower(kRomanUpper[std::min(n, 20) - 1]) + ".";
        break;
    default:
        break;
    }
    return fmt::format("{}.", n);
}

// Draws the number or bullet to the left of markerX, the left edge of the block's text. textBottom
// is a document position, so the scroll offset is taken off before drawing.
void CSection::PaintListMarker(CDC* dc, const CTextLine& line, int markerX, int textBottom)
{
    const int scroll = m_document->GetScrollTop();
    if (m_listKind == Numbered) {
        CFontScope font(dc, m_baseStyle, m_document->IsPrinting());
        TextStateScope state(dc);
        dc->SetTextColor(m_baseStyle.color);
        dc->SetBkMode(TRANSPARENT);
        // Right alignment makes numbers of different length end at the same place, 5 units before
        // the text. The baseline is shared with the line's text.
        dc->SetTextAlign(TA_RIGHT | TA_BASELINE);
        dc->TextOut(markerX - 5, textBottom - line.descent - scroll, MarkerText());
    } else if (m_listKind == Bulleted && !m_plain) {
        const int middle = textBottom - line.textHeight / 2 - scroll;
        CBrush brush(m_baseStyle.color);
        CPen pen(PS_INSIDEFRAME, 1, m_baseStyle.color);
        CBrush* oldBrush = dc->SelectObject(&brush);
        CPen* oldPen = dc->SelectObject(&pen);
        // The bullet fills a 5 by 5 box centred on the middle of the text height.
        dc->Ellipse(markerX - 10, middle - 2, markerX - 5, middle + 3);
        // The old pen and brush go back before the local ones are destroyed, as a drawing object
        // must not be deleted while it is selected.
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }
}

// Draws one line whose top is at y in the document, going through it item by item with x0 as the
// running left edge. It also moves the windows of form controls to their place in the line.
void CSection::PaintLine(CDC* dc, CTextLine& line, int x, int y, CFloatMargins* margins, bool* first)
{
    const int scroll = m_document->GetScrollTop();
    const bool printing = m_document->IsPrinting();
    CPageHost* host = m_document->GetHost();
    const int lineTop = y;
    y += line.spaceAbove + line.textHeight; // the text's bottom
    // The flag belongs to the caller, so the marker is drawn once per paint of the block.
    if (*first) {
        *first = false;
        PaintListMarker(dc, line, x + m_leftX, y);
    }
    int x0 = x + line.x;
    // Kept for later hit tests and focus updates. paintX includes the block's offset x, and
    // paintTop is a document position without the scroll.
    line.paintX = x0;
    line.paintTop = y - line.textHeight;
    const int end = line.start + line.count;
    bool drewSomething = false;
    int pos = line.start;
    TextStateScope state(dc);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextAlign(TA_LEFT | TA_BASELINE);
    // DrawFocusRect inverts the pixels under it, so a white frame is drawn first to make the
    // dotted line visible on a background of another colour. The host is told where the frame is.
    // Callers check host before they use this.
    auto focusFrame = [&](CRect rect) {
        rect.InflateRect(1, 1);
        CBrush white(RGB(255, 255, 255));
        dc->FrameRect(rect, &white);
        dc->DrawFocusRect(rect);
        host->SetFocusRect(rect);
    };
    while (pos < end) {
        const char c = m_text[static_cast<size_t>(pos)];
        CStyleRun* run = m_runs.FindRun(pos);
        if (c == kImageChar) {
            if (CInlineImage* image = m_images.FindImage(pos)) {
                CFontScope font(dc, run->style, printing);
                if (image->IsFloating()) {
                    // A float that opens the line hangs from the line's top; one that follows
                    // other content starts at the text's bottom.
                    const int top = drewSomething ? y : lineTop;
                    // A float's place across comes from the layout, so x0 is neither used nor
                    // moved.
                    image->Paint(dc, margins->leftBound + image->GetFloatX(), top, y - line.descent, *run);
                } else {
                    image->Paint(dc, x0, y - line.textHeight, y - line.descent, *run);
                    x0 += image->GetBoxWidth();
                }
                if (host && run->link.HasTarget() && host->IsLinkFocused(run->link))
                    focusFrame(CRect(image->GetDrawnX(), image->GetDrawnY() - scroll,
                                     image->GetDrawnX() + image->GetBoxWidth(),
                                     image->GetDrawnY() - scroll + image->GetBoxHeight()));
            }
            drewSomething = true;
            ++pos;
            continue;
        }
        if (c == kControlChar) {
            CFormControl* control = FindControlAt(pos);
            if (control && control->HasWindow()) {
                CPageChildWindow* window = control->GetWindow();
                const CRect rect = window->GetWindowRect();
                control->SetPlaced(true);
                // The control's bottom rests on the text's bottom: y = 200, a height of 22 and a
                // scroll of 50 give 128. With a descent of 4, a control on the baseline moves up
                // to 124.
                int top = y - rect.Height() - scroll;
                if (control->IsOnBaseline())
                    top -= line.descent;
                // For print the control is drawn into the context, and its window on the screen
                // stays where it is.
                if (printing) {
                    control->Print(dc, x0, top);
                } else {
                    window->MoveTo(x0, top);
                    // The window is moved before it is shown, so it does not appear at its former
                    // place.
                    if (host && host->IsVisible())
                        window->Show(true);
                }
                x0 += rect.Width();
            }
            drewSomething = true;
            ++pos;
            continue;
        }
        const int stop = StretchEnd(m_text, m_runs, pos, end);
        const std::string_view segment =
            std::string_view(m_text).substr(static_cast<size_t>(pos), static_cast<size_t>(stop - pos));
        CFontScope font(dc, run->style, printing);
        dc->SetTextColor(run->style.color);
        const int width = dc->GetTextExtent(segment).cx;
        const int o = run->overhang;
        int baseline = y - line.descent - scroll;
        if (IsPreformatted()) {
            // Preformatted lines are laid out far wider than the flow, so the text is clipped to
            // the block's width.
            const CRect clip(x, line.paintTop - scroll, x + margins->width, y - scroll);
            dc->ExtTextOut(x0 - o / 2, baseline, ETO_CLIPPED, &clip, segment);
        } else {
            // Position 2 raises the text and 1 lowers it: a line height of 18 moves it up by 6, a
            // descent of 4 moves it down by 3.
            if (run->verticalPosition == 2)
                baseline -= run->lineHeight / 3;
            else if (run->verticalPosition == 1)
                baseline += run->descent / 2 + 1;
            dc->TextOut(x0 - o / 2, baseline, segment);
        }
        if (host && run->link.HasTarget() && host->IsLinkFocused(run->link)) {
            const int top = baseline - run->ascent;
            focusFrame(CRect(x0, top, x0 + width, top + run->characterHeight));
        }
        // Moves on by the same amount as MeasureRun counts, so that drawn text and measured
        // positions agree.
        x0 += width - o;
        drewSomething = true;
        pos = stop;
    }
}

// Paints the lines that meet the clip, with the block's top at document position y. Each way out
// returns y + m_height, so the caller can place the next block whether or not this one was drawn.
int CSection::Paint(CDC* dc, const CRect& clip, CFloatMargins* margins, int x, int y)
{
    if (!m_document)
        return y + m_height;
    const int scroll = m_document->GetScrollTop();
    // The extent is tested instead of the height, because a float may still be in view when the
    // block's lines are not.
    if (y - scroll + m_extent < clip.top || y - scroll >= clip.bottom)
        return y + m_height;
    const bool printing = m_document->IsPrinting();
    // Cleared below even when the first line is skipped; otherwise the marker would appear beside
    // a later line.
    bool first = true;
    int lineY = y;
    for (CTextLine& line : m_lines) {
        if (printing) {
            // A line that would cross the printed page's end starts the next page; one
            // taller than the page is printed where it stands.
            if (lineY + line.extent > m_document->GetPageEnd() && line.extent < clip.Height()) {
                // The break is set at this line's top, and the remaining lines are left for the
                // next page.
                m_document->BreakPageAt(lineY);
                break;
            }
        }
        // Lines outside the clip are skipped, unless they carry a control whose window
        // must follow the page.
        const int height = line.Height();
        const bool visible = lineY - scroll + line.extent >= clip.top && lineY - scroll < clip.bottom;
        if (visible || std::memchr(m_text.data() + line.start, kControlChar, static_cast<size_t>(line.count)))
            PaintLine(dc, line, x, lineY, margins, &first);
        else
            first = false;
        // Steps by the line's height, as the layout did, since a float beside a line does not push
        // the next one down.
        lineY += height;
    }
    return y + m_height;
}

// ---- Hit tests ----

int CSection::CharsFittingIn(CDC* dc, const CTextLine& line, int width)
{
    const bool printing = m_document && m_document->IsPrinting();
    // Counts the items that lie wholly within width, so the result is the index in the line of the
    // item under that point. A result equal to the line's count means that the point is past its
    // end.
    int used = 0;
    int count = 0;
    int pos = line.start;
    const int end = line.start + line.count;
    while (pos < end) {
        const char c = m_text[static_cast<size_t>(pos)];
        if (c == kImageChar || c == kControlChar) {
            int w = 0;
            if (c == kImageChar) {
                // A floating image has no width here, just as in MeasureRun; otherwise the points
                // after it would be off.
                if (const CInlineImage* image = m_images.FindImage(pos); image && !image->IsFloating())
                    w = image->GetBoxWidth();
            } else {
                w = ControlWidth(pos);
            }
            if (used + w > width)
                return count;
            used += w;
            ++count;
            ++pos;
            continue;
        }
        const int stop = StretchEnd(m_text, m_runs, pos, end);
        CStyleRun* run = m_runs.FindRun(pos);
        CFontScope font(dc, run->style, printing);
        const int step = FitInRun(dc, width - used, stop - pos, pos, run->overhang);
        count += step;
        // The width ran out inside this stretch, so the character at this index is the one hit.
        if (step < stop - pos)
            return count;
        used +=
            dc->GetTextExtent(std::string_view(m_text).substr(static_cast<size_t>(pos), static_cast<size_t>(step))).cx -
            run->overhang;
        pos = stop;
    }
    return count;
}

// Finds the link or image input at a point, with y counted from the block's top. Images are tried
// before text, as floats may lie outside the lines. For text it relies on paintX, so the block
// must have been painted.
bool CSection::HitTestLink(CDC* dc, int x, int y, CHTMLLink& link, CFormControl** imageControl)
{
    if (!m_document)
        return false;
    int dx = 0;
    int dy = 0;
    int position = 0;
    bool serverMap = false;
    bool clientMap = false;
    CFormControl* input = nullptr;
    if (m_images.HitTest(m_document, x, m_top + y, &dx, &dy, &position, &serverMap, &clientMap, &input)) {
        // An image input returns true with link unchanged, so the caller has to look at
        // imageControl.
        if (input) {
            if (imageControl)
                *imageControl = input;
            if (auto* image = dynamic_cast<CImageFormControl*>(input))
                image->SetClick(dx, dy);
            return true;
        }
        // The areas of a client map decide by themselves: a miss does not fall back to a link
        // around the image.
        if (clientMap) {
            const CInlineImage* image = m_images.FindImage(position);
            if (const CHTMLImageMap* map = m_document->FindImageMap(image->GetMapName()))
                return map->HitTest(dx, dy, link);
            return false;
        }
        const CStyleRun* run = m_runs.FindRun(position);
        if (!run || !run->link.HasTarget())
            return false;
        link = run->link;
        // The click position within the image is added to the target, so "pic" clicked at 12, 7
        // becomes "pic?12,7".
        if (serverMap)
            link.target = fmt::format("{}?{},{}", run->link.target, dx, dy);
        return true;
    }
    int lineTop = 0;
    for (const CTextLine& line : m_lines) {
        const int height = line.Height();
        if (y >= lineTop && y < lineTop + height) {
            if (x < line.paintX)
                return false;
            const int n = CharsFittingIn(dc, line, x - line.paintX);
            // To the right of the last character there is no link, even if the line ends in one.
            if (n >= line.count)
                return false;
            const CStyleRun* run = m_runs.FindRun(line.start + n);
            if (!run || !run->link.HasTarget())
                return false;
            link = run->link;
            return true;
        }
        lineTop += height;
    }
    return false;
}

// Draws nothing itself: it invalidates the places the link covers, and PaintLine then draws or
// omits the frame according to the host's focus.
void CSection::DrawLinkFocus(CDC* dc, int x, int /*y*/, const CHTMLLink& link)
{
    if (!m_document || !m_document->GetHost())
        return;
    CPageHost* host = m_document->GetHost();
    const int scroll = m_document->GetScrollTop();
    for (const auto& image : m_images.images) {
        const CStyleRun* run = m_runs.FindRun(image->GetPosition());
        // Links are compared by index, so a link spread over several style runs is found in all of
        // them.
        bool mine = run && run->link.HasTarget() && run->link.index == link.index;
        // An image without a link of its own still counts if one of its map's areas carries the
        // link.
        if (!mine && image->HasClientMap()) {
            if (const CHTMLImageMap* map = m_document->FindImageMap(image->GetMapName()))
                mine = map->HasLinkIndex(link.index);
        }
        if (mine) {
            CRect rect(image->GetDrawnX(), image->GetDrawnY() - scroll, image->GetDrawnX() + image->GetBoxWidth(),
                       image->GetDrawnY() - scroll + image->GetBoxHeight());
            rect.InflateRect(1, 1);
            host->InvalidateRect(rect);
        }
    }
    for (const CTextLine& line : m_lines) {
        int first = -1;
        int last = -1;
        for (int i = line.start; i < line.start + line.count; ++i) {
            const CStyleRun* run = m_runs.FindRun(i);
            if (run && run->link.HasTarget() && run->link.index == link.index) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        if (first < 0)
            continue;
        // The characters before the link give its left edge. A link that wraps gets one rectangle
        // on each of its lines.
        const int left = line.paintX + x + MeasureRun(dc, line.start, first - line.start, false);
        const int width = MeasureRun(dc, first, last - first + 1, false);
        CRect rect(left, line.paintTop - scroll, left + width, line.paintTop - scroll + line.Height());
        // Grown by one unit like the frame in PaintLine, so that the frame's border is repainted
        // too.
        rect.InflateRect(1, 1);
        host->InvalidateRect(rect);
    }
}

// Widens top and bottom to cover the link's images and lines in this block, in document positions.
// It can be called for block after block with the same two variables.
void CSection::GetLinkExtent(CDC* /*dc*/, int* top, int* bottom, const CHTMLLink& link)
{
    CRect area;
    for (const auto& image : m_images.images) {
        const CStyleRun* run = m_runs.FindRun(image->GetPosition());
        // Just the vertical range matters. The width of one unit keeps the rectangle from counting
        // as empty.
        if (run && run->link.HasTarget() && run->link.index == link.index)
            area |= CRect(0, image->GetDrawnY() - 1, 1, image->GetDrawnY() + image->GetBoxHeight() + 1);
    }
    // Lines are placed from the layout (a line below the part painted so far has not
    // been painted yet, and Tab scrolls to a link there).
    int lineTop = m_top;
    for (const CTextLine& line : m_lines) {
        const int textTop = lineTop + line.spaceAbove;
        lineTop += line.Height();
        for (int i = line.start; i < line.start + line.count; ++i) {
            const CStyleRun* run = m_runs.FindRun(i);
            if (run && run->link.HasTarget() && run->link.index == link.index) {
                area |= CRect(0, textTop - 1, 1, textTop + line.Height() + 1);
                // One character of the link is enough to include the whole line.
                break;
            }
        }
    }
    // Without a part of the link in this block, the range gathered so far stays as it is.
    if (area.IsRectEmpty())
        return;
    // A top at or below the bottom means that nothing has been gathered yet, so the range is
    // replaced instead of widened.
    if (*top >= *bottom) {
        *top = area.top;
        *bottom = area.bottom;
    } else {
        *top = std::min(*top, area.top);
        *bottom = std::max(*bottom, area.bottom);
    }
}

// Returns the document-wide index of the character boundary nearest to the point, or -1 if y,
// counted from the block's top, is on none of its lines.
int CSection::HitTestChar(CDC* dc, int x, int y, int* charX, int* lineTop, int* lineHeight, CSectionList** /*list*/)
{
    int top = 0;
    int before = 0;
    for (const CTextLine& line : m_lines) {
        const int height = line.Height();
        if (y >= top && y < top + height) {
            *lineHeight = line.textHeight;
            *lineTop = top + line.spaceAbove;
            // Left of the text the line's first character is meant, and charX is left unset.
            if (x < line.paintX)
                return m_firstChar + before;
            int n = CharsFittingIn(dc, line, x - line.paintX);
            int width = MeasureRun(dc, line.start, n, false);
            *charX = line.paintX + width;
            if (n < line.count) {
                const int next = MeasureRun(dc, line.start + n, 1, false);
                // Past the middle of a character the boundary after it is nearer. With paintX 10,
                // a width of 30 and a next character of 8, x = 45 is beyond 44, so charX becomes
                // 48.
                if (x > line.paintX + width + next / 2) {
                    *charX += next;
                    ++n;
                }
            }
            return m_firstChar + before + n;
        }
        top += height;
        before += line.count;
    }
    return -1;
}

// Searches this block from a document-wide position and returns one, or -1. A match has to lie
// wholly within the block's text.
int CSection::FindText(int from, std::string_view text, bool matchCase)
{
    if (m_text.empty() || text.empty() || from >= m_firstChar + m_textLength)
        return -1;
    // A search that starts before this block begins at its first character. With m_firstChar 100,
    // a from of 103 gives 3.
    const size_t start = from > m_firstChar ? static_cast<size_t>(from - m_firstChar) : 0;
    // Adding on the left avoids an unsigned subtraction, which would wrap when the search text is
    // longer than the block.
    for (size_t i = start; i + text.size() <= m_text.size(); ++i) {
        const std::string_view here = std::string_view(m_text).substr(i, text.size());
        if (matchCase ? here == text : EqualsNoCase(here, text))
            return m_firstChar + static_cast<int>(i);
    }
    return -1;
}

// Gives the place of a character from the layout alone, so it works before the block is painted. y
// is the top of the whole line, including the space above its text.
bool CSection::GetCharPos(CDC* dc, int index, int* x, int* y)
{
    if (m_text.empty() || index > m_firstChar + m_textLength)
        return false;
    int lineY = m_top;
    for (const CTextLine& line : m_lines) {
        // Negative for an index before this line, so an index before the block matches no line and
        // the result is false.
        const int offset = index - m_firstChar - line.start;
        if (offset >= 0 && offset < line.count) {
            *y = lineY;
            *x = line.x + MeasureRun(dc, line.start, offset, false);
            return true;
        }
        lineY += line.Height();
    }
    return false;
}

// The character returned may be the placeholder of an image or control.
bool CSection::GetCharAt(int index, char* ch, CSectionBase** block)
{
    if (index < m_firstChar || index >= m_firstChar + m_textLength)
        return false;
    *ch = m_text[static_cast<size_t>(index - m_firstChar)];
    *block = this;
    return true;
}

// Finds the line at y, counted from the block's top, by adding up extents. With extents of 20 and
// 30, y = 19 is in the first line and y = 20 in the second. Past the last line it returns false,
// with lineTop set to the total.
bool CSection::FindLineAt(int y, int* lineTop) const
{
    int sum = 0;
    for (const CTextLine& line : m_lines) {
        if (sum + line.extent > y) {
            *lineTop = sum;
            return true;
        }
        sum += line.extent;
    }
    *lineTop = sum;
    return false;
}

// ---- Copies and style ----

bool CSection::CopyFrom(CHTMLDocument* doc, const CSectionBase& source)
{
    CSectionBase::CopyFrom(doc, source);
    const auto* other = dynamic_cast<const CSection*>(&source);
    // The base part has been copied by now, so a false result does not mean that the block is
    // unchanged.
    if (!other)
        return false;
    m_text = other->m_text;
    m_textLength = other->m_textLength;
    m_runs.CopyFrom(other->m_runs);
    if (!m_images.CopyFrom(doc, other->m_images))
        return false;
    // Copies pointers, so both blocks refer to the same control objects. The lines are not copied
    // here; Layout has to build them for the copy.
    m_controls = other->m_controls;
    m_level = other->m_level;
    m_indent = other->m_indent;
    m_itemNumber = other->m_itemNumber;
    m_baseStyle = other->m_baseStyle;
    m_listKind = other->m_listKind;
    m_alignment = other->m_alignment;
    // A printed page keeps the screen's line breaks below floats.
    m_clearSide = other->m_clearSide;
    m_numbering = other->m_numbering;
    m_plain = other->m_plain;
    return true;
}

// Writes the lines that the selection touches to the document's text sink. A line selected in part
// is written whole.
void CSection::WriteText()
{
    if (!m_document || !m_document->textSink)
        return;
    const int selStart = m_document->GetSelectionStart();
    const int selEnd = m_document->GetSelectionEnd();
    for (const CTextLine& line : m_lines) {
        const int first = m_firstChar + line.start;
        // The selection's end is exclusive, so a line that starts right at it is left out.
        if (first + line.count <= selStart || first >= selEnd)
            continue;
        // Imitates the indent with three blanks for each full 35 units: x = 80 gives 2 steps and 6
        // blanks.
        const std::string indent(static_cast<size_t>(3 * (line.x / 35)), ' ');
        const std::string text =
            indent + m_text.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.count));
        m_document->textSink->WriteLine(text.data(), static_cast<int>(text.size()));
    }
}

// The height is recalculated last, since the new style may change the fonts. The block must belong
// to a document.
void CSection::ApplyDocumentStyle()
{
    m_runs.ApplyDocumentStyle(m_document);
    m_baseStyle.ApplyDocumentStyle(m_document, m_document->GetTextColor());
    RecalcHeight();
}

// ---- Preformatted lines ----

int CPreformated::Layout(CDC* dc, int top, CFloatMargins* margins, int* right, int* charIndex)
{
    // The margins are shared with the other blocks, so the wide setting has to be undone after the
    // layout.
    const int savedWidth = margins->width;
    margins->width = kPreformattedWidth;
    const int height = CSection::Layout(dc, top, margins, right, charIndex);
    margins->width = savedWidth;
    int minWidth = 0;
    // Replaces the right edge reported by the base layout, which started from the widened margin,
    // with the real width of the text.
    GetWidthRange(dc, &minWidth, right);
    return height;
}

// Blanks are no places to break here, so there is no search for the widest word. The minimum is
// the full width, but at most kMaxMinimumWidth, so that one long line does not demand all of its
// width.
void CPreformated::GetWidthRange(CDC* dc, int* minWidth, int* maxWidth)
{
    *minWidth = 0;
    *maxWidth = 0;
    if (m_text.empty())
        return;
    *maxWidth = MeasureRun(dc, 0, static_cast<int>(m_text.size()), false) + m_indent;
    *minWidth = std::min(*maxWidth, kMaxMinimumWidth);
}
