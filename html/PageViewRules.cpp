/*
 * Text and scroll arithmetic for the page view. The functions share no state and never call each
 * other: each turns its arguments into a text or a position, which the caller then has to apply.
 */
#include "html/PageViewRules.h"

#include "platform/system/Constants.h"
#include "platform/system/Geometry.h"
#include "platform/system/Text.h"

#include <algorithm>

std::string WrapPageText(std::string_view text)
{
    // A text shorter than six characters gives what it has, so an empty one becomes an empty page
    // body.
    const std::string start = MakeUpper(std::string(text.substr(0, 6)));
    if (start == "<HTML>")
        return std::string(text);
    if (start == "<BODY>")
        return "<HTML>" + std::string(text) + "</HTML>";
    return "<HTML><BODY>" + std::string(text) + "</BODY></HTML>";
}

HelpPageLink ParseHelpPageLink(std::string_view link)
{
    std::string text(link);
    for (size_t at = text.find("%20"); at != std::string::npos; at = text.find("%20", at + 1))
        text.replace(at, 3, " ");
    HelpPageLink result;
    const size_t hash = text.find('#');
    // Without a '#' the count is npos and the whole text is the page. "My%20Page.htm#top" gives
    // entry "FILE_My Page" and anchor "top".
    std::string page = text.substr(0, hash);
    if (const size_t dot = page.find('.'); dot != std::string::npos)
        page.resize(dot);
    result.entry = "FILE_" + page;
    if (hash != std::string::npos)
        result.anchor = text.substr(hash + 1);
    return result;
}

int ScrollCodeTarget(UINT code, const SCROLLINFO& info, int span)
{
    // nMax is inclusive: a range of 0..999 with a page of 200 ends at position 800.
    const int last = info.nMax - static_cast<int>(info.nPage) + 1;
    const int line = span / 10;
    const int page = MulDiv(span, 9, 10);
    switch (code) {
    case SB_LINEUP:
        return std::max(info.nMin, info.nPos - line);
    case SB_LINEDOWN:
        return std::min(last, info.nPos + line);
    case SB_PAGEUP:
        return std::max(info.nMin, info.nPos - page);
    case SB_PAGEDOWN:
        return std::min(last, info.nPos + page);
    case SB_TOP:
        return info.nMin;
    case SB_BOTTOM:
        return last;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return info.nTrackPos;
    default:
        return info.nPos;
    }
}

int AnchorScrollTarget(int blockTop, int contentHeight, int clientHeight)
{
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires; a page
    // shorter than the view gives 0.
    return std::clamp(blockTop - 4, 0, std::max(0, contentHeight - clientHeight));
}

int ScrollIntoViewTarget(const SCROLLINFO& info, int top, int bottom, int clientTop, int clientBottom)
{
    // The top is tested first, so a band taller than the view shows its start. With position 100,
    // clientTop 0 and top -30 the result is 66.
    if (top < clientTop)
        return std::max(0, info.nPos - (clientTop - top + 4));
    if (bottom > clientBottom)
        return std::min(info.nMax - static_cast<int>(info.nPage) + 1, info.nPos + bottom - clientBottom + 4);
    return info.nPos;
}
