// The document (reset, style, clone, pictures), styles and runs, and the small text and
// drawing helpers.

#include "PageTestSupport.h"
#include "html/DrawHelpers.h"
#include "html/HTMLFont.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/ImageDC.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/testing/TestDC.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

// Checks page documents, style runs and the text and drawing helpers against values that can be
// worked out by hand. Pages parsed by TestPage are changed or laid out and then read back. Text
// tests measure with CTestDC, whose fixed metrics of 8 pixels a byte and 16 a line give every
// expected position, while frame tests draw on a CImageDC and read single pixels. Registered
// bitmap resources outlive the document that uses them, so the tests that add them clear them at
// the end.
TEST(Document, ResetKeepsTheStyleAndDropsThePage)
{
    TestPage page("<title>T</title><form><input></form><map name=m><area coords=\"0,0,1,1\" href=x></map>text");
    page.doc.SetDocumentStyle("Times New Roman", "Courier New", 9, 0, 0x123456, 0xFF0000, 0xEEEEEE);
    page.doc.Reset();
    EXPECT_TRUE(page.doc.IsEmpty());
    EXPECT_TRUE(page.doc.Forms().empty());
    EXPECT_TRUE(page.doc.FormControls().empty());
    EXPECT_TRUE(page.doc.ImageMaps().empty());
    EXPECT_TRUE(page.doc.Title().empty());
    EXPECT_TRUE(page.host.Children().empty()); // the control windows went with their forms
    EXPECT_EQ(page.doc.GetFace(), "Times New Roman");
    EXPECT_EQ(page.doc.GetBaseSize(), 9);
    EXPECT_EQ(page.doc.GetTextColor(), 0x123456u);
    EXPECT_EQ(page.doc.GetBackgroundColor(), 0xEEEEEEu);
}

TEST(Document, StyleIsTakenOverByEveryRun)
{
    TestPage page("plain <b>bold</b> <a href=x>link</a><table><tr><td>cell</table>");
    page.doc.SetDocumentStyle("Times New Roman", "Courier New", 9, 0, 0x000080, 0x008000, 0xFFFFFF);
    const CSection* first = page.SectionWith("plain bold link");
    ASSERT_NE(first, nullptr);
    for (const CStyleRun& run : first->GetRuns().runs) {
        EXPECT_EQ(run.style.face, "Times New Roman");
        EXPECT_EQ(run.style.pointSize, 9);
        // The document's style bits replace the run's: bold is lost.
        EXPECT_EQ(run.style.styleBits, 0);
        // Links take the second colour and other text the first. Runs hold their colour with the
        // palette flag added, unlike the document, whose getter gives the plain value.
        EXPECT_EQ(run.style.color, (run.link.HasTarget() ? 0x008000u : 0x000080u) | kPaletteFlag);
    }
    // A cell's text stands in a section of its own below the table, so the style has to go down
    // into nested content too.
    const auto* cell = dynamic_cast<CSection*>(page.Table()->rows[0]->cells[0]->content->GetAt(0));
    EXPECT_EQ(cell->GetRuns()[0].style.face, "Times New Roman");
}

TEST(Document, PicturesLoadOncePerPage)
{
    CImageDC paint(20, 10, RGB(255, 0, 0));
    RegisterBitmapResource(ResourceId("IDB_WHITE"), paint.Bitmap().GetPackedDib());
    CHTMLDocument doc;
    const CBitmap* first = nullptr;
    const CBitmap* second = nullptr;
    bool cached = true;
    ASSERT_TRUE(doc.LoadImage(&first, "idb_white", &cached));
    EXPECT_FALSE(cached);
    // Spaces around the name and its case don't matter: the same bitmap comes back, not an equal
    // copy.
    ASSERT_TRUE(doc.LoadImage(&second, "  IDB_WHITE ", &cached));
    EXPECT_TRUE(cached);
    EXPECT_EQ(first, second);
    // A file that is not there falls back to the resource named by its base name.
    const CBitmap* byPath = nullptr;
    ASSERT_TRUE(doc.LoadImage(&byPath, "C:\\Program Files\\Brelix\\idb_white.bmp", &cached));
    EXPECT_EQ(byPath->Width(), 20);
    // A real file is read as a file.
    ASSERT_TRUE(paint.Bitmap().SaveBmp(TestPath("photo.bmp")));
    const CBitmap* file = nullptr;
    ASSERT_TRUE(doc.LoadImage(&file, TestPath("photo.bmp"), &cached));
    EXPECT_EQ(file->Height(), 10);
    const CBitmap* missing = nullptr;
    EXPECT_FALSE(doc.LoadImage(&missing, "IDB_NOWHERE", &cached));
    EXPECT_EQ(missing, nullptr);
    // Five lookups leave three entries, since the repeated IDB_WHITE added none.
    EXPECT_EQ(doc.ImageCache().GetCount(), 3);

    // The background: loaded on first use, only with pictures on.
    doc.SetBackgroundBitmapName("IDB_WHITE");
    // Pictures are still off here. This null must not be remembered, because the same call has to
    // find the bitmap once they are on.
    EXPECT_EQ(doc.GetBackgroundBitmap(), nullptr);
    doc.SetShowPictures(true);
    EXPECT_EQ(doc.GetBackgroundBitmap(), first);
    CHTMLDocument clone(doc);
    EXPECT_EQ(clone.GetBackgroundBitmap(), nullptr); // a printed page has no background picture
    ClearBitmapResources();
}

