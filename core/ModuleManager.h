#pragma once
// CModuleManager: the list of loaded tax modules (federal first, then the installed
// states in code order) and the module side of the application's life: loading them at
// start-up and whenever new states are installed, a new return, handing each module
// its data from the open return and writing it back, carrying last year's return
// forward, and unloading at shut-down. Its one instance is theModuleManager.
//
// A module whose saved data cannot be loaded, and a state whose module is not
// installed, keep their entries in the return exactly as they were read: they are
// written back unchanged at the next save, so that nothing the user entered is lost
// while a module is missing or out of date.

#include "core/TaxModule.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class CReturnDataFile;

// The module INI file in the program folder: [Modules] <code>=1 for an installed state,
// [VersionInfo] the installed versions.
inline constexpr char kModuleIniFile[] = "1040ModuleInfo07.ini";
// What "APPDATA" of a return of this program holds: year, edition, release, product.
inline constexpr char kAppDataText[] = "2007 DELUXE FINAL 1040 ";
// What start-up shows before it ends when the federal module does not load.
inline constexpr char kModulesNotLoadedMessage[] =
    "Unable to open tax module files.\n\nPlease reinstall the program and all state modules.";

class CModuleManager
{
public:
    CModuleManager();
    ~CModuleManager();
    CModuleManager(const CModuleManager&) = delete;
    CModuleManager& operator=(const CModuleManager&) = delete;

    // Start-up: the federal module, then every installed state. FALSE when the federal
    // module does not load (the application then ends its start-up).
    BOOL LoadModules();
    // Opens, ahead of LoadModules and on any thread, the libraries it will load (the
    // federal module's and the installed states'), so that loading them then costs
    // nothing; LoadModules lets them go again (a library it did not load with them).
    void PreloadLibraries();
    // Loads the installed states that are not loaded yet (a state that fails is left
    // out silently); added tells whether any was. A state whose entries the open return
    // kept because its module was missing takes them now, as at opening (a failure
    // keeps them, with the message of opening). Always TRUE.
    BOOL LoadStateModules(BOOL& added);
    void UnloadAll();

    BOOL NewReturn();
    // Every module cleared and detached.
    void ResetModules();
    // Hands each module its data from the return container, then deletes the entries it
    // took. FALSE for a file of another year or product (after saying so; the modules
    // keep the return they held), or when a module can neither load its data nor start
    // empty.
    BOOL LoadFromReturn();
    // Writes every module's data into the return container.
    BOOL SaveToReturn();
    // Drops the stored navigation history and Forms Explorer position.
    void ClearNavigationState();

    int GetModuleCount() const { return static_cast<int>(m_modules.size()); }
    int GetAttachedCount() const;
    CTaxModule* FindModule(std::string_view name) const;
    // 1-based place in the list (1 = FEDERAL); 0 when no loaded module has the name.
    int GetModuleIndex(std::string_view name) const;
    // 1-based; null for 0 or past the end.
    CTaxModule* GetModule(int index) const;
    CTaxModule* FindModuleByFormManager(CFormManager* forms) const;
    // The n-th (1-based) attached module in list order, or null.
    CTaxModule* GetAttachedModule(int n) const;

    CTaxModule* GetFederal() const { return m_federal; }
    CReturnDataFile* GetReturnFile() const { return m_returnFile; }
    // True while the named module's entries are kept as they were read (its data did
    // not load, or it is not installed): the save writes them back unchanged.
    bool IsModuleDataKept(std::string_view name) const;

    // ---- Last year's return (PriorYearImport.cpp) ----
    // Lets the user pick last year's return; empty when cancelled.
    std::string BrowsePriorYearReturn();
    // The whole import with its messages: the current return's data is replaced by
    // what this year's modules carry forward of the file's. Whatever happens after the
    // current data was emptied, a failure puts the return back as it was.
    BOOL ImportPriorYearFile(const std::string& path, BOOL replace);
    // Some federal copy holds data entered or imported by the user, or the federal data
    // is kept as it was read (it is the user's, though no copy shows it).
    BOOL HasEnteredData() const;
    // A new return in every module; the states that were attached are attached again.
    BOOL NewReturnKeepStates();
    // Hands last year's saved copies to this year's federal module (which routes them
    // to the attached states), and copies the details of the cash contributions.
    BOOL ImportModuleData(CReturnDataFile& priorYear);

private:
    void ReleasePreloaded();
    BOOL LoadFromReturn(bool quiet);
    // Deletes the module entries ("MODDATA", "FORMDATA", "MODMAP", "FORMMAP") of the
    // loaded modules whose data is not kept (of one module when it is named).
    void DeleteModuleEntries(std::string_view onlyModule = {});
    // A module whose data did not load: logged, said (unless quiet), and kept.
    void KeepUnloadedData(CTaxModule& module, bool quiet);
    // Hands a module loaded while the return is open the entries kept for it.
    void LoadKeptData(CTaxModule& module);

    CModuleManager* m_previousManager = nullptr;
    CTaxModule* m_federal = nullptr;
    CReturnDataFile* m_returnFile = nullptr;
    std::vector<std::unique_ptr<CTaxModule>> m_modules;
    std::set<std::string> m_keptModules; // upper-case module names
    std::vector<HMODULE> m_preloaded;
};

extern CModuleManager theModuleManager;

// The 44 state codes a module INI may list, in the order they are examined.
extern const char* const kStateModuleCodes[44];
