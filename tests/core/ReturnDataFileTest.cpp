#include "core/ReturnDataFile.h"

#include "core/CipherKeys.h"
#include "core/DataFile.h"
#include "core/PC1Cipher.h"
#include "core/ZBuffer.h"
#include "tests/core/ContainerBytes.h"
#include "tests/support/TestEnvironment.h"

#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/testing/FileFaults.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string MakeUpperAscii(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string ReadAll(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes));
    return bytes;
}

// The plain image inside an enciphered return file.
std::string PlainImageOf(const std::string& fileBytes)
{
    const std::string body = fileBytes.substr(kEncryptedPrefixSize);
    std::string compressed(body.size(), '\0');
    PC1DecryptBuffer(ReturnFileKey(), body.data(), body.size(), compressed.data());
    std::string image;
    EXPECT_EQ(ZExpand(compressed.data(), compressed.size(), image, 1 << 30), 1);
    return image;
}

// A return file around a plain image, with the prefix as given.
std::string EncodeWithPrefix(const std::string& image, uint32_t plainLength, uint32_t checksum)
{
    std::string file;
    if (!CReturnDataFile::EncodeImage(image, file)) {
        ADD_FAILURE() << "the image was not encoded";
        return file;
    }
    SetLE32(file, 80, plainLength);
    SetLE32(file, 84, checksum);
    return file;
}

std::string Write(const std::string& name, const std::string& bytes)
{
    const std::string path = TestPath(name);
    EXPECT_TRUE(WriteFileAtomically(path, bytes));
    return path;
}

// Entries that look like a return's: module data, form maps and form copies with
// texts, amounts and runs of zeros.
std::vector<RawEntry> SomeEntries(int count)
{
    std::vector<RawEntry> entries;
    entries.push_back({"APPDATA", std::string("2007 DELUXE FINAL 1040 ") + '\0'});
    for (int i = 1; i <= count; ++i) {
        std::string bytes;
        for (int j = 0; j < (i * 37) % 300; ++j)
            bytes += static_cast<char>(j % 5 == 0 ? (i * j) & 0xFF : 0);
        entries.push_back({"FORMDATA_FEDERAL_USDW2_" + std::to_string(i), bytes});
    }
    return entries;
}

} // namespace

TEST(ReturnDataFile, ChecksumExamples)
{
    EXPECT_EQ(ComputeImageChecksum("abc", 3), 0x00616263u);
    EXPECT_EQ(ComputeImageChecksum("abcde", 5), 0x63626101u);
    EXPECT_EQ(ComputeImageChecksum("abcd\xFF", 5), 0x9C9D9E9Bu); // the tail byte sign-extended
    EXPECT_EQ(ComputeImageChecksum("", 0), 0u);
    EXPECT_EQ(ComputeImageChecksum("abcdabcd", 8), 0u);
}

// A new return's file: the 88-byte prefix, then a body that deciphers and expands to
// the 111-byte header-only image, whatever entries are held in memory.
TEST(ReturnDataFile, EmptyReturnHasTheExactImage)
{
    CReturnDataFile file;
    file.SetHeaderText("kept in memory only");
    ASSERT_EQ(file.AddEntry("APPDATA", "x", 1), 1);
    const std::string path = TestPath("Untitled");
    ASSERT_EQ(file.CreateEmpty(path), 1);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetPath(), path);
    EXPECT_EQ(file.GetEntryCount(), 1); // the entries stay (Save As keeps them)

    const std::string bytes = ReadAll(path);
    ASSERT_GT(bytes.size(), kEncryptedPrefixSize);
    EXPECT_EQ(bytes.substr(0, 80), std::string("Brelix Encrypted Data 02") + std::string(56, '\0'));
    EXPECT_EQ(GetLE32(bytes, 80), 111u);

    std::string expected = MakeContainer(20, "", {});
    expected.pop_back(); // the header-only image has no name table at all
    ASSERT_EQ(expected.size(), 111u);
    EXPECT_EQ(PlainImageOf(bytes), expected);
    EXPECT_EQ(GetLE32(bytes, 84), ComputeImageChecksum(expected.data(), expected.size()));

    CReturnDataFile loaded;
    ASSERT_EQ(loaded.Open(path), 1);
    EXPECT_EQ(loaded.GetEntryCount(), 0);
    EXPECT_EQ(loaded.GetHeader().version, 20);
}

