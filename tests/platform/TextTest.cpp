#include "platform/system/Text.h"

#include <gtest/gtest.h>

TEST(Text, EveryByteRoundTripsThroughUtf8)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Text, HighControlRangeMapsToTheCodePage)
{
    struct Row
    {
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
    EXPECT_EQ(MakeUpper("ca3885a\xE9"), "CA3885A\xC9");
    EXPECT_EQ(Trim(" \t x y \r\n"), "x y");
}
