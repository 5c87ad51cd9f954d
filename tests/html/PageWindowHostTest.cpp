// A page's controls as the platform's real windows: what each input becomes, where the
// layout puts it, its state through the page host, the keys of a page (Enter, Tab,
// Shift+Tab, Ctrl+Enter) and the scrolling asked for when a control takes the focus.

#include "html/PageWindowHost.h"
#include "html/FormControls.h"
#include "html/FormWindows.h"
#include "html/HTMLDocument.h"
#include "html/HTMLForm.h"
#include "html/HTMLParser.h"
#include "platform/testing/TestDC.h"
#include "platform/testing/TestInput.h"
#include "platform/window/Button.h"
#include "platform/window/ListBox.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/PaintDC.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// A page view as far as the tests need one: it records the focus moves its controls ask
// for and the windows it is asked to scroll into view, and paints its page.
class TestPageView : public CPageWindowHost
{
public:
    struct NextField
    {
        WPARAM wParam;
        HWND from;
        bool operator==(const NextField&) const = default;
    };
    std::vector<NextField> nextFields;
    std::vector<CPageChildWindow*> scrolled;
    CHTMLDocument* painted = nullptr;

    void ScrollIntoView(CPageChildWindow& window) override { scrolled.push_back(&window); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UWM_NEXTFIELD) {
            nextFields.push_back({wParam, reinterpret_cast<HWND>(lParam)});
            return 1;
        }
        return CPageWindowHost::WindowProc(message, wParam, lParam);
    }
    void OnPaint() override
    {
        CPaintDC dc(this);
        if (!painted)
            return;
        const CRect client = GetClientRect();
        dc.FillSolidRect(client, painted->GetBackgroundColor());
        painted->Paint(&dc, client, client.Width(), 8, 4);
    }
};

class PageWindowHostTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetInputStateForTests();
        ASSERT_TRUE(top.CreateEx(0, nullptr, "Page", WS_OVERLAPPEDWINDOW, CRect(40, 40, 700, 640), nullptr, 0));
        ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 560), &top, 1000));
        ASSERT_TRUE(ShowAndActivateForTests(top));
        doc.SetHost(&view);
    }
    void TearDown() override
    {
        ResetInputStateForTests();
        top.DestroyWindow();
        PumpWaitingMessages();
    }

    void Parse(const std::string& html)
    {
        CHTMLParser parser;
        parser.ParseBuffer(&doc, &anchors, html.data(), static_cast<int>(html.size()));
    }
    // Lays the page out and paints it on the fixed-metrics context, which moves the
    // control windows to their places and shows them.
    void LayOutAndPaint(CTestDC& dc)
    {
        int right = 0;
        int charIndex = 0;
        doc.Layout(&dc, 0, 600, &right, &charIndex);
        doc.Paint(&dc, CRect(0, 0, 600, 1000), 600, 0, 0);
    }
    CFormControl* Control(size_t i) { return i < doc.FormControls().size() ? doc.FormControls()[i] : nullptr; }
    CWnd* WindowAt(size_t i)
    {
        CFormControl* control = Control(i);
        return control ? CPageWindowHost::WindowOf(control->GetWindow()) : nullptr;
    }

    CWnd top;
    TestPageView view;
    CHTMLDocument doc;
    CHTMLAnchorMap anchors;
};

std::string KindOf(CWnd* wnd)
{
    if (!wnd)
        return "none";
    if (dynamic_cast<CFormEdit*>(wnd))
        return (wnd->GetStyle() & ES_MULTILINE) ? "form text area" : "form edit";
    if (dynamic_cast<CFormComboBox*>(wnd))
        return "form drop-down";
    if (dynamic_cast<CListBox*>(wnd))
        return "list box";
    if (auto* button = dynamic_cast<CButton*>(wnd)) {
        switch (button->GetButtonStyle() & BS_TYPEMASK) {
        case BS_PUSHBUTTON:
            return "push button";
        case BS_AUTOCHECKBOX:
            return "check box";
        case BS_AUTORADIOBUTTON:
            return "radio button";
        }
    }
    return "other";
}

} // namespace

