// Page forms and their controls: which control an input becomes, its window, its state,
// its size, its name=value pairs and how it prints.

#include "PageTestSupport.h"
#include "html/HTMLForm.h"
#include "html/MarkupTables.h"
#include "platform/testing/TestDC.h"

#include <gtest/gtest.h>

namespace {

CFormControl* OnlyControl(TestPage& page)
{
    EXPECT_EQ(page.doc.FormControls().size(), 1u);
    return page.doc.FormControls().empty() ? nullptr : page.doc.FormControls()[0];
}

CPageMemoryWindow* WindowOf(CFormControl* control)
{
    return control ? dynamic_cast<CPageMemoryWindow*>(control->GetWindow()) : nullptr;
}

} // namespace

TEST(FormControls, WhichControlAnInputBecomes)
{
    struct Row
    {
        const char* html;
        const char* kind; // the control's class, by what it is
    } rows[] = {
        {"<input>", "edit"},
        {"<input type=TEXT>", "edit"},
        {"<input type=strange>", "edit"},
        {"<input field=USW2.Wages>", "edit"}, // no tax binding on a page without one
        {"<input type=password>", "edit"},
        {"<input type=submit>", "button"},
        {"<input type=reset>", "button"},
        {"<input type=hidden>", "hidden"},
        {"<input type=image src=x>", "image"},
        {"<input type=checkbox>", "check"},
        {"<input type=radio>", "check"},
        {"<select><option>a</select>", "combo"},
        {"<select size=1><option>a</select>", "combo"},
        {"<select size=2><option>a</select>", "list"},
        {"<select multiple><option>a</select>", "list"},
        {"<textarea></textarea>", "textarea"},
    };
    for (const auto& row : rows) {
        TestPage page(row.html);
        CFormControl* control = OnlyControl(page);
        ASSERT_NE(control, nullptr) << row.html;
        std::string kind = "?";
        if (dynamic_cast<CEditFormControl*>(control))
            kind = "edit";
        else if (dynamic_cast<CButtonFormControl*>(control))
            kind = "button";
        else if (dynamic_cast<CHiddenFormControl*>(control))
            kind = "hidden";
        else if (dynamic_cast<CImageFormControl*>(control))
            kind = "image";
        else if (dynamic_cast<CCheckBoxFormControl*>(control))
            kind = "check";
        else if (dynamic_cast<CComboFormControl*>(control))
            kind = "combo";
        else if (dynamic_cast<CListBoxFormControl*>(control))
            kind = "list";
        else if (dynamic_cast<CTextAreaFormControl*>(control))
            kind = "textarea";
        EXPECT_EQ(kind, row.kind) << row.html;
    }
}

TEST(FormControls, EditWindows)
{
    TestPage page("<input name=a value=Smith><input type=password maxlength=5 size=8>");
    ASSERT_EQ(page.doc.FormControls().size(), 2u);
    auto* plain = static_cast<CEditFormControl*>(page.doc.FormControls()[0]);
    auto* password = static_cast<CEditFormControl*>(page.doc.FormControls()[1]);
    EXPECT_EQ(plain->GetWidthInChars(), 20);
    EXPECT_EQ(password->GetWidthInChars(), 8);
    CPageMemoryWindow* window = WindowOf(plain);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetDlgCtrlID(), 100);
    EXPECT_EQ(WindowOf(password)->GetDlgCtrlID(), 101);
    EXPECT_EQ(window->GetStyle(), 0x40010080u);
    EXPECT_EQ(window->GetWindowRect(), CRect(0, -400, 120, -380)); // above the page until laid out
    EXPECT_FALSE(window->IsVisible());
    EXPECT_TRUE(window->HasClientEdge());
    EXPECT_EQ(window->GetText(), "Smith");
    EXPECT_EQ(WindowOf(password)->GetPasswordChar(), '*');
    EXPECT_EQ(WindowOf(password)->GetLimit(), 5);
    // Both stand in one implicit form.
    ASSERT_EQ(page.doc.Forms().size(), 1u);
    EXPECT_EQ(page.doc.Forms()[0]->GetVisibleCount(), 2);
    EXPECT_EQ(page.doc.Forms()[0]->GetMethod(), "Get");
}

