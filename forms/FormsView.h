#pragma once
// CFormsView: the form view: the form window of one form copy with its toolbar, the right-hand pane of the forms
// splitter view. This is the view as the main frame needs it: the frame and the application tell it by its class, and
// it answers the frame's commit (nothing is being edited). The view's contents come with the forms.

#include "platform/framework/View.h"

class CFormsView : public CView
{
public:
    CFormsView();
    ~CFormsView() override;

protected:
    void OnDraw(CDC* dc) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
