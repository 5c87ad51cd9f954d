/*
 * Reads a text script line by line, the way its reader would, and collects the places where the
 * result differs from what the text suggests. LintScript runs one CLinter over the text: Run
 * classifies lines by tag, follows each kind of block to its end and passes condition lines to
 * CheckCondition. That joins the findings of LintCondition, which looks at the line alone, with a
 * check of the GOTO target against the known identities. Those identities come from
 * ScriptQuestionIdentities, so it has to be run over the scripts before they are linted.
 */
#include "interview/engine/ScriptLinter.h"

#include "core/Helpers.h"
#include "interview/engine/ScriptCondition.h"
#include "interview/engine/TextScript.h"
#include "platform/system/Text.h"

#include <map>

namespace {

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// The kind decides how many lines a tag consumes in CLinter::Run. Value takes exactly the next
// line, Text and ConditionList run to their closing tag, and PlainList runs to an empty line.
enum class TagKind
{
    None,
    Value,
    Text,
    ConditionList,
    PlainList,
    Name,
    Question,
    EndQuestion,
    Script,
    Closing, // a closing tag that ends a block (or stands alone after a value)
};

struct TagInfo
{
    const char* tag;
    TagKind kind;
    // Must be set for a ConditionList row, because Run compares lines with it and puts it into a
    // message. Rows of the kinds that do not end at a closing tag leave it null.
    const char* closing = nullptr;
};

// Every tag of the format; the value tags are tested in the reader's order.
constexpr TagInfo kTagInfo[] = {
    {"<NEXT QUESTION>", TagKind::ConditionList, "</NEXT QUESTION>"},
    {"<NEXT AUDIT>", TagKind::Value},
    {"<ADVISOR SCRIPT>", TagKind::Value},
    {"<TEXT>", TagKind::Text, "</TEXT>"},
    {"<HELPID>", TagKind::Value},
    {"<TAXTIP>", TagKind::Value},
    {"<LHIMAGES>", TagKind::Value},
    {"<QTLHELPID>", TagKind::PlainList},
    {"<SETFIELD>", TagKind::PlainList},
    {"<HPIMAGES>", TagKind::Value},
    {"<WINDOWS>", TagKind::Value},
    {"<RHCONTROLS>", TagKind::Value},
    {"<CONDITIONS>", TagKind::ConditionList, "</CONDITIONS>"},
    {"<INPUT>", TagKind::Value},
    {"<FORM>", TagKind::Value},
    {"<NAME>", TagKind::Name},
    {"</QUESTION>", TagKind::EndQuestion},
    {"<QUESTION>", TagKind::Question},
    {"<SCRIPT>", TagKind::Script},
    {"</SCRIPT>", TagKind::Script},
    {"</TEXT>", TagKind::Closing},
    {"</CONDITIONS>", TagKind::Closing},
    {"</NEXT QUESTION>", TagKind::Closing},
};

// A tag counts wherever it stands in the line, so text beside it does not hide it. With two tags
// on a line the earlier row wins: "</TEXT></QUESTION>" is an EndQuestion. The slash keeps
// "</TEXT>" from matching "<TEXT>". Null means no tag.
const TagInfo* TagOf(std::string_view key)
{
    for (const TagInfo& info : kTagInfo)
        if (Contains(key, info.tag))
            return &info;
    return nullptr;
}

// Just the exact sequence CR LF TAB becomes a blank, so that an error text made of several parts
// reads as one line in the problem list.
std::string OneLine(std::string text)
{
    ReplaceAll(text, "\r\n\t", " ");
    return text;
}

// TagOf also finds a tag in the middle of a line. Callers combine the two, so that a value or list
// entry which merely mentions a tag is not reported.
bool LooksLikeTag(std::string_view key)
{
    return !key.empty() && key.front() == '<';
}

// The targets of a condition line: what follows GOTO.
std::string TargetOf(std::string_view line)
{
    // The result is upper case to match the identities: "if x goto a_5" gives "A_5". It is empty
    // when there is no GOTO or nothing follows it.
    const std::string upper = MakeUpper(line);
    const size_t at = upper.find("GOTO");
    return at == std::string::npos ? std::string() : Trim(std::string_view(upper).substr(at + 4));
}

// Good for one Run, since the line count and the problems are not reset. The set of known
// identities is held by reference and must outlive the object.
class CLinter
{
public:
    CLinter(std::string_view scriptName, const std::set<std::string>& known)
        : m_script(MakeUpper(scriptName)), m_known(known)
    {
        // An identity is split at its last underscore, so a script name may itself contain one:
        // "A_B_7" belongs to script "A_B". CheckCondition splits targets the same way, and the two
        // must agree.
        for (const std::string& identity : known)
            m_knownScripts.insert(identity.substr(0, identity.rfind('_')));
    }

