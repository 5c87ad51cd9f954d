#pragma once
// CDownloadState, "Install State Module": Auto Install starts the state downloader for
// the chosen state; Manual Install opens the install dialog. Ends with 1039 when an
// installer was started from there, otherwise with IDCANCEL.

#include "platform/framework/Dialog.h"
#include "platform/window/ComboBox.h"

class CDownloadState : public CDialog
{
public:
    static constexpr UINT IDD = 462;
    static constexpr int kStates = 1252;
    static constexpr int kAutoInstall = 273;
    static constexpr int kManualInstall = 1039;

    explicit CDownloadState(CWnd* parent = nullptr);

    CComboBox m_states;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;

private:
    void OnAutoInstall();
    void OnManualInstall();
};
