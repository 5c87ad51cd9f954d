#include "core/ReturnBackups.h"

#include "core/BackupPromptDlg.h"
#include "core/FileHelpers.h"
#include "core/Helpers.h"
#include "core/ReturnDataFile.h"
#include "core/ReturnFileHost.h"
#include "core/SettingsStore.h"

#include "platform/system/Clock.h"
#include "platform/system/Constants.h"
#include "platform/system/Crypto.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr const char* kEverySave = ".bk7";
constexpr const char* kDaily = "_Daily.bk7";
constexpr const char* kWeekly = "_Weekly.bk7";
constexpr const char* kDailyKey = "BACKUPDATEDAILY";
constexpr const char* kWeeklyKey = "BACKUPDATEWEEKLY";

} // namespace

CReturnBackups::CReturnBackups(CReturnDataFile& file, std::string section)
    : m_file(file), m_section(std::move(section)), m_today(FormatLocalTime("%m/%d/%Y", CurrentTime()))
{}

std::string CReturnBackups::BackupFolder()
{
    return PathJoin(Places::Data(), "Auto-Backup");
}

std::string CReturnBackups::BackupPath(const std::string& returnPath, const char* suffix)
{
    std::error_code ec;
    std::string whole = std::filesystem::weakly_canonical(AbsolutePath(returnPath), ec).string();
    if (ec || whole.empty())
        whole = AbsolutePath(returnPath);
    const Sha256Digest digest = Sha256(whole);
    char key[17];
    for (size_t k = 0; k < 8; ++k)
        std::snprintf(key + 2 * k, 3, "%02x", digest[k]);
    return PathJoin(BackupFolder(), PathFileName(whole) + "_" + key + suffix);
}

std::vector<std::string> CReturnBackups::FindBackups(const std::string& returnPath)
{
    std::vector<std::string> found;
    for (const char* suffix : {kEverySave, kDaily, kWeekly}) {
        std::string path = BackupPath(returnPath, suffix);
        if (FileExists(path))
            found.push_back(std::move(path));
    }
    return found;
}

std::optional<long> CReturnBackups::DaysSince(const std::string& date)
{
    const int month = std::atoi(GetToken(date, 1, '/').c_str());
    const int day = std::atoi(GetToken(date, 2, '/').c_str());
    const int year = std::atoi(GetToken(date, 3, '/').c_str());
    // Out-of-range parts are normalised, as the C library's local-time conversion does.
    const std::time_t then = MakeLocalTime(year, month, day);
    if (then == static_cast<std::time_t>(-1))
        return std::nullopt;
    return static_cast<long>((CurrentTime() - then) / 86400); // whole days, truncated
}

bool CReturnBackups::IsDue(const char* key, long days) const
{
    if (m_section.empty())
        return true;
    const std::string last = Settings().GetSettingString(m_section.c_str(), key, "");
    if (last.empty())
        return true;
    const std::optional<long> since = DaysSince(last);
    return !since || *since >= days;
}

void CReturnBackups::Failed(const std::string& why)
{
    if (m_failure.empty())
        m_failure = why.empty() ? "the copy could not be written" : why;
}

bool CReturnBackups::Copy(const std::string& target)
{
    if (!m_file.CopyTo(target)) {
        Failed(m_file.GetLastError());
        return false;
    }
    // The companion file goes along when there is one, replacing its backup only once
    // the copy is whole; its failure leaves the dates alone.
    std::string why;
    if (!m_companion.empty() && FileExists(m_companion) && !CopyFileAtomically(m_companion, target + ".da7", &why))
        Failed(why);
    return true;
}

std::string CReturnBackups::MakeAutomaticBackups(const std::string& newPath)
{
    // A companion file itself, and a bare name without a folder, get no backups.
    if (newPath.size() >= 3 && newPath.compare(newPath.size() - 3, 3, "da7") == 0)
        return {};
    if (newPath.find(kPathSeparator) == std::string::npos)
        return {};
    m_companion = newPath + ".da7";
    m_failure.clear();
    CreateFolders(BackupFolder());

    Copy(BackupPath(newPath, kEverySave));
    // A failed copy leaves its date alone, so the next save tries again.
    if (IsDue(kDailyKey, 1) && Copy(BackupPath(newPath, kDaily)) && !m_section.empty())
        Settings().WriteSettingString(m_section.c_str(), kDailyKey, m_today.c_str());
    if (IsDue(kWeeklyKey, 7) && Copy(BackupPath(newPath, kWeekly)) && !m_section.empty())
        Settings().WriteSettingString(m_section.c_str(), kWeeklyKey, m_today.c_str());
    return m_failure;
}

std::string CReturnBackups::MakeRestoredBackup(const std::string& returnPath)
{
    m_companion = returnPath + ".da7";
    m_failure.clear();
    CreateFolders(BackupFolder());
    Copy(BackupPath(returnPath, kEverySave));
    return m_failure;
}

void CReturnBackups::WeeklyReminder(const std::string& ssn)
{
    if (ssn.empty() || m_section.empty())
        return;
    const std::string last = Settings().GetSettingString(m_section.c_str(), kWeeklyKey, "");
    if (!last.empty()) {
        if (!IsDue(kWeeklyKey, 7))
            return;
        CBackupPromptDlg prompt;
        if (prompt.DoModal() == IDOK)
            ReturnFileHost().RunBackupCommand();
    }
    // The first save only records the date; after the reminder, either answer restarts
    // the week.
    Settings().WriteSettingString(m_section.c_str(), kWeeklyKey, m_today.c_str());
}
