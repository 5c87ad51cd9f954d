// Pictures of the stand-in Form 1040 (both pages) and W-2 in a form window at each zoom
// level, of Schedule A and the filing and report forms at fit width, kept under docs/
// when TAX_SCREENSHOT_DIR says where.

#include "core/SettingsStore.h"
#include "forms/FieldButtonPair.h"
#include "platform/draw/DC.h"
#include "platform/draw/ImageDC.h"
#include "platform/testing/TestDC.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "tests/forms/FormWndTesting.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"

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
        Settings().WriteSettingInt("DATA", "FORMZOOMLEVEL", level);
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
    // Schedule A at fit width: its section headings wrap in their narrow column.
    CFormCopy* scheduleA = NewCopy(Forms(), "USSchA");
    ASSERT_TRUE(scheduleA);
    Show(scheduleA);
    Keep("form-scha-zoom2.png");
    wnd.SendMessage(UWM_UNLOADFORM, 1);
    // The filing and report forms at fit width.
    for (const NamedCopy& form : EnterSampleFilingAndReportForms(Forms())) {
        ASSERT_TRUE(form.copy) << form.name;
        Show(form.copy);
        Keep(std::string("form-") + form.name + "-zoom2.png");
        wnd.SendMessage(UWM_UNLOADFORM, 1);
    }
}

// The editor with the field buttons its owner makes, as in the forms view.
class FormEditorPlaceTest : public FormWndPictureTest
{
protected:
    void SetUp() override
    {
        FormWndPictureTest::SetUp();
        wnd.SetHasFieldButtons(true);
        ASSERT_TRUE(buttons.Create(&wnd, CFormWnd::kFieldButtonsId));
        wnd.EnableZoom();
    }
    void TearDown() override
    {
        buttons.DestroyWindow();
        FormWndPictureTest::TearDown();
    }
    CRect ClientRectOf(CWnd& child)
    {
        CRect r = child.GetWindowRect();
        wnd.ScreenToClient(&r);
        return r;
    }
    void Zoom(int level)
    {
        Settings().WriteSettingInt("DATA", "FORMZOOMLEVEL", level);
        wnd.Invalidate();
        PumpWaitingMessages();
    }
    // The editor covers the focused box, the buttons stand beside it in its row, and
    // the window shows nothing dark beyond the two and their shadows that the form's
    // own drawing (made without them) does not have.
    void ExpectEditorInPlace(size_t record, const std::string& when)
    {
        PumpWaitingMessages();
        CRect box = wnd.ClientRectOfRecord(record);
        box.top -= 2;
        const CRect editor = ClientRectOf(wnd.GetFieldEdit());
        const CRect pair = ClientRectOf(buttons);
        ASSERT_TRUE(wnd.GetFieldEdit().IsWindowVisible()) << when;
        ASSERT_TRUE(buttons.IsWindowVisible()) << when;
        const auto text = [](const CRect& r) {
            return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.Width()) + "x" +
                   std::to_string(r.Height());
        };
        EXPECT_EQ(text(editor), text(box)) << when;
        EXPECT_EQ(pair.top, editor.top) << when;
        EXPECT_EQ(pair.Height(), editor.Height() - 1) << when;
        EXPECT_TRUE(pair.left == editor.right || pair.right == editor.left) << when;

        const CRect client = wnd.GetClientRect();
        CImageDC form(client.Width(), client.Height(), RGB(255, 255, 255));
        wnd.PrepareMapping(form);
        wnd.DrawRecords(form);
        const WindowImage shown = CaptureWindow(wnd);
        CPoint origin(0, 0);
        wnd.ClientToScreen(&origin);
        const CPoint corner = wnd.GetWindowRect().TopLeft();
        const CPoint offset(origin.x - corner.x, origin.y - corner.y);
        const auto dark = [](COLORREF c, int limit) {
            return GetRValue(c) < limit && GetGValue(c) < limit && GetBValue(c) < limit;
        };
        // The shadow falls a few pixels below and right of each window.
        const auto covered = [&](int x, int y) {
            for (CRect r : {editor, pair}) {
                r.right += 16;
                r.bottom += 16;
                if (r.PtInRect(CPoint(x, y)))
                    return true;
            }
            return false;
        };
        int stray = 0;
        CPoint first(-1, -1);
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x) {
                if (covered(x, y) || !dark(shown.Pixel(x + offset.x, y + offset.y), 48))
                    continue;
                bool drawn = false;
                for (int dy = -1; dy <= 1 && !drawn; ++dy)
                    for (int dx = -1; dx <= 1 && !drawn; ++dx) {
                        const COLORREF c = form.Bitmap().GetPixel(x + dx, y + dy);
                        drawn = c != CLR_NONE && dark(c, 160);
                    }
                if (!drawn && stray++ == 0)
                    first = CPoint(x, y);
            }
        EXPECT_EQ(stray, 0) << when << ": dark pixels the form does not draw, the first at " << first.x << ","
                            << first.y << " (editor " << text(editor) << ")";
    }

    CFieldButtonPair buttons;
};

TEST_F(FormEditorPlaceTest, TheEditorAndItsButtonsFollowTheFieldAtEveryZoomSizeAndScroll)
{
    EnterSampleReturn(Forms());
    Zoom(0);
    Show("USF1040");
    const size_t record = RecordOf("TPFName");
    wnd.SendMessage(UWM_GOTOFIELD, Forms()->FindField(FormId("USF1040"), "TPFName", 0), FormId("USF1040"));
    ExpectEditorInPlace(record, "focused at natural size");
    Keep("form-1040-focused-zoom0.png");
    Zoom(2);
    ExpectEditorInPlace(record, "zoomed to fit width");
    Keep("form-1040-focused-zoom2.png");
    Zoom(1);
    ExpectEditorInPlace(record, "zoomed out half-way");
    Keep("form-1040-focused-zoom1.png");
    Zoom(2);
    CRect whole = wnd.GetWindowRect();
    top.ScreenToClient(&whole);
    wnd.MoveWindow(whole.left, whole.top, whole.Width() - 260, whole.Height());
    ExpectEditorInPlace(record, "the window made narrower at fit width");
    wnd.MoveWindow(whole.left, whole.top, whole.Width(), whole.Height());
    ExpectEditorInPlace(record, "the window made wider again");
    for (int i = 0; i < 3; ++i)
        wnd.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    ExpectEditorInPlace(record, "scrolled down");
    Zoom(0);
    ExpectEditorInPlace(record, "zoomed back to natural size after a scroll");
}
