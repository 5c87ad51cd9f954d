/*
 * Asks the user for a printer, copies and pages, and turns the answer into a printer context.
 * DoModal copies m_setup and m_pd into a ModalRequest, and RunModal has it answered by a handler
 * or by the toolkit dialog in the lambda. After IDOK the request is written back, and
 * CreatePrinterDC builds from the stored result. CPrintInfo keeps its page limits in the m_pd of
 * the dialog it owns, so the limits a view sets are the ones that dialog offers.
 */
#include "platform/framework/PrintDialog.h"

#include "platform/framework/PrintInfo.h"
#include "platform/system/Modal.h"
#include "platform/system/QtPath.h"
#include "platform/window/Wnd.h"
#include "platform/window/WndInternal.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

CPrintDialog::CPrintDialog(bool printSetupOnly, DWORD flags, CWnd* parent)
    : m_bPrintSetupOnly(printSetupOnly), m_pParentWnd(parent)
{
    // DoModal itself goes by m_bPrintSetupOnly; the flag reaches a handler through request.style.
    m_pd.Flags = flags | (printSetupOnly ? PD_PRINTSETUP : 0);
}

std::string CPrintDialog::GetDeviceName() const
{
    // An output file wins over a printer name, and the default printer is asked for when neither
    // is set.
    if (!m_setup.outputFile.empty())
        return m_setup.outputFile;
    if (!m_setup.printerName.empty())
        return m_setup.printerName;
    if (QCoreApplication::instance())
        return FromQt(QPrinterInfo::defaultPrinterName());
    return {};
}

bool CPrintDialog::GetDefaults()
{
    // The printer query needs a running application; without one the answer is the same as having
    // no default printer.
    if (!QCoreApplication::instance())
        return false;
    const QString name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty())
        return false;
    m_setup.printerName = FromQt(name);
    // A file left from an earlier choice would still win over the printer in GetDeviceName.
    m_setup.outputFile.clear();
    return true;
}

std::unique_ptr<CPrinterDC> CPrintDialog::CreatePrinterDC() const
{
    auto dc = std::make_unique<CPrinterDC>();
    PrinterSetup setup = m_setup;
    // The copy count lives in m_pd, so it is put into a copy of the setup; a count of 0 becomes 1.
    setup.copies = std::max<int>(1, m_pd.nCopies);
    if (!dc->CreatePrinterDC(setup))
        return nullptr;
    return dc;
}

