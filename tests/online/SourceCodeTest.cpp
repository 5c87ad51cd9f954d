// The marketing source code: found in the reply's header lines, taken only in its
// narrow form, asked of the web server a bounded number of times.

#include "online/SourceCode.h"
#include "tests/online/OnlineTesting.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SourceCodeTest, OnlyANarrowCodeIsTaken)
{
    struct Case
    {
        std::string headers;
        const char* code;
    };
    // The code is what stands between the two bars, with trailing padding cut before it is judged:
    // "ABC12   " gives ABC12, while "a b" still holds a space and is refused. Fifteen characters
    // pass; sixteen are refused whole, not shortened. Without the end marker nothing is taken.
    const std::vector<Case> cases = {
        {"X-Code: SOURCE CODE BEGIN|SPRING_07-a|SOURCE CODE END\r\n", "SPRING_07-a"},
        {"HTTP/1.1 200 OK\r\nA: b\r\nX: SOURCE CODE BEGIN|Z|SOURCE CODE END\r\n", "Z"},
        {"X-Code: SOURCE CODE BEGIN|123456789012345|SOURCE CODE END", "123456789012345"},
        {"X-Code: SOURCE CODE BEGIN|1234567890123456|SOURCE CODE END", ""}, // 16 characters
        {"X-Code: SOURCE CODE BEGIN||SOURCE CODE END", ""},
        {"X-Code: SOURCE CODE BEGIN|ABC12   |SOURCE CODE END", "ABC12"}, // padded
        {"X-Code: SOURCE CODE BEGIN|   |SOURCE CODE END", ""},
        {"X-Code: SOURCE CODE BEGIN|a b|SOURCE CODE END", ""},
        {"X-Code: SOURCE CODE BEGIN|<script>|SOURCE CODE END", ""},
        {"X-Code: SOURCE CODE BEGIN|abc", ""},
        {"X-Code: nothing", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindSourceCode(c.headers), c.code) << c.headers;
}

TEST(SourceCodeTest, TheWebServerIsAskedAtMostThreeTimes)
{
    CLoopbackServer server;
    ASSERT_TRUE(server.Started()) << server.Error();
    COnlineTestSettings settings;
    PointOnlineAt(settings, server);

    server.SetKnobs({"sourcecode.code=FALL-07"});
    EXPECT_EQ(DownloadSourceCode(), "FALL-07");
    const auto gets = server.Requests("https_a", "GET");
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].path, "s_state_download/SourceCode.asp");

    // The GET recorded above has to be forgotten, or the count of three below would include it.
    server.Reset();
    // Each drop uses up one request, so all three tries fail and LATE is never received. A fourth
    // try would get it and break both expectations.
    server.SetKnobs({"https_a.drop=1", "https_a.drop=1", "https_a.drop=1", "sourcecode.code=LATE"});
    EXPECT_EQ(DownloadSourceCode(), "");
    EXPECT_EQ(server.Requests("https_a", "GET").size(), 3u);

    // With the drops used up the reply arrives, but its code has 19 characters, over the limit of
    // 15, so the result is empty for its form and not for a lost connection.
    server.SetKnobs({"sourcecode.code=WAY-TOO-LONG-A-CODE"});
    EXPECT_EQ(DownloadSourceCode(), "");
    settings.values.erase("Online/WebServer");
    settings.values["Online/WebServer"] = "";
    EXPECT_EQ(DownloadSourceCode(), "");
}

} // namespace
