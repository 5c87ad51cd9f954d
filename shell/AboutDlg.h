#pragma once
// CAboutDlg: the splash picture that start-up shows while the first return opens (a
// modeless window without caption, on top of everything, gone after 4 seconds), and the
// About box of the Help menu (the same picture over a light grey strip with the
// License, Credits and Close buttons).

#include "platform/framework/Dialog.h"
#include "ui/DIBButton.h"
#include "ui/DIBImage.h"

class CAboutDlg : public CDialog
{
public:
    static constexpr UINT IDD = 228;
    static constexpr UINT kSplashTimer = 1;
    // How long the splash stays.
    static constexpr UINT kSplashMs = 4000;
    // The About box's strip under the picture, and where its buttons stand in it.
    static constexpr int kStripHeight = 50;
    static constexpr int kButtonsAboveBottom = 40;

    explicit CAboutDlg(CWnd* parent = nullptr);
    ~CAboutDlg() override;

    UINT_PTR m_timerId = 0;
    // FALSE: the splash (start-up makes it modeless with Create); TRUE: the About box.
    BOOL m_aboutMode = FALSE;
    CDIBButton m_licenseButton;
    CDIBButton m_creditsButton;
    CDIBButton m_closeButton;
    CDIBImage m_splash;

protected:
    bool OnInitDialog() override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

private:
    void OnLicense();
    void OnCredits();

    CDIBImage m_strip;
};
