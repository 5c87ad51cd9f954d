// Typed entries of every field type as one table: what is refused and why, and what an
// accepted entry stores.

#include "core/FieldValidation.h"
#include "core/TaxDate.h"

#include <gtest/gtest.h>

namespace {

// Gives the limits that the rows start from. The bounds of the money, integer, decimal and date
// types are filled in at once, so a row picks one by type alone and the other bounds are simply
// not its concern. The functions below copy this result and change one rule, so an edit here
// reaches them too. Flags not set here, such as wholeDollars, stateCode and zipCode, stay as
// FieldLimits starts them.
FieldLimits Limits(WORD type)
{
    FieldLimits limits;
    limits.type = type;
    // Zero lies inside the range, and that is why an entry of only blanks is accepted as 0.00 in
    // "money blank in 0..".
    limits.moneyMin = 0;
    limits.moneyMax = 99'999'999'999; // $999,999,999.99
    limits.integerMin = 0;
    limits.integerMax = 999;
    // Decimal bounds are plain values, not scaled like the cents above: 100.01 is already too
    // large. The refusal hint prints them with six places, whatever decimals says.
    limits.decimalMin = 0;
    limits.decimalMax = 100;
    // Rounding places for what is stored: 12.345 becomes 12.35.
    limits.decimals = 2;
    // DateToDayNumber takes day, month, year, while typed dates put the month first. The 31 in the
    // next line shows the order; 1, 1 here does not.
    limits.dateMin = DateToDayNumber(1, 1, 1900);
    limits.dateMax = DateToDayNumber(31, 12, 2099);
    // Completes dates typed without a year, so "3/15" is stored as 03/15/2007 and "4/31" is
    // refused as 04/31/2007.
    limits.defaultYear = 2007;
    return limits;
}

// Money rounded to full dollars. The range is checked on the rounded amount: 999,999,999.50 is
// below moneyMax as typed, but rounds to 1,000,000,000.00 and is refused.
FieldLimits WholeDollars()
{
    FieldLimits limits = Limits(FIELD_MONEY);
    limits.wholeDollars = true;
    return limits;
}

// A range across zero, in cents. The typed "3" is 300 cents, above 250, so the refusal has to
// print both bounds, and its hint writes the lower one with the sign after the dollar sign, as
// $-1.50.
FieldLimits NegativeMoney()
{
    FieldLimits limits = Limits(FIELD_MONEY);
    limits.moneyMin = -150; // -$1.50
    limits.moneyMax = 250;
    return limits;
}

// The lowest amount is $1.00, so an entry of only blanks, which counts as zero, falls below the
// range and is refused instead of being stored as 0.00.
FieldLimits PositiveMoney()
{
    FieldLimits limits = Limits(FIELD_MONEY);
    limits.moneyMin = 100;
    return limits;
}

// A state is a text field with a flag, not a type of its own. The flag adds trimming, capitals and
// the check against known codes: " ca" is stored as CA, "zz" is refused.
FieldLimits StateCode()
{
    FieldLimits limits = Limits(FIELD_TEXT);
    limits.stateCode = true;
    return limits;
}

// Also a text field with a flag. Nine digits without a dash are accepted and get one when stored,
// so 941101234 becomes 94110-1234.
FieldLimits ZipCode()
{
    FieldLimits limits = Limits(FIELD_TEXT);
    limits.zipCode = true;
    return limits;
}

// A narrow range whose neighbours are easy to type: 12/31/1999 is one day before it and 1/1/2008
// one day after, and both are refused with kind 4.
FieldLimits DatesFrom2000()
{
    FieldLimits limits = Limits(FIELD_DATE);
    limits.dateMin = DateToDayNumber(1, 1, 2000);
    limits.dateMax = DateToDayNumber(31, 12, 2007);
    return limits;
}

} // namespace

