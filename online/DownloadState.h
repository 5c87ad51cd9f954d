#pragma once
// CDownloadState, "Install State Module": Auto Install starts the state downloader for
// the chosen state; Manual Install opens the install dialog. Ends with 1039 when an
// installer was started from there, otherwise with IDCANCEL. A dialog of the skin: the
// light grey tile, skinned buttons, headings and separator lines.

#include "platform/framework/Dialog.h"
#include "platform/window/ComboBox.h"
#include "ui/CaptionLabel.h"
#include "ui/DIBButton.h"
#include "ui/DIBImage.h"

class CDownloadState : public CDialog
{
public:
    static constexpr UINT IDD = 462;
    static constexpr int kStates = 1252;
    static constexpr int kAutoInstall = 273;
    static constexpr int kManualInstall = 1039;
    static constexpr UINT kHeadingId = 1116;

    explicit CDownloadState(CWnd* parent = nullptr);

    // The y of the two separator lines in a client area of that height.
    static int FirstSeparatorY(int height) { return height / 3 - 18; }
    static int SecondSeparatorY(int height) { return height * 2 / 3 - 65; }

    CComboBox m_states;
    CDIBImage m_background;
    CCaptionLabel m_autoHeading;
    CCaptionLabel m_manualHeading;
    CDIBButton m_autoButton;
    CDIBButton m_manualButton;
    CDIBButton m_closeButton;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    bool OnEraseBkgnd(CDC* dc) override;
    CBrush* OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
    bool CreateSkin();
    void OnAutoInstall();
    void OnManualInstall();
};
