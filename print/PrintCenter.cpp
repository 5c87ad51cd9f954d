/*
 * Runs a print job from the choice of pages to the finished output. RunPrintCenter shows the sheet
 * and then the print dialog, stores the answers in PrintOptions and hands over to the function for
 * the closing page. Those functions share one pattern: empty the global print list, queue items
 * through the modules' print managers, and send the list to a printer or a PDF file only if it
 * holds something. PrintOptions and the print list are shared state, so the options must be set
 * before anything is queued. PrintOpenReturn takes the same path for the return but sets the
 * options itself and shows no dialog for them.
 */
#include "print/PrintCenter.h"

#include "core/ChildForms.h"
#include "core/Helpers.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "html/HTMLWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Modal.h"
#include "platform/system/Text.h"
#include "platform/window/Cursor.h"
#include "print/PdfFileName.h"
#include "print/PrintChecks.h"
#include "print/PrintList.h"
#include "print/PrintOptions.h"
#include "print/PrintSeams.h"
#include "print/TaxPrintView.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Negative counts become 0, so a loop bounded by this queues nothing for them.
int AtMostSixteen(int copies)
{
    return std::clamp(copies, 0, PrintOptions::kMaxCopies);
}

// Empty text or text without a leading number gives 0, and "3 copies" gives 3. The result is not
// limited here; callers pass it through AtMostSixteen where it is used.
int CopiesOf(const std::string& typed)
{
    return std::atoi(typed.c_str());
}

