/*
 * Keeps the values behind pens, brushes, fonts, regions and palettes, and hands out one shared
 * stock set of them. A Create call fills an empty object and refuses a filled one; DeleteObject
 * empties it so that it can be rebuilt. For pens, brushes and fonts the value-by-value forms fill
 * a LOG structure and pass it to the Indirect form, which makes the checks. Regions keep a QRegion
 * behind m_impl, and CombineRgn and SetRectRgn may overwrite a filled one. Font files are tracked
 * apart, in a map from path to the id Qt gave.
 */
#include "platform/draw/GdiObjects.h"

#include "platform/draw/DCInternal.h"
#include "platform/draw/FontCache.h"
#include "platform/system/Path.h"
#include "platform/system/QtPath.h"
#include "platform/system/Text.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPolygon>
#include <QRegion>
#include <algorithm>
#include <cstring>
#include <map>

// ---- LOGFONT ----

void LOGFONT::SetFaceName(std::string_view face)
{
    // Clearing the whole array first supplies the terminator and removes the tail of a longer
    // earlier name; the copy stops one byte short, so the last byte stays zero.
    std::memset(lfFaceName, 0, sizeof lfFaceName);
    std::memcpy(lfFaceName, face.data(), std::min<size_t>(face.size(), LF_FACESIZE - 1));
}

bool LOGFONT::operator==(const LOGFONT& o) const
{
    // strncmp stops at the terminator, so bytes left behind it do not make two fonts differ. Names
    // compare case-sensitively.
    return lfHeight == o.lfHeight && lfWidth == o.lfWidth && lfEscapement == o.lfEscapement &&
           lfOrientation == o.lfOrientation && lfWeight == o.lfWeight && lfItalic == o.lfItalic &&
           lfUnderline == o.lfUnderline && lfStrikeOut == o.lfStrikeOut && lfCharSet == o.lfCharSet &&
           lfOutPrecision == o.lfOutPrecision && lfClipPrecision == o.lfClipPrecision && lfQuality == o.lfQuality &&
           lfPitchAndFamily == o.lfPitchAndFamily && std::strncmp(lfFaceName, o.lfFaceName, LF_FACESIZE) == 0;
}

// ---- Pens, brushes, fonts ----

bool CPen::CreatePen(int style, int width, COLORREF color)
{
    LOGPEN pen;
    pen.lopnStyle = static_cast<UINT>(style);
    pen.lopnWidth = CPoint(width, 0);
    pen.lopnColor = color;
    return CreatePenIndirect(pen);
}

bool CPen::CreatePenIndirect(const LOGPEN& pen)
{
    if (m_created || m_stock)
        return false;
    m_pen = pen;
    // A negative width is stored as 0, the one-pixel pen, so a width of -3 draws like 0.
    if (m_pen.lopnWidth.x < 0)
        m_pen.lopnWidth.x = 0;
    m_created = true;
    return true;
}

bool CPen::GetLogPen(LOGPEN* pen) const
{
    if (!m_created || !pen)
        return false;
    *pen = m_pen;
    return true;
}

bool CPen::DeleteObject()
{
    if (m_stock || !m_created)
        return false;
    m_created = false;
    // Back to the defaults, because LogPen() returns m_pen without looking at m_created.
    m_pen = LOGPEN();
    return true;
}

bool CBrush::CreateSolidBrush(COLORREF color)
{
    LOGBRUSH brush;
    brush.lbStyle = BS_SOLID;
    brush.lbColor = color;
    return CreateBrushIndirect(brush);
}

bool CBrush::CreateBrushIndirect(const LOGBRUSH& brush)
{
    if (m_created || m_stock)
        return false;
    // Solid and null brushes only: hatched and pattern brushes are not drawn here.
    if (brush.lbStyle != BS_SOLID && brush.lbStyle != BS_NULL)
        return false;
    m_brush = brush;
    m_created = true;
    return true;
}

bool CBrush::GetLogBrush(LOGBRUSH* brush) const
{
    if (!m_created || !brush)
        return false;
    *brush = m_brush;
    return true;
}

bool CBrush::DeleteObject()
{
    if (m_stock || !m_created)
        return false;
    m_created = false;
    m_brush = LOGBRUSH();
    return true;
}

