/*
 * Presents a Qt progress bar as a window control. The public methods just pack their arguments
 * into messages and DefWindowProc does the work on the widget, so sending a message directly has
 * the same effect as calling the method. Range and position live in the Qt widget, with the step
 * beside them. While there is no such widget, messages go to the base class.
 */
#include "platform/window/ProgressCtrl.h"

#include "platform/window/WndInternal.h"

#include <QProgressBar>

namespace {

class ProgressWidget : public ControlWidget<QProgressBar>
{
public:
    using ControlWidget<QProgressBar>::ControlWidget;
    int step = 10; // the platform's initial step
};

ProgressWidget* Bar(const CWnd* w)
{
    return dynamic_cast<ProgressWidget*>(FrameWidget(w));
}

// The message numbers of the progress bar (WM_USER + n).
constexpr UINT PBM_SETRANGE = WM_USER + 1;
constexpr UINT PBM_SETPOS = WM_USER + 2;
constexpr UINT PBM_DELTAPOS = WM_USER + 3;
constexpr UINT PBM_SETSTEP = WM_USER + 4;
constexpr UINT PBM_STEPIT = WM_USER + 5;
constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
constexpr UINT PBM_GETRANGE = WM_USER + 7;
constexpr UINT PBM_GETPOS = WM_USER + 8;

} // namespace

bool CProgressCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, "msctls_progress32", "", style, rect, parent, id);
}

QWidget* CProgressCtrl::CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs)
{
    auto* p = new ProgressWidget(parentClient);
    p->setFocusPolicy(Qt::NoFocus);
    p->setTextVisible(false);
    p->setRange(0, 100); // the platform's initial range
    p->setValue(0);
    p->setOrientation((cs.style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
    return p;
}

LRESULT CProgressCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    ProgressWidget* p = Bar(this);
    if (!p)
        return CWnd::DefWindowProc(message, wParam, lParam);
    // Limits the position before Qt sees it, because QProgressBar ignores a value outside its
    // range: with 0 to 100, a request for 130 moves the bar to 100 instead of leaving it where it
    // was.
    auto setPos = [p](int pos) {
        const int old = p->value();
        p->setValue(std::clamp(pos, p->minimum(), p->maximum()));
        return old;
    };
    switch (message) {
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        const int oldLow = p->minimum();
        const int oldHigh = p->maximum();
        int low = static_cast<int>(wParam);
        int high = static_cast<int>(lParam);
        if (message == PBM_SETRANGE) {
            // The short form packs both ends into lParam as signed 16-bit words. The cast through
            // short keeps the sign: 0xFFF6 becomes -10, not 65526.
            low = static_cast<short>(LOWORD(static_cast<uintptr_t>(lParam)));
            high = static_cast<short>(HIWORD(static_cast<uintptr_t>(lParam)));
        }
        p->setRange(low, std::max(low, high));
        // The result has room for the low 16 bits of each old end; PBM_GETRANGE returns either end
        // in full.
        return MAKELONG(static_cast<WORD>(oldLow), static_cast<WORD>(oldHigh));
    }
    case PBM_GETRANGE:
        return wParam ? p->minimum() : p->maximum();
    case PBM_SETPOS:
        return setPos(static_cast<int>(wParam));
    case PBM_DELTAPOS:
        return setPos(p->value() + static_cast<int>(wParam));
    case PBM_GETPOS:
        return p->value();
    case PBM_SETSTEP: {
        const int old = p->step;
        p->step = static_cast<int>(wParam);
        return old;
    }
    case PBM_STEPIT: {
        const int old = p->value();
        // What passes one end is carried over from the other. With 0 to 100 and step 10, 95 goes
        // to 105 and wraps to 5; with step -10, 5 goes to -5 and wraps to 95. A step longer than
        // the range can still land outside, so the result is clamped: 0 with step 250 gives 150,
        // then 100.
        int next = old + p->step;
        if (next > p->maximum())
            next = p->minimum() + (next - p->maximum());
        if (next < p->minimum())
            next = p->maximum() - (p->minimum() - next);
        p->setValue(std::clamp(next, p->minimum(), p->maximum()));
        return old;
    }
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

void CProgressCtrl::SetRange32(int lower, int upper)
{
    // A negative end survives the unsigned WPARAM, since the handler casts it back to int.
    SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    auto* self = const_cast<CProgressCtrl*>(this);
    lower = static_cast<int>(self->SendMessage(PBM_GETRANGE, 1));
    upper = static_cast<int>(self->SendMessage(PBM_GETRANGE, 0));
}

int CProgressCtrl::SetPos(int pos)
{
    return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos)));
}
int CProgressCtrl::GetPos() const
{
    return static_cast<int>(const_cast<CProgressCtrl*>(this)->SendMessage(PBM_GETPOS));
}
int CProgressCtrl::OffsetPos(int delta)
{
    return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta)));
}
int CProgressCtrl::SetStep(int step)
{
    return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step)));
}
int CProgressCtrl::StepIt()
{
    return static_cast<int>(SendMessage(PBM_STEPIT));
}
