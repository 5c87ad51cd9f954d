/*
 * Turns what was drawn on a device context into a list of plain calls in whole pixels that tests
 * can compare. The constructors attach a device that records operations; Calls translates them
 * when asked and keeps the result until the number of operations changes. TextCalls and FindText
 * search that list, and ClearCalls empties the record and the list together.
 */
#include "platform/testing/TestDC.h"

#include "platform/draw/DCRecording.h"

#include <cmath>
#include <array>
#include <bitset>
#include <map>

namespace {

// The physical size equals the drawing area, so even a printer made here has no unprintable
// margins.
DeviceCaps TestCaps(int width, int height, int dpi, bool printing)
{
    DeviceCaps caps;
    caps.dpiX = caps.dpiY = dpi;
    caps.width = caps.physicalWidth = width;
    caps.height = caps.physicalHeight = height;
    caps.printing = printing;
    caps.technology = printing ? DT_RASPRINTER : DT_RASDISPLAY;
    caps.kind = printing ? DeviceKind::Printer : DeviceKind::Screen;
    return caps;
}

// The outline bounds of a font's bytes, each found once (outlines are slow to make).
struct GlyphBoundsTable
{
    std::array<QRectF, 256> bounds;
    std::bitset<256> known;
};

// Tables are kept for the whole run and shared by all test contexts. A font seen for the first
// time gets a table with nothing known, and the reference stays good because a map does not move
// its entries.
GlyphBoundsTable& GlyphBoundsOf(const FontKey& f)
{
    static std::map<std::array<int, 5>, GlyphBoundsTable> tables;
    return tables[{f.face, f.em64, f.width, f.flags, f.cell}];
}

// The union of the glyphs' outline bounds at their places.
CRect InkOf(const RecordedOp& op, const CRect& cell)
{
    // Without an outline font there is nothing to measure, and the text's cell stands for its ink.
    const FontEntry& font = GetFontEntry(op.font);
    if (!font.raw.isValid())
        return cell;
    GlyphBoundsTable& table = GlyphBoundsOf(op.font);
    QRectF ink;
    for (size_t i = 0; i < op.bytes.size() && i < op.positions.size(); ++i) {
        // Without the cast, bytes above 127 could become negative indexes.
        const auto byte = static_cast<unsigned char>(op.bytes[i]);
        if (!table.known[byte]) {
            table.bounds[byte] = font.raw.pathForGlyph(font.glyphs[byte]).boundingRect();
            table.known[byte] = true;
        }
        // Blank glyphs, such as a space, add no ink and must not widen the union.
        const QRectF& glyph = table.bounds[byte];
        if (glyph.isEmpty())
            continue;
        // Only the horizontal measures are stretched. A glyph with left 1 and width 6, placed at x
        // 100 with a stretch of 1.5, covers 101.5 to 110.5, which rounds to 102 and 111.
        const QRectF placed(op.positions[i].x() + glyph.left() * font.stretch, op.positions[i].y() + glyph.top(),
                            glyph.width() * font.stretch, glyph.height());
        ink = ink.isNull() ? placed : ink.united(placed);
    }
    // Text of blanks alone gives an empty rectangle at the cell's top left corner.
    if (ink.isNull())
        return CRect(cell.left, cell.top, cell.left, cell.top);
    // A pixel counts when the outline covers at least half of it across (or down).
    return CRect(static_cast<int>(std::lround(ink.left())), static_cast<int>(std::lround(ink.top())),
                 static_cast<int>(std::lround(ink.right())), static_cast<int>(std::lround(ink.bottom())));
}

} // namespace

CTestDC::CTestDC(int width, int height, int dpi, bool printing)
{
    AttachDevice(*this, std::make_unique<RecordingDevice>(TestCaps(width, height, dpi, printing), true));
}

CTestDC::CTestDC(RealFonts, int width, int height, int dpi)
{
    AttachDevice(*this, std::make_unique<RecordingDevice>(TestCaps(width, height, dpi, false), false));
}

CTestDC::~CTestDC() = default;

// Changes the kind alone; the technology and the printing flag stay as the constructor set them.
void CTestDC::SetDeviceKind(DeviceKind kind)
{
    GetDevice(*this)->MutableCaps().kind = kind;
}

