#pragma once
// Dates as the program keeps them: a day number counting days from 1 January 0001
// (which is 0), so that 1 January 2007 is 732676. Negative values stand for words a
// date field accepts instead of a date: Various (-2), Inherited (-3), Bankrupt (-5).

#include <cstdint>
#include <string>

namespace modulekit {

inline constexpr int32_t kDateVarious = -2;
inline constexpr int32_t kDateInherited = -3;
inline constexpr int32_t kDateBankrupt = -5;

// The day number of a calendar date, for the modules' tables (the date is not checked).
constexpr int32_t DayNumberOf(int day, int month, int year)
{
    const int32_t y = year - 1;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return 365 * y + y / 4 - y / 100 + y / 400 + before[month - 1] + (leap && month > 2 ? 1 : 0) + day - 1;
}
static_assert(DayNumberOf(1, 1, 2007) == 732676 && DayNumberOf(31, 12, 2007) == 733040);

bool IsValidCalendarDate(int day, int month, int year);
int32_t DateToDayNumber(int day, int month, int year); // 0 when the date is not valid
bool DayNumberToDate(int32_t dayNumber, int& day, int& month, int& year);
// "mm/dd/yyyy", the word of a special value, or "" for 0 and anything else.
std::string FormatDayNumber(int32_t dayNumber);
// What a user types: month, day and year as three groups of digits ("1/2/07",
// "01-02-2007"); a missing year is defaultYear, 0-9 is 2000-2009, 10-99 is 1910-1999.
// The words Various, Inherited and Bankrupt (by their first letters) give their
// values. False when the text is not a valid date.
bool ParseDateText(const char* text, int defaultYear, int32_t& dayNumber);

} // namespace modulekit
