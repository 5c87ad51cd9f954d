// Pages of our own drawn with real fonts into pictures, to look at. The pictures are
// written to the test's folder, or to TAX_RENDER_DIR when it is set (the renderings kept
// under docs/ are made that way).

#include "PageTestSupport.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/ImageDC.h"
#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

std::string OutputPath(const std::string& name)
{
    // The variable is read again on every call, and its folder is used as it stands: nothing here
    // creates it, so it has to exist before a picture is saved.
    if (const char* dir = std::getenv("TAX_RENDER_DIR"))
        return std::string(dir) + "/" + name;
    return TestPath(name);
}

// A small picture for the pages: a blue disc with a white check mark on light grey.
void RegisterPicture()
{
    // The 48 by 48 ground is filled light grey, and the ellipse from 4 to 44 leaves a 4-pixel
    // border of it around a disc 40 pixels wide.
    CImageDC dc(48, 48, RGB(230, 232, 236));
    CBrush blue(RGB(7, 90, 175));
    // A null pen draws nothing, so the disc gets no outline in whichever pen the context held
    // before.
    CPen none(PS_NULL, 0, 0);
    dc.SelectObject(&blue);
    dc.SelectObject(&none);
    dc.Ellipse(4, 4, 44, 44);
    CPen white(PS_SOLID, 5, RGB(255, 255, 255));
    dc.SelectObject(&white);
    dc.MoveTo(14, 24);
    dc.LineTo(21, 32);
    dc.LineTo(34, 16);
    // The pens and the brush are declared after the context and so are destroyed before it.
    // Selecting stock objects first means the context never holds a destroyed one.
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
    // The name has to match the src of the img tags in the interview and help pages.
    RegisterBitmapResource(ResourceId("IDB_CHECKMARK"), dc.Bitmap().GetPackedDib());
}

// Lays the page out for a view of width pixels and paints it as the page view does: the
// document style and control font it sets, 4 pixels from the top, 8 from the left, the
// flow 16 narrower than the view, and the control windows over the page.
std::unique_ptr<CImageDC> Render(TestPage& page, int width)
{
    // Both settings come before the first layout, because controls are sized from the control font
    // and pictures take up room in the flow.
    page.doc.SetShowPictures(true);
    page.doc.SetControlFont("MS Sans Serif", 10, 0);
    // The picture's height is known only after a layout, and a layout needs a context to measure
    // text on, so a tiny throwaway one serves for the first pass.
    CImageDC measure(8, 8);
    int right = 0;
    int charIndex = 0;
    // For a view 620 wide the flow is 604: painted from x = 8, it ends at 612 and leaves 8 pixels
    // on the right as well. The 8 added to the result leaves room at the bottom.
    const int height = page.doc.Layout(&measure, 4, width - 16, &right, &charIndex) + 8;
    auto image = std::make_unique<CImageDC>(width, height, PlainColor(page.doc.GetBackgroundColor()));
    // Laid out again on the picture's own context, so that positions come from the context that is
    // then painted on.
    page.doc.Layout(image.get(), 4, width - 16, &right, &charIndex);
    page.doc.Paint(image.get(), CRect(0, 0, width, height), width, 8, 4);
    // Drawn after the page, whose painting would otherwise cover the controls.
    page.host.PaintChildren(image.get());
    return image;
}

// How many pixels of the picture are not the background.
int Ink(const CImageDC& image, COLORREF background)
{
    // Every second pixel of every second row is looked at, so the result counts samples, about a
    // quarter of the pixels that differ. A picture 620 by 200 gives 310 * 100 = 31000 samples at
    // most. Both colours go through PlainColor so that they are compared in the same form.
    int n = 0;
    for (int y = 0; y < image.Height(); y += 2)
        for (int x = 0; x < image.Width(); x += 2)
            n += PlainColor(image.Bitmap().GetPixel(x, y)) != PlainColor(background);
    return n;
}

// Form controls inside table cells: edits, a drop-down list with a preselected entry, a text area
// of two lines, a check box and two buttons. The line break within the text area is part of its
// content, so reindenting the literal would change it.
const char* const kInterviewPage = R"(<html><head><title>Wages</title></head>
<body bgcolor=#F6F7FA link=#075AAF>
<table width=100% cellspacing=0 cellpadding=4><tr>
<td valign=top width=60><img src="IDB_CHECKMARK" alt="Done"></td>
<td valign=top><h2>Wages, salaries and tips</h2>
Did you receive a <b>Form W-2</b> from an employer in 2007? Enter each one as it reads;
the amounts go to line 7 of your Form 1040. See <a href="topic:w2">what a Form W-2 shows</a>.
</td></tr></table>
<hr>
<form>
<table cellpadding=3>
<tr><td align=right>Employer's name:</td><td><input name=employer size=30 value="Halvorn Mills, Inc."></td></tr>
<tr><td align=right>Box 1 wages:</td><td><input name=wages size=12 value="48,250.00"></td></tr>
<tr><td align=right>Box 2 federal tax withheld:</td><td><input name=withheld size=12 value="5,112.00"></td></tr>
<tr><td align=right>State:</td><td><select name=state><option>Arizona<option selected>California<option>Colorado</select></td></tr>
<tr><td align=right valign=top>Notes:</td><td><textarea name=notes rows=3 cols=32>Second job from March.
Corrected copy received.</textarea></td></tr>
<tr><td></td><td><input type=checkbox name=corrected checked> This is a corrected Form W-2</td></tr>
</table>
<p align=center><input type=submit value="Continue"> <input type=reset value="Start over"></p>
</form>
</body></html>)";

