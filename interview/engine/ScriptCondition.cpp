/*
 * Decides whether one condition line of a script holds and extracts its GOTO target. Evaluate
 * prepares the text and settles the simple line kinds; an IF line goes to Scan, which walks it
 * once from left to right, calling ScanOperand for each operand and itself, through
 * EvaluateExpression, for each parenthesis. All of them advance one shared position in m_strWork
 * and stop at end, where the GOTO begins. An error clears m_bOk, which ends the loops at every
 * level.
 */
#include "interview/engine/ScriptCondition.h"

#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "interview/engine/InterviewEngine.h"
#include "interview/engine/QuestionRecord.h"
#include "platform/system/Text.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Each text starts with a line break and a tab, so that several errors collected in one string
// stay on separate lines.
const char* ErrorText(int code)
{
    switch (code) {
    case -1:
        return "\r\n\tInvalid Condition - condition is empty ";
    case -2:
        return "\r\n\tInvalid Condition - unknown start value ";
    case -3:
        return "\r\n\tInvalid Condition - missing goto in condition ";
    case -4:
        return "\r\n\tInvalid Condition - missing script ";
    case -5:
        return "\r\n\tInvalid Condition - missing or invalid goto script ";
    case -6:
        return "\r\n\tInvalid Condition - missing or invalid number of parens ";
    case -7:
        return "\r\n\tInvalid Condition - missing or invalid parameter ";
    case -8:
        return "\r\n\tInvalid Condition - missing or invalid form ";
    case -9:
        return "\r\n\tInvalid Condition - missing or invalid field ";
    case -10:
        return "\r\n\tInvalid Condition - missing or invalid copy ";
    case -11:
        return "\r\n\tInvalid Condition - missing or invalid index ";
    case -12:
        return "\r\n\tInvalid Condition - invalid character in condition ";
    case -13:
        return "\r\n\tInvalid Condition - invalid number in condition ";
    case -14:
        return "\r\n\tInvalid Condition - invalid logical operator (and/or) in condition ";
    case -15:
        return "\r\n\tInvalid Condition - invalid math operator (+,-,*,/...) in condition ";
    case -16:
        return "\r\n\tInvalid Condition - missing operand in condition ";
    default:
        return "";
    }
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // substr cuts the count to the text's length, so a text shorter than the prefix just compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

// The first of chars at or after from and before end; end when there is none.
size_t FindBefore(const std::string& text, std::string_view chars, size_t from, size_t end)
{
    // The search itself may run on into the GOTO target; clamping the result to end keeps a
    // character found there from counting as part of the condition.
    const size_t at = text.find_first_of(chars, from);
    return at == std::string::npos || at > end ? end : at;
}

// The leading decimal number of a text (0 when it has none), as the scripts' copy
// positions and occurrences are read.
int LeadingNumber(const std::string& text)
{
    return std::atoi(text.c_str());
}

} // namespace

// The line is uppercased once here, which is why the tests below compare with capitals only.
CScriptCondition::CScriptCondition(std::string_view line, CInterviewEngine* engine, CModuleManager* modules,
                                   QuestionRecord* question, BOOL advisorScript)
    : m_strCondition(MakeUpper(Trim(line))), m_bAdvisorScript(advisorScript ? 1 : 0), m_pEngine(engine),
      m_pModules(modules), m_pQuestion(question)
{}

int CScriptCondition::Evaluate()
{
    m_strWork = m_strCondition;
    // Only operators with a space on both sides are replaced; an AND written against a parenthesis
    // stays and is read as the start of an operand.
    ReplaceAll(m_strWork, " AND ", " && ");
    ReplaceAll(m_strWork, " OR ", " || ");
    size_t end = m_strWork.size();
    // For "IF USX.BOX,1 GOTO A_B" the target is "A_B" and end is 13, the index of the G. The
    // target is set before the condition is evaluated, so it says nothing about the result.
    const size_t gotoAt = m_strWork.find("GOTO");
    if (gotoAt != std::string::npos) {
        m_strGoto = Trim(std::string_view(m_strWork).substr(gotoAt + 4));
        end = gotoAt;
    }
    const std::string_view line = m_strCondition;
    if (StartsWith(line, "//"))
        return 0;
    if (StartsWith(line, "GOTO"))
        return 1;
    if (StartsWith(line, "TRUE")) {
        m_strGoto.clear();
        return 1;
    }
    if (StartsWith(line, "FALSE")) {
        m_strGoto.clear();
        return 0;
    }
    if (!StartsWith(line, "IF"))
        return 0;
    // Skips the "IF".
    size_t position = 2;
    m_bOk = true;
    return Scan(position, end, false) ? 1 : 0;
}

