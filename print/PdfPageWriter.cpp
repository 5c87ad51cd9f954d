#include "print/PdfPageWriter.h"

#include "platform/draw/DC.h"
#include "platform/draw/PdfDocument.h"
#include "platform/system/Clock.h"

#include <fmt/format.h>

CPdfPageWriter thePdfPageWriter;

namespace {

// The author every PDF file names.
constexpr char kPdfAuthor[] = "Brelix 2007";
// The page body: 8 x 10 2/3 inches whose top-left corner lies at (75, 50).
constexpr int kBodyWidth = 2400;
constexpr int kBodyHeight = 3200;
constexpr int kBodyLeft = 75;
constexpr int kBodyTop = 50;

} // namespace

// The document (a painter and its buffer) is made when a PDF is first opened: the
// writer is made with the program, before the toolkit is up, and most runs print none.
CPdfPageWriter::CPdfPageWriter()
{
    m_barcode.Reset();
}

CPdfPageWriter::~CPdfPageWriter()
{
    DiscardPdf();
}

std::string CPdfPageWriter::FormatTimeStamp(int month, int day, int year, int hour, int minute, int second)
{
    // A 12-hour clock with the suffix straight after the seconds: 0:30 is 12:30:00AM.
    const char* suffix = hour < 12 ? "AM" : "PM";
    int shown = hour % 12;
    if (shown == 0)
        shown = 12;
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}{}", month, day, year, shown, minute, second, suffix);
}

BOOL CPdfPageWriter::StampPrintTime()
{
    const std::tm now = LocalTime(CurrentTime());
    m_timeStamp = FormatTimeStamp(now.tm_mon + 1, now.tm_mday, now.tm_year + 1900, now.tm_hour, now.tm_min, now.tm_sec);
    return TRUE;
}

void CPdfPageWriter::DiscardPdf()
{
    if (m_pdf && m_pdf->IsOpen())
        DeletePdf();
}

void CPdfPageWriter::ComputePageMapping(int dpiX, int dpiY, int horzRes, int vertRes, int* orgX, int* orgY, int* extX,
                                        int* extY)
{
    int ox = kBodyLeft, oy = kBodyTop, ex = kBodyWidth, ey = kBodyHeight;
    if (dpiX > 0 && dpiY > 0 && horzRes > 0 && vertRes > 0) {
        // The printable area in page units.
        const int w = MulDiv(horzRes, 300, dpiX);
        const int h = MulDiv(vertRes, 300, dpiY);
        if (w > 0 && h > 0) {
            if (MulDiv(w, 1000, h) > MulDiv(kBodyWidth, 1000, kBodyHeight)) {
                // Relatively wider than the body: full height, the body centred across.
                ey = kBodyHeight;
                ex = MulDiv(w, kBodyHeight, h);
                oy = kBodyTop;
                ox = kBodyLeft - (ex - kBodyWidth) / 2;
            } else {
                ex = kBodyWidth;
                ey = MulDiv(h, kBodyWidth, w);
                ox = kBodyLeft;
                oy = kBodyTop - (ey - kBodyHeight) / 2;
            }
        }
    }
    *orgX = ox;
    *orgY = oy;
    *extX = ex;
    *extY = ey;
}

void CPdfPageWriter::SetLetterMapping(CDC& dc, bool landscape)
{
    // The letter page at the device's own resolution, so that measuring (on a reference
    // context) and drawing (on the page) agree unit for unit.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(0, 0);
    const int width = landscape ? CPdfDocument::kPageHeight : CPdfDocument::kPageWidth;
    const int height = landscape ? CPdfDocument::kPageWidth : CPdfDocument::kPageHeight;
    dc.SetWindowExt(width, height);
    dc.SetViewportOrg(0, 0);
    dc.SetViewportExt(MulDiv(width, dc.GetDeviceCaps(LOGPIXELSX), CPdfDocument::kDpi),
                      MulDiv(height, dc.GetDeviceCaps(LOGPIXELSY), CPdfDocument::kDpi));
}

BOOL CPdfPageWriter::OpenPdf(const std::string& path, const std::string& title)
{
    DiscardPdf();
    if (!m_pdf)
        m_pdf = std::make_unique<CPdfDocument>();
    return m_pdf->Open(path, title, kPdfAuthor) ? TRUE : FALSE;
}

void CPdfPageWriter::DeletePdf()
{
    if (m_pdf)
        m_pdf->Discard();
}

bool CPdfPageWriter::IsPdfOpen() const
{
    return m_pdf && m_pdf->IsOpen();
}

CDC* CPdfPageWriter::BeginPage(bool landscape)
{
    if (!IsPdfOpen())
        return nullptr;
    CDC* page = m_pdf->BeginPage(landscape);
    if (page)
        SetLetterMapping(*page, landscape);
    return page;
}

BOOL CPdfPageWriter::EndPage(CDC* page)
{
    if (!IsPdfOpen() || !page)
        return FALSE;
    return m_pdf->EndPage() ? TRUE : FALSE;
}

BOOL CPdfPageWriter::ClosePdf(std::string* reason)
{
    if (!IsPdfOpen())
        return FALSE;
    return m_pdf->Close(reason) ? TRUE : FALSE;
}
