#pragma once
// CUpdateModulesDlg, "Update Modules": the user picks one of the attached modules whose
// updates are checked; its code ("FED", a state code) is m_module after OK.

#include "platform/framework/Dialog.h"
#include "platform/window/ListBox.h"

#include <string>

class CUpdateModulesDlg : public CDialog
{
public:
    static constexpr UINT IDD = 695;
    static constexpr int kModules = 1017;

    explicit CUpdateModulesDlg(CWnd* parent = nullptr);

    std::string m_module;
    CListBox m_list;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
};
