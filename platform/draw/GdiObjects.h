#pragma once
// The drawing objects a drawing context selects: pens, brushes, fonts, regions and
// palettes, each described by plain values (LOGPEN, LOGBRUSH, LOGFONT), plus the
// colour helpers. A context copies the description when an object is selected, so an
// object can be rebuilt or destroyed once it is selected out again.

#include "platform/system/Constants.h"
#include "platform/system/Geometry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// ---- Colours: 0x00BBGGRR. A top byte of 0x02 marks a palette-relative colour
// (PALETTERGB); on our true-colour devices that flag is accepted and ignored. ----
constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr COLORREF PALETTERGB(int r, int g, int b)
{
    return 0x02000000u | RGB(r, g, b);
}
constexpr BYTE GetRValue(COLORREF c)
{
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c)
{
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c)
{
    return static_cast<BYTE>((c >> 16) & 0xFF);
}
// The plain RGB value of any colour the system passes (palette flag removed).
constexpr COLORREF PlainColor(COLORREF c)
{
    return c & 0x00FFFFFFu;
}

struct LOGPEN
{
    UINT lopnStyle = PS_SOLID;
    CPoint lopnWidth; // x is the width in logical units; 0 draws one device pixel
    COLORREF lopnColor = 0;
};

struct LOGBRUSH
{
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    int lbHatch = 0; // read from stored brushes; hatched brushes are refused
};

// A font as the system asks for it. lfHeight < 0: character (em) height, > 0: cell
// height, 0: the default size; both in logical units of the context it is used on.
struct LOGFONT
{
    int lfHeight = 0;
    int lfWidth = 0; // average character width, 0 = the face's own
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = DEFAULT_CHARSET;
    BYTE lfOutPrecision = OUT_DEFAULT_PRECIS;
    BYTE lfClipPrecision = CLIP_DEFAULT_PRECIS;
    BYTE lfQuality = DEFAULT_QUALITY;
    BYTE lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    char lfFaceName[LF_FACESIZE] = {};

    void SetFaceName(std::string_view face); // cut at 31 characters
    bool operator==(const LOGFONT& o) const;
};

// What a context reports of its selected font, in logical units.
struct TEXTMETRIC
{
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmWeight = 0;
    int tmOverhang = 0; // always 0: our faces are outline fonts
    int tmDigitizedAspectX = 96;
    int tmDigitizedAspectY = 96;
    BYTE tmFirstChar = 0x20;
    BYTE tmLastChar = 0xFF;
    BYTE tmDefaultChar = 0x1F;
    BYTE tmBreakChar = 0x20;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
};

// Base of everything a context selects. An object that was never created (or was
// deleted) is empty and selects nothing.
class CGdiObject
{
public:
    virtual ~CGdiObject() = default;
    virtual int GetObjectType() const = 0; // OBJ_PEN, OBJ_BRUSH ...
    virtual bool IsCreated() const = 0;
    virtual bool DeleteObject() = 0;
    // A stock object cannot be deleted (DeleteObject on it does nothing).
    bool IsStock() const { return m_stock; }

protected:
    bool m_stock = false;
    friend class StockObjects;
};

class CPen : public CGdiObject
{
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    bool CreatePen(int style, int width, COLORREF color);
    bool CreatePenIndirect(const LOGPEN& pen);
    bool GetLogPen(LOGPEN* pen) const;
    const LOGPEN& LogPen() const { return m_pen; }
    int GetObjectType() const override { return OBJ_PEN; }
    bool IsCreated() const override { return m_created; }
    bool DeleteObject() override;

private:
    LOGPEN m_pen;
    bool m_created = false;
};

class CBrush : public CGdiObject
{
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    bool CreateSolidBrush(COLORREF color);
    bool CreateBrushIndirect(const LOGBRUSH& brush);
    bool GetLogBrush(LOGBRUSH* brush) const;
    const LOGBRUSH& LogBrush() const { return m_brush; }
    int GetObjectType() const override { return OBJ_BRUSH; }
    bool IsCreated() const override { return m_created; }
    bool DeleteObject() override;

private:
    LOGBRUSH m_brush;
    bool m_created = false;
};

