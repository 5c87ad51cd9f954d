#pragma once
// Inside the platform layer only: menus shown by the toolkit.

#include "platform/framework/Menu.h"
#include "platform/window/CmdTarget.h"

class QMenu;
class QMenuBar;


// Builds a frame's menu bar from a menu; each popup is read afresh from the menu when
// it opens, after owner has heard WM_INITMENUPOPUP. A chosen command goes to owner as
// WM_COMMAND.
void FillMenuBar(QMenuBar* bar, HMENU menu, CWnd* owner);
// Fills a toolkit menu with a popup's entries (for the bar and for TrackPopupMenu).
void FillMenu(QMenu* qmenu, HMENU menu, CWnd* owner, bool postCommands, UINT* chosen);

// The command UI of one menu entry: Enable, SetCheck and SetText change the entry.
class CMenuCmdUI : public CCmdUI
{
public:
    CMenu* m_pMenu = nullptr;    // the popup holding the entry
    CMenu* m_pSubMenu = nullptr; // for a popup entry, its menu
    void Enable(bool on = true) override;
    void SetCheck(int check = 1) override;
    void SetRadio(bool on = true) override;
    void SetText(const std::string& text) override;
};
