/*
 * Gives the integer types, flags, message numbers and command ids of the Win32 and MFC interfaces
 * as typed compile-time constants, with small functions that pack two 16-bit halves into a message
 * parameter and take them out again. Within a family some constants are single bits to be joined
 * with OR, and others are numbers in a field that must be masked and compared whole. Many values
 * repeat between families, so a number has a meaning only beside the message, style word or
 * parameter it belongs to.
 */
#pragma once
// The platform's constants that the system's code uses by name, with the platform's
// numbers: message-box styles and results, window messages, notifications, drawing
// flags, file flags. One header, in sections; add to the section a constant belongs to.

#include <cstdint>

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using UINT = unsigned int;
using DWORD = uint32_t;
using WORD = uint16_t;
using BYTE = uint8_t;
using COLORREF = uint32_t;
using BOOL = int32_t; // the platform's truth value: non-zero is true (it crosses the tax-module interface)
// BOOL is a 32-bit integer, so a true result may be 2 or -1. Compare with FALSE, not with TRUE.
inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;

// Opaque handles that can cross the tax-module interface: a window, and the program's
// instance. They are checked for validity before use (IsWindow).
struct WindowHandleTag;
using HWND = WindowHandleTag*;
// A tag type of its own keeps the compiler from accepting an HINSTANCE where an HWND is wanted.
struct InstanceHandleTag;
using HINSTANCE = InstanceHandleTag*;

// ---- Message boxes: button sets, icons, default button, results ----
inline constexpr UINT MB_OK = 0x00000000;
// The button sets are numbers and not bits: MB_YESNOCANCEL, 3, equals MB_OKCANCEL |
// MB_ABORTRETRYIGNORE. Mask first, then compare.
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_RETRYCANCEL = 0x00000005;
// Takes the button set out of a style: 0x34 & 0x0F is 4, MB_YESNO, and the remaining 0x30 is the
// exclamation icon.
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
// The icon is a number in the second hex digit. MB_ICONEXCLAMATION, 0x30, has the bits of both the
// hand and the question mark, so testing one bit confuses them; compare after MB_ICONMASK.
inline constexpr UINT MB_ICONHAND = 0x00000010;
// A second name for the same value, so a switch cannot list both.
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0x000000F0;
// A zero field under MB_DEFMASK means the first button, so a flag is needed just to move the
// default away from it.
inline constexpr UINT MB_DEFBUTTON2 = 0x00000100;
inline constexpr UINT MB_DEFMASK = 0x00000F00;
inline constexpr UINT MB_SYSTEMMODAL = 0x00001000;
inline constexpr UINT MB_TOPMOST = 0x00040000;

// Results start at 1, which leaves 0 for a box that could not be shown. IDOK and IDCANCEL also
// reach a dialog as the commands of Enter and Escape.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
// Yes and No are both non-zero, so an answer must be compared with the constant and not tested for
// truth.
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDCLOSE = 8;
inline constexpr int IDHELP = 9;

// ---- Showing windows and programs ----
inline constexpr int SW_HIDE = 0;
// Numbers and not bits: SW_SHOWMAXIMIZED, 3, is not the two values before it combined.
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
// Leaves the active window active, as SW_SHOWNA does, but also brings back the window's recent
// size and place, where SW_SHOWNA keeps the current ones.
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// ---- Drawing: mapping modes ----
inline constexpr int MM_TEXT = 1;
// From here to MM_TWIPS y grows upward, unlike MM_TEXT, so positions down a page are negative: one
// inch down is -254 in this mode and -1440 in MM_TWIPS.
inline constexpr int MM_LOMETRIC = 2;
inline constexpr int MM_HIMETRIC = 3;
inline constexpr int MM_LOENGLISH = 4;
inline constexpr int MM_HIENGLISH = 5;
inline constexpr int MM_TWIPS = 6;
// This mode and the next take their scale from the window and viewport extents. Here a unit is
// equally long on both axes; MM_ANISOTROPIC lets them differ.
inline constexpr int MM_ISOTROPIC = 7;
inline constexpr int MM_ANISOTROPIC = 8;

// ---- Drawing: DrawText formats ----
inline constexpr UINT DT_LEFT = 0x00000000;
// DT_LEFT is 0 and cannot be tested with &; text is left-aligned when neither this bit nor
// DT_RIGHT is set.
inline constexpr UINT DT_CENTER = 0x00000001;
inline constexpr UINT DT_RIGHT = 0x00000002;
// Vertical placing works only together with DT_SINGLELINE. One line centred both ways takes 0x01 |
// 0x04 | 0x20, which is 0x25.
inline constexpr UINT DT_VCENTER = 0x00000004;
inline constexpr UINT DT_BOTTOM = 0x00000008;
inline constexpr UINT DT_WORDBREAK = 0x00000010;
inline constexpr UINT DT_SINGLELINE = 0x00000020;
inline constexpr UINT DT_EXPANDTABS = 0x00000040;
inline constexpr UINT DT_NOCLIP = 0x00000100;
inline constexpr UINT DT_EXTERNALLEADING = 0x00000200;
// DrawText then measures without drawing and changes the caller's rectangle to fit the text, so
// pass a copy if the original is still needed.
inline constexpr UINT DT_CALCRECT = 0x00000400;
// Without it & marks a mnemonic: "R&D" shows as RD with the D underlined. Text that comes from
// data needs this flag.
inline constexpr UINT DT_NOPREFIX = 0x00000800;
inline constexpr UINT DT_EDITCONTROL = 0x00002000;
// Shortens a path in the middle and keeps the file name, where DT_END_ELLIPSIS cuts off the end.
inline constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
inline constexpr UINT DT_END_ELLIPSIS = 0x00008000;
inline constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
inline constexpr UINT DT_HIDEPREFIX = 0x00100000;

// ---- Drawing: ExtTextOut options, text alignment, background modes ----
inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;
// Alignment packs three fields into one number: this bit, a horizontal part (0, 2 or 6) and a
// vertical part (0, 8 or 24). TA_CENTER contains TA_RIGHT's bit and TA_BASELINE contains
// TA_BOTTOM's, so mask with 6 or 24 and compare the whole part.
inline constexpr UINT TA_UPDATECP = 1;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;
// Background modes start at 1, as SetBkMode returns 0 for failure.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// ---- Drawing: pens, brushes, hatches, stock objects ----
inline constexpr int PS_SOLID = 0;
// The line style is a number under PS_STYLE_MASK: 3 is PS_DASHDOT, not PS_DASH with PS_DOT.
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;
// A wide pen of this style stays inside the shape's bounds, where the others straddle the edge.
inline constexpr int PS_INSIDEFRAME = 6;
inline constexpr int PS_STYLE_MASK = 0x0000000F;
// Round caps and joins are 0, so a geometric pen that names neither gets round ones.
inline constexpr int PS_ENDCAP_ROUND = 0x00000000;
inline constexpr int PS_ENDCAP_SQUARE = 0x00000100;
inline constexpr int PS_ENDCAP_FLAT = 0x00000200;
// For 0x1200 this mask gives 0x0200, a flat cap, and PS_JOIN_MASK gives 0x1000, a bevel join.
inline constexpr int PS_ENDCAP_MASK = 0x00000F00;
inline constexpr int PS_JOIN_ROUND = 0x00000000;
inline constexpr int PS_JOIN_BEVEL = 0x00001000;
inline constexpr int PS_JOIN_MITER = 0x00002000;
inline constexpr int PS_JOIN_MASK = 0x0000F000;

// Brush styles share their prefix with the button styles further down, and values too: BS_NULL and
// BS_DEFPUSHBUTTON are both 1.
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;

// Stock objects share one numbering, and the ranges tell the kinds apart: 0 to 5 are brushes, 6 to
// 8 pens, 15 the palette, and the others here fonts.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int OEM_FIXED_FONT = 10;
inline constexpr int ANSI_FIXED_FONT = 11;
inline constexpr int ANSI_VAR_FONT = 12;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEVICE_DEFAULT_FONT = 14;
inline constexpr int DEFAULT_PALETTE = 15;
inline constexpr int SYSTEM_FIXED_FONT = 16;
inline constexpr int DEFAULT_GUI_FONT = 17;

// Object kinds start at 1; GetObjectType uses 0 for failure.
inline constexpr int OBJ_PEN = 1;
inline constexpr int OBJ_BRUSH = 2;
inline constexpr int OBJ_PAL = 5;
inline constexpr int OBJ_FONT = 6;
inline constexpr int OBJ_BITMAP = 7;
inline constexpr int OBJ_REGION = 8;

