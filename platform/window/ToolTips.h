#pragma once
// Tool-tip texts: what a TTN_NEEDTEXT handler fills in, and what is shown.

#include "platform/window/Messages.h"
#include "platform/window/Wnd.h"

#include <string>

// Puts text into a TTN_NEEDTEXT answer's buffer, cut at 79 characters as the buffer's
// size requires.
void SetToolTipText(TOOLTIPTEXT& ttt, const std::string& text);
// The text an answered TTN_NEEDTEXT gives: lpszText when set, else the buffer.
std::string TipTextOf(const TOOLTIPTEXT& ttt);

// The tip window (one for the program; platform/ only): shown at a screen point, or
// centred on it; hidden again after autoPopMs (0: stays).
void ShowTipWindow(HWND owner, const std::string& text, CPoint screenPoint, bool centred, int autoPopMs);
void HideTipWindow();
HWND TipWindowOwner();
// The text of the tip on the screen, empty when none is shown.
std::string TipWindowText();
// A tool's text: its own, or asked from its window with TTN_NEEDTEXT.
std::string AskToolText(CWnd* wnd, const TOOLINFO& ti, HWND from);
