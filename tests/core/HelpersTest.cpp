/*
 * Checks the text helpers through tables of input and expected output: reading and writing money
 * in cents, splitting lists and calls, replacing text, and matching states. The last tests cover
 * the sales phone, which depends on the settings store, and the string class, where the concern is
 * who owns the characters. Most tables print the input on a failure, so a bad row can be found
 * without a name.
 */
#include "core/Helpers.h"

#include "core/LiteString.h"
#include "core/SettingsStore.h"

#include <gtest/gtest.h>

// Reading stops at the first character that does not fit and keeps what came before: "12 34" gives
// 1200 and "1.2.3" gives 120, but "$12" gives 0 because nothing was read yet. Commas are skipped
// wherever they stand, and a third decimal is cut off, not rounded, so 12.999 is 1299.
TEST(Helpers, ParseMoney)
{
    struct Case
    {
        const char* text;
        int64_t cents;
    };
    const Case cases[] = {
        {"1,234.5", 123450},
        {"-12", -1200},
        {"+.07", 7},
        {"12.999", 1299},
        {"1,2,3", 12300},
        {"12 34", 1200},
        {"$12", 0},
        {" 12", 0},
        {"-", 0},
        {".5", 50},
        {"0.004", 0},
        {"007", 700},
        {"", 0},
        {"--5", 0},
        {"5-", 500},
        {"1.2.3", 120},
        {"-0.01", -1},
        {"92233720368547758.07", INT64_MAX}, // the largest amount there is
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseMoney(c.text), c.cents) << c.text;
}

