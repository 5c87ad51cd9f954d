#pragma once
// What the e-file tests share: the stand-in modules loaded with a new return from a
// program folder of the test's own (more states played by the fault module), the
// settings kept in memory, and short ways to enter the e-file answers.

#include "core/ModuleManager.h"
#include "platform/system/Path.h"
#include "tests/online/OnlineTesting.h"
#include "tests/print/PrintTesting.h"
#include "tests/support/LoopbackSuite.h"
#include "tests/support/ModuleFolder.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class EFileTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // FEDERAL and CA (not attached) with a new return; fakeStates are more state
    // modules, each attached when attach is set (CA is attached with them).
    void LoadModules(const std::vector<std::string>& fakeStates = {}, bool attach = false);

    CTaxModule* Federal() { return theModuleManager.GetFederal(); }
    CFormManager* Forms() { return Federal()->GetFormManager(); }
    // Checks (or clears) a mark of the interview form or of the e-file worksheet.
    void Mark(const char* field, bool on = true);
    void Choose(const char* worksheetField);
    void Set(const char* form, const char* field, const std::string& text);

    MemorySettings settings;
    std::string programFolder;

private:
    CSettingsStore* m_previousSettings = nullptr;
    std::vector<std::unique_ptr<CFaultModule>> m_fakeStates;
};

// The e-file tests that talk to the loopback server: one server for the suite, its
// record and knobs cleared before each test, the online settings pointed at it, and
// the stand-in modules loaded.
class EFileServerTest : public LoopbackSuite<EFileTest>
{
protected:
    void SetUp() override
    {
        LoopbackSuite::SetUp();
        PointOnlineAt(settings, Server());
        LoadModules();
    }
    // The dialog definitions beside the program as installed (the boxes the requests show).
    void LinkProgramResources()
    {
        std::filesystem::create_symlink(PathJoin(std::getenv("TAX_PROGRAM_DIR"), "resources"),
                                        PathJoin(programFolder, "resources"));
    }
};