bool CFont::CreateFontIndirect(const LOGFONT& font)
{
    if (m_created || m_stock)
        return false;
    m_font = font;
    // The caller may have filled lfFaceName without SetFaceName; a zero in the last byte keeps
    // later string reads inside the array.
    m_font.lfFaceName[LF_FACESIZE - 1] = 0;
    m_created = true;
    return true;
}

bool CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, std::string_view faceName)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    lf.SetFaceName(faceName);
    return CreateFontIndirect(lf);
}

// Turns tenths of a point into device pixels and then, through DPtoLP, into the logical units of
// dc. 720 is 72 points per inch times 10 tenths: 120 (12 points) at 96 dots per inch gives 120 *
// 96 / 720 = 16, stored as -16. Without a dc, 96 is assumed and nothing is mapped.
bool CFont::CreatePointFont(int pointTenths, std::string_view faceName, CDC* dc)
{
    LOGFONT lf;
    lf.SetFaceName(faceName);
    const int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    CSize size(0, MulDiv(pointTenths, dpi, 720));
    if (dc)
        dc->DPtoLP(&size);
    // Negative asks for character height rather than cell height; abs comes first so that the sign
    // DPtoLP leaves does not matter.
    lf.lfHeight = -std::abs(size.cy);
    return CreateFontIndirect(lf);
}

bool CFont::GetLogFont(LOGFONT* font) const
{
    if (!m_created || !font)
        return false;
    *font = m_font;
    return true;
}

bool CFont::DeleteObject()
{
    if (m_stock || !m_created)
        return false;
    m_created = false;
    m_font = LOGFONT();
    return true;
}

// ---- Regions ----

