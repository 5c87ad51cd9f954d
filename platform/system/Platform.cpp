#include "platform/system/Platform.h"

#include "platform/system/Process.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFontDatabase>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QWidget>
#include <clocale>
#include <condition_variable>
#include <cstdint>
#include <dlfcn.h>
#include <functional>
#include <future>
#include <malloc.h>
#include <mutex>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

namespace {

// A standard icon of the style, read from its pictures the first time it is drawn.
class DeferredIconEngine : public QIconEngine
{
public:
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap which) : m_style(style), m_which(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new DeferredIconEngine(m_style, m_which); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }

private:
    const QIcon& Icon()
    {
        if (!m_read) {
            m_icon = m_style->standardIcon(m_which);
            m_read = true;
        }
        return m_icon;
    }

    const QStyle* m_style;
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
    bool m_read = false;
};

// Work the start hands to a thread while the main thread goes on, and that the main
// thread must wait for before it does the same work itself: Expect (on the main thread,
// before the work is handed over), Run (on the thread it was handed to), Wait (on the
// main thread, before the first use of what the work makes, and before the program
// ends).
class WorkAhead
{
public:
    void Expect()
    {
        std::lock_guard lock(m_mutex);
        m_pending = true;
    }
    void Run(const std::function<void()>& testHook, const std::function<void()>& work)
    {
        if (testHook)
            testHook();
        work();
        std::lock_guard lock(m_mutex);
        m_pending = false;
        m_done.notify_all();
    }
    // The work on a thread of its own.
    void Start(std::function<void()> testHook, std::function<void()> work)
    {
        Wait();
        Expect();
        m_thread = std::thread([this, hook = std::move(testHook), work = std::move(work)] { Run(hook, work); });
    }
    void Wait()
    {
        {
            std::unique_lock lock(m_mutex);
            m_done.wait(lock, [this] { return !m_pending; });
        }
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_pending = false;
    std::thread m_thread;
};

// The first message box's icons, looked up on a thread while the program starts: the
// box's icon is first sought in the desktop's icon theme (the theme's index, hundreds
// of folders, is read and parsed at the first lookup) and its buttons' icons, where the
// theme has none, are the toolkit's own pictures, whose reading loads each image plugin
// of the toolkit to learn their format. On the main thread that held a first start's
// question about update checks 6 to 8 ms. The start's warm-up thread does it last
// (ToolkitWarmUp): at once, its plugins' loading held the main thread's own loading of
// libraries back. The icon loader is not safe to share between threads: nothing on the
// main thread looks up an icon until the program's first message box or standard icon,
// and the style waits for the lookup before its first standard icon (ApplicationStyle);
// the start waits for it once the first window is drawn. The image plugins' loader is
// the toolkit's thread-safe one. The theme's name is read on the main thread before the
// lookup is handed over (ExpectStandardIconLookup), where the desktop's own theme plugin
// may be asked.
void LookUpStandardIcons()
{
    (void)QImageReader::supportedImageFormats();
    (void)QIcon::hasThemeIcon(QStringLiteral("dialog-question"));
}

// Never destroyed: the warm-up thread, ended by another static's destructor, may still
// be using it as the process ends.
WorkAhead& TheStandardIconLookup()
{
    static auto* lookup = new WorkAhead;
    return *lookup;
}

void ExpectStandardIconLookup()
{
    (void)QIcon::themeName();
    TheStandardIconLookup().Expect();
}

// The system's font configuration (fontconfig's files and caches), read by the start's
// warm-up thread while the toolkit connects to the display. The font library keeps one
// configuration for the process and reads it at the first call that needs it: a font
// asked for on the main thread while the thread is still reading would have the
// library read it all again there (the two readings race and the loser's is thrown
// away), several milliseconds of the start that a busy machine, which holds the thread
// back, makes likely. The first font measured waits for the reading instead
// (WaitForFontConfiguration).
void ReadFontConfiguration()
{
    using InitFn = int (*)();
    // The library is the toolkit's own, found among the loaded ones; the reading is
    // safe on any thread.
    static const auto init = reinterpret_cast<InitFn>(::dlsym(RTLD_DEFAULT, "FcInit"));
    if (init)
        init();
}

WorkAhead& TheFontConfigurationReading()
{
    static auto* reading = new WorkAhead;
    return *reading;
}

// The toolkit's own style, but for the icon of a tool bar's or menu bar's extension
// button: every menu bar makes that button, which shows only when the bar is too
// narrow, and reading its pictures at once loads each image plugin of the toolkit to
// learn their format. It is read when the button is first drawn. Every other standard
// icon waits for the start's icon lookup (LookUpStandardIcons).
//
// An edit without the keyboard draws no caret, as on the platform: the toolkit's style
// would show one in any edit whose text the program selects (the form below an
// interview page selects its editor's text while the page has the keyboard).
class ApplicationStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override
    {
        if (hint == SH_BlinkCursorWhenTextSelected && widget && !widget->hasFocus())
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new DeferredIconEngine(baseStyle(), which));
        TheStandardIconLookup().Wait();
        return QProxyStyle::standardIcon(which, option, widget);
    }

    // A menu bar holding the keyboard (after Alt, or a popup closed with Esc) shows the
    // title it is on highlighted, as the platform's bar does and as the title of an open
    // popup is drawn. The toolkit's style highlights only the title of an open popup, so
    // the bar held the keys with nothing to show it until a second Esc let them go.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item && widget && widget->hasFocus() && (item->state & State_Selected)) {
            QStyleOptionMenuItem held = *item;
            held.state |= State_Sunken;
            QProxyStyle::drawControl(element, &held, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// Reads the font configuration of the system on a thread of its own while the toolkit
// connects to the display (ReadFontConfiguration), then, once the toolkit is up, has the
// toolkit list the system's fonts while the program reads its settings and loads its
// modules: the first text measured (the splash) needs both, and they take several
// milliseconds of every start. The list serves every thread. Only the list: a face the
// thread opened would be its own, and the first text would wait on the toolkit's font
// lock while the thread opened it.
//
// On a display server the thread then connects the toolkit to the session bus. The
// first window shown (the splash) makes the toolkit's accessibility bridge, which asks
// the bus whether an accessibility service is there; made there, the connection (a
// socket, the bus's greeting, the toolkit's own thread for the bus) had the start wait
// on the bus for a few milliseconds. The connection is the toolkit's one for the
// process: the bridge finds it made, or waits for the thread to finish making it.
class ToolkitWarmUp
{
public:
    struct Up
    {
        bool fonts = false;
        bool sessionBus = false;
        bool icons = false; // the first message box's (LookUpStandardIcons)
    };

    void Start()
    {
        TheFontConfigurationReading().Expect();
        m_thread = std::thread([up = m_up.get_future()]() mutable {
            TheFontConfigurationReading().Run({}, ReadFontConfiguration);
            const Up what = up.get();
            if (what.fonts)
                (void)QFontDatabase::families();
            if (what.sessionBus)
                (void)QDBusConnection::sessionBus();
            if (what.icons)
                TheStandardIconLookup().Run({}, LookUpStandardIcons);
        });
    }
    // What the thread does now that the toolkit is up; nothing when it will not be.
    void Tell(Up up)
    {
        if (!m_told)
            m_up.set_value(up);
        m_told = true;
    }
    // Waits for the thread: before the program goes on to its event loop or ends.
    void Finish()
    {
        Tell({});
        if (m_thread.joinable())
            m_thread.join();
    }
    ~ToolkitWarmUp() { Finish(); }

private:
    std::promise<Up> m_up;
    bool m_told = false;
    std::thread m_thread;
};

ToolkitWarmUp& TheToolkitWarmUp()
{
    static ToolkitWarmUp warmUp;
    return warmUp;
}

// madvise's MADV_POPULATE_WRITE (Linux 5.14), which older headers lack.
constexpr int kPopulateWrite = 23;

} // namespace

