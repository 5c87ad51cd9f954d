#include "tests/online/EFileTesting.h"

#include "core/HostServices.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModule.h"
#include "platform/system/Path.h"
#include "tests/modules/ModuleHarness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

void AddFakeStates(const std::string& programFolder, const std::vector<std::string>& states,
                   std::vector<std::unique_ptr<CFaultModule>>& holder)
{
    if (states.empty())
        return;
    const std::string ini = PathJoin(programFolder, "1040ModuleInfo07.ini");
    std::filesystem::remove(ini);
    std::ofstream out(ini);
    out << "[Modules]\r\nCA=1\r\n";
    const char* modules = std::getenv("TAX_TEST_MODULE_DIR");
    for (const std::string& code : states) {
        out << code << "=1\r\n";
        const std::string library = PathJoin(programFolder, code + "CALC.so");
        std::filesystem::copy_file(PathJoin(modules ? modules : "", "FAULTMOD.so"), library);
        std::filesystem::create_symlink(PathJoin(programFolder, "CA.DAT"), PathJoin(programFolder, code + ".DAT"));
        holder.push_back(std::make_unique<CFaultModule>(library));
        holder.back()->Configure(code, code + " state", "");
    }
    out << "[VersionInfo]\r\n1040_VERSION=7.0.1\r\nCA1040_VERSION=7.0.1\r\n";
}

void EFileTest::SetUp()
{
    m_previousSettings = SetSettingsStore(&settings);
    theModuleManager.UnloadAll();
    theReturnFile.Close();
}

void EFileTest::TearDown()
{
    theModuleManager.UnloadAll();
    theReturnFile.Close();
    theHostServices.ClearPrintList();
    m_fakeStates.clear();
    SetSettingsStore(m_previousSettings);
}

void EFileTest::LoadModules(const std::vector<std::string>& fakeStates, bool attach)
{
    programFolder = MakeProgramFolder();
    AddFakeStates(programFolder, fakeStates, m_fakeStates);
    ASSERT_TRUE(theModuleManager.LoadModules());
    ASSERT_TRUE(theModuleManager.NewReturn());
    if (attach) {
        theModuleManager.FindModule("CA")->SetAttached(TRUE);
        for (const std::string& code : fakeStates)
            theModuleManager.FindModule(code)->SetAttached(TRUE);
    }
}

void EFileTest::Mark(const char* field, bool on)
{
    Check(Forms(), "USFInterview", field, on);
}

void EFileTest::Choose(const char* worksheetField)
{
    Select(Forms(), "USWEFWksht", worksheetField);
}

void EFileTest::Set(const char* form, const char* field, const std::string& text)
{
    Enter(Forms(), form, field, text);
}
