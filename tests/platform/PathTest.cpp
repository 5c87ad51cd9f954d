/*
 * Checks the path helpers as pure string work (splitting, joining, wildcards) and then against
 * real files and folders made under the test folder. Lookups without regard to case are tried in
 * two ways: straight from the disk, and through CFolderListing, which answers from the names it
 * took at its last Refresh. The listing tests therefore go in steps of change, Refresh and Find,
 * and some set the folder's modification time by hand to decide whether a Refresh reads the folder
 * again. The string tests touch no disk, and no test here relies on files left by another.
 */
#include "platform/system/Path.h"
#include "platform/system/File.h"
#include "platform/system/FolderListing.h"

#include "tests/support/TestEnvironment.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

TEST(Path, SplittingAndJoining)
{
    // Each row gives a path and its expected parts. The extension keeps its dot and the folder
    // loses its trailing slash, except for the root: "/root.txt" gives "/", ".txt" and "root". A
    // leading dot starts no extension, so ".hidden" is all stem, and a backslash separates folders
    // as a slash does.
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
    // One slash ends up between the parts, whichever side brings one and whichever way it leans.
    // An empty folder adds none, so a relative name does not turn into one at the root.
    EXPECT_EQ(PathJoin("/a/", "b"), "/a/b");
    EXPECT_EQ(PathJoin("/a", "\\b"), "/a/b");
    EXPECT_EQ(PathJoin("", "b"), "b");
    EXPECT_EQ(NativePath("Auto-Backup\\x.bk7"), "Auto-Backup/x.bk7");
    EXPECT_EQ(PathReplaceExtension("/a/b.bx7", ".bk7"), "/a/b.bk7");
    // Only a dll extension is exchanged, in either case; the rest of the name keeps its spelling,
    // and other files such as FEDERAL.DAT pass through.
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
    // When nothing matches, the path comes back as asked for, under the base folder: "pages" is
    // not corrected to "Pages" although that folder exists. FindFileNoCase answers the same
    // situation with an empty string.
    EXPECT_EQ(ResolvePathNoCase(TestFolder(), "pages/none.ivs"), TestPath("pages/none.ivs"));
}

TEST(Path, AFolderListingAnswersFromItsListingAndSeesFilesComeAndGoWhenRefreshed)
{
    const std::string folder = TestPath("Scripts");
    ASSERT_TRUE(CreateFolder(folder));
    // These two names differ only in case, so the test needs a file system that keeps them as two
    // files.
    const std::string upper = TestPath("Scripts/IV_USInterview.ivs");
    const std::string lower = TestPath("Scripts/iv_usinterview.ivs");
    CFolderListing listing(folder);
    listing.Refresh();
    EXPECT_EQ(listing.Find("iv_usinterview.ivs"), "");
    ASSERT_TRUE(WriteFileAtomically(upper, std::string("x")));
    EXPECT_EQ(listing.Find("iv_usinterview.ivs"), "") << "found without being listed again";
    listing.Refresh();
    EXPECT_EQ(listing.Find("iv_usinterview.ivs"), upper);
    EXPECT_EQ(listing.Find("IV_USINTERVIEW.IVS"), upper);
    // The exact name wins over one that differs in case; a folder is no file.
    ASSERT_TRUE(WriteFileAtomically(lower, std::string("x")));
    ASSERT_TRUE(CreateFolder(TestPath("Scripts/IV_USStep6.ivs")));
    listing.Refresh();
    EXPECT_EQ(listing.Find("iv_usinterview.ivs"), lower);
    EXPECT_EQ(listing.Find("IV_USInterview.ivs"), upper);
    EXPECT_EQ(listing.Find("IV_USStep6.ivs"), "");
    ASSERT_TRUE(DeleteFile(lower));
    listing.Refresh();
    EXPECT_EQ(listing.Find("iv_usinterview.ivs"), upper);
    ASSERT_TRUE(DeleteFile(upper));
    listing.Refresh();
    EXPECT_EQ(listing.Find("iv_usinterview.ivs"), "");
    // Refreshing a listing of a folder that does not exist is allowed and leaves nothing to find.
    CFolderListing missing(TestPath("NoSuchFolder"));
    missing.Refresh();
    EXPECT_EQ(missing.Find("x.ivs"), "");
}

// A listing made well after the folder's last change stands until the folder's time moves:
// that is what spares the disk. One made within a second of a change is made again at
// every refresh, since a file added in the same tick of the folder's clock leaves the
// time as it was.
TEST(Path, AFolderIsListedAgainOnlyWhenItsTimeMovesOrItChangedJustBefore)
{
    namespace fs = std::filesystem;
    const std::string folder = TestPath("Settled");
    ASSERT_TRUE(CreateFolder(folder));
    const fs::file_time_type past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // Without this the folder would count as just changed, and the next Refresh would list it
    // again whatever its time said.
    fs::last_write_time(folder, past);
    CFolderListing listing(folder);
    listing.Refresh();
    ASSERT_TRUE(WriteFileAtomically(TestPath("Settled/IV_USNew.ivs"), std::string("x")));
    fs::last_write_time(folder, past); // as if added within the tick of the listing
    listing.Refresh();
    EXPECT_EQ(listing.Find("IV_USNew.ivs"), "");
    // One second's difference is enough: the time no longer equals the one noted at the listing,
    // so the new file is seen.
    fs::last_write_time(folder, past + std::chrono::seconds(1));
    listing.Refresh();
    EXPECT_EQ(listing.Find("IV_USNew.ivs"), TestPath("Settled/IV_USNew.ivs"));

    // Just changed: the time alone is not trusted.
    CFolderListing fresh(TestPath("Fresh"));
    // The folder is made after its listing object, which touches the disk only on Refresh.
    ASSERT_TRUE(CreateFolder(TestPath("Fresh")));
    fresh.Refresh();
    const fs::file_time_type now = fs::last_write_time(TestPath("Fresh"));
    ASSERT_TRUE(WriteFileAtomically(TestPath("Fresh/IV_USNew.ivs"), std::string("x")));
    // Adding the file moved the folder's time; putting it back leaves the recent change as the
    // only reason to list again.
    fs::last_write_time(TestPath("Fresh"), now);
    fresh.Refresh();
    EXPECT_EQ(fresh.Find("IV_USNew.ivs"), TestPath("Fresh/IV_USNew.ivs"));
}

TEST(Path, FoldersAndCopies)
{
    const std::string folder = TestPath("Auto-Backup");
    EXPECT_TRUE(CreateFolder(folder));
    EXPECT_TRUE(CreateFolder(folder)); // already there is fine
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_FALSE(FileExists(folder));
    std::string error;
    // CreateFolder makes one level only: a missing parent is a failure, and the reason goes into
    // the string passed.
    EXPECT_FALSE(CreateFolder(TestPath("no/such/parent"), &error));
    EXPECT_FALSE(error.empty());

    ASSERT_TRUE(WriteFileAtomically(TestPath("a.bx7"), std::string("abc")));
    EXPECT_TRUE(CopyFile(TestPath("a.bx7"), TestPath("a.da7"), true));
    // With false as the last argument an existing target is refused; the copy above has just made
    // it.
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
    // A question mark stands for exactly one character, so "ac" is too short. Matching covers the
    // whole name and ignores case.
    EXPECT_FALSE(MatchWildcard("a?c", "ac"));
    EXPECT_FALSE(MatchWildcard("*.bx7", "x.bk7"));
}
