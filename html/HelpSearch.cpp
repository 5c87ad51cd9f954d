/*
 * Searches help sets for a phrase, either in their topic keys or in the text of their pages, and
 * gathers the hits as display text and link. ReadMainTables comes first, since PrefixAndTable
 * hands out its three tables without reading them again; another set's table is read into m_own
 * when that set is searched. Both searches add through AddResult, and neither empties the results
 * at its start, so several sets can be searched in a row. Clear starts afresh, and a failed
 * content search calls it too.
 */
#include "html/HelpSearch.h"

#include "core/Helpers.h"
#include "html/PageViewSeams.h"
#include "platform/system/Text.h"

namespace {

struct MainSet
{
    const char* helpSet;
    const char* type;
};
// The order is shared with the table arrays in ReadMainTables and PrefixAndTable, which are
// indexed alike; a row moved here must move in both.
constexpr MainSet kMainSets[] = {
    {"FEDERAL INSTRUCTIONS", "Federal Instructions"},
    {"EXPERT HELP", "Expert Tax Help"},
    {"PROGRAM HELP", "Program Help"},
};

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool StartsAt(std::string_view text, size_t pos, std::string_view part)
{
    // substr throws when pos lies beyond the end, so callers keep pos within the text. A part
    // longer than what remains simply does not match.
    return StartsWithNoCase(text.substr(pos), part);
}

// The text from pos up to the next stop character (or the end).
std::string TextUpTo(std::string_view text, size_t pos, char stop)
{
    if (pos >= text.size())
        return {};
    const size_t end = text.find(stop, pos);
    return std::string(text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
}

// The markup of a page's title, from pos up to "</TITLE>" (or the end): it may hold the
// preprocessor's directives, whose own '<' does not end it.
std::string TitleMarkup(std::string_view text, size_t pos)
{
    size_t end = pos;
    while (end < text.size() && !StartsAt(text, end, "</TITLE"))
        ++end;
    return std::string(text.substr(pos, end - pos));
}

// "%s%s (%d)" for the second and later results of one text; a line break in a key or
// title reads as a blank.
std::string NumberedDisplay(const std::string& prefix, const std::string& text, int n)
{
    std::string display = prefix + text;
    if (n > 1)
        display += " (" + std::to_string(n) + ")";
    ReplaceAll(display, "\r\n", " ");
    return display;
}

} // namespace

std::string HelpSetOfType(const std::string& helpType)
{
    for (const MainSet& set : kMainSets)
        if (helpType == set.type)
            return set.helpSet;
    return helpType;
}

CHelpSearch::CHelpSearch(std::function<int(const std::string&)> measure) : m_measure(std::move(measure)) {}

bool CHelpSearch::ReadMainTables(std::string* failedSet)
{
    HelpTopicTable* tables[] = {&m_federal, &m_expert, &m_program};
    for (size_t i = 0; i < std::size(kMainSets); ++i) {
        // Each pass has its own archive object. The first failure ends the loop, leaving the
        // tables already read filled and the later ones untouched.
        CHelpArchive archive;
        if (!archive.OpenHelpSet(kMainSets[i].helpSet) || !archive.ReadTopics(*tables[i])) {
            if (failedSet)
                *failedSet = kMainSets[i].helpSet;
            return false;
        }
    }
    return true;
}

void CHelpSearch::Clear()
{
    results.clear();
    listed.clear();
    widest = 0;
}

bool CHelpSearch::PrefixAndTable(const std::string& helpSet, CHelpArchive& archive, std::string& prefix,
                                 const HelpTopicTable*& table)
{
    const HelpTopicTable* mainTables[] = {&m_federal, &m_expert, &m_program};
    // The main sets are tested first because "FEDERAL INSTRUCTIONS" would also pass the rule
    // below, which would cut its prefix down to "AL".
    for (size_t i = 0; i < std::size(kMainSets); ++i)
        if (helpSet.find(kMainSets[i].helpSet) != std::string::npos) {
            prefix = std::string(kMainSets[i].type) + " - ";
            table = mainTables[i];
            return true;
        }
    if (!archive.ReadTopics(m_own))
        return false;
    const size_t at = helpSet.find(" INSTRUCTIONS");
    // The two characters before " INSTRUCTIONS" name the set: in "CA INSTRUCTIONS" the match is at
    // 2, so start is 0 and the prefix becomes "CA Instructions - ".
    const size_t start = at == std::string::npos ? 0 : (at >= 2 ? at - 2 : 0);
    prefix = helpSet.substr(start, at == std::string::npos ? 0 : at - start) + " Instructions - ";
    table = &m_own;
    return true;
}

void CHelpSearch::AddResult(const std::string& display, const std::string& link)
{
    // listed and results grow together, so the same index in both means the same hit.
    listed.push_back(display);
    if (m_measure)
        widest = std::max(widest, m_measure(display));
    results.push_back(display + "|" + link);
}

// How many results already carry this display text, numbered or not.
int CHelpSearch::CountResultsOf(const std::string& text) const
{
    int count = 0;
    // The character after the text matters: "|" ends an unnumbered display and " (" begins a
    // number, so "Printing" does not count "Printing forms".
    for (const std::string& result : results)
        if (StartsWith(result, text + "|") || StartsWith(result, text + " ("))
            ++count;
    return count;
}

bool CHelpSearch::ListsPageAs(const std::string& text, const std::string& page) const
{
    for (const std::string& result : results) {
        if (!StartsWith(result, text + "|") && !StartsWith(result, text + " ("))
            continue;
        const std::string link = GetToken(result, 2, '|');
        // The link is compared without its anchor, so "PRINT.HTM#A" and "PRINT.HTM#B" count as one
        // page. A link without an anchor is compared whole.
        if (EqualsNoCase(link.substr(0, link.find('#')), page))
            return true;
    }
    return false;
}

bool CHelpSearch::ResultContains(const std::string& text) const
{
    for (const std::string& result : results)
        if (result.find(text) != std::string::npos)
            return true;
    return false;
}

bool CHelpSearch::SearchTopics(const std::string& helpSet, const std::string& phrase)
{
    CHelpArchive archive;
    if (!archive.OpenHelpSet(helpSet))
        return false;
    std::string prefix;
    const HelpTopicTable* table = nullptr;
    if (!PrefixAndTable(helpSet, archive, prefix, table))
        return false;
    // The archive can close here because table points at a member of this object, not into the
    // archive.
    archive.Close();
    for (const HelpTopic& topic : *table) {
        if (EqualsNoCase(topic.key, "DEFAULT"))
            continue;
        // The key is upper-cased and the phrase is not, so the phrase must arrive in upper case.
        // It may stand anywhere in the key.
        if (MakeUpper(topic.key).find(phrase) != std::string::npos)
            AddResult(prefix + topic.key, topic.page);
    }
    return true;
}

bool CHelpSearch::SearchContent(const std::string& helpSet, const std::string& phrase)
{
    CHelpArchive archive;
    std::string prefix;
    const HelpTopicTable* table = nullptr;
    if (!archive.OpenHelpSet(helpSet) || !PrefixAndTable(helpSet, archive, prefix, table)) {
        // This also drops what earlier searches had collected, so a failure does not leave a
        // partial list.
        Clear();
        return false;
    }
    // Kept from page to page: a page that ends inside its text starts the next one so.
    bool inText = false;
    for (const std::string& name : archive.EntryNames()) {
        if (!StartsWith(name, "FILE_"))
            continue;
        std::string text;
        if (!archive.ReadEntry(name, text) || text.empty()) {
            Clear();
            return false;
        }
        // The entry "FILE_Print" becomes the page "PRINT.HTM"; the 5 skips "FILE_".
        const std::string page = MakeUpper(name.substr(5) + ".HTM");
        std::string anchor;
        std::string title;
        for (size_t pos = 0; pos < text.size(); ++pos) {
            if (StartsAt(text, pos, "<BODY"))
                inText = true;
            if (StartsAt(text, pos, "</BODY>"))
                inText = false;
            // Every "<" switches the text off and every ">" switches it on, which keeps tag names
            // and attributes out of the search.
            if (text[pos] == '<')
                inText = false;
            if (text[pos] == '>')
                inText = true;
            if (StartsAt(text, pos, "<TITLE>"))
                title += PageTitleText(TitleMarkup(text, pos + 7));
            if (StartsAt(text, pos, "<A NAME=")) {
                // Past the opening quote, up to the closing one.
                anchor = "#" + TextUpTo(text, pos + 9, '"');
                continue;
            }
            // The phrase is compared with the raw markup from this position on, so it has to stand
            // there unbroken by tags.
            if (!inText || !StartsAt(text, pos, phrase))
                continue;
            const std::string target = page + anchor;
            const HelpTopic* topic = anchor.empty() ? nullptr : FindHelpTopicByPage(*table, target);
            if (topic) {
                // Further hits under the same anchor add nothing once its link is listed.
                if (ResultContains(target))
                    continue;
                // The count is taken before adding: with one "Program Help - Printing" listed, n
                // is 2 and the new result reads "Program Help - Printing (2)".
                const int n = 1 + CountResultsOf(prefix + topic->key);
                AddResult(NumberedDisplay(prefix, topic->key, n), target);
                continue;
            }
            // A hit under an anchor of no topic is listed by the page's title, unless the
            // page is listed by that title already (then it is the same page, not a
            // second one to number).
            if (title.empty() || ResultContains(target) || ListsPageAs(prefix + title, page))
                continue;
            const int n = 1 + CountResultsOf(prefix + title);
            AddResult(NumberedDisplay(prefix, title, n), target);
            // A result listed by title ends the scan of this page; the topic branch above goes on
            // instead, so one page can give several topics.
            break;
        }
    }
    return true;
}
