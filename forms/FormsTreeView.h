#pragma once
// CFormsTreeView: the left pane of the forms splitter: every attached module, its form
// categories, their forms in the module's order and under each form its copies and an
// item for a new copy. It follows the forms view (selecting the copy shown, adding
// copies made elsewhere, dropping deleted ones, retitling changed ones) and runs Open,
// Open Q&A and Delete on its selected item.

#include "core/TaxModuleInterface.h"
#include "platform/draw/ImageList.h"
#include "platform/framework/View.h"
#include "platform/window/TreeCtrl.h"
#include "ui/FormsToolBar.h"

#include <string>
#include <vector>

class CTaxModule;

class CFormsTreeView : public CView
{
public:
    static constexpr UINT kTreeId = 316;
    static constexpr UINT kToolBarId = 0xE80B;
    static constexpr int kMinimumWidth = 135;

    CFormsTreeView();
    ~CFormsTreeView() override;

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;

    // ---- Keeping copies in step ----
    // Lists each form's copies again where the tree no longer matches them: a copy
    // deleted elsewhere, or one made elsewhere (a schedule the calculation made for an
    // amount carried to it).
    void SyncCopyItems();
    void RebuildFormItem(FormLocator locator);
    void OnSelectFormInTree(CFormCopy* copy);
    void OnFormCopyChanged(CFormCopy* copy);
    void RelabelCopies();

    // ---- The commands on the selected item ----
    void OnOpen();
    void OnOpenQnA();
    void OnDelete();
    void UpdateCommandStates(bool onFocus);
    void HideTree();

    // ---- Items ----
    // The first item (pre-order, four levels) whose record names the locator's module,
    // category, form and copy.
    HTREEITEM FindItem(const FormLocator& locator) const;
    HTREEITEM GetNextTreeItem(HTREEITEM item) const;
    const FormLocator* RecordOf(HTREEITEM item) const;
    CTreeCtrl& GetTree() { return m_tree; }
    CFormsToolBar& GetToolBar() { return m_toolBar; }
    bool CanOpenQnA() const { return m_bOpenQnA; }
    bool CanDelete() const { return m_bDelete; }

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    // The tree takes the focus given to the pane (F6).
    void OnSetFocus(CWnd* oldWnd) override;
    void OnDraw(CDC* dc) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnContextMenu(CWnd* wnd, CPoint screen) override;
    bool PreTranslateMessage(MSG* msg) override;

private:
    void PlaceBarAndTree(int cx, int cy);
    void BuildTree();
    HTREEITEM AddItem(HTREEITEM parent, const std::string& text, int image, int selectedImage,
                      const FormLocator& record, bool bold = false);
    void AddFormItem(HTREEITEM category, CTaxModule* module, BYTE moduleIndex, BYTE category_, WORD form);
    // The form taken by value: it may be a record of the tree, which adding items moves.
    void AddCopyItems(HTREEITEM formItem, FormLocator form);
    void UpdateFormItemImage(HTREEITEM formItem, const FormLocator& form);
    // Whether a form's copy items name exactly the copies the form has.
    bool CopyItemsMatch(HTREEITEM formItem) const;
    void FreeLocators();
    void ExpandAncestors(HTREEITEM item);
    const FormLocator* FocusLocator() const;
    // The item menu at the item under a screen point, at an item, at the selected item.
    void ShowContextMenu(CPoint screen);
    void ShowContextMenu(HTREEITEM hit, CPoint screen);
    void ShowContextMenuAtSelection();
    void OnDoubleClick();

    CFormsToolBar m_toolBar;
    CTreeCtrl m_tree;
    std::vector<FormLocator> m_records;
    CImageList m_images;
    bool m_bOpenQnA = false;
    bool m_bDelete = false;
};

// Category names of the tree: 1 "Forms and Schedules", 2 "Documents Received", 3
// "Worksheets", anything else "Hidden Forms".
const char* FormCategoryName(int category);
// The new-copy item's text for a form name.
const char* NewCopyItemText(const std::string& formName);
// The copy label of the tree and the new-copy rule: the maximum above the count.
bool ShowsNewCopyItem(CFormManager* forms, WORD form);
