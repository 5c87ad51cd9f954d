#include "ui/OpeningReturnDlg.h"

#include "core/FileHelpers.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/WinApp.h"
#include "ui/Messages.h"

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
    // Posted now, it is handled once the box's run has handled what was already waiting.
    PostMessage(UWM_OPENEDRETURNDRAWN);
    return true;
}

LRESULT COpeningReturnDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != UWM_OPENEDRETURNDRAWN)
        return CDialog::WindowProc(message, wParam, lParam);
    // The toolkit paints after the messages that are waiting: the opened return is drawn
    // now, so that the box never leaves an unpainted window behind it.
    if (CWnd* main = AfxGetMainWnd())
        main->UpdateWindow();
    EndDialog(0);
    return 0;
}
