// Painting windows: the paint and erase contexts, class backgrounds, client contexts
// outside painting, redraw switched off, control colours, and a picture of a window
// with controls to look at.

#include "platform/draw/GdiObjects.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/testing/TestInput.h"
#include "platform/window/Button.h"
#include "platform/window/ComboBox.h"
#include "platform/window/Cursor.h"
#include "platform/window/Edit.h"
#include "platform/window/ListBox.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/PaintDC.h"
#include "platform/window/ProgressCtrl.h"
#include "platform/window/Static.h"
#include "platform/window/TreeCtrl.h"
#include "platform/window/WndInternal.h"
#include "tests/support/TestEnvironment.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

class PaintTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(top.CreateEx(0, nullptr, "Paint", WS_OVERLAPPEDWINDOW, CRect(40, 40, 440, 340), nullptr, 0));
        ASSERT_TRUE(ShowAndActivateForTests(top));
    }
    void TearDown() override
    {
        top.DestroyWindow();
        PumpWaitingMessages();
    }
    CWnd top;
};

// A page-like window: its background in the erase, its content in the paint.
class Page : public CWnd
{
public:
    int paints = 0;
    int erases = 0;
    CRect lastPaintArea;

protected:
    bool OnEraseBkgnd(CDC* dc) override
    {
        ++erases;
        if (!dc)
            return false;
        dc->FillSolidRect(GetClientRect(), RGB(235, 246, 255));
        return true;
    }
    void OnPaint() override
    {
        ++paints;
        CPaintDC dc(this);
        lastPaintArea = dc.m_ps.rcPaint;
        dc.FillSolidRect(CRect(10, 10, 30, 30), RGB(7, 90, 175));
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(40, 10, "Refund");
    }
};

TEST_F(PaintTest, EraseThenPaintDrawIntoTheWindow)
{
    Page page;
    ASSERT_TRUE(page.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 200, 100), &top, 1000));
    const WindowImage image = CaptureWindow(page);
    ASSERT_EQ(image.width, 200);
    EXPECT_EQ(image.Pixel(0, 0), RGB(0, 0, 0));              // the border
    EXPECT_EQ(image.Pixel(5, 5), RGB(235, 246, 255));        // the erased background, inside the border
    EXPECT_EQ(image.Pixel(1 + 15, 1 + 15), RGB(7, 90, 175)); // the paint, in client coordinates
    EXPECT_GE(page.erases, 1);
    EXPECT_GE(page.paints, 1);
    EXPECT_EQ(page.lastPaintArea, CRect(0, 0, 198, 98));
    // Some of the text's pixels are dark.
    int ink = 0;
    for (int y = 11; y < 30; ++y)
        for (int x = 41; x < 100; ++x)
            ink += image.Pixel(x, y) == RGB(0, 0, 0) ? 1 : 0;
    EXPECT_GT(ink, 10);
}

// A repaint asked for without erasing paints without WM_ERASEBKGND; one that asks for
// erasing anywhere in the area, or the toolkit's own repaint, erases first.
TEST_F(PaintTest, InvalidatingWithoutEraseSkipsTheErase)
{
    Page page;
    ASSERT_TRUE(page.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &top, 1000));
    page.UpdateWindow();
    PumpWaitingMessages();
    const int erases = page.erases;
    const int paints = page.paints;
    page.Invalidate(false);
    page.UpdateWindow();
    EXPECT_EQ(page.paints, paints + 1);
    EXPECT_EQ(page.erases, erases);
    const CRect plain(0, 0, 20, 20), erased(50, 50, 60, 60);
    page.InvalidateRect(&plain, false);
    page.InvalidateRect(&erased, true);
    page.UpdateWindow();
    EXPECT_EQ(page.paints, paints + 2);
    EXPECT_EQ(page.erases, erases + 1);
    page.ShowWindow(SW_HIDE);
    page.ShowWindow(SW_SHOW);
    page.UpdateWindow();
    EXPECT_EQ(page.erases, erases + 2);
}

// ScrollWindow changes only what lies inside its clip rectangle: the area it leaves to
// be repainted is inside it too.
TEST_F(PaintTest, ScrollWindowKeepsToItsClipRectangle)
{
    Page page;
    ASSERT_TRUE(page.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &top, 1000));
    page.UpdateWindow();
    PumpWaitingMessages();
    struct Case
    {
        const char* name;
        bool withScrollRect;
    } cases[] = {{"clip only", false}, {"scroll rectangle and clip", true}};
    for (const Case& c : cases) {
        const int paints = page.paints;
        const CRect whole(0, 0, 200, 100), clip(100, 0, 200, 50);
        page.ScrollWindow(0, -10, c.withScrollRect ? &whole : nullptr, &clip);
        page.UpdateWindow();
        EXPECT_EQ(page.paints, paints + 1) << c.name;
        EXPECT_EQ(page.lastPaintArea & clip, page.lastPaintArea) << c.name;
    }
}