void SetUpAllocator()
{
    static const bool done = [] {
        // By default the C library gives the free top of its heap back to the system
        // as soon as it exceeds a threshold, and serves every block above another from
        // pages of its own: a print job (a page's pictures and streams of a few
        // hundred kilobytes each) or a save (the image, its compressed and enciphered
        // copies) then hands its memory back and faults it in again, page after page
        // and save after save, and on a busy machine each fault is dear. Blocks up to
        // kMapped come from the heap, and the heap keeps up to kKept free at its top.
        constexpr int kMapped = 32 << 20;
        constexpr int kKept = 64 << 20;
        ::mallopt(M_MMAP_THRESHOLD, kMapped);
        ::mallopt(M_TRIM_THRESHOLD, kKept);
        return true;
    }();
    (void)done;
}

void PrefaultHeap(size_t bytes)
{
    // The top of the heap is made at least `bytes` long (a block that large, freed at
    // once, stays there: the heap keeps its free top) and its pages are faulted in with
    // one call; a kernel without the call leaves them to fault one by one, as before.
    void* block = ::malloc(bytes);
    if (!block)
        return;
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t from = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
    ::free(block);
    const auto to = reinterpret_cast<uintptr_t>(::sbrk(0));
    if (to > from && to - from <= 2 * bytes)
        ::madvise(reinterpret_cast<void*>(from), to - from, kPopulateWrite);
}

void InitPlatform(int& argc, char** argv)
{
    SetUpAllocator();
    if (QCoreApplication::instance())
        return;
    ToolkitWarmUp& warmUp = TheToolkitWarmUp();
    warmUp.Start();
    // The menu bar stays in the window on every desktop (each bar is made with that
    // asked of it), and the toolkit is told so before any is made: it otherwise asks the
    // session bus, for each bar it makes and while the program waits, whether the
    // desktop would show the menus elsewhere.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    new QApplication(argc, argv); // lives until the process ends
    QApplication::setStyle(new ApplicationStyle(QStyleFactory::create(QApplication::style()->name())));
    // The toolkit sets the user's locale; the system's own formatting (numbers in
    // return files, log dates) relies on the C locale for the C library.
    std::setlocale(LC_NUMERIC, "C");
    // Only the display servers' integrations make an accessibility bridge; the others
    // (the tests' off-screen one) need no bus.
    const QString platform = QGuiApplication::platformName();
    const bool displayServer = platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
    // The off-screen tests answer their message boxes through the modal seam.
    if (displayServer)
        ExpectStandardIconLookup();
    warmUp.Tell({true, displayServer, displayServer});
}

void LookUpStandardIconsAhead(std::function<void()> testHook)
{
    (void)QIcon::themeName();
    TheStandardIconLookup().Start(std::move(testHook), LookUpStandardIcons);
}

void ReadFontConfigurationAhead(std::function<void()> testHook)
{
    TheFontConfigurationReading().Start(std::move(testHook), ReadFontConfiguration);
}

void WaitForFontConfiguration()
{
    TheFontConfigurationReading().Wait();
}

void FinishPlatformStart()
{
    TheToolkitWarmUp().Finish();
    TheStandardIconLookup().Wait();
}

bool HasGui()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

int RunEventLoop()
{
    return QApplication::exec();
}
