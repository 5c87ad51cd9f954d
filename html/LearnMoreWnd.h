#pragma once
// CLearnMoreWnd: the small pop-up in which the interview shows a learn-more page beside
// the link that asked for it. It grows in steps until its page fits (450 x 500 at the
// most, then the page scrolls), stays beside the link inside the main window, keeps
// further help links inside itself, and closes as soon as it loses the activation, with
// its close button, or with Esc.

#include "html/HTMLWnd.h"
#include "ui/DIBButton.h"

#include <string>

class CLearnMoreWnd : public CWnd
{
public:
    static constexpr int kInitialWidth = 200;
    static constexpr int kInitialHeight = 250;
    static constexpr int kGrowth = 10;
    static constexpr int kLargest = 500;

    // Top-left corner at the client point (x, y) of parent (its owner), 200 x 250, not
    // yet shown.
    BOOL CreateAt(int x, int y, CWnd* parent);
    // Places and sizes the pop-up beside m_rcAnchor until its page fits.
    void FitToContent();
    // The link text names a learn-more page ("LEARN MORE/" in any case).
    static bool IsLearnMoreLink(const std::string& text);

    CHTMLWnd m_page;
    CDIBButton m_closeButton;
    bool m_bBusy = false;
    CRect m_rcAnchor; // the link that opened the pop-up, screen coordinates

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnActivate(UINT state, CWnd* other, bool minimized) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnLinkClicked(const std::string& text);
};
