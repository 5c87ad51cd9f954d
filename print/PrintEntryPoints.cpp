#include "print/PrintEntryPoints.h"

#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "html/HTMLWnd.h"
#include "platform/draw/PrinterDC.h"
#include "platform/framework/Dialog.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Modal.h"
#include "print/PdfPageWriter.h"
#include "print/PrintList.h"
#include "print/PrintOptions.h"
#include "print/TaxPrintDialog.h"
#include "print/TaxPrintView.h"

#include <algorithm>
#include <vector>

namespace {

constexpr char kNoPages[] = "There are no pages to print.";
constexpr char kNoForms[] = "There are no forms to print.";
// The printed line-item details' name (the proposed PDF file's and the PDF's title).
constexpr char kDetailsTitle[] = "Detailed Information";
constexpr short kPortrait = 1;
constexpr short kLandscape = 2;

int CopiesToQueue()
{
    return std::clamp(PrintOptions::Copies, 0, PrintOptions::kMaxCopies);
}

CPrintManager* FederalPrintManager()
{
    CTaxModule* federal = theModuleManager.GetFederal();
    return federal ? federal->GetPrintManager() : nullptr;
}

CTaxModule* ModuleOfCopy(CFormCopy* copy)
{
    return copy ? theModuleManager.FindModuleByFormManager(copy->GetFormManager()) : nullptr;
}

// The line-item details of every form copy print has queued, each copy once, after all
// of their pages: a form printed whole or a group of forms gets the details its copies
// hold, as one copy printed by itself does.
void QueueDetailsOfQueuedCopies(CPrintManager* print)
{
    std::vector<CFormCopy*> copies;
    for (int32_t i = 0; i < print->GetQueuedCount(); ++i) {
        CPrintItem* item = print->GetQueuedItem(i);
        CFormCopy* copy = item && item->GetType() == PRINTITEM_FORM ? item->GetFormCopy() : nullptr;
        if (copy && std::ranges::find(copies, copy) == copies.end())
            copies.push_back(copy);
    }
    for (CFormCopy* copy : copies)
        print->QueueCopyDetails(copy);
}

// Runs a print dialog of one of the entry points' templates; true on OK, after which
// the print list is emptied for what the entry point queues.
bool RunEntryDialog(int templateId, BOOL offerPreview, const std::string& caption,
                    const std::string& documentTitle = {})
{
    CTaxPrintDialog dialog(CTaxPrintDialog::kEntryPointFlags);
    dialog.SetTemplate(templateId);
    dialog.m_nOfferPreview = offerPreview ? 1 : 0;
    dialog.m_strCaption = caption;
    dialog.m_strDocTitle = documentTitle;
    if (RunTaxPrintDialog(dialog) != IDOK)
        return false;
    EmptyPrintList();
    return true;
}

// The signature and bank-product papers: print groups of the federal module and,
// when formName is given, its copy 1, Copies times.
BOOL PrintFederalGroup(const char* group, const char* formName, BOOL offerPreview)
{
    CTaxModule* federal = theModuleManager.GetFederal();
    CFormManager* forms = federal ? federal->GetFormManager() : nullptr;
    const WORD form = formName && forms ? forms->FindForm(formName) : 0;
    // The PDF file is named after the form printed, else after the group.
    const std::string what = form ? federal->GetFormTitle(form) : std::string(group);
    if (!RunEntryDialog(596, offerPreview, {}, what))
        return FALSE;
    CPrintManager* print = FederalPrintManager();
    for (int i = 0; print && i < CopiesToQueue(); ++i) {
        print->QueuePrintGroup(group);
        if (CFormCopy* copy = form ? forms->GetCopy(form, 1) : nullptr) {
            print->QueueCopy(copy);
            if (PrintOptions::Details)
                print->QueueCopyDetails(copy);
        }
    }
    if (!print || print->GetQueuedCount() == 0)
        AfxMessageBox(kNoForms, MB_OK | MB_ICONINFORMATION);
    else
        RunPrintOutput(what);
    return TRUE;
}

} // namespace

