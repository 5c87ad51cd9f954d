#include "platform/system/SystemInfo.h"

#include "platform/system/File.h"
#include "platform/system/Text.h"

#include <QGuiApplication>
#include <QScreen>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

MemoryStatus GetMemoryStatus()
{
    MemoryStatus status;
    std::string meminfo;
    if (ReadWholeFile("/proc/meminfo", meminfo, nullptr, 1 << 20)) {
        auto field = [&](const char* name) -> uint64_t {
            const auto pos = meminfo.find(name);
            if (pos == std::string::npos)
                return 0;
            return std::strtoull(meminfo.c_str() + pos + std::char_traits<char>::length(name), nullptr, 10) * 1024;
        };
        status.totalPhysical = field("MemTotal:");
        status.availablePhysical = field("MemAvailable:");
    }
    if (status.totalPhysical == 0) {
        struct sysinfo info
        {};
        if (::sysinfo(&info) == 0) {
            status.totalPhysical = static_cast<uint64_t>(info.totalram) * info.mem_unit;
            status.availablePhysical = static_cast<uint64_t>(info.freeram) * info.mem_unit;
        }
    }
    return status;
}

OsVersion GetOsVersion()
{
    OsVersion version;
    struct utsname uts
    {};
    if (::uname(&uts) == 0) {
        version.kernel = uts.sysname;
        version.release = uts.release;
        version.machine = uts.machine;
    }
    std::string release;
    if (ReadWholeFile("/etc/os-release", release, nullptr, 1 << 16)) {
        const auto pos = release.find("PRETTY_NAME=");
        if (pos != std::string::npos) {
            auto end = release.find('\n', pos);
            std::string value = release.substr(pos + 12, end == std::string::npos ? std::string::npos : end - pos - 12);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            version.name = Utf8ToCp1252(value);
        }
    }
    if (version.name.empty())
        version.name = version.kernel;
    return version;
}

ScreenSize GetScreenSize()
{
    ScreenSize size;
    if (!qGuiApp)
        return size;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        size.width = screen->geometry().width();
        size.height = screen->geometry().height();
        size.bitsPerPixel = screen->depth();
    }
    return size;
}
