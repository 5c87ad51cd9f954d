#pragma once
// CSiteMapWnd: the site map, a pane of the side window view: a tree of the interview's
// numbered steps (folders) and the topics inside them (check boxes, ticked while the
// topic's key field holds a value), built from "SiteMap.ivs" in the program folder or
// else from the federal module's "SITEMAP" entry, with the attached state modules'
// topics under step 4. The topic of the page on screen is bold with an arrow and the
// other steps are collapsed; a click or Enter on a topic takes the interview there.
// CSiteMapTree is its tree control: it opens the topic under a click and marks the
// topic under the mouse.
//
// A map made hidden (the window view's pane) keeps its items, and what is done to them,
// aside until it is first shown (or its step menus are read): only then is its tree made,
// dressed and given the items, with everything done to them while hidden done again in
// the same order, so that it looks just as if it had been kept all along. Until then the
// tree has no window and no items; the map's own calls (GetItemText, GetNextItemInOrder,
// GetCurrentStep, SelectStep ...) work the same either way.

#include "platform/draw/GdiObjects.h"
#include "platform/draw/ImageList.h"
#include "platform/window/TreeCtrl.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CPageContext;
class CSiteMapWnd;
class CTaxModule;
struct SiteMapLine;

class CSiteMapTree : public CTreeCtrl
{
public:
    static constexpr UINT_PTR kHotTimer = 432423;

    HTREEITEM GetHotItem() const { return m_hotItem; }
    // Clears the hot mark of the visible items (at most limit of them).
    void ClearHotItems(UINT limit);

protected:
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    UINT OnGetDlgCode() override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;
    void OnKillFocus(CWnd* newWnd) override;
    bool OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    CSiteMapWnd* Owner() const;
    // A click or Enter on the selected item: expand it, open it, mark its folder.
    void OpenSelectedItem();

    HTREEITEM m_hotItem = nullptr;
    bool m_overItem = false;
};

class CSiteMapWnd : public CWnd
{
public:
    static constexpr UINT kWindowId = 284;
    static constexpr UINT kTreeId = 285;
    // The pictures of the tree.
    enum Image
    {
        kUnchecked = 0,
        kChecked = 1,
        kArrow = 2,
        kClosedFolder = 3,
        kOpenFolder = 4,
    };
    static constexpr COLORREF kTextColor = 0x02AF5A07;
    static constexpr COLORREF kBackColor = 0x02FFF6EB;

    CSiteMapWnd();
    ~CSiteMapWnd() override;

    // A child window over rect of parent.
    BOOL Create(const CRect& rect, CWnd* parent, UINT id = kWindowId, DWORD style = WS_CHILD | WS_VISIBLE);

    // Empties the tree and builds it again from its sources. Returns 1.
    BOOL Rebuild();
    // From a text file of the program folder; FALSE (nothing added) when it cannot be read.
    BOOL BuildFromFile(const std::string& fileName);
    // From the federal module's entry; 1 also when the entry is missing or unreadable.
    BOOL BuildFromModule(const std::string& entryName);
    // Replaces the topics under step 4 by those of the attached state modules.
    void AddStateItems();
    // Marks the topic of the question on screen (script "_" question).
    void SelectStep(const std::string& identity);
    // Makes the tree of a map kept aside while hidden (see above); nothing when it is made.
    void MakeTree();
    // True while the map's items are kept aside, its tree not made yet.
    bool IsTreeDeferred() const { return m_deferred; }
    // The map has items (in its tree or kept aside).
    bool HasItems() const { return !m_itemTexts.empty(); }
    // item null: the tree's selected item.
    void OpenSelected(HTREEITEM item);
    // Opens the topic of a stored item text.
    void OpenItem(const std::string& itemText);
    void RefreshItems(HTREEITEM current);
    void SetParentImage(HTREEITEM item, UINT action);
    HTREEITEM GetNextItemInOrder(HTREEITEM item) const;

    int GetCurrentStep() const { return m_nCurrentStep; }
    // The folder of step n (1 to 7) in the tree, or null; the tree is made first.
    HTREEITEM GetStepItem(int step);
    CSiteMapTree& GetTree() { return m_tree; }
    // The stored text of an item ("" for none). Items kept aside have handles of their
    // own, which name no item of the tree.
    std::string GetItemText(HTREEITEM item) const;
    const std::unordered_map<HTREEITEM, std::string>& GetItemTexts() const { return m_itemTexts; }

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnShowWindow(bool show, UINT status) override;

private:
    class Items;
    // The folder of step n (1 to 7), where the items are now.
    HTREEITEM StepItem(int step) const;
    // The tree window with its pictures, font and colours.
    bool CreateTree();
    // Where the lines of one source hang.
    struct BuildState
    {
        int parentCount = 0;
        HTREEITEM parent = nullptr;
        HTREEITEM levels[4] = {}; // the last CHILD, GRANDCHILD, GREATGRANDCHILD, GREATGREATGRANDCHILD
    };
    void BuildFromLines(const std::vector<std::string>& lines, bool fromFile);
    void BuildStateLines(const std::vector<std::string>& lines, CTaxModule* module, const std::string& moduleName);
    // One preprocessed line of a source: adds its item (state: a state module's line).
    void AddLine(const std::string& text, BuildState& state, CTaxModule* stateModule, const std::string& moduleName);
    HTREEITEM Insert(const std::string& label, int image, HTREEITEM parent, const std::string& itemText);
    void RemoveStateItems();

    CSiteMapTree m_tree;
    // The items: in the tree, or kept aside while the map has not been shown.
    std::unique_ptr<Items> m_items;
    bool m_deferred = false;
    CImageList m_images;
    CFont m_font;
    int m_nCurrentStep = -1;
    BOOL m_bFirstSelection = TRUE;
    std::array<HTREEITEM, 7> m_stepItems{};
    std::unordered_map<HTREEITEM, std::string> m_itemTexts;
};

// The value of copy 1 of a field named FORM.FIELD (a third '.' part is read past) in a
// module ("FED" the federal module, else the module of that name): an integer field's
// value, any other field's mark. 0 when the module, form, copy or field is missing.
int GetFieldRefValue(const std::string& reference, const std::string& moduleName);
