#include "online/EFileCommands.h"

#include "core/ModuleManager.h"
#include "interview/PageCommands.h"
#include "interview/TaxView.h"
#include "online/EFileCenterDlg.h"
#include "online/EFileOptionCommands.h"
#include "online/OnlineEFileServices.h"
#include "platform/framework/WinApp.h"
#include "platform/window/CmdTarget.h"
#include "shell/Messages.h"

namespace {

COnlineEFileServices g_services;

LRESULT RunEFilePageCommand(CTaxView& view, const std::string& command, const std::string& /*argument*/)
{
    if (RunEFileOptionCommand(view, &theModuleManager, command))
        return 1;
    AfxMessageBox(NotAvailableMessage(PageCommandFamily::EFile), MB_OK | MB_ICONINFORMATION);
    return 1;
}

} // namespace

void InstallEFileCommands(CCmdTarget& app)
{
    SetEFileServices(&g_services);
    SetPageCommandHandler(PageCommandFamily::EFile, RunEFilePageCommand);
    app.MapCommand(ID_RETURN_EFILECENTER, [] { RunEFileCenter(AfxGetMainWnd()); });
}
