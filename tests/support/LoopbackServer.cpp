/*
 * Runs a Python server as a child process and exchanges knobs, ports, requests and uploads with it
 * through files in a temporary folder. The constructor finds or makes the certificates, spawns the
 * server and polls until its ports file appears; a step that fails leaves an error text and ends
 * the start there. The request log and the stored files are read afresh on each query, so the
 * answer holds what the server has written by then. The destructor stops the child and waits for
 * it.
 */
#include "tests/support/LoopbackServer.h"

#include "platform/system/File.h"
#include "platform/system/Path.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    // A variable set to the empty string counts as unset.
    return value && *value ? value : fallback;
}

// Undoes the escapes that let a field hold a tab or a line end in a log split at both: a backslash
// and t become one tab. Any other escaped character stands for itself, and a lone backslash at the
// end is kept.
std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char c = text[++i];
            out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Starts a program with its output (and errors) appended to a file; its id, or -1.
pid_t Spawn(const std::vector<std::string>& args, const std::string& output)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Appending keeps what the certificate script wrote when the server later opens the same log.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    // File actions run in the order added, so descriptor 2 copies a descriptor 1 that already
    // points at the log.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so the first argument has to be a path to the program. It
    // returns an error number and leaves pid unusable on failure, hence the test of its result.
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? pid : -1;
}

