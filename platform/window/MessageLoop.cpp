#include "platform/window/MessageLoop.h"

#include "platform/system/Clock.h"
#include "platform/system/Modal.h"
#include "platform/window/Wnd.h"
#include "platform/window/WndInternal.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

std::function<bool(long)> g_idle;
long g_idleCount = 0;
bool g_idleWanted = true; // the last idle call asked for more, or something arrived since
bool g_inIdle = false;
std::function<bool(MSG&)> g_filter;
bool g_quitRequested = false;
int g_quitCode = 0;

// ---- Timers ----

struct TimerEntry
{
    std::unique_ptr<QTimer> qt; // on the real clock
    uint32_t due = 0;           // on a frozen test clock
    UINT elapse = 0;
};
using TimerKey = std::pair<HWND, UINT_PTR>;
std::map<TimerKey, TimerEntry>& Timers()
{
    static std::map<TimerKey, TimerEntry> timers;
    return timers;
}

QTimer* g_testClockPoll = nullptr;

void FireTimer(HWND hwnd, UINT_PTR id)
{
    CWnd* wnd = CWnd::FromHandle(hwnd);
    if (!wnd) {
        StopTimer(hwnd, id);
        return;
    }
    MarkInputForIdle();
    wnd->SendMessage(WM_TIMER, id, 0);
}

void StartRealTimer(HWND hwnd, UINT_PTR id, TimerEntry& entry)
{
    entry.qt = std::make_unique<QTimer>();
    // The platform never fires a timer faster than every 10 ms.
    entry.qt->setInterval(static_cast<int>(std::max<UINT>(entry.elapse, 10)));
    QObject::connect(entry.qt.get(), &QTimer::timeout, [hwnd, id] { FireTimer(hwnd, id); });
    entry.qt->start();
}

// Timers set while a test has frozen the clock fire when the clock has been advanced
// past them and messages are handled: deterministic, and one WM_TIMER however far the
// clock jumped, as the platform coalesces them.
void FireDueTestTimers()
{
    std::vector<TimerKey> due;
    const uint32_t now = GetTickCount();
    for (auto& [key, entry] : Timers()) {
        if (entry.qt)
            continue;
        if (!TestClock::IsSet()) {
            StartRealTimer(key.first, key.second, entry);
            continue;
        }
        if (static_cast<int32_t>(now - entry.due) >= 0)
            due.push_back(key);
    }
    for (const auto& key : due) {
        auto it = Timers().find(key);
        if (it == Timers().end() || it->second.qt)
            continue;
        it->second.due = now + it->second.elapse;
        FireTimer(key.first, key.second);
    }
}

void EnsureTestClockPoll()
{
    if (!g_testClockPoll) {
        g_testClockPoll = new QTimer;
        g_testClockPoll->setInterval(5);
        QObject::connect(g_testClockPoll, &QTimer::timeout, [] { FireDueTestTimers(); });
    }
    if (!g_testClockPoll->isActive())
        g_testClockPoll->start();
}

// ---- Idle time ----

void OnAboutToBlock()
{
    if (!g_idle || !g_idleWanted || g_inIdle)
        return;
    // Modal loops (dialogs) do not run the application's idle processing.
    if (QThread::currentThread()->loopLevel() > 1)
        return;
    g_inIdle = true;
    const bool more = g_idle(g_idleCount++);
    g_inIdle = false;
    if (more) {
        if (auto* dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->wakeUp(); // come round again unless something arrives
    } else {
        g_idleWanted = false;
    }
}

// Input anywhere in the program (also in toolkit widgets without a window of ours,
// such as menus) starts the idle count again, and every key counts for the key state.
class InputWatcher : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            NoteKeyAnywhere(static_cast<QKeyEvent*>(e));
            MarkInputForIdle();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            MarkInputForIdle();
            break;
        case QEvent::MouseMove: {
            const QPoint p = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
            if (p != m_lastMove) {
                m_lastMove = p;
                MarkInputForIdle();
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    QPoint m_lastMove;
};

QtMessageHandler g_previousMessageHandler = nullptr;

// The headless test platform complains on every raise and mouse grab that it cannot do
// them; nothing is wrong, so those lines are dropped.
void QuietHeadlessWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (g_previousMessageHandler)
        g_previousMessageHandler(type, context, text);
}

void SendActivateApp(bool active)
{
    for (CWnd* wnd : AllTopLevelWindows())
        wnd->SendMessage(WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

} // namespace

void EnsureApplicationHooks()
{
    static bool done = false;
    if (done || !QCoreApplication::instance())
        return;
    done = true;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app) {
        QObject::connect(app, &QApplication::focusChanged, app, &OnToolkitFocusChanged);
        QObject::connect(app, &QGuiApplication::focusWindowChanged, app, [](QWindow*) { ForgetHeldKeys(); });
        QObject::connect(app, &QGuiApplication::applicationStateChanged, app,
                         [](Qt::ApplicationState state) { SendActivateApp(state == Qt::ApplicationActive); });
    }
    QCoreApplication::instance()->installEventFilter(new InputWatcher);
    InstallKeyHold();
    // A message box that belongs to a window stands over the window it is in.
    SetModalOwnerLookup([](HWND owner) -> QWidget* {
        QWidget* frame = FrameWidget(CWnd::FromHandle(owner));
        return frame ? frame->window() : nullptr;
    });
    if (!HasWindowSystem())
        g_previousMessageHandler = qInstallMessageHandler(QuietHeadlessWarnings);
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &OnAboutToBlock);
}

