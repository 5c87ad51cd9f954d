/*
 * Turns an identity such as IV_USABC_Q1 into a question record and places it on
 * theQuestionHistory, which owns the placed records while m_pCurrent merely points at one.
 * GoToQuestion splits the identity, LoadByName picks module and script, LoadQuestion reads from a
 * text file or an archive entry and follows the review chain, and PlaceQuestion links the record
 * to its parent. Continue takes the next target from the current question and, when that leads
 * nowhere, walks back down the history. Copy conditions are tested against m_copyLocator, so it
 * has to be set before a condition is evaluated.
 */
#include "interview/engine/InterviewEngine.h"

#include "core/Helpers.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "interview/InterviewHost.h"
#include "interview/ReviewScripts.h"
#include "interview/engine/CompiledScript.h"
#include "interview/engine/QuestionHistory.h"
#include "interview/engine/ScriptCondition.h"
#include "interview/engine/TextScript.h"
#include "platform/system/FolderListing.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Text.h"
#include "platform/window/Wnd.h"
#include "ui/Messages.h"

#include <map>
#include <new>
#include <set>

namespace {

// Review-question tests load questions while a question loads; deeper than this a
// script is testing itself.
constexpr int kMaxLoadDepth = 8;
// The loads one outside load may make through review-question tests. A review chain that
// tests a few questions at each of its alerts stays far below it; a script whose tests
// fan out at every level reaches it within a fraction of a second.
constexpr int kMaxNestedLoads = 500;

// Case counts here, and an empty part is found in every text.
bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// Just the name is upper-cased, so the marker has to be given in upper case.
bool IsGlue(const std::string& name, std::string_view marker)
{
    return Contains(MakeUpper(name), marker);
}

// Splits a target at its last "_" into script and question.
void SplitAtLast(const std::string& target, std::string& script, std::string& question)
{
    // "AD_USABC_Q1" gives "AD_USABC" and "Q1". A target without "_" gives an empty script, which
    // IsUsableScriptName then refuses.
    const size_t at = target.rfind('_');
    script = at == std::string::npos ? std::string() : target.substr(0, at);
    question = at == std::string::npos ? target : target.substr(at + 1);
}

// Counts one load for as long as the object lives. The destructor takes the count back on every
// way out of GoToQuestion, so an early return cannot leave the engine thinking it is still
// loading.
class CLoadDepth
{
public:
    explicit CLoadDepth(int& depth) : m_depth(++depth) {}
    ~CLoadDepth() { --m_depth; }
    // The count includes the load that asks: the eighth nested level still loads, the ninth does
    // not.
    bool TooDeep() const { return m_depth > kMaxLoadDepth; }

private:
    int& m_depth;
};

// The folders text scripts are looked for in, as listed. A folder is looked at again (its
// modification time, and its names when that changed) once per call from outside the
// engines (a Continue, a page asked for), however many questions the call loads or tests,
// most of which exist only in a module's archive; asked outside any call, at every look.
// A script added to the folder is found by the next call.
struct ScriptFolder
{
    CFolderListing listing;
    // Calls are numbered from 1, because CEngineCall counts up before the first look, so 0 marks a
    // folder not yet looked at within a call.
    unsigned lookedAt = 0; // the call it was last looked at in
};
unsigned g_engineCall = 0;  // the call from outside in progress
int g_engineCallDepth = 0;

// Marks a call from outside. Continue calls GoToQuestion, which opens a second guard inside the
// first; just the outermost one takes a new number, so the whole Continue shares one look at each
// folder.
class CEngineCall
{
public:
    CEngineCall()
    {
        if (g_engineCallDepth++ == 0)
            ++g_engineCall;
    }
    ~CEngineCall() { --g_engineCallDepth; }
    CEngineCall(const CEngineCall&) = delete;
    CEngineCall& operator=(const CEngineCall&) = delete;
};

// The listings live as long as the program, one per folder. A folder met for the first time is
// entered and then refreshed by the same test as the others.
std::string FindInScriptFolder(const std::string& folder, const std::string& fileName)
{
    static std::map<std::string, ScriptFolder> folders;
    auto it = folders.find(folder);
    if (it == folders.end())
        it = folders.emplace(folder, ScriptFolder{CFolderListing(folder), 0}).first;
    ScriptFolder& known = it->second;
    if (g_engineCallDepth == 0 || known.lookedAt != g_engineCall) {
        known.listing.Refresh();
        known.lookedAt = g_engineCall;
    }
    return known.listing.Find(fileName);
}

} // namespace

// Where one load reads its questions: the text scripts of the program folder or the
// compiled entries of one module's archive. A review chain stays with the kind it
// started in.
class CInterviewEngine::Source
{
public:
    virtual ~Source() = default;
    virtual bool Open(const std::string& script) = 0;
    // Finds and reads the question (text: forward from the current position;
    // compiled: from the first record).
    virtual std::unique_ptr<QuestionRecord> Read(const std::string& question) = 0;
    // The script name records read here carry.
    virtual std::string RecordScript(const std::string& script) const = 0;
};

