#pragma once
// What the tax-module host needs from the application shell: the state menus of the
// main frame, the main window and the program's instance handle for the modules, the
// forms tree of the upper pane, the application's prior-year-import and
// return-modified flags, the password check of a prior-year return, the wait cursor
// and the application's log. The shell installs its own; the default does what the
// program does when it has no main window: nothing, except that it keeps the two
// flags, and it lets no password-protected prior-year return through (only the shell
// can ask for the password).

#include "platform/system/Constants.h"

#include <cstdint>
#include <string>

class CFormCopy;

class CHostShell
{
public:
    virtual ~CHostShell() = default;

    // The main frame rebuilds its per-state menus (a state was attached, detached or
    // the modules were reset).
    virtual void RebuildStateMenus() {}
    // The main frame's window, or null when there is none.
    virtual HWND GetMainWindow() { return nullptr; }
    virtual HINSTANCE GetInstanceHandle() { return nullptr; }
    // When the upper pane shows the forms, its tree selects the copy; otherwise nothing.
    virtual void SelectFormInTree(CFormCopy*) {}

    // The application's flag while a prior-year import runs.
    virtual bool IsImportingPriorYear() { return m_importing; }
    virtual void SetImportingPriorYear(bool on) { m_importing = on; }
    // The document's modified flag.
    virtual bool IsReturnModified() { return m_modified; }
    virtual void SetReturnModified(bool modified) { m_modified = modified; }

    // Asks for the password of a prior-year return whose "AppPassword" entry holds
    // storedEntry, showing prompt, and checks it as the open return's password is
    // checked: true when the user gave the right one, false when the user cancelled.
    virtual bool CheckPriorYearPassword(const std::string& storedEntry, const std::string& prompt);

    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
    // A line for the application's log (the log file's line types).
    virtual void Log(uint32_t type, const std::string& text);

private:
    bool m_importing = false;
    bool m_modified = false;
};

CHostShell& HostShell();
// Installs the shell's hooks (null: the default); returns the ones it replaces.
CHostShell* SetHostShell(CHostShell* shell);

// The wait cursor for the length of a scope.
class CHostWaitCursor
{
public:
    CHostWaitCursor() { HostShell().BeginWaitCursor(); }
    ~CHostWaitCursor() { HostShell().EndWaitCursor(); }
    CHostWaitCursor(const CHostWaitCursor&) = delete;
    CHostWaitCursor& operator=(const CHostWaitCursor&) = delete;
};
