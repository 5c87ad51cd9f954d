#pragma once
// CFormsExpView: the Forms Explorer: the forms and copies of every module by category, put into the upper pane by the
// Forms command. This is the view as the main frame needs it: the frame and the application tell it by its class, and
// it answers the frame's commit (nothing is being edited). The view's contents come with the forms.

#include "platform/framework/View.h"

class CFormsExpView : public CView
{
public:
    CFormsExpView();
    ~CFormsExpView() override;

protected:
    void OnDraw(CDC* dc) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
