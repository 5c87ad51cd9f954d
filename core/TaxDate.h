#pragma once
// CTaxDate: a date as one signed 32-bit day number of the proleptic Gregorian calendar
// (1 January 0001 is 0, 1 January 2007 is 732676), with the words a tax form takes
// instead of a date: Various (-2), Inherited (-3) and Bankrupt (-5); 0 is no date.
// The numbering is stored in returns (line-item details), so it never changes.

#include "core/LiteString.h"

#include <string>
#include <string_view>

class CTaxDate
{
public:
    enum : int
    {
        Empty = 0,
        Today = -1, // given as a value: today's date; never stored
        Various = -2,
        Inherited = -3,
        NoDate = -4, // given as a value: leaves the date empty; never stored
        Bankrupt = -5,
    };

    CTaxDate() = default;
    explicit CTaxDate(int dayNumber) { SetDayNumber(dayNumber); }
    CTaxDate(int day, int month, int year) { SetDate(day, month, year); }
    explicit CTaxDate(std::string_view text) { Parse(text); }

    void SetDayNumber(int n);
    int GetDayNumber() const { return m_day; }
    // The date when valid (returns true), else empty.
    bool SetDate(int day, int month, int year);
    // ParseDateText; an unparsable text leaves the date empty. Returns success.
    bool Parse(std::string_view text);
    void SetToday();
    static CTaxDate GetToday();

    bool IsEmpty() const { return m_day == 0; }
    bool IsSpecial() const { return m_day < 0; }
    bool IsDate() const { return m_day > 0; }

    int GetYear() const;  // 0 for an empty or special value
    int GetMonth() const; // 1..12
    int GetDay() const;   // 1..31
    int GetDaysInMonth() const;
    int GetDayOfWeek() const; // 1 = Sunday .. 7 = Saturday
    int GetDayOfYear() const; // 1-based
    int GetDaysInYear() const;

    // "mm/dd/yyyy", or "Various", "Inherit", "Bankrupt", or "".
    std::string GetText() const;
    CLiteString GetLiteText() const;
    // "June 15, 2007", or "Various", "Inherited", "Bankrupt", or "".
    std::string GetLongText() const;

    // Day arithmetic changes calendar dates only; a result outside years 1 to 9999
    // leaves the date as it was.
    CTaxDate& operator+=(int days);
    CTaxDate& operator-=(int days);
    CTaxDate operator+(int days) const;
    CTaxDate operator-(int days) const;
    int operator-(const CTaxDate& other) const { return m_day - other.m_day; }

    // The stored integers compared as they are: special and empty values sort before
    // every calendar date.
    auto operator<=>(const CTaxDate& other) const = default;

private:
    // The calendar parts of a date; false (all 0) for an empty or special value.
    bool GetParts(int& day, int& month, int& year) const;

    int m_day = 0;
};

bool IsLeapYear(int year);
bool IsValidDate(int day, int month, int year);
int DaysInMonth(int month, int year);
// The day number of a valid date.
int DateToDayNumber(int day, int month, int year);
// When text names a month 1-12 and a day 1-31 that the month does not have in its year
// ("02/30/2007"), the sentence that says so; else "". Years are read as ParseDateText
// reads them.
std::string NoSuchDayText(std::string_view text);
void DayNumberToDate(int n, int& day, int& month, int& year);
// "Today", "Current...", "Var...", "Inh...", "Bank..." or digits; false when the text
// is no date.
bool ParseDateText(std::string_view text, int& dayNumber);
// Three groups of digits: month, day, year (missing: 2007; 0-9: 2000s; 10-99: 1900s).
bool ParseDateDigits(std::string_view text, int& dayNumber);
