// The Q&A search's entry: pairs read within the entry's bounds, whatever its bytes, and
// targets refused unless they name a question of a script the program may read.

#include "interview/QnASearchEntry.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// Writes the pairs in order as [term=target], so one string comparison checks count, order and
// contents; no pairs give an empty string.
std::string Pairs(const std::vector<QnASearchPair>& pairs)
{
    std::string text;
    for (const QnASearchPair& pair : pairs)
        text += "[" + pair.term + "=" + pair.target + "]";
    return text;
}

} // namespace

// A pair counts only when both its term and its target are non-empty and closed by a NUL. An
// unfinished last pair is dropped, while the pairs before it are kept.
TEST(QnASearchEntry, PairsAreReadUpToTheNulThatEndsTheListOrTheEntry)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* pairs;
    };
    // The s suffix keeps the embedded NULs, where a plain literal would stop at the first one. A
    // term starting with a digit from 0 to 7 would need care, as it would be read as part of the
    // \0 escape.
    const Case cases[] = {
        {"a list ended by its NUL", "Wages\0IV_USInterview_W2Question\0Refund\0IV_USStep6_Refund\0\0"s,
         "[Wages=IV_USInterview_W2Question][Refund=IV_USStep6_Refund]"},
        {"the bytes after the ending NUL are not read", "A\0IV_X_Y\0\0B\0IV_X_Z\0\0"s, "[A=IV_X_Y]"},
        {"an empty entry", ""s, ""},
        {"a single NUL", "\0"s, ""},
        {"a term whose target is the ending NUL", "A\0IV_X_Y\0B\0\0"s, "[A=IV_X_Y]"},
        {"a term at the end of the entry", "A\0IV_X_Y\0B\0"s, "[A=IV_X_Y]"},
        {"a target without its NUL at the end of the entry", "A\0IV_X_Y\0B\0IV_X_Z"s, "[A=IV_X_Y]"},
        {"a term without its NUL at the end of the entry", "A\0IV_X_Y\0Bcdef"s, "[A=IV_X_Y]"},
        {"no ending NUL after the last pair", "A\0IV_X_Y\0"s, "[A=IV_X_Y]"},
        {"high bytes are kept", "\xE9t\xE9\0IV_X_Y\0\0"s, "[\xE9t\xE9=IV_X_Y]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pairs(ReadQnASearchEntry(c.bytes)), c.pairs) << c.name;
}

// The script keeps its IV_ prefix and runs to the next underscore; the question ends at the one
// after that, if any. Both come back in upper case, so IV_USInterview_Step1_More gives
// IV_USINTERVIEW and STEP1.
TEST(QnASearchEntry, TargetsAreSplitIntoScriptAndQuestionOrRefused)
{
    struct Case
    {
        const char* target;
        bool usable;
        const char* script;
        const char* question;
    };
    const Case cases[] = {
        {"IV_USInterview_FilingStatus", true, "IV_USINTERVIEW", "FILINGSTATUS"},
        {"iv_usstep6_refund", true, "IV_USSTEP6", "REFUND"},
        {"IV_USInterview_Step1_More", true, "IV_USINTERVIEW", "STEP1"},
        // Names that would leave the program folder or name no question are refused.
        {"IV_US../../etc_passwd", false, "", ""},
        {"IV_/etc/passwd_Q1", false, "", ""},
        {"IV_US\\Windows_Q1", false, "", ""},
        {"IV_USInterview_..", false, "", ""},
        {"IV_USInterview_a/b", false, "", ""},
        {"IV_USInterview", false, "", ""},
        {"Step1", false, "", ""},
        {"IV__Step1", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that no case sees the names an earlier one filled in.
        std::string script;
        std::string question;
        EXPECT_EQ(SplitQnASearchTarget(c.target, script, question), c.usable) << c.target;
        // For a refused target only the return value is checked; the empty names in those rows are
        // not compared.
        if (c.usable) {
            EXPECT_EQ(script, c.script) << c.target;
            EXPECT_EQ(question, c.question) << c.target;
        }
    }
}