int CScriptCondition::EvaluateExpression(size_t& position, size_t end)
{
    ++position; // the "("
    return Scan(position, end, true);
}

// Evaluates up to end or, in a group, up to its ")". Operators have no precedence: "TRUE || FALSE
// && FALSE" is taken as (1 or 0) and 0, giving 0. Operands are evaluated before they are combined,
// so there is no short cut: a field or review question after "FALSE &&" is still looked up.
int CScriptCondition::Scan(size_t& position, size_t end, bool group)
{
    int result = 0;
    std::string op;
    int notFlag = 0;
    // Any operator text other than the two, including the empty one before the first operand,
    // makes value the new result. Clearing op and notFlag keeps them from acting on the next
    // operand.
    const auto combine = [&](int value) {
        if (op == "&&")
            result = result && value;
        else if (op == "||")
            result = result || value;
        else
            result = value;
        op.clear();
        notFlag = 0;
    };
    while (position < end && m_bOk) {
        const char c = m_strWork[position];
        if (c == ' ') {
            ++position;
        } else if (c == '&' || c == '|') {
            // Collected one character at a time; combine compares the whole when the next operand
            // is known.
            op += c;
            ++position;
        } else if (c == '(') {
            const int value = EvaluateExpression(position, end);
            combine(ApplyNot(notFlag, value));
        } else if (c == ')') {
            // The ")" is consumed here, so the outer level goes on behind it. Outside a group it
            // has no partner and is an error.
            if (group) {
                ++position;
                return result;
            }
            AddError(-12, -1);
            m_bOk = false;
        } else if (c >= 'A' && c <= 'Z') {
            int value = 0;
            bool negatable = true;
            if (!ScanOperand(position, end, value, notFlag, negatable)) {
                // An error stopped the scan: what was combined so far is the value
                // (a review test without its ")" was made and counts).
                if (value >= 0)
                    combine(ApplyNot(notFlag, value));
                break;
            }
            if (value >= 0)
                combine(negatable ? ApplyNot(notFlag, value) : value);
        } else {
            AddError(-12, -1);
            m_bOk = false;
        }
    }
    return result;
}

// value is -1 when the operand was NOT (it only sets the flag for the next one).
bool CScriptCondition::ScanOperand(size_t& position, size_t end, int& value, int& notFlag, bool& negatable)
{
    const std::string& work = m_strWork;
    const std::string_view text = std::string_view(work).substr(position, end - position);
    if (StartsWith(text, "TRUE")) {
        value = 1;
        // Makes Scan use the constant as it is, without applying a preceding NOT.
        negatable = false;
        position += 4;
        return true;
    }
    if (StartsWith(text, "FALSE")) {
        value = 0;
        negatable = false;
        position += 5;
        return true;
    }
    if (StartsWithKeyword(text)) {
        // The operand runs to the first ")" after it: a keyword without an argument
        // list takes the text up to the next ")" as its own.
        const size_t close = FindBefore(work, ")", position, end);
        const size_t stop = close < end ? close + 1 : end;
        value = EvaluateKeyword(work.substr(position, stop - position));
        position = stop;
        return true;
    }
    // The space or "(" is required so that a form name that merely begins with NOT is not taken
    // for the operator. Only three characters are skipped, which leaves a "(" for Scan to open as
    // a group.
    if (StartsWith(text, "NOT ") || StartsWith(text, "NOT(")) {
        notFlag = 1;
        value = -1;
        position += 3;
        return true;
    }
    if (StartsWith(text, "AD_")) {
        const size_t close = FindBefore(work, ")", position, end);
        const std::string identity = Trim(std::string_view(work).substr(position, close - position));
        // The test is made before the missing ")" is reported, so value is already valid when this
        // branch fails. Without an engine it is 0.
        value = m_pEngine && m_pEngine->CanLoadQuestion(identity) ? 1 : 0;
        if (close >= end) {
            AddError(-8, static_cast<long>(end));
            m_bOk = false;
            position = end;
            return false;
        }
        position = close + 1;
        return true;
    }
    // FORM.FIELD(INDEX),COPY or FORM.FIELD,COPY
    const size_t dot = FindBefore(work, ".", position, end);
    if (dot >= end) {
        AddError(-8, static_cast<long>(end));
        m_bOk = false;
        value = -1;
        return false;
    }
    const std::string form = Trim(std::string_view(work).substr(position, dot - position));
    const size_t fieldEnd = FindBefore(work, "(,", dot + 1, end);
    if (fieldEnd >= end) {
        AddError(-9, static_cast<long>(end));
        m_bOk = false;
        value = -1;
        return false;
    }
    const std::string field = Trim(std::string_view(work).substr(dot + 1, fieldEnd - dot - 1));
    std::string index;
    size_t next = fieldEnd;
    if (work[fieldEnd] == '(') {
        const size_t close = FindBefore(work, ")", fieldEnd + 1, end);
        if (close >= end) {
            AddError(-11, static_cast<long>(end));
            m_bOk = false;
            value = -1;
            return false;
        }
        index = Trim(std::string_view(work).substr(fieldEnd + 1, close - fieldEnd - 1));
        next = close + 1;
    }
    // One character is skipped: the "," after ")" or after the field.
    next = std::min(next + 1, end);
    // A ")" ends the copy but is not consumed, since it closes a group that Scan has open.
    const size_t copyEnd = FindBefore(work, "&|()", next, end);
    const std::string copy = Trim(std::string_view(work).substr(next, copyEnd - next));
    position = copyEnd;
    value = EvaluateFieldOperand(form, field, index, copy);
    return true;
}

