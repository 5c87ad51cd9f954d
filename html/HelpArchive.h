#pragma once
// The help archives beside the program: one data-file container per help set ("PROGRAM
// HELP.DAT", "FEDERAL INSTRUCTIONS.DAT", "CA INSTRUCTIONS.DAT", "TAX GUIDE.DAT",
// "EXPERT HELP.DAT"), holding the set's title ("TITLE"), its topic table ("TOPICS")
// and one entry per page ("FILE_" followed by the page name without its extension).
// CHelpArchive opens one and reads those entries; the free functions find an archive
// and read a topic table.

#include "core/DataFile.h"

#include <string>
#include <string_view>
#include <vector>

// One pair of a topic table: the key a user or a command asks for, and the page it
// names (a page of the same archive, "FORM1040.HTM#LINE7", or a link that names its
// own help set, "FEDERAL INSTRUCTIONS/FORM1040.HTM").
struct HelpTopic
{
    std::string key;
    std::string page;
};
using HelpTopicTable = std::vector<HelpTopic>;

// The pairs of a "TOPICS" entry: NUL-terminated key and page texts up to the first
// empty key. A table cut short (no empty key, a key without its page) ends where the
// bytes end; nothing is read beyond them.
HelpTopicTable ParseHelpTopics(std::string_view bytes);
// The first pair whose key equals key without regard to case, or null.
const HelpTopic* FindHelpTopic(const HelpTopicTable& table, std::string_view key);
// The first pair whose page equals page without regard to case, or null.
const HelpTopic* FindHelpTopicByPage(const HelpTopicTable& table, std::string_view page);

// The archive of a help set in the program folder: the help set upper-cased with
// ".DAT", found without regard to case (the folder itself is left as it is). Empty for
// a help set that is not a plain name (empty, or holding a separator or ".."), so that
// no link can name a file outside the program folder.
std::string HelpArchivePath(std::string_view helpSet);
// The help set an archive path names: its file name without ".DAT", upper-cased.
std::string HelpSetOfArchive(std::string_view archivePath);

class CHelpArchive
{
public:
    CHelpArchive() = default;
    ~CHelpArchive() { Close(); }
    CHelpArchive(const CHelpArchive&) = delete;
    CHelpArchive& operator=(const CHelpArchive&) = delete;

    // Opens an archive read-only; false (closed again) when it is not a readable container.
    bool Open(const std::string& path);
    // The archive of a help set (HelpArchivePath).
    bool OpenHelpSet(std::string_view helpSet) { return Open(HelpArchivePath(helpSet)); }
    void Close();
    bool IsOpen() const { return m_file.IsOpen(); }

    // "TITLE" up to its first NUL; empty when the entry is missing or empty.
    std::string ReadTitle();
    // "TOPICS"; false when it is missing, empty or unreadable.
    bool ReadTopics(HelpTopicTable& table);
    // A whole entry; false when it is missing or unreadable.
    bool ReadEntry(std::string_view name, std::string& bytes);
    // The names of the entries in directory order.
    std::vector<std::string> EntryNames() const;

private:
    CDataFile m_file;
};
