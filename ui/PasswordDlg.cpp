/*
 * Two password prompts that leave what was typed in their members for the caller. One takes a new
 * password twice and closes with OK only when both entries agree; the other takes a single
 * password and does not compare it here.
 */
#include "ui/PasswordDlg.h"

#include "platform/framework/DataExchange.h"
#include "platform/system/Modal.h"
#include "ui/DialogHelpers.h"

namespace {

constexpr int kNewPassword = 1056;
constexpr int kConfirmPassword = 1057;
// The same number as kNewPassword does not clash, since control ids need to be unique only within
// one dialog.
constexpr int kPassword = 1056;
constexpr int kPrompt = 1060;

constexpr char kPasswordsDiffer[] = "The password and its confirmation do not match.\n\nPlease type the same password "
                                    "in both boxes.";

} // namespace

// ---- CAddPassword ----

CAddPassword::CAddPassword(CWnd* parent) : CDialog(IDD, parent)
{
    RouteHelpToProgramHelp(*this);
}

bool CAddPassword::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_isNew)
        SetWindowText("Change Password");
    return true;
}

void CAddPassword::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, kNewPassword, m_newPassword);
    // Follows its own DDX call, because a failed check returns the focus to the control exchanged
    // last.
    DDV_MaxChars(dx, m_newPassword, kMaxPasswordLength);
    DDX_Text(dx, kConfirmPassword, m_confirmPassword);
    DDV_MaxChars(dx, m_confirmPassword, kMaxPasswordLength);
}

void CAddPassword::OnOK()
{
    // False means a length check failed; the dialog stays open.
    if (!UpdateData(true))
        return;
    if (m_newPassword.empty()) {
        AfxMessageBox("Missing or Invalid Password", MB_OK);
        return;
    }
    if (m_confirmPassword != m_newPassword) {
        AfxMessageBox(kPasswordsDiffer, MB_OK);
        return;
    }
    EndDialog(IDOK);
}

// ---- CCheckPasswordDlg ----

CCheckPasswordDlg::CCheckPasswordDlg(CWnd* parent) : CDialog(IDD, parent)
{
    RouteHelpToProgramHelp(*this);
}

bool CCheckPasswordDlg::OnInitDialog()
{
    // Must come before the base call, whose data exchange writes m_prompt into the control: an
    // empty one would wipe the template's text.
    if (m_prompt.empty())
        m_prompt = GetDlgItemText(kPrompt);
    CDialog::OnInitDialog();
    return true;
}

void CCheckPasswordDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, kPrompt, m_prompt);
    DDX_Text(dx, kPassword, m_password);
    DDV_MaxChars(dx, m_password, kMaxPasswordLength);
}
