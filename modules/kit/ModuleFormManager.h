#pragma once
// The form manager of a table-driven tax module: it holds the return's copies of the
// module's forms, answers the program's questions from the module's tables, runs its
// calculation rules after every change, and saves and reads its data as
// self-describing blocks. A module's library makes one from its ModuleDefinition.

#include "modules/kit/ModuleFormCopy.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CModuleFormManager : public CFormManager
{
public:
    explicit CModuleFormManager(const ModuleDefinition& definition);
    CModuleFormManager(const CModuleFormManager&) = delete;
    CModuleFormManager& operator=(const CModuleFormManager&) = delete;
    virtual ~CModuleFormManager();

    BOOL Initialize() override;
    void Release() override;
    BOOL NewReturnData() override;
    void ClearReturnData() override;
    WORD FindForm(const char* formName) override;
    WORD FindField(WORD form, const char* fieldName, WORD occurrence) override;
    void Placeholder6() override {}
    CFormCopy* CreateCopy(WORD form, BOOL initialise, int32_t reserved) override;
    void Placeholder8() override {}
    CFormCopy* GetCopy(WORD form, WORD copyNumber) override;
    CFormCopy* GetCopyAt(WORD form, WORD position) override;
    WORD GetCopyCount(WORD form) override;
    WORD GetMaxCopies(WORD form) override;
    WORD GetFieldCount(WORD form) override;
    BOOL TestFormKind(WORD form, DWORD kindMask) override;
    WORD GetFormCount() override { return WORD(m_forms.size()); }
    BOOL IsFederal() override { return m_def.federal; }
    BOOL IsState() override { return !m_def.federal; }
    void GetModuleName(char* buffer64) override;
    void GetModuleVersion(char* buffer64) override;
    void GetModuleTitle(char* buffer64) override;
    void GetFormName(char* buffer64, WORD form) override;
    void GetFieldName(char* buffer64, WORD form, WORD field) override;
    void GetFormTitle(char* buffer128, WORD form) override;
    void GetFormDescription(char* buffer256, WORD form) override;
    WORD GetFormOrder(WORD form, DWORD kind) override;
    void FinishLoad() override;
    WORD GetLinkCount(WORD form, WORD field) override;
    void GetLink(SupportLink* link, WORD form, WORD field, WORD index) override;
    int32_t GetNamedInt(const char* name) override;
    int64_t GetNamedMoney(const char* name) override;
    void Placeholder31() override {}
    void Placeholder32() override {}
    CFormField* FindNamedField(const char* name) override;
    void SetFederalManager(CFormManager* federal) override { m_federal = federal; }
    void AttachState(CFormManager* state) override;
    void DetachState(CFormManager* state) override;
    void Placeholder37() override {}
    void Placeholder38() override {}
    WORD GetChildCount(CFormCopy* parent) override;
    CFormCopy* GetChild(CFormCopy* parent, WORD index) override;
    void Placeholder41() override {}
    void DeleteCopy(CFormCopy* copy) override;
    BOOL IsChildFormOf(WORD parentForm, WORD childForm) override;
    void Placeholder44() override {}
    WORD GetMaxChildCopies(WORD parentForm, WORD childForm) override;
    WORD GetMaxChildCopiesAt(WORD parentForm, WORD parentPosition) override;
    WORD GetChildCopyCount(CFormCopy* parent, WORD childForm) override;
    CFormCopy* GetChildCopy(CFormCopy* parent, WORD childForm, WORD index) override;
    BOOL HasParentForms(WORD form) override;
    BOOL HasFederalParentForms(WORD form) override;
    WORD GetParentFormCount(WORD form) override;
    WORD GetParentForm(WORD form, WORD index) override;
    WORD GetFederalParentFormCount(WORD form) override;
    WORD GetFederalParentForm(WORD form, WORD index) override;
    WORD GetSourceFormCount(WORD form) override;
    WORD GetSourceForm(WORD form, WORD index) override;
    WORD GetFederalSourceFormCount(WORD form) override;
    WORD GetFederalSourceForm(WORD form, WORD index) override;
    int32_t GetModuleMapSize() override;
    void GetModuleMap(void* buffer) override;
    int32_t GetFormMapSize(WORD form) override;
    void GetFormMap(void* buffer, WORD form) override;
    void ConvertFormData(const char* formName, int32_t savedVersionDay, const void* moduleMap,
                         const void* federalModuleMap, const void* formMap, const void* copyData) override;
    void GetFormHelpTopic(char* buffer256, WORD form) override;
    void Placeholder65() override {}
    void SetHostServices(CHostInterface* host) override { m_host = host; }
    BOOL ImportPriorYearForm(const char* formName, int32_t priorVersionDay, const void* moduleMap, const void* formMap,
                             const void* copyData, int32_t reserved) override;
    CFormCopy* GetLinkedCopy(WORD form, CFormCopy* copy) override;
    void ReleaseLinkedCopies() override {}
    void Placeholder70() override {}
    void GetFormInterviewStart(char* buffer256, WORD form) override;
    void GetFormInterviewReview(char* buffer256, WORD form) override;
    void GetFormExpertHelpTopic(char* buffer256, WORD form) override;
    void GetFieldHelpTopic(char* buffer256, WORD form, WORD field) override;
    void Placeholder75() override {}
    CFormField* FindNamedFieldAt(const char* name, WORD occurrence) override;
    void GetFieldCaption(char* buffer128, WORD form, WORD field) override;

    // ---- For the module's own code (copies, calculations, named values) ----
    const ModuleDefinition& Definition() const { return m_def; }
    const FormDef* FormDefOf(WORD form) const;
    const std::vector<FieldInfo>& FieldsOf(WORD form) const;
    WORD FormId(const char* formName) const;
    WORD PositionOf(CModuleFormCopy* copy) const;
    std::vector<CModuleFormCopy*> Copies(WORD form) const;
    CModuleFormCopy* FirstCopy(const char* formName) const;
    // Copies of this module attached to parent (of any module), of one form or of all.
    std::vector<CModuleFormCopy*> ChildrenOf(CFormCopy* parent, WORD childForm = 0) const;
    CModuleFormCopy* OwnCopy(CFormCopy* copy) const; // null when the copy is not this module's
    bool IsCopyNumberFree(WORD form, WORD number, const CModuleFormCopy* except) const;
    void NoteCopyNumber(WORD form, WORD number);
    // The form manager of a module by name: this one, FEDERAL, or one the host knows.
    CFormManager* ManagerNamed(const char* moduleName);
    CFormManager* Federal() const { return m_federal; }
    CHostInterface* Host() const { return m_host; }
    const std::vector<CFormManager*>& AttachedStates() const { return m_states; }
    // Runs every calculation rule until the values settle, then lets attached states
    // recalculate (they read this module's values).
    void Recalculate();
    // What a calculation ends with: the values count as calculated, and the attached
    // states recalculate.
    void FinishCalculation(bool settled);
    // What a field's Changed() and a copy's Calculate() run: the federal module
    // recalculates only when something the rules read changed since its last
    // calculation, or that calculation ended before the values settled (a state's rules
    // also read the federal module's values, so a state always recalculates).
    void RecalculateIfChanged();
    // Every change the rules could see calls this: a value or flag stored, a copy made,
    // deleted, flagged or put under another parent, data read, a state attached.
    void NoteDataChanged()
    {
        ++m_dataVersion;
        ++m_valuesVersion;
    }
    // How many times the rules have run to settle (for the tests).
    int GetCalculationCount() const { return m_calculations; }
    // Whether every value is the one the rules give: the last calculation ran until no
    // value changed, and nothing changed since.
    bool IsCalculated() const { return m_settled && m_valuesCalculatedVersion == m_valuesVersion; }
    // Whether the names of a form's fields differ in more than case (each name and
    // occurrence found by name is the field of that name).
    bool HasDistinctFieldNames(WORD form) const;

    // ---- Saving and loading a return ----
    // The values of a copy read from a block of the given version under the names this
    // version gives their fields (ModuleDefinition::renamedFields); true when a name
    // changed.
    bool ToCurrentFieldNames(SavedCopy& saved, uint16_t blockVersion) const;
    // The saved block of a copy: GetDataSize makes it, SaveData copies it out, so a
    // copy is serialised once a save (again only when something changed in between).
    // The buffer is kept from one copy and one save to the next.
    const std::string& SavedBlockOf(CModuleFormCopy& copy);
    // Where a copy's saved block is read into, kept from one copy to the next.
    SavedCopy& ReadingBuffer() { return m_reading; }
    // A field's id by its name, as FindField without copying the name; 0 = none.
    WORD FieldIdOf(WORD form, std::string_view fieldName, WORD occurrence) const;
    // A load since ClearReturnData that has read nothing but copies made for it
    // (CreateCopy without initialising) and their saved data exactly as a calculated
    // module saved it, and changed nothing else: the values are the ones the rules
    // give, and FinishLoad need not run them.
    bool IsLoadAsSaved() const { return m_loadAsSaved && m_dataVersion == m_loadVersion; }
    // After a copy's data was read: asSaved when the load was as saved before it
    // (IsLoadAsSaved) and the copy was read exactly as saved.
    void NoteCopyLoaded(bool asSaved);

protected:
    CModuleFormCopy* MakeCopy(WORD form, bool initialise, bool recalculate);
    // The forms made with a copy of this one (FormDef::madeWith) that have no copy get one.
    void MakeCompanions(WORD form);
    void ClearCopies();
    void RemoveCopy(CModuleFormCopy* copy);
    WORD NextCopyNumber(WORD form);
    bool ReadCopy(WORD form, const void* copyData, bool onlyCarried);
    // The figures of last year's copy that the module's prior-year table keeps.
    void KeepPriorYearFigures(const char* formName, const void* copyData);

private:
    // A field's name (the module's own text) and occurrence, and its id.
    struct FieldKey
    {
        std::string_view name;
        WORD occurrence = 0;
        WORD id = 0;
    };

    struct FormState
    {
        const FormDef* def = nullptr;
        std::vector<FieldInfo> fields;
        // Each name and occurrence once, the first field that has it; found through
        // fieldSlots, a hash table of their places (the program and the rules look
        // fields up by name all the time, without regard to case).
        std::vector<FieldKey> fieldIds;
        std::vector<WORD> fieldSlots;
        std::vector<std::unique_ptr<CModuleFormCopy>> copies;  // in position order
        std::vector<std::unique_ptr<CModuleFormCopy>> retired; // of a cleared return
        WORD highestCopyNumber = 0;
        bool distinctNames = true; // no two fields' names differ only in case
    };

    FormState* State(WORD form);
    const FormState* State(WORD form) const;
    static WORD CountList(const char* const* list);
    WORD ResolveList(const char* const* list, WORD index, CFormManager* owner) const;
    const NamedDef* FindNamed(const char* name) const;
    std::string ModuleMapBlock() const;
    std::string FormMapBlock(WORD form) const;
    bool RunRules();
    // The rules' targets found by id (once, not on every run of the rules).
    void FindRuleTargets();
    // A form without a copy whose carried-in line (FieldDef::carriedIn) would be given
    // an amount gets its copy, held as one with entries; true when one was made.
    bool MakeCarriedInCopies();

    const ModuleDefinition& m_def;
    std::vector<const RuleDef*> m_rules; // every table's, in the order they run
    // The form and field each rule stores into, by id (found by name once, not on
    // every run of the rules).
    struct RuleTarget
    {
        WORD form = 0;
        WORD field = 0;
    };
    std::vector<RuleTarget> m_ruleTargets;
    std::vector<FormState> m_forms;
    std::vector<WORD> m_formSlots; // the forms by name, as fieldSlots the fields
    CHostInterface* m_host = nullptr;
    CFormManager* m_federal = nullptr;
    std::vector<CFormManager*> m_states;
    bool m_calculating = false;
    uint64_t m_dataVersion = 1;
    uint64_t m_calculatedVersion = 0;
    // The module's own values and what they were calculated from: the data less the
    // states attached, which a calculation here does not read (it makes them calculate).
    uint64_t m_valuesVersion = 1;
    uint64_t m_valuesCalculatedVersion = 0;
    bool m_settled = false; // the last calculation ended because no value changed
    int m_calculations = 0;
    bool m_loadAsSaved = false;
    uint64_t m_loadVersion = 0; // the data version the load left
    // Between ClearReturnData and the end of a load (or a new return): copies are read,
    // and none is made for what the rules would carry in.
    bool m_loading = false;
    struct SavedBlock
    {
        const CModuleFormCopy* copy = nullptr;
        uint64_t version = 0;
        std::string bytes;
    } m_savedBlock;
    SavedCopy m_reading;
};
