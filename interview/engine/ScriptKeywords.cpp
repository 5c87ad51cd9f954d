// The built-in keywords of script conditions: which modules are loaded and attached,
// e-filing questions, card and e-mail checks, and copies of forms.

#include "core/Helpers.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "interview/InterviewHost.h"
#include "interview/StateCodes.h"
#include "interview/engine/InterviewEngine.h"
#include "interview/engine/QuestionRecord.h"
#include "interview/engine/ScriptCondition.h"
#include "platform/system/Text.h"

#include <algorithm>

namespace {

// EvaluateKeyword finds a row of kKeywords and switches on its value, so a new keyword needs an
// enumerator, a row there and a case in the switch. The order here has no effect, while the order
// of the rows decides which name wins.
enum class Keyword
{
    NotHaveTPSSN,
    SelectedAndHaveModule,
    SelectedAndNotHaveModule,
    HaveModule,
    HaveFiled,
    HavePaid,
    WasHSBC,
    HaveUserModifiedForm,
    HaveGenericStateModuleGTE,
    HaveMultiEFStates,
    HaveEFStateAttached,
    CouldHaveEFState,
    HaveEFState,
    HaveStates,
    HaveUSWRecState,
    HaveValidCard,
    HaveInvalidCard,
    HaveValidEmail,
    HaveInvalidEmail,
    HasEFPaid,
    HasEFFilingFee,
    ModuleHasFilingFee,
    IsQualifiedHSBCStateResubmit,
    CheckHSBCStateQualifies,
    IsLYSSN,
    IsLYFiledSSN,
    HaveChildren,
    HaveCopy,
    HaveNextCopy,
};

// In the order they are tested: a name that contains another stands before it.
constexpr struct
{
    const char* name;
    Keyword keyword;
} kKeywords[] = {
    {"NOTHAVETPSSN", Keyword::NotHaveTPSSN},
    {"SELECTEDANDHAVEMODULE", Keyword::SelectedAndHaveModule},
    {"SELECTEDANDNOTHAVEMODULE", Keyword::SelectedAndNotHaveModule},
    {"HAVEMODULE", Keyword::HaveModule},
    {"HAVEFILED", Keyword::HaveFiled},
    {"HAVEPAID", Keyword::HavePaid},
    {"WASHSBC", Keyword::WasHSBC},
    {"HAVEUSERMODIFIEDFORM", Keyword::HaveUserModifiedForm},
    {"HAVEGENERICSTATEMODULE_GTE", Keyword::HaveGenericStateModuleGTE},
    {"HAVEMULTIEFSTATES", Keyword::HaveMultiEFStates},
    {"HAVEEFSTATEATTACHED", Keyword::HaveEFStateAttached},
    {"COULDHAVEEFSTATE", Keyword::CouldHaveEFState},
    {"HAVEEFSTATE", Keyword::HaveEFState},
    {"HAVESTATES", Keyword::HaveStates},
    {"HAVEUSWRECSTATE", Keyword::HaveUSWRecState},
    {"HAVEVALIDCARD", Keyword::HaveValidCard},
    {"HAVEINVALIDCARD", Keyword::HaveInvalidCard},
    {"HAVEVALIDEMAIL", Keyword::HaveValidEmail},
    {"HAVEINVALIDEMAIL", Keyword::HaveInvalidEmail},
    {"HASEFPAID", Keyword::HasEFPaid},
    {"HASEFFILINGFEE", Keyword::HasEFFilingFee},
    {"MODULEHASFILINGFEE", Keyword::ModuleHasFilingFee},
    {"ISQUALIFIEDHSBCSTATERESUBMIT", Keyword::IsQualifiedHSBCStateResubmit},
    {"CHECKHSBCSTATEQUALIFIES", Keyword::CheckHSBCStateQualifies},
    {"ISLYSSN", Keyword::IsLYSSN},
    {"ISLYFILEDSSN", Keyword::IsLYFiledSSN},
    {"HAVECHILDREN", Keyword::HaveChildren},
    {"HAVECOPY", Keyword::HaveCopy},
    {"HAVENEXTCOPY", Keyword::HaveNextCopy},
};

// The module name of a two-letter argument: "FEDERAL" for US.
std::string ModuleName(std::string_view argument)
{
    // Blanks are trimmed first and whatever follows the second letter is dropped, so " usx" gives
    // "FEDERAL" and "nyc" gives "NY". An empty argument gives an empty name.
    std::string code = MakeUpper(Trim(argument).substr(0, 2));
    return code == "US" ? "FEDERAL" : code;
}

// Null counts as not loaded, so callers can hand over the result of a module lookup without
// testing it first.
bool IsLoadedAndAttached(CTaxModule* module)
{
    return module && module->GetFormManager() && module->IsAttached();
}

} // namespace

