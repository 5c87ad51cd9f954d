#pragma once
// The rules of the line-item details grid that need no window: what a refused date or
// amount is told, where the current cell goes on Tab, Enter and the arrows, and where
// the top row goes on a scroll.

#include "core/DetailList.h"

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kDetailGridColumns = 3; // date, description, amount
// Amounts beyond kDetailAmountLimit (999,999,999.99 dollars) either way are refused.

// The refusal kind of a date text that is not empty and reads as no date: 1 a month
// (two characters that are no month 1..12), 0 a text of at most 4 characters, 5 a day
// its month does not have ("02/30/2007"), 3 when its fourth and fifth characters are a
// day 1..31, else 2.
int DetailDateRefusal(std::string_view text);
// The cents of an amount text (blanks around it ignored); false when it lies beyond the
// limits (or has more digits than any amount within them).
bool ReadDetailAmount(std::string_view text, int64_t& cents);
// The hint under a refused cell (typed: the cell's text, which kind 5 names); empty for
// the description (it has none).
std::string DetailHintText(int column, int kind, std::string_view typed = {});

// The cell shown: the data row at the top, the visible row and the column.
struct DetailGridPlace
{
    int top = 0;
    int row = 0;
    int column = 0;
    int DataRow() const { return top + row; }
};
// One cell on (forward) or back, scrolling by one row at the edges of the visible rows;
// false at the first or the last cell of the data.
bool StepDetailPlace(DetailGridPlace& place, int visibleRows, bool forward);
// The top row after a scroll-bar code (SB_*) with its thumb position; it stays
// within 0 .. 250 - visibleRows.
int ScrollDetailTop(int top, unsigned code, int position, int visibleRows);