// Runs CheckFieldEntry once for each row and compares only the columns that apply to the row's
// outcome. To cover a new rule, add a row, with a limits function above if the rule needs its own
// bounds or flag.
TEST(FieldValidation, EveryTypeAcceptsOrRefusesItsEntries)
{
    // The bounds with thousands commas, as the forms write them.
    const std::string money = "Please enter a dollar amount between $0.00 and $999,999,999.99";
    // Rows are filled by position, so a member added or moved here shifts the columns of the whole
    // table. Columns that do not apply to a row hold fillers: 0 and an empty hint when accepted,
    // Nothing, an empty text and false when refused.
    struct Row
    {
        const char* name;
        // Held by value, so a row can change its own copy, as "date 207 no range" does, without
        // touching its neighbours.
        FieldLimits limits;
        // Passed on with its blanks, because they matter: money, integers, states and ZIP codes
        // drop those at the ends, an SSN is refused for a leading one, and plain text keeps them.
        const char* typed;
        bool accepted;
        // In these rows 4 is a date outside the field's range and 5 a day that its month does not
        // have; the other refusals give 0.
        int kind;         // when refused
        // Dates refused with kind 0 or 4 leave this empty, since DateRefusalText has the words for
        // those kinds. Kind 5 is the reverse: the hint names the day and DateRefusalText returns
        // nothing.
        std::string hint; // when refused
        // Clear and Nothing differ: an empty entry is accepted and clears the field, while a
        // choice field accepts the entry but has nothing to store from typing.
        FieldStore store; // when accepted
        std::string text; // the stored form
        // Not the same as Clear: three blanks in a money field store 0.00 and still count as
        // blank.
        bool blank;
    };
    const Row rows[] = {
        // Money: commas, signs, whole dollars rounded half away from zero before the range.
        {"money", Limits(FIELD_MONEY), "1,234.50", true, 0, "", FieldStore::Money, "1,234.50", false},
        {"money rounded", WholeDollars(), "1,234.50", true, 0, "", FieldStore::Money, "1,235.00", false},
        {"money 1.49", WholeDollars(), "1.49", true, 0, "", FieldStore::Money, "1.00", false},
        {"money 1.50", WholeDollars(), " 1.50 ", true, 0, "", FieldStore::Money, "2.00", false},
        {"money negative", Limits(FIELD_MONEY), "-0.50", false, 0, money, FieldStore::Nothing, "", false},
        {"money too big", Limits(FIELD_MONEY), "1,000,000,000", false, 0, money, FieldStore::Nothing, "", false},
        {"money rounds out of range", WholeDollars(), "999,999,999.50", false, 0, money, FieldStore::Nothing, "",
         false},
        {"money negative bounds", NegativeMoney(), "3", false, 0,
         "Please enter a dollar amount between $-1.50 and $2.50", FieldStore::Nothing, "", false},
        {"money blank in 0..", Limits(FIELD_MONEY), "   ", true, 0, "", FieldStore::Money, "0.00", true},
        {"money blank above 0", PositiveMoney(), "   ", false, 0,
         "Please enter a dollar amount between $1.00 and $999,999,999.99", FieldStore::Nothing, "", false},
        // Only an amount as written: what would be read as another amount is refused.
        {"money dollar sign", Limits(FIELD_MONEY), "$1,234.50", true, 0, "", FieldStore::Money, "1,234.50", false},
        {"money two points", Limits(FIELD_MONEY), "1.2.3", false, 0, money, FieldStore::Nothing, "", false},
        {"money letters", Limits(FIELD_MONEY), "12abc", false, 0, money, FieldStore::Nothing, "", false},
        {"money blank inside", Limits(FIELD_MONEY), "1 000", false, 0, money, FieldStore::Nothing, "", false},
        {"money three decimals", Limits(FIELD_MONEY), "1.239", false, 0, money, FieldStore::Nothing, "", false},
        {"money sign only", Limits(FIELD_MONEY), "-", false, 0, money, FieldStore::Nothing, "", false},
        // Integers: the leading number.
        {"integer", Limits(FIELD_INTEGER), " 42 ", true, 0, "", FieldStore::Integer, "42", false},
        {"integer words", Limits(FIELD_INTEGER), "12 children", true, 0, "", FieldStore::Integer, "12", false},
        {"integer none", Limits(FIELD_INTEGER), "x", true, 0, "", FieldStore::Integer, "0", false},
        {"integer range", Limits(FIELD_INTEGER), "1000", false, 0, "Please enter a number between 0 and 999",
         FieldStore::Nothing, "", false},
        {"integer huge", Limits(FIELD_INTEGER), "99999999999", false, 0, "Please enter a number between 0 and 999",
         FieldStore::Nothing, "", false},
        // Decimals: rounded to the field's places.
        {"decimal", Limits(FIELD_DECIMAL), "12.345", true, 0, "", FieldStore::Decimal, "12.35", false},
        {"decimal range", Limits(FIELD_DECIMAL), "100.01", false, 0,
         "Please enter a number between 0.000000 and 100.000000", FieldStore::Nothing, "", false},
        {"decimal not a number", Limits(FIELD_DECIMAL), "nan", false, 0,
         "Please enter a number between 0.000000 and 100.000000", FieldStore::Nothing, "", false},
        // Dates: completed with the default year, two-digit years, words, ranges.
        {"date", Limits(FIELD_DATE), "03/15/2007", true, 0, "", FieldStore::Date, "03/15/2007", false},
        {"date no year", Limits(FIELD_DATE), "3/15", true, 0, "", FieldStore::Date, "03/15/2007", false},
        {"date slash no year", Limits(FIELD_DATE), "3/15/", true, 0, "", FieldStore::Date, "03/15/2007", false},
        {"date two-digit year", Limits(FIELD_DATE), "3/15/98", true, 0, "", FieldStore::Date, "03/15/1998", false},
        {"date word", Limits(FIELD_DATE), "Various", true, 0, "", FieldStore::Date, "Various", false},
        {"date nonsense", Limits(FIELD_DATE), "13/45/2007", false, 0, "", FieldStore::Nothing, "", false},
        {"date letters", Limits(FIELD_DATE), "soon", false, 0, "", FieldStore::Nothing, "", false},
        // A three-digit year is refused, and never stored half-way.
        {"date 207", Limits(FIELD_DATE), "3/15/207", false, 4, "", FieldStore::Nothing, "", false},
        {"date 207 no range",
         [] {
             // Lowers the bound so that the year 207 is no longer before the range. With the usual
             // bound of 1900 the same entry gives kind 4; here the refusal comes from the
             // three-digit year itself and gives kind 0.
             FieldLimits l = Limits(FIELD_DATE);
             l.dateMin = 1;
             return l;
         }(),
         "3/15/207", false, 0, "", FieldStore::Nothing, "", false},
        // A day its month does not have is named.
        {"date no such day", Limits(FIELD_DATE), "02/30/2007", false, 5,
         "There is no 02/30/2007: February 2007 has 28 days.", FieldStore::Nothing, "", false},
        {"date no such day, no year", Limits(FIELD_DATE), "4/31", false, 5,
         "There is no 04/31/2007: April 2007 has 30 days.", FieldStore::Nothing, "", false},
        {"date leap day", Limits(FIELD_DATE), "02/29/2008", true, 0, "", FieldStore::Date, "02/29/2008", false},
        {"date before", DatesFrom2000(), "12/31/1999", false, 4, "", FieldStore::Nothing, "", false},
        {"date after", DatesFrom2000(), "1/1/2008", false, 4, "", FieldStore::Nothing, "", false},
        // Text as typed; a state's postal code in capitals.
        {"text", Limits(FIELD_TEXT), "  Smith ", true, 0, "", FieldStore::Text, "  Smith ", false},
        {"state", StateCode(), " ca", true, 0, "", FieldStore::Text, "CA", false},
        {"state territory", StateCode(), "PR", true, 0, "", FieldStore::Text, "PR", false},
        {"state none", StateCode(), "zz", false, 0, "Please enter a state as its two-letter postal code, such as CA",
         FieldStore::Nothing, "", false},
        {"state name", StateCode(), "Ohio", false, 0, "Please enter a state as its two-letter postal code, such as CA",
         FieldStore::Nothing, "", false},
        {"state blank", StateCode(), "  ", true, 0, "", FieldStore::Clear, "", true},
        // A ZIP code of five or nine digits; nine are kept with the dash.
        {"zip", ZipCode(), " 94110 ", true, 0, "", FieldStore::Text, "94110", false},
        {"zip+4", ZipCode(), "94110-1234", true, 0, "", FieldStore::Text, "94110-1234", false},
        {"zip nine digits", ZipCode(), "941101234", true, 0, "", FieldStore::Text, "94110-1234", false},
        {"zip word", ZipCode(), "Walk", false, 0, "Please enter a ZIP code as ##### or #####-####", FieldStore::Nothing,
         "", false},
        {"zip four digits", ZipCode(), "9411", false, 0, "Please enter a ZIP code as ##### or #####-####",
         FieldStore::Nothing, "", false},
        {"zip six digits", ZipCode(), "941101", false, 0, "Please enter a ZIP code as ##### or #####-####",
         FieldStore::Nothing, "", false},
        {"zip blank", ZipCode(), " ", true, 0, "", FieldStore::Clear, "", true},
        // SSN, EIN, phone: the whole shape.
        {"ssn", Limits(FIELD_SSN), "123-45-6789", true, 0, "", FieldStore::Text, "123-45-6789", false},
        {"ssn died", Limits(FIELD_SSN), "died", true, 0, "", FieldStore::Text, "died", false},
        {"ssn DIED", Limits(FIELD_SSN), "DIED", true, 0, "", FieldStore::Text, "DIED", false},
        {"ssn digits only", Limits(FIELD_SSN), "123456789", false, 0, "Please enter a SSN as ###-##-####",
         FieldStore::Nothing, "", false},
        {"ssn dashes moved", Limits(FIELD_SSN), "123-456-789", false, 0, "Please enter a SSN as ###-##-####",
         FieldStore::Nothing, "", false},
        {"ssn dashes only", Limits(FIELD_SSN), "---------", false, 0, "Please enter a SSN as ###-##-####",
         FieldStore::Nothing, "", false},
        {"ssn with blank", Limits(FIELD_SSN), " 123-45-6789", false, 0, "Please enter a SSN as ###-##-####",
         FieldStore::Nothing, "", false},
        {"ein", Limits(FIELD_EIN), "12-3456789", true, 0, "", FieldStore::Text, "12-3456789", false},
        {"ein three", Limits(FIELD_EIN), "123-456789", false, 0, "Please enter an EIN as ##-#######",
         FieldStore::Nothing, "", false},
        {"phone", Limits(FIELD_PHONE), "(555)123-4567", true, 0, "", FieldStore::Text, "(555)123-4567", false},
        {"phone 12", Limits(FIELD_PHONE), "(555)123-456", false, 0, "Please enter a Phone as (###)###-####",
         FieldStore::Nothing, "", false},
        {"phone letters", Limits(FIELD_PHONE), "(555)CALL-NOW", false, 0, "Please enter a Phone as (###)###-####",
         FieldStore::Nothing, "", false},
        // An empty entry clears any field; types without typing store nothing.
        {"empty", Limits(FIELD_MONEY), "", true, 0, "", FieldStore::Clear, "", true},
        {"empty ssn", Limits(FIELD_SSN), "", true, 0, "", FieldStore::Clear, "", true},
        {"choice", Limits(FIELD_CHOICE), "Single", true, 0, "", FieldStore::Nothing, "", false},
    };
    for (const Row& row : rows) {
        // The checks below do not print which row they belong to; this adds the row's name to a
        // failure and ends with the pass through the loop.
        SCOPED_TRACE(row.name);
        const FieldEntry entry = CheckFieldEntry(row.typed, row.limits);
        // An assertion, not an expectation: with the wrong outcome the remaining columns would be
        // compared against fillers. It leaves the test, so later rows do not run after a mismatch
        // here.
        ASSERT_EQ(entry.accepted, row.accepted);
        if (!row.accepted) {
            EXPECT_EQ(entry.refusalKind, row.kind);
            EXPECT_EQ(entry.hint, row.hint);
            // The columns after this point describe a stored entry, which a refused row does not
            // have.
            continue;
        }
        EXPECT_EQ(entry.store, row.store);
        EXPECT_EQ(entry.text, row.text);
        EXPECT_EQ(entry.blank, row.blank);
    }
}