// The match is case-sensitive and at the start of the text, so the caller passes upper case. The
// returned view points at the table's literal and not into the text, so it stays valid after the
// text is gone.
std::string_view CScriptCondition::KeywordAt(std::string_view text)
{
    for (const auto& entry : kKeywords)
        if (text.starts_with(entry.name))
            return entry.name;
    return {};
}

BOOL CScriptCondition::StartsWithKeyword(std::string_view text)
{
    return KeywordAt(text).empty() ? FALSE : TRUE;
}

// The name is searched for anywhere in the operand, and the first row contained in it wins,
// whatever its place in the text. That is why "SELECTEDANDHAVEMODULE(NY)", which also contains
// HAVEMODULE, must meet its own row first. An operand with no known name is 0. Some cases do more
// than answer: they rewrite the GOTO target or set a field of the federal module.
int CScriptCondition::EvaluateKeyword(const std::string& operand)
{
    const auto* found = std::find_if(std::begin(kKeywords), std::end(kKeywords),
                                     [&](const auto& entry) { return operand.find(entry.name) != std::string::npos; });
    if (found == std::end(kKeywords))
        return 0;
    const std::string argument = GetCallArgument(operand, 1);
    CTaxModule* federal = Federal();
    CInterviewHost& host = InterviewHost();
    switch (found->keyword) {
    case Keyword::NotHaveTPSSN:
        // Without a federal module the answer is 0: a number that cannot be looked up does not
        // count as missing.
        return federal && federal->GetFieldText("TaxpayerSSN").empty();
    case Keyword::SelectedAndHaveModule:
        return SubstituteStateModule();
    // These are 0 whatever the return holds, but their rows are still needed. Without its own row
    // SELECTEDANDNOTHAVEMODULE would be found as HAVEMODULE, which it contains, and would answer
    // for the attached module.
    case Keyword::SelectedAndNotHaveModule:
    case Keyword::WasHSBC:
    case Keyword::IsLYSSN:
    case Keyword::IsLYFiledSSN:
        return 0;
    case Keyword::HaveModule:
        return IsLoadedAndAttached(ModuleOf(argument));
    case Keyword::HaveFiled:
        return host.HasFiledModule(m_pModules, ModuleName(argument)) != 0;
    case Keyword::HavePaid: {
        // Three letters are compared because ModuleName keeps two: "IDX" would reach the host as
        // "ID" and get that module's answer. The listed prefixes return 0 before the host is
        // asked.
        const std::string prefix = MakeUpper(argument.substr(0, 3));
        for (const char* never : {"DAS", "IDX", "LAX", "ORX", "PAX", "WVX", "MNP"})
            if (prefix == never)
                return 0;
        return host.HasPaidModule(m_pModules, ModuleName(argument)) != 0;
    }
    case Keyword::HaveUserModifiedForm: {
        CTaxModule* module = ModuleOf(argument);
        return module && module->GetFormManager() && module->HasUserModifiedForm(argument.c_str());
    }
    case Keyword::HaveGenericStateModuleGTE:
        // The first two letters are a lower bound for the state code, not an exact match. An empty
        // argument sets no bound.
        return SubstituteAttachedState(MakeUpper(argument.substr(0, 2)));
    case Keyword::HaveMultiEFStates:
        return host.HasMultipleEFileStates(m_pModules) != 0;
    case Keyword::HaveEFStateAttached: {
        int attached = 0;
        // Attached modules are numbered from 1 and the first null ends the list. The loop also
        // stops at the first e-file state, since one is enough.
        for (int n = 1; m_pModules && !attached && m_pModules->GetAttachedModule(n); ++n)
            attached = IsEFileStateCode(m_pModules->GetAttachedModule(n)->GetName()) ? 1 : 0;
        // Evaluating the condition has a side effect here: the result is stored for the federal
        // module whether it is 0 or 1, so a value left by an earlier evaluation does not survive.
        SetFlagField(federal, "HaveEFStatesAttached", attached);
        return attached;
    }
    case Keyword::CouldHaveEFState:
        return federal && federal->GetFieldInt("LivesInPBEFState") != 0;
    case Keyword::HaveEFState:
        // Both must hold: the federal flag field is not 0, and the module named by the argument is
        // loaded and attached.
        return federal && federal->GetFieldInt("LivesInEFState") != 0 && IsLoadedAndAttached(ModuleOf(argument));
    case Keyword::HaveStates:
        // A single attached module is not enough: a count of 1 gives false, 2 gives true.
        return m_pModules && m_pModules->GetAttachedCount() > 1;
    case Keyword::HaveUSWRecState:
        return SubstituteUSWRecState();
    case Keyword::HaveValidCard:
    case Keyword::HaveInvalidCard: {
        // A missing federal module makes the card not valid, so HAVEVALIDCARD is then false and
        // HAVEINVALIDCARD true. The two are exact opposites, and the e-mail pair below works the
        // same way.
        const bool valid =
            federal && host.IsValidCardNumber(federal->GetFieldText("CC_Type"), federal->GetFieldText("CC_Number"));
        return found->keyword == Keyword::HaveValidCard ? valid : !valid;
    }
    case Keyword::HaveValidEmail:
    case Keyword::HaveInvalidEmail: {
        const bool valid = federal && host.IsValidEmailAddress(federal->GetFieldText("ClientEmail"));
        return found->keyword == Keyword::HaveValidEmail ? valid : !valid;
    }
    case Keyword::HasEFPaid:
        return host.HasPaidEFile(m_pModules) != 0;
    case Keyword::HasEFFilingFee:
        return host.HasEFileFee(m_pModules) != 0;
    case Keyword::ModuleHasFilingFee: {
        // This text is what FeeAmount judges when there is no question, its form id is 0, there is
        // no module manager, or no module has the question's index. Otherwise the host's fee for
        // the federal or state module replaces it.
        std::string fee = "$12.95";
        if (m_pQuestion && m_pQuestion->m_locator.formId != 0 && m_pModules) {
            if (CTaxModule* module = m_pModules->GetModule(m_pQuestion->m_locator.moduleIndex))
                fee = module->IsFederal() ? host.GetFederalEFileFee(m_pModules, FALSE)
                                          : host.GetStateEFileFee(m_pModules, FALSE);
        }
        return FeeAmount(fee) > 0;
    }
    case Keyword::IsQualifiedHSBCStateResubmit: {
        const std::string product = MakeUpper(host.GetEFileProductCode(m_pModules));
        // The host is asked just for a product code of exactly two characters. The tests before it
        // short-circuit, so the federal module is not read when it is null.
        return product.find("FED") == std::string::npos && product.size() == 2 && federal &&
               host.IsHSBCStateSubmitted(m_pModules, federal->GetFieldText("TPSSN"), product);
    }
    case Keyword::CheckHSBCStateQualifies:
        // Whether the bank product's state offer qualifies is worked out by the e-file
        // pages themselves; here the question is only switched off.
        SetFlagField(federal, "AskStateRpt", 0);
        return 0;
    case Keyword::HaveChildren:
        // The engine gets the whole operand and not the argument, because it reads the reference
        // out of the text itself. The two copy keywords below do the same and differ in the flag
        // they pass.
        return m_pEngine && m_pEngine->TestFieldRef(operand);
    case Keyword::HaveCopy:
        return m_pEngine && m_pEngine->TestCopyRef(operand, false);
    case Keyword::HaveNextCopy:
        return m_pEngine && m_pEngine->TestCopyRef(operand, true);
    }
    return 0;
}

