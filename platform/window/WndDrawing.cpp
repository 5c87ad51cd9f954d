// Where windows meet the drawing layer: the contexts of painting, the fonts of
// WM_SETFONT and the colours of WM_CTLCOLOR.

#include "platform/draw/DCInternal.h"
#include "platform/draw/GdiObjects.h"
#include "platform/draw/MeasureDC.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/window/PaintDC.h"
#include "platform/window/WndInternal.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>

namespace {

class EraseDC : public CDC
{
public:
    explicit EraseDC(PaintContext& context)
    {
        QPainter* painter = context.Painter();
        const QRegion clip(context.rcPaint.left, context.rcPaint.top, context.rcPaint.Width(),
                           context.rcPaint.Height());
        if (painter) {
            m_painter = painter;
            painter->save();
            AttachPainter(*this, painter, context.widget->width(), context.widget->height(), 96, &clip);
        } else {
            AttachMeasureOnly(*this, context.widget->width(), context.widget->height(), 96);
        }
    }
    ~EraseDC() override
    {
        if (m_painter)
            m_painter->restore();
    }

private:
    QPainter* m_painter = nullptr;
};

} // namespace

CDC* BeginEraseDC(PaintContext& context)
{
    return new EraseDC(context);
}

void EndEraseDC(CDC* dc)
{
    delete dc;
}

bool EraseWithClassBackground(CWnd* wnd)
{
    const WndState& s = WndAccess::Of(*wnd);
    if (!s.cls.hasBackground)
        return false;
    PaintContext* pc = CurrentPaintContext(wnd);
    QPainter* p = pc ? pc->Painter() : nullptr;
    if (!p)
        return false;
    p->fillRect(QRect(0, 0, s.client->width(), s.client->height()), ToQColor(s.cls.background));
    return true;
}

void ApplyFont(CWnd* wnd, CFont* font, bool redraw)
{
    WndState& s = WndAccess::Of(*wnd);
    s.font = font;
    if (s.isControl && s.frame) {
        // A control shows its text in the font it is given; the object stays the caller's.
        QFont qfont = font && font->IsCreated() ? ToQFont(font->LogFont(), 96) : QFont();
        // A hidden edit or combo box takes it when it is shown (or a combo box measured):
        // the toolkit lays out an edit's text anew for every font and makes a combo box's
        // list at once, which loads the font's face, while the form's field editor, say,
        // stays hidden until a field is edited.
        const bool deferred =
            s.frame->isHidden() && (qobject_cast<QLineEdit*>(s.frame) || qobject_cast<QComboBox*>(s.frame));
        if (deferred) {
            s.pendingFont = std::move(qfont);
        } else {
            s.pendingFont.reset();
            s.frame->setFont(qfont);
        }
    }
    if (redraw && s.client)
        s.client->update();
}

void ApplyPendingFont(WndState& s)
{
    if (!s.pendingFont || !s.frame)
        return;
    const QFont font = *s.pendingFont;
    s.pendingFont.reset();
    s.frame->setFont(font);
}

CDC* CWnd::GetDC()
{
    return new CClientDC(this);
}

CDC* CWnd::GetWindowDC()
{
    return new CWindowDC(this);
}

int CWnd::ReleaseDC(CDC* dc)
{
    delete dc;
    return 1;
}

CBrush* CWnd::OnCtlColor(CDC*, CWnd*, UINT)
{
    return reinterpret_cast<CBrush*>(Default());
}

// Asks the parent for a control's colours (WM_CTLCOLOREDIT ...) and shows them: the
// text colour, and the background of a solid brush; a hollow brush leaves the control
// transparent, no answer leaves its own look.
void ApplyCtlColor(CWnd* control, UINT message)
{
    CWnd* parent = control->GetParent();
    QWidget* widget = FrameWidget(control);
    if (!parent || !widget)
        return;
    CMeasureDC dc;
    dc.SetTextColor(
        GetSysColor(message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    dc.SetBkColor(GetSysColor(COLOR_WINDOW));
    const COLORREF defaultText = dc.GetTextColor();
    auto* brush = reinterpret_cast<CBrush*>(
        parent->SendMessage(message, reinterpret_cast<WPARAM>(&dc), reinterpret_cast<LPARAM>(control->GetSafeHwnd())));
    if (!CWnd::FromHandle(control->GetSafeHwnd()))
        return;
    QPalette pal = widget->palette();
    const bool edit = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    const QPalette::ColorRole textRole = edit ? QPalette::Text : QPalette::WindowText;
    const QPalette::ColorRole backRole = edit ? QPalette::Base : QPalette::Window;
    bool changed = false;
    if (brush || dc.GetTextColor() != defaultText) {
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            pal.setColor(group, textRole, ToQColor(dc.GetTextColor()));
            if (!edit)
                pal.setColor(group, QPalette::ButtonText, ToQColor(dc.GetTextColor()));
        }
        changed = true;
    }
    if (brush) {
        LOGBRUSH lb;
        const bool hollow = !brush->IsCreated() || (brush->GetLogBrush(&lb) && lb.lbStyle == BS_NULL);
        if (hollow) {
            for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                pal.setColor(group, backRole, Qt::transparent);
            if (!edit)
                widget->setAutoFillBackground(false);
        } else if (brush->GetLogBrush(&lb)) {
            for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                pal.setColor(group, backRole, ToQColor(lb.lbColor));
            if (!edit)
                widget->setAutoFillBackground(true);
        }
        changed = true;
    }
    if (message == WM_CTLCOLOREDIT && !(control->GetStyle() & ES_NOHIDESEL)) {
        // An edit shows its selection only while it has the focus (ES_NOHIDESEL keeps
        // it), as on the platform: a field the program selected in a pane the keyboard
        // is not in (the form below the interview's page) shows no highlighted value.
        const bool focused = widget->hasFocus();
        const QPalette own = QApplication::palette(widget);
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            pal.setColor(group, QPalette::Highlight,
                         focused ? own.color(group, QPalette::Highlight) : pal.color(group, QPalette::Base));
            pal.setColor(group, QPalette::HighlightedText,
                         focused ? own.color(group, QPalette::HighlightedText) : pal.color(group, QPalette::Text));
        }
        changed = true;
    }
    if (changed && pal != widget->palette())
        widget->setPalette(pal);
}
