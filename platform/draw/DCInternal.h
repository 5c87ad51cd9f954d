#pragma once
// Inside the platform layer only: how a drawing context is built over a device. The
// window code makes its paint and client contexts with these; the printing and PDF code
// reach the toolkit objects behind a context, a bitmap or a font here. Never included
// outside platform/ (and tests/platform/).

#include "platform/draw/DC.h"
#include "platform/draw/FontCache.h"

#include <QColor>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <memory>
#include <vector>

class QPaintDevice;
class QPrinter;
class CPrinterDC;

// What a device reports through GetDeviceCaps; sizes in device units.
struct DeviceCaps
{
    int dpiX = 96;
    int dpiY = 96;
    int width = 0;  // HORZRES: the drawable area
    int height = 0; // VERTRES
    int physicalWidth = 0;
    int physicalHeight = 0;
    int offsetX = 0; // PHYSICALOFFSETX: drawable area's corner from the paper's
    int offsetY = 0;
    int bitsPixel = 32;
    int planes = 1;
    int technology = DT_RASDISPLAY;
    DeviceKind kind = DeviceKind::Screen;
    bool printing = false;
};

struct PenSpec
{
    QColor color;
    qreal width = 1; // device units
    int style = PS_SOLID;
    int endCap = PS_ENDCAP_ROUND;
    int join = PS_JOIN_ROUND;
};

// A solid brush (a null brush draws nothing and never reaches a device).
struct BrushSpec
{
    QColor color;
};

// One run of text in device units: glyph i of font at positions[i] (baseline).
struct TextRun
{
    const FontEntry* font = nullptr;
    const unsigned char* bytes = nullptr;
    int count = 0;
    const QPointF* positions = nullptr;
    QColor color;
    qreal scale = 1; // the font drawn this many times its size (replay at another scale)
};

// A device draws in device units. The base class draws nothing: it is the measure-only
// device (the screen context, pagination passes).
class DCDevice
{
public:
    explicit DCDevice(const DeviceCaps& caps) : m_caps(caps) {}
    virtual ~DCDevice();
    const DeviceCaps& Caps() const { return m_caps; }
    DeviceCaps& MutableCaps() { return m_caps; }

    // Fonts measured with fixed metrics instead of real faces (the test device).
    virtual bool FixedMetrics() const { return false; }
    // The toolkit painter, when the device paints through one.
    virtual QPainter* Painter() { return nullptr; }
    // The picture the device draws into, when it keeps pixels (memory and image contexts).
    virtual QImage* Image() { return nullptr; }
    // The device's area in device units, where nothing else limits drawing.
    virtual QRect Bounds() const { return QRect(0, 0, m_caps.width, m_caps.height); }
    // A clip the device itself imposes (a window's invalid area), in device units.
    const QRegion* SystemClip() const { return m_hasSystemClip ? &m_systemClip : nullptr; }
    void SetSystemClip(const QRegion* region);

    virtual void SetClip(const QRegion* clip) { (void)clip; }
    virtual void FillRect(const QRect& rect, const BrushSpec& brush, int rop2);
    virtual void FillPath(const QPainterPath& path, const BrushSpec& brush, int rop2);
    virtual void StrokePath(const QPainterPath& path, const PenSpec& pen, int rop2);
    virtual void DrawText(const TextRun& run);
    // Draws source's src rectangle into dest (a negative width or height mirrors).
    virtual void DrawImage(const QRectF& dest, const QImage& source, const QRect& src, DWORD rop, bool smooth);
    virtual void InvertRect(const QRect& rect);
    virtual QRgb Pixel(int x, int y) const;
    virtual bool SetPixel(int x, int y, QColor color);

    virtual int StartDoc(const std::string& name);
    virtual int StartPage();
    virtual int EndPage();
    virtual int EndDoc();
    virtual int AbortDoc();
    // A memory context's target changes (nullptr: no bitmap selected).
    virtual void SelectBitmap(CBitmap* bitmap) { (void)bitmap; }

protected:
    DeviceCaps m_caps;
    QRegion m_systemClip;
    bool m_hasSystemClip = false;
};

// A device that paints through a QPainter (window, image, printer, PDF page).
class PainterDevice : public DCDevice
{
public:
    PainterDevice(const DeviceCaps& caps, QPainter* painter);
    QPainter* Painter() override { return m_painter; }
    void SetPainter(QPainter* painter);

    void SetClip(const QRegion* clip) override;
    void FillRect(const QRect& rect, const BrushSpec& brush, int rop2) override;
    void FillPath(const QPainterPath& path, const BrushSpec& brush, int rop2) override;
    void StrokePath(const QPainterPath& path, const PenSpec& pen, int rop2) override;
    void DrawText(const TextRun& run) override;
    void DrawImage(const QRectF& dest, const QImage& source, const QRect& src, DWORD rop, bool smooth) override;
    void InvertRect(const QRect& rect) override;

protected:
    // Raster operations work only where the painter writes pixels.
    bool RasterOpsWork() const;
    void ApplyRop2(int rop2);
    void ResetComposition();

    QPainter* m_painter = nullptr;
    QGlyphRun m_run;
    bool m_composited = false;
};

