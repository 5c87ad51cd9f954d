/*
 * Holds one bitmap with its size, key colour and, for 256 colours, a palette, and draws it through
 * a device context. Both loaders empty the image, read the bitmap and end in Loaded, which works
 * out the size and palette that the draws rely on. A draw checks that it has a context and a
 * picture, then brackets its blit with BeginDraw and EndDraw so that the context gets its own
 * palette back. While SelectPaletteInto holds the palette across many draws, BeginDraw leaves the
 * context alone.
 */
#include "ui/DIBImage.h"

#include "platform/draw/DC.h"

#include <vector>

namespace {

// Slots a palette-based display keeps for its own colours: the first and last ten of 256.
constexpr UINT kReservedColors = 20;

} // namespace

CDIBImage::CDIBImage() = default;

CDIBImage::~CDIBImage()
{
    Free();
}

BOOL CDIBImage::LoadFromResource(const ResourceId& name)
{
    Free();
    if (!m_bitmap.LoadBitmap(name))
        return FALSE;
    return Loaded();
}

BOOL CDIBImage::LoadFromFile(const std::string& path)
{
    Free();
    if (!m_bitmap.LoadFromFile(path))
        return FALSE;
    return Loaded();
}

// Builds what the draws need from the picture just read: its size, the size of its
// colour table and, for 256 colours, a palette whose first and last ten slots hold the
// display's own colours so that those keep their places.
BOOL CDIBImage::Loaded()
{
    m_width = m_bitmap.Width();
    m_height = m_bitmap.Height();
    switch (m_bitmap.GetBitsPerPixel()) {
    case 1:
        m_colorCount = 2;
        break;
    case 4:
        m_colorCount = 16;
        break;
    case 8:
        m_colorCount = 256;
        break;
    // Pictures of other depths, such as 24-bit, count no colours and get no palette.
    default:
        m_colorCount = 0;
        break;
    }
    if (m_colorCount == 256) {
        const std::vector<COLORREF> table = m_bitmap.GetColorTable();
        std::vector<PALETTEENTRY> entries(256);
        for (size_t i = 0; i < entries.size() && i < table.size(); ++i) {
            entries[i].peRed = GetRValue(table[i]);
            entries[i].peGreen = GetGValue(table[i]);
            entries[i].peBlue = GetBValue(table[i]);
        }
        std::vector<PALETTEENTRY> system(256);
        // When 256 system entries cannot be read, the picture's own colours stay in these slots;
        // otherwise i runs from 0 to 9 and fills slots 0 to 9 and 255 down to 246.
        if (GetSystemPaletteEntries(0, 256, system.data()) == 256) {
            for (UINT i = 0; i < kReservedColors / 2; ++i) {
                entries[i] = system[i];
                entries[255 - i] = system[255 - i];
            }
        }
        if (!m_palette.CreatePalette(entries)) {
            Free();
            return FALSE;
        }
    }
    return TRUE;
}

// The key colour and the stretch size outlast this call and apply to the next picture loaded.
void CDIBImage::Free()
{
    // A context that still holds the palette is not touched: it may be gone already.
    m_paletteHeld = FALSE;
    m_savedPalette = nullptr;
    m_onWhite.reset();
    m_palette.DeleteObject();
    m_bitmap.DeleteObject();
    m_width = 0;
    m_height = 0;
    m_colorCount = 0;
}

void CDIBImage::SetTransparentColor(COLORREF color)
{
    const COLORREF key = color & 0xFFFFFF;
    // The white copy depends on the key, so only a real change throws it away.
    if (key != m_key)
        m_onWhite.reset();
    m_key = key;
}

void CDIBImage::SetStretchSize(int cx, int cy)
{
    m_stretchWidth = cx;
    m_stretchHeight = cy;
}

// Both stretch sides must be non-zero to take effect: 100 x 0 still yields the area's own cx x cy.
CSize CDIBImage::Destination(int cx, int cy) const
{
    if (m_stretchWidth && m_stretchHeight)
        return CSize(m_stretchWidth, m_stretchHeight);
    return CSize(cx, cy);
}

// Null tells EndDraw to leave the context alone: the palette is already held, or there is none.
CPalette* CDIBImage::BeginDraw(CDC* dc)
{
    if (m_paletteHeld || !m_palette.IsCreated())
        return nullptr;
    CPalette* old = dc->SelectPalette(&m_palette, false);
    dc->RealizePalette();
    return old;
}