void MarkInputForIdle()
{
    g_idleWanted = true;
    g_idleCount = 0;
}

void RequestIdle()
{
    g_idleWanted = true;
}

void SetIdleHandler(std::function<bool(long)> handler)
{
    EnsureApplicationHooks();
    g_idle = std::move(handler);
    g_idleCount = 0;
    g_idleWanted = true;
}

void SetMessageFilter(std::function<bool(MSG&)> filter)
{
    g_filter = std::move(filter);
}

bool RunMessageFilter(MSG& msg)
{
    return g_filter && g_filter(msg);
}

namespace {
std::vector<std::pair<int, std::function<void(const MSG&)>>> g_watchers;
int g_nextWatcher = 0;
} // namespace

int AddInputWatcher(std::function<void(const MSG&)> watcher)
{
    g_watchers.emplace_back(++g_nextWatcher, std::move(watcher));
    return g_nextWatcher;
}

void RemoveInputWatcher(int id)
{
    std::erase_if(g_watchers, [id](const auto& entry) { return entry.first == id; });
}

void RunInputWatchers(const MSG& msg)
{
    // A copy: a watcher may remove itself or others.
    const auto watchers = g_watchers;
    for (const auto& [id, watcher] : watchers)
        if (std::any_of(g_watchers.begin(), g_watchers.end(), [id = id](const auto& e) { return e.first == id; }))
            watcher(msg);
}

int RunMessageLoop()
{
    EnsureApplicationHooks();
    if (!g_quitRequested && QCoreApplication::instance())
        QApplication::exec();
    g_quitRequested = false;
    return g_quitCode;
}

bool IsPopupOpen()
{
    return QApplication::activePopupWidget() != nullptr;
}

void CallOnMainThread(std::function<void()> task)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

namespace {

// How long a window's first paint is waited for before the work put off until it runs
// anyway (a window started where it is not seen).
constexpr int kFirstPaintWaitMs = 2000;

// Runs a task once after a top-level window's first exposure has been handled: the
// toolkit paints and shows a window's contents as it handles its exposure, so what is
// posted then runs after the paint. A child of the window, it goes with it.
class FirstPaintWatch final : public QObject
{
public:
    FirstPaintWatch(QWindow* window, std::function<void()> task)
        : QObject(window), m_window(window), m_task(std::move(task))
    {
        window->installEventFilter(this);
        QTimer::singleShot(kFirstPaintWaitMs, this, [this] { Run(); });
        if (window->isExposed())
            RunWhenExposed();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Expose)
            RunWhenExposed();
        return false;
    }

private:
    // Posted: it runs once the exposure at hand has been handled, painting included.
    void RunWhenExposed()
    {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_window->isExposed())
                    Run();
            },
            Qt::QueuedConnection);
    }
    void Run()
    {
        if (!m_task)
            return;
        m_window->removeEventFilter(this);
        std::function<void()> task = std::move(m_task);
        m_task = nullptr;
        deleteLater();
        task();
    }

    QWindow* m_window;
    std::function<void()> m_task;
};

} // namespace

void CallAfterFirstPaint(HWND hwnd, std::function<void()> task)
{
    CWnd* wnd = CWnd::FromHandle(hwnd);
    if (!wnd)
        return;
    const WndState& state = WndAccess::Of(*wnd);
    QWidget* widget = state.frame ? state.frame.data() : state.client.data();
    QWidget* top = widget ? widget->window() : nullptr;
    if (!top || !task)
        return;
    if (QWindow* window = top->windowHandle())
        new FirstPaintWatch(window, std::move(task));
    else // never shown: nothing to wait for
        CallOnMainThread(std::move(task));
}

bool PumpWaitingMessages()
{
    EnsureApplicationHooks();
    FireDueTestTimers();
    if (QCoreApplication::instance()) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return !g_quitRequested;
}

void PostQuitMessage(int exitCode)
{
    g_quitRequested = true;
    g_quitCode = exitCode;
    // With no loop running, the next RunMessageLoop returns at once; ending the
    // toolkit's loops only while they run keeps later loops (tests) working.
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(exitCode);
}

bool IsQuitRequested()
{
    return g_quitRequested;
}

void StartTimer(HWND hwnd, UINT_PTR id, UINT elapseMs)
{
    EnsureApplicationHooks();
    StopTimer(hwnd, id);
    TimerEntry& entry = Timers()[{hwnd, id}];
    entry.elapse = elapseMs;
    if (TestClock::IsSet()) {
        entry.due = GetTickCount() + elapseMs;
        EnsureTestClockPoll();
    } else {
        StartRealTimer(hwnd, id, entry);
    }
}

bool StopTimer(HWND hwnd, UINT_PTR id)
{
    auto it = Timers().find({hwnd, id});
    if (it == Timers().end())
        return false;
    // The timer may be firing right now: let its QTimer go after the call.
    if (it->second.qt) {
        it->second.qt->stop();
        it->second.qt.release()->deleteLater();
    }
    Timers().erase(it);
    return true;
}

void KillAllTimers(HWND hwnd)
{
    std::vector<UINT_PTR> ids;
    for (auto& [key, entry] : Timers()) {
        if (key.first == hwnd)
            ids.push_back(key.second);
    }
    for (UINT_PTR id : ids)
        StopTimer(hwnd, id);
}
