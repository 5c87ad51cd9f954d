/*
 * Draws lines, shapes, edges, regions and pictures, given in logical units, onto a replaceable
 * device. A drawing call converts its coordinates with the mapping in DCState, lets ApplyClip
 * bring the device's clip up to date, turns the pen or brush description into a spec and hands
 * device pixels to the device. The state is a plain value, so SaveDC and RestoreDC copy it whole.
 * Two things derived from it are refreshed on demand: the font entry, dropped when the extents,
 * font or device change, and the device's clip, marked stale when the clip, bitmap, page or device
 * changes.
 */
#include "platform/draw/DC.h"

#include "platform/draw/DCInternal.h"
#include "platform/draw/SystemMetrics.h"

#include <QPolygonF>
#include <algorithm>
#include <climits>
#include <cmath>

// ---- Mapping helpers ----

int ScaleRound(int64_t v, int64_t num, int64_t den)
{
    // A zero divisor gives 0 instead of a division fault, so a conversion through an empty extent
    // collapses to the origin.
    if (den == 0)
        return 0;
    // The product is formed in 64 bits and rounded to the nearest whole number, halves away from
    // zero. For 5 * 1 / 2, q is 2 and r is 1; twice r reaches 2, so the result is 3. For -5 the
    // same steps give -3, so shapes mirrored about the origin stay symmetrical.
    const int64_t p = v * num;
    int64_t q = p / den;
    const int64_t r = p % den;
    if (2 * (r < 0 ? -r : r) >= (den < 0 ? -den : den))
        q += ((p < 0) != (den < 0)) ? -1 : 1;
    // Results beyond the int range stick at its ends rather than wrapping to the opposite side.
    return static_cast<int>(std::clamp<int64_t>(q, INT_MIN, INT_MAX));
}

// Subtracts the window origin, scales by viewport over window extent, then adds the viewport
// origin. In MM_LOENGLISH at 96 dpi the extents are 96 and 100, so x = 150 becomes pixel 144. The
// cast to 64 bits comes before the subtraction so that this cannot overflow.
int ToDeviceX(const DCState& s, int x)
{
    return ScaleRound(static_cast<int64_t>(x) - s.windowOrg.x, s.viewportExt.cx, s.windowExt.cx) + s.viewportOrg.x;
}

// The metric modes have a negative viewport height, which turns the axis: in MM_LOENGLISH at 96
// dpi, y = -100 lands 96 pixels below the origin.
int ToDeviceY(const DCState& s, int y)
{
    return ScaleRound(static_cast<int64_t>(y) - s.windowOrg.y, s.viewportExt.cy, s.windowExt.cy) + s.viewportOrg.y;
}

QPoint ToDevice(const DCState& s, CPoint p)
{
    return QPoint(ToDeviceX(s, p.x), ToDeviceY(s, p.y));
}

// The inverse of ToDeviceX up to rounding, so a round trip need not return the same number: in
// MM_LOMETRIC at 96 dpi, 10 becomes pixel 4, and pixel 4 becomes 11.
int ToLogicalX(const DCState& s, int x)
{
    return ScaleRound(static_cast<int64_t>(x) - s.viewportOrg.x, s.windowExt.cx, s.viewportExt.cx) + s.windowOrg.x;
}

int ToLogicalY(const DCState& s, int y)
{
    return ScaleRound(static_cast<int64_t>(y) - s.viewportOrg.y, s.windowExt.cy, s.viewportExt.cy) + s.windowOrg.y;
}

// Maps both corners and then sorts them, so callers get a width and height of at least zero
// whichever way the axes run or the caller ordered the edges. The direction is lost by this; code
// that must mirror uses DeviceSpan instead.
QRect ToDeviceRect(const DCState& s, int left, int top, int right, int bottom)
{
    int x0 = ToDeviceX(s, left), x1 = ToDeviceX(s, right);
    int y0 = ToDeviceY(s, top), y1 = ToDeviceY(s, bottom);
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    // The right and bottom edges are exclusive: 0 to 10 covers pixels 0 to 9. QRect::right() and
    // bottom() name the last pixel inside, which is why code here writes left() + width() for the
    // edge itself.
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

// Lengths are scaled by the absolute extents and without origins, so the sign of w survives even
// on a turned axis. A caller that needs the axis direction has to apply it itself, as
// OffsetClipRgn does.
int DeviceToLogicalWidth(const DCState& s, int w)
{
    return ScaleRound(w, std::abs(s.windowExt.cx), std::abs(s.viewportExt.cx));
}
int DeviceToLogicalHeight(const DCState& s, int h)
{
    return ScaleRound(h, std::abs(s.windowExt.cy), std::abs(s.viewportExt.cy));
}
int LogicalToDeviceWidth(const DCState& s, int w)
{
    return ScaleRound(w, std::abs(s.viewportExt.cx), std::abs(s.windowExt.cx));
}
int LogicalToDeviceHeight(const DCState& s, int h)
{
    return ScaleRound(h, std::abs(s.viewportExt.cy), std::abs(s.windowExt.cy));
}

// Only the three colour bytes are taken; whatever the top byte of the COLORREF holds is dropped,
// and the QColor is opaque.
QColor ToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF FromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}

// Looks the font up once and keeps its address in d.font; null means it has to be looked up again.
// The height depends on the extents and on the device, so whoever changes either must reset
// d.font. A device must be attached, since its resolution and metrics are read here.
const FontEntry& CurrentFont(DCImpl& d)
{
    if (!d.font) {
        const LOGFONT& lf = d.s.fontDesc;
        const DeviceCaps& caps = d.device->Caps();
        qreal height;
        bool cell = false;
        if (lf.lfHeight == 0) {
            // This default ignores the mapping mode: at 96 dpi it is 12 * 96 / 72 = 16 pixels,
            // however large a logical unit is.
            height = MulDiv(12, caps.dpiY, 72); // a 12-point default, in device units
        } else {
            // The height stays a real number here: -10 with extents 96 over 100 asks for 9.6
            // pixels. The sign is not a direction but a kind: positive is the height of the
            // character cell, negative that of the em, so it is passed on separately in cell.
            height = std::abs(static_cast<qreal>(lf.lfHeight) * d.s.viewportExt.cy / d.s.windowExt.cy);
            cell = lf.lfHeight > 0;
        }
        const int width = lf.lfWidth ? std::abs(LogicalToDeviceWidth(d.s, lf.lfWidth)) : 0;
        // The address outlives this call, so the entry has to stay where it is for as long as
        // d.font may point to it.
        d.font = &GetFontEntry(lf, height, cell, width, d.device->FixedMetrics());
    }
    return *d.font;
}

// The area that can really be reached, in device pixels: the program's own clip, or the whole
// device when there is none, cut down by the device's system clip if it has one.
QRegion EffectiveClip(const DCImpl& d)
{
    QRegion r = d.s.hasClip ? d.s.clip : QRegion(d.device->Bounds());
    if (const QRegion* sys = d.device->SystemClip())
        r &= *sys;
    return r;
}

// Hands the clip to the device only when it is stale, so a run of drawing calls pays for it once.
// Drawing code has to call this before it touches the device, and code that alters the clip must
// set clipDirty, or the old clip stays in force.
void ApplyClip(DCImpl& d)
{
    if (!d.clipDirty)
        return;
    d.clipDirty = false;
    const QRegion* sys = d.device->SystemClip();
    if (d.s.hasClip) {
        if (sys) {
            // The combined region lives only until the end of this block, so SetClip has to use or
            // copy it before returning.
            const QRegion r = d.s.clip & *sys;
            d.device->SetClip(&r);
        } else {
            d.device->SetClip(&d.s.clip);
        }
    } else {
        // Without a clip of the program's own the system clip stands alone; the pointer is null
        // when the device has none either.
        d.device->SetClip(sys);
    }
}

