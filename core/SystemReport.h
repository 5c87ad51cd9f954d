#pragma once
// The system report written into the application's log at start-up: the logging
// banner, memory, operating system, screen, installation folder, and the versions of
// the program and of the loaded modules. LogSystemInfo reads nothing of the toolkit's
// and may run on any thread.

#include <cstdint>
#include <string>
#include <vector>

class CLogFile;

// What the report tells about the program; the module host fills it in.
struct SystemReport
{
    struct Version
    {
        uint16_t major = 0;
        uint16_t minor = 0;
    };
    Version program, math, print; // the program, the federal calculation and print libraries
    struct Module
    {
        std::string name;       // "FEDERAL" or a state code
        std::string iniVersion; // the module INI's version, "" when unknown
        bool attached = false;  // attached to the open return
    };
    std::vector<Module> modules; // the loaded modules, in list order
    // The screen's size, read where the toolkit lives (the report may be written on
    // another thread).
    int screenWidth = 0;
    int screenHeight = 0;
};

void LogSystemInfo(CLogFile& log, int fullLogging, const SystemReport& report);
// 1 and the name of the operating system ("Debian GNU/Linux 12 (bookworm)"), 0 when it
// cannot be found out.
int GetWindowsVersionName(std::string& name);
