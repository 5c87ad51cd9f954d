// PDF417 symbols: the encoder's modules, the picture and the drawing.

#include "tests/platform/DrawingTestSupport.h"

#include "platform/draw/Barcode.h"

#include <gtest/gtest.h>

namespace {

TEST(Barcode, SymbolHasPdf417StructureAndColumnCount)
{
    Pdf417Symbol symbol;
    Pdf417Options options;
    options.errorLevel = 0;
    options.columns = 10;
    ASSERT_TRUE(EncodePdf417("1040\t2007\tDOE JOHN\t123-45-6789\t52000", options, symbol));
    // Start pattern 17 modules, left and right row indicators 17 each, 10 data columns
    // of 17, stop pattern 18: 17 x (10 + 4) + 1 = 239 modules across.
    EXPECT_EQ(symbol.width, 239);
    EXPECT_GE(symbol.rows, 3);
    // Every row starts with the start pattern 11111111 0 1 0 1 0 1 000 and ends with
    // the stop pattern 1111111 0 1 000 1 0 1 00 1.
    const std::string start = "11111111010101000";
    const std::string stop = "111111101000101001";
    for (int row = 0; row < symbol.rows; ++row) {
        std::string first, last;
        for (int c = 0; c < 17; ++c)
            first += symbol.Dark(row, c) ? '1' : '0';
        for (int c = symbol.width - 18; c < symbol.width; ++c)
            last += symbol.Dark(row, c) ? '1' : '0';
        ASSERT_EQ(first, start) << row;
        ASSERT_EQ(last, stop) << row;
    }
    // A higher error level needs more rows for the same data.
    Pdf417Symbol safer;
    options.errorLevel = 4;
    ASSERT_TRUE(EncodePdf417("1040\t2007\tDOE JOHN\t123-45-6789\t52000", options, safer));
    EXPECT_GT(safer.rows, symbol.rows);
}

TEST(Barcode, PictureAndDrawingMatchTheModules)
{
    Pdf417Options options;
    options.columns = 4;
    options.moduleWidth = 2;
    options.rowHeight = 3;
    Pdf417Symbol symbol;
    ASSERT_TRUE(EncodePdf417("ABC 123", options, symbol));
    CBitmap picture;
    ASSERT_TRUE(MakePdf417Bitmap("ABC 123", options, picture));
    EXPECT_EQ(picture.GetBitsPerPixel(), 1);
    EXPECT_EQ(picture.GetSize(), CSize(symbol.width * 2, symbol.rows * 6));
    for (int col = 0; col < symbol.width; ++col)
        EXPECT_EQ(picture.GetPixel(col * 2 + 1, 4), symbol.Dark(0, col) ? RGB(0, 0, 0) : RGB(255, 255, 255));

    CImageDC dc(400, 200);
    const CRect rect(10, 10, 10 + symbol.width, 10 + symbol.rows * 3);
    ASSERT_TRUE(DrawPdf417(dc, rect, "ABC 123", options));
    KeepDrawing(dc, "pdf417");
    EXPECT_EQ(InkBounds(dc), rect);
    for (int col = 0; col < symbol.width; ++col)
        ASSERT_EQ(dc.GetPixel(10 + col, 11), symbol.Dark(0, col) ? RGB(0, 0, 0) : RGB(255, 255, 255));

    std::string error;
    EXPECT_FALSE(EncodePdf417("", options, symbol, &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
