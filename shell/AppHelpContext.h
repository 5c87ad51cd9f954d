#pragma once
// What the running program tells the help commands about what the user is looking at:
// the main window's dialog in front and the view in the upper pane of the main frame,
// which the help topics are chosen by. Start-up installs it as the help context.

#include "html/HelpCommands.h"

HelpContext AppHelpContext();
