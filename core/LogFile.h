#pragma once
// CLogFile: appends time-stamped lines to a text file in the "Logs" folder of the
// folder the system writes into. The application keeps "tax.log" for the whole run;
// electronic filing writes "ef.log" a line at a time; a log without a name is a daily
// log, "%Y-%m-%d.log", that moves to a new file at midnight.
//
// A line passes when every bit of its type is in the log's mask, or when the mask holds
// 0x200 (full logging). Lines of type 2 and 4 begin "*** ". The time is local and
// written in the C locale: "06/15/2007 Friday 02:05:09 PM - text" and CR LF.

#include "platform/system/File.h"

#include <cstdint>
#include <mutex>
#include <string>

// Line types (bits of a line's type and of a log's mask).
inline constexpr uint32_t kLogError = 0x2;
inline constexpr uint32_t kLogError4 = 0x4;  // marked like an error; no line of the system uses it
inline constexpr uint32_t kLogTrace = 0x40;  // the interview's trace
inline constexpr uint32_t kLogEFile = 0x200; // electronic-filing detail; in a mask, every line passes
inline constexpr uint32_t kLogBanner = 0x400;
inline constexpr uint32_t kLogReport = 0x800; // details of the system report
// The application's masks: a normal run, and full logging (DATA/LOGGING) for one run.
inline constexpr uint32_t kLogMaskNormal = 0x407;
inline constexpr uint32_t kLogMaskFull = 0x201;

class CLogFile
{
public:
    // Creates the folder and opens (never truncates) the file; the mask is 1 | mask.
    explicit CLogFile(uint32_t mask, const char* fileName = nullptr);
    ~CLogFile();
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    // Appends one line when its type passes the mask; type 0 passes and writes nothing.
    // Failures are not reported: a log must never stop the program.
    void Write(uint32_t type, const std::string& text);

    bool IsOpen() const { return m_isOpen; }
    uint32_t GetTypeMask() const { return m_typeMask; }
    const std::string& GetFilePath() const { return m_path; }

    // The folder of the logs: "Logs" in the folder the system writes into.
    static std::string Folder();

private:
    void OpenFile(const std::string& name);

    std::mutex m_lock;
    bool m_isOpen = false;
    CFile m_file;
    uint32_t m_typeMask = 1;
    bool m_fixedName = false;
    std::string m_folder;
    std::string m_name; // the file name last opened (or tried)
    std::string m_path;
};