namespace {

// The kind follows from how many rectangles QRegion needs: an L shape takes two, so it is
// COMPLEXREGION.
int RegionKind(const QRegion& r)
{
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Accepts the edges in either order and gives QRect a width and height, since QRect's own right()
// and bottom() are inclusive: left 10 and right 0 become x 0, width 10, with right() 9.
QRect HalfOpen(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

// Impl is only declared in the header, so the destructor has to be defined where the full type is
// known. m_impl is set here for the object's whole life, which is why the methods use it without a
// null test.
CRgn::CRgn() : m_impl(std::make_unique<Impl>()) {}
CRgn::~CRgn() = default;

bool CRgn::IsCreated() const
{
    return m_impl->created;
}

bool CRgn::DeleteObject()
{
    if (!m_impl->created)
        return false;
    m_impl->region = QRegion();
    m_impl->created = false;
    return true;
}

bool CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    if (m_impl->created)
        return false;
    // created is kept apart from the content, so a zero-width rectangle still gives a created
    // region, one that reports NULLREGION.
    m_impl->region = QRegion(HalfOpen(left, top, right, bottom));
    m_impl->created = true;
    return true;
}

bool CRgn::CreateRectRgnIndirect(const CRect& r)
{
    return CreateRectRgn(r.left, r.top, r.right, r.bottom);
}

bool CRgn::CreateEllipticRgn(int left, int top, int right, int bottom)
{
    if (m_impl->created)
        return false;
    m_impl->region = QRegion(HalfOpen(left, top, right, bottom), QRegion::Ellipse);
    m_impl->created = true;
    return true;
}

bool CRgn::CreateEllipticRgnIndirect(const CRect& r)
{
    return CreateEllipticRgn(r.left, r.top, r.right, r.bottom);
}

// A fill mode other than WINDING means odd-even, where an area the outline encloses twice is left
// out. Qt closes the outline, so the first point need not be repeated.
bool CRgn::CreatePolygonRgn(const CPoint* points, int count, int fillMode)
{
    if (m_impl->created || !points || count < 2)
        return false;
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i)
        polygon.setPoint(i, points[i].x, points[i].y);
    m_impl->region = QRegion(polygon, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    m_impl->created = true;
    return true;
}

// Unites a band short of the left and right edges, a band short of the top and bottom, and an
// ellipse in each corner. For (0, 0, 100, 50) with 20 x 20 corners, rx and ry are 10: the bands
// cover x 10 to 89 and y 10 to 39, and the right-hand ellipses start at 99 + 1 - 20 = 80.
bool CRgn::CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height)
{
    if (m_impl->created)
        return false;
    const QRect r = HalfOpen(left, top, right, bottom);
    // width and height are full diameters, hence the halving; the cap at half a side keeps
    // opposite corners from overlapping.
    const int rx = std::min(std::abs(width) / 2, r.width() / 2);
    const int ry = std::min(std::abs(height) / 2, r.height() / 2);
    QRegion region(r.adjusted(rx, 0, -rx, 0));
    region += QRegion(r.adjusted(0, ry, 0, -ry));
    // With either radius 0, one of the bands is already the whole rectangle.
    if (rx > 0 && ry > 0) {
        const QSize corner(2 * rx, 2 * ry);
        region += QRegion(QRect(r.topLeft(), corner), QRegion::Ellipse);
        region += QRegion(QRect(QPoint(r.right() + 1 - 2 * rx, r.top()), corner), QRegion::Ellipse);
        region += QRegion(QRect(QPoint(r.left(), r.bottom() + 1 - 2 * ry), corner), QRegion::Ellipse);
        region += QRegion(QRect(QPoint(r.right() + 1 - 2 * rx, r.bottom() + 1 - 2 * ry), corner), QRegion::Ellipse);
    }
    m_impl->region = region;
    m_impl->created = true;
    return true;
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode)
{
    if (!a || !a->IsCreated())
        return RGN_ERROR;
    // ra and rb refer to the operands themselves and this may be one of them, so the answer is
    // built in a local. An error return leaves this region unchanged.
    QRegion result;
    if (mode == RGN_COPY) {
        result = a->m_impl->region;
    } else {
        if (!b || !b->IsCreated())
            return RGN_ERROR;
        const QRegion& ra = a->m_impl->region;
        const QRegion& rb = b->m_impl->region;
        switch (mode) {
        case RGN_AND:
            result = ra.intersected(rb);
            break;
        case RGN_OR:
            result = ra.united(rb);
            break;
        case RGN_XOR:
            result = ra.xored(rb);
            break;
        case RGN_DIFF:
            result = ra.subtracted(rb);
            break;
        default:
            return RGN_ERROR;
        }
    }
    // A filled region is replaced without DeleteObject, and an empty one becomes created. Disjoint
    // operands under RGN_AND give a created region and NULLREGION, not RGN_ERROR.
    m_impl->region = result;
    m_impl->created = true;
    return RegionKind(result);
}

int CRgn::CopyRgn(const CRgn* source)
{
    return CombineRgn(source, nullptr, RGN_COPY);
}

bool CRgn::PtInRegion(int x, int y) const
{
    return m_impl->created && m_impl->region.contains(QPoint(x, y));
}

bool CRgn::RectInRegion(const CRect& rect) const
{
    return m_impl->created && m_impl->region.intersects(HalfOpen(rect.left, rect.top, rect.right, rect.bottom));
}

// rect may be null when only the kind is wanted. The far edges are left plus width and top plus
// height: for (0, 0, 10, 10) Qt's right() is 9, but the box reports 10.
int CRgn::GetRgnBox(CRect* rect) const
{
    if (!m_impl->created)
        return RGN_ERROR;
    const QRect b = m_impl->region.boundingRect();
    if (rect)
        *rect = b.isEmpty() ? CRect() : CRect(b.left(), b.top(), b.left() + b.width(), b.top() + b.height());
    return RegionKind(m_impl->region);
}

int CRgn::OffsetRgn(int dx, int dy)
{
    if (!m_impl->created)
        return RGN_ERROR;
    m_impl->region.translate(dx, dy);
    return RegionKind(m_impl->region);
}

// Compares the pixels covered, not the way the regions were made. Two uncreated regions do not
// count as equal.
bool CRgn::EqualRgn(const CRgn* other) const
{
    return other && m_impl->created && other->m_impl->created && m_impl->region == other->m_impl->region;
}

void CRgn::SetRectRgn(int left, int top, int right, int bottom)
{
    m_impl->region = QRegion(HalfOpen(left, top, right, bottom));
    m_impl->created = true;
}

// The pieces do not overlap, so their areas can be summed. An empty or uncreated region gives an
// empty vector.
std::vector<CRect> CRgn::GetRects() const
{
    std::vector<CRect> rects;
    for (const QRect& r : m_impl->region)
        rects.emplace_back(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    return rects;
}

// ---- Palettes ----

bool CPalette::CreatePalette(const std::vector<PALETTEENTRY>& entries)
{
    if (m_created || entries.empty())
        return false;
    m_entries = entries;
    m_created = true;
    return true;
}

// Clips the request to the entries present and returns how many were copied: with 20 entries,
// start 15 and count 10 fill five. out needs room for that many.
UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* out) const
{
    UINT n = 0;
    for (; n < count && start + n < m_entries.size(); ++n)
        out[n] = m_entries[start + n];
    return n;
}

UINT CPalette::SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* in)
{
    UINT n = 0;
    for (; n < count && start + n < m_entries.size(); ++n)
        m_entries[start + n] = in[n];
    return n;
}

