#pragma once
// CTaxModule: the program's record of one loaded tax module. It loads and frees the
// module's libraries, holds its form manager, print manager and data archive, knows
// whether the module takes part in the open return (is attached), and moves the
// module's share of the return between the module and the return container. The
// module manager (CModuleManager) owns every record and decides when each step runs.

#include "core/DataFile.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModuleInterface.h"
#include "platform/system/Library.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CModuleManager;
struct FormLayout;

class CTaxModule
{
public:
    explicit CTaxModule(CModuleManager* owner);
    ~CTaxModule(); // unloads first
    CTaxModule(const CTaxModule&) = delete;
    CTaxModule& operator=(const CTaxModule&) = delete;

    // Loads the libraries, the objects and the archive of the module named "FEDERAL" or
    // a state code. FALSE, with everything released again, when any step fails; a state
    // needs the federal module loaded first. No message is shown.
    BOOL Load(const std::string& name);
    // Releases the objects and libraries: print manager, print library, archive, form
    // manager, calculation library.
    void Unload();
    bool IsLoaded() const { return m_forms != nullptr; }

    // Empties the module for a new return (a state ends detached).
    BOOL NewReturn();
    // Attaches (fresh empty data) or detaches (data cleared) a state; nothing for the
    // federal module or when the flag already has that value.
    void SetAttached(BOOL attach);
    BOOL IsAttached() const { return m_attached; }

    // Hands the module its entries of the return container; FALSE (the module emptied)
    // when its data cannot be loaded.
    BOOL LoadFromReturn();
    // Writes the module's entries into the return container, replacing those of the
    // same names; FALSE at the first entry that cannot be written.
    BOOL SaveToReturn();

    // Deletes a copy and the line-item details of its fields, and the details of every
    // other copy the module deletes with it (the copies under it).
    void DeleteFormCopy(CFormCopy* copy);
    // Every copy of the module is about to go (a new or opened return, a state's data
    // cleared, the module unloaded): the copy holders (core/CopyTree.h) let theirs go
    // first.
    void TellAllCopiesGoing();
    // Deletes every copy without a parent of a form that exists only under parents, with
    // its details. Forms whose parents belong to a module whose data is kept as read
    // (or did not load) keep their copies: their parents are missing only for now.
    void PurgeOrphanCopies();

    // The module's copies by form and copy number, to learn which ones an operation of
    // the module took away: sorted, each once.
    using CopyKeys = std::vector<std::pair<WORD, WORD>>;
    CopyKeys GetCopyKeys() const;
    // Deletes the line-item details ("DL_", "DN_") of every copy in before that the
    // module no longer has.
    void DeleteDetailsOfVanishedCopies(const CopyKeys& before);
    // The "MODMAP_" entry of the module, or the "FORMMAP_" entry of one of its forms;
    // empty when absent, empty, or not a whole saved block.
    std::string ReadModuleMap() const;
    std::string ReadFormMap(const std::string& formName) const;

    // The rows of the supporting-forms list of a field of a copy: one per target copy
    // that counts, and one for a copy still to be added.
    int CountSupportingForms(CFormCopy* copy, CFormField* field);
    // One row (1-based): its target form, the counted copy's number (0 for the row of a
    // copy to be added), the link's detail word and match-parent flag, whether the kind
    // is 10003 and whether the target is federal; the result is the link kind, 0 (and
    // every output 0) when there is no such row.
    WORD GetSupportingForm(CFormCopy* copy, CFormField* field, int row, WORD& formId, WORD& copyNumber,
                           WORD& linkDetail, WORD& matchParent, BOOL& onePerParent, BOOL& federal);