std::string Upper(std::string text)
{
    // toupper is undefined for negative values, which a plain char above 127 may have, hence the
    // step through unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// The returns to print, federal copies first, then the state copies one round of
// every state at a time.
void QueueTaxReturn()
{
    CTaxModule* federal = theModuleManager.GetFederal();
    CPrintManager* federalPrint = federal ? federal->GetPrintManager() : nullptr;
    for (int i = 0; federalPrint && i < AtMostSixteen(PrintOptions::Copies); ++i) {
        federalPrint->QueueReturn();
        if (PrintOptions::Details)
            federalPrint->QueueReturnDetails();
    }
    CTaxModule* chosen = PrintOptions::ChosenModule;
    // With two state copies and the attached states A and B the order is A, B, A, B, so each round
    // is a complete set.
    for (int i = 0; i < AtMostSixteen(PrintOptions::StateCopies); ++i)
        for (int index = 1; index <= theModuleManager.GetModuleCount(); ++index) {
            CTaxModule* module = theModuleManager.GetModule(index);
            // The restriction applies only when the chosen module is itself a state; any other
            // chosen module leaves all attached states in.
            if (!module || (chosen && chosen->IsStateModule() && chosen != module))
                continue;
            // This also drops the federal module, whose copies were queued above.
            if (!module->IsStateModule() || !module->IsAttached() || !module->GetPrintManager())
                continue;
            module->GetPrintManager()->QueueReturn();
            if (PrintOptions::Details)
                module->GetPrintManager()->QueueReturnDetails();
        }
}

// Forms come before documents, and the copies of one entry stay together: two copies of A and B
// queue as A, A, B, B. An entry is passed over when it is null or when no module or print manager
// belongs to its form manager.
void PrintCustomCopies(const PrintCenterChoice& choice)
{
    EmptyPrintList();
    const int copies = AtMostSixteen(PrintOptions::Copies);
    for (const auto* list : {&choice.formCopies, &choice.documentCopies})
        for (CFormCopy* copy : *list) {
            CTaxModule* module = copy ? theModuleManager.FindModuleByFormManager(copy->GetFormManager()) : nullptr;
            CPrintManager* print = module ? module->GetPrintManager() : nullptr;
            for (int i = 0; print && i < copies; ++i) {
                // The print manager decides by form id whether this one copy is queued by itself
                // or the copy goes through QueueForm.
                if (print->PrintsPerCopy(copy->GetFormId()))
                    print->QueueCopy(copy);
                else
                    print->QueueForm(copy);
                if (PrintOptions::Details)
                    print->QueueCopyDetails(copy);
            }
        }
    if (CountPrintItems() > 0)
        RunPrintOutput("Custom Forms");
}

void PrintBlankForms(const PrintCenterChoice& choice)
{
    EmptyPrintList();
    CTaxModule* federal = theModuleManager.GetFederal();
    CPrintManager* print = federal ? federal->GetPrintManager() : nullptr;
    const int copies = AtMostSixteen(PrintOptions::Copies);
    for (size_t i = 0; print && i < choice.blankFormIds.size(); ++i) {
        // The two lists run in parallel. An id beyond the end of blankFormChosen counts as not
        // chosen, and so does any value other than 1.
        if (i >= choice.blankFormChosen.size() || choice.blankFormChosen[i] != 1)
            continue;
        for (int n = 0; n < copies; ++n)
            print->QueueBlankForm(choice.blankFormIds[i].c_str());
    }
    if (CountPrintItems() > 0)
        RunPrintOutput("Blank Forms");
}

// The name serves as the item name in the print dialog and goes into the suggested PDF file name.
const char* ItemName(PrintCenterPage page)
{
    switch (page) {
    case PrintCenterPage::Return:
        return "Tax Return";
    case PrintCenterPage::Reports:
        return "Reports";
    case PrintCenterPage::Custom:
        return "Custom Forms";
    case PrintCenterPage::BlankForms:
        return "Blank Forms";
    }
    return "";
}

// The report pages the report list can print, by title.
struct ReportTitle
{
    const char* title;
    int reportPage;       // appended to the generated page (0: none)
    const char* pagePath; // queued as a page file (null: none)
    const char* formName; // a federal form's copy 1 queued (null: none)
};

// Each row fills exactly one of the three ways to print; AddFederalReport tests them one after
// another.
constexpr ReportTitle kFederalReports[] = {
    {"Capital Gains - Long Term Summary", 17, nullptr, nullptr},
    {"Capital Gains - Short Term Summary", 16, nullptr, nullptr},
    {"Depreciation Summary - Current", 1, nullptr, nullptr},
    {"Depreciation Summary - Future", 2, nullptr, nullptr},
    {"Depreciation Summary - Disposals", 7, nullptr, nullptr},
    {"Depreciation Summary - State", 18, nullptr, nullptr},
    {"Federal Electronic Filing Instructions", 0, "Federal Instructions/USWEFFilingInst.htm", nullptr},
    {"Federal Paper Filing Instructions", 0, "Federal Instructions/USWFilingInst.htm", nullptr},
    {"Federal Joint vs. Separate Comparison", 0, "Federal Instructions/JtVsSep.htm", nullptr},
    {"Federal National Averages Comparison", 0, "Federal Instructions/Average.htm", nullptr},
    {"Federal Prior Year Comparison", 0, "Federal Instructions/PYComp.htm", nullptr},
    {"Federal Tax Calculator 2008", 0, nullptr, "USWTaxCalc"},
    {"Federal Trendora 2008", 0, "Federal Instructions/Trendora.htm", nullptr},
    {"Federal Withholding Summary", 0, nullptr, "USWPrepSumm"},
};

// Generated report text is only collected in the string, for PrintReportList to print as one page
// later; page files and forms are queued at once. The federal module must not be null, but its
// print manager may be, in which case only generated text is added. An unknown title adds nothing.
void AddFederalReport(const std::string& title, CTaxModule* federal, std::string& generated)
{
    CPrintManager* print = federal->GetPrintManager();
    for (const ReportTitle& report : kFederalReports) {
        if (!EqualsNoCase(title, report.title))
            continue;
        if (report.reportPage)
            generated += BuildReportPageText(report.reportPage);
        if (report.pagePath && print)
            print->QueueHtmlPage(report.pagePath);
        if (report.formName && print) {
            CFormManager* forms = federal->GetFormManager();
            const WORD form = forms ? forms->FindForm(report.formName) : 0;
            CFormCopy* copy = form ? forms->GetCopy(form, 1) : nullptr;
            // The form may not have been started in this return, so its first copy is made here to
            // have something to print. A nonzero form id implies that forms is not null.
            if (form && !copy)
                copy = CreateRootForm(forms, form);
            if (copy)
                print->QueueCopy(copy);
        }
        return;
    }
}

// Each generated report may bring its own document tags; they are removed so that several can be
// joined inside one outer page. Only these exact spellings match: a tag in lower case or with
// attributes stays.
std::string WithoutTags(std::string text)
{
    for (const char* tag : {"<HTML>", "</HTML>", "<HEAD>", "</HEAD>", "<BODY>", "</BODY>"})
        for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at))
            text.erase(at, std::strlen(tag));
    return text;
}

} // namespace

BOOL PrintTaxReturn()
{
    EmptyPrintList();
    BeginWaitCursor();
    QueueTaxReturn();
    EndWaitCursor();
    // The chosen state matters only while queueing, so it is cleared before any of the returns
    // below.
    PrintOptions::ChosenModule = nullptr;
    if (!PrepareTaxPrint()) {
        AfxMessageBox(kNoPrintModuleMessage, MB_OK | MB_ICONERROR);
        EmptyPrintList();
        return FALSE;
    }
    // Nothing queued (no copies asked for): nothing is printed, no empty file written.
    if (CountPrintItems() == 0)
        return FALSE;
    if (PrintOptions::PdfOutput) {
        WritePrintListToPdf("Tax Return", PrintOptions::PdfPath, PrintOptions::Preview);
        // The items are of no use once the file is written and must not stay in the shared list.
        EmptyPrintList();
        return FALSE;
    }
    if (!RunPrinterOutput(nullptr, "Tax Return"))
        return FALSE;
    return PrintOptions::Cancelled;
}

