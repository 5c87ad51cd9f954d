#pragma once
// A page control window in which a tax field is typed (the interview's page edit). The
// page view validates and stores its text when it is committed (UWM_COMMITFIELD) and
// shows why an entry was refused under it.

#include "platform/system/Constants.h"

#include <string>

class CFormCopy;
class CFormField;
class CWnd;

class CPageFieldEditor
{
public:
    virtual ~CPageFieldEditor() = default;
    virtual CWnd& EditorWindow() = 0;
    virtual CFormField* GetField() const = 0;
    virtual CFormCopy* GetCopy() const = 0;
    // The edit's own modified flag: set by typing, cleared when the text is set from
    // outside or stored.
    virtual bool IsEditModified() const = 0;
    virtual void SetEditModified(bool modified) = 0;
    // The answer to the edit's last commit request (true when none was refused).
    virtual bool WasLastCommitAccepted() const = 0;
    virtual void SetLastCommitAccepted(bool accepted) = 0;
    // The last key typed was refused (the hint says why) and nothing accepted has been
    // typed since: the entry is held until the user fixes it.
    virtual bool HasRefusedKey() const { return false; }
};
