#pragma once
// The screen size the system metrics report, for tests that place windows on a screen
// of a given size (0 x 0: back to the real screen, 1280 x 1024 headless).

void SetScreenSizeForTests(int width, int height);
