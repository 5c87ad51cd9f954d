#include "forms/PopupCalendar.h"

#include "core/TaxDate.h"
#include "html/PageViewSeams.h"
#include "platform/draw/GdiObjects.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Modal.h"
#include "platform/window/Edit.h"
#include "ui/AppServices.h"
#include "ui/Messages.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr COLORREF kLightBlue = RGB(235, 246, 255);
constexpr COLORREF kTitleBlue = RGB(7, 90, 175);

CWnd* Live(HWND hwnd)
{
    return hwnd && IsWindow(hwnd) ? CWnd::FromHandle(hwnd) : nullptr;
}

// Two characters of a text read as a number; -1 when they are not digits.
int TwoDigits(const std::string& text, size_t at)
{
    if (at + 2 > text.size() || !std::isdigit(static_cast<unsigned char>(text[at])) ||
        !std::isdigit(static_cast<unsigned char>(text[at + 1])))
        return -1;
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// Where a calendar of this size goes for a field: under it from its left edge, moved in
// from the screen's right edge, and above the field where there is no room below, so
// that the whole calendar (its month arrows too) is on the screen.
CPoint PlaceOnScreen(const CRect& field, CSize size)
{
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const int x = std::max(0, std::min(static_cast<int>(field.left), screenWidth - static_cast<int>(size.cx)));
    int y = field.bottom;
    if (y + size.cy > screenHeight)
        y = std::max(0, static_cast<int>(field.top - size.cy));
    return CPoint(x, y);
}

} // namespace

CPopupCalendar::CPopupCalendar() = default;

CPopupCalendar::~CPopupCalendar()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

CWnd* CPopupCalendar::GetOwnerWindow() const
{
    return Live(m_owner);
}

CEdit* CPopupCalendar::GetField() const
{
    return dynamic_cast<CEdit*>(Live(m_field));
}

CalendarOwnerKind CPopupCalendar::OwnerKind() const
{
    const auto* owner = dynamic_cast<const CCalendarOwner*>(GetOwnerWindow());
    return owner ? owner->GetCalendarOwnerKind() : CalendarOwnerKind::Other;
}

void CPopupCalendar::ShowForField(CWnd* owner, CEdit* field, BOOL force)
{
    m_owner = owner ? owner->GetSafeHwnd() : nullptr;
    m_field = field ? field->GetSafeHwnd() : nullptr;
    if (!GetOwnerWindow() || !GetField())
        return;
    const CRect ownerRect = owner->GetWindowRect();
    const CRect fieldRect = field->GetWindowRect();
    // A field scrolled out of its owner gets no calendar.
    if (fieldRect.bottom < ownerRect.top || fieldRect.bottom > ownerRect.bottom)
        return;
    if (IsOpen() || (!AppServices().IsCalendarOptionOn() && !force) || m_suppressed)
        return;
    m_holdsKeys = false;

    // Owned by the window the field is in (the main frame, a dialog), so that it floats
    // over every pane of that window and above it, never behind a dialog that asked.
    CWnd* ownerWindow = owner;
    while ((ownerWindow->GetStyle() & WS_CHILD) && ownerWindow->GetParent())
        ownerWindow = ownerWindow->GetParent();
    const DWORD style = WS_POPUP | WS_BORDER | MCS_NOTODAY | MCS_NOTODAYCIRCLE;
    // It never takes the keyboard, not even from a click: the keys stay with the field
    // (typing, Tab), which hands the calendar the keys that move through its days.
    if (!CreateEx(WS_EX_NOACTIVATE, "SysMonthCal32", "calendar", style, CRect(fieldRect.left, fieldRect.bottom, 1, 1),
                  ownerWindow, 0))
        return;
    CRect size;
    GetMinReqRect(&size);
    const CPoint place = PlaceOnScreen(fieldRect, size.Size());
    SetWindowPos(nullptr, place.x, place.y, size.Width(), size.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (OwnerKind() == CalendarOwnerKind::InterviewPage)
        SetColor(MCSC_MONTHBK, kLightBlue);
    SetColor(MCSC_TITLEBK, kTitleBlue);

    const std::string text = field->GetWindowText();
    if (text.size() == 10) {
        const int month = TwoDigits(text, 0);
        const int day = TwoDigits(text, 3);
        const int year = std::atoi(text.substr(6).c_str());
        // An impossible date leaves the calendar made but hidden.
        if (month <= 0 || month > 12 || day <= 0 || day > 31)
            return;
        SYSTEMTIME date;
        date.wYear = static_cast<WORD>(year);
        date.wMonth = static_cast<WORD>(month);
        date.wDay = static_cast<WORD>(day);
        SetCurSel(date);
    }
    ShowWindow(SW_SHOWNOACTIVATE);
}

void CPopupCalendar::Close()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

void CPopupCalendar::TrackField()
{
    if (!IsOpen())
        return;
    CWnd* owner = GetOwnerWindow();
    CEdit* field = GetField();
    const CalendarOwnerKind kind = OwnerKind();
    if (owner && field && kind == CalendarOwnerKind::FormsView) {
        const CRect ownerRect = owner->GetWindowRect();
        const CRect fieldRect = field->GetWindowRect();
        if (fieldRect.bottom < ownerRect.top || fieldRect.bottom > ownerRect.bottom) {
            ShowWindow(SW_HIDE);
        } else {
            ShowWindow(SW_SHOWNOACTIVATE);
            field->SetFocus();
        }
    }
    if (!field || (!field->IsWindowVisible() && kind != CalendarOwnerKind::InterviewPage)) {
        Close();
        return;
    }
    const CPoint place = PlaceOnScreen(field->GetWindowRect(), GetWindowRect().Size());
    SetWindowPos(nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (kind == CalendarOwnerKind::DetailsDialog || kind == CalendarOwnerKind::FormsView)
        field->SetFocus();
}

bool CPopupCalendar::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NOTIFY && lParam && reinterpret_cast<NMHDR*>(lParam)->code == MCN_SELECT) {
        OnSelect();
        if (result)
            *result = 0;
        return true;
    }
    return CMonthCalCtrl::OnChildNotify(message, wParam, lParam, result);
}

