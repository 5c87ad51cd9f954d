#pragma once
// The arithmetic of the page view that needs no window: how a text is wrapped into a
// page, which archive entry a help link names, where a scroll code, an anchor or a
// child that must be seen puts the scroll position.

#include "platform/window/Messages.h"

#include <string>
#include <string_view>

// A text that does not start with <HTML> (in any case) is put between <HTML> and
// </HTML>; one that starts with neither <HTML> nor <BODY> also between <BODY> and </BODY>.
std::string WrapPageText(std::string_view text);

// The archive entry and the anchor a help link names: "%20" read as a blank, the page
// part before the first '#' without its extension, prefixed "FILE_"; the anchor after '#'.
struct HelpPageLink
{
    std::string entry;
    std::string anchor;
};
HelpPageLink ParseHelpPageLink(std::string_view link);

// The position a scroll code (SB_LINEUP ... SB_THUMBTRACK) moves a bar to: a line is a
// tenth of span (the client height or width), a page nine tenths; never past the range.
// Codes that do not move (SB_ENDSCROLL) keep the position.
int ScrollCodeTarget(UINT code, const SCROLLINFO& info, int span);

// The vertical position that shows an anchor block at the top (4 pixels above it),
// within 0 and contentHeight - clientHeight.
int AnchorScrollTarget(int blockTop, int contentHeight, int clientHeight);

// The position that makes the band top..bottom (in client coordinates of a view showing
// clientTop..clientBottom at position pos) wholly visible with 4 pixels to spare; pos
// when it already is.
int ScrollIntoViewTarget(const SCROLLINFO& info, int top, int bottom, int clientTop, int clientBottom);
