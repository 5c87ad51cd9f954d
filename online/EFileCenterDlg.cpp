#include "online/EFileCenterDlg.h"

#include "html/LinkDispatcher.h"
#include "platform/framework/WinApp.h"
#include "print/PrintCenter.h"
#include "ui/Messages.h"

namespace {

struct Action
{
    const char* name; // the link's target
    const char* label;
    const char* description;
    UINT command;
};

constexpr Action kActions[] = {
    {"File Electronic Return", "File Electronic Return",
     " - - Select this option to go through the process of filing your return electronically.",
     ID_RETURN_FILEELECTRONIC},
    {"Print Electronic Filing Instructions", "Print Electronic Filing Instructions",
     " - - Select this option to print electronic filing instructions.", ID_REPORTS_EFINSTRUCTIONS},
    {"Check Electronic Filing Status", "Check Electronic Filing Return Status",
     " - - Select this option to check the status of your electronically-filed return on Brelix's Website.",
     ID_RETURN_EFSTATUSONLINE},
    {"Check IRS Refund Status", "Check IRS Refund Status",
     " - - Select this option to check the status of your refund on the Internal Revenue Service (IRS) website.",
     ID_RETURN_IRSREFUNDSTATUS},
    {"Download E-file Return Status", "Download E-file Return Status",
     " - - Select this option to check the status of your electronically-filed return.", ID_RETURN_DOWNLOADEFSTATUS},
};

// The Reports page of the Print Center, where the filing instructions are printed.
constexpr int kPrintCenterReportsPage = 2;

} // namespace

CEFileCenterDlg::CEFileCenterDlg(CWnd* parent) : CDialog(IDD, parent) {}

UINT CEFileCenterDlg::CommandOfAction(const std::string& target)
{
    for (const Action& action : kActions)
        if (target == action.name)
            return action.command;
    return 0;
}

std::string CEFileCenterDlg::MenuPage()
{
    std::string page = "string:<HTML><STYLE type=\"text/css\"></STYLE><BODY topmargin=\"0\" leftmargin=\"0\" "
                       "marginwidth=\"0\" marginheight=\"0\"><p><p>";
    bool first = true;
    for (const Action& action : kActions) {
        if (!first)
            page += "<p>";
        first = false;
        page += std::string("<a href=\"") + action.name + "\"><b><font size=\"3\">" + action.label + "</font></b></a>" +
                action.description;
    }
    return page + "</BODY></HTML>";
}

int CEFileCenterDlg::OnCreate(CREATESTRUCT* cs)
{
    if (CDialog::OnCreate(cs) == -1)
        return -1;
    if (!m_background.LoadFromResource("IDB_LTGRAY"))
        return -1;
    if (!m_page.Create(GetClientRect(), this, kPageId))
        return -1;
    m_page.SetBackgroundBitmap("IDB_LTGRAY");
    m_title.SetLightBackground(TRUE);
    if (!m_title.Create(nullptr, "E-File Center", WS_CHILD | WS_VISIBLE, CRect(15, 15, 315, 40), this, kTitleId))
        return -1;
    LOGFONT lf;
    lf.SetFaceName("Arial");
    lf.lfHeight = -26;
    lf.lfWeight = FW_EXTRABOLD;
    lf.lfCharSet = DEFAULT_CHARSET;
    if (!m_title.GetAlternateFont().CreateFontIndirect(lf))
        return -1;
    m_title.UseAlternateFont(TRUE);
    m_title.SetWindowText("E-File Center");
    constexpr int kPoints = 10;
    if (!CreateCaptionButton(m_close, 0, 0, this, IDOK, "IDB_SLDKBTN", "Close", kPoints) ||
        !CreateCaptionButton(m_help, 0, 0, this, ID_HELP, "IDB_SLDKBTN", "Help", kPoints))
        return -1;
    return 0;
}

bool CEFileCenterDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const CRect client = GetClientRect();
    const CRect title = m_title.GetWindowRect();
    m_page.MoveWindow(client.left + 30, title.Height() + 15 + 2, client.Width() - 50,
                      client.Height() - title.Height() - 94);
    const CSize button = m_close.GetWindowRect().Size();
    m_close.MoveWindow(client.Width() / 2 - button.cx - 15, client.bottom - 45, button.cx, button.cy);
    m_help.MoveWindow(client.Width() / 2 + 15, client.bottom - 45, button.cx, button.cy);
    int kind = 0;
    FollowLink(MenuPage(), &kind, &m_page);
    SetWindowText("E-File Center");
    return true;
}

bool CEFileCenterDlg::OnEraseBkgnd(CDC* dc)
{
    if (!dc)
        return false;
    m_background.Tile(dc, GetClientRect());
    return true;
}

LRESULT CEFileCenterDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UWM_LINKCLICKED) {
        const std::string target = wParam ? reinterpret_cast<const char*>(wParam) : "";
        if (const UINT command = CommandOfAction(target))
            EndDialog(static_cast<int>(command));
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void RunEFileCenter(CWnd* parent)
{
    CEFileCenterDlg dialog(parent);
    const UINT command = static_cast<UINT>(dialog.DoModal());
    if (command == ID_REPORTS_EFINSTRUCTIONS) {
        RunPrintCenter(kPrintCenterReportsPage, kPrintCenterNormal, FALSE, nullptr);
        return;
    }
    // Close, Help and Escape run nothing; an action runs the application's command.
    bool isAction = false;
    for (const Action& action : kActions)
        isAction = isAction || action.command == command;
    if (!isAction)
        return;
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, command, 0);
    else if (CWinApp* app = AfxGetApp())
        app->OnCmdMsg(command, CN_COMMAND, nullptr, nullptr);
}
