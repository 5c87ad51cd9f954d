/*
 * Finds the folders the program works in from the environment, the user's settings and the
 * executable's location, and remembers each one in a string shared by all threads. An empty string
 * means not found yet, so the first getter call does the search and later calls return the stored
 * value, unless a setter put one there before. One mutex guards all the strings. It is not
 * recursive, so the search helpers must not call back into the getters or setters.
 */
#include "platform/system/Places.h"

#include "platform/system/Path.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace {

std::mutex g_mutex;
std::string g_program, g_data, g_documents, g_config, g_temp;

// An unset or empty HOME falls back to the password database, then to /tmp, so the result is never
// empty.
std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/tmp";
}

std::string XdgFolder(const char* variable, const char* fallback)
{
    // Only an absolute value is accepted, as the XDG base directory rules ask. A relative one
    // would depend on the working directory.
    if (const char* value = std::getenv(variable); value && *value == '/')
        return value;
    return PathJoin(HomeFolder(), fallback);
}

// The documents folder the user's folder settings name (XDG_DOCUMENTS_DIR in
// user-dirs.dirs, "$HOME/..." or an absolute path), or "".
std::string UserDirsDocuments()
{
    std::ifstream in(PathJoin(XdgFolder("XDG_CONFIG_HOME", ".config"), "user-dirs.dirs"));
    std::string line;
    while (std::getline(in, line)) {
        constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
        // A line shorter than the key compares as different, so blank lines and comments are
        // skipped. The first line with the key decides.
        if (line.compare(0, kKey.size(), kKey) != 0)
            continue;
        std::string value = line.substr(kKey.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With the quotes already off and a home of /home/u, "$HOME/Papers" becomes
        // "/home/u/Papers". Anything still not absolute counts as not set.
        if (value.compare(0, 5, "$HOME") == 0)
            value = HomeFolder() + value.substr(5);
        return !value.empty() && value.front() == '/' ? value : std::string();
    }
    return {};
}

// Each candidate must exist to be taken, and nothing is created here. The home folder is the last
// resort and is returned unchecked.
std::string FindDocumentsFolder()
{
    if (const char* value = std::getenv("XDG_DOCUMENTS_DIR"); value && *value == '/' && FolderExists(value))
        return value;
    if (const std::string named = UserDirsDocuments(); !named.empty() && FolderExists(named))
        return named;
    const std::string documents = PathJoin(HomeFolder(), "Documents");
    return FolderExists(documents) ? documents : HomeFolder();
}

std::string FindProgramFolder()
{
    std::error_code ec;
    // The link names the running executable whatever the working directory is, which serves only
    // when the link cannot be read.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path(ec).string() : exe.parent_path().string();
}

} // namespace

std::string Places::Program()
{
    std::lock_guard lock(g_mutex);
    if (g_program.empty())
        g_program = FindProgramFolder();
    return g_program;
}

std::string Places::Data()
{
    {
        std::lock_guard lock(g_mutex);
        if (!g_data.empty())
            return g_data;
    }
    // Never the program folder, even when it is writable: a rebuild or an update
    // replaces it, and it is not the user's.
    const std::string folder = PathJoin(XdgFolder("XDG_DATA_HOME", ".local/share"), "Brelix 2007");
    // Only a folder made by this call has its permissions narrowed to the owner; an existing one
    // keeps what the user set. The path is remembered even if creating it failed, so callers must
    // still handle write errors.
    if (!FolderExists(folder) && CreateFolders(folder)) {
        std::error_code ec;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    }
    std::lock_guard lock(g_mutex);
    g_data = folder;
    return g_data;
}

std::string Places::Documents()
{
    {
        std::lock_guard lock(g_mutex);
        if (!g_documents.empty())
            return g_documents;
    }
    const std::string folder = FindDocumentsFolder();
    std::lock_guard lock(g_mutex);
    g_documents = folder;
    return g_documents;
}

std::string Places::Config()
{
    std::lock_guard lock(g_mutex);
    // Only a folder found here is created. One given through SetConfig is returned as it is, so it
    // must already exist.
    if (g_config.empty()) {
        g_config = PathJoin(XdgFolder("XDG_CONFIG_HOME", ".config"), "Halvornstead Software");
        CreateFolders(g_config);
    }
    return g_config;
}

std::string Places::Temp()
{
    std::lock_guard lock(g_mutex);
    if (g_temp.empty()) {
        std::error_code ec;
        g_temp = std::filesystem::temp_directory_path(ec).string();
        if (ec || g_temp.empty())
            g_temp = "/tmp";
    }
    return g_temp;
}

void Places::SetProgram(const std::string& folder)
{
    std::lock_guard lock(g_mutex);
    g_program = folder;
}

// Setting an empty string makes the next Data call search again, as Reset does for all the
// folders.
void Places::SetData(const std::string& folder)
{
    std::lock_guard lock(g_mutex);
    g_data = folder;
}

void Places::SetDocuments(const std::string& folder)
{
    std::lock_guard lock(g_mutex);
    g_documents = folder;
}

void Places::SetConfig(const std::string& folder)
{
    std::lock_guard lock(g_mutex);
    g_config = folder;
}

void Places::SetTemp(const std::string& folder)
{
    std::lock_guard lock(g_mutex);
    g_temp = folder;
}

void Places::Reset()
{
    std::lock_guard lock(g_mutex);
    g_program.clear();
    g_data.clear();
    g_documents.clear();
    g_config.clear();
    g_temp.clear();
}
