/*
 * Puts the month calendar control on top of Qt's calendar widget, translating between the two
 * sides' dates, colours and notifications. Creation builds the widget and connects its signals,
 * which then travel through Notify as WM_NOTIFY messages. The other methods find the widget again
 * from the window and report failure when there is none. The widget itself holds the selection and
 * the date limits, while colours are also kept beside it so that they can be read back. Changes
 * made by the program run under a flag that keeps them from being reported as the user's.
 */
#include "platform/window/MonthCalCtrl.h"

#include "platform/draw/DCInternal.h"
#include "platform/window/WndInternal.h"

#include <QCalendarWidget>
#include <QDate>
#include <QTableView>
#include <array>

namespace {

class CalendarWidget : public ControlWidget<QCalendarWidget>
{
public:
    using ControlWidget<QCalendarWidget>::ControlWidget;
    // True while SetCurSel or SetRange changes the widget; the selectionChanged handler then sends
    // nothing.
    bool quiet = false;
    // Indexed by MCSC_* region; CLR_NONE marks a region that has not been given a colour.
    std::array<COLORREF, 6> colors{};
};

CalendarWidget* Calendar(const CWnd* w)
{
    // Null when the window has no widget yet or it is of another type, so callers test the result.
    return dynamic_cast<CalendarWidget*>(FrameWidget(w));
}

SYSTEMTIME ToSystemTime(const QDate& d)
{
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(d.year());
    st.wMonth = static_cast<WORD>(d.month());
    st.wDay = static_cast<WORD>(d.day());
    // Qt counts Monday as 1 to Sunday as 7; the remainder turns Sunday's 7 into 0 and leaves the
    // others, so Monday stays 1.
    st.wDayOfWeek = static_cast<WORD>(d.dayOfWeek() % 7);
    return st;
}

QDate ToDate(const SYSTEMTIME& st)
{
    // Only year, month and day count. An impossible date such as 31 February gives an invalid
    // QDate, which callers must check.
    return QDate(st.wYear, st.wMonth, st.wDay);
}

// A pop-up calendar tells its owner; a child its parent.
void Notify(CalendarWidget* c, UINT code)
{
    CWnd* w = WindowOfWidget(c);
    CWnd* to = w ? w->GetParent() : nullptr;
    if (!to)
        return;
    NMSELCHANGE nm;
    nm.hdr.hwndFrom = w->GetSafeHwnd();
    nm.hdr.idFrom = static_cast<UINT_PTR>(w->GetDlgCtrlID());
    nm.hdr.code = code;
    // One day is selected at a time, so the range starts and ends on it.
    nm.stSelStart = nm.stSelEnd = ToSystemTime(c->selectedDate());
    to->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm.hdr));
}

void ApplyColors(CalendarWidget* c)
{
    QPalette pal = c->palette();
    // CLR_NONE leaves the role as the palette already has it.
    auto set = [&pal](QPalette::ColorRole role, COLORREF color) {
        if (color != CLR_NONE)
            for (auto group : {QPalette::Active, QPalette::Inactive})
                pal.setColor(group, role, ToQColor(color));
    };
    set(QPalette::Window, c->colors[MCSC_BACKGROUND]);
    set(QPalette::Text, c->colors[MCSC_TEXT]);
    set(QPalette::Highlight, c->colors[MCSC_TITLEBK]);
    set(QPalette::HighlightedText, c->colors[MCSC_TITLETEXT]);
    set(QPalette::Base, c->colors[MCSC_MONTHBK]);
    set(QPalette::AlternateBase, c->colors[MCSC_MONTHBK]);
    c->setPalette(pal);
}

} // namespace

bool CMonthCalCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, "SysMonthCal32", "", style, rect, parent, id);
}