namespace {

// Puts the drawing state back to its defaults and empties the save stack, but leaves the device
// alone. It needs no device, so the constructor can use it too.
void ResetState(DCImpl& d)
{
    d.s = DCState();
    d.saved.clear();
    d.s.pen = GetStockPen(BLACK_PEN);
    // The description is copied next to the pointer, and drawing reads only the copy. The pointer
    // serves to hand the object back when another one is selected.
    d.s.penDesc = d.s.pen->LogPen();
    d.s.brush = GetStockBrush(WHITE_BRUSH);
    d.s.brushDesc = d.s.brush->LogBrush();
    d.s.font = GetStockFont(SYSTEM_FONT);
    d.s.fontDesc = d.s.font->LogFont();
    d.font = nullptr;
    d.clipDirty = true;
}

// The fixed scales of the metric mapping modes: logical units per inch.
int UnitsPerInch(int mode)
{
    // Tenths and hundredths of a millimetre give 254 and 2540 to the inch, twips 1440. The result
    // 0 stands for a mode without a fixed scale, and SetMapMode uses it as a false condition.
    switch (mode) {
    case MM_LOMETRIC:
        return 254;
    case MM_HIMETRIC:
        return 2540;
    case MM_LOENGLISH:
        return 100;
    case MM_HIENGLISH:
        return 1000;
    case MM_TWIPS:
        return 1440;
    default:
        return 0;
    }
}

// In MM_ISOTROPIC one logical unit has the same size on both axes: the viewport
// extent shrinks on the axis that would be stretched more.
void AdjustIsotropic(DCState& s)
{
    if (s.mapMode != MM_ISOTROPIC)
        return;
    // Divides by the window extent, which is never zero here because the setters refuse zero.
    const double sx = std::abs(static_cast<double>(s.viewportExt.cx) / s.windowExt.cx);
    const double sy = std::abs(static_cast<double>(s.viewportExt.cy) / s.windowExt.cy);
    // The axis with the larger scale is cut back to the smaller one. With a window of 200 by 100
    // and a viewport of 300 by 300 the scales are 1.5 and 3, so the viewport height becomes 300 *
    // 100 / 200 = 150. The sign is put back afterwards, keeping the direction of the axis.
    if (sx < sy) {
        const int v = ScaleRound(std::abs(s.viewportExt.cx), std::abs(s.windowExt.cy), std::abs(s.windowExt.cx));
        s.viewportExt.cy = s.viewportExt.cy < 0 ? -v : v;
    } else if (sy < sx) {
        const int v = ScaleRound(std::abs(s.viewportExt.cy), std::abs(s.windowExt.cx), std::abs(s.windowExt.cy));
        s.viewportExt.cx = s.viewportExt.cx < 0 ? -v : v;
    }
}

bool HasPen(const DCState& s)
{
    // The style word also carries the end cap and join bits, so it is masked before the
    // comparison.
    return (s.penDesc.lopnStyle & PS_STYLE_MASK) != PS_NULL;
}
bool HasBrush(const DCState& s)
{
    return s.brushDesc.lbStyle != BS_NULL;
}

// A width of zero or less means one pixel at any scale. Other widths are scaled, but never fall
// below one pixel, so a thin pen does not vanish when the mapping shrinks the drawing.
int PenWidth(const DCState& s)
{
    const int w = s.penDesc.lopnWidth.x;
    return w <= 0 ? 1 : std::max(1, LogicalToDeviceWidth(s, w));
}

PenSpec MakePen(const DCState& s)
{
    PenSpec pen;
    pen.color = ToQColor(s.penDesc.lopnColor);
    pen.width = PenWidth(s);
    pen.style = static_cast<int>(s.penDesc.lopnStyle & PS_STYLE_MASK);
    // Styled (dashed, dotted) lines exist only one pixel wide; wider pens draw solid.
    if (pen.width > 1 && pen.style != PS_INSIDEFRAME)
        pen.style = PS_SOLID;
    pen.endCap = static_cast<int>(s.penDesc.lopnStyle & PS_ENDCAP_MASK);
    pen.join = static_cast<int>(s.penDesc.lopnStyle & PS_JOIN_MASK);
    return pen;
}

// Only the colour is carried over. A BS_NULL brush would come out as a colour like any other, so
// FillWithBrush and FillPathWithBrush test for it before they call this.
BrushSpec MakeBrush(const LOGBRUSH& b)
{
    BrushSpec brush;
    brush.color = ToQColor(b.lbColor);
    return brush;
}

// PS_INSIDEFRAME counts as solid because it differs only in where FrameWithPen and OutlineRect
// place the line, not in how it looks.
bool IsSolidPen(const PenSpec& p)
{
    return p.style == PS_SOLID || p.style == PS_INSIDEFRAME;
}

// Fills a device rectangle with a brush.
void FillWithBrush(DCImpl& d, const QRect& r, const LOGBRUSH& b)
{
    if (r.isEmpty() || b.lbStyle == BS_NULL)
        return;
    d.device->FillRect(r, MakeBrush(b), R2_COPYPEN);
}

void FillPathWithBrush(DCImpl& d, const QPainterPath& path)
{
    if (!HasBrush(d.s))
        return;
    d.device->FillPath(path, MakeBrush(d.s.brushDesc), R2_COPYPEN);
}

void FillSolid(DCImpl& d, const QRect& r, QColor color)
{
    if (r.isEmpty())
        return;
    BrushSpec b;
    b.color = color;
    d.device->FillRect(r, b, R2_COPYPEN);
}

// A one-pixel solid line from a to b, b itself left out.
void ThinLine(DCImpl& d, QPoint a, QPoint b, const PenSpec& pen)
{
    BrushSpec brush;
    brush.color = pen.color;
    // With the end left out, a line from a point to itself has no pixels.
    if (a == b)
        return;
    if (a.y() == b.y()) {
        // The start pixel is in and the end pixel out, in both directions. Going left from x = 10
        // to x = 5 gives a rectangle at 6 with width 5, which covers 10 down to 6.
        const QRect r =
            a.x() < b.x() ? QRect(a.x(), a.y(), b.x() - a.x(), 1) : QRect(b.x() + 1, a.y(), a.x() - b.x(), 1);
        d.device->FillRect(r, brush, R2_COPYPEN);
        return;
    }
    if (a.x() == b.x()) {
        const QRect r =
            a.y() < b.y() ? QRect(a.x(), a.y(), 1, b.y() - a.y()) : QRect(a.x(), b.y() + 1, 1, a.y() - b.y());
        d.device->FillRect(r, brush, R2_COPYPEN);
        return;
    }
    const int dx = b.x() - a.x(), dy = b.y() - a.y();
    // The longer side counts the pixel steps; going one step less finds the last pixel to paint.
    // From (0, 0) to (10, 5) there are 10 steps, and nine tenths of the way rounds to (9, 5).
    const int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps <= 1) {
        // The end is a diagonal neighbour, so only the start pixel is left to paint.
        d.device->FillRect(QRect(a, QSize(1, 1)), brush, R2_COPYPEN);
        return;
    }
    // The last pixel before the end on the line's own raster.
    const QPoint last(a.x() + ScaleRound(dx, steps - 1, steps), a.y() + ScaleRound(dy, steps - 1, steps));
    // Half a pixel is added because whole numbers are pixel corners in a painter path; the stroke
    // has to run through the centres.
    QPainterPath path(QPointF(a) + QPointF(0.5, 0.5));
    path.lineTo(QPointF(last) + QPointF(0.5, 0.5));
    d.device->StrokePath(path, pen, R2_COPYPEN);
}

// The outline of a device rectangle in the current pen.
void FrameWithPen(DCImpl& d, const QRect& r, const PenSpec& pen)
{
    const int w = static_cast<int>(pen.width);
    if (IsSolidPen(pen)) {
        // A plain pen straddles the edge of the rectangle: width 3 grows it by one pixel on each
        // side, width 2 only on the right and bottom, width 1 not at all. An inside-frame pen
        // stays within r however wide it is.
        QRect outer = pen.style == PS_INSIDEFRAME ? r : r.adjusted(-(w - 1) / 2, -(w - 1) / 2, w / 2, w / 2);
        BrushSpec b;
        b.color = pen.color;
        // The bars would meet or overlap, so there is no hole to leave and the whole area is
        // filled.
        if (outer.width() <= 2 * w || outer.height() <= 2 * w) {
            d.device->FillRect(outer, b, R2_COPYPEN);
            return;
        }
        // Four bars make the frame. The side bars start below the top bar and stop above the
        // bottom one, so no pixel is painted twice.
        d.device->FillRect(QRect(outer.left(), outer.top(), outer.width(), w), b, R2_COPYPEN);
        d.device->FillRect(QRect(outer.left(), outer.bottom() + 1 - w, outer.width(), w), b, R2_COPYPEN);
        d.device->FillRect(QRect(outer.left(), outer.top() + w, w, outer.height() - 2 * w), b, R2_COPYPEN);
        d.device->FillRect(QRect(outer.right() + 1 - w, outer.top() + w, w, outer.height() - 2 * w), b, R2_COPYPEN);
        return;
    }
    // Only dashed and dotted pens get here, and MakePen lets those be no wider than one pixel, so
    // the path through the outermost pixel centres is enough.
    QPainterPath path;
    path.addRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() - 1));
    d.device->StrokePath(path, pen, R2_COPYPEN);
}

// The line through which a shape's outline is stroked: through the pixel centres of
// the bounding box for one-pixel pens, inside it for an inside-frame pen.
QRectF OutlineRect(const QRect& r, const PenSpec& pen)
{
    // Moves the line in by half its width so that the stroke ends at the box: for a box from 0 to
    // 20 and width 4 the line runs from 2 to 18 and covers 0 to 20.
    if (pen.style == PS_INSIDEFRAME && pen.width > 1)
        return QRectF(r.left() + pen.width / 2, r.top() + pen.width / 2, r.width() - pen.width, r.height() - pen.width);
    return QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() - 1);
}

// Angle (degrees, counter-clockwise on the device) of the point of the ellipse in box on
// the ray from its centre through p, as the toolkit's arcs measure it.
qreal ArcAngle(const QRectF& box, QPointF p)
{
    // Both offsets are divided by the radii, which turns the ellipse into a circle before the
    // angle is taken. In a box 20 wide and 10 high, a ray to the top right corner gives 45
    // degrees, not the 26.6 of the plain angle. The vertical difference is reversed because device
    // rows grow downwards.
    const QPointF c = box.center();
    const qreal a = box.width() / 2, b = box.height() / 2;
    const qreal dx = p.x() - c.x(), dy = c.y() - p.y();
    // A box without width or height has no radii to divide by.
    if (a <= 0 || b <= 0)
        return 0;
    return std::atan2(dy / b, dx / a) * 180.0 / M_PI;
}

} // namespace

