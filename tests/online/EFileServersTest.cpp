// The upload servers and folders of an SSN: its twelve ranges, the partner folders on
// the backup server, and the hosts and account from the configuration.

#include "online/EFileServers.h"
#include "tests/online/OnlineTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(EFileServersTest, TheSsnsDigitsChooseTheRange)
{
    struct Case
    {
        const char* ssn;
        int range;
    };
    const std::vector<Case> cases = {
        {"", 1},
        {"000-00-0001", 1},
        {"092499999", 1},
        {"092500000", 2},
        {"092-50-0000", 2},
        {"092 50 0000", 2},
        {"092/50/0000", 2},
        {"186999999", 2},
        {"187000000", 3},
        {"277000000", 5},
        {"397499999", 6},
        {"397500000", 7},
        {"506920000", 10},
        {"583999999", 11},
        {"584000000", 12},
        {"999-99-9999", 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EFileSsnRange(c.ssn), c.range) << c.ssn;
    EXPECT_TRUE(SsnLess("092-49-9999", "092500000"));
    EXPECT_TRUE(SsnNotLess("092-50-0000", "092500000"));
}

TEST(EFileServersTest, EachRangeHasItsFolderOnOneServerAndItsPartnersOnTheOther)
{
    COnlineTestSettings settings;
    settings.values = {{"Online/EFileHttpServer1", "h1:443"}, {"Online/EFileHttpServer2", "h2:443"},
                       {"Online/EFileFtpServer1", "f1:21"},   {"Online/EFileFtpServer2", "f2:21"},
                       {"Online/EFileUser", "account"},       {"Online/EFilePassword", "secret"}};
    EFileServerSet http;
    GetEFileHttpServers("092-50-0000", http); // range 2
    EXPECT_EQ(http.primaryServer, "h1:443");
    EXPECT_EQ(http.primaryFolder, "07_SSNRANGE02_FNL");
    EXPECT_EQ(http.backupServer, "h2:443");
    EXPECT_EQ(http.backupFolder, "07_SSNRANGE08_FNL");
    EXPECT_EQ(http.primaryUser, "account");
    EXPECT_EQ(http.backupPassword, "secret");

    EFileServerSet ftp;
    GetEFileFtpServers("584000000", ftp); // range 12
    EXPECT_EQ(ftp.primaryServer, "f2:21");
    EXPECT_EQ(ftp.primaryFolder, "07_SSNRANGE12_FNL");
    EXPECT_EQ(ftp.backupServer, "f1:21");
    EXPECT_EQ(ftp.backupFolder, "07_SSNRANGE06_FNL");
    EXPECT_EQ(ftp.backupUser, "account");
}

} // namespace