// A new return's empty file is put in place without forcing it to disk (it holds
// nothing a system crash could lose, and every start with a new return made it); the
// entries saved into it later are forced to disk, so a flush that fails fails the save
// and the empty file stays as it was.
TEST(ReturnDataFile, OnlyWhatIsSavedIntoANewReturnIsForcedToDisk)
{
    const std::string path = TestPath("Untitled");
    CReturnDataFile file;
    FileFaults::FailFlush(true);
    EXPECT_EQ(file.CreateEmpty(path), 1);
    const std::string empty = ReadAll(path);
    ASSERT_GT(empty.size(), kEncryptedPrefixSize);

    ASSERT_EQ(file.AddEntry("APPDATA", "kept", 4), 1);
    EXPECT_NE(file.Save(nullptr), 1);
    FileFaults::Clear();
    EXPECT_EQ(ReadAll(path), empty);

    EXPECT_EQ(file.Save(nullptr), 1);
    CReturnDataFile loaded;
    ASSERT_EQ(loaded.Open(path), 1);
    EXPECT_EQ(loaded.GetEntryCount(), 1);
}

// A new return leaves the file of the last start's empty return as it was (no file made,
// renamed or freed on the way to the window, the folder's leftovers swept by the next
// write), through a link too; a file that differs is replaced as before.
TEST(ReturnDataFile, ANewReturnLeavesTheLastEmptyReturnInPlace)
{
    const std::string path = TestPath("Untitled");
    const std::string elsewhere = TestPath("elsewhere");
    struct Case
    {
        const char* name;
        std::function<void(const std::string& empty)> prepare;
        bool keptInPlace;
    };
    const std::vector<Case> cases = {
        {"the empty return", [](const std::string&) {}, true},
        {"a return with entries",
         [&](const std::string&) {
             CReturnDataFile saved;
             ASSERT_EQ(saved.CreateEmpty(path), 1);
             ASSERT_EQ(saved.AddEntry("APPDATA", "typed", 5), 1);
             ASSERT_EQ(saved.Save(nullptr), 1);
         },
         false},
        {"a link to the empty return",
         [&](const std::string& empty) {
             Write("elsewhere", empty);
             ::unlink(path.c_str());
             ASSERT_EQ(::symlink(elsewhere.c_str(), path.c_str()), 0);
         },
         true},
        {"a link to a return with entries",
         [&](const std::string& empty) {
             Write("elsewhere", empty + "x");
             ::unlink(path.c_str());
             ASSERT_EQ(::symlink(elsewhere.c_str(), path.c_str()), 0);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(path.c_str());
        CReturnDataFile file;
        ASSERT_EQ(file.CreateEmpty(path), 1);
        const std::string empty = ReadAll(path);
        c.prepare(empty);
        struct stat link
        {};
        ASSERT_EQ(::lstat(path.c_str(), &link), 0);
        struct stat before
        {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);

        CReturnDataFile again;
        ASSERT_EQ(again.CreateEmpty(path), 1);
        struct stat after
        {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino == before.st_ino, c.keptInPlace);
        struct stat linkAfter
        {};
        ASSERT_EQ(::lstat(path.c_str(), &linkAfter), 0);
        EXPECT_EQ(S_ISLNK(linkAfter.st_mode), S_ISLNK(link.st_mode));
        EXPECT_EQ(ReadAll(path), empty);
    }
}

// The writer lays the image out exactly as the format says, the same bytes a hand
// writer makes, in both versions; the disk reader reads what it wrote.
TEST(ReturnDataFile, WritesTheContainerFormat)
{
    const std::vector<RawEntry> entries = {{"TITLE", "Federal"}, {"USF1040", std::string(300, '\x01')}, {"E", ""}};
    CReturnDataFile file;
    file.SetHeaderText("Doe,Jane,,111-22-3333,jane@example.com");
    for (const RawEntry& e : entries)
        ASSERT_EQ(file.AddEntry(e.name, e.bytes), 1);

    const std::string v20 = MakeContainer(20, "Doe,Jane,,111-22-3333,jane@example.com", entries);
    EXPECT_EQ(file.GetImageSize(), v20.size());
    std::string image(file.GetImageSize(), '\0');
    EXPECT_EQ(file.SerializeImage(reinterpret_cast<uint8_t*>(image.data())), v20.size());
    EXPECT_EQ(image, v20);
    EXPECT_EQ(file.BuildImage(20), v20);
    EXPECT_EQ(file.BuildImage(10), MakeContainer(10, "", entries));
    EXPECT_EQ(file.BuildImage(15), "");

    uint8_t header[200];
    EXPECT_EQ(file.WriteHeader(header), 110u + 39u);

    for (int version : {10, 20}) {
        CDataFile archive;
        ASSERT_EQ(archive.Open(Write("built.dat", file.BuildImage(version))), 1) << version;
        EXPECT_EQ(archive.GetHeaderText(), version == 20 ? file.GetHeaderText() : "");
        ASSERT_EQ(archive.GetEntryCount(), 3);
        std::string bytes;
        EXPECT_TRUE(archive.ReadEntry("usf1040", bytes));
        EXPECT_EQ(bytes, entries[1].bytes);
    }
}

TEST(ReturnDataFile, AddingReplacesAndMovesToTheEnd)
{
    CReturnDataFile file;
    ASSERT_EQ(file.AddEntry("A", "1"), 1);
    ASSERT_EQ(file.AddEntry("b", "2"), 1);
    ASSERT_EQ(file.AddEntry("c", "3"), 1);
    ASSERT_EQ(file.AddEntry("a", "new"), 1); // the same entry as "A"
    std::vector<std::string> names;
    for (int i = 0; i < file.GetEntryCount(); ++i) {
        std::string name;
        file.GetEntryName(name, i);
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"B", "C", "A"}));
    std::string bytes;
    EXPECT_TRUE(file.ReadEntry("A", bytes));
    EXPECT_EQ(bytes, "new");
    EXPECT_EQ(file.GetEntryOffset("A"), 0); // in memory

    EXPECT_EQ(file.DeleteEntry("B"), 1);
    EXPECT_EQ(file.DeleteEntry("b"), 0);
    EXPECT_EQ(file.GetEntryCount(), 2);

    // Names the format cannot hold are refused rather than written into a file that
    // would not load again.
    EXPECT_EQ(file.AddEntry("", "x"), 0);
    EXPECT_EQ(file.AddEntry(std::string_view("A\0B", 3), "x"), 0);
    EXPECT_EQ(file.AddEntry(std::string(256, 'N'), "x"), 0);
    EXPECT_EQ(file.AddEntry(std::string(255, 'N'), "x"), 1);

    // Several at once: one refused name refuses them all, and nothing changes.
    const std::string image = file.BuildImage();
    EXPECT_EQ(file.ReplaceEntries({{"C", "changed"}, {std::string(256, 'N'), "x"}}), 0);
    EXPECT_EQ(file.ReplaceEntries({{"C", "changed"}, {"", "x"}}), 0);
    EXPECT_EQ(file.BuildImage(), image);
}

