// Where windows meet the drawing layer: the drawing contexts of painting and the fonts
// of WM_SETFONT.

#include "platform/WndInternal.h"

CDC* BeginEraseDC(PaintContext&)
{
    return nullptr;
}

void EndEraseDC(CDC*) {}

void ApplyFont(CWnd* wnd, CFont* font, bool redraw)
{
    WndState& s = WndAccess::Of(*wnd);
    s.font = font;
    if (redraw && s.client)
        s.client->update();
}
CListBox* ListBoxOf(CWnd*)
{
    return nullptr;
}
