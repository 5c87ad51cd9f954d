#pragma once
// State modules are installed by programs outside this one: the state downloader from
// the update server, or an installer file ("bx07OH1040.exe") the user downloaded. Both
// run only when the update server's signed list of programs vouches for them
// (online/ProgramManifest.h).

#include <functional>
#include <string>
#include <vector>

inline constexpr char kStateDownloadProgram[] = "2007StDl.exe";

// True for "bx07" + one of the 44 state codes + "1040.exe", without regard to case.
bool IsStateInstallerName(const std::string& fileName);

// Looks for installer files under root, depth first, without following symbolic links
// (a link to a folder or a file is passed over). found is called with each file's
// path; progress with each folder entered, and a false answer stops the scan.
void ScanForInstallers(const std::string& root, const std::function<void(const std::string& path)>& found,
                       const std::function<bool(const std::string& folder)>& progress);

// The folders the scan covers: the local disks' mount points (not network or removable
// ones); the user's home folder first.
std::vector<std::string> FixedDriveRoots();

// Starts the state downloader for a state code ("OH"): "1040,CONS,<region>,<code>".
// False, with the message shown, when it could not be started.
bool StartStateDownload(const std::string& stateCode);

// Runs an installer file the user chose; false, with the reason shown, when it was refused.
bool RunStateInstaller(const std::string& path);