// Lookups go through an index of the names: after any mix of adds, replacements,
// deletions (at the end, in the middle, many at once) and reloads, every lookup must
// answer as a plain search of the list would.
// With few names, most changes touch the last entry and the same slots; with many,
// the index grows and its probe runs get long.
TEST(ReturnDataFile, LookupsAgreeWithTheListAfterEveryChange)
{
    for (const uint32_t kinds : {40u, 900u}) {
        SCOPED_TRACE(std::to_string(kinds) + " names");
        CReturnDataFile file;
        std::vector<std::pair<std::string, std::string>> model; // the list as it should be
        uint32_t seed = 7;
        const auto next = [&seed](uint32_t n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % n;
        };
        // Many names: adds come more often than deletions, so the list grows long.
        const uint32_t adds = kinds > 40 ? 7 : 5;
        for (int step = 0; step < 3000; ++step) {
            const std::string name = "E" + std::to_string(next(kinds));
            const uint32_t op = next(10);
            if (op < adds) {
                const std::string bytes = std::to_string(step);
                ASSERT_EQ(file.AddEntry(name, bytes), 1);
                std::erase_if(model, [&name](const auto& e) { return e.first == name; });
                model.emplace_back(name, bytes);
            } else if (op < 8) {
                const bool there = std::find_if(model.begin(), model.end(),
                                                [&name](const auto& e) { return e.first == name; }) != model.end();
                EXPECT_EQ(file.DeleteEntry(name), there ? 1 : 0);
                std::erase_if(model, [&name](const auto& e) { return e.first == name; });
            } else if (op == 8) {
                const char digit = char('0' + next(10));
                const auto match = [digit](const std::string& n) { return n.back() == digit; };
                const size_t expected =
                    std::count_if(model.begin(), model.end(), [&](const auto& e) { return match(e.first); });
                EXPECT_EQ(file.DeleteEntries(match), int(expected));
                std::erase_if(model, [&](const auto& e) { return match(e.first); });
            } else if (next(2) == 0) {
                const std::string image = file.BuildImage();
                ASSERT_EQ(file.ParseImage(reinterpret_cast<const uint8_t*>(image.data()), image.size()), 1);
            } else {
                // Several at once, as that many adds would store them (a name twice
                // included, the later bytes winning).
                std::vector<std::string> names, values;
                const uint32_t count = 1 + next(12);
                for (uint32_t k = 0; k < count; ++k) {
                    names.push_back((next(2) ? "E" : "e") + std::to_string(next(kinds)));
                    values.push_back(std::string(next(40), char('a' + next(26))));
                }
                std::vector<CReturnDataFile::NewEntry> batch;
                for (uint32_t k = 0; k < count; ++k)
                    batch.push_back({names[k], values[k]});
                ASSERT_EQ(file.ReplaceEntries(batch), 1);
                for (uint32_t k = 0; k < count; ++k) {
                    const std::string upper = MakeUpperAscii(names[k]);
                    std::erase_if(model, [&upper](const auto& e) { return e.first == upper; });
                    model.emplace_back(upper, values[k]);
                }
            }
            ASSERT_EQ(file.GetEntryCount(), int(model.size()));
            for (int i = 0; i < file.GetEntryCount(); ++i) {
                std::string name;
                file.GetEntryName(name, i);
                ASSERT_EQ(name, model[size_t(i)].first) << "at step " << step;
                ASSERT_EQ(file.GetEntryBytes(i), model[size_t(i)].second) << "at step " << step;
            }
            for (uint32_t probe = 0; probe < 40; ++probe) {
                // found without regard to case
                const std::string probeName = "e" + std::to_string(kinds > 40 ? next(kinds) : probe);
                const auto it = std::find_if(model.begin(), model.end(),
                                             [&](const auto& e) { return e.first == MakeUpperAscii(probeName); });
                std::string bytes;
                ASSERT_EQ(file.ReadEntry(probeName, bytes), it != model.end()) << probeName << " at step " << step;
                if (it != model.end()) {
                    ASSERT_EQ(bytes, it->second);
                }
            }
        }
    }
}

