#include "modules/kit/ModuleFormCopy.h"

#include "modules/kit/ModuleFormManager.h"
#include "modules/kit/SavedBlock.h"

#include <algorithm>
#include <cstring>

using namespace modulekit;

namespace {
// Flags of a copy that belong to the running program, not to the return: a window
// shows the copy. They are neither saved nor read back.
constexpr DWORD kTransientCopyFlags = COPY_SHOWN;
// Saved with every copy of a module whose values were calculated when it was saved
// (the rules had settled and nothing changed since); never held by a copy in memory.
// A return whose copies all carry it, read back exactly, needs no calculation.
constexpr DWORD kSavedCalculatedFlag = 0x80000000;
// Flags a field takes from its form's table: what it is, not what was done to it.
constexpr DWORD kDefinitionFlags = FLD_PROTECTED | FLD_CALCULATED | FLD_ENTERABLE | FLD_NOFOCUS | FLD_SUPPORTED |
                                   FLD_WHOLEDOLLARS | FLD_NOTDIRTY | FLD_STATECODE | FLD_ZIPCODE;
} // namespace

CModuleFormCopy::CModuleFormCopy(CModuleFormManager& manager, WORD form, WORD copyNumber)
    : m_manager(manager), m_form(form), m_copyNumber(copyNumber)
{
    const std::vector<FieldInfo>& fields = manager.FieldsOf(form);
    m_fields.reserve(fields.size());
    for (const FieldInfo& info : fields)
        m_fields.emplace_back(*this, info); // reserved: the fields never move
}

void CModuleFormCopy::Retire()
{
    m_flags = 0;
    m_parentModule.clear();
    m_parentForm.clear();
    m_parentCopy = 0;
    m_refused = false;
    for (const WORD id : m_stored)
        m_fields[id - 1].Reset();
    m_stored.clear();
    m_storedInOrder = true;
}

void CModuleFormCopy::NoteFieldStored(WORD id)
{
    if (!m_stored.empty() && id < m_stored.back())
        m_storedInOrder = false;
    m_stored.push_back(id);
}

void CModuleFormCopy::Revive(WORD copyNumber)
{
    m_copyNumber = copyNumber;
}

const FormDef& CModuleFormCopy::Def() const
{
    return *m_manager.FormDefOf(m_form);
}

WORD CModuleFormCopy::GetPosition()
{
    return m_manager.PositionOf(this);
}

CFormCopy* CModuleFormCopy::GetParent()
{
    if (m_parentModule.empty())
        return nullptr;
    CFormManager* owner = m_manager.ManagerNamed(m_parentModule.c_str());
    if (!owner)
        return nullptr;
    const WORD form = owner->FindForm(m_parentForm.c_str());
    return form ? owner->GetCopy(form, m_parentCopy) : nullptr;
}

bool CModuleFormCopy::IsChildOf(CFormCopy* parent)
{
    // The copy number first: most copies asked about hang under another copy, and
    // resolving the parent by its names costs far more.
    return parent && !m_parentModule.empty() && parent->GetCopyNumber() == m_parentCopy && GetParent() == parent;
}

void CModuleFormCopy::SetParent(CFormCopy* parent, int32_t attach)
{
    m_manager.NoteDataChanged();
    m_parentModule.clear();
    m_parentForm.clear();
    m_parentCopy = 0;
    if (!parent || !attach)
        return;
    // The parent is kept by name and number, never by pointer: it may belong to another
    // module and be deleted there without this module hearing of it.
    CFormManager* owner = parent->GetFormManager();
    char name[kModuleNameSize] = {};
    owner->GetModuleName(name);
    m_parentModule = name;
    char form[kModuleNameSize] = {};
    owner->GetFormName(form, parent->GetFormId());
    m_parentForm = form;
    m_parentCopy = parent->GetCopyNumber();
}

void CModuleFormCopy::SerializeInto(std::string& buffer)
{
    CBlockWriter block(kMagicCopyData, buffer);
    block.Text(Def().name);
    block.U16(m_copyNumber);
    block.U32((m_flags & ~kTransientCopyFlags) | (m_manager.IsCalculated() ? kSavedCalculatedFlag : 0));
    block.Text(m_parentModule);
    block.Text(m_parentForm);
    block.U16(m_parentCopy);
    // The count is known once the fields are written.
    const size_t countAt = block.Position();
    block.U16(0);
    uint16_t count = 0;
    // In field order; a field never stored holds what a new one does, and is left out.
    if (!m_storedInOrder) {
        std::sort(m_stored.begin(), m_stored.end());
        m_storedInOrder = true;
    }
    for (const WORD id : m_stored) {
        CModuleFormField& field = m_fields[id - 1];
        if (field.IsEmpty() && field.Flags() == field.Info().flags)
            continue;
        ++count;
        const FieldInfo& info = field.Info();
        block.Text(std::string_view(info.def->name, info.nameLength)); // the table's length, not strlen's
        block.U16(info.occurrence);
        block.U16(field.GetType());
        block.U32(field.Flags());
        if (field.GetType() == FIELD_DECIMAL)
            block.F64(field.DecimalValue());
        else if (field.IsNumeric())
            block.I64(field.Number());
        else
            block.Text(field.TextValue());
    }
    block.PutU16At(countAt, count);
    block.Finish();
}

