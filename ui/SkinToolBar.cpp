#include "ui/SkinToolBar.h"

#include "platform/draw/DC.h"
#include "platform/draw/GdiObjects.h"

BOOL CSkinToolBar::LoadBackground(const char* bitmapName, CSize overhang)
{
    m_overhang = overhang;
    return m_background.LoadFromResource(bitmapName);
}

bool CSkinToolBar::OnEraseBkgnd(CDC* dc)
{
    CRect area = GetClientRect();
    area.right += m_overhang.cx;
    area.bottom += m_overhang.cy;
    m_background.SelectPaletteInto(dc, TRUE);
    m_background.Tile(dc, area);
    m_background.SelectPaletteInto(dc, FALSE);
    return true;
}

void CSkinToolBar::OnPaint()
{
    // The children draw everything; the placeholder button is never shown.
    ValidateRect(nullptr);
}

CBrush* CSkinToolBar::OnCtlColor(CDC* dc, CWnd*, UINT)
{
    // Children show the tiled background through.
    dc->SetBkMode(TRANSPARENT);
    return GetStockBrush(NULL_BRUSH);
}