void PrintHTMLPage(CHTMLWnd* page, BOOL offerPreview, BOOL landscape, const char* title)
{
    if (!page)
        return;
    CWinApp* app = AfxGetApp();
    short remembered = -1;
    if (landscape && app) {
        // The page prints across: the printer turns for it and back afterwards.
        PrinterSetup printer = app->GetPrinterSetup();
        remembered = printer.landscape ? kLandscape : kPortrait;
        printer.landscape = true;
        app->SelectPrinter(printer);
    }
    std::string documentTitle = page->m_strTitle;
    if (documentTitle.empty())
        documentTitle = title ? title : "Report";
    const HWND pageHandle = page->GetSafeHwnd();
    CWnd* main = AfxGetMainWnd();
    const bool mainWasDisabled = main && !main->IsWindowEnabled();
    if (RunEntryDialog(1551, offerPreview, {}, documentTitle)) {
        CPrintManager* print = FederalPrintManager();
        if (print)
            print->QueueWindow(pageHandle);
        if (!print || print->GetQueuedCount() == 0) {
            AfxMessageBox(kNoPages, MB_OK | MB_ICONINFORMATION);
        } else {
            // The print view puts the orientation back when it goes.
            if (remembered != -1 && !PrintOptions::PdfOutput)
                PrintOptions::SavedOrientation = remembered;
            RunPrintOutput(IsWindow(pageHandle) ? page->m_strTitle : std::string(), remembered != -1);
        }
        // A page of a modal dialog: the dialog keeps the input once printing is over.
        CWnd* parent = IsWindow(pageHandle) ? page->GetParent() : nullptr;
        if (parent && dynamic_cast<CDialog*>(parent) && mainWasDisabled && main) {
            main->EnableWindow(false);
            parent->EnableWindow(true);
            parent->SetForegroundWindow();
        }
    }
    if (remembered != -1 && app) {
        PrintOptions::SavedOrientation = -1;
        PrinterSetup printer = app->GetPrinterSetup();
        if (printer.landscape) {
            printer.landscape = remembered == kLandscape;
            app->SelectPrinter(printer);
        }
    }
}

void PrintFormAllCopies(CFormCopy* copy, BOOL offerPreview)
{
    CTaxModule* module = ModuleOfCopy(copy);
    CPrintManager* print = module ? module->GetPrintManager() : nullptr;
    if (!print)
        return;
    // The dialog names the form printed, as the dialog of one copy does.
    const std::string formTitle = module->GetFormTitle(copy->GetFormId());
    if (!RunEntryDialog(866, offerPreview, formTitle.empty() ? std::string() : "Print " + formTitle))
        return;
    for (int i = 0; i < CopiesToQueue(); ++i)
        print->QueueForm(copy);
    if (PrintOptions::Details)
        QueueDetailsOfQueuedCopies(print);
    if (print->GetQueuedCount() == 0)
        AfxMessageBox(kNoForms, MB_OK | MB_ICONINFORMATION);
    else
        RunPrintOutput(formTitle);
}

void PrintFormCopy(CFormCopy* copy, BOOL offerPreview)
{
    CTaxModule* module = ModuleOfCopy(copy);
    CPrintManager* print = module ? module->GetPrintManager() : nullptr;
    if (!print)
        return;
    if (!print->PrintsPerCopy(copy->GetFormId())) {
        PrintFormAllCopies(copy, offerPreview);
        return;
    }
    const std::string formTitle = module->GetFormTitle(copy->GetFormId());
    if (!RunEntryDialog(865, offerPreview, formTitle.empty() ? std::string() : "Print " + formTitle))
        return;
    for (int i = 0; i < CopiesToQueue(); ++i)
        print->QueueCopy(copy);
    if (PrintOptions::Details)
        print->QueueCopyDetails(copy);
    if (print->GetQueuedCount() == 0)
        AfxMessageBox(kNoForms, MB_OK | MB_ICONINFORMATION);
    else
        RunPrintOutput(formTitle);
}