TEST(Document, LoadedPicturesKeepTheirOwnSize)
{
    CImageDC paint(40, 30);
    RegisterBitmapResource(ResourceId("IDB_PHOTO"), paint.Bitmap().GetPackedDib());
    CTestDC dc;
    TestPage page("<img src=IDB_PHOTO height=80 width=5 alt=x>");
    // Turned on before the layout, so the box is sized from the 40 by 30 bitmap and the 5 by 80 of
    // the markup is ignored.
    page.doc.SetShowPictures(true);
    page.Layout(&dc, 400);
    const CInlineImage* image = page.Section(0)->GetImages()[0];
    EXPECT_EQ(image->GetBoxWidth(), 40);
    EXPECT_EQ(image->GetBoxHeight(), 30);
    EXPECT_FALSE(image->ShowsPlaceholder());
    ClearBitmapResources();
}

TEST(Document, TextSearchAndCharacters)
{
    CTestDC dc;
    TestPage page("Hello world<table><tr><td>in a Cell</table>after");
    page.Layout(&dc, 400);
    page.doc.Paint(&dc, CRect(0, 0, 400, 400), 400, 0, 0);
    EXPECT_EQ(page.doc.FindText(0, "world", true), 6);
    EXPECT_EQ(page.doc.FindText(0, "WORLD", true), -1);
    // Positions run on through table cells without a gap: 11 characters of "Hello world", then 5
    // of "in a ", give 16. The last argument asks for matching case.
    EXPECT_EQ(page.doc.FindText(0, "cell", false), 11 + 5);
    // The search starts at 7, behind the match at 6, and doesn't wrap round.
    EXPECT_EQ(page.doc.FindText(7, "world", true), -1);
    char ch = 0;
    CSectionBase* block = nullptr;
    ASSERT_TRUE(page.doc.GetCharAt(4, &ch, &block));
    EXPECT_EQ(ch, 'o');
    int charX = 0;
    int lineTop = 0;
    int lineHeight = 0;
    CSectionList* list = nullptr;
    // Past the middle of the third character counts as after it.
    EXPECT_EQ(page.doc.HitTestChar(&dc, 2 * 8 + 5, 3, &charX, &lineTop, &lineHeight, &list), 3);
    // The third character covers x 16 to 24 with its middle at 20, so a hit at 21 snaps to its
    // right edge, 24.
    EXPECT_EQ(charX, 3 * 8);
    EXPECT_EQ(lineHeight, 16);
    EXPECT_EQ(list, &page.doc);
}

