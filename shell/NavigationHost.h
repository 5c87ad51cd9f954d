#pragma once
// What the interview asks of the application's navigation (InterviewHost.h): a page's
// history entry and its form copy, the page title, the field with the focus, going to a
// page, a form or the last place, the field of the window view's form; and what the forms
// views ask of it (FormsNavigation.h). Start-up installs both after the application's
// other seams, shut-down takes them away.

// Installs the application's interview host (false: the one installed before).
void InstallNavigationHost(bool install);