int32_t CModuleFormCopy::GetDataSize()
{
    return int32_t(m_manager.SavedBlockOf(*this).size());
}

void CModuleFormCopy::SaveData(void* buffer)
{
    // The block GetDataSize made, unless something changed since.
    const std::string& data = m_manager.SavedBlockOf(*this);
    std::memcpy(buffer, data.data(), data.size());
}

bool ReadSavedCopy(CBlockReader& reader, SavedCopy& saved)
{
    if (!reader.Ok())
        return false;
    saved.form = reader.TextView();
    saved.copyNumber = reader.U16();
    saved.flags = reader.U32();
    saved.parentModule = reader.TextView();
    saved.parentForm = reader.TextView();
    saved.parentCopy = reader.U16();
    const uint16_t count = reader.U16();
    if (!reader.Ok())
        return false;
    saved.values.resize(count);
    for (SavedValue& value : saved.values) {
        value = SavedValue{};
        value.name = reader.TextView();
        value.occurrence = reader.U16();
        value.type = reader.U16();
        value.flags = reader.U32();
        if (value.type == FIELD_DECIMAL)
            value.decimal = reader.F64();
        else if (IsNumericFieldType(value.type))
            value.number = reader.I64();
        else
            value.text = reader.TextView();
    }
    return reader.Ok() && reader.AtEnd();
}

bool CModuleFormCopy::Deserialize(CBlockReader& reader, bool onlyCarried, bool* asSaved)
{
    if (asSaved)
        *asSaved = false;
    // Read everything first: a block that turns out damaged half-way changes nothing.
    SavedCopy& saved = m_manager.ReadingBuffer();
    if (!ReadSavedCopy(reader, saved) || !EqualNoCase(saved.form, Def().name))
        return false;
    // A copy an earlier release saved names some fields as that release did.
    const bool renamed = m_manager.ToCurrentFieldNames(saved, reader.Version());
    // A copy made for the load has the number after the highest so far: one saved with
    // a lower number comes out of the order in which the copies were saved.
    const bool inOrder = saved.copyNumber >= m_copyNumber;
    if (saved.copyNumber && saved.copyNumber != m_copyNumber &&
        m_manager.IsCopyNumberFree(m_form, saved.copyNumber, this))
        m_copyNumber = saved.copyNumber;
    m_manager.NoteCopyNumber(m_form, m_copyNumber);
    m_manager.NoteDataChanged();
    // Whether the copy now holds exactly what was saved, in its place among the copies
    // of its form (the rules read some copies by place), by a module whose values were
    // calculated then.
    bool exact =
        !onlyCarried && !renamed && (saved.flags & kSavedCalculatedFlag) && inOrder && saved.copyNumber == m_copyNumber;
    m_parentModule.assign(saved.parentModule);
    m_parentForm.assign(saved.parentForm);
    m_parentCopy = saved.parentCopy;
    if (!onlyCarried)
        m_flags = (saved.flags & ~(kTransientCopyFlags | kSavedCalculatedFlag)) | (m_flags & kTransientCopyFlags);
    // The values were saved in field order, the empty fields left out: each is looked
    // for among the fields after the last one found, by its name as this module spells
    // it, before it is looked up by name.
    const bool byPlace = m_manager.HasDistinctFieldNames(m_form);
    const std::vector<FieldInfo>& infos = m_manager.FieldsOf(m_form);
    size_t next = 0;
    for (const SavedValue& value : saved.values) {
        CModuleFormField* field = nullptr;
        // The form's table of fields, not the copy's fields: one table for every copy.
        for (size_t at = next; byPlace && at < infos.size(); ++at) {
            const FieldInfo& info = infos[at];
            if (info.occurrence == value.occurrence && info.nameLength == value.name.size() &&
                std::memcmp(info.def->name, value.name.data(), value.name.size()) == 0) {
                field = &m_fields[at];
                break;
            }
        }
        if (!field)
            field = Field(value.name, value.occurrence);
        if (!field) {
            exact = false;
            continue;
        }
        next = size_t(field->GetFieldId());
        if (onlyCarried && !field->Info().def->carryForward)
            continue;
        if (field->GetType() == value.type) {
            if (value.type == FIELD_DECIMAL)
                field->StoreDecimal(value.decimal);
            else if (field->IsNumeric())
                field->StoreSavedNumber(value.number);
            else
                field->StoreText(value.text);
        } else if (field->IsNumeric() && value.type != FIELD_DECIMAL && value.text.empty()) {
            field->StoreSavedNumber(value.number); // a field whose type changed between versions
            exact = false;
        } else {
            exact = false;
            continue;
        }
        // What the field is (calculated, open to entry, protected ...) is this version's
        // own; the data keeps what happened to it (typed, overridden, estimated ...).
        if (!onlyCarried)
            field->SetFlags((value.flags & ~kDefinitionFlags) | (field->Info().flags & kDefinitionFlags));
        if (exact) {
            // A value the field holds differently (cut, bounded, rounded) is not the one
            // the calculation saw.
            if (value.type == FIELD_DECIMAL)
                exact = field->DecimalValue() == value.decimal;
            else if (field->IsNumeric())
                exact = field->Number() == value.number;
            else
                exact = field->TextValue() == value.text;
            exact = exact && field->Flags() == value.flags;
        }
    }
    if (asSaved)
        *asSaved = exact;
    return true;
}

