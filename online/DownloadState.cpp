#include "online/DownloadState.h"

#include "core/Helpers.h"
#include "online/InstallDialog.h"
#include "online/StateInstaller.h"
#include "platform/draw/DC.h"
#include "platform/framework/DataExchange.h"
#include "platform/system/Modal.h"
#include "platform/system/Text.h"
#include "platform/window/Cursor.h"

namespace {

// The states that have a state module, in the list's order.
constexpr const char* kStateNames[] = {"Alabama",      "Arizona",        "Arkansas",       "California",
                                       "Colorado",     "Connecticut",    "Delaware",       "District of Columbia",
                                       "Georgia",      "Hawaii",         "Idaho",          "Illinois",
                                       "Indiana",      "Iowa",           "Kansas",         "Kentucky",
                                       "Louisiana",    "Maine",          "Maryland",       "Massachusetts",
                                       "Michigan",     "Minnesota",      "Mississippi",    "Missouri",
                                       "Montana",      "Nebraska",       "New Hampshire",  "New Jersey",
                                       "New Mexico",   "New York",       "North Carolina", "North Dakota",
                                       "Ohio",         "Oklahoma",       "Oregon",         "Pennsylvania",
                                       "Rhode Island", "South Carolina", "Utah",           "Vermont",
                                       "Virginia",     "West Virginia",  "Wisconsin"};

// Where the dialog's own controls go, in dialog units (their sizes are the skin's).
const CPoint kAutoHeadingAt(12, 96);
const CPoint kManualHeadingAt(12, 166);
const CPoint kAutoButtonAt(204, 117);
const CPoint kManualButtonAt(12, 188);
constexpr int kCloseMargin = 12; // pixels from the right and bottom edges

constexpr COLORREF kSeparatorBlue = 0x00AF5A07; // RGB 7, 90, 175
constexpr COLORREF kSeparatorWhite = 0x00FFFFFF;
constexpr int kSeparatorLeft = 20;

} // namespace

CDownloadState::CDownloadState(CWnd* parent) : CDialog(IDD, parent)
{
    MapCommand(kAutoInstall, [this] { OnAutoInstall(); });
    MapCommand(kManualInstall, [this] { OnManualInstall(); });
}

void CDownloadState::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kStates, m_states);
}

bool CDownloadState::CreateSkin()
{
    if (!m_background.LoadFromResource("IDB_LTGRAY"))
        return false;
    const auto at = [this](CPoint point) {
        CRect r(point, CSize(0, 0));
        MapDialogRect(&r);
        return r.TopLeft();
    };
    struct Button
    {
        CDIBButton& button;
        UINT id;
        const char* caption;
    };
    // The skin's caption button: Arial 8 bold, light grey text that turns white under the mouse.
    for (const Button& b :
         {Button{m_autoButton, kAutoInstall, "Auto Install"}, Button{m_manualButton, kManualInstall, "Manual Install"},
          Button{m_closeButton, IDCANCEL, "Close"}})
        if (!CreateCaptionButton(b.button, 0, 0, this, b.id, "IDB_SLDKBTN", b.caption, 8))
            return false;
    const CRect client = GetClientRect();
    const CSize button = m_closeButton.GetWindowRect().Size();
    const CPoint autoAt = at(kAutoButtonAt);
    const CPoint manualAt = at(kManualButtonAt);
    m_autoButton.SetWindowPos(nullptr, autoAt.x, autoAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_manualButton.SetWindowPos(nullptr, manualAt.x, manualAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_closeButton.SetWindowPos(nullptr, client.right - kCloseMargin - button.cx,
                               client.bottom - kCloseMargin - button.cy, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    struct Heading
    {
        CCaptionLabel& label;
        CPoint at;
        const char* text;
    };
    for (const Heading& h : {Heading{m_autoHeading, kAutoHeadingAt, "Auto Install Method"},
                             Heading{m_manualHeading, kManualHeadingAt, "Manual Install Method"}}) {
        h.label.SetLightBackground(TRUE);
        const CPoint topLeft = at(h.at);
        if (!h.label.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(topLeft, CSize(10, 10)), this, kHeadingId) ||
            !h.label.UseArialFont(26, FW_HEAVY))
            return false;
        h.label.SetWindowText(h.text);
        h.label.SizeToText();
    }
    return true;
}

bool CDownloadState::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!CreateSkin()) {
        EndDialog(IDCANCEL);
        return false;
    }
    m_states.AddString(" ");
    for (const char* name : kStateNames)
        m_states.AddString(name);
    m_states.SetCurSel(0);
    return true;
}

bool CDownloadState::OnEraseBkgnd(CDC* dc)
{
    if (!dc)
        return false;
    const CRect client = GetClientRect();
    m_background.Tile(dc, client);
    // The lines between the introduction, Auto Install and Manual Install: blue, with a
    // white one below.
    for (const int y : {FirstSeparatorY(client.Height()), SecondSeparatorY(client.Height())}) {
        dc->FillSolidRect(CRect(kSeparatorLeft, y, client.right - kSeparatorLeft, y + 1), kSeparatorBlue);
        dc->FillSolidRect(CRect(kSeparatorLeft, y + 1, client.right - kSeparatorLeft, y + 2), kSeparatorWhite);
    }
    return true;
}

// The texts lie on the tile: no background of their own, black text.
CBrush* CDownloadState::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (ctlColor != CTLCOLOR_STATIC)
        return CDialog::OnCtlColor(dc, wnd, ctlColor);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(0x02000000);
    return GetStockBrush(NULL_BRUSH);
}

void CDownloadState::OnAutoInstall()
{
    const int selected = m_states.GetCurSel();
    const std::string state = selected < 0 ? std::string() : Trim(m_states.GetLBText(selected));
    if (state.empty()) {
        AfxMessageBox("If using the Auto Install Method, you must select a State To Install.", MB_OK | MB_ICONWARNING);
        return;
    }
    CWaitCursor wait;
    StartStateDownload(StateNameToCode(state));
}

void CDownloadState::OnManualInstall()
{
    CInstallDialog install(this);
    if (install.DoModal() == IDOK)
        EndDialog(kManualInstall);
}
