#pragma once
// System metrics and system colours. The values are fixed and documented here, so that
// layouts and drawings come out the same on every machine and in every test; only the
// screen size follows the real screen (1280 x 1024 when there is none, as in tests;
// platform/testing/TestScreen.h sets another).
//
// Sizes at 96 dots per inch: scroll bars 16 (SM_CXVSCROLL, SM_CYHSCROLL, thumbs 16),
// caption 18, menu bar 19, borders 1, edges 2, dialog frames 3, sizing frames 4, icons
// 32, small icons 16, cursors 32, menu check marks 13, drag and double-click areas 4.
// SM_CXFULLSCREEN is the screen width and SM_CYFULLSCREEN the height less a caption
// and a 30-pixel task bar.
//
// Colours are the classic desktop scheme: button face 0xC8D0D4 (212,208,200), shadow
// 128 grey, dark shadow 64 grey, highlight (selection) (10,36,106), window white,
// window text black, tool-tip background (255,255,225).

#include "platform/system/Constants.h"

class CBrush;

int GetSystemMetrics(int index);
COLORREF GetSysColor(int index);
// A solid brush of a system colour (a stock object: never deleted).
CBrush* GetSysColorBrush(int index);
