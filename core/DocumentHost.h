#pragma once
// What the document (CTaxDoc) needs from the application: the password check of the
// return being opened, the return-file dialog, the navigation history that is saved
// in the return and read back from it, and the main frame's autosave question state,
// which a new return reloads. The application installs its own; the default is what
// a program without an application does: it knows no history, asks nobody and lets
// no password-protected return through.

#include "platform/system/Constants.h"

#include <string>

class CReturnDataFile;

class CDocumentHost
{
public:
    virtual ~CDocumentHost() = default;

    // TRUE when the return being opened (read into file, not yet the open return) may be
    // used: it has no password, or the user gave it; an older password kept in the clear
    // is rewritten in file as a digest. prompt is the text of the password dialog.
    virtual BOOL CheckReturnPassword(CReturnDataFile& file, const std::string& prompt);
    // The return file being opened is damaged: the user is told, and offered the
    // return's own automatic backup when it has a sound one. The backup's path when the
    // user chose to open it, else "". Nothing on disk changes here.
    virtual std::string OfferBackupOfDamaged(const std::string& /*path*/) { return {}; }
    // The return read from that backup has opened as the return at path: the damaged
    // file is kept aside and the backup put in its place (only where canReplace: not in
    // a return opened read-only), and the user told what was done.
    virtual void ReplaceDamagedByBackup(const std::string& /*path*/, const std::string& /*backup*/, bool /*canReplace*/)
    {}
    // The return-file dialog: titleId the title's string, flags extra OFN_ flags,
    // openDialog an open (else a save) dialog; name in and out. False on cancel.
    virtual bool PromptReturnFileName(std::string&, UINT /*titleId*/, DWORD /*flags*/, bool /*openDialog*/)
    {
        return false;
    }

    // The navigation history: emptied (its index 0), read from the open return, the
    // number of entries, and written into the return ("AppFinal07History" and the
    // interview's question history "AppF07PtrArray").
    virtual void FreeHistory() {}
    virtual BOOL LoadHistory() { return TRUE; }
    virtual int GetHistoryCount() { return 0; }
    virtual BOOL WriteHistory(CReturnDataFile&) { return TRUE; }
    virtual BOOL WriteQnAHistory(CReturnDataFile&) { return TRUE; }

    // A new return starts: the main frame reads again whether the autosave question
    // was answered.
    virtual void ReloadAutoSaveAsked() {}
};

CDocumentHost& DocumentHost();
// Installs the host (null: the default); returns the one it replaces.
CDocumentHost* SetDocumentHost(CDocumentHost* host);
