#pragma once
// The ways views, dialogs and interview page commands print outside the Print Center:
// the page shown in a page window, one form copy, a form with all its copies, the
// line-item details of one field, the signature-authorization forms, the bank-product
// papers and named print groups of a module. Each runs the print dialog with its
// template, fills the print list through the modules' print managers and hands it to
// the output step; line-item details go straight to the printer.

#include "core/TaxModuleInterface.h"

class CHTMLWnd;
class CTaxModule;

// The page of a page window (template 1551); landscape turns the printer for this page.
void PrintHTMLPage(CHTMLWnd* page, BOOL offerPreview, BOOL landscape, const char* title);
// One copy (template 865); a form the module prints whole goes to PrintFormAllCopies.
void PrintFormCopy(CFormCopy* copy, BOOL offerPreview);
// The copy a locator names (the Print of the forms view and of the window view);
// nothing when it names none.
void PrintFormCopy(const FormLocator& locator, BOOL offerPreview);
// Every copy of the copy's form (template 866).
void PrintFormAllCopies(CFormCopy* copy, BOOL offerPreview);
// The line-item details of a field, straight to the printer (template 584): rows are a
// count byte and 140-byte detail rows, size bytes in all.
void PrintLineItemDetails(CFormField* field, const char* rows, int size, const char* note);
// The signature forms (template 596); FALSE when the dialog was cancelled.
BOOL PrintForm8879(BOOL offerPreview);
BOOL PrintForm8878(BOOL offerPreview);
BOOL PrintBankProductForms(BOOL application, BOOL offerPreview);
// A print group of a module (template 596), the dialog captioned title.
void PrintFormGroup(CTaxModule* module, const char* group, const char* title, BOOL offerPreview);
