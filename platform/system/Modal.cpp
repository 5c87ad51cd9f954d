#include "platform/system/Modal.h"

#include "platform/system/Text.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace {

std::mutex g_mutex;
ModalHandler g_handler;
std::function<void()> g_startHook;
std::function<QWidget*(HWND)> g_ownerLookup;
std::string g_title = "Brelix 2007";
int g_deferring = 0;
std::atomic<int> g_modalDepth = 0;
struct DeferredMessage
{
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};
std::vector<DeferredMessage> g_deferred;

QString Q(const std::string& text)
{
    return QString::fromStdString(Cp1252ToUtf8(text));
}

// Ctrl+C in a message box copies all of it, as the platform's box does: its title, its
// text and its buttons, between dashed lines.
class CopyWholeBox : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box || event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
            return false;
        const QString line = QStringLiteral("---------------------------\n");
        QString buttons;
        for (QAbstractButton* button : box->buttons())
            buttons += button->text().remove(QLatin1Char('&')) + QStringLiteral("   ");
        QGuiApplication::clipboard()->setText(line + box->windowTitle() + QLatin1Char('\n') + line + box->text() +
                                              QLatin1Char('\n') + line + buttons + QLatin1Char('\n') + line);
        return true;
    }
};

int g_unprompted = 0;

// The real message box: the framework's button sets, icon, default button and results.
int ShowMessageBox(const ModalRequest& request)
{
    if (!qApp) {
        // No screen to ask on: say it on the console and take the safe answer.
        std::fprintf(stderr, "%s: %s\n", request.title.c_str(), request.text.c_str());
        switch (request.style & MB_TYPEMASK) {
        case MB_OKCANCEL:
        case MB_YESNOCANCEL:
        case MB_RETRYCANCEL:
            return IDCANCEL;
        case MB_YESNO:
            return IDNO;
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        default:
            return IDOK;
        }
    }
    std::function<QWidget*(HWND)> lookup;
    {
        std::lock_guard lock(g_mutex);
        lookup = g_ownerLookup;
    }
    QWidget* owner = request.owner && lookup ? lookup(request.owner) : nullptr;
    // Over its owner's window, centred there; without one where the toolkit places a
    // window of no parent.
    QMessageBox box(owner);
    box.setWindowTitle(Q(request.title));
    // The text as it is, as the platform shows it: a file name with angle brackets in it
    // is not taken for markup. Unselectable, as the platform's is (Ctrl+C copies the
    // whole box, CopyWholeBox), so that it is laid out without the toolkit's rich text
    // control, which took about 3 ms of every box's showing.
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::NoTextInteraction);
    box.setText(Q(request.text));
    switch (request.style & MB_ICONMASK) {
    case MB_ICONHAND:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONASTERISK:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    struct Choice
    {
        QMessageBox::StandardButton button;
        int result;
    };
    std::vector<Choice> choices;
    switch (request.style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_ABORTRETRYIGNORE:
        choices = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO:
        choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        break;
    case MB_RETRYCANCEL:
        choices = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    default:
        choices = {{QMessageBox::Ok, IDOK}};
        break;
    }
    QMessageBox::StandardButtons buttons;
    for (const auto& c : choices)
        buttons |= c.button;
    box.setStandardButtons(buttons);
    const size_t defaultIndex = (request.style & MB_DEFMASK) >> 8;
    if (defaultIndex < choices.size())
        box.setDefaultButton(choices[defaultIndex].button);
    // Esc (and the title bar's close) answer Cancel where there is one, else the only
    // button, as the platform does.
    for (const auto& c : choices) {
        if (c.result == IDCANCEL || choices.size() == 1)
            box.setEscapeButton(c.button);
    }
    if (request.style & (MB_SYSTEMMODAL | MB_TOPMOST))
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    CopyWholeBox copy;
    box.installEventFilter(&copy);
    // A box that came up by itself: the keys that reach it in its first moments are the
    // window's behind it (held there until that window has the focus again).
    if (request.unprompted)
        box.setProperty(kTypedAheadUntilProperty, QDeadlineTimer(CUnpromptedQuestions::kTypedAheadMs).deadline());
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& c : choices) {
        if (c.button == clicked)
            return c.result;
    }
    return choices.size() == 1 ? IDOK : IDCANCEL;
}

} // namespace

ModalHandler SetModalHandler(ModalHandler handler)
{
    std::lock_guard lock(g_mutex);
    std::swap(g_handler, handler);
    return handler;
}

bool HasModalHandler()
{
    std::lock_guard lock(g_mutex);
    return static_cast<bool>(g_handler);
}

std::function<void()> SetModalStartHook(std::function<void()> hook)
{
    std::lock_guard lock(g_mutex);
    std::swap(g_startHook, hook);
    return hook;
}

int RunModal(ModalRequest& request, const std::function<int()>& realRun)
{
    ModalHandler handler;
    std::function<void()> startHook;
    {
        std::lock_guard lock(g_mutex);
        handler = g_handler;
        startHook = g_startHook;
    }
    if (startHook)
        startHook();
    struct Running
    {
        Running() { ++g_modalDepth; }
        ~Running() { --g_modalDepth; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    } running;
    if (handler)
        return handler(request);
    return realRun ? realRun() : IDCANCEL;
}

bool IsModalRunning()
{
    return g_modalDepth > 0;
}

void SetAppTitle(const std::string& title)
{
    std::lock_guard lock(g_mutex);
    g_title = title;
}

const std::string& GetAppTitle()
{
    return g_title;
}

void SetModalOwnerLookup(std::function<QWidget*(HWND owner)> lookup)
{
    std::lock_guard lock(g_mutex);
    g_ownerLookup = std::move(lookup);
}

int MessageBox(const std::string& text, const std::string& caption, UINT type)
{
    return MessageBox(nullptr, text, caption, type);
}

int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type)
{
    if ((type & MB_TYPEMASK) == MB_OK) {
        std::lock_guard lock(g_mutex);
        if (g_deferring > 0) {
            g_deferred.push_back({owner, text, caption, type});
            return IDOK;
        }
    }
    ModalRequest request;
    request.kind = ModalKind::MessageBox;
    request.owner = owner;
    request.unprompted = g_unprompted > 0;
    request.title = caption.empty() ? GetAppTitle() : caption;
    request.text = text;
    request.style = type;
    return RunModal(request, [&] { return ShowMessageBox(request); });
}

int AfxMessageBox(const std::string& text, UINT type)
{
    return MessageBox(text, GetAppTitle(), type);
}

bool AreQuestionsUnprompted()
{
    return g_unprompted > 0;
}

CUnpromptedQuestions::CUnpromptedQuestions()
{
    ++g_unprompted;
}

CUnpromptedQuestions::~CUnpromptedQuestions()
{
    --g_unprompted;
}

CDeferredMessages::CDeferredMessages()
{
    std::lock_guard lock(g_mutex);
    ++g_deferring;
}

CDeferredMessages::~CDeferredMessages()
{
    Release();
}

void CDeferredMessages::Release()
{
    if (std::exchange(m_released, true))
        return;
    std::vector<DeferredMessage> waiting;
    {
        std::lock_guard lock(g_mutex);
        if (--g_deferring > 0)
            return;
        waiting.swap(g_deferred);
    }
    for (const DeferredMessage& message : waiting)
        MessageBox(message.owner, message.text, message.caption, message.type);
}
