#pragma once
// CFormsExpView: the Forms Explorer in the upper pane: the All Forms tree of attached
// modules, their categories and forms on the left, and on the right the Contents list
// of the folder selected there (or, for a form, its copies and a new-copy item).
// Opening a copy or a new-copy item leaves the explorer for the form; opening a folder
// in the Contents list moves into it. Its buttons are the main frame's forms toolbar,
// to which it sends its command states.

#include "core/TaxModuleInterface.h"
#include "platform/draw/GdiObjects.h"
#include "platform/draw/ImageList.h"
#include "platform/framework/FormView.h"
#include "platform/window/TreeCtrl.h"
#include "ui/DIBImage.h"

#include <string>
#include <vector>

class CFormsExpView : public CFormView
{
public:
    static constexpr UINT IDD = 394;
    static constexpr UINT kAllFormsId = 1006;
    static constexpr UINT kContentsId = 1015;
    static constexpr UINT kAllFormsCaption = 1016;
    static constexpr UINT kContentsCaption = 1013;

    CFormsExpView();
    ~CFormsExpView() override;

    // Set before the first update: where the explorer opens, and its history entry.
    void SetStartLocator(const FormLocator& locator) { m_start = locator; }
    void SetHistoryIndex(int index) { m_historyIndex = index; }

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;

    void OnOpen();
    void OnOpenQnA();
    void OnDelete();
    void OnOpenSelectedForm();

    CTreeCtrl& GetAllForms() { return m_allForms; }
    CTreeCtrl& GetContents() { return m_contents; }
    HTREEITEM GetCurrentFolder() const { return m_currentFolder; }
    const FormLocator* RecordOf(const CTreeCtrl& tree, HTREEITEM item) const;
    HTREEITEM FindItem(const FormLocator& locator) const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    bool OnEraseBkgnd(CDC* dc) override;
    CBrush* OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void MapHandlers();
    void BuildTree();
    HTREEITEM AddItem(CTreeCtrl& tree, HTREEITEM parent, const std::string& text, int image, int selectedImage,
                      size_t record, bool bold = false);
    size_t AddRecord(const FormLocator& record);
    void ShowContents(HTREEITEM item, bool refill);
    void UpdateContentsCaption(HTREEITEM item);
    void GoToFolder(HTREEITEM item);
    bool MoveIntoFolder();
    void ExpandAncestors(HTREEITEM item);
    // The images of an All Forms item: a form with copies, else a folder.
    void SetFolderImages(HTREEITEM item, bool selected);
    bool FormHasCopies(const FormLocator* record) const;
    void UpdateContentsStates(bool onFocus);
    void SendState(const char* text);
    void Rebuild();

    CTreeCtrl m_allForms;
    CTreeCtrl m_contents;
    std::vector<FormLocator> m_records;
    CImageList m_images;
    FormLocator m_start{};
    int m_historyIndex = -1;
    HTREEITEM m_currentFolder = nullptr;
    bool m_rebuilding = false;
    bool m_openQnADisabled = true;
    CWnd* m_pWindowView = nullptr;
    CDIBImage m_background;
    CBrush m_captionBrush;
};
