// Start-up of the program as a person meets it: from starting the executable to a
// usable main window on a real X server (painted, and the first key typed into it
// taken: Alt+F, typed the moment the window maps, has opened the File menu), against an
// application of the toolkit's widgets alone with a menu bar and a text field
// (bench_startup_field, linked with nothing else), measured to the same point, and
// against an empty main window of the toolkit (bench_startup_empty) mapped on the same
// server. The time to the program's window mapped is measured too. The benchmark starts
// its own X server (Xvfb, without a window manager) and session bus, as a desktop session
// has, and watches the windows mapped; it gives a window the keyboard as a window manager
// does when it maps it. Each run is a whole process, ended by closing its window as a
// window manager would.
//
// The program starts three times per round: with the last return opened ("named", the
// return saved by the preparation), with a new one ("untitled", after a first start
// that answered the first-run question), and as a new user's first start ("fresh": no
// settings, no data folder, an empty home folder, a new return; once its window is
// mapped it asks whether to check for updates at start-up, and the benchmark answers
// No by closing the question, as a person may; its usable point is that question, which
// has the keyboard). The rounds interleave the five starts, each round in another order.
// The counters are the medians of the rounds (at least seven, "--rounds=N"): the times
// to a usable window and how many times the field window's (the aim: at most 1.3) and
// the empty window's each start takes, the times to the window mapped and their ratio
// to the empty window's, and the same for the processor time of each to
// its window (less disturbed by other work on the machine, whose load average is
// printed beside them), and for the fresh start the time to the first-run question. A
// run of each with the dynamic loader's statistics gives the shared objects mapped when
// the window was and the relocations made by the end.
//
// Without Xvfb, or when it does not start, the benchmark says so and ends with code 77
// (skipped).
//
// The benchmark runs itself to prepare each start's folders: "--prepare KIND ROOT".
// "--program=PATH" starts another build of the program in them too, in the same rounds
// (its starts interleaved with this build's), to compare two builds side by side.

#include "core/ModuleManager.h"
#include "core/TaxDoc.h"
#include "platform/framework/Resources.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Platform.h"
#include "platform/window/MessageLoop.h"
#include "shell/MainFrame.h"
#include "shell/TaxApp.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSkipped = 77;
constexpr int kDefaultRounds = 7;
// A start that has not mapped its window by then has failed (the sanitizer build
// takes a few seconds).
constexpr auto kStartLimit = std::chrono::seconds(90);
constexpr auto kCloseLimit = std::chrono::seconds(30);

// ---- Preparing a start's folders (run as a child, without a screen) ----

// The folders of one kind of start: the settings, the data and the documents, as the
// program finds them through XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_DOCUMENTS_DIR.
struct StartFolders
{
    std::string root;
    std::string Config() const { return PathJoin(root, "config"); }
    std::string Data() const { return PathJoin(root, "data"); }
    std::string Documents() const { return PathJoin(root, "documents"); }
};

// The program as its main starts it, in the folders; every question is answered No
// (the first start's question about update checks among them).
bool StartProgram(int argc, char** argv, const StartFolders& folders)
{
    Places::SetData(PathJoin(folders.Data(), "Brelix 2007"));
    Places::SetConfig(PathJoin(folders.Config(), "Halvornstead Software"));
    Places::SetDocuments(folders.Documents());
    Places::SetProgram(PathFolder(TAX_BENCH_PROGRAM));
    SetModalHandler([](ModalRequest&) { return IDNO; });
    InitPlatform(argc, argv);
    theApp.m_pszAppName = LoadString(AFX_IDS_APP_TITLE);
    SetAppTitle(theApp.m_pszAppName);
    const bool started = theApp.InitInstance();
    FinishPlatformStart();
    if (!started) {
        theApp.ExitInstance();
        return false;
    }
    // The start-up tasks the opening posted.
    PumpWaitingMessages();
    PumpWaitingMessages();
    return theApp.GetMainFrame() != nullptr;
}

int EndProgram()
{
    if (CMainFrame* frame = theApp.GetMainFrame())
        frame->DestroyWindow();
    theApp.ExitInstance();
    return 0;
}

