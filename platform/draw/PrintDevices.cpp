// The printing devices: a printer through the toolkit's printer, and PDF pages.

#include "platform/draw/DCInternal.h"
#include "platform/draw/PdfDocument.h"
#include "platform/draw/PrinterDC.h"
#include "platform/system/File.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/QtPath.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <filesystem>

namespace {

// A device that paints on a printer through a painter begun at StartDoc.
class PrinterDevice : public PainterDevice
{
public:
    // The base class starts without a painter, so the device has nothing to paint with until
    // StartDoc succeeds. The printer is borrowed, not owned: whoever holds it must destroy this
    // device first.
    PrinterDevice(const DeviceCaps& caps, QPrinter* printer) : PainterDevice(caps, nullptr), m_printer(printer) {}
    ~PrinterDevice() override
    {
        if (m_painter_.isActive())
            m_painter_.end();
    }

    // Returns 1 when the job has begun, and 0 when one is already running, the PDF file cannot be
    // prepared or the toolkit refuses to paint.
    int StartDoc(const std::string& name) override
    {
        if (m_painter_.isActive())
            return 0;
        m_printer->setDocName(TextToQt(name));
        // A PDF the printer writes is titled as the job, and made by the program.
        m_printer->setCreator(TextToQt(GetAppTitle()));
        // A PDF of a return holds Social Security numbers: the file is made readable by
        // its owner only before the toolkit writes into it (a file that was there keeps
        // its inode, so its mode is set too). A path that cannot be written fails here.
        if (m_printer->outputFormat() == QPrinter::PdfFormat && !m_printer->outputFileName().isEmpty()) {
            const std::string path = PathFromQt(m_printer->outputFileName());
            CFile file;
            if (!file.Open(path, CFile::modeWrite | CFile::modeCreate))
                return 0;
            std::error_code ec;
            std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                         ec);
            if (ec)
                return 0;
        }
        if (!m_painter_.begin(m_printer))
            return 0;
        SetPainter(&m_painter_);
        // The count restarts with each job, so a second job on the same device does not open an
        // extra page in front of its first one.
        m_pages = 0;
        return 1;
    }
    int StartPage() override
    {
        if (!m_painter_.isActive())
            return 0;
        // Beginning the painter already opened page one, so only later pages ask for a new one:
        // with m_pages at 0 newPage is skipped, with 1 it is called.
        if (m_pages++ > 0 && !m_printer->newPage())
            return 0;
        return 1;
    }
    // Nothing is finished here. The page ends when the next StartPage calls newPage or when the
    // job itself ends.
    int EndPage() override { return m_painter_.isActive() ? 1 : 0; }
    int EndDoc() override
    {
        if (!m_painter_.isActive())
            return 0;
        const bool ok = m_painter_.end();
        // The painter is detached once it has ended, so later drawing calls cannot reach it;
        // StartDoc attaches it again.
        SetPainter(nullptr);
        return ok ? 1 : 0;
    }
    int AbortDoc() override
    {
        if (!m_painter_.isActive())
            return 0;
        // The abort comes while the painter is still active. Ending the painter first would
        // complete the job as an ordinary one.
        m_printer->abort();
        m_painter_.end();
        SetPainter(nullptr);
        return 1;
    }

private:
    QPrinter* m_printer;
    QPainter m_painter_;
    int m_pages = 0;
};

// Takes a snapshot of the printer's layout, so paper size, orientation and resolution must be set
// before the call. For example, a portrait letter page with quarter-inch margins at 600 dpi gives
// a paper of 5100 x 6600, a printable area of 4800 x 6300 and offsets of 150.
DeviceCaps PrinterCaps(QPrinter& printer)
{
    DeviceCaps caps;
    caps.dpiX = caps.dpiY = printer.resolution();
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
    caps.width = page.width();
    caps.height = page.height();
    caps.physicalWidth = paper.width();
    caps.physicalHeight = paper.height();
    caps.offsetX = page.left() - paper.left();
    caps.offsetY = page.top() - paper.top();
    caps.technology = DT_RASPRINTER;
    caps.kind = DeviceKind::Printer;
    caps.printing = true;
    return caps;
}

} // namespace

