#pragma once
// Navigation menus: cascading popup lists that drop down from a skinned button when the
// mouse rests on it (the interview's step tabs), let the user slide through their
// entries and submenus with the mouse, and report the entry clicked. A menu is never
// activated and takes no keyboard input, so the window with the focus keeps it.
//
// CNavMenu is the popup frame that owns the entries and their submenus; CNavList, the
// owner-drawn list inside it, draws the rows and follows the mouse. A click sends
// UWM_NAVMENUCOMMAND (wParam the entry's full text, valid during the call) up the chain
// of menus to the top menu's command target.

#include "platform/draw/GdiObjects.h"
#include "platform/window/ListBox.h"
#include "platform/window/Wnd.h"

#include <memory>
#include <string>
#include <vector>

class CDIBButton;
class CNavMenu;

class CNavList : public CListBox
{
public:
    CNavList();

    void SetOwnerButton(CDIBButton* button) { m_ownerButton = button; }
    CDIBButton* GetOwnerButton() const { return m_ownerButton; }
    CFont* GetMenuFont() { return &m_font; }
    // The row under a point of the list, -1 for none.
    int ItemAt(CPoint point) const;

    void DrawItem(DRAWITEMSTRUCT* dis) override;
    void MeasureItem(MEASUREITEMSTRUCT* mis) override;

protected:
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    bool OnEraseBkgnd(CDC* dc) override;

private:
    CNavMenu* Menu() const;
    void SelectRow(int row);

    CDIBButton* m_ownerButton = nullptr;
    LOGFONT m_logFont;
    CFont m_font;
};

class CNavMenu : public CWnd
{
public:
    // Every row is this high; the menu's frame is this wide on each side.
    static constexpr int kRowHeight = 16;
    static constexpr int kFrame = 3;
    static constexpr UINT kListId = 4000;

    CNavMenu();
    ~CNavMenu() override;

    // A hidden popup at x, y of parent's client area, owned by parent. light picks the
    // white scheme (else light blue); ownerButton is the button it hangs from (none for
    // a submenu); commandTarget hears the chosen entry (null: the parent window).
    BOOL Create(int x, int y, CWnd* parent, BOOL light, CDIBButton* ownerButton, CWnd* commandTarget);
    // A row: its caption is the third '|' field of fullText (or all of it when that
    // field is empty); done shows the tick instead of the dot; submenu opens beside the
    // row and belongs to this menu from now on.
    void AddItem(const std::string& fullText, BOOL done, std::unique_ptr<CNavMenu> submenu = nullptr);
    // Sizes the menu to its rows and shows it at the screen point without activating it.
    void ShowAt(int x, int y);
    // Closes the menu and every submenu below it; the object can be created again.
    void DestroyMenuTree();

    int GetTag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    COLORREF GetBackgroundColor() const { return m_background; }
    COLORREF GetTextColor() const { return m_text; }
    CNavList& GetList() { return m_list; }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    const std::string& GetItemCaption(int row) const { return m_items[static_cast<size_t>(row)]->caption; }
    const std::string& GetItemText(int row) const { return m_items[static_cast<size_t>(row)]->fullText; }
    BOOL IsItemDone(int row) const { return m_items[static_cast<size_t>(row)]->done; }
    CNavMenu* GetSubmenu(int row) const { return m_items[static_cast<size_t>(row)]->submenu.get(); }
    // The menu this one opens from (null for the top menu).
    CNavMenu* GetParentMenu() const;

    // The size ShowAt gives the menu: the widest caption + 40 (at least 100) plus the
    // frame, by the rows' height plus the frame.
    CSize MenuSize();
    // Where a submenu of size opens beside a row (screen coordinates), kept inside bounds:
    // to the right of the row, else to its left, else against the right edge; level
    // with the row, else ending at its bottom, else against the bottom edge.
    static CPoint PlaceSubmenu(const CRect& row, CSize size, const CRect& bounds);
    // The area menus stay in: the main window's rectangle, within the screen.
    CRect Bounds() const;
    // True when the screen point lies on the menu or on one of its submenus shown.
    bool HoldsPoint(CPoint screen) const;
    // Shows the submenu of a row beside it (nothing for a leaf); hides it.
    void ShowSubmenu(int row);
    void HideSubmenu(int row);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;

private:
    struct Item
    {
        BOOL done = FALSE;
        std::string caption;
        std::string fullText;
        std::unique_ptr<CNavMenu> submenu;
    };

    COLORREF m_background = 0;
    COLORREF m_text = 0;
    int m_tag = 0;
    CNavList m_list;
    std::vector<std::unique_ptr<Item>> m_items;
    CWnd* m_commandTarget = nullptr;
    CWnd* m_parentWnd = nullptr;
};
