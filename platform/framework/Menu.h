#pragma once
// Menus: the menu bar of a frame, its popups and the pop-up menus shown at a point.
// A menu is a list of entries (a command with its id, a separator, or a popup with its
// own list), built from a menu definition (Resources.h) or at run time, and changed
// while the program runs (entries inserted, removed, enabled, checked). Captions take
// '&' mnemonics and a "\t" before the shortcut text. A frame shows its menu (SetMenu)
// and shows changes of the bar itself after DrawMenuBar; popups are read afresh each
// time they open, after the frame has updated their entries (command UI).
//
// A CMenu object is a handle to a menu (HMENU); the menu itself lives until
// DestroyMenu, or until the menu holding it as a popup is destroyed. GetSubMenu and
// FromHandle return objects that the menu keeps.

#include "platform/system/Constants.h"
#include "platform/system/Geometry.h"

#include <string>
#include <vector>

class CWnd;
struct MenuData;

class CMenu
{
public:
    CMenu();
    // Destroys the menu when this object made or loaded it and still holds it (Detach
    // lets it go).
    virtual ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    bool CreateMenu();      // an empty menu bar
    bool CreatePopupMenu(); // an empty popup
    // From menu definition id; false when there is none.
    bool LoadMenu(UINT id);
    bool DestroyMenu();
    bool Attach(HMENU menu);
    HMENU Detach();
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }
    // The object the menu keeps for a handle (null when it is not a menu).
    static CMenu* FromHandle(HMENU menu);

    // ---- Entries; position is an index with MF_BYPOSITION, else a command id (found
    // in popups too) ----
    int GetMenuItemCount() const;
    // The command id at a position: -1 for a popup, 0 for a separator.
    UINT GetMenuItemID(int position) const;
    // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR of the entry, or
    // 0xFFFFFFFF when there is none; for a popup the count of its entries is in the
    // high byte, as the platform does.
    UINT GetMenuState(UINT position, UINT flags) const;
    int GetMenuString(UINT position, std::string& text, UINT flags) const;
    std::string GetMenuString(UINT position, UINT flags) const;
    CMenu* GetSubMenu(int position) const;

    // idOrPopup: the command id, or with MF_POPUP the popup's HMENU (which this menu
    // then holds).
    bool AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, const std::string& text = {});
    bool InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, const std::string& text = {});
    bool ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, const std::string& text = {});
    // Takes the entry out; a popup entry's menu lives on (it can be inserted again).
    bool RemoveMenu(UINT position, UINT flags);
    // Takes the entry out and destroys a popup entry's menu.
    bool DeleteMenu(UINT position, UINT flags);
    // MF_ENABLED, MF_GRAYED or MF_DISABLED; returns the previous state, or 0xFFFFFFFF
    // when there is no such entry.
    UINT EnableMenuItem(UINT position, UINT enable);
    UINT CheckMenuItem(UINT position, UINT check);
    bool CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags);
    bool SetDefaultItem(UINT position, bool byPosition = false);

    // Shows the menu (a popup) at a screen point and waits for the choice. The choice
    // is sent to owner as WM_COMMAND, or with TPM_RETURNCMD returned (0: nothing
    // chosen). Before it opens, owner's frame updates the entries. The run passes
    // RunModal (ModalKind::PopupMenu): a test answers with the command id.
    UINT TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const CRect* excludeRect = nullptr);

    // The entries' texts as the user reads them, for messages and tests ("&Open\t57601"
    // is the text and the id).
    std::vector<std::string> DescribeItems() const;

private:
    friend struct MenuAccess;
    HMENU m_hMenu = nullptr;
    bool m_owned = false;
};

// ---- Accelerators ----
// An accelerator table from definition id (shared: the same table for each call), or
// null when there is none.
HACCEL LoadAccelerators(int id);
// A table made from entries (kept for the life of the program).
HACCEL CreateAcceleratorTable(const std::vector<struct ACCEL>& entries);
// When msg is a key-down that the table maps, sends the command to wnd as WM_COMMAND
// (high word 1) and returns true.
bool TranslateAccelerator(CWnd* wnd, HACCEL table, const struct MSG* msg);
// The text a menu shows for an accelerator ("Ctrl+N", "F1", "Ctrl+Alt+Shift+1").
std::string AcceleratorText(const struct ACCEL& accel);
