/*
 * Runs one tax module, federal or state: it loads the module's libraries, form manager, print
 * manager and archive, and moves the module's data between that form manager and the entries of
 * the return container. The federal module has to be loaded before a state, because a state is
 * handed the federal managers. Loading a return rebuilds the copies from the entries that saving
 * wrote, with a conversion when the module's version differs, so both sides depend on the same
 * entry names. Before this code deletes or clears copies it tells their holders, who would
 * otherwise keep dangling pointers.
 */
#include "core/TaxModule.h"

#include "core/CopyTree.h"
#include "core/FormLayout.h"
#include "core/Helpers.h"
#include "core/HostServices.h"
#include "core/HostShell.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxDate.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <optional>
#include <vector>

namespace {

constexpr char kFederalCalcLibrary[] = "FEDCALC.DLL";
constexpr char kFederalPrintLibrary[] = "FEDPRINT.DLL";

// The library that holds a module's forms and calculations.
std::string CalcLibraryName(const std::string& module)
{
    // The federal name maps to a fixed library; any other name is put in front of the suffix, so
    // "CA" gives "CACALC.DLL".
    return module == "FEDERAL" ? kFederalCalcLibrary : module + "CALC.DLL";
}

// A text the module wrote into a buffer of ours: up to its NUL, never past the buffer
// (a module that forgot the NUL must not make us read on).
std::string FromBuffer(const char* buffer, size_t size)
{
    return std::string(buffer, strnlen(buffer, size));
}

std::string ProgramFile(const std::string& name)
{
    return ResolvePathNoCase(Places::Program(), name);
}

// The file the platform loads for "X.DLL" is "X.so" beside it, spelled in any case.
HMODULE LoadModuleLibrary(const std::string& name)
{
    const std::string path = ModuleLibraryPath(name);
    HMODULE library = LoadLibrary(path);
    if (!library)
        HostShell().Log(0x2, "Unable to load the tax-module library " + path + ": " + LibraryError());
    return library;
}

} // namespace

std::string ModuleLibraryPath(const std::string& library)
{
    return ResolvePathNoCase(Places::Program(), LibraryFileName(library));
}

std::vector<std::string> ModuleLibraryNames(const std::string& module)
{
    // The federal module is split over two libraries, while a state has its print manager in its
    // calculation library. Load follows the same split, so a change here needs one there.
    if (module == "FEDERAL")
        return {CalcLibraryName(module), kFederalPrintLibrary};
    return {CalcLibraryName(module)};
}

std::string ModuleDataEntryName(const std::string& module)
{
    return "MODDATA_" + module;
}

std::string ModuleVersionEntryName(const std::string& module)
{
    return "MODVER_" + module;
}

std::string ModuleMapEntryName(const std::string& module)
{
    return "MODMAP_" + module;
}

std::string FormMapEntryName(const std::string& module, const std::string& form)
{
    // The form name is the last part, so SaveToReturn and ReadFormMap must both pass the name the
    // module itself reports for the form.
    return "FORMMAP_" + module + "_" + form;
}

std::string FormDataEntryPrefix(const std::string& module, const std::string& form)
{
    // The closing separator matters: SaveToReturn appends the copy number directly to this prefix,
    // and LoadFromReturn finds the form name by the separator after it. Form CA3885A of module CA
    // gives "FORMDATA_CA_CA3885A_".
    return "FORMDATA_" + module + "_" + form + "_";
}

