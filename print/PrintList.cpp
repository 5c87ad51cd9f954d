#include "print/PrintList.h"

#include "core/HostServices.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "forms/FormPageRenderer.h"
#include "html/HTMLWnd.h"
#include "html/PageViewSeams.h"
#include "platform/draw/MeasureDC.h"
#include "platform/draw/PdfDocument.h"
#include "platform/framework/DesktopOpen.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/RuntimeClass.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Modal.h"
#include "print/PdfFileName.h"
#include "print/PdfPageWriter.h"
#include "print/PrintOptions.h"
#include "print/TaxPrintView.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace {

// The control id of the hidden page windows made for page files.
constexpr UINT kPrintPageWindowId = 145;

// The page windows made for the page files of the list; they go when it is emptied.
std::vector<HWND>& PrintPageWindows()
{
    static std::vector<HWND> windows;
    return windows;
}

// The form copies this print job has calculated. Each copy is calculated before its
// first page, as the module interface asks (Calculate brings the copy and what it
// depends on up to date, nothing more); nothing changes the return while its pages are
// drawn, and an entry made between two jobs is in the next one, which calculates
// again. A module that finds nothing changed since its last calculation does nothing.
std::unordered_set<CFormCopy*>& CalculatedCopies()
{
    static std::unordered_set<CFormCopy*> copies;
    return copies;
}

void CalculateOncePerJob(CFormCopy* copy)
{
    if (CalculatedCopies().insert(copy).second)
        copy->Calculate();
}

CHTMLWnd* PageWindowOf(CPrintItem* item)
{
    return dynamic_cast<CHTMLWnd*>(CWnd::FromHandle(item->GetWindow()));
}

int CountWindowPages(CHTMLWnd* window, CDC* referenceDC)
{
    if (!window || !referenceDC)
        return 0;
    if (PrintOptions::PdfOutput)
        return window->CountPrintPages(referenceDC, TRUE);
    const int saved = referenceDC->SaveDC();
    const int pages = window->CountPrintPages(referenceDC, FALSE);
    referenceDC->RestoreDC(saved);
    return pages;
}

// A hidden page window for a page file, bound to the item's copy and loaded.
void PreparePageFile(const PrintItemLookup& lookup, CDC* referenceDC)
{
    CWnd* main = AfxGetMainWnd();
    auto* window = new CHTMLWnd;
    window->m_bAutoDelete = true;
    if (!main || !window->Create(CRect(), main, kPrintPageWindowId)) {
        delete window;
        return;
    }
    window->ShowWindow(SW_HIDE);
    PrintPageWindows().push_back(window->GetSafeHwnd());
    FormLocator locator{};
    CFormCopy* copy = lookup.item->GetFormCopy();
    if (copy && lookup.module) {
        locator.moduleIndex = static_cast<BYTE>(theModuleManager.GetModuleIndex(lookup.module->GetName()));
        locator.formId = copy->GetFormId();
        locator.copyNumber = copy->GetCopyNumber();
    } else {
        locator.formId = 1;
        locator.copyNumber = 1;
    }
    window->SetFormContext(locator);
    char path[kPagePathSize] = {};
    lookup.item->GetPagePath(path);
    path[kPagePathSize - 1] = '\0';
    if (std::strstr(path, "preporganizercover")) {
        // The organizer's cover prints bare: no footer line, no page numbers.
        window->m_nFooterMode = 0;
        window->m_bPageNumbers = false;
        window->m_bCenterFooter = true;
    }
    FollowPageLink(path, window);
    lookup.item->SetWindow(window->GetSafeHwnd());
    lookup.item->SetPageCount(CountWindowPages(window, referenceDC));
}

std::vector<std::string>& Unprintable()
{
    static std::vector<std::string> forms;
    return forms;
}

// A form copy whose layout cannot be used prints nothing; it is named, not left out
// without a word.
void NoteUnprintable(const PrintItemLookup& lookup, CFormCopy* copy)
{
    if (!lookup.module)
        return;
    const std::string problem = lookup.module->GetFormLayoutProblem(copy->GetFormId());
    if (problem.empty())
        return;
    const std::string text =
        lookup.module->GetFormDisplayName(copy->GetFormId()) + " cannot be printed: " + problem + ".";
    if (std::find(Unprintable().begin(), Unprintable().end(), text) == Unprintable().end())
        Unprintable().push_back(text);
}

} // namespace

