#pragma once
// The automatic backups that follow a save of a return, and the weekly reminder when
// they are off. Backups go to the "Auto-Backup" folder of the folder the system writes
// into, named after the return's whole file name: "<file>.bk7" after every save,
// "<file>_Daily.bk7" once a day and "<file>_Weekly.bk7" once a week. The dates of the
// last daily and weekly copies belong to the taxpayer (the per-taxpayer settings
// section), so two files of one taxpayer share them. A "<file>.da7" beside the return
// is copied along with each backup.

#include <ctime>
#include <optional>
#include <string>

class CReturnDataFile;

class CReturnBackups
{
public:
    // section: the taxpayer's settings section ("" keeps no dates).
    CReturnBackups(CReturnDataFile& file, std::string section);

    // After a good save to newPath with automatic backups on. Every copy replaces its
    // previous one only once it is whole. Returns why a copy could not be made (the
    // first reason), empty when every copy due was made.
    std::string MakeAutomaticBackups(const std::string& newPath);
    // With automatic backups off and the reminder not turned off: once a week, offer
    // the Backup command (ssn: the taxpayer's; no reminder without one).
    void WeeklyReminder(const std::string& ssn);

    static std::string BackupFolder();
    // Whole days from local midnight of a "mm/dd/yyyy" date to now; none for a text
    // that gives no date.
    static std::optional<long> DaysSince(const std::string& date);

private:
    bool IsDue(const char* key, long days) const;
    // Copies the saved return to target, then the companion; false when the return's
    // copy failed. Either failure is recorded.
    bool Copy(const std::string& target);
    void Failed(const std::string& why);

    CReturnDataFile& m_file;
    std::string m_section;
    std::string m_companion; // "<return>.da7"
    std::string m_today;
    std::string m_failure;
};