TEST(FormControls, ButtonCaptions)
{
    TestPage page("<input type=submit><input type=reset><input type=submit value=Go>");
    ASSERT_EQ(page.doc.FormControls().size(), 3u);
    EXPECT_EQ(WindowOf(page.doc.FormControls()[0])->GetText(), "Submit");
    EXPECT_EQ(WindowOf(page.doc.FormControls()[1])->GetText(), "Reset");
    EXPECT_EQ(WindowOf(page.doc.FormControls()[2])->GetText(), "Go");
    EXPECT_EQ(static_cast<CButtonFormControl*>(page.doc.FormControls()[1])->GetKind(), 1);
}

TEST(FormControls, SelectEntries)
{
    struct Row
    {
        const char* html;
        int count;
        int current;
    } rows[] = {
        {"<select><option>a<option>b</select>", 2, 0},                            // none selected: the first
        {"<select><option selected>a<option selected>b<option>c</select>", 3, 1}, // the last selected wins
        {"<select><option>  <option></option><option>x</select>", 1, 0},          // empty entries are not added
        {"<select><option value=1>One</option>junk<option>Two</select>", 2, 0},
        {"<select size=3><option>a<option selected>b</select>", 2, 1},
    };
    for (const auto& row : rows) {
        TestPage page(row.html);
        CPageMemoryWindow* window = WindowOf(OnlyControl(page));
        ASSERT_NE(window, nullptr) << row.html;
        EXPECT_EQ(window->GetCount(), row.count) << row.html;
        EXPECT_EQ(window->GetCurSel(), row.current) << row.html;
    }
}

TEST(FormControls, ListBoxRowsAndSizes)
{
    CTestDC dc;
    struct Row
    {
        const char* html;
        int rows;
    } rows[] = {
        {"<select multiple><option>a<option>b<option>c</select>", 3},
        {"<select multiple></select>", 1},
        {"<select multiple><option>1<option>2<option>3<option>4<option>5<option>6<option>7<option>8<option>9</select>",
         8},
        {"<select size=4><option>a</select>", 4},
    };
    for (const auto& row : rows) {
        TestPage page(row.html);
        auto* list = dynamic_cast<CListBoxFormControl*>(OnlyControl(page));
        ASSERT_NE(list, nullptr) << row.html;
        page.Layout(&dc, 600);
        EXPECT_EQ(list->GetRows(), row.rows) << row.html;
        // The system font of the test context: 16 high, 8 wide a byte, and the frame's
        // insets of 2 above and 4 below the rows; the widest entry counts at least 3
        // characters.
        EXPECT_EQ(WindowOf(list)->GetWindowRect().Height(), 16 * row.rows + 6) << row.html;
        EXPECT_EQ(WindowOf(list)->GetWindowRect().Width(), 8 * 3 + 15) << row.html;
    }
}

// A printed list box shows as many entries as it has rows, from its top entry.
TEST(FormControls, PrintedListBoxShowsEveryRow)
{
    for (const int rows : {2, 3, 4}) {
        SCOPED_TRACE(rows);
        TestPage page("<select size=" + std::to_string(rows) + "><option>e1<option>e2<option>e3<option>e4" +
                      "<option>e5</select>");
        CTestDC screen;
        page.Layout(&screen, 600);
        CTestDC printer(1000, 1000, 96, true);
        PrintCopy(page.doc, printer);
        std::string printed;
        for (const DrawCall& call : printer.TextCalls())
            printed += call.text + " ";
        std::string expected;
        for (int i = 1; i <= rows; ++i)
            expected += "e" + std::to_string(i) + " ";
        EXPECT_EQ(printed, expected);
    }
}

