/*
 * Checks the path helpers in two ways: splitting works on the text of a path alone, while
 * searching and expanding work against real files that each test first creates under TestPath.
 * Those lookups ignore case, so a name typed differently still finds its file.
 */
#include "core/FileHelpers.h"

#include "tests/support/TestEnvironment.h"

#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"

#include <gtest/gtest.h>

TEST(FileHelpers, SplitsNamesAndFolders)
{
    struct Case
    {
        const char* path;
        const char* name;
        const char* stem;
        const char* folder;
    };
    // Both slash and backslash separate folders. Only the last dot of the name starts the
    // extension, so archive.tar.gz keeps archive.tar, and the dot in the folder b.c is ignored.
    const Case cases[] = {
        {"/home/pat/Family.bx7", "Family.bx7", "Family", "/home/pat/"},
        {"C:\\Returns\\Family.bx7", "Family.bx7", "Family", "C:\\Returns\\"},
        {"Untitled", "Untitled", "Untitled", ""},
        {"/a/b.c/file", "file", "file", "/a/b.c/"},
        {"/a/archive.tar.gz", "archive.tar.gz", "archive.tar", "/a/"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        std::string out;
        SplitFileName(c.path, out, true);
        EXPECT_EQ(out, c.name) << c.path;
        SplitFileName(c.path, out, false);
        EXPECT_EQ(out, c.stem) << c.path;
        // The folder keeps its final separator, so folder plus name gives the path back.
        SplitFileDir(c.path, out);
        EXPECT_EQ(out, c.folder) << c.path;
    }
    // The whole stem must match, whatever its case or extension; untitled2 does not.
    EXPECT_TRUE(IsUntitledPath("/x/untitled.bx7"));
    EXPECT_TRUE(IsUntitledPath("/data/Untitled"));
    EXPECT_FALSE(IsUntitledPath("/x/untitled2.bx7"));
    EXPECT_FALSE(IsUntitledPath(""));
    EXPECT_EQ(GetProgramDir(), Places::Program() + "/");
}

TEST(FileHelpers, FindsFilesAndPatternsWithoutRegardToCase)
{
    ASSERT_TRUE(WriteFileAtomically(TestPath("FEDERAL.DAT"), "x"));
    ASSERT_TRUE(CreateFolder(TestPath("Auto-Backup")));
    EXPECT_TRUE(PathOrPatternExists(TestPath("FEDERAL.DAT")));
    EXPECT_TRUE(PathOrPatternExists(TestPath("federal.dat")));
    EXPECT_TRUE(PathOrPatternExists(TestPath("*.dat")));
    EXPECT_TRUE(PathOrPatternExists(TestPath("FED?RAL.*")));
    EXPECT_FALSE(PathOrPatternExists(TestPath("*.bx7")));
    EXPECT_FALSE(PathOrPatternExists(TestPath("missing")));
    EXPECT_TRUE(PathOrPatternExists(TestPath("Auto-Backup/."))); // a folder
    EXPECT_FALSE(PathOrPatternExists(TestPath("missing/.")));
    EXPECT_FALSE(PathOrPatternExists(""));
}

TEST(FileHelpers, ExpandsAPathToItsNamesOnDisk)
{
    ASSERT_TRUE(CreateFolders(TestPath("Returns/2007")));
    ASSERT_TRUE(WriteFileAtomically(TestPath("Returns/2007/Family.bx7"), "x"));
    // A marker: success must replace it, and the failed lookup further down must leave it alone.
    std::string out = "unchanged";
    ASSERT_EQ(ExpandLongPath(TestPath("returns/2007/FAMILY.BX7"), out), 1);
    EXPECT_EQ(out, TestPath("Returns/2007/Family.bx7"));
    ASSERT_EQ(ExpandLongPath(TestPath("returns//2007/"), out), 1); // separators as they are
    EXPECT_EQ(out, TestPath("Returns//2007/"));
    out = "unchanged";
    EXPECT_EQ(ExpandLongPath(TestPath("Returns/2006/Family.bx7"), out), 0);
    EXPECT_EQ(out, "unchanged");
}
