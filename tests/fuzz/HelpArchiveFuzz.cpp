// Any bytes as the parts of a help archive: its title, its topic table and two pages,
// read as the Help Center, its index and its search read them. Whatever the parts hold
// (no terminating empty key, a key without its page, tags left open, anchors without
// quotes), nothing may crash, read outside the entries or hang, and every result names
// its page.

#include "core/ReturnDataFile.h"
#include "html/HelpArchive.h"
#include "html/HelpSearch.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Text.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {

// The program folder of this process, in the run's own folder: the three help sets the
// search reads at its start are one archive under three names.
const std::string& HelpFolder()
{
    static const std::string folder = [] {
        const std::string path = PathJoin(FuzzFolder(), "program");
        std::filesystem::create_directories(path);
        for (const char* name : {"FEDERAL INSTRUCTIONS.DAT", "EXPERT HELP.DAT"})
            std::filesystem::create_symlink("PROGRAM HELP.DAT", PathJoin(path, name));
        return path;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSetUp();
    Places::SetProgram(HelpFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const HelpTopic& topic : ParseHelpTopics(input))
        if (topic.key.empty())
            std::abort();

    // Title, topics and pages, separated by "\n--\n".
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() < 4) {
        const size_t end = input.find("\n--\n", start);
        parts.emplace_back(input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 4;
    }
    parts.resize(4);
    CReturnDataFile container;
    container.AddEntry("TITLE", parts[0]);
    container.AddEntry("TOPICS", parts[1]);
    container.AddEntry("FILE_ONE", parts[2]);
    container.AddEntry("FILE_TWO", parts[3]);
    // Written in place, not flushed to disk: only this process reads it back.
    const std::string image = container.BuildImage();
    CFile file;
    if (!file.Open(PathJoin(HelpFolder(), "PROGRAM HELP.DAT"),
                   CFile::modeWrite | CFile::modeCreate | CFile::typeBinary))
        std::abort();
    file.Write(image.data(), image.size());
    file.Close();

    CHelpArchive archive;
    if (!archive.OpenHelpSet("program help"))
        std::abort();
    const std::string title = archive.ReadTitle();
    if (title.find('\0') != std::string::npos)
        std::abort();
    HelpTopicTable topics;
    archive.ReadTopics(topics);
    archive.Close();
    // The index lists every key but "default" and finds each key's page.
    for (const HelpTopic& topic : topics)
        if (!EqualsNoCase(topic.key, "default") && !FindHelpTopic(topics, topic.key))
            std::abort();

    // The search for a phrase taken from the title (two characters at least).
    const std::string phrase = MakeUpper(parts[0].size() >= 2 ? parts[0].substr(0, 3) : std::string("TA"));
    CHelpSearch search;
    if (search.ReadMainTables()) {
        search.SearchTopics("PROGRAM HELP", phrase);
        search.SearchContent("PROGRAM HELP", phrase);
        for (const std::string& result : search.results)
            if (result.find('|') == std::string::npos)
                std::abort();
    }
    return 0;
}
