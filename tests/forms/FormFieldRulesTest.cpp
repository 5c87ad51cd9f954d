// The form window's rules for a field: the editor set up by type, every field type's
// check of a typed entry as the form applies it, and the hints under refused entries.

#include "forms/FormFieldRules.h"
#include "core/TaxDate.h"
#include "tests/forms/FakeFormField.h"

#include <gtest/gtest.h>

namespace {

// Builds a layout record for an entry with just the two bytes the rules under test vary;
// everything else keeps LayoutItem's defaults. A moneyFormat of 1 means whole dollars and 0 keeps
// cents. The places byte is read by field type: decimals for a decimal field, the length limit in
// the choice case further down.
LayoutItem Record(uint16_t moneyFormat = 0, uint8_t places = 0)
{
    LayoutItem item;
    item.type = kLayoutEntry;
    item.moneyFormat = moneyFormat;
    item.places = places;
    return item;
}

} // namespace

// Runs each typed text through CheckFormEntry and, when it is accepted, through StoreFieldEntry,
// so the expectation covers what ends up in the field as well as the verdict.
TEST(FormFieldRules, EachTypeChecksWhatWasTyped)
{
    // DateToDayNumber takes day, month, year, while typed dates are month first. The two bounds
    // make 12/31/2008 the last date accepted, so 1/15/2009 is refused as kind 4.
    const int jan1 = DateToDayNumber(1, 1, 2007);
    const int dec31 = DateToDayNumber(31, 12, 2008);
    const struct
    {
        const char* name;
        WORD type;
        const char* typed;
        uint16_t moneyFormat;
        uint8_t places;
        bool accepted;
        // Compared for refused rows only. It is the number FormRefusalHint takes to pick a date's
        // hint: 3 for text that is no date, 4 for one outside the bounds.
        int kind;
        std::string stored; // the text stored, or the amount in cents / value as text
    } cases[] = {
        {"whole dollars round half up", FIELD_MONEY, "12.50", 1, 0, true, 0, "1300"},
        {"and away from zero", FIELD_MONEY, "-12.50", 1, 0, true, 0, "-1300"},
        {"cents kept", FIELD_MONEY, "12.50", 0, 0, true, 0, "1250"},
        {"commas read", FIELD_MONEY, " 1,234 ", 1, 0, true, 0, "123400"},
        {"amount out of range", FIELD_MONEY, "100000000000", 0, 0, false, 0, ""},
        {"integer", FIELD_INTEGER, "42", 0, 0, true, 0, "42"},
        {"integer above its maximum", FIELD_INTEGER, "1000", 0, 0, false, 0, ""},
        {"date with the default year", FIELD_DATE, "1/15", 0, 0, true, 0, "01/15/2007"},
        {"date in full", FIELD_DATE, "12/31/2008", 0, 0, true, 0, "12/31/2008"},
        {"three-digit year", FIELD_DATE, "1/15/205", 0, 0, false, 3, ""},
        {"no date", FIELD_DATE, "13/45/2007", 0, 0, false, 3, ""},
        {"after the latest date", FIELD_DATE, "1/15/2009", 0, 0, false, 4, ""},
        {"a word for a date", FIELD_DATE, "Various", 0, 0, true, 0, "Various"},
        {"decimal rounded to its places", FIELD_DECIMAL, "12.345", 0, 2, true, 0, "12.35"},
        {"decimal out of range", FIELD_DECIMAL, "150", 0, 2, false, 0, ""},
        {"text as typed", FIELD_TEXT, " Acme, Inc. ", 0, 0, true, 0, " Acme, Inc. "},
        {"SSN", FIELD_SSN, "123-45-6789", 0, 0, true, 0, "123-45-6789"},
        {"died in capitals", FIELD_SSN, "died", 0, 0, true, 0, "DIED"},
        {"SSN short a digit", FIELD_SSN, "123-45-678", 0, 0, false, 0, ""},
        {"SSN without dashes", FIELD_SSN, "123456789", 0, 0, false, 0, ""},
        {"SSN dashes elsewhere", FIELD_SSN, "12--45-6789", 0, 0, false, 0, ""},
        {"EIN", FIELD_EIN, "12-3456789", 0, 0, true, 0, "12-3456789"},
        {"EIN without its dash", FIELD_EIN, "123456789", 0, 0, false, 0, ""},
        {"phone", FIELD_PHONE, "(555)123-4567", 0, 0, true, 0, "(555)123-4567"},
        {"phone of 12 characters", FIELD_PHONE, "555-123-4567", 0, 0, false, 0, ""},
        {"a list takes no typing", FIELD_CHOICE, "abc", 0, 0, true, 0, ""},
    };
    for (const auto& c : cases) {
        // A new field for each row, so a value stored by one row cannot satisfy the next.
        CFakeFormField field(c.type);
        // Only the date and money bounds are set here. Integer and decimal rows rely on the fake's
        // own ranges, 0 to 999 and 0 to 100, which is why 1000 and 150 are refused.
        field.dateMin = jan1;
        field.dateMax = dec31;
        field.defaultYear = 2007;
        // Money bounds are in cents: $999,999,999.99 either way. The refused 100000000000 is read
        // as dollars, a hundred times beyond that.
        field.moneyMin = -99'999'999'999;
        field.moneyMax = 99'999'999'999;
        const FieldEntry entry = CheckFormEntry(c.typed, field, Record(c.moneyFormat, c.places));
        EXPECT_EQ(entry.accepted, c.accepted) << c.name;
        // A refused entry must not reach StoreFieldEntry, and its row has no stored value to
        // compare.
        if (!c.accepted) {
            EXPECT_EQ(entry.refusalKind, c.kind) << c.name;
            continue;
        }
        StoreFieldEntry(field, entry);
        // Dates, words and plain text are compared as the field's text; field.stored tells which
        // numeric kind was set instead. A decimal is compared through the entry's rounded text,
        // 12.345 giving 12.35.
        std::string stored = field.text;
        if (field.stored == "money")
            stored = std::to_string(field.money);
        else if (field.stored == "integer")
            stored = std::to_string(field.integer);
        else if (field.stored == "decimal")
            stored = entry.text;
        EXPECT_EQ(stored, c.stored) << c.name;
    }
}

