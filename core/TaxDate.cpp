#include "core/TaxDate.h"

#include "platform/system/Clock.h"
#include "platform/system/Text.h"

#include <cstdio>

namespace {

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
// A year of the date fields without a year: the tax year.
constexpr int kDefaultYear = 2007;
// The parser keeps at most this many digits of a group; the rest are skipped.
constexpr int kMaxGroupDigits = 15;
// 31 December 9999, the last date the calendar holds.
constexpr int kLastDay = 3652058;

int LeapDays(int y)
{
    return y / 4 + y / 400 - y / 100;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips to the next digit, then reads a group of digits; -1 when there is none.
long long ReadGroup(std::string_view text, size_t& pos)
{
    while (pos < text.size() && !IsDigit(text[pos]))
        ++pos;
    if (pos >= text.size())
        return -1;
    long long value = 0;
    int digits = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        if (digits++ < kMaxGroupDigits)
            value = value * 10 + (text[pos] - '0');
    }
    return value;
}

} // namespace

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int month, int year)
{
    if (month < 1 || month > 12)
        return 0;
    return kMonthDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool IsValidDate(int day, int month, int year)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(month, year);
}

int DateToDayNumber(int day, int month, int year)
{
    const int y = year - 1;
    int s = 0;
    for (int m = 1; m < month; ++m)
        s += DaysInMonth(m, year);
    return 365 * y + LeapDays(y) + s + day - 1;
}

void DayNumberToDate(int n, int& day, int& month, int& year)
{
    int y = n / 365;
    int r = n % 365;
    while (r < LeapDays(y)) {
        r += 365;
        --y;
    }
    r -= LeapDays(y);
    year = y + 1;
    month = 1;
    while (month < 12 && r >= DaysInMonth(month, year)) {
        r -= DaysInMonth(month, year);
        ++month;
    }
    day = r + 1;
}

namespace {

struct DateGroups
{
    long long month = -1;
    long long day = -1;
    long long year = -1;
};

// The month, day and year of a date typed as digits, the year completed: none is the
// tax year, one digit 200x, two 19xx.
DateGroups ReadDateGroups(std::string_view text)
{
    size_t pos = 0;
    DateGroups groups;
    groups.month = ReadGroup(text, pos);
    groups.day = ReadGroup(text, pos);
    groups.year = ReadGroup(text, pos);
    if (groups.year < 0)
        groups.year = kDefaultYear;
    else if (groups.year <= 9)
        groups.year += 2000;
    else if (groups.year <= 99)
        groups.year += 1900;
    return groups;
}

// A month 1-12, a day 1-31 and a year the calendar holds (the day may still be past
// the month's end).
bool InCalendarRange(const DateGroups& d)
{
    return d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31 && d.year >= 1 && d.year <= 9999;
}

} // namespace

bool ParseDateDigits(std::string_view text, int& dayNumber)
{
    const DateGroups d = ReadDateGroups(text);
    if (!InCalendarRange(d) || !IsValidDate(int(d.day), int(d.month), int(d.year)))
        return false;
    dayNumber = DateToDayNumber(int(d.day), int(d.month), int(d.year));
    return true;
}

std::string NoSuchDayText(std::string_view text)
{
    const DateGroups d = ReadDateGroups(text);
    if (!InCalendarRange(d) || d.day <= DaysInMonth(int(d.month), int(d.year)))
        return {};
    char sentence[96];
    std::snprintf(sentence, sizeof sentence, "There is no %02lld/%02lld/%04lld: %s %lld has %d days.", d.month, d.day,
                  d.year, kMonthNames[d.month - 1], d.year, DaysInMonth(int(d.month), int(d.year)));
    return sentence;
}

bool ParseDateText(std::string_view text, int& dayNumber)
{
    if (StartsWithNoCase(text, "Cur") || EqualsNoCase(text, "Today")) {
        dayNumber = CTaxDate::GetToday().GetDayNumber();
        return true;
    }
    if (StartsWithNoCase(text, "Var")) {
        dayNumber = CTaxDate::Various;
        return true;
    }
    if (StartsWithNoCase(text, "Inh")) {
        dayNumber = CTaxDate::Inherited;
        return true;
    }
    if (StartsWithNoCase(text, "Bank")) {
        dayNumber = CTaxDate::Bankrupt;
        return true;
    }
    return ParseDateDigits(text, dayNumber);
}

