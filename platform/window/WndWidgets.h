#pragma once
// Inside the platform layer only: the two widgets of a plain window, and the event
// that carries a posted message.

#include "platform/window/WndInternal.h"

#include <QEvent>
#include <QWidget>

class QScrollBar;

// A message queued by PostMessage; it goes to the window's frame widget.
class PostedMessageEvent : public QEvent
{
public:
    static QEvent::Type EventType();
    PostedMessageEvent(UINT message, WPARAM wParam, LPARAM lParam)
        : QEvent(EventType()), m_message(message), m_wParam(wParam), m_lParam(lParam)
    {}
    UINT Message() const { return m_message; }
    WPARAM WParam() const { return m_wParam; }
    LPARAM LParam() const { return m_lParam; }

private:
    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
};

// The client area of a plain window.
class WndClientWidget : public QWidget
{
public:
    explicit WndClientWidget(QWidget* parent);

protected:
    bool event(QEvent* e) override;
    // The focus coming or going repaints nothing by itself, as on the platform: the
    // window draws what its focus shows in its WM_SETFOCUS and WM_KILLFOCUS.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}
};

// The window rectangle of a plain window: its border, its scroll bars, the non-client
// top strip (a frame's menu bar), and the client area inside.
class WndFrameWidget : public QWidget
{
public:
    explicit WndFrameWidget(QWidget* parent);
    WndClientWidget* Client() const { return m_client; }
    QScrollBar* Bar(int bar) const { return m_bars[bar]; }
    QScrollBar* EnsureBar(int bar);
    // A widget shown above the client area, outside it (the menu bar of a frame).
    void SetNonClientTop(QWidget* widget);
    QWidget* NonClientTop() const { return m_top; }
    void Relayout();

protected:
    bool event(QEvent* e) override;
    void paintEvent(class QPaintEvent* e) override;
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}

private:
    WndClientWidget* m_client;
    QScrollBar* m_bars[2] = {nullptr, nullptr};
    QWidget* m_corner = nullptr;
    QWidget* m_top = nullptr;
};
