#include "platform/system/Process.h"

#include "platform/system/Path.h"
#include "platform/system/QtPath.h"
#include "platform/system/Text.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <utility>

namespace {

std::mutex g_mutex;
ShellHandler g_handler;
// The file mode mask the user started the program with; -1 until MakeNewFilesOwnerOnly.
std::atomic<int> g_userMask{-1};

// The user's own mask while another program is started: a browser or a viewer the
// program opens is the user's, and what it saves is not the program's to restrict. The
// toolkit starts the program inside the call (fork and exec), so the mask is the
// user's only for that moment; the program's own files are made with explicit modes
// (0600, 0700) and the toolkit writes its settings on this thread.
class UserMaskForStart
{
public:
    UserMaskForStart()
    {
        if (const int user = g_userMask.load(); user >= 0)
            m_restore = static_cast<int>(::umask(static_cast<mode_t>(user)));
    }
    ~UserMaskForStart()
    {
        if (m_restore >= 0)
            ::umask(static_cast<mode_t>(m_restore));
    }
    UserMaskForStart(const UserMaskForStart&) = delete;
    UserMaskForStart& operator=(const UserMaskForStart&) = delete;

private:
    int m_restore = -1;
};

ShellHandler Handler()
{
    std::lock_guard lock(g_mutex);
    return g_handler;
}

QString Q(const std::string& text)
{
    return QString::fromStdString(Cp1252ToUtf8(text));
}

// Runs answer with opened from the event loop, never inside the call that asked (at
// once when there is no event loop).
void AnswerLater(OpenAnswer answer, bool opened)
{
    if (!answer)
        return;
    if (QCoreApplication* app = QCoreApplication::instance())
        QTimer::singleShot(0, app, [answer = std::move(answer), opened] { answer(opened); });
    else
        answer(opened);
}

// Opens target (an address, or a file's path) with the desktop's opener, xdg-open,
// whose exit status says whether anything took it: 0 opened, anything else not (3: no
// program for it, 4: the program failed). Without xdg-open the toolkit's own search
// for a browser or a launcher answers (fallback), as far as it can tell.
//
// The opener is started and left to run; the event loop hears it end. Its process
// object lives on the application object, which lives until the program ends: one that
// ends is reaped and goes; one still running when the program ends is left to the
// system (its program stays).
void OpenWithDesktop(const QString& target, const std::function<bool()>& fallback, OpenAnswer answer)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        // No event loop to hear the opener end.
        AnswerLater(std::move(answer), false);
        return;
    }
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        bool opened = false;
        {
            const UserMaskForStart userMask;
            opened = fallback();
        }
        AnswerLater(std::move(answer), opened);
        return;
    }
    // The opener reads a leading '-' as an option of its own.
    if (target.startsWith(u'-')) {
        AnswerLater(std::move(answer), false);
        return;
    }
    auto* process = new QProcess(app);
    process->setProgram(opener);
    process->setArguments({target});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Answered once: by the opener's end, its failure to start or its time running out,
    // whichever comes first.
    auto pending = std::make_shared<OpenAnswer>(std::move(answer));
    const auto tell = [pending](bool opened) {
        if (const OpenAnswer once = std::exchange(*pending, {}))
            once(opened);
    };
    QObject::connect(process, &QProcess::finished, process, [process, tell](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        tell(status == QProcess::NormalExit && code == 0);
    });
    // Queued: the toolkit may report a failed start inside start() itself. A crash is
    // reported by finished as well.
    QObject::connect(
        process, &QProcess::errorOccurred, process,
        [process, tell](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            process->deleteLater();
            tell(false);
        },
        Qt::QueuedConnection);
    QTimer::singleShot(kOpenerAnswerMs, process, [tell] { tell(true); });
    const UserMaskForStart userMask;
    process->start();
}

} // namespace

void MakeNewFilesOwnerOnly()
{
    const auto before = static_cast<int>(::umask(077));
    // A second call finds 077 already: the user's mask is the one found first.
    int unset = -1;
    g_userMask.compare_exchange_strong(unset, before);
}

long CurrentProcessId()
{
    return static_cast<long>(QCoreApplication::applicationPid());
}

void SetShellHandlerForTests(ShellHandler handler)
{
    std::lock_guard lock(g_mutex);
    g_handler = std::move(handler);
}

ProcessResult StartProgram(const std::string& program, const std::vector<std::string>& args, bool wait,
                           const std::string& workingFolder)
{
    ProcessResult result;
    if (auto handler = Handler()) {
        result.started = handler("program", program, args);
        result.exitCode = result.started ? 0 : -1;
        result.processId = 0;
        if (!result.started)
            result.error = "Unable to start \"" + program + "\"";
        return result;
    }
    // The program, its arguments and the folder go to the system as the bytes they are
    // (a document in a folder named in Cyrillic letters is that document).
    QStringList qargs;
    for (const auto& a : args)
        qargs << PathToQt(a);
    const UserMaskForStart userMask;
    if (!wait) {
        qint64 pid = 0;
        result.started = QProcess::startDetached(PathToQt(program), qargs, PathToQt(workingFolder), &pid);
        result.processId = result.started ? pid : 0;
        if (!result.started)
            result.error = "Unable to start \"" + PathToText(program) + "\"";
        return result;
    }
    QProcess process;
    if (!workingFolder.empty())
        process.setWorkingDirectory(PathToQt(workingFolder));
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(PathToQt(program), qargs);
    if (!process.waitForStarted()) {
        result.error =
            "Unable to start \"" + PathToText(program) + "\": " + Utf8ToCp1252(process.errorString().toStdString());
        return result;
    }
    result.started = true;
    process.waitForFinished(-1);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

bool IsProcessRunning(int64_t processId)
{
    if (processId <= 0)
        return false;
    // A detached program is the child of a helper that has ended, so its exit leaves no
    // zombie of ours: the process table answers whether it still runs.
    const std::string stat = "/proc/" + std::to_string(processId) + "/stat";
    FILE* file = std::fopen(stat.c_str(), "r");
    if (!file)
        return false;
    char line[256] = {};
    const size_t read = std::fread(line, 1, sizeof line - 1, file);
    std::fclose(file);
    // "pid (name) S ...": a zombie (Z) or dead (X) process has ended.
    const char* close = std::strrchr(line, ')');
    return read > 0 && close && close[1] == ' ' && close[2] != 'Z' && close[2] != 'X';
}

void OpenUrl(const std::string& url, OpenAnswer answer)
{
    if (auto handler = Handler()) {
        AnswerLater(std::move(answer), handler("url", url, {}));
        return;
    }
    const QUrl address(Q(url), QUrl::TolerantMode);
    OpenWithDesktop(
        address.toString(QUrl::FullyEncoded), [&address] { return QDesktopServices::openUrl(address); },
        std::move(answer));
}

void OpenDocument(const std::string& path, OpenAnswer answer)
{
    if (auto handler = Handler()) {
        AnswerLater(std::move(answer), handler("document", path, {}));
        return;
    }
    QString file = PathToQt(NativePath(path));
    if (file.startsWith(u'-'))
        file.prepend(QStringLiteral("./"));
    OpenWithDesktop(
        file, [&file] { return QDesktopServices::openUrl(QUrl::fromLocalFile(file)); }, std::move(answer));
}