// Starts the program once in the folders, so that later starts ask nothing: "named"
// saves a return with an entry and leaves it as the last one opened. Writes the main
// window's title (before " - ") into ROOT/title, by which the benchmark knows it.
int Prepare(int argc, char** argv, const std::string& kind, const StartFolders& folders)
{
    for (const std::string& folder : {folders.Config(), folders.Data(), folders.Documents()})
        fs::create_directories(folder);
    if (!StartProgram(argc, argv, folders))
        return 1;
    CMainFrame* frame = theApp.GetMainFrame();
    const std::string title = frame->GetTitle();
    std::ofstream(PathJoin(folders.root, "title")) << title.substr(0, title.find(" - "));
    if (kind == "named") {
        CTaxModule* federal = theModuleManager.GetFederal();
        CFormManager* forms = federal ? federal->GetFormManager() : nullptr;
        const WORD form = forms ? forms->FindForm("USF1040") : 0;
        CFormCopy* copy = form ? forms->GetCopy(form, 1) : nullptr;
        const WORD field = copy ? forms->FindField(form, "L65", 0) : 0;
        if (CFormField* f = field ? copy->GetField(field) : nullptr) {
            f->SetMoney(512300);
            f->Changed();
        }
        CTaxDoc* doc = theApp.GetActiveDocument();
        const std::string path = PathJoin(folders.Documents(), "Smith.bx7");
        if (!doc || !doc->OnSaveDocument(path))
            return 1;
        doc->SetPathName(path, true);
    }
    return EndProgram();
}

// ---- The servers the programs talk to ----

// A server process of the benchmark's own that says where it listens on a pipe: every
// "{fd}" in its arguments is the pipe's descriptor. Ended with the object.
class HelperServer
{
public:
    HelperServer() = default;
    HelperServer(const HelperServer&) = delete;
    HelperServer& operator=(const HelperServer&) = delete;
    ~HelperServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    // Starts it and waits for the first line it writes; "" when it did not start.
    std::string Start(std::vector<std::string> args)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return {};
        for (std::string& a : args)
            if (const size_t at = a.find("{fd}"); at != std::string::npos)
                a.replace(at, 4, std::to_string(fds[1]));
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string line;
        pollfd p{fds[0], POLLIN, 0};
        const auto limit = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < limit && ::poll(&p, 1, 200) >= 0) {
            char c = 0;
            if ((p.revents & (POLLIN | POLLHUP)) && ::read(fds[0], &c, 1) != 1)
                break;
            if (c == '\n')
                break;
            if (c)
                line += c;
        }
        ::close(fds[0]);
        return line;
    }

private:
    pid_t m_pid = -1;
};

class XServer
{
public:
    ~XServer()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    // Starts Xvfb on a free display and watches the windows mapped on its screen; the
    // reason when it cannot.
    std::optional<std::string> Start()
    {
        const std::string number = m_server.Start(
            {"Xvfb", "-displayfd", "{fd}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"});
        if (number.empty())
            return "Xvfb is not installed or did not start (scripts/setup.sh installs it)";
        m_display = ":" + number;
        m_connection = xcb_connect(m_display.c_str(), nullptr);
        if (xcb_connection_has_error(m_connection))
            return "the X server " + m_display + " does not accept connections";
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        m_netWmName = Atom("_NET_WM_NAME");
        m_protocols = Atom("WM_PROTOCOLS");
        m_deleteWindow = Atom("WM_DELETE_WINDOW");
        m_keyF = KeyOf('f');
        m_keyEscape = KeyOf(0xFF1B);
        if (!m_keyF || !m_keyEscape)
            return "the X server " + m_display + " has no keys for F and Esc";
        xcb_flush(m_connection);
        return std::nullopt;
    }

    const std::string& Display() const { return m_display; }

