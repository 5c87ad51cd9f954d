#include "ui/OpeningReturnDlg.h"

#include "core/FileHelpers.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/WinApp.h"

namespace {

constexpr int kMessage = 1142;

std::string ActiveReturnPath()
{
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CDocument* document = frame ? frame->GetActiveDocument() : nullptr;
    return document ? document->GetPathName() : std::string();
}

} // namespace

COpeningReturnDlg::COpeningReturnDlg(CWnd* parent) : CDialog(IDD, parent) {}

bool COpeningReturnDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_returnPath.empty())
        m_returnPath = ActiveReturnPath();
    std::string name;
    SplitFileName(m_returnPath, name, true);
    SetDlgItemText(kMessage, "Please Wait. Opening Return File...\n" + name);
    m_timerId = SetTimer(kCloseTimer, kShownMs);
    return true;
}

void COpeningReturnDlg::OnTimer(UINT_PTR id)
{
    if (id != m_timerId)
        return;
    KillTimer(m_timerId);
    m_timerId = 0;
    EndDialog(0);
}