INT_PTR CPrintDialog::DoModal()
{
    // No dialog and no RunModal here: the default printer is taken, and copies and pages stay as
    // they are.
    if (m_pd.Flags & PD_RETURNDEFAULT)
        return GetDefaults() ? IDOK : IDCANCEL;
    ModalRequest request;
    request.kind = m_bPrintSetupOnly ? ModalKind::PrintSetup : ModalKind::Print;
    request.title = m_bPrintSetupOnly ? "Print Setup" : "Print";
    request.text = request.title;
    request.style = m_pd.Flags;
    request.printerName = m_setup.printerName;
    request.fileName = m_setup.outputFile;
    request.copies = m_pd.nCopies;
    request.fromPage = m_pd.nFromPage;
    request.toPage = m_pd.nToPage;
    request.window = m_pParentWnd;
    // The lambda fills the same request a handler would, so the code after RunModal treats both
    // answers alike.
    const int result = RunModal(request, [&] {
        QPrinter printer(QPrinter::HighResolution);
        if (!m_setup.printerName.empty())
            printer.setPrinterName(ToQt(m_setup.printerName));
        if (!m_setup.outputFile.empty()) { // printing into a file: the dialog offers it again
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(PathToQt(m_setup.outputFile));
        }
        printer.setPageOrientation(m_setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        printer.setCopyCount(std::max<int>(1, m_pd.nCopies));
        QPrintDialog dialog(&printer, m_pParentWnd ? FrameWidget(m_pParentWnd->GetTopLevelParent()) : nullptr);
        dialog.setWindowTitle(ToQt(request.title));
        const bool pages = !m_bPrintSetupOnly && !(m_pd.Flags & PD_NOPAGENUMS);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, pages);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, !m_bPrintSetupOnly && !(m_pd.Flags & PD_NOSELECTION));
        dialog.setOption(QAbstractPrintDialog::PrintToFile, !(m_pd.Flags & PD_HIDEPRINTTOFILE));
        // setMinMax also turns the page-range option on, so it must not be called when pages are
        // ruled out.
        if (pages)
            dialog.setMinMax(m_pd.nMinPage, m_pd.nMaxPage);
        if (dialog.exec() != QDialog::Accepted)
            return IDCANCEL;
        request.printerName = FromQt(printer.printerName());
        // An empty name for a real printer clears the file of an earlier run.
        request.fileName = printer.outputFormat() == QPrinter::PdfFormat ? PathFromQt(printer.outputFileName()) : "";
        request.copies = printer.copyCount();
        // The orientation goes straight into m_setup, not through the request, so a handler's
        // answer leaves it unchanged.
        m_setup.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
        if (printer.printRange() == QPrinter::PageRange) {
            request.fromPage = printer.fromPage();
            request.toPage = printer.toPage();
        } else {
            // A first page of 0 means no range, which the test after RunModal relies on.
            request.fromPage = 0;
            request.toPage = 0;
        }
        return IDOK;
    });
    if (result != IDOK)
        return IDCANCEL;
    m_setup.printerName = request.printerName;
    m_setup.outputFile = request.fileName;
    // Clamped before narrowing to 16 bits: 0 gives 1 and 20000 gives 9999.
    m_pd.nCopies = static_cast<unsigned short>(std::clamp(request.copies, 1, 9999));
    // Cleared first, so a range from an earlier run does not survive; PrintAll holds unless a
    // range is set below.
    m_pd.Flags &= ~(PD_PAGENUMS | PD_SELECTION);
    if (request.fromPage > 0 && !(m_pd.Flags & PD_NOPAGENUMS)) {
        m_pd.Flags |= PD_PAGENUMS;
        m_pd.nFromPage = static_cast<unsigned short>(request.fromPage);
        // The last page is not allowed below the first: 5 to 3 becomes 5 to 5.
        m_pd.nToPage = static_cast<unsigned short>(std::max(request.fromPage, request.toPage));
    }
    return IDOK;
}

// ---- CPrintInfo ----

CPrintInfo::CPrintInfo()
    : m_pPD(std::make_unique<CPrintDialog>(false,
                                           PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION | PD_HIDEPRINTTOFILE))
{}

// Defined here because the header only forward-declares CPrintDialog, and unique_ptr needs the
// full type to delete it.
CPrintInfo::~CPrintInfo() = default;

void CPrintInfo::SetMinPage(unsigned page)
{
    m_pPD->m_pd.nMinPage = static_cast<unsigned short>(page);
}

void CPrintInfo::SetMaxPage(unsigned page)
{
    m_pPD->m_pd.nMaxPage = static_cast<unsigned short>(page);
}

unsigned CPrintInfo::GetMinPage() const
{
    return m_pPD->m_pd.nMinPage;
}

unsigned CPrintInfo::GetMaxPage() const
{
    return m_pPD->m_pd.nMaxPage;
}

unsigned CPrintInfo::GetFromPage() const
{
    // nFromPage and nToPage count only while PD_PAGENUMS is set. With limits 1 to 8 and no range
    // the job runs 1 to 8; with a range of 3 to 5 it runs 3 to 5.
    return m_pPD->PrintRange() ? m_pPD->m_pd.nFromPage : GetMinPage();
}

unsigned CPrintInfo::GetToPage() const
{
    return m_pPD->PrintRange() ? m_pPD->m_pd.nToPage : GetMaxPage();
}
