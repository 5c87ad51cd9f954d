// Pages of our own drawn with real fonts into pictures, to look at. The pictures are
// written to the test's folder, or to TAX_RENDER_DIR when it is set (the renderings kept
// under docs/ are made that way).

#include "PageTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "platform/Bitmap.h"
#include "platform/File.h"
#include "platform/ImageDC.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

std::string OutputPath(const std::string& name)
{
    if (const char* dir = std::getenv("TAX_RENDER_DIR"))
        return std::string(dir) + "/" + name;
    return TestPath(name);
}

// Lays the page out for a view of width pixels and paints it as the page view does:
// 4 pixels from the top, 8 from the left, the flow 16 narrower than the view.
CImageDC* Render(TestPage& page, int width, std::unique_ptr<CImageDC>& image)
{
    page.doc.SetShowPictures(true);
    CImageDC measure(8, 8);
    int right = 0;
    int charIndex = 0;
    const int height = page.doc.Layout(&measure, 4, width - 16, &right, &charIndex) + 8;
    image = std::make_unique<CImageDC>(width, height, PlainColor(page.doc.GetBackgroundColor()));
    page.doc.Layout(image.get(), 4, width - 16, &right, &charIndex);
    page.doc.Paint(image.get(), CRect(0, 0, width, height), width, 8, 4);
    page.host.PaintChildren(image.get());
    return image.get();
}

} // namespace

TEST(Render, SmokePage)
{
    TestPage page("<h1>Hello</h1><p>Some <b>bold</b> and <i>italic</i> text with a <a href=x>link</a>.</p>"
                  "<ul><li>One<li>Two</ul><ol type=i><li>First<li>Second</ol><hr>"
                  "<table border=1><tr><th>Name<th>Amount<tr><td>Wages<td align=right>$1,000</table>"
                  "<form>Name: <input name=n value=Smith> <select><option>A<option selected>Bravo</select>"
                  "<input type=submit></form>");
    std::unique_ptr<CImageDC> image;
    Render(page, 500, image);
    EXPECT_TRUE(image->SavePng(OutputPath("smoke.png")));
}
