#pragma once
// CHTMLUrlWnd: the keyboard presence of one link of a page. Each link of a page has one
// such child window of the page view, off the visible page and drawing nothing, so that
// Tab and Shift+Tab walk through the links and the controls of a page in one order; the
// page draws the focus mark of the link whose window has the focus, and Enter or Space
// follows the link as a click does.

#include "platform/window/Wnd.h"

#include <string>

class CHTMLLink;
class CHTMLWnd;
class CSection;

class CHTMLUrlWnd : public CWnd
{
public:
    CHTMLUrlWnd(std::string url, short linkIndex, CSection* section)
        : m_nLinkIndex(linkIndex), m_strUrl(std::move(url)), m_pSection(section)
    {}
    // Off the visible page (0, -400, 10, -390) with the id.
    BOOL Create(CHTMLWnd* page, UINT id);
    // Scrolls the page so that the link's lines are in view.
    void ScrollIntoPage();

    short m_nLinkIndex;
    std::string m_strUrl;
    CSection* m_pSection;

protected:
    void OnPaint() override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    UINT OnGetDlgCode() override;

private:
    CHTMLWnd* Page() const;
    // The page's link this window stands for.
    CHTMLLink Link() const;
    // Has the page redraw the link (with or without its focus mark).
    void RedrawLink();
};
