/*
 * Maps a dialog's Help button to a command sent back to it.
 */
#include "ui/DialogHelpers.h"

#include "platform/framework/Dialog.h"
#include "ui/Messages.h"

void RouteHelpToProgramHelp(CDialog& dialog)
{
    dialog.MapCommand(IDHELP, [&dialog] { dialog.SendMessage(WM_COMMAND, ID_HELP_PROGRAMHELP); });
}
