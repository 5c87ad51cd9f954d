// Opening returns: the check of a return file before the framework opens it (why it
// cannot be read; the offer of the automatic backup of a damaged file, also when the
// damage shows only in reading it whole), the return-file dialog, File > Open and the
// welcome screens.

#include "shell/TaxApp.h"

#include "core/Bytes.h"
#include "core/DataFile.h"
#include "core/FileHelpers.h"
#include "core/HostShell.h"
#include "core/LogFile.h"
#include "core/ReturnBackups.h"
#include "core/ReturnDataFile.h"
#include "core/TaxDoc.h"
#include "interview/TaxView.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/Resources.h"
#include "platform/system/File.h"
#include "platform/system/FileLock.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Text.h"
#include "shell/MainFrame.h"
#include "shell/TaxDocTemplate.h"

#include <cerrno>
#include <cstring>
#include <fmt/format.h>

namespace {

constexpr char kReturnFilter[] = "2007 Tax Return Files (*.bx7, *.bk7)|*.bx7;*.bk7||";

enum class FileCheck
{
    Passes,
    OtherVersion, // a plain container of a version this program does not read
    Damaged,
    Unreadable,
};

// A return file passes when it begins with the enciphered signature, or it is a
// plain container of version 10 or 20. For a file that cannot be read, why says why
// in the user's words ("" for a file that is not there).
FileCheck CheckReturnFile(const std::string& path, std::string* why = nullptr)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        if (why) {
            switch (file.GetErrorNumber()) {
            case ENOENT:
                why->clear();
                break;
            case EISDIR:
                *why = "It is a folder, not a return file.";
                break;
            case EACCES:
            case EPERM:
                *why = "You do not have permission to read it.";
                break;
            default:
                *why = file.GetErrorText() + ".";
                break;
            }
        }
        return FileCheck::Unreadable;
    }
    uint8_t header[sizeof(DataFileHeader)] = {};
    size_t got = 0;
    while (got < sizeof header) {
        const int64_t n = file.Read(header + got, sizeof header - got);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    if (got >= kEncryptedSignatureLength && std::memcmp(header, kEncryptedSignature, kEncryptedSignatureLength) == 0)
        return FileCheck::Passes;
    if (got == sizeof header && std::memcmp(header, kDataFileSignature, kDataFileSignatureLength) == 0) {
        const int32_t version = LoadLE32s(header + 100);
        return version == kDataFileVersion10 || version == kDataFileVersion20 ? FileCheck::Passes
                                                                              : FileCheck::OtherVersion;
    }
    return FileCheck::Damaged;
}

// The newest automatic backup of this return (keyed by its whole path) that opens as a
// sound return; "" when it has none.
std::string FindSoundBackup(const std::string& path)
{
    for (const std::string& backupPath : CReturnBackups::FindBackups(path)) {
        CReturnDataFile backup;
        if (backup.Open(backupPath) == 1)
            return backupPath;
        HostShell().Log(kLogError, "The automatic backup " + backupPath + " does not open: " + backup.GetLastError());
    }
    return {};
}

// A name beside the file that nothing uses yet ("Smith.bx7.damaged", then ".damaged2" ...).
std::string FreeNameBeside(const std::string& path, const std::string& suffix)
{
    std::string name = path + suffix;
    for (int n = 2; PathExists(name); ++n)
        name = path + suffix + std::to_string(n);
    return name;
}

