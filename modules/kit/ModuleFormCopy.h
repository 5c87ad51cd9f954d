#pragma once
// One copy of a form of a table-driven module: its fields, flags, copy number and the
// copy it hangs under.

#include "modules/kit/ModuleFormField.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CBlockReader;
class CModuleFormManager;

// The contents of a copy's saved block, read whole before anything is stored. The
// texts are views into the block read (or, for a renamed field, the module's table) and
// last as long as it does.
struct SavedValue
{
    std::string_view name;
    WORD occurrence = 0;
    WORD type = 0;
    DWORD flags = 0;
    int64_t number = 0;
    double decimal = 0;
    std::string_view text;
};

struct SavedCopy
{
    std::string_view form;
    WORD copyNumber = 0;
    DWORD flags = 0;
    std::string_view parentModule;
    std::string_view parentForm;
    WORD parentCopy = 0;
    std::vector<SavedValue> values;
};

// False when the block is damaged or does not end where its values do. A SavedCopy read
// into again keeps its storage.
bool ReadSavedCopy(CBlockReader& reader, SavedCopy& saved);

class CModuleFormCopy final : public CFormCopy
{
public:
    CModuleFormCopy(CModuleFormManager& manager, WORD form, WORD copyNumber);
    // A copy of a cleared return is kept to be made again by the next load, which saves
    // allocating and freeing every copy's fields each time a return is opened (not in a
    // build with the address checker: see CModuleFormManager::ClearCopies). Retire
    // empties it; Revive makes it a new copy with that number.
    void Retire();
    void Revive(WORD copyNumber);
    // A field's value or flags changed (once a field until the copy is retired): the
    // fields that may differ from a new copy's are the ones listed, which is what a save
    // writes and a retirement empties.
    void NoteFieldStored(WORD id);

    WORD GetFormId() override { return m_form; }
    WORD GetCopyNumber() override { return m_copyNumber; }
    WORD GetPosition() override;
    CFormCopy* GetParent() override;
    void SetParent(CFormCopy* parent, int32_t attach) override;
    int32_t GetDataSize() override;
    void SaveData(void* buffer) override;
    void LoadData(const void* buffer) override;
    BOOL TestFlag(DWORD mask) override { return (m_flags & mask) != 0; }
    void SetFlag(DWORD mask, BOOL on) override;
    void Placeholder10() override {}
    CFormField* GetField(WORD field) override { return Field(field); }
    void GetDescription(char* buffer256) override;
    void Calculate() override;
    void Placeholder14() override {}
    void SelectGroupField(WORD field, int32_t select) override;
    BOOL IsGroupField(WORD field) override;
    CFormManager* GetFormManager() override;
    void Placeholder18() override {}
    void Placeholder19() override {}
    void OverrideGroup(WORD field) override;
    void ClearGroupOverride(WORD field) override;

    // ---- For the module itself ----
    CModuleFormManager& Manager() { return m_manager; }
    const FormDef& Def() const;
    CModuleFormField* Field(WORD id);
    CModuleFormField* Field(const char* name, WORD occurrence = 0);
    CModuleFormField* Field(std::string_view name, WORD occurrence);
    const std::vector<CModuleFormField>& Fields() const { return m_fields; }
    DWORD Flags() const { return m_flags; }
    // Gives every field of a new copy its initial value.
    void ApplyInitialValues();
    // The saved data of the copy, into a buffer of the caller's (emptied first).
    void SerializeInto(std::string& buffer);
    // Reads saved data; fields are found by name, so data of another version loads too
    // (fields it does not know are skipped; those an earlier release named otherwise are
    // found under their new names). onlyCarried keeps to the fields carried
    // into next year's return. False when the block is refused. asSaved (when given) is
    // set when the copy now holds exactly what was saved, and the module's values were
    // calculated when it was saved.
    bool Deserialize(CBlockReader& reader, bool onlyCarried, bool* asSaved = nullptr);
    bool WasRefused() const { return m_refused; }
    // The copy this one hangs under, by module, form and copy number; "" = none.
    bool HasParentReference() const { return !m_parentModule.empty(); }
    bool IsChildOf(CFormCopy* parent);

private:
    CModuleFormManager& m_manager;
    WORD m_form;
    WORD m_copyNumber;
    DWORD m_flags = 0;
    std::vector<CModuleFormField> m_fields; // by id; never resized after the copy is made
    std::vector<WORD> m_stored;             // NoteFieldStored, in id order when m_storedInOrder
    bool m_storedInOrder = true;
    std::string m_parentModule;
    std::string m_parentForm;
    WORD m_parentCopy = 0;
    bool m_refused = false;
};