// ---- Drawing: raster operations, stretch and fill modes ----
inline constexpr DWORD SRCCOPY = 0x00CC0020;
// Bits 16 to 23 of a raster code are its truth table, with 0xF0 for pattern, 0xCC for source and
// 0xAA for destination. SRCPAINT is 0xCC | 0xAA = 0xEE, and SRCAND is 0xCC & 0xAA = 0x88.
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
// 0xCC ^ 0xAA is 0x66. Drawing the same source a second time brings the destination back.
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
// From here to WHITENESS no source takes part, so PatBlt can use these codes. PATINVERT is 0xF0 ^
// 0xAA = 0x5A, and DSTINVERT is the complement of 0xAA, 0x55.
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// The two binary raster modes the devices draw with (XOR only for focus rectangles).
inline constexpr int R2_XORPEN = 7;
// Replaces what is there, whereas the same figure drawn twice with R2_XORPEN vanishes again.
inline constexpr int R2_COPYPEN = 13;

// Decides what becomes of pixels lost in shrinking: this mode ANDs them together, so black
// survives, COLORONCOLOR drops them and HALFTONE averages them.
inline constexpr int BLACKONWHITE = 1;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;

// For a square inside another drawn in the same direction, ALTERNATE counts two crossings and
// leaves a hole, while WINDING adds up the directions to 2, which is not zero, and fills it.
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;

// ---- Drawing: regions ----
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
// The first region less the second, so here the order of the two matters.
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;
inline constexpr int RGN_ERROR = 0; // the platform calls it ERROR
// An empty region is a success, with a value apart from RGN_ERROR's 0.
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

// ---- Drawing: device capabilities (GetDeviceCaps) ----
inline constexpr int DRIVERVERSION = 0;
inline constexpr int TECHNOLOGY = 2;
// In millimetres, as VERTSIZE is; HORZRES and VERTRES give the same area in pixels.
inline constexpr int HORZSIZE = 4;
inline constexpr int VERTSIZE = 6;
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMBRUSHES = 16;
inline constexpr int NUMPENS = 18;
inline constexpr int NUMFONTS = 22;
inline constexpr int NUMCOLORS = 24;
// The answer is a set of the RC_ bits below, not a count.
inline constexpr int RASTERCAPS = 38;
inline constexpr int ASPECTX = 40;
inline constexpr int ASPECTY = 42;
inline constexpr int ASPECTXY = 44;
// Pixels per logical inch, from which a font's height follows: 10 points at 96 is 10 * 96 / 72,
// about 13 pixels.
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int SIZEPALETTE = 104;
inline constexpr int NUMRESERVED = 106;
inline constexpr int COLORRES = 108;
// The whole sheet, where HORZRES is the printable part. Drawing starts at the printable corner, so
// a margin measured from the paper's edge is reduced by the offset: at 300 dots per inch, one inch
// with PHYSICALOFFSETX 75 starts at x 225.
inline constexpr int PHYSICALWIDTH = 110;
inline constexpr int PHYSICALHEIGHT = 111;
inline constexpr int PHYSICALOFFSETX = 112;
inline constexpr int PHYSICALOFFSETY = 113;
inline constexpr int SCALINGFACTORX = 114;
inline constexpr int SCALINGFACTORY = 115;

// Answers for TECHNOLOGY, not DrawText formats, despite the shared prefix: DT_RASPRINTER and
// DT_RIGHT are both 2.
inline constexpr int DT_RASDISPLAY = 1;
inline constexpr int DT_RASPRINTER = 2;
inline constexpr int DT_METAFILE = 5;

inline constexpr int RC_BITBLT = 0x0001;
inline constexpr int RC_DIBTODEV = 0x0200;
inline constexpr int RC_STRETCHBLT = 0x0800;
inline constexpr int RC_STRETCHDIB = 0x2000;

// ---- Drawing: fonts ----
inline constexpr int LF_FACESIZE = 32;
// Weight is a scale, so "bold or heavier" is a comparison with FW_BOLD; FW_SEMIBOLD, 600, falls
// below it.
inline constexpr int FW_THIN = 100;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_SEMIBOLD = 600;
inline constexpr int FW_BOLD = 700;
inline constexpr int FW_EXTRABOLD = 800;
inline constexpr int FW_HEAVY = 900;

inline constexpr BYTE ANSI_CHARSET = 0;
// Not the zero value: a LOGFONT filled with zeros asks for ANSI_CHARSET.
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SYMBOL_CHARSET = 2;

inline constexpr BYTE DEFAULT_PITCH = 0;
// Pitch takes the low bits and family the high four of one byte: FIXED_PITCH | FF_MODERN is 0x31.
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
// Has the bits of both FF_ROMAN and FF_SWISS, so mask a family with 0xF0 and compare it whole.
inline constexpr BYTE FF_MODERN = 0x30;

inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE DEFAULT_QUALITY = 0;

// ---- Drawing: 3-D edges (DrawEdge) ----
inline constexpr UINT BDR_RAISEDOUTER = 0x0001;
inline constexpr UINT BDR_SUNKENOUTER = 0x0002;
inline constexpr UINT BDR_RAISEDINNER = 0x0004;
inline constexpr UINT BDR_SUNKENINNER = 0x0008;
// Masks the outer edge as BDR_INNER does the inner: EDGE_RAISED is 0x05, which gives 1 and 4,
// raised in both.
inline constexpr UINT BDR_OUTER = 0x0003;
inline constexpr UINT BDR_INNER = 0x000C;
inline constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr UINT BF_LEFT = 0x0001;
inline constexpr UINT BF_TOP = 0x0002;
inline constexpr UINT BF_RIGHT = 0x0004;
inline constexpr UINT BF_BOTTOM = 0x0008;
inline constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
inline constexpr UINT BF_MIDDLE = 0x0800;
// Shrinks the caller's rectangle to the space inside the edges, so the content can be drawn into
// it next.
inline constexpr UINT BF_ADJUST = 0x2000;
inline constexpr UINT BF_FLAT = 0x4000;
inline constexpr UINT BF_MONO = 0x8000;

// ---- Drawing: bitmaps and image lists ----
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr UINT BI_RGB = 0;
// Colour masks follow the bitmap header in this case, where a colour table would otherwise stand.
inline constexpr UINT BI_BITFIELDS = 3;
// Joined with a depth, and the depths are the bit counts themselves: 0x18 is 24, so a masked
// 24-bit list is 0x19.
inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR = 0x0000;
inline constexpr UINT ILC_COLOR8 = 0x0008;
inline constexpr UINT ILC_COLOR24 = 0x0018;
inline constexpr UINT ILD_NORMAL = 0x0000;
inline constexpr UINT ILD_TRANSPARENT = 0x0001;
// An RGB colour has 0 in its top byte, so this value cannot be one. Zero would not do as a mark,
// being black.
inline constexpr COLORREF CLR_NONE = 0xFFFFFFFF;

// ---- Drawing: system metrics (GetSystemMetrics) ----
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
// The width of a vertical bar; the height of its arrows is SM_CYVSCROLL, 20. The horizontal bar is
// split likewise between 3 and 21.
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CYVTHUMB = 9;
inline constexpr int SM_CXHTHUMB = 10;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXCURSOR = 13;
inline constexpr int SM_CYCURSOR = 14;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;
inline constexpr int SM_MOUSEPRESENT = 19;
inline constexpr int SM_CYVSCROLL = 20;
inline constexpr int SM_CXHSCROLL = 21;
// Truth values such as this one and SM_MOUSEPRESENT sit among the sizes; non-zero means yes.
inline constexpr int SM_SWAPBUTTON = 23;
inline constexpr int SM_CXMIN = 28;
inline constexpr int SM_CYMIN = 29;
inline constexpr int SM_CXSIZE = 30;
inline constexpr int SM_CYSIZE = 31;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr int SM_CXMINTRACK = 34;
inline constexpr int SM_CYMINTRACK = 35;
// The full width of the area around the first click, so with 4 the second click may fall 2 pixels
// to either side.
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXICONSPACING = 38;
inline constexpr int SM_CYICONSPACING = 39;
inline constexpr int SM_CMOUSEBUTTONS = 43;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;
inline constexpr int SM_CYSMCAPTION = 51;
inline constexpr int SM_CXMAXIMIZED = 61;
inline constexpr int SM_CYMAXIMIZED = 62;
// The movement allowed with the button down before a drag starts, so that a slightly shaky click
// stays a click.
inline constexpr int SM_CXDRAG = 68;
inline constexpr int SM_CYDRAG = 69;
inline constexpr int SM_CXMENUCHECK = 71;
inline constexpr int SM_CYMENUCHECK = 72;
inline constexpr int SM_MOUSEWHEELPRESENT = 75;
// Spans the monitors together, where SM_CXSCREEN is the main one alone: two of 1920 side by side
// give 3840.
inline constexpr int SM_CXVIRTUALSCREEN = 78;
inline constexpr int SM_CYVIRTUALSCREEN = 79;
inline constexpr int SM_CMONITORS = 80;

// ---- Drawing: system colours (GetSysColor) ----
inline constexpr int COLOR_SCROLLBAR = 0;
// These are indices for GetSysColor and not colours. COLOR_WINDOW used as a COLORREF would be
// 0x000005, nearly black.
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
// Belongs with COLOR_WINDOW. Take text and background from the same pair, or a user's dark theme
// can make text unreadable.
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
// One table entry under two names, as the 3-D shadow and highlight are below.
inline constexpr int COLOR_3DFACE = COLOR_BTNFACE;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;
inline constexpr int COLOR_HOTLIGHT = 26;
inline constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
inline constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
inline constexpr int COLOR_MENUHILIGHT = 29;
inline constexpr int COLOR_MENUBAR = 30;

