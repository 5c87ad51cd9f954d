#include "platform/testing/TestPaint.h"

#include "platform/window/WndInternal.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QWidget>

struct PaintRecorder::Log : QObject
{
    QPointer<QWidget> client;
    QRegion painted;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

PaintRecorder::PaintRecorder(CWnd& wnd) : m_log(std::make_unique<Log>())
{
    m_log->client = ClientWidget(&wnd);
    if (m_log->client)
        m_log->client->installEventFilter(m_log.get());
}

PaintRecorder::~PaintRecorder()
{
    if (m_log->client)
        m_log->client->removeEventFilter(m_log.get());
}

bool PaintRecorder::Painted(const CRect& rect) const
{
    return m_log->painted.contains(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}
