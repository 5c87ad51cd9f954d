#pragma once
// CResetStateDataDlg, "Reset State Data": the states attached to the return, one
// checkable row each; OK gives every checked state its original, empty data (a state
// with a form open is skipped with a message).

#include "platform/framework/Dialog.h"
#include "platform/window/ListBox.h"

class CResetStateDataDlg : public CDialog
{
public:
    static constexpr UINT IDD = 256;

    explicit CResetStateDataDlg(CWnd* parent = nullptr);

    CCheckListBox& GetList() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CCheckListBox m_list;
};
