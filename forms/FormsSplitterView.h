#pragma once
// CFormsSplitterView: the forms splitter view: the forms tree on the left and the form view on the right, put into the
// upper pane when the user works on a form. This is the view as the main frame needs it: the frame and the application
// tell it by its class, and it answers the frame's commit (nothing is being edited). The view's contents come with the
// forms.

#include "platform/framework/View.h"

class CFormsSplitterView : public CView
{
public:
    CFormsSplitterView();
    ~CFormsSplitterView() override;

protected:
    void OnDraw(CDC* dc) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
