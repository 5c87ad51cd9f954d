#pragma once
// CUserInfoDlg, "Retrieve GainsKeeper Data": asks for the service's login id and its
// password (a masked box). Both are required. The caller wipes the password after use.

#include "platform/framework/Dialog.h"

#include <string>

class CUserInfoDlg : public CDialog
{
public:
    static constexpr UINT IDD = 736;
    static constexpr int kLoginId = 1019;
    static constexpr int kPassword = 1132;

    explicit CUserInfoDlg(CWnd* parent = nullptr);
    ~CUserInfoDlg() override;

    std::string m_loginId;
    std::string m_password;

protected:
    void OnOK() override;
};
