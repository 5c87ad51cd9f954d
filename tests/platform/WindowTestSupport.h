#pragma once
// Small helpers of the window tests.

#include "platform/window/Wnd.h"

// A child window's rectangle in its parent's client coordinates, as the user sees it.
inline CRect RectIn(const CWnd& parent, const CWnd* child)
{
    CRect r = child->GetWindowRect();
    parent.ScreenToClient(&r);
    return r;
}
