// Where windows meet the drawing layer: the contexts of painting, the fonts of
// WM_SETFONT and the colours of WM_CTLCOLOR.

#include "platform/draw/DCInternal.h"
#include "platform/draw/GdiObjects.h"
#include "platform/draw/MeasureDC.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/window/PaintDC.h"
#include "platform/window/WndInternal.h"

#include <QApplication>
#include <QBackingStore>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <cstdint>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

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

// madvise's MADV_POPULATE_WRITE (Linux 5.14), which older headers lack.
constexpr int kPopulateWrite = 23;

// A window's backing store is the picture it is drawn into and handed to the display
// server: 5 MB for a window maximised at 1280x1024, memory shared with the server. The
// toolkit makes it for the window's first paint, and the paint then faults its pages in
// one by one: on a virtual machine some 5 microseconds a page, 4 ms of the main window's
// first paint. Made as the window is shown, its pages are faulted in on a thread while
// the window maps, in one call, which leaves what they hold as it was (a store the
// window drops meanwhile only has the call fail, or fault in what took its place). Only
// where the store's picture is made when it is sized: X11 and the off-screen windows.
class WindowStoreFaulting
{
public:
    void Start(QWidget* top)
    {
        static const bool storeMadeWhenSized = [] {
            const QString platform = QGuiApplication::platformName();
            return platform == QLatin1String("xcb") || platform == QLatin1String("offscreen");
        }();
        constexpr qint64 kLeast = qint64(1) << 20; // smaller stores fault in quickly
        QBackingStore* store = storeMadeWhenSized ? top->backingStore() : nullptr;
        if (!store || qint64(top->width()) * top->height() * 4 < kLeast)
            return;
        store->resize(top->size());
        QPaintDevice* device = store->paintDevice();
        if (!device || device->devType() != QInternal::Image)
            return;
        const auto* image = static_cast<const QImage*>(device);
        const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
        const auto bits = reinterpret_cast<uintptr_t>(image->constBits());
        const uintptr_t from = (bits + page - 1) & ~(page - 1);
        const uintptr_t to = (bits + static_cast<uintptr_t>(image->sizeInBytes())) & ~(page - 1);
        if (to <= from)
            return;
        Wait();
        m_thread = std::thread([from, to] { ::madvise(reinterpret_cast<void*>(from), to - from, kPopulateWrite); });
    }
    void Wait()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    ~WindowStoreFaulting() { Wait(); }

private:
    std::thread m_thread;
};

WindowStoreFaulting& TheWindowStoreFaulting()
{
    static WindowStoreFaulting faulting;
    return faulting;
}

} // namespace

void PrepareWindowStore(QWidget* top)
{
    TheWindowStoreFaulting().Start(top);
}

void WaitForWindowStore()
{
    TheWindowStoreFaulting().Wait();
}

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
