#pragma once
// The drawing context, with GDI's semantics: logical coordinates mapped to device
// units by a mapping mode (window and viewport origins and extents), selected pens,
// brushes, fonts and bitmaps, text and background colours, clipping, and output to a
// device (a window, an image, a printer, a PDF page, a recorded page, or nothing).
//
// The context maps coordinates itself and draws in device space, so text and ellipses
// stay upright under a y-up mapping, as on the platform. Text is 8-bit Windows-1252;
// its extents are whole device units, the sum of per-byte advances (no kerning, no
// ligatures), and drawing places each byte exactly where measuring said it would be.
// Rectangles are half-open: right and bottom edges lie outside.
//
// The devices are the classes derived from CDC: CImageDC (ImageDC.h), CMeasureDC and
// CScreenDC (MeasureDC.h), CPrinterDC (PrinterDC.h), the page of a
// CPdfDocument (PdfDocument.h) and CRecordDC (RecordedPage.h). A CDC made with
// CreateCompatibleDC is a memory context that draws into the bitmap selected into it.

#include "platform/draw/Bitmap.h"
#include "platform/draw/GdiObjects.h"
#include "platform/system/Constants.h"
#include "platform/system/Geometry.h"

#include <memory>
#include <string>
#include <string_view>

struct DCImpl;

// What a context draws on. Drawing that must differ between paper, a file and a picture
// (a barcode placed in the printer's own dots, a picture kept whole in a PDF file) asks
// the context it draws on rather than remembering what it opened.
enum class DeviceKind
{
    None,      // no device yet
    Screen,    // a window or the screen
    Image,     // a picture in memory (CImageDC, a memory context)
    Measure,   // measures and draws nothing (CMeasureDC)
    Printer,   // a printer (CPrinterDC), also the toolkit's PDF printer
    PdfPage,   // a page of a PDF file (CPdfDocument)
    Recording, // a recorded page (CRecordDC), replayed later at any scale
};

class CDC
{
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // True when the context has a device (it can measure, and draw when the device draws).
    bool IsValid() const;
    // Makes this a memory context like other (its resolution; the screen when null),
    // drawing into whatever bitmap is selected into it; a fresh one draws nowhere.
    bool CreateCompatibleDC(CDC* other);
    bool DeleteDC();

