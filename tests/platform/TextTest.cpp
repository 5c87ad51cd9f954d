/*
 * Checks the conversions between Windows-1252 and UTF-8, and the comparison, upper-casing and
 * trimming helpers that work on single-byte text. Conversions are tried in both directions, and
 * natural ordering is tried with its arguments swapped as well.
 */
#include "platform/system/Text.h"

#include <gtest/gtest.h>

TEST(Text, EveryByteRoundTripsThroughUtf8)
{
    std::string all;
    // Zero is left out, and the counter is an int because an unsigned char could never reach 256
    // to end the loop.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Text, HighControlRangeMapsToTheCodePage)
{
    struct Row
    {
        // 0x81 and 0x9D have no character in the code page, so they map to the control characters
        // of the same number and still convert back.
        unsigned char byte;
        const char* utf8;
    } rows[] = {
        {0x80, "\u20AC"}, {0x85, "\u2026"}, {0x8A, "\u0160"}, {0x91, "\u2018"}, {0x93, "\u201C"}, {0x96, "\u2013"},
        {0x99, "\u2122"}, {0x9F, "\u0178"}, {0xA9, "\u00A9"}, {0xE9, "\u00E9"}, {0x81, "\u0081"}, {0x9D, "\u009D"},
    };
    for (const auto& row : rows) {
        const std::string byte(1, static_cast<char>(row.byte));
        EXPECT_EQ(Cp1252ToUtf8(byte), row.utf8) << std::hex << int(row.byte);
        EXPECT_EQ(Utf8ToCp1252(row.utf8), byte) << std::hex << int(row.byte);
    }
}

TEST(Text, UnmappedAndMalformedBecomeQuestionMarks)
{
    EXPECT_EQ(Utf8ToCp1252("a\u4E2Db"), "a?b");     // CJK
    EXPECT_EQ(Utf8ToCp1252("x\U0001F600y"), "x?y"); // emoji
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");         // cut short
    // The literal is split because a hex escape takes every hex digit that follows, and b is one.
    EXPECT_EQ(Utf8ToCp1252("a\xFF"
                           "b"),
              "a?b"); // not UTF-8 at all
}

TEST(Text, CaseInsensitiveComparison)
{
    EXPECT_TRUE(EqualsNoCase("USF1040", "usf1040"));
    EXPECT_TRUE(EqualsNoCase("\xC9T\xC9", "\xE9t\xE9")); // ÉTÉ / été
    EXPECT_TRUE(EqualsNoCase("\x8A", "\x9A"));           // Š / š
    EXPECT_FALSE(EqualsNoCase("abc", "abcd"));
    EXPECT_LT(CompareNoCase("abc", "ABD"), 0);
    EXPECT_GT(CompareNoCase("b", "A"), 0);
    EXPECT_TRUE(StartsWithNoCase("MODDATA_FEDERAL", "moddata_"));
    // Numbers by their value, the rest without regard to case.
    const struct
    {
        const char* a;
        const char* b;
        int order;
    } natural[] = {
        {"Form 1040, line 7: Wages", "Form 1040, line 75: Refund", -1},
        {"Form 1040, line 7: Wages", "Form 1040, line 10", -1},
        {"line 9", "LINE 10", -1},
        {"Schedule A, line 28", "schedule a, line 5", 1},
        {"page 007", "page 7", -1}, // equal values: the plain comparison decides
        {"line 7", "line 7", 0},
        {"line 7", "line 7a", -1},
        {"line 7b", "line 7a", 1},
        {"W-2", "W-2c", -1},
        {"2007 Upd", "Abc", -1}, // digits before letters, as plainly compared
        {"line 18446744073709551616", "line 18446744073709551617", -1}, // beyond any integer
    };
    for (const auto& c : natural) {
        const int order = CompareNatural(c.a, c.b);
        // Only the sign of the result matters, so it is reduced to -1, 0 or 1 before comparing.
        EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " / " << c.b;
        const int back = CompareNatural(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.order) << c.b << " / " << c.a;
    }
    EXPECT_EQ(MakeUpper("ca3885a\xE9"), "CA3885A\xC9");
    EXPECT_EQ(Trim(" \t x y \r\n"), "x y");
}
