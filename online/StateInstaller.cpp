#include "online/StateInstaller.h"

#include "core/ModuleManager.h"
#include "online/ProgramManifest.h"
#include "online/UpdateCheck.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Process.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// File systems of local disks; everything else (network shares, optical media, memory
// file systems, the kernel's own) is not scanned.
bool IsLocalDiskType(const std::string& type)
{
    for (const char* local : {"ext2", "ext3", "ext4", "xfs", "btrfs", "f2fs", "jfs", "reiserfs", "zfs", "vfat", "exfat",
                              "ntfs", "ntfs3", "fuseblk"})
        if (type == local)
            return true;
    return false;
}

bool IsRemovable(const std::string& device)
{
    // /dev/sdb1 -> /sys/class/block/sdb1/../removable (a partition's disk) or its own.
    const std::string name = PathFileName(device);
    for (const std::string& file :
         {"/sys/class/block/" + name + "/removable", "/sys/class/block/" + name + "/../removable"}) {
        std::ifstream in(file);
        int removable = 0;
        if (in >> removable)
            return removable != 0;
    }
    return false;
}

} // namespace

bool IsStateInstallerName(const std::string& fileName)
{
    if (fileName.size() != 14 || !StartsWithNoCase(fileName, "bx07") ||
        !EqualsNoCase(std::string_view(fileName).substr(6), "1040.exe"))
        return false;
    const std::string code = MakeUpper(fileName.substr(4, 2));
    return std::find(std::begin(kStateModuleCodes), std::end(kStateModuleCodes), code) != std::end(kStateModuleCodes);
}

void ScanForInstallers(const std::string& root, const std::function<void(const std::string&)>& found,
                       const std::function<bool(const std::string&)>& progress)
{
    std::vector<std::string> folders{root};
    while (!folders.empty()) {
        const std::string folder = std::move(folders.back());
        folders.pop_back();
        if (!progress(folder))
            return;
        std::error_code error;
        std::vector<std::string> subfolders;
        for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
             !error && it != end; it.increment(error)) {
            // symlink_status: a link is never followed, to a folder or to a file.
            std::error_code statusError;
            const fs::file_status status = it->symlink_status(statusError);
            if (statusError)
                continue;
            const std::string path = it->path().string();
            if (fs::is_directory(status))
                subfolders.push_back(path);
            else if (fs::is_regular_file(status) && IsStateInstallerName(it->path().filename().string()))
                found(path);
        }
        // Depth first, in the order the folder listed them.
        folders.insert(folders.end(), subfolders.rbegin(), subfolders.rend());
    }
}

std::vector<std::string> FixedDriveRoots()
{
    std::vector<std::string> roots;
    if (const char* home = std::getenv("HOME"))
        roots.emplace_back(home);
    std::ifstream mounts("/proc/self/mounts");
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        fields >> device >> mountPoint >> type;
        if (!IsLocalDiskType(type) || IsRemovable(device))
            continue;
        // A home folder inside a mount is scanned with it; the mount point is kept once.
        bool seen = false;
        for (const auto& root : roots)
            seen = seen || root == mountPoint;
        if (!seen)
            roots.push_back(mountPoint);
    }
    return roots;
}

bool StartStateDownload(const std::string& stateCode)
{
    const StartedProgram result =
        StartVerifiedProgram(kStateDownloadProgram, {"1040,CONS," + RegionCode(stateCode) + "," + stateCode});
    if (!result.started && !result.cancelled)
        AfxMessageBox(result.error, MB_OK | MB_ICONWARNING);
    return result.started;
}

bool RunStateInstaller(const std::string& chosen)
{
    // Only a file the update server's signed list names, with the content it names, is
    // taken; the bytes checked are written into the updates folder and run from there,
    // so nothing can change them between the check and the start.
    StartedProgram result;
    if (IsStateInstallerName(PathFileName(chosen)))
        result = StartVerifiedLocalProgram(chosen, {});
    else
        result.error = "Unable to install " + PathToText(chosen) +
                       ": the file is not a Brelix state install file.\r\n\r\nPlease download the state module "
                       "again.";
    if (!result.started && !result.cancelled)
        AfxMessageBox(result.error, MB_OK | MB_ICONEXCLAMATION);
    return result.started;
}
