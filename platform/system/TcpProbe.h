#pragma once
// Whether a TCP connection to a host can be made within a time, without sending
// anything: the program's check that the Internet can be reached before it starts its
// automatic update check.

#include <functional>
#include <memory>
#include <string>

// A probe run a step at a time by a caller that must not wait inside it (the update
// check at start-up, on the event loop's timer while the user works): the name is
// looked up by the C library's resolver in the background and the connection is made
// without blocking; each Step waits for them waitMs at most. The whole probe, lookup
// included, takes timeoutMs at most.
class CTcpProbe
{
public:
    CTcpProbe(const std::string& host, int port, int timeoutMs);
    ~CTcpProbe();
    CTcpProbe(const CTcpProbe&) = delete;
    CTcpProbe& operator=(const CTcpProbe&) = delete;

    // Goes on with the probe; false once it is decided.
    bool Step(int waitMs = 0);
    // Whether the connection was made (once decided).
    bool Reachable() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Connects to host:port and closes again; false when the name does not resolve, the
// connection is refused or it is not made within timeoutMs (the name's lookup
// included). Waits for it.
bool TcpConnectWithin(const std::string& host, int port, int timeoutMs);

// Tests answer the connection themselves (a host that never answers cannot be made on
// the loopback): the handler gets what the probe got, and decides it at once. An empty
// one restores the real connection.
void SetTcpConnectForTests(std::function<bool(const std::string& host, int port, int timeoutMs)> handler);
