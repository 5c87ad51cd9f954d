#include "core/TaxDate.h"

#include "platform/system/Clock.h"

#include <gtest/gtest.h>

// The day numbering is stored in returns: 1 January 0001 is 0, and it must agree with
// the ordinal of the proleptic Gregorian calendar (1 January 0001 is 1) for every day
// of years 1 to 9999, both ways.
TEST(TaxDate, DayNumbersOverTheWholeCalendar)
{
    EXPECT_EQ(DateToDayNumber(1, 1, 2007), 732676);
    EXPECT_EQ(DateToDayNumber(31, 12, 2007), 733040);
    EXPECT_EQ(DateToDayNumber(1, 1, 1), 0);
    int expected = 0;
    for (int year = 1; year <= 9999; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= DaysInMonth(month, year); ++day, ++expected) {
                ASSERT_EQ(DateToDayNumber(day, month, year), expected) << month << "/" << day << "/" << year;
                int d = 0, m = 0, y = 0;
                DayNumberToDate(expected, d, m, y);
                ASSERT_TRUE(d == day && m == month && y == year) << expected;
            }
        }
    }
    EXPECT_EQ(expected, 3652059); // the days of years 1 to 9999
}

TEST(TaxDate, LeapYearsAndValidDates)
{
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(2100));
    EXPECT_TRUE(IsLeapYear(2012));
    EXPECT_FALSE(IsLeapYear(2007));
    EXPECT_FALSE(IsValidDate(29, 2, 2100));
    EXPECT_TRUE(IsValidDate(29, 2, 2000));
    EXPECT_TRUE(IsValidDate(31, 12, 9999));
    EXPECT_FALSE(IsValidDate(1, 1, 10000));
    EXPECT_FALSE(IsValidDate(1, 1, 0));
    EXPECT_FALSE(IsValidDate(31, 4, 2007));
    EXPECT_FALSE(IsValidDate(0, 1, 2007));
}

TEST(TaxDate, ParsesWhatUsersType)
{
    TestClock::SetLocal(2007, 6, 15, 14, 5, 9);
    const int today = DateToDayNumber(15, 6, 2007);
    struct Case
    {
        const char* text;
        int day; // 0: the parse fails
    };
    const Case cases[] = {
        {"1/2/07", DateToDayNumber(2, 1, 2007)},
        {"01-02-2007", DateToDayNumber(2, 1, 2007)},
        {"1.2.7", DateToDayNumber(2, 1, 2007)},
        {"Jan 1 2 07", DateToDayNumber(2, 1, 2007)},
        {"12/31", DateToDayNumber(31, 12, 2007)},
        {"2/29/07", 0},
        {"2/29/2012", DateToDayNumber(29, 2, 2012)},
        {"3/4/25", DateToDayNumber(4, 3, 1925)},
        {"3/4/0", DateToDayNumber(4, 3, 2000)},
        {"3/4/100", DateToDayNumber(4, 3, 100)},
        {"13/1/2007", 0},
        {"0/1/2007", 0},
        {"12/31/9999", DateToDayNumber(31, 12, 9999)},
        {"1/1/10000", 0},
        {"1", 0},
        {"", 0},
        {"1/1/2007000000000000000000", 0},
        {"Var", CTaxDate::Various},
        {"various", CTaxDate::Various},
        {"VARIOUS 2007", CTaxDate::Various},
        {"Va", 0},
        {"Inh", CTaxDate::Inherited},
        {"Inherited", CTaxDate::Inherited},
        {"bankrupt", CTaxDate::Bankrupt},
        {"Ban", 0},
        {"today", today},
        {"TODAY", today},
        {"Today's", 0},
        {"Currently", today},
        {"cur", today},
    };
    for (const Case& c : cases) {
        CTaxDate date;
        EXPECT_EQ(date.Parse(c.text), c.day != 0) << c.text;
        EXPECT_EQ(date.GetDayNumber(), c.day) << c.text;
    }
}