    void Run(std::string_view text);
    std::vector<std::string> problems;

private:
    void Problem(const std::string& what)
    {
        // m_question is empty between questions, and the problem is then placed by the number of
        // the last line read.
        problems.push_back((m_question.empty() ? m_where : m_question) + ": " + what);
    }
    // Line, key and position move together here, so m_line stays right as long as Run reads
    // through this method. At the end of the text the key keeps its last value, which Run still
    // compares after its inner loops.
    bool Next(std::string& line, std::string& key)
    {
        if (!m_file.ReadLine(line))
            return false;
        ++m_line;
        key = ScriptLineKey(line);
        m_where = "line " + std::to_string(m_line);
        return true;
    }
    void CheckCondition(const std::string& line);

    CTextScript m_file;
    std::string m_script;
    const std::set<std::string>& m_known;
    std::set<std::string> m_knownScripts;
    std::string m_question;
    std::string m_where;
    int m_line = 0;
};

void CLinter::Run(std::string_view text)
{
    m_file.SetText(text);
    std::string line;
    std::string key;
    bool more = Next(line, key);
    // At the top of this loop, and of the inner one, line and key hold a line that has been read
    // but not yet handled. Each path must either read the next line or leave the loop, or the same
    // line would come round again.
    while (more) {
        const TagInfo* info = TagOf(key);
        if (!info || info->kind != TagKind::Name) {
            // Linting stops at a line that is exactly the closing script tag.
            // ScriptQuestionIdentities stops there too, so both see the same questions.
            if (info && info->kind == TagKind::Script && key == "</SCRIPT>")
                return;
            if (!key.empty() && !info && !key.starts_with("//"))
                Problem("text outside a question is ignored: " + Trim(line));
            more = Next(line, key);
            continue;
        }
        // A question.
        if (!Next(line, key)) {
            Problem("a name tag without a name");
            return;
        }
        m_question = Trim(line);
        if (Next(line, key) && !key.empty())
            Problem("the line after the name is never read; it must be empty, not \"" + Trim(line) + "\"");
        // The line after the name is dropped whether or not it was empty, so a tag standing there
        // opens no block.
        more = Next(line, key);
        bool ended = false;
        while (more && !ended) {
            info = TagOf(key);
            if (!info) {
                if (!key.empty())
                    Problem("a line outside every block is ignored: \"" + Trim(line) + "\"");
                more = Next(line, key);
                continue;
            }
            if (key != info->tag && info->kind != TagKind::EndQuestion)
                Problem("text beside the tag " + std::string(info->tag) + " is ignored");
            // Leaves without reading on, because the code after the loop still needs this line to
            // tell a closed question from one cut short by the next name.
            if (info->kind == TagKind::EndQuestion || info->kind == TagKind::Name)
                break;
            switch (info->kind) {
            case TagKind::Value:
                // The next line is used up as the value even when it is a tag. The block that tag
                // would have opened is therefore not followed, and its lines are judged as if they
                // stood alone.
                if (Next(line, key) && LooksLikeTag(key) && TagOf(key))
                    Problem(std::string(info->tag) + " takes the next line as its value, here the tag \"" + Trim(line) +
                            "\"");
                break;
            case TagKind::Text: {
                bool closed = false;
                // Needed to see both sides of a join: "Enter your" followed by "name" would read
                // "Enter yourname". A blank or a tag on either side of the break prevents the
                // report.
                std::string previous;
                while (Next(line, key)) {
                    const std::string upper = MakeUpper(line);
                    // The lines of a text are joined with nothing between them.
                    if (!previous.empty() && !line.empty() && previous.back() != ' ' && previous.back() != '>' &&
                        line.front() != '<' && line.front() != ' ' && !Contains(upper, "</TEXT>"))
                        Problem("the text's lines are joined without a blank: \"" + previous + "\" runs into \"" +
                                line + "\"; end the line with a blank or a tag");
                    previous = line;
                    // Stopping at the end of the question keeps one missing closing tag from
                    // swallowing the questions after it.
                    if (Contains(upper, "</QUESTION>") && !Contains(upper, "</TEXT>")) {
                        Problem("the text is not closed by </Text> before the end of the question");
                        break;
                    }
                    if (Contains(upper, "</TEXT>")) {
                        closed = true;
                        if (Contains(upper, "</QUESTION>"))
                            Problem("\"</Text>\" and \"</Question>\" on one line end the question there");
                        break;
                    }
                }
                // A line that is just the question's closing tag was already reported in the loop.
                // This catches a script that ends inside the text.
                if (!closed && key != "</QUESTION>")
                    Problem("the text is not closed by </Text>");
                // When the question's closing tag ended the block, it must stay the current line,
                // so the loop ends without reading past it. The condition list below does the
                // same.
                ended = key == "</QUESTION>";
                break;
            }
            case TagKind::ConditionList: {
                bool closed = false;
                while (Next(line, key)) {
                    // The closing tag must be the whole line here, whereas a text block accepts it
                    // anywhere in the line.
                    if (key == info->closing) {
                        closed = true;
                        break;
                    }
                    if (key == "</QUESTION>")
                        break;
                    if (Contains(key, "//"))
                        continue;
                    if (key.empty()) {
                        Problem(std::string("an empty line in ") + info->tag + " is an entry that never holds");
                        continue;
                    }
                    CheckCondition(line);
                }
                if (!closed)
                    Problem(std::string(info->tag) + " is not closed by " + info->closing);
                ended = key == "</QUESTION>";
                break;
            }
            case TagKind::PlainList: {
                bool emptyLine = false;
                // An empty line is the one thing that ends the list. Even the question's closing
                // tag is taken as an entry, so a forgotten empty line can run into the following
                // questions. Each line starting with a known tag is reported on the way.
                while (Next(line, key)) {
                    if (key.empty()) {
                        emptyLine = true;
                        break;
                    }
                    if (LooksLikeTag(key) && TagOf(key)) {
                        Problem(std::string(info->tag) + " ends only at an empty line; \"" + Trim(line) +
                                "\" is taken as an entry");
                    }
                }
                if (!emptyLine)
                    Problem(std::string(info->tag) + " runs to the end of the script");
                break;
            }
            // Reached by a script tag, a question's opening tag or a closing tag with no open
            // block. The name and end tags have already left the loop above.
            default:
                Problem("the tag " + std::string(info->tag) + " does not belong inside a question");
                break;
            }
            if (!ended)
                more = Next(line, key);
        }
        const bool closed = more && key == "</QUESTION>";
        if (!closed)
            Problem("the question is not closed by </Question>");
        // Problems found from here to the next name are placed by line number again.
        m_question.clear();
        // A name tag that cut the question short starts the next one.
        if (closed)
            more = Next(line, key);
    }
}

void CLinter::CheckCondition(const std::string& line)
{
    for (const std::string& problem : LintCondition(line))
        Problem(problem);
    const std::string target = TargetOf(line);
    if (target.empty())
        return;
    const size_t at = target.rfind('_');
    // A target without an underscore belongs to this script and is completed with its name: in
    // script INCOME, "GOTO 12" is looked up as "INCOME_12".
    if (at == std::string::npos) {
        if (!m_known.count(m_script + "_" + target))
            Problem("the target " + target + " is no question of this script");
        return;
    }
    const std::string script = target.substr(0, at);
    // A target in a script that is not in the known set is passed without a report, as there is
    // nothing to compare it with.
    if (script == m_script)
        Problem("a target in the same script is written without the script's name: " + target);
    else if (m_knownScripts.count(script) && !m_known.count(target))
        Problem("the target " + target + " is no question of its script");
}

} // namespace

