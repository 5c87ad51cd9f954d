#include "shell/AboutDlg.h"

#include "html/HelpTopics.h"
#include "platform/window/PaintDC.h"
#include "ui/CreditsDlg.h"
#include "ui/Messages.h"

#include <fmt/format.h>

namespace {

constexpr char kYear[] = "2007";

} // namespace

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD, parent)
{
    MapCommand(ID_ABOUT_LICENSE, [this] { OnLicense(); });
    MapCommand(ID_ABOUT_CREDITS, [this] { OnCredits(); });
}

CAboutDlg::~CAboutDlg()
{
    DestroyWindow();
}

bool CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_splash.LoadFromResource("IDB_SPLASH");
    m_strip.LoadFromResource("IDB_LTGRAY");
    CRect rect(0, 0, m_splash.GetWidth(), m_splash.GetHeight());
    if (m_aboutMode) {
        CalcWindowRect(&rect);
        rect.bottom += kStripHeight;
        SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        const CRect client = GetClientRect();
        const int y = client.bottom - kButtonsAboveBottom;
        constexpr int kPoints = 10;
        if (!CreateCaptionButton(m_licenseButton, 30, y, this, ID_ABOUT_LICENSE, "IDB_SLDKBTN", "License", kPoints) ||
            !CreateCaptionButton(m_creditsButton, 170, y, this, ID_ABOUT_CREDITS, "IDB_SLDKBTN", "Credits", kPoints) ||
            !CreateCaptionButton(m_closeButton, 310, y, this, IDCANCEL, "IDB_SLDKBTN", "Close", kPoints)) {
            EndDialog(0);
            return true;
        }
        CenterWindow();
        ShowWindow(SW_SHOW);
        UpdateWindow();
    } else {
        ModifyStyle(WS_CAPTION | WS_SYSMENU, 0);
        CalcWindowRect(&rect);
        // On top of everything before it is first shown: a window already shown that is
        // made topmost is taken down and shown again by the window system.
        SetWindowPos(&wndTopMost, 0, 0, rect.Width(), rect.Height(), SWP_NOMOVE | SWP_NOACTIVATE);
        CenterWindow();
        ShowWindow(SW_SHOW);
        UpdateWindow();
        m_timerId = SetTimer(kSplashTimer, kSplashMs);
    }
    SetWindowText(fmt::format("About Brelix {}", kYear));
    return true;
}

// The picture and the strip cover the whole window.
bool CAboutDlg::OnEraseBkgnd(CDC*)
{
    return true;
}

void CAboutDlg::OnPaint()
{
    CPaintDC dc(this);
    m_splash.Draw(&dc, 0, 0);
    if (m_aboutMode) {
        const CRect client = GetClientRect();
        const CRect strip(0, m_splash.GetHeight(), client.right, client.bottom);
        m_strip.Tile(&dc, strip, strip.TopLeft());
    }
}

void CAboutDlg::OnTimer(UINT_PTR id)
{
    if (id != m_timerId)
        return;
    KillTimer(m_timerId);
    m_timerId = 0;
    DestroyWindow();
}

void CAboutDlg::OnDestroy()
{
    m_splash.Free();
    CDialog::OnDestroy();
}

void CAboutDlg::OnLicense()
{
    ShowProgramHelpAt("License Agreement");
}

void CAboutDlg::OnCredits()
{
    CCreditsDlg credits(this);
    credits.DoModal();
}
