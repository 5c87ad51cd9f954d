#pragma once
// CFormsSplitterView: the upper pane while the user works on forms: a static splitter
// of one row and two columns, the forms tree on the left and the forms view on the
// right. It passes the messages about the copy shown and the tree on to its panes, and
// keeps the tree column at its stored width (or hides it), within what leaves the form
// its room.

#include "core/TaxModuleInterface.h"
#include "platform/framework/SplitterWnd.h"
#include "platform/framework/View.h"

class CFormsTreeView;
class CFormsView;

class CFormsSplitterView : public CView
{
public:
    static constexpr UINT kSplitterId = 0xE908;

    CFormsSplitterView();
    ~CFormsSplitterView() override;

    CFormsView* GetFormsView() const;
    CFormsTreeView* GetTreeView() const;
    CSplitterWnd& GetSplitter() { return m_splitter; }

    void OnInitialUpdate() override;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDraw(CDC* dc) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowTree(bool show);

    CSplitterWnd m_splitter;
};

// The tree column's width for a splitter view cx pixels wide: 0 when the tree is not
// wanted; else the stored width, but no wider than 140, 350 or 450 by the view's width
// (which is also the width when none is stored), so that the form keeps its room.
int FormsTreeWidth(bool wanted, int stored, int cx);
// The width UWM_SHOWFORMSTREE chooses when nothing is stored (written then).
int FormsTreeDefaultWidth(int clientWidth);

// Shows a copy in the forms view of the upper pane, putting the forms there first; copy
// number 0 makes a new copy (parent mode 1 under the copy shown, 2 under its parent).
// What going to a form does until the navigation installs its own.
void ShowFormInUpperPane(FormLocator locator, int parentMode);
