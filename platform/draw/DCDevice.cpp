// The devices a drawing context draws on: nothing (measuring), a QPainter, an image.

#include "platform/draw/DCInternal.h"

#include <QPaintEngine>

DCDevice::~DCDevice() = default;

void DCDevice::SetSystemClip(const QRegion* region)
{
    m_hasSystemClip = region != nullptr;
    m_systemClip = region ? *region : QRegion();
}

void DCDevice::FillRect(const QRect&, const BrushSpec&, int) {}
void DCDevice::FillPath(const QPainterPath&, const BrushSpec&, int) {}
void DCDevice::StrokePath(const QPainterPath&, const PenSpec&, int) {}
void DCDevice::DrawText(const TextRun&) {}
void DCDevice::DrawImage(const QRectF&, const QImage&, const QRect&, DWORD, bool) {}
void DCDevice::InvertRect(const QRect&) {}
QRgb DCDevice::Pixel(int, int) const
{
    return 0;
}
bool DCDevice::SetPixel(int, int, QColor)
{
    return false;
}
int DCDevice::StartDoc(const std::string&)
{
    return 0;
}
int DCDevice::StartPage()
{
    return 0;
}
int DCDevice::EndPage()
{
    return 0;
}
int DCDevice::EndDoc()
{
    return 0;
}
int DCDevice::AbortDoc()
{
    return 0;
}

// ---- PainterDevice ----

namespace {

QPen ToQPen(const PenSpec& p)
{
    QPen pen(p.color);
    pen.setWidthF(p.width);
    pen.setJoinStyle((p.join & PS_JOIN_MASK) == PS_JOIN_MITER   ? Qt::MiterJoin
                     : (p.join & PS_JOIN_MASK) == PS_JOIN_BEVEL ? Qt::BevelJoin
                                                                : Qt::RoundJoin);
    if (p.width <= 1.0) {
        // The platform's one-pixel pens: the patterns of a screen in pixels, square
        // ends so that both end pixels of a segment are set.
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        switch (p.style) {
        case PS_DASH:
            pen.setDashPattern({18, 6});
            pen.setCapStyle(Qt::FlatCap);
            break;
        case PS_DOT:
            pen.setDashPattern({3, 3});
            pen.setCapStyle(Qt::FlatCap);
            break;
        case PS_DASHDOT:
            pen.setDashPattern({9, 6, 3, 6});
            pen.setCapStyle(Qt::FlatCap);
            break;
        case PS_DASHDOTDOT:
            pen.setDashPattern({9, 3, 3, 3, 3, 3});
            pen.setCapStyle(Qt::FlatCap);
            break;
        case -1: // the focus rectangle's alternate pixels
            pen.setDashPattern({1, 1});
            pen.setCapStyle(Qt::FlatCap);
            break;
        default:
            break;
        }
    } else {
        pen.setCapStyle((p.endCap & PS_ENDCAP_MASK) == PS_ENDCAP_FLAT     ? Qt::FlatCap
                        : (p.endCap & PS_ENDCAP_MASK) == PS_ENDCAP_SQUARE ? Qt::SquareCap
                                                                          : Qt::RoundCap);
    }
    return pen;
}

// For devices that keep no pixels: white (for an AND) or black (for an OR) becomes
// transparent, which is what combining a black-on-white picture with the page means.
QImage WithTransparentColor(const QImage& source, QRgb color)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == (color & 0x00FFFFFF))
                line[x] = 0;
    }
    return image;
}

