// Text on the drawing context: fonts from descriptors, extents that add up per byte and
// equal what is drawn, upright text under a y-up mapping, DrawText's layout.

#include "tests/platform/DrawingTestSupport.h"

#include "platform/draw/FontCache.h"
#include "platform/draw/MeasureDC.h"
#include "platform/system/Platform.h"
#include "platform/testing/TestDC.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(DrawingText, FontHeightsFollowTheDescriptorRules)
{
    CMeasureDC dc(96);
    CFont em, cell;
    em.CreateFontIndirect(MakeLogFont("Arial", -16));
    cell.CreateFontIndirect(MakeLogFont("Arial", 16));
    TEXTMETRIC tm;
    dc.SelectObject(&em);
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    // A negative height is the character height: the cell less its internal leading.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 16);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_EQ(tm.tmOverhang, 0);
    dc.SelectObject(&cell);
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    // A positive height is the cell height.
    EXPECT_EQ(tm.tmHeight, 16);

    // In twips at 96 dpi a 200-unit font (10 points) is 13 pixels, and measures 195
    // logical units: thirteen pixels of fifteen twips.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1440, -1440);
    dc.SetViewportExt(96, 96);
    CFont value;
    value.CreateFontIndirect(MakeLogFont("Courier New", -200, FW_BOLD));
    dc.SelectObject(&value);
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 195);
    // Courier New is fixed pitch: every byte as wide as the average.
    EXPECT_EQ(dc.GetTextExtent("iiii").cx, dc.GetTextExtent("WWWW").cx);
}

// The start reads the system's font configuration on a thread while the program goes
// on; a font first measured before that reading is done waits for it rather than have
// the font library read it all again.
TEST(DrawingText, AFontMeasuredWhileTheFontConfigurationIsReadAheadWaitsForIt)
{
    std::atomic<bool> read{false};
    ReadFontConfigurationAhead([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        read = true;
    });
    CMeasureDC dc(96);
    CFont font;
    // A size no other test measures: the font is new to the cache.
    font.CreateFontIndirect(MakeLogFont("Arial", -97));
    dc.SelectObject(&font);
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_TRUE(read);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 97);
    WaitForFontConfiguration();
}

// A positive height is the cell, exactly, for every face and size: the em is what is
// left when the face's leading is taken off.
TEST(DrawingText, ACellHeightIsTheFontsHeightExactly)
{
    CMeasureDC dc(96);
    for (const char* face :
         {"Arial", "Times New Roman", "Courier New", "MS Sans Serif", "Tahoma", "HVNOCRA", "Wingdings"}) {
        for (int height = 6; height <= 48; ++height) {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(height));
            CFont font;
            font.CreateFontIndirect(MakeLogFont(face, height));
            dc.SelectObject(&font);
            TEXTMETRIC tm;
            ASSERT_TRUE(dc.GetTextMetrics(&tm));
            EXPECT_EQ(tm.tmHeight, height);
            EXPECT_EQ(tm.tmAscent + tm.tmDescent, height);
            EXPECT_GE(tm.tmInternalLeading, 0);
            EXPECT_GT(tm.tmHeight - tm.tmInternalLeading, 0);
        }
    }
}

TEST(DrawingText, ExtentsAreWholeUnitsAndAddUpPerByte)
{
    CMeasureDC dc(96);
    for (const char* face : {"Arial", "Times New Roman", "Courier New", "MS Sans Serif", "HVNOCRA"}) {
        SCOPED_TRACE(face);
        CFont font;
        font.CreateFontIndirect(MakeLogFont(face, -13));
        dc.SelectObject(&font);
        const std::string text = "Taxpayer's AVE. \xE9t\xE9 1,234.56 WAVY fi fl";
        int sum = 0;
        for (char c : text)
            sum += dc.GetTextExtent(std::string(1, c)).cx;
        // No kerning ("AV", "Ta"), no ligatures ("fi"): the whole is the sum of its bytes.
        EXPECT_EQ(dc.GetTextExtent(text).cx, sum);
        std::vector<int> partial(text.size());
        int fit = 0;
        CSize size;
        ASSERT_TRUE(dc.GetTextExtentExPoint(text, sum / 2, &fit, partial.data(), &size));
        EXPECT_EQ(size.cx, sum);
        EXPECT_EQ(partial.back(), sum);
        EXPECT_LE(partial[fit - 1], sum / 2);
        EXPECT_GT(partial[fit], sum / 2);
        int widths[256];
        ASSERT_TRUE(dc.GetCharWidth(0, 255, widths));
        EXPECT_EQ(widths[static_cast<unsigned char>('W')], dc.GetTextExtent("W").cx);
    }
}

