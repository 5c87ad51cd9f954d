#pragma once
// The application's commands that go online: the web pages of the Online menu and the
// return's status pages, the program updates, and installing a state module; and what
// the parts built before this one hand over to it (web links, the update check, the
// browser choice, the automatic update check after start-up).

class CCmdTarget;

// Maps the commands on app (the application object) and installs the seams. Called
// once at start-up.
void InstallOnlineCommands(CCmdTarget& app);