// The file of a text script: the generated review scripts are the user's and live in the
// data folder (never an old one from the program folder); every other script is one of
// the program's.
static std::string FindTextScriptFile(const std::string& fileName)
{
    return FindInScriptFolder(IsReviewScriptFileName(fileName) ? Places::Data() : Places::Program(), fileName);
}

// Reads from an open script file whose position moves on with each question. Opening a script
// again is what takes the search back to its start.
class CInterviewEngine::TextSource : public CInterviewEngine::Source
{
public:
    bool Open(const std::string& script) override
    {
        const std::string path = FindTextScriptFile(script + ".ivs");
        return !path.empty() && m_file.Open(path);
    }
    std::unique_ptr<QuestionRecord> Read(const std::string& question) override
    {
        if (!FindScriptQuestion(m_file, question))
            return nullptr;
        return ParseScriptQuestion(m_file);
    }
    std::string RecordScript(const std::string& script) const override { return MakeUpper(script); }

private:
    CTextScript m_file;
};

// Holds the whole archive entry in memory and searches it from the first record each time, so
// unlike a text script it also finds questions that stand before the last one read.
class CInterviewEngine::ModuleSource : public CInterviewEngine::Source
{
public:
    explicit ModuleSource(CTaxModule* module) : m_module(module) {}
    bool Open(const std::string& script) override
    {
        // Cleared first so that a failed open cannot leave the previous script's questions
        // readable under the new name. An empty entry counts as a failure.
        m_entry.clear();
        return m_module && m_module->GetArchive().ReadEntry(script, m_entry) && !m_entry.empty();
    }
    std::unique_ptr<QuestionRecord> Read(const std::string& question) override
    {
        const size_t offset = FindCompiledQuestion(m_entry.data(), m_entry.size(), question);
        if (offset == kNoCompiledQuestion)
            return nullptr;
        return ParseCompiledQuestion(m_entry.data(), m_entry.size(), offset);
    }
    std::string RecordScript(const std::string& script) const override { return script; }

private:
    // Not owned. A null module makes Open fail.
    CTaxModule* m_module;
    std::string m_entry;
};

// The first two characters of the trimmed, upper-cased name choose the module: "us1040" gives
// "US", which is looked up as FEDERAL. An empty name or a null manager gives null.
CTaxModule* FindModuleByCode(CModuleManager* modules, std::string_view nameOrForm)
{
    std::string code = MakeUpper(Trim(nameOrForm).substr(0, 2));
    if (code == "US")
        code = "FEDERAL";
    return modules && !code.empty() ? modules->FindModule(code) : nullptr;
}

// Five characters are the prefix and the module code, as in "IV_US"; LoadByName and
// MakeVariantScriptName cut the name at positions 3 and 5 and rely on that length. Separators and
// ".." are refused because the name becomes part of a file name.
bool IsUsableScriptName(std::string_view script)
{
    return script.size() >= 5 && script.find_first_of("/\\") == std::string_view::npos && !Contains(script, "..");
}

CInterviewEngine::~CInterviewEngine() = default;

// The view is kept but not owned. With a null view AdvanceCopyLoop still moves to the next copy
// and sends no message.
int CInterviewEngine::SetView(CWnd* view)
{
    m_pView = view;
    return 1;
}

// The file is really opened, not just looked up in the listing, so a script that is listed but
// cannot be read counts as absent and the archive gets its turn.
BOOL CInterviewEngine::ScriptFileExists(const std::string& fileName)
{
    if (fileName.find_first_of("/\\") != std::string::npos || Contains(fileName, ".."))
        return FALSE;
    const std::string path = FindTextScriptFile(fileName);
    if (path.empty())
        return FALSE;
    CFile file;
    return file.Open(path, CFile::modeRead | CFile::shareDenyNone) ? TRUE : FALSE;
}

// Puts "Dlx" after the module code: "AD_USABC" becomes "AD_USDlxABC". A name that already has it
// there, in any case, stays as it is, and so does one too short to be cut at position 5.
void CInterviewEngine::MakeVariantScriptName(std::string& result, const std::string& script)
{
    if (script.size() < 5 || MakeUpper(script.substr(5, 3)) == "DLX")
        result = script;
    else
        result = script.substr(0, 5) + "Dlx" + script.substr(5);
}

// Runs the full load, review chain included, then drops the record and puts the history and the
// current question back.
BOOL CInterviewEngine::CanLoadQuestion(const std::string& identity)
{
    return GoToQuestion(identity, 0, 0, 1);
}