class CFont : public CGdiObject
{
public:
    CFont() = default;
    bool CreateFontIndirect(const LOGFONT& font);
    bool CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, std::string_view faceName);
    // Height in tenths of a point at the context's logical inch (the framework's helper).
    bool CreatePointFont(int pointTenths, std::string_view faceName, class CDC* dc = nullptr);
    bool GetLogFont(LOGFONT* font) const;
    const LOGFONT& LogFont() const { return m_font; }
    int GetObjectType() const override { return OBJ_FONT; }
    bool IsCreated() const override { return m_created; }
    bool DeleteObject() override;

private:
    LOGFONT m_font;
    bool m_created = false;
};

// A set of pixels with GDI's half-open rectangles: a rectangle region (0,0,10,10) holds
// (9,9) but not (10,10). Coordinates are whatever the user means: FillRgn maps them
// as logical units, SelectClipRgn takes them as device units.
class CRgn : public CGdiObject
{
public:
    CRgn();
    ~CRgn() override;
    CRgn(const CRgn&) = delete;
    CRgn& operator=(const CRgn&) = delete;

    bool CreateRectRgn(int left, int top, int right, int bottom);
    bool CreateRectRgnIndirect(const CRect& rect);
    bool CreateEllipticRgn(int left, int top, int right, int bottom);
    bool CreateEllipticRgnIndirect(const CRect& rect);
    bool CreatePolygonRgn(const CPoint* points, int count, int fillMode);
    bool CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
    // this = a op b (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY uses a); returns
    // NULLREGION, SIMPLEREGION, COMPLEXREGION or RGN_ERROR. this may be a or b.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    int CopyRgn(const CRgn* source);
    bool PtInRegion(int x, int y) const;
    bool PtInRegion(CPoint p) const { return PtInRegion(p.x, p.y); }
    bool RectInRegion(const CRect& rect) const;
    int GetRgnBox(CRect* rect) const;
    int OffsetRgn(int dx, int dy);
    bool EqualRgn(const CRgn* other) const;
    void SetRectRgn(int left, int top, int right, int bottom);
    // The region as rectangles (top to bottom, left to right).
    std::vector<CRect> GetRects() const;

    int GetObjectType() const override { return OBJ_REGION; }
    bool IsCreated() const override;
    bool DeleteObject() override;

    struct Impl;
    Impl* GetImpl() const { return m_impl.get(); }

private:
    std::unique_ptr<Impl> m_impl;
};

struct PALETTEENTRY
{
    BYTE peRed = 0;
    BYTE peGreen = 0;
    BYTE peBlue = 0;
    BYTE peFlags = 0;
};

// Palettes exist so that the system's calls read as written; every device here is
// true-colour, so selecting and realising one changes no colour.
class CPalette : public CGdiObject
{
public:
    bool CreatePalette(const std::vector<PALETTEENTRY>& entries);
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* out) const;
    UINT SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* in);
    int GetObjectType() const override { return OBJ_PAL; }
    bool IsCreated() const override { return m_created; }
    bool DeleteObject() override;

private:
    std::vector<PALETTEENTRY> m_entries;
    bool m_created = false;
};

// The stock objects (WHITE_BRUSH ... DEFAULT_GUI_FONT, DEFAULT_PALETTE); nullptr for
// an unknown index. They live as long as the program.
CGdiObject* GetStockObject(int index);
CPen* GetStockPen(int index);
CBrush* GetStockBrush(int index);
CFont* GetStockFont(int index);

// Makes a font file's faces available (a .ttf or .otf); a name of a face that the
// platform already provides (the OCR-A face's "HVNOCRA.FON") succeeds without a file.
// Returns the number of faces added, 0 on failure.
int AddFontResource(const std::string& path);
bool RemoveFontResource(const std::string& path);

// The 20 colours a palette-based display reserves (first ten, last ten), for code that
// fills the reserved slots of its own palette.
UINT GetSystemPaletteEntries(UINT start, UINT count, PALETTEENTRY* out);
