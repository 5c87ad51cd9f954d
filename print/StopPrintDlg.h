#pragma once
// CStopPrintDlg: the warning shown before a return is printed while some of its forms
// are not yet released for printing. It lists those forms and offers to print anyway
// (IDOK), to check for a program update that brings them (ends with kCheckForUpdates)
// or to cancel.

#include "platform/framework/Dialog.h"

#include <string>

class CStopPrintDlg : public CDialog
{
public:
    enum
    {
        IDD = 697
    };
    static constexpr int kCheckForUpdates = 1194;

    explicit CStopPrintDlg(std::string text, CWnd* parent = nullptr);

protected:
    bool OnInitDialog() override;

private:
    std::string m_text;
};
