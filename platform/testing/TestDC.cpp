#include "platform/testing/TestDC.h"

#include "platform/draw/DCRecording.h"

#include <cmath>

namespace {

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

void CTestDC::SetDeviceKind(DeviceKind kind)
{
    GetDevice(*this)->MutableCaps().kind = kind;
}

const std::vector<DrawCall>& CTestDC::Calls() const
{
    auto* device = static_cast<RecordingDevice*>(GetDevice(*this));
    m_calls.clear();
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
            const QRect b = op.path.boundingRect().toAlignedRect();
            call.op = op.kind == RecordedOp::Kind::FillPath ? "fillpath" : "stroke";
            call.bounds = CRect(b.left(), b.top(), b.left() + b.width(), b.top() + b.height());
            call.color = FromQColor(op.kind == RecordedOp::Kind::FillPath ? op.brush.color : op.pen.color);
            call.penWidth = static_cast<int>(op.pen.width);
            break;
        }
        case RecordedOp::Kind::Text: {
            call.op = "text";
            call.text = op.bytes;
            for (const QPointF& p : op.positions)
                call.xs.push_back(static_cast<int>(std::lround(p.x())));
            const int x = static_cast<int>(std::lround(op.positions.front().x()));
            const int y = static_cast<int>(std::lround(op.positions.front().y()));
            call.origin = CPoint(x, y);
            call.bounds = CRect(x, y - op.fontAscent, x + op.fontWidth, y + op.fontDescent);
            call.color = FromQColor(op.color);
            call.fontHeight = (op.font.em64 + 32) / 64;
            call.fontWeight = (op.font.flags & 1) ? FW_BOLD : FW_NORMAL;
            break;
        }
        case RecordedOp::Kind::Image: {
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

std::vector<DrawCall> CTestDC::TextCalls() const
{
    std::vector<DrawCall> texts;
    for (const DrawCall& call : Calls())
        if (call.op == "text")
            texts.push_back(call);
    return texts;
}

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
    GetImpl()->clipDirty = true;
}
