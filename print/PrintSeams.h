#pragma once
// What the print flows need of parts of the program built later or elsewhere: the
// Print Center's sheet and its PDF-capable print dialog, the report pages, and the
// program update check. Each part installs its answer at start-up; until it does, each
// seam does the plain thing said beside it.

#include "core/TaxModuleInterface.h"

#include <functional>
#include <string>
#include <vector>

// ---- The Print Center's sheet ----

// The page the sheet closed on.
enum class PrintCenterPage
{
    Return,
    Reports,
    Custom,
    BlankForms,
};

// What the sheet hands back when it closes: its result and what its closing page asks
// to print (copies as typed; the pages' lists in their order).
struct PrintCenterChoice
{
    int result = IDCANCEL;
    PrintCenterPage closingPage = PrintCenterPage::Return;
    std::string federalCopies; // the Return page
    std::string stateCopies;
    std::string copies; // the Reports, Custom and Blank Forms pages
    std::vector<std::string> reportTitles;
    std::vector<CFormCopy*> formCopies; // the Custom page
    std::vector<CFormCopy*> documentCopies;
    std::vector<std::string> blankFormIds; // the Blank Forms page, with the chosen flags
    std::vector<int> blankFormChosen;
};

// Runs the sheet on the first page of pageType (0 its first page, 1 Return, 2 Reports,
// 3 Custom, 7 Blank Forms) in mode (0 normal, 2 one state's return, 3 save the return as
// a PDF file). Without a handler it says that the Print Center is not available and
// answers IDCANCEL.
using PrintCenterSheetHandler = std::function<PrintCenterChoice(int pageType, int mode)>;
void SetPrintCenterSheetHandler(PrintCenterSheetHandler handler);
PrintCenterChoice RunPrintCenterSheet(int pageType, int mode);

// ---- The Print Center's print dialog ----

struct PrintCenterDialogRequest
{
    std::string itemName; // the dialog's title and the PDF file's word
    std::string pdfPath;  // proposed
    bool pdfOnly = false;
    bool noDetails = false;
    bool noDateTime = false;
    bool noWatermark = false;
    bool noPreview = false;
    // The number of copies chosen on the sheet, shown (not taken) by the dialog; empty
    // when the sheet chose two different numbers (the federal and the state return).
    std::string copies;
};

struct PrintCenterDialogAnswer
{
    int result = IDCANCEL;
    bool pdf = false;
    bool preview = false;
    int watermark = 0;
    std::string pdfPath;
};

// Runs the dialog through the application's print-dialog run (OK makes the chosen
// printer the application's). Without a handler it answers IDCANCEL.
using PrintCenterDialogHandler = std::function<PrintCenterDialogAnswer(const PrintCenterDialogRequest& request)>;
void SetPrintCenterDialogHandler(PrintCenterDialogHandler handler);
PrintCenterDialogAnswer RunPrintCenterDialog(const PrintCenterDialogRequest& request);

// ---- Report pages ----

// The page text of report page `page` (the report pages' one numbering). Without a
// builder every report is empty.
using ReportPageBuilder = std::function<std::string(int page)>;
void SetReportPageBuilder(ReportPageBuilder builder);
std::string BuildReportPageText(int page);

// ---- The program update check ----

// Checks for a program update (module "" for the program itself). Without a handler it
// says that the update check is not available.
void SetUpdateCheckHandler(std::function<void(const std::string& module)> handler);
void RunUpdateCheck(const std::string& module);
