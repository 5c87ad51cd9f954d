// The program: the application object runs its life (start-up, the message loop,
// shut-down) with the command line it was given.

#include "online/EFileCommands.h"
#include "online/InterviewOnlineCommands.h"
#include "online/OnlineCommands.h"
#include "platform/framework/WinApp.h"
#include "platform/system/VersionNote.h"
#include "print/PrintCommands.h"
#include "print/ReportCommands.h"
#include "shell/TaxApp.h"

TAX_PRODUCT_VERSION_NOTE(PROJECT_VERSION_MAJOR, PROJECT_VERSION_MINOR, PROJECT_VERSION_PATCH, 0);

int main(int argc, char** argv)
{
    InstallPrintCommands(theApp);
    InstallReportCommands(theApp);
    InstallEFileCommands(theApp);
    InstallInterviewOnlineCommands();
    InstallOnlineCommands(theApp);
    return RunApplication(theApp, argc, argv);
}
