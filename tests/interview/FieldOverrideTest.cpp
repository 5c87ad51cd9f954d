// The warnings about overriding a calculated field, as the user reads them.

#include "interview/FieldOverride.h"
#include "platform/draw/MeasureDC.h"
#include "platform/window/Static.h"
#include "tests/support/ModalScript.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The texts of a dialog from top to bottom, each with its box in the dialog's client
// area and the height its words need wrapped at the box's width in the dialog's font.
struct ShownText
{
    std::string text;
    CRect box;
    int needed = 0;
    int lineHeight = 0;
};

std::vector<ShownText> TextsOf(CWnd& dialog)
{
    std::vector<ShownText> texts;
    for (CWnd* w = dialog.GetWindow(GW_CHILD); w; w = w->GetWindow(GW_HWNDNEXT)) {
        if (!dynamic_cast<CStatic*>(w) || w->GetWindowText().empty())
            continue;
        ShownText shown;
        shown.text = w->GetWindowText();
        shown.box = w->GetWindowRect();
        dialog.ScreenToClient(&shown.box);
        CMeasureDC dc(96);
        dc.SelectObject(w->GetFont());
        CRect wrapped(0, 0, shown.box.Width(), 0);
        shown.needed = dc.DrawText(shown.text, wrapped, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
        CRect line(0, 0, 1000, 0);
        shown.lineHeight = dc.DrawText("Xg", line, DT_SINGLELINE | DT_CALCRECT);
        texts.push_back(shown);
    }
    std::ranges::sort(texts, {}, [](const ShownText& t) { return t.box.top; });
    return texts;
}

} // namespace

// The Override Warning of the line-item details dialog reads as one paragraph and a
// note: no sentence runs on from one text into the next, every text fits its box at the
// dialog's font, and the next text follows within a line, with no blank lines between.
TEST(FieldOverrideTest, TheOverrideWarningReadsAsOneParagraphWithAllItsWordsShown)
{
    ModalScript script;
    std::vector<ShownText> texts;
    script.Answer([&](ModalRequest& r) {
        texts = TextsOf(*r.window);
        return IDOK;
    });
    COverrideWarningDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(script.Count(), 1u);
    ASSERT_GE(texts.size(), 2u);
    for (size_t i = 0; i < texts.size(); ++i) {
        const ShownText& t = texts[i];
        SCOPED_TRACE(t.text);
        EXPECT_TRUE(t.text.ends_with('.')) << "a sentence goes on in the next text";
        EXPECT_LE(t.needed, t.box.Height()) << "words cut off";
        if (i + 1 < texts.size()) {
            const int blank = texts[i + 1].box.top - (t.box.top + t.needed);
            EXPECT_GE(blank, 0);
            EXPECT_LT(blank, t.lineHeight) << "a blank line or more before the next text";
        }
    }
}
