#pragma once
// Work done in another process, as a second running copy of the program would do it.

#include <functional>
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