TEST(FormControls, SizedToTheirContent)
{
    CTestDC dc;
    TestPage page(
        "<input size=10><input type=submit value=Go><textarea></textarea><select><option>Longer entry</select>");
    page.Layout(&dc, 800);
    const auto& controls = page.doc.FormControls();
    ASSERT_EQ(controls.size(), 4u);
    // Edits: the client size of SIZE letters "A" and one text line, plus the client edge.
    EXPECT_EQ(WindowOf(controls[0])->GetWindowRect().Size(), CSize(10 * 8 + 4, 16 + 4));
    EXPECT_EQ(WindowOf(controls[1])->GetWindowRect().Size(), CSize(2 * 8 + 20, 16 + 8));
    // A text area without ROWS and COLS: 30 characters by 5 lines.
    EXPECT_EQ(WindowOf(controls[2])->GetWindowRect().Size(), CSize(30 * 8 + 4, 5 * 16 + 4));
    EXPECT_EQ(WindowOf(controls[3])->GetWindowRect().Width(), 12 * 8 + 30);
}

TEST(FormControls, TextAreaBodies)
{
    struct Row
    {
        const char* html;
        std::string text;
        const char* after;
    } rows[] = {
        {"<textarea>one\ntwo  <b>x</b></textarea>after", "one\r\ntwo  <b>x</b>", "after"},
        {"<textarea>\nfirst</textarea>z", "\r\nfirst", "z"},
        {"<textarea>a &amp; b</textarea>", "a &amp; b", nullptr},
        // Only the closer in small letters ends the body.
        {"<textarea>a</TEXTAREA>b</textarea>c", "a</TEXTAREA>b", "c"},
    };
    for (const auto& row : rows) {
        TestPage page(row.html);
        CPageMemoryWindow* window = WindowOf(OnlyControl(page));
        ASSERT_NE(window, nullptr) << row.html;
        EXPECT_EQ(window->GetText(), row.text) << row.html;
        if (row.after) {
            EXPECT_EQ(Describe(page.doc), std::string("S(#") + row.after + ")") << row.html;
        }
    }
}

TEST(FormControls, FocusAndDisabled)
{
    TestPage page("<input name=a><input name=b setfocus disabled><textarea disabled></textarea>");
    const auto& controls = page.doc.FormControls();
    ASSERT_EQ(controls.size(), 3u);
    EXPECT_EQ(page.host.GetFocusChild(), controls[1]->GetWindow());
    EXPECT_FALSE(controls[1]->GetWindow()->IsEnabled());
    EXPECT_TRUE(controls[0]->GetWindow()->IsEnabled());
    EXPECT_TRUE(controls[2]->GetWindow()->IsEnabled()); // DISABLED applies to INPUT only
}

TEST(FormControls, SubmitPairs)
{
    TestPage page("<form action=/go method=post><input type=hidden name=h value=1><input name=e value=typed>"
                  "<select name=s><option>a<option selected>b</select>"
                  "<select name=m multiple><option selected>x<option>y<option selected>z</select>"
                  "<textarea name=t>l1\nl2</textarea><input type=checkbox name=c checked><input type=submit></form>");
    std::vector<std::string> pairs;
    std::string action;
    std::string method;
    page.doc.submitHook = [&](CPageHost*, const std::string& a, const std::string& m,
                              const std::vector<std::string>& p) {
        action = a;
        method = m;
        pairs = p;
    };
    ASSERT_EQ(page.doc.Forms().size(), 1u);
    page.doc.Forms()[0]->Submit("go=1");
    EXPECT_EQ(action, "/go");
    EXPECT_EQ(method, "post");
    EXPECT_EQ(pairs, (std::vector<std::string>{"h=1", "e=typed", "s=b", "m=x", "m=z", "t=l1", "t=l2", "c=on", "go=1"}));

    // Without a hook nothing happens.
    page.doc.submitHook = nullptr;
    pairs.clear();
    page.doc.Forms()[0]->Submit("go=1");
    EXPECT_TRUE(pairs.empty());
}

