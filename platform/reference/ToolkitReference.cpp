#include "platform/reference/ToolkitReference.h"

#include "platform/draw/DCInternal.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

struct CToolkitTextPage::Impl
{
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
        const QFont& font = m_impl->fonts[i % m_impl->fonts.size()];
        m_impl->painter.setFont(font);
        const QString text = QString::fromLatin1(runs[i].data(), static_cast<int>(runs[i].size()));
        const QFontMetrics metrics(font);
        const int width = metrics.horizontalAdvance(text);
        if (x + width > pageWidth) {
            x = 10;
            y = y + 22 > pageHeight ? 10 : y + 22;
        }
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
