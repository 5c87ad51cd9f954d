#include "core/SystemReport.h"

#include "core/FileHelpers.h"
#include "core/Helpers.h"
#include "core/LogFile.h"

#include "platform/system/SystemInfo.h"

#include <cstdio>

int GetWindowsVersionName(std::string& name)
{
    const OsVersion os = GetOsVersion();
    if (!os.name.empty())
        name = os.name;
    else if (!os.kernel.empty())
        name = os.kernel + " " + os.release;
    else
        return 0;
    return 1;
}

void LogSystemInfo(CLogFile& log, int fullLogging, const SystemReport& report)
{
    log.Write(kLogBanner, fullLogging ? "************************* Full Logging ON *************************"
                                      : "************************* Full Logging OFF *************************");
    char line[256];
    const MemoryStatus memory = GetMemoryStatus();
    std::snprintf(line, sizeof line, "Total Memory: %llu MB, Free Memory: %llu MB",
                  static_cast<unsigned long long>(memory.totalPhysical >> 20),
                  static_cast<unsigned long long>(memory.availablePhysical >> 20));
    log.Write(kLogReport, line);

    std::string os;
    log.Write(kLogReport,
              GetWindowsVersionName(os) ? "Operating System: " + os : "Unable to determine Operating System.");

    std::snprintf(line, sizeof line, "Current Screen Resolution: %dx%d", report.screenWidth, report.screenHeight);
    log.Write(kLogReport, line);

    std::string installed = GetProgramDir();
    ExpandLongPath(installed, installed);
    log.Write(kLogReport, "Installed: " + installed);

    std::snprintf(line, sizeof line, "Federal Version:  %hu.%hu (S); Math:  %hu.%hu; Print:  %hu.%hu",
                  report.program.major, report.program.minor, report.math.major, report.math.minor, report.print.major,
                  report.print.minor);
    log.Write(kLogBanner, line);

    for (const SystemReport::Module& module : report.modules) {
        if (module.name == "FEDERAL")
            continue;
        const std::string version = module.iniVersion.empty() ? "Unknown" : module.iniVersion;
        log.Write(kLogBanner, StateCodeToName(module.name) + " Version:  " + version +
                                  (module.attached ? " - Attached" : " - Installed"));
    }
}
