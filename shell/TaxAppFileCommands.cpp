// The File menu's commands on return files as files: the user's backup, restoring a
// backup, deleting another return, and the return's password.

#include "shell/TaxApp.h"

#include "core/Helpers.h"
#include "core/LogFile.h"
#include "core/ModuleManager.h"
#include "core/ReturnBackups.h"
#include "core/ReturnDataFile.h"
#include "core/ReturnPassword.h"
#include "core/SettingsStore.h"
#include "core/TaxDoc.h"
#include "core/TaxFileDialog.h"
#include "platform/framework/Resources.h"
#include "platform/system/Clock.h"
#include "platform/system/File.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Text.h"
#include "shell/MainFrame.h"
#include "ui/PasswordDlg.h"

#include <filesystem>
#include <fmt/format.h>

namespace {

constexpr char kPasswordEntry[] = "AppPassword";
constexpr char kDefaultPasswordPrompt[] =
    "This return is password protected. Enter the correct password below and click the OK button.";

// Two paths name the same file (the same device and inode), whatever their spelling.
bool IsSameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec) && !ec;
}

std::string CompanionOf(const std::string& path)
{
    return path + ".da7";
}

// Asks for the password of an entry until it is given or the user cancels.
PasswordMatch AskForPassword(const std::string& entry, const std::string& prompt, CWnd* parent, std::string& given);

// Who a return file is for, as the client line of its header names the taxpayer (last
// name, first name, middle name, SSN, e-mail); unknown when the file does not read as a
// return.
struct Taxpayer
{
    bool known = false;
    std::string first, last, ssn;

    bool IsSamePerson(const Taxpayer& other) const
    {
        return known && other.known && EqualsNoCase(first, other.first) && EqualsNoCase(last, other.last) &&
               DigitsOnly(ssn) == DigitsOnly(other.ssn);
    }
    // "Alice Smith (SSN 123-45-6789)", as the user tells two returns apart.
    std::string Describe() const
    {
        if (!known)
            return "a taxpayer this program cannot read from the file";
        std::string name = Trim(first + " " + last);
        if (name.empty() && ssn.empty())
            return "no taxpayer named yet";
        if (name.empty())
            name = "a taxpayer without a name";
        return name + (ssn.empty() ? " (no SSN)" : " (SSN " + ssn + ")");
    }
};

Taxpayer TaxpayerOfFile(const std::string& path)
{
    Taxpayer who;
    CReturnDataFile file;
    if (file.Open(path) != 1)
        return who;
    const std::string line = file.GetHeaderText();
    file.Close();
    who.known = true;
    who.last = Trim(GetToken(line, 1, ','));
    who.first = Trim(GetToken(line, 2, ','));
    who.ssn = Trim(GetToken(line, 4, ','));
    return who;
}

// The question before a restore replaces a file. It names both taxpayers when the file
// is the return open here or another taxpayer's, so that neither is replaced unawares.
std::string ReplaceQuestion(const std::string& source, const std::string& target, bool isOpenReturn)
{
    const Taxpayer backup = TaxpayerOfFile(source);
    const Taxpayer replaced = TaxpayerOfFile(target);
    const bool otherTaxpayer = !backup.IsSamePerson(replaced);
    std::string question;
    if (!isOpenReturn && !otherTaxpayer) {
        AfxFormatString1(question, AFX_IDS_FILE_EXISTS, PathToText(PathFileName(target)));
        return question;
    }
    return fmt::format("{} already exists{}.\n\nIt is the return of {}.\nThe backup {} is the return of {}{}.\n\n"
                       "Do you want to replace it with the backup?",
                       PathToText(PathFileName(target)), isOpenReturn ? " and is the return open now" : "",
                       replaced.Describe(), PathToText(PathFileName(source)), backup.Describe(),
                       otherTaxpayer ? ", another taxpayer" : "");
}

} // namespace

