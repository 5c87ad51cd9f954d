/*
 * Puts the in-memory settings store in place and empties the shared module manager and return file
 * around each test. LoadModules must run before Mark, Choose or Set, which reach their forms
 * through the federal module.
 */
#include "tests/online/EFileTesting.h"

#include "core/HostServices.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModule.h"
#include "tests/modules/ModuleHarness.h"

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
    // A failed ASSERT leaves this function only, so a caller must check HasFatalFailure before
    // using the modules.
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
