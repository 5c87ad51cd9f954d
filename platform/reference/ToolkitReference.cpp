/*
 * Draws text, lays out HTML and writes PDF pages through Qt directly, as a yardstick for the
 * platform layer. The text page keeps one painter open on an in-memory image from construction to
 * destruction, and DrawRuns paints through it. The PDF class copies its recorded pages when built;
 * Write replays them into a PDF held in memory, then saves it to disk.
 */
#include "platform/reference/ToolkitReference.h"

#include "platform/draw/DCInternal.h"
#include "platform/draw/RecordedPage.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QWidget>

struct CToolkitTextPage::Impl
{
    // Declared before the painter, so it outlives the painter that draws on it.
    QImage image;
    QPainter painter;
    std::vector<QFont> fonts;
};

CToolkitTextPage::CToolkitTextPage(int width, int height, const std::vector<LOGFONT>& fonts)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->image = QImage(width, height, QImage::Format_RGB32);
    m_impl->image.fill(Qt::white);
    m_impl->painter.begin(&m_impl->image);
    for (const LOGFONT& lf : fonts)
        m_impl->fonts.push_back(ToQFont(lf));
}

CToolkitTextPage::~CToolkitTextPage()
{
    m_impl->painter.end();
}

int CToolkitTextPage::DrawRuns(const std::vector<std::string>& runs)
{
    const int pageWidth = m_impl->image.width();
    const int pageHeight = m_impl->image.height();
    int x = 10, y = 10, total = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        // Fonts are taken in turn: with 3 fonts, run 3 uses font 0 again. The font list must not
        // be empty, as its size is the divisor.
        const QFont& font = m_impl->fonts[i % m_impl->fonts.size()];
        m_impl->painter.setFont(font);
        const QString text = QString::fromLatin1(runs[i].data(), static_cast<int>(runs[i].size()));
        const QFontMetrics metrics(font);
        const int width = metrics.horizontalAdvance(text);
        if (x + width > pageWidth) {
            x = 10;
            // On a page 768 high, y 758 + 22 is 780, so drawing starts again at the top, over the
            // earlier lines.
            y = y + 22 > pageHeight ? 10 : y + 22;
        }
        // drawText takes the baseline, so the ascent is added to put the text's top at y.
        m_impl->painter.drawText(x, y + metrics.ascent(), text);
        x += width + 8;
        total += width;
    }
    return total;
}

double ToolkitLayoutHtml(const std::string& page, const std::vector<int>& widths)
{
    QTextDocument doc;
    doc.setHtml(QString::fromLatin1(page.data(), static_cast<int>(page.size())));
    double height = 0;
    for (const int width : widths) {
        doc.setTextWidth(width - 16);
        height += doc.documentLayout()->documentSize().height();
    }
    return height;
}

struct CToolkitPdfPages::Impl
{
    std::vector<CRecordedPage> pages;
};

CToolkitPdfPages::CToolkitPdfPages(const std::vector<CRecordedPage>& pages) : m_impl(std::make_unique<Impl>())
{
    m_impl->pages = pages;
}

CToolkitPdfPages::~CToolkitPdfPages() = default;

size_t CToolkitPdfPages::Write(const std::string& path) const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the painter and then the writer, so the PDF is complete in the
        // buffer before it is read.
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer.setTitle("Tax Return");
        QPainter painter(&writer);
        for (size_t i = 0; i < m_impl->pages.size(); ++i) {
            // The writer starts with a page already open.
            if (i > 0)
                writer.newPage();
            // The recorded drawing goes onto the PDF's painter as it was recorded.
            const CRecordedPage& page = m_impl->pages[i];
            const CSize size = page.GetSize();
            CDC dc;
            AttachPainter(dc, &painter, size.cx, size.cy, page.GetDpi(), nullptr);
            page.Play(dc, CRect(0, 0, size.cx, size.cy));
        }
    }
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(buffer.data()) != buffer.data().size())
        return 0;
    return static_cast<size_t>(buffer.data().size());
}
