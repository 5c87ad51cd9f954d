#pragma once
// COpeningReturnDlg: the wait box the main frame shows after a named return was opened:
// "Please Wait. Opening Return File..." and the return's file name. The return is open
// when the box starts, so the box waits for nothing but the drawing of the opened return:
// it ends itself (with 0) as soon as the main window has drawn it, with no timer.

#include "platform/framework/Dialog.h"

#include <string>

class COpeningReturnDlg : public CDialog
{
public:
    static constexpr UINT IDD = 666;

    explicit COpeningReturnDlg(CWnd* parent = nullptr);

    // The return's path; empty takes the open document's.
    std::string m_returnPath;

protected:
    bool OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
