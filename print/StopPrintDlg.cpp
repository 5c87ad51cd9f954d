#include "print/StopPrintDlg.h"

namespace {

constexpr int kFormList = 1254;

} // namespace

CStopPrintDlg::CStopPrintDlg(std::string text, CWnd* parent) : CDialog(IDD, parent), m_text(std::move(text))
{
    MapCommand(kCheckForUpdates, [this] { EndDialog(kCheckForUpdates); });
}

bool CStopPrintDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The modules name the forms separated by ", ": one form a line.
    std::string list;
    for (size_t at = 0;;) {
        const size_t comma = m_text.find(", ", at);
        list += m_text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (comma == std::string::npos)
            break;
        list += "\r\n";
        at = comma + 2;
    }
    SetDlgItemText(kFormList, list);
    return true;
}