TEST_F(PaintTest, ClassBackgroundFillsWhenTheWindowDoesNotErase)
{
    struct Plain : CWnd
    {
    } hint, transparent;
    const char* cls = AfxRegisterWndClass(0, LoadStandardCursor(IDC_ARROW), GetSysColor(COLOR_INFOBK));
    ASSERT_TRUE(hint.Create(cls, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &top, 1));
    EXPECT_EQ(CaptureWindow(hint).Pixel(25, 25), GetSysColor(COLOR_INFOBK));
    // Without a class background the parent shows through.
    ASSERT_TRUE(transparent.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(60, 0, 110, 50), &top, 2));
    (void)transparent;
}

TEST_F(PaintTest, ClientContextOutsidePaintingMeasuresAndDrawsNothing)
{
    Page page;
    ASSERT_TRUE(page.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &top, 1000));
    CClientDC dc(&page);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_GT(dc.GetTextExtent("Refund").cx, 10);
    dc.FillSolidRect(CRect(0, 0, 200, 100), RGB(255, 0, 0)); // nowhere to draw: no harm
    CPaintDC outside(&page);
    EXPECT_TRUE(outside.m_ps.rcPaint.IsRectEmpty());
    EXPECT_NE(CaptureWindow(page).Pixel(100, 50), RGB(255, 0, 0));
    CDC* got = page.GetDC();
    ASSERT_NE(got, nullptr);
    EXPECT_GT(got->GetTextExtent("x").cx, 0);
    page.ReleaseDC(got);
}

TEST_F(PaintTest, RedrawOffPaintsNothingUntilItIsOnAgain)
{
    Page page;
    ASSERT_TRUE(page.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &top, 1000));
    page.UpdateWindow();
    PumpWaitingMessages();
    page.SetRedraw(false);
    const int before = page.paints;
    page.Invalidate();
    page.UpdateWindow();
    PumpWaitingMessages();
    EXPECT_EQ(page.paints, before);
    page.SetRedraw(true);
    page.Invalidate();
    page.UpdateWindow();
    PumpWaitingMessages();
    EXPECT_GT(page.paints, before);
}

// The keyboard going from window to window repaints neither by itself: a window draws
// what its focus shows in its own WM_SETFOCUS and WM_KILLFOCUS. (A page as large as the
// main window's, painted again each time the focus passed through it on its way to the
// first field, made the start paint everything twice.)
TEST_F(PaintTest, TheFocusMovingBetweenWindowsRepaintsNeither)
{
    Page outer, inner;
    ASSERT_TRUE(outer.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 300, 200), &top, 1000));
    ASSERT_TRUE(inner.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60), &outer, 1001));
    outer.UpdateWindow();
    PumpWaitingMessages();
    const int outerPaints = outer.paints, innerPaints = inner.paints;
    outer.SetFocus();
    PumpWaitingMessages();
    inner.SetFocus();
    PumpWaitingMessages();
    outer.SetFocus();
    PumpWaitingMessages();
    ASSERT_EQ(CWnd::GetFocus(), &outer);
    outer.UpdateWindow();
    inner.UpdateWindow();
    EXPECT_EQ(outer.paints, outerPaints);
    EXPECT_EQ(inner.paints, innerPaints);
    // What a window asks for is still painted.
    inner.Invalidate();
    inner.UpdateWindow();
    EXPECT_EQ(inner.paints, innerPaints + 1);
}

// A parent that colours its edit with the id 2000: blue text on yellow.
struct YellowForm : CWnd
{
    CBrush yellow{RGB(255, 255, 0)};
    CBrush* OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) override
    {
        if (kind == CTLCOLOR_EDIT && wnd && wnd->GetDlgCtrlID() == 2000) {
            dc->SetTextColor(RGB(0, 0, 255));
            return &yellow;
        }
        return CWnd::OnCtlColor(dc, wnd, kind);
    }
};