TEST(DrawingText, DrawnTextStaysWithinItsMeasuredExtent)
{
    CImageDC dc(600, 100);
    CFont font;
    font.CreateFontIndirect(MakeLogFont("Times New Roman", -24));
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const std::string text = "Wage and Tax Statement";
    const CSize extent = dc.GetTextExtent(text);
    dc.TextOut(50, 20, text);
    const CRect ink = InkBounds(dc);
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_GE(ink.left, 50);
    EXPECT_LE(ink.right, 50 + extent.cx + 1);
    EXPECT_GT(ink.right, 50 + extent.cx - 4); // ends where the extent says it does
    EXPECT_GE(ink.top, 20);
    EXPECT_LE(ink.bottom, 20 + extent.cy);

    // Right alignment ends the same text at the reference point.
    CImageDC right(600, 100);
    right.SelectObject(&font);
    right.SetBkMode(TRANSPARENT);
    right.SetTextAlign(TA_RIGHT | TA_BASELINE);
    right.TextOut(550, 60, text);
    const CRect ink2 = InkBounds(right);
    EXPECT_LE(ink2.right, 551);
    EXPECT_EQ(ink2.right - ink2.left, ink.right - ink.left);
}

TEST(DrawingText, UnderlineAndStrikeOutRunUnderTheText)
{
    // Decorations belong to the text where it is drawn, not to the left edge of the device.
    for (const bool strike : {false, true}) {
        CImageDC dc(400, 60);
        LOGFONT lf = MakeLogFont("Arial", -16);
        (strike ? lf.lfStrikeOut : lf.lfUnderline) = 1;
        CFont font;
        font.CreateFontIndirect(lf);
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(200, 20, "link");
        const CRect ink = InkBounds(dc);
        ASSERT_FALSE(ink.IsRectEmpty());
        EXPECT_GE(ink.left, 199) << strike;
        EXPECT_LE(ink.right, 200 + dc.GetTextExtent("link").cx + 2) << strike;
    }
}

TEST(DrawingText, TextStaysUprightUnderTheFormWindowMapping)
{
    // An "L" drawn under a y-up twips mapping: its foot must be at the bottom of the ink
    // and its stem on the left, as on paper.
    CImageDC dc(200, 200);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1440, -1440);
    dc.SetViewportExt(96, 96);
    dc.SetWindowOrg(-125, 500);
    CFont font;
    font.CreateFontIndirect(MakeLogFont("Arial", -1200, FW_BOLD));
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(0, 0, "L");
    KeepDrawing(dc, "upright-L");
    const CRect ink = InkBounds(dc);
    ASSERT_GT(ink.Height(), 40);
    // The text's top is at the reference point (TA_TOP), which lies at device (8, 33).
    EXPECT_GE(ink.top, 33);
    EXPECT_GE(ink.left, 8);
    const int h = ink.Height(), w = ink.Width();
    const int bottomRow = InkCount(dc, CRect(ink.left, ink.bottom - h / 8, ink.right, ink.bottom));
    const int topRow = InkCount(dc, CRect(ink.left, ink.top, ink.right, ink.top + h / 8));
    const int leftColumn = InkCount(dc, CRect(ink.left, ink.top, ink.left + w / 4, ink.bottom));
    const int rightColumn = InkCount(dc, CRect(ink.right - w / 4, ink.top, ink.right, ink.bottom));
    EXPECT_GT(bottomRow, 2 * topRow);       // the foot is at the bottom: not mirrored upside down
    EXPECT_GT(leftColumn, 2 * rightColumn); // the stem is on the left: not mirrored sideways
}

TEST(DrawingText, AlignmentPlacesTheCellAroundTheReferencePoint)
{
    CTestDC dc;
    CFont font;
    font.CreateFontIndirect(MakeLogFont("Arial", -20)); // test metrics: 10 a byte, ascent 16, descent 4
    dc.SelectObject(&font);
    struct Case
    {
        UINT align;
        CPoint origin;
    } cases[] = {
        {TA_LEFT | TA_TOP, {100, 116}},      {TA_CENTER | TA_TOP, {85, 116}},  {TA_RIGHT | TA_TOP, {70, 116}},
        {TA_LEFT | TA_BASELINE, {100, 100}}, {TA_LEFT | TA_BOTTOM, {100, 96}},
    };
    for (const Case& c : cases) {
        dc.ClearCalls();
        dc.SetTextAlign(c.align);
        dc.TextOut(100, 100, "abc");
        ASSERT_EQ(dc.TextCalls().size(), 1u);
        EXPECT_EQ(dc.TextCalls()[0].origin, c.origin) << c.align;
    }
    // The current position moves along with TA_UPDATECP.
    dc.SetTextAlign(TA_UPDATECP);
    dc.MoveTo(10, 10);
    dc.TextOut(0, 0, "ab");
    dc.TextOut(0, 0, "c");
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(40, 10));
}

