#include "core/ModuleManager.h"

#include "core/Helpers.h"
#include "core/HostServices.h"
#include "core/HostShell.h"
#include "core/ReturnDataFile.h"
#include "core/SettingsStore.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Profile.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cstring>

CModuleManager theModuleManager;

const char* const kStateModuleCodes[44] = {"AL", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "GA", "HI",
                                           "ID", "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI",
                                           "MN", "MS", "MO", "MT", "NE", "NH", "NJ", "NM", "NY", "NC", "ND",
                                           "OH", "OK", "OR", "PA", "RI", "SC", "UT", "VT", "VA", "WV", "WI"};

namespace {

// The states the module INI lists as installed ("1"), in plain character order, so AR
// comes before AZ whatever order the INI lists them in. The INI is read for the states
// it lists, not once for every state (this runs at every start and whenever the program
// comes to the front).
std::vector<std::string> InstalledStateModules()
{
    const std::string ini = ResolvePathNoCase(Places::Program(), kModuleIniFile);
    const std::vector<std::string> listed = GetPrivateProfileKeys("Modules", ini);
    std::vector<std::string> codes;
    for (const char* code : kStateModuleCodes) {
        const auto isCode = [code](const std::string& key) { return EqualsNoCase(key, code); };
        if (std::none_of(listed.begin(), listed.end(), isCode))
            continue;
        char value[260] = {};
        GetPrivateProfileString("Modules", code, "", value, sizeof value, ini);
        if (CompareNoCase(value, "1") == 0)
            codes.push_back(code);
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

bool IsModuleEntryKind(std::string_view kind)
{
    return kind == "MODDATA" || kind == "FORMDATA" || kind == "MODMAP" || kind == "FORMMAP";
}

// A text entry of the container, up to its NUL and at most the writer's limit.
bool ReadTextEntry(CReturnDataFile& file, std::string_view name, std::string& text)
{
    if (!file.ReadEntry(name, text))
        return false;
    text.resize(strnlen(text.data(), std::min(text.size(), kModuleDataTextSize)));
    return true;
}

std::string StateDisplayName(const std::string& code)
{
    const std::string name = StateCodeToName(code);
    return name.empty() ? code : name;
}

} // namespace

CModuleManager::CModuleManager() : m_returnFile(&theReturnFile)
{
    m_previousManager = theHostServices.GetManager();
    theHostServices.SetManager(this);
}

CModuleManager::~CModuleManager()
{
    UnloadAll();
    ReleasePreloaded();
    // A second manager (a test's, a tool's) gives the host services back to the one it
    // replaced.
    if (theHostServices.GetManager() == this)
        theHostServices.SetManager(m_previousManager);
    m_returnFile = nullptr;
}

// ---- Loading and unloading ----

BOOL CModuleManager::LoadModules()
{
    if (!m_federal) {
        auto federal = std::make_unique<CTaxModule>(this);
        m_federal = federal.get(); // a state's load asks for it; cleared again on failure
        if (!federal->Load("FEDERAL")) {
            m_federal = nullptr;
            ReleasePreloaded();
            return FALSE;
        }
        m_modules.insert(m_modules.begin(), std::move(federal));
    }
    BOOL added = FALSE;
    LoadStateModules(added);
    ReleasePreloaded();
    return TRUE;
}

void CModuleManager::PreloadLibraries()
{
    std::vector<std::string> modules = InstalledStateModules();
    modules.insert(modules.begin(), "FEDERAL");
    for (const std::string& module : modules) {
        for (const std::string& library : ModuleLibraryNames(module)) {
            if (HMODULE loaded = LoadLibrary(ModuleLibraryPath(library)))
                m_preloaded.push_back(loaded);
        }
    }
}

void CModuleManager::ReleasePreloaded()
{
    for (HMODULE library : m_preloaded)
        FreeLibrary(library);
    m_preloaded.clear();
}

BOOL CModuleManager::LoadStateModules(BOOL& added)
{
    added = FALSE;
    if (!m_federal)
        return TRUE;
    for (const std::string& code : InstalledStateModules()) {
        if (FindModule(code))
            continue;
        auto module = std::make_unique<CTaxModule>(this);
        if (!module->Load(code))
            continue; // a state that does not load is simply not offered
        CTaxModule& loaded = *module;
        m_modules.push_back(std::move(module));
        added = TRUE;
        // The open return kept this state's entries while its module was missing: they
        // are the module's now, with what the user entered, or stay kept if they do not
        // load.
        if (IsModuleDataKept(loaded.GetName()))
            LoadKeptData(loaded);
    }
    return TRUE;
}

void CModuleManager::UnloadAll()
{
    for (auto& module : m_modules)
        module.reset();
    m_modules.clear();
    m_federal = nullptr;
    m_keptModules.clear();
}

// ---- The open return ----

void CModuleManager::ResetModules()
{
    CFormManager* federalForms = m_federal ? m_federal->GetFormManager() : nullptr;
    for (auto& module : m_modules) {
        module->ClearAttachedFlag();
        CFormManager* forms = module->GetFormManager();
        if (!forms)
            continue;
        if (module->IsStateModule() && federalForms)
            federalForms->DetachState(forms);
        module->TellAllCopiesGoing();
        forms->ClearReturnData();
    }
    HostShell().RebuildStateMenus();
}

BOOL CModuleManager::NewReturn()
{
    ResetModules();
    m_keptModules.clear();
    for (auto& module : m_modules)
        if (!module->NewReturn())
            return FALSE;
    HostShell().RebuildStateMenus();
    return TRUE;
}

BOOL CModuleManager::LoadFromReturn()
{
    return LoadFromReturn(false);
}

BOOL CModuleManager::LoadFromReturn(bool quiet)
{
    if (!m_returnFile)
        return FALSE;
    CReturnDataFile& file = *m_returnFile;

    // A file of another year or product is refused: opening it as an empty return
    // would bind that file to the return, and the next save would overwrite it.
    std::string appData;
    if (file.HasEntry("APPDATA")) {
        ReadTextEntry(file, "APPDATA", appData);
        if (GetToken(appData, 1, ' ') != "2007") {
            if (!quiet)
                AfxMessageBox("Unable to load return data.\n\nThe file was not created by Brelix 2007.",
                              MB_OK | MB_ICONERROR);
            return FALSE;
        }
        if (GetToken(appData, 4, ' ') != "1040") {
            if (!quiet)
                AfxMessageBox("Unable to load return data.\n\nThe file was not created by a Brelix Federal 1040 "
                              "product.",
                              MB_OK | MB_ICONERROR);
            return FALSE;
        }
    }

    // The modules saved in the file that are not installed here keep their entries.
    std::set<std::string> kept;
    const int count = file.GetEntryCount();
    std::string name;
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (!file.GetEntryName(name, i))
            break;
        if (EntryNamePart(name, 1) != "MODDATA")
            continue;
        const std::string module(EntryNamePart(name, 2));
        if (module.empty() || FindModule(module))
            continue;
        kept.insert(module);
        if (module == "FEDERAL")
            continue;
        if (!ReadTextEntry(file, name, text))
            return FALSE;
        if (!quiet && !HostShell().IsImportingPriorYear() && GetToken(text, 3, ' ') == "ACTIVE") {
            const std::string state = StateDisplayName(module);
            AfxMessageBox("The Brelix return file you are loading has " + state +
                              " state data saved in it, but you do not have the " + state +
                              " state module installed on this computer.  The " + state +
                              " state data is kept in the return file unchanged; install the " + state +
                              " state module to work on it.",
                          MB_OK | MB_ICONWARNING);
        }
    }

    ResetModules();
    // Known as the modules load, so that a state never takes the copies under a kept
    // federal return for orphans.
    m_keptModules = kept;
    for (auto& module : m_modules) {
        if (module->LoadFromReturn())
            continue;
        // Its saved data stays in the return as it is; the module starts empty.
        KeepUnloadedData(*module, quiet);
        if (!module->NewReturn())
            return FALSE;
    }
    HostShell().RebuildStateMenus();

    // From here on the modules hold the tax data.
    DeleteModuleEntries();
    return TRUE;
}

void CModuleManager::KeepUnloadedData(CTaxModule& module, bool quiet)
{
    const std::string moduleName = module.GetName();
    const std::string title = module.GetTitle().empty() ? moduleName : module.GetTitle();
    HostShell().Log(0x2, "The " + moduleName + " data of the return could not be loaded; it is kept unchanged");
    if (!quiet)
        AfxMessageBox("Unable to load the " + title + " data of this return.\n\nThe " + title +
                          " data is kept in the return file unchanged, but it cannot be shown, and changes made "
                          "to it now are not saved. Please install the latest version of the program and its "
                          "state modules, then open the return again.",
                      MB_OK | MB_ICONERROR);
    m_keptModules.insert(MakeUpper(moduleName));
}

void CModuleManager::DeleteModuleEntries(std::string_view onlyModule)
{
    if (!m_returnFile)
        return;
    // A module's entries lie together: the answer for the module named last is kept.
    std::string lastModule;
    bool lastDeleted = false;
    bool asked = false;
    m_returnFile->DeleteEntries([&, this](const std::string& name) {
        if (!IsModuleEntryKind(EntryNamePart(name, 1)))
            return false;
        const std::string_view module = EntryNamePart(name, 2);
        if (asked && module == lastModule)
            return lastDeleted;
        lastDeleted = (onlyModule.empty() || CompareNoCase(module, onlyModule) == 0) && FindModule(module) &&
                      !IsModuleDataKept(module);
        lastModule.assign(module);
        asked = true;
        return lastDeleted;
    });
}

void CModuleManager::LoadKeptData(CTaxModule& module)
{
    // The same load, conversion and checks as when the return was opened.
    if (!module.LoadFromReturn()) {
        KeepUnloadedData(module, false);
        return;
    }
    m_keptModules.erase(MakeUpper(module.GetName()));
    // From here on the module holds its data, and saves write what it holds.
    DeleteModuleEntries(module.GetName());
    HostShell().RebuildStateMenus();
}

BOOL CModuleManager::SaveToReturn()
{
    if (!m_returnFile)
        return FALSE;
    CReturnDataFile& file = *m_returnFile;
    // Forms and copies deleted since the last save must leave nothing behind.
    DeleteModuleEntries();
    if (!file.AddEntry("APPDATA", kAppDataText, sizeof kAppDataText))
        return FALSE;
    const std::string productCode = Settings().GetSettingString("DATA", "SOURCE_CODE", "");
    if (!productCode.empty() && !file.AddEntry("PRODUCTCODE", productCode.c_str(), productCode.size() + 1))
        return FALSE;
    for (auto& module : m_modules) {
        if (IsModuleDataKept(module->GetName()))
            continue; // written back as it was read
        if (!module->SaveToReturn())
            return FALSE;
    }
    // The client line of the header; a federal module whose data is kept as it was read
    // knows no names, so the line read with the file stays.
    if (m_federal && !IsModuleDataKept(m_federal->GetName())) {
        std::string client = m_federal->GetFieldText("TaxpayerLName");
        for (const char* field : {"TaxpayerFName", "TaxpayerMName", "TaxpayerSSN", "ClientEmail"})
            client += "," + m_federal->GetFieldText(field);
        file.SetHeaderText(client);
    }
    return TRUE;
}

void CModuleManager::ClearNavigationState()
{
    if (m_returnFile) {
        m_returnFile->DeleteEntry("AppFinal07History");
        m_returnFile->DeleteEntry("AppF07PtrArray");
    }
    for (const char* key : {"ExpMod", "ExpCat", "ExpForm", "ExpCopy", "ExpField"})
        Settings().DeleteSetting("DATA", key);
}

// ---- Lookups ----

int CModuleManager::GetAttachedCount() const
{
    return static_cast<int>(
        std::count_if(m_modules.begin(), m_modules.end(), [](const auto& module) { return module->IsAttached(); }));
}

CTaxModule* CModuleManager::FindModule(std::string_view name) const
{
    for (const auto& module : m_modules)
        if (CompareNoCase(module->GetName(), name) == 0)
            return module.get();
    return nullptr;
}

int CModuleManager::GetModuleIndex(std::string_view name) const
{
    for (size_t i = 0; i < m_modules.size(); ++i)
        if (CompareNoCase(m_modules[i]->GetName(), name) == 0)
            return static_cast<int>(i + 1);
    return 0;
}

CTaxModule* CModuleManager::GetModule(int index) const
{
    return index >= 1 && index <= GetModuleCount() ? m_modules[static_cast<size_t>(index - 1)].get() : nullptr;
}

CTaxModule* CModuleManager::FindModuleByFormManager(CFormManager* forms) const
{
    for (const auto& module : m_modules)
        if (forms && module->GetFormManager() == forms)
            return module.get();
    return nullptr;
}

CTaxModule* CModuleManager::GetAttachedModule(int n) const
{
    for (const auto& module : m_modules)
        if (module->IsAttached() && --n == 0)
            return module.get();
    return nullptr;
}

bool CModuleManager::IsModuleDataKept(std::string_view name) const
{
    return !m_keptModules.empty() && m_keptModules.count(MakeUpper(name)) != 0;
}
