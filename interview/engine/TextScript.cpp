/*
 * Turns the text form of an interview script into question records. The script is loaded whole
 * into memory and then consumed through one read position, which the search, the question parser
 * and the block readers share and advance line by line. The usual order is Open or SetText, then
 * FindScriptQuestion to stop just past a question's name, then ParseScriptQuestion to collect the
 * content from there. A question that lies before the current position can be reached only by
 * loading the text again.
 */
#include "interview/engine/TextScript.h"

#include "platform/system/File.h"
#include "platform/system/Text.h"

namespace {

// Far above any script the program reads or writes; a file larger than this is not
// a script.
constexpr size_t kMaxScriptSize = size_t(16) << 20;

// Case-sensitive, so callers pass text that is already upper-cased.
bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

enum class Tag
{
    None,
    NextQuestion,
    NextAudit,
    AdvisorScript,
    Text,
    HelpId,
    TaxTip,
    LHImages,
    TaxGuideHelpIds,
    SetFields,
    HPImages,
    Windows,
    RHControls,
    Conditions,
    Input,
    Form,
};

// In the order they are tested: the first tag a line contains wins.
constexpr struct
{
    const char* text;
    Tag tag;
} kTags[] = {
    {"<NEXT QUESTION>", Tag::NextQuestion},
    {"<NEXT AUDIT>", Tag::NextAudit},
    {"<ADVISOR SCRIPT>", Tag::AdvisorScript},
    {"<TEXT>", Tag::Text},
    {"<HELPID>", Tag::HelpId},
    {"<TAXTIP>", Tag::TaxTip},
    {"<LHIMAGES>", Tag::LHImages},
    {"<QTLHELPID>", Tag::TaxGuideHelpIds},
    {"<SETFIELD>", Tag::SetFields},
    {"<HPIMAGES>", Tag::HPImages},
    {"<WINDOWS>", Tag::Windows},
    {"<RHCONTROLS>", Tag::RHControls},
    {"<CONDITIONS>", Tag::Conditions},
    {"<INPUT>", Tag::Input},
    {"<FORM>", Tag::Form},
};

// Expects a key from ScriptLineKey. The tag may stand anywhere in the line, and table order
// decides between two: a line with both "<FORM>" and "<TEXT>" is Text. A stray "</TEXT>" gives
// None, because the slash keeps it from containing "<TEXT>".
Tag FindTag(std::string_view key)
{
    for (const auto& entry : kTags)
        if (Contains(key, entry.text))
            return entry.tag;
    return Tag::None;
}

// Null for the tags that ParseScriptQuestion handles in cases of their own. Its default branch
// dereferences the result, so a new tag needs either an entry here or a case there.
std::string* ValueOf(QuestionRecord& record, Tag tag)
{
    switch (tag) {
    case Tag::NextAudit:
        return &record.m_strNextAudit;
    case Tag::AdvisorScript:
        return &record.m_strAdvisorScript;
    case Tag::HelpId:
        return &record.m_strHelpId;
    case Tag::TaxTip:
        return &record.m_strTaxTip;
    case Tag::LHImages:
        return &record.m_strLHImages;
    case Tag::HPImages:
        return &record.m_strHPImages;
    case Tag::Windows:
        return &record.m_strWindows;
    case Tag::RHControls:
        return &record.m_strRHControls;
    case Tag::Input:
        return &record.m_strInput;
    case Tag::Form:
        return &record.m_strForm;
    default:
        return nullptr;
    }
}

// The TEXT block: raw lines up to one that holds "</TEXT>" or "</QUESTION>". True
// when that line ended the question too.
bool ReadTextBlock(CTextScript& script, std::string& text, bool keepLineBreakMarks)
{
    std::string line;
    while (script.ReadLine(line)) {
        // The upper-cased copy serves the tests alone; the text itself keeps its case and its
        // blanks.
        const std::string upper = MakeUpper(line);
        const bool endsQuestion = Contains(upper, "</QUESTION>");
        if (endsQuestion || Contains(upper, "</TEXT>"))
            return endsQuestion;
        if (keepLineBreakMarks) {
            text += line;
            continue;
        }
        // Script lines are joined with nothing between them, so breaks come from the backslash-n
        // pairs alone: the lines "A\nB" and "C" give "A", CR LF, "BC". A backslash that ends a
        // line stays as it is.
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
                text += "\r\n";
                ++i;
            } else {
                text += line[i];
            }
        }
    }
    return false;
}