// ---- CPrinterDC ----

struct CPrinterDC::Impl
{
    // Owns the printer, while the attached PrinterDevice keeps a plain pointer to it.
    std::unique_ptr<QPrinter> printer;
};

CPrinterDC::CPrinterDC() : m_printer(std::make_unique<Impl>()) {}

CPrinterDC::~CPrinterDC()
{
    // The device's painter ends before the printer it paints on goes.
    AttachDevice(*this, nullptr);
}

// An output file takes precedence, and the printer name is then ignored. The new printer stays
// local until it is fully set up, so a failure leaves the printer attached before in place.
bool CPrinterDC::CreatePrinterDC(const PrinterSetup& setup)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!setup.outputFile.empty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(PathToQt(setup.outputFile));
        printer->setPageSize(QPageSize(QPageSize::Letter));
    } else {
        if (QPrinterInfo::availablePrinterNames().isEmpty())
            return false;
        if (!setup.printerName.empty())
            printer->setPrinterName(TextToQt(setup.printerName));
    }
    if (!printer->isValid())
        return false;
    // Resolution and orientation must be settled before AttachPrinter, which reads the device's
    // dimensions once.
    if (setup.dpi > 0)
        printer->setResolution(setup.dpi);
    printer->setPageOrientation(setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer->setCopyCount(std::max(1, setup.copies));
    return AttachPrinter(*this, std::move(printer));
}

// Takes ownership of the printer. A null printer returns false and changes nothing in the context.
bool AttachPrinter(CPrinterDC& dc, std::unique_ptr<QPrinter> printer)
{
    if (!printer)
        return false;
    // The old device stops painting before the old printer goes.
    AttachDevice(dc, nullptr);
    const DeviceCaps caps = PrinterCaps(*printer);
    // The device gets the plain pointer before ownership moves into the context; the move does not
    // change the printer's address, so the pointer stays valid.
    auto device = std::make_unique<PrinterDevice>(caps, printer.get());
    dc.GetPrinterImpl()->printer = std::move(printer);
    AttachDevice(dc, std::move(device));
    return true;
}

// The context keeps ownership. The result is null until a printer has been attached.
QPrinter* GetPrinter(CPrinterDC& dc)
{
    return dc.GetPrinterImpl()->printer.get();
}

// ---- CPdfDocument ----

namespace {

// The document's metadata as the PDF's XMP packet: title, author, producer.
QByteArray XmpMetadata(const std::string& title, const std::string& author)
{
    // Escaping keeps an ampersand or angle bracket in a title or name from breaking the XML.
    auto escape = [](const std::string& text) { return TextToQt(text).toHtmlEscaped().toUtf8(); };
    QByteArray xmp = "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                     "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
                     "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
                     "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'>\n";
    xmp += "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>" + escape(title) + "</rdf:li></rdf:Alt></dc:title>\n";
    if (!author.empty())
        xmp += "<dc:creator><rdf:Seq><rdf:li>" + escape(author) + "</rdf:li></rdf:Seq></dc:creator>\n";
    xmp += "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>";
    return xmp;
}

} // namespace

// The page paints through the painter, the painter on the writer, and the writer into the buffer.
// The members are declared in the reverse of that dependency, so plain destruction also takes them
// down in a working order.
struct CPdfDocument::Impl
{
    std::string path;
    // Holds the whole PDF in memory; the target path is written only in Close.
    QBuffer buffer;
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    std::unique_ptr<CDC> page;
    int pages = 0;

    // Tears down from the user to the used: page, painter, writer, buffer. Calling it with nothing
    // open is harmless.
    void Reset()
    {
        page.reset();
        if (painter.isActive())
            painter.end();
        writer.reset();
        buffer.close();
        // QBuffer ignores setData while it is open, so the close above has to come first.
        buffer.setData(QByteArray());
        pages = 0;
        path.clear();
    }
};

