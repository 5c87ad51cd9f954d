/*
 * Keeps a scroll bar's range, page and position in the window's state, with the Qt widget as a
 * view of it. Program calls become messages, DefWindowProc changes the state and Sync copies it to
 * the widget. User actions run the other way: the widget reports them to the parent, and a line or
 * page step takes hold when the parent answers by setting a position. The parent may destroy the
 * bar while handling a report, so the widget looks its window up again by handle before going on.
 */
#include "platform/window/ScrollBar.h"

#include "platform/window/WndInternal.h"

#include <QScrollBar>

namespace {

// The state of a scroll-bar control lives where a window keeps its own vertical bar's.
ScrollBarState& State(const CWnd* wnd)
{
    return WndAccess::Of(*wnd).bars[SB_VERT];
}

class ScrollBarWidget : public ControlWidget<QScrollBar>
{
public:
    ScrollBarWidget(Qt::Orientation o, QWidget* parent) : ControlWidget<QScrollBar>(o, parent)
    {
        setFocusPolicy(Qt::ClickFocus);
        connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { Action(action); });
        connect(this, &QAbstractSlider::sliderReleased, this, [this] { Released(); });
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Read before the base call, which ends the drag and so runs Released. That method sends
        // SB_ENDSCROLL for a drag; sending it here as well would end the scroll twice.
        const bool dragging = isSliderDown();
        QScrollBar::mouseReleaseEvent(e);
        if (!dragging)
            Notify(SB_ENDSCROLL, 0);
    }

private:
    // The position travels as 16 bits, so 70000 arrives as 4464. A parent with a longer range
    // reads the full value through GetScrollInfo. A bar without a parent reports nothing.
    void Notify(UINT code, int pos)
    {
        CWnd* wnd = WindowOfWidget(this);
        CWnd* parent = wnd ? wnd->GetParent() : nullptr;
        if (!parent)
            return;
        MarkInputForIdle();
        parent->SendMessage(orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL,
                            MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)),
                            reinterpret_cast<LPARAM>(wnd->GetSafeHwnd()));
    }

    void Action(int action)
    {
        CWnd* wnd = WindowOfWidget(this);
        if (!wnd)
            return;
        const HWND h = wnd->GetSafeHwnd();
        const int found = ScrollCodeOfSliderAction(action);
        if (found < 0)
            return;
        const UINT code = static_cast<UINT>(found);
        if (code == SB_THUMBTRACK) {
            // Stored before the parent is told, so that a handler asking for SIF_TRACKPOS gets the
            // position being reported.
            State(wnd).tracking = true;
            State(wnd).trackPos = sliderPosition();
        }
        Notify(code, code == SB_THUMBTRACK ? sliderPosition() : State(wnd).pos);
        // Qt emits actionTriggered after moving the slider position but before taking the value
        // from it. Putting the position back to the state's here therefore makes the bar show what
        // the parent chose, or stay put if it chose nothing.
        if (code != SB_THUMBTRACK && (wnd = CWnd::FromHandle(h)) != nullptr)
            setSliderPosition(State(wnd).pos);
    }

    void Released()
    {
        CWnd* wnd = WindowOfWidget(this);
        if (!wnd)
            return;
        const HWND h = wnd->GetSafeHwnd();
        // The drag still counts as tracking during this message, so the handler can read the full
        // drop position as SIF_TRACKPOS. The flag is cleared before SB_ENDSCROLL.
        Notify(SB_THUMBPOSITION, State(wnd).trackPos);
        if ((wnd = CWnd::FromHandle(h)) == nullptr)
            return;
        State(wnd).tracking = false;
        Notify(SB_ENDSCROLL, 0);
        if ((wnd = CWnd::FromHandle(h)) != nullptr)
            setSliderPosition(State(wnd).pos);
    }
};

void Sync(CWnd* wnd)
{
    auto* bar = qobject_cast<QScrollBar*>(FrameWidget(wnd));
    if (!bar)
        return;
    const ScrollBarState& s = State(wnd);
    // The platform's maximum is the last unit of the content, Qt's is the last position of the
    // slider, so a page less one comes off. Range 0 to 99 with page 10 gives Qt 0 to 90, where the
    // last page shows 90 to 99. A page of 0 takes nothing off, and the maximum never drops below
    // the minimum.
    bar->setRange(s.min, std::max(s.min, s.max - std::max(static_cast<int>(s.page) - 1, 0)));
    bar->setPageStep(std::max(1, static_cast<int>(s.page)));
    // During a drag the thumb stays with the mouse, even if the parent sets a position meanwhile.
    if (!s.tracking)
        bar->setValue(s.pos);
}

} // namespace