// ---- CDC ----

CDC::CDC() : m_impl(std::make_unique<DCImpl>())
{
    // The context starts without a device. State can already be set and read, but drawing calls do
    // nothing or return false until a device is created or attached.
    ResetState(*m_impl);
}

// Defined here, where DCImpl is a complete type, as std::unique_ptr needs for destroying it.
CDC::~CDC() = default;

bool CDC::IsValid() const
{
    return m_impl->device != nullptr;
}

bool CDC::CreateCompatibleDC(CDC* other)
{
    // Only the resolution is taken from other; its pens, mapping and clip are not. It is read
    // before the device is replaced, so other may be this very context.
    DeviceCaps caps;
    if (other && other->IsValid()) {
        caps.dpiX = other->m_impl->device->Caps().dpiX;
        caps.dpiY = other->m_impl->device->Caps().dpiY;
    }
    caps.width = 1;
    caps.height = 1;
    caps.technology = DT_RASDISPLAY;
    caps.kind = DeviceKind::Image;
    // Starts from default state and marks the clip stale, so the new device is given one at the
    // first drawing call. A device the context had before is destroyed by the next assignment.
    ResetState(*m_impl);
    m_impl->device = std::make_unique<ImageDevice>(caps);
    return true;
}

bool CDC::DeleteDC()
{
    // A second call finds no device and returns false. The object itself stays usable and can be
    // given a device again.
    if (!m_impl->device)
        return false;
    m_impl->device.reset();
    ResetState(*m_impl);
    return true;
}

// ---- Mapping ----

int CDC::SetMapMode(int mode)
{
    DCState& s = m_impl->s;
    const int old = s.mapMode;
    // An unknown mode changes nothing and returns 0, which is no valid mode, so callers can tell
    // it from a previous mode.
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    const int dpiX = IsValid() ? m_impl->device->Caps().dpiX : 96;
    const int dpiY = IsValid() ? m_impl->device->Caps().dpiY : 96;
    // The origins are kept in any mode. MM_ANISOTROPIC matches no branch below, so it goes on with
    // the extents of the mode before it; MM_ISOTROPIC does so only when coming from itself or from
    // MM_ANISOTROPIC.
    s.mapMode = mode;
    if (mode == MM_TEXT) {
        s.windowExt = CSize(1, 1);
        s.viewportExt = CSize(1, 1);
    } else if (const int units = UnitsPerInch(mode)) {
        // One inch of logical units is made to cover one inch of pixels, with the vertical axis
        // turned upwards: in MM_LOMETRIC at 96 dpi, 254 units span 96 pixels.
        s.windowExt = CSize(units, units);
        s.viewportExt = CSize(dpiX, -dpiY);
    } else if (mode == MM_ISOTROPIC && old != MM_ANISOTROPIC && old != MM_ISOTROPIC) {
        // Starts as MM_LOMETRIC does.
        s.windowExt = CSize(254, 254);
        s.viewportExt = CSize(dpiX, -dpiY);
    }
    AdjustIsotropic(s);
    // The font's pixel height was worked out with the old extents.
    m_impl->font = nullptr;
    return old;
}

int CDC::GetMapMode() const
{
    return m_impl->s.mapMode;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    const CPoint old = m_impl->s.windowOrg;
    // Moving an origin leaves the scale alone, so the font entry stays valid, unlike in the
    // functions that set extents.
    m_impl->s.windowOrg = CPoint(x, y);
    return old;
}

CPoint CDC::GetWindowOrg() const
{
    return m_impl->s.windowOrg;
}

CPoint CDC::OffsetWindowOrg(int dx, int dy)
{
    const CPoint old = m_impl->s.windowOrg;
    m_impl->s.windowOrg.Offset(dx, dy);
    return old;
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    DCState& s = m_impl->s;
    const CSize old = s.windowExt;
    // Zero would later be a divisor, and the other modes have fixed scales. In both cases the call
    // is ignored, and the returned extent is the one still in force.
    if (cx == 0 || cy == 0 || (s.mapMode != MM_ISOTROPIC && s.mapMode != MM_ANISOTROPIC))
        return old;
    s.windowExt = CSize(cx, cy);
    // This cuts down the stored viewport extent and does not remember what was asked for, so in
    // MM_ISOTROPIC the window extent should be set first. With a 1 by 1 window, a viewport of 200
    // by 100 is stored as 100 by 100; a window of 200 by 100 set after that leaves 100 by 50. In
    // the other order the full 200 by 100 is kept.
    AdjustIsotropic(s);
    m_impl->font = nullptr;
    return old;
}

CSize CDC::GetWindowExt() const
{
    return m_impl->s.windowExt;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    const CPoint old = m_impl->s.viewportOrg;
    m_impl->s.viewportOrg = CPoint(x, y);
    return old;
}

CPoint CDC::GetViewportOrg() const
{
    return m_impl->s.viewportOrg;
}

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    const CPoint old = m_impl->s.viewportOrg;
    m_impl->s.viewportOrg.Offset(dx, dy);
    return old;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    DCState& s = m_impl->s;
    const CSize old = s.viewportExt;
    if (cx == 0 || cy == 0 || (s.mapMode != MM_ISOTROPIC && s.mapMode != MM_ANISOTROPIC))
        return old;
    // The value stored may be smaller than the one passed, once AdjustIsotropic has run;
    // GetViewportExt reports the stored one.
    s.viewportExt = CSize(cx, cy);
    AdjustIsotropic(s);
    m_impl->font = nullptr;
    return old;
}

CSize CDC::GetViewportExt() const
{
    return m_impl->s.viewportExt;
}

void CDC::LPtoDP(CPoint* points, int count) const
{
    for (int i = 0; points && i < count; ++i)
        points[i] = CPoint(ToDeviceX(m_impl->s, points[i].x), ToDeviceY(m_impl->s, points[i].y));
}

void CDC::LPtoDP(CRect* rect) const
{
    if (!rect)
        return;
    // Each edge is converted on its own and nothing is sorted, so on a turned axis top may end up
    // greater than bottom. ToDeviceRect is the one that sorts.
    const DCState& s = m_impl->s;
    *rect =
        CRect(ToDeviceX(s, rect->left), ToDeviceY(s, rect->top), ToDeviceX(s, rect->right), ToDeviceY(s, rect->bottom));
}

void CDC::LPtoDP(CSize* size) const
{
    if (!size)
        return;
    // A size has no position: the origins are left out, and a negative size stays negative.
    size->cx = LogicalToDeviceWidth(m_impl->s, size->cx);
    size->cy = LogicalToDeviceHeight(m_impl->s, size->cy);
}

void CDC::DPtoLP(CPoint* points, int count) const
{
    for (int i = 0; points && i < count; ++i)
        points[i] = CPoint(ToLogicalX(m_impl->s, points[i].x), ToLogicalY(m_impl->s, points[i].y));
}

void CDC::DPtoLP(CRect* rect) const
{
    if (!rect)
        return;
    const DCState& s = m_impl->s;
    *rect = CRect(ToLogicalX(s, rect->left), ToLogicalY(s, rect->top), ToLogicalX(s, rect->right),
                  ToLogicalY(s, rect->bottom));
}

void CDC::DPtoLP(CSize* size) const
{
    if (!size)
        return;
    size->cx = DeviceToLogicalWidth(m_impl->s, size->cx);
    size->cy = DeviceToLogicalHeight(m_impl->s, size->cy);
}

// ---- State ----

int CDC::SaveDC()
{
    // The copy holds the whole drawing state, including the mapping, clip and selected objects,
    // but not the device. The number returned is the depth of the stack, counted from 1, and is
    // what RestoreDC takes.
    m_impl->saved.push_back(m_impl->s);
    return static_cast<int>(m_impl->saved.size());
}

bool CDC::RestoreDC(int savedDC)
{
    auto& saved = m_impl->saved;
    // A negative number counts back from the newest: with three saved states, -1 gives 3 + 1 - 1 =
    // 3, the latest, and -3 gives 1.
    const int level = savedDC < 0 ? static_cast<int>(saved.size()) + 1 + savedDC : savedDC;
    if (level < 1 || level > static_cast<int>(saved.size()))
        return false;
    CBitmap* oldBitmap = m_impl->s.bitmap;
    m_impl->s = saved[level - 1];
    // The restored state and those saved after it are dropped, so a level can be restored only
    // once.
    saved.resize(level - 1);
    m_impl->font = nullptr;
    m_impl->clipDirty = true;
    // The device holds its own selection of the bitmap, which assigning the state does not reach;
    // it has to be told when the bitmap differs.
    if (m_impl->device && m_impl->s.bitmap != oldBitmap)
        m_impl->device->SelectBitmap(m_impl->s.bitmap);
    return true;
}

CPen* CDC::SelectObject(CPen* pen)
{
    if (!pen || !pen->IsCreated())
        return nullptr;
    CPen* old = m_impl->s.pen;
    m_impl->s.pen = pen;
    // The description is copied at this moment, so a later change to the pen object shows only
    // after it is selected again.
    m_impl->s.penDesc = pen->LogPen();
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    if (!brush || !brush->IsCreated())
        return nullptr;
    CBrush* old = m_impl->s.brush;
    m_impl->s.brush = brush;
    m_impl->s.brushDesc = brush->LogBrush();
    return old;
}

