// Bitmaps: .bmp files and packed DIBs of every depth, the program's bitmap resources,
// key-colour transparency, tiling and image lists.

#include "tests/platform/DrawingTestSupport.h"

#include "platform/draw/Bitmap.h"
#include "platform/draw/ImageList.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "tests/support/HoldPoint.h"
#include "tests/support/TestEnvironment.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <thread>

namespace {

void Put16(std::string& s, int v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, int64_t v)
{
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A .bmp file written the way the platform's tools write them: the 14-byte file
// header, a 40-byte info header, the colour table and bottom-up rows padded to four
// bytes. pixel(x, y) gives an index (depths up to 8) or a COLORREF.
template <typename Pixel>
std::string MakeBmp(int width, int height, int bpp, const std::vector<COLORREF>& table, Pixel pixel)
{
    const int stride = ((width * bpp + 31) / 32) * 4;
    std::string dib;
    Put32(dib, 40);
    Put32(dib, width);
    Put32(dib, height);
    Put16(dib, 1);
    Put16(dib, bpp);
    Put32(dib, 0);
    Put32(dib, stride * height);
    Put32(dib, 2835);
    Put32(dib, 2835);
    Put32(dib, static_cast<int64_t>(table.size()));
    Put32(dib, 0);
    for (COLORREF c : table) {
        dib += static_cast<char>(GetBValue(c));
        dib += static_cast<char>(GetGValue(c));
        dib += static_cast<char>(GetRValue(c));
        dib += '\0';
    }
    for (int row = height - 1; row >= 0; --row) {
        std::string line(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const uint32_t v = pixel(x, row);
            switch (bpp) {
            case 1:
                if (v)
                    line[x / 8] = static_cast<char>(line[x / 8] | (0x80 >> (x % 8)));
                break;
            case 4:
                line[x / 2] = static_cast<char>(line[x / 2] | (v << ((x % 2) ? 0 : 4)));
                break;
            case 8:
                line[x] = static_cast<char>(v);
                break;
            case 24:
                line[3 * x] = static_cast<char>(GetBValue(v));
                line[3 * x + 1] = static_cast<char>(GetGValue(v));
                line[3 * x + 2] = static_cast<char>(GetRValue(v));
                break;
            case 32:
                line[4 * x] = static_cast<char>(GetBValue(v));
                line[4 * x + 1] = static_cast<char>(GetGValue(v));
                line[4 * x + 2] = static_cast<char>(GetRValue(v));
                break;
            }
        }
        dib += line;
    }
    std::string file = "BM";
    Put32(file, 14 + static_cast<int64_t>(dib.size()));
    Put32(file, 0);
    Put32(file, 14 + 40 + 4 * static_cast<int64_t>(table.size()));
    return file + dib;
}

std::string WriteFixture(const std::string& name, const std::string& bytes)
{
    const std::string path = TestPath(name);
    EXPECT_TRUE(WriteFileAtomically(path, bytes));
    return path;
}

TEST(Bitmap, LoadsEveryDepthFromBmpFiles)
{
    const std::vector<COLORREF> table16 = {RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
                                           RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
                                           RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
                                           RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
    std::vector<COLORREF> table256;
    for (int i = 0; i < 256; ++i)
        table256.push_back(RGB(i, 255 - i, (i * 7) & 0xFF));
    struct Case
    {
        int bpp;
        std::vector<COLORREF> table;
    } cases[] = {{1, {RGB(0, 0, 0), RGB(255, 255, 255)}}, {4, table16}, {8, table256}, {24, {}}, {32, {}}};
    // 13 x 5: odd widths exercise the row padding of every depth.
    const int w = 13, h = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bpp);
        auto pixel = [&](int x, int y) -> uint32_t {
            if (c.bpp <= 8)
                return static_cast<uint32_t>((x * 3 + y * 5) % (1 << c.bpp));
            return RGB(x * 19, y * 50, (x + y) * 9);
        };
        const std::string path =
            WriteFixture("depth" + std::to_string(c.bpp) + ".bmp", MakeBmp(w, h, c.bpp, c.table, pixel));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadFromFile(path)) << bitmap.LoadError();
        EXPECT_EQ(bitmap.GetSize(), CSize(w, h));
        EXPECT_EQ(bitmap.GetBitsPerPixel(), c.bpp);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const COLORREF expected = c.bpp <= 8 ? c.table[pixel(x, y)] : pixel(x, y);
                ASSERT_EQ(bitmap.GetPixel(x, y), expected) << x << "," << y;
            }
        // Saved and loaded again, it is the same picture at the same depth.
        ASSERT_TRUE(bitmap.SaveBmp(path + ".again.bmp"));
        CBitmap again;
        ASSERT_TRUE(again.LoadFromFile(path + ".again.bmp"));
        EXPECT_EQ(again.GetBitsPerPixel(), c.bpp <= 8 ? c.bpp : 24);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(again.GetPixel(x, y), bitmap.GetPixel(x, y));
    }
}

