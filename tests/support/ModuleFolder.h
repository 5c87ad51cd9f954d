#pragma once
// Program folders of a test's own for the tax modules: links to what the build put in
// its program folder (the module libraries, archives and the module INI), with files
// left out or replaced, and the fault module (FAULTMOD) that fails on request at the
// step a test names and records the calls the host made.

#include "platform/system/Library.h"

#include <memory>
#include <string>
#include <vector>

// Makes TestPath("program") holding links to every file of the build's program folder
// except those named in leaveOut (compared without regard to case), points
// Places::Program at it and returns it.
std::string MakeProgramFolder(const std::vector<std::string>& leaveOut = {});

// Puts the fault module in place of a module's libraries in the folder: for "FEDERAL"
// as FEDCALC.so and FEDPRINT.so, for a state code as <code>CALC.so (each a link to the
// one library, so that one copy of it is loaded). Returns the path of that library.
std::string InstallFaultModule(const std::string& folder, const std::string& moduleName);

// The fault module, loaded for the test's own calls; the host's loads of it share it.
class CFaultModule
{
public:
    explicit CFaultModule(const std::string& libraryPath);
    ~CFaultModule();
    CFaultModule(const CFaultModule&) = delete;
    CFaultModule& operator=(const CFaultModule&) = delete;

    bool IsLoaded() const { return m_library != nullptr; }
    // name: "FEDERAL" or a state code; failAt: "CreateFormManager", "Initialize",
    // "NewReturnData", "CreatePrintManager", "PrintInitialize", or "" for none. Also
    // clears the record of calls.
    void Configure(const std::string& name, const std::string& title, const std::string& failAt);
    // The calls the module saw since Configure, joined by ",".
    std::string Calls() const;

private:
    HMODULE m_library = nullptr;
};

// Makes the fault module play each of the states in the program folder (with
// California's archive, in the module INI after CA) and keeps the loaded copies in
// holder. Nothing changes when states is empty.
void AddFakeStates(const std::string& programFolder, const std::vector<std::string>& states,
                   std::vector<std::unique_ptr<CFaultModule>>& holder);
