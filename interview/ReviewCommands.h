#pragma once
// The page commands that start the final review of a return (the audits): the return is
// saved (except for the plain review), autosave goes off, the review scripts are
// written, the federal audit form recalculates, and the interview continues into the
// review questions.

// Installs the commands' handler in the interview's page commands (an empty install
// removes it).
void InstallReviewCommands(bool install = true);