TEST(DrawingText, ExtTextOutPlacesEachByteAtItsAdvance)
{
    CTestDC dc;
    const int dx[] = {30, 31, 32};
    dc.ExtTextOut(5, 0, 0, nullptr, "abc", dx);
    ASSERT_EQ(dc.TextCalls().size(), 1u);
    EXPECT_EQ(dc.TextCalls()[0].xs, (std::vector<int>{5, 35, 66}));

    // Grid text under a mapping keeps its columns without drift: each byte starts at
    // its own column mapped, never at a sum of rounded advances.
    CTestDC scaled;
    scaled.SetMapMode(MM_ANISOTROPIC);
    scaled.SetWindowExt(300, 300);
    scaled.SetViewportExt(96, 96);
    const int grid[] = {30, 30, 30, 30, 30, 30, 30, 30, 30, 30};
    CRect clip(0, 0, 150, 100);
    scaled.ExtTextOut(0, 0, ETO_CLIPPED | ETO_OPAQUE, &clip, "0123456789", grid);
    const auto calls = scaled.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, "fill"); // the opaque rectangle
    EXPECT_EQ(calls[0].bounds, CRect(0, 0, 48, 32));
    EXPECT_EQ(calls[1].xs, (std::vector<int>{0, 10, 19, 29, 38, 48, 58, 67, 77, 86}));
}

// Where the glyphs of a picture's one text row stand: the centre of the ink of each run
// of inked columns, in the picture's pixels.
std::vector<double> GlyphCentres(const QImage& image)
{
    std::vector<double> centres;
    double weight = 0, moment = 0;
    for (int x = 0; x <= image.width(); ++x) {
        double column = 0;
        for (int y = 0; x < image.width() && y < image.height(); ++y)
            column += 255 - qGray(image.pixel(x, y));
        if (column > 0) {
            weight += column;
            moment += column * x;
        } else if (weight > 0) {
            centres.push_back(moment / weight);
            weight = moment = 0;
        }
    }
    return centres;
}

// Letters fitted by the form window land where their advances put them, between pixels
// when that is where they fall, on a screen as on one at twice the density: a place
// rounded to a whole unit, letter by letter, moved each up to half a unit on its own
// ("Wage s, tips, o ther" at natural size; at twice the density every letter on an
// even pixel).
TEST(DrawingText, FittedLettersAreEvenlySpacedAtEachDensity)
{
    for (const qreal density : {1.0, 2.0}) {
        SCOPED_TRACE(density);
        QImage image(int(200 * density), int(24 * density), QImage::Format_RGB32);
        image.setDevicePixelRatio(density);
        image.fill(Qt::white);
        QPainter painter(&image);
        DeviceCaps caps;
        caps.kind = DeviceKind::Image;
        CDC dc;
        AttachDevice(dc, std::make_unique<PainterDevice>(caps, &painter));
        // The form window's mapping at natural size: 15 layout units a pixel.
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(1440, 1440);
        dc.SetViewportExt(96, 96);
        CFont font;
        font.CreateFontIndirect(MakeLogFont("Arial", -160));
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        const std::string text(20, 'l');
        const std::vector<int> advances(text.size(), 80); // 5 1/3 pixels
        dc.ExtTextOut(30, 30, 0, nullptr, text, advances.data());
        AttachDevice(dc, nullptr);
        painter.end();
        const std::vector<double> centres = GlyphCentres(image);
        ASSERT_EQ(centres.size(), text.size());
        double least = 1e9, most = 0;
        for (size_t i = 1; i < centres.size(); ++i) {
            least = std::min(least, centres[i] - centres[i - 1]);
            most = std::max(most, centres[i] - centres[i - 1]);
        }
        EXPECT_NEAR((centres.back() - centres.front()) / (centres.size() - 1), 16.0 / 3 * density, 0.05 * density);
        EXPECT_LT(most - least, 0.4 * density) << least << " to " << most;
    }
}