bool CPalette::DeleteObject()
{
    if (m_stock || !m_created)
        return false;
    m_entries.clear();
    m_created = false;
    return true;
}

// ---- Stock objects ----

namespace {

// The 20 colours a palette display keeps for itself: ten at the start, ten at the end.
constexpr COLORREF kReservedColors[20] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128),
    RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192), RGB(192, 220, 192), RGB(166, 202, 240),
    RGB(255, 251, 240), RGB(160, 160, 164), RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),
    RGB(255, 255, 0),   RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255),
};

} // namespace

// Owns the single set of stock objects. As a friend of CGdiObject it can set m_stock, after which
// DeleteObject refuses. Callers get pointers into its arrays and must not free them.
class StockObjects
{
public:
    static StockObjects& Get()
    {
        static StockObjects stock;
        return stock;
    }

    // The index picks the array slot, so the brush constants must run from 0 in the order of
    // brushColors. Two fonts lie outside the run starting at OEM_FIXED_FONT and take slots 5 and
    // 6.
    CGdiObject* Find(int index)
    {
        switch (index) {
        case WHITE_BRUSH:
        case LTGRAY_BRUSH:
        case GRAY_BRUSH:
        case DKGRAY_BRUSH:
        case BLACK_BRUSH:
        case NULL_BRUSH:
            return &brushes[index];
        case WHITE_PEN:
        case BLACK_PEN:
        case NULL_PEN:
            return &pens[index - WHITE_PEN];
        case OEM_FIXED_FONT:
        case ANSI_FIXED_FONT:
        case ANSI_VAR_FONT:
        case SYSTEM_FONT:
        case DEVICE_DEFAULT_FONT:
            return &fonts[index - OEM_FIXED_FONT];
        case SYSTEM_FIXED_FONT:
            return &fonts[5];
        case DEFAULT_GUI_FONT:
            return &fonts[6];
        case DEFAULT_PALETTE:
            return &palette;
        default:
            return nullptr;
        }
    }

private:
    StockObjects()
    {
        const COLORREF brushColors[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                        RGB(64, 64, 64),    RGB(0, 0, 0),       0};
        for (int i = 0; i < 6; ++i) {
            LOGBRUSH b;
            b.lbStyle = i == NULL_BRUSH ? BS_NULL : BS_SOLID;
            b.lbColor = brushColors[i];
            brushes[i].CreateBrushIndirect(b);
            // Set after creation, since CreateBrushIndirect refuses an object already marked as
            // stock.
            brushes[i].m_stock = true;
        }
        pens[0].CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
        pens[1].CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
        pens[2].CreatePen(PS_NULL, 0, 0);
        for (CPen& p : pens)
            p.m_stock = true;
        // The stock fonts, in pixels at 96 dots per inch: the fixed faces at 12 pixels,
        // the variable (dialog and control) faces at 13, the system font at 16 bold.
        struct FontSpec
        {
            int height;
            int weight;
            BYTE pitchAndFamily;
            const char* face;
        };
        // Row order is the slot order in Find, so moving a row gives an index the wrong font.
        const FontSpec specs[7] = {
            {-12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier New"},     // OEM_FIXED_FONT
            {-12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier New"},     // ANSI_FIXED_FONT
            {-13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"}, // ANSI_VAR_FONT
            {16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System"},           // SYSTEM_FONT
            {16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System"},           // DEVICE_DEFAULT_FONT
            {-12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier New"},     // SYSTEM_FIXED_FONT
            {-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg"},  // DEFAULT_GUI_FONT
        };
        for (int i = 0; i < 7; ++i) {
            LOGFONT lf;
            lf.lfHeight = specs[i].height;
            lf.lfWeight = specs[i].weight;
            lf.lfPitchAndFamily = specs[i].pitchAndFamily;
            lf.SetFaceName(specs[i].face);
            fonts[i].CreateFontIndirect(lf);
            fonts[i].m_stock = true;
        }
        std::vector<PALETTEENTRY> entries;
        for (COLORREF c : kReservedColors)
            entries.push_back({GetRValue(c), GetGValue(c), GetBValue(c), 0});
        palette.CreatePalette(entries);
        palette.m_stock = true;
    }

    CBrush brushes[6];
    CPen pens[3];
    CFont fonts[7];
    CPalette palette;
};

CGdiObject* GetStockObject(int index)
{
    return StockObjects::Get().Find(index);
}
CPen* GetStockPen(int index)
{
    // The cast turns the index of another kind of object, such as a brush, into nullptr, just like
    // an unknown index.
    return dynamic_cast<CPen*>(GetStockObject(index));
}
CBrush* GetStockBrush(int index)
{
    return dynamic_cast<CBrush*>(GetStockObject(index));
}
CFont* GetStockFont(int index)
{
    return dynamic_cast<CFont*>(GetStockObject(index));
}

UINT GetSystemPaletteEntries(UINT start, UINT count, PALETTEENTRY* out)
{
    // A 256-entry system palette: the reserved colours at both ends, black between.
    UINT n = 0;
    for (; n < count && start + n < 256; ++n) {
        const UINT i = start + n;
        // Slots 0 to 9 take the first ten reserved colours and 246 to 255 the last ten: slot 250
        // reads entry 250 - 236 = 14, pure green.
        COLORREF c = 0;
        if (i < 10)
            c = kReservedColors[i];
        else if (i >= 246)
            c = kReservedColors[i - 236];
        out[n] = {GetRValue(c), GetGValue(c), GetBValue(c), 0};
    }
    return n;
}

// ---- Font files ----

namespace {
// Keyed by the native form of the requested path, not the path found on disk, so
// RemoveFontResource can find the entry from the same argument.
std::map<std::string, int>& AddedFonts()
{
    static std::map<std::string, int> added;
    return added;
}
} // namespace

// Loading a file needs a QGuiApplication, because Qt's font database depends on one. An OCR name
// returns 1 even without it; if RegisterPlatformFonts fails, the name is tried as a file like the
// others.
int AddFontResource(const std::string& path)
{
    const std::string native = NativePath(path);
    const std::string stem = MakeUpper(PathStem(native));
    // The OCR-A face comes with the platform; its old bitmap-font file is not needed.
    if (stem == "HVNOCRA" || stem.rfind("OCR", 0) == 0) {
        if (!QGuiApplication::instance() || RegisterPlatformFonts())
            return 1;
    }
    if (!QGuiApplication::instance())
        return 0;
    const std::string found = FindFileNoCase(PathFolder(native), PathFileName(native));
    if (found.empty())
        return 0;
    const int id = QFontDatabase::addApplicationFont(PathToQt(found));
    if (id < 0)
        return 0;
    AddedFonts()[native] = id;
    return static_cast<int>(QFontDatabase::applicationFontFamilies(id).size());
}

bool RemoveFontResource(const std::string& path)
{
    const std::string native = NativePath(path);
    auto it = AddedFonts().find(native);
    // A path with no recorded id counts as success: a name served by the platform's own face was
    // not put in the map.
    if (it == AddedFonts().end())
        return true;
    const bool ok = QFontDatabase::removeApplicationFont(it->second);
    AddedFonts().erase(it);
    return ok;
}