TEST(Bitmap, FindsFilesWithBackslashesAndAnyCase)
{
    CreateFolder(TestPath("Images"));
    WriteFixture("Images/IDB_White.bmp", MakeBmp(2, 2, 24, {}, [](int, int) { return RGB(255, 255, 255); }));
    CBitmap bitmap;
    EXPECT_TRUE(bitmap.LoadFromFile(TestFolder() + "\\IMAGES\\idb_white.BMP"));
    EXPECT_EQ(bitmap.GetPixel(1, 1), RGB(255, 255, 255));
}

TEST(Bitmap, RefusesDamagedFilesWithAReason)
{
    const std::string good = MakeBmp(8, 8, 8, std::vector<COLORREF>(256, RGB(1, 2, 3)), [](int, int) { return 7u; });
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* reason = nullptr; // a part of the message, where it matters
    } cases[] = {
        {"empty", ""},
        {"not a bitmap", "GIF89a............................................"},
        {"cut in the header", good.substr(0, 30)},
        {"cut in the table", good.substr(0, 200)},
        {"cut in the pixels", good.substr(0, good.size() - 10)},
        {"huge",
         [&] {
             std::string s = good;
             s[18] = '\xFF';
             s[19] = '\xFF';
             s[20] = '\xFF';
             s[21] = '\x7F';
             return s;
         }(),
         "size is not valid"},
        {"height of the most negative number",
         [&] {
             std::string s = good;
             s.replace(22, 4, std::string("\x00\x00\x00\x80", 4));
             return s;
         }(),
         "size is not valid"},
        {"compressed",
         [&] {
             std::string s = good;
             s[30] = 1; // run-length encoded
             return s;
         }()},
    };
    for (const Case& c : cases) {
        CBitmap bitmap;
        EXPECT_FALSE(bitmap.LoadFromBmpBytes(c.bytes.data(), c.bytes.size())) << c.name;
        EXPECT_FALSE(bitmap.LoadError().empty()) << c.name;
        if (c.reason) {
            EXPECT_NE(bitmap.LoadError().find(c.reason), std::string::npos) << c.name << ": " << bitmap.LoadError();
        }
        EXPECT_FALSE(bitmap.IsCreated()) << c.name;
    }
    CBitmap missing;
    EXPECT_FALSE(missing.LoadFromFile(TestPath("none.bmp")));
}

TEST(Bitmap, ResourcesByNameWithoutCaseAndByNumber)
{
    ClearBitmapResources();
    const std::string white = MakeBmp(4, 4, 24, {}, [](int, int) { return RGB(255, 255, 255); });
    RegisterBitmapResource(ResourceId("IDB_WHITE"), std::vector<uint8_t>(white.begin(), white.end()));
    // A packed DIB (no file header) registers as well.
    const std::string red = MakeBmp(3, 2, 24, {}, [](int, int) { return RGB(255, 0, 0); }).substr(14);
    RegisterBitmapResource(892, std::vector<uint8_t>(red.begin(), red.end()));
    CreateFolder(TestPath("res"));
    WriteFixture("res/251-IDB_BACK.bmp", MakeBmp(5, 5, 8, {RGB(0, 0, 255)}, [](int, int) { return 0u; }));
    WriteFixture("res/idb_ltgray.BMP", MakeBmp(5, 5, 24, {}, [](int, int) { return RGB(192, 192, 192); }));
    EXPECT_EQ(RegisterBitmapFolder(TestPath("res")), 2);

    CBitmap a, b, c, d, e;
    EXPECT_TRUE(a.LoadBitmap("idb_white"));
    EXPECT_EQ(a.GetSize(), CSize(4, 4));
    EXPECT_TRUE(b.LoadBitmap(892));
    EXPECT_EQ(b.GetPixel(2, 1), RGB(255, 0, 0));
    EXPECT_TRUE(c.LoadBitmap(251));
    EXPECT_TRUE(d.LoadBitmap("IDB_Back"));
    EXPECT_EQ(d.GetPixel(0, 0), RGB(0, 0, 255));
    EXPECT_TRUE(e.LoadBitmap("#892"));
    CBitmap f;
    EXPECT_TRUE(f.LoadBitmap("IDB_LTGRAY"));
    CBitmap none;
    EXPECT_FALSE(none.LoadBitmap("IDB_NOTHING"));
    EXPECT_NE(none.LoadError().find("IDB_NOTHING"), std::string::npos);
    ClearBitmapResources();
}

