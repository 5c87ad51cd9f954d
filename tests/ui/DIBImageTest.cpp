// The skin's pictures: the build's artwork with the row layouts the buttons expect,
// files checked against their headers before a pixel is read, and the four ways of
// drawing (opaque, stretched, with a key colour, with the key colour white).

#include "ui/DIBImage.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/ImageDC.h"
#include "platform/system/File.h"
#include "tests/support/TestEnvironment.h"
#include "tests/ui/SkinTesting.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// The drawing tests expect this colour to be left out without calling SetTransparentColor first,
// so it has to match the key a new CDIBImage starts with.
constexpr COLORREF kMagenta = RGB(255, 0, 255);
// Fills the drawing surfaces before each picture is drawn, so a pixel that is still this colour
// was left untouched.
constexpr COLORREF kBlue = RGB(20, 40, 160);
constexpr COLORREF kOrange = RGB(240, 140, 20);

// A 4 x 4 picture, orange with a magenta middle (2 x 2).
std::string WriteKeyedPicture(int bpp)
{
    // Every call writes the same file name, so a second call replaces the first picture. Callers
    // must load or read one before asking for the next.
    CBitmap picture;
    EXPECT_TRUE(
        picture.CreateDib(4, 4, bpp, bpp == 8 ? std::vector<COLORREF>{kOrange, kMagenta} : std::vector<COLORREF>{}));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture.SetPixel(x, y, (x == 1 || x == 2) && (y == 1 || y == 2) ? kMagenta : kOrange);
    const std::string path = TestPath("keyed.bmp");
    EXPECT_TRUE(picture.SaveBmp(path));
    return path;
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Writes the lowest byte first, the order bitmap headers use: 1000 (0x3E8) becomes E8 03 00 00.
// There is no bounds check, so four bytes must exist from the given offset.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

TEST(SkinArtwork, EveryStripHasTheRowsItsButtonsExpect)
{
    UseSkinResources();
    struct Row
    {
        const char* name;
        int rows;      // rows the strip holds
        // Zero means the size is not checked; {"IDB_MDKBTN", 5, 0, 145} pins the height and leaves
        // the width free.
        int width = 0; // when the system fixes it
        int height = 0;
    };
    const Row strips[] = {
        {"IDB_SLDKBTN", 5, 114, 145},
        {"IDB_MDKBTN", 5, 0, 145},
        {"IDB_LLDKBTN", 5, 0, 145},
        {"IDB_SLTBTN", 5},
        {"IDB_MTBACK", 4},
        {"IDB_MTFORWARD", 4},
        {"IDB_MTQNA", 4},
        {"IDB_MTFORMS", 4},
        {"IDB_MTSAVE", 4},
        {"IDB_MTALERT_NONROUNDED", 4},
        {"IDB_MTEF", 4},
        {"IDB_MTPRINT", 4},
        {"IDB_MTHELP", 4},
        {"IDB_CONTENTSBTN", 4},
        {"IDB_INDEXBTN", 4},
        {"IDB_SEARCHBTN", 4},
        {"IDB_PRINTBTN", 4},
        {"IDB_FTSUPFORM", 4},
        {"IDB_FXOPENQNA", 4},
        {"IDB_FXDELETE", 4},
        {"IDB_FTPRINT_ALLROUNDED", 4},
        {"IDB_XCLOSE", 2},
        {"IDB_FORM", 4},
        {"IDB_HISTORY", 4},
        {"IDB_HELP", 4},
        {"IDB_FORMHELP", 4},
        {"IDB_SITEMAP", 4},
        {"IDB_FTPREV_S", 4},
        {"IDB_FTNEXT_S", 4},
        {"IDB_FTCONTENTS", 4},
        {"IDB_FTPRINT_S", 4},
        {"IDB_ZOOMHISTORY", 2},
        {"IDB_SHRINKHISTORY", 2},
        {"IDB_FORM_ZOOM_IN", 3},
        {"IDB_FORM_ZOOM_OUT", 3},
        {"IDB_TAXRADIO", 2},
        {"887", 1, 16, 16},
        {"888", 1, 16, 16},
        {"303", 1},
        {"305", 1},
        {"IDB_LTGRAY", 1},
        {"IDB_DKBLUE", 1},
        {"IDB_WHITE", 1},
    };
    for (const Row& row : strips) {
        SCOPED_TRACE(row.name);
        CDIBImage image;
        const std::string name = row.name;
        // A name that starts with a digit goes to the overload taking a number, so "887" loads
        // resource 887. The assertion ends the whole test at the first picture that fails to load.
        ASSERT_TRUE(name[0] >= '0' && name[0] <= '9' ? image.LoadFromResource(std::stoi(name))
                                                     : image.LoadFromResource(name));
        // Buttons cut a strip into equal rows, so no pixels may be left over: 145 / 5 gives rows
        // of 29, while a height of 146 would leave 1 and fail.
        EXPECT_EQ(image.GetHeight() % row.rows, 0);
        if (row.width) {
            EXPECT_EQ(image.GetWidth(), row.width);
        }
        if (row.height) {
            EXPECT_EQ(image.GetHeight(), row.height);
        }
    }
    // The page check box: four rows of 15 and one unused row of pixels.
    CDIBImage check;
    // Kept out of the table because 61 = 4 * 15 + 1, and the remainder check would fail on the
    // extra row.
    ASSERT_TRUE(check.LoadFromResource(475));
    EXPECT_EQ(check.GetWidth(), 15);
    EXPECT_EQ(check.GetHeight(), 61);
}

// The interview's right-column buttons show their whole caption on each face: no
// letter runs into the picture's right edge ("Show Information Windo").
TEST(SkinArtwork, TheRightColumnsButtonsShowTheirWholeCaption)
{
    UseSkinResources();
    for (const char* name : {"IDB_FORM_INSTRUCTIONS", "IDB_QTLHELP", "IDB_EXP_WINDOWVIEW"}) {
        SCOPED_TRACE(name);
        CDIBImage image;
        ASSERT_TRUE(image.LoadFromResource(name));
        const CBitmap& picture = image.GetBitmap();
        // The height is divided by five although only the first four rows are examined below.
        const int width = picture.Width(), rowHeight = picture.Height() / 5;
        const auto letter = [&](int x, int y) {
            const COLORREF c = picture.GetPixel(x, y);
            // The sum of the three channels separates dark from light: white gives 765 and magenta
            // 510, both above the limit, while a dark blue such as RGB(20, 40, 160) gives 220 and
            // counts as a letter.
            return GetRValue(c) + GetGValue(c) + GetBValue(c) < 400; // the caption's dark blue
        };
        for (int row = 0; row < 4; ++row) { // normal, pressed, hover, focused
            // The last three scanned columns count as the edge. In a picture 100 wide, x runs from
            // 24 to 96, and dark pixels at 94, 95 and 96 go to atTheEdge.
            int letters = 0, atTheEdge = 0;
            // Inside the frame (and clear of its rounded corners).
            for (int y = row * rowHeight + 4; y < (row + 1) * rowHeight - 4; ++y)
                for (int x = 24; x < width - 3; ++x)
                    if (letter(x, y))
                        (x >= width - 6 ? atTheEdge : letters)++;
            // Without this minimum, a blank row would pass the edge check simply by having no dark
            // pixels.
            EXPECT_GT(letters, 50) << "row " << row;
            EXPECT_EQ(atTheEdge, 0) << "row " << row;
        }
    }
}

TEST(SkinArtwork, TheSplashIs256ColoursWithAPaletteAndTheStripsAreTrueColour)
{
    UseSkinResources();
    CDIBImage splash;
    ASSERT_TRUE(splash.LoadFromResource("IDB_SPLASH"));
    EXPECT_EQ(splash.GetWidth(), 460);
    EXPECT_EQ(splash.GetHeight(), 280);
    EXPECT_EQ(splash.GetColorCount(), 256);
    EXPECT_NE(splash.GetPalette(), nullptr);
    CDIBImage strip;
    ASSERT_TRUE(strip.LoadFromResource("idb_sldkbtn")); // names without regard to case
    EXPECT_EQ(strip.GetColorCount(), 0);
    EXPECT_EQ(strip.GetPalette(), nullptr);
}

TEST(DIBImage, ColourCountFollowsTheDepth)
{
    const std::string eight = WriteKeyedPicture(8);
    CDIBImage image;
    ASSERT_TRUE(image.LoadFromFile(eight));
    // The file was created with two palette colours, yet the count is 256: it comes from the 8-bit
    // depth, not from the colours supplied.
    EXPECT_EQ(image.GetColorCount(), 256);
    ASSERT_NE(image.GetPalette(), nullptr);
    EXPECT_EQ(image.GetPalette()->GetEntryCount(), 256);
    const std::string full = WriteKeyedPicture(24);
    // Loading into the same object also shows that the palette of the 8-bit picture is gone
    // afterwards.
    ASSERT_TRUE(image.LoadFromFile(full));
    EXPECT_EQ(image.GetColorCount(), 0);
    EXPECT_EQ(image.GetPalette(), nullptr);
    EXPECT_EQ(image.GetWidth(), 4);
}

TEST(DIBImage, DamagedFilesAreRefusedAndLeaveTheImageEmpty)
{
    const std::vector<uint8_t> good = ReadBytes(WriteKeyedPicture(8));
    // 14-byte file header, then the 40-byte information header.
    struct Damage
    {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> apply;
    };
    // Offsets count from the start of the file: 14 header size, 18 width, 22 height, 28 depth, 30
    // compression, 46 colours used. Cutting at 14 + 40 + 20 leaves five of the four-byte colour
    // entries, and 0xFFFFFFF0 reads as a width of -16.
    const Damage damages[] = {
        {"cut inside the header", [](auto& b) { b.resize(30); }},
        {"cut inside the colour table", [](auto& b) { b.resize(14 + 40 + 20); }},
        {"cut inside the pixels", [](auto& b) { b.resize(b.size() - 3); }},
        {"an unknown header size", [](auto& b) { Put32(b, 14, 7); }},
        {"a width of zero", [](auto& b) { Put32(b, 18, 0); }},
        {"a negative width", [](auto& b) { Put32(b, 18, 0xFFFFFFF0u); }},
        {"an enormous height", [](auto& b) { Put32(b, 22, 0x7FFFFFF0u); }},
        {"an impossible depth", [](auto& b) { b[28] = 7; }},
        {"run-length compression", [](auto& b) { Put32(b, 30, 1); }},
        {"more colours than the depth allows", [](auto& b) { Put32(b, 46, 1000); }},
        {"not a bitmap at all",
         [](auto& b) {
             std::memcpy(b.data(), "GIF89a", 6);
             b.resize(20);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Each case starts from a fresh copy, so one damage never carries over into the next.
        std::vector<uint8_t> bytes = good;
        damage.apply(bytes);
        const std::string path = TestPath("damaged.bmp");
        ASSERT_TRUE(WriteFileAtomically(path, bytes.data(), bytes.size()));
        CDIBImage image;
        ASSERT_TRUE(image.LoadFromFile(WriteKeyedPicture(24))); // what was held is freed first
        EXPECT_FALSE(image.LoadFromFile(path));
        EXPECT_FALSE(image.IsLoaded());
        EXPECT_EQ(image.GetWidth(), 0);
        EXPECT_EQ(image.GetColorCount(), 0);
        // Drawing an empty image draws nothing.
        CImageDC dc(8, 8, kBlue);
        image.Draw(&dc, 0, 0);
        image.DrawTransparent(&dc, 0, 0);
        // Had the earlier 24-bit picture survived the failed load, the opaque Draw would have
        // turned this pixel magenta.
        EXPECT_EQ(dc.GetPixel(1, 1), kBlue);
    }
    CDIBImage missing;
    EXPECT_FALSE(missing.LoadFromFile(TestPath("nowhere.bmp")));
    EXPECT_FALSE(missing.LoadFromResource("IDB_NO_SUCH_PICTURE"));
}

TEST(DIBImage, KeyColourLetsANonWhiteBackgroundShowThrough)
{
    CDIBImage image;
    ASSERT_TRUE(image.LoadFromFile(WriteKeyedPicture(24)));
    CImageDC transparent(8, 8, kBlue);
    // Drawn at (2, 2), the picture covers 2 to 5 both ways, so surface pixel (3, 3) is picture
    // pixel (1, 1), the first magenta one.
    image.DrawTransparent(&transparent, 2, 2);
    EXPECT_EQ(transparent.GetPixel(2, 2), kOrange);
    EXPECT_EQ(transparent.GetPixel(3, 3), kBlue); // magenta lets the blue through
    EXPECT_EQ(transparent.GetPixel(4, 4), kBlue);
    EXPECT_EQ(transparent.GetPixel(5, 5), kOrange);

    CImageDC opaque(8, 8, kBlue);
    image.Draw(&opaque, 2, 2);
    EXPECT_EQ(opaque.GetPixel(3, 3), kMagenta);

    CImageDC white(8, 8, kBlue);
    image.DrawOnWhite(&white, 2, 2);
    EXPECT_EQ(white.GetPixel(3, 3), RGB(255, 255, 255));
    EXPECT_EQ(white.GetPixel(2, 2), kOrange);

    // Another key colour: only its low 24 bits count.
    image.SetTransparentColor(0x02000000 | kOrange);
    EXPECT_EQ(image.GetTransparentColor(), kOrange);
    CImageDC other(8, 8, kBlue);
    image.DrawTransparent(&other, 2, 2);
    // The roles are now swapped: the orange border lets the blue through and magenta is an
    // ordinary colour.
    EXPECT_EQ(other.GetPixel(2, 2), kBlue);
    EXPECT_EQ(other.GetPixel(3, 3), kMagenta);
    CImageDC otherWhite(8, 8, kBlue);
    image.DrawOnWhite(&otherWhite, 2, 2);
    EXPECT_EQ(otherWhite.GetPixel(2, 2), RGB(255, 255, 255));
    EXPECT_EQ(otherWhite.GetPixel(3, 3), kMagenta);
}

TEST(DIBImage, KeyPixelsAndPartsAndStretching)
{
    CDIBImage image;
    EXPECT_TRUE(image.IsKeyPixel(0, 0)); // no picture
    ASSERT_TRUE(image.LoadFromFile(WriteKeyedPicture(8)));
    EXPECT_TRUE(image.IsKeyPixel(1, 1));
    EXPECT_FALSE(image.IsKeyPixel(0, 0));
    // Columns run from 0 to 3, so 4 is the first one outside; points off the picture count as key
    // pixels.
    EXPECT_TRUE(image.IsKeyPixel(4, 0)); // outside
    EXPECT_TRUE(image.IsKeyPixel(-1, 2));

    // A part: the 2 x 2 middle.
    CImageDC part(8, 8, kBlue);
    image.DrawPart(&part, 0, 0, 2, 2, 1, 1);
    EXPECT_EQ(part.GetPixel(1, 1), kMagenta);
    EXPECT_EQ(part.GetPixel(2, 2), kBlue);
    // Stretched, the same part fills 6 x 6.
    image.SetStretchSize(6, 6);
    CImageDC stretched(8, 8, kBlue);
    // Starting at (1, 1), six pixels reach to 6, which leaves 7 blue.
    image.DrawPart(&stretched, 1, 1, 2, 2, 1, 1);
    EXPECT_EQ(stretched.GetPixel(6, 6), kMagenta);
    EXPECT_EQ(stretched.GetPixel(7, 7), kBlue);
    // The stretch size stays set between draws; clearing it restores the natural 4 x 4 size that
    // the tiling below relies on.
    image.SetStretchSize(0, 0);

    // Tiled from a corner across an area.
    CImageDC tiled(10, 10, kBlue);
    image.Tile(&tiled, CRect(0, 0, 10, 10));
    EXPECT_EQ(tiled.GetPixel(4, 4), kOrange);
    EXPECT_EQ(tiled.GetPixel(5, 5), kMagenta);
    // The third tile starts at 8 and is cut off at 10, so (9, 9) shows its pixel (1, 1).
    EXPECT_EQ(tiled.GetPixel(9, 9), kMagenta);
}
