#include "platform/system/Path.h"
#include "platform/system/File.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(Path, SplittingAndJoining)
{
    struct Row
    {
        const char* path;
        const char* folder;
        const char* name;
        const char* ext;
        const char* stem;
    } rows[] = {
        {"/home/a/Return.bx7", "/home/a", "Return.bx7", ".bx7", "Return"},
        {"Return.bx7", "", "Return.bx7", ".bx7", "Return"},
        {"/x/.hidden", "/x", ".hidden", "", ".hidden"},
        {"Auto-Backup\\Smith_Daily.bk7", "Auto-Backup", "Smith_Daily.bk7", ".bk7", "Smith_Daily"},
        {"/noext/file", "/noext", "file", "", "file"},
        {"/root.txt", "/", "root.txt", ".txt", "root"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(PathFolder(r.path), r.folder) << r.path;
        EXPECT_EQ(PathFileName(r.path), r.name) << r.path;
        EXPECT_EQ(PathExtension(r.path), r.ext) << r.path;
        EXPECT_EQ(PathStem(r.path), r.stem) << r.path;
    }
    EXPECT_EQ(PathJoin("/a/", "b"), "/a/b");
    EXPECT_EQ(PathJoin("/a", "\\b"), "/a/b");
    EXPECT_EQ(PathJoin("", "b"), "b");
    EXPECT_EQ(NativePath("Auto-Backup\\x.bk7"), "Auto-Backup/x.bk7");
    EXPECT_EQ(PathReplaceExtension("/a/b.bx7", ".bk7"), "/a/b.bk7");
    EXPECT_EQ(LibraryFileName("FEDCALC.DLL"), "FEDCALC.so");
    EXPECT_EQ(LibraryFileName("/p/cacalc.dll"), "/p/cacalc.so");
    EXPECT_EQ(LibraryFileName("FEDERAL.DAT"), "FEDERAL.DAT");
}

TEST(Path, FilesAreFoundWithoutRegardToCase)
{
    CreateFolder(TestPath("Pages"));
    ASSERT_TRUE(WriteFileAtomically(TestPath("Pages/IV_USInterview.ivs"), std::string("x")));
    ASSERT_TRUE(WriteFileAtomically(TestPath("FEDERAL.DAT"), std::string("x")));

    EXPECT_EQ(FindFileNoCase(TestFolder(), "federal.dat"), TestPath("FEDERAL.DAT"));
    EXPECT_EQ(FindFileNoCase(TestFolder(), "FEDERAL.DAT"), TestPath("FEDERAL.DAT"));
    EXPECT_EQ(FindFileNoCase(TestFolder(), "missing.dat"), "");
    EXPECT_EQ(ResolvePathNoCase(TestFolder(), "PAGES\\IV_USINTERVIEW.IVS"), TestPath("Pages/IV_USInterview.ivs"));
    EXPECT_EQ(ResolvePathNoCase(TestFolder(), "pages/none.ivs"), TestPath("pages/none.ivs"));
}

TEST(Path, AFolderAskedAgainAndAgainSeesItsFilesComeAndGo)
{
    const std::string folder = TestPath("Scripts");
    ASSERT_TRUE(CreateFolder(folder));
    const std::string upper = TestPath("Scripts/IV_USInterview.ivs");
    const std::string lower = TestPath("Scripts/iv_usinterview.ivs");
    EXPECT_EQ(FindFileNoCaseCached(folder, "iv_usinterview.ivs"), "");
    ASSERT_TRUE(WriteFileAtomically(upper, std::string("x")));
    EXPECT_EQ(FindFileNoCaseCached(folder, "iv_usinterview.ivs"), upper);
    EXPECT_EQ(FindFileNoCaseCached(folder, "IV_USINTERVIEW.IVS"), upper);
    // The exact name wins over one that differs in case.
    ASSERT_TRUE(WriteFileAtomically(lower, std::string("x")));
    EXPECT_EQ(FindFileNoCaseCached(folder, "iv_usinterview.ivs"), lower);
    EXPECT_EQ(FindFileNoCaseCached(folder, "IV_USInterview.ivs"), upper);
    ASSERT_TRUE(DeleteFile(lower));
    EXPECT_EQ(FindFileNoCaseCached(folder, "iv_usinterview.ivs"), upper);
    ASSERT_TRUE(DeleteFile(upper));
    EXPECT_EQ(FindFileNoCaseCached(folder, "iv_usinterview.ivs"), "");
    EXPECT_EQ(FindFileNoCaseCached(TestPath("NoSuchFolder"), "x.ivs"), "");
}

TEST(Path, FoldersAndCopies)
{
    const std::string folder = TestPath("Auto-Backup");
    EXPECT_TRUE(CreateFolder(folder));
    EXPECT_TRUE(CreateFolder(folder)); // already there is fine
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_FALSE(FileExists(folder));
    std::string error;
    EXPECT_FALSE(CreateFolder(TestPath("no/such/parent"), &error));
    EXPECT_FALSE(error.empty());

    ASSERT_TRUE(WriteFileAtomically(TestPath("a.bx7"), std::string("abc")));
    EXPECT_TRUE(CopyFile(TestPath("a.bx7"), TestPath("a.da7"), true));
    EXPECT_FALSE(CopyFile(TestPath("a.bx7"), TestPath("a.da7"), false));
    EXPECT_EQ(GetFileSize(TestPath("a.da7")), 3);
    EXPECT_TRUE(SetReadOnly(TestPath("a.da7"), true));
    EXPECT_TRUE(IsReadOnly(TestPath("a.da7")));
    EXPECT_TRUE(SetReadOnly(TestPath("a.da7"), false));
    EXPECT_FALSE(IsReadOnly(TestPath("a.da7")));
    EXPECT_TRUE(DeleteFile(TestPath("a.da7")));
    EXPECT_FALSE(DeleteFile(TestPath("a.da7")));
}

TEST(Path, Wildcards)
{
    EXPECT_TRUE(MatchWildcard("bx07*.exe", "BX07Setup.EXE"));
    EXPECT_TRUE(MatchWildcard("*.*", "a.b"));
    EXPECT_TRUE(MatchWildcard("a?c", "abc"));
    EXPECT_FALSE(MatchWildcard("a?c", "ac"));
    EXPECT_FALSE(MatchWildcard("*.bx7", "x.bk7"));
}
