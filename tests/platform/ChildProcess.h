#pragma once
// Work done in another process, as a second running copy of the program would do it.

#include "platform/system/FileLock.h"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts work in a child process; as another user (nobody) when asOtherUser and this
// process runs as root, so that a file of mode 0 cannot be read there either. Wait for
// it with WaitForChild.
inline pid_t StartChild(const std::function<bool()>& work, bool asOtherUser = false)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (asOtherUser && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        ::_exit(work() ? 0 : 1);
    }
    return child;
}

// The child's exit code: 0 when its work said true.
inline int WaitForChild(pid_t child)
{
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes path a file no other process of the test can read (mode 0; owned by root when
// the test runs as root, so that the child as nobody cannot read it), in a folder
// where anyone may create and rename files, so that nothing but the program's own care
// keeps the file from being replaced.
inline void MakeUnreadableInOpenFolder(const std::string& path)
{
    ::chmod(path.c_str(), 0);
    std::string folder = path.substr(0, path.rfind('/'));
    ::chmod(folder.c_str(), 0777);
    // Every folder above must let the other user through.
    for (size_t slash = folder.rfind('/'); slash != std::string::npos && slash > 0; slash = folder.rfind('/')) {
        folder.erase(slash);
        struct stat st
        {};
        if (::stat(folder.c_str(), &st) == 0 && (st.st_mode & 0001) == 0 && st.st_uid == ::geteuid())
            ::chmod(folder.c_str(), st.st_mode | 0011);
    }
}

// Another process that holds a file as a running copy of the program holds the return
// it has open (or as a writer holds its temporary file), until the object goes and the
// process with it.
class OtherProcessHolding
{
public:
    explicit OtherProcessHolding(const std::string& path)
    {
        int ready[2] = {-1, -1};
        EXPECT_EQ(::pipe(ready), 0);
        m_child = StartChild([&] {
            CFileHold hold;
            const char held = hold.Take(path) == CFileHold::Result::Held && hold.IsHeld() ? '1' : '0';
            if (::write(ready[1], &held, 1) != 1 || held != '1')
                return false;
            for (;;)
                ::pause(); // until it is killed
        });
        ::close(ready[1]);
        char held = '0';
        m_held = ::read(ready[0], &held, 1) == 1 && held == '1';
        ::close(ready[0]);
    }
    OtherProcessHolding(const OtherProcessHolding&) = delete;
    OtherProcessHolding& operator=(const OtherProcessHolding&) = delete;
    ~OtherProcessHolding()
    {
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            WaitForChild(m_child);
        }
    }
    bool Holds() const { return m_held; }

private:
    pid_t m_child = 0;
    bool m_held = false;
};

// What another running copy finds when it tries to hold path.
inline CFileHold::Result TriedFromAnotherProcess(const std::string& path)
{
    int report[2];
    EXPECT_EQ(::pipe(report), 0);
    const pid_t child = StartChild([&] {
        CFileHold hold;
        const char result = static_cast<char>(hold.Take(path));
        return ::write(report[1], &result, 1) == 1;
    });
    ::close(report[1]);
    char result = -1;
    EXPECT_EQ(::read(report[0], &result, 1), 1);
    ::close(report[0]);
    EXPECT_EQ(WaitForChild(child), 0);
    return static_cast<CFileHold::Result>(result);
}
