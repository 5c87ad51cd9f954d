// Headings, hints and entry tips: the heading's shadow, a label sized to its text, a
// banner that paints only its text, a hint box sized to its message, and a tip raised
// at an edit box without the mouse.

#include "platform/draw/MeasureDC.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/testing/TestInput.h"
#include "platform/window/Edit.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/PaintDC.h"
#include "tests/ui/SkinTesting.h"
#include "ui/CaptionLabel.h"
#include "ui/EntryToolTip.h"
#include "ui/HintWnd.h"
#include "ui/Messages.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kLightGray = RGB(236, 238, 241);
constexpr COLORREF kBehind = RGB(180, 20, 20);

int CountPixels(const WindowImage& image, COLORREF color)
{
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            n += image.Pixel(x, y) == color ? 1 : 0;
    return n;
}

// A window that paints itself red and counts the labels clicked in it.
class Backdrop : public CWnd
{
public:
    std::vector<WPARAM> labelsClicked;

protected:
    bool OnEraseBkgnd(CDC* dc) override
    {
        dc->FillSolidRect(GetClientRect(), kBehind);
        return true;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UWM_LABELCLICKED)
            labelsClicked.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

using CaptionTest = SkinWindowTest;

} // namespace

TEST_F(CaptionTest, AHeadingHasAWhiteShadowUnlessItIsWhite)
{
    EXPECT_EQ(CCaptionLabel::ShadowColor(kHeadingColor), 0x02FFFFFFu);
    EXPECT_EQ(CCaptionLabel::ShadowColor(RGB(255, 255, 255)), 0x02000000u);
    EXPECT_EQ(CCaptionLabel::ShadowColor(0x02FFFFFF), 0x02000000u);
    EXPECT_EQ(CCaptionLabel::ShadowColor(RGB(255, 255, 254)), 0x02FFFFFFu);

    Backdrop backdrop;
    ASSERT_TRUE(backdrop.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), &top, 1));
    CCaptionLabel label;
    label.SetLightBackground(TRUE);
    ASSERT_TRUE(label.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 20), &backdrop, 1116));
    EXPECT_EQ(label.GetWindowText(), "Forms Explorer");
    label.SetWindowText("Tax Summary");
    label.SizeToText();
    CScreenDC dc;
    dc.SelectObject(label.GetTextFont());
    const CSize extent = dc.GetTextExtent("Tax Summary");
    EXPECT_EQ(label.GetWindowRect().Size(), CSize(extent.cx + 1, extent.cy + 1));
    PumpWaitingMessages();
    WindowImage image = CaptureWindow(label);
    EXPECT_EQ(image.Pixel(image.width - 1, 0), kLightGray); // its own tile, not what lies behind
    EXPECT_GT(CountPixels(image, PlainColor(kHeadingColor)), 20);
    EXPECT_GT(CountPixels(image, RGB(255, 255, 255)), 10);
    EXPECT_EQ(CountPixels(image, RGB(0, 0, 0)), 0);

    label.SetTextColor(RGB(255, 255, 255));
    label.Invalidate();
    PumpWaitingMessages();
    image = CaptureWindow(label);
    EXPECT_GT(CountPixels(image, RGB(0, 0, 0)), 10);

    // The dark tile, and a click tells the parent.
    label.SetLightBackground(FALSE);
    label.Invalidate();
    PumpWaitingMessages();
    EXPECT_EQ(CaptureWindow(label).Pixel(label.GetClientRect().right - 1, 0), RGB(30, 64, 112));
    SimulateClick(label, CPoint(3, 3));
    EXPECT_EQ(backdrop.labelsClicked, std::vector<WPARAM>{1116});
}

TEST_F(CaptionTest, ABannerPaintsOnlyItsTextAndEndsALongOneWithAnEllipsis)
{
    Backdrop backdrop;
    ASSERT_TRUE(backdrop.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), &top, 1));
    CBannerTitle banner;
    ASSERT_TRUE(banner.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 40), &backdrop, 2));
    banner.SetWindowText("Form 1040 - U.S. Individual Income Tax Return");
    const CSize extent = banner.GetTextExtent();
    EXPECT_GT(extent.cx, 200);
    banner.Invalidate();
    PumpWaitingMessages();
    const WindowImage image = CaptureWindow(backdrop);
    EXPECT_EQ(image.Pixel(12, 11), kBehind); // the corner of the banner shows what lies behind
    EXPECT_GT(CountPixels(image, PlainColor(kHeadingColor)), 20);
    // The text stops short of the banner's right edge: it ends in "..." instead of being cut.
    int rightmostInk = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 210; ++x)
            if (image.Pixel(x, y) == PlainColor(kHeadingColor))
                rightmostInk = std::max(rightmostInk, x);
    EXPECT_LT(rightmostInk, 209);
    EXPECT_GT(rightmostInk, 180);
}