// ---- Windows: more integer types, word packing ----
using UINT_PTR = uintptr_t;
using INT_PTR = intptr_t;
using DWORD_PTR = uintptr_t;
using ULONG_PTR = uintptr_t;
using LONG = int32_t;

// The half comes back unsigned, so a coordinate of -1 reads as 65535; GET_X_LPARAM restores the
// sign.
constexpr WORD LOWORD(uintptr_t v)
{
    return static_cast<WORD>(v & 0xFFFF);
}
// The mask after the shift drops what lies above bit 31 of a 64-bit value: 0x712345678 gives
// 0x1234.
constexpr WORD HIWORD(uintptr_t v)
{
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
// The high half is widened before the shift, since a WORD would be promoted to signed int, where
// 0x8000 << 16 does not fit. Low 5 and high 3 give 0x00030005.
constexpr DWORD MAKELONG(WORD low, WORD high)
{
    return static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
}
// In a WM_COMMAND the low word is the control's id and the high word its notification: 1001 with
// EN_CHANGE is 0x030003E9.
constexpr WPARAM MAKEWPARAM(WORD low, WORD high)
{
    return MAKELONG(low, high);
}
// lParam of points: signed 16-bit x and y.
constexpr LPARAM MAKELPARAM(WORD low, WORD high)
{
    // Widened without a sign, so where LPARAM has 64 bits a negative y still gives a positive
    // number: (0, 0xFFFF) is 0xFFFF0000. GET_Y_LPARAM looks at bits 16 to 31 alone and finds -1.
    return static_cast<LPARAM>(MAKELONG(low, high));
}
// The cast to short restores the sign, which a captured mouse left of the window needs: 0xFFFB
// gives -5, not 65531.
constexpr int GET_X_LPARAM(LPARAM l)
{
    return static_cast<short>(LOWORD(static_cast<uintptr_t>(l)));
}
// For 0xFFFD000A the high half is 0xFFFD, so y is -3 while x is 10.
constexpr int GET_Y_LPARAM(LPARAM l)
{
    return static_cast<short>(HIWORD(static_cast<uintptr_t>(l)));
}
// The turn is signed, and one notch is WHEEL_DELTA: 0xFF88 is -120, a notch towards the user.
// Finer wheels send smaller steps, which have to be added up.
constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM w)
{
    return static_cast<short>(HIWORD(w));
}

// Cursors and icons (opaque handles, Cursor.h).
struct CursorHandleTag;
using HCURSOR = CursorHandleTag*;

// ---- Windows: messages ----
inline constexpr UINT WM_CREATE = 0x0001;
// Follows WM_CLOSE only if the close was not refused; at this point destruction can no longer be
// stopped.
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
// wParam is one of the SIZE_ types below, and lParam packs the new client width and height.
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
// Turned off around a bulk fill to save repainting for each item. It must be turned on again and
// the window invalidated, as the drawing skipped is not made up.
inline constexpr UINT WM_SETREDRAW = 0x000B;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
// Comes as long as part of the window is invalid, so a handler that does not validate it is called
// again and again.
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
// Just the question whether the session may end. WM_ENDSESSION brings the outcome, so nothing
// should be torn down here.
inline constexpr UINT WM_QUERYENDSESSION = 0x0011;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_ENDSESSION = 0x0016;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
// Can arrive before WM_CREATE, so a handler cannot count on what is set up there.
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_MEASUREITEM = 0x002C;
inline constexpr UINT WM_VKEYTOITEM = 0x002E;
// The control uses the font without owning it; the sender keeps it alive as long as the control
// has it.
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_HELP = 0x0053;
// Both coordinates are -1 when the keyboard asked for the menu, so a place has to be chosen for
// it.
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_STYLECHANGED = 0x007D;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr UINT WM_KEYFIRST = 0x0100;
// Equal to WM_KEYFIRST, which with WM_KEYLAST bounds a range for filtering and is no message of
// its own.
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
// Carries a character and not a virtual key: 'a' is 0x61, which as a key would be the keypad's 1.
inline constexpr UINT WM_CHAR = 0x0102;
// Keys pressed with Alt held, and F10, come here and not as WM_KEYDOWN.
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_KEYLAST = 0x0108;
inline constexpr UINT WM_INITDIALOG = 0x0110;
// lParam is zero from a menu or accelerator and the control's window otherwise. That tells a
// menu's code 0 from BN_CLICKED, also 0.
inline constexpr UINT WM_COMMAND = 0x0111;
// Low in priority and not queued up, so ticks can come late or merge. Measure elapsed time rather
// than count them.
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
// The distance from this message is the CTLCOLOR_ kind: 0x0133 - 0x0132 is 1, an edit field, and
// 0x0138 - 0x0132 is 6, a static.
inline constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
inline constexpr UINT WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORDLG = 0x0136;
inline constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
inline constexpr UINT WM_MOUSEFIRST = 0x0200;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
// Takes the place of the second button-down, and only for window classes with CS_DBLCLKS: down,
// up, double-click, up.
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// Its point is in screen coordinates, where the button and move messages use the client area's.
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_MOUSELAST = 0x020A;
inline constexpr UINT WM_SIZING = 0x0214;
// Also follows the window's own ReleaseCapture, so the clean-up of a drag must stand being run
// twice.
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_CLEAR = 0x0303;
inline constexpr UINT WM_UNDO = 0x0304;
inline constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
inline constexpr UINT WM_PALETTECHANGED = 0x0311;
// The framework's idle-time update of control bars (sent to a frame and its descendants).
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
// Controls number their own messages from here too: TTM_ACTIVATE and DM_SETDEFID are both 0x0401,
// so the receiving window decides the meaning.
inline constexpr UINT WM_USER = 0x0400;

// Negative, since offsets from 0 up address a window class's own extra bytes.
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
// WM_SIZE types, WM_ACTIVATE states, mouse key flags, hit-test codes, activation results
inline constexpr UINT SIZE_RESTORED = 0;
// The client size reported is then 0 by 0, so layout code should not divide by it.
inline constexpr UINT SIZE_MINIMIZED = 1;
inline constexpr UINT SIZE_MAXIMIZED = 2;
inline constexpr UINT WA_INACTIVE = 0;
// A mouse click activates with 2, so test for anything but WA_INACTIVE.
inline constexpr UINT WA_ACTIVE = 1;
inline constexpr UINT MK_LBUTTON = 0x0001;
inline constexpr UINT MK_RBUTTON = 0x0002;
inline constexpr UINT MK_SHIFT = 0x0004;
inline constexpr UINT MK_CONTROL = 0x0008;
inline constexpr UINT MK_MBUTTON = 0x0010;
inline constexpr int WHEEL_DELTA = 120;
inline constexpr int HTCLIENT = 1;
inline constexpr int MA_ACTIVATE = 1;
// Swallows the click that activated the window, so it does not also press what lies under it.
inline constexpr int MA_ACTIVATEANDEAT = 2;
inline constexpr int MA_NOACTIVATE = 3;
inline constexpr int MA_NOACTIVATEANDEAT = 4;
// WM_CTLCOLOR kinds (OnCtlColor)
inline constexpr UINT CTLCOLOR_EDIT = 1;
inline constexpr UINT CTLCOLOR_LISTBOX = 2;
inline constexpr UINT CTLCOLOR_STATIC = 6;

// RunModalLoop flags
inline constexpr DWORD MLF_SHOWONIDLE = 0x0004;

// ---- Windows: command routing codes (OnCmdMsg) ----
inline constexpr int CN_COMMAND = 0;
// Negative, so it cannot equal a 16-bit notification code. CN_COMMAND is 0 like BN_CLICKED, so a
// button click routes as a menu command does.
inline constexpr int CN_UPDATE_COMMAND_UI = -1;

// ---- Windows: window styles ----
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
// WS_OVERLAPPED is 0: a window is overlapped when it has neither this bit nor WS_CHILD, and the
// two are not combined.
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Two bits, WS_BORDER | WS_DLGFRAME, so compare (style & WS_CAPTION) with WS_CAPTION; a plain & is
// also true for a bare border.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
// This bit and the next are used twice: on a child they are group and tab stop, on a top-level
// window the minimise and maximise boxes. Look at WS_CHILD before reading them.
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// Adds up to 0x00CF0000.
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
// Extended styles live in their own word, read with GWL_EXSTYLE: WS_EX_CONTROLPARENT has the value
// of WS_TABSTOP.
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
// Lets Tab go into this window's children; without it a dialog passes over the controls of a
// nested page.
inline constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
inline constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
inline constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;
// Window class styles (AfxRegisterWndClass)
inline constexpr UINT CS_VREDRAW = 0x0001;
// With CS_VREDRAW it repaints the whole client area on resizing, as centred or scaled drawing
// needs.
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr UINT CS_BYTEALIGNWINDOW = 0x2000;
inline constexpr UINT CS_SAVEBITS = 0x0800;

