#include "modules/kit/ModuleFormManager.h"

#include "modules/kit/Calc.h"
#include "modules/kit/SavedBlock.h"
#include "platform/system/AddressChecker.h"

#include <algorithm>
#include <cctype>
#include <cstring>

using namespace modulekit;

namespace {

// The calculation runs its rules again while values still move (a rule that reads a
// value a later rule writes); the tables are ordered so that one pass normally settles.
constexpr int kMaxCalculationPasses = 4;
constexpr WORD kTaxYear = 2007;

// Form and field names are ASCII; the comparison runs on every lookup, so it folds the
// case itself rather than asking the locale for each character.
inline int FoldAscii(char c)
{
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : static_cast<unsigned char>(c);
}

int CompareNoCase(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int ca = FoldAscii(a[i]);
        const int cb = FoldAscii(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// A name's hash without regard to case, with its occurrence (FNV-1a).
uint32_t NameHash(std::string_view name, WORD occurrence)
{
    uint32_t h = 2166136261u ^ occurrence;
    for (const char c : name) {
        h ^= static_cast<uint32_t>(FoldAscii(c));
        h *= 16777619u;
    }
    return h;
}

// A table of slots for count names: a power of two, at least twice as many; a slot
// holds 0 (empty) or 1 + the place of a name.
std::vector<WORD> MakeSlots(size_t count)
{
    size_t size = 16;
    while (size < 2 * count)
        size *= 2;
    return std::vector<WORD>(size, 0);
}

// The slot that holds (name, occurrence), else the empty slot where it would go;
// keyOf(place) gives the name and occurrence at a place.
template <class Slots, class KeyOf> auto& SlotOf(Slots& slots, std::string_view name, WORD occurrence, KeyOf keyOf)
{
    const size_t mask = slots.size() - 1;
    for (size_t at = NameHash(name, occurrence) & mask;; at = (at + 1) & mask) {
        if (slots[at] == 0)
            return slots[at];
        const auto [otherName, otherOccurrence] = keyOf(size_t(slots[at] - 1));
        if (otherOccurrence == occurrence && otherName.size() == name.size() && CompareNoCase(otherName, name) == 0)
            return slots[at];
    }
}

// The name and occurrence at each place of a form's keys, for SlotOf.
template <class Keys> auto KeysAt(const Keys& keys)
{
    return [&keys](size_t at) { return std::pair<std::string_view, WORD>(keys[at].name, keys[at].occurrence); };
}

// The name at each place of the forms (occurrence 0), for SlotOf.
template <class Forms> auto FormNamesAt(const Forms& forms)
{
    return [&forms](size_t at) { return std::pair<std::string_view, WORD>(forms[at].def->name, WORD(0)); };
}

DWORD KindCopyFlags(DWORD kinds)
{
    DWORD flags = 0;
    if (kinds & FORMKIND_REQUIRED)
        flags |= COPY_REQUIRED;
    if (kinds & FORMKIND_FORM)
        flags |= COPY_KINDFORM;
    if (kinds & FORMKIND_DOCUMENT)
        flags |= COPY_KINDDOCUMENT;
    return flags;
}

} // namespace

CModuleFormManager::CModuleFormManager(const ModuleDefinition& definition) : m_def(definition)
{
    for (const FormDef* form = definition.forms; form && form->name; ++form) {
        FormState state;
        state.def = form;
        std::vector<FieldKey> keys; // every field's, in order
        for (const FieldDef* field = form->fields; field && field->name; ++field) {
            const DWORD flags =
                field->flags | (form->wholeDollars && field->type == FIELD_MONEY ? FLD_WHOLEDOLLARS : 0);
            const WORD rows = field->rows ? field->rows : 1;
            const WORD length = WORD(std::strlen(field->name));
            const std::string_view name(field->name, length);
            for (WORD row = 0; row < rows; ++row) {
                const WORD occurrence = field->rows ? WORD(row + 1) : 0;
                const WORD id = WORD(state.fields.size() + 1);
                state.fields.push_back({field, id, occurrence, length, field->type, flags});
                keys.push_back({name, occurrence, id});
            }
            // Occurrence 0 of a repeated field names its first row, so that a layout
            // record that gives no occurrence (a list choice adds an offset to it) finds
            // the rows.
            if (field->rows)
                keys.push_back({name, 0, WORD(state.fields.size() - field->rows + 1)});
        }
        // A key given twice keeps its first field, and the form's names are not all
        // distinct.
        state.fieldIds.reserve(keys.size());
        state.fieldSlots = MakeSlots(keys.size());
        for (const FieldKey& key : keys) {
            WORD& slot = SlotOf(state.fieldSlots, key.name, key.occurrence, KeysAt(state.fieldIds));
            if (slot != 0) {
                state.distinctNames = false;
                continue;
            }
            state.fieldIds.push_back(key);
            slot = WORD(state.fieldIds.size());
        }
        m_forms.push_back(std::move(state));
    }
    m_formSlots = MakeSlots(m_forms.size());
    for (size_t at = 0; at < m_forms.size(); ++at)
        if (WORD& slot = SlotOf(m_formSlots, m_forms[at].def->name, 0, FormNamesAt(m_forms)); slot == 0)
            slot = WORD(at + 1); // a name given twice is the first form's
    for (const RuleDef* rule = definition.rules; rule && rule->form; ++rule)
        m_rules.push_back(rule);
    for (const RuleDef* const* table = definition.moreRules; table && *table; ++table)
        for (const RuleDef* rule = *table; rule->form; ++rule)
            m_rules.push_back(rule);
}

CModuleFormManager::~CModuleFormManager() = default;

BOOL CModuleFormManager::Initialize()
{
    // The module's tables are checked once: a rule, link or name that points at a form
    // or field the module does not have would silently compute nothing.
    for (const RuleDef* rule : m_rules) {
        const WORD form = FormId(rule->form);
        if (!form || !FindField(form, rule->field, 0))
            return 0;
    }
    for (const PriorYearDef* kept = m_def.priorYear; kept && kept->fromForm; ++kept)
        if (!FormId(kept->form) || !FindField(FormId(kept->form), kept->field, 0))
            return 0;
    for (const NamedDef* named = m_def.named; named && named->name; ++named)
        if (named->form && (!FormId(named->form) || !FindField(FormId(named->form), named->field, 0)))
            return 0;
    for (const FieldRenameDef* rename = m_def.renamedFields; rename && rename->form; ++rename)
        if (!FormId(rename->form) || !FindField(FormId(rename->form), rename->newName, 0))
            return 0;
    for (const FormState& state : m_forms) {
        for (const FieldInfo& info : state.fields)
            for (const LinkDef* link = info.def->links; link && link->targetForm; ++link)
                if (!link->federal && !FormId(link->targetForm))
                    return 0;
        if (const char* named = state.def->descriptionField; named && !FindField(FormId(state.def->name), named, 0))
            return 0;
        for (const char* const* with = state.def->madeWith; with && *with; ++with)
            if (!FormId(*with))
                return 0;
        if (CountList(state.def->parents) != 0)
            for (const char* const* parent = state.def->parents; *parent; ++parent)
                if (!FormId(*parent))
                    return 0;
    }
    return 1;
}

void CModuleFormManager::Release()
{
    delete this;
}

BOOL CModuleFormManager::NewReturnData()
{
    m_loading = false;
    m_loadAsSaved = false;
    ClearCopies();
    for (WORD form = 1; form <= m_forms.size(); ++form)
        if (m_forms[form - 1].def->kinds & FORMKIND_REQUIRED)
            MakeCopy(form, true, false);
    Recalculate();
    return 1;
}

void CModuleFormManager::ClearReturnData()
{
    ClearCopies();
    // What comes next may be a load of saved copies (see IsLoadAsSaved).
    m_loading = true;
    m_loadAsSaved = true;
    m_loadVersion = m_dataVersion;
}

void CModuleFormManager::NoteCopyLoaded(bool asSaved)
{
    if (asSaved && m_loadAsSaved)
        m_loadVersion = m_dataVersion;
    else
        m_loadAsSaved = false;
}

bool CModuleFormManager::HasDistinctFieldNames(WORD form) const
{
    const FormState* state = State(form);
    return state && state->distinctNames;
}

bool CModuleFormManager::ToCurrentFieldNames(SavedCopy& saved, uint16_t blockVersion) const
{
    if (blockVersion >= kCurrentNamesBlockVersion || !m_def.renamedFields)
        return false;
    std::vector<const FieldRenameDef*> renames;
    for (const FieldRenameDef* rename = m_def.renamedFields; rename->form; ++rename)
        if (EqualNoCase(saved.form, rename->form))
            renames.push_back(rename);
    bool renamed = false;
    // Each saved name is looked up as it was saved: a value renamed is not looked at again.
    for (SavedValue& value : saved.values)
        for (const FieldRenameDef* rename : renames)
            if (EqualNoCase(value.name, rename->oldName)) {
                value.name = rename->newName;
                renamed = true;
                break;
            }
    return renamed;
}

const std::string& CModuleFormManager::SavedBlockOf(CModuleFormCopy& copy)
{
    if (m_savedBlock.copy != &copy || m_savedBlock.version != m_dataVersion || m_savedBlock.bytes.empty()) {
        copy.SerializeInto(m_savedBlock.bytes);
        m_savedBlock.copy = &copy;
        m_savedBlock.version = m_dataVersion;
    }
    return m_savedBlock.bytes;
}

void CModuleFormManager::ClearCopies()
{
    NoteDataChanged();
    for (FormState& state : m_forms) {
        // Kept for the next load to make again (CModuleFormCopy::Retire), except under
        // the address checker: there a pointer some window kept to a copy of the cleared
        // return must point to freed memory, not to a copy the next load made again.
        if constexpr (!kAddressChecked) {
            state.retired.reserve(state.retired.size() + state.copies.size());
            for (std::unique_ptr<CModuleFormCopy>& copy : state.copies) {
                copy->Retire();
                state.retired.push_back(std::move(copy));
            }
        }
        state.copies.clear();
        state.highestCopyNumber = 0;
    }
}

CModuleFormManager::FormState* CModuleFormManager::State(WORD form)
{
    return form >= 1 && form <= m_forms.size() ? &m_forms[form - 1] : nullptr;
}

const CModuleFormManager::FormState* CModuleFormManager::State(WORD form) const
{
    return form >= 1 && form <= m_forms.size() ? &m_forms[form - 1] : nullptr;
}

const FormDef* CModuleFormManager::FormDefOf(WORD form) const
{
    const FormState* state = State(form);
    return state ? state->def : nullptr;
}

const std::vector<FieldInfo>& CModuleFormManager::FieldsOf(WORD form) const
{
    static const std::vector<FieldInfo> kNone;
    const FormState* state = State(form);
    return state ? state->fields : kNone;
}

WORD CModuleFormManager::FormId(const char* formName) const
{
    return SlotOf(m_formSlots, formName ? formName : "", 0, FormNamesAt(m_forms));
}

WORD CModuleFormManager::FindForm(const char* formName)
{
    return formName ? FormId(formName) : 0;
}

WORD CModuleFormManager::FindField(WORD form, const char* fieldName, WORD occurrence)
{
    return fieldName ? FieldIdOf(form, fieldName, occurrence) : 0;
}

WORD CModuleFormManager::FieldIdOf(WORD form, std::string_view fieldName, WORD occurrence) const
{
    const FormState* state = State(form);
    if (!state)
        return 0;
    const WORD slot = SlotOf(state->fieldSlots, fieldName, occurrence, KeysAt(state->fieldIds));
    return slot == 0 ? 0 : state->fieldIds[slot - 1].id;
}

WORD CModuleFormManager::NextCopyNumber(WORD form)
{
    FormState& state = *State(form);
    if (state.highestCopyNumber < 0xFFFF)
        return WORD(state.highestCopyNumber + 1);
    for (WORD number = 1; number != 0; ++number)
        if (IsCopyNumberFree(form, number, nullptr))
            return number;
    return 0;
}

bool CModuleFormManager::IsCopyNumberFree(WORD form, WORD number, const CModuleFormCopy* except) const
{
    const FormState* state = State(form);
    if (!state || !number)
        return false;
    return std::none_of(state->copies.begin(), state->copies.end(),
                        [&](const auto& copy) { return copy.get() != except && copy->GetCopyNumber() == number; });
}

void CModuleFormManager::NoteCopyNumber(WORD form, WORD number)
{
    if (FormState* state = State(form))
        state->highestCopyNumber = std::max(state->highestCopyNumber, number);
}

CModuleFormCopy* CModuleFormManager::MakeCopy(WORD form, bool initialise, bool recalculate)
{
    FormState* state = State(form);
    if (!state || state->copies.size() >= state->def->maxCopies)
        return nullptr;
    const WORD number = NextCopyNumber(form);
    if (!number)
        return nullptr;
    std::unique_ptr<CModuleFormCopy> copy;
    if (!state->retired.empty()) {
        copy.reset(state->retired.back().release());
        state->retired.pop_back();
        copy->Revive(number);
    } else {
        copy = std::make_unique<CModuleFormCopy>(*this, form, number);
    }
    copy->SetFlag(KindCopyFlags(state->def->kinds) | state->def->copyFlags, 1);
    if (initialise)
        copy->ApplyInitialValues();
    CModuleFormCopy* made = copy.get();
    state->copies.push_back(std::move(copy));
    NoteDataChanged();
    NoteCopyNumber(form, number);
    if (recalculate)
        Recalculate();
    return made;
}

void CModuleFormManager::MakeCompanions(WORD form)
{
    const FormState* made = State(form);
    if (!made)
        return;
    for (WORD other = 1; other <= m_forms.size(); ++other) {
        if (!m_forms[other - 1].copies.empty())
            continue;
        for (const char* const* with = m_forms[other - 1].def->madeWith; with && *with; ++with)
            if (FormId(*with) == form) {
                // Kept when its window closes, as a copy with entries is: it holds
                // what the copies that brought it add up to.
                if (CModuleFormCopy* companion = MakeCopy(other, true, false))
                    companion->SetFlag(COPY_ENTERED, 1);
                break;
            }
    }
}

CFormCopy* CModuleFormManager::CreateCopy(WORD form, BOOL initialise, int32_t)
{
    // A copy made bare is where a load puts a saved copy's data.
    const bool loading = !initialise && IsLoadAsSaved();
    CModuleFormCopy* made = MakeCopy(form, initialise != 0, false);
    if (made && initialise) {
        MakeCompanions(form);
        Recalculate();
    }
    if (loading && made)
        m_loadVersion = m_dataVersion;
    else
        m_loadAsSaved = false;
    return made;
}

CFormCopy* CModuleFormManager::GetCopy(WORD form, WORD copyNumber)
{
    const FormState* state = State(form);
    if (!state || !copyNumber)
        return nullptr;
    for (const auto& copy : state->copies)
        if (copy->GetCopyNumber() == copyNumber)
            return copy.get();
    return nullptr;
}

CFormCopy* CModuleFormManager::GetCopyAt(WORD form, WORD position)
{
    const FormState* state = State(form);
    return state && position >= 1 && position <= state->copies.size() ? state->copies[position - 1].get() : nullptr;
}

WORD CModuleFormManager::GetCopyCount(WORD form)
{
    const FormState* state = State(form);
    return state ? WORD(state->copies.size()) : 0;
}

WORD CModuleFormManager::GetMaxCopies(WORD form)
{
    const FormState* state = State(form);
    return state ? state->def->maxCopies : 0;
}

WORD CModuleFormManager::GetFieldCount(WORD form)
{
    const FormState* state = State(form);
    return state ? WORD(state->fields.size()) : 0;
}

BOOL CModuleFormManager::TestFormKind(WORD form, DWORD kindMask)
{
    const FormState* state = State(form);
    return state && (state->def->kinds & kindMask) ? 1 : 0;
}

void CModuleFormManager::GetModuleName(char* buffer64)
{
    CopyText(m_def.name, buffer64, kModuleNameSize);
}

void CModuleFormManager::GetModuleVersion(char* buffer64)
{
    CopyText(m_def.version, buffer64, kModuleNameSize);
}

void CModuleFormManager::GetModuleTitle(char* buffer64)
{
    CopyText(m_def.title, buffer64, kModuleNameSize);
}

void CModuleFormManager::GetFormName(char* buffer64, WORD form)
{
    const FormDef* def = FormDefOf(form);
    CopyText(def ? def->name : "", buffer64, kModuleNameSize);
}

void CModuleFormManager::GetFieldName(char* buffer64, WORD form, WORD field)
{
    const std::vector<FieldInfo>& fields = FieldsOf(form);
    CopyText(field >= 1 && field <= fields.size() ? fields[field - 1].def->name : "", buffer64, kModuleNameSize);
}

void CModuleFormManager::GetFormTitle(char* buffer128, WORD form)
{
    const FormDef* def = FormDefOf(form);
    CopyText(def ? def->title : "", buffer128, kFormTitleSize);
}

void CModuleFormManager::GetFormDescription(char* buffer256, WORD form)
{
    const FormDef* def = FormDefOf(form);
    CopyText(def ? def->description : "", buffer256, kLongTextSize);
}

WORD CModuleFormManager::GetFormOrder(WORD form, DWORD kind)
{
    const FormDef* def = FormDefOf(form);
    return def && (def->kinds & kind) ? def->order : 0;
}

void CModuleFormManager::FinishLoad()
{
    // Copies whose saved data was refused hold nothing of the user's; they go, and a
    // required form that lost its copy gets a fresh one.
    for (WORD form = 1; form <= m_forms.size(); ++form) {
        std::vector<CModuleFormCopy*> refused;
        for (const auto& copy : m_forms[form - 1].copies)
            if (copy->WasRefused())
                refused.push_back(copy.get());
        for (CModuleFormCopy* copy : refused)
            RemoveCopy(copy);
        if ((m_forms[form - 1].def->kinds & FORMKIND_REQUIRED) && m_forms[form - 1].copies.empty())
            MakeCopy(form, true, false);
    }
    // A return saved before a form was made with the copies it holds gets it now, and
    // one saved before a form was made for what its lines carry in.
    for (WORD form = 1; form <= m_forms.size(); ++form)
        if (!m_forms[form - 1].copies.empty())
            MakeCompanions(form);
    m_loading = false;
    MakeCarriedInCopies();
    // The load's calculation brings the values up to date: after copies refused, made,
    // renumbered or deleted, values cut or bounded as they were read, data converted or
    // imported, a return saved before its
    // values were calculated (or by a version that did not say). A federal return read
    // exactly as it was saved, calculated, is up to date already: its rules read
    // nothing but its own copies. A state's rules also read the federal values, which
    // may have been calculated since the state's were saved: a state always calculates.
    const bool asSaved = m_def.federal && IsLoadAsSaved();
    m_loadAsSaved = false;
    if (asSaved && !m_calculating)
        FinishCalculation(true);
    else
        Recalculate();
}

WORD CModuleFormManager::GetLinkCount(WORD form, WORD field)
{
    const std::vector<FieldInfo>& fields = FieldsOf(form);
    if (field < 1 || field > fields.size())
        return 0;
    WORD count = 0;
    for (const LinkDef* link = fields[field - 1].def->links; link && link->targetForm; ++link)
        ++count;
    return count;
}

void CModuleFormManager::GetLink(SupportLink* link, WORD form, WORD field, WORD index)
{
    if (!link)
        return;
    *link = SupportLink{};
    if (index < 1 || index > GetLinkCount(form, field))
        return;
    const LinkDef& def = FieldsOf(form)[field - 1].def->links[index - 1];
    CFormManager* target = def.federal ? m_federal : this;
    if (def.federal && m_def.federal)
        target = this;
    if (!target)
        return;
    link->targetForm = target->FindForm(def.targetForm);
    link->kind = def.kind;
    link->detail = def.targetField ? target->FindField(link->targetForm, def.targetField, 0) : 0;
    link->matchParent = def.matchParent ? 1 : 0;
    link->federal = def.federal ? 1 : 0;
}

const NamedDef* CModuleFormManager::FindNamed(const char* name) const
{
    for (const NamedDef* named = m_def.named; name && named && named->name; ++named)
        if (EqualNoCase(named->name, name))
            return named;
    return nullptr;
}

int32_t CModuleFormManager::GetNamedInt(const char* name)
{
    if (const NamedDef* named = FindNamed(name)) {
        if (named->value)
            return int32_t(named->value(*this));
        if (CFormField* field = FindNamedField(name))
            return field->GetInteger();
        return 0;
    }
    return m_def.namedInt && name ? m_def.namedInt(*this, name) : 0;
}

int64_t CModuleFormManager::GetNamedMoney(const char* name)
{
    const NamedDef* named = FindNamed(name);
    if (!named)
        return m_def.namedMoney && name ? m_def.namedMoney(*this, name) : 0;
    if (named->value)
        return named->value(*this);
    CFormField* field = FindNamedField(name);
    return field ? field->GetMoney() : 0;
}

CFormField* CModuleFormManager::FindNamedField(const char* name)
{
    return FindNamedFieldAt(name, 0);
}

CFormField* CModuleFormManager::FindNamedFieldAt(const char* name, WORD occurrence)
{
    const NamedDef* named = FindNamed(name);
    if (!named || !named->form)
        return nullptr;
    CModuleFormCopy* copy = FirstCopy(named->form);
    if (!copy)
        return nullptr;
    if (CModuleFormField* field = copy->Field(named->field, occurrence))
        return field;
    // A field that occurs once answers to occurrence 1 as well.
    return occurrence == 1 ? copy->Field(named->field, 0) : nullptr;
}

void CModuleFormManager::AttachState(CFormManager* state)
{
    if (state && state != this && std::find(m_states.begin(), m_states.end(), state) == m_states.end()) {
        m_states.push_back(state);
        ++m_dataVersion; // the next change calculates, and so the state too
    }
}

void CModuleFormManager::DetachState(CFormManager* state)
{
    const auto kept = std::remove(m_states.begin(), m_states.end(), state);
    if (kept != m_states.end()) {
        m_states.erase(kept, m_states.end());
        ++m_dataVersion;
    }
}

std::vector<CModuleFormCopy*> CModuleFormManager::ChildrenOf(CFormCopy* parent, WORD childForm) const
{
    std::vector<CModuleFormCopy*> children;
    if (!parent)
        return children;
    for (WORD form = 1; form <= m_forms.size(); ++form) {
        if (childForm && form != childForm)
            continue;
        for (const auto& copy : m_forms[form - 1].copies)
            if (copy->HasParentReference() && copy->IsChildOf(parent))
                children.push_back(copy.get());
    }
    return children;
}

WORD CModuleFormManager::GetChildCount(CFormCopy* parent)
{
    return WORD(ChildrenOf(parent).size());
}

CFormCopy* CModuleFormManager::GetChild(CFormCopy* parent, WORD index)
{
    const std::vector<CModuleFormCopy*> children = ChildrenOf(parent);
    return index >= 1 && index <= children.size() ? children[index - 1] : nullptr;
}

CModuleFormCopy* CModuleFormManager::OwnCopy(CFormCopy* copy) const
{
    for (const FormState& state : m_forms)
        for (const auto& own : state.copies)
            if (own.get() == copy)
                return own.get();
    return nullptr;
}

void CModuleFormManager::RemoveCopy(CModuleFormCopy* copy)
{
    FormState* state = State(copy->GetFormId());
    if (!state)
        return;
    state->copies.erase(std::remove_if(state->copies.begin(), state->copies.end(),
                                       [copy](const auto& own) { return own.get() == copy; }),
                        state->copies.end());
    NoteDataChanged();
}

void CModuleFormManager::DeleteCopy(CFormCopy* copy)
{
    CModuleFormCopy* own = OwnCopy(copy);
    if (!own)
        return;
    // The copies that hang under it go with it, and theirs with them.
    std::vector<CModuleFormCopy*> doomed{own};
    for (size_t i = 0; i < doomed.size(); ++i)
        for (CModuleFormCopy* child : ChildrenOf(doomed[i]))
            if (std::find(doomed.begin(), doomed.end(), child) == doomed.end())
                doomed.push_back(child);
    const WORD form = own->GetFormId();
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        RemoveCopy(*it);
    // A required form always has a copy: deleting its last one makes a fresh one.
    FormState* state = State(form);
    if ((state->def->kinds & FORMKIND_REQUIRED) && state->copies.empty())
        MakeCopy(form, true, false);
    Recalculate();
}

WORD CModuleFormManager::CountList(const char* const* list)
{
    WORD count = 0;
    while (list && list[count])
        ++count;
    return count;
}

WORD CModuleFormManager::ResolveList(const char* const* list, WORD index, CFormManager* owner) const
{
    if (!owner || index < 1 || index > CountList(list))
        return 0;
    return owner->FindForm(list[index - 1]);
}

BOOL CModuleFormManager::IsChildFormOf(WORD parentForm, WORD childForm)
{
    const FormDef* child = FormDefOf(childForm);
    const FormDef* parent = FormDefOf(parentForm);
    if (!child || !parent)
        return 0;
    for (const char* const* name = child->parents; name && *name; ++name)
        if (EqualNoCase(*name, parent->name))
            return 1;
    return 0;
}

WORD CModuleFormManager::GetMaxChildCopies(WORD parentForm, WORD childForm)
{
    if (!IsChildFormOf(parentForm, childForm))
        return 0;
    const FormDef* child = FormDefOf(childForm);
    return child->maxPerParent ? child->maxPerParent : child->maxCopies;
}

WORD CModuleFormManager::GetMaxChildCopiesAt(WORD parentForm, WORD second)
{
    // For the forms whose parents are FEDERAL forms. The second argument is a parent
    // position or, for some callers, the child form; these modules allow the same
    // number of copies under every parent copy, so the first form that has the FEDERAL
    // parent answers unless the second argument names such a form itself.
    if (!m_federal)
        return 0;
    const auto limit = [](const FormDef* def) { return def->maxPerParent ? def->maxPerParent : def->maxCopies; };
    const auto hasParent = [&](const FormDef* def) {
        for (WORD i = 1; i <= CountList(def->federalParents); ++i)
            if (ResolveList(def->federalParents, i, m_federal) == parentForm)
                return true;
        return false;
    };
    if (const FormDef* named = FormDefOf(second); named && hasParent(named))
        return limit(named);
    for (const FormState& state : m_forms)
        if (hasParent(state.def))
            return limit(state.def);
    return 0;
}

WORD CModuleFormManager::GetChildCopyCount(CFormCopy* parent, WORD childForm)
{
    if (!parent) {
        // Without a parent: the copies of the form that hang under nothing.
        WORD count = 0;
        for (CModuleFormCopy* copy : Copies(childForm))
            count += copy->GetParent() ? 0 : 1;
        return count;
    }
    return childForm ? WORD(ChildrenOf(parent, childForm).size()) : 0;
}

CFormCopy* CModuleFormManager::GetChildCopy(CFormCopy* parent, WORD childForm, WORD index)
{
    if (!childForm)
        return nullptr;
    const std::vector<CModuleFormCopy*> children = ChildrenOf(parent, childForm);
    return index >= 1 && index <= children.size() ? children[index - 1] : nullptr;
}

BOOL CModuleFormManager::HasParentForms(WORD form)
{
    const FormDef* def = FormDefOf(form);
    return def && CountList(def->parents) ? 1 : 0;
}

BOOL CModuleFormManager::HasFederalParentForms(WORD form)
{
    const FormDef* def = FormDefOf(form);
    return def && CountList(def->federalParents) ? 1 : 0;
}

WORD CModuleFormManager::GetParentFormCount(WORD form)
{
    const FormDef* def = FormDefOf(form);
    return def ? CountList(def->parents) : 0;
}

WORD CModuleFormManager::GetParentForm(WORD form, WORD index)
{
    const FormDef* def = FormDefOf(form);
    return def ? ResolveList(def->parents, index, this) : 0;
}

WORD CModuleFormManager::GetFederalParentFormCount(WORD form)
{
    const FormDef* def = FormDefOf(form);
    return def ? CountList(def->federalParents) : 0;
}

WORD CModuleFormManager::GetFederalParentForm(WORD form, WORD index)
{
    const FormDef* def = FormDefOf(form);
    return def ? ResolveList(def->federalParents, index, m_federal) : 0;
}

WORD CModuleFormManager::GetSourceFormCount(WORD form)
{
    const FormDef* def = FormDefOf(form);
    return def ? CountList(def->sources) : 0;
}

WORD CModuleFormManager::GetSourceForm(WORD form, WORD index)
{
    const FormDef* def = FormDefOf(form);
    return def ? ResolveList(def->sources, index, this) : 0;
}

WORD CModuleFormManager::GetFederalSourceFormCount(WORD form)
{
    const FormDef* def = FormDefOf(form);
    return def ? CountList(def->federalSources) : 0;
}

WORD CModuleFormManager::GetFederalSourceForm(WORD form, WORD index)
{
    const FormDef* def = FormDefOf(form);
    return def ? ResolveList(def->federalSources, index, m_federal) : 0;
}

// ---- Saved data ----
// Module map: module name, version, tax year, then the form names in form-id order, so
// that data of another version can be matched by name. Form map: form name, copy
// count, highest copy number, the copy numbers in position order.

std::string CModuleFormManager::ModuleMapBlock() const
{
    CBlockWriter writer(kMagicModuleMap);
    writer.Text(m_def.name);
    writer.Text(m_def.version);
    writer.U16(kTaxYear);
    writer.U16(WORD(m_forms.size()));
    for (const FormState& state : m_forms)
        writer.Text(state.def->name);
    return writer.Finish();
}

std::string CModuleFormManager::FormMapBlock(WORD form) const
{
    const FormState* state = State(form);
    if (!state)
        return {};
    CBlockWriter writer(kMagicFormMap);
    writer.Text(state->def->name);
    writer.U16(WORD(state->copies.size()));
    writer.U16(state->highestCopyNumber);
    for (const auto& copy : state->copies)
        writer.U16(copy->GetCopyNumber());
    return writer.Finish();
}

int32_t CModuleFormManager::GetModuleMapSize()
{
    return int32_t(ModuleMapBlock().size());
}

void CModuleFormManager::GetModuleMap(void* buffer)
{
    const std::string block = ModuleMapBlock();
    if (buffer)
        std::copy(block.begin(), block.end(), static_cast<char*>(buffer));
}

int32_t CModuleFormManager::GetFormMapSize(WORD form)
{
    return int32_t(FormMapBlock(form).size());
}

void CModuleFormManager::GetFormMap(void* buffer, WORD form)
{
    const std::string block = FormMapBlock(form);
    if (buffer)
        std::copy(block.begin(), block.end(), static_cast<char*>(buffer));
}

namespace {

// The module map of saved data: whose it is, and the tax year it was written for.
bool ReadModuleMap(const void* block, std::string& module, WORD& taxYear)
{
    CBlockReader reader(block, kMagicModuleMap);
    module = reader.Text();
    reader.Text(); // version
    taxYear = reader.U16();
    const uint16_t forms = reader.U16();
    for (uint16_t i = 0; i < forms; ++i)
        reader.Text();
    return reader.Ok() && reader.AtEnd();
}

bool IsFormMap(const void* block, const char* formName)
{
    CBlockReader reader(block, kMagicFormMap);
    const std::string name = reader.Text();
    const uint16_t copies = reader.U16();
    reader.U16();
    for (uint16_t i = 0; i < copies; ++i)
        reader.U16();
    return reader.Ok() && reader.AtEnd() && EqualNoCase(name.c_str(), formName);
}

} // namespace

bool CModuleFormManager::ReadCopy(WORD form, const void* copyData, bool onlyCarried)
{
    // The block is checked before any copy is made, so a refused block leaves nothing.
    CBlockReader probe(copyData, kMagicCopyData);
    if (!probe.Ok() || !EqualNoCase(probe.TextView(), FormDefOf(form)->name))
        return false;
    CModuleFormCopy* copy = nullptr;
    bool made = false;
    if (onlyCarried && State(form)->def->maxCopies == 1 && !State(form)->copies.empty()) {
        copy = State(form)->copies.front().get();
    } else {
        copy = MakeCopy(form, onlyCarried, false);
        made = copy != nullptr;
    }
    if (!copy)
        return false;
    CBlockReader reader(copyData, kMagicCopyData);
    if (!copy->Deserialize(reader, onlyCarried)) {
        if (made)
            RemoveCopy(copy);
        return false;
    }
    return true;
}

void CModuleFormManager::ConvertFormData(const char* formName, int32_t, const void* moduleMap, const void*,
                                         const void* formMap, const void* copyData)
{
    std::string module;
    WORD taxYear = 0;
    if (!formName || !ReadModuleMap(moduleMap, module, taxYear) || !EqualNoCase(module.c_str(), m_def.name) ||
        taxYear != kTaxYear || !IsFormMap(formMap, formName))
        return;
    // A form this version no longer has is dropped; its fields are matched by name.
    if (const WORD form = FormId(formName))
        ReadCopy(form, copyData, false);
}

BOOL CModuleFormManager::ImportPriorYearForm(const char* formName, int32_t priorVersionDay, const void* moduleMap,
                                             const void* formMap, const void* copyData, int32_t reserved)
{
    std::string module;
    WORD taxYear = 0;
    if (formName && ReadModuleMap(moduleMap, module, taxYear) && m_def.federal &&
        !EqualNoCase(module.c_str(), m_def.name)) {
        // The program hands every module's copies to the federal module: a state's go on
        // to that state while it is attached to this year's return; otherwise there is
        // nobody to carry them to.
        for (CFormManager* state : m_states) {
            char name[kModuleNameSize] = {};
            state->GetModuleName(name);
            if (EqualNoCase(name, module.c_str()))
                return state->ImportPriorYearForm(formName, priorVersionDay, moduleMap, formMap, copyData, reserved);
        }
        return 1;
    }
    if (!formName || !ReadModuleMap(moduleMap, module, taxYear) || !EqualNoCase(module.c_str(), m_def.name) ||
        taxYear > kTaxYear || !IsFormMap(formMap, formName))
        return 0; // not last year's data of this module: the import stops
    const WORD form = FormId(formName);
    if (!form)
        return 1; // a form this year's module does not have: nothing to carry
    const bool read = ReadCopy(form, copyData, true);
    if (read)
        KeepPriorYearFigures(formName, copyData);
    Recalculate();
    return read ? 1 : 0;
}

void CModuleFormManager::KeepPriorYearFigures(const char* formName, const void* copyData)
{
    const PriorYearDef* table = m_def.priorYear;
    if (!table)
        return;
    CBlockReader reader(copyData, kMagicCopyData);
    SavedCopy saved;
    if (!ReadSavedCopy(reader, saved))
        return;
    ToCurrentFieldNames(saved, reader.Version());
    for (const PriorYearDef* kept = table; kept->fromForm; ++kept) {
        if (!EqualNoCase(kept->fromForm, formName))
            continue;
        for (const SavedValue& value : saved.values) {
            if (value.occurrence != 0 || !EqualNoCase(value.name, kept->fromField) || !IsNumericFieldType(value.type))
                continue;
            CModuleFormCopy* copy = FirstCopy(kept->form);
            if (!copy)
                copy = MakeCopy(FormId(kept->form), true, false);
            // Marked as imported, so that a figure of 0 is known as last year's too.
            if (CModuleFormField* field = copy ? copy->Field(kept->field) : nullptr)
                if (field->IsNumeric()) {
                    field->StoreSavedNumber(value.number);
                    field->SetFlag(FLD_IMPORTED, 1);
                }
        }
    }
}

CFormCopy* CModuleFormManager::GetLinkedCopy(WORD form, CFormCopy* copy)
{
    if (!copy || !FormDefOf(form))
        return nullptr;
    CFormCopy* parent = copy->GetParent();
    if (parent && parent->GetFormManager() == this && parent->GetFormId() == form)
        return parent;
    const std::vector<CModuleFormCopy*> children = ChildrenOf(copy, form);
    return children.empty() ? nullptr : children.front();
}

void CModuleFormManager::GetFormHelpTopic(char* buffer256, WORD form)
{
    const FormDef* def = FormDefOf(form);
    CopyText(def ? (def->helpTopic ? def->helpTopic : def->name) : "", buffer256, kLongTextSize);
}

void CModuleFormManager::GetFormInterviewStart(char* buffer256, WORD form)
{
    const FormDef* def = FormDefOf(form);
    CopyText(def && def->interviewStart ? def->interviewStart : "", buffer256, kLongTextSize);
}

void CModuleFormManager::GetFormInterviewReview(char* buffer256, WORD form)
{
    const FormDef* def = FormDefOf(form);
    CopyText(def && def->interviewReview ? def->interviewReview : "", buffer256, kLongTextSize);
}

void CModuleFormManager::GetFormExpertHelpTopic(char* buffer256, WORD form)
{
    const FormDef* def = FormDefOf(form);
    CopyText(def && def->expertTopic ? def->expertTopic : "", buffer256, kLongTextSize);
}

void CModuleFormManager::GetFieldHelpTopic(char* buffer256, WORD form, WORD field)
{
    const std::vector<FieldInfo>& fields = FieldsOf(form);
    const char* help = field >= 1 && field <= fields.size() ? fields[field - 1].def->help : nullptr;
    CopyText(help ? help : "", buffer256, kLongTextSize);
}

void CModuleFormManager::GetFieldCaption(char* buffer128, WORD form, WORD field)
{
    const std::vector<FieldInfo>& fields = FieldsOf(form);
    CopyText(field >= 1 && field <= fields.size() ? fields[field - 1].def->caption : "", buffer128, kFormTitleSize);
}

// ---- For the module's own code ----

WORD CModuleFormManager::PositionOf(CModuleFormCopy* copy) const
{
    const FormState* state = State(copy->GetFormId());
    for (size_t i = 0; state && i < state->copies.size(); ++i)
        if (state->copies[i].get() == copy)
            return WORD(i + 1);
    return 0;
}

std::vector<CModuleFormCopy*> CModuleFormManager::Copies(WORD form) const
{
    std::vector<CModuleFormCopy*> copies;
    if (const FormState* state = State(form))
        for (const auto& copy : state->copies)
            copies.push_back(copy.get());
    return copies;
}

CModuleFormCopy* CModuleFormManager::FirstCopy(const char* formName) const
{
    const FormState* state = State(FormId(formName));
    return state && !state->copies.empty() ? state->copies.front().get() : nullptr;
}

CFormManager* CModuleFormManager::ManagerNamed(const char* moduleName)
{
    if (!moduleName || !*moduleName)
        return nullptr;
    if (EqualNoCase(moduleName, m_def.name))
        return this;
    char name[kModuleNameSize] = {};
    if (m_federal) {
        m_federal->GetModuleName(name);
        if (EqualNoCase(moduleName, name))
            return m_federal;
    }
    for (CFormManager* state : m_states) {
        state->GetModuleName(name);
        if (EqualNoCase(moduleName, name))
            return state;
    }
    return m_host ? m_host->GetFormManagerByName(moduleName) : nullptr;
}

void CModuleFormManager::RecalculateIfChanged()
{
    if (m_def.federal && m_settled && m_calculatedVersion == m_dataVersion)
        return;
    Recalculate();
}

void CModuleFormManager::FindRuleTargets()
{
    if (m_ruleTargets.size() == m_rules.size())
        return;
    m_ruleTargets.clear();
    for (const RuleDef* rule : m_rules) {
        const WORD form = FormId(rule->form);
        m_ruleTargets.push_back({form, form ? FindField(form, rule->field, rule->occurrence) : WORD(0)});
    }
}

bool CModuleFormManager::RunRules()
{
    bool changed = false;
    FindRuleTargets();
    for (size_t i = 0; i < m_rules.size(); ++i) {
        const RuleDef* rule = m_rules[i];
        for (CModuleFormCopy* copy : Copies(m_ruleTargets[i].form)) {
            CModuleFormField* field = copy->Field(m_ruleTargets[i].field);
            if (!field || !field->TakesCalculation())
                continue;
            CCalc calc(*this, *copy);
            if (rule->number)
                changed |= field->StoreNumber(rule->number(calc));
            else if (rule->decimal)
                changed |= field->StoreDecimal(rule->decimal(calc));
            else if (rule->text)
                changed |= field->StoreText(rule->text(calc));
            // An amount carried in from other forms is data the copy holds, typed or not.
            if (field->Info().def->carriedIn && !field->IsEmpty())
                copy->SetFlag(COPY_ENTERED, 1);
        }
    }
    return changed;
}

bool CModuleFormManager::MakeCarriedInCopies()
{
    if (m_loading)
        return false;
    FindRuleTargets();
    bool made = false;
    for (size_t i = 0; i < m_rules.size(); ++i) {
        const RuleTarget target = m_ruleTargets[i];
        const FormState* state = State(target.form);
        if (!state || !state->copies.empty() || !m_rules[i]->number || CountList(state->def->parents) != 0 ||
            target.field < 1 || target.field > state->fields.size() || !state->fields[target.field - 1].def->carriedIn)
            continue;
        // What the line would carry in, asked of a copy that is not in the return: the
        // rule reads the other forms' copies, and nothing is stored.
        CModuleFormCopy trial(*this, target.form, 0);
        CCalc calc(*this, trial);
        if (m_rules[i]->number(calc) == 0)
            continue;
        if (CModuleFormCopy* copy = MakeCopy(target.form, true, false)) {
            copy->SetFlag(COPY_ENTERED, 1);
            made = true;
        }
    }
    return made;
}

void CModuleFormManager::Recalculate()
{
    if (m_calculating)
        return;
    m_calculating = true;
    ++m_calculations;
    bool settled = false;
    for (int pass = 0; pass < kMaxCalculationPasses && !settled; ++pass)
        settled = !RunRules();
    // A copy made for an amount carried in is calculated with the rest.
    if (settled && MakeCarriedInCopies()) {
        settled = false;
        for (int pass = 0; pass < kMaxCalculationPasses && !settled; ++pass)
            settled = !RunRules();
    }
    m_calculating = false;
    FinishCalculation(settled);
}

void CModuleFormManager::FinishCalculation(bool settled)
{
    // What the rules stored themselves is part of this calculation.
    m_calculatedVersion = m_dataVersion;
    m_valuesCalculatedVersion = m_valuesVersion;
    m_settled = settled;
    // An attached state reads this module's values: it recalculates after it. Any copy
    // of a kit module recalculates the whole module.
    const std::vector<CFormManager*> states = m_states;
    for (CFormManager* state : states)
        for (WORD form = 1; form <= state->GetFormCount(); ++form)
            if (CFormCopy* copy = state->GetCopyAt(form, 1)) {
                copy->Calculate();
                break;
            }
}