bool CMonthCalCtrl::Create(DWORD style, CPoint point, CWnd* parent, UINT id)
{
    // Created hidden and one pixel in size, because the size needed can only be asked of an
    // existing widget; it is shown once it has its real size.
    if (!CWnd::CreateEx(0, "SysMonthCal32", "", style & ~WS_VISIBLE, CRect(point, CSize(1, 1)), parent, id))
        return false;
    CRect r;
    GetMinReqRect(&r);
    SetWindowPos(nullptr, 0, 0, r.Width(), r.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (style & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return true;
}

QWidget* CMonthCalCtrl::CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs)
{
    auto* c = new CalendarWidget(parentClient);
    // Must replace the initial zeros, since 0 is black and would count as a chosen colour.
    c->colors.fill(CLR_NONE);
    c->setGridVisible(false);
    c->setVerticalHeaderFormat((cs.style & MCS_WEEKNUMBERS) ? QCalendarWidget::ISOWeekNumbers
                                                            : QCalendarWidget::NoVerticalHeader);
    c->setFirstDayOfWeek(Qt::Sunday);
    c->setFocusPolicy(Qt::ClickFocus);
    if (auto* table = c->findChild<QTableView*>())
        ForwardKeysOf(table); // its keys are the control's own, as the platform's are
    // Qt emits this for changes by the program too, hence the test; the two signals below come
    // from the user only.
    QObject::connect(c, &QCalendarWidget::selectionChanged, c, [c] {
        if (!c->quiet)
            Notify(c, MCN_SELCHANGE);
    });
    QObject::connect(c, &QCalendarWidget::clicked, c, [c](const QDate&) { Notify(c, MCN_SELECT); });
    QObject::connect(c, &QCalendarWidget::activated, c, [c](const QDate&) { Notify(c, MCN_SELECT); });
    return c;
}

LRESULT CMonthCalCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Makes a dialog leave arrow keys and characters to the calendar instead of using them for
    // navigation.
    if (message == WM_GETDLGCODE)
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    return CWnd::DefWindowProc(message, wParam, lParam);
}

bool CMonthCalCtrl::GetMinReqRect(CRect* rect) const
{
    CalendarWidget* c = Calendar(this);
    if (!c || !rect)
        return false;
    const QSize s = c->minimumSizeHint().expandedTo(c->sizeHint());
    // One pixel on each side: a 200 by 150 calendar with a border asks for 202 by 152.
    const int border = (GetStyle() & WS_BORDER) ? 2 : 0;
    *rect = CRect(0, 0, s.width() + border, s.height() + border);
    return true;
}

COLORREF CMonthCalCtrl::SetColor(int region, COLORREF color)
{
    CalendarWidget* c = Calendar(this);
    if (!c || region < 0 || region >= static_cast<int>(c->colors.size()))
        return CLR_NONE;
    // CLR_NONE comes back both for a failed call and for a region not set before.
    const COLORREF old = c->colors[static_cast<size_t>(region)];
    c->colors[static_cast<size_t>(region)] = color;
    ApplyColors(c);
    return old;
}

COLORREF CMonthCalCtrl::GetColor(int region) const
{
    CalendarWidget* c = Calendar(this);
    if (!c || region < 0 || region >= static_cast<int>(c->colors.size()))
        return CLR_NONE;
    return c->colors[static_cast<size_t>(region)];
}

bool CMonthCalCtrl::SetCurSel(const SYSTEMTIME& date)
{
    CalendarWidget* c = Calendar(this);
    const QDate d = ToDate(date);
    // A date outside the limits is refused and the selection stays as it was.
    if (!c || !d.isValid() || d < c->minimumDate() || d > c->maximumDate())
        return false;
    c->quiet = true;
    c->setSelectedDate(d);
    // Turns the view to the month of the new date.
    c->setCurrentPage(d.year(), d.month());
    c->quiet = false;
    return true;
}

bool CMonthCalCtrl::GetCurSel(SYSTEMTIME* date) const
{
    CalendarWidget* c = Calendar(this);
    if (!c || !date)
        return false;
    *date = ToSystemTime(c->selectedDate());
    return true;
}

bool CMonthCalCtrl::SetRange(const SYSTEMTIME* minDate, const SYSTEMTIME* maxDate)
{
    CalendarWidget* c = Calendar(this);
    if (!c)
        return false;
    // Qt moves a selection that falls outside new limits and signals it, so this too is kept
    // quiet.
    c->quiet = true;
    // A null or invalid limit is skipped, and the call still returns true.
    if (minDate && ToDate(*minDate).isValid())
        c->setMinimumDate(ToDate(*minDate));
    if (maxDate && ToDate(*maxDate).isValid())
        c->setMaximumDate(ToDate(*maxDate));
    c->quiet = false;
    return true;
}
