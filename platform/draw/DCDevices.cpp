// The contexts over particular devices: image, measure-only, screen, recording.

#include "platform/draw/DCRecording.h"
#include "platform/draw/ImageDC.h"
#include "platform/draw/MeasureDC.h"
#include "platform/draw/RecordedPage.h"
#include "platform/draw/SystemMetrics.h"

#include <cmath>

// ---- RecordingDevice ----

void RecordingDevice::SetClip(const QRegion* clip)
{
    // Close turns recording off, and from then on a call made on the device leaves no trace in the
    // list.
    if (!m_recording)
        return;
    RecordedOp op;
    op.kind = RecordedOp::Kind::Clip;
    // No clip and an empty clip are different things: hasClip false lifts the clip on replay,
    // while an empty region with hasClip true lets nothing through.
    op.hasClip = clip != nullptr;
    if (clip)
        op.region = *clip;
    m_ops.push_back(std::move(op));
}

void RecordingDevice::FillRect(const QRect& rect, const BrushSpec& brush, int rop2)
{
    if (!m_recording || rect.isEmpty())
        return;
    RecordedOp op;
    op.kind = RecordedOp::Kind::FillRect;
    op.rect = rect;
    op.brush = brush;
    op.rop2 = rop2;
    m_ops.push_back(std::move(op));
}

void RecordingDevice::FillPath(const QPainterPath& path, const BrushSpec& brush, int rop2)
{
    if (!m_recording)
        return;
    RecordedOp op;
    op.kind = RecordedOp::Kind::FillPath;
    op.path = path;
    op.brush = brush;
    op.rop2 = rop2;
    m_ops.push_back(std::move(op));
}

void RecordingDevice::StrokePath(const QPainterPath& path, const PenSpec& pen, int rop2)
{
    if (!m_recording)
        return;
    RecordedOp op;
    op.kind = RecordedOp::Kind::StrokePath;
    op.path = path;
    op.pen = pen;
    op.rop2 = rop2;
    m_ops.push_back(std::move(op));
}

void RecordingDevice::DrawText(const TextRun& run)
{
    // The count must be at least 1 because the width below reads positions[count - 1].
    if (!m_recording || !run.font || run.count <= 0)
        return;
    RecordedOp op;
    op.kind = RecordedOp::Kind::Text;
    // The run is kept by value. Its font goes in as a key, which Replay looks up again, and its
    // bytes and positions are copied, because DrawRunAt passes pointers to scratch arrays that the
    // next run overwrites.
    op.font = run.font->key;
    op.bytes.assign(reinterpret_cast<const char*>(run.bytes), run.count);
    op.positions.assign(run.positions, run.positions + run.count);
    // The width runs from the first glyph's start to the last glyph's end. With starts at 10, 16
    // and 22.5 and a last advance of 6 it is 12.5 + 6 = 18.5, stored as 19.
    op.fontWidth = static_cast<int>(std::lround(run.positions[run.count - 1].x() - run.positions[0].x() +
                                                run.font->ExactAdvance(run.bytes[run.count - 1])));
    op.fontAscent = run.font->ascent;
    op.fontDescent = run.font->descent;
    op.color = run.color;
    m_ops.push_back(std::move(op));
}

void RecordingDevice::DrawImage(const QRectF& dest, const QImage& source, const QRect& src, DWORD rop, bool smooth)
{
    if (!m_recording || source.isNull())
        return;
    RecordedOp op;
    op.kind = RecordedOp::Kind::Image;
    op.dest = dest;
    // A deep copy, so later drawing into the caller's picture cannot change the recording. It
    // holds just the src part, which is why Replay draws the whole of op.image.
    op.image = src == source.rect() ? source.copy() : source.copy(src);
    op.rop = rop;
    op.smooth = smooth;
    m_ops.push_back(std::move(op));
}

void RecordingDevice::InvertRect(const QRect& rect)
{
    if (!m_recording)
        return;
    RecordedOp op;
    op.kind = RecordedOp::Kind::Invert;
    op.rect = rect;
    m_ops.push_back(std::move(op));
}

