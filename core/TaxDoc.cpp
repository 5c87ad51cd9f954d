#include "core/TaxDoc.h"

#include "core/DocumentHost.h"
#include "core/FileHelpers.h"
#include "core/HostShell.h"
#include "core/LogFile.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/SettingsStore.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Resources.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Text.h"
#include "platform/window/Cursor.h"

#include <fmt/format.h>
#include <memory>
#include <unistd.h>
#include <utility>

namespace {

constexpr char kUnableToOpen[] = "Unable to open {} file. Please verify the file still exists on your computer.";
constexpr char kOpenElsewhere[] = "The return \"{}\" is open in another copy of Brelix.\n\nChanges made in both "
                                  "copies would overwrite each other. Would you like to open the return read-only?";
constexpr char kOpenedReadOnly[] = "The return \"{}\" is read-only (the file, its folder or its disk cannot be "
                                   "written), so it was opened read-only.\n\nTo keep your changes, save the return "
                                   "as another file with Save As.";
constexpr char kChangedOnDisk[] =
    "The return \"{}\" was changed on disk since it was opened or last saved here, by another program or another "
    "copy of Brelix.\n\nWould you like to save your return as another file, so that both are kept?\n\nYes saves "
    "it as another file, No replaces the file on disk with your return, Cancel does not save.";

// The return's file is open for changes here but could not be locked: the user is told,
// once until a lock of it works again (the rule of platform/system/FileLock.h), in the
// message that names everything unprotected; the log keeps why.
void TellIfUnprotected(const std::string& path)
{
    if (!theReturnFile.IsUnprotected()) {
        if (theReturnFile.GetHold().IsHeld())
            LockWorked(path);
        return;
    }
    const std::string& why = theReturnFile.GetHold().GetErrorText();
    HostShell().Log(kLogError, "Unable to lock " + path + ": " + (why.empty() ? "no lock was granted" : why));
    TellUnprotected(path, fmt::format("the return \"{}\"", PathToText(path)));
}

// The return's file can be replaced where it is: the file may be written (its mode
// and its disk) and so may its folder, where the new file is made.
bool CanSaveInPlace(const std::string& path)
{
    return !IsReadOnly(path) && ::access(path.c_str(), W_OK) == 0 && IsWritableFolder(PathFolder(path));
}

// An open that did not happen leaves DATA/LAST FILE OPENED to the return the program still
// has (current; none at start-up). A return never saved is never the last file: with an
// untitled one on screen the setting keeps the saved return it named, unless that is the
// file refused, which the next start must not try again.
void KeepLastFileOpened(const std::string& current, const std::string& refused)
{
    if (!IsUntitledPath(current)) {
        CTaxDoc::RecordLastFileOpened(current);
        return;
    }
    const std::string last = Settings().GetSettingString("DATA", "LAST FILE OPENED", "");
    if (!last.empty() && AbsolutePath(NativePath(last)) == AbsolutePath(NativePath(refused)))
        CTaxDoc::RecordLastFileOpened({});
}

// The return the program held before an open, kept so that an open that fails after
// the file was read can put it back: the container with the modules' data written
// into it, its path and its client line.
class CReturnSnapshot
{
public:
    void Take()
    {
        m_path = theReturnFile.GetPath();
        m_stamp = theReturnFile.GetDiskStamp();
        m_headerText = theReturnFile.GetHeaderText();
        m_taken = theModuleManager.SaveToReturn() != FALSE;
        if (m_taken)
            m_image = theReturnFile.BuildImage();
        m_taken = m_taken && !m_image.empty();
    }
    bool IsTaken() const { return m_taken; }

    // The container as it was; with reloadModules the modules get their data back from
    // it too (they were emptied by the failed load). False when that failed.
    bool Restore(bool reloadModules)
    {
        if (!m_taken)
            return false;
        theReturnFile.Close();
        theReturnFile.ParseImage(reinterpret_cast<const uint8_t*>(m_image.data()), m_image.size());
        theReturnFile.SetHeaderText(m_headerText);
        theReturnFile.SetPath(m_path);
        theReturnFile.SetDiskStamp(m_stamp);
        if (!reloadModules)
            return true;
        if (!theModuleManager.LoadFromReturn())
            return false;
        return DocumentHost().LoadHistory() != FALSE;
    }

private:
    bool m_taken = false;
    std::string m_path;
    CReturnDataFile::DiskStamp m_stamp;
    std::string m_headerText;
    std::string m_image;
};

} // namespace

