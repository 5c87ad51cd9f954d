#include "platform/system/Process.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/SystemInfo.h"
#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

TEST(Process, TestsSeeWhatWouldBeOpened)
{
    std::vector<std::string> seen;
    SetShellHandlerForTests([&](const std::string& kind, const std::string& target, const std::vector<std::string>&) {
        seen.push_back(kind + " " + target);
        return true;
    });
    EXPECT_TRUE(OpenUrl("https://www.irs.gov/"));
    EXPECT_TRUE(OpenDocument("/tmp/f1040.pdf"));
    EXPECT_EQ(seen, (std::vector<std::string>{"url https://www.irs.gov/", "document /tmp/f1040.pdf"}));
}

// The desktop's opener answers whether anything took the address or the file: its exit
// status, or, when it is still busy past a short wait (it runs the program it found),
// opened. The address and the file reach it as one argument each.
TEST(Process, TheDesktopsOpenerSaysWhetherAnythingOpenedTheTarget)
{
    SetShellHandlerForTests(nullptr);
    const std::string bin = TestPath("bin");
    ASSERT_TRUE(CreateFolder(bin));
    const std::string opener = PathJoin(bin, "xdg-open");
    const std::string seen = TestPath("seen.txt");
    const char* const path = std::getenv("PATH");
    const std::string savedPath = path ? path : "";
    ASSERT_EQ(::setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1), 0);
    const struct
    {
        const char* script; // what the opener does after noting its arguments
        bool opened;
    } cases[] = {
        {"exit 0", true},  // handed to the program found
        {"exit 3", false}, // no program for it
        {"exit 4", false}, // the program found failed
        {"sleep 4", true}, // runs the program it found and waits for it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_TRUE(WriteFileAtomically(opener, "#!/bin/sh\nprintf '%s|' \"$@\" >>'" + seen + "'\n" + c.script + "\n"));
        ASSERT_EQ(::chmod(opener.c_str(), 0700), 0);
        ::unlink(seen.c_str());
        EXPECT_EQ(OpenUrl("mailto:help@brelix.example?subject=My%20return"), c.opened);
        EXPECT_EQ(OpenDocument("/media/cdrom/IRS Pubs/p17.pdf"), c.opened);
        std::string arguments;
        EXPECT_TRUE(ReadWholeFile(seen, arguments));
        EXPECT_EQ(arguments, "mailto:help@brelix.example?subject=My%20return|/media/cdrom/IRS Pubs/p17.pdf|");
    }
    ::setenv("PATH", savedPath.c_str(), 1);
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