CFont* CDC::SelectObject(CFont* font)
{
    if (!font || !font->IsCreated())
        return nullptr;
    CFont* old = m_impl->s.font;
    m_impl->s.font = font;
    // Selecting a font with an equal description keeps the entry already looked up, which makes
    // switching between equal fonts cheap.
    if (!(m_impl->s.fontDesc == font->LogFont())) {
        m_impl->s.fontDesc = font->LogFont();
        m_impl->font = nullptr;
    }
    return old;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    // Selecting no bitmap (the one a fresh memory context had) leaves it drawing nowhere.
    if (!m_impl->device || (bitmap && !bitmap->IsCreated()))
        return nullptr;
    // This is null when no bitmap was selected before, so a null result does not by itself mean
    // that the call failed.
    CBitmap* old = m_impl->s.bitmap;
    m_impl->s.bitmap = bitmap;
    m_impl->device->SelectBitmap(bitmap);
    // The device now draws on another picture, so the clip has to be handed to it again.
    m_impl->clipDirty = true;
    return old;
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    if (!object)
        return nullptr;
    // The casts rely on GetObjectType naming the object's real class.
    switch (object->GetObjectType()) {
    case OBJ_PEN:
        return SelectObject(static_cast<CPen*>(object));
    case OBJ_BRUSH:
        return SelectObject(static_cast<CBrush*>(object));
    case OBJ_FONT:
        return SelectObject(static_cast<CFont*>(object));
    case OBJ_BITMAP:
        return SelectObject(static_cast<CBitmap*>(object));
    case OBJ_PAL:
        return SelectPalette(static_cast<CPalette*>(object), false);
    case OBJ_REGION:
        // A region is not held as a selected object but becomes the clip, so there is no previous
        // object to return.
        SelectClipRgn(static_cast<CRgn*>(object));
        return nullptr;
    default:
        return nullptr;
    }
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return SelectObject(GetStockObject(index));
}

CPen* CDC::GetCurrentPen() const
{
    return m_impl->s.pen;
}
CBrush* CDC::GetCurrentBrush() const
{
    return m_impl->s.brush;
}
CFont* CDC::GetCurrentFont() const
{
    return m_impl->s.font;
}
CBitmap* CDC::GetCurrentBitmap() const
{
    return m_impl->s.bitmap;
}

CPalette* CDC::SelectPalette(CPalette* palette, bool forceBackground)
{
    (void)forceBackground;
    // When none was selected the stock palette is reported instead of null, so the caller has
    // something to select back later.
    CPalette* old = m_impl->s.palette ? m_impl->s.palette : static_cast<CPalette*>(GetStockObject(DEFAULT_PALETTE));
    m_impl->s.palette = palette;
    return old;
}

UINT CDC::RealizePalette()
{
    // The drawing code here never consults the selected palette, so there are no entries to map
    // and none are reported.
    return 0;
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    const COLORREF old = m_impl->s.textColor;
    m_impl->s.textColor = color;
    return old;
}
COLORREF CDC::GetTextColor() const
{
    return m_impl->s.textColor;
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    const COLORREF old = m_impl->s.bkColor;
    m_impl->s.bkColor = color;
    return old;
}
COLORREF CDC::GetBkColor() const
{
    return m_impl->s.bkColor;
}

int CDC::SetBkMode(int mode)
{
    const int old = m_impl->s.bkMode;
    // Any other value leaves the mode as it was; the return value does not show that it was
    // refused.
    if (mode == TRANSPARENT || mode == OPAQUE)
        m_impl->s.bkMode = mode;
    return old;
}
int CDC::GetBkMode() const
{
    return m_impl->s.bkMode;
}

UINT CDC::SetTextAlign(UINT flags)
{
    const UINT old = m_impl->s.textAlign;
    m_impl->s.textAlign = flags;
    return old;
}
UINT CDC::GetTextAlign() const
{
    return m_impl->s.textAlign;
}

int CDC::SetStretchBltMode(int mode)
{
    const int old = m_impl->s.stretchMode;
    m_impl->s.stretchMode = mode;
    return old;
}
int CDC::GetStretchBltMode() const
{
    return m_impl->s.stretchMode;
}

int CDC::SetPolyFillMode(int mode)
{
    const int old = m_impl->s.polyFillMode;
    // Anything but WINDING is stored as ALTERNATE, so Polygon has only two cases to tell apart.
    m_impl->s.polyFillMode = mode == WINDING ? WINDING : ALTERNATE;
    return old;
}
int CDC::GetPolyFillMode() const
{
    return m_impl->s.polyFillMode;
}

// ---- The device ----

int CDC::GetDeviceCaps(int index) const
{
    if (!m_impl->device)
        return 0;
    const DeviceCaps& c = m_impl->device->Caps();
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return c.technology;
    case HORZSIZE:
        // Millimetres from pixels: an inch is 25.4 mm, kept whole by scaling both factors by ten.
        // At 96 dpi, 960 pixels give 960 * 254 / 960 = 254 mm.
        return MulDiv(c.width, 254, c.dpiX * 10);
    case VERTSIZE:
        return MulDiv(c.height, 254, c.dpiY * 10);
    case HORZRES:
        return c.width;
    case VERTRES:
        return c.height;
    case BITSPIXEL:
        return c.bitsPixel;
    case PLANES:
        return c.planes;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        // Means no fixed limit, as the platform reports for devices with many colours.
        return -1;
    case NUMFONTS:
        return 0;
    case RASTERCAPS:
        return RC_BITBLT | RC_STRETCHBLT | RC_DIBTODEV | RC_STRETCHDIB;
    case ASPECTX:
    // The pixel is reported as square, and the diagonal below fits it: 36 times the square root of
    // two is 50.9, rounded to 51.
    case ASPECTY:
        return 36;
    case ASPECTXY:
        return 51;
    case LOGPIXELSX:
        return c.dpiX;
    case LOGPIXELSY:
        return c.dpiY;
    case SIZEPALETTE:
        return 0;
    case NUMRESERVED:
        return 20;
    case COLORRES:
        return 24;
    case PHYSICALWIDTH:
        // Only a printing context has a sheet larger than its drawing area. If the device names no
        // sheet size, the drawing area stands in for it; on a screen the answer is 0.
        return c.printing ? (c.physicalWidth ? c.physicalWidth : c.width) : 0;
    case PHYSICALHEIGHT:
        return c.printing ? (c.physicalHeight ? c.physicalHeight : c.height) : 0;
    case PHYSICALOFFSETX:
        return c.printing ? c.offsetX : 0;
    case PHYSICALOFFSETY:
        return c.printing ? c.offsetY : 0;
    case SCALINGFACTORX:
    case SCALINGFACTORY:
        return 0;
    default:
        return 0;
    }
}

DeviceKind CDC::GetDeviceKind() const
{
    return m_impl->device ? m_impl->device->Caps().kind : DeviceKind::None;
}

bool CDC::IsPrinting() const
{
    return m_impl->device && m_impl->device->Caps().printing;
}

void CDC::SetPrinting(bool printing)
{
    if (m_impl->device)
        m_impl->device->MutableCaps().printing = printing;
}

int CDC::StartDoc(const std::string& documentName)
{
    return m_impl->device ? m_impl->device->StartDoc(documentName) : 0;
}

int CDC::StartPage()
{
    if (!m_impl->device)
        return 0;
    // Marked before the page starts, so the first drawing on it hands the clip to the device
    // again. The clip held in the state is not changed by a new page.
    m_impl->clipDirty = true;
    return m_impl->device->StartPage();
}

int CDC::EndPage()
{
    return m_impl->device ? m_impl->device->EndPage() : 0;
}
int CDC::EndDoc()
{
    return m_impl->device ? m_impl->device->EndDoc() : 0;
}
int CDC::AbortDoc()
{
    return m_impl->device ? m_impl->device->AbortDoc() : 0;
}

// ---- Lines and shapes ----

CPoint CDC::MoveTo(int x, int y)
{
    // The position is kept in logical units, so changing the mapping between MoveTo and LineTo
    // moves the starting pixel.
    const CPoint old = m_impl->s.position;
    m_impl->s.position = CPoint(x, y);
    return old;
}

CPoint CDC::GetCurrentPosition() const
{
    return m_impl->s.position;
}

bool CDC::LineTo(int x, int y)
{
    DCImpl& d = *m_impl;
    const CPoint from = d.s.position;
    // The position moves even when nothing can be drawn, so a following LineTo starts from the
    // right place. A null pen still counts as success; only a missing device gives false.
    d.s.position = CPoint(x, y);
    if (!d.device || !HasPen(d.s))
        return d.device != nullptr;
    ApplyClip(d);
    const PenSpec pen = MakePen(d.s);
    const QPoint a = ToDevice(d.s, from), b = ToDevice(d.s, CPoint(x, y));
    // Thin solid lines go pixel by pixel and leave out their end, so joined lines do not paint the
    // shared pixel twice. Wide or dashed ones are stroked right up to the end point.
    if (pen.width <= 1 && IsSolidPen(pen)) {
        ThinLine(d, a, b, pen);
    } else {
        QPainterPath path(QPointF(a) + QPointF(0.5, 0.5));
        path.lineTo(QPointF(b) + QPointF(0.5, 0.5));
        d.device->StrokePath(path, pen, R2_COPYPEN);
    }
    return true;
}

