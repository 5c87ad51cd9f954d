#pragma once
// The structures that travel with window messages: the queued message itself, the
// header of every WM_NOTIFY notification, scroll-bar information, window sizing
// limits, creation parameters, owner drawing and tool-tip texts.

#include "platform/system/Constants.h"
#include "platform/system/Geometry.h"

#include <string>

class CDC;

// A message as the input queue hands it to a window (PreTranslateMessage sees these).
struct MSG
{
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0; // tick count when it was made
    CPoint pt;      // cursor position on the screen then
};

// The head of every WM_NOTIFY notification; lParam points at it (or at a larger
// structure that begins with it).
struct NMHDR
{
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};

// Scroll-bar state: positions run from nMin to nMax - max(nPage - 1, 0).
struct SCROLLINFO
{
    UINT fMask = 0; // SIF_* members that count
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0; // the thumb's position while it is being dragged
};

// WM_GETMINMAXINFO: the sizes a top-level window may take.
struct MINMAXINFO
{
    CPoint ptReserved;
    CPoint ptMaxSize;
    CPoint ptMaxPosition;
    CPoint ptMinTrackSize;
    CPoint ptMaxTrackSize;
};

// What CreateEx was asked for; PreCreateWindow may change it, OnCreate sees it.
struct CREATESTRUCT
{
    void* lpCreateParams = nullptr;
    HWND hwndParent = nullptr;
    UINT id = 0;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    DWORD style = 0;
    std::string name;      // the window text
    std::string className; // empty: the default window class
    DWORD dwExStyle = 0;
};

// WM_DRAWITEM for owner-drawn buttons and list items: dc draws into the item's window,
// in its client coordinates.
struct DRAWITEMSTRUCT
{
    UINT CtlType = 0; // ODT_*
    UINT CtlID = 0;
    UINT itemID = 0;     // the list item, or 0 for a button
    UINT itemAction = 0; // ODA_*
    UINT itemState = 0;  // ODS_*
    HWND hwndItem = nullptr;
    CDC* pDC = nullptr;
    CRect rcItem;
    ULONG_PTR itemData = 0;
};

// WM_MEASUREITEM for owner-drawn list items.
struct MEASUREITEMSTRUCT
{
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    ULONG_PTR itemData = 0;
};

// A tool of a tool tip: the window (or rectangle of a window) it describes and its text.
// OnToolHitTest fills one; a text of LPSTR_TEXTCALLBACK is asked for with TTN_NEEDTEXT.
struct TOOLINFO
{
    UINT uFlags = 0;     // TTF_*
    HWND hwnd = nullptr; // the window that owns the tool (receives TTN_NEEDTEXT)
    UINT_PTR uId = 0;    // the tool's id, or with TTF_IDISHWND the tool window's handle
    CRect rect;          // the tool's area in hwnd's client coordinates (not with TTF_IDISHWND)
    std::string text;    // the tip, unless textCallback
    bool textCallback = false;
    LPARAM lParam = 0;
};

// TTN_NEEDTEXT: the receiver copies at most 79 characters into szText, or points
// lpszText at a text that lives on after the call.
struct TOOLTIPTEXT
{
    NMHDR hdr;
    const char* lpszText = nullptr;
    char szText[80] = {};
    HINSTANCE hinst = nullptr;
    UINT uFlags = 0;
    LPARAM lParam = 0;
};