// The table above compares stored texts; this test reads the numeric members next to them, which
// must carry the same rounding and completion as the text.
TEST(FieldValidation, StoredValuesAreTheRoundedOnes)
{
    // 123450 cents lie exactly halfway between $1,234 and $1,235 and go up, to 123500.
    EXPECT_EQ(CheckFieldEntry("1,234.50", WholeDollars()).money, 123500);
    // Below the half, a negative amount moves towards zero: -149 cents become -100.
    EXPECT_EQ(CheckFieldEntry("-1.49",
                              [] {
                                  FieldLimits l = WholeDollars();
                                  // The usual minimum of 0 would refuse a negative amount before
                                  // there is a value to compare; -1000 cents allow down to
                                  // -$10.00.
                                  l.moneyMin = -1000;
                                  return l;
                              }())
                  .money,
              -100);
    // The half itself moves away from zero: -150 cents become -200, where rounding halves upwards
    // would give -100.
    EXPECT_EQ(CheckFieldEntry("-1.50",
                              [] {
                                  FieldLimits l = WholeDollars();
                                  l.moneyMin = -1000;
                                  return l;
                              }())
                  .money,
              -200);
    // 12.35 has no exact binary form, so the comparison allows for the last few bits.
    EXPECT_DOUBLE_EQ(CheckFieldEntry("12.345", Limits(FIELD_DECIMAL)).decimal, 12.35);
    // Typed month first, expected day first: both mean March 15, with 2007 taken from defaultYear.
    EXPECT_EQ(CheckFieldEntry("3/15", Limits(FIELD_DATE)).dayNumber, DateToDayNumber(15, 3, 2007));
    EXPECT_EQ(CheckFieldEntry("-7",
                              [] {
                                  FieldLimits l = Limits(FIELD_INTEGER);
                                  // The usual range starts at 0, so it is widened for -7 to show
                                  // that the sign survives.
                                  l.integerMin = -10;
                                  return l;
                              }())
                  .integer,
              -7);
}