// Takes the line after each name tag without following the blocks around it. A name that occurs
// twice gives one identity.
std::set<std::string> ScriptQuestionIdentities(std::string_view scriptName, std::string_view text)
{
    std::set<std::string> identities;
    CTextScript file;
    file.SetText(text);
    std::string line;
    while (file.ReadLine(line)) {
        const std::string key = ScriptLineKey(line);
        if (key == "</SCRIPT>")
            break;
        if (Contains(key, "<NAME>") && file.ReadLine(line))
            identities.insert(MakeUpper(scriptName) + "_" + ScriptLineKey(line));
    }
    return identities;
}

std::vector<std::string> LintScript(std::string_view scriptName, std::string_view text,
                                    const std::set<std::string>& knownQuestions)
{
    // knownQuestions has to include this script's own questions too, or its targets without a
    // script name would be reported as unknown.
    CLinter linter(scriptName, knownQuestions);
    linter.Run(text);
    return linter.problems;
}

std::vector<std::string> LintCondition(std::string_view text)
{
    std::vector<std::string> problems;
    std::string line = MakeUpper(Trim(text));
    if (!(line.starts_with("IF") || line.starts_with("GOTO") || line.starts_with("TRUE") || line.starts_with("FALSE") ||
          line.starts_with("//"))) {
        problems.push_back("a condition must start with IF, GOTO, TRUE or FALSE: " + line);
        return problems;
    }
    CScriptCondition condition(line, nullptr, nullptr, nullptr, FALSE);
    // The value is of no interest, since without engine and modules it says nothing about a
    // return. The call is made for the errors it records.
    condition.Evaluate();
    if (condition.GetErrorCode() != 0)
        problems.push_back("the condition does not read:" + OneLine(condition.GetErrorText()));
    if (!line.starts_with("IF"))
        return problems;

    // From here on the scan has to know just the symbols. The word forms are replaced where they
    // have a blank on both sides, and the problems below quote the line in this changed form.
    ReplaceAll(line, " AND ", " && ");
    ReplaceAll(line, " OR ", " || ");
    // The target after GOTO is not part of the expression. Without a GOTO the search gives npos,
    // and the minimum makes that the end of the line.
    const size_t end = std::min(line.find("GOTO"), line.size());
    // Operators per group depth, and what follows NOT and each keyword.
    std::map<int, std::set<std::string>> operators;
    int depth = 0;
    bool mixedReported = false;
    for (size_t i = 2; i < end;) {
        const char c = line[i];
        if (c == '(') {
            ++depth;
            ++i;
        } else if (c == ')') {
            // The group's operators are forgotten when it closes, so the next group at that depth
            // starts fresh. In "(A && B) || (C || D)" the two groups are judged apart and nothing
            // is reported.
            operators.erase(depth);
            --depth;
            ++i;
        } else if ((c == '&' || c == '|') && i + 1 < end && line[i + 1] == c) {
            auto& seen = operators[depth];
            seen.insert(std::string(2, c));
            // For "A && B || C" the set at depth 0 grows to two at the "||" and the line is
            // reported. The flag keeps it to one report however many groups mix them.
            if (seen.size() > 1 && !mixedReported) {
                problems.push_back("AND and OR in one group are read from left to right; use parentheses: " + line);
                mixedReported = true;
            }
            i += 2;
        } else if (std::string_view rest(line.data() + i, end - i); rest.starts_with("NOT")) {
            // This is a look ahead past blanks and parentheses. The scan itself moves on by three
            // characters, so that a "(" after NOT is still counted in the depth.
            size_t j = i + 3;
            while (j < end && (line[j] == ' ' || line[j] == '('))
                ++j;
            const std::string_view after(line.data() + j, end - j);
            if (after.starts_with("TRUE") || after.starts_with("FALSE"))
                problems.push_back("NOT does nothing before TRUE or FALSE: " + line);
            i += 3;
        } else if (const std::string_view keyword = CScriptCondition::KeywordAt(rest); !keyword.empty()) {
            size_t j = i + keyword.size();
            while (j < end && line[j] == ' ')
                ++j;
            if (j < end && line[j] == '(') {
                // The argument list is skipped whole, so its parentheses do not change the depth
                // and its text is not searched for operators or keywords.
                const size_t close = line.find(')', j);
                i = close == std::string::npos || close > end ? end : close + 1;
                continue;
            }
            // In "IF HAVESTATES && HAVEPAID(NY)" the text from "&&" up to the ")" would go to
            // HAVESTATES, so it is reported. A keyword followed by nothing but blanks before the
            // ")" or the end passes.
            const size_t close = std::min(line.find(')', j), end);
            if (!Trim(std::string_view(line).substr(j, close - j)).empty())
                problems.push_back("the keyword " + std::string(keyword) +
                                   " has no argument list and takes the rest of its group as its own; put it "
                                   "last in its group: " +
                                   line);
            // Stops on the ")" and not after it, so that the branch above closes the group and
            // lowers the depth.
            i = close;
        } else {
            ++i;
        }
    }
    return problems;
}