TEST(ReturnDataFile, ManyEntriesRoundTripThroughTheFile)
{
    CReturnDataFile file;
    file.SetHeaderText("Public,John,Q,123-45-6789,");
    const auto entries = SomeEntries(800);
    for (const RawEntry& e : entries)
        ASSERT_EQ(file.AddEntry(e.name, e.bytes), 1);
    const std::string image = file.BuildImage();
    std::string bytes;
    ASSERT_TRUE(CReturnDataFile::EncodeImage(image, bytes));
    EXPECT_EQ(GetLE32(bytes, 80), image.size());
    EXPECT_LT(bytes.size(), image.size() / 2); // compressed
    const std::string path = Write("Public.bx7", bytes);

    CReturnDataFile loaded;
    ASSERT_EQ(loaded.Open(path), 1);
    EXPECT_EQ(loaded.GetHeaderText(), "Public,John,Q,123-45-6789,");
    ASSERT_EQ(loaded.GetEntryCount(), static_cast<int>(entries.size()));
    for (const RawEntry& e : entries) {
        std::string got;
        ASSERT_TRUE(loaded.ReadEntry(e.name, got)) << e.name;
        EXPECT_EQ(got, e.bytes) << e.name;
    }
    EXPECT_EQ(loaded.BuildImage(), image);
}