// A picture of black and white alone (two table entries) as the 1-bit image it is, black
// first in its table; a null image for any other picture. A PDF takes such an image as
// it is, where it would turn 8 bits a pixel into colour and compress it twice over.
QImage AsMonochrome(const QImage& image)
{
    if (image.format() != QImage::Format_Indexed8 || image.colorCount() != 2)
        return QImage();
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    const QRgb first = image.color(0) | 0xFF000000u, second = image.color(1) | 0xFF000000u;
    if (!((first == black && second == white) || (first == white && second == black)))
        return QImage();
    const uchar whiteIndex = first == white ? 0 : 1;
    QImage mono(image.size(), QImage::Format_Mono);
    if (mono.isNull())
        return mono;
    mono.setColorTable({black, white});
    mono.fill(0);
    for (int y = 0; y < image.height(); ++y) {
        const uchar* in = image.constScanLine(y);
        uchar* out = mono.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            if (in[x] == whiteIndex)
                out[x >> 3] |= uchar(0x80 >> (x & 7));
    }
    return mono;
}

// The part of an 8-bit picture whose colours are all opaque, its colours looked up into
// a true-colour picture; a null image when a colour has transparency (the toolkit's own
// drawing blends those). Drawn as it stands, the toolkit copies the result line for line:
// an 8-bit picture it converts itself span by span, and a picture of a hundred lines or
// more it hands to its thread pool in pieces and waits for them, which on a busy machine
// is a wait for the pool's threads to be run at all (the splash, at every start).
QImage OpaqueTrueColour(const QImage& indexed, const QRect& part)
{
    const QVector<QRgb> table = indexed.colorTable();
    for (const QRgb colour : table) {
        if (qAlpha(colour) != 255)
            return QImage();
    }
    QImage out(part.size(), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    const auto count = static_cast<size_t>(table.size());
    for (int y = 0; y < part.height(); ++y) {
        const uchar* from = indexed.constScanLine(part.top() + y) + part.left();
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < part.width(); ++x)
            to[x] = from[x] < count ? table[from[x]] : qRgb(0, 0, 0);
    }
    return out;
}

} // namespace

PainterDevice::PainterDevice(const DeviceCaps& caps, QPainter* painter) : DCDevice(caps)
{
    SetPainter(painter);
}

