#pragma once
// The interview's page commands that print: print groups of the page's module, the
// signature and bank-product papers, single federal forms and the form of the focused
// field; the report pages and the partners' reports; the loan and savings calculators;
// and the program update check.

// Installs the handlers of those page-command families (an empty install removes them).
void InstallInterviewPrintCommands(bool install = true);