// ---- Windows: placement, z-order, redrawing, scrolling the window ----
inline constexpr UINT SWP_NOSIZE = 0x0001;
// The NO flags switch parts of the call off. To change just the z-order pass 0x0003, or the unused
// coordinates are taken as a real place and size.
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
// Needed after a border or caption style changes, because the old frame stays until it is computed
// anew.
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
// Goes towards windows further back in the z-order; GW_HWNDPREV goes towards the front.
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;
inline constexpr UINT CWP_ALL = 0x0000;
inline constexpr UINT CWP_SKIPINVISIBLE = 0x0001;
inline constexpr UINT CWP_SKIPDISABLED = 0x0002;
inline constexpr UINT CWP_SKIPTRANSPARENT = 0x0004;
inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
// RDW_INVALIDATE alone marks the area and leaves painting to the message loop; with this bit,
// 0x0101, it is painted before the call returns.
inline constexpr UINT RDW_UPDATENOW = 0x0100;
inline constexpr UINT RDW_ERASENOW = 0x0200;
inline constexpr UINT RDW_FRAME = 0x0400;

// ---- Windows: scroll bars ----
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
inline constexpr int SB_BOTH = 3;
inline constexpr UINT SB_LINEUP = 0;
// Horizontal bars send the same codes, where up and top mean left, and down and bottom mean right.
inline constexpr UINT SB_LINEDOWN = 1;
inline constexpr UINT SB_PAGEUP = 2;
inline constexpr UINT SB_PAGEDOWN = 3;
inline constexpr UINT SB_THUMBPOSITION = 4;
// Sent over and over during a drag, and SB_THUMBPOSITION at its end. The message has 16 bits for
// the position, so longer ranges need SIF_TRACKPOS.
inline constexpr UINT SB_THUMBTRACK = 5;
inline constexpr UINT SB_TOP = 6;
inline constexpr UINT SB_BOTTOM = 7;
inline constexpr UINT SB_ENDSCROLL = 8;
inline constexpr UINT SIF_RANGE = 0x0001;
// A page shortens the reachable range to max - page + 1: with 0 to 99 and a page of 10 the last
// position is 90.
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
// 0x17. SIF_DISABLENOSCROLL is left out, being an option for setting and not a value to fetch.
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
inline constexpr UINT ESB_ENABLE_BOTH = 0x0000;
inline constexpr UINT ESB_DISABLE_BOTH = 0x0003;
inline constexpr DWORD SBS_HORZ = 0x0000;
inline constexpr DWORD SBS_VERT = 0x0001;
inline constexpr DWORD SBS_TOPALIGN = 0x0002;
// The same value as SBS_TOPALIGN; SBS_VERT decides which of the two it means.
inline constexpr DWORD SBS_LEFTALIGN = 0x0002;
inline constexpr DWORD SBS_BOTTOMALIGN = 0x0004;
inline constexpr DWORD SBS_RIGHTALIGN = 0x0004;
inline constexpr UINT SBM_SETPOS = 0x00E0;
inline constexpr UINT SBM_GETPOS = 0x00E1;
inline constexpr UINT SBM_SETRANGE = 0x00E2;
inline constexpr UINT SBM_GETRANGE = 0x00E3;
inline constexpr UINT SBM_ENABLE_ARROWS = 0x00E4;
inline constexpr UINT SBM_SETSCROLLINFO = 0x00E9;
inline constexpr UINT SBM_GETSCROLLINFO = 0x00EA;

// ---- Windows: dialog codes and navigation ----
inline constexpr UINT DLGC_WANTARROWS = 0x0001;
inline constexpr UINT DLGC_WANTTAB = 0x0002;
inline constexpr UINT DLGC_WANTALLKEYS = 0x0004;
// A second name for 0x0004. The dialog passes the message along when it asks, so a control can
// claim some keys and leave others.
inline constexpr UINT DLGC_WANTMESSAGE = 0x0004;
// Tells the dialog to select the whole text when Tab brings the focus here.
inline constexpr UINT DLGC_HASSETSEL = 0x0008;
inline constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr UINT DLGC_RADIOBUTTON = 0x0040;
inline constexpr UINT DLGC_WANTCHARS = 0x0080;
inline constexpr UINT DLGC_STATIC = 0x0100;
inline constexpr UINT DLGC_BUTTON = 0x2000;

// ---- Windows: virtual keys and key-message flags ----
inline constexpr UINT VK_LBUTTON = 0x01;
inline constexpr UINT VK_RBUTTON = 0x02;
inline constexpr UINT VK_MBUTTON = 0x04;
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_CLEAR = 0x0C;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
// This is Alt; the key that opens a context menu is VK_APPS.
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_PAUSE = 0x13;
inline constexpr UINT VK_CAPITAL = 0x14;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
// Page Up, and VK_NEXT is Page Down. As characters these codes are '!' and '"', so do not compare
// them with a WM_CHAR value.
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_SELECT = 0x29;
inline constexpr UINT VK_SNAPSHOT = 0x2C;
inline constexpr UINT VK_INSERT = 0x2D;
// 0x2E is also the character '.', so treating a WM_CHAR value as a key would make a full stop
// delete.
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_HELP = 0x2F;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
inline constexpr UINT VK_LWIN = 0x5B;
inline constexpr UINT VK_APPS = 0x5D;
inline constexpr UINT VK_NUMPAD0 = 0x60;
// A keypad digit is VK_NUMPAD0 plus the digit, so 7 is 0x67. With Num Lock off the keypad sends
// VK_HOME, VK_UP and the like instead.
inline constexpr UINT VK_NUMPAD9 = 0x69;
inline constexpr UINT VK_MULTIPLY = 0x6A;
inline constexpr UINT VK_ADD = 0x6B;
inline constexpr UINT VK_SUBTRACT = 0x6D;
inline constexpr UINT VK_DECIMAL = 0x6E;
inline constexpr UINT VK_DIVIDE = 0x6F;
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F2 = 0x71;
inline constexpr UINT VK_F3 = 0x72;
inline constexpr UINT VK_F4 = 0x73;
inline constexpr UINT VK_F5 = 0x74;
inline constexpr UINT VK_F6 = 0x75;
inline constexpr UINT VK_F7 = 0x76;
inline constexpr UINT VK_F8 = 0x77;
inline constexpr UINT VK_F9 = 0x78;
inline constexpr UINT VK_F10 = 0x79;
inline constexpr UINT VK_F11 = 0x7A;
// The function keys run in order, VK_F1 + n - 1: 0x70 + 11 is 0x7B.
inline constexpr UINT VK_F12 = 0x7B;
inline constexpr UINT VK_F24 = 0x87;
inline constexpr UINT VK_NUMLOCK = 0x90;
inline constexpr UINT VK_SCROLL = 0x91;
// The characters noted are those of a US keyboard. The numbered OEM keys carry others on other
// layouts, while plus, comma, minus and period keep theirs.
inline constexpr UINT VK_OEM_1 = 0xBA;      // ;:
inline constexpr UINT VK_OEM_PLUS = 0xBB;   // =+
inline constexpr UINT VK_OEM_COMMA = 0xBC;  // ,<
inline constexpr UINT VK_OEM_MINUS = 0xBD;  // -_
inline constexpr UINT VK_OEM_PERIOD = 0xBE; // .>
inline constexpr UINT VK_OEM_2 = 0xBF;      // /?
inline constexpr UINT VK_OEM_3 = 0xC0;      // `~
inline constexpr UINT VK_OEM_4 = 0xDB;      // [{
inline constexpr UINT VK_OEM_5 = 0xDC;      // \|
inline constexpr UINT VK_OEM_6 = 0xDD;      // ]}
inline constexpr UINT VK_OEM_7 = 0xDE;      // '"
// High word of a key message's lParam (the nFlags of OnKeyDown)
inline constexpr UINT KF_REPEAT = 0x4000;

// ---- Windows: cursors (LoadStandardCursor) ----
inline constexpr int IDC_ARROW = 32512;
inline constexpr int IDC_IBEAM = 32513;
inline constexpr int IDC_WAIT = 32514;
inline constexpr int IDC_CROSS = 32515;
inline constexpr int IDC_UPARROW = 32516;
// The letters are the compass ends of the arrow: this one suits the top left and bottom right
// corners.
inline constexpr int IDC_SIZENWSE = 32642;
inline constexpr int IDC_SIZENESW = 32643;
inline constexpr int IDC_SIZEWE = 32644;
inline constexpr int IDC_SIZENS = 32645;
inline constexpr int IDC_SIZEALL = 32646;
inline constexpr int IDC_NO = 32648;
inline constexpr int IDC_HAND = 32649;
inline constexpr int IDC_APPSTARTING = 32650;
inline constexpr int IDC_HELP = 32651;

