// The devices behind a drawing context: memory contexts and blits, recorded pages,
// measure-only contexts.

#include "tests/platform/DrawingTestSupport.h"

#include "platform/draw/MeasureDC.h"
#include "platform/draw/PdfDocument.h"
#include "platform/draw/PrinterDC.h"
#include "platform/draw/RecordedPage.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/testing/TestDC.h"
#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// A small page with text, lines, shapes, fills and clipping, in a y-up mapping.
void DrawSamplePage(CDC& dc)
{
    // Paired with RestoreDC(-1) at the end, so the mapping, clip region, colours and background
    // mode set here do not leak into the caller's context.
    dc.SaveDC();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1440, -1440);
    // Taking the viewport from the device's own resolution makes 1440 logical units one inch on
    // every target: 96 pixels at 96 dpi, 300 on a 300-dpi page. The same drawing code therefore
    // serves images, recordings and PDF pages.
    dc.SetViewportExt(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY));
    // Logical (-125, 500) becomes the device's top-left corner. At 96 dpi the caption at (0, 0)
    // starts about 8 pixels in (125 * 96 / 1440) and 33 down (500 * 96 / 1440).
    dc.SetWindowOrg(-125, 500);
    CFont caption, value;
    caption.CreateFontIndirect(MakeLogFont("Arial", -160, FW_BOLD));
    value.CreateFontIndirect(MakeLogFont("Courier New", -200, FW_BOLD));
    CFont* oldFont = dc.SelectObject(&caption);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(0, 0, "Form 1040  U.S. Individual Income Tax Return");
    CPen line(PS_SOLID, 30, RGB(0, 0, 128));
    CPen* oldPen = dc.SelectObject(&line);
    dc.MoveTo(0, -300);
    dc.LineTo(5000, -300);
    CBrush blue(PALETTERGB(235, 246, 255));
    CBrush* oldBrush = dc.SelectObject(&blue);
    dc.Rectangle(0, -400, 3000, -800);
    dc.SelectObject(&value);
    dc.SetTextColor(RGB(0, 128, 0));
    // With y up, the top (-450) is the larger number. The box sits 100 units inside the filled
    // rectangle at the sides and 50 at top and bottom.
    CRect box(100, -450, 2900, -750);
    dc.DrawText("1,234.", box, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    dc.Ellipse(3200, -400, 3600, -800);
    // The clip is 1000 units wide and the fill below asks for 3000, so only the left third may
    // show. A target that ignores clipping gives a visibly different picture.
    dc.IntersectClipRect(0, -900, 1000, -1300);
    CBrush shade(RGB(128, 0, 0));
    dc.FillRect(CRect(0, -900, 3000, -1300), &shade);
    // The pen, brushes and fonts are locals, so the originals go back before those are destroyed.
    // oldFont was taken before the first font went in, so one call undoes both font selections.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
    dc.RestoreDC(-1);
}

bool SamePixels(CImageDC& a, CImageDC& b)
{
    return *BitmapImage(a.Bitmap()) == *BitmapImage(b.Bitmap());
}

TEST(DrawingDevices, ARecordedPageReplaysAsDrawnDirectly)
{
    CImageDC direct(600, 200);
    DrawSamplePage(direct);
    KeepDrawing(direct, "sample-direct");

    // The drawing code reads the resolution while it is being recorded, so a pixel-exact replay
    // needs the recorder to report the same dots per inch as the image drawn directly.
    CRecordDC recorder(600, 200, 96);
    DrawSamplePage(recorder);
    const CRecordedPage page = recorder.Close();
    ASSERT_FALSE(page.IsEmpty());
    EXPECT_EQ(page.GetSize(), CSize(600, 200));

    CImageDC replayed(600, 200);
    ASSERT_TRUE(page.Play(replayed, CRect(0, 0, 600, 200)));
    KeepDrawing(replayed, "sample-replayed");
    EXPECT_TRUE(SamePixels(direct, replayed));

    // At half size the page still lands inside the target rectangle.
    CImageDC half(600, 200);
    page.Play(half, CRect(100, 50, 400, 150));
    KeepDrawing(half, "sample-half");
    // Right and bottom of the ink bounds are exclusive, so ink that fills the target rectangle
    // exactly still meets the limits of 400 and 150.
    const CRect ink = InkBounds(half);
    EXPECT_GE(ink.left, 100);
    EXPECT_GE(ink.top, 50);
    EXPECT_LE(ink.right, 400);
    EXPECT_LE(ink.bottom, 150);
}