const std::vector<std::string>& UnprintableForms()
{
    return Unprintable();
}

bool ReportUnprintableForms(const std::string& others)
{
    if (Unprintable().empty())
        return false;
    std::string text;
    for (const std::string& form : Unprintable())
        text += (text.empty() ? "" : "\n") + form;
    if (!others.empty())
        text += "\n\n" + others;
    text += "\n\nPlease reinstall the program and all state modules.";
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return true;
}

void EmptyPrintList()
{
    Unprintable().clear();
    theHostServices.ClearPrintList();
    CalculatedCopies().clear();
    for (HWND handle : PrintPageWindows())
        if (CWnd* window = IsWindow(handle) ? CWnd::FromHandle(handle) : nullptr)
            window->DestroyWindow();
    PrintPageWindows().clear();
}

int CountPrintItems()
{
    return theHostServices.GetPrintItemCount();
}

PrintItemLookup LookupPrintItem(int index)
{
    PrintItemLookup lookup;
    lookup.item = theHostServices.GetPrintItem(index);
    if (!lookup.item)
        return lookup;
    lookup.printManager = lookup.item->GetPrintManager();
    if (lookup.printManager)
        lookup.module = theModuleManager.FindModuleByFormManager(lookup.printManager->GetFormManager());
    return lookup;
}

int CountPrintPages()
{
    int pages = 0;
    for (int i = 0; i < CountPrintItems(); ++i)
        if (CPrintItem* item = theHostServices.GetPrintItem(i))
            pages += std::max(0, item->GetPageCount());
    return pages;
}

void BuildPrintPages(CDC* referenceDC)
{
    // A new job: its form pages show the return as calculated now.
    CalculatedCopies().clear();
    Unprintable().clear();
    for (int i = 0; i < CountPrintItems(); ++i) {
        const PrintItemLookup lookup = LookupPrintItem(i);
        if (!lookup.item)
            break;
        switch (lookup.item->GetType()) {
        case PRINTITEM_FORM:
            if (CFormCopy* copy = lookup.item->GetFormCopy()) {
                lookup.item->SetPageCount(FormPageCount(referenceDC, lookup.module, copy));
                if (lookup.item->GetPageCount() <= 0)
                    NoteUnprintable(lookup, copy);
            }
            break;
        case PRINTITEM_HTML:
            PreparePageFile(lookup, referenceDC);
            break;
        case PRINTITEM_WINDOW:
            lookup.item->SetPageCount(CountWindowPages(PageWindowOf(lookup.item), referenceDC));
            break;
        default:
            break; // a module-drawn item knows its own pages
        }
    }
}

bool RenderPrintPage(CDC* dc, int pageNumber, BOOL preview)
{
    if (!dc || pageNumber < 1)
        return false;
    int first = 1;
    for (int i = 0; i < CountPrintItems(); ++i) {
        const PrintItemLookup lookup = LookupPrintItem(i);
        if (!lookup.item)
            return false;
        const int pages = std::max(0, lookup.item->GetPageCount());
        if (pageNumber >= first + pages) {
            first += pages;
            continue;
        }
        const int page = pageNumber - first + 1;
        switch (lookup.item->GetType()) {
        case PRINTITEM_FORM:
            if (!lookup.item->GetFormCopy() || !lookup.module)
                return false;
            CalculateOncePerJob(lookup.item->GetFormCopy());
            DrawCalculatedFormPage(dc, lookup.module, lookup.item->GetFormCopy(), page,
                                   PrintOptions::PdfOutput ? TRUE : FALSE);
            return true;
        case PRINTITEM_HTML:
        case PRINTITEM_WINDOW: {
            CHTMLWnd* window = PageWindowOf(lookup.item);
            if (!window)
                return false;
            if (PrintOptions::PdfOutput) {
                window->DrawPrintPage(dc, page, TRUE);
            } else {
                const int saved = dc->SaveDC();
                window->DrawPrintPage(dc, page, FALSE);
                dc->RestoreDC(saved);
            }
            return true;
        }
        default:
            return thePdfPageWriter.RenderPage(dc, lookup.item, page, preview, PrintOptions::Watermark) != FALSE;
        }
    }
    return false;
}

