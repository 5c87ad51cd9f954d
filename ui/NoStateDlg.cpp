/*
 * Builds a tiled dialog with a heading, a promotional text and two buttons, most of it in code
 * rather than from the dialog template. The heading and buttons are created with the window at
 * provisional positions, and the text control is attached when the dialog initialises. The layout
 * then runs at that point and again on every resize.
 */
#include "ui/NoStateDlg.h"

#include "platform/draw/MeasureDC.h"
#include "platform/framework/DataExchange.h"
#include "ui/Messages.h"

namespace {

constexpr int kText = 1271;
constexpr char kHeadingText[] = "Brelix State Edition";
constexpr char kPromotion[] =
    "Brelix 2007 State Edition prepares your state tax return in minutes! All of the data you have entered into "
    "your federal return is automatically transferred to your state return. There is no re-keying of data, which "
    "eliminates potential errors.";

} // namespace

CNoStateDlg::CNoStateDlg(CWnd* parent) : CDialog(IDD, parent)
{
    // The button's own id becomes the dialog's result, which tells it apart from IDCANCEL.
    MapCommand(ID_STATE_INSTALLBUTTON, [this] { EndDialog(ID_STATE_INSTALLBUTTON); });
}

int CNoStateDlg::OnCreate(CREATESTRUCT* cs)
{
    if (CDialog::OnCreate(cs) == -1)
        return -1;
    // Returning -1 from here makes Windows abandon the window's creation, so the dialog does not
    // open without its tile, buttons or heading.
    if (!m_background.LoadFromResource("IDB_LTGRAY"))
        return -1;
    constexpr int kPoints = 8;
    // Both are created at 0, 0; Layout moves them later.
    if (!CreateCaptionButton(m_installButton, 0, 0, this, ID_STATE_INSTALLBUTTON, "IDB_MDKBTN", "Install State",
                             kPoints) ||
        !CreateCaptionButton(m_continueButton, 0, 0, this, IDCANCEL, "IDB_MDKBTN", "Continue", kPoints))
        return -1;
    m_heading.SetLightBackground(TRUE);
    if (!m_heading.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 20), this, kHeadingId))
        return -1;
    if (!m_heading.UseArialFont(26, FW_HEAVY))
        return -1;
    m_heading.SetWindowText(kHeadingText);
    return 0;
}

void CNoStateDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kText, m_text);
}

bool CNoStateDlg::OnInitDialog()
{
    // The base call runs the data exchange that binds m_text to its control, so the text can be
    // set only after it.
    CDialog::OnInitDialog();
    m_text.SetWindowText(kPromotion);
    const CRect client = GetClientRect();
    Layout(client.Width(), client.Height());
    return true;
}

void CNoStateDlg::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    Layout(cx, cy);
}

// The heading at the top left in its own size; Install State and Continue in one row,
// centred, as wide as Continue, their bottom a margin above the dialog's.
void CNoStateDlg::Layout(int cx, int cy)
{
    // A size message can arrive before the children exist; OnInitDialog lays them out once they
    // do.
    if (!m_heading.GetSafeHwnd() || !m_continueButton.GetSafeHwnd() || !m_installButton.GetSafeHwnd())
        return;
    CScreenDC dc;
    dc.SelectObject(m_heading.GetTextFont());
    CRect text(0, 0, 0, 0);
    // DT_CALCRECT draws nothing and only grows the rectangle to fit the text.
    dc.DrawText(m_heading.GetWindowText(), &text, DT_CALCRECT);
    m_heading.MoveWindow(kMargin, kMargin, text.Width(), text.Height());
    const CSize button = m_continueButton.GetWindowRect().Size();
    // In a 400 x 300 client area with 90 x 25 buttons, the row is 185 wide and starts at x 107, y
    // 265; Continue follows at 202.
    const int rowWidth = 2 * button.cx + kButtonGap;
    const int x = (cx - rowWidth) / 2;
    const int y = cy - kMargin - button.cy;
    m_installButton.SetWindowPos(nullptr, x, y, button.cx, button.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    m_continueButton.SetWindowPos(nullptr, x + button.cx + kButtonGap, y, button.cx, button.cy,
                                  SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CNoStateDlg::OnEraseBkgnd(CDC* dc)
{
    if (!dc)
        return false;
    // The tile holds its palette in the context while it tiles.
    m_background.Tile(dc, GetClientRect());
    // Tells Windows the background is done, so it does not paint its own over the tile.
    return true;
}

// The statics lie on the tile: no background of their own, black text.
CBrush* CNoStateDlg::OnCtlColor(CDC* dc, CWnd*, UINT)
{
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(0x02000000);
    // The null brush paints nothing, leaving the tile visible behind the text.
    return GetStockBrush(NULL_BRUSH);
}
