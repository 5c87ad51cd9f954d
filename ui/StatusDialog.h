#pragma once
// CStatusDialog, "Processing": the box an importer (the W-2 download or the capital-gains
// download) shows while its downloaded answer is read into the return. On its first
// timer tick it calls the importer's response parsing, which does the work while the
// box is up and ends the dialog when it is done.

#include "platform/framework/Dialog.h"
#include "platform/window/Edit.h"
#include "platform/window/ProgressCtrl.h"

// An importer whose downloaded answer the dialog has it read.
class CDownloadResponse
{
public:
    virtual ~CDownloadResponse() = default;
    // Reads the downloaded answer into the return; ends the dialog (EndDialog(0)) at the end.
    virtual void ParseResponse() = 0;
};

class CStatusDialog : public CDialog
{
public:
    static constexpr UINT IDD = 737;
    static constexpr UINT kStartTimer = 0;

    explicit CStatusDialog(CWnd* parent = nullptr);

    // Exactly one is set, by the importer that holds the dialog.
    CDownloadResponse* m_pGainsKeeperImport = nullptr;
    CDownloadResponse* m_pW2Import = nullptr;
    CEdit m_message;
    CProgressCtrl m_progress;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;
};
