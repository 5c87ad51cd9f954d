// Pictures of the stand-in Form 1040 (both pages) and W-2 in a form window at each zoom
// level, kept under docs/ when TAX_SCREENSHOT_DIR says where.

#include "platform/draw/DC.h"
#include "platform/testing/TestDC.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "shell/Messages.h"
#include "shell/TaxApp.h"
#include "tests/forms/FormWndTesting.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/support/TestEnvironment.h"

class FormWndPictureTest : public FormWndTest
{
protected:
    void Keep(const std::string& name)
    {
        PumpWaitingMessages();
        const std::string path = TestPath(name);
        ASSERT_TRUE(CaptureWindow(top).SavePng(path));
        KeepPicture(path, name);
    }
    // Scrolls so that the form's y (layout units, 0 at its top) is at the window's top.
    void ScrollToFormY(int y)
    {
        CTestDC dc;
        wnd.PrepareMapping(dc, false);
        CPoint at(0, y);
        dc.LPtoDP(&at);
        wnd.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, at.y), 0);
        PumpWaitingMessages();
    }
};

TEST_F(FormWndPictureTest, TheStandInFormsAtEachZoomLevel)
{
    EnterSampleReturn(Forms());
    wnd.EnableZoom();
    for (int level = 0; level <= 2; ++level) {
        theApp.WriteSettingInt("DATA", "FORMZOOMLEVEL", level);
        Show("USF1040");
        wnd.SendMessage(UWM_GOTOFIELD, Forms()->FindField(FormId("USF1040"), "L65", 0), FormId("USF1040"));
        ScrollToFormY(wnd.GetDrawOrigin().y);
        Keep("form-1040-page1-zoom" + std::to_string(level) + ".png");
        ScrollToFormY(-11200 + 60);
        Keep("form-1040-page2-zoom" + std::to_string(level) + ".png");
        wnd.SendMessage(UWM_UNLOADFORM, 1);
        Show(Copy("USDW2"));
        Keep("form-w2-zoom" + std::to_string(level) + ".png");
        wnd.SendMessage(UWM_UNLOADFORM, 1);
    }
}
