/*
 * Puts a shell script called xdg-open at the front of PATH and lets a test follow what comes of
 * running it. The script appends its arguments to a file in the test's folder, which is read back
 * as text. PATH belongs to the whole process, so openers that overlap must end in reverse order to
 * restore it. The free functions wait with the event loop turning and count this process's
 * children through /proc.
 */
#include "tests/support/StandInOpener.h"

#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/window/MessageLoop.h"
#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

StandInOpener::StandInOpener(const std::string& script)
{
    const std::string bin = TestPath("opener-bin");
    EXPECT_TRUE(CreateFolders(bin));
    m_program = PathJoin(bin, "xdg-open");
    m_noted = TestPath("opener-arguments.txt");
    const char* path = std::getenv("PATH");
    m_savedPath = path ? path : "";
    ::setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    SetScript(script);
}

StandInOpener::~StandInOpener()
{
    ::setenv("PATH", m_savedPath.c_str(), 1);
}

void StandInOpener::SetScript(const std::string& script)
{
    // The shell's printf repeats its format for each argument, so a run with a and b appends
    // "a|b|".
    EXPECT_TRUE(WriteFileAtomically(m_program, "#!/bin/sh\nprintf '%s|' \"$@\" >>'" + m_noted + "'\n" + script + "\n"));
    EXPECT_EQ(::chmod(m_program.c_str(), 0700), 0);
}

std::string StandInOpener::Arguments() const
{
    std::string noted;
    ReadWholeFile(m_noted, noted);
    return noted;
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    // done() is asked before the clock, so a condition already met succeeds even with a limit of
    // zero.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        PumpWaitingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int UnreapedChildren()
{
    int count = 0;
    const std::string self = std::to_string(::getpid());
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // Entries of /proc that are no process have no such file, and a process may end during the
        // walk; both are passed over.
        if (!std::getline(stat, line))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and parentheses.
        const size_t close = line.rfind(')');
        if (close == std::string::npos || close + 4 > line.size())
            continue;
        // In "7 (a b) S 12 7" the last parenthesis is at 6, so the blank before the parent's id is
        // at 9 and the id is "12".
        const size_t ppidStart = line.find(' ', close + 3);
        if (ppidStart == std::string::npos)
            continue;
        const std::string ppid = line.substr(ppidStart + 1, line.find(' ', ppidStart + 1) - ppidStart - 1);
        if (ppid == self)
            ++count;
    }
    return count;
}
