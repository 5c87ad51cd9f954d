/*
 * Judges typed dates and amounts and works out cell and scroll moves for a grid of detail lines,
 * in plain functions that keep nothing between calls. A refused date gets a kind number, which the
 * grid passes back with the typed text to have it turned into a hint. Stepping changes the
 * caller's place directly, while scrolling returns a new top row and leaves the caller to adjust
 * the rest.
 */
#include "forms/DetailGridRules.h"

#include "core/DetailList.h"
#include "core/Helpers.h"
#include "core/TaxDate.h"
#include "forms/FormFieldRules.h"
#include "platform/system/Constants.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>

namespace {

int NumberAt(std::string_view text, size_t from, size_t count)
{
    // A text that is too short and one with a non-digit both give -1, which falls outside the
    // callers' ranges 1..12 and 1..31.
    if (text.size() < from + count)
        return -1;
    int n = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return -1;
        n = n * 10 + (text[i] - '0');
    }
    return n;
}

} // namespace

int DetailDateRefusal(std::string_view text)
{
    if (text.size() == 2) {
        const int month = NumberAt(text, 0, 2);
        if (month < 1 || month > 12)
            return 1;
    }
    // A good month falls through to here: "13" has already left with 1, while "12" gets 0.
    if (text.size() <= 4)
        return 0;
    if (!NoSuchDayText(text).empty())
        return 5;
    // At least five characters are left here, so positions 3 and 4 exist: 15 gives 3, while 45 or
    // 1x gives 2.
    const int day = NumberAt(text, 3, 2);
    return day >= 1 && day <= 31 ? 3 : 2;
}

bool ReadDetailAmount(std::string_view text, int64_t& cents)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // More than 12 digits before the point can only be out of range; counted first, so
    // that a long text never wraps into range.
    int digits = 0;
    for (char c : text) {
        if (c == '.')
            break;
        digits += std::isdigit(static_cast<unsigned char>(c)) ? 1 : 0;
    }
    if (digits > 12)
        return false;
    // Twelve digits make fewer than 10^14 cents, which int64_t holds. cents is written even when
    // the range check then fails, so a caller must not use it after false.
    cents = ParseMoney(text);
    return cents >= -kDetailAmountLimit && cents <= kDetailAmountLimit;
}

std::string DetailHintText(int column, int kind, std::string_view typed)
{
    if (column == 2)
        return "Please enter a dollar amount between $" + DollarBound(-kDetailAmountLimit) + " and $" +
               DollarBound(kDetailAmountLimit);
    if (column == 0 && kind == 5)
        return NoSuchDayText(typed);
    return column == 0 ? DateRefusalText(kind) : std::string();
}

bool StepDetailPlace(DetailGridPlace& place, int visibleRows, bool forward)
{
    const int last = kDetailGridColumns - 1;
    if (forward) {
        if (place.DataRow() >= kDetailMaxRows - 1 && place.column >= last)
            return false;
        if (place.column < last) {
            ++place.column;
            return true;
        }
        // With 10 visible rows, top 0, row 9, column 2 steps to top 1, row 9, column 0: the data
        // row goes from 9 to 10 while the visible row stays.
        place.column = 0;
        if (place.row + 1 < visibleRows)
            ++place.row;
        else
            ++place.top;
        return true;
    }
    if (place.DataRow() <= 0 && place.column == 0)
        return false;
    if (place.column > 0) {
        --place.column;
        return true;
    }
    place.column = last;
    if (place.row > 0)
        --place.row;
    else
        --place.top;
    return true;
}

int ScrollDetailTop(int top, unsigned code, int position, int visibleRows)
{
    const int bottom = std::max(0, kDetailMaxRows - visibleRows);
    // A page is one row less than is visible, so one row stays in sight. With 10 visible rows,
    // page is 9 and bottom 240; a page down from 235 would reach 244 and stops at 240.
    const int page = std::max(1, visibleRows - 1);
    switch (code) {
    case SB_LINEUP:
        return top > 0 ? top - 1 : top;
    case SB_LINEDOWN:
        return top + 1 < bottom + 1 ? top + 1 : top;
    case SB_PAGEUP:
        return std::max(0, top - page);
    case SB_PAGEDOWN:
        return top + page < bottom + 1 ? top + page : bottom;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return position >= 0 && position < bottom + 1 ? position : top;
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return bottom;
    default:
        return top;
    }
}
