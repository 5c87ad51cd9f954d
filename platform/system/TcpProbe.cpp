#include "platform/system/TcpProbe.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::function<bool(const std::string&, int, int)>& Handler()
{
    static std::function<bool(const std::string&, int, int)> handler;
    return handler;
}

// One address: a non-blocking connect, then a wait for it to finish within the time left.
bool ConnectOne(const addrinfo& address, std::chrono::steady_clock::time_point until)
{
    const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
    if (fd < 0)
        return false;
    bool connected = ::connect(fd, address.ai_addr, address.ai_addrlen) == 0;
    if (!connected && errno == EINPROGRESS) {
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
            if (left <= 0)
                break;
            pollfd wait{fd, POLLOUT, 0};
            const int ready = ::poll(&wait, 1, static_cast<int>(left));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready == 1) {
                int error = 0;
                socklen_t length = sizeof error;
                connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
            }
            break;
        }
    }
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
    return connected;
}

} // namespace

void SetTcpConnectForTests(std::function<bool(const std::string&, int, int)> handler)
{
    Handler() = std::move(handler);
}

bool TcpConnectWithin(const std::string& host, int port, int timeoutMs)
{
    if (Handler())
        return Handler()(host, port, timeoutMs);
    if (host.empty() || port <= 0 || port > 65535)
        return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool connected = false;
    for (const addrinfo* address = found; address && !connected; address = address->ai_next)
        connected = ConnectOne(*address, until);
    ::freeaddrinfo(found);
    return connected;
}
