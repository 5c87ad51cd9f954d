// The archive builder: a readable manifest in, a data-file container out, read back by
// the container reader the program uses for its archives.

#include "core/DataFile.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "tests/support/TestEnvironment.h"
#include "tests/tools/LayoutRecords.h"
#include "tools/ArchiveManifest.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The name may hold folders ("layouts/USTEST.lay"), which are made first. A failed ASSERT leaves
// only this helper, so the calling test still runs on.
void Write(const std::string& name, const std::string& text)
{
    CreateFolders(PathFolder(TestPath(name)));
    ASSERT_TRUE(WriteFileAtomically(TestPath(name), text));
}

// The manifest has the same name on each call, which is why the expected messages begin with
// "test.manifest:". An empty result means a refusal, with the reason in error.
std::string BuildFrom(const std::string& manifestText, std::string& error)
{
    Write("test.manifest", manifestText);
    ArchiveManifest manifest;
    if (!ReadArchiveManifest(TestPath("test.manifest"), manifest, error))
        return {};
    return BuildArchiveImage(manifest, error);
}

// A failed read is noted against the test but does not stop it; the caller then gets whatever
// bytes holds.
std::string Entry(CDataFile& archive, const std::string& name)
{
    std::string bytes;
    EXPECT_TRUE(archive.ReadEntry(name, bytes)) << name;
    return bytes;
}

} // namespace

TEST(ArchiveBuilder, WritesWhatTheManifestNames)
{
    Write("layouts/USTEST.lay", "form USTest height=1000 width=9400\nentry Amount at=100,100 size=1500,250\n");
    Write("pages/intro.htm", "<HTML>Welcome</HTML>");
    // The same manifest is built in both container versions, and all but the header text must read
    // back alike.
    for (int version : {20, 10}) {
        SCOPED_TRACE(version);
        std::string error;
        const std::string image = BuildFrom("# an archive\n"
                                            "version " +
                                                std::to_string(version) +
                                                "\n"
                                                "header \"Test Module\"\n"
                                                "layout layouts/USTEST.lay\n"
                                                "file FILE_INTRO pages/intro.htm\n"
                                                "text title \"Test \\\"Help\\\"\"\n",
                                            error);
        ASSERT_FALSE(image.empty()) << error;
        const std::string path = TestPath("TEST.DAT");
        ASSERT_TRUE(WriteFileAtomically(path, image));

        CDataFile archive;
        ASSERT_EQ(archive.Open(path), 1);
        EXPECT_EQ(archive.GetHeader().version, version);
        // A version 10 archive gives back no header text, although the manifest states one.
        EXPECT_EQ(archive.GetHeaderText(), version == 20 ? "Test Module" : "");
        // The layout, the file and the text are entries; the comment, version and header lines are
        // not.
        ASSERT_EQ(archive.GetEntryCount(), 3);
        std::string name;
        archive.GetEntryName(name, 0);
        EXPECT_EQ(name, "USTEST"); // named after the layout's form, in upper case
        EXPECT_TRUE(archive.HasEntry("UsTest"));
        const std::vector<LayoutRecord> records = WalkLayout(Entry(archive, "USTEST"));
        // The form line makes record 0, so the one entry of the layout is record 1.
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[1].Name(), "Amount");
        EXPECT_EQ(Entry(archive, "FILE_INTRO"), "<HTML>Welcome</HTML>");
        // The text is 11 characters with its inner quotes and is stored with a closing NUL. The
        // length of 12 is given because a string made from the literal alone would stop before
        // that NUL.
        EXPECT_EQ(Entry(archive, "TITLE"), std::string("Test \"Help\"\0", 12));
        archive.Close();
    }
}