void CDIBImage::EndDraw(CDC* dc, CPalette* old)
{
    if (old)
        dc->SelectPalette(old, false);
}

void CDIBImage::Draw(CDC* dc, int x, int y)
{
    DrawPart(dc, x, y, m_width, m_height, 0, 0);
}

void CDIBImage::DrawPart(CDC* dc, int x, int y, int cx, int cy, int srcX, int srcY)
{
    if (!dc || !IsLoaded())
        return;
    CPalette* old = BeginDraw(dc);
    const CSize to = Destination(cx, cy);
    dc->DrawBitmap(m_bitmap, x, y, to.cx, to.cy, srcX, srcY, cx, cy, SRCCOPY);
    EndDraw(dc, old);
}

void CDIBImage::DrawPartTo(CDC* dc, const CRect& to, int srcX, int srcY, int cx, int cy)
{
    if (!dc || !IsLoaded() || to.IsRectEmpty())
        return;
    CPalette* old = BeginDraw(dc);
    dc->DrawBitmap(m_bitmap, to.left, to.top, to.Width(), to.Height(), srcX, srcY, cx, cy, SRCCOPY);
    EndDraw(dc, old);
}

// Every device here draws in true colour, so the device-independent copy that a
// palette display needs is the picture itself.
void CDIBImage::DrawPartIndependent(CDC* dc, int x, int y, int cx, int cy, int srcX, int srcY)
{
    DrawPart(dc, x, y, cx, cy, srcX, srcY);
}

void CDIBImage::DrawTransparent(CDC* dc, int x, int y, int cx, int cy, int srcX, int srcY)
{
    if (!dc || !IsLoaded())
        return;
    CDC source;
    if (!source.CreateCompatibleDC(dc))
        return;
    source.SelectObject(&m_bitmap);
    CPalette* old = BeginDraw(dc);
    const CSize to = Destination(cx, cy);
    dc->TransparentBlt(x, y, to.cx, to.cy, &source, srcX, srcY, cx, cy, m_key);
    EndDraw(dc, old);
}

void CDIBImage::DrawOnWhite(CDC* dc, int x, int y, int cx, int cy, int srcX, int srcY)
{
    if (!dc || !IsLoaded())
        return;
    if (!m_onWhite) {
        // Made once per key colour: the whitening goes pixel by pixel.
        auto copy = std::make_unique<CBitmap>();
        // At 24 bits the copy can hold white even where the picture's colour table lacks it. A
        // failure draws nothing, and the next call tries again.
        if (!copy->CreateDib(m_width, m_height, 24))
            return;
        for (int py = 0; py < m_height; ++py)
            for (int px = 0; px < m_width; ++px) {
                const COLORREF c = m_bitmap.GetPixel(px, py);
                copy->SetPixel(px, py, c == m_key ? RGB(255, 255, 255) : c);
            }
        m_onWhite = std::move(copy);
    }
    CPalette* old = BeginDraw(dc);
    const CSize to = Destination(cx, cy);
    dc->DrawBitmap(*m_onWhite, x, y, to.cx, to.cy, srcX, srcY, cx, cy, SRCCOPY);
    EndDraw(dc, old);
}

void CDIBImage::Tile(CDC* dc, const CRect& area, CPoint origin)
{
    if (!dc || !IsLoaded())
        return;
    CPalette* old = BeginDraw(dc);
    dc->TileBitmap(m_bitmap, area, origin);
    EndDraw(dc, old);
}

// The point counts in pixels of the picture itself; the stretch size is not applied, so x runs
// from 0 to 99 for a picture 100 wide even when it is drawn larger.
BOOL CDIBImage::IsKeyPixel(int x, int y) const
{
    if (!IsLoaded() || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return TRUE;
    return PlainColor(m_bitmap.GetPixel(x, y)) == m_key;
}

// One context is held at a time and only its old palette is kept, so the off call must name the
// same context as the on call.
void CDIBImage::SelectPaletteInto(CDC* dc, BOOL on)
{
    if (!dc || (on != FALSE) == (m_paletteHeld != FALSE))
        return;
    if (on) {
        // Held stays FALSE here, so the matching off call does nothing.
        if (!m_palette.IsCreated())
            return;
        m_savedPalette = dc->SelectPalette(&m_palette, false);
        dc->RealizePalette();
        m_paletteHeld = TRUE;
    } else {
        dc->SelectPalette(m_savedPalette, false);
        m_savedPalette = nullptr;
        m_paletteHeld = FALSE;
    }
}
