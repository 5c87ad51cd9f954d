#pragma once
// Inside the platform layer only: a device that records what is drawn on it, for the
// recorded page and the test context.

#include "platform/draw/DCInternal.h"

#include <string>
#include <vector>

struct RecordedOp
{
    enum class Kind
    {
        Clip,
        FillRect,
        FillPath,
        StrokePath,
        Text,
        Image,
        Invert
    };
    Kind kind = Kind::FillRect;
    bool hasClip = false;
    QRegion region;
    QRect rect;
    QPainterPath path;
    BrushSpec brush;
    PenSpec pen;
    int rop2 = R2_COPYPEN;
    FontKey font;
    int fontWidth = 0; // text: the run's width in device units
    int fontAscent = 0;
    int fontDescent = 0;
    std::string bytes;
    std::vector<QPointF> positions;
    QColor color;
    QRectF dest;
    QImage image;
    DWORD rop = SRCCOPY;
    bool smooth = false;
};

class RecordingDevice : public DCDevice
{
public:
    RecordingDevice(const DeviceCaps& caps, bool fixedMetrics) : DCDevice(caps), m_fixed(fixedMetrics) {}
    bool FixedMetrics() const override { return m_fixed; }

    void SetClip(const QRegion* clip) override;
    void FillRect(const QRect& rect, const BrushSpec& brush, int rop2) override;
    void FillPath(const QPainterPath& path, const BrushSpec& brush, int rop2) override;
    void StrokePath(const QPainterPath& path, const PenSpec& pen, int rop2) override;
    void DrawText(const TextRun& run) override;
    void DrawImage(const QRectF& dest, const QImage& source, const QRect& src, DWORD rop, bool smooth) override;
    void InvertRect(const QRect& rect) override;

    std::vector<RecordedOp>& Ops() { return m_ops; }
    void SetRecording(bool on) { m_recording = on; }

    // Draws ops on target, each point p going to t.map(p), within base (the target
    // context's own clipping; null for none).
    static void Replay(const std::vector<RecordedOp>& ops, DCDevice& target, const QTransform& t, const QRegion* base);

private:
    std::vector<RecordedOp> m_ops;
    bool m_fixed = false;
    bool m_recording = true;
};