// Files without the prefix are plain containers of either version.
TEST(ReturnDataFile, LoadsAPlainContainer)
{
    for (int version : {10, 20}) {
        CReturnDataFile file;
        ASSERT_EQ(file.Open(Write("plain.bx7", MakeContainer(version, "", SomeEntries(5)))), 1) << version;
        EXPECT_EQ(file.GetEntryCount(), 6);
        EXPECT_TRUE(file.HasEntry("formdata_federal_usdw2_5"));
    }
}

// Damaged and hostile returns: each gives its failure result with every entry freed.
TEST(ReturnDataFile, RefusesDamagedReturns)
{
    ContainerLayout layout;
    const std::string image = MakeContainer(20, "", SomeEntries(3), &layout);
    const uint32_t size = static_cast<uint32_t>(image.size());
    const uint32_t sum = ComputeImageChecksum(image.data(), image.size());
    auto imageWith = [&](auto change) {
        std::string bytes = image;
        change(bytes);
        return bytes;
    };
    std::string garbage = EncodeWithPrefix(image, size, sum);
    for (size_t i = kEncryptedPrefixSize; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>(garbage[i] ^ 0x5A);
    std::string truncated = EncodeWithPrefix(image, size, sum);
    truncated.resize(truncated.size() - 10);

    struct Case
    {
        const char* label;
        std::string file;
        int result;
    };
    const Case cases[] = {
        {"a wrong checksum is ignored", EncodeWithPrefix(image, size, sum ^ 1), 1},
        {"a declared length above the real one", EncodeWithPrefix(image, size + 1000, sum), 1},
        {"a declared length below the real one", EncodeWithPrefix(image, size - 1, sum), -4},
        {"a declared length no body could expand to", EncodeWithPrefix(image, 0x7FFFFFFF, sum), -4},
        {"a negative declared length", EncodeWithPrefix(image, 0xFFFFFFFF, sum), -4},
        {"a body that is not a zlib stream", garbage, -4},
        {"a body cut short", truncated, -4},
        {"nothing after the signature", "Brelix Encrypted Data 02", -4},
        {"neither signature", std::string(200, 'x'), -2},
        {"an empty file", "", -2},
        {"an image with a bad header", EncodeWithPrefix(imageWith([](std::string& b) { b[3] = '?'; }), size, sum), -2},
        {"more entries than names", EncodeWithPrefix(imageWith([](std::string& b) { SetLE32(b, 104, 5); }), size, sum),
         -3},
        {"fewer entries than names", EncodeWithPrefix(imageWith([](std::string& b) { SetLE32(b, 104, 3); }), size, sum),
         -3},
        {"an entry past the end",
         EncodeWithPrefix(imageWith([&](std::string& b) { SetLE32(b, layout.directory + 12, size); }), size, sum), -3},
        {"a negative offset",
         EncodeWithPrefix(imageWith([&](std::string& b) { SetLE32(b, layout.directory + 8, 0x80000000); }), size, sum),
         -3},
        {"entries that overlap to more than the image",
         EncodeWithPrefix(imageWith([&](std::string& b) {
                              for (int k = 0; k < 4; ++k) {
                                  SetLE32(b, layout.directory + 8 * k, 0);
                                  SetLE32(b, layout.directory + 8 * k + 4, size / 2);
                              }
                          }),
                          size, sum),
         -3},
        {"a plain image cut inside its directory", image.substr(0, layout.directory + 12), -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CReturnDataFile file;
        file.AddEntry("OLD", "left from before");
        EXPECT_EQ(file.Open(Write("damaged.bx7", c.file)), c.result);
        EXPECT_EQ(file.GetEntryCount(), c.result == 1 ? 4 : 0);
        EXPECT_EQ(file.GetLastError().empty(), c.result == 1);
    }
    CReturnDataFile file;
    EXPECT_EQ(file.Open(TestPath("missing.bx7")), -1);
    EXPECT_FALSE(file.IsOpen());
}

TEST(ReturnDataFile, CompressionRespectsItsLimit)
{
    std::string data;
    for (int i = 0; i < 100000; ++i)
        data += static_cast<char>("aaaabbbbccdd e"[i % 14]);
    std::string compressed, expanded;
    ASSERT_EQ(ZCompress(data.data(), data.size(), compressed), 1);
    EXPECT_EQ(compressed.substr(0, 1), "\x78"); // a zlib stream with a 15-bit window
    ASSERT_EQ(ZExpand(compressed.data(), compressed.size(), expanded, data.size()), 1);
    EXPECT_EQ(expanded, data);
    EXPECT_EQ(ZExpand(compressed.data(), compressed.size(), expanded, data.size() - 1), 0);
    EXPECT_TRUE(expanded.empty());
    EXPECT_EQ(ZExpand("not zlib", 8, expanded, 1000), 0);
    ASSERT_EQ(ZCompress("", 0, compressed), 1);
    ASSERT_EQ(ZExpand(compressed.data(), compressed.size(), expanded, 0), 1);
    EXPECT_EQ(expanded, "");
}

TEST(ReturnDataFile, CopyToReplacesTheDestinationOnlyWhenWhole)
{
    CReturnDataFile file;
    ASSERT_EQ(file.AddEntry("A", std::string(100000, 'a')), 1);
    std::string bytes;
    ASSERT_TRUE(CReturnDataFile::EncodeImage(file.BuildImage(), bytes));
    const std::string path = Write("Family.bx7", bytes);
    ASSERT_EQ(file.Open(path), 1);
    file.Close(0);

    const std::string backup = Write("Family.bx7.bk7", "the previous backup");
    EXPECT_EQ(file.CopyTo(backup), 1); // reopens the closed file from its path
    EXPECT_EQ(ReadAll(backup), bytes);
    EXPECT_TRUE(file.IsOpen());

    Write("Family.bx7.bk7", "the previous backup");
    ASSERT_GT(bytes.size(), 200u);
    FileFaults::FailWritesAfter(100);
    EXPECT_EQ(file.CopyTo(backup), 0);
    FileFaults::Clear();
    EXPECT_EQ(ReadAll(backup), "the previous backup");

    // A return whose file has gone makes no (empty) backup.
    file.Close(0);
    ASSERT_TRUE(DeleteFile(path));
    EXPECT_EQ(file.CopyTo(backup), 0);
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(ReadAll(backup), "the previous backup");
}

// The keys are installation configuration: without them no return is written or read,
// and the reason says what to do.
TEST(ReturnDataFile, NeedsTheInstallationKeys)
{
    CReturnDataFile file;
    ASSERT_EQ(file.CreateEmpty(TestPath("Untitled")), 1);
    const std::string enciphered = ReadAll(TestPath("Untitled"));

    Places::SetProgram(TestFolder());
    struct Case
    {
        const char* label;
        const char* contents; // null: no file
        const char* reason;
    };
    const Case cases[] = {
        {"no key file", nullptr, "is missing"},
        {"no return-file key", "[Keys]\nTextScrambler=q4h8z2m7cx\n", "return-file key"},
        {"a return-file key of 15 characters", "[Keys]\nReturnFile=Tq7!Ld2@Vx9%Kp4\nTextScrambler=q4h8z2m7cx\n",
         "return-file key"},
        {"a text key with capitals", "[Keys]\nReturnFile=Tq7!Ld2@Vx9%Kp4&\nTextScrambler=Q4h8z2m7cx\n", "text key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.contents)
            Write(kCipherKeysFile, c.contents);
        else
            DeleteFile(TestPath(kCipherKeysFile));
        ForgetCipherKeys();
        std::string error;
        EXPECT_FALSE(LoadCipherKeys(&error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find("reinstall"), std::string::npos) << error;
        EXPECT_EQ(ReturnFileKey(), "");

        EXPECT_EQ(file.CreateEmpty(TestPath("Other")), -4);
        EXPECT_FALSE(FileExists(TestPath("Other")));
        EXPECT_EQ(file.Open(Write("copy.bx7", enciphered)), -4);
        EXPECT_EQ(file.GetLastError(), error);
    }
    Write(kCipherKeysFile, "[Keys]\nReturnFile=Tq7!Ld2@Vx9%Kp4&\nTextScrambler=q4h8z2m7cx\n");
    ForgetCipherKeys();
    EXPECT_TRUE(LoadCipherKeys());
    EXPECT_EQ(file.Open(Write("copy.bx7", enciphered)), 1);
    ForgetCipherKeys();
}

// A return written by a separate encoder (zlib's own compressor, the cipher as
// published, the format as documented) opens, entries and header text intact.
TEST(ReturnDataFile, OpensAReturnWrittenElsewhere)
{
    CReturnDataFile file;
    ASSERT_EQ(file.Open(FixturePath("core/Doe.bx7")), 1) << file.GetLastError();
    EXPECT_EQ(file.GetHeaderText(), "Doe,Jane,,111-22-3333,jane@example.com");
    ASSERT_EQ(file.GetEntryCount(), 4);
    std::string bytes;
    ASSERT_TRUE(file.ReadEntry("MODDATA_FEDERAL", bytes));
    EXPECT_EQ(bytes, std::string("12/15/2007 1 ACTIVE") + '\0');
    ASSERT_TRUE(file.ReadEntry("FormData_Federal_USDW2_1", bytes));
    ASSERT_EQ(bytes.size(), 768u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[767]), 255);
    EXPECT_EQ(file.GetEntrySize("DL_FEDERAL_USF1040_001_L8_001"), 141);
    // Its prefix holds what this system would write.
    const std::string image = file.BuildImage();
    const std::string raw = ReadAll(FixturePath("core/Doe.bx7"));
    EXPECT_EQ(GetLE32(raw, 80), image.size());
    EXPECT_EQ(GetLE32(raw, 84), ComputeImageChecksum(image.data(), image.size()));
}

namespace {

// The plain image of tests/fixtures/core/Public.bx7: entries of every byte value,
// texts, amounts and runs of zeros, so that its compressed body makes the cipher meet
// every feedback byte. Built the same way on every run.
std::string PublicReturnImage()
{
    CReturnDataFile file;
    file.SetHeaderText("Public,John,Q,123-45-6789,john@example.com");
    file.AddEntry("APPDATA", std::string("2007 DELUXE FINAL 1040 ") + '\0');
    uint32_t state = 2007;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (int copy = 1; copy <= 24; ++copy) {
        std::string bytes;
        for (int field = 0; field < 120; ++field) {
            const uint32_t kind = next() % 4;
            if (kind == 0)
                bytes.append(9, '\0');
            else if (kind == 1)
                bytes += "Acme Corporation " + std::to_string(next() % 100000);
            else
                for (int i = 0; i < 8; ++i)
                    bytes += static_cast<char>(next() & 0xFF);
        }
        file.AddEntry("FORMDATA_FEDERAL_USDW2_" + std::to_string(copy), bytes);
    }
    return file.BuildImage();
}

} // namespace

// A return saved by an earlier build (tests/fixtures/core/Public.bx7, saved before the
// cipher was made to work on words) opens to the very image it was saved from, and its
// compressed body enciphers again to the very bytes in the file: the file format the
// returns already saved depend on has not changed.
TEST(ReturnDataFile, AReturnSavedBeforeOpensByteForByte)
{
    const std::string image = PublicReturnImage();
    const std::string raw = ReadAll(FixturePath("core/Public.bx7"));
    CReturnDataFile file;
    ASSERT_EQ(file.Open(FixturePath("core/Public.bx7")), 1) << file.GetLastError();
    EXPECT_TRUE(file.BuildImage() == image);
    EXPECT_EQ(GetLE32(raw, 80), image.size());
    EXPECT_EQ(GetLE32(raw, 84), ComputeImageChecksum(image.data(), image.size()));

    const std::string body = raw.substr(kEncryptedPrefixSize);
    std::string compressed(body.size(), '\0');
    PC1DecryptBuffer(ReturnFileKey(), body.data(), body.size(), compressed.data());
    std::string expanded;
    ASSERT_EQ(ZExpand(compressed.data(), compressed.size(), expanded, 1 << 30), 1);
    EXPECT_TRUE(expanded == image);
    std::string again(compressed.size(), '\0');
    PC1EncryptBuffer(ReturnFileKey(), compressed.data(), compressed.size(), again.data());
    EXPECT_TRUE(again == body);
}