// Loads a question and, unless testOnly is set, makes it the current one. With revisit the page on
// top of the history gives way to it, unless keepTop is set. False means that nothing was placed.
BOOL CInterviewEngine::GoToQuestion(const std::string& identityText, int revisit, int keepTop, int testOnly)
{
    // A copy: the caller's text may belong to a record that this call deletes.
    const std::string identity = identityText;
    const CEngineCall call;
    const CLoadDepth depth(m_nLoadDepth);
    // Just an outermost load starts a new budget; the loads its conditions make all draw on the
    // same one.
    if (m_nLoadDepth == 1)
        m_nNestedLoads = 0;
    // A test-only load leaves the engine as it was: the mode of the page on screen and
    // the parent that a load in progress hands on.
    const int interviewScript = m_bInterviewScript;
    const std::string backLink = m_strBackLink;
    std::string script;
    std::string question;
    // The search starts behind the three-character prefix, so "AD_USABC_Q1" splits into "AD_USABC"
    // and "Q1". Other identities split at their first "_", and one without any names a question of
    // the current script.
    if (identity.starts_with("IV_") || identity.starts_with("AD_")) {
        const size_t at = identity.find('_', 3);
        script = identity.substr(0, at);
        question = at == std::string::npos ? std::string() : identity.substr(at + 1);
    } else if (const size_t at = identity.find('_'); at != std::string::npos) {
        script = identity.substr(0, at);
        question = identity.substr(at + 1);
    } else {
        script = m_strCurrentScript;
        question = identity;
    }
    // Set before loading, because LoadQuestion decides by it whether to read one question directly
    // or to follow a review chain.
    m_bInterviewScript = Contains(script, "IV_") ? 1 : 0;

    const int historySize = theQuestionHistory.GetSize();
    QuestionRecord* const current = m_pCurrent;
    std::unique_ptr<QuestionRecord> record;
    // The outer load is itself the first of the budget. One that is too deep is refused before it
    // is counted.
    if (!depth.TooDeep() && ++m_nNestedLoads <= kMaxNestedLoads)
        record = LoadByName(script, question);
    if (testOnly) {
        // A condition only asks whether the question can be loaded: what a review
        // chain pushed on the way is taken back.
        theQuestionHistory.Truncate(historySize);
        // PushQuestion may have pointed m_pCurrent at a record that the truncation has just
        // removed.
        m_pCurrent = current;
        m_bInterviewScript = interviewScript;
        m_strBackLink = backLink;
        return record ? TRUE : FALSE;
    }
    BOOL result = FALSE;
    if (record)
        result = PlaceQuestion(std::move(record), script, question, revisit, keepTop);
    else
        m_pCurrent = current;
    // The back link serves one jump. Left standing, it would become the parent of the next,
    // unrelated question.
    m_strBackLink.clear();
    return result;
}

// The module comes from characters 3 and 4 of the script name, "US" in "AD_USABC", and without one
// nothing loads, not even a text script. Script and question are in-out: a review chain can move
// them on to where it ended.
std::unique_ptr<QuestionRecord> CInterviewEngine::LoadByName(std::string& script, std::string& question)
{
    CTaxModule* module =
        IsUsableScriptName(script) ? FindModuleByCode(&theModuleManager, script.substr(3, 2)) : nullptr;
    if (!module)
        return nullptr;
    std::string variant;
    // The "Dlx" variant wins over the plain script as soon as it exists in either place, even if
    // the wanted question is missing from it.
    MakeVariantScriptName(variant, script);
    if (ScriptFileExists(variant + ".ivs") || module->GetArchive().HasEntry(variant))
        script = variant;
    return LoadScriptQuestion(script, question, module);
}

// A text script hides the archive entry of the same name; a question missing from the file is not
// looked for in the archive. For a file the script reached by the chain comes back in the local
// fileName, and the record carries its own script name.
std::unique_ptr<QuestionRecord> CInterviewEngine::LoadScriptQuestion(std::string& script, std::string& question,
                                                                     CTaxModule* module)
{
    std::string fileName = script + ".ivs";
    if (ScriptFileExists(fileName))
        return LoadQuestionFromFile(fileName, question, module);
    if (module && module->GetArchive().HasEntry(script))
        return LoadQuestionFromModule(script, question, module);
    return nullptr;
}