TEST_F(PageWindowHostTest, EveryInputBecomesItsRealControl)
{
    Parse("<form><input name=who value=Smith><input type=password maxlength=5 value=abc>"
          "<input type=submit><input type=reset value=Again>"
          "<select name=st><option>AZ<option selected>CA<option>CO</select>"
          "<select name=many multiple><option selected>one<option>two<option selected>three</select>"
          "<textarea name=notes>first line\nsecond line</textarea>"
          "<input type=checkbox name=c checked><input type=radio name=r></form>");
    struct Row
    {
        const char* kind;
        DWORD style; // as made, before painting shows it
        bool clientEdge;
        const char* text; // the window text
    } rows[] = {
        {"form edit", 0x40010080, true, "Smith"},     {"form edit", 0x40010080, true, "abc"},
        {"push button", 0x40010000, false, "Submit"}, {"push button", 0x40010000, false, "Again"},
        {"form drop-down", 0x40210203, false, "CA"}, // a drop-down list's text is its selection
        {"list box", 0x40010848, true, ""},           {"form text area", 0x40010044, true, "first line\r\nsecond line"},
        {"check box", 0x40010003, false, ""},    // BS_AUTOCHECKBOX
        {"radio button", 0x40000009, false, ""}, // unchecked, it gives up its tab stop
    };
    ASSERT_EQ(doc.FormControls().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        CWnd* wnd = WindowAt(i);
        ASSERT_NE(wnd, nullptr) << i;
        EXPECT_EQ(KindOf(wnd), row.kind) << i;
        EXPECT_EQ(wnd->GetParent(), &view) << i;
        EXPECT_EQ(wnd->GetDlgCtrlID(), static_cast<int>(100 + i)) << i;
        EXPECT_EQ(wnd->GetStyle(), row.style) << i;
        EXPECT_EQ((wnd->GetExStyle() & WS_EX_CLIENTEDGE) != 0, row.clientEdge) << i;
        EXPECT_EQ(wnd->GetWindowText(), row.text) << i;
        // Made hidden, above the page, until painting places it.
        EXPECT_FALSE(Control(i)->GetWindow()->IsVisible()) << i;
        EXPECT_LT(Control(i)->GetWindow()->GetWindowRect().bottom, 0) << i;
    }
    auto* password = static_cast<CEdit*>(WindowAt(1));
    EXPECT_EQ(password->GetPasswordChar(), '*');
    EXPECT_EQ(password->GetLimitText(), 5u);
    EXPECT_EQ(static_cast<CComboBox*>(WindowAt(4))->GetCurSel(), 1);
    EXPECT_EQ(static_cast<CListBox*>(WindowAt(5))->GetSelCount(), 2);
    EXPECT_EQ(static_cast<CButton*>(WindowAt(7))->GetCheck(), BST_CHECKED);

    // What the user changes in the real controls is what the page reads back.
    password->SetWindowText("secret");
    static_cast<CComboBox*>(WindowAt(4))->SetCurSel(2);
    static_cast<CListBox*>(WindowAt(5))->SetSel(0, false);
    auto pairs = [this](size_t i) {
        std::string all;
        std::string pair;
        for (int k = 0; Control(i)->GetSubmitPair(k, pair); ++k)
            if (!pair.empty())
                all += (all.empty() ? "" : "&") + pair;
        return all;
    };
    EXPECT_EQ(pairs(0), "who=Smith");
    EXPECT_EQ(pairs(1), "=secret");
    EXPECT_EQ(pairs(4), "st=CO");
    EXPECT_EQ(pairs(5), "many=three");
    EXPECT_EQ(pairs(6), "notes=first line&notes=second line");
    // Reset brings back what the page gave.
    for (const auto& form : doc.Forms())
        for (const auto& control : form->Controls())
            control->Reset();
    EXPECT_EQ(password->GetWindowText(), "abc");
    EXPECT_EQ(pairs(4), "st=CA");
    EXPECT_EQ(pairs(5), "many=one&many=three");
}

TEST_F(PageWindowHostTest, LayoutPlacesTheWindowsInTheTextLine)
{
    // Each control stands between "Ab " and " cd": its left where the text before it
    // ends, the text after it from its right, its bottom on the bottom of the line's text
    // (the base line 4 below, with the fixed metrics' descent); painting shows it.
    const char* const pages[] = {
        "Ab <input size=6> cd",
        "Ab <input type=password size=4> cd",
        "Ab <input type=submit value=Go> cd",
        "Ab <select><option>Single<option>Married</select> cd",
        "Ab <select size=3><option>one<option>two</select> cd",
        "Ab <textarea rows=2 cols=10></textarea> cd",
    };
    for (const char* html : pages) {
        doc.Reset();
        Parse(html);
        ASSERT_EQ(doc.FormControls().size(), 1u) << html;
        CTestDC dc;
        LayOutAndPaint(dc);
        CPageChildWindow* window = Control(0)->GetWindow();
        const CRect rect = window->GetWindowRect();
        CRect real = WindowAt(0)->GetWindowRect();
        view.ScreenToClient(&real);
        EXPECT_EQ(rect, real) << html;
        const DrawCall* before = dc.FindText("Ab ");
        const DrawCall* after = dc.FindText(" cd");
        ASSERT_TRUE(before && after) << html;
        EXPECT_EQ(before->origin.x + 3 * 8, rect.left) << html;
        EXPECT_EQ(after->origin.x, rect.right) << html;
        EXPECT_EQ(before->origin.y + 4, rect.bottom) << html;
        EXPECT_GT(rect.Width(), 20) << html;
        EXPECT_GT(rect.Height(), 10) << html;
        EXPECT_TRUE(window->IsVisible()) << html;
    }
}

