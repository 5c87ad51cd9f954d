#pragma once
// CMainToolBar: the toolbar at the top of the main frame. Its strip holds only the
// placeholder button of toolbar resource 240; the user sees nine skinned buttons on a
// tiled background (Back, Forward, Q&A, Forms, Save, Alerts, E-file, Print, Help) and,
// at the right edge, the refund/owe panel: a small page with the federal and state
// refund or amount owed, refreshed from the idle loop and rebuilt only when a value
// shown changed. Clicking an amount opens the tax summary.

#include "shell/RefundPanel.h"
#include "ui/DIBButton.h"
#include "ui/SkinToolBar.h"

#include <memory>
#include <string>

class CHTMLWnd;

class CMainToolBar : public CSkinToolBar
{
public:
    static constexpr UINT kPanelId = 1000;
    static constexpr int kPanelWidth = 205;
    static constexpr int kPanelHeight = 44;

    CMainToolBar();
    ~CMainToolBar() override;

    // Refreshes the refund/owe panel; the page is laid out again only when something
    // shown changed. Returns 1.
    LRESULT OnFieldCommitted();
    // The button of a command id, or null.
    CDIBButton* GetButton(UINT id);
    // The page the panel shows, and how many times a page was loaded into it.
    const std::string& GetPanelPage() const { return m_panelPage; }
    int GetPanelLoads() const { return m_panelLoads; }
    CRefundPanel& GetPanelState() { return m_panel; }
    // The page view that shows the panel (null before creation).
    CHTMLWnd* GetPanelView() const { return m_panelView.get(); }

    CSize CalcFixedLayout(bool stretch, bool horizontal) override;
    void OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler) override;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct ButtonDef;
    void LoadPanelPage(const std::string& page);
    LRESULT OnLinkClicked(const char* link);
    void UpdateButton(CDIBButton& button, UINT id, CFrameWnd* target, bool disableIfNoHandler);

    CRefundPanel m_panel;
    std::unique_ptr<CHTMLWnd> m_panelView;
    std::string m_panelPage;
    int m_panelLoads = 0;
    CDIBButton m_back;
    CDIBButton m_forward;
    CDIBButton m_qna;
    CDIBButton m_forms;
    CDIBButton m_save;
    CDIBButton m_alerts;
    CDIBButton m_efile;
    CDIBButton m_print;
    CDIBButton m_help;
};
