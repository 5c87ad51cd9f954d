#pragma once
// The checks made before printing: forms of the return that are not yet released for
// printing (the modules' "StopPrint" and "NoFormText"), and the printer's orientation
// and paper for the Print Center's return and custom printing.

#include "platform/system/Constants.h"

class CTaxModule;

// TRUE when printing may go on: no attached module (or only the module given) stops
// printing, or the user chose to print anyway. Check For Updates runs the update check
// and answers FALSE.
BOOL PrintPreChecks(CTaxModule* module);

// Warns when the application's printer is not set up for portrait letter pages. TRUE
// when the user wants to change the settings (the print dialog then runs again).
BOOL WarnPrinterSetup();
