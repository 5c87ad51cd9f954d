/*
 * Takes the login id and password from the dialog on OK, staying open while either is empty, and
 * wipes its own password copy on destruction.
 */
#include "online/UserInfoDlg.h"

#include "online/Secrets.h"
#include "platform/system/Modal.h"
#include "platform/window/Edit.h"
#include "ui/DialogHelpers.h"

CUserInfoDlg::CUserInfoDlg(CWnd* parent) : CDialog(IDD, parent)
{
    RouteHelpToProgramHelp(*this);
}

CUserInfoDlg::~CUserInfoDlg()
{
    WipeSecret(m_password);
}

void CUserInfoDlg::OnOK()
{
    m_loginId = GetDlgItemText(kLoginId);
    // Wipes what an earlier attempt left before the new text replaces it.
    WipeSecret(m_password);
    m_password = GetDlgItemText(kPassword);
    if (m_loginId.empty() || m_password.empty()) {
        AfxMessageBox("Please enter Username and Password!");
        return;
    }
    // The typed password does not stay in the box either.
    SetDlgItemText(kPassword, "");
    CDialog::OnOK();
}
