#pragma once
// A folder of a test's, fuzz target's or benchmark's own under the system's temporary
// folder (TMPDIR), removed with everything in it when the object goes.

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// Made afresh under a name no other run has (mkdtemp), readable by its owner only, so no
// run meets another's files. It goes at the end of its scope whichever way the scope is
// left (a failed ASSERT returns early); a static one goes when the process ends through
// exit() or a return from main, as libFuzzer and the benchmarks end. A child forked from
// the process that made it leaves it alone, whatever way the child ends.
class CTempFolder
{
public:
    // The name starts with prefix ("brelix-bench-forms"); a unique ending follows.
    explicit CTempFolder(const std::string& prefix)
        : m_path((std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string()), m_owner(::getpid())
    {
        if (!::mkdtemp(m_path.data()))
            throw std::system_error(errno, std::generic_category(), "Unable to make the temporary folder " + m_path);
    }
    ~CTempFolder()
    {
        if (m_owner == ::getpid()) {
            std::error_code ec;
            std::filesystem::remove_all(m_path, ec);
        }
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // Leaves the folder in place, to be looked at after a failed test.
    void Keep() { m_owner = 0; }

private:
    std::string m_path;
    pid_t m_owner;
};