    // Forgets the events of earlier runs.
    void Drain()
    {
        Sync();
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

    // Waits until a top-level window whose title starts with title is mapped (with
    // besides set: any window but that one; with popup set: any pop-up window, a menu),
    // or the child ends, or the limit passes; the window (0 when none) and when it was
    // mapped.
    std::pair<xcb_window_t, Clock::time_point> WaitForWindow(const std::string& title, pid_t child,
                                                             xcb_window_t besides = 0, bool popup = false)
    {
        const auto limit = Clock::now() + kStartLimit;
        while (Clock::now() < limit) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const auto now = Clock::now();
                xcb_window_t window = 0;
                if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                    auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                    if (static_cast<bool>(map->override_redirect) == popup)
                        window = map->window;
                }
                std::free(event);
                if (window && (popup || (besides ? window != besides : Title(window).rfind(title, 0) == 0)))
                    return {window, now};
            }
            if (xcb_connection_has_error(m_connection) || ::waitpid(child, nullptr, WNOHANG) == child)
                break;
            pollfd p{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            ::poll(&p, 1, 50);
        }
        return {0, Clock::now()};
    }

    // Gives the window the keyboard, as a window manager does with a window it maps, and
    // types Alt+F into it (the key goes where the window's focus is).
    void TypeAltF(xcb_window_t window)
    {
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        SendKey(window, m_keyF, XCB_MOD_MASK_1);
    }

    // Esc, which closes an open menu.
    void TypeEscape(xcb_window_t window) { SendKey(window, m_keyEscape, 0); }

    // Asks the window to close, as a window manager does for its close button.
    void Close(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_protocols;
        message.data.data32[0] = m_deleteWindow;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(m_connection);
    }

private:
    void SendKey(xcb_window_t window, xcb_keycode_t key, uint16_t state)
    {
        for (const uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
            xcb_key_press_event_t event{};
            event.response_type = type;
            event.detail = key;
            event.time = XCB_CURRENT_TIME;
            event.root = m_root;
            event.event = window;
            event.state = state;
            event.same_screen = 1;
            xcb_send_event(m_connection, 0, window,
                           type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                           reinterpret_cast<const char*>(&event));
        }
        xcb_flush(m_connection);
    }

    // The key that types keysym (without Shift), from the server's keyboard map.
    xcb_keycode_t KeyOf(uint32_t keysym)
    {
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        const uint8_t first = setup->min_keycode;
        const uint8_t count = static_cast<uint8_t>(setup->max_keycode - first + 1);
        xcb_get_keyboard_mapping_reply_t* reply =
            xcb_get_keyboard_mapping_reply(m_connection, xcb_get_keyboard_mapping(m_connection, first, count), nullptr);
        xcb_keycode_t key = 0;
        if (reply) {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
            const int perKey = reply->keysyms_per_keycode;
            for (int i = 0; i < count && !key; ++i)
                if (perKey > 0 && syms[i * perKey] == keysym)
                    key = static_cast<xcb_keycode_t>(first + i);
        }
        std::free(reply);
        return key;
    }

    xcb_atom_t Atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : 0;
        std::free(reply);
        return atom;
    }

    std::string Property(xcb_window_t window, xcb_atom_t name)
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
        std::string value;
        if (reply)
            value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
        return value;
    }

    std::string Title(xcb_window_t window)
    {
        std::string title = Property(window, m_netWmName);
        return title.empty() ? Property(window, XCB_ATOM_WM_NAME) : title;
    }

    void Sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    HelperServer m_server;
    std::string m_display;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_netWmName = 0;
    xcb_atom_t m_protocols = 0;
    xcb_atom_t m_deleteWindow = 0;
    xcb_keycode_t m_keyF = 0;
    xcb_keycode_t m_keyEscape = 0;
};

// ---- The starts ----

std::string g_self;
std::string g_work;
// Another build of the program started in the same rounds ("--program=PATH"), if any.
std::string g_other;
XServer* g_server = nullptr;
// The session bus of the programs ("" when dbus-daemon is not there): the toolkit's
// first shown window waits for a connection to it, which without one is a failed
// attempt to start one. A person's desktop session always has one.
std::string g_sessionBus;

