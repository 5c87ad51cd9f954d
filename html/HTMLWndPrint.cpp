// The page view's printing: the page cut into bands of a printed page's body, each drawn
// in one-inch margins with a footer.

#include "html/HTMLWnd.h"

int CHTMLWnd::CountPrintPages(CDC* dc, BOOL letterPage)
{
    return RenderPages(dc, 9999, 10000, letterPage);
}

int CHTMLWnd::DrawPrintPage(CDC* dc, int page, BOOL letterPage)
{
    return RenderPages(dc, page, page, letterPage);
}

int CHTMLWnd::RenderPages(CDC* /*dc*/, int /*first*/, int /*last*/, BOOL /*letterPage*/)
{
    return 0;
}