    // ---- Queries of the module ----
    const std::string& GetName() const { return m_name; }
    const std::string& GetVersion() const { return m_version; }
    CFormManager* GetFormManager() const { return m_forms; }
    CPrintManager* GetPrintManager() const { return m_print; }
    HMODULE GetCalcLibrary() const { return m_calcLibrary; }
    HMODULE GetPrintLibrary() const { return m_printLibrary; }
    CDataFile& GetArchive() { return m_archive; }
    // A form's layout, decoded from the archive when first asked for and kept while the
    // module is loaded (its archive does not change under it); null when it has none.
    const FormLayout* GetFormLayout(WORD form);
    // Why GetFormLayout has no layout for the form ("its layout is damaged (...)", the end
    // of a sentence that names the form); empty when it has one.
    std::string GetFormLayoutProblem(WORD form);
    // The form as a user knows it: the module's title and the form's ("California Form 540").
    std::string GetFormDisplayName(WORD form) const;

    BOOL IsFederal() const;
    BOOL IsStateModule() const;
    std::string GetTitle() const;
    std::string GetFormName(WORD form) const;
    std::string GetFieldName(WORD form, WORD field) const;
    std::string GetFormTitle(WORD form) const;
    std::string GetFormDescription(WORD form) const;
    std::string GetCopyTitle(CFormCopy* copy) const;
    std::string GetFormQnAEntry(WORD form) const;
    std::string GetFormAltQnAEntry(WORD form) const;
    int32_t GetFieldInt(const char* name) const;
    int64_t GetFieldMoney(const char* name) const;
    // The text of a return-level named field; empty when the module has no such name.
    std::string GetFieldText(const char* name) const;
    // The largest place of any form in a Forms Explorer category, and the form at a
    // 1-based place (0 when none).
    WORD GetCategoryFormCount(DWORD kind) const;
    WORD GetCategoryForm(DWORD kind, WORD position) const;
    BOOL HasOverriddenField() const;
    BOOL HasUserModifiedForm(const char* formName) const;

private:
    friend class CModuleManager;
    // The manager's reset clears the flag without telling the module.
    void ClearAttachedFlag() { m_attached = FALSE; }
    CTaxModule* Federal() const;
    bool AreParentsLoaded(WORD form) const;
    void DeleteDetailsOf(const CopyKeys& copies);
    class CReturnDataFile* ReturnFile() const;
    std::string ReadEntryText(const std::string& entry) const;

    CModuleManager* m_owner = nullptr;
    CFormManager* m_forms = nullptr;
    CPrintManager* m_print = nullptr;
    HMODULE m_calcLibrary = nullptr;
    HMODULE m_printLibrary = nullptr;
    std::string m_name;
    std::string m_version;
    CDataFile m_archive;
    std::map<WORD, std::unique_ptr<FormLayout>> m_layouts; // null: the form has none
    std::map<WORD, std::string> m_layoutProblems;          // why, for those without
    BOOL m_attached = FALSE;
    // What a save writes: every block side by side in one buffer, and where each lies;
    // kept from one save to the next, so a save allocates little.
    struct SavedEntry
    {
        std::string name;
        size_t offset = 0;
        size_t size = 0;
    };
    std::string m_saveBytes;
    std::vector<SavedEntry> m_saveEntries;
    std::vector<CReturnDataFile::NewEntry> m_saveViews;
};

// Where a module library ("FEDCALC.DLL") is, in the program folder.
std::string ModuleLibraryPath(const std::string& library);
// The libraries a module ("FEDERAL", "CA") loads.
std::vector<std::string> ModuleLibraryNames(const std::string& module);

// Entry names of a module's share of the return.
std::string ModuleDataEntryName(const std::string& module);
std::string ModuleVersionEntryName(const std::string& module);
std::string ModuleMapEntryName(const std::string& module);
std::string FormMapEntryName(const std::string& module, const std::string& form);
// A copy's entry is this, then its copy number ("FORMDATA_FEDERAL_USDW2_3").
std::string FormDataEntryPrefix(const std::string& module, const std::string& form);
// The n-th (1-based) part of an entry name split at underscores ("FORMDATA", module,
// form, copy ...); empty when the name has fewer parts.
std::string_view EntryNamePart(std::string_view name, int n);
// "MODDATA_" entries are texts of at most this many bytes.
inline constexpr size_t kModuleDataTextSize = 128;
