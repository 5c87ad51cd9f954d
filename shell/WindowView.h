#pragma once
// CWindowView: the window view, the lower pane of the main frame, where the interview
// shows a page's form, its instructions, expert help, the site map and the history.
// This is the view as the main frame needs it: it joins the document, fills its pane
// and answers the messages the frame and the application send it (its panes laid out,
// the site map refreshed, a commit with nothing being edited). The panes come with the
// navigation.

#include "platform/framework/View.h"

class CWindowView : public CView
{
public:
    CWindowView();
    ~CWindowView() override;

protected:
    void OnDraw(CDC* dc) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
