// Where the online services are: the user's setting over the installed default, hosts
// only as host:port, and sane time limits whatever the files say.

#include "online/OnlineConfig.h"
#include "core/SettingsStore.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Profile.h"
#include "tests/online/OnlineTesting.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OnlineConfigTest, TheUsersSettingWinsOverTheInstalledDefault)
{
    // A program folder of the test's own, with its installed defaults.
    Places::SetProgram(TestFolder());
    const std::string ini = PathJoin(TestFolder(), kOnlineIni);
    ASSERT_TRUE(WritePrivateProfileString("Online", "EFileHttpServer1", "efile1.example:443", ini));
    ASSERT_TRUE(WritePrivateProfileString("Online", "ConnectTimeout", "7", ini));
    ASSERT_TRUE(WritePrivateProfileString("Online", "CAFile", "/etc/authorities.pem", ini));
    COnlineTestSettings settings;

    EXPECT_EQ(OnlineHost("EFileHttpServer1"), "efile1.example:443");
    EXPECT_EQ(OnlineUrl("EFileHttpServer1", "/a/b.7ef"), "https://efile1.example:443/a/b.7ef");
    EXPECT_EQ(OnlineNetSettings().connectTimeoutMs, 7000);
    settings.values["Online/EFileHttpServer1"] = "127.0.0.1:4433";
    settings.values["Online/CAFile"] = ""; // an empty setting still overrides: the system's authorities
    EXPECT_EQ(OnlineUrl("EFileHttpServer1", "a"), "https://127.0.0.1:4433/a");
    EXPECT_EQ(OnlineNetSettings().caFile, "");
    EXPECT_EQ(OnlineUrl("EFileHttpServer2", "a"), "");

    // Only a bare host:port names a host.
    for (const char* bad : {"https://h:1", "h:1/path", "user@h:1", "h 1", "h:1\\x"}) {
        settings.values["Online/EFileHttpServer1"] = bad;
        EXPECT_EQ(OnlineHost("EFileHttpServer1"), "") << bad;
    }
    // Time limits stay within reason; tries within 0 to 5.
    settings.values["Online/ConnectTimeout"] = "0";
    settings.values["Online/StallTimeout"] = "100000";
    settings.values["Online/Retries"] = "99";
    const NetSettings net = OnlineNetSettings();
    EXPECT_EQ(net.connectTimeoutMs, 15000);
    EXPECT_EQ(net.stallTimeoutMs, 600000);
    EXPECT_EQ(net.retries, 5);
}

} // namespace
