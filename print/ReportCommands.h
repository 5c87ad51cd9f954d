#pragma once
// The application's report and calculator commands (the Reports menu's summaries, the
// loan and savings calculators), the navigation's report seam (a report entry of the
// history) and the print flow's report pages, connected at start-up.

class CCmdTarget;

// Maps the commands on app (the application object) and installs the seams. Called
// once at start-up.
void InstallReportCommands(CCmdTarget& app);
