// The navigation history of CTaxApp: recording places, Back and Forward, the last
// interview page, and reading it from and writing it into the return.

#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "interview/TaxView.h"
#include "interview/engine/QuestionHistory.h"
#include "interview/engine/QuestionRecord.h"
#include "interview/engine/SavedHistory.h"
#include "interview/preprocessor/PageContext.h"
#include "platform/system/Text.h"
#include "platform/window/Cursor.h"
#include "platform/window/MessageLoop.h"
#include "shell/HistoryFile.h"
#include "shell/HistoryItem.h"
#include "shell/MainFrame.h"
#include "shell/TaxApp.h"
#include "shell/WindowView.h"
#include "ui/Messages.h"

#include <algorithm>

namespace {

constexpr char kWelcomeBackCaption[] = "Welcome Back to Brelix";
// The length of the text without its terminator. The two must change together, because
// IsWelcomeBack cuts a caption to this length before comparing, so that longer captions with the
// same start also match.
constexpr size_t kWelcomeBackLength = 22;

bool IsWelcomeBack(const CHistoryItem& item, bool ignoreCase)
{
    const std::string head = item.GetCaption().substr(0, kWelcomeBackLength);
    // The comparison ignoring case runs over head alone, so without this test a shorter caption,
    // even an empty one, would count as a match.
    if (head.size() < kWelcomeBackLength)
        return false;
    if (!ignoreCase)
        return head == kWelcomeBackCaption;
    return std::equal(head.begin(), head.end(), kWelcomeBackCaption,
                      [](char a, char b) { return std::toupper(uint8_t(a)) == std::toupper(uint8_t(b)); });
}

// The welcome pages of an opening: Back passes over them, and where the user left
// off is below them.
bool IsWelcomeEntry(const CHistoryItem& item)
{
    return IsWelcomeBack(item, true) || StartsWithNoCase(item.GetCaption(), "Welcome to Brelix!");
}

std::string Upper(std::string text)
{
    // The cast to unsigned char keeps characters above 127 from reaching toupper as negative
    // values, for which its behavior is undefined.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The module at the locator's index with the recorded name, attached; null otherwise.
CTaxModule* AttachedModuleNamed(int index, const std::string& name)
{
    CTaxModule* module = theModuleManager.GetModule(index);
    if (!module || !module->IsAttached() || module->GetName() != name)
        return nullptr;
    return module;
}

std::string FormCaption(CTaxModule& module, WORD form)
{
    return module.GetFormDisplayName(form);
}

// The history pane may be showing an entry whose caption changed (an interview page's
// entry under its page's name until the page is shown).
void ShowNewCaption(const CHistoryItem& item)
{
    CMainFrame* frame = theApp.GetMainFrame();
    if (auto* windowView = frame ? dynamic_cast<CWindowView*>(frame->GetLowerPane()) : nullptr)
        windowView->GetHistoryPane().CaptionChanged(item);
}

} // namespace

// Gives null for an index outside the list, which the loops and setters here rely on. The history
// keeps ownership: the pointer is good only until its entry is dropped by PushHistoryItem or
// FreeHistory.
CHistoryItem* CTaxApp::GetHistoryItem(int index) const
{
    if (index < 0 || index >= GetHistoryCount())
        return nullptr;
    return m_history[static_cast<size_t>(index)].get();
}

// Stores the index unchecked and mirrors it in the settings. Back, Forward and the resume
// functions assign m_nHistoryIndex directly instead, so their moves do not write the mirror.
void CTaxApp::SetHistoryIndex(int index)
{
    m_nHistoryIndex = index;
    // Only other programs read the mirror, and every page the interview places sets it
    // (the first one before the main window shows): the settings file gets it once the
    // program is idle (OnIdle), or with any setting changed before then.
    WriteSettingIntDeferred("DATA", "HISTORY INDEX", index);
    RequestIdle();
}

// Takes ownership of the entry and returns its place, or -1 for null. The current index is not
// moved to the new entry: callers pass the result to SetHistoryIndex, and the next push cuts the
// list at that index.
int CTaxApp::PushHistoryItem(std::unique_ptr<CHistoryItem> item)
{
    if (!item)
        return -1;
    // Dropping the oldest entry moves the others down one place, so the page ids, which equal
    // places, and the current index must follow. If the index was 0 it becomes -1 here, and the
    // cut below then empties the list.
    if (GetHistoryCount() >= kMaxHistoryEntries) {
        m_history.erase(m_history.begin());
        RenumberPageEntries();
        SetHistoryIndex(m_nHistoryIndex - 1);
    }
    // The places Forward could still reach go.
    const int keep = std::clamp(m_nHistoryIndex + 1, 0, GetHistoryCount());
    m_history.resize(static_cast<size_t>(keep));
    // The record belongs to the item, so it is read before the item is moved into the list.
    // Entries that are not interview pages pass an empty script name.
    const QuestionRecord* page = item->GetRecord();
    EndStateEFileFlow(page ? page->m_strScript : std::string());
    m_history.push_back(std::move(item));
    return GetHistoryCount() - 1;
}

// Records a form copy that must already exist; otherwise nothing is pushed, the index stays and 0
// comes back. GoToForm passes its createFlags as the relation, so 0 makes a plain form entry, and
// 1 or 2 a related one, which IsHistoryItemUsable accepts only while its copy exists.
int CTaxApp::AddFormHistory(const FormLocator& locator, int relation)
{
    CTaxModule* module = theModuleManager.GetModule(locator.moduleIndex);
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    if (!forms || !forms->GetCopy(locator.formId, locator.copyNumber))
        return 0;
    auto item = relation < 1 ? std::make_unique<CHistoryItem>(CHistoryItem::kForm, 0, locator)
                             : std::make_unique<CHistoryItem>(CHistoryItem::kRelatedForm, 0, locator, relation);
    item->SetCaption(FormCaption(*module, locator.formId));
    item->SetModuleName(module->GetName());
    const int index = PushHistoryItem(std::move(item));
    SetHistoryIndex(index);
    return index;
}

// Asks only for the module and its form manager, not for a copy, because ShowFormsExplorer builds
// its positions with copy number 0.
int CTaxApp::AddFormsExplorerHistory(const FormLocator& locator)
{
    CTaxModule* module = theModuleManager.GetModule(locator.moduleIndex);
    if (!module || !module->GetFormManager())
        return 0;
    auto item = std::make_unique<CHistoryItem>(CHistoryItem::kFormsExplorer, 0, locator);
    item->SetCaption("Forms Explorer - " + FormCaption(*module, locator.formId));
    item->SetModuleName(module->GetName());
    const int index = PushHistoryItem(std::move(item));
    SetHistoryIndex(index);
    return index;
}

// Builds the entry's own record field by field from the source. The form locator is not taken
// over; SetHistoryQuestionLocator fills it in later by the entry's id.
int CTaxApp::AddQuestionHistory(const QuestionRecord& source)
{
    auto record = std::make_unique<QuestionRecord>();
    record->m_bStop = source.m_bStop;
    record->m_bCompiled = source.m_bCompiled;
    record->m_bRevisited = 1;
    record->m_bClosed = source.m_bClosed;
    record->m_bBranch = source.m_bBranch;
    record->m_nHistoryId = 0;
    record->m_bReopened = source.m_bReopened;
    record->m_strParent = source.m_strParent;
    record->m_strScript = source.m_strScript;
    record->m_strName = source.m_strName;
    record->m_strForm = source.m_strForm;
    // The page text decides what Back may reach (a connector page is never gone to).
    record->m_strText = source.m_strText;

    // The page is not prepared yet, so its title is not known: the entry is named after
    // the page until the interview view captions it with the title it shows
    // (SetHistoryQuestionCaption).
    CPageContext context;
    context.SetModuleManager(&theModuleManager);
    std::string expanded;
    context.Preprocess(expanded, source.m_strName.c_str());

    // The two characters after the first three name the module: "IV_USInterview" gives "US",
    // stored as "FEDERAL". A name under five characters gives an empty module name.
    // ResumeHistoryEntry looks the module up by this name when the page has no form.
    std::string module = source.m_strScript.size() >= 5 ? Upper(source.m_strScript.substr(3, 2)) : std::string();
    if (module == "US")
        module = "FEDERAL";

    // Ownership of the record passes to the item and then to the history, so a plain pointer is
    // kept to set the id once the push has settled the place.
    QuestionRecord* kept = record.get();
    auto item = std::make_unique<CHistoryItem>(std::move(record));
    item->SetCaption(expanded.c_str());
    item->SetModuleName(module);
    const int index = PushHistoryItem(std::move(item));
    SetHistoryIndex(index);
    // The entry's id is its place, which the interview hands back to name its form copy.
    if (index >= 0)
        kept->m_nHistoryId = index;
    return index;
}

// Points the entry at another form. The caption is renewed only when that copy exists; otherwise
// the entry keeps its old caption with the new locator.
void CTaxApp::UpdateHistoryFormEntry(int index, const FormLocator& locator)
{
    CHistoryItem* item = GetHistoryItem(index);
    if (!item)
        return;
    item->SetLocator(locator);
    if (FindFormCopy(locator)) {
        if (CTaxModule* module = theModuleManager.GetModule(locator.moduleIndex)) {
            item->SetCaption(FormCaption(*module, locator.formId));
            ShowNewCaption(*item);
        }
    }
}

void CTaxApp::SetHistoryQuestionCaption(int id, const std::string& script, const std::string& question,
                                        const std::string& caption)
{
    CHistoryItem* item = GetHistoryItem(id);
    const QuestionRecord* record = item ? item->GetRecord() : nullptr;
    // The id is a place in the list, and that place may hold another entry by the time the title
    // is known. Script and page name must therefore both match, or the caption is ignored.
    if (!record || item->GetKind() != CHistoryItem::kQuestion || !EqualsNoCase(record->m_strScript, script) ||
        !EqualsNoCase(record->m_strName, question))
        return;
    item->SetCaption(caption);
    ShowNewCaption(*item);
}

void CTaxApp::SetHistoryLocator(int index, const FormLocator& locator)
{
    if (CHistoryItem* item = GetHistoryItem(index))
        item->SetLocator(locator);
}

// Searches by the id held in the record, not by place, and sets the record's locator, not the
// item's. For interview pages, the record's is the one that IsHistoryItemUsable and
// ResumeHistoryEntry read.
void CTaxApp::SetHistoryQuestionLocator(int id, const FormLocator& locator)
{
    for (const auto& item : m_history) {
        QuestionRecord* record = item->GetRecord();
        if (item->GetKind() == CHistoryItem::kQuestion && record && record->m_nHistoryId == id)
            record->m_locator = locator;
    }
}

// Restores the rule that a page's id equals its place; entries without a record have no id to set.
void CTaxApp::RenumberPageEntries()
{
    for (int i = 0; i < GetHistoryCount(); ++i) {
        if (QuestionRecord* record = m_history[static_cast<size_t>(i)]->GetRecord())
            record->m_nHistoryId = i;
    }
}

// Tells whether Back, Forward or ResumeLastQuestion may stop at an entry, judged by the modules
// and copies present now, not by those present when it was recorded.
BOOL CTaxApp::IsHistoryItemUsable(const CHistoryItem& item) const
{
    switch (item.GetKind()) {
    case CHistoryItem::kForm: {
        const FormLocator& locator = item.GetLocator();
        CTaxModule* module = theModuleManager.GetModule(locator.moduleIndex);
        if (!module || !module->IsAttached())
            return FALSE;
        // A state module's index can stand for a different state than the one recorded, so its
        // name must match as well.
        if (module->IsStateModule() && module->GetName() != item.GetModuleName())
            return FALSE;
        CFormManager* forms = module->GetFormManager();
        if (!forms)
            return FALSE;
        // A form that lives under a parent needs its copy still there, since GoToForm would show
        // Form 1040 in its place. Other forms pass even when their copy is gone, because GoToForm
        // can make a root copy.
        if (forms->HasParentForms(locator.formId) || forms->HasFederalParentForms(locator.formId))
            return FindFormCopy(locator) ? TRUE : FALSE;
        return TRUE;
    }
    case CHistoryItem::kQuestion: {
        const QuestionRecord* record = item.GetRecord();
        if (!record || Upper(record->m_strText).find(kAuditGlue) != std::string::npos)
            return FALSE;
        const FormLocator& page = record->m_locator;
        // Index 1 is the federal module and needs no name check; higher ones must be attached
        // under the recorded name. Index 0 means a page without a form, which skips this test and
        // the copy test below.
        if (page.moduleIndex > 1 && !AttachedModuleNamed(page.moduleIndex, item.GetModuleName()))
            return FALSE;
        if (page.moduleIndex) {
            CTaxModule* module = theModuleManager.GetModule(page.moduleIndex);
            CFormManager* forms = module ? module->GetFormManager() : nullptr;
            if (!forms || !forms->GetCopy(page.formId, page.copyNumber))
                return FALSE;
        }
        return TRUE;
    }
    case CHistoryItem::kFormsExplorer:
    case CHistoryItem::kReport:
        return TRUE;
    case CHistoryItem::kRelatedForm: {
        CTaxModule* module = theModuleManager.GetModule(item.GetLocator().moduleIndex);
        return FindFormCopy(item.GetLocator()) && module && module->GetName() == item.GetModuleName() ? TRUE : FALSE;
    }
    default:
        return FALSE;
    }
}

// Empties both the navigation history and the interview's page list, and leaves a shown interview
// view without a current page. Pointers to entries or their records are invalid afterwards.
void CTaxApp::FreeHistory()
{
    m_history.clear();
    SetHistoryIndex(0);
    theQuestionHistory.RemoveAll();
    CMainFrame* frame = GetMainFrame();
    if (auto* view = frame ? dynamic_cast<CTaxView*>(frame->GetUpperPane()) : nullptr)
        view->GetEngine().m_pCurrent = nullptr;
}

BOOL CTaxApp::LoadQnAHistory()
{
    // The page list of earlier years goes whether or not one of this year is there.
    const bool present = theReturnFile.GetEntrySize(kQuestionHistoryEntry) > 0;
    if (!present) {
        ::LoadQnAHistory(theReturnFile);
        return FALSE;
    }
    // Clearing comes before loading, because FreeHistory also empties theQuestionHistory and would
    // discard pages read earlier.
    FreeHistory();
    ::LoadQnAHistory(theReturnFile);
    return TRUE;
}

BOOL CTaxApp::LoadHistory()
{
    static const char* const kOlderEntries[] = {"AppHistory",          "AppFinalHistory",      "AppFinal99History",
                                                "AppPreview00History", "AppPreview00HistoryA", "AppFinal00History"};
    for (const char* name : kOlderEntries)
        theReturnFile.DeleteEntry(name);
    // Covers the names AppPreview01History to AppPreview07History; the next loop does the same for
    // AppFinal01History to AppFinal06History. These deletions happen even when the settings below
    // prevent loading.
    for (int year = 1; year <= 7; ++year)
        theReturnFile.DeleteEntry("AppPreview0" + std::to_string(year) + "History");
    for (int year = 1; year <= 6; ++year)
        theReturnFile.DeleteEntry("AppFinal0" + std::to_string(year) + "History");

    // A missing CLOSED setting counts as 0 and prevents loading, while a missing LOADHISTORY
    // counts as 1 and allows it.
    if (GetSettingInt("DATA", "CLOSED", 0) == 0 || GetSettingInt("DATA", "LOADHISTORY", 1) == 0)
        return TRUE;
    if (!LoadQnAHistory())
        return TRUE;
    std::string bytes;
    if (!theReturnFile.ReadEntry(kNavigationHistoryEntry, bytes) || bytes.empty())
        return TRUE;
    // The index must follow each push, because PushHistoryItem cuts the list just after it. Left
    // at 0, it would make the third entry replace the second. The loop ends with the index on the
    // last entry, which is why WriteHistory need not save it.
    for (auto& item : DecodeNavigationHistory(bytes.data(), bytes.size()))
        SetHistoryIndex(PushHistoryItem(std::move(item)));
    return TRUE;
}

BOOL CTaxApp::WriteHistory(CReturnDataFile& file) const
{
    return file.AddEntry(kNavigationHistoryEntry, EncodeNavigationHistory(m_history)) ? TRUE : FALSE;
}

void CTaxApp::OnGoBack()
{
    CMainFrame* frame = GetMainFrame();
    if (frame && !frame->CommitActiveField(0, 1))
        return;
    BeginWaitCursor();
    CHistoryItem* taken = nullptr;
    int index = m_nHistoryIndex;
    // With a form at 0, a welcome-back page at 1, an unusable entry at 2 and the user at 3, the
    // loop rejects 2, passes over 1 and stops at 0. Starting at index 0 it does not run, and Back
    // goes Home.
    while (index >= 1) {
        taken = GetHistoryItem(--index);
        // Welcome-back pages are passed over, down to the first entry: when that is one
        // too, Back goes Home.
        while (taken && IsWelcomeBack(*taken, false))
            taken = index >= 1 ? GetHistoryItem(--index) : nullptr;
        if (!taken || IsHistoryItemUsable(*taken))
            break;
    }
    if (m_nHistoryIndex > 0)
        m_nHistoryIndex = std::max(index, 0);
    // An entry that is not usable is still gone to when nothing below it is.
    if (taken)
        taken->GoTo(0);
    else
        OnGoHome();
    EndWaitCursor();
}

void CTaxApp::OnGoForward()
{
    CMainFrame* frame = GetMainFrame();
    if (CWnd* pane = frame ? frame->GetUpperPane() : nullptr)
        pane->SendMessage(UWM_COMMITFIELD);
    BeginWaitCursor();
    int index = m_nHistoryIndex;
    // The index changes only once a usable entry is found, so with none ahead the user stays put.
    // Unlike Back, this has no special handling of welcome-back pages.
    while (index < GetHistoryCount() - 1) {
        CHistoryItem* item = GetHistoryItem(++index);
        if (item && IsHistoryItemUsable(*item)) {
            m_nHistoryIndex = index;
            item->GoTo(1);
            break;
        }
    }
    EndWaitCursor();
}

void CTaxApp::ResumeLastQuestion()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->ShowStatusBar(false);
    // The search starts at the newest entry, whatever the current index, and accepts only
    // interview pages.
    for (int index = GetHistoryCount() - 1; index >= 0; --index) {
        CHistoryItem* item = GetHistoryItem(index);
        // A welcome-back page stands for the entry before it, down to the first.
        while (item && IsWelcomeBack(*item, true))
            item = index >= 1 ? GetHistoryItem(--index) : nullptr;
        if (!item) {
            OnGoHome();
            return;
        }
        if (item->GetKind() == CHistoryItem::kQuestion && IsHistoryItemUsable(*item)) {
            // The index moves only to the entry chosen.
            m_nHistoryIndex = index;
            item->GoTo(1);
            return;
        }
    }
}