struct Kind
{
    std::string name;  // "empty", "field", "named", "untitled", "fresh"
    std::string title; // of the window that ends the start
    StartFolders folders;
    std::string pristine; // the folders as the preparation left them
    // A first start: its home folder is its own and empty, and a question follows the
    // main window.
    bool firstRun = false;
    // The program started: this build's unless another's is named.
    std::string program = TAX_BENCH_PROGRAM;
};
std::vector<Kind> g_kinds;

struct StartResult
{
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0;      // processor time of all its threads when the window was mapped
    double questionSeconds = 0; // a first start: to its first-run question
    // To a usable window: its menu opened by Alt+F typed as it mapped (a first start: its
    // first-run question, which has the keyboard); the empty window's is its map.
    double usableSeconds = 0;
    int objects = 0;      // shared objects mapped when the window was
    long relocations = 0; // by the end, from the loader's statistics
    std::string error;
};

std::vector<std::string> ChildEnvironment(const Kind& kind, const std::string& loaderLog)
{
    static const std::set<std::string> replaced = {
        "DISPLAY",         "QT_QPA_PLATFORM",         "HOME",     "XDG_DATA_HOME",
        "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR",       "LD_DEBUG", "LD_DEBUG_OUTPUT",
        "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!replaced.count(entry.substr(0, entry.find('='))))
            env.push_back(entry);
    }
    env.push_back("DISPLAY=" + g_server->Display());
    env.push_back("QT_QPA_PLATFORM=xcb");
    if (!g_sessionBus.empty())
        env.push_back("DBUS_SESSION_BUS_ADDRESS=" + g_sessionBus);
    const StartFolders& f = kind.folders;
    env.push_back("HOME=" + (kind.firstRun ? PathJoin(f.root, "home") : PathJoin(g_work, "home")));
    env.push_back("XDG_DATA_HOME=" + f.Data());
    env.push_back("XDG_CONFIG_HOME=" + f.Config());
    env.push_back("XDG_DOCUMENTS_DIR=" + f.Documents());
    if (!loaderLog.empty()) {
        env.push_back("LD_DEBUG=statistics");
        env.push_back("LD_DEBUG_OUTPUT=" + loaderLog);
    }
    return env;
}

// The processor time a process's threads have had so far (the scheduler's count, in
// nanoseconds: finer than the clock ticks of its usage).
double CpuSeconds(pid_t pid)
{
    std::error_code ec;
    double total = 0;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "schedstat");
        double ns = 0;
        if (in >> ns)
            total += ns / 1e9;
    }
    return total;
}

int CountSharedObjects(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> objects;
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        const std::string name = path.substr(path.rfind('/') + 1);
        if (name.find(".so") != std::string::npos)
            objects.insert(path);
    }
    return static_cast<int>(objects.size());
}

// The relocations the loader made by the end of the process (its final count, else
// the count at start).
long ReadRelocations(const std::string& loaderLog, pid_t pid)
{
    std::ifstream in(loaderLog + "." + std::to_string(pid));
    long atStart = 0, final = 0;
    std::string line;
    while (std::getline(in, line)) {
        const size_t colon = line.rfind(':');
        if (colon == std::string::npos)
            continue;
        const long value = std::atol(line.c_str() + colon + 1);
        if (line.find("final number of relocations:") != std::string::npos)
            final = value;
        else if (line.find("number of relocations:") != std::string::npos && !atStart)
            atStart = value;
    }
    return final ? final : atStart;
}