TEST(Bitmap, AResourceDecodedOnceStaysAsRegisteredWhateverItsBitmapsBecome)
{
    ClearBitmapResources();
    const std::string white = MakeBmp(4, 4, 24, {}, [](int, int) { return RGB(255, 255, 255); });
    RegisterBitmapResource(ResourceId("IDB_WHITE"), std::vector<uint8_t>(white.begin(), white.end()));
    CBitmap written, painted;
    ASSERT_TRUE(written.LoadBitmap("IDB_WHITE"));
    ASSERT_TRUE(painted.LoadBitmap("IDB_WHITE"));
    written.SetPixel(0, 0, RGB(255, 0, 0));
    {
        CImageDC screen(4, 4, RGB(0, 0, 0));
        CDC memory;
        memory.CreateCompatibleDC(&screen);
        memory.SelectObject(&painted);
        memory.FillSolidRect(CRect(0, 0, 4, 4), RGB(0, 0, 255));
    }
    EXPECT_EQ(painted.GetPixel(1, 1), RGB(0, 0, 255));
    EXPECT_EQ(written.GetPixel(0, 0), RGB(255, 0, 0));
    // A bitmap loaded afterwards has the resource's own pixels.
    CBitmap fresh;
    ASSERT_TRUE(fresh.LoadBitmap("IDB_WHITE"));
    EXPECT_EQ(fresh.GetPixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(fresh.GetPixel(1, 1), RGB(255, 255, 255));
    // A resource registered again under the name is what loads from then on.
    const std::string black = MakeBmp(2, 2, 24, {}, [](int, int) { return RGB(0, 0, 0); });
    RegisterBitmapResource(ResourceId("IDB_WHITE"), std::vector<uint8_t>(black.begin(), black.end()));
    CBitmap again;
    ASSERT_TRUE(again.LoadBitmap("IDB_WHITE"));
    EXPECT_EQ(again.GetSize(), CSize(2, 2));
    EXPECT_EQ(again.GetPixel(0, 0), RGB(0, 0, 0));
    ClearBitmapResources();
}

namespace {

HoldPoint& TheDecodeHold()
{
    static HoldPoint point;
    return point;
}

} // namespace

// The start turns the decoding ahead off once its window is drawn, with keys typed as the
// window appeared still to be handled: it does not wait there for the picture the thread
// has in hand, which a busy machine may not have run yet.
TEST(Bitmap, TurningTheDecodingAheadOffDoesNotWaitForThePictureInHand)
{
    ClearBitmapResources();
    CreateFolder(TestPath("held"));
    WriteFixture("held/IDB_HELD.bmp", MakeBmp(4, 2, 24, {}, [](int, int) { return RGB(0, 128, 0); }));
    ASSERT_EQ(RegisterBitmapFolder(TestPath("held")), 1);
    SetBeforeResourceDecodeForTests([] { TheDecodeHold().Hold(); });

    DecodeBitmapResourcesAhead(true);
    CBitmap picture;
    ASSERT_TRUE(picture.LoadBitmap("IDB_HELD"));
    if (!TheDecodeHold().WaitUntilHeld())
        ADD_FAILURE() << "the picture was not decoded ahead";
    EXPECT_TRUE(DoneWhileHeld(TheDecodeHold(), [] { DecodeBitmapResourcesAhead(false); }))
        << "waited for the picture";
    EXPECT_EQ(picture.GetPixel(3, 1), RGB(0, 128, 0));
    SetBeforeResourceDecodeForTests(nullptr);
    ClearBitmapResources();
}

// Turned off while its thread has a picture in hand and on again before that thread saw
// it go off (a start run again in the same process): the thread still ends, and turning
// the decoding on, which waits for it, comes back.
TEST(Bitmap, TheDecodingAheadTurnedOffAndOnAgainBeforeItsThreadWokeComesBack)
{
    static HoldPoint hold;
    ClearBitmapResources();
    CreateFolder(TestPath("again"));
    WriteFixture("again/IDB_AGAIN.bmp", MakeBmp(4, 2, 24, {}, [](int, int) { return RGB(0, 0, 128); }));
    ASSERT_EQ(RegisterBitmapFolder(TestPath("again")), 1);
    SetBeforeResourceDecodeForTests([] { hold.Hold(); });

    DecodeBitmapResourcesAhead(true);
    CBitmap picture;
    ASSERT_TRUE(picture.LoadBitmap("IDB_AGAIN"));
    ASSERT_TRUE(hold.WaitUntilHeld()) << "the picture was not decoded ahead";
    DecodeBitmapResourcesAhead(false);
    std::mutex mutex;
    std::condition_variable changed;
    bool on = false;
    std::thread turningOn([&] {
        DecodeBitmapResourcesAhead(true);
        std::lock_guard lock(mutex);
        on = true;
        changed.notify_all();
    });
    // The decoding is on again (the thread waits for the old one) before it lets go.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    hold.LetGo();
    bool cameBack = false;
    {
        std::unique_lock lock(mutex);
        cameBack = changed.wait_for(lock, std::chrono::seconds(10), [&] { return on; });
    }
    if (!cameBack)
        DecodeBitmapResourcesAhead(false); // lets the old thread end, so that the test ends
    turningOn.join();
    EXPECT_TRUE(cameBack) << "turning the decoding on again waited for ever";
    DecodeBitmapResourcesAhead(false);
    EXPECT_EQ(picture.GetPixel(3, 1), RGB(0, 0, 128));
    SetBeforeResourceDecodeForTests(nullptr);
    ClearBitmapResources();
}

TEST(Bitmap, WhileTheStartDecodesAheadAPictureLoadedIsDecodedBeforeItIsDrawnAndOnlyThen)
{
    ClearBitmapResources();
    CreateFolder(TestPath("ahead"));
    for (const char* name : {"ahead/IDB_FIRST.bmp", "ahead/IDB_LATER.bmp"})
        WriteFixture(name, MakeBmp(4, 2, 24, {}, [](int x, int) { return x < 2 ? RGB(255, 0, 0) : RGB(0, 0, 255); }));
    ASSERT_EQ(RegisterBitmapFolder(TestPath("ahead")), 2);
    const int before = BitmapResourceDecodes();
    const auto decodedWithin = [](int count, std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (BitmapResourceDecodes() < count && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return BitmapResourceDecodes();
    };

    // Loaded while on: decoded with nothing drawn, once, and drawn as it is.
    DecodeBitmapResourcesAhead(true);
    CBitmap first;
    ASSERT_TRUE(first.LoadBitmap("IDB_FIRST"));
    EXPECT_EQ(decodedWithin(before + 1, std::chrono::seconds(10)), before + 1);
    CImageDC dc(4, 2, RGB(0, 0, 0));
    ASSERT_TRUE(dc.DrawBitmap(first, 0, 0, 4, 2, 0, 0, 4, 2, SRCCOPY));
    EXPECT_EQ(dc.GetPixel(0, 1), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(3, 0), RGB(0, 0, 255));
    EXPECT_EQ(BitmapResourceDecodes(), before + 1);

    // Off: a picture loaded now waits to be drawn.
    DecodeBitmapResourcesAhead(false);
    CBitmap later;
    ASSERT_TRUE(later.LoadBitmap("IDB_LATER"));
    EXPECT_EQ(decodedWithin(before + 2, std::chrono::milliseconds(50)), before + 1);
    EXPECT_EQ(later.GetPixel(3, 1), RGB(0, 0, 255));
    EXPECT_EQ(BitmapResourceDecodes(), before + 2);
    ClearBitmapResources();
}

TEST(Bitmap, AResourceIsDecodedWhenItsPixelsAreFirstNeededAndOnceForAllItsBitmaps)
{
    ClearBitmapResources();
    CreateFolder(TestPath("lazy"));
    WriteFixture("lazy/IDB_STRIP.bmp",
                 MakeBmp(6, 4, 24, {}, [](int, int y) { return y < 2 ? RGB(255, 0, 0) : RGB(0, 0, 255); }));
    ASSERT_EQ(RegisterBitmapFolder(TestPath("lazy")), 1);
    const std::string packed = MakeBmp(3, 3, 8, {RGB(0, 128, 0)}, [](int, int) { return 0u; }).substr(14);
    RegisterBitmapResource(ResourceId("IDB_PACKED"), std::vector<uint8_t>(packed.begin(), packed.end()));
    const int before = BitmapResourceDecodes();

    // Loaded, measured and copied: a button needs no more to be made, and no pixel is
    // decoded for it.
    CBitmap strip, again, indexed;
    ASSERT_TRUE(strip.LoadBitmap("IDB_STRIP"));
    ASSERT_TRUE(again.LoadBitmap("IDB_STRIP"));
    ASSERT_TRUE(indexed.LoadBitmap("IDB_PACKED"));
    EXPECT_EQ(strip.GetSize(), CSize(6, 4));
    BITMAP info;
    ASSERT_TRUE(strip.GetBitmap(&info));
    EXPECT_EQ(info.bmBitsPixel, 24);
    EXPECT_EQ(indexed.GetBitsPerPixel(), 8);
    const CBitmap copy(strip);
    EXPECT_TRUE(copy.IsCreated());
    EXPECT_EQ(BitmapResourceDecodes(), before);

    // Drawn: decoded once, for every bitmap of the resource, loaded before or after.
    CImageDC dc(10, 10, RGB(0, 0, 0));
    ASSERT_TRUE(dc.DrawBitmap(strip, 0, 0, 6, 4, 0, 0, 6, 4, SRCCOPY));
    EXPECT_EQ(dc.GetPixel(0, 3), RGB(0, 0, 255));
    EXPECT_EQ(BitmapResourceDecodes(), before + 1);
    EXPECT_EQ(again.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(copy.GetPixel(5, 3), RGB(0, 0, 255));
    CBitmap later;
    ASSERT_TRUE(later.LoadBitmap("idb_strip"));
    EXPECT_EQ(later.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(BitmapResourceDecodes(), before + 1);
    // The folder registered again (start-up's skin does, after the resource folder
    // was read) keeps what was read of its files.
    ASSERT_EQ(RegisterBitmapFolder(TestPath("lazy")), 1);
    CBitmap reregistered;
    ASSERT_TRUE(reregistered.LoadBitmap("IDB_STRIP"));
    EXPECT_EQ(reregistered.GetPixel(0, 3), RGB(0, 0, 255));
    EXPECT_EQ(BitmapResourceDecodes(), before + 1);
    // The other's colour table (a palette made as the picture loads) comes from its
    // header: its pixels are first needed when one is read, and are then those of the
    // table.
    const std::vector<COLORREF> table = indexed.GetColorTable();
    ASSERT_EQ(table.size(), 256u);
    EXPECT_EQ(table[0], RGB(0, 128, 0));
    EXPECT_EQ(table[255], RGB(0, 0, 0));
    EXPECT_EQ(BitmapResourceDecodes(), before + 1);
    EXPECT_EQ(indexed.GetPixel(2, 2), RGB(0, 128, 0));
    EXPECT_EQ(indexed.GetColorTable(), table);
    EXPECT_EQ(BitmapResourceDecodes(), before + 2);
    ClearBitmapResources();
}

TEST(Bitmap, ADamagedResourceFailsToLoadThoughItsPixelsAreNotDecodedYet)
{
    ClearBitmapResources();
    const std::string good = MakeBmp(8, 8, 8, std::vector<COLORREF>(256, RGB(1, 2, 3)), [](int, int) { return 7u; });
    struct Case
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"not a bitmap", "GIF89a............................................"},
        {"cut in the table", good.substr(0, 200)},
        {"cut in the pixels", good.substr(0, good.size() - 10)},
        {"compressed",
         [&] {
             std::string s = good;
             s[30] = 1;
             return s;
         }()},
    };
    for (const Case& c : cases) {
        // From a file of the resource folder and from bytes registered.
        RegisterBitmapResourceFile(ResourceId("IDB_FILE"), WriteFixture("damaged.bmp", c.bytes));
        RegisterBitmapResource(ResourceId("IDB_BYTES"), std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()));
        for (const char* name : {"IDB_FILE", "IDB_BYTES"}) {
            CBitmap bitmap;
            EXPECT_FALSE(bitmap.LoadBitmap(name)) << c.name << " " << name;
            EXPECT_FALSE(bitmap.LoadError().empty()) << c.name << " " << name;
            EXPECT_FALSE(bitmap.IsCreated()) << c.name << " " << name;
        }
    }
    RegisterBitmapResourceFile(ResourceId("IDB_GONE"), TestPath("gone.bmp"));
    CBitmap gone;
    EXPECT_FALSE(gone.LoadBitmap("IDB_GONE"));
    EXPECT_FALSE(gone.LoadError().empty());
    ClearBitmapResources();
}

TEST(Bitmap, KeyColourPixelsAreLeftOut)
{
    CBitmap icon;
    icon.CreateDib(4, 4, 24);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            icon.SetPixel(x, y, (x + y) % 2 ? RGB(255, 0, 255) : RGB(0, 0, 128));
    icon.SetPixel(0, 0, RGB(254, 0, 255)); // near the key is not the key
    CImageDC dc(10, 10, RGB(0, 255, 0));
    ASSERT_TRUE(dc.DrawBitmapTransparent(icon, 2, 3));
    EXPECT_EQ(dc.GetPixel(2, 3), RGB(254, 0, 255));
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(0, 255, 0)); // key: the background shows
    EXPECT_EQ(dc.GetPixel(4, 3), RGB(0, 0, 128));
    // A white key, as the navigation icons use.
    CImageDC white(10, 10, RGB(0, 255, 0));
    white.DrawBitmapTransparent(icon, 0, 0, RGB(0, 0, 128));
    EXPECT_EQ(white.GetPixel(2, 0), RGB(0, 255, 0));
    EXPECT_EQ(white.GetPixel(1, 0), RGB(255, 0, 255));

    // TransparentBlt from a memory context does the same.
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    memory.SelectObject(&icon);
    CImageDC blt(10, 10, RGB(0, 255, 0));
    blt.TransparentBlt(0, 0, 4, 4, &memory, 0, 0, 4, 4, RGB(255, 0, 255));
    EXPECT_EQ(blt.GetPixel(1, 0), RGB(0, 255, 0));
    EXPECT_EQ(blt.GetPixel(2, 0), RGB(0, 0, 128));
}

