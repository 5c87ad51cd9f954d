/*
 * Breaks a text into lines on one context and then narrows each line to suit another.
 * BreakFormText records where a line lies and how wide it may be; FitFormTextLine reads those and
 * fills in the advances. Both must therefore be given the same text, since a line holds offsets
 * and not characters. An empty text yields no lines.
 */
#include "forms/FormTextLayout.h"

#include "platform/draw/DC.h"

#include <algorithm>
#include <cstdlib>

namespace {

int DeviceWidth(CDC& dc, int logical)
{
    CSize size(logical, 0);
    dc.LPtoDP(&size);
    return std::abs(size.cx);
}

} // namespace

std::vector<FormTextLine> BreakFormText(CDC& reference, std::string_view text, int boxWidth, CDC* alsoAsWide)
{
    std::vector<FormTextLine> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const std::string_view rest = text.substr(pos);
        int fit = 0;
        CSize size;
        reference.GetTextExtentExPoint(rest, boxWidth, &fit, nullptr, &size);
        const size_t firstBlank = rest.find(' ');
        size_t length = rest.size();
        size_t skip = 0;
        if (size.cx > boxWidth && firstBlank != std::string_view::npos) {
            const size_t fitting = static_cast<size_t>(std::max(fit, 0));
            // The search includes the character just past those that fit, because a blank there is
            // dropped and needs no room: in "aaa bbb ccc" with 7 fitting, the blank at 7 ends the
            // line "aaa bbb".
            const size_t lastBlank = fitting < firstBlank ? std::string_view::npos : rest.rfind(' ', fitting);
            // A blank at 0 would make an empty line, so the first word is taken instead.
            if (lastBlank == std::string_view::npos || lastBlank == 0) {
                // The first word alone (with any blanks before it), however wide.
                const size_t word = rest.find_first_not_of(' ');
                const size_t end = word == std::string_view::npos ? rest.size() : rest.find(' ', word);
                length = end == std::string_view::npos ? rest.size() : end;
            } else {
                length = lastBlank;
            }
            // Only one blank goes; further ones start the next line.
            skip = length < rest.size() ? 1 : 0; // the blank that ends a line is dropped
        }
        FormTextLine line;
        line.start = pos;
        line.length = length;
        line.referenceWidth = reference.GetTextExtent(rest.substr(0, length)).cx;
        if (alsoAsWide)
            line.referenceWidth =
                std::max(line.referenceWidth, int(alsoAsWide->GetTextExtent(rest.substr(0, length)).cx));
        lines.push_back(std::move(line));
        pos += length + skip;
    }
    return lines;
}

void FitFormTextLine(CDC& dc, std::string_view text, FormTextLine& line)
{
    // Empty advances mean natural widths, so those of an earlier fit must not survive the early
    // returns.
    line.advances.clear();
    const std::string_view shown = text.substr(line.start, line.length);
    if (shown.empty())
        return;
    std::vector<int> partial(shown.size());
    CSize size;
    dc.GetTextExtentExPoint(shown, 0, nullptr, partial.data(), &size);
    int total = size.cx;
    if (total <= line.referenceWidth)
        return; // as wide as on paper or narrower: drawn as it is
    std::vector<int>& advances = line.advances;
    advances.resize(shown.size());
    // The extents are running totals: 10, 18, 30 become advances of 10, 8, 12.
    for (size_t i = 0; i < shown.size(); ++i)
        advances[i] = partial[i] - (i ? partial[i - 1] : 0);

    // The letters give the difference in proportion to their widths; the blanks keep
    // theirs, or words would run together.
    long letters = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i] != ' ')
            letters += advances[i];
    if (letters <= 0)
        return;
    const long difference = total - line.referenceWidth;
    long letterSoFar = 0;
    long taken = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == ' ')
            continue;
        letterSoFar += advances[i];
        // Working from running totals keeps rounding from adding up: three letters of 10 with 4 to
        // lose have 1, 2 and 4 due, so they give 1, 1 and 2. No letter gives more than its own
        // width.
        const long due = difference * letterSoFar / letters;
        const int give = static_cast<int>(std::min<long>(due - taken, advances[i]));
        advances[i] -= give;
        taken += give;
    }
    total -= static_cast<int>(taken);
    // Rounding to pixels can still leave the line too wide; the loop ends once it fits or no
    // letter has width left.
    while (DeviceWidth(dc, total) > DeviceWidth(dc, line.referenceWidth)) {
        int reduced = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] != ' ' && advances[i] > 0) {
                --advances[i];
                ++reduced;
            }
        }
        if (reduced == 0)
            break;
        total -= reduced;
    }
}
