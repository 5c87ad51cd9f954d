// The About box (the splash picture over a strip with License, Credits and Close), the
// splash (the bare picture, on top, gone after 4 seconds) and the rolling credits.

#include "shell/AboutDlg.h"
#include "html/HelpDialog.h"
#include "platform/system/Clock.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/SkinTesting.h"
#include "ui/CreditsDlg.h"

#include <gtest/gtest.h>

namespace {

class AboutTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UseSkinResources();
        TestClock::Set(MakeLocalTime(2008, 2, 14, 9));
    }
    void TearDown() override
    {
        if (CHelpDialog* center = HelpCenterIfOpen())
            center->DestroyWindow();
        PumpWaitingMessages();
    }
    // The page the Help Center shows; empty when it is not open.
    static std::string HelpShown()
    {
        CHelpDialog* center = HelpCenterIfOpen();
        const std::string* entry = center ? center->GetCurrentEntry() : nullptr;
        return entry ? *entry : std::string();
    }
};

} // namespace

TEST_F(AboutTest, TheAboutBoxIsThePictureOverAStripWithItsThreeButtons)
{
    ModalScript script;
    script.Answer([](ModalRequest& r) {
        EXPECT_EQ(r.title, "About Brelix 2007");
        CWnd& box = *r.window;
        EXPECT_EQ(box.GetClientRect(), CRect(0, 0, 460, 280 + 50));
        EXPECT_EQ(ChildRect(box, 153), CRect(30, 290, 30 + 114, 290 + 29));
        EXPECT_EQ(ChildRect(box, 154), CRect(170, 290, 170 + 114, 290 + 29));
        EXPECT_EQ(ChildRect(box, IDCANCEL), CRect(310, 290, 310 + 114, 290 + 29));
        PumpWaitingMessages();
        const WindowImage image = CaptureWindow(box);
        EXPECT_EQ(image.Pixel(5, 320), RGB(236, 238, 241)); // the grey strip under the picture
        KeepScreenshot(image, "about-box.png");
        return 153; // License: the help opens, the box stays
    });
    script.Answer(154);      // Credits
    script.Answer(IDOK);     // ... which close with OK
    script.Answer(IDCANCEL); // Close
    CAboutDlg about;
    about.m_aboutMode = TRUE;
    EXPECT_EQ(about.DoModal(), IDCANCEL);
    EXPECT_EQ(HelpShown(), "PROGRAM HELP/LICENSE.HTM");
    ASSERT_EQ(script.Count(), 4u);
    EXPECT_EQ(script.ShownModals()[2].title, "Credits");
}

// The keyboard alone: Enter on License (the first focus) opens the help behind the
// box, which keeps the keyboard: Tab still moves inside it and Esc closes it; then
// the help has it.
TEST_F(AboutTest, TheAboutBoxKeepsTheKeyboardAfterLicenseAndEscClosesIt)
{
    ModalScript script;
    script.Answer([](ModalRequest& r) {
        CWnd& box = *r.window;
        EXPECT_TRUE(ShowAndActivateForTests(box));
        const auto focusInBox = [&box] {
            CWnd* focus = CWnd::GetFocus();
            return focus && box.IsChild(focus) ? focus->GetDlgCtrlID() : -1;
        };
        EXPECT_EQ(focusInBox(), 153);
        // Keys go where the focus is, as the keyboard's do.
        const auto press = [](UINT vk) {
            if (CWnd* focus = CWnd::GetFocus())
                SimulateKeystroke(*focus, vk);
            PumpWaitingMessages();
        };
        press(VK_RETURN);
        EXPECT_EQ(HelpShown(), "PROGRAM HELP/LICENSE.HTM");
        EXPECT_EQ(CWnd::GetActiveWindow(), &box);
        EXPECT_EQ(focusInBox(), 153);
        press(VK_TAB);
        EXPECT_EQ(focusInBox(), 154);
        press(VK_ESCAPE);
        return 0;
    });
    CAboutDlg about;
    about.m_aboutMode = TRUE;
    EXPECT_EQ(about.DoModal(), IDCANCEL);
    EXPECT_EQ(script.Count(), 1u);
    // Closed, the box hands the keyboard to the help it opened.
    PumpWaitingMessages();
    ASSERT_NE(HelpCenterIfOpen(), nullptr);
    EXPECT_EQ(CWnd::GetActiveWindow(), HelpCenterIfOpen());
}

TEST_F(AboutTest, TheSplashIsThePictureAloneOnTopForFourSeconds)
{
    CAboutDlg splash;
    ASSERT_TRUE(splash.Create(CAboutDlg::IDD));
    EXPECT_FALSE(splash.GetStyle() & WS_CAPTION);
    EXPECT_EQ(splash.GetClientRect(), CRect(0, 0, 460, 280));
    EXPECT_TRUE(splash.GetExStyle() & WS_EX_TOPMOST);
    EXPECT_TRUE(splash.IsWindowVisible());
    EXPECT_EQ(splash.GetWindowText(), "About Brelix 2007");
    EXPECT_EQ(splash.GetDlgItem(153), nullptr);
    const HWND handle = splash.GetSafeHwnd();
    WaitFor(3990);
    EXPECT_TRUE(IsWindow(handle));
    WaitFor(20);
    EXPECT_FALSE(IsWindow(handle)); // whether or not the return has opened
}

TEST_F(AboutTest, CreditsRollLineByLineAndRestOnlyWhenALineIsUpright)
{
    ModalScript script;
    script.Answer([](ModalRequest& r) {
        auto& credits = dynamic_cast<CCreditsDlg&>(*r.window);
        const CRect client = credits.GetClientRect();
        const CRect ok = ChildRect(credits, IDOK);
        EXPECT_EQ(ok.left, client.Width() / 2 - ok.Width() / 2);
        EXPECT_EQ(ok.bottom, client.bottom - 8);
        EXPECT_GE(credits.m_lines.size(), 2u);
        EXPECT_EQ(credits.m_step, -1);
        // Folding down to the edge and over: 17 steps of 50 ms to the next line upright.
        for (int i = 0; i < 17; ++i)
            WaitFor(50);
        EXPECT_EQ(credits.m_step, 6);
        EXPECT_EQ(credits.m_currentLine, 0u);
        WaitFor(50); // upright: the roll rests
        EXPECT_EQ(credits.m_step, 5);
        WaitFor(1400);
        EXPECT_EQ(credits.m_step, 5);
        WaitFor(100);
        EXPECT_EQ(credits.m_step, 4);
        for (int i = 0; i < 4; ++i)
            WaitFor(50);
        EXPECT_EQ(credits.m_step, 0);
        WaitFor(50); // at the edge the next line takes its place
        EXPECT_EQ(credits.m_currentLine, 1u);
        EXPECT_EQ(credits.m_step, -1);

        // The roll wraps from the last line to the first; one line flips for ever.
        credits.m_lines = {"First", "Last"};
        credits.m_currentLine = 1;
        for (int i = 0; i < 25 && credits.m_currentLine == 1; ++i)
            credits.Roll();
        EXPECT_EQ(credits.m_currentLine, 0u);
        credits.m_lines = {"Only"};
        for (int i = 0; i < 60; ++i)
            credits.Roll();
        EXPECT_EQ(credits.m_currentLine, 0u);
        EXPECT_TRUE(credits.m_lineBitmap.IsCreated());
        return IDOK;
    });
    CCreditsDlg credits;
    EXPECT_EQ(credits.DoModal(), IDOK);
}
