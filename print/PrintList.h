#pragma once
// The print list and its pages. Every print request ends here: the tax modules' print
// managers put print items into the one list of theHostServices, and these functions
// prepare each item once (counting its pages; a page file gets a hidden page window),
// map a page number of the whole list to an item and its own page, draw that page on
// a context by the item's kind (form copy, page file or window, module-drawn page),
// and write every page into one PDF file or hand the list to a print view.

#include "core/TaxModuleInterface.h"

#include <string>
#include <vector>

class CDC;
class CTaxModule;
class CTaxPrintView;

// What LookupPrintItem finds: the item, its print manager and the module whose form
// manager is the print manager's. All null past the end of the list.
struct PrintItemLookup
{
    CPrintItem* item = nullptr;
    CPrintManager* printManager = nullptr;
    CTaxModule* module = nullptr;
};

// Empties the list (the modules' queues first) and lets go of the page windows made
// for its page files.
void EmptyPrintList();
int CountPrintItems();
PrintItemLookup LookupPrintItem(int index);
// The pages of every item, in list order; meaningful after BuildPrintPages.
int CountPrintPages();
// Prepares every item once for one output; referenceDC is the context the pages will
// be measured as (a PDF page's letter mapping, or the printer).
void BuildPrintPages(CDC* referenceDC);
// The form copies of the list that BuildPrintPages found no usable layout for (a layout
// missing or damaged): they print no page. Each is one sentence naming the form and what
// is wrong with it, each form once.
const std::vector<std::string>& UnprintableForms();
// Tells the user which forms of the list print no page and why, when there are any;
// `others` says what became of the rest ("" when nothing else prints). True when it told.
bool ReportUnprintableForms(const std::string& others);
// Draws page pageNumber (from 1) of the whole list; preview is handed to module-drawn
// pages only. False when nothing was drawn (no such page) or the page is incomplete.
bool RenderPrintPage(CDC* dc, int pageNumber, BOOL preview);

// Readies the page writer for a print job (the host services, the print time); FALSE
// when it cannot be used.
BOOL PrepareTaxPrint();
void DiscardPdfDocument();
// Writes every page of the list into one PDF file titled title, on letter pages turned
// across when landscape; opens it afterwards when asked. False (after its message) when
// the file was not written.
bool WritePrintListToPdf(const std::string& title, const std::string& path, BOOL openAfterwards,
                         bool landscape = false);
// The output step of every print request once the list is filled: a PDF file when
// PrintOptions::PdfOutput is set (landscape as the printer is turned for a landscape
// page), else a print view that prints or previews the list.
void RunPrintOutput(const std::string& title, bool landscape = false);
// The printer part of RunPrintOutput (a print view over the list); false when the view
// could not be made (the list is then emptied). A view made beforehand (to hold a
// generated page) is handed in.
bool RunPrinterOutput(CTaxPrintView* view = nullptr, const std::string& title = {});

// The messages of the print paths.
inline constexpr char kNoPrintModuleMessage[] = "Unable to load TaxPrint module.\n\nPlease reinstall the application.";
inline constexpr char kCreatePdfMessage[] = "Unable to create PDF file %s.";
inline constexpr char kClosePdfMessage[] = "Unable to close PDF file %s.";
inline constexpr char kNoPdfViewerMessage[] =
    "The PDF file was saved as %s.\n\nNo program to view PDF files was found on this computer: open the file with "
    "a PDF viewer of your choice.";
