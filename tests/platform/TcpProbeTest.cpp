// The reachability probe run a step at a time: against a listener whose queue is full
// (its host drops further connection requests, as a host that never answers does) no
// step waits longer than it is allowed, and the probe gives up at its time limit. The
// limit is two seconds, so that a loaded machine running the sanitizer build may take
// most of a second over a step and seconds over the whole, and a step that waits out the
// limit or a probe that waits for the system's own time-out (minutes) still fails.

#include "platform/system/TcpProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

TEST(TcpProbe, AHostThatNeverAnswersCostsNoStepMoreThanItsWait)
{
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    // Fill the listener's queue: it is never accepted from.
    std::vector<int> queued;
    for (int i = 0; i < 4; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        queued.push_back(fd);
    }

    CTcpProbe probe("127.0.0.1", port, 2000);
    const auto start = Clock::now();
    Clock::duration longest{};
    int steps = 0;
    for (bool more = true; more; ++steps) {
        const auto before = Clock::now();
        more = probe.Step(10);
        longest = std::max(longest, Clock::now() - before);
    }
    const auto took = Clock::now() - start;
    EXPECT_FALSE(probe.Reachable());
    EXPECT_GE(took, milliseconds(1950));
    EXPECT_LT(took, milliseconds(10000));
    EXPECT_LT(longest, milliseconds(1000));
    EXPECT_GT(steps, 10);

    for (const int fd : queued)
        ::close(fd);
    ::close(listener);
}
