// Keys typed as a window appears: a window manager gives a window it maps the keyboard
// before the program has activated it or given a control of it the focus, and the
// toolkit hands such keys to the window itself, where nothing takes them. They are held
// here and go to the control that gets the focus.

#include "platform/window/MessageLoop.h"
#include "platform/window/WndInternal.h"

#include "platform/system/Modal.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>
#include <QVariant>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <memory>

namespace {

// How long held keys wait for a focus at most, unless a question or dialog in front
// keeps it: then they go where they were typed, as they would have without holding (a
// window that never gives any control the focus).
constexpr int kHoldLimitMs = 3000;

// A top-level window of the program, or null.
CWnd* ProgramWindow(const QWidget* top)
{
    CWnd* wnd = top ? WindowOfWidget(top) : nullptr;
    return wnd && FrameWidget(wnd) == top ? wnd : nullptr;
}

class KeyHold : public QObject
{
public:
    explicit KeyHold(QObject* parent) : QObject(parent)
    {
        m_limit.setSingleShot(true);
        m_limit.setInterval(kHoldLimitMs);
        connect(&m_limit, &QTimer::timeout, this, [this] { LimitReached(); });
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if ((e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) || m_delivering > 0 ||
            !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* top = widget->window();
        CWnd* wnd = ProgramWindow(top);
        // A window that has gone (the splash) may still be where the window system sends
        // keys, for a moment after it was taken down; nothing there takes them. A
        // drop-down of the toolkit's (a list's, a menu's) is no such window: the key that
        // closes it (Escape in a list) passes up from the list inside to the drop-down it
        // has just hidden, and held there it would keep every key after it from the
        // control that has the focus again.
        const bool gone = widget == top && !top->isVisible() && top->windowType() != Qt::Popup;
        // A box that came up by itself (a message box or a dialog of the program's) takes
        // the keys that reach it once it could be seen, whatever waits for the window
        // behind it.
        const bool typedAhead = TypedAheadOf(top);
        if (CameUpByItself(top) && !typedAhead && !gone)
            return false;
        if (!wnd && !gone && !typedAhead)
            return false; // the toolkit's own windows (a message box) take their keys
        // Behind held keys a key waits its turn; otherwise a key is held when it reached
        // the window itself (no window inside it is chosen for the focus) while the
        // window has never had the focus.
        if (wnd && !typedAhead && m_held.empty() && !gone && (widget != top || WndAccess::Of(*wnd).hadFocus))
            return false;
        // A key typed ahead of a box was not typed into it: it waits for the box to go,
        // and never goes to it.
        m_held.push_back(
            {typedAhead ? nullptr : widget, std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(e)->clone())});
        m_limit.start();
        return true;
    }

    bool Holding() const { return !m_held.empty(); }

    void FocusCame(QWidget* widget)
    {
        if (CWnd* wnd = widget ? ProgramWindow(widget->window()) : nullptr)
            WndAccess::Of(*wnd).hadFocus = true;
        if (m_held.empty() || m_releasePosted)
            return;
        // The focus may move on in the same turn (a frame passes it to its view, the view
        // to its page's first field): the keys go once what is waiting has been handled.
        m_releasePosted = true;
        QTimer::singleShot(0, this, [this] { Release(); });
    }

private:
    // A box that came up by itself (the start-up tasks' questions) in its first moments:
    // a key that reaches it then was typed before it could be seen, for the window
    // behind it, and waits for that window's focus (the box does not take it).
    static bool TypedAheadOf(const QWidget* top)
    {
        const QVariant until = top->property(kTypedAheadUntilProperty);
        return until.isValid() && QDeadlineTimer::current().deadline() < until.toLongLong();
    }

    static bool CameUpByItself(const QWidget* top) { return top->property(kTypedAheadUntilProperty).isValid(); }

    struct HeldKey
    {
        QPointer<QWidget> typedInto;
        std::unique_ptr<QKeyEvent> event;
    };

    // Each key in turn to the window with the focus then, through its top-level window
    // as the window system delivers keys (a key may move the focus, or open a drop-down
    // list that takes the next). A key that opens a dialog runs it: the keys held behind
    // it go to the dialog once it has the focus, as keys typed ahead do, and keys typed
    // meanwhile go straight there. A box that came up by itself takes none of them: they
    // were typed for the window behind it.
    void Release()
    {
        m_releasePosted = false;
        while (!m_held.empty()) {
            QWidget* focus = QApplication::focusWidget();
            QWidget* top = focus ? focus->window() : nullptr;
            if (!top || !ProgramWindow(top) || !top->isActiveWindow() || !top->windowHandle() ||
                qobject_cast<QMenuBar*>(focus) || IsBlockedByModal(top) || CameUpByItself(top))
                return; // until the focus comes to a window of the program that takes keys
            const HeldKey key = TakeFirst();
            Deliver(top->windowHandle(), key.event.get());
        }
        m_limit.stop();
    }

    // Keys typed behind a question or a dialog (the first start's question comes up as
    // the window appears) wait for it to be answered and for the focus to come back; keys
    // typed into it go there.
    void LimitReached()
    {
        const QWidget* modal = QApplication::activeModalWidget();
        const bool behindModal =
            modal && std::none_of(m_held.begin(), m_held.end(), [modal](const HeldKey& key) {
                return key.typedInto && (key.typedInto->window() == modal || modal->isAncestorOf(key.typedInto));
            });
        if (behindModal)
            m_limit.start();
        else
            DeliverWhereTyped();
    }

    void DeliverWhereTyped()
    {
        while (!m_held.empty()) {
            const HeldKey key = TakeFirst();
            if (key.typedInto)
                Deliver(key.typedInto.data(), key.event.get());
        }
    }

    HeldKey TakeFirst()
    {
        HeldKey key = std::move(m_held.front());
        m_held.pop_front();
        return key;
    }

    void Deliver(QObject* to, QKeyEvent* e)
    {
        ++m_delivering;
        QCoreApplication::sendEvent(to, e);
        --m_delivering;
    }

    std::deque<HeldKey> m_held;
    bool m_releasePosted = false;
    int m_delivering = 0;
    QTimer m_limit;
};

KeyHold* g_hold = nullptr;

} // namespace

void InstallKeyHold()
{
    if (g_hold || !QCoreApplication::instance())
        return;
    g_hold = new KeyHold(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(g_hold);
}

void ReleaseHeldKeysAfterFocus(QWidget* newWidget)
{
    if (g_hold)
        g_hold->FocusCame(newWidget);
}

bool AreKeysHeldForFocus()
{
    return g_hold && g_hold->Holding();
}
