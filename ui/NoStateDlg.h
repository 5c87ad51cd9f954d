#pragma once
// CNoStateDlg: the prompt shown when no state module is installed, offering to install
// one. It ends with ID_STATE_INSTALLBUTTON (274, Install State) or IDCANCEL (2,
// Continue or Escape); the caller runs the install-state command for 274.

#include "platform/framework/Dialog.h"
#include "platform/window/Static.h"
#include "ui/CaptionLabel.h"
#include "ui/DIBButton.h"
#include "ui/DIBImage.h"

class CNoStateDlg : public CDialog
{
public:
    static constexpr UINT IDD = 259;
    static constexpr UINT kHeadingId = 1116;
    static constexpr int kMargin = 10;
    static constexpr int kButtonGap = 5;

    explicit CNoStateDlg(CWnd* parent = nullptr);

    CDIBImage m_background;
    CCaptionLabel m_heading;
    CStatic m_text;
    CDIBButton m_continueButton;
    CDIBButton m_installButton;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnSize(UINT type, int cx, int cy) override;
    bool OnEraseBkgnd(CDC* dc) override;
    CBrush* OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
    void Layout(int cx, int cy);
};
