/*
 * Carries a view from creation to destruction, and runs its printing. The create context passes
 * through window creation to OnCreate, which joins the document; the destructor leaves it. Clicks
 * and destruction keep the frame's active view up to date, and commands the view does not handle
 * go on to the document. Print jobs and the preview share PrintPages, each bracketing it with
 * OnBeginPrinting and an end call, so a view can make its printing resources in the first and free
 * them in the last.
 */
#include "platform/framework/View.h"

#include "platform/draw/DCInternal.h"
#include "platform/draw/MeasureDC.h"
#include "platform/draw/PrinterDC.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameInternal.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/PrintDialog.h"
#include "platform/framework/Resources.h"
#include "platform/framework/RuntimeClass.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Modal.h"
#include "platform/window/PaintDC.h"
#include "platform/window/WndInternal.h"

#include <QAction>
#include <QCoreApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>

CWnd* CreateViewFromContext(CCreateContext* context, CWnd* parent, UINT id, const CRect& rect, DWORD style,
                            DWORD exStyle)
{
    if (!context || !context->m_pNewViewClass || !parent)
        return nullptr;
    CCmdTarget* object = context->m_pNewViewClass->CreateObject();
    auto* wnd = dynamic_cast<CWnd*>(object);
    if (!wnd) {
        // The class made something that is not a window, or nothing at all; deleting null is
        // harmless.
        delete object;
        return nullptr;
    }
    if (!wnd->CreateEx(exStyle, nullptr, "", style, rect, parent, id, context)) {
        delete wnd;
        return nullptr;
    }
    // Set only after CreateEx has succeeded. Set earlier, a creation that failed and destroyed its
    // window could delete the view in PostNcDestroy, and the delete above would then do it again.
    if (auto* view = dynamic_cast<CView*>(wnd))
        view->m_bAutoDelete = true;
    return wnd;
}

CView::CView() = default;

CView::~CView()
{
    if (GetSafeHwnd())
        DestroyWindow();
    // The document must forget this view before the object is gone, or it would go on updating a
    // dead pointer.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

bool CView::PreCreateWindow(CREATESTRUCT& cs)
{
    // A class name chosen by a derived view is kept. The default class repaints the whole view on
    // a change of size and receives double clicks.
    if (cs.className.empty())
        cs.className = FrameworkWindowClass("View", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, COLOR_WINDOW);
    return CWnd::PreCreateWindow(cs);
}

CFrameWnd* CView::GetParentFrame() const
{
    return GetParentFrameOf(this);
}

int CView::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // The cast is unchecked: whoever creates a view must pass a CCreateContext or null as the
    // creation parameter, nothing else.
    auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    // A view that goes stops being the active one.
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr);
    CWnd::OnDestroy();
}

void CView::PostNcDestroy()
{
    // Nothing may touch the object after this. A view that is a member or lives on the stack must
    // leave m_bAutoDelete false.
    if (m_bAutoDelete)
        delete this;
}

LRESULT CView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITIALUPDATE) {
        OnInitialUpdate();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    // No print info is passed for the screen, so overrides of OnPrepareDC must expect null.
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message)
{
    const int result = CWnd::OnMouseActivate(topParent, hitTest, message);
    // The click is not to activate anything, so the frame keeps its active view.
    if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT)
        return result;
    // A click makes the view the frame's active one.
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() != this)
        frame->SetActiveView(this);
    return result;
}

bool CView::OnCmdMsg(UINT id, int code, void* extra, CmdHandlerQuery* query)
{
    // A command that both handle runs in the view only.
    if (CWnd::OnCmdMsg(id, code, extra, query))
        return true;
    return m_pDocument && m_pDocument->OnCmdMsg(id, code, extra, query);
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, void*)
{
    // The hint is ignored and the whole view repainted; an override can use it to repaint less.
    Invalidate(true);
}

