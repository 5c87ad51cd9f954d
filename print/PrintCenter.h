#pragma once
// The Print Center's flow: the sheet on one of its pages, its print dialog, then what
// the closing page asked for: the federal and state returns, a list of reports and
// filing instructions, chosen form copies, or blank forms; in its "Save Return As PDF"
// mode the return written to a PDF file. Also the return's own printing without a
// person (the command line's /p and /pt).

#include "core/TaxModuleInterface.h"

#include <string>
#include <vector>

class CTaxModule;

// The modes of the flow.
inline constexpr int kPrintCenterNormal = 0;
inline constexpr int kPrintCenterOneState = 2;
inline constexpr int kPrintCenterSaveAsPdf = 3;

// pageType: 0 the sheet's first page, 1 Return, 2 Reports, 3 Custom, 7 Blank Forms.
// stateModule restricts the state returns printed to that state (mode 2).
void RunPrintCenter(int pageType, int mode, BOOL noPreview, CTaxModule* stateModule);
// Prints PrintOptions::Copies federal and StateCopies state returns to the output
// chosen; the print job's Cancelled after printing, FALSE after PDF output or a failure.
BOOL PrintTaxReturn();
// Prints the chosen reports and filing instructions; FALSE after PDF output.
BOOL PrintReportList(const std::vector<std::string>& titles);
// The open return, once, on the application's printer without a dialog; true when it
// went to the printer. A printer named by a path ending in ".pdf" is a PDF printer
// that prints into that file.
bool PrintOpenReturn();
