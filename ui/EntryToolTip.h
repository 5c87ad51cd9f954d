#pragma once
// CEntryToolTip: the tool tip that the calculators attach to their edit boxes and raise
// themselves at the box that holds an invalid entry, without the mouse being there.

#include "platform/window/ToolTipCtrl.h"

#include <string>

class CEntryToolTip : public CToolTipCtrl
{
public:
    // Makes the tip control, active, showing at once and for 2 seconds.
    BOOL Create(CWnd* parent);
    // No initial delay; the tip stays ms milliseconds, and moving to another tool shows
    // its tip after ms.
    void SetDelay(int ms);
    // The control as a tool with an empty text, its tip centred below it.
    BOOL AddControl(CWnd* control);
    void SetTipText(CWnd* control, const std::string& text);
    // Shows the control's tip now, as if the mouse rested just inside its corner.
    void ShowAtControl(CWnd* control);
};