// A device that paints into a QImage it may own or borrow (memory context's bitmap).
class ImageDevice : public PainterDevice
{
public:
    ImageDevice(const DeviceCaps& caps);
    ~ImageDevice() override;
    QImage* Image() override { return m_image; }
    QRect Bounds() const override;
    void SelectBitmap(CBitmap* bitmap) override;
    QRgb Pixel(int x, int y) const override;
    bool SetPixel(int x, int y, QColor color) override;

private:
    void Begin(std::shared_ptr<QImage> image);
    void End();
    std::shared_ptr<QImage> m_shared;
    QImage* m_image = nullptr;
    QPainter m_ownPainter;
};

struct CRgn::Impl
{
    QRegion region;
    bool created = false;
};

// The state SaveDC keeps and RestoreDC brings back.
struct DCState
{
    int mapMode = MM_TEXT;
    CPoint windowOrg;
    CPoint viewportOrg;
    CSize windowExt{1, 1};
    CSize viewportExt{1, 1};
    CPen* pen = nullptr;
    CBrush* brush = nullptr;
    CFont* font = nullptr;
    CBitmap* bitmap = nullptr;
    CPalette* palette = nullptr;
    LOGPEN penDesc;
    LOGBRUSH brushDesc;
    LOGFONT fontDesc;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    CPoint position;
    bool hasClip = false;
    QRegion clip; // device units
};

struct DCImpl
{
    DCState s;
    std::vector<DCState> saved;
    std::unique_ptr<DCDevice> device;
    const FontEntry* font = nullptr; // the selected font at the current scale; null = to resolve
    bool clipDirty = true;
    // Scratch space for text, kept to avoid an allocation per call.
    std::vector<QPointF> positions;
    std::vector<qreal> offsets;
};

// ---- Mapping and state helpers shared by the context's sources ----

// v * num / den rounded half away from zero, kept within int.
int ScaleRound(int64_t v, int64_t num, int64_t den);
int ToDeviceX(const DCState& s, int x);
int ToDeviceY(const DCState& s, int y);
QPoint ToDevice(const DCState& s, CPoint p);
int ToLogicalX(const DCState& s, int x);
int ToLogicalY(const DCState& s, int y);
// A logical rectangle as a device rectangle, normalised (half-open, so (0,0,10,10)
// covers ten pixels whichever way the axes run).
QRect ToDeviceRect(const DCState& s, int left, int top, int right, int bottom);
// Device distances to logical ones and back (magnitudes).
int DeviceToLogicalWidth(const DCState& s, int w);
int DeviceToLogicalHeight(const DCState& s, int h);
int LogicalToDeviceWidth(const DCState& s, int w);
int LogicalToDeviceHeight(const DCState& s, int h);
// The selected font at the current scale.
const FontEntry& CurrentFont(DCImpl& d);
// Hands the context's clipping to the device when it changed.
void ApplyClip(DCImpl& d);
// What can be drawn on, in device units.
QRegion EffectiveClip(const DCImpl& d);
// Where each byte of a run starts, from its left end, in device units (count + 1
// entries, the last the run's width): the face's own advances, spread evenly over the
// run's width in whole units (the width measured). Glyphs are placed there, between
// pixels where they fall: a place rounded to a whole unit glyph by glyph moves each
// letter up to half a unit on its own, which a small font shows as uneven spacing.
void GlyphOffsets(const FontEntry& font, const unsigned char* bytes, int count, int width, std::vector<qreal>& out);
// Draws a text run at a device position: x0 is the left end, baseline the base line;
// offsets (count entries, may be null: GlyphOffsets) are each byte's start from x0.
void DrawRunAt(DCImpl& d, int x0, int baseline, const unsigned char* bytes, int count, const qreal* offsets, int width);
// A raster operation the devices understand beyond the platform's: draw with the
// picture's transparency (a key-colour draw).
inline constexpr DWORD kRopTransparent = 0xFFFFFFFF;

// ---- For the window code and other platform parts ----

// Gives dc a device; a context keeps its state (mapping, objects) across devices.
void AttachDevice(CDC& dc, std::unique_ptr<DCDevice> device);
DCDevice* GetDevice(const CDC& dc);
// Makes dc paint through painter (begun by the caller on a widget or other device of
// size width x height), with clip as the system clip (the area to repaint; null: all).
void AttachPainter(CDC& dc, QPainter* painter, int width, int height, int dpi, const QRegion* clip);
// Makes dc a context that measures at dpi and draws nothing (a window context outside
// painting: layout, hit tests).
void AttachMeasureOnly(CDC& dc, int width, int height, int dpi);
// Makes dc print on printer (from a print dialog); the context owns it from now on.
bool AttachPrinter(CPrinterDC& dc, std::unique_ptr<QPrinter> printer);
QPrinter* GetPrinter(CPrinterDC& dc);
// The picture behind a bitmap (null when none), shared with the bitmap. A bitmap loaded
// from a resource has its pixels decoded here, when first asked for.
QImage* BitmapImage(const CBitmap& bitmap);
std::shared_ptr<QImage> SharedBitmapImage(const CBitmap& bitmap);
void SetBitmapImage(CBitmap& bitmap, const QImage& image);
QColor ToQColor(COLORREF color);
COLORREF FromQColor(const QColor& color);
// The screen size the system metrics report in place of the real screen's (0 x 0: the
// real one); set by the test-support library.
void SetScreenSizeSeam(int width, int height);
// The toolkit font that a descriptor gives at a pixel size (for controls).
QFont ToQFont(const LOGFONT& font, int dpi = 96);