TEST_F(PageWindowHostTest, WindowsAreSizedToTheirContentWithTheirEdges)
{
    // On the fixed-metrics context the control font (10 points, an em of 13) measures 6
    // a byte and 13 high; page edits and text areas add their 2-pixel sunken edge on
    // each side.
    doc.SetControlFont("Arial", 10, 0);
    Parse("<input size=6><textarea rows=2 cols=10></textarea><input type=submit value=Go>"
          "<select size=3><option>entry</select>");
    CTestDC dc;
    LayOutAndPaint(dc);
    LOGFONT font;
    ASSERT_TRUE(Control(0)->GetWindow()->GetFont(font));
    const int em = std::abs(font.lfHeight);
    ASSERT_EQ(em, 13);
    const int a = em / 2;
    EXPECT_EQ(Control(0)->GetWindow()->GetWindowRect().Size(), CSize(a * 6 + 4, em + 4));
    EXPECT_EQ(Control(1)->GetWindow()->GetWindowRect().Size(), CSize(a * 10 + 4, em * 2 + 4));
    EXPECT_EQ(Control(2)->GetWindow()->GetWindowRect().Size(), CSize(a * 2 + 20, em + 8));
    // A list box: its rows and the insets its printed rows keep (2 above, 4 below).
    EXPECT_EQ(Control(3)->GetWindow()->GetWindowRect().Size(), CSize(a * 5 + 15, em * 3 + 6));
}

TEST_F(PageWindowHostTest, ChildIdsSkipTheViewsOwnChildren)
{
    CWnd other;
    ASSERT_TRUE(other.Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), &view, 100));
    view.CreateLinkWindow("#top", 1, nullptr); // takes the next free id, 101
    Parse("<input><input>");
    EXPECT_EQ(Control(0)->GetWindow()->GetDlgCtrlID(), 102);
    EXPECT_EQ(Control(1)->GetWindow()->GetDlgCtrlID(), 103);
    // A control that goes frees its id.
    Control(0)->GetWindow()->DestroyWindow();
    EXPECT_FALSE(Control(0)->HasWindow());
    EXPECT_EQ(view.GetFreeChildId(), 102);
}

TEST_F(PageWindowHostTest, PageKeysAskTheViewToMoveTheFocus)
{
    Parse("<input value=ab><textarea>x</textarea><select><option>AZ<option>CA</select>");
    CTestDC dc;
    LayOutAndPaint(dc);
    CWnd* edit = WindowAt(0);
    CWnd* area = WindowAt(1);
    CWnd* combo = WindowAt(2);
    ASSERT_TRUE(edit && area && combo);
    struct Row
    {
        const char* what;
        CWnd* control;
        UINT key;
        UINT modifier;             // 0, VK_SHIFT or VK_CONTROL
        std::vector<WPARAM> moves; // the UWM_NEXTFIELD wParams the view receives
        const char* text;          // the control's text afterwards
    } rows[] = {
        {"Enter in an edit", edit, VK_RETURN, 0, {0}, "ab"},
        {"Tab in an edit", edit, VK_TAB, 0, {0}, "ab"},
        {"Shift+Tab in an edit", edit, VK_TAB, VK_SHIFT, {1}, "ab"},
        {"Ctrl+Enter in an edit", edit, VK_RETURN, VK_CONTROL, {0}, "ab"},
        {"Enter in a text area", area, VK_RETURN, 0, {0}, "x"},
        {"Tab in a text area", area, VK_TAB, 0, {0}, "x"},
        {"Shift+Tab in a text area", area, VK_TAB, VK_SHIFT, {1}, "x"},
        {"Ctrl+Enter in a text area", area, VK_RETURN, VK_CONTROL, {}, "x\r\n"},
        {"Enter in a drop-down list", combo, VK_RETURN, 0, {0}, "AZ"},
        {"Tab in a drop-down list", combo, VK_TAB, 0, {0}, "AZ"},
        {"Shift+Tab in a drop-down list", combo, VK_TAB, VK_SHIFT, {1}, "AZ"},
        {"other keys are the control's", edit, 'C', 0, {}, "abc"},
    };
    static_cast<CComboBox*>(combo)->SetCurSel(0);
    for (const Row& row : rows) {
        row.control->SetFocus();
        if (auto* e = dynamic_cast<CEdit*>(row.control))
            e->SetSel(e->GetWindowTextLength(), -1); // the caret at the end
        view.nextFields.clear();
        if (row.modifier)
            SetKeyStateForTests(row.modifier, true);
        SimulateKeystroke(*row.control, row.key);
        if (row.modifier)
            SetKeyStateForTests(row.modifier, false);
        std::vector<TestPageView::NextField> expected;
        for (WPARAM w : row.moves)
            expected.push_back({w, row.control->GetSafeHwnd()});
        EXPECT_EQ(view.nextFields, expected) << row.what;
        EXPECT_EQ(row.control->GetWindowText(), row.text) << row.what;
        if (dynamic_cast<CEdit*>(row.control))
            row.control->SetWindowText(row.control == edit ? "ab" : "x");
    }
}

