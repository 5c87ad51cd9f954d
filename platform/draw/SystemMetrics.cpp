/*
 * Answers metric and colour queries from fixed values, so layouts do not depend on the desktop's
 * settings. Only the screen metrics are worked out at run time: they go through ScreenSize, which
 * prefers a size set by SetScreenSizeSeam, then the primary screen, then a fallback. Colours and
 * brushes share one table, so a brush always matches the colour of the same index.
 */
#include "platform/draw/SystemMetrics.h"

#include "platform/draw/DCInternal.h"
#include "platform/draw/GdiObjects.h"

#include <QGuiApplication>
#include <QScreen>
#include <array>

namespace {

// A screen size set in place of the real one (0: none).
int g_seamWidth = 0;
// Has no say of its own: the width alone decides whether the pair is used.
int g_seamHeight = 0;

// The classic desktop scheme, by colour index.
constexpr std::array<COLORREF, 31> kSysColors = {
    RGB(212, 208, 200), // COLOR_SCROLLBAR
    RGB(58, 110, 165),  // COLOR_BACKGROUND
    RGB(10, 36, 106),   // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(212, 208, 200), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(212, 208, 200), // COLOR_ACTIVEBORDER
    RGB(212, 208, 200), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(10, 36, 106),   // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(212, 208, 200), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),    // COLOR_3DDKSHADOW
    RGB(212, 208, 200), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
    RGB(181, 181, 181), // (unused)
    RGB(0, 0, 128),     // COLOR_HOTLIGHT
    RGB(166, 202, 240), // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192), // COLOR_GRADIENTINACTIVECAPTION
    RGB(49, 106, 197),  // COLOR_MENUHILIGHT
    RGB(236, 233, 216), // COLOR_MENUBAR
};

// Fills both values on every path, so callers need no check of their own.
void ScreenSize(int& width, int& height)
{
    // A positive width switches the set size on, and the height is then taken as it is, even if it
    // is 0.
    if (g_seamWidth > 0) {
        width = g_seamWidth;
        height = g_seamHeight;
        return;
    }
    width = 1280;
    height = 1024;
    // The offscreen platform keeps the fallback of 1280 x 1024, so runs without a display give the
    // same sizes everywhere.
    if (QGuiApplication::instance() && QGuiApplication::platformName() != QStringLiteral("offscreen")) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            width = screen->size().width();
            height = screen->size().height();
        }
    }
}

} // namespace

// A width of 0 or less goes back to the real screen or the fallback.
void SetScreenSizeSeam(int width, int height)
{
    g_seamWidth = width;
    g_seamHeight = height;
}

int GetSystemMetrics(int index)
{
    int width = 0, height = 0;
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN:
    case SM_CXMAXIMIZED:
        ScreenSize(width, height);
        // On a screen 1280 wide this gives 1288 for the maximized width and 1280 for the other
        // three.
        return index == SM_CXMAXIMIZED ? width + 8 : width;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        ScreenSize(width, height);
        return height;
    case SM_CYFULLSCREEN:
        ScreenSize(width, height);
        // Caption and task bar come off the height: 1024 - 18 - 30 = 976.
        return height - 18 - 30;
    case SM_CYMAXIMIZED:
        ScreenSize(width, height);
        // Only the task bar comes off and 8 is added: 1024 - 30 + 8 = 1002.
        return height - 30 + 8;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYCAPTION:
        return 18;
    case SM_CYSMCAPTION:
        return 15;
    case SM_CYMENU:
        return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
        return 75;
    case SM_CXMIN:
        return 112;
    case SM_CYMIN:
        return 27;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 18;
    case SM_CXMINTRACK:
        return 112;
    case SM_CYMINTRACK:
        return 27;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return 13;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS:
        return 1;
    case SM_CMOUSEBUTTONS:
        return 3;
    case SM_SWAPBUTTON:
        return 0;
    default:
        // An index not listed above gives 0, which a caller cannot tell from a real metric of 0
        // such as SM_SWAPBUTTON.
        return 0;
    }
}

COLORREF GetSysColor(int index)
{
    // An index outside the table gives 0, the same value as black.
    if (index < 0 || index >= static_cast<int>(kSysColors.size()))
        return 0;
    return kSysColors[index];
}

CBrush* GetSysColorBrush(int index)
{
    // The brushes are built once, at the first call, and live until the program ends. Callers
    // share them through pointers into this array, so changing one would change it for everybody.
    static std::array<CBrush, kSysColors.size()> brushes = [] {
        std::array<CBrush, kSysColors.size()> b;
        for (size_t i = 0; i < b.size(); ++i)
            b[i].CreateSolidBrush(kSysColors[i]);
        return b;
    }();
    // Unlike GetSysColor, a bad index can be told apart here: the result is null.
    if (index < 0 || index >= static_cast<int>(brushes.size()))
        return nullptr;
    return &brushes[index];
}
