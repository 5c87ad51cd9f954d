/*
 * Registers the skin's bitmap folder and turns the hand cursor's picture into ARGB pixels for the
 * platform's cursor table.
 */
#include "ui/SkinResources.h"

#include "platform/draw/Bitmap.h"
#include "platform/framework/Resources.h"
#include "platform/system/Path.h"
#include "platform/window/Cursor.h"

#include <vector>

namespace {

constexpr int kHandCursor = 310;
// The cursor's picture marks its transparent pixels in magenta.
constexpr COLORREF kCursorKey = RGB(255, 0, 255);

bool RegisterHandCursor(const std::string& path)
{
    CBitmap picture;
    if (!picture.LoadFromFile(path))
        return false;
    const int width = picture.Width(), height = picture.Height();
    std::vector<uint32_t> argb;
    // Widened before multiplying, so the product is not computed in int.
    argb.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = PlainColor(picture.GetPixel(x, y));
            // The key colour becomes 0, fully transparent; other pixels get full alpha, with red
            // moved to the high colour byte. RGB(16, 32, 48) becomes 0xFF102030.
            argb.push_back(c == kCursorKey ? 0u
                                           : 0xFF000000u | (uint32_t{GetRValue(c)} << 16) |
                                                 (uint32_t{GetGValue(c)} << 8) | GetBValue(c));
        }
    // The hot spot is the fingertip.
    return RegisterCursorResource(kHandCursor, width, height, argb, CPoint(5, 0));
}

} // namespace

bool LoadSkinResources()
{
    const std::string folder = ResourceFolder();
    const bool bitmaps = RegisterBitmapFolder(PathJoin(folder, "bitmaps")) > 0;
    // Both results are taken before they are combined, so missing bitmaps do not keep the cursor
    // from being registered.
    const bool cursor = RegisterHandCursor(PathJoin(folder, "cursors/310.bmp"));
    return bitmaps && cursor;
}