bool CDC::Polyline(const CPoint* points, int count)
{
    DCImpl& d = *m_impl;
    if (!d.device || !points || count < 2)
        return false;
    // With a null pen there is nothing to draw, which is not a failure. The current position is
    // neither used nor moved by this function.
    if (!HasPen(d.s))
        return true;
    ApplyClip(d);
    const PenSpec pen = MakePen(d.s);
    if (pen.width <= 1 && IsSolidPen(pen)) {
        // A segment leaves out its last pixel and the next one paints it, so only the final point
        // of the whole line stays unpainted.
        for (int i = 1; i < count; ++i)
            ThinLine(d, ToDevice(d.s, points[i - 1]), ToDevice(d.s, points[i]), pen);
        return true;
    }
    // All points go into one path, so the pen's join applies at the corners and a dash pattern can
    // run on across them.
    QPainterPath path(QPointF(ToDevice(d.s, points[0])) + QPointF(0.5, 0.5));
    for (int i = 1; i < count; ++i)
        path.lineTo(QPointF(ToDevice(d.s, points[i])) + QPointF(0.5, 0.5));
    d.device->StrokePath(path, pen, R2_COPYPEN);
    return true;
}

bool CDC::Polygon(const CPoint* points, int count)
{
    DCImpl& d = *m_impl;
    if (!d.device || !points || count < 2)
        return false;
    ApplyClip(d);
    // The corners are whole device pixels held as reals, so toPoint() in the thin outline gives
    // them back exactly.
    QPolygonF polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon << QPointF(ToDevice(d.s, points[i]));
    if (HasBrush(d.s)) {
        // The interior is painted first and the outline over it, so the pen covers the ragged edge
        // of the fill. The fill mode matters only where the sides cross or wind around an area
        // more than once.
        QPainterPath fill;
        fill.addPolygon(polygon);
        fill.closeSubpath();
        fill.setFillRule(d.s.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        FillPathWithBrush(d, fill);
    }
    if (HasPen(d.s)) {
        const PenSpec pen = MakePen(d.s);
        if (pen.width <= 1 && IsSolidPen(pen)) {
            // Each side leaves out its end, which the next side starts with.
            for (int i = 0; i < count; ++i)
                ThinLine(d, polygon[i].toPoint(), polygon[(i + 1) % count].toPoint(), pen);
        } else {
            QPainterPath outline;
            outline.addPolygon(polygon.translated(0.5, 0.5));
            outline.closeSubpath();
            d.device->StrokePath(outline, pen, R2_COPYPEN);
        }
    }
    return true;
}

bool CDC::Rectangle(int left, int top, int right, int bottom)
{
    DCImpl& d = *m_impl;
    if (!d.device)
        return false;
    const QRect r = ToDeviceRect(d.s, left, top, right, bottom);
    // An empty rectangle counts as drawn, so callers see false only when there is no device.
    if (r.isEmpty())
        return true;
    ApplyClip(d);
    const bool pen = HasPen(d.s);
    // Without a pen the filled area is one pixel smaller across and down, as on the
    // platform: the pen's right and bottom pixels are not there to cover.
    if (HasBrush(d.s))
        FillWithBrush(d, pen ? r : r.adjusted(0, 0, -1, -1), d.s.brushDesc);
    if (pen)
        FrameWithPen(d, r, MakePen(d.s));
    return true;
}

bool CDC::RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    DCImpl& d = *m_impl;
    if (!d.device)
        return false;
    const QRect r = ToDeviceRect(d.s, left, top, right, bottom);
    if (r.isEmpty())
        return true;
    ApplyClip(d);
    // The caller gives the full width and height of the corner ellipse, while the path wants
    // radii: 20 device pixels across become a radius of 10.
    const qreal rx = std::abs(LogicalToDeviceWidth(d.s, ellipseWidth)) / 2.0;
    const qreal ry = std::abs(LogicalToDeviceHeight(d.s, ellipseHeight)) / 2.0;
    const bool hasPen = HasPen(d.s);
    const PenSpec pen = MakePen(d.s);
    QPainterPath fill;
    // With a pen the fill follows the same curve as the outline, so no gap shows between them.
    // Without one it is a pixel smaller across and down, as in Rectangle.
    fill.addRoundedRect(hasPen ? OutlineRect(r, pen) : QRectF(r.left(), r.top(), r.width() - 1, r.height() - 1), rx,
                        ry);
    FillPathWithBrush(d, fill);
    if (hasPen) {
        QPainterPath outline;
        outline.addRoundedRect(OutlineRect(r, pen), rx, ry);
        d.device->StrokePath(outline, pen, R2_COPYPEN);
    }
    return true;
}

bool CDC::Ellipse(int left, int top, int right, int bottom)
{
    DCImpl& d = *m_impl;
    if (!d.device)
        return false;
    const QRect r = ToDeviceRect(d.s, left, top, right, bottom);
    if (r.isEmpty())
        return true;
    ApplyClip(d);
    const bool hasPen = HasPen(d.s);
    const PenSpec pen = MakePen(d.s);
    QPainterPath fill;
    // Fill and outline share one ellipse when there is a pen; otherwise the fill leaves out the
    // right and bottom pixels that a pen would have covered.
    fill.addEllipse(hasPen ? OutlineRect(r, pen) : QRectF(r.left(), r.top(), r.width() - 1, r.height() - 1));
    FillPathWithBrush(d, fill);
    if (hasPen) {
        QPainterPath outline;
        outline.addEllipse(OutlineRect(r, pen));
        d.device->StrokePath(outline, pen, R2_COPYPEN);
    }
    return true;
}

namespace {

// Draws the part of the ellipse in the box that runs counter-clockwise, as seen on the device,
// from the ray through (xs, ys) to the ray through (xe, ye). The two points give directions only
// and need not lie on the curve.
bool DrawArc(DCImpl& d, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye)
{
    if (!d.device)
        return false;
    const QRect r = ToDeviceRect(d.s, left, top, right, bottom);
    if (r.isEmpty())
        return true;
    ApplyClip(d);
    const PenSpec pen = MakePen(d.s);
    const QRectF box = OutlineRect(r, pen);
    const qreal start = ArcAngle(box, QPointF(ToDevice(d.s, CPoint(xs, ys))));
    const qreal end = ArcAngle(box, QPointF(ToDevice(d.s, CPoint(xe, ye))));
    // Angles lie between -180 and 180, so the difference may come out negative. From 170 to -170
    // it is -340, and adding 360 gives the 20 degrees meant. Equal angles give 0 and so the full
    // ellipse.
    qreal sweep = end - start;
    while (sweep <= 0)
        sweep += 360;
    QPainterPath path;
    // Placing the path at the start of the arc keeps arcTo from joining it to the path's origin
    // with a straight line.
    path.arcMoveTo(box, start);
    path.arcTo(box, start, sweep);
    if (HasPen(d.s))
        d.device->StrokePath(path, pen, R2_COPYPEN);
    return true;
}

} // namespace