// Runs a program to its end; its exit status, or -1 when it did not start.
int Run(const std::vector<std::string>& args, const std::string& output)
{
    const pid_t pid = Spawn(args, output);
    if (pid < 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program ended by a signal has no exit status and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

CLoopbackServer::CLoopbackServer()
{
    const std::string scripts = EnvOr("TAX_LOOPBACK_DIR", "tests/support/loopback");
    const std::string python = EnvOr("TAX_PYTHON3", "/usr/bin/python3");
    const std::string log = PathJoin(m_state.Path(), "server.log");

    // The CTest fixture makes the certificates once for every test program; a program
    // run by hand makes its own.
    m_pki = EnvOr("TAX_LOOPBACK_PKI", "");
    // A folder without its "ready" file is treated like no folder at all, and a private set is
    // made instead.
    if (m_pki.empty() || !FileExists(PathJoin(m_pki, "ready"))) {
        m_pki = PathJoin(m_state.Path(), "pki");
        if (Run({"/bin/bash", PathJoin(scripts, "make_pki.sh"), m_pki}, log) != 0) {
            m_error = "The test certificates could not be made (see " + log + ").";
            return;
        }
    }

    const std::vector<std::string> args = {python,      PathJoin(scripts, "loopback_server.py"),
                                           "--state",   m_state.Path(),
                                           "--pki",     m_pki,
                                           "--account", std::string(User()) + ":" + Password(),
                                           "--parent",  std::to_string(::getpid())};
    const pid_t pid = Spawn(args, log);
    if (pid < 0) {
        m_error = "The loopback server could not be started with " + python + ".";
        return;
    }
    m_pid = pid;

    const std::string portsFile = PathJoin(m_state.Path(), "ports");
    // The steady clock keeps the limit right even if the system time is changed meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!FileExists(portsFile)) {
        int status = 0;
        // WNOHANG makes this return 0 at once while the child runs. Its id comes back when it has
        // ended, and it is then already reaped.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // The system may reuse a reaped id, so it is forgotten here to keep the destructor
            // from signalling another process.
            m_pid = -1;
            std::string text;
            ReadWholeFile(log, text);
            m_error = "The loopback server ended at start-up: " + text;
            return;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // The child may still be running, so m_pid stays set for the destructor to stop it;
            // Started() is false because m_ports is empty.
            m_error = "The loopback server did not start within 30 seconds.";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The file is read once, as soon as it exists, as pairs of name and number parted by white
    // space.
    std::ifstream ports(portsFile);
    std::string name;
    int port = 0;
    while (ports >> name >> port)
        m_ports.emplace_back(name, port);
}

CLoopbackServer::~CLoopbackServer()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        int status = 0;
        // A signal to this process can interrupt the wait, which is then taken up again so that
        // the child does not stay a zombie.
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // The state goes with the object, once the server that wrote it has gone.
    if (std::getenv("TAX_KEEP_TEST_FILES"))
        m_state.Keep();
}

int CLoopbackServer::Port(const std::string& listener) const
{
    for (const auto& [name, port] : m_ports)
        if (name == listener)
            return port;
    return 0;
}

std::string CLoopbackServer::HostPort(const std::string& listener) const
{
    return "127.0.0.1:" + std::to_string(Port(listener));
}

std::string CLoopbackServer::CaFile() const
{
    return PathJoin(m_pki, "ca.pem");
}

// Two calls with the same lines still write different files, for example "#generation 1" and then
// "#generation 2" above them.
void CLoopbackServer::SetKnobs(const std::vector<std::string>& lines)
{
    // The generation line makes every call a change the server sees.
    std::string text = "#generation " + std::to_string(++m_generation) + "\n";
    for (const std::string& line : lines)
        text += line + "\n";
    WriteFileAtomically(PathJoin(m_state.Path(), "knobs"), text);
}

void CLoopbackServer::Reset()
{
    SetKnobs({});
    // Stored uploads go; the folders stay, since the FTPS servers serve them.
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(PathJoin(m_state.Path(), "received"), ec))
        if (entry.is_regular_file())
            std::filesystem::remove(entry.path(), ec);
    std::string text;
    ReadWholeFile(PathJoin(m_state.Path(), "requests.log"), text);
    // The log itself is left alone and its lines are counted. With 5 lines present, Requests()
    // skips indexes 0 to 4 and begins with the sixth.
    m_firstRecord = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

std::vector<LoopbackRequest> CLoopbackServer::Requests() const
{
    std::vector<LoopbackRequest> requests;
    std::string text;
    ReadWholeFile(PathJoin(m_state.Path(), "requests.log"), text);
    std::istringstream lines(text);
    std::string line;
    size_t index = 0;
    while (std::getline(lines, line)) {
        // The index advances for skipped and malformed lines too, so it stays in step with the
        // line count taken by Reset.
        if (index++ < m_firstRecord)
            continue;
        std::vector<std::string> fields;
        size_t start = 0;
        // Splits before unescaping, so that a tab inside a field is not taken for a separator. The
        // loop takes the fields that end in a tab and the line after it takes the rest: 7 tabs
        // give 8 fields.
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(Unescape(line.substr(start, tab - start)));
        fields.push_back(Unescape(line.substr(start)));
        // A record short of fields is dropped, which also keeps the indexes below within range.
        if (fields.size() < 8)
            continue;
        LoopbackRequest request;
        request.number = std::atoi(fields[0].c_str());
        request.listener = fields[1];
        request.method = fields[2];
        request.path = fields[3];
        request.auth = fields[4];
        request.status = std::atoi(fields[5].c_str());
        request.length = static_cast<size_t>(std::atol(fields[6].c_str()));
        request.note = fields[7];
        // The body has a file of its own, named by the record's first field as it stands in the
        // log.
        ReadWholeFile(PathJoin(PathJoin(m_state.Path(), "bodies"), fields[0]), request.body);
        requests.push_back(std::move(request));
    }
    return requests;
}

std::vector<LoopbackRequest> CLoopbackServer::Requests(const std::string& listener, const std::string& method) const
{
    std::vector<LoopbackRequest> matching;
    // The temporary list lives until the loop ends, so its entries can be moved out, bodies
    // included, without copying.
    for (LoopbackRequest& request : Requests())
        if (request.listener == listener && request.method == method)
            matching.push_back(std::move(request));
    return matching;
}

std::string CLoopbackServer::Received(const std::string& listener, const std::string& path) const
{
    std::string bytes;
    ReadWholeFile(PathJoin(PathJoin(PathJoin(m_state.Path(), "received"), listener), path), bytes);
    return bytes;
}

// Tells an empty upload from a missing one, which Received returns alike as an empty string.
bool CLoopbackServer::HasReceived(const std::string& listener, const std::string& path) const
{
    return FileExists(PathJoin(PathJoin(PathJoin(m_state.Path(), "received"), listener), path));
}