// ---- Controls: owner drawing ----
inline constexpr UINT ODT_LISTBOX = 2;
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
// ODA_ bits tell why an item is drawn and ODS_ bits how it must look. An item that loses the
// selection comes with ODA_SELECT but without ODS_SELECTED.
inline constexpr UINT ODA_SELECT = 0x0002;
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_FOCUS = 0x0010;

// ---- Controls: edit ----
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_UPPERCASE = 0x0008;
inline constexpr DWORD ES_LOWERCASE = 0x0010;
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
// Without it a one-line field takes no more text than fits; in a multiline field its absence makes
// lines wrap.
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_NOHIDESEL = 0x0100;
inline constexpr DWORD ES_READONLY = 0x0800;
// Lets Enter start a new line in a dialog's multiline field, where it would otherwise press the
// default button.
inline constexpr DWORD ES_WANTRETURN = 0x1000;
// Filters typing alone, so text set by the program still has to be checked. It refuses a minus
// sign and a decimal point as well.
inline constexpr DWORD ES_NUMBER = 0x2000;
inline constexpr UINT EN_SETFOCUS = 0x0100;
inline constexpr UINT EN_KILLFOCUS = 0x0200;
// Comes after the new text is drawn, and EN_UPDATE before. Setting the text from code can send
// both, so a handler that sets its own field needs a guard.
inline constexpr UINT EN_CHANGE = 0x0300;
inline constexpr UINT EN_UPDATE = 0x0400;
inline constexpr UINT EN_MAXTEXT = 0x0501;
inline constexpr UINT EM_GETSEL = 0x00B0;
// 0 and -1 select the whole text; a start of -1 removes the selection.
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_SCROLLCARET = 0x00B7;
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT EM_GETLINECOUNT = 0x00BA;
inline constexpr UINT EM_LINEINDEX = 0x00BB;
// Takes a character index and not a line number, so get one from EM_LINEINDEX first.
inline constexpr UINT EM_LINELENGTH = 0x00C1;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
// The buffer's first word must hold its size beforehand, and the copied line gets no terminating
// zero.
inline constexpr UINT EM_GETLINE = 0x00C4;
// Limits what the user can enter; longer text set by the program stays whole.
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_CANUNDO = 0x00C6;
inline constexpr UINT EM_UNDO = 0x00C7;
inline constexpr UINT EM_LINEFROMCHAR = 0x00C9;
inline constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
inline constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
inline constexpr UINT EM_SETMARGINS = 0x00D3;
inline constexpr UINT EM_GETMARGINS = 0x00D4;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;
// These bits choose which margin changes; the widths come packed, left in the low word and right
// in the high.
inline constexpr UINT EC_LEFTMARGIN = 0x0001;
inline constexpr UINT EC_RIGHTMARGIN = 0x0002;

// ---- Controls: buttons ----
inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD BS_CHECKBOX = 0x0002;
// Button types are numbers under BS_TYPEMASK. An AUTO type changes its own mark on a click, while
// the plain one just notifies and leaves the mark to the program.
inline constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
inline constexpr DWORD BS_RADIOBUTTON = 0x0004;
inline constexpr DWORD BS_3STATE = 0x0005;
inline constexpr DWORD BS_AUTO3STATE = 0x0006;
inline constexpr DWORD BS_GROUPBOX = 0x0007;
// Clears the other buttons of its group, so the first button of each group needs WS_GROUP.
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
inline constexpr DWORD BS_OWNERDRAW = 0x000B;
inline constexpr DWORD BS_TYPEMASK = 0x000F;
inline constexpr DWORD BS_LEFTTEXT = 0x0020;
inline constexpr DWORD BS_ICON = 0x0040;
inline constexpr DWORD BS_BITMAP = 0x0080;
inline constexpr DWORD BS_LEFT = 0x0100;
inline constexpr DWORD BS_RIGHT = 0x0200;
// Equals BS_LEFT | BS_RIGHT, as BS_VCENTER equals BS_TOP | BS_BOTTOM. Compare the whole field, as
// a test for BS_LEFT is also true of centred text.
inline constexpr DWORD BS_CENTER = 0x0300;
inline constexpr DWORD BS_TOP = 0x0400;
inline constexpr DWORD BS_BOTTOM = 0x0800;
inline constexpr DWORD BS_VCENTER = 0x0C00;
inline constexpr DWORD BS_PUSHLIKE = 0x1000;
inline constexpr DWORD BS_MULTILINE = 0x2000;
// Without it the button reports clicks but not BN_SETFOCUS and BN_KILLFOCUS.
inline constexpr DWORD BS_NOTIFY = 0x4000;
inline constexpr DWORD BS_FLAT = 0x8000;
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT BN_SETFOCUS = 6;
inline constexpr UINT BN_KILLFOCUS = 7;
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
// The check is in the low two bits with other states above: a checked box with the focus gives
// 0x0009, so mask with 3.
inline constexpr UINT BM_GETSTATE = 0x00F2;
inline constexpr UINT BM_SETSTATE = 0x00F3;
inline constexpr UINT BM_SETSTYLE = 0x00F4;
// Works like the user's click and sends BN_CLICKED; BM_SETCHECK changes the mark without it.
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr int BST_UNCHECKED = 0x0000;
inline constexpr int BST_CHECKED = 0x0001;
// Non-zero too, so a truth test would take a three-state box in its middle state for a checked
// one.
inline constexpr int BST_INDETERMINATE = 0x0002;
inline constexpr int BST_PUSHED = 0x0004;
inline constexpr int BST_FOCUS = 0x0008;

// ---- Controls: static ----
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;
inline constexpr DWORD SS_ICON = 0x0003;
inline constexpr DWORD SS_BLACKRECT = 0x0004;
inline constexpr DWORD SS_GRAYRECT = 0x0005;
inline constexpr DWORD SS_WHITERECT = 0x0006;
inline constexpr DWORD SS_BLACKFRAME = 0x0007;
inline constexpr DWORD SS_GRAYFRAME = 0x0008;
inline constexpr DWORD SS_WHITEFRAME = 0x0009;
inline constexpr DWORD SS_SIMPLE = 0x000B;
inline constexpr DWORD SS_LEFTNOWORDWRAP = 0x000C;
inline constexpr DWORD SS_OWNERDRAW = 0x000D;
inline constexpr DWORD SS_BITMAP = 0x000E;
inline constexpr DWORD SS_ETCHEDHORZ = 0x0010;
inline constexpr DWORD SS_ETCHEDVERT = 0x0011;
inline constexpr DWORD SS_ETCHEDFRAME = 0x0012;
// Static types are numbers: 0x020E & 0x1F is 0x0E, a bitmap, with SS_CENTERIMAGE beside it.
inline constexpr DWORD SS_TYPEMASK = 0x001F;
inline constexpr DWORD SS_NOPREFIX = 0x0080;
// Without it a static sends no STN_ codes, and clicks go through to the window behind.
inline constexpr DWORD SS_NOTIFY = 0x0100;
inline constexpr DWORD SS_CENTERIMAGE = 0x0200;
inline constexpr DWORD SS_SUNKEN = 0x1000;
inline constexpr DWORD SS_ENDELLIPSIS = 0x4000;
inline constexpr DWORD SS_PATHELLIPSIS = 0x8000;
inline constexpr UINT STN_CLICKED = 0;
inline constexpr UINT STN_DBLCLK = 1;

// ---- Controls: list box ----
inline constexpr DWORD LBS_NOTIFY = 0x0001;
// An added string lands in its sorted place, so use the index LB_ADDSTRING returns.
// LB_INSERTSTRING ignores the order.
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr DWORD LBS_NOREDRAW = 0x0004;
// With this or LBS_EXTENDEDSEL, read the selection with LB_GETSELITEMS; LB_GETCURSEL then gives
// the focused item.
inline constexpr DWORD LBS_MULTIPLESEL = 0x0008;
inline constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
// An owner-drawn box without it keeps just the item data, so there is no text to fetch.
inline constexpr DWORD LBS_HASSTRINGS = 0x0040;
inline constexpr DWORD LBS_USETABSTOPS = 0x0080;
// Otherwise the box shrinks to whole rows: 100 pixels of client height at 16 a row become 96.
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400;
inline constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
inline constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;
inline constexpr DWORD LBS_NOSEL = 0x4000;
// Mixes list box bits with window styles, giving 0x00A00003; control styles stay in the low 16
// bits and so do not clash.
inline constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;
inline constexpr int LB_OKAY = 0;
// 0 is the first item, so "nothing selected" must be tested against -1.
inline constexpr int LB_ERR = -1;
inline constexpr UINT LBN_SELCHANGE = 1;
inline constexpr UINT LBN_DBLCLK = 2;
inline constexpr UINT LBN_SETFOCUS = 4;
inline constexpr UINT LBN_KILLFOCUS = 5;
// A check list box's check changed (a WM_COMMAND notification).
inline constexpr UINT CLBN_CHKCHANGE = 40;
inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_INSERTSTRING = 0x0181;
// Later items move up by one, so a loop that deletes runs from the last index to the first.
inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETSEL = 0x0185;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETSEL = 0x0187;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTEXT = 0x0189;
// Leaves out the terminating zero, so the buffer for LB_GETTEXT needs one more.
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_SELECTSTRING = 0x018C;
inline constexpr UINT LB_GETTOPINDEX = 0x018E;
// Matches the start of an item without regard to case, searching from after the given index; -1
// begins at the top. "Ann" finds "Annual", which LB_FINDSTRINGEXACT would not.
inline constexpr UINT LB_FINDSTRING = 0x018F;
inline constexpr UINT LB_GETSELCOUNT = 0x0190;
inline constexpr UINT LB_GETSELITEMS = 0x0191;
inline constexpr UINT LB_GETHORIZONTALEXTENT = 0x0193;
// The box does not measure its strings, so without a width set here its horizontal bar does not
// appear.
inline constexpr UINT LB_SETHORIZONTALEXTENT = 0x0194;
inline constexpr UINT LB_SETTOPINDEX = 0x0197;
inline constexpr UINT LB_GETITEMRECT = 0x0198;
inline constexpr UINT LB_GETITEMDATA = 0x0199;
inline constexpr UINT LB_SETITEMDATA = 0x019A;
inline constexpr UINT LB_SELITEMRANGE = 0x019B;
inline constexpr UINT LB_SETCARETINDEX = 0x019E;
inline constexpr UINT LB_GETCARETINDEX = 0x019F;
inline constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
inline constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
// The high word is 1 when the point lies outside the client area, though the low word still names
// the nearest item.
inline constexpr UINT LB_ITEMFROMPOINT = 0x01A9;

