/*
 * Decodes the search entry into pairs of term and target, and splits a target into script and
 * question names.
 */
#include "interview/QnASearchEntry.h"

#include "core/Helpers.h"
#include "interview/engine/ByteReader.h"
#include "interview/engine/InterviewEngine.h"
#include "platform/system/Text.h"

std::vector<QnASearchPair> ReadQnASearchEntry(std::string_view bytes)
{
    std::vector<QnASearchPair> pairs;
    CByteReader reader(bytes.data(), bytes.size());
    // A NUL where the next text would begin ends the list; so does the end of the entry.
    while (reader.Peek() > 0) {
        QnASearchPair pair;
        // A term with no target after it is dropped, so each pair returned is complete.
        if (!reader.String(pair.term) || reader.Peek() <= 0)
            break;
        if (!reader.String(pair.target))
            break;
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

bool SplitQnASearchTarget(std::string_view target, std::string& script, std::string& question)
{
    const std::string upper = MakeUpper(target);
    const std::string first = GetToken(upper, 1, '_');
    const std::string second = GetToken(upper, 2, '_');
    question = GetToken(upper, 3, '_');
    // "IV_USInterview_Step1" gives script "IV_USINTERVIEW" and question "STEP1". Both outputs are
    // set before the checks, so use them only when the result is true.
    script = first + "_" + second;
    if (first.empty() || second.empty() || question.empty())
        return false;
    return IsUsableScriptName(script) && question.find_first_of("/\\") == std::string::npos &&
           question.find("..") == std::string::npos;
}
