#pragma once
// Contexts that measure with real fonts and draw nothing: the screen context (the
// platform's screen DC, for measuring text as the screen shows it) and a measure-only
// context at any resolution (pagination passes that paint pages only to find where
// they break).

#include "platform/draw/DC.h"

class CMeasureDC : public CDC
{
public:
    // A device of width x height units at dpi dots per inch; printing says what
    // IsPrinting answers (a pass that lays out a printed page).
    explicit CMeasureDC(int dpi = 96, int width = 32767, int height = 32767, bool printing = false);
};

// The screen: 96 dots per inch, the size of GetSystemMetrics(SM_CXSCREEN/SM_CYSCREEN).
class CScreenDC : public CDC
{
public:
    CScreenDC();
};