void TellDamagedWithoutBackup(const std::string& path)
{
    AfxMessageBox(fmt::format("Unable to open \"{}\".\n\nThe file is damaged, and there is no auto-backup file of "
                              "this return.",
                              PathToText(path)),
                  MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

CDocument* CTaxApp::OpenDocumentFile(const char* path)
{
    if (!path || !*path)
        return nullptr;
    // What the file system refuses to lock on the way (the return, the settings) is told
    // in one message once the open is done.
    CLockNoticeHold lockNotices;
    const std::string file = NativePath(path);
    std::string why;
    switch (CheckReturnFile(file, &why)) {
    case FileCheck::Passes:
        break;
    case FileCheck::Unreadable:
        // A file that is gone (a remembered return deleted since) gives a new return
        // without a word; anything else says why.
        if (!why.empty())
            AfxMessageBox(fmt::format("Unable to open \"{}\".\n\n{}", PathToText(file), why),
                          MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    case FileCheck::OtherVersion:
        AfxMessageBox(
            fmt::format("Unable to open \"{}\".\n\nThe file was made by another version of Brelix.", PathToText(file)),
            MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    case FileCheck::Damaged:
        // With nothing to offer, the file is refused before the return on screen is
        // offered for saving; a backup is offered in the open (OfferBackupOfDamaged), as
        // for damage that shows only in reading the whole file.
        if (FindSoundBackup(file).empty()) {
            TellDamagedWithoutBackup(file);
            return nullptr;
        }
        break;
    }
    return CWinApp::OpenDocumentFile(file.c_str());
}

std::string CTaxApp::OfferBackupOfDamaged(const std::string& path)
{
    const std::string backup = FindSoundBackup(path);
    if (backup.empty()) {
        TellDamagedWithoutBackup(path);
        return {};
    }
    if (AfxMessageBox(fmt::format("Unable to open \"{}\".\n\nThe file is damaged. Would you like to attempt to open "
                                  "its auto-backup file?",
                                  PathToText(path)),
                      MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return {};
    return backup;
}

void CTaxApp::ReplaceDamagedByBackup(const std::string& path, const std::string& backup, bool canReplace)
{
    if (!canReplace) {
        AfxMessageBox(fmt::format("Brelix opened the auto-backup file \"{}\" read-only.\n\nTake a moment to review "
                                  "your most recent changes.\n\nThe damaged file \"{}\" was left as it is; to keep "
                                  "the return, save it as another file with Save As.",
                                  PathToText(backup), PathToText(path)),
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The damaged file may still hold something; it is kept under a new name. The copy
    // comes held, so no other copy takes the return between the copy and now.
    const std::string aside = FreeNameBeside(path, ".damaged");
    std::string error;
    if (CFile::Rename(path, aside, &error)) {
        CFileHold held;
        if (CopyReturnFile(backup, path, &error, &held)) {
            theReturnFile.KeepHold(std::move(held));
            theReturnFile.SetDiskStamp(theReturnFile.GetHold().HasFile() ? theReturnFile.GetHold().GetStatus()
                                                                         : StatusOfPath(path));
            // The message names the backup that was opened (in Auto-Backup), which now
            // stands in the return's place.
            AfxMessageBox(fmt::format("Brelix successfully opened the auto-backup file \"{}\".\n\nTake a moment to "
                                      "review your most recent changes.\n\nThe damaged file was kept as \"{}\".",
                                      PathToText(backup), PathToText(aside)),
                          MB_OK | MB_ICONINFORMATION);
            return;
        }
        // The damaged file goes back to its name, still held from the open.
        std::string ignored;
        CFile::Rename(aside, path, &ignored);
    }
    HostShell().Log(kLogError, "Unable to replace " + path + " by " + backup + ": " + error);
    // The return on screen is the backup's: a save writes it over the damaged file, which
    // is the file as it stands now.
    theReturnFile.SetDiskStamp(StatusOfPath(path));
    SetReturnModified(TRUE);
    AfxMessageBox(fmt::format("Brelix opened the auto-backup file \"{}\", but was unable to replace \"{}\" by "
                              "it.\n\nTake a moment to review your most recent changes, then save the return.",
                              PathToText(backup), PathToText(path)),
                  MB_OK | MB_ICONEXCLAMATION);
}

bool CTaxApp::DoPromptReturnFileName(std::string& name, UINT titleId, DWORD flags, bool openDialog)
{
    // The question before a file is replaced is the program's own: a file another running
    // copy has open is refused first (it would not be saved over after a Yes), and both a
    // refusal and a No ask for another file, as the dialog's own question does.
    for (std::string proposed = name;;) {
        CFileDialog dialog(openDialog, "bx7", proposed.c_str(),
                           OFN_HIDEREADONLY | (openDialog ? OFN_OVERWRITEPROMPT : 0) | flags, kReturnFilter,
                           GetMainFrame());
        dialog.m_ofn.lpstrTitle = LoadString(titleId);
        dialog.m_ofn.lpstrInitialDir = ReturnsFolder();
        if (dialog.DoModal() != IDOK)
            return false;
        const std::string chosen = dialog.GetPathName();
        if (openDialog || !FileExists(chosen)) {
            name = chosen;
            return true;
        }
        proposed = chosen;
        CFileHold probe;
        if (!HoldForChange(chosen, probe, fmt::format("Unable to save {}", PathToText(chosen))))
            continue;
        probe.Release();
        std::string question;
        AfxFormatString1(question, AFX_IDS_FILE_EXISTS, PathToText(PathFileName(chosen)));
        if (AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION) == IDYES) {
            name = chosen;
            return true;
        }
    }
}

std::string CTaxApp::ReturnsFolder()
{
    const std::string last = GetSettingString("DATA", "LAST FILE OPENED", "");
    const std::string folder = last.empty() || IsUntitledPath(last) ? std::string() : PathFolder(NativePath(last));
    return !folder.empty() && FolderExists(folder) ? folder : Places::Documents();
}

void CTaxApp::OnFileOpen()
{
    std::string name;
    if (!DoPromptReturnFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, true))
        return;
    // An open declined before anything changed leaves the user where they were.
    const unsigned replaced = m_pDocTemplate->ViewsReplaced();
    if (OpenDocumentFile(name.c_str()) || m_pDocTemplate->ViewsReplaced() != replaced)
        ShowWelcomeScreens();
}

bool CTaxApp::OnOpenRecentFile(UINT id)
{
    // The welcome screens follow as after File > Open, when the return on screen changed.
    const unsigned replaced = m_pDocTemplate->ViewsReplaced();
    const bool handled = CWinApp::OnOpenRecentFile(id);
    if (m_pDocTemplate->ViewsReplaced() != replaced)
        ShowWelcomeScreens();
    return handled;
}

void CTaxApp::ReportRecentFileGone(const std::string& path)
{
    const std::string folder = PathFolder(path);
    AfxMessageBox(
        fmt::format("Unable to open \"{}\".\n\nThe return is no longer in the folder \"{}\": it may have been "
                    "moved, renamed or deleted. It has been taken off the File menu's list of recent "
                    "returns.\n\nTo open it from where it is now, use File > Open.",
                    PathToText(PathFileName(path)), PathToText(folder.empty() ? "/" : folder)),
        MB_OK | MB_ICONEXCLAMATION);
}

void CTaxApp::ShowWelcomeScreens()
{
    if (GetSettingInt("DATA", "NOWELCOMEBACK", 0) == 1) {
        ReturnToLastPosition();
        WriteSettingInt("DATA", "NOWELCOMEBACK", 0);
        return;
    }
    if (GetHistoryCount() <= 2) {
        WriteSettingInt("DATA", "NOWELCOMEBACK", 0);
        return;
    }
    // Without a welcome-back page in the modules the return resumes as if it were
    // switched off (the user would otherwise be left on the first page).
    if (GetSettingInt("DATA", "SHOWWELCOMEBACK", 1) == 1 && ShowWelcomeBack())
        return;
    // The newest entry is the first page of this opening.
    ResumeHistoryEntry(GetHistoryCount() - 2);
    WriteSettingInt("DATA", "NOWELCOMEBACK", 0);
}

bool CTaxApp::ShowWelcomeBack()
{
    constexpr char kWelcomeBack[] = "WelcomeBackDesktop";
    CMainFrame* frame = GetMainFrame();
    auto* view = frame ? dynamic_cast<CTaxView*>(frame->GetUpperPane()) : nullptr;
    if (view && EqualsNoCase(view->GetQuestionName(), kWelcomeBack))
        return true;
    GoToQuestion("IV_USInterview", kWelcomeBack);
    view = frame ? dynamic_cast<CTaxView*>(frame->GetUpperPane()) : nullptr;
    return view && EqualsNoCase(view->GetQuestionName(), kWelcomeBack);
}
