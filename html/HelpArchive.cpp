/*
 * Finds help archives in the program folder, opens them and decodes their titles and topic tables.
 * HelpArchivePath and HelpSetOfArchive translate between a help set's name and its file;
 * CHelpArchive must be opened before its Read methods yield anything. ReadTopics hands the raw
 * entry to ParseHelpTopics, and the two Find functions scan the resulting table in order,
 * returning pointers into it that hold until the table changes.
 */
#include "html/HelpArchive.h"

#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Text.h"

namespace {

// The next NUL-terminated text from pos; false when the bytes end before its NUL.
bool NextText(std::string_view bytes, size_t& pos, std::string& text)
{
    const size_t end = bytes.find('\0', pos);
    if (end == std::string_view::npos)
        return false;
    text.assign(bytes.substr(pos, end - pos));
    pos = end + 1;
    return true;
}

} // namespace

HelpTopicTable ParseHelpTopics(std::string_view bytes)
{
    HelpTopicTable table;
    size_t pos = 0;
    HelpTopic topic;
    // The bytes "a\0b\0\0" give the pair (a, b), then an empty key that ends the loop. A key whose
    // page has no NUL is dropped, because push_back runs after both reads succeed.
    while (NextText(bytes, pos, topic.key) && !topic.key.empty() && NextText(bytes, pos, topic.page))
        table.push_back(topic);
    return table;
}

const HelpTopic* FindHelpTopic(const HelpTopicTable& table, std::string_view key)
{
    for (const HelpTopic& topic : table)
        if (EqualsNoCase(topic.key, key))
            return &topic;
    return nullptr;
}

const HelpTopic* FindHelpTopicByPage(const HelpTopicTable& table, std::string_view page)
{
    for (const HelpTopic& topic : table)
        if (EqualsNoCase(topic.page, page))
            return &topic;
    return nullptr;
}

std::string HelpArchivePath(std::string_view helpSet)
{
    if (helpSet.empty() || helpSet.find_first_of("/\\") != std::string_view::npos ||
        helpSet.find("..") != std::string_view::npos)
        return {};
    const std::string name = MakeUpper(helpSet) + ".DAT";
    const std::string found = FindFileNoCase(Places::Program(), name);
    // With no match the upper-cased path is returned all the same, so a missing archive shows up
    // when it is opened, not here.
    return found.empty() ? PathJoin(Places::Program(), name) : found;
}

std::string HelpSetOfArchive(std::string_view archivePath)
{
    std::string name = MakeUpper(PathFileName(NativePath(archivePath)));
    // The length test keeps size() - 4 from wrapping around on a name shorter than the extension.
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".DAT") == 0)
        name.resize(name.size() - 4);
    return name;
}

bool CHelpArchive::Open(const std::string& path)
{
    // Closing first means that a failed Open never leaves the previous archive readable.
    Close();
    if (path.empty())
        return false;
    if (m_file.Open(path) != 1) {
        m_file.Close();
        return false;
    }
    return true;
}

void CHelpArchive::Close()
{
    if (m_file.IsOpen())
        m_file.Close();
}

std::string CHelpArchive::ReadTitle()
{
    std::string title;
    if (!m_file.IsOpen() || m_file.GetEntrySize("TITLE") <= 0 || !m_file.ReadEntry("TITLE", title))
        return {};
    // Without a NUL, find gives npos and substr keeps the whole text.
    return title.substr(0, title.find('\0'));
}

bool CHelpArchive::ReadTopics(HelpTopicTable& table)
{
    table.clear();
    std::string bytes;
    if (!m_file.IsOpen() || m_file.GetEntrySize("TOPICS") <= 0 || !m_file.ReadEntry("TOPICS", bytes))
        return false;
    table = ParseHelpTopics(bytes);
    return true;
}

bool CHelpArchive::ReadEntry(std::string_view name, std::string& bytes)
{
    bytes.clear();
    return m_file.IsOpen() && m_file.ReadEntry(name, bytes);
}

std::vector<std::string> CHelpArchive::EntryNames() const
{
    std::vector<std::string> names;
    for (int i = 0; i < m_file.GetEntryCount(); ++i) {
        std::string name;
        if (m_file.GetEntryName(name, i))
            names.push_back(name);
    }
    return names;
}
