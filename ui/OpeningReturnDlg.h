#pragma once
// COpeningReturnDlg: the wait box the main frame shows after a return named on the
// command line was opened: "Please Wait. Opening Return File..." and the return's file
// name; it ends itself (with 0) after 3 seconds.

#include "platform/framework/Dialog.h"

#include <string>

class COpeningReturnDlg : public CDialog
{
public:
    static constexpr UINT IDD = 666;
    static constexpr UINT kCloseTimer = 1;
    static constexpr UINT kShownMs = 3000;

    explicit COpeningReturnDlg(CWnd* parent = nullptr);

    UINT_PTR m_timerId = 0;
    // The return's path; empty takes the open document's.
    std::string m_returnPath;

protected:
    bool OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;
};
