#pragma once
// CScriptCondition: one condition line of a question (a CONDITIONS or NEXT QUESTION
// entry), evaluated once against the return: whether it holds, and the question it
// names after GOTO.
//
// A line is "// comment", "GOTO target", "TRUE", "FALSE" or "IF expression [GOTO
// target]". An expression is a run of operands (keywords, FORM.FIELD(INDEX),COPY
// field operands, review-question tests "AD_...)", TRUE, FALSE, groups in
// parentheses), each optionally preceded by NOT, joined by AND/&& and OR/||. The
// language keeps its quirks, since stored scripts rely on them: the operators have no
// precedence (A || B && C is (A || B) && C), NOT has no effect on TRUE and FALSE, and
// a keyword without an argument list takes the text up to the next ")" as its own.

#include "platform/system/Constants.h"

#include <cstddef>
#include <string>
#include <string_view>

class CInterviewEngine;
class CModuleManager;
class CTaxModule;
struct QuestionRecord;

class CScriptCondition
{
public:
    // engine, modules and question may be null (the script linter checks a line's
    // syntax that way): whatever needs them is then false.
    CScriptCondition(std::string_view line, CInterviewEngine* engine, CModuleManager* modules, QuestionRecord* question,
                     BOOL advisorScript);

    // 1 when the line holds, else 0; the GOTO target is read afterwards.
    int Evaluate();
    const std::string& GetGoto() const { return m_strGoto; }
    int GetErrorCode() const { return m_nError; }
    const std::string& GetErrorText() const { return m_strError; }

    // The value of the group whose "(" is at position; on return the position is just
    // after its ")".
    int EvaluateExpression(size_t& position, size_t end);
    int EvaluateKeyword(const std::string& operand);
    static BOOL StartsWithKeyword(std::string_view text);
    // The keyword name the text begins with; empty when none.
    static std::string_view KeywordAt(std::string_view text);
    int EvaluateFieldOperand(const std::string& form, const std::string& field, const std::string& index,
                             const std::string& copy);
    static int ApplyNot(int notFlag, int value) { return notFlag ? !value : value; }
    // Records an error: the code, its text, "near position n" when position is not
    // negative, and the line in parentheses.
    void AddError(int code, long position);

private:
    int Scan(size_t& position, size_t end, bool group);
    // The operand at position (a letter); false when the scan must stop.
    bool ScanOperand(size_t& position, size_t end, int& value, int& notFlag, bool& negatable);

    // The module a two-letter argument names ("US" is FEDERAL).
    CTaxModule* ModuleOf(std::string_view argument) const;
    CTaxModule* Federal() const;
    bool TargetHasState() const { return m_strGoto.find("??") != std::string::npos; }
    void SubstituteState(const char* code);
    // The keywords that put a state code into the target.
    BOOL SubstituteStateModule();
    BOOL SubstituteAttachedState(const std::string& from);
    BOOL SubstituteUSWRecState();

    std::string m_strGoto;
    std::string m_strCondition;
    int m_bAdvisorScript;
    int m_nError = 0;
    std::string m_strError;
    std::string m_strWork;
    CInterviewEngine* m_pEngine;
    CModuleManager* m_pModules;
    QuestionRecord* m_pQuestion;
    bool m_bOk = true;
};
