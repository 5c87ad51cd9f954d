#include "online/EFileServers.h"

#include "core/Helpers.h"
#include "online/OnlineConfig.h"

#include <cstdio>

namespace {

// The first SSN of ranges 2 to 12.
constexpr std::string_view kBoundaries[] = {"092500000", "187000000", "238300000", "277000000",
                                            "337300000", "397500000", "437600000", "464800000",
                                            "506920000", "543100000", "584000000"};

std::string Folder(int range)
{
    char name[32];
    std::snprintf(name, sizeof name, "07_SSNRANGE%02d_FNL", range);
    return name;
}

void Fill(std::string_view ssn, const char* server1, const char* server2, EFileServerSet& out)
{
    const int range = EFileSsnRange(ssn);
    // Ranges 1-6 go first to server 1, ranges 7-12 to server 2; the backup holds the
    // partner range's folder (n + 6 or n - 6).
    const bool first = EFileServer1IsPrimary(ssn);
    out.primaryServer = OnlineHost(first ? server1 : server2);
    out.backupServer = OnlineHost(first ? server2 : server1);
    out.primaryFolder = Folder(range);
    out.backupFolder = Folder(first ? range + 6 : range - 6);
    out.primaryUser = out.backupUser = OnlineSetting("EFileUser");
    out.primaryPassword = out.backupPassword = OnlineSetting("EFilePassword");
}

} // namespace

bool SsnLess(std::string_view ssn, std::string_view boundary)
{
    return DigitsOnly(ssn) < boundary;
}

bool SsnNotLess(std::string_view ssn, std::string_view boundary)
{
    return !SsnLess(ssn, boundary);
}

int EFileSsnRange(std::string_view ssn)
{
    int range = 1;
    for (const std::string_view boundary : kBoundaries)
        if (SsnNotLess(ssn, boundary))
            ++range;
    return range;
}

bool EFileServer1IsPrimary(std::string_view ssn)
{
    return EFileSsnRange(ssn) <= 6;
}

void GetEFileFtpServers(std::string_view ssn, EFileServerSet& out)
{
    Fill(ssn, "EFileFtpServer1", "EFileFtpServer2", out);
}

void GetEFileHttpServers(std::string_view ssn, EFileServerSet& out)
{
    Fill(ssn, "EFileHttpServer1", "EFileHttpServer2", out);
}
