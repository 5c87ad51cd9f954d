#include "html/DrawHelpers.h"

#include "html/HTMLDocument.h"
#include "platform/draw/DC.h"
#include "platform/draw/SystemMetrics.h"

int GetTextHeight(CDC* dc)
{
    return dc->GetTextExtent("X").cy;
}

int GetTextWidth(CDC* dc, std::string_view text)
{
    return dc->GetTextExtent(text).cx;
}

int GetTextWidthN(CDC* dc, std::string_view text, int count)
{
    if (count < 0)
        count = 0;
    return dc->GetTextExtent(text.substr(0, static_cast<size_t>(count))).cx;
}

void DrawWrappedText(CDC* dc, int left, int top, int right, int bottom, std::string_view text)
{
    const int lineHeight = GetTextHeight(dc);
    const UINT oldAlign = dc->SetTextAlign(TA_LEFT | TA_TOP);
    const CRect clip(left, top, right, bottom);
    std::string work(text);
    std::string line;
    int y = top;
    while (!work.empty() && y + lineHeight <= bottom) {
        TrimBoth(work);
        if (work.empty())
            break;
        const size_t blank = work.find(' ');
        const std::string word = work.substr(0, blank);
        work.erase(0, blank == std::string::npos ? work.size() : blank + 1);
        if (GetTextWidth(dc, line + word) <= right - left) {
            line += word;
        } else {
            if (!line.empty()) {
                dc->ExtTextOut(left, y, ETO_CLIPPED, &clip, line);
                y += lineHeight;
            }
            line = word;
        }
        line += ' ';
    }
    if (!line.empty() && y + lineHeight <= bottom)
        dc->ExtTextOut(left, y, ETO_CLIPPED, &clip, line);
    dc->SetTextAlign(oldAlign);
}

namespace {

bool IsMonochrome(CDC* dc)
{
    return dc->GetDeviceCaps(BITSPIXEL) == 1 && dc->GetDeviceCaps(PLANES) == 1;
}

void Polyline3(CDC* dc, CPen& pen, CPoint a, CPoint b, CPoint c)
{
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(a);
    dc->LineTo(b);
    dc->LineTo(c);
    dc->SelectObject(old);
}

} // namespace

void DrawFieldFrame(CDC* dc, int left, int top, int right, int bottom, bool swap)
{
    dc->FillSolidRect(CRect(left, top, right, bottom), RGB(255, 255, 255));
    const bool mono = IsMonochrome(dc);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    CPen first(PS_INSIDEFRAME, mono ? 1 : 2, mono ? RGB(0, 0, 0) : swap ? RGB(192, 192, 192) : shadow);
    Polyline3(dc, first, CPoint(left, bottom - 1), CPoint(left, top), CPoint(right - 1, top));
    if (mono) {
        Polyline3(dc, first, CPoint(right - 1, top), CPoint(right - 1, bottom - 1), CPoint(left, bottom - 1));
    } else {
        CPen second(PS_INSIDEFRAME, 2, swap ? shadow : RGB(192, 192, 192));
        Polyline3(dc, second, CPoint(right - 1, top), CPoint(right - 1, bottom - 1), CPoint(left, bottom - 1));
    }
}

void DrawBevel(const CHTMLDocument* doc, CDC* dc, int left, int top, int right, int bottom, bool raised)
{
    const bool printing = doc && doc->IsPrinting();
    const COLORREF background = doc ? doc->GetBackgroundColor() : RGB(255, 255, 255);
    const bool whiteBackground = printing || PlainColor(background) == RGB(255, 255, 255) ||
                                 (background == COLOR_WINDOW && GetSysColor(COLOR_WINDOW) == RGB(255, 255, 255));
    const bool mono = printing && IsMonochrome(dc);
    LOGPEN current;
    if (CPen* pen = dc->GetCurrentPen())
        pen->GetLogPen(&current);
    const COLORREF light = whiteBackground ? RGB(192, 192, 192) : GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
    COLORREF topLeft;
    COLORREF bottomRight;
    if (mono) {
        topLeft = bottomRight = RGB(0, 0, 0);
    } else if (raised) {
        topLeft = whiteBackground ? RGB(192, 192, 192) : GetSysColor(COLOR_BTNHIGHLIGHT);
        bottomRight = dark;
    } else {
        topLeft = dark;
        bottomRight = whiteBackground ? RGB(192, 192, 192) : light;
    }
    LOGPEN lp = current;
    lp.lopnColor = topLeft;
    CPen first;
    first.CreatePenIndirect(lp);
    Polyline3(dc, first, CPoint(left, bottom), CPoint(left, top), CPoint(right, top));
    lp.lopnColor = bottomRight;
    CPen second;
    second.CreatePenIndirect(lp);
    Polyline3(dc, second, CPoint(right, top), CPoint(right, bottom), CPoint(left, bottom));
}
