// Pictures of the stand-in Form 1040 (both pages) and W-2 in a form window at each zoom
// level, of Schedule A and the filing and report forms at fit width, kept under docs/
// when TAX_SCREENSHOT_DIR says where.

#include "core/FormLayout.h"
#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "forms/FieldButtonPair.h"
#include "platform/draw/DC.h"
#include "platform/draw/ImageDC.h"
#include "platform/testing/TestDC.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/PaintDC.h"
#include "tests/forms/FormWndTesting.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"

#include <cstdlib>
#include <memory>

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
    CFormCopy* scheduleA = Copy("USSchA"); // made for the W-2's state income tax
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
    // The editor covers the focused box (less the buttons where they stand inside it),
    // the buttons stand in its row, and the window shows nothing dark beyond the two
    // and their shadows that the form's own drawing (made without them) does not have.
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
        const bool inside = pair.right == box.right && pair.left == editor.right;
        EXPECT_EQ(text(CRect(editor.left, editor.top, inside ? box.right : editor.right, editor.bottom)), text(box))
            << when;
        EXPECT_EQ(pair.top, editor.top) << when;
        EXPECT_EQ(pair.Height(), editor.Height() - 1) << when;
        EXPECT_TRUE(pair.left == editor.right || pair.right == editor.left) << when;

        const CRect client = wnd.GetClientRect();
        TakePictures();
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
                if (covered(x, y) || !dark(ShownAt(x, y), 48))
                    continue;
                bool drawn = false;
                for (int dy = -1; dy <= 1 && !drawn; ++dy)
                    for (int dx = -1; dx <= 1 && !drawn; ++dx) {
                        const COLORREF c = FormAt(x + dx, y + dy);
                        drawn = c != CLR_NONE && dark(c, 160);
                    }
                if (!drawn && stray++ == 0)
                    first = CPoint(x, y);
            }
        EXPECT_EQ(stray, 0) << when << ": dark pixels the form does not draw, the first at " << first.x << ","
                            << first.y << " (editor " << text(editor) << ")";
    }

    // The window as it shows now, and the form drawn alone (without the editor, the
    // buttons and their shadows), both by client pixel.
    void TakePictures()
    {
        const CRect client = wnd.GetClientRect();
        m_form = std::make_unique<CImageDC>(client.Width(), client.Height(), RGB(255, 255, 255));
        wnd.PrepareMapping(*m_form);
        wnd.DrawRecords(*m_form);
        m_shown = CaptureWindow(wnd);
        CPoint origin(0, 0);
        wnd.ClientToScreen(&origin);
        const CPoint corner = wnd.GetWindowRect().TopLeft();
        m_offset = CPoint(origin.x - corner.x, origin.y - corner.y);
    }
    COLORREF ShownAt(int x, int y) const { return m_shown.Pixel(x + m_offset.x, y + m_offset.y); }
    COLORREF FormAt(int x, int y) const { return m_form->Bitmap().GetPixel(x, y); }

    CFieldButtonPair buttons;

private:
    std::unique_ptr<CImageDC> m_form;
    WindowImage m_shown;
    CPoint m_offset;
};

namespace {

// The letters of every text a form window draws, in the form's own pixels (not
// scrolled).
std::vector<CRect> TextsDrawn(CFormWnd& wnd)
{
    CTestDC calls(CTestDC::RealFonts{}, 4000, 6000);
    wnd.PrepareMapping(calls, false);
    wnd.DrawRecords(calls);
    std::vector<CRect> inks;
    for (const DrawCall& call : calls.TextCalls())
        if (!call.ink.IsRectEmpty())
            inks.push_back(call.ink);
    return inks;
}

} // namespace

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