TEST_F(PageWindowHostTest, EditsDropTabAndEnterCharacters)
{
    Parse("<input><textarea></textarea>");
    CTestDC dc;
    LayOutAndPaint(dc);
    for (size_t i = 0; i < 2; ++i) {
        CWnd* wnd = WindowAt(i);
        wnd->SetFocus();
        for (char c : std::string("a\tb\rc"))
            wnd->SendMessage(WM_CHAR, static_cast<unsigned char>(c), 1);
        EXPECT_EQ(wnd->GetWindowText(), "abc") << i;
        EXPECT_TRUE(view.nextFields.empty()) << i; // characters alone move nothing
    }
}

TEST_F(PageWindowHostTest, ControlsWantTabAndEnterWhileTheyAreDown)
{
    Parse("<input><select><option>a</select><textarea></textarea>");
    CEdit plainEdit;
    CComboBox plainCombo;
    ASSERT_TRUE(plainEdit.Create(WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 50, 20), &top, 1));
    ASSERT_TRUE(plainCombo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 50, 90), &top, 2));
    CWnd* edit = WindowAt(0);
    CWnd* combo = WindowAt(1);
    // Otherwise they answer as the platform's own controls.
    EXPECT_EQ(edit->SendMessage(WM_GETDLGCODE), plainEdit.SendMessage(WM_GETDLGCODE));
    EXPECT_EQ(combo->SendMessage(WM_GETDLGCODE), plainCombo.SendMessage(WM_GETDLGCODE));
    EXPECT_FALSE(edit->SendMessage(WM_GETDLGCODE) & DLGC_WANTMESSAGE);
    for (UINT key : {VK_TAB, VK_RETURN}) {
        SetKeyStateForTests(key, true);
        for (CWnd* wnd : {edit, combo, WindowAt(2)})
            EXPECT_TRUE(wnd->SendMessage(WM_GETDLGCODE) & DLGC_WANTMESSAGE) << key;
        EXPECT_EQ(edit->SendMessage(WM_GETDLGCODE) & ~DLGC_WANTMESSAGE,
                  plainEdit.SendMessage(WM_GETDLGCODE) & ~DLGC_WANTMESSAGE);
        SetKeyStateForTests(key, false);
    }
}

TEST_F(PageWindowHostTest, FocusAsksTheViewToScrollTheControlIntoView)
{
    Parse("<input><select><option>a</select><input type=submit><textarea></textarea>");
    CTestDC dc;
    LayOutAndPaint(dc);
    view.scrolled.clear();
    for (size_t i : {0, 1, 2, 3})
        WindowAt(i)->SetFocus();
    // The edit, the drop-down list and the text area ask; the button does not.
    EXPECT_EQ(view.scrolled, (std::vector<CPageChildWindow*>{Control(0)->GetWindow(), Control(1)->GetWindow(),
                                                             Control(3)->GetWindow()}));
    EXPECT_EQ(CWnd::GetFocus(), WindowAt(3)); // the framework's focus handling still ran
}

