#pragma once
// What the system report tells about the machine.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct MemoryStatus
{
    uint64_t totalPhysical = 0;     // bytes
    uint64_t availablePhysical = 0; // bytes
};
MemoryStatus GetMemoryStatus();

struct OsVersion
{
    std::string name;    // "Debian GNU/Linux 12 (bookworm)"
    std::string kernel;  // "Linux"
    std::string release; // "6.1.0-18-amd64"
    std::string machine; // "x86_64"
};
OsVersion GetOsVersion();

// The primary screen's size in pixels; 0 x 0 when there is no screen.
struct ScreenSize
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};
ScreenSize GetScreenSize();

// The folders where optical discs (CD-ROM, DVD) are mounted now, in the order the
// system lists its mounts; empty when none is.
std::vector<std::string> GetOpticalMediaFolders();
// The same from the text of a mount table ("/proc/self/mounts": device, folder, file
// system type ... per line, blanks in a folder written as "\040").
std::vector<std::string> ParseOpticalMediaFolders(std::string_view mounts);

// The first IPv4 address the machine's own host name resolves to, in dotted decimal
// ("192.168.1.20"); empty when the name or its address cannot be found.
std::string GetLocalIPv4Address();