// Each entry of the 1040 and the W-2 focused in turn, at natural size and at fit width
// (in this window, and in one as narrow as the forms view beside the forms tree): the
// field buttons, and the shadow they cast, lie on no other box's text.
TEST_F(FormEditorPlaceTest, TheFieldButtonsHideNoOtherBoxsText)
{
    EnterSampleReturn(Forms());
    CRect whole = wnd.GetWindowRect();
    top.ScreenToClient(&whole);
    struct Case
    {
        int level;
        int width;
    };
    for (const char* form : {"USF1040", "USDW2"}) {
        for (const Case c : {Case{0, whole.Width()}, Case{2, whole.Width()}, Case{2, 790}}) {
            const int level = c.level;
            wnd.MoveWindow(whole.left, whole.top, c.width, whole.Height());
            Zoom(level);
            Show(form);
            PumpWaitingMessages();
            const std::vector<CRect> texts = TextsDrawn(wnd);
            CTestDC mapping;
            wnd.PrepareMapping(mapping);
            CSize shadow = CFormWnd::kShadowOffset;
            mapping.LPtoDP(&shadow);
            int entries = 0;
            for (size_t i = 0; i < wnd.GetLayout().items.size(); ++i) {
                const LayoutItem& item = wnd.GetLayout().items[i];
                if (item.type != kLayoutEntry || !item.visible || !wnd.GetBinding().FieldOf(i) ||
                    !wnd.FocusItem(item.item, TRUE) || !buttons.IsWindowVisible())
                    continue;
                PumpWaitingMessages();
                ++entries;
                // In the form's own pixels: the box, the buttons and their shadow.
                const CPoint scrolled(wnd.GetScrollPos(SB_HORZ), wnd.GetScrollPos(SB_VERT));
                CRect box = wnd.ClientRectOfRecord(i);
                box.OffsetRect(scrolled);
                CRect covered = ClientRectOf(buttons);
                covered.OffsetRect(scrolled);
                covered.right += std::abs(int(shadow.cx));
                covered.bottom += std::abs(int(shadow.cy));
                for (const CRect& ink : texts) {
                    CRect own;
                    if (own.IntersectRect(ink, box) && own == ink)
                        continue; // the field's own value, which the editor shows
                    CRect hidden;
                    EXPECT_FALSE(hidden.IntersectRect(ink, covered))
                        << form << " at zoom " << level << " " << c.width << " wide, editing " << item.name
                        << ": the buttons at " << covered.left << "," << covered.top << " lie on a text at " << ink.left
                        << "," << ink.top;
                }
            }
            EXPECT_GT(entries, 20) << form;
            wnd.SendMessage(UWM_UNLOADFORM, 1);
        }
    }
}

// Every entry of every stand-in form focused in turn at the default zoom (fit width), in
// this window and in one as narrow as the forms view beside the forms tree: the field
// buttons lie on no other box, and neither their shadow nor the editor's darkens one,
// so that each box stays in sight and takes its clicks while a field beside it is edited.
TEST_F(FormEditorPlaceTest, TheFieldButtonsAndTheirShadowLieOnNoOtherBoxOfAnyForm)
{
    EnterSampleReturn(Forms());
    CRect whole = wnd.GetWindowRect();
    top.ScreenToClient(&whole);
    const auto meets = [](const CRect& a, const CRect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    const auto text = [](const CRect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.Width()) + "x" +
               std::to_string(r.Height());
    };
    int entries = 0;
    for (const StandInForm& form : StandInForms()) {
        const std::string& name = form.name;
        for (const int width : {int(whole.Width()), 790}) {
            wnd.MoveWindow(whole.left, whole.top, width, whole.Height());
            Zoom(2);
            ASSERT_TRUE(LoadStandInForm(form)) << name;
            CTestDC mapping;
            wnd.PrepareMapping(mapping);
            CSize shadow = CFormWnd::kShadowOffset;
            mapping.LPtoDP(&shadow);
            const auto shaded = [&](CRect r) {
                r.right += std::abs(int(shadow.cx));
                r.bottom += std::abs(int(shadow.cy));
                return r;
            };
            const auto& items = wnd.GetLayout().items;
            for (size_t i = 0; i < items.size(); ++i) {
                if (items[i].type != kLayoutEntry || !items[i].visible || !wnd.GetBinding().FieldOf(i) ||
                    !wnd.FocusItem(items[i].item, TRUE) || !buttons.IsWindowVisible())
                    continue;
                PumpWaitingMessages();
                ++entries;
                const std::string where = name + " " + std::to_string(width) + " wide, editing " + items[i].name;
                const CRect pair = ClientRectOf(buttons);
                const CRect editor = ClientRectOf(wnd.GetFieldEdit());
                bool pictured = false;
                for (size_t k = 0; k < items.size(); ++k) {
                    const LayoutItem& other = items[k];
                    if (k == i || !other.visible || other.IsExitPlace() ||
                        (other.type != kLayoutEntry && other.type != kLayoutChoice && other.type != kLayoutCheck &&
                         other.type != kLayoutRadio))
                        continue;
                    CRect box = wnd.ClientRectOfRecord(k);
                    box.NormalizeRect();
                    EXPECT_FALSE(meets(box, pair)) << where << ": the buttons at " << text(pair) << " lie on "
                                                   << other.name << " at " << text(box);
                    if (!meets(box, shaded(pair)) && !meets(box, shaded(editor)))
                        continue;
                    if (!pictured)
                        TakePictures();
                    pictured = true;
                    // Inside its frame, where the window shows it.
                    CRect inner;
                    inner.IntersectRect(box, wnd.GetClientRect());
                    inner.DeflateRect(1, 1);
                    int differ = 0;
                    CPoint first;
                    for (int y = inner.top; y < inner.bottom; ++y)
                        for (int x = inner.left; x < inner.right; ++x)
                            if (!pair.PtInRect(CPoint(x, y)) && ShownAt(x, y) != FormAt(x, y) && differ++ == 0)
                                first = CPoint(x, y);
                    EXPECT_EQ(differ, 0) << where << ": a shadow darkens " << other.name << " at " << text(box)
                                         << " first " << first.x << "," << first.y << " " << std::hex
                                         << ShownAt(first.x, first.y) << " " << FormAt(first.x, first.y) << std::dec;
                }
            }
            wnd.SendMessage(UWM_UNLOADFORM, 1);
        }
    }
    EXPECT_GT(entries, 200);
}

