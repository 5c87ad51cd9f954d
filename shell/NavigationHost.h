#pragma once
// What the interview asks of the application's navigation (InterviewHost.h): a page's
// history entry, the page title and the field with the focus. Start-up installs it,
// shut-down takes it away.

// Installs the application's interview host (false: the one installed before).
void InstallNavigationHost(bool install);