TEST(Styles, FontDescriptions)
{
    CHTMLFont arial;
    arial.face = "Arial";
    arial.pointSize = 24;
    arial.styleBits = StyleBit::Bold | StyleBit::Italic;
    LOGFONT screen;
    arial.BuildLogFont(screen, false);
    // 24 points are 24 * 96 / 72 = 32 units. The negative sign makes Windows match the character
    // height, not the cell height.
    EXPECT_EQ(screen.lfHeight, -32);
    EXPECT_EQ(screen.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(screen.lfPitchAndFamily, 0);
    EXPECT_EQ(screen.lfWeight, FW_BOLD);
    EXPECT_TRUE(screen.lfItalic);
    EXPECT_FALSE(screen.lfUnderline);
    LOGFONT paper;
    arial.BuildLogFont(paper, true);
    EXPECT_EQ(paper.lfCharSet, ANSI_CHARSET);
    // Variable pitch (2) with the Swiss family (0x20); the screen font leaves both open.
    EXPECT_EQ(paper.lfPitchAndFamily, 0x22);

    CHTMLFont symbols;
    symbols.face = "Wingdings 3";
    symbols.pointSize = 10;
    // Both structures still hold Arial's values, so the fields checked below must be overwritten,
    // such as the paper pitch going from 0x22 to 2.
    symbols.BuildLogFont(screen, false);
    symbols.BuildLogFont(paper, true);
    EXPECT_EQ(screen.lfCharSet, SYMBOL_CHARSET);
    EXPECT_EQ(screen.lfPitchAndFamily, 0);
    EXPECT_EQ(paper.lfCharSet, SYMBOL_CHARSET);
    EXPECT_EQ(paper.lfPitchAndFamily, 2);
    EXPECT_EQ(screen.lfHeight, -13); // 10 points at 96 units an inch, rounded
}

TEST(Styles, RunLookups)
{
    CStyleRunArray runs;
    runs.runs = {CStyleRun(CHTMLFont(), 0), CStyleRun(CHTMLFont(), 5), CStyleRun(CHTMLFont(), 9)};
    int index = -1;
    EXPECT_EQ(runs.FindRun(5, &index), &runs.runs[1]); // a run's start belongs to it
    EXPECT_EQ(index, 1);
    EXPECT_EQ(runs.FindRun(8, &index), &runs.runs[1]);
    // A run ends where the next begins, so 9 - 6 = 3; the last run goes on to the given end, 20 -
    // 9 = 11.
    EXPECT_EQ(runs.RunLength(6, 20), 3);
    EXPECT_EQ(runs.RunLength(9, 20), 11);
    EXPECT_EQ(runs.FindStyle(-1, nullptr), nullptr);
}

TEST(Helpers, TextEdits)
{
    // Fields count from 1. Quotes are dropped and shield the separator inside them. A row of
    // spaces separates once, but a leading comma leaves an empty first field.
    struct Row
    {
        const char* text;
        int n;
        char separator;
        const char* field;
    } rows[] = {
        {"a,\"b,c\",d", 2, ',', "b,c"},
        {"a  b c", 2, ' ', "b"},
        {"a  b c", 3, ' ', "c"},
        {",x", 1, ',', ""},
        {"a,b", 3, ',', ""},
        {"\"q\"", 1, ',', "q"},
    };
    for (const auto& row : rows) {
        // Filled beforehand, so that an empty or absent field has to clear the old text.
        std::string out = "junk";
        GetQuotedField(out, row.text, row.n, row.separator);
        EXPECT_EQ(out, row.field) << row.text << " " << row.n;
    }
    std::string text = "abcdef";
    CutRange(text, 0, 3);
    EXPECT_EQ(text, "def");
    text = "abcdef";
    // The third argument is a count, not an end position, and is cut down to the 4 characters
    // left.
    CutRange(text, 2, 10);
    EXPECT_EQ(text, "ab");
    text = "abcdef";
    CutRange(text, 2, 2);
    EXPECT_EQ(text, "abef");
    text = " \t x y \r\n";
    TrimBoth(text);
    EXPECT_EQ(text, "x y");
}

TEST(Helpers, WrappedText)
{
    CTestDC dc; // 8 pixels a byte, 16 a line
    DrawWrappedText(&dc, 0, 0, 100, 10, "too low for a line");
    EXPECT_TRUE(dc.TextCalls().empty());
    // 100 pixels hold 12 characters. "one two three" needs 13, so "three" moves down; each word is
    // drawn with a space after it.
    DrawWrappedText(&dc, 0, 0, 100, 100, "one two three four");
    std::vector<std::string> lines;
    for (const DrawCall& call : dc.TextCalls())
        lines.push_back(call.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"one two ", "three four "}));
    dc.ClearCalls();
    // The word needs 21 * 8 = 168 pixels in a width of 40, and must still be drawn once without
    // breaking or looping.
    DrawWrappedText(&dc, 0, 0, 40, 100, "averyveryverylongword");
    ASSERT_EQ(dc.TextCalls().size(), 1u); // alone on its line, clipped
    EXPECT_EQ(dc.TextCalls()[0].text, "averyveryverylongword ");
}

TEST(Helpers, FieldFramesAndBevels)
{
    // A field: white inside a sunken frame.
    CImageDC colour(60, 40);
    DrawFieldFrame(&colour, 10, 10, 50, 30, false);
    EXPECT_EQ(PlainColor(colour.Bitmap().GetPixel(30, 20)), RGB(255, 255, 255));
    EXPECT_EQ(PlainColor(colour.Bitmap().GetPixel(10, 20)), GetSysColor(COLOR_BTNSHADOW)); // sunken: dark left
    EXPECT_EQ(PlainColor(colour.Bitmap().GetPixel(49, 20)), RGB(192, 192, 192));

    // A raised border while printing in colour: light grey at the top and left, shadow at the
    // bottom and right.
    CHTMLDocument doc;
    doc.SetPrinting(true);
    CImageDC paper(60, 40);
    DrawBevel(&doc, &paper, 10, 10, 50, 30, true);
    EXPECT_EQ(PlainColor(paper.Bitmap().GetPixel(10, 20)), RGB(192, 192, 192));
    EXPECT_EQ(PlainColor(paper.Bitmap().GetPixel(30, 10)), RGB(192, 192, 192));
    // The bevel's right and bottom lines lie on the coordinates 50 and 30 themselves, whereas the
    // field's right edge was read at 49.
    EXPECT_EQ(PlainColor(paper.Bitmap().GetPixel(50, 20)), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(PlainColor(paper.Bitmap().GetPixel(30, 30)), GetSysColor(COLOR_BTNSHADOW));
}