TEST(DrawingDevices, MeasureOnlyContextsMeasureAsDrawingOnesAndDrawNothing)
{
    CImageDC image(100, 100, RGB(255, 255, 255), 300);
    // Both contexts must have the same resolution, 300 here, for the extents to agree exactly in
    // width and height.
    CMeasureDC measure(300);
    CFont font;
    font.CreateFontIndirect(MakeLogFont("Arial", -50));
    image.SelectObject(&font);
    measure.SelectObject(&font);
    EXPECT_EQ(image.GetTextExtent("Adjusted gross income"), measure.GetTextExtent("Adjusted gross income"));
    // Drawing far outside the page costs nothing and draws nothing.
    measure.TextOut(100000, 100000, "invisible");
    measure.Rectangle(0, 0, 50, 50);
    // (10, 10) lies inside the rectangle just drawn, so a context that kept pixels would return a
    // colour here.
    EXPECT_EQ(measure.GetPixel(10, 10), CLR_NONE);
}

TEST(DrawingDevices, MemoryContextsBlitTheirBitmaps)
{
    CImageDC screen(100, 100);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
    CBitmap buffer;
    // Made compatible with the screen, not with the memory context: a new memory context holds a
    // monochrome bitmap, and a bitmap modelled on that would lose the red and blue.
    ASSERT_TRUE(buffer.CreateCompatibleBitmap(&screen, 20, 10));
    CBitmap* old = memory.SelectObject(&buffer);
    CBrush red(RGB(255, 0, 0));
    memory.FillRect(CRect(0, 0, 20, 10), &red);
    // One blue corner pixel in a red field marks the orientation, so the checks below can tell a
    // shifted or flipped copy from a correct one.
    memory.SetPixel(0, 0, RGB(0, 0, 255));
    screen.BitBlt(30, 40, 20, 10, &memory, 0, 0, SRCCOPY);
    EXPECT_EQ(InkBounds(screen), CRect(30, 40, 50, 50));
    EXPECT_EQ(screen.GetPixel(30, 40), RGB(0, 0, 255));
    EXPECT_EQ(screen.GetPixel(31, 40), RGB(255, 0, 0));

    // A negative height turns the picture upside down.
    CImageDC flipped(100, 100);
    // The destination starts at row 19 and runs upwards to row 0, at twice the source size. Source
    // row 0 lands on rows 19 and 18, which puts the blue corner at (0, 19), while (0, 0) comes
    // from the red last row.
    flipped.StretchBlt(0, 19, 40, -20, &memory, 0, 0, 20, 10, SRCCOPY);
    EXPECT_EQ(flipped.GetPixel(0, 19), RGB(0, 0, 255));
    EXPECT_EQ(flipped.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(InkBounds(flipped), CRect(0, 0, 40, 20));

    // AND keeps what is black in either picture.
    CImageDC page(20, 10);
    CBitmap mask;
    mask.CreateDib(20, 10, 1);
    CDC maskDC;
    maskDC.CreateCompatibleDC(&page);
    maskDC.SelectObject(&mask);
    maskDC.PatBlt(0, 0, 20, 10, WHITENESS);
    // The mask is now black in columns 0 to 4 and white from 5 to 19.
    maskDC.PatBlt(0, 0, 5, 10, BLACKNESS);
    CBrush grey(RGB(128, 128, 128));
    page.FillRect(CRect(10, 0, 20, 10), &grey);
    // Three cases result: columns 0 to 4 turn black under the mask, 5 to 9 stay white, and 10 to
    // 19 keep their grey because the mask is white there.
    page.BitBlt(0, 0, 20, 10, &maskDC, 0, 0, SRCAND);
    EXPECT_EQ(page.GetPixel(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(page.GetPixel(7, 2), RGB(255, 255, 255));
    EXPECT_EQ(page.GetPixel(15, 2), RGB(128, 128, 128));
    // buffer is declared after memory and so is destroyed first; putting the old bitmap back keeps
    // it from being destroyed while still selected.
    memory.SelectObject(old);
}

} // namespace

namespace {

// Converts the PDF with the external pdftotext tool into a text file beside it and returns that
// file's contents.
std::string RunPdfToText(const std::string& pdf)
{
    const std::string txt = pdf + ".txt";
    const std::string command = "pdftotext -layout '" + pdf + "' '" + txt + "' 2>/dev/null";
    // A missing tool also ends here. The placeholder contains none of the phrases the tests look
    // for, so their checks fail and print it as the reason.
    if (std::system(command.c_str()) != 0)
        return "(pdftotext failed)";
    std::string text;
    ReadWholeFile(txt, text);
    return text;
}

TEST(DrawingDevices, PdfPagesAreLetterSizeAndTheirTextExtractsAgain)
{
    const std::string path = TestPath("return.pdf");
    CPdfDocument pdf;
    ASSERT_TRUE(pdf.Open(path, "2007 Tax Return", "Brelix 2007"));
    CDC* page = pdf.BeginPage();
    ASSERT_NE(page, nullptr);
    // Letter paper is 8.5 x 11 inches, which at 300 dpi gives 2550 x 3300.
    EXPECT_EQ(page->GetDeviceCaps(HORZRES), 2550);
    EXPECT_EQ(page->GetDeviceCaps(VERTRES), 3300);
    EXPECT_EQ(page->GetDeviceCaps(LOGPIXELSX), 300);
    EXPECT_TRUE(page->IsPrinting());
    CFont font;
    // 12 points at 300 dpi: -12 * 300 / 72 = -50, negative to ask for character height rather than
    // cell height.
    font.CreateFontIndirect(MakeLogFont("Courier New", MulDiv(-12, 300, 72), FW_BOLD));
    page->SelectObject(&font);
    page->SetBkMode(TRANSPARENT);
    page->TextOut(300, 300, "Adjusted gross income 52,000");
    DrawSamplePage(*page);
    EXPECT_TRUE(pdf.EndPage());
    page = pdf.BeginPage();
    ASSERT_NE(page, nullptr);
    page->SelectObject(&font);
    page->TextOut(300, 3000, "Page two");
    pdf.EndPage();
    EXPECT_FALSE(FileExists(path)); // nothing on disk before Close
    ASSERT_TRUE(pdf.Close());
    EXPECT_FALSE(pdf.IsOpen());
    EXPECT_EQ(pdf.BeginPage(), nullptr);

    const std::string text = RunPdfToText(path);
    EXPECT_NE(text.find("Adjusted gross income 52,000"), std::string::npos) << text;
    EXPECT_NE(text.find("Form 1040"), std::string::npos) << text;
    EXPECT_NE(text.find("Page two"), std::string::npos) << text;
    std::string info;
    std::system(("pdfinfo '" + path + "' > '" + path + ".info' 2>/dev/null").c_str());
    ReadWholeFile(path + ".info", info);
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    // The same page in points: 2550 * 72 / 300 = 612 and 3300 * 72 / 300 = 792.
    EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;
    EXPECT_NE(info.find("2007 Tax Return"), std::string::npos) << info;
}

// The title and author are the system's text (Windows-1252): "José" stays "José" in the
// document's properties and in its XMP packet.
TEST(DrawingDevices, APdfTitleKeepsItsAccentedLetters)
{
    const std::string path = TestPath("titled.pdf");
    CPdfDocument pdf;
    // \xE9 is the accented letter as a single Windows-1252 byte. The space after it matters, since
    // a hex escape swallows any hex digits that follow directly.
    ASSERT_TRUE(pdf.Open(path, "Jos\xE9 O'Brien-Smith 2007 Tax Return", "Brelix 2007"));
    ASSERT_NE(pdf.BeginPage(), nullptr);
    pdf.EndPage();
    ASSERT_TRUE(pdf.Close());
    std::string info, meta;
    std::system(("pdfinfo '" + path + "' > '" + path + ".info' 2>/dev/null").c_str());
    std::system(("pdfinfo -meta '" + path + "' > '" + path + ".xmp' 2>/dev/null").c_str());
    ReadWholeFile(path + ".info", info);
    ReadWholeFile(path + ".xmp", meta);
    // The letter is expected as the two UTF-8 bytes C3 A9, and the newline pins the end of the
    // title so that trailing characters would fail the check.
    EXPECT_NE(info.find("Title:           Jos\xC3\xA9 O'Brien-Smith 2007 Tax Return\n"), std::string::npos) << info;
    EXPECT_NE(meta.find(">Jos\xC3\xA9 O'Brien-Smith 2007 Tax Return</rdf:li>"), std::string::npos) << meta;
}

TEST(DrawingDevices, PdfDocumentsThatFailOrAreDiscardedLeaveNothing)
{
    CPdfDocument pdf;
    // The folder does not exist, so opening fails, and the calls after it must report failure too
    // instead of acting on a half-open document.
    EXPECT_FALSE(pdf.Open(TestPath("no-such-folder/x.pdf"), "t"));
    EXPECT_EQ(pdf.BeginPage(), nullptr);
    EXPECT_FALSE(pdf.EndPage());
    EXPECT_FALSE(pdf.Close());

    const std::string first = TestPath("first.pdf");
    ASSERT_TRUE(pdf.Open(first, "first"));
    pdf.BeginPage();
    // Opening again discards the first document unwritten.
    const std::string second = TestPath("second.pdf");
    ASSERT_TRUE(pdf.Open(second, "second"));
    pdf.Discard();
    // After Discard there is no open document left to write, so Close reports failure and neither
    // path may exist.
    EXPECT_FALSE(pdf.Close());
    EXPECT_FALSE(FileExists(first));
    EXPECT_FALSE(FileExists(second));
}

TEST(DrawingDevices, PrinterContextPrintsPagesIntoAFile)
{
    CPrinterDC printer;
    PrinterSetup setup;
    setup.outputFile = TestPath("printed.pdf");
    setup.dpi = 300;
    ASSERT_TRUE(printer.CreatePrinterDC(setup));
    EXPECT_TRUE(printer.IsPrinting());
    EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSX), 300);
    // The printable area lies inside the paper.
    EXPECT_EQ(printer.GetDeviceCaps(PHYSICALWIDTH), 2550);
    // The printable width plus its left offset must fit in the paper's 2550 pixels, 8.5 inches at
    // 300 dpi.
    EXPECT_LE(printer.GetDeviceCaps(HORZRES) + printer.GetDeviceCaps(PHYSICALOFFSETX), 2550);
    // Calls nest as document, then page: StartDoc, a StartPage and EndPage pair for each page,
    // then EndDoc. A result above zero means success.
    ASSERT_GT(printer.StartDoc("Brelix 2007"), 0);
    ASSERT_GT(printer.StartPage(), 0);
    CFont font;
    font.CreateFontIndirect(MakeLogFont("Arial", -60));
    printer.SelectObject(&font);
    printer.TextOut(100, 100, "Printed page one");
    printer.EndPage();
    printer.StartPage();
    printer.TextOut(100, 100, "Printed page two");
    printer.EndPage();
    // The document has to be ended before its output file is read back below.
    ASSERT_GT(printer.EndDoc(), 0);
    const std::string text = RunPdfToText(setup.outputFile);
    EXPECT_NE(text.find("Printed page one"), std::string::npos) << text;
    EXPECT_NE(text.find("Printed page two"), std::string::npos) << text;
}

} // namespace
