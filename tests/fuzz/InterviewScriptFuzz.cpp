// Any bytes as an interview script, both forms, and as a saved question history: the
// compiled reader walks every record the bytes hold, the text reader and the archive
// builder's compiler read them as a text script, every condition line read is
// evaluated and linted, and the history reader takes them as a saved entry. None may
// crash, hang or read outside the bytes; every record the compiler writes must read
// back.

#include "core/Bytes.h"
#include "interview/engine/CompiledScript.h"
#include "interview/engine/QuestionHistory.h"
#include "interview/engine/ScriptCondition.h"
#include "interview/engine/ScriptLinter.h"
#include "interview/engine/TextScript.h"

#include <cstdlib>
#include <string>

namespace {

void Conditions(const QuestionRecord& record)
{
    for (const auto* list : {&record.m_conditions, &record.m_nextQuestions}) {
        for (const std::string& line : *list) {
            CScriptCondition condition(line, nullptr, nullptr, nullptr, FALSE);
            condition.Evaluate();
            LintCondition(line);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The compiled form: every record from the first, as far as they fit.
    for (size_t offset = 0; offset + 2 <= size;) {
        const uint16_t recordSize = LoadLE16(data + offset);
        std::unique_ptr<QuestionRecord> record = ParseCompiledQuestion(data, size, offset);
        if (!record)
            break;
        Conditions(*record);
        // A record that reads is found by its name at or before its place.
        if (!record->m_strName.empty() && FindCompiledQuestion(data, size, record->m_strName) > offset)
            std::abort();
        offset += recordSize;
    }

    // The text form, and what the builder compiles of it.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string entry;
    std::string error;
    if (CompileTextScript(text, entry, error)) {
        for (size_t offset = 0; offset < entry.size();) {
            std::unique_ptr<QuestionRecord> record = ParseCompiledQuestion(entry.data(), entry.size(), offset);
            if (!record)
                std::abort(); // the compiler writes only records the reader takes
            // The text search may find another place for the name (a name line inside a
            // question's content is one to it), so only its reading is exercised.
            CTextScript script;
            script.SetText(text);
            if (FindScriptQuestion(script, record->m_strName))
                Conditions(*ParseScriptQuestion(script));
            offset += LoadLE16(reinterpret_cast<const uint8_t*>(entry.data()) + offset);
        }
    }
    const std::set<std::string> known = ScriptQuestionIdentities("IV_USFUZZ", text);
    LintScript("IV_USFUZZ", text, known);

    // A saved question history.
    CQuestionHistory history;
    DecodeQuestionHistory(data, size, history);
    const std::string saved = EncodeQuestionHistory(history, kDefaultMaxHistory);
    CQuestionHistory again;
    DecodeQuestionHistory(saved.data(), saved.size(), again);
    return 0;
}