namespace {

// Rounds the two corners, not the size, so that rectangles which touch still touch after scaling.
// At 1.5 times, x 0 to 3 becomes 0 to 5 and x 3 to 6 becomes 5 to 9.
QRect MapRect(const QTransform& t, const QRect& r)
{
    const QPointF a = t.map(QPointF(r.left(), r.top()));
    // The far corner is left + width because QRect::right() is one less than that.
    const QPointF b = t.map(QPointF(r.left() + r.width(), r.top() + r.height()));
    int x0 = static_cast<int>(std::lround(a.x())), x1 = static_cast<int>(std::lround(b.x()));
    int y0 = static_cast<int>(std::lround(a.y())), y1 = static_cast<int>(std::lround(b.y()));
    // A mirroring transform swaps the corners; putting them back in order keeps the width and
    // height from going negative.
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

QRegion MapRegion(const QTransform& t, const QRegion& region)
{
    if (t.isIdentity())
        return region;
    // Each rectangle is mapped alone and joined again. Shared edges round to the same place, so no
    // gaps open inside the region.
    QRegion out;
    for (const QRect& r : region)
        out += MapRect(t, r);
    return out;
}

} // namespace

void RecordingDevice::Replay(const std::vector<RecordedOp>& ops, DCDevice& target, const QTransform& t,
                             const QRegion* base)
{
    // The scale is read from the diagonal alone, so t should only move and scale, as the one built
    // in Play does.
    const qreal sx = std::abs(t.m11()), sy = std::abs(t.m22());
    // Operations recorded before the first Clip need the target's own limits too.
    target.SetClip(base);
    std::vector<QPointF> positions;
    for (const RecordedOp& op : ops) {
        switch (op.kind) {
        case RecordedOp::Kind::Clip: {
            if (!op.hasClip) {
                // A recorded "no clip" goes back to base, not to nothing, so the replay stays
                // inside the target context's clipping.
                target.SetClip(base);
            } else {
                QRegion r = MapRegion(t, op.region);
                if (base)
                    r &= *base;
                target.SetClip(&r);
            }
            break;
        }
        case RecordedOp::Kind::FillRect:
            target.FillRect(MapRect(t, op.rect), op.brush, op.rop2);
            break;
        case RecordedOp::Kind::FillPath:
            target.FillPath(t.map(op.path), op.brush, op.rop2);
            break;
        case RecordedOp::Kind::StrokePath: {
            PenSpec pen = op.pen;
            // The width follows the mean of the two scales and never drops below one unit: 2 at
            // scales 2 and 3 gives 5, and 1 at half size stays 1.
            pen.width = std::max<qreal>(1, pen.width * (sx + sy) / 2);
            target.StrokePath(t.map(op.path), pen, op.rop2);
            break;
        }
        case RecordedOp::Kind::Text: {
            positions.resize(op.positions.size());
            for (size_t i = 0; i < positions.size(); ++i)
                positions[i] = t.map(op.positions[i]);
            TextRun run;
            run.font = &GetFontEntry(op.font);
            run.bytes = reinterpret_cast<const unsigned char*>(op.bytes.data());
            run.count = static_cast<int>(op.bytes.size());
            run.positions = positions.data();
            run.color = op.color;
            // Glyph places follow both axes through t, but the letters have a single scale, taken
            // from the vertical one.
            run.scale = sy;
            target.DrawText(run);
            break;
        }
        case RecordedOp::Kind::Image:
            target.DrawImage(t.mapRect(op.dest), op.image, op.image.rect(), op.rop, op.smooth || sx != 1 || sy != 1);
            break;
        case RecordedOp::Kind::Invert:
            target.InvertRect(MapRect(t, op.rect));
            break;
        }
    }
    target.SetClip(base);
}

// ---- CImageDC ----

CImageDC::CImageDC(int width, int height, COLORREF background, int dpi)
{
    DeviceCaps caps;
    caps.dpiX = caps.dpiY = dpi;
    caps.kind = DeviceKind::Image;
    AttachDevice(*this, std::make_unique<ImageDevice>(caps));
    // The device is attached first because the bitmap is made compatible with this context. A
    // width or height below 1 becomes 1, so there is a picture to fill.
    m_bitmap.CreateCompatibleBitmap(this, std::max(1, width), std::max(1, height));
    BitmapImage(m_bitmap)->fill(ToQColor(background));
    SelectObject(&m_bitmap);
}

CImageDC::~CImageDC()
{
    // The picture outlives the painter drawing on it.
    if (DCDevice* device = GetDevice(*this))
        device->SelectBitmap(nullptr);
}

// ---- CMeasureDC, CScreenDC ----

CMeasureDC::CMeasureDC(int dpi, int width, int height, bool printing)
{
    DeviceCaps caps;
    caps.dpiX = caps.dpiY = dpi;
    caps.width = width;
    caps.height = height;
    caps.printing = printing;
    caps.technology = printing ? DT_RASPRINTER : DT_RASDISPLAY;
    caps.kind = DeviceKind::Measure;
    // The paper and the drawable area are the same size and the offsets keep their 0, so the page
    // reports no margins.
    caps.physicalWidth = width;
    caps.physicalHeight = height;
    AttachDevice(*this, std::make_unique<DCDevice>(caps));
}

CScreenDC::CScreenDC()
{
    // The resolution and kind keep their defaults, 96 dpi and Screen. The plain DCDevice draws
    // nothing, so this context serves for measuring.
    DeviceCaps caps;
    caps.width = GetSystemMetrics(SM_CXSCREEN);
    caps.height = GetSystemMetrics(SM_CYSCREEN);
    AttachDevice(*this, std::make_unique<DCDevice>(caps));
}

// ---- CRecordDC, CRecordedPage ----

struct CRecordedPage::Impl
{
    std::vector<RecordedOp> ops;
    // In the recording's device units; Play divides by it to get its scale.
    CSize size;
    int dpi = 96;
};

CRecordedPage::CRecordedPage() = default;
CRecordedPage::~CRecordedPage() = default;
CRecordedPage::CRecordedPage(const CRecordedPage&) = default;
CRecordedPage& CRecordedPage::operator=(const CRecordedPage&) = default;

bool CRecordedPage::IsEmpty() const
{
    // A page has no Impl until Close makes one. Without it the size is CSize() and the dpi is 0,
    // not the 96 that Impl starts with.
    return !m_impl || m_impl->ops.empty();
}
CSize CRecordedPage::GetSize() const
{
    return m_impl ? m_impl->size : CSize();
}
int CRecordedPage::GetDpi() const
{
    return m_impl ? m_impl->dpi : 0;
}

bool CRecordedPage::Play(CDC& dc, const CRect& rect) const
{
    DCDevice* device = GetDevice(dc);
    // Both extents are divisors below, so a page with a zero size is refused.
    if (IsEmpty() || !device || m_impl->size.cx <= 0 || m_impl->size.cy <= 0)
        return false;
    DCImpl& d = *dc.GetImpl();
    const QRect target = ToDeviceRect(d.s, rect.left, rect.top, rect.right, rect.bottom);
    QTransform t;
    // Qt applies the call made last to a point first, so points are scaled and then moved. A 200 x
    // 100 page played into a device rectangle at (50, 20) of 400 x 200 scales by 2 and puts (10,
    // 10) at (70, 40).
    t.translate(target.left(), target.top());
    t.scale(static_cast<qreal>(target.width()) / m_impl->size.cx,
            static_cast<qreal>(target.height()) / m_impl->size.cy);
    const QRegion* sys = device->SystemClip();
    // A null base means no limit at all, so a region is built as soon as the context or the device
    // has a clip.
    if (d.s.hasClip || sys) {
        const QRegion base = EffectiveClip(d);
        RecordingDevice::Replay(m_impl->ops, *device, t, &base);
    } else {
        RecordingDevice::Replay(m_impl->ops, *device, t, nullptr);
    }
    // Replay sets clips on the device directly. Marking the clip dirty makes the context hand over
    // its own before it draws again.
    d.clipDirty = true;
    return true;
}

CRecordDC::CRecordDC(int width, int height, int dpi, bool printing)
{
    DeviceCaps caps;
    caps.dpiX = caps.dpiY = dpi;
    caps.width = width;
    caps.height = height;
    caps.printing = printing;
    caps.technology = DT_METAFILE;
    caps.kind = DeviceKind::Recording;
    caps.physicalWidth = width;
    caps.physicalHeight = height;
    AttachDevice(*this, std::make_unique<RecordingDevice>(caps, false));
}

CRecordDC::~CRecordDC() = default;

CRecordedPage CRecordDC::Close()
{
    CRecordedPage page;
    // The cast relies on the constructor having attached a RecordingDevice; attaching another kind
    // of device to this context would break it.
    auto* device = static_cast<RecordingDevice*>(GetDevice(*this));
    if (!device)
        return page;
    page.m_impl = std::make_shared<CRecordedPage::Impl>();
    page.m_impl->ops = std::move(device->Ops());
    page.m_impl->size = CSize(device->Caps().width, device->Caps().height);
    page.m_impl->dpi = device->Caps().dpiX;
    // A moved-from vector has no promised content, so it is cleared. A second Close then returns a
    // page that has a size but is empty, which Play refuses.
    device->Ops().clear();
    device->SetRecording(false);
    return page;
}
