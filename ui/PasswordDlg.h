#pragma once
// The two dialogs of a return's password (at most 8 characters): CAddPassword asks for a
// new password twice (Add and Change), CCheckPasswordDlg asks for the password of a
// protected return. Both mask what is typed; neither looks at the stored password: the
// caller takes the text after OK.

#include "platform/framework/Dialog.h"

#include <string>

// The longest password a return can have.
inline constexpr int kMaxPasswordLength = 8;

class CAddPassword : public CDialog
{
public:
    static constexpr UINT IDD = 599;
    explicit CAddPassword(CWnd* parent = nullptr);

    std::string m_newPassword;
    std::string m_confirmPassword;
    // FALSE titles the dialog "Change Password".
    BOOL m_isNew = TRUE;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // Closes only when the new password is not empty and the confirmation is the same,
    // letter case included; otherwise stays, after "Missing or Invalid Password" for an
    // empty password, or a message that the two entries do not match.
    void OnOK() override;
};

class CCheckPasswordDlg : public CDialog
{
public:
    static constexpr UINT IDD = 598;
    explicit CCheckPasswordDlg(CWnd* parent = nullptr);

    std::string m_password;
    // The prompt above the password; empty keeps the definition's.
    std::string m_prompt;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};