void CScriptCondition::SubstituteState(const char* code)
{
    const size_t at = m_strGoto.find("??");
    if (at != std::string::npos)
        m_strGoto.replace(at, 2, code);
}

BOOL CScriptCondition::SubstituteStateModule()
{
    CTaxModule* federal = Federal();
    if (!federal || !TargetHasState())
        return FALSE;
    const std::string selected = federal->GetFieldText("OLState");
    for (const char* code : kInterviewStates) {
        if (selected == code && IsLoadedAndAttached(m_pModules->FindModule(code))) {
            SubstituteState(code);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CScriptCondition::SubstituteAttachedState(const std::string& from)
{
    if (!m_pModules || !TargetHasState())
        return FALSE;
    for (const char* code : kInterviewStates) {
        // The comparison is by character order, so with "CA" as the bound an attached AZ is passed
        // over and an attached NY is accepted. Among several matches the first in kInterviewStates
        // wins.
        if (from <= std::string_view(code) && IsLoadedAndAttached(m_pModules->FindModule(code))) {
            SubstituteState(code);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CScriptCondition::SubstituteUSWRecState()
{
    CTaxModule* federal = Federal();
    CFormManager* forms = federal ? federal->GetFormManager() : nullptr;
    // An id of 0 means the form was not found, as it does for the fields below. The first copy of
    // the form is the one read.
    const WORD form = forms ? forms->FindForm("USWRec") : 0;
    CFormCopy* copy = form ? forms->GetCopyAt(form, 1) : nullptr;
    if (!copy || !TargetHasState())
        return FALSE;
    for (const char* code : kInterviewStates) {
        // The fields of this form are looked up by state code. A code without a field is skipped,
        // and the first checked one in table order is taken. Unlike the two methods above, this
        // does not ask whether the state's module is attached.
        const WORD fieldId = forms->FindField(form, code, 0);
        CFormField* field = fieldId ? copy->GetField(fieldId) : nullptr;
        if (!field)
            continue;
        field->Changed();
        if (field->GetCheck()) {
            SubstituteState(code);
            return TRUE;
        }
    }
    return FALSE;
}
