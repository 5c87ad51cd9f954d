#pragma once
// CPopupCalendar: the small month calendar that drops down under a date field while it
// has the focus, so that a date can be picked instead of typed. The application has one
// (ThePopupCalendar); its window exists only while it is shown. A picked date is written
// into the field and committed at once through the field's owner (UWM_COMMITFIELD).
// The calendar never takes the keyboard (a click on it neither): the keys stay with its
// field, which hands it the keys that move through its days while it holds them.

#include "platform/window/MonthCalCtrl.h"

class CEdit;

// What an owner of date fields is, for the calendar's colours and focus: an owner
// derives from CCalendarOwner to say so; any other owner counts as Other.
enum class CalendarOwnerKind
{
    Other,
    InterviewPage, // a window whose parent is the interview view
    FormsView,     // a window whose parent is the forms view
    DetailsDialog, // the line-item details dialog
};

class CCalendarOwner
{
public:
    virtual ~CCalendarOwner() = default;
    virtual CalendarOwnerKind GetCalendarOwnerKind() const = 0;
};

class CPopupCalendar : public CMonthCalCtrl
{
public:
    CPopupCalendar();
    ~CPopupCalendar() override;

    // Opens the calendar under the field, inside the screen (above the field where there
    // is no room below), over the window the field is in (the owner shows the field and
    // hears Tab and Enter): not while the field is scrolled out of the owner, already open, suppressed,
    // or with the calendar option off unless forced. A field text of 10 characters that
    // is no date leaves the calendar made but hidden.
    void ShowForField(CWnd* owner, CEdit* field, BOOL force);
    // Destroys the window; the object stays for the next field.
    void Close();
    // Keeps the open calendar under its field after the owner moved, scrolled or was
    // sized; closes it when the field went away.
    void TrackField();
    bool IsOpen() const { return GetSafeHwnd() != nullptr; }
    // While non-zero the calendar is never opened.
    void SetSuppressed(int suppressed) { m_suppressed = suppressed; }
    int GetSuppressed() const { return m_suppressed; }
    CWnd* GetOwnerWindow() const;
    CEdit* GetField() const;
    // A key going down in field (as its PreTranslateMessage sees it); true when the
    // calendar took it. Alt+Down, or a day picked with the mouse, gives the calendar the
    // keys: then the arrows, PgUp, PgDn, Home and End move through its days and Enter
    // picks the day (and gives the keys back); any other key gives them back and is the
    // field's.
    bool TakeFieldKey(const CWnd* field, const MSG& msg);

protected:
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // A date was picked: into the field, and committed.
    void OnSelect();

private:
    CalendarOwnerKind OwnerKind() const;

    HWND m_owner = nullptr;
    HWND m_field = nullptr;
    int m_suppressed = 0;
    bool m_holdsKeys = false;
};

// The application's one calendar.
CPopupCalendar& ThePopupCalendar();
// The page view opens, tracks and closes this calendar under its date edits.
void InstallPopupCalendarHooks();