std::string_view EntryNamePart(std::string_view name, int n)
{
    // Parts are counted from 1. In "CA3885A_12" part 1 is "CA3885A", part 2 is "12" and part 3 is
    // empty. The result is a view into the caller's characters and must not outlive them.
    size_t start = 0;
    for (int i = 1; i < n; ++i) {
        const size_t next = name.find('_', start);
        if (next == std::string_view::npos)
            return {};
        start = next + 1;
    }
    const size_t end = name.find('_', start);
    return name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

CTaxModule::CTaxModule(CModuleManager* owner) : m_owner(owner) {}

CTaxModule::~CTaxModule()
{
    // Unload tests each pointer before using it, so this also serves a module that never loaded or
    // was already unloaded.
    Unload();
}

CTaxModule* CTaxModule::Federal() const
{
    return m_owner ? m_owner->GetFederal() : nullptr;
}

CReturnDataFile* CTaxModule::ReturnFile() const
{
    // A module without a manager works on the program's global container; one with a manager uses
    // whatever container the manager hands out, which may be null, hence the checks in the
    // callers.
    return m_owner ? m_owner->GetReturnFile() : &theReturnFile;
}

// ---- Loading and unloading ----

BOOL CTaxModule::Load(const std::string& name)
{
    // Whatever was loaded before goes first, so even the early failures below leave the module
    // unloaded and not holding its previous state.
    Unload();
    const bool federalName = name == "FEDERAL";
    CTaxModule* federal = federalName ? nullptr : Federal();
    if (!federalName && (!federal || !federal->IsLoaded()))
        return FALSE; // a state is always loaded after the federal module

    m_calcLibrary = LoadModuleLibrary(CalcLibraryName(name));
    if (!m_calcLibrary)
        return FALSE;
    // From here on every failure releases what was loaded: a module that refused to
    // initialise must not leave its form manager or library behind.
    const auto fail = [this](const std::string& why) {
        // m_name is filled only after the module has been asked for it, so a failure before that
        // point is logged with "?". The message is built before Unload clears the name.
        HostShell().Log(0x2,
                        "Unable to load the tax module " + (m_name.empty() ? std::string("?") : m_name) + ": " + why);
        Unload();
        return FALSE;
    };
    auto createForms = GetProcAddress<CreateFormManagerFunction>(m_calcLibrary, kCreateFormManagerExport);
    if (!createForms)
        return fail("the library has no CreateFormManager");
    // The form manager is created, initialised and only then given the host services; the name,
    // version and return data are asked for after that.
    m_forms = createForms();
    if (!m_forms)
        return fail("no form manager");
    if (!m_forms->Initialize())
        return fail("the form manager did not initialise");
    m_forms->SetHostServices(&theHostServices);

    // The archive is found by the name the caller passed, because the module has not been asked
    // for its own name yet. Any answer other than 1 counts as a failure.
    if (m_archive.Open(ProgramFile(name + ".DAT")) != 1)
        return fail("its archive " + name + ".DAT cannot be read");

    char text[kModuleNameSize] = {};
    m_forms->GetModuleName(text);
    // From here on the name the module reports, not the one passed to Load, goes into its entry
    // names in the return.
    m_name = FromBuffer(text, sizeof text);
    // The buffer is reused, so it is wiped first: a version written without its NUL would
    // otherwise run on into what is left of the name.
    std::memset(text, 0, sizeof text);
    m_forms->GetModuleVersion(text);
    m_version = FromBuffer(text, sizeof text);

    // The module's own answer decides here, not the name it was loaded by. The federal module gets
    // return data at once; a state stays detached and empty until SetAttached or LoadFromReturn
    // brings it into the return.
    if (m_forms->IsFederal()) {
        if (!m_forms->NewReturnData())
            return fail("no return data");
        m_attached = TRUE; // the federal module always takes part in the return
    } else {
        // A null federal pointer gets this far only when the name was "FEDERAL", so this stops a
        // library loaded under that name that says it is not federal.
        if (!federal)
            return fail("the federal module is not loaded");
        m_forms->SetFederalManager(federal->m_forms);
    }

    // A state's print manager comes from the library already loaded, and m_printLibrary stays null
    // for it, so Unload does not free the same library twice.
    HMODULE printSource = m_calcLibrary;
    if (federalName) {
        m_printLibrary = LoadModuleLibrary(kFederalPrintLibrary);
        if (!m_printLibrary)
            return fail("no print library");
        printSource = m_printLibrary;
    }
    auto createPrint = GetProcAddress<CreatePrintManagerFunction>(printSource, kCreatePrintManagerExport);
    if (!createPrint)
        return fail("the library has no CreatePrintManager");
    m_print = createPrint();
    if (!m_print)
        return fail("no print manager");
    if (!m_print->Initialize())
        return fail("the print manager did not initialise");
    // The print manager works on the form manager created above, and a state's also gets both
    // federal managers. These are plain pointers, so the federal module must stay loaded as long
    // as a state uses them.
    m_print->SetFormManager(m_forms);
    if (!m_forms->IsFederal() && federal) {
        m_print->SetFederalFormManager(federal->m_forms);
        m_print->SetFederalPrintManager(federal->m_print);
    }
    m_print->SetHostServices(&theHostServices);
    return TRUE;
}

void CTaxModule::Unload()
{
    // The order matters. Each manager is released before the library holding its code is freed,
    // and the calculation library goes last because a state's print manager lives in it too. Each
    // step is skipped when its part is absent, which lets Load call this after a failure halfway
    // through.
    if (m_print)
        m_print->Release();
    m_print = nullptr;
    if (m_printLibrary)
        FreeLibrary(m_printLibrary);
    m_printLibrary = nullptr;
    if (m_archive.IsOpen())
        m_archive.Close();
    m_layouts.clear();
    m_layoutProblems.clear();
    if (m_forms) {
        // The holders hear of it while the copies still exist; after Release the pointers handed
        // to them would be dead.
        TellAllCopiesGoing();
        m_forms->Release();
    }
    m_forms = nullptr;
    if (m_calcLibrary)
        FreeLibrary(m_calcLibrary);
    m_calcLibrary = nullptr;
    m_name.clear();
    m_version.clear();
    m_attached = FALSE;
}

// ---- The module's part of the open return ----

BOOL CTaxModule::NewReturn()
{
    if (!m_forms)
        return FALSE;
    // A new return starts with the federal module attached and a state detached, whatever the
    // return before had.
    m_attached = m_forms->IsFederal();
    TellAllCopiesGoing();
    if (m_forms->IsFederal())
        return m_forms->NewReturnData();
    // The federal manager lets go of the state before the state's data is cleared, so it does not
    // stay attached to an emptied form manager.
    if (CTaxModule* federal = Federal(); federal && federal->m_forms)
        federal->m_forms->DetachState(m_forms);
    m_forms->ClearReturnData();
    return TRUE;
}

void CTaxModule::SetAttached(BOOL attach)
{
    // The federal module cannot be switched, and asking for the present state does nothing, which
    // also protects existing data from being made anew. Both flags are compared as truth values,
    // since a BOOL may be true with a value other than 1.
    if (!m_forms || m_forms->IsFederal() || (m_attached != 0) == (attach != 0))
        return;
    m_attached = attach ? TRUE : FALSE;
    TellAllCopiesGoing();
    CTaxModule* federal = Federal();
    CFormManager* federalForms = federal ? federal->m_forms : nullptr;
    // When attaching, the state gets its data before the federal manager learns of it; when
    // detaching, the federal manager drops it before the data goes. The federal side is thus tied
    // to the state only while the state has return data.
    if (m_attached) {
        m_forms->NewReturnData();
        if (federalForms)
            federalForms->AttachState(m_forms);
    } else {
        if (federalForms)
            federalForms->DetachState(m_forms);
        m_forms->ClearReturnData();
    }
    HostShell().RebuildStateMenus();
}

std::string CTaxModule::ReadEntryText(const std::string& entry) const
{
    std::string bytes;
    // A container or an entry that cannot be read gives an empty text, which LoadFromReturn takes
    // as a version different from the module's own.
    CReturnDataFile* file = ReturnFile();
    if (!file || !file->ReadEntry(entry, bytes))
        return {};
    // A text entry: up to its NUL, and never more than the writer's limit.
    bytes.resize(strnlen(bytes.data(), std::min(bytes.size(), kModuleDataTextSize)));
    return bytes;
}

BOOL CTaxModule::LoadFromReturn()
{
    if (!m_forms)
        return FALSE;
    CReturnDataFile* file = ReturnFile();
    CTaxModule* federal = Federal();
    CFormManager* federalForms = federal ? federal->m_forms : nullptr;

    // The load starts from an empty module: a state is detached, the holders are told, and only
    // then is the old data cleared. Leaving out the clearing would mix the old return's copies
    // with the new ones.
    m_attached = m_forms->IsFederal();
    if (!m_forms->IsFederal() && federalForms)
        federalForms->DetachState(m_forms);
    TellAllCopiesGoing();
    m_forms->ClearReturnData();

    BOOL result = TRUE;
    bool converted = false;
    const std::string dataEntry = ModuleDataEntryName(m_name);
    if (!file || !file->HasEntry(dataEntry)) {
        // Never saved with this module: a state stays detached and empty.
        result = m_forms->IsFederal() ? m_forms->NewReturnData() : TRUE;
    } else {
        const std::string text = ReadEntryText(dataEntry);
        // The text is the version, made of two words, then "ACTIVE" if the module took part. For
        // "A B ACTIVE" the saved version becomes "A B" and attached is true; for "A B" the third
        // word is empty and a state stays detached.
        const std::string word1 = GetToken(text, 1, ' ');
        const std::string savedVersion = word1 + " " + GetToken(text, 2, ' ');
        const bool attached = GetToken(text, 3, ' ') == "ACTIVE";

        // Data written by another version of the module goes through its conversion,
        // which needs the saved maps.
        const bool convert = savedVersion != m_version;
        int32_t savedDay = 0;
        std::string moduleMap;
        std::string federalMap;
        if (convert) {
            // The first word of the saved version is read as a date, and its day number tells the
            // conversion which data it is dealing with.
            savedDay = CTaxDate(word1).GetDayNumber();
            moduleMap = ReadModuleMap();
            if (moduleMap.empty())
                result = FALSE;
            // A state's conversion is given the federal module's saved map as well as its own, so
            // a missing federal map fails the load too.
            if (result && m_forms->IsState()) {
                federalMap = federal ? federal->ReadModuleMap() : std::string();
                if (federalMap.empty())
                    result = FALSE;
            }
        }
        // This only ever switches a state on; the federal module was marked attached above and
        // reads its copies even without the word.
        if (result && attached)
            m_attached = TRUE;

        if (result && m_attached) {
            const int count = file->GetEntryCount();
            // The module's copies: entries named "FORMDATA_<module>_<form>_<number>".
            const std::string copyPrefix = "FORMDATA_" + m_name + "_";
            std::string name;
            std::string bytes;
            std::string formName;
            std::string lastFormName; // the copies of a form come one after another
            WORD lastForm = 0;
            for (int i = 0; i < count && result; ++i) {
                if (!file->GetEntryName(name, i))
                    break;
                // The prefix ends with the separator, so a module is not handed the entries of
                // another whose name merely begins with its own.
                if (name.compare(0, copyPrefix.size(), copyPrefix) != 0)
                    continue;
                formName.assign(EntryNamePart(std::string_view(name).substr(copyPrefix.size()), 1));
                if (formName.empty())
                    continue;
                // Only a whole saved block reaches the module: the operations that take
                // one get no size, so a short entry would be read past its end.
                const std::string_view entry = file->GetEntryBytes(i); // by its place: the entry just named
                if (!IsWholeSavedBlock(entry.data(), uint32_t(entry.size()))) {
                    HostShell().Log(0x2, "The saved copy " + name + " is damaged");
                    result = FALSE;
                    break;
                }
                if (convert) {
                    // The form map is read again for each copy; a copy without a usable map fails
                    // the whole load rather than being left out.
                    const std::string formMap = ReadFormMap(formName);
                    if (formMap.empty()) {
                        result = FALSE;
                        break;
                    }
                    // The conversion is given a private copy of the block, so whatever it does
                    // with the bytes cannot change the container's own.
                    bytes.assign(entry);
                    m_forms->ConvertFormData(formName.c_str(), savedDay, moduleMap.data(),
                                             m_forms->IsState() ? federalMap.data() : nullptr, formMap.data(),
                                             bytes.data());
                } else {
                    // The form's number is looked up once for a run of copies with the same name.
                    // Should the copies come mixed, the lookup is merely repeated and the result
                    // is the same.
                    if (formName != lastFormName) {
                        lastForm = m_forms->FindForm(formName.c_str());
                        lastFormName = formName;
                    }
                    const WORD form = lastForm;
                    // FindForm's 0 means the module does not know the form. No copy is created
                    // then, and the load fails instead of silently losing saved data.
                    CFormCopy* copy = form ? m_forms->CreateCopy(form, 0, 0) : nullptr;
                    if (!copy) {
                        HostShell().Log(0x2, "The " + m_name + " module does not take the saved copy " + name);
                        result = FALSE;
                        break;
                    }
                    copy->LoadData(entry.data()); // the module reads the block and keeps nothing of it
                }
            }
            if (result && convert) {
                // A required form that the conversion left without a copy gets one.
                const WORD forms = m_forms->GetFormCount();
                for (WORD form = 1; form <= forms && result; ++form)
                    if (m_forms->TestFormKind(form, FORMKIND_REQUIRED) && m_forms->GetCopyCount(form) == 0 &&
                        !m_forms->CreateCopy(form, 1, 0))
                        result = FALSE;
            }
            if (result) {
                // Copies the module drops as it finishes (orphans, refused data) take
                // their line-item details with them.
                const CopyKeys before = GetCopyKeys();
                // Orphans go before FinishLoad, so the module finishes with the copies that stay.
                // The purge removes the details of what it deletes; the comparison with the
                // earlier keys catches what FinishLoad drops. A state is attached to the federal
                // manager only once it is complete.
                PurgeOrphanCopies();
                m_forms->FinishLoad();
                DeleteDetailsOfVanishedCopies(before);
                if (!m_forms->IsFederal() && federalForms)
                    federalForms->AttachState(m_forms);
                converted = convert;
            }
        }
    }

    if (result && converted && m_forms->IsFederal() && m_owner)
        m_owner->ClearNavigationState(); // form, copy and field numbers may have moved
    // A failed load ends as it began: the federal module attached but empty, a state detached and
    // empty. Details are deleted only once nothing can fail the load any more, so the return's
    // entries are still there after a failure.
    if (!result) {
        if (!m_forms->IsFederal() && m_attached && federalForms)
            federalForms->DetachState(m_forms);
        m_attached = m_forms->IsFederal();
        TellAllCopiesGoing();
        m_forms->ClearReturnData();
    }
    return result;
}

BOOL CTaxModule::SaveToReturn()
{
    CReturnDataFile* file = ReturnFile();
    if (!m_forms || !file)
        return FALSE;
    // Every entry is made in the kept buffer first, then they all replace their old
    // selves in the container at once, in the order written here.
    m_saveBytes.clear();
    size_t count = 0;
    // The names go into the kept entries' own strings: a save of the same return
    // allocates none.
    const auto add = [this, &count](std::string_view name, size_t size) -> char* {
        // The list of entries grows but never shrinks; count says how many belong to this save.
        // Anything beyond it is left over from a larger one and must not be used.
        if (count == m_saveEntries.size())
            m_saveEntries.emplace_back();
        SavedEntry& entry = m_saveEntries[count++];
        entry.name.assign(name);
        // The place is kept as an offset because the next resize may move the buffer. For the same
        // reason the pointer returned here is good only until the next add.
        entry.offset = m_saveBytes.size();
        entry.size = size;
        m_saveBytes.resize(entry.offset + size);
        return m_saveBytes.data() + entry.offset;
    };
    // A block the module fills: size bytes (the module's answer), then the module's
    // fill into exactly that many.
    const auto addBlock = [&add](std::string_view name, int32_t size, auto fill) {
        // A negative size from the module fails the save. A size of 0 still makes an entry, but
        // the module is not asked to fill it.
        if (size < 0)
            return false;
        char* buffer = add(name, static_cast<size_t>(size));
        if (size > 0)
            fill(buffer);
        return true;
    };
    const auto addText = [&add](std::string_view name, const std::string& text) {
        // The closing NUL is stored with the text; ReadEntryText cuts the text off there.
        std::memcpy(add(name, text.size() + 1), text.c_str(), text.size() + 1);
    };
    try {
        // LoadFromReturn takes this apart again: the first two words are compared with the
        // module's version and the third must be exactly "ACTIVE".
        addText(ModuleDataEntryName(m_name), m_version + (m_attached ? " ACTIVE" : ""));
        std::string installed = GetModuleIniVersion(m_name);
        if (installed.empty())
            installed = "0.0";
        addText(ModuleVersionEntryName(m_name), installed);
        if (!addBlock(ModuleMapEntryName(m_name), m_forms->GetModuleMapSize(),
                      [this](char* buffer) { m_forms->GetModuleMap(buffer); }))
            return FALSE;

        const WORD forms = m_forms->GetFormCount();
        std::string copyName; // a form's FormDataEntryPrefix, then the copy's number
        for (WORD form = 1; form <= forms; ++form) {
            const WORD copies = m_forms->GetCopyCount(form);
            size_t prefixLength = 0;
            for (WORD position = 1; position <= copies; ++position) {
                // The form's map is written once, before its first copy, and not at all for a form
                // without copies. LoadFromReturn needs it for each form whose copies it converts.
                if (position == 1) {
                    const std::string formName = GetFormName(form);
                    if (!addBlock(FormMapEntryName(m_name, formName), m_forms->GetFormMapSize(form),
                                  [this, form](char* buffer) { m_forms->GetFormMap(buffer, form); }))
                        return FALSE;
                    copyName = FormDataEntryPrefix(m_name, formName);
                    prefixLength = copyName.size();
                }
                CFormCopy* copy = m_forms->GetCopyAt(form, position);
                if (!copy)
                    continue;
                char number[8];
                const auto written = std::to_chars(number, number + sizeof number, copy->GetCopyNumber());
                // Cutting back to the prefix removes the previous copy's number. With
                // "FORMDATA_CA_CA3885A_" the prefix is 20 characters long, and copy 12 after copy
                // 3 gives "FORMDATA_CA_CA3885A_12", not "..._312".
                copyName.resize(prefixLength);
                copyName.append(number, written.ptr);
                if (!addBlock(copyName, copy->GetDataSize(), [copy](char* buffer) { copy->SaveData(buffer); }))
                    return FALSE;
            }
        }
        // The views are made only now that all entries are in place. Made earlier, they would
        // point into a buffer and into name strings that a later add may have moved.
        m_saveViews.clear();
        for (size_t k = 0; k < count; ++k) {
            const SavedEntry& entry = m_saveEntries[k];
            m_saveViews.push_back({entry.name, std::string_view(m_saveBytes).substr(entry.offset, entry.size)});
        }
        return file->ReplaceEntries(m_saveViews) ? TRUE : FALSE;
    } catch (const std::bad_alloc&) {
        // Nothing reaches the container before ReplaceEntries, so running out of memory while the
        // entries are being built leaves the saved ones as they were.
        return FALSE;
    }
}

// ---- Copies ----

CTaxModule::CopyKeys CTaxModule::GetCopyKeys() const
{
    CopyKeys keys;
    const WORD forms = m_forms ? m_forms->GetFormCount() : 0;
    for (WORD form = 1; form <= forms; ++form) {
        const WORD copies = m_forms->GetCopyCount(form);
        for (WORD position = 1; position <= copies; ++position)
            if (CFormCopy* copy = m_forms->GetCopyAt(form, position))
                keys.emplace_back(form, copy->GetCopyNumber());
    }
    // The keys are pairs of form and copy number, sorted because DeleteDetailsOfVanishedCopies
    // compares two such lists with set_difference, which needs sorted input. They hold no
    // pointers, so they stay usable after the copies are gone.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

void CTaxModule::DeleteDetailsOf(const CopyKeys& copies)
{
    CReturnDataFile* file = ReturnFile();
    if (!file || copies.empty())
        return;
    // The prefixes end with the separator after the copy number, so that copy 100's
    // details never take those of copies 1000 to 1009 along.
    std::vector<std::string> prefixes;
    // There is room for two names of full length, the module's and the form's, plus the kind, the
    // separators and the number.
    char prefix[2 * kModuleNameSize + 32];
    for (const auto& [form, number] : copies) {
        const std::string formName = GetFormName(form);
        for (const char* kind : {"DL", "DN"}) {
            // The number has at least three digits: copy 7 of CA3885A in module CA gives
            // "DL_CA_CA3885A_007_" and "DN_CA_CA3885A_007_", while copy 1000 is written in full.
            // The prefix is put in upper case and then compared exactly.
            std::snprintf(prefix, sizeof prefix, "%s_%s_%s_%03d_", kind, m_name.c_str(), formName.c_str(), int(number));
            prefixes.push_back(MakeUpper(prefix));
        }
    }
    file->DeleteEntries([&prefixes](const std::string& name) {
        // A cheap test that turns away names not shaped like a detail entry before they are
        // compared with each prefix.
        if (name.size() < 3 || name[0] != 'D' || name[2] != '_')
            return false;
        for (const std::string& start : prefixes)
            if (name.compare(0, start.size(), start) == 0)
                return true;
        return false;
    });
}

void CTaxModule::DeleteDetailsOfVanishedCopies(const CopyKeys& before)
{
    const CopyKeys after = GetCopyKeys();
    CopyKeys vanished;
    // What was there before and is not there now has vanished: with (3,1) and (3,2) before and
    // only (3,2) after, the details of form 3, copy 1 are deleted. A copy remade with the same
    // number does not show up here.
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(vanished));
    DeleteDetailsOf(vanished);
}

void CTaxModule::DeleteFormCopy(CFormCopy* copy)
{
    if (!m_forms || !copy)
        return;
    // The module deletes the copies under it too; every copy that goes loses its
    // details, and so does the one asked for even when the module makes a fresh copy
    // with its number (the last copy of a required form).
    const CopyKeys before = GetCopyKeys();
    // The copy's form and number are read, and the holders of its whole subtree told, before
    // DeleteCopy; afterwards the pointer may no longer be used.
    DeleteDetailsOf({{copy->GetFormId(), copy->GetCopyNumber()}});
    TellCopyHolders(CopySubtree(copy));
    m_forms->DeleteCopy(copy);
    DeleteDetailsOfVanishedCopies(before);
}

void CTaxModule::TellAllCopiesGoing()
{
    // The copies are gathered first and their holders told in one call, so this must run before
    // the module clears or releases them. Without a form manager the list is simply empty.
    std::vector<CFormCopy*> copies;
    const WORD forms = m_forms ? m_forms->GetFormCount() : 0;
    for (WORD form = 1; form <= forms; ++form)
        for (WORD position = 1; position <= m_forms->GetCopyCount(form); ++position)
            if (CFormCopy* copy = m_forms->GetCopyAt(form, position))
                copies.push_back(copy);
    TellCopyHolders(copies);
}

bool CTaxModule::AreParentsLoaded(WORD form) const
{
    // A copy whose parents live in a module whose data was kept as read (or that did
    // not load) has no parent now only because that module is empty: it is no orphan.
    if (m_forms->HasFederalParentForms(form)) {
        const CTaxModule* federal = Federal();
        if (!federal || !federal->IsLoaded() || (m_owner && m_owner->IsModuleDataKept(federal->GetName())))
            return false;
    }
    // The same holds for parents in this module: if its own data was kept as read, a missing
    // parent proves nothing. A form without parent forms here, or a module without a manager,
    // passes.
    return !m_forms->HasParentForms(form) || !m_owner || !m_owner->IsModuleDataKept(m_name);
}

void CTaxModule::PurgeOrphanCopies()
{
    if (!m_forms)
        return;
    // The list of all copies is made only when an orphan turns up, so a load without orphans does
    // not pay for it.
    std::optional<CopyKeys> before; // taken before the first copy goes
    const WORD forms = m_forms->GetFormCount();
    for (WORD form = 1; form <= forms; ++form) {
        // Copies of a form that has no parent forms at all never have a parent, so without this
        // test they would all be deleted as orphans.
        if (!m_forms->HasParentForms(form) && !m_forms->HasFederalParentForms(form))
            continue;
        if (!AreParentsLoaded(form))
            continue;
        // The count is asked again after each deletion: deleting a copy may take
        // others with it, and the next copy moves into the position just freed.
        for (WORD position = 1; position <= m_forms->GetCopyCount(form);) {
            CFormCopy* copy = m_forms->GetCopyAt(form, position);
            if (copy && !copy->GetParent()) {
                if (!before)
                    before = GetCopyKeys();
                // The count from just before the deletion shows whether anything went. With 3
                // copies and an orphan at position 1, a drop to 2 keeps the position at 1 for the
                // copy that moved up; a count still at 3 moves on to position 2.
                const WORD count = m_forms->GetCopyCount(form);
                DeleteDetailsOf({{form, copy->GetCopyNumber()}});
                TellCopyHolders(CopySubtree(copy));
                m_forms->DeleteCopy(copy);
                if (m_forms->GetCopyCount(form) >= count)
                    ++position; // the module kept or remade it: go on rather than loop
            } else {
                ++position;
            }
        }
    }
    // Each orphan's own details are already gone; this removes those of the copies that went along
    // with it.
    if (before)
        DeleteDetailsOfVanishedCopies(*before);
}

std::string CTaxModule::ReadModuleMap() const
{
    std::string bytes;
    CReturnDataFile* file = ReturnFile();
    // A missing, empty, unreadable or incomplete map gives an empty string, and LoadFromReturn
    // then refuses to convert. The block has to be whole because the conversion receives only a
    // pointer, without a size.
    if (!file || file->GetEntrySize(ModuleMapEntryName(m_name)) <= 0 ||
        !file->ReadEntry(ModuleMapEntryName(m_name), bytes) || !IsWholeSavedBlock(bytes.data(), uint32_t(bytes.size())))
        return {};
    return bytes;
}

std::string CTaxModule::ReadFormMap(const std::string& formName) const
{
    std::string bytes;
    CReturnDataFile* file = ReturnFile();
    // Follows the same rule as ReadModuleMap: an empty result means there is no map that a
    // conversion could use.
    const std::string entry = FormMapEntryName(m_name, formName);
    if (!file || file->GetEntrySize(entry) <= 0 || !file->ReadEntry(entry, bytes) ||
        !IsWholeSavedBlock(bytes.data(), uint32_t(bytes.size())))
        return {};
    return bytes;
}

// ---- Supporting forms ----

namespace {

struct SupportRow
{
    // One line of the list: an existing copy, or, with copyNumber 0, a place for a copy that does
    // not exist yet.
    WORD kind = 0;
    WORD formId = 0;
    WORD copyNumber = 0;
    WORD detail = 0;
    WORD matchParent = 0;
    BOOL onePerParent = FALSE;
    BOOL federal = FALSE;
};

} // namespace

// Walks the rows of a field's supporting-forms list; visit returns false to stop.
template <typename Visit>
static void WalkSupportingForms(const CTaxModule& module, CTaxModule* federalModule, CFormCopy* copy, CFormField* field,
                                Visit visit)
{
    CFormManager* forms = module.GetFormManager();
    if (!forms || !copy || !field)
        return;
    const WORD form = copy->GetFormId();
    const WORD fieldId = field->GetFieldId();
    const WORD links = forms->GetLinkCount(form, fieldId);
    // A depreciation worksheet of California hangs under the federal asset's worksheet,
    // one level below the copy of CA3885A's parent.
    const bool caDepreciation = module.GetName() == "CA" && CompareNoCase(module.GetFormName(form), "CA3885A") == 0;
    // Rows come link by link in the module's order, and within a link by copy position. Links and
    // positions are both counted from 1.
    for (WORD k = 1; k <= links; ++k) {
        SupportLink link{};
        forms->GetLink(&link, form, fieldId, k);
        // Only a state's link can point into the federal module; the federal module's own links
        // stay inside it whatever their flag says. A link whose target module is not available
        // gives no rows.
        const bool toFederal = module.IsStateModule() && link.federal;
        const CTaxModule* target = toFederal ? federalModule : &module;
        CFormManager* targetForms = target ? target->GetFormManager() : nullptr;
        if (!targetForms)
            continue;
        // For the two maximum kinds the target form's own limit is the expected number of copies;
        // for the others the kind is itself that number, so kind 2 expects two copies.
        const bool byMaximum = link.kind == LINK_MAXCOPIES || link.kind == LINK_MAXCOPIESNOROW;
        const int expected = byMaximum ? targetForms->GetMaxCopies(link.targetForm) : link.kind;
        const bool special =
            caDepreciation && CompareNoCase(target->GetFormName(link.targetForm), "CAWDEPR") == 0 && copy->GetParent();
        SupportRow row;
        row.kind = link.kind;
        row.formId = link.targetForm;
        row.detail = link.detail;
        row.matchParent = link.matchParent;
        row.onePerParent = link.kind == LINK_MAXCOPIESNOROW;
        row.federal = toFederal ? TRUE : FALSE;
        int counted = 0;
        const WORD copies = targetForms->GetCopyCount(link.targetForm);
        for (WORD position = 1; position <= copies; ++position) {
            CFormCopy* candidate = targetForms->GetCopyAt(link.targetForm, position);
            if (!candidate)
                continue;
            CFormCopy* parent = candidate->GetParent();
            // Without matchParent each copy of the target form counts. With it, only copies
            // directly under this one do, or, for the special worksheet, those whose parent's
            // parent is this copy's own parent.
            const bool counts =
                !link.matchParent || parent == copy || (special && parent && parent->GetParent() == copy->GetParent());
            if (!counts)
                continue;
            ++counted;
            row.copyNumber = candidate->GetCopyNumber();
            if (!visit(row))
                return;
        }
        // However many copies are lacking, one open row is added. With 3 expected, 2 existing
        // copies give 3 rows, none gives 1 row, and 3 give 3 rows with no open one.
        // LINK_MAXCOPIESNOROW never gets the open row.
        if (link.kind != LINK_MAXCOPIESNOROW && counted < expected) {
            row.copyNumber = 0;
            if (!visit(row))
                return;
        }
    }
}

int CTaxModule::CountSupportingForms(CFormCopy* copy, CFormField* field)
{
    int rows = 0;
    // The count comes from the same walk that GetSupportingForm uses, so rows 1 up to this number
    // are the ones it can find, as long as no copy is created or deleted in between.
    WalkSupportingForms(*this, Federal(), copy, field, [&rows](const SupportRow&) {
        ++rows;
        return true;
    });
    return rows;
}

WORD CTaxModule::GetSupportingForm(CFormCopy* copy, CFormField* field, int row, WORD& formId, WORD& copyNumber,
                                   WORD& linkDetail, WORD& matchParent, BOOL& onePerParent, BOOL& federal)
{
    // Everything is cleared first, so a row outside the list, 0 included, returns kind 0 and
    // leaves no old values in the caller's variables.
    formId = copyNumber = linkDetail = matchParent = 0;
    onePerParent = federal = FALSE;
    WORD kind = 0;
    int n = 0;
    WalkSupportingForms(*this, Federal(), copy, field, [&](const SupportRow& found) {
        // Rows are counted from 1; returning true walks on, and the false at the wanted row ends
        // the walk.
        if (++n != row)
            return true;
        kind = found.kind;
        formId = found.formId;
        copyNumber = found.copyNumber;
        linkDetail = found.detail;
        matchParent = found.matchParent;
        onePerParent = found.onePerParent;
        federal = found.federal;
        return false;
    });
    return kind;
}

// ---- Queries ----

BOOL CTaxModule::IsFederal() const
{
    return m_forms ? m_forms->IsFederal() : FALSE;
}

BOOL CTaxModule::IsStateModule() const
{
    return m_forms ? m_forms->IsState() : FALSE;
}

namespace {

// A text the module writes into a buffer of the interface's size for it.
template <size_t Size, typename Ask> std::string AskText(bool ready, Ask ask)
{
    // The zeroed buffer makes the result empty when the module writes nothing or is not asked at
    // all. Callers pass the pointer they are about to use as the ready flag, so a null one is
    // never called through.
    char text[Size] = {};
    if (ready)
        ask(text);
    return FromBuffer(text, Size);
}

} // namespace

std::string CTaxModule::GetTitle() const
{
    return AskText<kModuleNameSize>(m_forms, [this](char* text) { m_forms->GetModuleTitle(text); });
}

std::string CTaxModule::GetFormName(WORD form) const
{
    return AskText<kModuleNameSize>(m_forms, [&](char* text) { m_forms->GetFormName(text, form); });
}

std::string CTaxModule::GetFieldName(WORD form, WORD field) const
{
    return AskText<kModuleNameSize>(m_forms, [&](char* text) { m_forms->GetFieldName(text, form, field); });
}

std::string CTaxModule::GetFormTitle(WORD form) const
{
    return AskText<kFormTitleSize>(m_forms, [&](char* text) { m_forms->GetFormTitle(text, form); });
}

std::string CTaxModule::GetFormDescription(WORD form) const
{
    return AskText<kLongTextSize>(m_forms, [&](char* text) { m_forms->GetFormDescription(text, form); });
}

std::string CTaxModule::GetCopyTitle(CFormCopy* copy) const
{
    // The question goes to the copy itself, so the copy is what has to be there, not the form
    // manager.
    return AskText<kLongTextSize>(copy, [&](char* text) { copy->GetDescription(text); });
}

std::string CTaxModule::GetFormQnAEntry(WORD form) const
{
    return AskText<kLongTextSize>(m_forms, [&](char* text) { m_forms->GetFormInterviewStart(text, form); });
}

std::string CTaxModule::GetFormAltQnAEntry(WORD form) const
{
    return AskText<kLongTextSize>(m_forms, [&](char* text) { m_forms->GetFormInterviewReview(text, form); });
}

int32_t CTaxModule::GetFieldInt(const char* name) const
{
    // 0 is also the answer without a module or a name, so it does not prove that the field holds
    // 0.
    return m_forms && name ? m_forms->GetNamedInt(name) : 0;
}

int64_t CTaxModule::GetFieldMoney(const char* name) const
{
    return m_forms && name ? m_forms->GetNamedMoney(name) : 0;
}

std::string CTaxModule::GetFieldText(const char* name) const
{
    CFormField* field = m_forms && name ? m_forms->FindNamedField(name) : nullptr;
    if (!field)
        return {};
    const int32_t length = field->GetTextLength();
    if (length <= 0)
        return {};
    // One byte more than the reported length leaves room for the NUL: length 5 makes a buffer of
    // 6. The text is then cut at its first NUL, in case the field wrote less than it announced.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    field->GetText(text.data(), int32_t(text.size()));
    text.resize(strnlen(text.data(), text.size()));
    return text;
}

WORD CTaxModule::GetCategoryFormCount(DWORD kind) const
{
    // This is the highest position in the category, not a tally of its forms: positions 1, 2 and 4
    // give 4. GetCategoryForm then answers 0 for position 3, which a caller walking the range must
    // expect.
    WORD largest = 0;
    const WORD forms = m_forms ? m_forms->GetFormCount() : 0;
    for (WORD form = 1; form <= forms; ++form)
        largest = std::max(largest, m_forms->GetFormOrder(form, kind));
    return largest;
}

WORD CTaxModule::GetCategoryForm(DWORD kind, WORD position) const
{
    const WORD forms = m_forms ? m_forms->GetFormCount() : 0;
    // Position 0 ends the search at once, so a form that reports order 0 is not returned for it.
    // If two forms share a position, the lower form number wins.
    for (WORD form = 1; form <= forms && position; ++form)
        if (m_forms->GetFormOrder(form, kind) == position)
            return form;
    return 0;
}

BOOL CTaxModule::HasOverriddenField() const
{
    const WORD forms = m_forms ? m_forms->GetFormCount() : 0;
    for (WORD form = 1; form <= forms; ++form) {
        const WORD copies = m_forms->GetCopyCount(form);
        const WORD fields = m_forms->GetFieldCount(form);
        for (WORD position = 1; position <= copies; ++position) {
            CFormCopy* copy = m_forms->GetCopyAt(form, position);
            // The copy is tested in the loop condition, so a position without one is passed over.
            // The search ends at the first overridden field, and only a return without any is
            // scanned in full.
            for (WORD id = 1; copy && id <= fields; ++id)
                if (CFormField* field = copy->GetField(id); field && field->TestFlag(FLD_OVERRIDDEN))
                    return TRUE;
        }
    }
    return FALSE;
}

BOOL CTaxModule::HasUserModifiedForm(const char* formName) const
{
    // A missing module, a null name and a name the module does not know all end up as form 0,
    // which counts as not modified.
    const WORD form = m_forms && formName ? m_forms->FindForm(formName) : 0;
    if (!form)
        return FALSE;
    const WORD copies = m_forms->GetCopyCount(form);
    for (WORD position = 1; position <= copies; ++position)
        if (CFormCopy* copy = m_forms->GetCopyAt(form, position); copy && copy->TestFlag(COPY_USEREDITED))
            return TRUE;
    return FALSE;
}

const FormLayout* CTaxModule::GetFormLayout(WORD form)
{
    auto it = m_layouts.find(form);
    // Each form's layout is read once. A failed read is remembered as a null entry, so it is not
    // tried again until Unload clears the cache. The layout belongs to the cache: its address
    // survives further insertions but not Unload.
    if (it == m_layouts.end()) {
        auto layout = std::make_unique<FormLayout>();
        std::string problem;
        if (!ReadFormLayoutEntry(this, form, *layout, &problem)) {
            layout.reset();
            m_layoutProblems[form] = problem;
        }
        it = m_layouts.emplace(form, std::move(layout)).first;
    }
    return it->second.get();
}

std::string CTaxModule::GetFormLayoutProblem(WORD form)
{
    // The layout is asked for first because the problem text is recorded only when a read has been
    // tried; a layout that was read well has no problem to report.
    if (GetFormLayout(form))
        return {};
    const auto it = m_layoutProblems.find(form);
    return it == m_layoutProblems.end() ? std::string() : it->second;
}

std::string CTaxModule::GetFormDisplayName(WORD form) const
{
    // The separating space is added unconditionally, so without a loaded module the result is a
    // single space, not an empty text.
    return GetTitle() + " " + GetFormTitle(form);
}