void CModuleFormCopy::LoadData(const void* buffer)
{
    const bool loadAsSaved = m_manager.IsLoadAsSaved();
    CBlockReader reader(buffer, kMagicCopyData);
    bool asSaved = false;
    m_refused = !Deserialize(reader, false, &asSaved);
    m_manager.NoteCopyLoaded(loadAsSaved && asSaved && !m_refused);
}

void CModuleFormCopy::SetFlag(DWORD mask, BOOL on)
{
    const DWORD flags = on ? m_flags | mask : m_flags & ~mask;
    if (flags == m_flags)
        return;
    m_flags = flags;
    m_manager.NoteDataChanged();
}

void CModuleFormCopy::GetDescription(char* buffer256)
{
    std::string text;
    if (const char* name = Def().descriptionField)
        if (CModuleFormField* field = Field(name))
            text = field->ValueText();
    CopyText(text, buffer256, kLongTextSize);
}

void CModuleFormCopy::Calculate()
{
    // The kit's rules run over the whole module: a copy is up to date once the module is.
    m_manager.RecalculateIfChanged();
}

BOOL CModuleFormCopy::IsGroupField(WORD field)
{
    CModuleFormField* f = Field(field);
    return f && f->GetType() == FIELD_GROUPCHECK ? f->Info().def->group : 0;
}

void CModuleFormCopy::SelectGroupField(WORD field, int32_t select)
{
    const WORD group = WORD(IsGroupField(field));
    if (!group)
        return;
    for (auto& member : m_fields)
        if (member.GetType() == FIELD_GROUPCHECK && member.Info().def->group == group)
            member.StoreNumber(select && member.GetFieldId() == field ? 1 : 0);
}

void CModuleFormCopy::OverrideGroup(WORD field)
{
    const WORD group = WORD(IsGroupField(field));
    for (auto& member : m_fields)
        if (group && member.GetType() == FIELD_GROUPCHECK && member.Info().def->group == group)
            member.SetFlag(FLD_OVERRIDDEN, 1);
}

void CModuleFormCopy::ClearGroupOverride(WORD field)
{
    const WORD group = WORD(IsGroupField(field));
    for (auto& member : m_fields)
        if (group && member.GetType() == FIELD_GROUPCHECK && member.Info().def->group == group)
            member.SetFlag(FLD_OVERRIDDEN, 0);
}

CFormManager* CModuleFormCopy::GetFormManager()
{
    return &m_manager;
}

CModuleFormField* CModuleFormCopy::Field(WORD id)
{
    return id >= 1 && id <= m_fields.size() ? &m_fields[id - 1] : nullptr;
}

CModuleFormField* CModuleFormCopy::Field(const char* name, WORD occurrence)
{
    return Field(m_manager.FindField(m_form, name, occurrence));
}

CModuleFormField* CModuleFormCopy::Field(std::string_view name, WORD occurrence)
{
    return Field(m_manager.FieldIdOf(m_form, name, occurrence));
}

void CModuleFormCopy::ApplyInitialValues()
{
    for (auto& field : m_fields)
        if (const char* initial = field.Info().def->initial)
            field.StoreTyped(initial);
}