TEST(ArchiveBuilder, ManifestMistakesAreRefusedWithTheirPlace)
{
    Write("good.lay", "form USGOOD height=100 width=100\n");
    Write("bad.lay", "form USBAD height=100 width=100\nentry X at=0,0\n");
    Write("data.txt", "x");
    struct Case
    {
        std::string manifest;
        const char* message;
    };
    // The second duplicate case pairs "A" with "a", as entry names are compared without regard to
    // case. A mistake inside a layout is placed by the layout's own file and line, not by the
    // manifest's. The name of 256 characters is one past the longest allowed.
    const Case cases[] = {
        {"version 30\n", "test.manifest:1: the version is 10 or 20"},
        {"layout good.lay\nlayout good.lay\n", "test.manifest:2: the archive already has an entry USGOOD"},
        {"file A data.txt\ntext a \"x\"\n", "test.manifest:2: the archive already has an entry A"},
        {"file A missing.txt\n", "test.manifest:1: unable to read"},
        {"layout bad.lay\n", "bad.lay: line 2: \"size=\" is missing"},
        {"archive everything\n", "test.manifest:1: unknown statement \"archive\""},
        {"header\n", "test.manifest:1: \"header\" takes 1 value(s)"},
        {"text A \"unclosed\n", "test.manifest:1: a text in quotes is not closed"},
        {"text " + std::string(256, 'N') + " \"x\"\n", "an entry name has 1 to 255 characters"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(BuildFrom(c.manifest, error).empty()) << c.manifest;
        // Only a part of the message is compared, so it may say more, such as the folder before
        // the file's name.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.manifest << "\n  gave: " << error;
    }
}

// The archives the build made for the modules, read as the program reads them.
TEST(ArchiveBuilder, TheModuleArchivesHoldTheirLayouts)
{
    CDataFile federal;
    // The program folder comes from TAX_PROGRAM_DIR. Without it the test's places name a folder
    // that is never filled, and the test stops here.
    ASSERT_EQ(federal.Open(PathJoin(Places::Program(), "FEDERAL.DAT")), 1);
    EXPECT_EQ(federal.GetHeader().version, 20);
    EXPECT_EQ(federal.GetHeaderText(), "Brelix 2007 Federal Module");
    for (const char* form : {"USF1040", "USDW2", "USDW2C", "USSCHA", "USSCHB", "USSCHC", "USF4562", "USWTAXCOMP",
                             "USWTAXCALC", "USWDEPR", "USWLISTED"})
        EXPECT_GT(federal.GetEntrySize(form), 0) << form;

    // Form 1040 prints on two pages: the header says how tall it is, and records lie
    // on both sides of the page edge, and at the top of the second page exactly on it.
    const std::vector<LayoutRecord> records = WalkLayout(Entry(federal, "USF1040"));
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0].type, 0);
    // Heights are stored negative, since y falls going down the page. A page is 11200 units, so
    // 22399 is the tallest form that still takes two.
    EXPECT_EQ(records[0].I32(6), -22399);
    EXPECT_EQ(records[0].I32(10), 9400);
    int firstPage = 0, secondPage = 0, onTheEdge = 0;
    // A top of -11199 is on the first page; -11200 counts for the second page and for the edge as
    // well. Type 0 is the form's own header, which has no place on a page.
    for (const LayoutRecord& record : records) {
        if (record.type == 0)
            continue;
        (record.Top() > -11200 ? firstPage : secondPage)++;
        onTheEdge += record.Top() == -11200;
    }
    EXPECT_GT(firstPage, 50);
    EXPECT_GT(secondPage, 50);
    EXPECT_GE(onTheEdge, 1);
    federal.Close();

    CDataFile california;
    ASSERT_EQ(california.Open(PathJoin(Places::Program(), "CA.DAT")), 1);
    EXPECT_GT(california.GetEntrySize("CA540"), 0);
    california.Close();
}

// The program folder serves every user of the machine: what the build put there is
// readable by all, whoever built it.
TEST(ArchiveBuilder, EveryShippedFileIsReadableByEveryUser)
{
    namespace fs = std::filesystem;
    int archives = 0;
    std::error_code ec;
    // A folder that cannot be opened gives an empty walk instead of an exception; the checks after
    // the loop then fail the test.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Places::Program(), ec)) {
        if (!entry.is_regular_file())
            continue;
        const fs::perms perms = entry.status().permissions();
        // The mask leaves only the read bits, so write and execute bits do not matter: 0644 gives
        // 0444 and passes, 0600 gives 0400 and fails.
        EXPECT_EQ(perms & (fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read)
            << entry.path();
        archives += entry.path().extension() == ".DAT";
    }
    EXPECT_FALSE(ec) << ec.message();
    EXPECT_GE(archives, 6); // the modules' archives and the help archives
}

TEST(ArchiveBuilder, HelpTopicTablesAreCompiledFromTheirLines)
{
    using std::string_literals::operator""s;
    // The comment and the empty line must leave nothing behind. The blanks around a key or page
    // and the carriage return are dropped, while the blank inside "Backup Files" stays.
    Write("topics.txt", "# key | page\ndefault | HOME.HTM\n  Backup Files|BACKUP.HTM#FILES  \r\n\nTwice | A.HTM\n");
    std::string error;
    const std::string image = BuildFrom("topics topics.txt\n", error);
    ASSERT_FALSE(image.empty()) << error;
    ASSERT_TRUE(WriteFileAtomically(TestPath("HELP.DAT"), image));
    CDataFile archive;
    ASSERT_EQ(archive.Open(TestPath("HELP.DAT")), 1);
    // Each key and page ends with a NUL, and one more NUL closes the table. The s suffix keeps the
    // NULs inside the literal. A key or page starting with a digit from 0 to 7 would need the
    // literal split before it, or the digit would join the \0 escape.
    EXPECT_EQ(Entry(archive, "TOPICS"), "default\0HOME.HTM\0Backup Files\0BACKUP.HTM#FILES\0Twice\0A.HTM\0\0"s);
    archive.Close();

    for (const char* line : {"no page\n", "| PAGE.HTM\n", "key |\n", "a | b | c\n"}) {
        Write("bad.txt", std::string("default | A.HTM\n") + line);
        EXPECT_TRUE(BuildFrom("topics bad.txt\n", error).empty()) << line;
        EXPECT_NE(error.find("bad.txt: line 2: a topic is \"key | page\""), std::string::npos) << error;
    }
}
