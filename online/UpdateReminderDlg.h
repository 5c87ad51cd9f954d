#pragma once
// CUpdateReminderDlg, "Brelix Update": reminds the user once, after an installation from
// the disc, to check for a newer version. Ends with ID_UPDATE_REMINDER_CHECKNOW (3340,
// Check Updates) or IDOK (Close).

#include "platform/framework/Dialog.h"
#include "ui/CaptionLabel.h"
#include "ui/DIBButton.h"
#include "ui/DIBImage.h"

class CUpdateReminderDlg : public CDialog
{
public:
    static constexpr UINT IDD = 709;
    static constexpr UINT kHeadingId = 1116;
    static constexpr int kBottomMargin = 10;

    explicit CUpdateReminderDlg(CWnd* parent = nullptr);

    CDIBImage m_background;
    CCaptionLabel m_heading;
    CDIBButton m_checkButton;
    CDIBButton m_closeButton;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    bool OnInitDialog() override;
    bool OnEraseBkgnd(CDC* dc) override;
    CBrush* OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
};

// Shows the reminder and, when the user asks, checks for updates (the application's
// start-up, once after an installation from the disc).
void RunUpdateReminder();
