#pragma once
// The application's print commands connected to the print flows: File > Print Return,
// Custom Print, Print Blank Forms and Save As PDF, the Print Center's own command, and
// the command line's printing of the open return without a dialog (/p and /pt).

class CCmdTarget;

// Maps the commands on app (the application object) and installs the Print Center's
// sheet and print dialog and the calculators' schedule. Called once at start-up.
void InstallPrintCommands(CCmdTarget& app);
