#pragma once
// The upload servers and folders of a taxpayer. The SSN's digits choose one of twelve
// ranges; each range has its folder on a primary server and the folder of its partner
// range on the other (the backup), so both servers hold all twelve folders. The hosts
// and the account are configuration of the installation (OnlineConfig.h), never part
// of the program.

#include <string>
#include <string_view>

struct EFileServerSet
{
    std::string primaryServer; // host:port
    std::string primaryFolder;
    std::string primaryUser;
    std::string primaryPassword;
    std::string backupServer;
    std::string backupFolder;
    std::string backupUser;
    std::string backupPassword;
};

// The range (1 to 12) of an SSN: its digits compared as text with the nine-digit
// boundaries; an SSN without digits sorts below every boundary (range 1).
int EFileSsnRange(std::string_view ssn);
// The SSN's digits sort before the boundary (SsnLess) or not (SsnNotLess).
bool SsnLess(std::string_view ssn, std::string_view boundary);
bool SsnNotLess(std::string_view ssn, std::string_view boundary);

// The FTPS servers (EFileFtpServer1, EFileFtpServer2) and the HTTPS servers
// (EFileHttpServer1, EFileHttpServer2) for the SSN, with the account.
void GetEFileFtpServers(std::string_view ssn, EFileServerSet& out);
void GetEFileHttpServers(std::string_view ssn, EFileServerSet& out);
// Whether server 1 (EFileHttpServer1, EFileFtpServer1) is the SSN's primary (ranges 1-6)
// rather than its backup.
bool EFileServer1IsPrimary(std::string_view ssn);
