#include "online/EFileStatusDlg.h"

#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "html/LinkDispatcher.h"
#include "interview/engine/InterviewEngine.h"
#include "interview/engine/QuestionRecord.h"
#include "online/EFileStatus.h"
#include "platform/draw/DC.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Text.h"
#include "platform/window/PaintDC.h"
#include "print/PrintEntryPoints.h"
#include "ui/Messages.h"

namespace {

// The page window and the sunken edge around it, in client pixels.
const CRect kPageRect(6, 6, 491, 390);
const CRect kEdgeRect(4, 4, 492, 392);

} // namespace

CEFileStatusDlg::CEFileStatusDlg(CWnd* parent) : CDialog(IDD, parent)
{
    MapCommand(kCheckId, [this] { OnCheckStatus(); });
    MapCommand(kPrintId, [this] { PrintHTMLPage(&m_page, FALSE, FALSE, nullptr); });
}

bool CEFileStatusDlg::LoadStatusPage()
{
    CTaxModule* federal = theModuleManager.FindModule("federal");
    if (!federal || !m_page.GetSafeHwnd())
        return false;
    CInterviewEngine engine;
    std::string script = "IV_USInterview";
    std::string question = "DownloadEFStatus";
    std::unique_ptr<QuestionRecord> page = engine.LoadScriptQuestion(script, question, federal);
    if (!page)
        return false;
    m_page.LoadHTML(page->m_strText, FALSE);
    m_page.Invalidate();
    return true;
}

bool CEFileStatusDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_background.LoadFromResource("IDB_LTGRAY");
    if (m_page.Create(kPageRect, this, kPageId)) {
        m_page.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
        m_page.SetBackgroundColor(CHTMLWnd::kWhite);
        m_page.SetLinkColor(CHTMLWnd::kLinkBlue);
        m_page.SetBackgroundBitmap("IDB_WHITE");
        m_page.SetBaseFontSize(GetSystemMetrics(SM_CXFULLSCREEN) > 640 ? 12 : 9);
        LoadStatusPage();
    }
    struct Button
    {
        CDIBButton& button;
        UINT id;
        const char* caption;
    };
    const CRect client = GetClientRect();
    for (const Button& b : {Button{m_check, kCheckId, "Check E-File Status"}, Button{m_print, kPrintId, "Print"},
                            Button{m_close, IDOK, "Close"}}) {
        // The skin's caption button: Arial 8 bold, light grey text that turns white under the mouse.
        if (!CreateCaptionButton(b.button, 0, 0, this, b.id, "IDB_SLDKBTN", b.caption, 8))
            continue;
        const CRect r = b.button.GetWindowRect();
        const int w = r.Width();
        const int x = b.id == kCheckId   ? client.Width() / 2 - w - 100
                      : b.id == kPrintId ? client.Width() / 2 - 50
                                         : client.Width() / 2 + w;
        b.button.SetWindowPos(nullptr, x, client.bottom - r.Height() - 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    if (m_close.GetSafeHwnd())
        m_close.SetFocus();
    return false;
}

void CEFileStatusDlg::OnCheckStatus()
{
    CTaxModule* federal = theModuleManager.GetModule(1);
    if (!federal)
        return;
    DownloadEFileStatus(federal->GetFieldText("TPSSN"), federal->GetFieldMoney("RefundOweEfiled"));
    LoadStatusPage();
}

bool CEFileStatusDlg::OnEraseBkgnd(CDC* dc)
{
    if (!dc)
        return false;
    // The main window's background, as every skinned box has; none without a main window.
    if (AfxGetMainWnd() && m_background.IsLoaded())
        m_background.Tile(dc, GetClientRect());
    else
        dc->FillSolidRect(GetClientRect(), GetSysColor(COLOR_BTNFACE));
    return true;
}

void CEFileStatusDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect edge = kEdgeRect;
    dc.DrawEdge(&edge, EDGE_SUNKEN, BF_RECT);
}

LRESULT CEFileStatusDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The page's own Check E-File Status button does what the dialog's does, once its
    // click has ended (the check loads the page anew, and the button with it).
    if (message == UWM_PAGECOMMAND) {
        const std::string command = wParam ? reinterpret_cast<const char*>(wParam) : "";
        if (MakeUpper(command) == "IDC_GETEFSTATUS")
            PostMessage(WM_COMMAND, kCheckId, 0);
        return 1;
    }
    if (message == UWM_LINKCLICKED) {
        const std::string target = wParam ? reinterpret_cast<const char*>(wParam) : "";
        FollowLink(target, nullptr, nullptr);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void RunEFileStatusDialog()
{
    CEFileStatusDlg dialog;
    dialog.DoModal();
}