// The list is rebuilt whole when operations were added, so references and pointers into it hold
// only until the first call after further drawing.
const std::vector<DrawCall>& CTestDC::Calls() const
{
    auto* device = static_cast<RecordingDevice*>(GetDevice(*this));
    // Ops are only ever added (or all cleared): what was read stands until more come.
    if (m_callsRead == device->Ops().size())
        return m_calls;
    m_calls.clear();
    // Counts operations, not calls: clips are counted here but left out of the list, so the list's
    // own size could not serve for the comparison.
    m_callsRead = device->Ops().size();
    for (const RecordedOp& op : device->Ops()) {
        DrawCall call;
        switch (op.kind) {
        case RecordedOp::Kind::Clip:
            continue;
        case RecordedOp::Kind::FillRect:
            call.op = "fill";
            call.bounds = CRect(op.rect.left(), op.rect.top(), op.rect.left() + op.rect.width(),
                                op.rect.top() + op.rect.height());
            call.color = FromQColor(op.brush.color);
            break;
        case RecordedOp::Kind::FillPath:
        case RecordedOp::Kind::StrokePath: {
            // The smallest whole-pixel rectangle around the path, without the pen's width. A path
            // from 10.2 to 14.6 gives left 10 and width 5, so the right edge below is 15; QRect's
            // own right() would say 14.
            const QRect b = op.path.boundingRect().toAlignedRect();
            call.op = op.kind == RecordedOp::Kind::FillPath ? "fillpath" : "stroke";
            call.bounds = CRect(b.left(), b.top(), b.left() + b.width(), b.top() + b.height());
            call.color = FromQColor(op.kind == RecordedOp::Kind::FillPath ? op.brush.color : op.pen.color);
            call.penWidth = static_cast<int>(op.pen.width);
            // Curves come out as short straight lines, one outline for each subpath.
            for (const QPolygonF& polygon : op.path.toSubpathPolygons()) {
                std::vector<CPoint>& outline = call.outlines.emplace_back();
                for (const QPointF& p : polygon)
                    outline.emplace_back(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
            }
            break;
        }
        case RecordedOp::Kind::Text: {
            call.op = "text";
            call.text = op.bytes;
            for (const QPointF& p : op.positions)
                call.xs.push_back(static_cast<int>(std::lround(p.x())));
            // The first position is the origin, so a text operation must have at least one. Its y
            // is the baseline: at y 100, an ascent of 12 and a descent of 3 give bounds from 88 to
            // 103.
            const int x = static_cast<int>(std::lround(op.positions.front().x()));
            const int y = static_cast<int>(std::lround(op.positions.front().y()));
            call.origin = CPoint(x, y);
            call.bounds = CRect(x, y - op.fontAscent, x + op.fontWidth, y + op.fontDescent);
            call.color = FromQColor(op.color);
            // Rounds 64ths to the nearest whole: 1000 gives 16, 990 gives 15.
            call.fontHeight = (op.font.em64 + 32) / 64;
            call.fontWeight = (op.font.flags & 1) ? FW_BOLD : FW_NORMAL;
            call.ink = InkOf(op, call.bounds);
            break;
        }
        case RecordedOp::Kind::Image: {
            // A mirrored image has a negative width or height; left 50 with width -20 becomes 30
            // to 50.
            const QRect b = op.dest.normalized().toAlignedRect();
            call.op = "image";
            call.bounds = CRect(b.left(), b.top(), b.left() + b.width(), b.top() + b.height());
            break;
        }
        case RecordedOp::Kind::Invert:
            call.op = "invert";
            call.bounds = CRect(op.rect.left(), op.rect.top(), op.rect.left() + op.rect.width(),
                                op.rect.top() + op.rect.height());
            break;
        }
        m_calls.push_back(std::move(call));
    }
    return m_calls;
}

// Returns copies, which stay good after more drawing.
std::vector<DrawCall> CTestDC::TextCalls() const
{
    std::vector<DrawCall> texts;
    for (const DrawCall& call : Calls())
        if (call.op == "text")
            texts.push_back(call);
    return texts;
}

// Finds the first call whose whole text equals the one given; a part of a longer text does not
// match. The pointer leads into the kept list.
const DrawCall* CTestDC::FindText(std::string_view text) const
{
    for (const DrawCall& call : Calls())
        if (call.op == "text" && call.text == text)
            return &call;
    return nullptr;
}

void CTestDC::ClearCalls()
{
    static_cast<RecordingDevice*>(GetDevice(*this))->Ops().clear();
    m_calls.clear();
    // Without this, drawing as many operations as before would look like no change, and Calls
    // would return the emptied list.
    m_callsRead = 0;
    // The recorded clips went with the rest, so the clip is marked as needing to be set again.
    GetImpl()->clipDirty = true;
}