// ---- Controls: combo box ----
inline constexpr DWORD CBS_SIMPLE = 0x0001;
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
// Has the bits of both types before it, so mask with 3 and compare.
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
inline constexpr DWORD CBS_SORT = 0x0100;
inline constexpr DWORD CBS_HASSTRINGS = 0x0200;
inline constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;
inline constexpr DWORD CBS_DISABLENOSCROLL = 0x0800;
inline constexpr DWORD CBS_UPPERCASE = 0x2000;
inline constexpr DWORD CBS_LOWERCASE = 0x4000;
inline constexpr int CB_OKAY = 0;
// Also the selection when the user has typed text of their own into a CBS_DROPDOWN box.
inline constexpr int CB_ERR = -1;
// The edit part still shows the old text at this moment, so read the choice through CB_GETCURSEL.
inline constexpr UINT CBN_SELCHANGE = 1;
inline constexpr UINT CBN_SETFOCUS = 3;
inline constexpr UINT CBN_KILLFOCUS = 4;
inline constexpr UINT CBN_EDITCHANGE = 5;
inline constexpr UINT CBN_EDITUPDATE = 6;
inline constexpr UINT CBN_DROPDOWN = 7;
inline constexpr UINT CBN_CLOSEUP = 8;
inline constexpr UINT CBN_SELENDOK = 9;
inline constexpr UINT CB_GETEDITSEL = 0x0140;
inline constexpr UINT CB_LIMITTEXT = 0x0141;
inline constexpr UINT CB_SETEDITSEL = 0x0142;
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_INSERTSTRING = 0x014A;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_FINDSTRING = 0x014C;
inline constexpr UINT CB_SELECTSTRING = 0x014D;
// Sends no CBN_SELCHANGE, so code that relies on that handler must call it itself.
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;
inline constexpr UINT CB_GETITEMDATA = 0x0150;
inline constexpr UINT CB_SETITEMDATA = 0x0151;
// An index of -1 sets the height of the selection field, not of the list's rows.
inline constexpr UINT CB_SETITEMHEIGHT = 0x0153;
inline constexpr UINT CB_GETITEMHEIGHT = 0x0154;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
inline constexpr UINT CB_GETTOPINDEX = 0x015B;
inline constexpr UINT CB_SETTOPINDEX = 0x015C;
inline constexpr UINT CB_GETDROPPEDWIDTH = 0x015F;
inline constexpr UINT CB_SETDROPPEDWIDTH = 0x0160;

// ---- Controls: notifications through WM_NOTIFY (codes are negative numbers as UINT) ----
inline constexpr UINT NM_CLICK = static_cast<UINT>(-2);
// The conversion wraps, so -3 is 0xFFFFFFFD. Each control has its own block, such as the -100s for
// lists and the -400s for trees, so codes do not collide.
inline constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
inline constexpr UINT NM_RETURN = static_cast<UINT>(-4);
inline constexpr UINT NM_RCLICK = static_cast<UINT>(-5);
inline constexpr UINT NM_SETFOCUS = static_cast<UINT>(-7);
inline constexpr UINT NM_KILLFOCUS = static_cast<UINT>(-8);

// ---- Controls: tree ----
inline constexpr DWORD TVS_HASBUTTONS = 0x0001;
inline constexpr DWORD TVS_HASLINES = 0x0002;
inline constexpr DWORD TVS_LINESATROOT = 0x0004;
inline constexpr DWORD TVS_EDITLABELS = 0x0008;
inline constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
inline constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
inline constexpr DWORD TVS_NOTOOLTIPS = 0x0080;
inline constexpr DWORD TVS_CHECKBOXES = 0x0100;
inline constexpr DWORD TVS_TRACKSELECT = 0x0200;
inline constexpr DWORD TVS_SINGLEEXPAND = 0x0400;
inline constexpr DWORD TVS_FULLROWSELECT = 0x1000;
inline constexpr DWORD TVS_NOSCROLL = 0x2000;
// The TVIF_ bits say which members of an item are filled in or wanted; a member without its bit is
// ignored.
inline constexpr UINT TVIF_TEXT = 0x0001;
inline constexpr UINT TVIF_IMAGE = 0x0002;
inline constexpr UINT TVIF_PARAM = 0x0004;
inline constexpr UINT TVIF_STATE = 0x0008;
inline constexpr UINT TVIF_HANDLE = 0x0010;
inline constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
inline constexpr UINT TVIF_CHILDREN = 0x0040;
inline constexpr UINT TVIS_FOCUSED = 0x0001;
inline constexpr UINT TVIS_SELECTED = 0x0002;
inline constexpr UINT TVIS_CUT = 0x0004;
inline constexpr UINT TVIS_DROPHILITED = 0x0008;
inline constexpr UINT TVIS_BOLD = 0x0010;
inline constexpr UINT TVIS_EXPANDED = 0x0020;
// The state image's index is in bits 12 to 15: with TVS_CHECKBOXES 0x1000 is a clear box and
// 0x2000 a checked one, while 0 means no box.
inline constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;
inline constexpr UINT TVE_COLLAPSE = 0x0001;
inline constexpr UINT TVE_EXPAND = 0x0002;
inline constexpr UINT TVE_TOGGLE = 0x0003;
// Joined with TVE_COLLAPSE, 0x8001, it also deletes the children, which must then be inserted
// again.
inline constexpr UINT TVE_COLLAPSERESET = 0x8000;
inline constexpr UINT TVGN_ROOT = 0x0000;
inline constexpr UINT TVGN_NEXT = 0x0001;
inline constexpr UINT TVGN_PREVIOUS = 0x0002;
inline constexpr UINT TVGN_PARENT = 0x0003;
inline constexpr UINT TVGN_CHILD = 0x0004;
inline constexpr UINT TVGN_FIRSTVISIBLE = 0x0005;
inline constexpr UINT TVGN_NEXTVISIBLE = 0x0006;
inline constexpr UINT TVGN_PREVIOUSVISIBLE = 0x0007;
inline constexpr UINT TVGN_DROPHILITE = 0x0008;
// The caret is the selected item, so selecting with this code changes the selection and sends the
// TVN_SELCHANG codes.
inline constexpr UINT TVGN_CARET = 0x0009;
// The change came from code, not from the mouse or keyboard, so a handler can tell the program's
// changes from the user's.
inline constexpr UINT TVC_UNKNOWN = 0x0000;
inline constexpr UINT TVC_BYMOUSE = 0x0001;
inline constexpr UINT TVC_BYKEYBOARD = 0x0002;
inline constexpr UINT TVHT_NOWHERE = 0x0001;
inline constexpr UINT TVHT_ONITEMICON = 0x0002;
inline constexpr UINT TVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT TVHT_ONITEMINDENT = 0x0008;
inline constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
inline constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
inline constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
// 0x46. The button, the indent and the space right of the label do not count as the item.
inline constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
inline constexpr UINT TVHT_ABOVE = 0x0100;
inline constexpr UINT TVHT_BELOW = 0x0200;
inline constexpr UINT TVHT_TORIGHT = 0x0400;
inline constexpr UINT TVHT_TOLEFT = 0x0800;
inline constexpr int TVSIL_NORMAL = 0;
// A non-zero answer refuses the change; TVN_SELCHANGED comes too late for that.
inline constexpr UINT TVN_SELCHANGING = static_cast<UINT>(-401);
inline constexpr UINT TVN_SELCHANGED = static_cast<UINT>(-402);
inline constexpr UINT TVN_ITEMEXPANDING = static_cast<UINT>(-405);
inline constexpr UINT TVN_ITEMEXPANDED = static_cast<UINT>(-406);
// Comes for each item, also when the whole tree goes, so memory an item's data points to can be
// freed here.
inline constexpr UINT TVN_DELETEITEM = static_cast<UINT>(-409);
inline constexpr UINT TVN_KEYDOWN = static_cast<UINT>(-412);

