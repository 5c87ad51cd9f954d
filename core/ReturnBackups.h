#pragma once
// The automatic backups that follow a save of a return, and the weekly reminder when
// they are off. Backups go to the "Auto-Backup" folder of the folder the system writes
// into, named after the return's whole path: "<file>_<key>.bk7" after every save,
// "<file>_<key>_Daily.bk7" once a day and "<file>_<key>_Weekly.bk7" once a week, where
// <file> is the return's file name and <key> stands for the folder it is in (see
// BackupPath), so that returns of one name in two folders never share a backup. The
// dates of the
// last daily and weekly copies belong to the taxpayer (the per-taxpayer settings
// section), so two files of one taxpayer share them. A "<file>.da7" beside the return
// is copied along with each backup.

#include <ctime>
#include <optional>
#include <string>
#include <vector>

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
    // After a restore put a backup into the file at returnPath: its every-save backup is
    // made again from that file, so that a damaged file is never offered the return the
    // restore replaced. The daily and weekly copies and their dates stay. Why the copy
    // could not be made, empty when it was.
    std::string MakeRestoredBackup(const std::string& returnPath);
    // With automatic backups off and the reminder not turned off: once a week, offer
    // the Backup command (ssn: the taxpayer's; no reminder without one).
    void WeeklyReminder(const std::string& ssn);

    static std::string BackupFolder();
    // The backup of the return at returnPath with the suffix ".bk7", "_Daily.bk7" or
    // "_Weekly.bk7": "<file>_<key><suffix>" in BackupFolder(), the key being the first
    // 16 hexadecimal digits of the SHA-256 of the return's whole path (symbolic links
    // resolved), so that only that return's own backups are ever found under it.
    static std::string BackupPath(const std::string& returnPath, const char* suffix);
    // The backups of the return at returnPath that exist, newest kind first (every
    // save's, the daily, the weekly).
    static std::vector<std::string> FindBackups(const std::string& returnPath);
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
