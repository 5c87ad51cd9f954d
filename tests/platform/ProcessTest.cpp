#include "platform/system/Process.h"
#include "platform/system/SystemInfo.h"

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