// A NEXT QUESTION or CONDITIONS list: up to its closing line or "</QUESTION>"; lines
// with "//" are comments, an empty line is an (always false) entry.
bool ReadConditionList(CTextScript& script, std::vector<std::string>& list, std::string_view closing)
{
    std::string line;
    while (script.ReadLine(line)) {
        std::string key = ScriptLineKey(line);
        // Both closing lines are compared whole here, not by substring as in a TEXT block.
        if (key == "</QUESTION>")
            return true;
        if (key == closing)
            return false;
        // A line with "//" anywhere in it is dropped entirely, including what stands before the
        // marks.
        if (!Contains(key, "//"))
            list.push_back(std::move(key));
    }
    return false;
}

// A SETFIELD or QTLHELPID list: up to the first empty line; there is no closing tag.
void ReadPlainList(CTextScript& script, std::vector<std::string>& list)
{
    std::string line;
    while (script.ReadLine(line)) {
        std::string key = ScriptLineKey(line);
        // The empty line is consumed. A tag met before it is stored as an entry like any other
        // line.
        if (key.empty())
            return;
        list.push_back(std::move(key));
    }
}

} // namespace

bool CTextScript::Open(const std::string& path)
{
    // Closing first means that a failed load leaves an empty, closed script and not the previous
    // one.
    Close();
    std::string bytes;
    if (!ReadWholeFile(path, bytes, nullptr, kMaxScriptSize))
        return false;
    SetText(bytes);
    return true;
}

void CTextScript::SetText(std::string_view text)
{
    m_text.assign(text);
    m_pos = 0;
    m_open = true;
}

void CTextScript::Close()
{
    m_text.clear();
    m_pos = 0;
    m_open = false;
}

bool CTextScript::ReadLine(std::string& line)
{
    line.clear();
    // A line end at the very end of the text adds no empty line: "A" LF gives one line, while "A"
    // LF LF "B" gives "A", an empty line and "B".
    if (!m_open || m_pos >= m_text.size())
        return false;
    size_t end = m_text.find('\n', m_pos);
    const size_t next = end == std::string::npos ? m_text.size() : end + 1;
    if (end == std::string::npos)
        end = m_text.size();
    line.assign(m_text, m_pos, end - m_pos);
    // One CR is removed, and just when an LF followed it; a CR at the end of an unterminated last
    // line stays.
    if (end < m_text.size() && !line.empty() && line.back() == '\r')
        line.pop_back();
    m_pos = next;
    return true;
}

std::string ScriptLineKey(std::string_view line)
{
    return MakeUpper(Trim(line));
}

bool FindScriptQuestion(CTextScript& script, std::string_view name)
{
    // Upper-cased but not trimmed, so the name must come without surrounding blanks.
    const std::string wanted = MakeUpper(name);
    std::string line;
    while (script.ReadLine(line)) {
        const std::string key = ScriptLineKey(line);
        if (key == "</SCRIPT>")
            return false;
        if (!Contains(key, "<NAME>"))
            continue;
        if (!script.ReadLine(line))
            return false;
        if (ScriptLineKey(line) == wanted) {
            script.ReadLine(line); // the line after the name is not examined
            return true;
        }
    }
    return false;
}

std::unique_ptr<QuestionRecord> ParseScriptQuestion(CTextScript& script, bool keepLineBreakMarks)
{
    auto record = std::make_unique<QuestionRecord>();
    std::string line;
    std::string key;
    bool more = script.ReadLine(line);
    key = ScriptLineKey(line);
    while (more && !Contains(key, "</QUESTION>")) {
        bool ended = false;
        const Tag tag = FindTag(key);
        // The tag line is a mere marker: values come from the lines after it. A repeated block or
        // list appends to what was read before, while a repeated single value replaces it.
        switch (tag) {
        case Tag::None:
            break;
        case Tag::Text:
            ended = ReadTextBlock(script, record->m_strText, keepLineBreakMarks);
            break;
        case Tag::NextQuestion:
            ended = ReadConditionList(script, record->m_nextQuestions, "</NEXT QUESTION>");
            break;
        case Tag::Conditions:
            ended = ReadConditionList(script, record->m_conditions, "</CONDITIONS>");
            break;
        case Tag::TaxGuideHelpIds:
            ReadPlainList(script, record->m_taxGuideHelpIds);
            break;
        case Tag::SetFields:
            ReadPlainList(script, record->m_setFields);
            break;
        default: {
            std::string* value = ValueOf(*record, tag);
            std::string valueLine;
            // The next line is the value whatever it holds; at the end of the script the value
            // becomes empty.
            script.ReadLine(valueLine);
            *value = Trim(valueLine);
            if (tag == Tag::TaxTip)
                *value = MakeUpper(*value);
            break;
        }
        }
        // The block has already consumed "</QUESTION>", so reading on would pull the next question
        // into this record.
        if (ended)
            break;
        more = script.ReadLine(line);
        key = ScriptLineKey(line);
    }
    return record;
}