TEST(DrawingText, DrawTextWrapsAtBlanksAndMeasuresWithCalcRect)
{
    CTestDC dc; // 8 units a byte, 16 a line
    CRect box(0, 0, 100, 200);
    // "aaaa bbbb cccc dddd": a word is 32 wide; two words and a blank are 72; three 112.
    CRect calc = box;
    const int height = dc.DrawText("aaaa bbbb cccc dddd", calc, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(height, 32);
    EXPECT_EQ(calc, CRect(0, 0, 72, 32));
    dc.DrawText("aaaa bbbb cccc dddd", box, DT_WORDBREAK);
    auto lines = dc.TextCalls();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "aaaa bbbb");
    EXPECT_EQ(lines[1].text, "cccc dddd");
    EXPECT_EQ(lines[1].origin.y - lines[0].origin.y, 16);

    // A word wider than the box stays whole; an edit control breaks it.
    dc.ClearCalls();
    CRect narrow(0, 0, 40, 200);
    dc.DrawText("abcdefghij xy", narrow, DT_WORDBREAK | DT_NOCLIP);
    lines = dc.TextCalls();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "abcdefghij");
    dc.ClearCalls();
    dc.DrawText("abcdefghij xy", narrow, DT_WORDBREAK | DT_EDITCONTROL | DT_NOCLIP);
    lines = dc.TextCalls();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "abcde");
    EXPECT_EQ(lines[1].text, "fghij");

    // Line ends in the text break lines too.
    CRect calc2(0, 0, 500, 0);
    EXPECT_EQ(dc.DrawText("one\r\ntwo\nthree", calc2, DT_CALCRECT), 48);
    EXPECT_EQ(calc2.right, 40);
}

TEST(DrawingText, VerticalPlacementNeedsSingleLine)
{
    CTestDC dc;
    CRect box(0, 0, 200, 100);
    dc.DrawText("mid", box, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    dc.DrawText("low", box, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT);
    dc.DrawText("top", box, DT_VCENTER | DT_WORDBREAK); // ignored without DT_SINGLELINE
    const auto lines = dc.TextCalls();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].origin, CPoint(88, 42 + 12));
    EXPECT_EQ(lines[1].origin, CPoint(176, 84 + 12));
    EXPECT_EQ(lines[2].origin, CPoint(0, 12));
}

