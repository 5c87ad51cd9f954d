#pragma once
// CFormsViewToolBar: the dark bar across the top of the forms view: New, Previous and
// Next Copy, form instructions, calculator and print on the left (wrapped onto more rows
// in a narrow pane), zoom out, zoom in and close on the right, and the form's title
// centred between them. Close goes to the
// frame's forms view; the other buttons' commands go to the bar's owner, the forms view.

#include "core/TaxModuleInterface.h"
#include "ui/CaptionLabel.h"
#include "ui/DIBButton.h"
#include "ui/SkinToolBar.h"

#include <array>
#include <initializer_list>
#include <utility>

class CFormWnd;

class CFormsViewToolBar : public CSkinToolBar
{
public:
    static constexpr UINT kTitleId = 152;
    static constexpr UINT kBarId = 59402;

    CFormsViewToolBar();
    ~CFormsViewToolBar() override;

    // Places the title between the button groups (after its text changed).
    void CenterTitle();
    // The title's text, then CenterTitle.
    void SetTitle(const std::string& title);
    // New, Previous and Next Copy by the copy the form window shows; nothing changes
    // without a form window.
    void UpdateCopyButtons(CFormWnd* formWnd);
    // Zoom in and Zoom out by the form zoom level (0 natural size to 2 fit width): the
    // one that can step no further at that end is disabled.
    void UpdateZoomButtons(int level);

    CBannerTitle& GetTitle() { return m_title; }
    // The button of a command; null when the bar has none.
    CDIBButton* GetButton(UINT id);
    int GetLeftLimit() const { return m_leftLimit; }
    // The bar's height at a width: one row, or more where the left group's buttons wrap.
    int HeightFor(int cx);
    int GetRightLimit() const { return m_rightLimit; }

    // The bar's buttons are enabled by UpdateCopyButtons, UpdateZoomButtons and the forms
    // view, not by the frame's routing.
    void OnUpdateCmdUI(CFrameWnd*, bool) override {}

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* ti) const override;

private:
    void Layout(int cx);
    // Places the buttons at a width (or only measures, move false); the bar's height.
    int PlaceButtons(int cx, bool move);
    // Each slot's button enabled or disabled as paired, and redrawn.
    void EnableButtons(std::initializer_list<std::pair<int, bool>> wanted);

    CBannerTitle m_title;
    std::array<CDIBButton, 10> m_buttons; // the fifth slot stays empty
    int m_leftLimit = 0;
    int m_rightLimit = 0;
};
