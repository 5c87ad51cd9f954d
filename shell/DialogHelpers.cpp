#include "shell/DialogHelpers.h"

#include "platform/framework/Dialog.h"
#include "shell/Messages.h"

void RouteHelpToProgramHelp(CDialog& dialog)
{
    dialog.MapCommand(IDHELP, [&dialog] { dialog.SendMessage(WM_COMMAND, ID_HELP_PROGRAMHELP); });
}