void CPopupCalendar::OnSelect()
{
    CEdit* field = GetField();
    if (!field) {
        Close();
        return;
    }
    SYSTEMTIME date;
    if (!GetCurSel(&date))
        return;
    if (date.wYear < 1900) {
        char question[64];
        std::snprintf(question, sizeof question, "Is %d the correct year?", int(date.wYear));
        if (AfxMessageBox(question, MB_ICONQUESTION | MB_YESNO) != IDYES)
            return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d/%d", int(date.wMonth), int(date.wDay), int(date.wYear));
    field->SetWindowText(text);
    field->SetModify(true);
    // The user turned to the calendar: the arrows go on moving through its days.
    m_holdsKeys = true;
    // The date is committed at once.
    if (CWnd* owner = GetOwnerWindow())
        owner->SendMessage(UWM_COMMITFIELD, 0, 0);
}

bool CPopupCalendar::TakeFieldKey(const CWnd* field, const MSG& msg)
{
    if (!IsOpen() || !field || field->GetSafeHwnd() != m_field || !IsWindowVisible())
        return false;
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    const UINT key = static_cast<UINT>(msg.wParam);
    if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU)
        return false; // a modifier alone changes nothing
    const bool alt = GetKeyState(VK_MENU) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    if (key == VK_DOWN && alt && !control) {
        m_holdsKeys = true;
        return true;
    }
    if (!m_holdsKeys || alt || control) {
        m_holdsKeys = false;
        return false;
    }
    if (key == VK_RETURN) {
        // The day is picked (written into the field and committed), the keys go back to
        // the field and its owner moves on to the next field, as Enter in a field does.
        const HWND fieldWindow = m_field;
        OnSelect();
        m_holdsKeys = false;
        if (CWnd* owner = GetOwnerWindow())
            owner->SendMessage(UWM_NEXTFIELD, 0, reinterpret_cast<LPARAM>(fieldWindow));
        return true;
    }
    SYSTEMTIME shown;
    if (!GetCurSel(&shown)) {
        m_holdsKeys = false;
        return false;
    }
    int day = shown.wDay;
    int month = shown.wMonth;
    int year = shown.wYear;
    int step = 0; // days
    switch (key) {
    case VK_LEFT:
        step = -1;
        break;
    case VK_RIGHT:
        step = 1;
        break;
    case VK_UP:
        step = -7;
        break;
    case VK_DOWN:
        step = 7;
        break;
    case VK_PRIOR:
    case VK_NEXT:
        // The same day of the month before or after (its last day where it is shorter).
        month += key == VK_NEXT ? 1 : -1;
        if (month < 1) {
            month = 12;
            --year;
        } else if (month > 12) {
            month = 1;
            ++year;
        }
        day = std::min(day, DaysInMonth(month, year));
        break;
    case VK_HOME:
        day = 1;
        break;
    case VK_END:
        day = DaysInMonth(month, year);
        break;
    default:
        // Any other key is the field's again.
        m_holdsKeys = false;
        return false;
    }
    CTaxDate date(day, month, year);
    date += step;
    if (date.GetDayNumber() > 0) {
        SYSTEMTIME next;
        next.wYear = static_cast<WORD>(date.GetYear());
        next.wMonth = static_cast<WORD>(date.GetMonth());
        next.wDay = static_cast<WORD>(date.GetDay());
        SetCurSel(next);
    }
    return true;
}

CPopupCalendar& ThePopupCalendar()
{
    static CPopupCalendar calendar;
    return calendar;
}

void InstallPopupCalendarHooks()
{
    PageCalendarHooks hooks;
    hooks.isOpen = [] { return ThePopupCalendar().IsOpen(); };
    hooks.close = [] { ThePopupCalendar().Close(); };
    hooks.showForField = [](CWnd* owner, CWnd* edit, bool forced) {
        ThePopupCalendar().ShowForField(owner, dynamic_cast<CEdit*>(edit), forced);
    };
    hooks.trackField = [] { ThePopupCalendar().TrackField(); };
    hooks.isCalendarWindow = [](const CWnd* wnd) {
        const CPopupCalendar& calendar = ThePopupCalendar();
        return wnd && calendar.IsOpen() && (wnd == &calendar || calendar.IsChild(wnd));
    };
    hooks.field = []() -> CWnd* { return ThePopupCalendar().GetField(); };
    hooks.takeKey = [](const CWnd* field, const MSG& msg) { return ThePopupCalendar().TakeFieldKey(field, msg); };
    SetPageCalendarHooks(std::move(hooks));
}
