// A picture of the skin's buttons in each of their states, as a user sees them on the
// dialogs, the toolbar, the dark panels and a page (docs/skinned-buttons.png).

#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/PaintDC.h"
#include "tests/ui/SkinTesting.h"
#include "ui/CaptionLabel.h"
#include "ui/DIBButton.h"
#include "ui/DIBImage.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// A panel tiled with one of the skin's backgrounds.
class TiledPanel : public CWnd
{
public:
    explicit TiledPanel(const char* tile) { m_tile.LoadFromResource(tile); }

protected:
    bool OnEraseBkgnd(CDC* dc) override
    {
        m_tile.Tile(dc, GetClientRect());
        // Returning true says that the background is done, so no default erasing covers the tiles.
        return true;
    }
    // The page controls paint over the panel.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The sender passes its CDC in wParam. The panel tiles that context with its own picture
        // and answers 1; every other message goes on to CWnd.
        if (message == 0x816) {
            m_tile.Tile(reinterpret_cast<CDC*>(wParam), GetClientRect());
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    CDIBImage m_tile;
};

using SkinGalleryTest = SkinWindowTest;

} // namespace

TEST_F(SkinGalleryTest, ButtonsInEachState)
{
    // The three panels below stack without gaps: 0 to 250, 250 to 360 and 360 to 440, each 704
    // wide.
    top.MoveWindow(40, 40, 720, 470);
    TiledPanel light("IDB_LTGRAY");
    ASSERT_TRUE(light.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 704, 250), &top, 1));
    TiledPanel dark("IDB_DKBLUE");
    ASSERT_TRUE(dark.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 250, 704, 360), &top, 2));
    TiledPanel page("IDB_WHITE");
    ASSERT_TRUE(page.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 360, 704, 440), &top, 3));
    // Owns every label and button made below. It is declared after the panels and so destroyed
    // before them, children ahead of parents. Each window is allocated on its own, so the raw
    // pointers and references kept below stay valid when the vector grows.
    std::vector<std::unique_ptr<CWnd>> windows;
    auto heading = [&](CWnd& parent, int x, int y, const char* text, BOOL lightTile) {
        auto label = std::make_unique<CCaptionLabel>();
        label->SetLightBackground(lightTile);
        ASSERT_TRUE(label->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(x, y, x + 60, y + 20), &parent, 1116));
        if (!lightTile)
            label->SetTextColor(RGB(255, 255, 255));
        // The label is created 60 by 20 and then fitted to its text, so the text has to be set
        // before SizeToText.
        label->SetWindowText(text);
        label->SizeToText();
        windows.push_back(std::move(label));
    };
    auto button = [&]() -> CDIBButton& {
        windows.push_back(std::make_unique<CDIBButton>());
        // The cast is sound because the last element is the CDIBButton pushed one line above.
        return static_cast<CDIBButton&>(*windows.back());
    };

    // Dialog buttons: normal, pressed, hover, focused, disabled.
    heading(light, 14, 10, "Dialog buttons", TRUE);
    const char* states[] = {"Normal", "Pressed", "Hover", "Focused", "Disabled"};
    std::vector<CDIBButton*> dialogButtons;
    for (int i = 0; i < 5; ++i) {
        CDIBButton& b = button();
        // The buttons stand 132 apart, so their left edges are at 14, 146, 278, 410 and 542.
        ASSERT_TRUE(b.CreateWithText(14 + i * 132, 40, &light, 100 + i, "IDB_SLDKBTN", 31, states[i], 1));
        b.SetFont("Arial", 10, TRUE, FALSE);
        b.SetTextColor(0x02E9E6E4);
        b.SetHoverTextColor(0x02FFFFFF);
        dialogButtons.push_back(&b);
    }
    // The pressed look comes from the checked state. Button 0 stays as created, and button 2 gets
    // its hover from the mouse move at the end of the test.
    dialogButtons[1]->SetCheck(TRUE);
    dialogButtons[3]->SetFocus();
    dialogButtons[4]->EnableWindow(false);

    // The main toolbar, the Help Center's buttons.
    heading(light, 14, 90, "Toolbar", TRUE);
    const char* tools[] = {"IDB_MTBACK",  "IDB_MTFORWARD", "IDB_MTQNA",
                           "IDB_MTFORMS", "IDB_MTSAVE",    "IDB_MTALERT_NONROUNDED",
                           "IDB_MTEF",    "IDB_MTPRINT",   "IDB_MTHELP"};
    std::vector<CDIBButton*> toolButtons;
    for (int i = 0; i < 9; ++i) {
        CDIBButton& b = button();
        ASSERT_TRUE(b.Create(14 + i * 64, 120, &light, 200 + i, tools[i], 23, 1));
        toolButtons.push_back(&b);
    }
    toolButtons[1]->EnableWindow(false); // nothing to go forward to
    toolButtons[3]->SetCheck(TRUE);
    const char* help[] = {"IDB_CONTENTSBTN", "IDB_INDEXBTN", "IDB_SEARCHBTN", "IDB_PRINTBTN"};
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(button().Create(14 + i * 68, 180, &light, 300 + i, help[i], 23, 1));

    // The dark panels: the window view's tabs and buttons, the forms toolbar.
    heading(dark, 14, 8, "Window view and forms toolbar", FALSE);
    const char* tabs[] = {"IDB_FORM", "IDB_FORMHELP", "IDB_HELP", "IDB_SITEMAP", "IDB_HISTORY"};
    int x = 14;
    std::vector<CDIBButton*> tabButtons;
    for (int i = 0; i < 5; ++i) {
        CDIBButton& b = button();
        ASSERT_TRUE(b.CreateRadioButton(x, 38, &dark, 400 + i, tabs[i], 23, "", i == 0));
        // A button's width is read back after it is created, so the tabs sit edge to edge whatever
        // the size of their pictures.
        x += b.GetWindowRect().Width();
        tabButtons.push_back(&b);
    }
    tabButtons[0]->SetCheck(TRUE);
    tabButtons[2]->EnableWindow(false);
    // x carries on from the last tab, which puts the next buttons in the same row after a gap of
    // 16.
    x += 16;
    for (const char* name : {"IDB_FTPREV_S", "IDB_FTNEXT_S", "IDB_FTCONTENTS", "IDB_FTPRINT_S"}) {
        CDIBButton& b = button();
        // The buttons of this loop share one id, as nothing here looks them up by it; the same
        // goes for 600 and 700 below.
        ASSERT_TRUE(b.Create(x, 39, &dark, 500, name, 23, 1));
        x += b.GetWindowRect().Width() + 2;
    }
    x = 14;
    for (const char* name : {"IDB_FTSUPFORM", "IDB_FXOPENQNA", "IDB_FXDELETE", "IDB_FTPRINT_ALLROUNDED"}) {
        CDIBButton& b = button();
        ASSERT_TRUE(b.Create(x, 76, &dark, 600, name, 23, 1));
        x += b.GetWindowRect().Width() + 4;
        // Wrapping the name in a std::string compares the characters; two char pointers would
        // compare as addresses.
        if (std::string(name) == "IDB_FXDELETE")
            b.EnableWindow(false);
    }
    // This row is laid out from the right edge of the panel leftwards, so the first name ends up
    // rightmost.
    x = 704 - 14;
    for (const char* name : {"IDB_XCLOSE", "IDB_ZOOMHISTORY", "IDB_FORM_ZOOM_IN", "IDB_FORM_ZOOM_OUT"}) {
        CDIBButton& b = button();
        // Only the two names containing "ZOOM_" get 19; IDB_ZOOMHISTORY has no underscore after
        // ZOOM and gets 3.
        const int flags = std::string(name).find("ZOOM_") != std::string::npos ? 19 : 3;
        ASSERT_TRUE(b.Create(0, 76, &dark, 700, name, flags, 1));
        // The button is created at 0 and moved once its width is known. A first button 20 wide
        // gives x = 690 - 22 = 668 and ends at 688.
        x -= b.GetWindowRect().Width() + 2;
        b.MoveWindow(x, 76, b.GetWindowRect().Width(), b.GetWindowRect().Height());
    }

    // A page: radio buttons and check boxes with captions.
    int px = 14;
    for (int i = 0; i < 2; ++i) {
        CDIBButton& b = button();
        ASSERT_TRUE(b.CreateRadioButton(px, 14, &page, 800 + i, "IDB_TAXRADIO", 3,
                                        i ? "Married filing jointly" : "Single", i == 0));
        b.SetFont("Arial", 9, FALSE, FALSE);
        // The second radio button is checked here and the first check box below, so each pair
        // shows both states.
        b.SetCheck(i == 1);
        px += b.GetWindowRect().Width() + 20;
    }
    for (int i = 0; i < 2; ++i) {
        CDIBButton& b = button();
        ASSERT_TRUE(b.CreateCheckBox(px, 14, &page, 810 + i, 475, 23, i ? "Blind" : "65 or older", 1));
        b.SetFont("Arial", 9, FALSE, FALSE);
        b.SetCheck(i == 0);
        // px runs on from the radio buttons, so all four controls share one row, spaced by their
        // own widths.
        px += b.GetWindowRect().Width() + 20;
    }
    CDIBButton& yes = button();
    ASSERT_TRUE(yes.CreateWithText(14, 44, &page, 820, "IDB_SLTBTN", 31, "Yes", 1));
    yes.SetFont("Arial", 8, TRUE, FALSE);
    yes.SetTextColor(0x02E9E6E4);
    CDIBButton& no = button();
    ASSERT_TRUE(no.CreateWithText(110, 44, &page, 821, "IDB_SLTBTN", 31, "No", 1));
    no.SetFont("Arial", 8, TRUE, FALSE);
    no.SetTextColor(0x02E9E6E4);

    // The mouse rests on the third dialog button.
    SimulateMouse(*dialogButtons[2], WM_MOUSEMOVE, CPoint(40, 12));
    EXPECT_TRUE(dialogButtons[2]->IsMouseInside());
    PumpWaitingMessages();
    const WindowImage image = CaptureWindow(top);
    KeepScreenshot(image, "skinned-buttons.png");
    // The picture is not compared with anything: the test checks that the windows are created,
    // that the hover is seen and that the image can be saved.
    for (CDIBButton* b : dialogButtons)
        EXPECT_NE(b->GetSafeHwnd(), nullptr);
}
