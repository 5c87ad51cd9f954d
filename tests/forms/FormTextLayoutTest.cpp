// Static texts of a form: where their lines break at natural size, and how a line is
// squeezed at another scale so that it breaks and ends as it does on paper. The test
// context's metrics are fixed: a font of em E device units is E/2 a byte.

#include "forms/FormTextLayout.h"
#include "platform/testing/TestDC.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

namespace {

std::vector<std::string> Lines(const std::string& text, int boxWidth)
{
    CTestDC dc;
    CFont font;
    font.CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"); // 5 units a byte
    dc.SelectObject(&font);
    std::vector<std::string> lines;
    for (const FormTextLine& line : BreakFormText(dc, text, boxWidth))
        lines.push_back(text.substr(line.start, line.length));
    return lines;
}

using Breaks = std::vector<std::string>;

} // namespace

TEST(FormTextLayout, LinesBreakAtTheLastBlankThatFits)
{
    EXPECT_EQ(Lines("ab cd", 100), (Breaks{"ab cd"}));
    EXPECT_EQ(Lines("aaaa bbbb cccc", 50), (Breaks{"aaaa bbbb", "cccc"}));
    EXPECT_EQ(Lines("aaaa bbbb cccc", 45), (Breaks{"aaaa bbbb", "cccc"}));
    EXPECT_EQ(Lines("aaaa bbbb cccc", 44), (Breaks{"aaaa", "bbbb", "cccc"}));
    // A word wider than the box stands alone on its line, whole.
    EXPECT_EQ(Lines("abcdefgh ij", 30), (Breaks{"abcdefgh", "ij"}));
    // A text without blanks that does not fit is one line.
    EXPECT_EQ(Lines("abcdefghijklmnop", 30), (Breaks{"abcdefghijklmnop"}));
    EXPECT_TRUE(Lines("", 30).empty());
}

TEST(FormTextLayout, AWiderLineIsSqueezedInItsLettersNeverItsBlanks)
{
    // Natural size (96 dpi) and a larger scale where the rounded advances run wider.
    const std::string text = "Wages salaries and tips";
    auto mapped = [](CTestDC& dc, int viewport) {
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(1440, -1440);
        dc.SetViewportExt(viewport, viewport);
    };
    CFont font;
    font.CreateFont(-160, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    CTestDC reference;
    mapped(reference, 96);
    reference.SelectObject(&font);
    std::vector<FormTextLine> lines = BreakFormText(reference, text, 20000);
    ASSERT_EQ(lines.size(), 1u);
    FormTextLine& line = lines[0];

    CTestDC zoomed;
    mapped(zoomed, 200);
    zoomed.SelectObject(&font);
    ASSERT_GT(zoomed.GetTextExtent(text).cx, line.referenceWidth) << "the scale must run wider for this test";
    FitFormTextLine(zoomed, text, line);
    ASSERT_EQ(line.advances.size(), text.size());
    const int fitted = std::accumulate(line.advances.begin(), line.advances.end(), 0);
    CSize fittedDevice(fitted, 0), referenceDevice(line.referenceWidth, 0);
    zoomed.LPtoDP(&fittedDevice);
    zoomed.LPtoDP(&referenceDevice);
    EXPECT_LE(fittedDevice.cx, referenceDevice.cx);
    // Every blank keeps its whole width; the letters, all of one width here, give
    // alike (their advances in whole layout units differ by a unit before and after).
    const int blank = zoomed.GetTextExtent(" ").cx;
    const int letter = zoomed.GetTextExtent("W").cx;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ')
            EXPECT_EQ(line.advances[i], blank) << "the blank at " << i;
        else
            EXPECT_LT(line.advances[i], letter) << "the letter at " << i;
    }
    int narrowest = letter, widest = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != ' ') {
            narrowest = std::min(narrowest, line.advances[i]);
            widest = std::max(widest, line.advances[i]);
        }
    EXPECT_LE(widest - narrowest, 2);

    // At natural size nothing changes.
    FormTextLine same = BreakFormText(reference, text, 20000)[0];
    FitFormTextLine(reference, text, same);
    EXPECT_TRUE(same.advances.empty());
}
