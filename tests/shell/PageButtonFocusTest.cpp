// The look of the interview's skinned push buttons in the running program, focused and
// not: the caption keeps its light colour and a margin on every side, and the focus
// shows as a mark that stays clear of the caption.

#include "tests/shell/InterviewAppTesting.h"

#include "platform/testing/TestInput.h"

#include <algorithm>
#include <cstdlib>

namespace {

int Red(COLORREF c)
{
    return c & 0xFF;
}
int Green(COLORREF c)
{
    return (c >> 8) & 0xFF;
}
int Blue(COLORREF c)
{
    return (c >> 16) & 0xFF;
}

// Caption ink on the dark faces: every channel light (the faces' sheen and the skin's
// edges stay well below this).
bool IsLight(COLORREF c)
{
    return std::min({Red(c), Green(c), Blue(c)}) > 170;
}

bool IsDark(COLORREF c)
{
    return std::max({Red(c), Green(c), Blue(c)}) < 60;
}

constexpr int kBorder = 3;

struct ButtonLook
{
    int inkLeft = 1 << 20, inkTop = 1 << 20, inkRight = -1, inkBottom = -1;
    int inkPixels = 0;
};

class PageButtonFocusTest : public InterviewAppTest
{
protected:
    void SetUp() override
    {
        InterviewAppTest::SetUp();
        StartAndSettle();
    }
    WindowImage Picture(CWnd& button)
    {
        button.RedrawWindow(nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
        return CaptureWindow(button);
    }
    // The unfocused and the focused look of the button, compared.
    // The other button holds the focus meanwhile.
    void Check(CDIBButton& button, CWnd& other, const std::string& what)
    {
        SCOPED_TRACE(what);
        View().GetPageView().ScrollIntoView(&button);
        other.SetFocus();
        Pump();
        ASSERT_NE(CWnd::GetFocus(), &button);
        const WindowImage plain = Picture(button);
        button.SetFocus();
        Pump();
        ASSERT_EQ(CWnd::GetFocus(), &button);
        const WindowImage focused = Picture(button);
        ASSERT_EQ(plain.width, focused.width);
        ASSERT_EQ(plain.height, focused.height);
        const int w = plain.width, h = plain.height;

        // The caption is light, with room on every side. Ink is looked for inside the
        // skin's border, where the page's white shows through no rounded corner.
        const auto isInk = [&](int x, int y) {
            return x >= kBorder && y >= kBorder && x < w - kBorder && y < h - kBorder && IsLight(plain.Pixel(x, y));
        };
        ButtonLook ink;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (!isInk(x, y))
                    continue;
                ++ink.inkPixels;
                ink.inkLeft = std::min(ink.inkLeft, x);
                ink.inkRight = std::max(ink.inkRight, x);
                ink.inkTop = std::min(ink.inkTop, y);
                ink.inkBottom = std::max(ink.inkBottom, y);
            }
        }
        ASSERT_GT(ink.inkPixels, 20) << "no light caption";
        EXPECT_GE(ink.inkLeft, 6) << "caption against the left edge";
        EXPECT_LE(ink.inkRight, w - 7) << "caption against the right edge, width " << w;
        EXPECT_GE(ink.inkTop, 4);
        EXPECT_LE(ink.inkBottom, h - 5);

        // Focused: the caption's pixels keep their colour, the focus shows somewhere,
        // and whatever the focus changed lies two pixels or more from the caption.
        int changed = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (plain.Pixel(x, y) == focused.Pixel(x, y))
                    continue;
                ++changed;
                bool nearInk = false;
                for (int dy = -2; dy <= 2; ++dy) {
                    for (int dx = -2; dx <= 2; ++dx)
                        nearInk = nearInk || isInk(x + dx, y + dy);
                }
                EXPECT_FALSE(nearInk) << "the focus mark at " << x << "," << y << " touches the caption";
                if (x >= ink.inkLeft && x <= ink.inkRight && y >= ink.inkTop && y <= ink.inkBottom) {
                    EXPECT_FALSE(IsDark(focused.Pixel(x, y))) << "dark at " << x << "," << y << " among the caption";
                }
            }
        }
        EXPECT_GT(changed, 2 * (w + h) / 3) << "no visible focus mark";
        if (HasFailure())
            focused.SavePng(TestPath("focused.png"));
    }
};

// The filing pages' buttons, the National Averages of the refund page among them, and
// the interview's own Back and Continue beside the page.
TEST_F(PageButtonFocusTest, FocusedButtonsKeepTheirCaptionAndMarkTheFocusClearOfIt)
{
    const struct
    {
        const char* script;
        const char* page;
        const char* caption;
    } cases[] = {
        {"IV_USStep6", "Refund", "National Averages"},
        {"IV_USStep6", "Refund", "Compare Ways to File"},
        {"IV_USStep6", "Refund", "Print"},
        {"IV_USStep6", "EFQualify", "Check My Return"},
        {"IV_USStep6", "EFSign", "Self-Select PIN"},
    };
    for (const auto& c : cases) {
        Show(c.script, c.page);
        CTaxPushButton* button = PageButton(c.caption);
        ASSERT_NE(button, nullptr) << c.caption << " on " << Page();
        Check(*button, View().GetBackButton(), std::string(c.page) + ": " + c.caption);
    }
    Show("IV_USStep6", "Refund");
    Check(View().GetBackButton(), View().GetContinueButton(), "Back");
    Check(View().GetContinueButton(), View().GetBackButton(), "Continue");
}

} // namespace
