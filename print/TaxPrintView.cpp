#include "print/TaxPrintView.h"

#include "core/ReturnFileHost.h"
#include "html/HTMLWnd.h"
#include "html/HelpTopics.h"
#include "platform/draw/PrinterDC.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/PrintDialog.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Modal.h"
#include "print/PdfPageWriter.h"
#include "print/PrintList.h"
#include "print/PrintOptions.h"

namespace {

constexpr UINT kPageWindowId = 161;
constexpr short kLandscape = 2;

} // namespace

void ReportPrinterDriverProblem()
{
    const int answer = AfxMessageBox("Unable to load the printer driver.\n\nDo you want to open Help to "
                                     "troubleshoot the printer?",
                                     MB_YESNO | MB_ICONERROR);
    if (answer == IDYES)
        ShowProgramHelpAt("Printer Problems");
}

CTaxPrintView::CTaxPrintView()
{
    m_savedAutoSave = ReturnFileHost().GetAutoSave();
    ReturnFileHost().SetAutoSave(false);
    PrintOptions::Cancelled = 0;
    MapCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    MapCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrint(); });
    MapCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    if (CWnd* main = AfxGetMainWnd()) {
        auto* page = new CHTMLWnd;
        if (page->Create(CRect(), main, kPageWindowId)) {
            page->ShowWindow(SW_HIDE);
            m_pageWindow = page;
        } else {
            delete page;
        }
    }
}

CTaxPrintView::~CTaxPrintView()
{
    if (PrintOptions::SavedOrientation != -1) {
        // The orientation a landscape page changed goes back once its printing is over.
        if (CWinApp* app = AfxGetApp()) {
            PrinterSetup printer = app->GetPrinterSetup();
            if (printer.landscape) {
                printer.landscape = PrintOptions::SavedOrientation == kLandscape;
                app->SelectPrinter(printer);
            }
        }
        PrintOptions::SavedOrientation = -1;
    }
    delete m_pageWindow;
    m_pageWindow = nullptr;
    DiscardPdfDocument();
    EmptyPrintList();
    ReturnFileHost().SetAutoSave(m_savedAutoSave);
}

void CTaxPrintView::SetPreviousView(CView* view)
{
    m_previousView = view;
    m_previousHandle = view ? view->GetSafeHwnd() : nullptr;
}

void CTaxPrintView::OnDraw(CDC*) {}

void CTaxPrintView::OnFilePrint()
{
    const HWND self = GetSafeHwnd();
    if (!RunPrintJob())
        PrintOptions::Cancelled = 1;
    if (IsWindow(self))
        DestroyWindow();
}

bool CTaxPrintView::RunPrintJob()
{
    // The request's own dialog chose the printer and the copies: the job goes straight
    // to the application's printer.
    CPrintInfo info;
    info.m_bDirect = true;
    if (!OnPreparePrinting(&info))
        return false;
    std::unique_ptr<CPrinterDC> dc = info.m_pPD->CreatePrinterDC();
    if (!dc) {
        ReportPrinterDriverProblem();
        return false;
    }
    OnBeginPrinting(dc.get(), &info);
    // Nothing left to print once the forms that cannot be printed were named.
    if (CountPrintPages() == 0 && !UnprintableForms().empty()) {
        OnEndPrinting(dc.get(), &info);
        return false;
    }
    const std::string name = m_jobTitle.empty() ? GetAppTitle() : m_jobTitle;
    if (dc->StartDoc(name) <= 0) {
        OnEndPrinting(dc.get(), &info);
        ReportPrinterDriverProblem();
        return false;
    }
    const bool printed = PrintPages(*dc, info);
    if (printed)
        dc->EndDoc();
    else
        dc->AbortDoc();
    OnEndPrinting(dc.get(), &info);
    return printed;
}

bool CTaxPrintView::OnPreparePrinting(CPrintInfo* info)
{
    if (CWinApp* app = AfxGetApp())
        info->m_pPD->SetPrinterSetup(app->GetPrinterSetup());
    if (!DoPreparePrinting(info)) {
        ReportPrinterDriverProblem();
        PrintOptions::Cancelled = 1;
        return false;
    }
    return true;
}

void CTaxPrintView::OnBeginPrinting(CDC* dc, CPrintInfo* info)
{
    BuildPrintPages(dc);
    ReportUnprintableForms(CountPrintPages() > 0 ? std::string("The other forms are printed without ") +
                                                       (UnprintableForms().size() == 1 ? "it." : "them.")
                                                 : std::string());
    info->SetMinPage(1);
    info->SetMaxPage(static_cast<unsigned>(CountPrintPages()));
    info->m_pPD->m_pd.nFromPage = static_cast<unsigned short>(info->GetMinPage());
    info->m_pPD->m_pd.nToPage = static_cast<unsigned short>(info->GetMaxPage());
    CView::OnBeginPrinting(dc, info);
}

void CTaxPrintView::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    if (dc && info) {
        // The page body fitted to the printable area.
        int orgX = 0, orgY = 0, extX = 0, extY = 0;
        thePdfPageWriter.ComputePageMapping(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY),
                                            dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES), &orgX, &orgY, &extX,
                                            &extY);
        dc->SetMapMode(MM_ANISOTROPIC);
        dc->SetWindowOrg(orgX, orgY);
        dc->SetWindowExt(extX, extY);
        dc->SetViewportOrg(0, 0);
        dc->SetViewportExt(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    }
    CView::OnPrepareDC(dc, info);
}

void CTaxPrintView::OnPrint(CDC* dc, CPrintInfo* info)
{
    RenderPrintPage(dc, static_cast<int>(info->m_nCurPage), info->m_bPreview ? TRUE : FALSE);
}

void CTaxPrintView::OnEndPrinting(CDC* dc, CPrintInfo* info)
{
    CView::OnEndPrinting(dc, info);
}

void CTaxPrintView::OnEndPrintPreview(CDC* dc, CPrintInfo* info)
{
    CView::OnEndPrintPreview(dc, info);
    // After the preview's Print button the print command follows on this same view.
    if (!info || !info->m_bPrintFromPreview)
        DestroyWindow();
}

void CTaxPrintView::OnDestroy()
{
    CView::OnDestroy();
    CFrameWnd* frame = GetParentFrame();
    if (frame && m_previousView && IsWindow(m_previousHandle))
        frame->SetActiveView(m_previousView, true);
    else if (frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, false);
}