TEST_F(PaintTest, ParentColoursAnEditThroughCtlColor)
{
    YellowForm form;
    ASSERT_TRUE(form.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &top, 1));
    CEdit overridden, plain;
    ASSERT_TRUE(overridden.CreateEx(WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 150, 34),
                                    &form, 2000));
    ASSERT_TRUE(
        plain.CreateEx(WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 50, 150, 74), &form, 2001));
    EXPECT_EQ(CaptureWindow(overridden).Pixel(70, 12), RGB(255, 255, 0));
    EXPECT_NE(CaptureWindow(plain).Pixel(70, 12), RGB(255, 255, 0));
}

// An edit shown is painted once, in its parent's colours: they are asked for as it is
// shown as well as when it paints, so its first paint does not change them and paint it
// again. (A control shown while its window paints is painted again by the toolkit
// whatever it does, so a page places its controls before it paints.)
TEST_F(PaintTest, AnEditShownPaintsOnceInItsParentsColours)
{
    YellowForm form;
    ASSERT_TRUE(form.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &top, 1));
    for (const int id : {2000, 2001}) {
        CEdit edit;
        ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, WS_CHILD | ES_AUTOHSCROLL, CRect(10, 10, 150, 34), &form, id));
        PumpWaitingMessages();
        const PaintCounterForTests counter(edit);
        edit.ShowWindow(SW_SHOW);
        for (int i = 0; i < 3; ++i) {
            PumpWaitingMessages();
            edit.UpdateWindow();
        }
        EXPECT_EQ(counter.Paints(), 1) << id;
        EXPECT_EQ(CaptureWindow(edit).Pixel(70, 12) == RGB(255, 255, 0), id == 2000) << id;
        edit.DestroyWindow();
    }
}

// A window with the common controls, saved as a picture. TAX_SCREENSHOT_DIR keeps a copy.
// Work put off until a window is first painted runs once, after the window's contents
// were painted; and not at all for a window that goes before it is painted.
TEST(FirstPaint, ATaskPutOffUntilTheFirstPaintRunsOnceAfterIt)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "First", WS_OVERLAPPEDWINDOW, CRect(40, 40, 440, 340), nullptr, 0));
    Page page;
    ASSERT_TRUE(page.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &top, 1000));
    top.ShowWindow(SW_SHOW);
    int runs = 0;
    int paintsWhenRun = -1;
    CallAfterFirstPaint(top.GetSafeHwnd(), [&] {
        ++runs;
        paintsWhenRun = page.paints;
    });
    EXPECT_EQ(runs, 0);
    for (int i = 0; i < 10 && runs == 0; ++i)
        PumpWaitingMessages();
    EXPECT_EQ(runs, 1);
    EXPECT_GE(paintsWhenRun, 1);
    top.Invalidate();
    PumpWaitingMessages();
    PumpWaitingMessages();
    EXPECT_EQ(runs, 1);

    CWnd gone;
    ASSERT_TRUE(gone.CreateEx(0, nullptr, "Gone", WS_OVERLAPPEDWINDOW, CRect(40, 40, 440, 340), nullptr, 0));
    gone.ShowWindow(SW_SHOW);
    bool ran = false;
    CallAfterFirstPaint(gone.GetSafeHwnd(), [&] { ran = true; });
    gone.DestroyWindow();
    for (int i = 0; i < 10; ++i)
        PumpWaitingMessages();
    EXPECT_FALSE(ran);
    top.DestroyWindow();
    PumpWaitingMessages();
}