// One start: the folders put back as prepared, the process started, its window
// awaited and closed, the process awaited.
StartResult Start(const Kind& kind, bool statistics)
{
    StartResult result;
    std::error_code ec;
    if (!kind.pristine.empty()) {
        fs::remove_all(kind.folders.root, ec);
        fs::copy(kind.pristine, kind.folders.root, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
        if (ec) {
            result.error = "the folders could not be put back: " + ec.message();
            return result;
        }
    }
    const std::string loaderLog = statistics ? PathJoin(g_work, "loader-" + kind.name) : std::string();
    std::vector<std::string> env = ChildEnvironment(kind, loaderLog);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const bool reference = kind.name == "empty" || kind.name == "field";
    std::string program = kind.name == "empty"   ? TAX_BENCH_EMPTY
                          : kind.name == "field" ? TAX_BENCH_FIELD
                                                 : kind.program;
    std::string title = kind.title;
    std::vector<char*> argv{program.data()};
    if (reference)
        argv.push_back(title.data());
    argv.push_back(nullptr);
    const std::string log = PathJoin(g_work, kind.name + ".log");

    g_server->Drain();
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    const auto [window, mapped] = g_server->WaitForWindow(kind.title, pid);
    if (window) {
        result.seconds = std::chrono::duration<double>(mapped - start).count();
        result.cpuSeconds = CpuSeconds(pid);
        result.objects = CountSharedObjects(pid);
        result.usableSeconds = result.seconds;
        if (kind.name != "empty" && !kind.firstRun) {
            // Alt+F typed the moment the window maps: the window is usable once it has
            // painted and the key has opened the menu.
            g_server->TypeAltF(window);
            const auto [menu, opened] = g_server->WaitForWindow({}, pid, 0, true);
            if (!menu) {
                result.error = "Alt+F opened no menu (see " + log + ")";
            } else {
                result.usableSeconds = std::chrono::duration<double>(opened - start).count();
                g_server->TypeEscape(window);
            }
        }
        if (kind.firstRun) {
            // The question whether to check for updates comes next: closed, it answers No.
            const auto [question, asked] = g_server->WaitForWindow({}, pid, window);
            if (!question) {
                result.error = "no first-run question came (see " + log + ")";
            } else {
                result.questionSeconds = std::chrono::duration<double>(asked - start).count();
                result.usableSeconds = result.questionSeconds;
                g_server->Close(question);
            }
        }
        g_server->Close(window);
    } else {
        result.error = "no window \"" + kind.title + "\" was mapped (see " + log + ")";
    }
    // The process ends by itself once its window is closed. A close that comes while the
    // start still shows a box of its own is not taken, as with a person's click, so it
    // is asked again every second; a process that does not end is ended.
    int status = 0;
    const auto limit = Clock::now() + kCloseLimit;
    auto again = Clock::now() + std::chrono::seconds(1);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (window && Clock::now() > again) {
            g_server->Close(window);
            again = Clock::now() + std::chrono::seconds(1);
        }
        if (Clock::now() > limit) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            if (window)
                result.error = "the window was closed but the process did not end";
            break;
        }
        ::usleep(5000);
    }
    if (statistics)
        result.relocations = ReadRelocations(loaderLog, pid);
    result.ok = window && result.error.empty();
    return result;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The system's load average over 1, 5 and 15 minutes, as /proc/loadavg has it.
std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