bool CDC::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return DrawArc(*m_impl, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

void CDC::FillRect(const CRect& rect, CBrush* brush)
{
    DCImpl& d = *m_impl;
    if (!d.device || !brush || !brush->IsCreated())
        return;
    ApplyClip(d);
    // Uses the brush passed in; the selected brush is neither used nor replaced.
    FillWithBrush(d, ToDeviceRect(d.s, rect.left, rect.top, rect.right, rect.bottom), brush->LogBrush());
}

void CDC::FrameRect(const CRect& rect, CBrush* brush)
{
    DCImpl& d = *m_impl;
    if (!d.device || !brush || !brush->IsCreated())
        return;
    ApplyClip(d);
    const QRect r = ToDeviceRect(d.s, rect.left, rect.top, rect.right, rect.bottom);
    if (r.isEmpty())
        return;
    // One logical unit thick, at least one pixel.
    const int tx = std::max(1, LogicalToDeviceWidth(d.s, 1));
    const int ty = std::max(1, LogicalToDeviceHeight(d.s, 1));
    const LOGBRUSH& b = brush->LogBrush();
    // There is no room for a hole between the bars, so the whole rectangle is filled.
    if (r.width() <= 2 * tx || r.height() <= 2 * ty) {
        FillWithBrush(d, r, b);
        return;
    }
    FillWithBrush(d, QRect(r.left(), r.top(), r.width(), ty), b);
    FillWithBrush(d, QRect(r.left(), r.bottom() + 1 - ty, r.width(), ty), b);
    FillWithBrush(d, QRect(r.left(), r.top() + ty, tx, r.height() - 2 * ty), b);
    FillWithBrush(d, QRect(r.right() + 1 - tx, r.top() + ty, tx, r.height() - 2 * ty), b);
}

void CDC::InvertRect(const CRect& rect)
{
    DCImpl& d = *m_impl;
    if (!d.device)
        return;
    ApplyClip(d);
    d.device->InvertRect(ToDeviceRect(d.s, rect.left, rect.top, rect.right, rect.bottom));
}

void CDC::FillSolidRect(const CRect& rect, COLORREF color)
{
    DCImpl& d = *m_impl;
    // The background colour is changed for good, as on the platform, and even when there is no
    // device. A caller that needs the old colour must save it.
    d.s.bkColor = color;
    if (!d.device)
        return;
    ApplyClip(d);
    FillSolid(d, ToDeviceRect(d.s, rect.left, rect.top, rect.right, rect.bottom), ToQColor(color));
}

void CDC::Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight)
{
    // The strips of width or height -1 reach back from the far edge: with x = 0 and cx = 10 the
    // right one runs from 10 to 9, which ToDeviceRect sorts into column 9. The top and left strips
    // stop one short, so the top right and bottom left corners belong to the second colour.
    const int x = rect.left, y = rect.top, cx = rect.Width(), cy = rect.Height();
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

bool CDC::DrawEdge(CRect* rect, UINT edge, UINT flags)
{
    DCImpl& d = *m_impl;
    if (!d.device || !rect)
        return false;
    ApplyClip(d);
    QRect r = ToDeviceRect(d.s, rect->left, rect->top, rect->right, rect->bottom);
    // One pixel per border: the outer one, then the inner one inside it.
    auto drawBorder = [&](QRect box, COLORREF tl, COLORREF br) {
        if (box.width() <= 0 || box.height() <= 0)
            return;
        if (flags & BF_MONO) {
            tl = br = (flags & BF_FLAT) ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_WINDOWFRAME);
        }
        // The top and left lines stop a pixel short, leaving those corners to the right and bottom
        // lines. Flags can leave out single sides.
        if (flags & BF_TOP)
            FillSolid(d, QRect(box.left(), box.top(), box.width() - 1, 1), ToQColor(tl));
        if (flags & BF_LEFT)
            FillSolid(d, QRect(box.left(), box.top(), 1, box.height() - 1), ToQColor(tl));
        if (flags & BF_BOTTOM)
            FillSolid(d, QRect(box.left(), box.bottom(), box.width(), 1), ToQColor(br));
        if (flags & BF_RIGHT)
            FillSolid(d, QRect(box.right(), box.top(), 1, box.height()), ToQColor(br));
    };
    COLORREF outerTL = 0, outerBR = 0, innerTL = 0, innerBR = 0;
    const bool flat = (flags & BF_FLAT) != 0;
    // If both the raised and the sunken bit of a border are set, raised wins, here and for the
    // inner border.
    if (edge & BDR_RAISEDOUTER) {
        outerTL = GetSysColor(flat ? COLOR_3DSHADOW : COLOR_3DLIGHT);
        outerBR = GetSysColor(flat ? COLOR_3DSHADOW : COLOR_3DDKSHADOW);
    } else if (edge & BDR_SUNKENOUTER) {
        outerTL = GetSysColor(COLOR_3DSHADOW);
        outerBR = GetSysColor(flat ? COLOR_3DSHADOW : COLOR_3DHIGHLIGHT);
    }
    if (edge & BDR_RAISEDINNER) {
        innerTL = GetSysColor(flat ? COLOR_3DFACE : COLOR_3DHIGHLIGHT);
        innerBR = GetSysColor(flat ? COLOR_3DFACE : COLOR_3DSHADOW);
    } else if (edge & BDR_SUNKENINNER) {
        innerTL = GetSysColor(flat ? COLOR_3DFACE : COLOR_3DDKSHADOW);
        innerBR = GetSysColor(flat ? COLOR_3DFACE : COLOR_3DLIGHT);
    }
    auto shrink = [&](QRect box) {
        // Only sides named in flags move in, one pixel for each border drawn. With all four sides
        // and both borders, a 20 by 20 box shrinks to 16 by 16; with BF_LEFT alone just its left
        // edge moves.
        return box.adjusted((flags & BF_LEFT) ? 1 : 0, (flags & BF_TOP) ? 1 : 0, (flags & BF_RIGHT) ? -1 : 0,
                            (flags & BF_BOTTOM) ? -1 : 0);
    };
    if (edge & BDR_OUTER) {
        drawBorder(r, outerTL, outerBR);
        r = shrink(r);
    }
    if (edge & BDR_INNER) {
        drawBorder(r, innerTL, innerBR);
        r = shrink(r);
    }
    // r has been shrunk by the borders drawn so far, so the middle never paints over them.
    if (flags & BF_MIDDLE)
        FillSolid(d, r, ToQColor(GetSysColor(flat ? COLOR_WINDOW : COLOR_3DFACE)));
    if (flags & BF_ADJUST) {
        // Back to logical units, keeping the orientation the caller's rectangle had.
        const bool flipX = rect->left > rect->right, flipY = rect->top > rect->bottom;
        const int l = ToLogicalX(d.s, flipX ? r.left() + r.width() : r.left());
        const int rr = ToLogicalX(d.s, flipX ? r.left() : r.left() + r.width());
        const int t = ToLogicalY(d.s, r.top()), b = ToLogicalY(d.s, r.top() + r.height());
        const bool deviceFlipY = (d.s.viewportExt.cy < 0) != (d.s.windowExt.cy < 0);
        *rect = CRect(l, deviceFlipY ? b : t, rr, deviceFlipY ? t : b);
        (void)flipY;
    }
    return true;
}

void CDC::DrawFocusRect(const CRect& rect)
{
    DCImpl& d = *m_impl;
    if (!d.device)
        return;
    ApplyClip(d);
    const QRect r = ToDeviceRect(d.s, rect.left, rect.top, rect.right, rect.bottom);
    if (r.isEmpty())
        return;
    // Every other pixel inverted where the device keeps pixels, black dots elsewhere.
    const bool raster = d.device->Image() != nullptr;
    // The spec is made by hand, independent of the selected pen. On a raster device white combined
    // by XOR flips the colour bits, so drawing the same rectangle a second time removes it; that
    // is how callers take the focus mark away. On other devices the dots stay.
    PenSpec pen;
    pen.style = -1;
    pen.width = 1;
    pen.color = raster ? QColor(Qt::white) : QColor(Qt::black);
    QPainterPath path;
    path.addRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() - 1));
    d.device->StrokePath(path, pen, raster ? R2_XORPEN : R2_COPYPEN);
}

bool CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    DCImpl& d = *m_impl;
    if (!d.device)
        return false;
    ApplyClip(d);
    // A negative width or height reaches left or up from (x, y); sorting the corners makes a
    // normal rectangle of it.
    const QRect r = ToDeviceRect(d.s, x, y, x + width, y + height);
    switch (rop) {
    // A null brush paints nothing here, yet the call still succeeds.
    case PATCOPY:
        FillWithBrush(d, r, d.s.brushDesc);
        return true;
    case BLACKNESS:
        FillSolid(d, r, Qt::black);
        return true;
    case WHITENESS:
        FillSolid(d, r, Qt::white);
        return true;
    case DSTINVERT:
        d.device->InvertRect(r);
        return true;
    case PATINVERT: {
        BrushSpec b = MakeBrush(d.s.brushDesc);
        d.device->FillRect(r, b, R2_XORPEN);
        return true;
    }
    default:
        // Operations that need a source picture, or are unknown, draw nothing and are reported as
        // failed. BitBlt sends only the five handled above.
        return false;
    }
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    DCImpl& d = *m_impl;
    if (!d.device)
        return CLR_NONE;
    ApplyClip(d);
    const QPoint p = ToDevice(d.s, CPoint(x, y));
    // Without stored pixels the point is painted as a 1 by 1 rectangle. Whether the clip swallowed
    // it cannot be told, so the colour is returned in any case; a raster device returns CLR_NONE
    // when it set nothing.
    if (!d.device->Image()) {
        FillSolid(d, QRect(p, QSize(1, 1)), ToQColor(color));
        return PlainColor(color);
    }
    return d.device->SetPixel(p.x(), p.y(), ToQColor(color)) ? PlainColor(color) : CLR_NONE;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    DCImpl& d = *m_impl;
    if (!d.device || !d.device->Image())
        return CLR_NONE;
    const QPoint p = ToDevice(d.s, CPoint(x, y));
    // The point is tested against the picture alone, not the clip, so pixels that are clipped from
    // drawing can still be read.
    if (!d.device->Image()->valid(p))
        return CLR_NONE;
    const QRgb c = d.device->Pixel(p.x(), p.y());
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// ---- Regions and clipping ----

