#pragma once
// The Q&A search's entry "QNASEARCH" of the federal module's archive: texts ended by
// NULs, taken in pairs (a search term, then the question it leads to), the list ended
// by one more NUL. Reading is bounded by the entry: a damaged entry gives the pairs
// read before the damage. A target names a question as script (which holds one '_')
// and question: "IV_USInterview_Step1".

#include <string>
#include <string_view>
#include <vector>

struct QnASearchPair
{
    std::string term;
    std::string target;
};

std::vector<QnASearchPair> ReadQnASearchEntry(std::string_view bytes);

// The target upper-cased and read as three '_' fields: script = field 1 "_" field 2,
// question = field 3. False for a target that names no question this way or whose
// script the program may not look up (a path separator, ".."): it is refused.
bool SplitQnASearchTarget(std::string_view target, std::string& script, std::string& question);
