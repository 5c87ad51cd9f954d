#pragma once
// What saving a return needs from the rest of the application: the autosave switch
// (off for the whole of a save), the automatic-backup switch, the taxpayer's SSN (the
// federal module's "TaxpayerSSN", which names the per-taxpayer settings section) and
// the File > Backup command offered by the weekly reminder. The application installs
// its own; the default keeps its own autosave switch, reads DATA/AUTOBACKUP, knows no
// taxpayer and has no Backup command.

#include <string>

class CReturnFileHost
{
public:
    virtual ~CReturnFileHost() = default;

    virtual bool GetAutoSave() { return m_autoSave; }
    // Returns the value it replaces, so that whoever turns autosave off puts it back.
    virtual bool SetAutoSave(bool on)
    {
        const bool previous = m_autoSave;
        m_autoSave = on;
        return previous;
    }
    virtual bool GetAutoBackup();
    virtual std::string GetTaxpayerSSN() { return ""; }
    virtual void RunBackupCommand() {}

private:
    bool m_autoSave = true;
};

CReturnFileHost& ReturnFileHost();
// Installs the host (null: the default); returns the one it replaces.
CReturnFileHost* SetReturnFileHost(CReturnFileHost* host);