void CTaxDate::SetDayNumber(int n)
{
    m_day = 0;
    if (n == Today)
        SetToday();
    else if (n < 0 && n != NoDate)
        m_day = n;
    else if (n > 0 && n <= kLastDay)
        m_day = n;
}

bool CTaxDate::SetDate(int day, int month, int year)
{
    m_day = 0;
    if (!IsValidDate(day, month, year))
        return false;
    m_day = DateToDayNumber(day, month, year);
    return true;
}

bool CTaxDate::Parse(std::string_view text)
{
    m_day = 0;
    int n = 0;
    if (!ParseDateText(text, n))
        return false;
    SetDayNumber(n);
    return true;
}

void CTaxDate::SetToday()
{
    const std::tm now = LocalTime(CurrentTime());
    SetDate(now.tm_mday, now.tm_mon + 1, now.tm_year + 1900);
}

CTaxDate CTaxDate::GetToday()
{
    CTaxDate today;
    today.SetToday();
    return today;
}

bool CTaxDate::GetParts(int& day, int& month, int& year) const
{
    day = month = year = 0;
    if (m_day <= 0)
        return false;
    DayNumberToDate(m_day, day, month, year);
    return true;
}

int CTaxDate::GetYear() const
{
    int d, m, y;
    GetParts(d, m, y);
    return y;
}

int CTaxDate::GetMonth() const
{
    int d, m, y;
    GetParts(d, m, y);
    return m;
}

int CTaxDate::GetDay() const
{
    int d, m, y;
    GetParts(d, m, y);
    return d;
}

int CTaxDate::GetDaysInMonth() const
{
    int d, m, y;
    return GetParts(d, m, y) ? DaysInMonth(m, y) : 0;
}

int CTaxDate::GetDayOfWeek() const
{
    return m_day > 0 ? (m_day + 1) % 7 + 1 : 0;
}

int CTaxDate::GetDayOfYear() const
{
    if (m_day <= 0)
        return 0;
    return m_day - DateToDayNumber(1, 1, GetYear()) + 1;
}

int CTaxDate::GetDaysInYear() const
{
    if (m_day <= 0)
        return 0;
    return IsLeapYear(GetYear()) ? 366 : 365;
}

std::string CTaxDate::GetText() const
{
    switch (m_day) {
    case Various:
        return "Various";
    case Inherited:
        return "Inherit";
    case Bankrupt:
        return "Bankrupt";
    default:
        break;
    }
    if (m_day <= 0)
        return "";
    int d, m, y;
    DayNumberToDate(m_day, d, m, y);
    if (!IsValidDate(d, m, y))
        return "";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02i/%02i/%04i", m, d, y);
    return buffer;
}

CLiteString CTaxDate::GetLiteText() const
{
    return CLiteString(GetText().c_str());
}

std::string CTaxDate::GetLongText() const
{
    switch (m_day) {
    case Various:
        return "Various";
    case Inherited:
        return "Inherited";
    case Bankrupt:
        return "Bankrupt";
    default:
        break;
    }
    if (m_day <= 0)
        return "";
    int d, m, y;
    DayNumberToDate(m_day, d, m, y);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%s %i, %04i", kMonthNames[m - 1], d, y);
    return buffer;
}

namespace {

int Moved(int day, long long days)
{
    if (day <= 0)
        return day; // empty and special values stay as they are
    const long long n = day + days;
    return n > 0 && n <= kLastDay ? static_cast<int>(n) : day;
}

} // namespace

CTaxDate& CTaxDate::operator+=(int days)
{
    m_day = Moved(m_day, days);
    return *this;
}

CTaxDate& CTaxDate::operator-=(int days)
{
    m_day = Moved(m_day, -static_cast<long long>(days));
    return *this;
}

CTaxDate CTaxDate::operator+(int days) const
{
    CTaxDate result = *this;
    result += days;
    return result;
}

CTaxDate CTaxDate::operator-(int days) const
{
    CTaxDate result = *this;
    result -= days;
    return result;
}
