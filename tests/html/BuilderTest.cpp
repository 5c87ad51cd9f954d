// The document builder: what blocks, styles, links, anchors and forms a page becomes.

#include "PageTestSupport.h"
#include "html/HTMLForm.h"
#include "html/MarkupTables.h"
#include "tests/support/ModalScript.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char* name;
    std::string html;
    std::string blocks;
};

std::string Blocks(const std::string& html)
{
    TestPage page(html);
    return Describe(page.doc);
}

// The style of the run that holds the first occurrence of text.
const CStyleRun* RunOf(const TestPage& page, const std::string& text)
{
    for (const auto& block : page.doc.Blocks()) {
        if (auto* s = dynamic_cast<const CSection*>(block.get())) {
            const size_t at = s->GetText().find(text);
            if (at != std::string::npos)
                return s->GetRuns().FindRun(static_cast<int>(at));
        }
    }
    return nullptr;
}

} // namespace

TEST(Builder, BlockSequences)
{
    const Case cases[] = {
        {"text", "Hello  world", "S(Hello world)"},
        {"paragraph run is one gap", "a<p><P>\r\n<p>b", "S(a) P S(b)"},
        {"closing p", "a</p>b", "S(a) P S(b)"},
        {"heading", "<h2>Title</h2>text", "H2 S(Title) H2 S(text)"},
        {"br", "a<br>b<br><br>c", "S(a) S(b) S( ) S(c)"},
        {"hr", "a<hr>b", "S(a) HR S(b)"},
        {"page", "a<page>b", "S(a) PAGE S(b)"},
        {"pre keeps blanks", "<pre>a  b\n  c</PRE>d", "PRE(a  b) PRE(  c) S(d)"},
        {"pre closer across a chunk", "<pre>" + std::string(198, 'x') + "</pre>y",
         "PRE(" + std::string(198, 'x') + ") S(y)"},
        {"pre empty line", "<pre>a\n\nb</pre>", "PRE(a) PRE( ) PRE(b)"},
        {"address", "a<address>b</address>c", "S(a) S(b) S(c)"},
        {"center and div", "<center>a<div align=right>b</center>c", "S(a) S(b) S(c)"},
        {"body after a block is ignored", "a<p>b<body bgcolor=red>c", "S(a) P S(bc)"},
        {"body drops text before it", "a<body>b", "S(b)"},
        {"after /body nothing", "a</body>b", "S(a)"},
        {"title", "<title>My  page</title>x", "S(x)"},
        {"script dropped", "a<script>if (x < 3) y();</SCRIPT>b", "S(ab)"},
        {"unknown tags skipped", "a<blink>b</blink><li>c</li>", "S(abc)"},
        {"image and control placeholders", "a<img src=x>b<input>c", "S(a@b#c)"},
        {"hidden input takes no place", "a<input type=hidden name=h value=v>b", "S(ab)"},
        {"forged placeholders vanish",
         std::string("a\x02"
                     "b\x04"
                     "c"),
         "S(abc)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Blocks(c.html), c.blocks) << c.name;
}

TEST(Builder, ParagraphAlignment)
{
    TestPage page("<p align=right><p align=center>b<br>c<p>d");
    // The last ALIGN of a run of P tags applies to the text that follows; BR keeps the
    // block's alignment; the parser's own alignment never changed.
    ASSERT_EQ(Describe(page.doc), "P S(b) S(c) P S(d)");
    EXPECT_EQ(page.SectionWith("b")->GetAlignment(), 2);
    EXPECT_EQ(page.SectionWith("c")->GetAlignment(), 2);
    EXPECT_EQ(page.SectionWith("d")->GetAlignment(), 1);
}

TEST(Builder, HeadingStyles)
{
    TestPage page("<h2>Big</h2>small<h>Plain</h>");
    EXPECT_EQ(RunOf(page, "Big")->style.relativeSize, 18);
    EXPECT_TRUE(RunOf(page, "Big")->style.styleBits & StyleBit::Bold);
    EXPECT_EQ(RunOf(page, "small")->style.relativeSize, 12);
    EXPECT_FALSE(RunOf(page, "small")->style.styleBits & StyleBit::Bold);
    // H without a digit: neither larger nor bold.
    EXPECT_EQ(RunOf(page, "Plain")->style.relativeSize, 12);
    EXPECT_FALSE(RunOf(page, "Plain")->style.styleBits & StyleBit::Bold);
}

TEST(Builder, FontSizes)
{
    struct Row
    {
        const char* html;
        int relative;
    } rows[] = {
        {"<font size=+2>x", 18},
        {"<font size=-5>x", 8},
        {"<font size=9>x", 36},
        {"<font size=0>x", 8},
        {"<big><big><big>x", 24},
        {"<small><small><small>x", 8},
        {"<basefont size=4>x", 14},
        {"<basefont size=4><font size=+1>x", 18},
        {"a<p>b<basefont size=6>x", 12},
        {"a<basefont size=6>x", 24},
        {"<tt>x", 10},
        {"<sub>x", 9},
        {"<font color=red>x", 12},
    };
    for (const auto& row : rows) {
        TestPage page(row.html);
        ASSERT_NE(RunOf(page, "x"), nullptr) << row.html;
        EXPECT_EQ(RunOf(page, "x")->style.relativeSize, row.relative) << row.html;
    }
    TestPage colour("<font color=#00ff00 face=\"Times New Roman, serif\">x</font>y");
    EXPECT_EQ(RunOf(colour, "x")->style.color, 0x0200FF00u);
    EXPECT_EQ(RunOf(colour, "x")->style.face, "Times New Roman");
    EXPECT_EQ(RunOf(colour, "y")->style.face, "Arial");
}

TEST(Builder, StyleStackOverflowAndUnderflow)
{
    // 40 unclosed FONTs: the stack holds 32 styles, so the text keeps the style of the
    // 31st push. Closers pop down to the page's style and no further.
    std::string html;
    for (int i = 0; i < 40; ++i)
        html += "<font size=+1 color=#" + std::string(i < 35 ? "000080" : "800000") + ">";
    html += "deep";
    for (int i = 0; i < 50; ++i)
        html += "</font>";
    html += "base<b>bold</b>";
    TestPage page(html);
    EXPECT_EQ(RunOf(page, "deep")->style.relativeSize, 14);   // base 3 + 1 every time
    EXPECT_EQ(RunOf(page, "deep")->style.color, 0x02800000u); // the 31st push, navy
    EXPECT_EQ(RunOf(page, "base")->style.relativeSize, 12);
    EXPECT_EQ(RunOf(page, "base")->style.color, 0u);
    EXPECT_TRUE(RunOf(page, "bold")->style.styleBits & StyleBit::Bold);
}

TEST(Builder, Lists)
{
    const Case cases[] = {
        {"bullets", "<ul><li>a<li>b</ul>", "UL1(a) UL1(b)"},
        {"plain", "<ul plain><li>a</ul>", "ULP1(a)"},
        {"numbers from start", "<ol start=5 type=A><li>a<li>b</ol>", "OL1:5A(a) OL1:6A(b)"},
        {"negative start ignored", "<ol start=-1><li>a</ol>", "OL1:11(a)"},
        {"zero start kept", "<ol start=0 type=i><li>a</ol>", "OL1:0i(a)"},
        {"nested", "<ul><li>a<ol><li>b</ol><li>c</ul>", "UL1(a) OL2:11(b) UL1(c)"},
        {"text after a nested list", "<ul><li>a<ul><li>b</ul>more</ul>", "UL1(a) UL2(b) S1(more)"},
        {"a foreign closer ends the inner list", "<ul><li>a<ol><li>b</ul><li>c</ol>d", "UL1(a) OL2:11(b) UL1(c) S(d)"},
        {"definitions", "<dl><dt>term<dd>meaning</dl>", "DL0(term) DL1(meaning)"},
        {"li outside a list", "<li>a", "S(a)"},
        {"p after li skipped", "<ul><li><p>a</ul>", "UL1(a)"},
        {"blockquote", "<blockquote>a</blockquote>b", "S1(a) S(b)"},
        {"blockquote in a list keeps items", "<ul><li>a<blockquote>q</blockquote><li>b</ul>", "UL1(a) S2(q) UL1(b)"},
        {"hr in a list", "<ul><li>a<hr><li>b</ul>", "UL1(a) HR UL1(b)"},
        {"center in a list changes nothing", "<ul><li>a<center>b<li>c</ul>x", "UL1(abc) S(x)"},
        {"unclosed list ends at the end", "<ol><li>a<li>b", "OL1:11(a) OL1:21(b)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Blocks(c.html), c.blocks) << c.name;
}

TEST(Builder, Tables)
{
    const Case cases[] = {
        {"cells", "<table><tr><td>a<td>b<tr><td>c</table>", "TABLE{[S(a)][S(b)]/[S(c)]}"},
        {"no tr", "<table><td>a<td>b</table>", "TABLE{[S(a)][S(b)]}"},
        {"text before the first cell stands above", "<table>above<tr><td>x</table>", "S(above) TABLE{[S(x)]}"},
        {"no /table", "<table><tr><td>a<tr><td>b", "TABLE{[S(a)]/[S(b)]}"},
        {"caption", "<table><caption>cap</caption><tr><td>a</table>", "TABLE{cap:S(cap);[S(a)]}"},
        {"nested", "<table><tr><td><table><tr><td>in</table>out</table>", "TABLE{[TABLE{[S(in)]} S(out)]}"},
        {"empty cell", "<table><tr><td></td><td>b</table>", "TABLE{[][S(b)]}"},
        {"list in a cell", "<table><tr><td><ul><li>x</ul></table>", "TABLE{[UL1(x)]}"},
        // A list left open ends at the next cell or at the table's end, which stay the table's.
        {"open list before the next cell", "<table><tr><td><ul><li>a<td>b<td>c</table>", "TABLE{[UL1(a)][S(b)][S(c)]}"},
        {"open nested lists before the next cell", "<table><tr><td><ol><li>a<ul><li>b<td>c</table>",
         "TABLE{[OL1:11(a) UL2(b)][S(c)]}"},
        {"open list before the table's end", "<table><tr><td><ul><li>a</table>after", "TABLE{[UL1(a)]} S(after)"},
        {"open blockquote before the next row", "<table><tr><td><blockquote>q<tr><td>r</table>",
         "TABLE{[S1(q)]/[S(r)]}"},
        {"table in a list", "<ul><li>a<table><tr><td>t</table></ul>", "UL1(a) TABLE{[S(t)]}"},
        {"text after", "<table><tr><td>a</table>b", "TABLE{[S(a)]} S(b)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Blocks(c.html), c.blocks) << c.name;
}

TEST(Builder, TableCellStyles)
{
    TestPage page("<table><tr><th>Head<td><b>open<td>plain<td align=right>r<tr align=center><th>x<td>y</table>");
    CHTMLTable* table = page.Table();
    ASSERT_NE(table, nullptr);
    auto cellSection = [&](int row, int col) {
        return dynamic_cast<CSection*>(table->rows[row]->cells[col]->content->GetAt(0));
    };
    EXPECT_EQ(cellSection(0, 0)->GetAlignment(), 2);
    EXPECT_TRUE(cellSection(0, 0)->GetRuns()[0].style.styleBits & StyleBit::Bold);
    EXPECT_EQ(cellSection(0, 1)->GetAlignment(), 1);
    // A B left open in one cell does not carry into the next.
    EXPECT_FALSE(cellSection(0, 2)->GetRuns()[0].style.styleBits & StyleBit::Bold);
    EXPECT_EQ(cellSection(0, 3)->GetAlignment(), 3);
    EXPECT_EQ(cellSection(1, 0)->GetAlignment(), 2);
    EXPECT_EQ(cellSection(1, 1)->GetAlignment(), 2);
    EXPECT_EQ(table->GetHeaderRow(), table->rows[1].get());
}

TEST(Builder, TableFontPoppedAtTheNextCell)
{
    TestPage page("<table><tr><td><font size=7>big<td>normal</table>after");
    CHTMLTable* table = page.Table();
    auto* second = dynamic_cast<CSection*>(table->rows[0]->cells[1]->content->GetAt(0));
    EXPECT_EQ(second->GetRuns()[0].style.relativeSize, 12);
    EXPECT_EQ(RunOf(page, "after")->style.relativeSize, 12);
}

TEST(Builder, BodyColoursAndBackground)
{
    TestPage page("<body text=white link=#ff0000 bgcolor=navy background=\"IDB_LTGRAY\">x");
    EXPECT_EQ(page.doc.GetTextColor(), 0x02FFFFFFu);
    EXPECT_EQ(page.doc.GetLinkColor(), 0x020000FFu);
    EXPECT_EQ(page.doc.GetBackgroundColor(), 0x02800000u);
    EXPECT_EQ(page.doc.GetBackgroundBitmapName(), "IDB_LTGRAY");
    EXPECT_EQ(RunOf(page, "x")->style.color, 0x02FFFFFFu);
}

TEST(Builder, TitleAndAnchors)
{
    TestPage page("<title>Tax &amp; you</title><a name=Top>top</a><p><a name=\"wages\"></a>Wages");
    EXPECT_EQ(page.doc.Title(), "Tax & you");
    ASSERT_EQ(page.anchors.size(), 2u);
    EXPECT_EQ(page.anchors.at("TOP"), page.SectionWith("top"));
    EXPECT_EQ(page.anchors.at("WAGES"), page.SectionWith("Wages"));
}

TEST(Builder, Links)
{
    SetPageSettingReader([](const std::string& section, const std::string& key) {
        return section == "Online" && key == "FILING" ? std::string("https://example.test/file") : std::string();
    });
    TestPage page("<a href=first.htm>one</a> <a href=x reg=FILING>two</a> <a href=y reg=NONE noul>three</a>"
                  " <a href=z target=side>four</a> plain");
    SetPageSettingReader(nullptr);
    const CStyleRun* one = RunOf(page, "one");
    EXPECT_EQ(one->link.target, "first.htm");
    EXPECT_EQ(one->link.index, 1);
    EXPECT_TRUE(one->style.styleBits & StyleBit::Underline);
    EXPECT_EQ(one->style.color, page.doc.GetLinkColor());
    EXPECT_EQ(RunOf(page, "two")->link.target, "https://example.test/file");
    EXPECT_EQ(RunOf(page, "three")->link.target, "y"); // an empty setting keeps the HREF
    EXPECT_FALSE(RunOf(page, "three")->style.styleBits & StyleBit::Underline);
    EXPECT_EQ(RunOf(page, "three")->style.color, page.doc.GetLinkColor());
    EXPECT_EQ(RunOf(page, "four")->link.frame, "side");
    EXPECT_FALSE(RunOf(page, "plain")->link.HasTarget());
    EXPECT_FALSE(RunOf(page, "plain")->style.styleBits & StyleBit::Underline);

    // One link window per link, ids from 100.
    ASSERT_EQ(page.host.LinkWindows().size(), 4u);
    EXPECT_EQ(page.host.LinkWindows()[0].id, 100);
    EXPECT_EQ(page.host.LinkWindows()[0].linkIndex, 1);
    EXPECT_EQ(page.host.LinkWindows()[3].id, 103);
}

TEST(Builder, LinkEndsAtATable)
{
    TestPage page("<a href=x>before<table><tr><td>cell</table>after");
    EXPECT_TRUE(RunOf(page, "before")->link.HasTarget());
    EXPECT_FALSE(RunOf(page, "after")->link.HasTarget());
    EXPECT_FALSE(RunOf(page, "after")->style.styleBits & StyleBit::Underline);
}

TEST(Builder, ImageMaps)
{
    TestPage page("<a href=a>x</a><map name=\"#Nav\"><area coords=\"0,0,9,9\" href=one>"
                  "<area shape=circle coords=\"20,20,5\" href=two><area coords=\"1,2\" href=short></map>"
                  "<map name=lost><area href=gone coords=\"0,0,1,1\">");
    ASSERT_EQ(page.doc.ImageMaps().size(), 1u); // a map without /MAP is dropped
    const CHTMLImageMap& map = *page.doc.ImageMaps()[0];
    EXPECT_EQ(map.name, "#NAV");
    ASSERT_EQ(map.GetAreaCount(), 2); // too few coordinates: no area, but the link number counts
    EXPECT_EQ(map.GetLinkIndex(0), 2);
    EXPECT_EQ(map.GetLinkIndex(1), 3);
    // The first area gets a link window.
    ASSERT_EQ(page.host.LinkWindows().size(), 2u);
    EXPECT_EQ(page.host.LinkWindows()[1].target, "one");
}

TEST(Builder, CommentOpenAtTheEnd)
{
    ModalScript script;
    script.Answer(IDOK);
    TestPage page;
    EXPECT_THROW(page.Parse("<h1>Kept</h1>text<!-- never closed"), CHTMLException);
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_EQ(script.Texts()[0], "Open Comment at End of HTML File");
    EXPECT_EQ(script.ShownModals()[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
    // The blocks appended before the failure stay.
    EXPECT_EQ(Describe(page.doc), "H1 S(Kept) H1");
}

TEST(Builder, AnchorsIntoDiscardedBlocksAreForgotten)
{
    ModalScript script;
    script.Answer(IDOK);
    TestPage page;
    EXPECT_THROW(page.Parse("<a name=kept>k</a><p><a name=lost>l<!-- open"), CHTMLException);
    EXPECT_EQ(page.anchors.count("KEPT"), 1u);
    EXPECT_EQ(page.anchors.count("LOST"), 0u);
}

TEST(Builder, Byte26EndsThePage)
{
    EXPECT_EQ(Blocks(std::string("before\x1A<p>after")), "S(before)");
}

TEST(Builder, HostilePagesBuildWithinTheirLimits)
{
    std::string lists;
    std::string tables;
    std::string centers;
    for (int i = 0; i < 5000; ++i) {
        lists += "<ul><li>x";
        tables += "<table><tr><td>";
        centers += i % 2 ? "<center>" : "<div>";
    }
    for (const std::string& page : {lists, tables, centers, lists + tables + centers}) {
        TestPage built(page + "end");
        EXPECT_FALSE(built.doc.IsEmpty());
    }
    // Lists nest at most 64 deep; deeper items are items of the 64th list.
    TestPage deep(lists);
    int deepest = 0;
    for (const auto& block : deep.doc.Blocks()) {
        if (auto* s = dynamic_cast<CSection*>(block.get()))
            deepest = std::max(deepest, s->GetLevel());
    }
    EXPECT_EQ(deepest, CHTMLParser::kMaxNesting);
}
