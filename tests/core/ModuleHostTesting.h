#pragma once
// What the module host's tests share: a fixture that starts each test with no module
// loaded and an empty return, and unloads everything at its end; a shell that records
// what the host asked of it; a readable dump of every module's data, so that a return
// saved and opened again can be compared whole; and saving and opening through the
// return file as the document does.

#include "core/HostShell.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "tests/modules/ModuleHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class CRecordingShell : public CHostShell
{
public:
    void RebuildStateMenus() override { ++rebuilds; }
    HWND GetMainWindow() override { return mainWindow; }
    void SelectFormInTree(CFormCopy* copy) override { selected.push_back(copy); }
    bool CheckPriorYearPassword(const std::string& storedEntry, const std::string& prompt) override
    {
        passwordEntries.push_back(storedEntry);
        passwordPrompts.push_back(prompt);
        return passwordAnswer;
    }
    void Log(uint32_t, const std::string& text) override { logged.push_back(text); }
    bool Logged(const std::string& part) const;

    int rebuilds = 0;
    HWND mainWindow = nullptr;
    std::vector<CFormCopy*> selected;
    bool passwordAnswer = false;
    std::vector<std::string> passwordEntries;
    std::vector<std::string> passwordPrompts;
    std::vector<std::string> logged;
};

class ModuleHostTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // FEDERAL and the installed states of the program folder; fails the test otherwise.
    void LoadModules();
    CTaxModule* Federal() { return theModuleManager.GetFederal(); }
    CTaxModule* California() { return theModuleManager.FindModule("CA"); }
    CFormManager* FederalForms() { return Federal()->GetFormManager(); }
    CFormManager* CaliforniaForms() { return California()->GetFormManager(); }

    CRecordingShell shell;
};

// Every module, form, copy (number, parent, lasting flags) and field (value and entry
// flags), one line each.
std::string DumpModules();

// Saves the return in the modules to a file as a save does (module data into the
// container, then the file); returns its path.
std::string SaveReturn(const std::string& name);
// Opens a return file as opening a document does: the container is read, its file
// closed, and the modules take their data. The manager's answer.
BOOL OpenReturn(const std::string& path);

// A typical return: taxpayer, two W-2s (one with a W-2c), a business with its Form
// 4562, an asset and its listed-property worksheet, Schedule A with cash
// contributions; with California, its Form 3885A and depreciation worksheet.
void EnterSampleReturn(bool withCalifornia);