void CView::OnActivateView(bool activate, CView* activateView, CView*)
{
    // The active view takes the focus when its frame is the active window.
    if (activate && activateView == this) {
        CWnd* top = GetTopLevelParent();
        // Without this test, a view activated in a background frame would pull the focus away from
        // the window in use.
        if (top && top == CWnd::GetActiveWindow())
            SetFocus();
    }
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

void CView::OnDraw(CDC*) {}

// With the last page unknown (0xFFFF), page 1 leaves the flag true and page 2 clears it, which
// stops PrintPages. The flag is rewritten for each page, so an override that decides for itself
// must set it after calling this.
void CView::OnPrepareDC(CDC*, CPrintInfo* info)
{
    // Without a known last page only page 1 prints, unless the view says otherwise.
    if (info)
        info->m_bContinuePrinting = info->GetMaxPage() != 0xFFFF || info->m_nCurPage == 1;
}

// ---- Printing ----

void CView::EnablePrintCommands()
{
    MapCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    MapCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrintDirect(); });
    MapCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

bool CView::OnPreparePrinting(CPrintInfo* info)
{
    return DoPreparePrinting(info);
}

bool CView::DoPreparePrinting(CPrintInfo* info)
{
    CWinApp* app = AfxGetApp();
    CPrintDialog* pd = info->m_pPD.get();
    // The range shown in the dialog comes from info, so a view sets its page limits before calling
    // this.
    pd->m_pd.nFromPage = static_cast<unsigned short>(info->GetMinPage());
    pd->m_pd.nToPage = static_cast<unsigned short>(info->GetMaxPage());
    if (info->m_bPreview || info->m_bDirect) {
        // No question: the application's printer (the command line's for /pt).
        if (app)
            pd->SetPrinterSetup(app->GetPrinterSetup());
        return true;
    }
    // Any answer but IDOK gives false, and the job then ends before OnBeginPrinting.
    const INT_PTR result = app ? app->DoPrintDialog(pd) : pd->DoModal();
    return result == IDOK;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* dc, CPrintInfo*)
{
    // The page number is not used here: a view of several pages must shift the origin in
    // OnPrepareDC or override OnPrint, or every page shows the same drawing.
    OnDraw(dc);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnEndPrintPreview(CDC* dc, CPrintInfo* info)
{
    OnEndPrinting(dc, info);
}

bool CView::PrintPages(CDC& dc, CPrintInfo& info)
{
    const unsigned from = std::max(1u, info.GetFromPage());
    const unsigned to = info.GetToPage();
    info.m_bContinuePrinting = true;
    for (info.m_nCurPage = from; info.m_nCurPage <= to; ++info.m_nCurPage) {
        // Runs before StartPage, so a view that stops here leaves no blank page behind.
        OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting)
            break;
        // Rebuilt for every page, since OnPrint may have changed it. It starts in device units and
        // is converted with the mapping that OnPrepareDC has just set.
        info.m_rectDraw = CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        dc.DPtoLP(&info.m_rectDraw);
        // While m_bPreview is set the caller's context gets no page calls. A failure returns at
        // once, leaving the caller to end or abort the document.
        if (!info.m_bPreview && dc.StartPage() <= 0)
            return false;
        OnPrint(&dc, &info);
        if (!info.m_bPreview && dc.EndPage() <= 0)
            return false;
        // Page numbers end at 0xFFFF, even if the range should name a higher last page.
        if (info.m_nCurPage == 0xFFFF)
            break;
    }
    return true;
}

void CView::PrintJob(bool direct)
{
    CPrintInfo info;
    info.m_bDirect = direct;
    if (!OnPreparePrinting(&info))
        return;
    std::unique_ptr<CPrinterDC> dc = info.m_pPD->CreatePrinterDC();
    // OnBeginPrinting has not run yet, so OnEndPrinting is not called either.
    if (!dc) {
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT, MB_ICONEXCLAMATION);
        return;
    }
    OnBeginPrinting(dc.get(), &info);
    std::string name = m_pDocument ? m_pDocument->GetTitle() : std::string();
    if (name.empty())
        name = GetAppTitle();
    if (dc->StartDoc(name) <= 0) {
        // OnBeginPrinting has run, so its counterpart must follow even though no page was printed.
        OnEndPrinting(dc.get(), &info);
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT, MB_ICONEXCLAMATION);
        return;
    }
    // A page that failed ends the job unfinished; otherwise it goes to the printer.
    if (PrintPages(*dc, info))
        dc->EndDoc();
    else
        dc->AbortDoc();
    OnEndPrinting(dc.get(), &info);
}