// A return file read and let through (its lock, its password), not yet the open return.
struct CTaxDoc::PreparedOpen
{
    std::string path;
    CFileHold hold;
    bool heldElsewhere = false;
    // A password kept in the clear was replaced by its digest: the return must be saved.
    bool guardRewritten = false;
    // The file is damaged and the return was read from this automatic backup of it.
    std::string backup;
    CReturnDataFile file;
};

CTaxDoc::CTaxDoc() = default;
CTaxDoc::~CTaxDoc() = default;

std::string CTaxDoc::UntitledPath()
{
    return PathJoin(Places::Data(), "Untitled");
}

void CTaxDoc::RecordLastFileOpened(const std::string& path)
{
    // A return opened only to be printed from the command line is not the user's last.
    if (CWinApp* app = AfxGetApp(); app && app->IsPrintingFromCommandLine())
        return;
    Settings().WriteSettingString("DATA", "LAST FILE OPENED", path.c_str());
}

void CTaxDoc::SetPathName(const std::string& path, bool addToMRU)
{
    // A return never saved is never the last file: the path given is the untitled
    // return's whole path, so its name is what tells.
    if (!IsUntitledPath(path))
        RecordLastFileOpened(path);
    m_strPathName = path.empty() ? path : AbsolutePath(NativePath(path));
    m_bEmbedded = false;
    // The title is text shown (the caption, the recent-file menu), as the framework's.
    SetTitle(PathToText(PathStem(m_strPathName)));
    if (addToMRU && !EqualsNoCase(GetTitle(), "Untitled")) {
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
    }
}

bool CTaxDoc::IsModified()
{
    return CDocument::IsModified();
}

void CTaxDoc::SetModifiedFlag(bool modified)
{
    CDocument::SetModifiedFlag(modified);
}