TEST(FormControls, ImageInputClickPairs)
{
    TestPage page("<input type=image name=map src=x>");
    auto* image = dynamic_cast<CImageFormControl*>(OnlyControl(page));
    ASSERT_NE(image, nullptr);
    std::string pair;
    EXPECT_FALSE(image->GetSubmitPair(0, pair)); // no click yet
    image->SetClick(12, 34);
    ASSERT_TRUE(image->GetSubmitPair(0, pair));
    EXPECT_EQ(pair, "map.x=12");
    ASSERT_TRUE(image->GetSubmitPair(1, pair));
    EXPECT_EQ(pair, "map.y=34");
    EXPECT_FALSE(image->GetSubmitPair(0, pair)); // the click is used up
    // The image stands in the text, the control takes no place of its own.
    EXPECT_EQ(Describe(page.doc), "S(@)");
}

// The picture of an image input takes its room in the line, so the text after it starts
// beside it, and a click inside it reaches the input with the place inside the picture.
TEST(FormControls, ImageInputTakesRoomAndClicks)
{
    CTestDC dc;
    TestPage page("<form><input type=image name=go src=missing width=40 height=30>after</form>");
    page.Layout(&dc, 600);
    page.doc.Paint(&dc, CRect(0, 0, 600, 400), 600, 8, 4);
    const DrawCall* after = dc.FindText("after");
    ASSERT_NE(after, nullptr);
    EXPECT_GE(after->origin.x, 8 + 40);
    EXPECT_GE(page.Section(0)->GetLines()[0].Height(), 30);

    CHTMLLink link;
    CFormControl* clicked = nullptr;
    EXPECT_TRUE(page.doc.HitTestLink(&dc, 8 + 20, 4 + 15, link, &clicked));
    auto* input = dynamic_cast<CImageFormControl*>(clicked);
    ASSERT_NE(input, nullptr);
    // The box of a missing picture stands 4 pixels in from its place.
    EXPECT_EQ(input->GetClickX(), 20 - 4);
    EXPECT_EQ(input->GetClickY(), 15 - 4);
    // Beside the picture there is nothing to click.
    clicked = nullptr;
    EXPECT_FALSE(page.doc.HitTestLink(&dc, 8 + 45, 4 + 15, link, &clicked));
    EXPECT_EQ(clicked, nullptr);
}

TEST(FormControls, WindowsThatCannotBeMade)
{
    CTestDC dc;
    TestPage page;
    page.host.SetFailCreation(true);
    page.Parse("a<input value=x><select><option>o</select><textarea>t</textarea>b");
    EXPECT_EQ(page.doc.FormControls().size(), 3u);
    for (CFormControl* control : page.doc.FormControls())
        EXPECT_FALSE(control->HasWindow());
    // The page goes on; placeholders without windows take no room.
    EXPECT_GT(page.Layout(&dc, 400), 0);
    EXPECT_EQ(page.Section(0)->GetLines().size(), 1u);
}

TEST(FormControls, ControlsArePlacedInTheFlowAndPrinted)
{
    CTestDC dc;
    TestPage page("Name: <input value=Smith> <input type=password value=secret>");
    page.Layout(&dc, 600);
    page.doc.Paint(&dc, CRect(0, 0, 600, 400), 600, 8, 4);
    CFormControl* edit = page.doc.FormControls()[0];
    EXPECT_TRUE(edit->IsPlaced());
    EXPECT_TRUE(edit->GetWindow()->IsVisible());
    const CRect rect = edit->GetWindow()->GetWindowRect();
    // After "Name: " (6 bytes of 8 pixels) from x 8; its bottom on the line's text bottom.
    EXPECT_EQ(rect.left, 8 + 6 * 8);
    const CTextLine& line = page.Section(0)->GetLines()[0];
    EXPECT_EQ(rect.bottom, 4 + line.spaceAbove + line.textHeight);

    // A new scroll position unplaces the controls, so that the next paint moves them.
    page.doc.SetScrollTop(10);
    EXPECT_FALSE(edit->IsPlaced());

    // On paper a control prints itself; a password never shows.
    CTestDC printer(1000, 1000, 96, true);
    PrintCopy(page.doc, printer);
    EXPECT_NE(printer.FindText("Smith"), nullptr);
    EXPECT_EQ(printer.FindText("secret"), nullptr);
    EXPECT_NE(printer.FindText("******"), nullptr);
}
