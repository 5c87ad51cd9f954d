#pragma once
// Tab and Shift+Tab inside a view that is not a dialog: the focus goes round the view's
// controls (and the buttons of its bars that are control parents) as in a dialog. A
// control that takes the key itself (a form's fields, a page's links) moves on its own.

struct MSG;
class CWnd;

// True when msg was Tab or Shift+Tab on a control of view that leaves the key to it and
// the focus moved on; Ctrl+Tab is left alone.
bool MoveFocusOnTab(CWnd& view, const MSG& msg);