namespace {

QRegion LogicalRegionToDevice(const DCState& s, const QRegion& region)
{
    QRegion out;
    // Both edges of a rectangle are mapped as exclusive edges, so neighbours stay joined: rows 0
    // to 10 and 10 to 20 at a scale of 1.5 share the device edge 15. Adding them to one region
    // also merges overlaps that rounding may cause.
    for (const QRect& r : region)
        out += ToDeviceRect(s, r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    return out;
}

int RegionKind(const QRegion& r)
{
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

const QRegion& RegionOf(const CRgn& rgn)
{
    return rgn.GetImpl()->region;
}

} // namespace

bool CDC::FillRgn(CRgn* region, CBrush* brush)
{
    DCImpl& d = *m_impl;
    if (!d.device || !region || !region->IsCreated() || !brush || !brush->IsCreated())
        return false;
    ApplyClip(d);
    // The region is taken in logical units here, while SelectClipRgn takes its region in device
    // units.
    const QRegion device = LogicalRegionToDevice(d.s, RegionOf(*region));
    for (const QRect& r : device)
        FillWithBrush(d, r, brush->LogBrush());
    return true;
}

int CDC::SelectClipRgn(CRgn* region)
{
    return SelectClipRgn(region, RGN_COPY);
}

int CDC::SelectClipRgn(CRgn* region, int mode)
{
    DCImpl& d = *m_impl;
    d.clipDirty = true;
    if (mode == RGN_COPY) {
        // Copying from no region removes the program's clip; drawing is then limited by the device
        // and its system clip only.
        if (!region || !region->IsCreated()) {
            d.s.hasClip = false;
            d.s.clip = QRegion();
            return d.device ? RegionKind(EffectiveClip(d)) : SIMPLEREGION;
        }
        d.s.hasClip = true;
        // The region is copied as it stands, in device pixels: neither a later change to the CRgn
        // nor a new mapping moves the clip.
        d.s.clip = RegionOf(*region);
        return RegionKind(d.s.clip);
    }
    if (!region || !region->IsCreated() || !d.device)
        return RGN_ERROR;
    // The other modes need something to combine with, so without a clip they start from the whole
    // device. RGN_DIFF with a small rectangle then leaves everything except that rectangle.
    const QRegion current = d.s.hasClip ? d.s.clip : QRegion(d.device->Bounds());
    const QRegion& r = RegionOf(*region);
    switch (mode) {
    case RGN_AND:
        d.s.clip = current & r;
        break;
    case RGN_OR:
        d.s.clip = current | r;
        break;
    case RGN_XOR:
        d.s.clip = current ^ r;
        break;
    case RGN_DIFF:
        d.s.clip = current - r;
        break;
    default:
        return RGN_ERROR;
    }
    d.s.hasClip = true;
    return RegionKind(d.s.clip);
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    DCImpl& d = *m_impl;
    if (!d.device)
        return RGN_ERROR;
    const QRect r = ToDeviceRect(d.s, left, top, right, bottom);
    // Without a clip the rectangle alone is the intersection. It is stored in device pixels, so it
    // stays put when the mapping changes later.
    d.s.clip = d.s.hasClip ? d.s.clip & r : QRegion(r);
    d.s.hasClip = true;
    d.clipDirty = true;
    return RegionKind(d.s.clip);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    DCImpl& d = *m_impl;
    if (!d.device)
        return RGN_ERROR;
    const QRect r = ToDeviceRect(d.s, left, top, right, bottom);
    // Taking something away needs a region to take it from, so the device's bounds stand in when
    // no clip is set.
    d.s.clip = (d.s.hasClip ? d.s.clip : QRegion(d.device->Bounds())) - r;
    d.s.hasClip = true;
    d.clipDirty = true;
    return RegionKind(d.s.clip);
}

int CDC::OffsetClipRgn(int dx, int dy)
{
    DCImpl& d = *m_impl;
    // With no clip set there is nothing to move, which is reported as a plain region rather than
    // an error.
    if (!d.device || !d.s.hasClip)
        return d.device ? SIMPLEREGION : RGN_ERROR;
    // The length helpers ignore the direction of the axes, so it is applied here: in MM_LOENGLISH
    // at 96 dpi, dy = 100 becomes 96 * -1 = -96, a move upwards.
    d.s.clip.translate(
        LogicalToDeviceWidth(d.s, dx) * (d.s.viewportExt.cx < 0 ? -1 : 1) * (d.s.windowExt.cx < 0 ? -1 : 1),
        LogicalToDeviceHeight(d.s, dy) * (d.s.viewportExt.cy < 0 ? -1 : 1) * (d.s.windowExt.cy < 0 ? -1 : 1));
    d.clipDirty = true;
    return RegionKind(d.s.clip);
}

int CDC::GetClipBox(CRect* rect) const
{
    DCImpl& d = *m_impl;
    if (!d.device || !rect)
        return RGN_ERROR;
    // Includes the system clip, so the box tells what can really be painted, unlike GetClipRgn,
    // which returns only the program's own clip.
    const QRegion clip = EffectiveClip(d);
    const QRect b = clip.boundingRect();
    if (b.isEmpty()) {
        *rect = CRect();
        return NULLREGION;
    }
    CRect box(b.left(), b.top(), b.left() + b.width(), b.top() + b.height());
    // The edges are converted one by one, so on an axis that runs upwards the box comes back with
    // top greater than bottom.
    DPtoLP(&box);
    *rect = box;
    return RegionKind(clip);
}

bool CDC::GetClipRgn(CRgn* region) const
{
    // False means that no clip is set, and the caller's region is left as it was.
    if (!region || !m_impl->s.hasClip)
        return false;
    region->GetImpl()->region = m_impl->s.clip;
    region->GetImpl()->created = true;
    return true;
}

bool CDC::RectVisible(const CRect& rect) const
{
    DCImpl& d = *m_impl;
    if (!d.device)
        return false;
    QRect r = ToDeviceRect(d.s, rect.left, rect.top, rect.right, rect.bottom);
    // A line (a rectangle without width or height) is visible where its pixels are.
    if (r.width() == 0)
        r.setWidth(1);
    if (r.height() == 0)
        r.setHeight(1);
    return EffectiveClip(d).intersects(r);
}

bool CDC::PtVisible(int x, int y) const
{
    DCImpl& d = *m_impl;
    return d.device && EffectiveClip(d).contains(ToDevice(d.s, CPoint(x, y)));
}

// ---- Bitmaps ----

namespace {

// Draws part of a picture: dest in device units (signed: negative mirrors), src in the
// picture's pixels (signed too). Parts of src outside the picture are left out along
// with the matching part of dest.
bool Blit(DCImpl& d, QRectF dest, const QImage& image, QRectF src, DWORD rop)
{
    if (image.isNull() || src.width() == 0 || src.height() == 0 || dest.width() == 0 || dest.height() == 0)
        return false;
    // Moves a mirrored source over to the destination by turning both spans round. A source from
    // 20 with width -20 becomes 0 to 20, and a destination from 0 to 40 becomes one from 40 with
    // width -40. If both were mirrored the two cancel, and from here on only dest can be negative.
    if (src.width() < 0) {
        src = QRectF(src.left() + src.width(), src.top(), -src.width(), src.height());
        dest = QRectF(dest.left() + dest.width(), dest.top(), -dest.width(), dest.height());
    }
    if (src.height() < 0) {
        src = QRectF(src.left(), src.top() + src.height(), src.width(), -src.height());
        dest = QRectF(dest.left(), dest.top() + dest.height(), dest.width(), -dest.height());
    }
    const QRectF inside = src.intersected(QRectF(image.rect()));
    // The source lies wholly outside the picture: nothing to draw, but not an error, unlike an
    // empty picture or extent.
    if (inside.isEmpty())
        return true;
    // The scales keep the sign of dest, so the cut also works on mirrored output. For a source
    // from -10 to 10 drawn to 0 to 40, the scale is 2 and only 0 to 10 is inside, so dest shrinks
    // to 20 to 40.
    const qreal sx = dest.width() / src.width(), sy = dest.height() / src.height();
    dest = QRectF(dest.left() + (inside.left() - src.left()) * sx, dest.top() + (inside.top() - src.top()) * sy,
                  inside.width() * sx, inside.height() * sy);
    ApplyClip(d);
    const QRect srcRect = inside.toAlignedRect();
    // Copying within one picture: take the source pixels first.
    if (d.device->Image() && &image == d.device->Image()) {
        // The test is by address, so it works only while callers pass the device's own image by
        // reference, as StretchBlt does. Without the copy, overlapping areas could read pixels
        // that were already overwritten.
        const QImage copy = image.copy(srcRect);
        d.device->DrawImage(dest, copy, copy.rect(), rop, d.s.stretchMode == HALFTONE);
        return true;
    }
    d.device->DrawImage(dest, image, srcRect, rop, d.s.stretchMode == HALFTONE);
    return true;
}

QRectF DeviceSpan(const DCState& s, int x, int y, int w, int h)
{
    // Keeps the sign of the extents, which ToDeviceRect would lose by sorting, because Blit reads
    // mirroring from it.
    int x0 = ToDeviceX(s, x), y0 = ToDeviceY(s, y);
    const int x1 = ToDeviceX(s, x + w), y1 = ToDeviceY(s, y + h);
    // A negative extent mirrors, counting pixels from the one at (x, y) itself: a span
    // of -20 from row 19 covers rows 19 down to 0.
    if (w < 0)
        x0 += (x1 < x0) ? 1 : -1;
    if (h < 0)
        y0 += (y1 < y0) ? 1 : -1;
    // The extent is measured from the unmoved start. For y = 19 and h = -20 in MM_TEXT the end is
    // -1, the start moves to 20 and the height is -20, so the span reaches from edge 20 up to edge
    // 0.
    return QRectF(x0, y0, x1 - ToDeviceX(s, x), y1 - ToDeviceY(s, y));
}

QImage KeyedImage(const QImage& source, COLORREF key)
{
    // If the source already has this format the data is shared at first; scanLine() makes the copy
    // its own before writing, so the source keeps its pixels.
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // The alpha byte is masked out on both sides, so only the colour decides. Matching pixels
    // become 0, which is fully transparent.
    const QRgb k = qRgb(GetRValue(key), GetGValue(key), GetBValue(key)) & 0x00FFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == k)
                line[x] = 0;
    }
    return image;
}

} // namespace

