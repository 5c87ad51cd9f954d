#pragma once
// The month calendar: one month's days to pick a date from, as a child or as a pop-up
// (WS_POPUP | WS_BORDER). It tells its parent (a pop-up: its owner) MCN_SELECT when the
// user picks a day and MCN_SELCHANGE when the user moves the selection.

#include "platform/window/Wnd.h"

struct SYSTEMTIME
{
    WORD wYear = 0;
    WORD wMonth = 0;     // 1 to 12
    WORD wDayOfWeek = 0; // 0 is Sunday
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};

struct NMSELCHANGE
{
    NMHDR hdr;
    SYSTEMTIME stSelStart;
    SYSTEMTIME stSelEnd;
};

class CMonthCalCtrl : public CWnd
{
public:
    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    // At a point, at its smallest size.
    bool Create(DWORD style, CPoint point, CWnd* parent, UINT id);

    // The smallest rectangle that shows a whole month.
    bool GetMinReqRect(CRect* rect) const;
    // MCSC_BACKGROUND, MCSC_TEXT, MCSC_TITLEBK, MCSC_TITLETEXT, MCSC_MONTHBK,
    // MCSC_TRAILINGTEXT; returns the previous colour.
    COLORREF SetColor(int region, COLORREF color);
    COLORREF GetColor(int region) const;
    bool SetCurSel(const SYSTEMTIME& date);
    bool GetCurSel(SYSTEMTIME* date) const;
    bool SetRange(const SYSTEMTIME* minDate, const SYSTEMTIME* maxDate);

protected:
    QWidget* CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs) override;
    const char* ControlFamily() const override { return "MonthCal"; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
