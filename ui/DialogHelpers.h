#pragma once
// Small things the program's dialogs share.

#include "platform/system/Constants.h"

class CDialog;

// The Help button (IDHELP) sends the Program Help command (ID_HELP_PROGRAMHELP) to the
// dialog, which passes it on to the application's program help.
void RouteHelpToProgramHelp(CDialog& dialog);