void BM_StartUp(benchmark::State& state)
{
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, std::vector<double>> cpu;
    std::map<std::string, std::vector<double>> question;
    std::map<std::string, std::vector<double>> usable;
    const std::string loadBefore = LoadAverage();
    size_t round = 0;
    for (auto _ : state) {
        // Each round in another order, so that no start always follows the same one.
        for (size_t i = 0; i < g_kinds.size(); ++i) {
            const Kind& kind = g_kinds[(i + round) % g_kinds.size()];
            const StartResult r = Start(kind, false);
            if (!r.ok) {
                state.SkipWithError((kind.name + ": " + r.error).c_str());
                return;
            }
            times[kind.name].push_back(r.seconds);
            cpu[kind.name].push_back(r.cpuSeconds);
            usable[kind.name].push_back(r.usableSeconds);
            if (kind.firstRun)
                question[kind.name].push_back(r.questionSeconds);
        }
        state.SetIterationTime(usable["named"].back());
        ++round;
    }
    std::map<std::string, StartResult> loader;
    for (const Kind& kind : g_kinds)
        loader[kind.name] = Start(kind, true);
    const double empty = Median(times["empty"]);
    // The processor time to the window, less disturbed by other work on the machine.
    const double emptyCpu = Median(cpu["empty"]);
    // To a usable window: the toolkit's window with a menu bar and a text field is the
    // reference, the empty window the least any window takes.
    const double field = Median(usable["field"]);
    state.counters["empty_ms"] = 1000 * empty;
    state.counters["field_usable_ms"] = 1000 * field;
    // This build's counters, and with "_other" after them another build's.
    const auto count = [&](const std::string& suffix) {
        for (const char* kind : {"named", "untitled", "fresh"}) {
            const std::string name = kind + suffix;
            state.counters[std::string(kind) + "_usable_ms" + suffix] = 1000 * Median(usable[name]);
            state.counters[std::string(kind) + "_usable_x_field" + suffix] = Median(usable[name]) / field;
            state.counters[std::string(kind) + "_usable_x_empty" + suffix] = Median(usable[name]) / empty;
            state.counters[std::string(kind) + "_ms" + suffix] = 1000 * Median(times[name]);
            state.counters[std::string(kind) + "_x_empty" + suffix] = Median(times[name]) / empty;
            state.counters[std::string(kind) + "_cpu_x_empty" + suffix] = Median(cpu[name]) / emptyCpu;
        }
        state.counters["fresh_question_ms" + suffix] = 1000 * Median(question["fresh" + suffix]);
    };
    count("");
    if (!g_other.empty())
        count("_other");
    for (const auto& [name, r] : loader) {
        state.counters[name + "_objects"] = r.objects;
        state.counters[name + "_relocations"] = static_cast<double>(r.relocations);
    }
    std::printf("Load average before the rounds %s, after %s\n", loadBefore.c_str(), LoadAverage().c_str());
    const auto least = [](const std::vector<double>& v) { return 1000 * *std::min_element(v.begin(), v.end()); };
    const auto report = [&](const std::string& suffix, const std::string& program) {
        const auto ms = [&](const char* kind) { return 1000 * Median(times[kind + suffix]); };
        const auto ratio = [&](const char* kind) { return Median(times[kind + suffix]) / empty; };
        const auto cpuMs = [&](const char* kind) { return 1000 * Median(cpu[kind + suffix]); };
        const auto cpuRatio = [&](const char* kind) { return Median(cpu[kind + suffix]) / emptyCpu; };
        const auto usableMs = [&](const char* kind) { return 1000 * Median(usable[kind + suffix]); };
        const auto usableField = [&](const char* kind) { return Median(usable[kind + suffix]) / field; };
        const auto usableEmpty = [&](const char* kind) { return Median(usable[kind + suffix]) / empty; };
        std::printf("%s\n", program.c_str());
        std::printf("Start-up to a usable window (painted, Alt+F typed at the map has opened the menu; a first start: "
                    "its question), medians of %zu rounds: the toolkit's window with a menu and a field %.0f ms, the "
                    "empty window mapped %.0f ms; last return %.0f ms (%.2fx the field window, %.2fx the empty); new "
                    "return %.0f ms (%.2fx, %.2fx); first start, fresh home %.0f ms (%.2fx, %.2fx)\n",
                    round, 1000 * field, 1000 * empty, usableMs("named"), usableField("named"), usableEmpty("named"),
                    usableMs("untitled"), usableField("untitled"), usableEmpty("untitled"), usableMs("fresh"),
                    usableField("fresh"), usableEmpty("fresh"));
        std::printf("Start-up to the main window mapped, medians of %zu rounds: empty window %.0f ms; "
                    "last return %.0f ms (%.2fx); new return %.0f ms (%.2fx); first start, fresh home %.0f ms "
                    "(%.2fx)\n",
                    round, 1000 * empty, ms("named"), ratio("named"), ms("untitled"), ratio("untitled"), ms("fresh"),
                    ratio("fresh"));
        std::printf("Processor time to the window: empty window %.1f ms; last return %.1f ms (%.2fx); new return "
                    "%.1f ms (%.2fx); first start, fresh home %.1f ms (%.2fx)\n",
                    1000 * emptyCpu, cpuMs("named"), cpuRatio("named"), cpuMs("untitled"), cpuRatio("untitled"),
                    cpuMs("fresh"), cpuRatio("fresh"));
        std::printf("First start: the first-run question %.0f ms after the start\n",
                    1000 * Median(question["fresh" + suffix]));
        std::printf("Least of the rounds, usable: field window %.0f ms; last return %.0f ms; new return %.0f ms; "
                    "fresh home %.0f ms; mapped: empty window %.0f ms; last return %.0f ms; new return %.0f ms; fresh "
                    "home %.0f ms\n",
                    least(usable["field"]), least(usable["named" + suffix]), least(usable["untitled" + suffix]),
                    least(usable["fresh" + suffix]), least(times["empty"]), least(times["named" + suffix]),
                    least(times["untitled" + suffix]), least(times["fresh" + suffix]));
        std::printf("Shared objects mapped: empty %d, program %d; relocations: empty %ld, program %ld\n",
                    loader["empty"].objects, loader["named" + suffix].objects, loader["empty"].relocations,
                    loader["named" + suffix].relocations);
    };
    report("", std::string("This build: ") + TAX_BENCH_PROGRAM);
    if (!g_other.empty())
        report("_other", "The other build: " + g_other);
}