bool CTaxDoc::OnNewDocument()
{
    CDocumentHost& host = DocumentHost();
    host.ReloadAutoSaveAsked();
    Settings().WriteSettingString("DATA", "LAST VIEW OPENED", "Interview");
    Settings().WriteSettingInt("DATA", "HISTORY INDEX", 0);
    host.FreeHistory();
    theModuleManager.ClearNavigationState();
    theReturnFile.Close();
    // A new return has no file of its own to hold.
    theReturnFile.KeepHold({});
    m_readOnly = false;

    const std::string untitled = UntitledPath();
    if (theReturnFile.CreateEmpty(untitled) != 1) {
        HostShell().Log(kLogError, "Unable to create " + untitled + ": " + theReturnFile.GetLastError());
        if (!FileExists(untitled)) {
            AfxMessageBox("Unable to create an untitled return.\nPlease verify you have available space and rights to "
                          "the drive.",
                          MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        theReturnFile.SetPath(untitled);
    }
    if (!theModuleManager.NewReturn()) {
        AfxMessageBox("Unable to initialize module forms.\nPlease verify your Brelix product has been successfully "
                      "installed.",
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    theReturnFile.Close(0);
    m_hasReturn = true;
    if (!CDocument::OnNewDocument())
        return false;
    SetPathName(untitled, true);
    return true;
}

bool CTaxDoc::PrepareOpen(const std::string& path)
{
    m_prepared.reset();
    auto open = std::make_unique<PreparedOpen>();
    open->path = path;
    // Another running copy holding the file is asked about first. The file is then read
    // through the hold: the file locked is the file read.
    const std::string wholePath = AbsolutePath(path);
    if (!theReturnFile.HoldsFile(path) && open->hold.Take(wholePath) == CFileHold::Result::HeldElsewhere) {
        if (AfxMessageBox(fmt::format(kOpenElsewhere, PathToText(path)), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return false;
        open->heldElsewhere = true;
    }
    // The last file opened stays the return the program has, or the saved one it named.
    const auto refuse = [&path] {
        KeepLastFileOpened(theReturnFile.GetPath(), path);
        return false;
    };
    // The file is only read: opening never changes it, nor its mode.
    if (open->file.Open(path, open->hold) != 1) {
        HostShell().Log(kLogError, "Unable to open " + path + ": " + open->file.GetLastError());
        if (!open->file.IsDamaged()) {
            AfxMessageBox(fmt::format(kUnableToOpen, PathToText(path)), MB_OK | MB_ICONEXCLAMATION);
            return refuse();
        }
        // A damaged file: the application says so and offers the return's own automatic
        // backup, which is read in its place. Nothing on disk changes before the return
        // has opened (OnOpenDocument).
        open->backup = DocumentHost().OfferBackupOfDamaged(path);
        if (open->backup.empty())
            return refuse();
        if (open->file.Open(open->backup) != 1) {
            HostShell().Log(kLogError, "Unable to open " + open->backup + ": " + open->file.GetLastError());
            AfxMessageBox(fmt::format(kUnableToOpen, PathToText(open->backup)), MB_OK | MB_ICONEXCLAMATION);
            return refuse();
        }
        open->file.SetPath(AbsolutePath(path));
    }
    std::string guard;
    open->file.ReadEntry("AppPassword", guard);
    const std::string prompt = fmt::format("The return {} is password protected. Enter the correct password below "
                                           "and click the OK button.",
                                           PathToText(PathFileName(path)));
    if (!DocumentHost().CheckReturnPassword(open->file, prompt))
        return refuse();
    std::string checkedGuard;
    open->file.ReadEntry("AppPassword", checkedGuard);
    open->guardRewritten = checkedGuard != guard;
    m_prepared = std::move(open);
    return true;
}

bool CTaxDoc::OnOpenDocument(const std::string& path)
{
    if ((!m_prepared || m_prepared->path != path) && !PrepareOpen(path))
        return false;
    const std::unique_ptr<PreparedOpen> open = std::move(m_prepared);

    // From here on the return the program had goes: it is kept aside for an open that
    // fails while the modules load.
    CDocumentHost& host = DocumentHost();
    const std::string previous = theReturnFile.GetPath();
    // The first open of the program has no return to go back to.
    CReturnSnapshot snapshot;
    if (m_hasReturn)
        snapshot.Take();
    host.FreeHistory();
    theModuleManager.ClearNavigationState();
    theReturnFile.TakeReturn(open->file);

    if (!theModuleManager.LoadFromReturn() || !host.LoadHistory()) {
        AfxMessageBox(fmt::format(kUnableToOpen, PathToText(path)), MB_OK | MB_ICONEXCLAMATION);
        if (snapshot.Restore(true)) {
            KeepLastFileOpened(previous, path);
        } else {
            // The next start must not open it again.
            RecordLastFileOpened({});
            // The modules were emptied and the return before cannot be put back: the
            // document is marked changed, so that the program starts a new return.
            host.FreeHistory();
            theReturnFile.Close();
            m_hasReturn = false;
            SetModifiedFlag(true);
        }
        return false;
    }

    // From here on the container works from memory until the next save.
    theReturnFile.Close(0);
    m_hasReturn = true;
    HostShell().SetReturnModified(open->guardRewritten);
    RecordLastFileOpened(path);
    // The file is held from now on (the hold of the return before goes), unless
    // another copy holds it.
    if (open->heldElsewhere)
        theReturnFile.KeepHold({});
    else if (open->hold.HasFile() || !theReturnFile.HoldsFile(path))
        theReturnFile.KeepHold(std::move(open->hold));
    m_readOnly = open->heldElsewhere || !CanSaveInPlace(path);
    // A return read from the automatic backup of its damaged file takes that file's
    // place now that it has opened (not in a return opened read-only).
    if (!open->backup.empty())
        DocumentHost().ReplaceDamagedByBackup(path, open->backup, !m_readOnly);
    if (m_readOnly && !open->heldElsewhere)
        AfxMessageBox(fmt::format(kOpenedReadOnly, PathToText(path)), MB_OK | MB_ICONINFORMATION);
    if (!m_readOnly)
        TellIfUnprotected(AbsolutePath(path));
    return true;
}

BOOL CTaxDoc::SaveQnAHistory()
{
    return DocumentHost().WriteQnAHistory(theReturnFile);
}

BOOL CTaxDoc::SaveHistory()
{
    const BOOL questions = SaveQnAHistory();
    CDocumentHost& host = DocumentHost();
    if (host.GetHistoryCount() < 1)
        return questions;
    Settings().WriteSettingInt("DATA", "LOADHISTORY", 1);
    return host.WriteHistory(theReturnFile);
}

bool CTaxDoc::OnSaveDocument(const std::string& path)
{
    const std::string reserved = PathJoin(Places::Program(), "Federal.dat");
    if (EqualsNoCase(AbsolutePath(path), AbsolutePath(reserved))) {
        AfxMessageBox("Unable to Save. Invalid Filename Specified.", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const bool saveAs = AbsolutePath(NativePath(path)) != GetPathName();
    // The path as the messages below name it.
    const std::string shown = PathToText(path);
    // A file another running copy holds is that copy's to write.
    if (!theReturnFile.HoldsFile(path)) {
        CFileHold probe;
        if (probe.Take(path) == CFileHold::Result::HeldElsewhere) {
            AfxMessageBox(fmt::format("Unable to save {}\n\n{}", shown, fmt::format(kReturnOpenInAnotherCopy, shown)),
                          MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    // The return's own file changed behind the program's back: the user says whether
    // it is replaced.
    if (!saveAs && theReturnFile.ChangedOnDisk()) {
        switch (AfxMessageBox(fmt::format(kChangedOnDisk, shown), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
        case IDYES:
            m_savedElsewhere = DoSave({}, true);
            return m_savedElsewhere;
        case IDNO:
            break;
        default:
            return false;
        }
    }
    if (saveAs) {
        // The container takes its new path with the save itself: a file already there
        // stays whole until the new return is written over it.
        theReturnFile.Close(0);
    }
    const bool saved = SaveHistory() && theModuleManager.SaveToReturn() && theReturnFile.Save(&path) == 1;
    if (!saved) {
        HostShell().Log(kLogError, "Unable to save " + path + ": " + theReturnFile.GetLastError());
        // Why, in the user's words when the disk said why, else as the system said it.
        const std::string& reason = theReturnFile.GetLastErrorReason().empty() ? theReturnFile.GetLastError()
                                                                               : theReturnFile.GetLastErrorReason();
        AfxMessageBox(reason.empty() ? fmt::format("Unable to save {}", shown)
                                     : fmt::format("Unable to save {}\n\n{}", shown, reason),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    HostShell().SetReturnModified(false);
    if (saveAs)
        theReturnFile.Close(0);
    TellIfUnprotected(theReturnFile.GetPath());
    UpdateAllViews(nullptr, 8);
    return true;
}

std::string CTaxDoc::ProposedFileName() const
{
    std::string ext;
    std::string docName;
    if (CDocTemplate* docTemplate = GetDocTemplate()) {
        docTemplate->GetDocString(ext, CDocTemplate::filterExt);
        docTemplate->GetDocString(docName, CDocTemplate::docName);
    }
    std::string names;
    if (CTaxModule* federal = theModuleManager.GetFederal())
        names = Trim(federal->GetFieldText("CombNames"));
    // The names are the return's text; the name proposed is a path for the file dialog.
    return names.empty() ? docName + ext : TextToPath(names + "'s 2007 Tax Return" + ext);
}

bool CTaxDoc::DoSave(const std::string& path, bool replace)
{
    std::string name = path;
    if (name.empty() || IsUntitledPath(name)) {
        name = replace ? ProposedFileName() : std::string();
        if (!DocumentHost().PromptReturnFileName(name, replace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                                 OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, false))
            return false;
        if (IsUntitledPath(name)) {
            AfxMessageBox("Untitled is an invalid file name", MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    {
        CWaitCursor wait;
        const bool existed = PathExists(name);
        m_savedElsewhere = false;
        if (!OnSaveDocument(name)) {
            // A new file that did not save is not left behind; a file that was there
            // before is never deleted for a failed save.
            if (path.empty() && !existed)
                DeleteFile(name);
            return false;
        }
    }
    // The save went to another file, which the document names already.
    if (std::exchange(m_savedElsewhere, false))
        return true;
    if (replace) {
        SetPathName(name, true);
        m_readOnly = false;
    }
    return true;
}

bool CTaxDoc::DoFileSave()
{
    return m_readOnly ? DoSave({}) : CDocument::DoFileSave();
}

bool CTaxDoc::SaveModified()
{
    if (!IsModified())
        return true;
    switch (AfxMessageBox("The currently opened return has been modified. \n\nDo you wish to save the changes?",
                          MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
        return false;
    case IDYES:
        return DoFileSave();
    default:
        return true;
    }
}
