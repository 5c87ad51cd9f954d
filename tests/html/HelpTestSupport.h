#pragma once
// Help archives written by the help tests into a program folder of their own, with
// exactly the titles, topics and pages a test needs.

#include "core/ReturnDataFile.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

struct FixtureArchive
{
    std::string title;
    std::vector<std::pair<std::string, std::string>> topics; // key, page
    std::vector<std::pair<std::string, std::string>> pages;  // entry name without "FILE_", text
};

// The bytes of a "TOPICS" entry.
inline std::string TopicBytes(const std::vector<std::pair<std::string, std::string>>& topics)
{
    std::string bytes;
    for (const auto& [key, page] : topics) {
        bytes += key;
        bytes += '\0';
        bytes += page;
        bytes += '\0';
    }
    bytes += '\0';
    return bytes;
}

// Writes the archive as fileName into folder.
inline void WriteArchive(const std::string& folder, const std::string& fileName, const FixtureArchive& archive)
{
    CReturnDataFile container;
    if (!archive.title.empty())
        container.AddEntry("TITLE", archive.title + std::string(1, '\0'));
    if (!archive.topics.empty())
        container.AddEntry("TOPICS", TopicBytes(archive.topics));
    for (const auto& [name, text] : archive.pages)
        container.AddEntry("FILE_" + name, text);
    ASSERT_TRUE(CreateFolders(folder));
    ASSERT_TRUE(WriteFileAtomically(PathJoin(folder, fileName), container.BuildImage()));
}

// A program folder of the test's own, made the program folder.
inline std::string UseTestProgramFolder()
{
    const std::string folder = TestPath("program");
    CreateFolders(folder);
    Places::SetProgram(folder);
    return folder;
}
