#include "core/LogFile.h"

#include "core/SystemReport.h"
#include "tests/support/TestEnvironment.h"

#include "platform/system/Clock.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace {

std::string ReadLog(const std::string& name)
{
    std::string bytes;
    ReadWholeFile(PathJoin(CLogFile::Folder(), name), bytes);
    return bytes;
}

} // namespace

TEST(LogFile, WritesLinesThatPassTheMask)
{
    TestClock::SetLocal(2007, 6, 15, 14, 5, 9);
    struct Case
    {
        uint32_t mask;
        uint32_t type;
        const char* line; // "" when nothing is written
    };
    const Case cases[] = {
        {kLogMaskNormal, 2, "*** 06/15/2007 Friday 02:05:09 PM - text\r\n"},
        {kLogMaskNormal, 4, "*** 06/15/2007 Friday 02:05:09 PM - text\r\n"},
        {kLogMaskNormal, 0x400, "06/15/2007 Friday 02:05:09 PM - text\r\n"},
        {kLogMaskNormal, 6, "06/15/2007 Friday 02:05:09 PM - text\r\n"}, // passes, but is not exactly 2 or 4
        {kLogMaskNormal, 1, "06/15/2007 Friday 02:05:09 PM - text\r\n"}, // every mask holds 1
        {kLogMaskNormal, 0x800, ""},
        {kLogMaskNormal, 0x40, ""},
        {kLogMaskNormal, 0x402 | 0x40, ""},                                // every bit must be in the mask
        {kLogMaskNormal, 0, ""},                                           // passes every mask, writes nothing
        {kLogMaskFull, 0x800, "06/15/2007 Friday 02:05:09 PM - text\r\n"}, // 0x200 lets every line through
        {kLogMaskFull, 0x40, "06/15/2007 Friday 02:05:09 PM - text\r\n"},
        {kLogMaskFull, 2, "*** 06/15/2007 Friday 02:05:09 PM - text\r\n"},
        {kLogMaskFull, 0, ""},
    };
    int i = 0;
    for (const Case& c : cases) {
        const std::string name = "case" + std::to_string(i++) + ".log";
        CLogFile log(c.mask, name.c_str());
        EXPECT_EQ(log.GetTypeMask(), c.mask | 1);
        log.Write(c.type, "text");
        EXPECT_EQ(ReadLog(name), c.line) << "mask " << c.mask << " type " << c.type;
    }
}

TEST(LogFile, AppendsAcrossRunsAndKeepsItsNameAcrossMidnight)
{
    TestClock::SetLocal(2007, 12, 31, 23, 59, 59);
    {
        CLogFile log(kLogMaskNormal, "tax.log");
        ASSERT_TRUE(log.IsOpen());
        log.Write(2, "before");
        TestClock::Advance(2000);
        log.Write(2, "after");
    }
    {
        CLogFile log(kLogMaskNormal, "tax.log");
        log.Write(0x400, "next run");
    }
    EXPECT_EQ(ReadLog("tax.log"), "*** 12/31/2007 Monday 11:59:59 PM - before\r\n"
                                  "*** 01/01/2008 Tuesday 12:00:01 AM - after\r\n"
                                  "01/01/2008 Tuesday 12:00:01 AM - next run\r\n");
    struct stat st
    {};
    ASSERT_EQ(::stat(PathJoin(CLogFile::Folder(), "tax.log").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u); // logs hold taxpayer data
    EXPECT_EQ(CLogFile::Folder(), PathJoin(Places::Data(), "Logs"));
}

// The logs name taxpayers: their folder is made owner-only whatever the process's mask,
// and one an earlier run left open to others is narrowed; a link in its place is left
// alone (what it points to is not the program's).
TEST(LogFile, ItsFolderIsTheOwnersAlone)
{
    namespace fs = std::filesystem;
    const mode_t previous = ::umask(022);
    const auto mode = [](const std::string& path) {
        struct stat st
        {};
        return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    const std::string logs = CLogFile::Folder();
    struct Case
    {
        const char* name;
        mode_t before; // 0: no folder
    };
    for (const Case& c : {Case{"made by the log", 0}, Case{"left open to others", 0755}, Case{"group-writable", 0770},
                          Case{"already the owner's", 0700}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(logs);
        if (c.before) {
            fs::create_directory(logs);
            ::chmod(logs.c_str(), c.before);
        }
        CLogFile log(kLogMaskNormal, "tax.log");
        EXPECT_TRUE(log.IsOpen());
        EXPECT_EQ(mode(logs), 0700u);
    }

    fs::remove_all(logs);
    const std::string elsewhere = PathJoin(Places::Temp(), "elsewhere");
    fs::create_directory(elsewhere);
    ::chmod(elsewhere.c_str(), 0755);
    fs::create_directory_symlink(elsewhere, logs);
    CLogFile log(kLogMaskNormal, "tax.log");
    EXPECT_EQ(mode(elsewhere), 0755u);
    ::umask(previous);
}

TEST(LogFile, ADailyLogMovesToANewFileAtMidnight)
{
    TestClock::SetLocal(2007, 12, 31, 23, 59, 59);
    CLogFile log(kLogMaskNormal);
    log.Write(2, "old year");
    TestClock::Advance(2000);
    log.Write(2, "new year");
    EXPECT_EQ(ReadLog("2007-12-31.log"), "*** 12/31/2007 Monday 11:59:59 PM - old year\r\n");
    EXPECT_EQ(ReadLog("2008-01-01.log"), "*** 01/01/2008 Tuesday 12:00:01 AM - new year\r\n");
}

TEST(LogFile, ALogThatCannotOpenWritesNothing)
{
    ASSERT_TRUE(WriteFileAtomically(PathJoin(Places::Data(), "Logs"), "a file where the folder should be"));
    CLogFile log(kLogMaskFull, "tax.log");
    EXPECT_FALSE(log.IsOpen());
    log.Write(2, "lost"); // no crash, no report
}

TEST(SystemReport, WritesTheReportLines)
{
    TestClock::SetLocal(2007, 6, 15, 14, 5, 9);
    CLogFile log(kLogMaskNormal, "tax.log");
    SystemReport report;
    report.program = {7, 0};
    report.math = {7, 12};
    report.print = {7, 3};
    report.modules = {{"FEDERAL", "7.12", true}, {"CA", "7.2", true}, {"NY", "", false}};
    report.screenWidth = 1280;
    report.screenHeight = 1024;
    LogSystemInfo(log, 0, report);
    const std::string stamp = "06/15/2007 Friday 02:05:09 PM - ";
    // A normal run's mask drops the details (0x800).
    EXPECT_EQ(ReadLog("tax.log"), stamp + "************************* Full Logging OFF *************************\r\n" +
                                      stamp + "Federal Version:  7.0 (S); Math:  7.12; Print:  7.3\r\n" + stamp +
                                      "California Version:  7.2 - Attached\r\n" + stamp +
                                      "New York Version:  Unknown - Installed\r\n");

    CLogFile full(kLogMaskFull, "full.log");
    LogSystemInfo(full, 1, report);
    const std::string text = ReadLog("full.log");
    EXPECT_NE(text.find("Full Logging ON"), std::string::npos);
    EXPECT_NE(text.find(" - Total Memory: "), std::string::npos);
    EXPECT_NE(text.find(" - Current Screen Resolution: 1280x1024\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" - Installed: " + Places::Program() + "/\r\n"), std::string::npos) << text;
    std::string os;
    EXPECT_EQ(GetWindowsVersionName(os), 1);
    EXPECT_NE(text.find(" - Operating System: " + os + "\r\n"), std::string::npos) << text;
}
