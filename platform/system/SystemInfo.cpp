/*
 * Collects facts about the machine from /proc, /etc/os-release, uname, Qt and the host name
 * lookup. The functions share no state and can be called in any order. None of them reports an
 * error: what cannot be found stays zero or empty, in places after a second source was tried.
 * Texts read from os-release and the mount table are converted from UTF-8 to Windows-1252 before
 * they are returned.
 */
#include "platform/system/SystemInfo.h"

#include "platform/system/File.h"
#include "platform/system/Text.h"

#include <QGuiApplication>
#include <QScreen>
#include <arpa/inet.h>
#include <netdb.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

MemoryStatus GetMemoryStatus()
{
    MemoryStatus status;
    std::string meminfo;
    if (ReadWholeFile("/proc/meminfo", meminfo, nullptr, 1 << 20)) {
        // The number after a label, in bytes. strtoull skips the blanks and stops at the unit, so
        // "MemTotal:  2048 kB" gives 2048 * 1024 = 2097152; an absent label gives 0.
        auto field = [&](const char* name) -> uint64_t {
            const auto pos = meminfo.find(name);
            if (pos == std::string::npos)
                return 0;
            return std::strtoull(meminfo.c_str() + pos + std::char_traits<char>::length(name), nullptr, 10) * 1024;
        };
        status.totalPhysical = field("MemTotal:");
        status.availablePhysical = field("MemAvailable:");
    }
    // Reached when the file could not be read and also when it held no total. freeram leaves out
    // reclaimable caches, so the available figure is usually lower here than MemAvailable.
    if (status.totalPhysical == 0) {
        struct sysinfo info
        {};
        if (::sysinfo(&info) == 0) {
            // sysinfo counts in units of mem_unit bytes; widening before the multiplication keeps
            // the product from overflowing where unsigned long has 32 bits.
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
            // 12 is the length of "PRETTY_NAME="; a last line without a newline runs to the end of
            // the text.
            std::string value = release.substr(pos + 12, end == std::string::npos ? std::string::npos : end - pos - 12);
            // The size test keeps a lone quote from counting as both the opening and the closing
            // one.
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
    // Without a QGuiApplication object there is no screen to ask for, so the zero defaults are
    // returned.
    if (!qGuiApp)
        return size;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        size.width = screen->geometry().width();
        size.height = screen->geometry().height();
        size.bitsPerPixel = screen->depth();
    }
    return size;
}

std::vector<std::string> ParseOpticalMediaFolders(std::string_view mounts)
{
    std::vector<std::string> folders;
    size_t start = 0;
    while (start < mounts.size()) {
        size_t end = mounts.find('\n', start);
        if (end == std::string_view::npos)
            end = mounts.size();
        const std::string_view line = mounts.substr(start, end - start);
        start = end + 1;
        std::vector<std::string_view> fields;
        size_t pos = 0;
        while (pos < line.size() && fields.size() < 3) {
            // find gives npos for the last field of a line; clamping it to the line's size makes
            // that field end there. Runs of blanks produce no empty fields.
            const size_t blank = std::min(line.find(' ', pos), line.size());
            if (blank > pos)
                fields.push_back(line.substr(pos, blank - pos));
            pos = blank + 1;
        }
        if (fields.size() < 3 || (fields[2] != "iso9660" && fields[2] != "udf"))
            continue;
        // The table writes blanks, tabs, newlines and backslashes in folders as octal.
        std::string folder;
        const std::string_view raw = fields[1];
        for (size_t i = 0; i < raw.size(); ++i) {
            const auto octal = [&](size_t at, char top) { return raw[at] >= '0' && raw[at] <= top; };
            // A first digit of at most 3 keeps the value within a byte (\377 is 255). "\040" gives
            // 0 * 64 + 4 * 8 + 0 = 32, a blank. A backslash without three such digits after it is
            // kept as it is.
            if (raw[i] == '\\' && raw.size() - i > 3 && octal(i + 1, '3') && octal(i + 2, '7') && octal(i + 3, '7')) {
                folder += static_cast<char>((raw[i + 1] - '0') * 64 + (raw[i + 2] - '0') * 8 + (raw[i + 3] - '0'));
                // The loop's own ++i passes the fourth character of the sequence.
                i += 3;
            } else {
                folder += raw[i];
            }
        }
        // Folder names on disk are UTF-8; the system's texts are Windows-1252.
        folders.push_back(Utf8ToCp1252(folder));
    }
    return folders;
}

std::vector<std::string> GetOpticalMediaFolders()
{
    std::string mounts;
    if (!ReadWholeFile("/proc/self/mounts", mounts, nullptr, 1 << 20))
        return {};
    return ParseOpticalMediaFolders(mounts);
}

std::string GetLocalIPv4Address()
{
    char name[256] = {};
    // The last byte is held back and stays zero, because gethostname need not terminate a name it
    // cuts short.
    if (::gethostname(name, sizeof name - 1) != 0 || !name[0])
        return {};
    addrinfo hints{};
    // Asking for IPv4 only is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const bool ok = ::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr;
    ::freeaddrinfo(found);
    return ok ? text : std::string();
}