// Inline styles, nested and numbered lists, preformatted columns, and a floating picture with a
// break that clears it. The list with type=i and start=3 should be numbered iii and iv. The spaces
// in the pre block are content and keep its columns aligned.
const char* const kHelpPage = R"(<html><head><title>Help</title></head><body>
<a name=top></a><h1>Filing your return</h1>
<p>This page shows the <i>page engine</i> at work: headings, <b>bold</b>, <u>underlined</u>,
<s>struck</s>, <tt>fixed pitch</tt>, <font color=#C11B17>coloured</font> and <big>bigger</big> or
<small>smaller</small> text, x<sup>2</sup> and H<sub>2</sub>O, and <a href="#top">links</a>.</p>
<h2>Before you file</h2>
<ol><li>Check the alerts.<li>Print a copy for your records.<li>Choose how to file:
<ul><li>electronically, or<li>on paper, mailed to the address in the instructions.</ul>
<li>Sign and date the return.</ol>
<h3>Numbering styles</h3>
<ol type=A><li>Letters<li>in capitals</ol><ol type=i start=3><li>Roman numerals<li>from three</ol>
<dl><dt>Refund<dd>The amount paid back to you when you paid more tax than you owe.
<dt>Balance due<dd>What you still owe when you file.</dl>
<blockquote>A quotation stands indented from the text around it.</blockquote>
<pre>
  Line 7   Wages          48,250.00
  Line 8a  Interest          312.40
</pre>
<hr width=60% size=3>
<center>Centred text under a rule of 60 percent.</center>
<p><img src=IDB_CHECKMARK align=left hspace=8>A picture aligned left floats at the edge and
the text flows beside it, line after line, until the text reaches the bottom of the picture
and returns to the left edge of the page once more. <br clear=left>
After a break that clears the float.</p>
</body></html>)";

const char* const kReportPage = R"(<html><head><title>Tax summary</title></head><body>
<h2 align=center>2007 Tax Summary</h2>
<table border=1 cellpadding=3 width=100% bgcolor=#FFFFFF>
<caption><b>Form 1040, page 1</b></caption>
<tr bgcolor=#DDE6F3><th width=10%>Line</th><th>Description</th><th width=20%>Amount</th></tr>
<tr><td align=center>7</td><td>Wages, salaries, tips</td><td align=right>$48,250.00</td></tr>
<tr><td align=center>8a</td><td>Taxable interest</td><td align=right>$312.40</td></tr>
<tr><td align=center rowspan=2>9</td><td>Ordinary dividends</td><td align=right>$88.00</td></tr>
<tr><td>Qualified dividends (included above)</td><td align=right>$40.00</td></tr>
<tr><td align=center>22</td><td><b>Total income</b>
  <table border=1 cellpadding=2 width=100% bgcolor=#F4F4F4>
  <tr><td>Earned</td><td align=right>$48,250.00</td></tr>
  <tr><td>Unearned</td><td align=right>$400.40</td></tr>
  </table></td><td align=right valign=bottom><b>$48,650.40</b></td></tr>
<tr><td colspan=2 align=right>Refund</td><td align=right><font color=#075AAF><b>$1,204.00</b></font></td></tr>
</table>
<p><table align=right border=1 cellpadding=4 bgcolor=#FFF4D6><tr><td><b>Note</b><br>Keep this<br>summary.</td></tr></table>
A table aligned right floats at the right edge and this paragraph flows on its left, as
text flows beside a picture. The summary is made from your entries; check the forms
themselves before you file.</p>
</body></html>)";

struct RenderCase
{
    // Names the picture written and also labels the case in failure messages.
    const char* file;
    const char* html;
    int width;
};

} // namespace

TEST(Render, ProgramPages)
{
    // Has to run before the pages are laid out, or their img tags would find no picture under that
    // name.
    RegisterPicture();
    const RenderCase cases[] = {
        {"page-interview.png", kInterviewPage, 620},
        {"page-help.png", kHelpPage, 620},
        {"page-report.png", kReportPage, 620},
    };
    for (const auto& c : cases) {
        // A new page for each case, so no layout or control state carries over to the next.
        TestPage page(c.html);
        auto image = Render(page, c.width);
        // These are coarse checks that something was drawn, not a comparison with a stored
        // picture. They are expectations rather than assertions, so a page that fails one is still
        // saved and can be looked at.
        EXPECT_GT(image->Height(), 200) << c.file;
        EXPECT_GT(Ink(*image, page.doc.GetBackgroundColor()), 1000) << c.file;
        EXPECT_TRUE(image->SavePng(OutputPath(c.file))) << c.file;
    }
}
