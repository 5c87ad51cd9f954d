#pragma once
// The status bar: a row of panes along the frame's bottom. Pane 0 (ID_SEPARATOR)
// stretches and shows the frame's messages ("Ready", a menu command's prompt); the
// others show a text of their own, or an indicator (ID_INDICATOR_CAPS, NUM, SCRL)
// that shows its string resource while the key's lock is on. The frame shows and
// hides it with the command ID_VIEW_STATUS_BAR.

#include "platform/framework/ControlBar.h"

#include <string>
#include <vector>

class CStatusBar : public CControlBar
{
public:
    CStatusBar();
    ~CStatusBar() override;

    bool Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
    bool CreateEx(CWnd* parent, DWORD ctrlStyle = 0, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                  UINT id = AFX_IDW_STATUS_BAR);

    // One pane per id (null: count empty panes); an indicator's width is that of its
    // string resource's text.
    bool SetIndicators(const UINT* ids, int count);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    void GetItemRect(int index, CRect* rect) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    UINT GetPaneStyle(int index) const;
    void SetPaneStyle(int index, UINT style);
    std::string GetPaneText(int index) const;
    bool SetPaneText(int index, const std::string& text, bool update = true);

    CSize CalcFixedLayout(bool stretch, bool horizontal) override;
    void OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler) override;

protected:
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Pane
    {
        UINT id = 0;
        UINT style = SBPS_NORMAL;
        int width = 0; // the text's width (the stretching pane: at least this)
        std::string text;
    };
    int TextWidth(const std::string& text) const;
    std::vector<CRect> Layout() const;

    std::vector<Pane> m_panes;
};
