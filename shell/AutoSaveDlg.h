#pragma once
// CAutoSaveDlg, "Save your data": the first-time question whether to use AutoSave. Yes
// ends it with IDOK, No with IDCANCEL; it holds no data.

#include "platform/framework/Dialog.h"

class CAutoSaveDlg : public CDialog
{
public:
    static constexpr UINT IDD = 155;
    explicit CAutoSaveDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
};