TEST(FormFieldRules, AnEmptyEntryIsBlankForEveryType)
{
    for (const WORD type : {FIELD_MONEY, FIELD_INTEGER, FIELD_DATE, FIELD_DECIMAL, FIELD_TEXT, FIELD_SSN}) {
        CFakeFormField field(type);
        // One record serves all the types: whole dollars for money, two places for the decimal.
        const FieldEntry entry = CheckFormEntry("", field, Record(1, 2));
        EXPECT_TRUE(entry.accepted) << type;
        EXPECT_TRUE(entry.blank) << type;
    }
}

TEST(FormFieldRules, TheEditorIsSetUpByType)
{
    const struct
    {
        WORD type;
        const char* mask;
        // With a zero length byte a text field gets 25 characters.
        int limit;
    } cases[] = {
        {FIELD_SSN, "###-##-####", 11},  {FIELD_EIN, "##-#######", 10},  {FIELD_MONEY, "###########", 11},
        {FIELD_DECIMAL, "#######", 8},   {FIELD_DATE, "##/##/####", 10}, {FIELD_PHONE, "(###)###-####", 13},
        {FIELD_INTEGER, "#########", 9}, {FIELD_TEXT, "", 25},
    };
    for (const auto& c : cases) {
        CFakeFormField field(c.type);
        const EditorSetup setup = MakeEditorSetup(field, Record());
        EXPECT_EQ(setup.mask, c.mask) << c.type;
        EXPECT_EQ(setup.limit, c.limit) << c.type;
        EXPECT_EQ(setup.entryType, c.type) << c.type;
    }
    // Kept out of the table because its editor reports FIELD_TEXT, not the field's own type.
    CFakeFormField text(FIELD_CHOICE);
    EXPECT_EQ(MakeEditorSetup(text, Record(0, 40)).limit, 40); // the record's length byte
    EXPECT_EQ(MakeEditorSetup(text, Record(0, 40)).entryType, FIELD_TEXT);

    CFakeFormField money(FIELD_MONEY);
    money.money = 123456;
    EXPECT_EQ(MakeEditorSetup(money, Record(1)).text, "1,235.00"); // whole dollars, rounded, as a page shows them
    EXPECT_EQ(MakeEditorSetup(money, Record(0)).text, "1,234.56");
    CFakeFormField date(FIELD_DATE);
    // Must run before the date is assigned: an unset date opens an empty editor.
    EXPECT_EQ(MakeEditorSetup(date, Record()).text, "");
    date.date = DateToDayNumber(15, 4, 2008);
    EXPECT_EQ(MakeEditorSetup(date, Record()).text, "04/15/2008");
}

TEST(FormFieldRules, HintsUnderARefusedEntry)
{
    CFakeFormField money(FIELD_MONEY);
    money.moneyMin = -99'999'999'999;
    // In cents, so the hint reads $1,000.00; a negative bound keeps its minus sign after the
    // dollar sign.
    money.moneyMax = 100'000;
    EXPECT_EQ(FormRefusalHint(money, 0), "Please enter a dollar amount between $-999,999,999.99 and $1,000.00");
    CFakeFormField integer(FIELD_INTEGER);
    EXPECT_EQ(FormRefusalHint(integer, 0), "Please enter a number between 0 and 999");
    CFakeFormField decimal(FIELD_DECIMAL);
    EXPECT_EQ(FormRefusalHint(decimal, 0), "Please enter a number between 0.000000 and 100.000000");
    CFakeFormField date(FIELD_DATE);
    date.dateMin = DateToDayNumber(1, 1, 2008);
    date.dateMax = DateToDayNumber(31, 12, 2010);
    // Indexed by refusal kind, so the order matters and the loop's 5 must match the number of
    // hints. Only the last one quotes the field's bounds.
    const char* const dateHints[] = {"Please enter a Date as mm/dd/yyyy", "A month must be between 1 and 12.",
                                     "A day must be between 1 and 31.", "Enter a date as mm/dd/yyyy",
                                     "Enter a date between 01/01/2008 and 12/31/2010"};
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_EQ(FormRefusalHint(date, kind), dateHints[kind]) << kind;
    // These types have one fixed hint each, and plain text has none, so its hint is empty.
    CFakeFormField ssn(FIELD_SSN), ein(FIELD_EIN), phone(FIELD_PHONE), text(FIELD_TEXT);
    EXPECT_EQ(FormRefusalHint(ssn, 0), "Please enter a SSN as ###-##-####");
    EXPECT_EQ(FormRefusalHint(ein, 0), "Please enter an EIN as ##-#######");
    EXPECT_EQ(FormRefusalHint(phone, 0), "Please enter a Phone as (###)###-####");
    EXPECT_EQ(FormRefusalHint(text, 0), "");
}
