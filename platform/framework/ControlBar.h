#pragma once
// A control bar: a strip along one edge of a frame (a toolbar, the status bar). The
// frame lays its bars out along its edges in the order they were made (RecalcLayout)
// and gives the rest to its pane. A bar passes the commands and notifications it
// does not handle on to its owner (the frame), answers tool-tip requests for its tools
// with the text after '\n' of the command's string resource, and updates its items
// from the command routing when the program is idle.

#include "platform/window/Wnd.h"

class CFrameWnd;

class CControlBar : public CWnd
{
public:
    CControlBar();
    ~CControlBar() override;

    // The size the bar takes along its edge (stretch: the frame's whole width).
    virtual CSize CalcFixedLayout(bool stretch, bool horizontal);
    // Updates the bar's items from the command routing (target: the frame).
    virtual void OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler);

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style);
    bool IsVisible() const;
    CFrameWnd* GetDockingFrame() const;
    void SetBorders(int left = 0, int top = 0, int right = 0, int bottom = 0);

    // The bar's tool-tip text for a command (the part after '\n' of its string
    // resource); empty when there is none.
    static std::string ToolTipTextOf(UINT id);

protected:
    // Called by the bars' Create: remembers the bar's CBRS_ style and registers it
    // with the frame.
    bool CreateBar(DWORD style, CWnd* parent, UINT id, const CRect& rect = {});
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnDestroy() override;
    // The bar's borders (the CBRS_BORDER_ edges) drawn in the erase.
    void DrawBorders(CDC* dc, CRect& rect);

    DWORD m_dwStyle = 0;
    int m_cxLeftBorder = 6;
    int m_cyTopBorder = 2;
    int m_cxRightBorder = 0;
    int m_cyBottomBorder = 2;
};
