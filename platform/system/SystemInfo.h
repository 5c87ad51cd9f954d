#pragma once
// What the system report tells about the machine.

#include <cstdint>
#include <string>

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