TEST_F(PageWindowHostTest, AViewWithoutItsWindowMakesNoControls)
{
    CPageWindowHost unmade;
    CHTMLDocument page;
    page.SetHost(&unmade);
    CHTMLParser parser;
    const std::string html = "<p>Name <input value=x> and <select><option>a</select> end";
    CHTMLAnchorMap map;
    parser.ParseBuffer(&page, &map, html.data(), static_cast<int>(html.size()));
    ASSERT_EQ(page.FormControls().size(), 2u);
    EXPECT_FALSE(page.FormControls()[0]->HasWindow());
    CTestDC dc;
    int right = 0;
    int charIndex = 0;
    EXPECT_GT(page.Layout(&dc, 0, 400, &right, &charIndex), 0);
    page.Paint(&dc, CRect(0, 0, 400, 400), 400, 0, 0);
    EXPECT_NE(dc.FindText(" end"), nullptr);
}

TEST_F(PageWindowHostTest, ControlsOutliveTheirView)
{
    // The page can outlast the view's window (and the view): its controls keep window
    // objects without windows and answer as empty.
    auto other = std::make_unique<CPageWindowHost>();
    ASSERT_TRUE(other->Create(nullptr, "", WS_CHILD, CRect(0, 0, 200, 200), &top, 2));
    CHTMLDocument page;
    page.SetHost(other.get());
    CHTMLParser parser;
    CHTMLAnchorMap map;
    const std::string html = "<input value=kept><select><option>a</select>";
    parser.ParseBuffer(&page, &map, html.data(), static_cast<int>(html.size()));
    other->DestroyWindow();
    EXPECT_FALSE(page.FormControls()[0]->HasWindow());
    other.reset();
    std::string pair;
    EXPECT_FALSE(page.FormControls()[1]->GetSubmitPair(0, pair));
    page.FormControls()[0]->Reset();
}

TEST_F(PageWindowHostTest, PictureOfAPageWithRealControls)
{
    doc.SetShowPictures(true);
    doc.SetControlFont("MS Sans Serif", 10, 0);
    doc.SetBackgroundColor(RGB(246, 247, 250));
    Parse(R"(<body bgcolor=#F6F7FA><h3>Your W-2 from Halvorn Mills</h3>
<form><table cellpadding=3>
<tr><td align=right>Employer's name:</td><td><input name=employer size=30 value="Halvorn Mills, Inc."></td></tr>
<tr><td align=right>Box 1 wages:</td><td><input name=wages size=12 value="48,250.00"></td></tr>
<tr><td align=right>PIN:</td><td><input type=password name=pin size=8 value="4821"></td></tr>
<tr><td align=right>State:</td><td><select name=state><option>Arizona<option selected>California<option>Colorado</select></td></tr>
<tr><td align=right valign=top>Other states:</td><td><select name=other multiple size=3><option>Nevada<option selected>Oregon<option>Utah<option>Washington</select></td></tr>
<tr><td align=right valign=top>Notes:</td><td><textarea name=notes rows=3 cols=32>Second job from March.
Corrected copy received.</textarea></td></tr>
<tr><td></td><td><input type=checkbox name=corrected checked> This is a corrected Form W-2</td></tr>
</table>
<p align=center><input type=submit value="Continue"> <input type=reset value="Start over"></p>
</form></body>)");
    int height = 0;
    {
        CClientDC measure(&view);
        int right = 0;
        int charIndex = 0;
        height = doc.Layout(&measure, 4, view.GetClientRect().Width() - 16, &right, &charIndex);
    }
    view.MoveWindow(0, 0, view.GetClientRect().Width(), height + 8);
    view.painted = &doc;
    view.Invalidate();
    view.UpdateWindow();
    PumpWaitingMessages();
    const WindowImage image = CaptureWindow(view);
    view.painted = nullptr;
    ASSERT_GT(image.width, 0);
    // Every control was placed and shown inside the view, and its window drew itself
    // over the page: an edit's inside is white, not the page's colour.
    for (CFormControl* control : doc.FormControls()) {
        CPageChildWindow* window = control->GetWindow();
        const CRect rect = window->GetWindowRect();
        EXPECT_TRUE(window->IsVisible()) << window->GetDlgCtrlID();
        EXPECT_TRUE(CRect(0, 0, image.width, image.height).PtInRect(rect.CenterPoint())) << window->GetDlgCtrlID();
    }
    const CRect wages = Control(1)->GetWindow()->GetWindowRect();
    EXPECT_EQ(image.Pixel(wages.right - 6, wages.CenterPoint().y), RGB(255, 255, 255));
    const char* dir = std::getenv("TAX_RENDER_DIR");
    EXPECT_TRUE(image.SavePng(dir ? std::string(dir) + "/page-controls.png" : TestPath("page-controls.png")));
}