// ---- Controls: list control ----
inline constexpr DWORD LVS_ICON = 0x0000;
inline constexpr DWORD LVS_REPORT = 0x0001;
inline constexpr DWORD LVS_SMALLICON = 0x0002;
// Has the bits of LVS_REPORT and LVS_SMALLICON, so mask the view with 3.
inline constexpr DWORD LVS_LIST = 0x0003;
inline constexpr DWORD LVS_SINGLESEL = 0x0004;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
inline constexpr DWORD LVS_SORTASCENDING = 0x0010;
inline constexpr DWORD LVS_SORTDESCENDING = 0x0020;
inline constexpr DWORD LVS_NOSCROLL = 0x2000;
inline constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
inline constexpr DWORD LVS_NOSORTHEADER = 0x8000;
// Extended styles are set by a message of their own, not in the style word: LVS_EX_CHECKBOXES and
// LVS_SINGLESEL are both 0x0004.
inline constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
inline constexpr DWORD LVS_EX_CHECKBOXES = 0x0004;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;
inline constexpr int LVCFMT_LEFT = 0x0000;
inline constexpr int LVCFMT_RIGHT = 0x0001;
inline constexpr int LVCFMT_CENTER = 0x0002;
inline constexpr UINT LVIS_FOCUSED = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;
inline constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
inline constexpr UINT LVNI_ALL = 0x0000;
inline constexpr UINT LVNI_FOCUSED = 0x0001;
// A search from -1, then from each result, visits the selected rows until it returns -1.
inline constexpr UINT LVNI_SELECTED = 0x0002;
inline constexpr int LVSIL_NORMAL = 0;
inline constexpr int LVSIL_SMALL = 1;
inline constexpr int LVSIL_STATE = 2;
inline constexpr int LVSCW_AUTOSIZE = -1;
// Fits the header's text as well as the items; on the last column it fills the width left over.
inline constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;
inline constexpr UINT LVIF_TEXT = 0x0001;
inline constexpr UINT LVIF_IMAGE = 0x0002;
inline constexpr UINT LVIF_PARAM = 0x0004;
inline constexpr UINT LVIF_STATE = 0x0008;
inline constexpr UINT LVHT_NOWHERE = 0x0001;
inline constexpr UINT LVHT_ONITEMICON = 0x0002;
inline constexpr UINT LVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
// Comes for the row that loses the selection and again for the one that gains it; compare old and
// new state to act once.
inline constexpr UINT LVN_ITEMCHANGED = static_cast<UINT>(-101);
inline constexpr UINT LVN_DELETEITEM = static_cast<UINT>(-103);
inline constexpr UINT LVN_COLUMNCLICK = static_cast<UINT>(-108);

// ---- Controls: tab control, progress bar, month calendar, tool tips ----
inline constexpr DWORD TCS_TABS = 0x0000;
inline constexpr DWORD TCS_BUTTONS = 0x0100;
inline constexpr DWORD TCS_MULTILINE = 0x0200;
inline constexpr DWORD TCS_FOCUSNEVER = 0x8000;
inline constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
// The old tab is still selected, so its page can be checked, and a non-zero answer stays on it.
inline constexpr UINT TCN_SELCHANGING = static_cast<UINT>(-552);
inline constexpr DWORD PBS_SMOOTH = 0x0001;
inline constexpr DWORD PBS_VERTICAL = 0x0004;
inline constexpr DWORD MCS_DAYSTATE = 0x0001;
inline constexpr DWORD MCS_MULTISELECT = 0x0002;
inline constexpr DWORD MCS_WEEKNUMBERS = 0x0004;
inline constexpr DWORD MCS_NOTODAYCIRCLE = 0x0008;
inline constexpr DWORD MCS_NOTODAY = 0x0010;
inline constexpr int MCSC_BACKGROUND = 0;
inline constexpr int MCSC_TEXT = 1;
inline constexpr int MCSC_TITLEBK = 2;
inline constexpr int MCSC_TITLETEXT = 3;
inline constexpr int MCSC_MONTHBK = 4;
inline constexpr int MCSC_TRAILINGTEXT = 5;
inline constexpr UINT MCN_SELCHANGE = static_cast<UINT>(-749);
// An explicit pick by the user; MCN_SELCHANGE can also come from moving to another month.
inline constexpr UINT MCN_SELECT = static_cast<UINT>(-746);
// The tool's id is then a window handle, and the tip covers that whole window rather than a
// rectangle.
inline constexpr UINT TTF_IDISHWND = 0x0001;
inline constexpr UINT TTF_CENTERTIP = 0x0002;
// Sets the three times from one: 500 gives an initial delay of 500, a reshow delay of 100 and 5000
// on show.
inline constexpr int TTDT_AUTOMATIC = 0;
inline constexpr int TTDT_RESHOW = 1;
inline constexpr int TTDT_AUTOPOP = 2;
inline constexpr int TTDT_INITIAL = 3;
inline constexpr UINT TTM_ACTIVATE = 0x0401;
inline constexpr UINT TTM_SETDELAYTIME = 0x0403;
inline constexpr UINT TTM_ADDTOOL = 0x0404;
inline constexpr UINT TTM_DELTOOL = 0x0405;
inline constexpr UINT TTM_NEWTOOLRECT = 0x0406;
inline constexpr UINT TTM_RELAYEVENT = 0x0407;
inline constexpr UINT TTM_GETTOOLINFO = 0x0408;
inline constexpr UINT TTM_SETTOOLINFO = 0x0409;
inline constexpr UINT TTM_GETTEXT = 0x040B;
inline constexpr UINT TTM_UPDATETIPTEXT = 0x040C;
inline constexpr UINT TTM_GETTOOLCOUNT = 0x040D;
inline constexpr UINT TTM_GETDELAYTIME = 0x0415;
// Without a width a tip stays on one line; setting one also lets line breaks work.
inline constexpr UINT TTM_SETMAXTIPWIDTH = 0x0418;
inline constexpr UINT TTM_POP = 0x041C;
inline constexpr UINT TTM_UPDATE = 0x041D;
inline constexpr UINT TTN_NEEDTEXT = static_cast<UINT>(-520);

// ---- Dialogs: styles, default button, property sheets ----
inline constexpr DWORD DS_ABSALIGN = 0x0001;
inline constexpr DWORD DS_SYSMODAL = 0x0002;
inline constexpr DWORD DS_3DLOOK = 0x0004;
inline constexpr DWORD DS_FIXEDSYS = 0x0008;
// The template holds a font size and face only when this bit is set, so a reader must test it to
// find where the controls begin.
inline constexpr DWORD DS_SETFONT = 0x0040;
inline constexpr DWORD DS_MODALFRAME = 0x0080;
inline constexpr DWORD DS_NOIDLEMSG = 0x0100;
inline constexpr DWORD DS_SETFOREGROUND = 0x0200;
inline constexpr DWORD DS_CONTROL = 0x0400;
inline constexpr DWORD DS_CENTER = 0x0800;
inline constexpr DWORD DS_CENTERMOUSE = 0x1000;
inline constexpr DWORD DS_CONTEXTHELP = 0x2000;
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
// The high word of DM_GETDEFID's answer, so 0x534B0001 means IDOK is the default. Check it before
// using the low word.
inline constexpr WORD DC_HASDEFID = 0x534B;
// Property sheets: the Apply button, sheet and page flags, PressButton's buttons.
inline constexpr int ID_APPLY_NOW = 0x3021;
inline constexpr DWORD PSH_PROPTITLE = 0x00000001;
inline constexpr DWORD PSH_NOAPPLYNOW = 0x00000080;
inline constexpr DWORD PSH_HASHELP = 0x00000200;
inline constexpr DWORD PSP_USETITLE = 0x00000008;
// PSBTN_ values count the sheet's buttons and are not command ids: OK is 3 here, while IDOK is 1.
inline constexpr int PSBTN_OK = 3;
inline constexpr int PSBTN_APPLYNOW = 4;
inline constexpr int PSBTN_CANCEL = 5;
inline constexpr int PSBTN_HELP = 6;

// ---- Dialogs: the common file, print and colour dialogs ----
inline constexpr DWORD OFN_READONLY = 0x00000001;
// For saving; OFN_FILEMUSTEXIST is its counterpart for opening.
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
// The buffer then returns the folder and the names after it, so it needs far more room than one
// path.
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
// Zero, so the user chose all pages when neither PD_SELECTION nor PD_PAGENUMS comes back.
inline constexpr DWORD PD_ALLPAGES = 0x00000000;
inline constexpr DWORD PD_SELECTION = 0x00000001;
inline constexpr DWORD PD_PAGENUMS = 0x00000002;
inline constexpr DWORD PD_NOSELECTION = 0x00000004;
inline constexpr DWORD PD_NOPAGENUMS = 0x00000008;
inline constexpr DWORD PD_PRINTSETUP = 0x00000040;
// Shows no dialog and returns the default printer's settings.
inline constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
inline constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
inline constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;
inline constexpr DWORD CC_RGBINIT = 0x00000001;
inline constexpr DWORD CC_FULLOPEN = 0x00000002;