    // ---- Mapping ----
    int SetMapMode(int mode);
    int GetMapMode() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(CPoint p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const;
    CPoint OffsetWindowOrg(int dx, int dy);
    CSize SetWindowExt(int cx, int cy); // only in MM_ISOTROPIC and MM_ANISOTROPIC
    CSize SetWindowExt(CSize s) { return SetWindowExt(s.cx, s.cy); }
    CSize GetWindowExt() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(CPoint p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const;
    CPoint OffsetViewportOrg(int dx, int dy);
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(CSize s) { return SetViewportExt(s.cx, s.cy); }
    CSize GetViewportExt() const;
    void LPtoDP(CPoint* points, int count = 1) const;
    void LPtoDP(CRect* rect) const;
    void LPtoDP(CSize* size) const; // magnitudes, signs kept
    void DPtoLP(CPoint* points, int count = 1) const;
    void DPtoLP(CRect* rect) const;
    void DPtoLP(CSize* size) const;

    // ---- State ----
    // SaveDC returns the level saved (1, 2 ...), 0 on failure. RestoreDC(-1) restores the
    // last one; RestoreDC(n) the level n, dropping the ones saved after it.
    int SaveDC();
    bool RestoreDC(int savedDC);

    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    int SelectObject(CRgn* region) { return SelectClipRgn(region); }
    CGdiObject* SelectObject(CGdiObject* object); // dispatches on the object's type
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;
    CPalette* SelectPalette(CPalette* palette, bool forceBackground);
    UINT RealizePalette();

    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode); // TRANSPARENT or OPAQUE
    int GetBkMode() const;
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const;
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const;
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const;

    // ---- The device ----
    int GetDeviceCaps(int index) const;
    DeviceKind GetDeviceKind() const;
    bool IsPrinting() const;
    // Makes the context answer IsPrinting as a printed page's does (print preview drawn
    // on a picture, a page laid out for print); printer and PDF contexts start printing.
    void SetPrinting(bool printing);
    // Print jobs (printer and PDF contexts); elsewhere they answer 0 and do nothing.
    int StartDoc(const std::string& documentName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();

    // ---- Text ----
    bool TextOut(int x, int y, std::string_view text);
    // options ETO_OPAQUE (fill rect with the background colour), ETO_CLIPPED (clip to
    // rect); dx: advance of each byte in logical units.
    bool ExtTextOut(int x, int y, UINT options, const CRect* rect, std::string_view text, const int* dx = nullptr);
    CSize GetTextExtent(std::string_view text) const;
    CSize GetOutputTextExtent(std::string_view text) const { return GetTextExtent(text); }
    // How many bytes fit in maxExtent (fit), the extent of the first 1, 2 ... bytes
    // (partial, when not null: one entry per byte), and the extent of the whole text.
    bool GetTextExtentExPoint(std::string_view text, int maxExtent, int* fit, int* partial, CSize* size) const;
    // Widths of the bytes first..last, in logical units.
    bool GetCharWidth(UINT first, UINT last, int* widths) const;
    bool GetTextMetrics(TEXTMETRIC* metrics) const;
    std::string GetTextFace() const;
    // Returns the height of the text in logical units (0 on failure). With DT_CALCRECT
    // the rectangle's right and bottom are set to what the text needs and nothing is
    // drawn.
    int DrawText(std::string_view text, CRect* rect, UINT format);
    int DrawText(std::string_view text, CRect& rect, UINT format) { return DrawText(text, &rect, format); }

    // ---- Lines and shapes (the current pen outlines, the current brush fills) ----
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(CPoint p) { return MoveTo(p.x, p.y); }
    bool LineTo(int x, int y); // the end point itself is not drawn
    bool LineTo(CPoint p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const;
    bool Polyline(const CPoint* points, int count);
    bool Polygon(const CPoint* points, int count);
    bool Rectangle(int left, int top, int right, int bottom);
    bool Rectangle(const CRect& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
    bool RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
    bool RoundRect(const CRect& r, CPoint ellipse)
    {
        return RoundRect(r.left, r.top, r.right, r.bottom, ellipse.x, ellipse.y);
    }
    bool Ellipse(int left, int top, int right, int bottom);
    bool Ellipse(const CRect& r) { return Ellipse(r.left, r.top, r.right, r.bottom); }
    // Counter-clockwise (as seen on the device) from the ray through start to the ray
    // through end, on the ellipse bounded by the rectangle.
    bool Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    bool Arc(const CRect& r, CPoint start, CPoint end)
    {
        return Arc(r.left, r.top, r.right, r.bottom, start.x, start.y, end.x, end.y);
    }

    void FillRect(const CRect& rect, CBrush* brush);
    void FrameRect(const CRect& rect, CBrush* brush);
    void InvertRect(const CRect& rect);
    // Fills with a colour; leaves that colour as the background colour, as the
    // framework's FillSolidRect does.
    void FillSolidRect(const CRect& rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
    {
        FillSolidRect(CRect(x, y, x + cx, y + cy), color);
    }
    // A one-unit frame: top and left in topLeft, right and bottom in bottomRight.
    void Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
    {
        Draw3dRect(CRect(x, y, x + cx, y + cy), topLeft, bottomRight);
    }
    // EDGE_* with BF_* flags; with BF_ADJUST the rectangle shrinks by the edge drawn.
    bool DrawEdge(CRect* rect, UINT edge, UINT flags);
    void DrawFocusRect(const CRect& rect);
    bool PatBlt(int x, int y, int width, int height, DWORD rop);
    COLORREF SetPixel(int x, int y, COLORREF color);
    bool SetPixelV(int x, int y, COLORREF color) { return SetPixel(x, y, color) != CLR_NONE; }
    COLORREF GetPixel(int x, int y) const; // CLR_NONE where the device keeps no pixels

    // ---- Regions and clipping ----
    bool FillRgn(CRgn* region, CBrush* brush); // region in logical units
    bool PaintRgn(CRgn* region) { return FillRgn(region, GetCurrentBrush()); }
    // region in device units; null removes the clipping. Returns the region's kind.
    int SelectClipRgn(CRgn* region);
    int SelectClipRgn(CRgn* region, int mode);
    int IntersectClipRect(int left, int top, int right, int bottom); // logical
    int IntersectClipRect(const CRect& r) { return IntersectClipRect(r.left, r.top, r.right, r.bottom); }
    int ExcludeClipRect(int left, int top, int right, int bottom); // logical
    int ExcludeClipRect(const CRect& r) { return ExcludeClipRect(r.left, r.top, r.right, r.bottom); }
    int OffsetClipRgn(int dx, int dy); // logical
    // The smallest logical rectangle around what can be drawn: its device corners
    // mapped back, so under a y-up mapping its top is above (greater than) its bottom.
    int GetClipBox(CRect* rect) const;
    bool GetClipRgn(CRgn* region) const; // false when there is no clipping region
    bool RectVisible(const CRect& rect) const;
    bool PtVisible(int x, int y) const;

    // ---- Bitmaps ----
    bool BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);
    // A negative width or height mirrors the picture on that axis.
    bool StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth, int srcHeight,
                    DWORD rop);
    // Draws what the source holds except the pixels of exactly the key colour.
    bool TransparentBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                        int srcHeight, COLORREF key);
    // A bitmap straight to this context (the platform's StretchDIBits).
    bool DrawBitmap(const CBitmap& bitmap, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, DWORD rop = SRCCOPY);
    bool DrawBitmap(const CBitmap& bitmap, int x, int y)
    {
        return DrawBitmap(bitmap, x, y, bitmap.Width(), bitmap.Height(), 0, 0, bitmap.Width(), bitmap.Height());
    }
    // Draws the bitmap at its size leaving out the pixels of the key colour (default
    // magenta 0xFF00FF).
    bool DrawBitmapTransparent(const CBitmap& bitmap, int x, int y, COLORREF key = RGB(255, 0, 255));
    // Fills area with copies of the bitmap, the first one's corner at origin (a point
    // that may lie outside area, as a scrolled background's does).
    bool TileBitmap(const CBitmap& bitmap, const CRect& area, CPoint origin);

    DCImpl* GetImpl() const { return m_impl.get(); }

protected:
    std::unique_ptr<DCImpl> m_impl;
};
