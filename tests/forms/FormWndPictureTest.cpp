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

namespace {

void EnterSampleReturn(CFormManager* f)
{
    Select(f, "USF1040", "FS2");
    Enter(f, "USF1040", "TPFName", "Dana");
    Enter(f, "USF1040", "TPLName", "Reyes");
    Enter(f, "USF1040", "SSN", "123-45-6789");
    Enter(f, "USF1040", "SPFName", "Kim");
    Enter(f, "USF1040", "SPLName", "Reyes");
    Enter(f, "USF1040", "SPSSN", "987-65-4321");
    Enter(f, "USF1040", "Address", "1200 Harbor Street");
    Enter(f, "USF1040", "City", "Sacramento");
    Enter(f, "USF1040", "State", "CA");
    Enter(f, "USF1040", "Zip", "95814");
    Enter(f, "USF1040", "DepName", "Alex Reyes", 1);
    Enter(f, "USF1040", "DepSSN", "555-12-3456", 1);
    Check(f, "USF1040", "PresElecTP");
    Enter(f, "USF1040", "L8b", "250.00");
    Enter(f, "USF1040", "L65", "1,200.00");
    Enter(f, "USF1040", "TPOccupation", "Engineer");
    Enter(f, "USF1040", "TPSignDate", "4/10/2008");
    Enter(f, "USF1040", "DayPhone", "(916)555-0142");
    CFormCopy* w2 = NewCopy(f, "USDW2");
    Enter(FieldOf(w2, "EmpName"), "Acme Tools");
    Enter(FieldOf(w2, "EmpAdd"), "400 Industrial Way");
    Enter(FieldOf(w2, "EmpCity"), "Sacramento");
    Enter(FieldOf(w2, "EmpState"), "CA");
    Enter(FieldOf(w2, "EmpZip"), "95811");
    Enter(FieldOf(w2, "EIN"), "12-3456789");
    Enter(FieldOf(w2, "wages"), "52,000.00");
    Enter(FieldOf(w2, "wh"), "6,100.00");
    Enter(FieldOf(w2, "sswages"), "52,000.00");
    Enter(FieldOf(w2, "sswh"), "3,224.00");
    Enter(FieldOf(w2, "St1"), "CA");
    Enter(FieldOf(w2, "STWages1"), "52,000.00");
    Enter(FieldOf(w2, "STWH1"), "1,900.00");
    Check(f, "USDW2", "Pension");
}

} // namespace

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
