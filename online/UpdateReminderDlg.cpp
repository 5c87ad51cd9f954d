#include "online/UpdateReminderDlg.h"

#include "online/UpdateCheck.h"
#include "platform/draw/DC.h"
#include "ui/Messages.h"

CUpdateReminderDlg::CUpdateReminderDlg(CWnd* parent) : CDialog(IDD, parent)
{
    MapCommand(ID_UPDATE_REMINDER_CHECKNOW, [this] { EndDialog(ID_UPDATE_REMINDER_CHECKNOW); });
}

int CUpdateReminderDlg::OnCreate(CREATESTRUCT* cs)
{
    if (CDialog::OnCreate(cs) == -1)
        return -1;
    if (!m_background.LoadFromResource("IDB_LTGRAY"))
        return -1;
    constexpr int kPoints = 10;
    if (!CreateCaptionButton(m_checkButton, 0, 0, this, ID_UPDATE_REMINDER_CHECKNOW, "IDB_SLDKBTN", "Check Updates",
                             kPoints) ||
        !CreateCaptionButton(m_closeButton, 0, 0, this, IDOK, "IDB_SLDKBTN", "Close", kPoints))
        return -1;
    m_heading.SetLightBackground(TRUE);
    if (!m_heading.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(210, 40, 420, 70), this, kHeadingId))
        return -1;
    if (!m_heading.UseArialFont(20, FW_BOLD))
        return -1;
    m_heading.SetWindowText("2007 Deluxe");
    return 0;
}

// Both buttons as wide as Check Updates; the room left beside them is split into three
// equal gaps: Check Updates after the first, Close after the second, 10 pixels above
// the bottom.
bool CUpdateReminderDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const CRect client = GetClientRect();
    const CSize button = m_checkButton.GetWindowRect().Size();
    const int gap = (client.Width() - 2 * button.cx) / 3;
    const int y = client.Height() - kBottomMargin - button.cy;
    m_checkButton.SetWindowPos(nullptr, gap, y, button.cx, button.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    m_closeButton.SetWindowPos(nullptr, 2 * gap + button.cx, y, button.cx, button.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

bool CUpdateReminderDlg::OnEraseBkgnd(CDC* dc)
{
    if (!dc)
        return false;
    m_background.Tile(dc, GetClientRect());
    return true;
}

// The texts lie on the tile: no background of their own, black text.
CBrush* CUpdateReminderDlg::OnCtlColor(CDC* dc, CWnd*, UINT)
{
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(0x02000000);
    return GetStockBrush(NULL_BRUSH);
}

void RunUpdateReminder()
{
    CUpdateReminderDlg reminder;
    if (reminder.DoModal() == ID_UPDATE_REMINDER_CHECKNOW)
        CheckForProgramUpdates("");
}
