// The status exchange's texts: replies read within bounds, the request body, the words.

#include "online/EFileStatusReply.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Kind = EFileStatusReply::Kind;

std::string Group(const std::string& first, const std::string& last)
{
    // Position 1, then 2 to 13 as their own numbers, then 14.
    std::string text = first + "|";
    for (int n = 2; n <= 13; ++n)
        text += std::to_string(n) + "|";
    return text + last + "|";
}

TEST(EFileStatusReplyTest, RepliesAreReadOnlyWhenWhole)
{
    struct Case
    {
        const char* name;
        std::string body;
        Kind kind;
        std::string first; // position 1 when found
        std::string last;  // position 14 when found
    };
    const std::string group = Group("enc", "DCN1");
    std::string noTrailingBar = group;
    noTrailingBar.pop_back();
    const std::vector<Case> cases = {
        {"found", "STATUS:" + group, Kind::Found, "enc", "DCN1"},
        {"found, no bar at the end", "STATUS:" + noTrailingBar, Kind::Found, "enc", "DCN1"},
        {"found, more lines after it", "STATUS:" + group + "\r\nignored|line\r\n", Kind::Found, "enc", "DCN1"},
        {"28 values: the second group wins", "STATUS:" + group + Group("enc2", "DCN2"), Kind::Found, "enc2", "DCN2"},
        {"empty values", "STATUS:" + std::string(14, '|'), Kind::Found, "", ""},
        {"not found", "STATUS:", Kind::NotFound, "", ""},
        {"not found, line ended", "STATUS:\r\n", Kind::NotFound, "", ""},
        {"malformed: no prefix", "ERROR 12|x|", Kind::Error, "", ""},
        {"malformed: lower case", "status:" + group, Kind::Error, "", ""},
        {"malformed: prefix on a later line", "\nSTATUS:" + group, Kind::Error, "", ""},
        {"empty body", "", Kind::Error, "", ""},
        {"short: 13 values", "STATUS:" + group.substr(group.find('|') + 1), Kind::Error, "", ""},
        {"short: one bar", "STATUS:|", Kind::Error, "", ""},
        {"a group and a half", "STATUS:" + group + "a|b|c|", Kind::Error, "", ""},
        {"a line longer than any reply", "STATUS:" + std::string(5000, '|'), Kind::Error, "", ""},
    };
    for (const Case& c : cases) {
        const EFileStatusReply reply = ParseEFileStatusReply(c.body);
        EXPECT_EQ(reply.kind, c.kind) << c.name;
        EXPECT_EQ(reply.values[0], c.first) << c.name;
        EXPECT_EQ(reply.values[13], c.last) << c.name;
        if (c.kind == Kind::Found && c.first.starts_with("enc")) {
            EXPECT_EQ(reply.values[1], "2") << c.name;
        }
    }
}

TEST(EFileStatusReplyTest, TheRequestCarriesDigitsAndWholeDollarsWithoutASign)
{
    EXPECT_EQ(BuildEFileStatusRequest("123-45-6789", 123456), "123456789|1234|");
    EXPECT_EQ(BuildEFileStatusRequest("123 45/6789", -99), "123456789|0|");
    EXPECT_EQ(BuildEFileStatusRequest("123456789", -250075), "123456789|2500|");
    EXPECT_EQ(BuildEFileStatusRequest("", 0), "|0|");
}

TEST(EFileStatusReplyTest, StatusNumbersAndTheirWords)
{
    struct Case
    {
        std::string value;
        unsigned number;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"", 0, ""},
        {"8", 8, "Accepted"},
        {"9 ", 9, "Rejected"},
        {"28x", 28, "Maximum Brelix Online Returns Reached"},
        {"31", 31, "Unknown - Check Website"},
        {"41", 41, "IRS Not Processing Returns"},
        {"42", 42, "Unknown - Check Website"},
        {"-5", 0, ""},
        {"99999999999999", 999999999, "Unknown - Check Website"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EFileStatusNumber(c.value), c.number) << c.value;
        EXPECT_EQ(GetEFileStatusText(EFileStatusNumber(c.value)), c.text) << c.value;
    }
    EXPECT_EQ(GetEFileStatusText(UINT_MAX), "Unknown - Check Website");
    EXPECT_EQ(GetEFileStatusText(1), "Received Return");
    EXPECT_EQ(GetEFileStatusText(38), "Declined HSBC Federal Billing");
}

} // namespace
