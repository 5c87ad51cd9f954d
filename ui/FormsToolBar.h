#pragma once
// CFormsToolBar: the dark strip under the main toolbar while the Forms Explorer or a
// report fills the upper pane: Open, Open Q&A and Delete for the explorer's selected
// form, Print and the title for a report, and a Close button. Its buttons pass their
// commands on as the explorer's and the report's commands; the explorer and the
// report code set its state with command-state texts (UWM_EXPLORERSTATE).

#include "ui/CaptionLabel.h"
#include "ui/DIBButton.h"
#include "ui/SkinToolBar.h"

class CFormsToolBar : public CSkinToolBar
{
public:
    static constexpr UINT kTitleId = 1116;

    CFormsToolBar();
    ~CFormsToolBar() override;

    // A command-state text ("EXPLORER_VIEW", "ENABLE_OPEN", "PERFORM_DELETE" ...),
    // without regard to case. Returns 1.
    LRESULT OnExplorerState(const char* text);
    void ShowTitle(BOOL show) { m_bShowTitle = show; }

    CCaptionLabel& GetTitle() { return m_wndTitle; }
    // The height the bar needs at a width: its buttons go on as many rows as they need
    // to stand left of Close, so that a narrow bar (the forms tree's) hides none.
    int HeightFor(int cx);
    CDIBButton* GetButton(UINT id);
    // The first of its buttons that is shown and enabled (the last with `last`), or null:
    // where Tab from its view's last control comes in.
    CDIBButton* EdgeButton(bool last);

    // Its buttons' states come from the explorer and the report, not from the routing.
    void OnUpdateCmdUI(CFrameWnd*, bool) override {}

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    // Standing in the frame, Tab and Shift+Tab go along its buttons and then on to the
    // view in the upper pane (WM_NEXTDLGCTL); Esc is Close.
    bool PreTranslateMessage(MSG* msg) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Layout(int cx, int cy);
    // Places the shown buttons from the left, a new row begun where one would pass
    // Close, when `move`; returns the height of the rows, margins included.
    int PlaceButtons(int cx, bool move);
    int ButtonHeight() const;
    int OneRowHeight() const;

    CCaptionLabel m_wndTitle;
    CDIBButton m_open;
    CDIBButton m_openQnA;
    CDIBButton m_delete;
    CDIBButton m_print;
    CDIBButton m_close;
    CPoint m_ptButtons{3, 2};
    BOOL m_bShowTitle = FALSE;
};
