#pragma once
// What the tests of the skinned windows share: pictures made for the test (strips whose
// rows are solid colours, so a picture of a button tells which row it shows) and a
// top-level window, shown and active, to put the windows in.

#include "platform/window/Wnd.h"

#include <gtest/gtest.h>
#include <string>

struct WindowImage;

// The colour of row i of a test strip (distinct for rows 0 to 7).
COLORREF RowColor(int row);
// Registers a bitmap resource: rows solid rows of rowHeight, width wide, plus extra
// pixel rows of black at the bottom.
void RegisterStrip(const std::string& name, int width, int rowHeight, int rows, int extra = 0);
// The test strip's row whose colour a pixel has, -1 for none.
int RowOfPixel(COLORREF pixel);

// Saves a picture of a window under the test's folder, and a copy in the folder that
// TAX_SCREENSHOT_DIR names (the pictures in docs/ are made this way).
void KeepScreenshot(const WindowImage& image, const std::string& fileName);

// Moves the test clock on and handles what became due (timers).
void WaitFor(int ms);
// A child window's rectangle in its parent's client coordinates.
CRect ChildRect(CWnd& parent, int id);

// The build's skin pictures, registered for the test.
void UseSkinResources();

class SkinWindowTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    CWnd top;
};