// ---- Menus and accelerators ----
struct MenuHandleTag;
using HMENU = MenuHandleTag*;
struct AccelHandleTag;
using HACCEL = AccelHandleTag*;
// The four zero flags say something to the reader but cannot be tested. An item is enabled when
// (flags & 0x0003) is 0.
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
// The id argument then carries the submenu's handle.
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_MENUBARBREAK = 0x0020;
inline constexpr UINT MF_MENUBREAK = 0x0040;
inline constexpr UINT MFT_RADIOCHECK = 0x0200;
// The number is then a position, counted from 0 with separators included, and not a command id.
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_DEFAULT = 0x1000;
inline constexpr UINT MF_RIGHTJUSTIFY = 0x4000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
// The call returns the chosen id instead of sending WM_COMMAND; 0 means nothing was chosen.
inline constexpr UINT TPM_RETURNCMD = 0x0100;
inline constexpr UINT WM_MENUSELECT = 0x011F;
// Makes the key a virtual-key code, which the shift flags need: Ctrl+S is 'S' with FVIRTKEY |
// FCONTROL, 0x09.
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

// ---- Frames, control bars, splitter ----
inline constexpr DWORD FWS_SNAPTOBARS = 0x2000;
// Puts the document's name before the program's, and works only together with FWS_ADDTOTITLE.
inline constexpr DWORD FWS_PREFIXTITLE = 0x4000;
inline constexpr DWORD FWS_ADDTOTITLE = 0x8000;
inline constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;
// The framework's private message that sets the status bar's message pane (wParam: a
// string resource id, or 0 with lParam a text).
inline constexpr UINT WM_SETMESSAGESTRING = 0x0362;
// The framework's private message that gives a frame's views their initial update.
inline constexpr UINT WM_INITIALUPDATE = 0x0364;
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_FLYBY = 0x0020;
inline constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
inline constexpr DWORD CBRS_BORDER_TOP = 0x0200;
inline constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
inline constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
// A bar at the top has its line on the lower side, 0x2800, and CBRS_BOTTOM mirrors it, 0x8200.
// Each align bit is the border bit of that side shifted left by 4.
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;
inline constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;
// Toolbar button styles and states (CToolBar::SetButtonInfo, GetButtonStyle).
inline constexpr UINT TBBS_BUTTON = 0x0000;
inline constexpr UINT TBBS_SEPARATOR = 0x0001;
inline constexpr UINT TBBS_CHECKBOX = 0x0002;
inline constexpr UINT TBBS_GROUP = 0x0004;
// States use the high word and styles the low, so one number holds both: a pressed-in check button
// is 0x00010002.
inline constexpr UINT TBBS_CHECKED = 0x00010000;
inline constexpr UINT TBBS_PRESSED = 0x00020000;
inline constexpr UINT TBBS_DISABLED = 0x00040000;
inline constexpr UINT TBBS_HIDDEN = 0x00080000;
inline constexpr UINT TBBS_INDETERMINATE = 0x00100000;
// Status bar panes (CStatusBar::SetPaneInfo).
inline constexpr UINT SBPS_NORMAL = 0x0000;
inline constexpr UINT SBPS_NOBORDERS = 0x0100;
inline constexpr UINT SBPS_POPOUT = 0x0200;
inline constexpr UINT SBPS_DISABLED = 0x04000000;
inline constexpr UINT SBPS_STRETCH = 0x08000000;
// Marks a gap among toolbar button ids and the message pane among the status bar's, so no command
// can have id 0.
inline constexpr UINT ID_SEPARATOR = 0;

// ---- The framework's window ids, commands and strings ----
inline constexpr UINT AFX_IDW_CONTROLBAR_FIRST = 0xE800;
// Leaves room for 256 bars, which a frame can recognise among its children by id alone.
inline constexpr UINT AFX_IDW_CONTROLBAR_LAST = 0xE8FF;
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;    // 59392
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801; // 59393
// The main view's id. A splitter's panes count from here by row * 16 + column, so row 1, column 0
// is 0xE910.
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900; // 59648
inline constexpr UINT ID_FILE_NEW = 0xE100; // 57600
inline constexpr UINT ID_FILE_OPEN = 0xE101;
inline constexpr UINT ID_FILE_CLOSE = 0xE102;
inline constexpr UINT ID_FILE_SAVE = 0xE103; // 57603
inline constexpr UINT ID_FILE_SAVE_AS = 0xE104;
inline constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;
inline constexpr UINT ID_FILE_PRINT = 0xE107; // 57607
inline constexpr UINT ID_FILE_PRINT_DIRECT = 0xE108;
inline constexpr UINT ID_FILE_PRINT_PREVIEW = 0xE109;
inline constexpr UINT ID_FILE_MRU_FIRST = 0xE110; // 57616
inline constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;
// Room for 16 recent files; the index is the id less ID_FILE_MRU_FILE1, so 0xE112 is the third.
inline constexpr UINT ID_FILE_MRU_LAST = 0xE11F;
inline constexpr UINT ID_EDIT_COPY = 0xE122;
inline constexpr UINT ID_EDIT_CUT = 0xE123;
inline constexpr UINT ID_EDIT_PASTE = 0xE125;
inline constexpr UINT ID_EDIT_UNDO = 0xE12B;
inline constexpr UINT ID_NEXT_PANE = 0xE150; // 57680: F6
inline constexpr UINT ID_PREV_PANE = 0xE151; // 57681: Shift+F6
inline constexpr UINT ID_APP_ABOUT = 0xE140; // 57664
inline constexpr UINT ID_APP_EXIT = 0xE141;
inline constexpr UINT ID_HELP = 0xE146; // 57670
inline constexpr UINT ID_INDICATOR_CAPS = 0xE701; // 59137
inline constexpr UINT ID_INDICATOR_NUM = 0xE702;
inline constexpr UINT ID_INDICATOR_SCRL = 0xE703;
// The same number as the bar's window id, so one handler can find the bar by the command it got.
// Change them together.
inline constexpr UINT ID_VIEW_TOOLBAR = 0xE800;    // 59392
inline constexpr UINT ID_VIEW_STATUS_BAR = 0xE801; // 59393
inline constexpr UINT AFX_ID_PREVIEW_PRINT = 0xE304; // 58116
// The framework's string table (resources/strings/framework.txt).
inline constexpr UINT AFX_IDS_APP_TITLE = 0xE000;   // 57344
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001; // "Ready"
// 0xE10D, which lies among the file commands' numbers although it names a string.
inline constexpr UINT AFX_IDP_ASK_TO_SAVE = 57613;  // "Save changes to %1?"
inline constexpr UINT AFX_IDS_OPENFILE = 0xF000;    // 61440 "Open"
inline constexpr UINT AFX_IDS_SAVEFILE = 0xF001;    // "Save As"
inline constexpr UINT AFX_IDS_ALLFILTER = 0xF002;   // "All Files (*.*)"
inline constexpr UINT AFX_IDS_UNTITLED = 0xF003;    // "Untitled"
inline constexpr UINT AFX_IDS_SAVEFILECOPY = 0xF004;
inline constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 0xF101;
inline constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 0xF102;
inline constexpr UINT AFX_IDP_FAILED_TO_CREATE_DOC = 0xF104; // 61700
inline constexpr UINT AFX_IDP_FAILED_TO_START_PRINT = 0xF106;
inline constexpr UINT AFX_IDP_PARSE_INT = 0xF110;
inline constexpr UINT AFX_IDP_PARSE_REAL = 0xF111;
inline constexpr UINT AFX_IDP_PARSE_INT_RANGE = 0xF112;
inline constexpr UINT AFX_IDP_PARSE_REAL_RANGE = 0xF113;
inline constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 0xF114;
inline constexpr UINT AFX_IDP_PARSE_UINT = 0xF116;
inline constexpr UINT AFX_IDS_FILE_NOT_FOUND = 0xF130;
inline constexpr UINT AFX_IDS_PATH_NOT_FOUND = 0xF131;
inline constexpr UINT AFX_IDS_FILE_EXISTS = 0xF132;
inline constexpr UINT AFX_IDS_QUOTE_IN_FILE_NAME = 0xF133; // the platform's own: a name typed with '"'
// WinHelp commands.
inline constexpr UINT HELP_CONTEXT = 0x0001;
// The command decides how the data argument is read: a topic number for HELP_CONTEXT, nothing
// here, and a keyword for HELP_KEY.
inline constexpr UINT HELP_CONTENTS = 0x0003;
inline constexpr UINT HELP_KEY = 0x0101;
