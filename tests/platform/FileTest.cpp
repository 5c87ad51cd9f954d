#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/testing/FileFaults.h"

#include "tests/support/TestEnvironment.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

std::string ReadAll(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes));
    return bytes;
}

} // namespace

TEST(File, ErrorsComeBackAsResults)
{
    CFile file;
    EXPECT_FALSE(file.Open(TestPath("missing.bx7"), CFile::modeRead | CFile::typeBinary));
    EXPECT_NE(file.GetErrorText().find("missing.bx7"), std::string::npos);
    char buffer[4];
    EXPECT_EQ(file.Read(buffer, sizeof buffer), -1);
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_EQ(file.Seek(0, CFile::begin), -1);
    EXPECT_FALSE(file.Open(TestFolder(), CFile::modeRead)); // a folder is not a file
}

TEST(File, ReadWriteSeekLengthWithTheFrameworkFlags)
{
    const std::string path = TestPath("a.bin");
    CFile file;
    // 0xA042: read-write, share-deny-none, no-truncate, binary, plus create.
    ASSERT_TRUE(file.Open(path, 0xA042 | CFile::modeCreate));
    ASSERT_TRUE(file.Write("hello world", 11));
    EXPECT_EQ(file.GetLength(), 11);
    EXPECT_EQ(file.Seek(6, CFile::begin), 6);
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "world");
    EXPECT_TRUE(file.SetLength(5));
    EXPECT_EQ(file.SeekToEnd(), 5);
    EXPECT_TRUE(file.Flush());
    EXPECT_EQ(file.GetFilePath(), path);
    file.Close();

    // No-truncate keeps the bytes; create without it empties the file.
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate));
    EXPECT_EQ(file.GetLength(), 5);
    file.Close();
    ASSERT_TRUE(file.Open(path, CFile::modeWrite | CFile::modeCreate));
    EXPECT_EQ(file.GetLength(), 0);
}

TEST(File, NewFilesAreReadableByTheirOwnerOnly)
{
    const std::string path = TestPath("secret.bx7");
    ASSERT_TRUE(WriteFileAtomically(path, std::string("123-45-6789")));
    struct stat st
    {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    CFile file;
    ASSERT_TRUE(file.Open(TestPath("other.bx7"), CFile::modeWrite | CFile::modeCreate));
    ASSERT_EQ(::stat(TestPath("other.bx7").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(File, AtomicReplaceLeavesTheOldFileWholeWhenAWriteFails)
{
    const std::string path = TestPath("return.bx7");
    const std::string original(5000, 'A');
    const std::string replacement(9000, 'B');
    ASSERT_TRUE(WriteFileAtomically(path, original));
    for (int64_t n : {0, 1, 4095, 4096, 8999}) {
        FileFaults::FailWritesAfter(n);
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(path, replacement, &error)) << "failing after " << n;
        EXPECT_FALSE(error.empty());
        FileFaults::Clear();
        EXPECT_EQ(ReadAll(path), original) << "failing after " << n;
    }
    FileFaults::FailFlush(true);
    EXPECT_FALSE(WriteFileAtomically(path, replacement));
    FileFaults::Clear();
    FileFaults::FailRename(true);
    EXPECT_FALSE(WriteFileAtomically(path, replacement));
    FileFaults::Clear();
    EXPECT_EQ(ReadAll(path), original);
    // No temporary file is left behind by the failures.
    EXPECT_EQ(ListFolder(TestFolder()).size(), 5u); // data, documents, config, temp, return.bx7

    ASSERT_TRUE(WriteFileAtomically(path, replacement));
    EXPECT_EQ(ReadAll(path), replacement);
}

TEST(File, AtomicReplaceWritesThroughASymbolicLink)
{
    const std::string target = TestPath("real.bx7");
    const std::string link = TestPath("link.bx7");
    ASSERT_TRUE(WriteFileAtomically(target, std::string("old")));
    std::filesystem::create_symlink(target, link);
    ASSERT_TRUE(WriteFileAtomically(link, std::string("new")));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadAll(target), "new");
}

// The temporary name does not grow with the target's, so every name the file system
// takes can be saved, and saved again.
TEST(File, AtomicReplaceSavesNamesUpToTheLongestTheFileSystemTakes)
{
    for (size_t length : {200u, 238u, 250u, 255u}) {
        const std::string path = TestPath(std::string(length - 4, 'n') + ".bx7");
        std::string error;
        EXPECT_TRUE(WriteFileAtomically(path, std::string("first"), &error)) << length << ": " << error;
        EXPECT_TRUE(WriteFileAtomically(path, std::string("second"), &error)) << length << ": " << error;
        EXPECT_EQ(ReadAll(path), "second") << length;
    }
}

TEST(File, AnAbandonedAtomicFileLeavesNothing)
{
    const std::string path = TestPath("x.txt");
    {
        CAtomicFile file;
        ASSERT_TRUE(file.Open(path));
        ASSERT_TRUE(file.Write("abc", 3));
    }
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(ListFolder(TestFolder()).size(), 4u); // data, documents, config, temp
}

TEST(File, TextFilesReadEitherLineEndAndWriteCrLf)
{
    const std::string path = TestPath("script.ivs");
    ASSERT_TRUE(WriteFileAtomically(path, std::string("one\r\ntwo\nthree")));
    CStdioFile in;
    ASSERT_TRUE(in.Open(path, CFile::modeRead | CFile::shareDenyNone));
    std::string line;
    std::vector<std::string> lines;
    while (in.ReadString(line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));

    CStdioFile out;
    ASSERT_TRUE(out.Open(path, CFile::modeWrite | CFile::modeCreate | CFile::typeText));
    ASSERT_TRUE(out.WriteString("a\nb\n"));
    out.Close();
    EXPECT_EQ(ReadAll(path), "a\r\nb\r\n");
}
