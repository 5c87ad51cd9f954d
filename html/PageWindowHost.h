#pragma once
// The page host over a real window: the base of the page view. The controls of a page
// are the platform's own windows, children of this one: page edits and text areas are
// CFormEdit, drop-down lists CFormComboBox (with the keys of a page), buttons, check
// boxes, radio buttons and list boxes the platform's controls. They are made hidden; the
// page's painting moves and shows them.
//
// Link windows, the link focus and scrolling belong to the page view that derives from
// this class: here link windows are only recorded (their ids are kept from controls),
// no link is ever focused, and ScrollIntoView does nothing.

#include "html/PageHost.h"
#include "platform/window/Wnd.h"

#include <vector>

class CPageWindowChild;

class CPageWindowHost : public CWnd, public CPageHost
{
public:
    using LinkWindow = PageLinkWindow;

    CPageWindowHost() = default;
    ~CPageWindowHost() override;

    // ---- CPageHost ----
    // The first id from 100 up that no child window (and no recorded link window) has.
    int GetFreeChildId() const override;
    std::unique_ptr<CPageChildWindow> CreateChildWindow(PageChildKind kind, DWORD style, const CRect& rect, int id,
                                                        std::string_view text) override;
    void CreateLinkWindow(const std::string& target, short linkIndex, CSection* section) override;
    void SetFocusChild(CPageChildWindow* window) override { m_focusChild = window; }
    void ScrollIntoView(CPageChildWindow& window) override;
    // Shown itself: its controls are shown with it once its parents are.
    bool IsVisible() const override { return (GetStyle() & WS_VISIBLE) != 0; }
    bool IsLinkFocused(const CHTMLLink& link) const override;
    void SetFocusRect(const CRect& rect) override { m_focusRect = rect; }
    using CWnd::InvalidateRect;
    void InvalidateRect(const CRect& rect) override { CWnd::InvalidateRect(&rect); }

    // A window made elsewhere as a child of this view (a tax-bound control) as a page
    // control window: its state, place and font go through it as through the others.
    std::unique_ptr<CPageChildWindow> AdoptChildWindow(PageChildKind kind, std::unique_ptr<CWnd> wnd);

    // A page edit or drop-down list of this view took the focus (asks ScrollIntoView).
    void ChildGotFocus(CWnd& control);
    // The page control whose window is wnd, or null.
    CPageChildWindow* FindChild(const CWnd* wnd) const;
    // The real window of a page control made here, or null.
    static CWnd* WindowOf(CPageChildWindow* window);

    // Forgets the link windows (a new page is loaded).
    void ClearLinks() { m_links.clear(); }
    const std::vector<LinkWindow>& LinkWindows() const { return m_links; }
    CPageChildWindow* GetFocusChild() const { return m_focusChild; }
    const CRect& GetFocusRect() const { return m_focusRect; }

protected:
    // The window of a page control that goes with its page: destroyed and deleted at once
    // here; the page view destroys it at once and deletes the object later.
    virtual void RetireWindow(std::unique_ptr<CWnd> wnd) { wnd.reset(); }

private:
    friend class CPageWindowChild;
    void Forget(CPageWindowChild* child);

    std::vector<CPageWindowChild*> m_children; // owned by their controls
    std::vector<LinkWindow> m_links;
    CPageChildWindow* m_focusChild = nullptr;
    CRect m_focusRect;
};