// A module, form, copy or field that cannot be found gives 0 without an error, so the scan goes on
// and a preceding NOT is applied to that 0.
int CScriptCondition::EvaluateFieldOperand(const std::string& form, const std::string& field, const std::string& index,
                                           const std::string& copy)
{
    CTaxModule* module = ModuleOf(form);
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    if (!forms)
        return 0;
    const WORD formId = forms->FindForm(form.c_str());
    WORD copyNumber = 0;
    // CURRENTCOPY is the copy the engine is looping over in an advisor script, else the copy of
    // the question's own locator. NEWCOPY leaves copyNumber at 0.
    if (copy == "CURRENTCOPY") {
        if (m_bAdvisorScript)
            copyNumber = m_pEngine ? m_pEngine->m_copyLocator.copyNumber : 0;
        else
            copyNumber = m_pQuestion ? m_pQuestion->m_locator.copyNumber : 0;
    } else if (copy != "NEWCOPY") {
        // A number in the script is a position among the form's copies, not a copy number, so it
        // is translated before GetCopy is called.
        CFormCopy* atPosition = formId ? forms->GetCopyAt(formId, static_cast<WORD>(LeadingNumber(copy))) : nullptr;
        if (!atPosition)
            return 0;
        copyNumber = atPosition->GetCopyNumber();
    }
    CFormCopy* formCopy = formId ? forms->GetCopy(formId, copyNumber) : nullptr;
    if (!formCopy)
        return 0;
    const WORD fieldId = forms->FindField(formId, field.c_str(), static_cast<WORD>(LeadingNumber(index)));
    CFormField* formField = fieldId ? formCopy->GetField(fieldId) : nullptr;
    if (!formField)
        return 0;
    formField->Changed();
    return formField->GetCheck() != 0 ? 1 : 0;
}

// Texts add up in m_strError while m_nError keeps the last code. A position of -1 means none is
// given; others count from 0 and are printed from 1.
void CScriptCondition::AddError(int code, long position)
{
    m_nError = code;
    m_strError += ErrorText(code);
    if (position >= 0) {
        // Large enough: 15 characters of text, at most 19 digits, a space and the NUL make 36.
        char near[48];
        std::snprintf(near, sizeof near, " near position %ld ", position + 1);
        m_strError += near;
    }
    m_strError += "(" + m_strCondition + ")";
}

CTaxModule* CScriptCondition::ModuleOf(std::string_view argument) const
{
    return FindModuleByCode(m_pModules, argument);
}

CTaxModule* CScriptCondition::Federal() const
{
    return m_pModules ? m_pModules->GetModule(1) : nullptr;
}
