#pragma once
// CTaxDoc: the program's one document. It holds no tax data itself: the modules hold
// the return's tax data and theReturnFile its container. The document ties the
// framework's New, Open, Save, Save As and close-with-changes flows to them: an
// untitled return, opening a return file (read-only check, password, module data,
// history), saving in a fixed order (history, modules, container), a file name
// proposed from the taxpayers' names, and the last file opened.
//
// An open that fails after the file was read leaves the return the program had
// before (its container, path and modules) as it was.
//
// The return's file is held while it is open (CReturnDataFile::KeepHold): a second
// running copy is told and may open it read-only. A save over the return's own file
// that another program changed since it was opened or saved here asks first.

#include "platform/framework/Document.h"

#include <memory>
#include <string>

// Said of a return file another running copy holds, wherever a command would change it.
inline constexpr char kReturnOpenInAnotherCopy[] = "The return \"{}\" is open in another copy of Brelix.";

class CTaxDoc : public CDocument
{
public:
    CTaxDoc();
    ~CTaxDoc() override;

    // Unless the path is the bare text "Untitled", records it as DATA/LAST FILE OPENED;
    // the title is the file's name without its extension.
    void SetPathName(const std::string& path, bool addToMRU = true) override;
    bool IsModified() override;
    void SetModifiedFlag(bool modified = true) override;

    bool OnNewDocument() override;
    // What opening the return asks comes before anything changes: whether to open it
    // read-only when another running copy has it, for a damaged file whether to open its
    // automatic backup instead (CDocumentHost::OfferBackupOfDamaged), and its password;
    // the file is read aside meanwhile, and said to be unreadable. False when it does
    // not open; the return the program has and every file are untouched then, and its
    // views may stay as they are.
    bool PrepareOpen(const std::string& path);
    // Makes the prepared return the open one (PrepareOpen first, unless it was just
    // prepared for this path): the modules load it, the history is read back. A return
    // read from the backup of its damaged file then takes that file's place
    // (CDocumentHost::ReplaceDamagedByBackup).
    bool OnOpenDocument(const std::string& path) override;
    bool OnSaveDocument(const std::string& path) override;
    // "The currently opened return has been modified ..." with Yes, No and Cancel;
    // false when the user cancelled or the save failed.
    bool SaveModified() override;
    // The framework's Save (path given) and Save As (path empty or untitled) entry.
    bool DoSave(const std::string& path, bool replace = true) override;
    // Save, or Save As for a return opened read-only.
    bool DoFileSave() override;
    // The return is never written through the framework's archive.
    void Serialize(CArchive&) override {}

    // The question history, then the navigation history, into the return.
    BOOL SaveHistory();
    BOOL SaveQnAHistory();
    static void RecordLastFileOpened(const std::string& path);
    // The document keeps its return but no longer names a file (a restore reads the
    // same file again).
    void ForgetPathName() { m_strPathName.clear(); }

    // The return was opened read-only (its file or disk is read-only, or another
    // running copy has it open): Save goes to Save As, and a Save As to another file
    // ends it.
    bool IsReadOnlyReturn() const { return m_readOnly; }

    // Where a new return's empty file lives: "Untitled" in the folder the program
    // writes into.
    static std::string UntitledPath();
    // The name Save As proposes for a new return, as a path (a file name): the
    // taxpayers' names (the federal "CombNames") + "'s 2007 Tax Return" + the extension,
    // or the template's document name + the extension.
    std::string ProposedFileName() const;

private:
    struct PreparedOpen;
    std::unique_ptr<PreparedOpen> m_prepared;
    // The modules and the container hold a return (a new or an opened one).
    bool m_hasReturn = false;
    bool m_readOnly = false;
    // A save of the return's own file went to another file instead (the user's answer
    // when the file had changed on disk).
    bool m_savedElsewhere = false;
};
