#pragma once
// The commands and seams the program's main connects before it runs, for the tests of
// the whole running program.

#include "online/EFileCommands.h"
#include "online/InterviewOnlineCommands.h"
#include "online/OnlineCommands.h"
#include "print/PrintCommands.h"
#include "print/ReportCommands.h"
#include "shell/TaxApp.h"

inline void InstallProgramCommands()
{
    InstallPrintCommands(theApp);
    InstallReportCommands(theApp);
    InstallEFileCommands(theApp);
    InstallInterviewOnlineCommands();
    InstallOnlineCommands(theApp);
}