TEST(Bitmap, TilesFromAnOffsetAndStretches)
{
    CBitmap tile;
    tile.CreateDib(3, 2, 24);
    tile.SetPixel(0, 0, RGB(255, 0, 0));
    CImageDC dc(20, 20);
    // Scrolled by (1, 1): the first whole tile starts at (2, 1) and repeats every 3 x 2.
    ASSERT_TRUE(dc.TileBitmap(tile, CRect(0, 0, 20, 20), CPoint(-1, -1)));
    EXPECT_EQ(dc.GetPixel(2, 1), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(5, 3), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(3, 1), RGB(0, 0, 0));

    // Only what the clip leaves is tiled, the part of a tile at its edge included.
    CImageDC clipped(20, 20, RGB(0, 255, 0));
    clipped.ExcludeClipRect(CRect(0, 0, 10, 20));
    ASSERT_TRUE(clipped.TileBitmap(tile, CRect(0, 0, 20, 20), CPoint(-1, -1)));
    EXPECT_EQ(clipped.GetPixel(8, 1), RGB(0, 255, 0));
    EXPECT_EQ(clipped.GetPixel(9, 1), RGB(0, 255, 0));
    EXPECT_EQ(clipped.GetPixel(10, 1), RGB(0, 0, 0));
    EXPECT_EQ(clipped.GetPixel(11, 1), RGB(255, 0, 0));
    EXPECT_EQ(clipped.GetPixel(17, 19), RGB(255, 0, 0));

    // A pattern of one colour fills the same pixels, inside the area and the clip only.
    CBitmap plain;
    plain.CreateDib(4, 4, 24);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            plain.SetPixel(x, y, RGB(0, 0, 200));
    CImageDC filled(20, 20, RGB(0, 255, 0));
    filled.ExcludeClipRect(CRect(0, 0, 10, 20));
    ASSERT_TRUE(filled.TileBitmap(plain, CRect(0, 0, 15, 20), CPoint(-1, -1)));
    EXPECT_EQ(filled.GetPixel(9, 5), RGB(0, 255, 0));
    EXPECT_EQ(filled.GetPixel(10, 5), RGB(0, 0, 200));
    EXPECT_EQ(filled.GetPixel(14, 19), RGB(0, 0, 200));
    EXPECT_EQ(filled.GetPixel(15, 5), RGB(0, 255, 0));

    CImageDC big(20, 20);
    ASSERT_TRUE(big.DrawBitmap(tile, 0, 0, 9, 6, 0, 0, 3, 2));
    EXPECT_EQ(big.GetPixel(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(big.GetPixel(3, 3), RGB(0, 0, 0));
}

// An 8-bit picture (the splash) is drawn on the main thread alone: the toolkit's own
// drawing of one of a hundred lines or more hands pieces to its thread pool and waits for
// them, on a busy machine until the pool's threads are run at all. The pool here has one
// thread, kept busy until the drawing is done or a watchdog gives up on it.
TEST(Bitmap, AnEightBitPictureIsDrawnWithoutWaitingForOtherThreads)
{
    std::vector<COLORREF> table;
    for (int i = 0; i < 256; ++i)
        table.push_back(RGB(i, 255 - i, (i * 7) & 0xFF));
    const auto index = [](int x, int y) { return static_cast<uint32_t>((x + 3 * y) % 256); };
    const std::string path = WriteFixture("splash8.bmp", MakeBmp(200, 150, 8, table, index));
    CBitmap picture;
    ASSERT_TRUE(picture.LoadFromFile(path)) << picture.LoadError();
    ASSERT_EQ(picture.GetBitsPerPixel(), 8);

    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    HoldPoint busy;
    pool->start([&busy] { busy.Hold(); });
    if (!busy.WaitUntilHeld())
        ADD_FAILURE() << "the pool ran nothing";

    CImageDC dc(220, 170, RGB(0, 255, 0));
    bool ok = false;
    EXPECT_TRUE(DoneWhileHeld(busy, [&] { ok = dc.DrawBitmap(picture, 10, 10, 200, 150, 0, 0, 200, 150, SRCCOPY); }))
        << "the drawing waited for the pool";
    pool->waitForDone();
    pool->setMaxThreadCount(threads);

    ASSERT_TRUE(ok);
    for (const auto& [x, y] : {std::pair{0, 0}, {199, 0}, {57, 101}, {199, 149}})
        EXPECT_EQ(dc.GetPixel(10 + x, 10 + y), table[index(x, y)]) << x << "," << y;
    EXPECT_EQ(dc.GetPixel(9, 9), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(210, 160), RGB(0, 255, 0));
}

TEST(Bitmap, ImageListsCutStripsAndMaskAColour)
{
    CBitmap strip;
    strip.CreateDib(48, 15, 24);
    for (int x = 0; x < 48; ++x)
        for (int y = 0; y < 15; ++y)
            strip.SetPixel(x, y, y == 7 ? RGB(0, 0, 200 + x / 16) : RGB(255, 255, 255));
    CImageList list;
    ASSERT_TRUE(list.Create(16, 15, ILC_COLOR8 | ILC_MASK, 3, 2));
    EXPECT_EQ(list.Add(&strip, RGB(255, 255, 255)), 0);
    EXPECT_EQ(list.GetImageCount(), 3);
    CImageDC dc(40, 20, RGB(0, 255, 0));
    ASSERT_TRUE(list.Draw(&dc, 2, CPoint(10, 2), ILD_TRANSPARENT));
    EXPECT_EQ(dc.GetPixel(12, 9), RGB(0, 0, 202));
    EXPECT_EQ(dc.GetPixel(12, 3), RGB(0, 255, 0)); // white was the mask
    EXPECT_FALSE(list.Draw(&dc, 3, CPoint(0, 0), ILD_NORMAL));
}

} // namespace
