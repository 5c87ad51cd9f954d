/*
 * Makes test pictures whose rows are solid colours and maps a pixel back to its row, so a test can
 * tell which row of a strip was painted. Drawing and lookup share one table of eight colours. The
 * fixture registers the skin's pictures before it creates and activates its window, and takes the
 * window down before it resets the input state.
 */
#include "tests/ui/SkinTesting.h"

#include "platform/draw/Bitmap.h"
#include "platform/system/Clock.h"
#include "platform/system/Path.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "tests/support/TestEnvironment.h"
#include "ui/SkinResources.h"

#include <cstdlib>

namespace {

constexpr COLORREF kRows[] = {RGB(200, 30, 30),  RGB(30, 160, 30),  RGB(30, 30, 200), RGB(200, 200, 30),
                              RGB(30, 200, 200), RGB(200, 30, 200), RGB(120, 60, 10), RGB(10, 60, 120)};

} // namespace

COLORREF RowColor(int row)
{
    // The row indexes the table directly, so it must be 0 to 7.
    return kRows[row];
}

int RowOfPixel(COLORREF pixel)
{
    for (int i = 0; i < 8; ++i)
        if (PlainColor(pixel) == kRows[i])
            return i;
    return -1;
}

void RegisterStrip(const std::string& name, int width, int rowHeight, int rows, int extra)
{
    CBitmap strip;
    ASSERT_TRUE(strip.CreateDib(width, rowHeight * rows + extra, 24));
    // With rowHeight 10, rows 4 and extra 2, y = 25 gets colour 2 while y = 40 and 41 are black,
    // which RowOfPixel reports as -1.
    for (int y = 0; y < rowHeight * rows + extra; ++y)
        for (int x = 0; x < width; ++x)
            strip.SetPixel(x, y, y < rowHeight * rows ? kRows[y / rowHeight] : RGB(0, 0, 0));
    RegisterBitmapResource(name, strip.GetPackedDib());
}

void WaitFor(int ms)
{
    // The clock has to move first, or the pump would find no timer due.
    TestClock::Advance(ms);
    PumpWaitingMessages();
}

CRect ChildRect(CWnd& parent, int id)
{
    CRect r = parent.GetDlgItem(id)->GetWindowRect();
    parent.ScreenToClient(&r);
    return r;
}

void KeepScreenshot(const WindowImage& image, const std::string& fileName)
{
    EXPECT_TRUE(image.SavePng(TestPath(fileName)));
    if (const char* dir = std::getenv("TAX_SCREENSHOT_DIR")) {
        EXPECT_TRUE(image.SavePng(PathJoin(dir, fileName)));
    }
}

// Registered again for every test: a test that moves the program folder leaves the
// pictures registered from its own folder, which goes with the test.
void UseSkinResources()
{
    ASSERT_TRUE(LoadSkinResources()) << "the skin's pictures are drawn by the build into the program folder";
}

void SkinWindowTest::SetUp()
{
    UseSkinResources();
    ASSERT_TRUE(top.CreateEx(0, nullptr, "Skin", WS_OVERLAPPEDWINDOW, CRect(60, 60, 560, 460), nullptr, 0));
    ASSERT_TRUE(ShowAndActivateForTests(top));
}

void SkinWindowTest::TearDown()
{
    top.DestroyWindow();
    PumpWaitingMessages();
    ResetInputStateForTests();
}
