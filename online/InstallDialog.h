#pragma once
// CInstallDialog, "Install": finds state install files on the local disks (Easy Find,
// which the same button stops) or takes one the user browses for, and runs the chosen
// one. IDOK after an installer was started.

#include "platform/framework/Dialog.h"
#include "platform/window/ListBox.h"

class CInstallDialog : public CDialog
{
public:
    static constexpr UINT IDD = 1545;
    static constexpr int kEasyFind = 1136;
    static constexpr int kFound = 1137;
    static constexpr int kStatus = 1139;
    static constexpr int kFile = 1129;
    static constexpr int kBrowse = 1130;

    explicit CInstallDialog(CWnd* parent = nullptr);

    CListBox m_found;
    // The folders scanned (tests give their own; empty: the local disks).
    std::vector<std::string> m_roots;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnEasyFind();
    void OnBrowse();
    void OnFoundDoubleClick();
    void StopScan();
    void Install(const std::string& file);

    bool m_scanning = false;
    bool m_fromBrowse = false; // the chosen file is the browsed one, not the list's
};