bool CTaxApp::HoldForChange(const std::string& path, CFileHold& hold, const std::string& unable)
{
    if (!FileExists(path) || theReturnFile.HoldsFile(path) || hold.Take(path) != CFileHold::Result::HeldElsewhere)
        return true;
    AfxMessageBox(fmt::format("{}\n\n{}", unable, fmt::format(kReturnOpenInAnotherCopy, PathToText(path))),
                  MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// ---- Backup ----

void CTaxApp::OnFileBackup()
{
    CMainFrame* frame = GetMainFrame();
    CTaxDoc* doc = GetActiveDocument();
    if (!frame || !doc)
        return;
    // The backup is the return as the user sees it: one that is untitled or changed is
    // saved first (also with the automatic backups off, so that the copy is never older
    // than the screen). A return saved as it stands is copied as it is: its file, its
    // time and its automatic backups are left alone.
    if (EqualsNoCase(doc->GetTitle(), "Untitled") || doc->IsModified()) {
        if (AfxMessageBox("Before backing up you must save your return first.\n\nWould you like to save your return "
                          "now?",
                          MB_YESNO | MB_ICONINFORMATION) != IDYES)
            return;
        if (!doc->DoFileSave())
            return;
    }

    // The name proposed is a path: the return's own file name, not its title (text).
    const std::string proposed = PathStem(doc->GetPathName()) + ".bk7";
    CTaxFileDialog dialog(false, "bk7", proposed.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                          "Backup Files (*.bk7)|*.bk7||", frame);
    dialog.m_okText = "Backup";
    dialog.m_ofn.lpstrTitle = "Backup Return File As";
    dialog.m_ofn.lpstrInitialDir = GetSettingString("DATA", "BACKUPDIR", Places::Documents().c_str());
    if (dialog.DoModal() != IDOK)
        return;
    const std::string path = dialog.GetPathName();
    if (theReturnFile.CopyTo(path) != 1) {
        WriteLog(kLogError, ("Unable to back up to " + path + ": " + theReturnFile.GetLastError()).c_str());
        AfxMessageBox(fmt::format("Unable to backup {}. \n\nPlease verify that you have sufficient disk space on your "
                                  "drive.",
                                  PathToText(path)),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const std::string companion = CompanionOf(doc->GetPathName());
    if (m_bAutoBackup && FileExists(companion))
        CopyFile(companion, CompanionOf(path), true);
    WriteSettingString("DATA", "BACKUPDIR", PathFolder(path).c_str());

    // The taxpayer's backup dates; a return without a taxpayer number keeps none.
    CTaxModule* federal = theModuleManager.GetFederal();
    const std::string ssn = federal ? federal->GetFieldText("TPSSN") : std::string();
    const std::string section = ssn.empty() ? std::string() : TaxpayerSection(ssn);
    if (!section.empty()) {
        const std::string today = FormatLocalTime("%m/%d/%Y", CurrentTime());
        WriteSettingString(section.c_str(), "BACKUPDATEWEEKLY", today.c_str());
        WriteSettingString(section.c_str(), "BACKUPDATEDAILY", today.c_str());
    }
    AfxMessageBox("Backup Successful", MB_OK | MB_ICONINFORMATION);
}

// ---- Restore ----

bool CTaxApp::CopyReturnFile(const std::string& source, const std::string& target, std::string* error, CFileHold* held)
{
    // Read only: a backup on a read-only disc restores too. The copy replaces the
    // target only once it is whole, so a failure keeps the target as it was.
    CFile in;
    if (!in.Open(source, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        *error = in.GetErrorText();
        return false;
    }
    CAtomicFile out;
    if (!out.Open(target)) {
        *error = out.GetErrorText();
        return false;
    }
    char block[4096];
    for (;;) {
        const int64_t got = in.Read(block, sizeof block);
        if (got < 0) {
            *error = in.GetErrorText();
            return false;
        }
        if (got == 0)
            break;
        if (!out.Write(block, static_cast<size_t>(got))) {
            *error = out.File().GetErrorText();
            return false;
        }
    }
    if (!out.Commit()) {
        *error = out.GetErrorText();
        return false;
    }
    if (held)
        *held = out.TakeHold();
    return true;
}

void CTaxApp::OnRestoreBackup()
{
    CMainFrame* frame = GetMainFrame();
    CTaxDoc* doc = GetActiveDocument();
    if (!frame || !doc)
        return;
    // Only a return that is untitled or changed is saved first.
    if (EqualsNoCase(doc->GetTitle(), "Untitled") || doc->IsModified()) {
        if (AfxMessageBox("Before restoring any returns you must save your currently opened return first.\n\nWould "
                          "you like to save your return now?",
                          MB_YESNO | MB_ICONINFORMATION) != IDYES)
            return;
        if (!doc->DoFileSave())
            return;
    }

    const std::string backupFolder = GetSettingString("DATA", "BACKUPDIR", Places::Documents().c_str());
    const std::string proposed = PathStem(doc->GetPathName()) + ".bk7";
    CFileDialog from(true, "bk7", proposed.c_str(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "Restore Data File (*.bk7)|*.bk7||", frame);
    from.m_ofn.lpstrTitle = "Restore Data File From:";
    from.m_ofn.lpstrInitialDir = backupFolder;
    if (from.DoModal() != IDOK)
        return;
    const std::string source = from.GetPathName();
    // The messages name the files as text; the paths themselves open them.
    const std::string shownSource = PathToText(source);
    // A backup that does not read as a return replaces nothing.
    CReturnDataFile backup;
    if (backup.Open(source) != 1) {
        WriteLog(kLogError, ("Unable to restore " + source + ": " + backup.GetLastError()).c_str());
        AfxMessageBox(fmt::format("{} was NOT successfully restored.\n\nThe backup is damaged or is not a return of "
                                  "Brelix 2007.",
                                  shownSource),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }

    // A file another copy has open is refused; the question before a file is replaced
    // is the program's own (ReplaceQuestion), and No asks for another file, as the
    // dialog's own question does.
    const std::string openPath = doc->GetPathName();
    std::string target;
    CFileHold targetHold;
    for (;;) {
        CFileDialog to(false, "bx7", PathStem(source).c_str(), OFN_HIDEREADONLY,
                       "2007 Tax Return Files (*.bx7)|*.bx7||", frame);
        to.m_ofn.lpstrTitle = "Restore Data File To:";
        to.m_ofn.lpstrInitialDir = ReturnsFolder();
        if (to.DoModal() != IDOK)
            return;
        target = to.GetPathName();
        if (!HoldForChange(target, targetHold, fmt::format("{} was NOT successfully restored.", shownSource)))
            return;
        if (!FileExists(target) || AfxMessageBox(ReplaceQuestion(source, target, IsSameFile(target, openPath)),
                                                 MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
            break;
        targetHold.Release();
    }

    std::string report;
    std::string error;
    bool copied = false;
    // The return, then its companion file when the backup has one (that copy's result
    // does not count).
    const auto copyWithCompanion = [&](CFileHold* held) {
        if (!CopyReturnFile(source, target, &error, held))
            return false;
        if (FileExists(CompanionOf(source))) {
            std::string ignored;
            CopyReturnFile(CompanionOf(source), CompanionOf(target), &ignored);
        }
        return true;
    };
    if (IsSameFile(target, openPath)) {
        // The open return itself is replaced and read again. The backup's password is
        // asked first, so that a backup the user cannot open replaces nothing; the
        // reopening takes the password given.
        std::optional<std::string> password;
        if (backup.HasEntry(kPasswordEntry)) {
            // An entry that cannot be read opens with no password, as at any open.
            std::string entry;
            std::string given;
            const std::string prompt = fmt::format("The backup {} is password protected. Enter its password below "
                                                   "and click the OK button.",
                                                   PathToText(PathFileName(source)));
            if (!backup.ReadEntry(kPasswordEntry, entry) || entry.empty() ||
                AskForPassword(entry, prompt, frame, given) == PasswordMatch::No) {
                AfxMessageBox(fmt::format("{} was NOT restored: its password was not given.\n\nYour return and its "
                                          "file are as they were.",
                                          shownSource),
                              MB_OK | MB_ICONINFORMATION);
                return;
            }
            password = given;
        }
        backup.Close();
        // The file put in place comes held and the return takes that hold at once (the
        // old file's goes): no other copy can take the return between the copy and the
        // reopening, which reads the file through the hold.
        theReturnFile.Close(0);
        CFileHold restored;
        copied = copyWithCompanion(&restored);
        if (copied) {
            theReturnFile.KeepHold(std::move(restored));
            m_bRestoringBackup = TRUE;
            m_restoredPassword = password;
            doc->ForgetPathName();
            if (OpenDocumentFile(target.c_str())) {
                doc->SetPathName(target, true);
                report = fmt::format("{} was successfully restored.", shownSource);
            } else {
                if (doc->GetPathName().empty())
                    doc->SetPathName(openPath, false);
                report = fmt::format("{} was restored into {}, but could not be opened here.", shownSource,
                                     PathToText(target));
            }
            m_restoredPassword.reset();
        } else {
            report = fmt::format("{} was NOT successfully restored. {}", shownSource, error);
        }
    } else {
        backup.Close();
        copied = copyWithCompanion(nullptr);
        if (copied)
            m_bRestoringBackup = TRUE;
        report = copied ? fmt::format("{} was successfully restored.", shownSource)
                        : fmt::format("{} was NOT successfully restored.", shownSource);
    }
    // The automatic backup follows the file it backs up, as after a save: it holds the
    // restored return now (read through this program's hold of the file, if any).
    if (copied && m_bAutoBackup) {
        CReturnDataFile restored;
        restored.SetPath(target);
        const std::string why = CReturnBackups(restored, {}).MakeRestoredBackup(target);
        if (!why.empty()) {
            WriteLog(kLogError, ("The automatic backup of " + target + " was not made: " + why).c_str());
            report += fmt::format("\n\nIts automatic backup could not be made: {}", why);
        }
    }
    if (!error.empty())
        WriteLog(kLogError, ("Unable to restore " + source + " to " + target + ": " + error).c_str());
    if (!report.empty())
        AfxMessageBox(report, MB_OK | MB_ICONINFORMATION);
    m_bRestoringBackup = FALSE;
}

// ---- Delete ----

void CTaxApp::OnDeleteReturn()
{
    CMainFrame* frame = GetMainFrame();
    CTaxDoc* doc = GetActiveDocument();
    if (!frame || !doc)
        return;
    CFileDialog dialog(true, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       "2007 Tax Return Files (*.bx7)|*.bx7||", frame);
    dialog.m_ofn.lpstrTitle = "Delete";
    dialog.m_ofn.lpstrInitialDir = PathFolder(doc->GetPathName());
    if (dialog.DoModal() != IDOK)
        return;
    const std::string path = dialog.GetPathName();
    const std::string shown = PathToText(path);
    // The open return is refused by what the file is, not by how its path is spelled.
    if (IsSameFile(path, doc->GetPathName())) {
        AfxMessageBox("The selected return file is currently open and cannot be deleted.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CFileHold hold;
    if (!HoldForChange(path, hold, fmt::format("Unable to delete {}.", shown)))
        return;
    if (AfxMessageBox("Do you wish to delete " + shown + "?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    std::string error;
    if (!DeleteFile(path, &error))
        AfxMessageBox(fmt::format("Unable to delete {}.\n\n{}", shown, error), MB_OK | MB_ICONEXCLAMATION);
}

// ---- Passwords ----

namespace {

PasswordMatch AskForPassword(const std::string& entry, const std::string& prompt, CWnd* parent, std::string& given)
{
    for (;;) {
        CCheckPasswordDlg dialog(parent);
        dialog.m_prompt = prompt.empty() ? kDefaultPasswordPrompt : prompt;
        if (dialog.DoModal() != IDOK)
            return PasswordMatch::No;
        const PasswordMatch match = CheckPasswordEntry(entry, dialog.m_password);
        if (match != PasswordMatch::No) {
            given = dialog.m_password;
            return match;
        }
        AfxMessageBox("Invalid password, access to this file is denied.", MB_OK | MB_ICONHAND);
    }
}

} // namespace

BOOL CTaxApp::CheckPasswordEntry(const std::string& entry, const std::string& prompt)
{
    if (entry.empty())
        return FALSE;
    std::string given;
    return AskForPassword(entry, prompt, GetMainFrame(), given) != PasswordMatch::No ? TRUE : FALSE;
}

BOOL CTaxApp::CheckReturnPassword(CReturnDataFile& file, const std::string& prompt)
{
    if (m_bImportingPriorYear)
        return TRUE;
    if (!file.HasEntry(kPasswordEntry))
        return TRUE;
    std::string entry;
    if (!file.ReadEntry(kPasswordEntry, entry) || entry.empty())
        return FALSE;
    std::string given;
    PasswordMatch match = PasswordMatch::No;
    // A backup restored over the open return: its password was asked before its file
    // replaced the return's.
    if (m_restoredPassword) {
        match = ::CheckPasswordEntry(entry, *m_restoredPassword);
        given = *m_restoredPassword;
    }
    if (match == PasswordMatch::No)
        match = AskForPassword(entry, prompt, GetMainFrame(), given);
    if (match == PasswordMatch::No)
        return FALSE;
    // The older entry held the password itself: it becomes a digest.
    if (match == PasswordMatch::YesClearEntry)
        file.AddEntry(kPasswordEntry, MakePasswordEntry(given));
    return TRUE;
}

BOOL CTaxApp::CheckReturnPassword(const std::string& prompt)
{
    std::string before;
    theReturnFile.ReadEntry(kPasswordEntry, before);
    if (!CheckReturnPassword(theReturnFile, prompt))
        return FALSE;
    // A password rewritten as a digest: the next save drops the clear text.
    std::string after;
    theReturnFile.ReadEntry(kPasswordEntry, after);
    if (after != before)
        SetReturnModified(TRUE);
    return TRUE;
}

namespace {

void SetNewPassword(CTaxApp& app, BOOL isNew)
{
    CAddPassword dialog(app.GetMainFrame());
    dialog.m_isNew = isNew;
    if (dialog.DoModal() != IDOK)
        return;
    theReturnFile.AddEntry(kPasswordEntry, MakePasswordEntry(dialog.m_newPassword));
    app.SetReturnModified(TRUE);
    if (CMainFrame* frame = app.GetMainFrame())
        frame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
}

} // namespace

void CTaxApp::OnPasswordAdd()
{
    if (CheckReturnPassword(""))
        SetNewPassword(*this, TRUE);
}

void CTaxApp::OnPasswordChange()
{
    if (CheckReturnPassword("Before assigning a new password, you must enter the old password below."))
        SetNewPassword(*this, FALSE);
}

void CTaxApp::OnPasswordDelete()
{
    if (!CheckReturnPassword("To delete the current password, enter the password below and click the OK button."))
        return;
    if (!theReturnFile.DeleteEntry(kPasswordEntry))
        return;
    SetReturnModified(TRUE);
    AfxMessageBox("Warning: This file is no longer password protected.", MB_OK | MB_ICONEXCLAMATION);
    if (CMainFrame* frame = GetMainFrame())
        frame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
}