// Editing box 2 of the W-2 at fit width, and the last name on the 1040 at natural
// size: the next box's value shows as the form draws it, nothing laid over it.
TEST_F(FormEditorPlaceTest, TheNextBoxsValueStaysInSightBesideTheButtons)
{
    EnterSampleReturn(Forms());
    struct Case
    {
        const char* form;
        int zoom;
        const char* edited;
        const char* next;
    };
    for (const Case& c : {Case{"USDW2", 2, "wh", "wages"}, Case{"USF1040", 0, "TPLName", "SSN"}}) {
        Zoom(c.zoom);
        Show(c.form);
        wnd.SendMessage(UWM_GOTOFIELD, Forms()->FindField(FormId(c.form), c.edited, 0), FormId(c.form));
        PumpWaitingMessages();
        ASSERT_TRUE(buttons.IsWindowVisible()) << c.form;
        TakePictures();
        // The next box's pixels, inside its frame, as the form alone draws them.
        CRect next = wnd.ClientRectOfRecord(RecordOf(c.next));
        next.DeflateRect(2, 2);
        int differ = 0;
        for (int y = next.top; y < next.bottom; ++y)
            for (int x = next.left; x < next.right; ++x)
                if (ShownAt(x, y) != FormAt(x, y))
                    ++differ;
        EXPECT_EQ(differ, 0) << c.form << " editing " << c.edited << ": pixels of " << c.next << " covered";
    }
}

// An amount being edited shows whole, its first digit too, in every box of the W-2, in
// the forms view and in the pane below the interview, at every zoom level and in a
// narrow window: the editor's letters are made smaller where the value would not fit
// (the editor's own font is larger than the value drawn).
TEST_F(FormEditorPlaceTest, AnAmountBeingEditedShowsWhole)
{
    EnterSampleReturn(Forms());
    CFormCopy* w2 = Copy("USDW2");
    ASSERT_TRUE(w2);
    for (const char* name : {"wages", "wh", "STWages1", "STWH1", "LocWages1", "Box14AmtA", "Other1"})
        Enter(FieldOf(w2, name), "150000.00");
    CRect whole = wnd.GetWindowRect();
    top.ScreenToClient(&whole);
    int checked = 0;
    for (const BYTE host : {CFormWnd::kFormsViewHost, CFormWnd::kWindowViewHost}) {
        for (const int width : {whole.Width(), 560}) {
            for (int level = 0; level <= 2; ++level) {
                wnd.SetHostKind(host);
                wnd.MoveWindow(whole.left, whole.top, width, whole.Height());
                Zoom(level);
                Show(w2);
                for (size_t i = 0; i < wnd.GetLayout().items.size(); ++i) {
                    const LayoutItem& item = wnd.GetLayout().items[i];
                    if (item.type != kLayoutEntry || !item.visible || !wnd.GetBinding().FieldOf(i) ||
                        !wnd.FocusItem(item.item, TRUE))
                        continue;
                    PumpWaitingMessages();
                    CEdit& editor = wnd.GetFieldEdit();
                    const std::string text = editor.GetWindowText();
                    if (text != "150,000.00")
                        continue;
                    ++checked;
                    CClientDC dc(&editor);
                    CFont* old = dc.SelectObject(editor.GetFont());
                    const int needed = dc.GetTextExtent(text).cx;
                    dc.SelectObject(old);
                    // Two pixels each side inside the edit, one for the caret.
                    EXPECT_LE(needed + 5, editor.GetClientRect().Width())
                        << item.name
                        << (host == CFormWnd::kWindowViewHost ? " below the interview" : " in the forms view") << ", "
                        << width << " wide, at zoom " << level;
                }
                wnd.SendMessage(UWM_UNLOADFORM, 1);
            }
        }
    }
    EXPECT_GE(checked, 7 * 2 * 2 * 3);
}