bool CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop)
{
    // These operations need no source, so source may be null for them.
    if (rop == PATCOPY || rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT || rop == PATINVERT)
        return PatBlt(x, y, width, height, rop);
    // Both extents are the same number of logical units, yet the picture is still scaled if the
    // two contexts have different mappings.
    return StretchBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop);
}

bool CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth, int srcHeight,
                     DWORD rop)
{
    DCImpl& d = *m_impl;
    if (!d.device || !source || !source->IsValid() || !source->m_impl->device->Image())
        return false;
    const QImage& image = *source->m_impl->device->Image();
    // The destination goes through this context's mapping and the source through its own.
    return Blit(d, DeviceSpan(d.s, x, y, width, height), image,
                DeviceSpan(source->m_impl->s, xSrc, ySrc, srcWidth, srcHeight), rop);
}

bool CDC::TransparentBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                         int srcHeight, COLORREF key)
{
    DCImpl& d = *m_impl;
    if (!d.device || !source || !source->IsValid() || !source->m_impl->device->Image())
        return false;
    const QRectF src = DeviceSpan(source->m_impl->s, xSrc, ySrc, srcWidth, srcHeight);
    const QImage& image = *source->m_impl->device->Image();
    // Only the part in use is copied and keyed, so a small piece of a large picture stays cheap.
    const QImage keyed = KeyedImage(image.copy(src.normalized().toAlignedRect()), key);
    // The source is restated relative to the copy. For a span from 30 with width -10 the copy
    // holds columns 20 to 30, and local starts at 10 with width -10, so Blit still sees the
    // mirroring.
    QRectF local(src.width() < 0 ? keyed.width() : 0, src.height() < 0 ? keyed.height() : 0, src.width(), src.height());
    return Blit(d, DeviceSpan(d.s, x, y, width, height), keyed, local, kRopTransparent);
}

bool CDC::DrawBitmap(const CBitmap& bitmap, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop)
{
    DCImpl& d = *m_impl;
    const QImage* image = BitmapImage(bitmap);
    if (!d.device || !image)
        return false;
    // The source rectangle counts picture pixels and is not mapped; only the destination is in
    // logical units.
    return Blit(d, DeviceSpan(d.s, x, y, width, height), *image, QRectF(xSrc, ySrc, srcWidth, srcHeight), rop);
}

bool CDC::DrawBitmapTransparent(const CBitmap& bitmap, int x, int y, COLORREF key)
{
    DCImpl& d = *m_impl;
    const QImage* image = BitmapImage(bitmap);
    if (!d.device || !image)
        return false;
    const QImage keyed = KeyedImage(*image, key);
    // The picture's pixel size is used as a logical size: it is drawn one to one in MM_TEXT and
    // scaled in modes whose units differ from pixels.
    return Blit(d, DeviceSpan(d.s, x, y, image->width(), image->height()), keyed, QRectF(keyed.rect()),
                kRopTransparent);
}

namespace {

// The colour of a picture whose every pixel is that one opaque colour, else 0 (which no
// opaque colour is: its alpha is 255).
QRgb UniformOpaqueColour(const QImage& image)
{
    // Other formats are not examined and give 0, which only means that TileBitmap draws tile by
    // tile. The image must not be null, as its first pixel is read.
    const QImage::Format format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return 0;
    const QRgb first = reinterpret_cast<const QRgb*>(image.constScanLine(0))[0];
    // Format_RGB32 has no meaningful alpha byte, so it is not tested there.
    if (qAlpha(first) != 255 && format != QImage::Format_RGB32)
        return 0;
    // Stops at the first pixel that differs, so a normal pattern usually costs very little here.
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != first)
                return 0;
    }
    // Setting the alpha makes black 0xFF000000, which the caller's test can tell from the 0 that
    // means no single colour.
    return first | 0xFF000000u;
}

} // namespace

bool CDC::TileBitmap(const CBitmap& bitmap, const CRect& area, CPoint origin)
{
    DCImpl& d = *m_impl;
    const QImage* image = BitmapImage(bitmap);
    if (!d.device || !image || image->isNull())
        return false;
    const QRect r = ToDeviceRect(d.s, area.left, area.top, area.right, area.bottom);
    if (r.isEmpty())
        return true;
    ApplyClip(d);
    // A pattern of one colour (a plain page or view background) is that colour: the area
    // is filled at once instead of tile by tile.
    if (const QRgb colour = UniformOpaqueColour(*image)) {
        d.device->FillRect(r, BrushSpec{QColor::fromRgb(colour)}, R2_COPYPEN);
        return true;
    }
    // Tiles wholly outside the clip (a window's children excluded from its background)
    // are not drawn at all: a small pattern would otherwise cost one call per tile.
    const QRegion visible = EffectiveClip(d);
    const QPoint o = ToDevice(d.s, origin);
    const int tw = image->width(), th = image->height();
    // Rounds down for negative numbers too: -3 over 8 gives -((3 + 7) / 8) = -1, where plain
    // division would give 0.
    auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    // The first tile starts at or left of the area and in step with the origin. With origin 10,
    // left edge 7 and tiles 8 wide, it starts at 10 - 8 = 2; rounding towards zero would start at
    // 10 and leave a gap.
    const int firstX = o.x() + floorDiv(r.left() - o.x(), tw) * tw;
    const int firstY = o.y() + floorDiv(r.top() - o.y(), th) * th;
    for (int ty = firstY; ty < r.top() + r.height(); ty += th) {
        for (int tx = firstX; tx < r.left() + r.width(); tx += tw) {
            const QRect tile(tx, ty, tw, th);
            const QRect part = tile.intersected(r);
            if (part.isEmpty() || !visible.intersects(part))
                continue;
            // The visible part is drawn at one device pixel per picture pixel, without scaling.
            // Subtracting the tile's corner turns it into picture coordinates.
            d.device->DrawImage(QRectF(part), *image, part.translated(-tx, -ty), SRCCOPY, false);
        }
    }
    return true;
}

// ---- Attaching devices (platform-internal) ----

void AttachDevice(CDC& dc, std::unique_ptr<DCDevice> device)
{
    // The context takes ownership, and a device it had before is destroyed. Mapping, pens and clip
    // are kept, but the font entry depended on the old device and is dropped.
    DCImpl& d = *dc.GetImpl();
    d.device = std::move(device);
    d.font = nullptr;
    d.clipDirty = true;
}

// The device still belongs to the context: the pointer ends with DeleteDC or the next attached
// device, and is null when there is none.
DCDevice* GetDevice(const CDC& dc)
{
    return dc.GetImpl()->device.get();
}

void AttachPainter(CDC& dc, QPainter* painter, int width, int height, int dpi, const QRegion* clip)
{
    DeviceCaps caps;
    caps.dpiX = caps.dpiY = dpi;
    caps.width = width;
    caps.height = height;
    auto device = std::make_unique<PainterDevice>(caps, painter);
    // Set before the device is attached, so the first ApplyClip already finds it.
    device->SetSystemClip(clip);
    AttachDevice(dc, std::move(device));
}

void AttachMeasureOnly(CDC& dc, int width, int height, int dpi)
{
    DeviceCaps caps;
    caps.dpiX = caps.dpiY = dpi;
    // Lets callers recognise such a context through GetDeviceKind. The size and resolution still
    // matter, because the metric modes and font heights are worked out from them.
    caps.kind = DeviceKind::Measure;
    caps.width = width;
    caps.height = height;
    AttachDevice(dc, std::make_unique<DCDevice>(caps));
}

QFont ToQFont(const LOGFONT& font, int dpi)
{
    const FaceKind face = ResolveFace(font);
    // The face has to be registered before the font is asked for by its family name, or another
    // one could be picked.
    if (face == FaceKind::Ocr)
        RegisterPlatformFonts();
    QFont f(QString::fromLatin1(FaceFamily(face)));
    // No mapping is applied: the height counts as pixels already, and zero means 12 points, which
    // at 96 dpi is 16 pixels.
    int px = font.lfHeight == 0 ? MulDiv(12, dpi, 72) : std::abs(font.lfHeight);
    if (font.lfHeight > 0) {
        // A cell height: the em is the cell without the face's internal leading.
        const FontEntry& e = GetFontEntry(font, font.lfHeight, true, 0, false);
        // The em size is a real number while setPixelSize takes whole pixels, so it is rounded.
        px = static_cast<int>(std::lround(e.emSize));
    }
    // Qt refuses a pixel size of zero or less, so at least one pixel is asked for.
    f.setPixelSize(std::max(1, px));
    // The weights are reduced to two: 600 and above is bold, anything lighter normal.
    f.setWeight(font.lfWeight >= FW_SEMIBOLD ? QFont::Bold : QFont::Normal);
    f.setItalic(font.lfItalic != 0);
    f.setUnderline(font.lfUnderline != 0);
    f.setStrikeOut(font.lfStrikeOut != 0);
    return f;
}
