#pragma once
// Electronic filing connected to the running program: the e-file services the
// interview's conditions and page directives ask, the interview's e-file page commands,
// and the application's E-File Center command.

class CCmdTarget;

// Called once at start-up with the application object.
void InstallEFileCommands(CCmdTarget& app);