// Gives a loaded record its parent and history id, then puts it on the history. The back link must
// still be set here; GoToQuestion clears it afterwards.
BOOL CInterviewEngine::PlaceQuestion(std::unique_ptr<QuestionRecord> record, const std::string& script,
                                     const std::string& question, int revisit, int keepTop)
{
    if (record->m_strScript.empty()) {
        record->m_strScript = script;
        record->m_strName = question;
    }
    // From here on an identity without "_" refers to this script.
    m_strCurrentScript = record->m_strScript;

    if (m_bInterviewScript) {
        // A branch point stays in the history when Continue walks past it, so its next questions
        // can still be tried later.
        if (!record->m_nextQuestions.empty())
            record->m_bBranch = 1;
        // The back link left by Continue comes first. Otherwise a change of script makes the last
        // open question the parent, and a question of the same script inherits that one's parent:
        // if IV_USABC_Q1 opens IV_USXYZ_Q1, both this and a following IV_USXYZ_Q2 get IV_USABC_Q1.
        if (!revisit && !IsGlue(record->m_strName, kAuditGlue)) {
            std::string parent = "None";
            if (const QuestionRecord* open = theQuestionHistory.GetAt(LastOpenIndex())) {
                if (!m_strBackLink.empty())
                    parent = m_strBackLink;
                else if (open->m_strScript != record->m_strScript)
                    parent = open->Identity();
                else
                    parent = open->m_strParent;
            }
            record->m_strParent = parent;
            record->m_nHistoryId = InterviewHost().AddQuestionHistory(*record);
        } else if (revisit) {
            // This has to happen before the top is compared below, since it changes which record
            // is on top.
            if (!theQuestionHistory.IsEmpty() && !keepTop)
                RemoveFromHistory(theQuestionHistory.Top());
            record->m_bRevisited = 1;
        }
    }

    const QuestionRecord* top = theQuestionHistory.Top();
    // Going to the question already on top replaces it, so the history does not hold the same page
    // twice in a row. The comparison is made before the record is moved away.
    const bool sameAsTop =
        top && EqualsNoCase(top->m_strScript, record->m_strScript) && EqualsNoCase(top->m_strName, record->m_strName);
    const int index = sameAsTop ? ReplaceQuestion(theQuestionHistory.GetSize() - 1, std::move(record))
                                : PushQuestion(std::move(record));
    return index >= 0 ? TRUE : FALSE;
}

// The chain runs on the upper-cased stem of the file name, and fileName is rewritten to the script
// it ended in.
std::unique_ptr<QuestionRecord> CInterviewEngine::LoadQuestionFromFile(std::string& fileName, std::string& question,
                                                                       CTaxModule* module)
{
    std::string script = MakeUpper(PathStem(fileName));
    TextSource source;
    std::unique_ptr<QuestionRecord> record = LoadQuestion(source, script, question, module);
    fileName = script + ".ivs";
    return record;
}

// The archive stays that of the given module even when the chain moves to another script, so every
// script of the chain has to be an entry there.
std::unique_ptr<QuestionRecord> CInterviewEngine::LoadQuestionFromModule(std::string& script, std::string& question,
                                                                         CTaxModule* module)
{
    ModuleSource source(module);
    return LoadQuestion(source, script, question, module);
}

// Interview scripts give the named question as it stands. Otherwise the chain goes from question
// to question until a condition holds without a target, which returns that alert, or a target
// leads into an interview script. Questions left by a jump are pushed onto the history on the way;
// null means the chain ended without a page.
std::unique_ptr<QuestionRecord> CInterviewEngine::LoadQuestion(Source& source, std::string& script,
                                                               std::string& question, CTaxModule* module)
{
    if (!IsUsableScriptName(script) || !source.Open(script))
        return nullptr;
    // Script and question are captured by reference, so each record is labelled with the place the
    // chain has reached by then.
    const auto named = [&](std::unique_ptr<QuestionRecord> record) {
        if (record) {
            record->m_strScript = source.RecordScript(script);
            record->m_strName = question;
        }
        return record;
    };
    if (m_bInterviewScript)
        return named(source.Read(question));

    // The review chain. A chain that comes back to a question it has passed would
    // never end, so that ends it with no record.
    std::set<std::string> passed;
    for (;;) {
        // Keys are upper-cased, so a loop is noticed even if its targets are spelled in different
        // case.
        if (!passed.insert(MakeUpper(script) + "_" + MakeUpper(question)).second)
            return nullptr;
        std::unique_ptr<QuestionRecord> record = named(source.Read(question));
        if (!record)
            return nullptr;
        const std::vector<std::string> conditions = record->m_conditions;
        bool taken = false;
        std::string target;
        for (const std::string& condition : conditions) {
            // The string goes in as a condition and comes out as its target, so each try starts
            // from a fresh copy.
            target = condition;
            // The filter runs just for a condition that holds, because it can write the EFAlerted
            // flag; for a failed condition that would record an alert nobody gets.
            if (EvaluateCondition(record.get(), target) && PassesAlertFilter(record.get(), module)) {
                taken = true;
                break;
            }
        }
        // A condition that holds without a target makes this record the page to show.
        if (taken && target.empty())
            return record;
        // The alert goes onto the history as an open branch point before the chain leaves it, so
        // the later walk back finds it there.
        if (taken) {
            record->m_locator = m_copyLocator;
            record->m_bBranch = 1;
            record->m_bClosed = 0;
            PushQuestion(std::move(record));
            if (Contains(target, "IV_")) {
                SplitAtLast(target, script, question);
                if (!IsUsableScriptName(script) || !source.Open(script))
                    return nullptr;
                // The mode changes to interview after the question has been read; PlaceQuestion
                // then treats it as an interview page with parent and history id.
                std::unique_ptr<QuestionRecord> next = named(source.Read(question));
                if (next)
                    m_bInterviewScript = 1;
                return next;
            }
            // The whole target is a question name in the script already open. A text script is
            // read on from its present position, so there the target has to stand further down.
            question = target;
            continue;
        }
        // Copied because the record is moved into the history before the name is split.
        const std::string nextAudit = record->m_strNextAudit;
        if (Contains(nextAudit, "AD_")) {
            record->m_locator = m_copyLocator;
            record->m_bBranch = 1;
            record->m_bClosed = 0;
            PushQuestion(std::move(record));
            // Even when the name leads back into the same script, it is opened again, so a text
            // script is searched from its start.
            SplitAtLast(nextAudit, script, question);
            if (!IsUsableScriptName(script) || !source.Open(script))
                return nullptr;
            continue;
        }
        // A plain NEXT AUDIT stays in the script and drops the record without a trace in the
        // history. In a compiled script an empty one ends the chain, because an empty name matches
        // nothing.
        question = nextAudit;
    }
}

