#pragma once
// CEFileCenterDlg: the E-File Center, a page of the five electronic-filing actions.
// Choosing one ends the dialog with that action's command id (file the return, print
// the filing instructions, the status pages online, the downloaded status); Close ends
// it with IDOK, and the application runs the command the dialog ended with.

#include "html/HTMLWnd.h"
#include "platform/framework/Dialog.h"
#include "ui/CaptionLabel.h"
#include "ui/DIBButton.h"
#include "ui/DIBImage.h"

#include <string>

class CEFileCenterDlg : public CDialog
{
public:
    static constexpr UINT IDD = 841;
    static constexpr UINT kPageId = 110;
    static constexpr UINT kTitleId = 1117;

    explicit CEFileCenterDlg(CWnd* parent = nullptr);

    // The command of an action name, 0 for any other link.
    static UINT CommandOfAction(const std::string& target);
    // The menu page as the page window shows it ("string:" and the page).
    static std::string MenuPage();

    CHTMLWnd m_page;
    CCaptionLabel m_title;
    CDIBButton m_close;
    CDIBButton m_help;
    CDIBImage m_background;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    bool OnInitDialog() override;
    bool OnEraseBkgnd(CDC* dc) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The application's E-File Center command: runs the dialog and then the command it
// ended with. The filing instructions open the Print Center at its Reports page here
// (the menu's command of the same id opens the instructions page instead).
void RunEFileCenter(CWnd* parent);
