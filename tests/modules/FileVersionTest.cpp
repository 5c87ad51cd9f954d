// The product version a library carries on this platform, read from its file.

#include "platform/system/FileVersion.h"
#include "platform/system/File.h"
#include "platform/system/Library.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

std::string ProgramFile(const char* name)
{
    return PathJoin(Places::Program(), name);
}

// A failed read is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
// value; the caller carries on with whatever was read.
std::string Bytes(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes));
    return bytes;
}

// Returns the path so that a case can write its file inside the table. Each name must differ, as
// the whole table is written before the first file is checked.
std::string WriteCopy(const std::string& name, const std::string& bytes)
{
    const std::string path = TestPath(name);
    EXPECT_TRUE(WriteFileAtomically(path, bytes));
    return path;
}

} // namespace

TEST(FileVersion, EachModuleLibraryCarriesItsProductVersion)
{
    for (const char* library : {"FEDCALC.so", "FEDPRINT.so", "CACALC.so"}) {
        FileProductVersion version;
        ASSERT_TRUE(ReadFileProductVersion(ProgramFile(library), version)) << library;
        // Major sits in the upper 16 bits and minor in the lower: 3.2 would be 0x00030002.
        EXPECT_EQ(version.high, uint32_t(TAX_MODULE_VERSION_MAJOR) << 16 | TAX_MODULE_VERSION_MINOR) << library;
        EXPECT_EQ(version.low, uint32_t(TAX_MODULE_VERSION_PATCH) << 16) << library;
        EXPECT_EQ(GetFileProductVersion(ProgramFile(library)), version.high);
    }
    // Read from the file of a loaded library, as the program asks of its modules.
    HMODULE loaded = LoadLibrary(ProgramFile("FEDCALC.DLL"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(GetFileProductVersion(GetModuleFileName(loaded)), uint32_t(TAX_MODULE_VERSION_MAJOR) << 16);
    FreeLibrary(loaded);
}

TEST(FileVersion, FilesWithoutAVersionGiveZero)
{
    const std::string library = Bytes(ProgramFile("FEDCALC.so"));
    // The explicit length keeps both NULs, where a plain literal would end at the first. The match
    // is the owner's name, which follows the 12-byte ELF note header.
    const size_t note = library.find(std::string("Brelix\0\0", 8));
    ASSERT_NE(note, std::string::npos);

    std::string noteTooLong = library;
    // The header's first word is the owner's length, low byte first; these two bytes raise it to
    // at least 65,535.
    noteTooLong[note - 12] = char(0xFF); // the owner's length runs past the section
    noteTooLong[note - 11] = char(0xFF);
    std::string otherOwner = library;
    // The length stays right, so only comparing the name can reject this note.
    otherOwner[note] = 'X';
    std::string notElf = library;
    notElf[1] = 'X';

    struct Case
    {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"a missing file", TestPath("missing.so")},
        {"a text file", WriteCopy("text.so", "just some text\n")},
        {"an empty file", WriteCopy("empty.so", "")},
        {"an ELF header alone", WriteCopy("header.so", library.substr(0, 64))},
        {"a library cut before its note", WriteCopy("cut.so", library.substr(0, note - 12))},
        {"a note whose owner is too long", WriteCopy("long.so", noteTooLong)},
        {"a note of another owner", WriteCopy("owner.so", otherOwner)},
        {"not ELF", WriteCopy("notelf.so", notElf)},
        {"a program without a note", GetModuleFileName(nullptr)},
    };
    for (const Case& c : cases) {
        // Starting from 1 shows that a failed read clears the version rather than leaving it
        // untouched.
        FileProductVersion version{1, 1};
        EXPECT_FALSE(ReadFileProductVersion(c.path, version)) << c.what;
        EXPECT_EQ(version.high, 0u) << c.what;
        EXPECT_EQ(GetFileProductVersion(c.path), 0u) << c.what;
    }

    // Damaged section headers: the note is still found through the program headers.
    std::string noSections = library;
    // Bytes 0x28 to 0x2F hold the section header table's offset in 64-bit ELF; all ones points far
    // past the end.
    for (int i = 0; i < 8; ++i)
        noSections[0x28 + size_t(i)] = char(0xFF);
    EXPECT_EQ(GetFileProductVersion(WriteCopy("nosections.so", noSections)),
              uint32_t(TAX_MODULE_VERSION_MAJOR) << 16 | TAX_MODULE_VERSION_MINOR);
}
