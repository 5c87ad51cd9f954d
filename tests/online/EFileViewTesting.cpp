/*
 * Swaps the settings store before the base set-up and restores it after the base tear-down, so
 * both run on the in-memory one, and passes page commands to the view.
 */
#include "tests/online/EFileViewTesting.h"

#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "online/EFileCommands.h"
#include "platform/window/CmdTarget.h"

void EFileViewTest::SetUp()
{
    m_previousSettings = SetSettingsStore(&settings);
    TaxViewTest::SetUp();
    CCmdTarget app;
    InstallEFileCommands(app);
}

void EFileViewTest::TearDown()
{
    TaxViewTest::TearDown();
    SetSettingsStore(m_previousSettings);
}

LRESULT EFileViewTest::Run(const char* command)
{
    // Taken before Pump, so it is the command's own result.
    const LRESULT result = View().OnPageCommand(command, "");
    Pump();
    return result;
}

CTaxModule* EFileViewTest::Federal()
{
    return theModuleManager.GetFederal();
}

CFormManager* EFileViewTest::Forms()
{
    return Federal()->GetFormManager();
}
