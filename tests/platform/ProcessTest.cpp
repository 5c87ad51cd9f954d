#include "platform/system/Process.h"
#include "platform/system/SystemInfo.h"
#include "platform/window/MessageLoop.h"
#include "tests/support/StandInOpener.h"

#include <chrono>
#include <gtest/gtest.h>

TEST(Process, StartsWithAnArgumentVectorAndWaits)
{
    SetShellHandlerForTests(nullptr);
    // The argument is one argument: a shell would have run the second command.
    ProcessResult r = StartProgram("/bin/sh", {"-c", "exit 3", "; exit 9"}, true);
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 3);
    r = StartProgram("/no/such/program", {}, true);
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.error.empty());
}

// A test's handler sees at once what would be opened; its answer comes as the
// opener's does, later, from the event loop.
TEST(Process, TestsSeeWhatWouldBeOpened)
{
    std::vector<std::string> seen;
    SetShellHandlerForTests([&](const std::string& kind, const std::string& target, const std::vector<std::string>&) {
        seen.push_back(kind + " " + target);
        return kind == "url";
    });
    std::vector<std::string> answers;
    OpenUrl("https://www.irs.gov/", [&](bool opened) { answers.push_back(opened ? "url opened" : "url not"); });
    OpenDocument("/tmp/f1040.pdf",
                 [&](bool opened) { answers.push_back(opened ? "document opened" : "document not"); });
    EXPECT_EQ(seen, (std::vector<std::string>{"url https://www.irs.gov/", "document /tmp/f1040.pdf"}));
    EXPECT_TRUE(answers.empty());
    PumpWaitingMessages();
    EXPECT_EQ(answers, (std::vector<std::string>{"url opened", "document not"}));
}

// The desktop's opener answers whether anything took the address or the file: its exit
// status, or, when it is still busy past kOpenerAnswerMs (it runs the program it found),
// opened. The address and the file reach it as one argument each, and the opener is
// reaped when it ends, also one no longer listened to.
TEST(Process, TheDesktopsOpenerSaysWhetherAnythingOpenedTheTarget)
{
    SetShellHandlerForTests(nullptr);
    StandInOpener opener("exit 0");
    const struct
    {
        const char* script;
        bool opened;
    } cases[] = {
        {"exit 0", true},  // handed to the program found
        {"exit 3", false}, // no program for it
        {"exit 4", false}, // the program found failed
        {"sleep 3", true}, // runs the program it found and waits for it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        opener.SetScript(c.script);
        const std::string before = opener.Arguments();
        std::vector<int> answers;
        OpenUrl("mailto:help@brelix.example?subject=My%20return", [&](bool opened) { answers.push_back(opened); });
        OpenDocument("/media/cdrom/IRS Pubs/p17.pdf", [&](bool opened) { answers.push_back(opened); });
        ASSERT_TRUE(PumpUntil([&] { return answers.size() == 2; }));
        EXPECT_EQ(answers, std::vector<int>(2, c.opened));
        EXPECT_TRUE(PumpUntil([] { return UnreapedChildren() == 0; }));
        // The two openers run side by side: either may note its argument first.
        const std::string noted = opener.Arguments().substr(before.size());
        EXPECT_TRUE(noted == "mailto:help@brelix.example?subject=My%20return|/media/cdrom/IRS Pubs/p17.pdf|" ||
                    noted == "/media/cdrom/IRS Pubs/p17.pdf|mailto:help@brelix.example?subject=My%20return|")
            << noted;
    }
}

// The call returns at once and the event loop goes on while the opener looks for a
// program; its answer comes when it ends, however long that takes within its limit.
TEST(Process, TheEventLoopRunsOnWhileTheOpenerLooks)
{
    SetShellHandlerForTests(nullptr);
    StandInOpener opener("sleep 1; exit 3");
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> happened;
    OpenUrl("mailto:help@brelix.example", [&](bool opened) { happened.push_back(opened ? "opened" : "not opened"); });
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    int ticks = 0;
    CallOnMainThread([&] { happened.push_back("posted task"); });
    ASSERT_TRUE(PumpUntil([&] {
        ++ticks;
        return happened.size() == 2;
    }));
    EXPECT_EQ(happened, (std::vector<std::string>{"posted task", "not opened"}));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_GT(ticks, 20); // the loop ran all along
}

TEST(SystemInfo, ReportsMemoryAndSystem)
{
    const MemoryStatus memory = GetMemoryStatus();
    EXPECT_GT(memory.totalPhysical, 0u);
    EXPECT_LE(memory.availablePhysical, memory.totalPhysical);
    const OsVersion os = GetOsVersion();
    EXPECT_FALSE(os.name.empty());
    EXPECT_EQ(os.kernel, "Linux");
    EXPECT_GT(GetScreenSize().width, 0); // the offscreen screen
}

TEST(SystemInfo, OpticalDiscsAreFoundInTheMountTable)
{
    const char* mounts = "/dev/sda1 / ext4 rw,relatime 0 0\n"
                         "/dev/sr0 /media/cdrom0 iso9660 ro,nosuid 0 0\n"
                         "/dev/sr1 /media/user/IRS\\040Pubs udf ro 0 0\n"
                         "tmpfs /run tmpfs rw 0 0\n"
                         "broken line\n";
    EXPECT_EQ(ParseOpticalMediaFolders(mounts), (std::vector<std::string>{"/media/cdrom0", "/media/user/IRS Pubs"}));
    EXPECT_TRUE(ParseOpticalMediaFolders("").empty());
}