TEST_F(CaptionTest, AHintBoxTakesTheSizeOfEachTextItIsGiven)
{
    CHintWnd hint;
    ASSERT_TRUE(hint.Create(CRect(20, 20, 30, 30), &top, 77));
    EXPECT_FALSE(hint.IsWindowVisible());
    EXPECT_TRUE(hint.GetStyle() & WS_DISABLED);
    CScreenDC dc;
    dc.SelectObject(GetStockFont(ANSI_VAR_FONT));
    for (const std::string text : {"Enter a date as mm/dd/yyyy.", "The amount is too large.", ""}) {
        SCOPED_TRACE(text);
        hint.SetText(text);
        const CSize extent = dc.GetTextExtent(text);
        // The text, the one-pixel border and 2 pixels each side.
        EXPECT_EQ(hint.GetWindowRect().Width(), extent.cx + 2 + 4);
        EXPECT_EQ(hint.GetWindowRect().Height(), extent.cy + 2 + 4);
        EXPECT_EQ(hint.GetWindowText(), text);
    }
    hint.SetText("Enter a date as mm/dd/yyyy.");
    hint.Show(TRUE);
    EXPECT_TRUE(hint.IsWindowVisible());
    PumpWaitingMessages();
    const WindowImage image = CaptureWindow(hint);
    EXPECT_EQ(image.Pixel(image.width - 3, image.height - 3), GetSysColor(COLOR_INFOBK));
    EXPECT_GT(CountPixels(image, GetSysColor(COLOR_INFOTEXT)), 10);
    hint.Show(FALSE);
    EXPECT_FALSE(hint.IsWindowVisible());
}

// A refused field's hint goes under it, unless it would cover another control there (the
// next field of a column, where the user goes on typing): then to its right or above it,
// whichever first lies inside the area and covers nothing; with no such place, the
// first of those or its left (over its label) that leaves the next field in sight; else
// under it (above it at the area's foot).
TEST(HintPlacement, AHintGoesBesideItsFieldWhereItCoversNoOtherControl)
{
    const CRect area(0, 0, 600, 400);
    const CSize hint(150, 18);
    // A field in the middle and the fields that may stand around it.
    const CRect field(300, 100, 400, 120);
    const CRect below(300, 124, 400, 144); // the next field of a column
    const CRect right(404, 100, 500, 120); // the next field of a row
    const CRect above(300, 76, 400, 96);   // the field before, in a column
    const CRect left(200, 100, 296, 120);  // the field before, in a row
    const struct
    {
        const char* what;
        CRect field;
        std::vector<CRect> controls;
        CPoint at;
        CRect next;
    } rows[] = {
        {"nothing under it", field, {right, CRect(0, 300, 100, 320)}, {275, 120}, below},
        {"a column: the next field under it", field, {above, below}, {402, 100}, below},
        {"the next field under it and one beside it", field, {below, right}, {275, 82}, below},
        {"room on the left only: a field beside it is covered, not the next", field, {above, below, right},
         {402, 100}, below},
        {"at the top right corner of a column: over its label", CRect(450, 0, 600, 20), {CRect(450, 24, 600, 44)},
         {298, 0}, CRect(450, 24, 600, 44)},
        {"hemmed in: a field beside it is covered, not the next", field, {above, below, right, left}, {402, 100},
         below},
        {"hemmed in, the next field to the right", field, {above, below, right, left}, {275, 120}, right},
        {"no room beside it: the field before is covered", CRect(0, 100, 600, 120), {above, below}, {225, 82},
         below},
        {"at the foot of the area, a field to the right", CRect(100, 380, 200, 400), {CRect(204, 380, 300, 400)},
         {75, 362}, CRect(204, 380, 300, 400)},
        {"at the right edge", CRect(500, 100, 600, 120), {}, {450, 120}, CRect()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(PlaceHintBeside(row.field, hint, area, row.controls, row.next), row.at);
    }
}

TEST_F(CaptionTest, AnEntryTipIsRaisedAtItsControlAndPopped)
{
    CEdit loan;
    ASSERT_TRUE(loan.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(40, 40, 160, 60), &top, 1001));
    CEdit rate;
    ASSERT_TRUE(rate.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(40, 80, 160, 100), &top, 1002));
    CEntryToolTip tip;
    ASSERT_TRUE(tip.Create(&top));
    EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 0);
    EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 2000);
    ASSERT_TRUE(tip.AddControl(&loan));
    ASSERT_TRUE(tip.AddControl(&rate));
    tip.SetTipText(&loan, "Enter the amount of the loan.");
    tip.SetTipText(&rate, "Enter a rate between 0 and 25 percent.");
    EXPECT_EQ(VisibleToolTipText(), "");
    tip.ShowAtControl(&rate);
    EXPECT_EQ(VisibleToolTipText(), "Enter a rate between 0 and 25 percent.");
    tip.ShowAtControl(&loan);
    EXPECT_EQ(VisibleToolTipText(), "Enter the amount of the loan.");
    tip.Pop();
    EXPECT_EQ(VisibleToolTipText(), "");
    tip.DestroyWindow();
}