std::string ReadTitle(const std::string& root)
{
    std::ifstream in(PathJoin(root, "title"));
    std::string title;
    std::getline(in, title);
    return title;
}

int RunChild(std::vector<std::string> args)
{
    std::vector<char*> argv{g_self.data()};
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execv(g_self.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--prepare") == 0) {
        int one = 1;
        return Prepare(one, argv, argv[2], StartFolders{argv[3]});
    }
    int rounds = kDefaultRounds;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--program=", 10) == 0)
            g_other = argv[i] + 10;
        else if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());

    g_self = fs::canonical("/proc/self/exe").string();
    // Removed on every way out, after the servers below have stopped.
    const CTempFolder work("brelix-bench-startup");
    g_work = work.Path();
    fs::create_directories(PathJoin(g_work, "home"));

    XServer server;
    if (const std::optional<std::string> reason = server.Start()) {
        std::fprintf(stderr, "Start-up benchmark skipped: %s.\n", reason->c_str());
        return kSkipped;
    }
    g_server = &server;
    HelperServer bus;
    g_sessionBus = bus.Start({"dbus-daemon", "--session", "--nofork", "--print-address={fd}"});

    g_kinds.push_back({"empty", "Empty main window", StartFolders{PathJoin(g_work, "empty")}, {}});
    g_kinds.push_back({"field", "Menu and field window", StartFolders{PathJoin(g_work, "field")}, {}});
    for (const char* name : {"named", "untitled"}) {
        Kind kind{name, {}, StartFolders{PathJoin(g_work, name)}, PathJoin(g_work, std::string(name) + ".prepared")};
        if (RunChild({"--prepare", name, kind.folders.root}) != 0) {
            std::fprintf(stderr, "The %s start could not be prepared in %s\n", name, kind.folders.root.c_str());
            return 1;
        }
        kind.title = ReadTitle(kind.folders.root);
        std::error_code ec;
        fs::copy(kind.folders.root, kind.pristine, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
        g_kinds.push_back(kind);
    }
    // A first start: nothing but an empty home and documents folder, started with the
    // title of the new return's window.
    Kind fresh{"fresh", g_kinds.back().title, StartFolders{PathJoin(g_work, "fresh")},
               PathJoin(g_work, "fresh.prepared"), true};
    for (const char* folder : {"home", "documents"})
        fs::create_directories(PathJoin(fresh.pristine, folder));
    g_kinds.push_back(fresh);
    // Another build's starts in the same folders, as prepared.
    if (!g_other.empty()) {
        for (size_t i = 2, n = g_kinds.size(); i < n; ++i) {
            Kind other = g_kinds[i];
            other.name += "_other";
            other.program = g_other;
            g_kinds.push_back(other);
        }
    }

    benchmark::Initialize(&restCount, rest.data());
    benchmark::RegisterBenchmark("BM_StartUp", BM_StartUp)
        ->UseManualTime()
        ->Iterations(rounds)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
