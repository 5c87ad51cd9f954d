/*
 * Presents a Qt tab bar as a control that tells its parent of tab changes made by the user. A
 * mouse press is handled in DefWindowProc, which asks the parent before changing the tab. Changes
 * Qt makes itself, as by the keys, are seen after the fact through currentChanged and undone if
 * the parent refuses. Program changes run under a Quiet guard, which silences that handler and
 * then records the current tab as the one to go back to.
 */
#include "platform/window/TabCtrl.h"

#include "platform/window/WndInternal.h"

#include <QTabBar>

namespace {

class TabWidget : public ControlWidget<QTabBar>
{
public:
    using ControlWidget<QTabBar>::ControlWidget;
    // Set while code rather than the user changes the tabs; the currentChanged handler then does
    // nothing.
    bool quiet = false;
    // The tab to return to on a refusal, -1 for none. It is kept here because Qt's signal carries
    // just the new index.
    int previous = -1;
};

TabWidget* Tabs(const CWnd* w)
{
    return dynamic_cast<TabWidget*>(FrameWidget(w));
}

LRESULT Notify(TabWidget* t, UINT code)
{
    CWnd* w = WindowOfWidget(t);
    if (!w)
        return 0;
    NMHDR hdr;
    hdr.code = code;
    return WndAccess::Notify(*w, hdr);
}

// Restores the saved flag instead of clearing it, so guards can nest. A parent that calls
// SetCurSel while handling TCN_SELCHANGE from a mouse press ends its inner guard with the outer
// one still in force.
class Quiet
{
public:
    explicit Quiet(TabWidget* w) : m_w(w), m_saved(w->quiet) { w->quiet = true; }
    ~Quiet()
    {
        m_w->quiet = m_saved;
        m_w->previous = m_w->currentIndex();
    }

private:
    TabWidget* m_w;
    bool m_saved;
};

} // namespace

bool CTabCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, "SysTabControl32", "", style, rect, parent, id);
}

QWidget* CTabCtrl::CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs)
{
    auto* t = new TabWidget(parentClient);
    t->setFocusPolicy((cs.style & TCS_FOCUSNEVER) ? Qt::NoFocus : Qt::ClickFocus);
    t->setExpanding(false);
    t->setDrawBase(true);
    QObject::connect(t, &QTabBar::currentChanged, t, [t](int index) {
        if (t->quiet)
            return;
        const int before = t->previous;
        // A change that slipped past the press (the keys): the owner may still refuse it.
        if (Notify(t, TCN_SELCHANGING) != 0 && before >= 0) {
            // Going back emits currentChanged again; the guard keeps the parent from being asked
            // about that too.
            Quiet quiet(t);
            t->setCurrentIndex(before);
            return;
        }
        t->previous = index;
        Notify(t, TCN_SELCHANGE);
    });
    return t;
}

LRESULT CTabCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    TabWidget* t = Tabs(this);
    if (!t)
        return CWnd::DefWindowProc(message, wParam, lParam);
    switch (message) {
    case WM_LBUTTONDOWN: {
        // tabAt gives -1 beside the tabs. Such a press, or one on the current tab, changes nothing
        // and goes to the base class.
        const int at = t->tabAt(QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        if (at >= 0 && at != t->currentIndex()) {
            // The handle is taken before asking, because the parent may destroy the control in its
            // answer. The lookup then finds no window and the widget is not touched.
            const HWND h = GetSafeHwnd();
            if (Notify(t, TCN_SELCHANGING) != 0 || !CWnd::FromHandle(h))
                return 0;     // refused: the tab stays
            t->previous = at; // asked already
            // The guard silences the signal handler, which would ask a second time, so
            // TCN_SELCHANGE is sent by hand below.
            Quiet quiet(t);
            t->setCurrentIndex(at);
            Notify(t, TCN_SELCHANGE);
            return 0;
        }
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
    case WM_GETDLGCODE:
        // Tells a dialog to leave the arrow and character keys to the tabs.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

int CTabCtrl::InsertItem(int index, const std::string& text)
{
    TabWidget* t = Tabs(this);
    if (!t || index < 0)
        return -1;
    // Qt makes the first tab inserted the current one, and an insertion before the current tab
    // shifts its index. The guard hides this from the parent and brings previous up to date.
    Quiet quiet(t);
    // An index past the end appends: 99 with three tabs inserts at 3 and returns 3.
    return t->insertTab(std::min(index, t->count()), ToQt(text));
}

bool CTabCtrl::DeleteItem(int index)
{
    TabWidget* t = Tabs(this);
    if (!t || index < 0 || index >= t->count())
        return false;
    // Removing the current tab makes Qt select another, which is not a change by the user.
    Quiet quiet(t);
    t->removeTab(index);
    return true;
}

bool CTabCtrl::DeleteAllItems()
{
    TabWidget* t = Tabs(this);
    if (!t)
        return false;
    Quiet quiet(t);
    while (t->count())
        t->removeTab(0);
    return true;
}

int CTabCtrl::GetItemCount() const
{
    TabWidget* t = Tabs(this);
    return t ? t->count() : 0;
}

std::string CTabCtrl::GetItemText(int index) const
{
    TabWidget* t = Tabs(this);
    return t && index >= 0 && index < t->count() ? FromQt(t->tabText(index)) : std::string();
}

bool CTabCtrl::SetItemText(int index, const std::string& text)
{
    TabWidget* t = Tabs(this);
    if (!t || index < 0 || index >= t->count())
        return false;
    t->setTabText(index, ToQt(text));
    return true;
}

int CTabCtrl::GetCurSel() const
{
    TabWidget* t = Tabs(this);
    return t ? t->currentIndex() : -1;
}

int CTabCtrl::SetCurSel(int index)
{
    TabWidget* t = Tabs(this);
    if (!t || index < 0 || index >= t->count())
        return -1;
    const int old = t->currentIndex();
    Quiet quiet(t);
    t->setCurrentIndex(index);
    return old;
}

bool CTabCtrl::GetItemRect(int index, CRect* rect) const
{
    TabWidget* t = Tabs(this);
    if (!t || !rect || index < 0 || index >= t->count())
        return false;
    // The right and bottom edges come from the width and height because QRect::right() is one
    // less: a tab at 10 with width 50 ends at 60 here, not 59.
    const QRect r = t->tabRect(index);
    *rect = CRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
    return true;
}

int CTabCtrl::HitTest(CPoint point) const
{
    TabWidget* t = Tabs(this);
    return t ? t->tabAt(QPoint(point.x, point.y)) : -1;
}

void CTabCtrl::AdjustRect(bool larger, CRect* rect) const
{
    TabWidget* t = Tabs(this);
    if (!t || !rect)
        return;
    // The tabs take a row above the display area, with a two-pixel edge around it.
    const int tabs = t->sizeHint().height();
    // The two directions undo each other. With tabs 24 high, a control of 200 by 100 at the origin
    // has its display area from (2, 26) to (198, 98).
    if (larger)
        rect->InflateRect(2, tabs + 2, 2, 2);
    else
        rect->DeflateRect(2, tabs + 2, 2, 2);
}