void PainterDevice::SetPainter(QPainter* painter)
{
    m_painter = painter;
    m_composited = false;
    if (m_painter && m_painter->isActive()) {
        // The platform draws shapes without smoothing, pixel for pixel; text is smoothed.
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setRenderHint(QPainter::TextAntialiasing, true);
        m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
}

bool PainterDevice::RasterOpsWork() const
{
    return m_painter && m_painter->paintEngine() && m_painter->paintEngine()->type() == QPaintEngine::Raster;
}

void PainterDevice::ResetComposition()
{
    if (m_composited) {
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_composited = false;
    }
}

void PainterDevice::ApplyRop2(int rop2)
{
    if (rop2 == R2_XORPEN && RasterOpsWork()) {
        m_painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        m_composited = true;
    } else {
        ResetComposition();
    }
}

void PainterDevice::SetClip(const QRegion* clip)
{
    if (!m_painter)
        return;
    if (clip)
        m_painter->setClipRegion(*clip);
    else
        m_painter->setClipping(false);
}

void PainterDevice::FillRect(const QRect& rect, const BrushSpec& brush, int rop2)
{
    if (!m_painter || rect.isEmpty())
        return;
    ApplyRop2(rop2);
    m_painter->fillRect(rect, brush.color);
}

void PainterDevice::FillPath(const QPainterPath& path, const BrushSpec& brush, int rop2)
{
    if (!m_painter)
        return;
    ApplyRop2(rop2);
    m_painter->fillPath(path, QBrush(brush.color));
}

void PainterDevice::StrokePath(const QPainterPath& path, const PenSpec& pen, int rop2)
{
    if (!m_painter)
        return;
    ApplyRop2(rop2);
    m_painter->strokePath(path, ToQPen(pen));
}

void PainterDevice::DrawText(const TextRun& run)
{
    if (!m_painter || !run.font || run.count <= 0 || !run.font->raw.isValid())
        return;
    ResetComposition();
    const FontEntry* font = run.font;
    if (run.scale != 1) {
        FontKey key = font->key;
        key.em64 = std::max(1, static_cast<int>(std::lround(key.em64 * run.scale)));
        key.width = static_cast<int>(std::lround(key.width * run.scale));
        key.cell = static_cast<int>(std::lround(key.cell * run.scale));
        font = &GetFontEntry(key);
        if (!font->raw.isValid())
            return;
    }
    static thread_local std::vector<quint32> glyphs;
    static thread_local std::vector<QPointF> positions;
    glyphs.resize(run.count);
    for (int i = 0; i < run.count; ++i)
        glyphs[i] = font->glyphs[run.bytes[i]];
    // The glyphs are placed relative to the first one, drawn at its position: Qt draws
    // underline and strike-out from the run's origin, so the origin must be the text's.
    const bool stretched = font->stretch != 1;
    const double scaleX = stretched ? font->stretch : 1.0;
    const QPointF origin(run.positions[0].x() / scaleX, run.positions[0].y());
    positions.resize(run.count);
    for (int i = 0; i < run.count; ++i)
        positions[i] = QPointF(run.positions[i].x() / scaleX, run.positions[i].y()) - origin;
    if (stretched) {
        // A requested average width narrows or widens the glyphs themselves: draw in a
        // space scaled across, with the positions scaled back.
        m_painter->save();
        m_painter->scale(font->stretch, 1);
    }
    m_painter->setPen(run.color);
    m_run.setRawFont(font->raw);
    m_run.setRawData(glyphs.data(), positions.data(), run.count);
    m_painter->drawGlyphRun(origin, m_run);
    if (stretched)
        m_painter->restore();
    // The toolkit places a glyph run's underline and strike-out a second time by the
    // painter's offset, so in a child window (painted with the offset of its place in
    // the top-level window) they would stand away from the text: they are drawn here.
    if (font->underline || font->strikeOut) {
        const QPointF& first = run.positions[0];
        const QPointF& last = run.positions[run.count - 1];
        const qreal width = last.x() - first.x() + font->Advance(run.bytes[run.count - 1]);
        const int thickness = std::max(1, qRound(font->raw.lineThickness()));
        const auto line = [&](qreal y) {
            m_painter->fillRect(QRectF(first.x(), y - (thickness - 1) / 2, width, thickness), run.color);
        };
        if (font->underline)
            line(first.y() + std::ceil(font->raw.underlinePosition()));
        if (font->strikeOut)
            line(first.y() - qRound(font->ascent / 3.0));
    }
}

void PainterDevice::DrawImage(const QRectF& dest, const QImage& source, const QRect& src, DWORD rop, bool smooth)
{
    if (!m_painter || source.isNull())
        return;
    // The part is copied out only when it is changed before drawing (a plain copy of a
    // small pattern's tile would otherwise copy it every time).
    QImage piece;
    QRect pieceRect = src;
    const auto changeable = [&]() -> QImage& {
        if (piece.isNull()) {
            piece = src == source.rect() ? source : source.copy(src);
            pieceRect = piece.rect();
        }
        return piece;
    };
    const bool mirrorX = dest.width() < 0, mirrorY = dest.height() < 0;
    if (mirrorX || mirrorY)
        changeable() = changeable().mirrored(mirrorX, mirrorY);
    const QRectF target = dest.normalized();
    const bool raster = RasterOpsWork();
    QPainter::CompositionMode mode = raster ? QPainter::CompositionMode_Source : QPainter::CompositionMode_SourceOver;
    switch (rop) {
    case SRCAND:
        if (raster)
            mode = QPainter::RasterOp_SourceAndDestination;
        else
            changeable() = WithTransparentColor(changeable(), qRgb(255, 255, 255));
        break;
    case SRCPAINT:
        if (raster)
            mode = QPainter::RasterOp_SourceOrDestination;
        else
            changeable() = WithTransparentColor(changeable(), qRgb(0, 0, 0));
        break;
    case SRCINVERT:
        if (raster)
            mode = QPainter::RasterOp_SourceXorDestination;
        break;
    case kRopTransparent:
        mode = QPainter::CompositionMode_SourceOver;
        break;
    case NOTSRCCOPY:
        changeable() = changeable().convertToFormat(QImage::Format_RGB32);
        piece.invertPixels();
        break;
    default:
        break;
    }
    if (raster && mode != QPainter::CompositionMode_Source && rop != kRopTransparent &&
        (piece.isNull() ? source : piece).hasAlphaChannel())
        changeable() = changeable().convertToFormat(QImage::Format_RGB32);
    // Scaled, the edges are sampled from the part alone, as they always were.
    if (target.size() != QSizeF(src.size()))
        changeable();
    if (!raster) {
        if (QImage mono = AsMonochrome(piece.isNull() ? source : piece); !mono.isNull())
            piece = std::move(mono);
    }
    if (raster && piece.isNull() && source.format() == QImage::Format_Indexed8 && source.rect().contains(src) &&
        target.size() == QSizeF(src.size()) &&
        (mode == QPainter::CompositionMode_Source || mode == QPainter::CompositionMode_SourceOver)) {
        if (QImage colours = OpaqueTrueColour(source, src); !colours.isNull()) {
            piece = std::move(colours);
            pieceRect = piece.rect();
        }
    }
    m_painter->setCompositionMode(mode);
    m_composited = mode != QPainter::CompositionMode_SourceOver;
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    m_painter->drawImage(target, piece.isNull() ? source : piece, QRectF(pieceRect));
    if (smooth)
        m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    ResetComposition();
}

void PainterDevice::InvertRect(const QRect& rect)
{
    if (!RasterOpsWork() || rect.isEmpty())
        return;
    m_painter->setCompositionMode(QPainter::RasterOp_NotDestination);
    m_composited = true;
    m_painter->fillRect(rect, Qt::black);
    ResetComposition();
}

// ---- ImageDevice ----

ImageDevice::ImageDevice(const DeviceCaps& caps) : PainterDevice(caps, nullptr) {}

ImageDevice::~ImageDevice()
{
    End();
}

QRect ImageDevice::Bounds() const
{
    return m_image ? m_image->rect() : QRect(0, 0, 1, 1);
}

void ImageDevice::Begin(std::shared_ptr<QImage> image)
{
    m_shared = std::move(image);
    m_image = m_shared.get();
    if (!m_image || m_image->isNull())
        return;
    // The toolkit paints only on true-colour pictures: a bitmap drawn on becomes one.
    if (m_image->format() != QImage::Format_RGB32 && m_image->format() != QImage::Format_ARGB32_Premultiplied)
        *m_image = m_image->convertToFormat(QImage::Format_RGB32);
    m_caps.width = m_image->width();
    m_caps.height = m_image->height();
    m_ownPainter.begin(m_image);
    SetPainter(&m_ownPainter);
}

void ImageDevice::End()
{
    if (m_ownPainter.isActive())
        m_ownPainter.end();
    SetPainter(nullptr);
    m_image = nullptr;
    m_shared.reset();
    m_caps.width = 1;
    m_caps.height = 1;
}

void ImageDevice::SelectBitmap(CBitmap* bitmap)
{
    End();
    if (bitmap && bitmap->IsCreated())
        Begin(SharedBitmapImage(*bitmap));
}

QRgb ImageDevice::Pixel(int x, int y) const
{
    if (!m_image || !m_image->valid(x, y))
        return 0;
    return m_image->pixel(x, y);
}

bool ImageDevice::SetPixel(int x, int y, QColor color)
{
    if (!m_image || !m_image->valid(x, y) || !m_painter)
        return false;
    // Through the painter, never QImage::setPixel: that may detach the picture from
    // the painter drawing into it.
    ResetComposition();
    m_painter->fillRect(QRect(x, y, 1, 1), color);
    return true;
}
