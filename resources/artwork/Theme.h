#pragma once
// The colours of the skin: one blue family for headings, buttons and dark panels, light
// grey and white for dialogs and pages, and a few accents for the icons.

#include "resources/artwork/Canvas.h"

namespace artwork {

// Headings and the skin's blue (the programs's heading colour).
inline constexpr Color kBrand{7, 90, 175};
inline constexpr Color kBrandDark{10, 52, 108};
inline constexpr Color kBrandLight{96, 160, 232};
// The dark panels (the forms toolbar, the window view): the tile "IDB_DKBLUE".
inline constexpr Color kNavy{30, 64, 112};
// Dialogs and toolbars: the tile "IDB_LTGRAY".
inline constexpr Color kLightGray{236, 238, 241};
// The window view's panes.
inline constexpr Color kPaleBlue{235, 246, 255};
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kInk{38, 46, 58};
inline constexpr Color kMuted{150, 156, 166};
inline constexpr Color kGold{246, 182, 44};
inline constexpr Color kGreen{40, 150, 70};
inline constexpr Color kRed{206, 54, 44};
inline constexpr Color kAmber{242, 166, 30};
// The key colour of pictures drawn transparently (magenta).
inline constexpr Color kKey{255, 0, 255};

} // namespace artwork