bool CScrollBar::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, "SCROLLBAR", "", style, rect, parent, id);
}

QWidget* CScrollBar::CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs)
{
    auto* bar = new ScrollBarWidget((cs.style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parentClient);
    WndAccess::Of(*this).bars[SB_VERT] = ScrollBarState{0, 0, 0, 0, 0, false, true, true};
    bar->setRange(0, 0);
    return bar;
}

LRESULT CScrollBar::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    ScrollBarState& s = State(this);
    switch (message) {
    case SBM_SETSCROLLINFO: {
        const auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
        if (!info)
            return 0;
        // Fields not named in the mask keep their old values, so a program can change the position
        // without repeating the range.
        if (info->fMask & SIF_RANGE) {
            s.min = info->nMin;
            s.max = info->nMax;
        }
        if (info->fMask & SIF_PAGE)
            s.page = info->nPage;
        if (info->fMask & SIF_POS)
            s.pos = info->nPos;
        // The page is settled before the position, because the highest position depends on the
        // page.
        ClampBarPage(s);
        s.pos = ClampBarPos(s, s.pos);
        Sync(this);
        return s.pos;
    }
    case SBM_GETSCROLLINFO: {
        auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!info)
            return 0;
        if (info->fMask & SIF_RANGE) {
            info->nMin = s.min;
            info->nMax = s.max;
        }
        if (info->fMask & SIF_PAGE)
            info->nPage = s.page;
        if (info->fMask & SIF_POS)
            info->nPos = s.pos;
        // Outside a drag there is no tracked position, and the current one is given instead.
        if (info->fMask & SIF_TRACKPOS)
            info->nTrackPos = s.tracking ? s.trackPos : s.pos;
        return 1;
    }
    case SBM_SETPOS: {
        const int old = s.pos;
        s.pos = ClampBarPos(s, static_cast<int>(wParam));
        Sync(this);
        return old;
    }
    case SBM_GETPOS:
        return s.pos;
    case SBM_SETRANGE:
        s.min = static_cast<int>(wParam);
        s.max = static_cast<int>(lParam);
        ClampBarPage(s);
        s.pos = ClampBarPos(s, s.pos);
        Sync(this);
        return 1;
    case SBM_GETRANGE:
        // Either pointer may be null when the caller wants just one end.
        if (wParam)
            *reinterpret_cast<int*>(wParam) = s.min;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = s.max;
        return 1;
    case SBM_ENABLE_ARROWS:
        // The control is switched as a whole: ESB_DISABLE_BOTH disables it and other values enable
        // it.
        EnableWindow(wParam != ESB_DISABLE_BOTH);
        return 1;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

bool CScrollBar::SetScrollInfo(const SCROLLINFO& info, bool)
{
    return SendMessage(SBM_SETSCROLLINFO, 1, reinterpret_cast<LPARAM>(&info)) >= 0 && GetSafeHwnd();
}

bool CScrollBar::GetScrollInfo(SCROLLINFO* info, UINT mask)
{
    if (!info)
        return false;
    // The mask argument replaces whatever the caller had in fMask; fields it does not select are
    // left untouched.
    info->fMask = mask;
    return SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) != 0;
}

int CScrollBar::SetScrollPos(int pos, bool redraw)
{
    return static_cast<int>(SendMessage(SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
}

int CScrollBar::GetScrollPos() const
{
    return static_cast<int>(const_cast<CScrollBar*>(this)->SendMessage(SBM_GETPOS));
}

void CScrollBar::SetScrollRange(int minPos, int maxPos, bool)
{
    SendMessage(SBM_SETRANGE, static_cast<WPARAM>(minPos), maxPos);
}

void CScrollBar::GetScrollRange(int* minPos, int* maxPos) const
{
    const_cast<CScrollBar*>(this)->SendMessage(SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos),
                                               reinterpret_cast<LPARAM>(maxPos));
}

int CScrollBar::GetScrollLimit() const
{
    // The highest position that still fills a page: maximum 49 with page 20 gives 30. It is the
    // same sum Sync uses for the widget's range.
    const ScrollBarState& s = State(this);
    return s.max - std::max(static_cast<int>(s.page) - 1, 0);
}

bool CScrollBar::EnableScrollBar(UINT arrows)
{
    return SendMessage(SBM_ENABLE_ARROWS, arrows) != 0;
}

void CScrollBar::ShowScrollBar(bool show)
{
    ShowWindow(show ? SW_SHOW : SW_HIDE);
}