BOOL PrintReportList(const std::vector<std::string>& titles)
{
    EmptyPrintList();
    // The view is made now: its page window holds the page generated from the reports.
    auto view = std::make_unique<CTaxPrintView>();
    std::string generated;
    CTaxModule* federal = theModuleManager.GetFederal();
    CTaxModule* lastModule = federal;
    for (const std::string& title : titles) {
        const std::string upper = Upper(title);
        CTaxModule* module = federal;
        const bool instructions =
            Contains(upper, "ELECTRONIC FILING INSTRUCTIONS") || Contains(upper, "PAPER FILING INSTRUCTIONS");
        // "Federal Paper Filing Instructions" stays with the federal module; a title without
        // "Federal" is taken as a state's.
        if (instructions && !Contains(upper, "FEDERAL")) {
            // A state's instructions; a state that is not loaded has none to print.
            const std::string code = StateNameToCode(title);
            module = code.empty() ? nullptr : theModuleManager.FindModule(code);
        }
        if (!module)
            continue;
        lastModule = module;
        // Generated text is repeated here too: two copies append a report twice to the same page.
        for (int i = 0; i < AtMostSixteen(PrintOptions::Copies); ++i) {
            if (module == federal) {
                AddFederalReport(title, federal, generated);
                continue;
            }
            const std::string code = module->GetName();
            // For a module named "XX" this gives "XX instructions/XXFilingInst.htm", or "XX
            // instructions/XXWEFFilingInst.htm" for electronic filing.
            const std::string page = code + " instructions/" + code +
                                     (Contains(upper, "ELECTRONIC") ? "WEFFilingInst.htm" : "FilingInst.htm");
            if (CPrintManager* print = module->GetPrintManager())
                print->QueueHtmlPage(page.c_str());
        }
    }
    CHTMLWnd* pageWindow = view->GetPageWindow();
    // All generated reports share one window, queued after the page files and forms whatever the
    // order of the titles.
    if (!generated.empty() && pageWindow) {
        const std::string text =
            "<HTML><HEAD><TITLE>2007 Reports</TITLE><BODY>" + WithoutTags(generated) + "</BODY></HEAD></HTML>";
        pageWindow->m_nFooterMode = 0;
        pageWindow->m_bPageNumbers = false;
        pageWindow->LoadHTML(text, FALSE);
        if (CPrintManager* print = lastModule ? lastModule->GetPrintManager() : nullptr)
            print->QueueWindow(pageWindow->GetSafeHwnd());
    }
    // A view not handed to the print loop goes at once (its going puts autosave back).
    if (CountPrintItems() == 0) {
        view.reset();
        AfxMessageBox("There are no instructions to print.", MB_OK | MB_ICONINFORMATION);
        return TRUE;
    }
    if (!PrepareTaxPrint()) {
        view.reset();
        AfxMessageBox(kNoPrintModuleMessage, MB_OK | MB_ICONERROR);
        EmptyPrintList();
        return TRUE;
    }
    if (PrintOptions::PdfOutput) {
        // Titled as the Reports page's job, as its dialog and its file are.
        WritePrintListToPdf("Reports", PrintOptions::PdfPath, PrintOptions::Preview);
        // The list may hold the handle of the view's page window, so the view has to live until
        // the file is written.
        view.reset();
        EmptyPrintList();
        return FALSE;
    }
    // Ownership of the view passes on with release, so it must not be used here afterwards. TRUE
    // is returned whatever the printer output reports.
    RunPrinterOutput(view.release(), "Reports");
    return TRUE;
}

