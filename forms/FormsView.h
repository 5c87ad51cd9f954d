#pragma once
// CFormsView: the form view: the form window of one form copy with its toolbar, the right-hand pane of the forms
// splitter view. This is the view as the main frame needs it: the frame and the application tell it by its class, and
// it answers the frame's commit (nothing is being edited). The view's contents come with the forms.

#include "core/TaxModuleInterface.h"
#include "platform/framework/View.h"

class CFormsView : public CView
{
public:
    CFormsView();
    ~CFormsView() override;

    // Shows the copy at m_locator.
    void ShowForm();
    // The form window that shows the copy (null while the view has none).
    CWnd* GetFormWnd() { return nullptr; }

    // The copy shown, and the place of its entry in the navigation history.
    FormLocator m_locator{};
    int m_nHistoryIndex = 0;

protected:
    void OnDraw(CDC* dc) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
