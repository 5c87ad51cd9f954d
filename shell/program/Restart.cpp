// bxrestart: starts the program again once it has ended. The program starts it with its
// own process number and its path when the user turned logging on or off; the helper
// waits (at most a minute) for that process to end, then runs the program in its place.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const long pid = std::strtol(argv[1], nullptr, 10);
    if (pid <= 0)
        return 2;
    // 100 ms steps for 60 seconds.
    for (int step = 0; step < 600; ++step) {
        if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            break;
        usleep(100'000);
    }
    char* const args[] = {argv[2], nullptr};
    execv(argv[2], args);
    return 1;
}
