#pragma once
// A page host without a window: its child "windows" keep their state (place, size, text,
// entries, selection, check) in memory. Tests use it to see what the engine did with a
// page's controls and links; headless rendering uses it to draw a page with its controls
// into a picture; and a page laid out for measuring only needs nothing more.

#include "html/PageHost.h"
#include "platform/draw/GdiObjects.h"

#include <string>
#include <vector>

class CDC;
class CPageMemoryHost;

class CPageMemoryWindow : public CPageChildWindow
{
public:
    CPageMemoryWindow(CPageMemoryHost* host, PageChildKind kind, DWORD style, const CRect& rect, int id,
                      std::string_view text);
    ~CPageMemoryWindow() override;

    PageChildKind Kind() const override { return m_kind; }
    int GetDlgCtrlID() const override { return m_id; }
    DWORD GetStyle() const override { return m_style; }
    bool HasWindow() const override { return m_alive; }
    void DestroyWindow() override;
    CRect GetWindowRect() const override { return m_rect; }
    void MoveTo(int x, int y) override { m_rect.MoveToXY(x, y); }
    void SetSize(int width, int height) override;
    void Show(bool show) override { m_visible = show; }
    bool IsVisible() const override { return m_visible; }
    void Enable(bool enable) override { m_enabled = enable; }
    bool IsEnabled() const override { return m_enabled; }
    void AddClientEdge() override { m_clientEdge = true; }
    bool HasClientEdge() const { return m_clientEdge; }
    // A client edge is two pixels on each side.
    CSize WindowSizeForClient(CSize client) const override;
    void SetFont(const LOGFONT& font) override;
    bool GetFont(LOGFONT& font) const override;
    std::string GetText() const override { return m_text; }
    void SetText(std::string_view text) override;
    void LimitText(int maxChars) override { m_limit = maxChars; }
    int GetLimit() const { return m_limit; }
    void SetPasswordChar(char c) override { m_passwordChar = c; }
    char GetPasswordChar() const { return m_passwordChar; }
    int GetLineCount() const override;
    std::string GetLine(int line) const override;
    void SetSel(int start, int end) override;
    void SetCheck(int state) override { m_check = state; }
    int GetCheck() const override { return m_check; }
    void ResetContent() override;
    int AddString(std::string_view text) override;
    int GetCount() const override { return static_cast<int>(m_items.size()); }
    std::string GetItemText(int index) const override;
    void SetCurSel(int index) override;
    int GetCurSel() const override { return m_curSel; }
    void SetItemSelected(int index, bool selected) override;
    bool IsItemSelected(int index) const override;
    void SetTopIndex(int index) override { m_topIndex = index; }
    int GetTopIndex() const override { return m_topIndex; }

    // Draws the control as a window of the toolkit would (for renderings of a page).
    void Paint(CDC* dc) const;

private:
    int ClosedComboHeight() const;

    friend class CPageMemoryHost;

    CPageMemoryHost* m_host;
    PageChildKind m_kind;
    DWORD m_style;
    CRect m_rect;
    int m_id;
    bool m_alive = true;
    bool m_visible = false;
    bool m_enabled = true;
    bool m_clientEdge = false;
    LOGFONT m_font;
    bool m_hasFont = false;
    std::string m_text;
    int m_limit = 0;
    char m_passwordChar = 0;
    int m_check = 0;
    std::vector<std::string> m_items;
    std::vector<bool> m_selected;
    int m_curSel = -1;
    int m_topIndex = 0;
    int m_selStart = 0;
    int m_selEnd = 0;
};

class CPageMemoryHost : public CPageHost
{
public:
    using LinkWindow = PageLinkWindow;

    CPageMemoryHost() = default;
    ~CPageMemoryHost() override;
    CPageMemoryHost(const CPageMemoryHost&) = delete;
    CPageMemoryHost& operator=(const CPageMemoryHost&) = delete;

    int GetFreeChildId() const override;
    std::unique_ptr<CPageChildWindow> CreateChildWindow(PageChildKind kind, DWORD style, const CRect& rect, int id,
                                                        std::string_view text) override;
    void CreateLinkWindow(const std::string& target, short linkIndex, CSection* section) override;
    void SetFocusChild(CPageChildWindow* window) override { m_focusChild = window; }
    void ScrollIntoView(CPageChildWindow& window) override { m_scrollRequests.push_back(&window); }
    bool IsVisible() const override { return m_visible; }
    bool IsLinkFocused(const CHTMLLink& link) const override;
    void SetFocusRect(const CRect& rect) override { m_focusRect = rect; }
    void InvalidateRect(const CRect& rect) override { m_invalidated.push_back(rect); }

    // Forgets the link windows (a new page is loaded).
    void ClearLinks();
    void SetVisible(bool visible) { m_visible = visible; }
    void SetFocusedLink(short linkIndex) { m_focusedLink = linkIndex; }
    // Refuses to make control windows, as a view whose windows cannot be created would.
    void SetFailCreation(bool fail) { m_failCreation = fail; }

    const std::vector<LinkWindow>& LinkWindows() const { return m_links; }
    const std::vector<CPageMemoryWindow*>& Children() const { return m_children; }
    CPageChildWindow* GetFocusChild() const { return m_focusChild; }
    const CRect& GetFocusRect() const { return m_focusRect; }
    const std::vector<CRect>& Invalidated() const { return m_invalidated; }
    // The windows the view was asked to scroll into view, in order.
    const std::vector<CPageChildWindow*>& ScrollRequests() const { return m_scrollRequests; }
    // Draws every visible child window (for renderings of a page).
    void PaintChildren(CDC* dc) const;

private:
    friend class CPageMemoryWindow;
    void Forget(CPageMemoryWindow* window);

    std::vector<CPageMemoryWindow*> m_children; // owned by their controls
    std::vector<LinkWindow> m_links;
    CPageChildWindow* m_focusChild = nullptr;
    bool m_visible = true;
    short m_focusedLink = 0;
    CRect m_focusRect;
    std::vector<CRect> m_invalidated;
    std::vector<CPageChildWindow*> m_scrollRequests;
    bool m_failCreation = false;
};
