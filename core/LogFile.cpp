#include "core/LogFile.h"

#include "platform/system/Clock.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"

#include <filesystem>

std::string CLogFile::Folder()
{
    return PathJoin(Places::Data(), "Logs");
}

namespace {

// The logs name the returns' taxpayers, so their folder is its owner's alone, as the
// other folders of the data place are. The application's log is opened before the
// application makes those folders, so this is where "Logs" is made: owner-only from the
// start (never made open and narrowed after), and narrowed when an earlier run left it
// open to others. A link in its place is left as it is. An error (it cannot be made, or
// a file stands there) shows when the log file opens.
void MakeOwnerOnlyFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    CreateFolders(PathFolder(folder));
    CreateFolder(folder);
    std::error_code code;
    if (!fs::is_symlink(folder, code) && fs::is_directory(folder, code))
        fs::permissions(folder, fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove, code);
}

} // namespace

CLogFile::CLogFile(uint32_t mask, const char* fileName)
{
    m_fixedName = fileName && *fileName;
    m_folder = Folder();
    MakeOwnerOnlyFolder(m_folder);
    OpenFile(m_fixedName ? std::string(fileName) : FormatLocalTime("%Y-%m-%d.log", CurrentTime()));
    m_typeMask = 1 | mask;
}

CLogFile::~CLogFile()
{
    m_file.Close();
}

void CLogFile::OpenFile(const std::string& name)
{
    m_file.Close();
    m_name = name;
    m_path = PathJoin(m_folder, name);
    m_isOpen = m_file.Open(m_path, CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareDenyNone |
                                       CFile::typeBinary);
}

void CLogFile::Write(uint32_t type, const std::string& text)
{
    // A daily log whose file could not be opened tries again on a new day; a named one
    // stays silent.
    if (!m_isOpen && m_fixedName)
        return;
    if ((type & ~m_typeMask) != 0 && !(m_typeMask & kLogEFile))
        return;

    // The line is made before the lock is taken.
    const std::time_t now = CurrentTime();
    const std::string dailyName = FormatLocalTime("%Y-%m-%d.log", now);
    std::string line = (type == kLogError || type == kLogError4) ? "*** " : "";
    line += FormatLocalTime("%m/%d/%Y %A %I:%M:%S %p - ", now);
    line += text;
    line += "\r\n";

    std::lock_guard lock(m_lock);
    if (!m_fixedName && m_name != dailyName)
        OpenFile(dailyName);
    if (m_isOpen && type != 0) {
        m_file.SeekToEnd();
        m_file.Write(line.data(), line.size());
        m_file.Flush();
    }
}