// Checks the helpers on their own: the words for a refusal kind, the mask matcher and the ZIP code
// shape.
TEST(FieldValidation, DateHintsAndShapes)
{
    // The two zeros stand where the range would go; only kind 4 below prints its bounds.
    EXPECT_EQ(DateRefusalText(0, 0, 0), "Enter a date as mm/dd/yyyy.");
    EXPECT_EQ(DateRefusalText(1, 0, 0), "A month must be between 1 and 12.");
    EXPECT_EQ(DateRefusalText(2, 0, 0), "A day must be between 1 and 31.");
    EXPECT_EQ(DateRefusalText(3, 0, 0), "Enter a date as mm/dd/yyyy.");
    // The bounds go in as day numbers and come out as mm/dd/yyyy.
    EXPECT_EQ(DateRefusalText(4, DateToDayNumber(1, 1, 2000), DateToDayNumber(31, 12, 2007)),
              "Enter a date between 01/01/2000 and 12/31/2007");
    // Empty because the entry's own hint already says which day is missing and how long the month
    // is.
    EXPECT_EQ(DateRefusalText(5, 0, 0), "");

    // In a mask, c takes a letter, # a digit, and the dash stands for itself. The next two lines
    // fail on a digit in a letter's place and on one character too many, so the whole text must
    // fit.
    EXPECT_TRUE(MatchesEntryMask("AB-12", "cc-##"));
    EXPECT_FALSE(MatchesEntryMask("A1-12", "cc-##"));
    EXPECT_FALSE(MatchesEntryMask("AB-123", "cc-##"));
    EXPECT_TRUE(IsZipCode("94110"));
    EXPECT_TRUE(IsZipCode("94110-1234"));
    // Accepted without its dash; putting the dash in is left to CheckFieldEntry.
    EXPECT_TRUE(IsZipCode("941101234"));
    EXPECT_FALSE(IsZipCode("9411"));
    // Only a dash may separate the two parts, not a blank.
    EXPECT_FALSE(IsZipCode("94110 1234"));
}
