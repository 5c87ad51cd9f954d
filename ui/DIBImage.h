#pragma once
// CDIBImage: one picture of the skin (a button strip, a background tile, the splash
// picture, a page image) loaded from a bitmap resource or a .bmp file, with the palette
// of a 256-colour picture, drawn whole or in part: opaque, stretched, with a key colour
// that lets what lies below show through, or with the key colour turned white.
//
// A file is checked against its own headers (sizes, colour table, offsets, compression)
// before any pixel is read; a damaged or unreadable one leaves the image empty, and
// drawing an empty image draws nothing.

#include "platform/draw/Bitmap.h"
#include "platform/draw/GdiObjects.h"

#include <memory>
#include <string>

class CDC;

class CDIBImage
{
public:
    CDIBImage();
    virtual ~CDIBImage();
    CDIBImage(const CDIBImage&) = delete;
    CDIBImage& operator=(const CDIBImage&) = delete;

    // A bitmap resource of the program, by name ("IDB_LTGRAY") or number. What was held
    // is freed first; FALSE leaves the image empty.
    BOOL LoadFromResource(const ResourceId& name);
    // A .bmp file (read only). FALSE, with nothing held, on any file error or a file
    // whose headers do not describe the bytes that follow them.
    BOOL LoadFromFile(const std::string& path);
    void Free();
    bool IsLoaded() const { return m_bitmap.IsCreated(); }

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Entries of the colour table: 2, 16 or 256 for 1-, 4- and 8-bit pictures, else 0.
    int GetColorCount() const { return m_colorCount; }
    // The palette of a 256-colour picture; null for any other.
    CPalette* GetPalette() { return m_palette.IsCreated() ? &m_palette : nullptr; }
    const CBitmap& GetBitmap() const { return m_bitmap; }

    // The transparent colour (magenta until set); only its low 24 bits count.
    void SetTransparentColor(COLORREF color);
    COLORREF GetTransparentColor() const { return m_key; }
    // With both non-zero every draw stretches its area to cx x cy; 0, 0 stops stretching.
    void SetStretchSize(int cx, int cy);

    // The whole picture at x, y.
    void Draw(CDC* dc, int x, int y);
    // The cx x cy area at srcX, srcY of the picture to x, y (opaque).
    void DrawPart(CDC* dc, int x, int y, int cx, int cy, int srcX, int srcY);
    // The cx x cy area at srcX, srcY of the picture stretched to fill to (opaque).
    void DrawPartTo(CDC* dc, const CRect& to, int srcX, int srcY, int cx, int cy);
    bool IsStretched() const { return m_stretchWidth && m_stretchHeight; }
    // As DrawPart, from a device-independent copy (the page engine's pictures use it).
    void DrawPartIndependent(CDC* dc, int x, int y, int cx, int cy, int srcX, int srcY);
    // As DrawPart, leaving the pixels of the key colour out.
    void DrawTransparent(CDC* dc, int x, int y, int cx, int cy, int srcX, int srcY);
    // As DrawPart, with the pixels of the key colour white.
    void DrawOnWhite(CDC* dc, int x, int y, int cx, int cy, int srcX, int srcY);
    // The whole picture in those three forms.
    void DrawIndependent(CDC* dc, int x, int y) { DrawPartIndependent(dc, x, y, m_width, m_height, 0, 0); }
    void DrawTransparent(CDC* dc, int x, int y) { DrawTransparent(dc, x, y, m_width, m_height, 0, 0); }
    void DrawOnWhite(CDC* dc, int x, int y) { DrawOnWhite(dc, x, y, m_width, m_height, 0, 0); }
    // Fills area with copies of the picture side by side, row by row, the first at
    // origin (the skin's tiled backgrounds).
    void Tile(CDC* dc, const CRect& area, CPoint origin = CPoint(0, 0));

    // TRUE when the picture's pixel at x, y has the key colour; also when there is no
    // picture or the point lies outside it.
    BOOL IsKeyPixel(int x, int y) const;

    // Keeps the palette selected and realised in dc across many draws (on), or puts
    // the context's own palette back (off). Nothing happens when the state does not change.
    void SelectPaletteInto(CDC* dc, BOOL on);
    void UsePalette(CDC* dc, BOOL on) { SelectPaletteInto(dc, on); }

private:
    BOOL Loaded();
    // Selects the palette into dc for one draw unless it is held; Restore puts it back.
    CPalette* BeginDraw(CDC* dc);
    void EndDraw(CDC* dc, CPalette* old);
    CSize Destination(int cx, int cy) const;

    CPalette m_palette;
    CBitmap m_bitmap;
    int m_width = 0;
    int m_height = 0;
    int m_colorCount = 0;
    COLORREF m_key = 0xFF00FF;
    // The picture with the key colour turned white, made on first use.
    std::unique_ptr<CBitmap> m_onWhite;
    BOOL m_paletteHeld = FALSE;
    CPalette* m_savedPalette = nullptr;
    int m_stretchWidth = 0;
    int m_stretchHeight = 0;
};
