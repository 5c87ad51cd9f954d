#pragma once
// Download E-file Status (dialog 925): the interview's status page ("DownloadEFStatus"
// of the federal interview) in a page window, with Check E-File Status (asks the web
// server again and shows the page anew), Print and Close.

#include "html/HTMLWnd.h"
#include "platform/framework/Dialog.h"
#include "ui/DIBButton.h"
#include "ui/DIBImage.h"

class CEFileStatusDlg : public CDialog
{
public:
    enum
    {
        IDD = 925
    };
    static constexpr UINT kPageId = 1000;
    static constexpr UINT kCheckId = 318;
    static constexpr UINT kPrintId = 3;

    explicit CEFileStatusDlg(CWnd* parent = nullptr);
    CHTMLWnd& GetPage() { return m_page; }
    // Loads the status page of the federal interview into the page window; false when
    // there is no such page.
    bool LoadStatusPage();

protected:
    bool OnInitDialog() override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnPaint() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnCheckStatus();

    CHTMLWnd m_page;
    CDIBButton m_check;
    CDIBButton m_print;
    CDIBButton m_close;
    CDIBImage m_background;
};

// Runs the dialog (the command "Download E-File Status").
void RunEFileStatusDialog();
