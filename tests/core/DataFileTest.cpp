#include "core/DataFile.h"

#include "core/SettingsStore.h"
#include "tests/core/ContainerBytes.h"
#include "tests/support/TestEnvironment.h"

#include "platform/system/File.h"

#include <gtest/gtest.h>

namespace {

std::string WriteContainer(const std::string& bytes, const std::string& name = "archive.dat")
{
    const std::string path = TestPath(name);
    EXPECT_TRUE(WriteFileAtomically(path, bytes));
    return path;
}

const std::vector<RawEntry> kEntries = {
    {"TITLE", "Program Help"},
    {"FILE_intro", "<html>hello</html>"},
    {"EMPTY", ""},
};

} // namespace

// Version 10 has no header text; version 20 carries one, possibly empty, and may even
// have a zero text length. All open, and the entries read back whole.
TEST(DataFile, OpensEveryHeaderForm)
{
    struct Case
    {
        const char* label;
        int version;
        std::string text;
        bool zeroLengthText;
        size_t nameTable;
    };
    const Case cases[] = {
        {"version 10", 10, "", false, 108},
        {"version 20, text length 0", 20, "", true, 110},
        {"version 20, empty text", 20, "", false, 111},
        {"version 20, client line", 20, "Smith,John,Q,123-45-6789,js@example.com", false, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ContainerLayout layout;
        const std::string path = WriteContainer(MakeContainer(c.version, c.text, kEntries, &layout, c.zeroLengthText));
        EXPECT_EQ(layout.nameTable, c.nameTable);

        CDataFile file;
        ASSERT_EQ(file.Open(path), 1);
        EXPECT_TRUE(file.IsOpen());
        EXPECT_FALSE(file.IsInMemory());
        EXPECT_EQ(file.GetHeader().version, c.version);
        EXPECT_EQ(file.GetHeaderText(), c.text);
        EXPECT_EQ(file.GetPath(), path);
        ASSERT_EQ(file.GetEntryCount(), 3);
        std::string name;
        ASSERT_EQ(file.GetEntryName(name, 1), 1);
        EXPECT_EQ(name, "FILE_INTRO"); // held in upper case
        EXPECT_EQ(file.GetEntryOffset("title"), static_cast<int32_t>(layout.data));

        std::string bytes;
        EXPECT_TRUE(file.ReadEntry("FILE_INTRO", bytes));
        EXPECT_EQ(bytes, "<html>hello</html>");
        char buffer[32] = {};
        EXPECT_EQ(file.GetEntrySize("Title"), 12);
        EXPECT_EQ(file.ReadEntry("title", buffer), 1);
        EXPECT_STREQ(buffer, "Program Help"); // exactly the entry's bytes, the rest untouched
        EXPECT_TRUE(file.ReadEntry("empty", bytes));
        EXPECT_EQ(bytes, "");
        EXPECT_EQ(file.Close(1), 1);
        EXPECT_EQ(file.GetEntryCount(), 0);
    }
}

TEST(DataFile, LooksNamesUpWithoutRegardToCaseAndFindsTheFirstOfTwo)
{
    const std::string path =
        WriteContainer(MakeContainer(20, "", {{"Title", "first"}, {"PAGE", "p"}, {"TITLE", "second"}}));
    CDataFile file;
    ASSERT_EQ(file.Open(path), 1);
    std::string bytes;
    for (const char* asked : {"TITLE", "title", "Title"}) {
        EXPECT_TRUE(file.HasEntry(asked));
        EXPECT_TRUE(file.ReadEntry(asked, bytes));
        EXPECT_EQ(bytes, "first") << asked;
    }
    // Absent names are simply not available.
    EXPECT_FALSE(file.HasEntry("TITLES"));
    EXPECT_EQ(file.GetEntrySize("TITLES"), 0);
    EXPECT_EQ(file.GetEntryOffset("TITLES"), 0);
    char buffer[8];
    EXPECT_EQ(file.ReadEntry("TITLES", buffer), 0);
    EXPECT_FALSE(file.ReadEntry("TITLES", bytes));

    // Out of range indexes leave the text alone.
    std::string name = "unchanged";
    EXPECT_EQ(file.GetEntryName(name, -1), 0);
    EXPECT_EQ(file.GetEntryName(name, 3), 0);
    EXPECT_EQ(name, "unchanged");
}

// Damaged and hostile archives give the failure results, never a crash or a read
// outside the file.
TEST(DataFile, RefusesDamagedFiles)
{
    ContainerLayout layout;
    const std::string good = MakeContainer(20, "text", kEntries, &layout);
    auto with = [&](auto change) {
        std::string bytes = good;
        change(bytes);
        return bytes;
    };
    struct Case
    {
        const char* label;
        std::string bytes;
        int result;
        int entries; // after a successful open
    };
    const Case cases[] = {
        {"anything after the 47 signature characters", with([](std::string& b) {
             b[47] = 'X';
             b[99] = 7;
         }),
         1, 3},
        {"a signature that differs", with([](std::string& b) { b[0] = 'b'; }), -2, 0},
        {"an unknown version", with([](std::string& b) { SetLE32(b, 100, 30); }), -2, 0},
        {"a file too short to hold the version", good.substr(0, 100), -2, 0},
        {"an empty file", "", -2, 0},
        {"a header text longer than the file", with([](std::string& b) {
             b[108] = '\xFF';
             b[109] = '\x7F';
         }),
         -2, 0},
        {"too few names for the count", with([](std::string& b) { SetLE32(b, 104, 4); }), -3, 0},
        {"a negative entry count", with([](std::string& b) { SetLE32(b, 104, 0xFFFFFFFF); }), -3, 0},
        // The complete record points at bytes that are still there (the signature).
        {"a directory cut short", with([&](std::string& b) {
             SetLE32(b, layout.directory, 0);
             SetLE32(b, layout.directory + 4, 47);
             b.resize(layout.directory + 8 + 5);
         }),
         1, 1},
        {"an entry past the end", with([&](std::string& b) { SetLE32(b, layout.directory + 4, 1000); }), -3, 0},
        {"a negative offset", with([&](std::string& b) { SetLE32(b, layout.directory, 0xFFFFFFF0); }), -3, 0},
        {"a negative size", with([&](std::string& b) { SetLE32(b, layout.directory + 4, 0xFFFFFFFF); }), -3, 0},
        {"an offset and size that overflow 32 bits", with([&](std::string& b) {
             SetLE32(b, layout.directory, 0x7FFFFFF0);
             SetLE32(b, layout.directory + 4, 0x7FFFFFF0);
         }),
         -3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CDataFile file;
        EXPECT_EQ(file.Open(WriteContainer(c.bytes)), c.result);
        EXPECT_EQ(file.GetEntryCount(), c.entries);
        EXPECT_TRUE(file.IsOpen()); // the caller closes it
        file.Close();
    }
    CDataFile missing;
    EXPECT_EQ(missing.Open(TestPath("missing.dat")), -1);
    EXPECT_FALSE(missing.IsOpen());
}

// A file that ends inside the name table ends the table there.
TEST(DataFile, ANameTableCutByTheEndOfTheFileEndsThere)
{
    ContainerLayout layout;
    const std::string good = MakeContainer(10, "", {{"A", "1"}, {"BB", "2"}}, &layout);
    CDataFile file;
    EXPECT_EQ(file.Open(WriteContainer(good.substr(0, layout.nameTable + 5))), 1); // "A\0BB\0"
    EXPECT_EQ(file.GetEntryCount(), 0);                                            // two names, no directory
    // A name the end of the file cut off is no name: one name for two entries.
    EXPECT_EQ(file.Open(WriteContainer(good.substr(0, layout.nameTable + 4))), -3);
}

TEST(DataFile, EveryCloseRecordsACleanClose)
{
    Settings().WriteSettingInt("DATA", "CLOSED", 0);
    CDataFile file;
    ASSERT_EQ(file.Open(WriteContainer(MakeContainer(10, "", kEntries))), 1);
    EXPECT_EQ(Settings().GetSettingInt("DATA", "CLOSED", -1), 0);
    file.Close(0);
    EXPECT_EQ(Settings().GetSettingInt("DATA", "CLOSED", -1), 1);
    EXPECT_EQ(file.GetEntryCount(), 3); // kept with freeEntries 0
    EXPECT_FALSE(file.IsOpen());
}