void RunPrintCenter(int pageType, int mode, BOOL noPreview, CTaxModule* stateModule)
{
    // Set before the sheet runs; QueueTaxReturn reads it much later.
    PrintOptions::ChosenModule = stateModule;
    // The chosen state lasts for this flow only, however it ends.
    struct ClearChosen
    {
        ~ClearChosen() { PrintOptions::ChosenModule = nullptr; }
    } clearChosen;
    const PrintCenterChoice choice = RunPrintCenterSheet(pageType, mode);
    if (choice.result != IDOK)
        return;
    const PrintCenterPage page = choice.closingPage;
    // These two pages are printed without details, date and time or watermark, so the dialog is
    // told to leave those out.
    const bool plainPage = page == PrintCenterPage::Reports || page == PrintCenterPage::BlankForms;
    PrintCenterDialogRequest request;
    request.itemName = ItemName(page);
    request.pdfPath = BuildPdfFileName(GetPdfFolder(), request.itemName);
    request.pdfOnly = mode == kPrintCenterSaveAsPdf;
    request.noDetails = request.noDateTime = request.noWatermark = plainPage;
    request.noPreview = noPreview != FALSE;
    if (page == PrintCenterPage::Return) {
        const int federal = AtMostSixteen(CopiesOf(choice.federalCopies));
        const int state = AtMostSixteen(CopiesOf(choice.stateCopies));
        // A single number can be suggested only if it holds for both counts: 2 and 0 give 2, 3 and
        // 3 give 3, while 2 and 1 leave the field as it was.
        if (federal == 0 || state == 0 || federal == state)
            request.copies = std::to_string(std::max(federal, state));
    } else {
        request.copies = std::to_string(AtMostSixteen(CopiesOf(choice.copies)));
    }
    // The dialog comes back as long as the user answers a printer warning with the wish to change
    // the settings. Each pass overwrites the options with the latest answer, and cancelling ends
    // the flow before anything is queued.
    for (;;) {
        const PrintCenterDialogAnswer answer = RunPrintCenterDialog(request);
        if (answer.result != IDOK)
            return;
        PrintOptions::PdfOutput = answer.pdf ? 1 : 0;
        PrintOptions::Preview = answer.preview ? 1 : 0;
        // Only the value 1 turns the watermark on.
        PrintOptions::Watermark = answer.watermark == 1 ? 1 : 0;
        PrintOptions::PdfPath = answer.pdfPath;
        // The printer's orientation and paper matter only on paper.
        const bool onPaper = page == PrintCenterPage::Return || page == PrintCenterPage::Custom;
        if (!(onPaper && !PrintOptions::PdfOutput && WarnPrinterSetup()))
            break;
    }
    PrintOptions::Details = Settings().GetSettingInt("Print", "Details", 1);
    switch (page) {
    case PrintCenterPage::Return: {
        CTaxModule* federal = theModuleManager.GetFederal();
        // The fields are set before the checks and the queueing, so both see the new values. The
        // one-state and PDF modes leave them alone.
        if (federal && mode == kPrintCenterNormal) {
            SetFlagField(federal, "EFN", 1);
            SetFlagField(federal, "PiggyBackN", 1);
        }
        PrintOptions::Copies = CopiesOf(choice.federalCopies);
        PrintOptions::StateCopies = CopiesOf(choice.stateCopies);
        // With no copies asked for there is nothing to check; PrintTaxReturn then finds its list
        // empty and prints nothing.
        if (PrintOptions::Copies > 0 || PrintOptions::StateCopies > 0) {
            if (!PrintPreChecks(nullptr))
                return;
        }
        PrintTaxReturn();
        break;
    }
    case PrintCenterPage::Reports:
        PrintOptions::Copies = CopiesOf(choice.copies);
        PrintReportList(choice.reportTitles);
        break;
    case PrintCenterPage::Custom:
        PrintOptions::Copies = CopiesOf(choice.copies);
        PrintCustomCopies(choice);
        break;
    case PrintCenterPage::BlankForms:
        PrintOptions::Copies = CopiesOf(choice.copies);
        PrintBlankForms(choice);
        break;
    }
}

// The options are global and may hold the answers of an earlier job, so the ones this path relies
// on are set afresh. Watermark, preview, details and PDF output are off, and one federal copy and
// one of each attached state are queued.
bool PrintOpenReturn()
{
    PrintOptions::Preview = 0;
    PrintOptions::PdfOutput = 0;
    PrintOptions::Watermark = 0;
    PrintOptions::Details = 0;
    PrintOptions::Copies = 1;
    PrintOptions::StateCopies = 1;
    PrintOptions::ChosenModule = nullptr;
    PrintOptions::Cancelled = 0;
    if (CWinApp* app = AfxGetApp()) {
        PrinterSetup printer = app->GetPrinterSetup();
        const std::string& name = printer.printerName;
        // The length test asks for at least one character before the ending, so a name of just
        // ".pdf" is not taken as a path. An output file already set is kept.
        if (printer.outputFile.empty() && name.size() > 4 && EqualsNoCase(name.substr(name.size() - 4), ".pdf")) {
            // The path must be copied before the next line: name is a reference to printerName and
            // becomes empty with it.
            printer.outputFile = name;
            printer.printerName.clear();
            app->SelectPrinter(printer);
        }
    }
    EmptyPrintList();
    QueueTaxReturn();
    if (!PrepareTaxPrint()) {
        AfxMessageBox(kNoPrintModuleMessage, MB_OK | MB_ICONERROR);
        EmptyPrintList();
        return false;
    }
    // An empty list counts as failure here, since the caller is told whether the return reached
    // the printer.
    if (CountPrintItems() == 0 || !RunPrinterOutput(nullptr, "Tax Return"))
        return false;
    return PrintOptions::Cancelled == 0;
}
