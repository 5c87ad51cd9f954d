#pragma once
// CBrowserDlg, "Specify Browser": the user's choice of the browser that opens web
// pages, written to "Settings"/"Browser" and "Settings"/"BrowserOther" on OK.

#include "platform/framework/Dialog.h"

class CBrowserDlg : public CDialog
{
public:
    static constexpr UINT IDD = 647;
    static constexpr int kSystemDefault = 1124;
    static constexpr int kExplorer = 1125;
    static constexpr int kNavigator = 1126;
    static constexpr int kAol = 1127;
    static constexpr int kOther = 1128;
    static constexpr int kOtherCommand = 1129;
    static constexpr int kBrowse = 1130;

    explicit CBrowserDlg(CWnd* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void EnableOther(bool enable);
    void OnBrowse();
};