// The text is in-out: afterwards it holds the target, whether the condition held or not. Callers
// that still need the condition pass a copy.
BOOL CInterviewEngine::EvaluateCondition(QuestionRecord* question, std::string& text)
{
    const BOOL advisor = question && StartsWithNoCase(question->m_strScript, "AD_");
    CScriptCondition condition(text, this, &theModuleManager, question, advisor);
    const int holds = condition.Evaluate();
    text = condition.GetGoto();
    (void)condition.GetErrorCode(); // read, not acted on: the value stands as far as it got
    return holds ? TRUE : FALSE;
}

// Decides by the record's images and the switches of the federal module whether an alert is shown;
// the module passed in is not used. Without a federal module every switch reads as off and the
// alert is hidden.
BOOL CInterviewEngine::PassesAlertFilter(QuestionRecord* question, CTaxModule*)
{
    CTaxModule* federal = theModuleManager.FindModule("FEDERAL");
    const auto on = [&](const char* name) { return federal && federal->GetFieldInt(name) != 0; };
    const std::string images = MakeUpper(question ? question->m_strLHImages : std::string());
    const auto has = [&](const char* image) { return Contains(images, image); };
    // With this switch on, a record is hidden just when it has a special image and no general one:
    // IDB_EFALERT alone is hidden, together with IDB_REDALERT it is shown, and a record without
    // images is shown too.
    if (on("AllAlerts")) {
        const bool special =
            has("IDB_EFALERT") || has("IDB_EXTENSIONALERT") || has("IDB_HSBCALERT") || has("IDB_TAXSAVINGALERT");
        const bool general =
            has("IDB_OVERRIDE") || has("IDB_REDALERT") || has("IDB_GREENALERT") || has("IDB_YELLOWALERT");
        return special && !general ? FALSE : TRUE;
    }
    // The first line whose image and switch are both there decides; the e-filing lines
    // note whether the e-file alerts were seen.
    constexpr struct
    {
        const char* image;
        const char* alsoImage;
        const char* onSwitch;
        bool efile;
    } kLines[] = {
        {"IDB_REDALERT", nullptr, "RedAlerts", false},
        {"IDB_YELLOWALERT", nullptr, "YellowAlerts", false},
        {"IDB_GREENALERT", nullptr, "GreenAlerts", false},
        {"IDB_TAXSAVINGALERT", nullptr, "TaxSavingAlerts", false},
        {"IDB_EFQUALALERT", "IDB_OVERRIDE", "EFQualifiesAlerts", true},
        {"IDB_EFALERT", nullptr, "EFAlerts", true},
        {"IDB_EXTENSIONALERT", nullptr, "ExtensionAlerts", true},
        {"IDB_HSBCALERT", nullptr, "HSBCAlerts", true},
        {"IDB_OVERRIDE", nullptr, "EFAlerts", true},
        {"IDB_OVERRIDE", nullptr, "ExtensionAlerts", true},
        {"IDB_OVERRIDE", nullptr, "HSBCAlerts", true},
    };
    // An image whose switch is off does not hide the record, it leaves the decision to later
    // lines. With IDB_REDALERT and IDB_EFALERT, RedAlerts off and EFAlerts on, the red line is
    // passed over and the IDB_EFALERT line shows the alert.
    for (const auto& line : kLines) {
        if (!(has(line.image) || (line.alsoImage && has(line.alsoImage))) || !on(line.onSwitch))
            continue;
        // The federal module exists here, since a switch was just found on in it.
        if (line.efile)
            SetFlagField(federal, "EFAlerted", on("EFByPass") ? 0 : 1);
        return TRUE;
    }
    return FALSE;
}