TEST(DrawingText, PrefixesEllipsesAndWrappedHeightsUnderYUpMapping)
{
    CTestDC dc;
    dc.SetBkMode(TRANSPARENT);
    CRect box(0, 0, 200, 20);
    dc.DrawText("&Save && close", box, DT_SINGLELINE);
    auto calls = dc.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "Save & close");
    EXPECT_EQ(calls[1].op, "fill"); // the underline of 'S'
    EXPECT_EQ(calls[1].bounds.left, 0);
    EXPECT_EQ(calls[1].bounds.Width(), 8);

    dc.ClearCalls();
    CRect small(0, 0, 60, 20);
    dc.DrawText("A long caption", small, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    EXPECT_EQ(dc.TextCalls()[0].text, "A lo..."); // 56 wide: "A lo" and the dots

    // Under a y-up mapping, CALCRECT grows the rectangle downward on the device.
    CTestDC twips;
    twips.SetMapMode(MM_TWIPS);
    CFont font;
    font.CreateFontIndirect(MakeLogFont("Arial", -240)); // 16 pixels
    twips.SelectObject(&font);
    CRect r(0, 0, 1500, 0); // 100 pixels wide
    const int h = twips.DrawText("aaaa bbbb cccc dddd", r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(h, 480); // two lines of 16 pixels
    EXPECT_EQ(r.bottom, -480);
    EXPECT_EQ(r.right, 72 * 15);
}

TEST(DrawingText, WrappedTextOnAFormPageStaysInTheRectangleCalcRectGives)
{
    // A caption box of a form in the form window's twips, y up.
    CImageDC dc(500, 300);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1440, -1440);
    dc.SetViewportExt(96, 96);
    dc.SetWindowOrg(-125, 500);
    CFont font;
    font.CreateFontIndirect(MakeLogFont("Arial", -160));
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const std::string text = "Wages, salaries, tips, etc. Attach Form(s) W-2. If you did not get a W-2, see "
                             "the instructions for this line before you go on.";
    CRect box(0, 0, 4000, -2000);
    CRect need = box;
    const int height = dc.DrawText(text, need, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(need.top, 0);
    EXPECT_EQ(need.bottom, -height);
    EXPECT_LE(need.right, 4000);
    dc.DrawText(text, box, DT_WORDBREAK);
    CPen pen(PS_SOLID, 0, RGB(255, 0, 0));
    dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    CRect frame = need;
    KeepDrawing(dc, "wrapped-caption");
    CRect device = need;
    dc.LPtoDP(&device);
    device.NormalizeRect();
    const CRect ink = InkBounds(dc);
    EXPECT_GE(ink.left, device.left);
    EXPECT_GE(ink.top, device.top);
    EXPECT_LE(ink.right, device.right);
    EXPECT_LE(ink.bottom, device.bottom);
    EXPECT_GE(ink.bottom, device.bottom - 16); // the last line is drawn where measured
    dc.Rectangle(frame);
    KeepDrawing(dc, "wrapped-caption-framed");
}

TEST(DrawingText, OpaqueBackgroundFillsTheTextCell)
{
    CImageDC dc(100, 40);
    dc.SetBkColor(RGB(255, 0, 0));
    dc.SetBkMode(OPAQUE);
    CFont font;
    font.CreateFontIndirect(MakeLogFont("Arial", -16));
    dc.SelectObject(&font);
    const CSize extent = dc.GetTextExtent("x");
    dc.TextOut(10, 5, "x");
    EXPECT_EQ(dc.GetPixel(10, 5), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(10 + extent.cx - 1, 5 + extent.cy - 1), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(10 + extent.cx, 5), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(10, 5 + extent.cy), RGB(255, 255, 255));
}

TEST(DrawingText, SymbolFacesAndTheOcrFaceHaveGlyphs)
{
    CImageDC dc(200, 60);
    LOGFONT lf = MakeLogFont("Wingdings", -30);
    lf.lfCharSet = SYMBOL_CHARSET;
    CFont symbols;
    symbols.CreateFontIndirect(lf);
    dc.SelectObject(&symbols);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(5, 5, "\xFC\xFE\x6C"); // check mark, checked box, filled circle
    EXPECT_EQ(dc.GetTextFace(), "Wingdings");
    CFont ocr;
    ocr.CreateFontIndirect(MakeLogFont("HVNOCRA", -30));
    dc.SelectObject(&ocr);
    dc.TextOut(100, 5, "123");
    KeepDrawing(dc, "symbols-ocr");
    EXPECT_GT(InkCount(dc, CRect(5, 5, 95, 55)), 100);
    EXPECT_GT(InkCount(dc, CRect(100, 5, 195, 55)), 100);
    // OCR-A is fixed pitch.
    EXPECT_EQ(dc.GetTextExtent("1").cx, dc.GetTextExtent("W").cx);
}

// Looking the OCR face's family up resolves the name through the system's font
// configuration; a start that shows text in the other faces only, measured or in a
// control, never does it. Run in a process of its own, where no font was made before.
TEST(DrawingText, OnlyTheOcrFaceLooksItsFamilyUp)
{
    if (!std::getenv("TAX_FRESH_FONT_PROCESS")) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAX_FRESH_FONT_PROCESS"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral("/proc/self/exe"),
                    {QStringLiteral("--gtest_filter=DrawingText.OnlyTheOcrFaceLooksItsFamilyUp")});
        ASSERT_TRUE(child.waitForFinished(300000));
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
        return;
    }
    ASSERT_EQ(OcrFaceLookups(), 0);
    CMeasureDC dc;
    for (const char* face : {"Arial", "Times New Roman", "Courier New", "Wingdings", "MS Sans Serif"}) {
        CFont font;
        font.CreateFontIndirect(MakeLogFont(face, -16, FW_BOLD));
        CFont* old = dc.SelectObject(&font);
        EXPECT_GT(dc.GetTextExtent("Wg").cx, 0) << face;
        dc.SelectObject(old);
        EXPECT_FALSE(ToQFont(MakeLogFont(face, 16)).family().isEmpty()) << face;
    }
    EXPECT_EQ(OcrFaceLookups(), 0);

    CFont ocr;
    ocr.CreateFontIndirect(MakeLogFont("HVNOCRA", -30));
    CFont* old = dc.SelectObject(&ocr);
    EXPECT_EQ(dc.GetTextExtent("1").cx, dc.GetTextExtent("W").cx); // the fixed-pitch OCR face
    dc.SelectObject(old);
    EXPECT_EQ(QFontInfo(ToQFont(MakeLogFont("OCR-A", -20))).family(), QStringLiteral("OCRA"));
    EXPECT_EQ(OcrFaceLookups(), 1);
}

} // namespace
