// The capital-gains reply: the sales read from the service's OFX, the description made
// of the shares and the ticker, decimal amounts, OFX dates and times, and the service's
// refusals (log in again, or give up).

#include "online/CapitalGainsReply.h"
#include "online/OfxText.h"
#include "tests/online/OnlineTesting.h"

#include <gtest/gtest.h>

namespace {

TEST(CapitalGainsReply, ReadsEachSaleAndDropsOneCutOff)
{
    const CapitalGainsReply reply = ReadCapitalGainsReply(OnlineFixture("gains-three.xml"));
    EXPECT_FALSE(reply.loginAgain || reply.serviceError);
    EXPECT_NE(reply.readError, ""); // the fourth sale is cut off
    ASSERT_EQ(reply.records.size(), 3u);

    const GainsTransaction& first = *reply.records[0];
    EXPECT_EQ(first.description, "100SH EXH");
    EXPECT_EQ(first.purchasePrice, 123456);
    EXPECT_EQ(first.salesProceeds, 200050); // "2000.5" is $2,000.50
    EXPECT_EQ(first.federalWithheld, 1234);
    EXPECT_EQ(first.longShort, "LONG");
    // A date and time: the day is characters 7-8, not the last two.
    EXPECT_EQ(first.acquiredYear, 2005);
    EXPECT_EQ(first.acquiredMonth, 3);
    EXPECT_EQ(first.acquiredDay, 1);
    EXPECT_EQ(first.soldDay, 15);
    EXPECT_EQ(first.washSale, 0);

    const GainsTransaction& second = *reply.records[1];
    EXPECT_EQ(second.acquiredVarious, 1);
    EXPECT_EQ(second.washSale, 1);
    // The name came first and has no ticker: it follows the shares as far as it fits.
    EXPECT_EQ(second.description, "12.5SH Sample");
    EXPECT_EQ(reply.records[2]->purchasePrice, -1050);
}

TEST(CapitalGainsReply, TheDescriptionKeepsFourteenCharacters)
{
    const struct
    {
        const char* elements;
        const char* description;
    } cases[] = {
        {"<NUMSHRS>100</NUMSHRS><SECNAME>EXAMPLE HOLDINGS CORP (EXH)</SECNAME>", "100SH EXH"},
        {"<SECNAME>EXAMPLE HOLDINGS CORP (EXH)</SECNAME><NUMSHRS>100</NUMSHRS>", "100SH EXH"},
        {"<NUMSHRS>1234567.891</NUMSHRS><SECNAME>(ABCDEFG)</SECNAME>", "1234567.891SH"},
        {"<NUMSHRS>12345678901234</NUMSHRS>", "12345678901234"},
        {"<SECNAME>NO SHARES (NS)</SECNAME>", ""},
        {"<NUMSHRS>5</NUMSHRS><SECNAME>BROKEN (TICK</SECNAME>", "5SH BROKEN (TI"},
    };
    for (const auto& c : cases) {
        const CapitalGainsReply reply =
            ReadCapitalGainsReply(std::string("<OFX><PROCDET_V100>") + c.elements + "</PROCDET_V100></OFX>");
        ASSERT_EQ(reply.records.size(), 1u) << c.elements;
        EXPECT_EQ(reply.records[0]->description, c.description) << c.elements;
    }
}

TEST(CapitalGainsReply, ARefusalAsksForTheLoginAgainOnlyWhenItSpeaksOfIt)
{
    const struct
    {
        const char* message;
        bool loginAgain;
    } cases[] = {
        {"Invalid Password", true},
        {"Your login id is unknown", true},
        {"Account locked; call us", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const CapitalGainsReply reply =
            ReadCapitalGainsReply(std::string("<OFX><STATUS><CODE>15500</CODE><MESSAGE>") + c.message +
                                  "</MESSAGE></STATUS><PROCDET_V100><NUMSHRS>1</NUMSHRS></PROCDET_V100></OFX>");
        EXPECT_EQ(reply.loginAgain, c.loginAgain) << c.message;
        EXPECT_EQ(reply.serviceError, !c.loginAgain) << c.message;
        EXPECT_EQ(reply.message, c.message);
        EXPECT_TRUE(reply.records.empty());
    }
}

TEST(OfxDate, DayMonthAndYear)
{
    const struct
    {
        const char* text;
        bool ok;
        int year, month, day;
    } cases[] = {
        {"20070615", true, 2007, 6, 15},
        {"20070615103000.000[-5:EST]", true, 2007, 6, 15},
        {"2007061", false, 0, 0, 0},
        {"2007-06-15", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int year = -1, month = -1, day = -1;
        EXPECT_EQ(ParseOfxDate(c.text, year, month, day), c.ok) << c.text;
        EXPECT_EQ(year * 10000 + month * 100 + day, c.year * 10000 + c.month * 100 + c.day) << c.text;
    }
}

} // namespace
