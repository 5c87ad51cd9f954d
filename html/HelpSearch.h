#pragma once
// CHelpSearch: the help search without its dialog. It looks for a phrase in the topic
// keys of a help set (topic search) or in the text of its pages (content search) and
// collects results, each "display text|page link": the display text begins with the
// help type ("Federal Instructions - ", "Expert Tax Help - ", "Program Help - ", "CA
// Instructions - "), then the topic key, or the page's title for a page whose hit lies
// under no topic; two results of the same text are told apart as "... (2)".
//
// Pages are read whole and scanned once; text inside tags is not searched.

#include "html/HelpArchive.h"

#include <functional>
#include <string>
#include <vector>

class CHelpSearch
{
public:
    // measure gives the width of a display text in the list's font (0 without one).
    explicit CHelpSearch(std::function<int(const std::string&)> measure = {});

    // The topic tables of "FEDERAL INSTRUCTIONS", "EXPERT HELP" and "PROGRAM HELP";
    // false, with the help set that failed, when one does not open or has none.
    bool ReadMainTables(std::string* failedSet = nullptr);

    // Each searches one help set by its name ("PROGRAM HELP", "CA INSTRUCTIONS") for the
    // upper-cased phrase; false when its archive, its topic table or a page cannot be
    // read (a failed content search also empties the results).
    bool SearchTopics(const std::string& helpSet, const std::string& phrase);
    bool SearchContent(const std::string& helpSet, const std::string& phrase);

    void Clear();
    // "display|link", in the order found.
    std::vector<std::string> results;
    // The display texts, in the order found (the dialog's list sorts them).
    std::vector<std::string> listed;
    int widest = 0;

private:
    // The prefix and topic table of a help set: the three read at the start, or the
    // set's own read now.
    bool PrefixAndTable(const std::string& helpSet, CHelpArchive& archive, std::string& prefix,
                        const HelpTopicTable*& table);
    void AddResult(const std::string& display, const std::string& link);
    int CountResultsOf(const std::string& text) const;
    bool ResultContains(const std::string& text) const;
    // Whether a result of this display text (numbered or not) links into the page.
    bool ListsPageAs(const std::string& text, const std::string& page) const;

    std::function<int(const std::string&)> m_measure;
    HelpTopicTable m_federal;
    HelpTopicTable m_expert;
    HelpTopicTable m_program;
    HelpTopicTable m_own;
};

// The help type a result's display text begins with, to the help set it is searched
// in: "Federal Instructions" -> "FEDERAL INSTRUCTIONS", "Expert Tax Help" -> "EXPERT
// HELP", "Program Help" -> "PROGRAM HELP", any other (a state's "CA Instructions") as it is.
std::string HelpSetOfType(const std::string& helpType);