void PrintFormCopy(const FormLocator& locator, BOOL offerPreview)
{
    if (CFormCopy* copy = FindFormCopy(locator))
        PrintFormCopy(copy, offerPreview);
}

void PrintLineItemDetails(CFormField* field, const char* rows, int size, const char* note)
{
    if (!field || !RunEntryDialog(584, FALSE, "Print Detailed Information", kDetailsTitle))
        return;
    CFormCopy* copy = field->GetCopy();
    CTaxModule* module = ModuleOfCopy(copy);
    CPrintManager* print = module ? module->GetPrintManager() : nullptr;
    if (!print)
        return;
    print->QueueFieldDetails(field, rows, size, note);
    if (PrintOptions::PdfOutput) {
        // A PDF file is written as every other print writes one.
        RunPrintOutput(kDetailsTitle);
        return;
    }
    if (!PrepareTaxPrint()) {
        AfxMessageBox(kNoPrintModuleMessage, MB_OK | MB_ICONERROR);
        EmptyPrintList();
        return;
    }
    CWinApp* app = AfxGetApp();
    CPrinterDC printer;
    if (!app || !printer.CreatePrinterDC(app->GetPrinterSetup())) {
        ReportPrinterDriverProblem();
        EmptyPrintList();
        return;
    }
    // Straight to the printer, one page for each page of the details, the page body
    // fitted to the printable area.
    const int dpiX = printer.GetDeviceCaps(LOGPIXELSX), dpiY = printer.GetDeviceCaps(LOGPIXELSY);
    const int width = printer.GetDeviceCaps(HORZRES), height = printer.GetDeviceCaps(VERTRES);
    int orgX = 0, orgY = 0, extX = 0, extY = 0;
    thePdfPageWriter.ComputePageMapping(dpiX, dpiY, width, height, &orgX, &orgY, &extX, &extY);
    if (printer.StartDoc(GetAppTitle()) > 0) {
        for (int i = 0; i < print->GetQueuedCount(); ++i) {
            CPrintItem* item = print->GetQueuedItem(i);
            if (!item)
                break;
            for (int page = 1; page <= item->GetPageCount(); ++page) {
                printer.StartPage();
                printer.SetMapMode(MM_ANISOTROPIC);
                printer.SetWindowOrg(orgX, orgY);
                printer.SetWindowExt(extX, extY);
                printer.SetViewportOrg(0, 0);
                printer.SetViewportExt(width, height);
                thePdfPageWriter.RenderPage(&printer, item, page, FALSE, FALSE);
                printer.EndPage();
            }
        }
        printer.EndDoc();
    }
    DiscardPdfDocument();
    EmptyPrintList();
}

BOOL PrintForm8879(BOOL offerPreview)
{
    return PrintFederalGroup("PrintSigAuth", "USF8879", offerPreview);
}

BOOL PrintForm8878(BOOL offerPreview)
{
    return PrintFederalGroup("PrintPrep4868SigAuth", "USF8878", offerPreview);
}

BOOL PrintBankProductForms(BOOL application, BOOL offerPreview)
{
    return PrintFederalGroup(application ? "PrintBankConsumerApp" : "PrintHSBCTila", nullptr, offerPreview);
}

void PrintFormGroup(CTaxModule* module, const char* group, const char* title, BOOL offerPreview)
{
    CPrintManager* print = module ? module->GetPrintManager() : nullptr;
    // The dialog's caption says "Print ..."; the PDF file is named after what is printed.
    std::string what = title ? title : "";
    if (what.starts_with("Print "))
        what.erase(0, 6);
    if (!print || !RunEntryDialog(596, offerPreview, title ? title : "", what))
        return;
    for (int i = 0; i < CopiesToQueue(); ++i)
        print->QueuePrintGroup(group);
    if (PrintOptions::Details)
        QueueDetailsOfQueuedCopies(print);
    if (CountPrintItems() == 0)
        AfxMessageBox(kNoForms, MB_OK | MB_ICONINFORMATION);
    else
        RunPrintOutput(what);
}