BOOL PrepareTaxPrint()
{
    thePdfPageWriter.SetHostServices(&theHostServices);
    return thePdfPageWriter.StampPrintTime();
}

void DiscardPdfDocument()
{
    thePdfPageWriter.DiscardPdf();
}

namespace {

std::string WithPath(const char* message, const std::string& path)
{
    std::string text = message;
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, path);
    return text;
}

} // namespace

bool WritePrintListToPdf(const std::string& title, const std::string& path, BOOL openAfterwards, bool landscape)
{
    // The document is titled as its job, whose is it and what it holds.
    const std::string documentTitle = PrintJobTitle(title);
    if (!thePdfPageWriter.OpenPdf(path, documentTitle.empty() ? GetAppTitle() : documentTitle)) {
        AfxMessageBox(WithPath(kCreatePdfMessage, path), MB_OK | MB_ICONERROR);
        return false;
    }
    // Pages are measured as they are drawn: on a letter page at the PDF's resolution.
    CMeasureDC reference(CPdfDocument::kDpi, landscape ? CPdfDocument::kPageHeight : CPdfDocument::kPageWidth,
                         landscape ? CPdfDocument::kPageWidth : CPdfDocument::kPageHeight, true);
    CPdfPageWriter::SetLetterMapping(reference, landscape);
    BuildPrintPages(&reference);
    int missing = 0;
    const int pages = CountPrintPages();
    // Forms that cannot be printed are named; when they are all there is, no file is
    // written and the file is not blamed.
    if (pages == 0 && ReportUnprintableForms({})) {
        thePdfPageWriter.DeletePdf();
        return false;
    }
    for (int n = 1; n <= pages; ++n) {
        CDC* page = thePdfPageWriter.BeginPage(landscape);
        if (!page) {
            ++missing;
            continue;
        }
        RenderPrintPage(page, n, FALSE);
        if (!thePdfPageWriter.EndPage(page))
            ++missing;
    }
    // A file without every page is not a copy of the return, and one without any page
    // is no copy at all: nothing is written.
    if (missing > 0 || pages == 0) {
        thePdfPageWriter.DeletePdf();
        AfxMessageBox(WithPath(kCreatePdfMessage, path), MB_OK | MB_ICONERROR);
        return false;
    }
    std::string reason;
    if (!thePdfPageWriter.ClosePdf(&reason)) {
        AfxMessageBox(WithPath(kClosePdfMessage, path) + (reason.empty() ? "" : "\n\n" + reason), MB_OK | MB_ICONERROR);
        return false;
    }
    ReportUnprintableForms("The other forms were saved in " + path + " without " +
                           (UnprintableForms().size() == 1 ? "it." : "them."));
    // The file is there either way; a user who asked to see it is told where it is when
    // no viewer takes it (once the desktop says so: the program does not wait for it).
    if (openAfterwards)
        OpenDocumentOrTell(path, WithPath(kNoPdfViewerMessage, path));
    return true;
}

bool RunPrinterOutput(CTaxPrintView* view, const std::string& title)
{
    if (!view)
        view = dynamic_cast<CTaxPrintView*>(RuntimeClass<CTaxPrintView>()->CreateObject());
    if (view)
        view->SetJobTitle(PrintJobTitle(title));
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!view) {
        DiscardPdfDocument();
        EmptyPrintList();
        return false;
    }
    view->SetPreviousView(frame ? frame->GetActiveView() : nullptr);
    if (!frame ||
        !view->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(), frame, static_cast<UINT>(-1))) {
        delete view;
        DiscardPdfDocument();
        EmptyPrintList();
        return false;
    }
    // The view deletes itself with its window from now on.
    view->m_bAutoDelete = true;
    frame->SetActiveView(view, true);
    if (PrintOptions::Preview)
        view->OnFilePrintPreview();
    else
        view->OnFilePrint();
    return true;
}

void RunPrintOutput(const std::string& title, bool landscape)
{
    if (!PrepareTaxPrint()) {
        AfxMessageBox(kNoPrintModuleMessage, MB_OK | MB_ICONERROR);
        EmptyPrintList();
        return;
    }
    if (PrintOptions::PdfOutput) {
        WritePrintListToPdf(title, PrintOptions::PdfPath, PrintOptions::Preview, landscape);
        EmptyPrintList();
        return;
    }
    RunPrinterOutput(nullptr, title);
}
