#include "platform/system/Places.h"

#include "platform/system/Path.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace {

std::mutex g_mutex;
std::string g_program, g_data, g_config, g_temp;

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
    if (const char* value = std::getenv(variable); value && *value == '/')
        return value;
    return PathJoin(HomeFolder(), fallback);
}

std::string FindProgramFolder()
{
    std::error_code ec;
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
    const std::string program = Program();
    std::string folder =
        IsWritableFolder(program) ? program : PathJoin(XdgFolder("XDG_DATA_HOME", ".local/share"), "Brelix 2007");
    CreateFolders(folder);
    std::lock_guard lock(g_mutex);
    g_data = folder;
    return g_data;
}

std::string Places::Config()
{
    std::lock_guard lock(g_mutex);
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

void Places::SetData(const std::string& folder)
{
    std::lock_guard lock(g_mutex);
    g_data = folder;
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
    g_config.clear();
    g_temp.clear();
}