CPdfDocument::CPdfDocument() : m_impl(std::make_unique<Impl>()) {}

CPdfDocument::~CPdfDocument()
{
    Discard();
}

bool CPdfDocument::Open(const std::string& path, const std::string& title, const std::string& author)
{
    // Runs before the path is checked, so the earlier document is lost even when this call returns
    // false.
    Discard();
    const std::string native = NativePath(path);
    const std::string folder = PathFolder(native).empty() ? std::string(".") : PathFolder(native);
    if (native.empty() || FolderExists(native) || !IsWritableFolder(folder))
        return false;
    Impl& d = *m_impl;
    d.buffer.open(QIODevice::WriteOnly);
    d.writer = std::make_unique<QPdfWriter>(&d.buffer);
    d.writer->setResolution(kDpi);
    // With zero margins the origin is the corner of the paper and the whole 2550 x 3300 units can
    // be painted.
    d.writer->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    d.writer->setTitle(TextToQt(title));
    d.writer->setCreator(TextToQt(author.empty() ? title : author));
    d.writer->setDocumentXmpMetadata(XmpMetadata(title, author));
    d.path = native;
    return true;
}

bool CPdfDocument::IsOpen() const
{
    return m_impl->writer != nullptr;
}

CDC* CPdfDocument::BeginPage(bool landscape)
{
    Impl& d = *m_impl;
    if (!d.writer)
        return nullptr;
    // A page left open is ended here, which invalidates the pointer handed out for it.
    if (d.page)
        EndPage();
    // The layout set before the page begins is the new page's own.
    d.writer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Beginning the painter opens the first page by itself; newPage is needed from the second on.
    if (d.pages == 0) {
        if (!d.painter.begin(d.writer.get()))
            return nullptr;
    } else if (!d.writer->newPage()) {
        return nullptr;
    }
    ++d.pages;
    DeviceCaps caps;
    caps.dpiX = caps.dpiY = kDpi;
    caps.width = caps.physicalWidth = landscape ? kPageHeight : kPageWidth;
    caps.height = caps.physicalHeight = landscape ? kPageWidth : kPageHeight;
    caps.technology = DT_RASPRINTER;
    caps.kind = DeviceKind::PdfPage;
    caps.printing = true;
    d.page = std::make_unique<CDC>();
    // The page borrows the document's one painter, which keeps running from page to page.
    AttachDevice(*d.page, std::make_unique<PainterDevice>(caps, &d.painter));
    // Each page starts with a clean painter state, as a fresh context does.
    d.painter.setClipping(false);
    d.painter.resetTransform();
    return d.page.get();
}

bool CPdfDocument::EndPage()
{
    if (!m_impl->page)
        return false;
    // Only the context goes. The painter stays active and the page count is unchanged.
    m_impl->page.reset();
    return true;
}

int CPdfDocument::GetPageCount() const
{
    return m_impl->pages;
}

bool CPdfDocument::Close(std::string* error)
{
    Impl& d = *m_impl;
    if (!d.writer)
        return false;
    d.page.reset();
    // A document without pages still gets one, blank: a PDF file needs a page.
    if (!d.painter.isActive() && d.pages == 0)
        d.painter.begin(d.writer.get());
    // The painter must end before the buffer is read, because the closing parts of the PDF are
    // written only then.
    const bool ended = !d.painter.isActive() || d.painter.end();
    d.writer.reset();
    const QByteArray bytes = d.buffer.data();
    const std::string path = d.path;
    // The bytes and the path were copied out above, since Reset clears both.
    d.Reset();
    if (!ended || bytes.isEmpty())
        return false;
    CAtomicFile file;
    // The chain stops at the first step that fails, and that step's error number explains the
    // failure. The earlier false returns leave error untouched.
    if (file.Open(path) && file.Write(bytes.constData(), static_cast<size_t>(bytes.size())) && file.Commit(true))
        return true;
    if (error)
        *error = FileErrorReason(file.GetErrorNumber());
    return false;
}

void CPdfDocument::Discard()
{
    m_impl->Reset();
}
