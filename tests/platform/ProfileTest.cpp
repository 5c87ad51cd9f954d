/*
 * Checks the INI reading and writing calls against real files placed with TestPath. Files are set
 * up either as raw bytes or through the write calls, then read back by key, by section, by list of
 * names or whole. Work that needs another process runs in a child, whose exit status of 0 stands
 * for a true result from the function it was given.
 */
#include "platform/system/Profile.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"

#include "tests/platform/ChildProcess.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(Profile, ReadsWithTheProfileRules)
{
    // The file mixes CRLF and bare LF line ends, and indents one key, so the rows below also show
    // that neither leaks into a name or a value.
    const std::string ini = TestPath("1040ModuleInfo07.ini");
    ASSERT_TRUE(WriteFileAtomically(ini, std::string("; installed modules\r\n"
                                                     "[Modules]\r\n"
                                                     "  CA = \"California\"  \r\n"
                                                     "NY='New York'\r\n"
                                                     "AZ=\r\n"
                                                     "[VersionInfo]\n"
                                                     "1040_VERSION=7.1\n"
                                                     "CA1040_VERSION=12abc\n"
                                                     "Bad=x1\n")));
    // Each row is read with the default "none", which no value in the file equals, so an empty
    // result and a default can be told apart.
    struct Row
    {
        const char* section;
        const char* key;
        const char* expected;
    } rows[] = {
        {"MODULES", "ca", "California"}, // case, blanks, double quotes
        {"Modules", "NY", "New York"},   // single quotes
        {"Modules", "AZ", ""},           // present and empty is not the default
        {"Modules", "TX", "none"},       // missing key
        {"Missing", "CA", "none"},       // missing section
        {"versioninfo", "1040_version", "7.1"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(GetPrivateProfileString(r.section, r.key, "none", ini), r.expected) << r.section << "/" << r.key;

    EXPECT_EQ(GetPrivateProfileString("Modules", "CA", "none", TestPath("absent.ini")), "none");
    // Leading digits are used and the rest is dropped, so "12abc" gives 12. A value with no
    // leading digits gives 0, and the default of 5 comes back only when the key is missing.
    EXPECT_EQ(GetPrivateProfileInt("VersionInfo", "CA1040_VERSION", 5, ini), 12);
    EXPECT_EQ(GetPrivateProfileInt("VersionInfo", "Bad", 5, ini), 0);
    EXPECT_EQ(GetPrivateProfileInt("VersionInfo", "Missing", 5, ini), 5);
    // Names come back in file order and in the file's own spelling, although the section is asked
    // for in another case.
    EXPECT_EQ(GetPrivateProfileKeys("modules", ini), (std::vector<std::string>{"CA", "NY", "AZ"}));
    EXPECT_EQ(GetPrivateProfileSectionNames(ini), (std::vector<std::string>{"Modules", "VersionInfo"}));

    // Five bytes hold four characters and the terminating zero: "California" is cut to "Cali", and
    // the result counts the 4 characters without the zero.
    char buffer[5];
    EXPECT_EQ(GetPrivateProfileString("Modules", "CA", "", buffer, sizeof buffer, ini), 4u);
    EXPECT_STREQ(buffer, "Cali");
}

TEST(Profile, WritesCreateAndDeleteDeletes)
{
    // A bare name lives in the configuration folder (the system's "Windows folder").
    ASSERT_TRUE(WritePrivateProfileString("Brelix07", "1040_MAINDIR", "/opt/brelix", "Brelix07.ini"));
    EXPECT_EQ(GetPrivateProfileString("BRELIX07", "1040_maindir", "", "Brelix07.ini"), "/opt/brelix");
    EXPECT_EQ(ProfilePath("Brelix07.ini"), TestPath("config/Brelix07.ini"));

    const std::string ini = TestPath("m.ini");
    ASSERT_TRUE(WritePrivateProfileString("Brelix07", "1040_FINAL", "1", ini));
    // This matches the key written just above, so it replaces that line instead of adding a second
    // one. The key then has the spelling of the latest write.
    ASSERT_TRUE(WritePrivateProfileString("Brelix07", "1040_final", "2", ini));
    ASSERT_TRUE(WritePrivateProfileString("Other", "K", "V", ini));
    EXPECT_EQ(GetPrivateProfileKeys("Brelix07", ini), std::vector<std::string>{"1040_final"});
    EXPECT_EQ(GetPrivateProfileString("Brelix07", "1040_FINAL", "", ini), "2");

    struct stat before
    {
    }, after{};
    ::stat(ini.c_str(), &before);
    ASSERT_TRUE(WritePrivateProfileString("Other", "K", "V", ini)); // unchanged: file untouched
    ::stat(ini.c_str(), &after);
    // Replacing a file by renaming a new one over it changes the inode, so an equal inode shows
    // that the old file is still in place.
    EXPECT_EQ(before.st_ino, after.st_ino);

    EXPECT_TRUE(DeletePrivateProfileKey("brelix07", "1040_FINAL", ini));
    EXPECT_EQ(GetPrivateProfileString("Brelix07", "1040_FINAL", "gone", ini), "gone");
    EXPECT_TRUE(DeletePrivateProfileSection("OTHER", ini));
    // Brelix07 lost its only key above but is still listed: deleting a key leaves its section
    // header behind.
    EXPECT_EQ(GetPrivateProfileSectionNames(ini), std::vector<std::string>{"Brelix07"});
}

// Two running copies of the program writing to one file keep every key: each write
// reads the file again under a lock shared between processes.
TEST(Profile, WritesOfTwoProcessesAtOnceAreAllKept)
{
    const std::string ini = TestPath("shared.ini");
    constexpr int kKeys = 60;
    auto writer = [&](char prefix) {
        // The prefix is captured by value because it is a parameter of the outer lambda and is
        // gone once that returns; ini outlives both children, so a reference is enough.
        return [&ini, prefix] {
            bool ok = true;
            for (int i = 0; i < kKeys; ++i)
                ok &= WritePrivateProfileString("Keys", prefix + std::to_string(i), "1", ini);
            return ok;
        };
    };
    // Both children are started before either is waited for, so that their writes can overlap.
    const pid_t first = StartChild(writer('a'));
    const pid_t second = StartChild(writer('b'));
    EXPECT_EQ(WaitForChild(first), 0);
    EXPECT_EQ(WaitForChild(second), 0);
    // The prefixes keep the names apart, a0 to a59 and b0 to b59, so 120 keys are expected and a
    // write lost to the other process lowers the count.
    EXPECT_EQ(GetPrivateProfileKeys("Keys", ini).size(), 2u * kKeys);
}

// A file that is there but cannot be read is never replaced by a write: the write fails
// and says why, and the file keeps every byte.
TEST(Profile, AFileThatCannotBeReadIsLeftAsItIs)
{
    const std::string big = TestPath("big.ini");
    std::string bytes = "[Settings]\r\nKeep=1\r\n";
    // Semicolons pad the file to 16,777,316 bytes as one long comment line, which leaves size as
    // the only thing wrong with it.
    bytes.resize((size_t(16) << 20) + 100, ';');
    ASSERT_TRUE(WriteFileAtomically(big, bytes));
    EXPECT_FALSE(WritePrivateProfileString("Settings", "New", "2", big));
    EXPECT_NE(GetProfileError().find("too large"), std::string::npos) << GetProfileError();
    EXPECT_EQ(GetFileSize(big), static_cast<int64_t>(bytes.size()));

    // Another user's file (as after a run as root).
    const std::string other = TestPath("config/other.ini");
    ASSERT_TRUE(WritePrivateProfileString("Settings", "Keep", "1", other));
    std::string before;
    ASSERT_TRUE(ReadWholeFile(other, before));
    ::unlink((other + ".lock").c_str());
    MakeUnreadableInOpenFolder(other);
    // The child checks the error text itself, since what it sets in its own memory is not seen by
    // the parent.
    const pid_t child = StartChild(
        [&] { return !WritePrivateProfileString("Settings", "New", "2", other) && !GetProfileError().empty(); }, true);
    EXPECT_EQ(WaitForChild(child), 0);
    ::chmod(other.c_str(), 0600);
    std::string after;
    ASSERT_TRUE(ReadWholeFile(other, after));
    EXPECT_EQ(after, before);
}
