#include "online/EFileCommands.h"

#include "core/ModuleManager.h"
#include "interview/PageCommands.h"
#include "interview/TaxView.h"
#include "online/EFileCenterDlg.h"
#include "online/EFileOptionCommands.h"
#include "online/EFileStatusDlg.h"
#include "online/EFileSubmitCommands.h"
#include "online/OnlineEFileServices.h"
#include "platform/framework/WinApp.h"
#include "platform/window/CmdTarget.h"
#include "ui/AppServices.h"
#include "ui/Messages.h"

namespace {

COnlineEFileServices g_services;

LRESULT RunEFilePageCommand(CTaxView& view, const std::string& command, const std::string& /*argument*/)
{
    if (RunEFileOptionCommand(view, &theModuleManager, command))
        return 1;
    LRESULT result = 1;
    if (RunEFileSubmitCommand(view, &theModuleManager, command, result))
        return result;
    // Every row of the family is one of the two above.
    return 1;
}

} // namespace

void InstallEFileCommands(CCmdTarget& app)
{
    SetEFileServices(&g_services);
    SetPageCommandHandler(PageCommandFamily::EFile, RunEFilePageCommand);
    app.MapCommand(ID_RETURN_EFILECENTER, [] { RunEFileCenter(AfxGetMainWnd()); });
    app.MapCommand(ID_RETURN_DOWNLOADEFSTATUS, [] { RunEFileStatusDialog(); });
    // The status of the e-files: the status page online, or, with no state module
    // installed, the offer to install one.
    app.MapCommand(ID_RETURN_EFSTATUS, [&app] {
        if (theModuleManager.GetModuleCount() <= 1)
            AppServices().PromptForStateModule(0, 1);
        else
            app.OnCmdMsg(ID_RETURN_EFSTATUSONLINE, CN_COMMAND, nullptr, nullptr);
    });
}