TEST(TaxDate, TextsAndSpecialValues)
{
    TestClock::SetLocal(2007, 6, 15, 14, 5, 9);
    struct Case
    {
        int value;
        int stored;
        const char* text;
        const char* longText;
    };
    const Case cases[] = {
        {732676, 732676, "01/01/2007", "January 1, 2007"},
        {DateToDayNumber(15, 6, 2007), DateToDayNumber(15, 6, 2007), "06/15/2007", "June 15, 2007"},
        {DateToDayNumber(4, 7, 99), DateToDayNumber(4, 7, 99), "07/04/0099", "July 4, 0099"},
        {0, 0, "", ""},
        {-1, DateToDayNumber(15, 6, 2007), "06/15/2007", "June 15, 2007"}, // today, never -1
        {-2, -2, "Various", "Various"},
        {-3, -3, "Inherit", "Inherited"},
        {-4, 0, "", ""},
        {-5, -5, "Bankrupt", "Bankrupt"},
        {3652059, 0, "", ""}, // past 31 December 9999
    };
    for (const Case& c : cases) {
        const CTaxDate date(c.value);
        EXPECT_EQ(date.GetDayNumber(), c.stored) << c.value;
        EXPECT_EQ(date.GetText(), c.text) << c.value;
        EXPECT_STREQ(date.GetLiteText(), c.text);
        EXPECT_EQ(date.GetLongText(), c.longText) << c.value;
    }
    EXPECT_EQ(CTaxDate("Inh").GetText(), "Inherit");
    EXPECT_EQ(CTaxDate(-7).GetText(), ""); // an unknown special value prints nothing
}

TEST(TaxDate, PartsArithmeticAndOrder)
{
    CTaxDate date(28, 2, 2012);
    EXPECT_EQ(date.GetDaysInMonth(), 29);
    date += 1;
    EXPECT_EQ(date.GetText(), "02/29/2012");
    date += 1;
    EXPECT_EQ(date.GetText(), "03/01/2012");
    date -= 366;
    EXPECT_EQ(date.GetText(), "03/01/2011");
    EXPECT_EQ(date.GetYear(), 2011);
    EXPECT_EQ(date.GetMonth(), 3);
    EXPECT_EQ(date.GetDay(), 1);
    EXPECT_EQ(CTaxDate(1, 1, 2007).GetDayOfWeek(), 2); // a Monday
    EXPECT_EQ(CTaxDate(31, 12, 2008).GetDayOfYear(), 366);
    EXPECT_EQ(CTaxDate(1, 1, 2008).GetDaysInYear(), 366);
    EXPECT_EQ((CTaxDate(1, 3, 2007) - 1).GetText(), "02/28/2007");
    EXPECT_EQ(CTaxDate(1, 1, 2008) - CTaxDate(1, 1, 2007), 365);

    CTaxDate various(CTaxDate::Various);
    various += 10;
    EXPECT_EQ(various.GetDayNumber(), CTaxDate::Various);
    EXPECT_EQ(various.GetYear(), 0);
    EXPECT_EQ(various.GetDaysInMonth(), 0);
    CTaxDate empty;
    empty += 5;
    EXPECT_TRUE(empty.IsEmpty());
    CTaxDate last(31, 12, 9999);
    last += 1; // beyond the calendar: unchanged
    EXPECT_EQ(last.GetText(), "12/31/9999");
    EXPECT_FALSE(CTaxDate(30, 2, 2007).IsDate());

    EXPECT_TRUE(CTaxDate(CTaxDate::Bankrupt) < CTaxDate(CTaxDate::Inherited));
    EXPECT_TRUE(CTaxDate(CTaxDate::Various) < CTaxDate());
    EXPECT_TRUE(CTaxDate() < CTaxDate(2, 1, 1)); // 1 January 0001 is day 0, the empty value
    EXPECT_TRUE(CTaxDate(2, 1, 2007) > CTaxDate(1, 1, 2007));
}