// A large window's backing store is made as the window shows and its pages are faulted
// in ahead of its first paint, and that paint still draws the whole window into it.
TEST(FirstPaint, ALargeWindowsStoreIsReadyBeforeItsFirstPaintWhichCoversItAll)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "Large", WS_POPUP, CRect(0, 0, 700, 500), nullptr, 0)); // 1.4 MB
    Page page;
    ASSERT_TRUE(page.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &top, 1000));
    top.ShowWindow(SW_SHOW);
    QWidget* frame = WndAccess::Of(top).frame;
    ASSERT_NE(frame, nullptr);
    QBackingStore* store = frame->backingStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->size(), frame->size());
    ASSERT_NE(store->paintDevice(), nullptr);
    ASSERT_EQ(store->paintDevice()->devType(), QInternal::Image);
    const auto* image = static_cast<const QImage*>(store->paintDevice());
    ASSERT_EQ(image->size(), frame->size());

    WaitForWindowStore();
    const auto pageSize = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto bits = reinterpret_cast<uintptr_t>(image->constBits());
    const uintptr_t from = (bits + pageSize - 1) & ~(pageSize - 1);
    const uintptr_t to = (bits + static_cast<uintptr_t>(image->sizeInBytes())) & ~(pageSize - 1);
    std::vector<unsigned char> resident((to - from) / pageSize);
    ASSERT_EQ(::mincore(reinterpret_cast<void*>(from), to - from, resident.data()), 0);
    size_t missing = 0;
    for (unsigned char r : resident)
        missing += (r & 1) ? 0 : 1;
    EXPECT_EQ(missing, 0u) << "of " << resident.size() << " pages";

    bool painted = false;
    CallAfterFirstPaint(top.GetSafeHwnd(), [&] { painted = true; });
    for (int i = 0; i < 20 && !painted; ++i)
        PumpWaitingMessages();
    ASSERT_TRUE(painted);
    EXPECT_GE(page.paints, 1);
    // The store's own picture, as the display gets it: the erased background everywhere
    // but the paint's square and text.
    const QImage drawn = image->copy();
    int wrong = 0;
    for (int y = 50; y < 500; y += 37) {
        for (int x = 0; x < 700; x += 41) {
            if (drawn.pixel(x, y) != qRgb(235, 246, 255))
                ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    top.DestroyWindow();
    PumpWaitingMessages();
}

TEST_F(PaintTest, ScreenshotOfAWindowWithControls)
{
    top.MoveWindow(40, 40, 520, 360);
    Page banner;
    ASSERT_TRUE(banner.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 500, 50), &top, 1000));
    CStatic nameLabel, sunken;
    ASSERT_TRUE(nameLabel.Create("&Name:", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(10, 64, 80, 84), &top, 1060));
    CEdit name;
    ASSERT_TRUE(name.CreateEx(WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                              CRect(84, 60, 250, 84), &top, 1001));
    name.SetWindowText("Pat Sample");
    CEdit password;
    ASSERT_TRUE(
        password.CreateEx(WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | ES_PASSWORD, CRect(260, 60, 400, 84), &top, 1002));
    password.SetWindowText("secret");
    CComboBox status;
    ASSERT_TRUE(status.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL,
                              CRect(84, 94, 250, 250), &top, 1028));
    status.AddString("Single");
    status.AddString("Married filing jointly");
    status.SetCurSel(1);
    CButton group, single, joint, hints, ok, cancel;
    ASSERT_TRUE(group.Create("Filing", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 130, 250, 220), &top, 1075));
    ASSERT_TRUE(single.Create("&Single", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON,
                              CRect(20, 150, 240, 170), &top, 1296));
    ASSERT_TRUE(
        joint.Create("&Jointly", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(20, 174, 240, 194), &top, 1297));
    joint.SetCheck(BST_CHECKED);
    ASSERT_TRUE(
        hints.Create("Show &hints", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(20, 230, 240, 250), &top, 1255));
    hints.SetCheck(BST_CHECKED);
    CListBox forms;
    ASSERT_TRUE(forms.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, CRect(260, 94, 400, 200),
                             &top, 1017));
    for (const char* f : {"Form 1040", "Schedule A", "Schedule B", "Form 8812"})
        forms.AddString(f);
    forms.SetCurSel(1);
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                            CRect(410, 60, 500, 200), &top, 316));
    tree.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    HTREEITEM federal = tree.InsertItem("Federal");
    tree.InsertItem("1040", federal);
    tree.SetItemState(tree.InsertItem("Sch. A", federal), TVIS_BOLD, TVIS_BOLD);
    tree.Expand(federal, TVE_EXPAND);
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(260, 210, 500, 226), &top, 1162));
    progress.SetPos(60);
    ASSERT_TRUE(sunken.Create("Ready", WS_CHILD | WS_VISIBLE | SS_SUNKEN | SS_CENTERIMAGE, CRect(260, 236, 500, 256),
                              &top, 1184));
    ASSERT_TRUE(ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, CRect(330, 280, 410, 306), &top, IDOK));
    ASSERT_TRUE(cancel.Create("Cancel", WS_CHILD | WS_VISIBLE, CRect(420, 280, 500, 306), &top, IDCANCEL));
    PumpWaitingMessages();

    const WindowImage image = CaptureWindow(top);
    ASSERT_GT(image.width, 500);
    const std::string path = TestPath("controls.png");
    ASSERT_TRUE(image.SavePng(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    if (const char* dir = std::getenv("TAX_SCREENSHOT_DIR"))
        image.SavePng(std::string(dir) + "/controls.png");
    // The banner painted inside its border, at its place in the window.
    CRect bannerRect = banner.GetWindowRect();
    CRect topRect = top.GetWindowRect();
    EXPECT_EQ(image.Pixel(bannerRect.left - topRect.left + 15, bannerRect.top - topRect.top + 15), RGB(7, 90, 175));
}

} // namespace
