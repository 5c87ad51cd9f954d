#include "modules/kit/DayNumber.h"

#include <cctype>
#include <cstdio>
#include <strings.h>

using namespace modulekit;

namespace {

bool IsLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int month, int year)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Takes one group of digits after any run of other characters; -1 when there is none.
long TakeNumber(const char*& p)
{
    while (*p && !std::isdigit(static_cast<unsigned char>(*p)))
        ++p;
    if (!*p)
        return -1;
    long value = 0;
    int digits = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        if (digits++ < 9)
            value = value * 10 + (*p - '0');
        ++p;
    }
    return value;
}

} // namespace

bool modulekit::IsValidCalendarDate(int day, int month, int year)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(month, year);
}

int32_t modulekit::DateToDayNumber(int day, int month, int year)
{
    if (!IsValidCalendarDate(day, month, year))
        return 0;
    const int32_t y = year - 1;
    int32_t days = 365 * y + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m)
        days += DaysInMonth(m, year);
    return days + day - 1;
}

bool modulekit::DayNumberToDate(int32_t dayNumber, int& day, int& month, int& year)
{
    if (dayNumber <= 0 || dayNumber > DateToDayNumber(31, 12, 9999))
        return false;
    int32_t y = dayNumber / 365;
    int32_t r = dayNumber % 365;
    while (r < y / 4 + y / 400 - y / 100) {
        r += 365;
        --y;
    }
    r -= y / 4 + y / 400 - y / 100;
    year = y + 1;
    month = 1;
    while (r >= DaysInMonth(month, year)) {
        r -= DaysInMonth(month, year);
        ++month;
    }
    day = r + 1;
    return true;
}

std::string modulekit::FormatDayNumber(int32_t dayNumber)
{
    switch (dayNumber) {
    case kDateVarious:
        return "Various";
    case kDateInherited:
        return "Inherit";
    case kDateBankrupt:
        return "Bankrupt";
    default:
        break;
    }
    int day = 0, month = 0, year = 0;
    if (!DayNumberToDate(dayNumber, day, month, year))
        return {};
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", month, day, year);
    return text;
}

bool modulekit::ParseDateText(const char* text, int defaultYear, int32_t& dayNumber)
{
    dayNumber = 0;
    if (!text)
        return false;
    while (*text == ' ')
        ++text;
    if (strncasecmp(text, "Var", 3) == 0) {
        dayNumber = kDateVarious;
        return true;
    }
    if (strncasecmp(text, "Inh", 3) == 0) {
        dayNumber = kDateInherited;
        return true;
    }
    if (strncasecmp(text, "Bank", 4) == 0) {
        dayNumber = kDateBankrupt;
        return true;
    }
    const char* p = text;
    const long month = TakeNumber(p);
    const long day = TakeNumber(p);
    long year = TakeNumber(p);
    if (month < 0 || day < 0)
        return false;
    if (year < 0)
        year = defaultYear;
    else if (year <= 9)
        year += 2000;
    else if (year <= 99)
        year += 1900;
    if (!IsValidCalendarDate(int(day), int(month), int(year)))
        return false;
    dayNumber = DateToDayNumber(int(day), int(month), int(year));
    return true;
}