void CView::OnFilePrint()
{
    PrintJob(false);
}

void CView::OnFilePrintDirect()
{
    PrintJob(true);
}

void CView::OnFilePrintPreview()
{
    CPrintInfo info;
    info.m_bPreview = true;
    if (!OnPreparePrinting(&info))
        return;
    // The view can be destroyed while the preview's own event loop runs. The handle can still be
    // tested afterwards, when this may no longer be used.
    const HWND handle = GetSafeHwnd();
    ModalRequest request;
    request.kind = ModalKind::PrintPreview;
    request.title = "Print Preview";
    request.text = m_pDocument ? m_pDocument->GetTitle() : std::string();
    request.window = this;
    std::unique_ptr<CDC> previewDC;
    const int result = RunModal(request, [&] {
        auto printerDC = std::make_unique<CPrinterDC>();
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The dialog needs the printer, but ownership moves to the device context below; this
        // plain pointer stays valid as long as that context holds it.
        QPrinter* target = printer.get();
        PrinterSetup setup = info.m_pPD->GetPrinterSetup();
        if (!setup.printerName.empty())
            target->setPrinterName(ToQt(setup.printerName));
        AttachPrinter(*printerDC, std::move(printer));
        printerDC->SetPrinting(true);
        // Called once, outside the paint handler, because the dialog may ask for its pages several
        // times.
        OnBeginPrinting(printerDC.get(), &info);
        QPrintPreviewDialog dialog(target, FrameWidget(GetTopLevelParent()));
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter*) {
            if (!IsWindow(handle) || printerDC->StartDoc(request.text) <= 0)
                return;
            // Clearing the flag makes PrintPages call StartPage and EndPage, which separate the
            // pages in the preview. It is set again for the calls that follow.
            info.m_bPreview = false; // the preview's pages are printed pages
            PrintPages(*printerDC, info);
            info.m_bPreview = true;
            printerDC->EndDoc();
        });
        // The toolkit's Print button would print the pages itself, and the view then
        // prints them again: the button only ends the preview, and the view's own print
        // (its print dialog and options) is the one job.
        bool printPressed = false;
        // The button is found by its label in the toolkit's current translation, so the context
        // and source text must match the toolkit's own.
        const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
        for (QAction* action : dialog.findChildren<QAction*>()) {
            if (action->text() != printText)
                continue;
            // The toolkit's own handler is cut off before the new one is connected; otherwise both
            // would run.
            action->disconnect(&dialog);
            QObject::connect(action, &QAction::triggered, &dialog, [&] {
                printPressed = true;
                dialog.done(QDialog::Accepted);
            });
        }
        const bool accepted = dialog.exec() == QDialog::Accepted;
        // Moved out so that the context outlives the dialog and can still be handed to
        // OnEndPrintPreview.
        previewDC = std::move(printerDC);
        // Accepted without the button (a toolkit that printed by itself): printed once.
        return printPressed ? static_cast<int>(AFX_ID_PREVIEW_PRINT) : accepted ? IDCLOSE : IDCANCEL;
    });
    if (!IsWindow(handle))
        return;
    // The dialog code above did not run, so OnBeginPrinting is still due. The page is 8.5 by 11
    // inches: 8.5 x 600 = 5100 and 11 x 600 = 6600.
    if (!previewDC) {
        // Under a test's answer the pages are laid out as the preview would show them,
        // on a letter page at 600 dots per inch that draws nothing.
        previewDC = std::make_unique<CMeasureDC>(600, 5100, 6600, true);
        OnBeginPrinting(previewDC.get(), &info);
        PrintPages(*previewDC, info);
    }
    // A plain close or cancel prints nothing. Of the dialog code's three results, only
    // AFX_ID_PREVIEW_PRINT leads to a print job.
    info.m_bPrintFromPreview = result == IDOK || result == static_cast<int>(AFX_ID_PREVIEW_PRINT);
    // Comes before the print command, so the preview's resources are released before the new job
    // calls OnBeginPrinting.
    OnEndPrintPreview(previewDC.get(), &info);
    // A view that ended with the preview may be gone already.
    if (info.m_bPrintFromPreview && IsWindow(handle))
        ::SendMessage(handle, WM_COMMAND, ID_FILE_PRINT, 0);
}