// Looks for the name as part of the control text, with case counting. False when there is no
// current question.
BOOL CInterviewEngine::QuestionHasControl(std::string_view name) const
{
    return m_pCurrent && Contains(m_pCurrent->m_strRHControls, name);
}

BOOL CInterviewEngine::QuestionHasWindow(std::string_view name) const
{
    return m_pCurrent && Contains(m_pCurrent->m_strWindows, name);
}

// The history takes ownership and m_pCurrent keeps a plain pointer, taken before the move empties
// the record. When memory runs out the result is -1 and m_pCurrent is unchanged.
int CInterviewEngine::PushQuestion(std::unique_ptr<QuestionRecord> record)
{
    try {
        QuestionRecord* raw = record.get();
        const int index = theQuestionHistory.Add(std::move(record));
        m_pCurrent = raw;
        return index;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

// An index outside the history appends the record instead, and the index returned is the one it
// really got.
int CInterviewEngine::ReplaceQuestion(int index, std::unique_ptr<QuestionRecord> record)
{
    try {
        QuestionRecord* raw = record.get();
        if (index >= 0 && index < theQuestionHistory.GetSize())
            theQuestionHistory.SetAt(index, std::move(record));
        else
            index = theQuestionHistory.Add(std::move(record));
        m_pCurrent = raw;
        return index;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int CInterviewEngine::DeleteQuestion(std::unique_ptr<QuestionRecord>& record)
{
    record.reset();
    return 1;
}

// The current question is cleared first, so that m_pCurrent does not go on pointing at a record
// that has left the history.
void CInterviewEngine::RemoveFromHistory(QuestionRecord* record)
{
    if (record == m_pCurrent)
        m_pCurrent = nullptr;
    theQuestionHistory.RemoveAt(theQuestionHistory.IndexOf(record));
}

// The newest entry not yet closed, or -1. PlaceQuestion takes the parent of a new page from it.
int CInterviewEngine::LastOpenIndex() const
{
    for (int i = theQuestionHistory.GetSize() - 1; i >= 0; --i)
        if (theQuestionHistory.GetAt(i)->m_bClosed == 0)
            return i;
    return -1;
}

// Moves the loop to the following copy by position, not by number: if copy number 7 stands at
// position 2 and number 9 at position 3, the locator goes from 7 to 9. After the last copy nothing
// changes and the view is not told.
void CInterviewEngine::AdvanceCopyLoop(QuestionRecord& record)
{
    CTaxModule* module = theModuleManager.GetModule(record.m_locator.moduleIndex);
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    CFormCopy* copy = forms ? forms->GetCopy(m_copyLocator.formId, m_copyLocator.copyNumber) : nullptr;
    CFormCopy* next = copy ? forms->GetCopyAt(m_copyLocator.formId, WORD(copy->GetPosition() + 1)) : nullptr;
    if (!next)
        return;
    m_copyLocator.copyNumber = next->GetCopyNumber();
    record.m_locator.copyNumber = m_copyLocator.copyNumber;
    if (m_pView)
        m_pView->SendMessage(UWM_SETPAGEFORM, 1, reinterpret_cast<LPARAM>(&m_copyLocator));
}

// First tries the current question: the conditions of an interview page, or the NEXT AUDIT of a
// review page. If no jump succeeds, it walks back down the history. False means no page is left to
// go to, or a stop entry was met.
BOOL CInterviewEngine::Continue()
{
    const CEngineCall call;
    BOOL result = FALSE;
    if (m_bInterviewScript && m_pCurrent) {
        QuestionRecord* const question = m_pCurrent;
        // A copy: the question may be deleted on the way, and its entries are
        // evaluated one by one.
        const std::vector<std::string> conditions = question->m_conditions;
        const bool glue = IsGlue(question->m_strName, "AUDIT-GLUE-");
        for (const std::string& condition : conditions) {
            std::string target = MakeUpper(condition);
            // Looked for before evaluating, because EvaluateCondition replaces the condition by
            // its target.
            m_bNextCopy = Contains(target, "HAVENEXTCOPY") ? 1 : 0;
            // The next-copy test reads m_copyLocator, so it has to stand on this question's copy
            // before the condition is evaluated. Glue questions keep the locator as it is.
            if (!glue && m_bNextCopy) {
                m_copyLocator.formId = question->m_locator.formId;
                m_copyLocator.copyNumber = question->m_locator.copyNumber;
            }
            if (!EvaluateCondition(question, target))
                continue;
            bool remove = question->m_nextQuestions.empty() && !question->m_bStop;
            // The step comes after the evaluation, so the condition was tested on the copy just
            // finished, and before the jump, so the next page opens on the new one.
            if (!glue && m_bNextCopy)
                AdvanceCopyLoop(*question);
            // For a question of IV_USABC, "Q2" closes it, "IV_USXYZ_Q1" leaves it open as a branch
            // point to come back to, and "IV_USABC_Q2" leaves its flags alone.
            const size_t at = target.rfind('_');
            if (at == std::string::npos) {
                question->m_bClosed = 1;
            } else if (target.substr(0, at) != question->m_strScript) {
                remove = false;
                question->m_bClosed = 0;
                question->m_bBranch = 1;
            }
            // A finished question leaves the history for the jump, and is deleted only
            // once the jump has succeeded; until then the engine has no current
            // question. A failed jump puts it back.
            std::unique_ptr<QuestionRecord> finished;
            int place = -1;
            if (remove) {
                place = theQuestionHistory.IndexOf(question);
                finished = theQuestionHistory.Detach(place);
                m_pCurrent = nullptr;
            }
            // After a successful jump a finished question is deleted at the end of this pass, so
            // the loop has to end here without touching it again.
            if (GoToQuestion(target, 0, 0, 0)) {
                result = TRUE;
                break;
            }
            if (finished)
                theQuestionHistory.InsertAt(place, std::move(finished));
            m_pCurrent = question;
        }
    } else if (!m_bInterviewScript && m_pCurrent && !m_pCurrent->m_strNextAudit.empty()) {
        QuestionRecord* const question = m_pCurrent;
        // Copied because the record may be deleted while the next one is loaded and placed.
        const std::string next = question->m_strNextAudit;
        const size_t at = next.rfind('_');
        if (at == std::string::npos) {
            question->m_bClosed = 1;
        } else if (next.substr(0, at) != question->m_strScript) {
            question->m_bClosed = 0;
            question->m_bBranch = 1;
        }
        result = GoToQuestion(next, 0, 0, 0);
    }

    // The walk back down the history. A pass that yields no target, or one that has
    // already failed, ends Continue: the history is then exhausted.
    std::set<std::string> failed;
    while (!result) {
        m_bFromHistory = 1;
        std::string target;
        bool taken = false;
        for (int k = theQuestionHistory.GetSize() - 1; k >= 0 && !taken; --k) {
            QuestionRecord* entry = theQuestionHistory.GetAt(k);
            // Read before the flags change below. Entries that are not branch points leave the
            // history as the walk passes them.
            const bool remove = entry->m_bBranch == 0;
            if (entry->m_bStop)
                return FALSE;
            if (entry->m_bClosed == 0 && !entry->m_nextQuestions.empty()) {
                // Closed up front so that its next questions are not tried again on a later pass;
                // the cases that must come back here open it again below.
                entry->m_bClosed = 1;
                const std::vector<std::string> nextQuestions = entry->m_nextQuestions;
                for (const std::string& nextQuestion : nextQuestions) {
                    std::string candidate = MakeUpper(nextQuestion);
                    m_bNextCopy = Contains(candidate, "HAVENEXTCOPY") ? 1 : 0;
                    const bool glue = IsGlue(entry->m_strName, "AUDIT-GLUE-");
                    // An entry without a form or copy of its own leaves the locator where the loop
                    // last put it.
                    if (m_bNextCopy && entry->m_locator.formId != 0 && entry->m_locator.copyNumber != 0) {
                        m_copyLocator.formId = entry->m_locator.formId;
                        m_copyLocator.copyNumber = entry->m_locator.copyNumber;
                    }
                    if (!EvaluateCondition(entry, candidate))
                        continue;
                    taken = true;
                    // The page reached from here gets this entry's parent, instead of one worked
                    // out from whichever entry happens to be open.
                    m_strBackLink = entry->m_strParent;
                    m_branchLocator = entry->m_locator;
                    // A glue entry stays open while copies remain, so the walk returns to it for
                    // the next copy.
                    if (m_bNextCopy) {
                        if (glue)
                            entry->m_bClosed = 0;
                        AdvanceCopyLoop(*entry);
                    }
                    // The current script may be another one by now, so a bare "Q7" in an entry of
                    // IV_USABC is spelled out as IV_USABC_Q7. A target with its own script leaves
                    // the entry open for the return.
                    if (candidate.find('_') == std::string::npos) {
                        target = entry->m_strScript + "_" + candidate;
                    } else {
                        entry->m_bClosed = 0;
                        target = candidate;
                    }
                    break;
                }
                // A branch point whose entries all fail (a copy loop past its last copy)
                // is the place to return to, as a closed entry is: leaving the target of
                // the page above it would show that page, the loop's last copy, again.
                if (!taken)
                    target = entry->Identity();
            } else {
                // This target is provisional: the walk goes on, and an entry further down
                // overwrites it unless it ends the walk.
                if (entry->m_bBranch)
                    entry->m_bClosed = 1;
                target = entry->Identity();
            }
            // Removing entry k shifts just the entries above it, which the walk has passed, so k
            // stays valid. The target is already a copy by now.
            if (remove)
                RemoveFromHistory(entry);
        }
        if (target.empty() || !failed.insert(MakeUpper(target)).second)
            break;
        result = GoToQuestion(target, 0, 0, 0);
    }
    return result;
}

// Goes down the history looking for the record's parent, then for that one's parent, and so on. A
// non-zero value closes each of them; zero reopens them and closes the audit glue entries passed
// on the way. Without fromTop the top entry is skipped. True when at least one ancestor was found.
BOOL CInterviewEngine::MarkParentChain(QuestionRecord* record, int value, BOOL fromTop)
{
    if (!record)
        return FALSE;
    std::string parent = record->m_strParent;
    BOOL any = FALSE;
    for (int k = theQuestionHistory.GetSize() - (fromTop ? 1 : 2); k >= 0; --k) {
        QuestionRecord* entry = theQuestionHistory.GetAt(k);
        const std::string identity = entry->Identity();
        if (EqualsNoCase(identity, parent)) {
            if (value) {
                entry->m_bClosed = value;
                entry->m_bReopened = 0;
            } else {
                entry->m_bClosed = 0;
                entry->m_bReopened = 1;
            }
            parent = entry->m_strParent;
            any = TRUE;
        } else if (value == 0 && IsGlue(identity, kAuditGlue)) {
            entry->m_bClosed = 1;
        }
    }
    return any;
}

// Sets the copy for the engine, for the newest history entry with the record's history id, and for
// the current question if it has that id. With a null record just the engine's locator changes.
void CInterviewEngine::SetQuestionLocator(QuestionRecord* record, const FormLocator& locator)
{
    m_copyLocator = locator;
    if (!record)
        return;
    for (int k = theQuestionHistory.GetSize() - 1; k >= 0; --k) {
        QuestionRecord* entry = theQuestionHistory.GetAt(k);
        if (entry->m_nHistoryId == record->m_nHistoryId) {
            entry->m_locator = locator;
            break;
        }
    }
    if (m_pCurrent && record->m_nHistoryId == m_pCurrent->m_nHistoryId)
        m_pCurrent->m_locator = locator;
}

// Without next it asks whether the form has a first copy; with next, whether a copy follows the
// one in m_copyLocator. An unknown form, a module not attached, or no current copy gives false.
BOOL CInterviewEngine::TestCopyRef(const std::string& callText, bool next)
{
    const std::string formName = GetCallArgument(callText, 1);
    CTaxModule* module = FindModuleByCode(&theModuleManager, formName);
    CFormManager* forms = module && module->IsAttached() ? module->GetFormManager() : nullptr;
    const WORD form = forms ? forms->FindForm(formName.c_str()) : 0;
    if (!form)
        return FALSE;
    if (!next)
        return forms->GetCopyAt(form, 1) != nullptr;
    if (m_copyLocator.copyNumber == 0)
        return FALSE;
    // The locator holds a copy number, while the following copy is found by position, so the
    // number is turned into a position first.
    CFormCopy* copy = forms->GetCopy(form, m_copyLocator.copyNumber);
    const WORD position = copy ? copy->GetPosition() : 0;
    return position != 0 && forms->GetCopyAt(form, WORD(position + 1)) != nullptr;
}

// Tells whether the chosen copy of the parent form has copies of the child form. The arguments are
// the parent form, its copy and the child form.
BOOL CInterviewEngine::TestFieldRef(const std::string& callText)
{
    const std::string parentName = GetCallArgument(callText, 1);
    const std::string copyText = MakeUpper(GetCallArgument(callText, 2));
    const std::string childName = GetCallArgument(callText, 3);

    CFormCopy* parent = nullptr;
    CTaxModule* parentModule = FindModuleByCode(&theModuleManager, parentName);
    CFormManager* parentForms = parentModule ? parentModule->GetFormManager() : nullptr;
    // A parent form that is not found does not end the test: the parent stays null and the
    // children are counted with that.
    if (const WORD parentForm = parentForms ? parentForms->FindForm(parentName.c_str()) : 0) {
        WORD copyNumber = 0;
        if (copyText == "CURRENTCOPY") {
            copyNumber = m_copyLocator.copyNumber;
        } else if (copyText != "NEWCOPY") {
            // Any other text is a position, not a copy number: "2" means the second copy, whose
            // number is then looked up. Text that is no number reads as position 0.
            CFormCopy* atPosition = parentForms->GetCopyAt(parentForm, WORD(std::atoi(copyText.c_str())));
            if (!atPosition)
                return FALSE;
            copyNumber = atPosition->GetCopyNumber();
        }
        parent = parentForms->GetCopy(parentForm, copyNumber);
        if (!parent)
            return FALSE;
    }
    CTaxModule* childModule = FindModuleByCode(&theModuleManager, childName);
    CFormManager* childForms = childModule ? childModule->GetFormManager() : nullptr;
    const WORD childForm = childForms ? childForms->FindForm(childName.c_str()) : 0;
    if (!childForm)
        return FALSE;
    return childForms->GetChildCopyCount(parent, childForm) != 0;
}
