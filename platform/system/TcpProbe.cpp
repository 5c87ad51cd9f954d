/*
 * Tests whether a TCP connection can be made before a deadline. The constructor starts a
 * background name lookup; each Step then moves on either the lookup or a non-blocking connection,
 * trying the found addresses one after another, until Decide fixes the answer. TcpConnectWithin is
 * a loop over the same steps. A lookup that cannot be cancelled when its probe is destroyed goes
 * onto a mutex-guarded list, which later probes clear. A handler set for tests replaces all of
 * this.
 */
#include "platform/system/TcpProbe.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A static inside the function is built on first use, so it does not depend on the order in which
// globals are initialized.
std::function<bool(const std::string&, int, int)>& Handler()
{
    static std::function<bool(const std::string&, int, int)> handler;
    return handler;
}

// A lookup of the C library's resolver (getaddrinfo_a), which runs in the background.
struct Lookup
{
    // The request holds pointers to these strings and hints, so a Lookup must stay at one address
    // until the resolver is done with it; that is why it lives on the heap.
    std::string host;
    std::string service;
    addrinfo hints{};
    gaicb request{};
};

// Lookups given up before the resolver had finished: the resolver still writes into
// them, so they are freed only once it has (on a later probe).
std::mutex g_abandonedMutex;
std::vector<Lookup*> g_abandoned;

// Call it only once the resolver has finished or cancelled the request, since it frees the memory
// the resolver writes to.
void FreeLookup(Lookup* lookup)
{
    if (lookup->request.ar_result)
        ::freeaddrinfo(lookup->request.ar_result);
    delete lookup;
}

void Abandon(Lookup* lookup)
{
    std::lock_guard lock(g_abandonedMutex);
    g_abandoned.push_back(lookup);
}

void FreeFinishedAbandoned()
{
    std::lock_guard lock(g_abandonedMutex);
    // The predicate frees what it removes; erase_if calls it exactly once for each element, so
    // nothing is freed twice.
    std::erase_if(g_abandoned, [](Lookup* lookup) {
        if (::gai_error(&lookup->request) == EAI_INPROGRESS)
            return false;
        FreeLookup(lookup);
        return true;
    });
}

// Rounds down, so less than one millisecond left already counts as no time, and a passed deadline
// gives 0 rather than a negative wait.
int MillisecondsLeft(Clock::time_point until)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return static_cast<int>(std::max<long long>(0, left));
}

} // namespace

// While nothing is decided, socket < 0 means the name is still being looked up and socket >= 0
// that a connection is under way. next points into the lookup's result list, so the lookup is kept
// until the state is destroyed.
struct CTcpProbe::State
{
    Clock::time_point until;
    Lookup* lookup = nullptr;
    const addrinfo* next = nullptr; // the address to try after the current one
    int socket = -1;
    bool decided = false;
    bool reachable = false;

    ~State()
    {
        CloseSocket();
        if (lookup) {
            // Any answer but EAI_CANCELED means the resolver is working on the request or has just
            // finished it; both cases go to the list, where gai_error later tells when it can be
            // freed.
            if (::gai_error(&lookup->request) == EAI_INPROGRESS && ::gai_cancel(&lookup->request) != EAI_CANCELED)
                Abandon(lookup);
            else
                FreeLookup(lookup);
        }
    }

    void CloseSocket()
    {
        if (socket >= 0) {
            ::shutdown(socket, SHUT_WR);
            ::close(socket);
            socket = -1;
        }
    }
    void Decide(bool connected)
    {
        CloseSocket();
        decided = true;
        reachable = connected;
    }
    // Starts a connection to the next address that takes one; decides when none is left.
    void ConnectNext()
    {
        while (next) {
            const addrinfo& address = *next;
            // Moved on before the attempt, so that each way of failing goes on with the following
            // address.
            next = address.ai_next;
            socket =
                ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
            if (socket < 0)
                continue;
            if (::connect(socket, address.ai_addr, address.ai_addrlen) == 0) {
                Decide(true);
                return;
            }
            // The socket stays open for Step to poll. errno is read before CloseSocket, whose
            // calls could overwrite it.
            if (errno == EINPROGRESS)
                return;
            CloseSocket();
        }
        Decide(false);
    }
};

CTcpProbe::CTcpProbe(const std::string& host, int port, int timeoutMs) : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    // The handler gets the arguments unchecked, even an empty host or a port out of range.
    if (Handler()) {
        s.Decide(Handler()(host, port, timeoutMs));
        return;
    }
    if (host.empty() || port <= 0 || port > 65535) {
        s.Decide(false);
        return;
    }
    FreeFinishedAbandoned();
    // The deadline is set before the lookup starts, so the lookup uses up part of the time; a
    // negative timeout counts as 0.
    s.until = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    s.lookup = new Lookup;
    Lookup& lookup = *s.lookup;
    lookup.host = host;
    lookup.service = std::to_string(port);
    lookup.hints.ai_family = AF_UNSPEC;
    lookup.hints.ai_socktype = SOCK_STREAM;
    lookup.request.ar_name = lookup.host.c_str();
    lookup.request.ar_service = lookup.service.c_str();
    lookup.request.ar_request = &lookup.hints;
    gaicb* list[] = {&lookup.request};
    if (::getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr) != 0)
        s.Decide(false);
}

CTcpProbe::~CTcpProbe() = default;

bool CTcpProbe::Step(int waitMs)
{
    State& s = *m_state;
    if (s.decided)
        return false;
    // With waitMs 20 and 5 ms left, the step waits 5 ms.
    const int wait = std::min(std::max(0, waitMs), MillisecondsLeft(s.until));
    if (s.socket < 0) {
        // Still looking the name up.
        const gaicb* list[] = {&s.lookup->request};
        if (::gai_error(&s.lookup->request) == EAI_INPROGRESS && wait > 0) {
            // 1500 ms becomes 1 s and 500000000 ns.
            const timespec limit{wait / 1000, (wait % 1000) * 1000000L};
            ::gai_suspend(list, 1, &limit);
        }
        // Asked again because the wait may have ended by timeout or signal. A finished lookup is
        // used before the deadline is looked at.
        const int result = ::gai_error(&s.lookup->request);
        if (result == 0) {
            s.next = s.lookup->request.ar_result;
            s.ConnectNext();
        } else if (result != EAI_INPROGRESS || MillisecondsLeft(s.until) == 0) {
            s.Decide(false);
        }
        return !s.decided;
    }
    pollfd connecting{s.socket, POLLOUT, 0};
    // The socket becomes ready when the connection is made and also when it fails; SO_ERROR tells
    // the two apart.
    if (::poll(&connecting, 1, wait) == 1) {
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(s.socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) {
            s.Decide(true);
        } else {
            s.CloseSocket();
            s.ConnectNext(); // refused here: the next address
        }
    } else if (MillisecondsLeft(s.until) == 0) {
        s.Decide(false);
    }
    return !s.decided;
}

bool CTcpProbe::Reachable() const
{
    return m_state->decided && m_state->reachable;
}

void SetTcpConnectForTests(std::function<bool(const std::string&, int, int)> handler)
{
    Handler() = std::move(handler);
}

bool TcpConnectWithin(const std::string& host, int port, int timeoutMs)
{
    CTcpProbe probe(host, port, timeoutMs);
    // Each step may wait up to 20 ms, which keeps the loop from spinning.
    while (probe.Step(20)) {
    }
    return probe.Reachable();
}
