#pragma once
// Whether a TCP connection to a host can be made within a time, without sending
// anything: the program's check that the Internet can be reached before it starts its
// automatic update check.

#include <functional>
#include <string>

// Connects to host:port and closes again; false when the name does not resolve, the
// connection is refused or it is not made within timeoutMs. Waits at most timeoutMs for
// the connection (the name's lookup comes before it).
bool TcpConnectWithin(const std::string& host, int port, int timeoutMs);

// Tests answer the connection themselves (a host that never answers cannot be made on
// the loopback): the handler gets what TcpConnectWithin got. An empty one restores the
// real connection.
void SetTcpConnectForTests(std::function<bool(const std::string& host, int port, int timeoutMs)> handler);