void CTaxApp::ReturnToLastPosition()
{
    if (GetHistoryCount() < 3) {
        OnGoHome();
        return;
    }
    int index = GetHistoryCount() - 1;
    // In a list of five with welcome pages at 4 and 3, entry 2 is resumed. Reaching entry 0 leads
    // Home, whatever that entry is.
    while (index > 0 && IsWelcomeEntry(*GetHistoryItem(index)))
        --index;
    if (index == 0)
        OnGoHome();
    else
        ResumeHistoryEntry(index);
}

void CTaxApp::ResumeHistoryEntry(int index)
{
    CHistoryItem* item = GetHistoryItem(index);
    if (!item)
        return;
    const QuestionRecord* page = item->GetRecord();
    // For a page the record's locator counts, for other entries the item's own. The reference
    // points into the entry and lives no longer than it does.
    const FormLocator& where = page ? page->m_locator : item->GetLocator();
    CTaxModule* module = theModuleManager.GetModule(where.moduleIndex);
    // A page without a form belongs to the module its script names.
    if (page && !where.moduleIndex)
        module = theModuleManager.FindModule(item->GetModuleName());
    // Report entries are not tied to a module, so they skip the module checks.
    if (item->GetKind() != CHistoryItem::kReport) {
        if (!module || !module->IsAttached())
            return;
        // The state modules changed since the return was saved: the history means nothing.
        if (module->GetName() != item->GetModuleName()) {
            // This destroys the entry that item, page and where refer to, so none of them may be
            // used after it.
            FreeHistory();
            return;
        }
    }
    switch (item->GetKind()) {
    case CHistoryItem::kForm: {
        CFormManager* forms = module->GetFormManager();
        const bool hasParents =
            forms && (forms->HasParentForms(where.formId) || forms->HasFederalParentForms(where.formId));
        if (forms && (!hasParents || FindFormCopy(where))) {
            // The index is set first because GoToForm, told not to add an entry, hands the current
            // index to the form window.
            m_nHistoryIndex = index;
            GoToForm(where, FALSE, 0, FALSE);
        }
        break;
    }
    case CHistoryItem::kQuestion:
        if (EqualsNoCase(page->m_strScript, "IV_USSTEP7") && EqualsNoCase(page->m_strName, "EXIT")) {
            OnGoHome();
            break;
        }
        m_nHistoryIndex = index;
        item->GoTo(0);
        break;
    case CHistoryItem::kFormsExplorer:
        // No index is set here: called this way, ShowFormsExplorer records a new entry, which
        // moves the index itself. It copies the position before that push can drop the entry it
        // came from.
        ShowFormsExplorer(&where, FALSE);
        break;
    case CHistoryItem::kReport:
        m_nHistoryIndex = index;
        item->GoTo(1);
        break;
    case CHistoryItem::kRelatedForm:
        if (FindFormCopy(where)) {
            m_nHistoryIndex = index;
            item->GoTo(1);
        }
        break;
    default:
        break;
    }
}