// Flag 1 rounds to whole dollars and drops the cents; adding 4 keeps the rounding but writes .00.
// An amount that rounds to zero loses its sign, as -49 does. INT64_MIN is here because its
// positive counterpart does not fit in int64_t, so simply negating it would overflow.
TEST(Helpers, FormatMoney)
{
    struct Case
    {
        unsigned flags;
        int64_t cents;
        const char* text;
    };
    const Case cases[] = {
        {0, 123456, "1,234.56"},
        {0, -5, "-0.05"},
        {0, 100000000, "1,000,000.00"},
        {0, 0, "0.00"},
        {0, -100, "-1.00"},
        // Whole dollars round halves away from zero.
        {1, 123449, "1,234"},
        {1, 123450, "1,235"},
        {1, 123451, "1,235"},
        {1, -123449, "-1,234"},
        {1, -123450, "-1,235"},
        {1, -199, "-2"},
        {1, 99, "1"},
        {1, -49, "0"},
        {1, 99950, "1,000"},
        {1, INT64_MIN, "-92,233,720,368,547,758"},
        {1, INT64_MAX, "92,233,720,368,547,758"},
        {1 | 4, 123456, "1,235.00"},
        {4, 123456, "1,234.56"},
        {0, INT64_MIN, "-92,233,720,368,547,758.08"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMoney(c.flags, c.cents), c.text) << c.cents << " flags " << c.flags;
}

// Dollars as people read them: the sign of a negative amount comes first.
TEST(Helpers, FormatDollars)
{
    struct Case
    {
        unsigned flags;
        int64_t cents;
        const char* text;
    };
    const Case cases[] = {
        {0, 270500, "$2,705.00"},
        {0, -270500, "-$2,705.00"},
        {0, -5, "-$0.05"},
        {1 | 4, -123456, "-$1,235.00"},
        {1 | 4, -49, "$0.00"}, // no sign on what rounds to nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDollars(c.flags, c.cents), c.text) << c.cents << " flags " << c.flags;
}

// InsertThousandsCommas rewrites its argument in place. It drops old commas, blanks, dollar signs
// and a second point, keeps leading zeros, and cuts to two decimals: 12.345 becomes 12.34.
// FormatDecimal rounds instead.
TEST(Helpers, InsertThousandsCommasAndFormatDecimal)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    const Case cases[] = {{"1234567", "1,234,567.00"}, {"-.5", "-0.50"}, {"12.345", "12.34"},
                          {"1.2.3", "1.23"},           {"", "0.00"},     {"$ 1 2", "12.00"},
                          {"0012", "0,012.00"},        {"1,,2", "12.00"}};
    for (const Case& c : cases) {
        std::string text = c.in;
        InsertThousandsCommas(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
    std::string out;
    // 0.125 is exact in binary, so this is a true half, and it goes away from zero on both sides.
    FormatDecimal(0.125, 2, out);
    EXPECT_EQ(out, "0.13");
    FormatDecimal(-0.125, 2, out);
    EXPECT_EQ(out, "-0.13");
    // Asking for 0 or 7 places gives six.
    FormatDecimal(1, 0, out);
    EXPECT_EQ(out, "1.000000");
    FormatDecimal(2.5, 7, out);
    EXPECT_EQ(out, "2.500000");
    FormatDecimal(3, 1, out);
    EXPECT_EQ(out, "3.0");
}

TEST(Helpers, GetTokenAndGetCallArgument)
{
    struct TokenCase
    {
        const char* text;
        int n;
        char delimiter;
        const char* field;
    };
    // Fields count from 1; 0 or a number past the end gives an empty text. Quotes hide a delimiter
    // and are removed. Two bars enclose an empty field, but a run of blanks separates only once,
    // though a leading blank still leaves an empty first field.
    const TokenCase tokens[] = {
        {"a|b|c", 2, '|', "b"},         {"a||b", 2, '|', ""},       {"a|b", 5, '|', ""},
        {"\"x|y\"|z", 1, '|', "x|y"},   {"\"x|y\"|z", 2, '|', "z"}, {"a  b", 2, ' ', "b"},
        {"a  b", 1, ',', "a  b"},       {" a", 1, ' ', ""},         {" a", 2, ' ', "a"},
        {"06/15/2007", 3, '/', "2007"}, {"a|b", 0, '|', ""},
    };
    for (const TokenCase& c : tokens)
        EXPECT_EQ(GetToken(c.text, c.n, c.delimiter), c.field) << c.text << " #" << c.n;

    struct CallCase
    {
        const char* text;
        int n;
        const char* argument;
    };
    // A comma separates only outside quotes and inner parentheses, and a quoted parenthesis does
    // not end the call. Outer quotes and blanks are removed; inner parentheses stay.
    const CallCase calls[] = {
        {"f(a, \"b,c\", (d,e))", 1, "a"},
        {"f(a, \"b,c\", (d,e))", 2, "b,c"},
        {"f(a, \"b,c\", (d,e))", 3, "(d,e)"},
        {"f(a, \"b,c\", (d,e))", 4, ""},
        {"no call", 1, ""},
        {"f(\"a)b\", c)", 1, "a)b"},
        {"f(\"a)b\", c)", 2, "c"},
        {"f(  spaced out  )", 1, "spaced out"},
        {"f()", 1, ""},
    };
    for (const CallCase& c : calls)
        EXPECT_EQ(GetCallArgument(c.text, c.n), c.argument) << c.text << " #" << c.n;
}

TEST(Helpers, ReplaceAllAndDigitsOnly)
{
    std::string text = "aaa";
    ReplaceAll(text, "a", "aa"); // replaced text is never searched again
    EXPECT_EQ(text, "aaaaaa");
    text = "%20a%20";
    ReplaceAll(text, "%20", " ");
    EXPECT_EQ(text, " a ");
    // An empty search text must change nothing, since it would match at every position.
    ReplaceAll(text, "", "x");
    EXPECT_EQ(text, " a ");
    EXPECT_EQ(DigitsOnly("123-45-6789"), "123456789");
    // The 7 of the extension is kept, so the result can be longer than a phone number.
    EXPECT_EQ(DigitsOnly("(555) 010-0100 x7"), "55501001007");
}

TEST(Helpers, StateNamesAndCodes)
{
    struct Case
    {
        const char* text;
        const char* code;
    };
    // Names are found inside longer text, so the overlaps matter: West Virginia contains Virginia,
    // Arkansas contains Kansas, and the Washington entry must give DC, not the state.
    const Case cases[] = {
        {"West Virginia", "WV"},  {"Virginia", "VA"},      {"Arkansas", "AR"},
        {"Kansas", "KS"},         {"Puerto Rico", ""},     {"Washington, District of Columbia", "DC"},
        {"I live in iowa", "IA"}, {"new york city", "NY"}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StateNameToCode(c.text), c.code) << c.text;
    EXPECT_EQ(StateCodeToName("ca"), "California");
    EXPECT_EQ(StateCodeToName("DC"), "District of Columbia");
    EXPECT_EQ(StateCodeToName("WV"), "West Virginia");
    EXPECT_EQ(StateCodeToName("PR"), "");
    EXPECT_EQ(StateCodeToName("C"), "");
}

TEST(Helpers, SalesPhoneComesFromTheSettingsOrTheBuild)
{
    // Read before the setting is written below; the comparison with GetSalesPhone(0) holds only
    // while no SalesPhone is stored. Argument 1 passes over the setting.
    const std::string builtIn = GetSalesPhone(1);
    EXPECT_FALSE(builtIn.empty());
    EXPECT_EQ(GetSalesPhone(0), builtIn);
    Settings().WriteSettingString("Settings", "SalesPhone", "1-800-555-0199");
    EXPECT_EQ(GetSalesPhone(0), "1-800-555-0199");
    EXPECT_EQ(GetSalesPhone(1), builtIn);
    EXPECT_EQ(FindTenKeyWindow(), nullptr);
}

TEST(LiteString, CopiesAndConcatenates)
{
    CLiteString empty;
    EXPECT_STREQ(empty, "");
    EXPECT_TRUE(empty.IsEmpty());
    // Compares addresses, not characters.
    EXPECT_EQ(CLiteString().c_str(), empty.c_str()); // one shared empty text
    CLiteString null(nullptr);
    EXPECT_STREQ(null, "");

    CLiteString a("abc");
    CLiteString b(a);
    b += "def";
    EXPECT_STREQ(a, "abc"); // copies are deep
    EXPECT_STREQ(b, "abcdef");
    // The cast picks the overload for texts.
    b = static_cast<const char*>(nullptr); // changes nothing
    EXPECT_STREQ(b, "abcdef");
    b += '\0'; // appends nothing
    EXPECT_EQ(b.GetLength(), 6u);
    // The source is the string's own buffer, so it must still be readable while the string grows.
    b += b; // itself
    EXPECT_STREQ(b, "abcdefabcdef");
    b = 'x';
    EXPECT_STREQ(b, "x");
    b = a;
    EXPECT_STREQ(b, "abc");
    EXPECT_STREQ(a + b, "abcabc");
    EXPECT_STREQ(a + '!', "abc!");
    EXPECT_STREQ('!' + a, "!abc");
    EXPECT_STREQ(a + "de", "abcde");
    // From "abc" the pointer gives "bc", hence "abcbc".
    b += b.c_str() + 1; // a text inside the string itself
    EXPECT_STREQ(b, "abcbc");
}
