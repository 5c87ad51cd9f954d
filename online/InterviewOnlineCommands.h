#pragma once
// The interview's page commands that need the online part: the Print Center opened for
// the page's return (federal or state, for paper or with an electronic filing; a paper
// print stamps the module printed) and the piggy-back state's return.

// Installs the handlers of those page-command families (an empty install removes them).
void InstallInterviewOnlineCommands(bool install = true);
