// A page prepared again while the user moves through it: an entry whose figures the page
// shows makes the page read the return again and rebuild its controls while the focus
// moves on. Nothing is painted from the controls being destroyed or from the picture
// the rebuild lets go.

#include "tests/shell/InterviewAppTesting.h"

#include "forms/FormWnd.h"
#include "interview/TaxEdit.h"
#include "platform/system/Text.h"
#include "platform/testing/TestInput.h"
#include "shell/WindowView.h"

namespace {

class PageRebuildTest : public InterviewAppTest
{
protected:
    void SetUp() override
    {
        InterviewAppTest::SetUp();
        StartAndSettle();
        ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
        Frame()->SendMessage(WM_ACTIVATEAPP, 1, 0);
    }
};

} // namespace

TEST_F(PageRebuildTest, LeavingAFieldWhoseFiguresThePageShowsWithTabOrShiftTab)
{
    struct Case
    {
        const char* question;
        const char* form;
        const char* field;
        const char* typed;
        bool backwards;
    };
    const Case cases[] = {
        {"W4", "USDW4", "Children", "2", false},
        {"W4", "USDW4", "DA1", "9000", true},
        {"TaxCalc", "USWTAXCALC", "Interest08", "500", false},
        {"TaxCalc", "USWTAXCALC", "Business08", "4200", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.question) + " " + c.field);
        Show("IV_USStep7", c.question);
        ASSERT_EQ(Page(), "IV_USSTEP7_" + MakeUpper(c.question));
        auto* control = dynamic_cast<CTaxEditFormControl*>(PageControlOf(View(), c.form, c.field));
        ASSERT_TRUE(control && control->GetEdit());
        ClickWindowAt(*control->GetEdit(), CPoint(4, 4));
        SimulateTyping(*control->GetEdit(), c.typed);
        SetKeyStateForTests(VK_SHIFT, c.backwards);
        SimulateKeystroke(*control->GetEdit(), VK_TAB);
        SetKeyStateForTests(VK_SHIFT, false);
        Pump();
        theApp.OnIdle(0); // the page reads the return again
        Pump();
        View().RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Pump();
        // The entry was kept and the focus is on another field of the page prepared again.
        CWnd* focus = CWnd::GetFocus();
        ASSERT_TRUE(focus);
        EXPECT_TRUE(View().GetPageView().IsChild(focus));
        auto* now = dynamic_cast<CTaxEditFormControl*>(PageControlOf(View(), c.form, c.field));
        ASSERT_TRUE(now && now->GetEdit());
        EXPECT_NE(focus, static_cast<CWnd*>(now->GetEdit()));
    }
    EXPECT_EQ(script.Count(), 0u);
}

// An entry stored on a page changes what the return calculates: the form below the page
// shows the new figures once the entry is stored, not those it painted before it (the
// calculator's total income, its wages and interest added).
TEST_F(PageRebuildTest, TheFormBelowThePageShowsTheFiguresAnEntryChanged)
{
    Show("IV_USStep7", "TaxCalc");
    ASSERT_EQ(Page(), "IV_USSTEP7_TAXCALC");
    auto* windowView = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
    ASSERT_TRUE(windowView);
    CFormWnd& pane = windowView->GetFormPane();
    ASSERT_TRUE(pane.IsWindowVisible());
    ASSERT_TRUE(pane.GetCopy());
    for (const auto& [field, typed] : {std::pair{"Wages08", "1200"}, std::pair{"Interest08", "500"}}) {
        auto* control = dynamic_cast<CTaxEditFormControl*>(PageControlOf(View(), "USWTAXCALC", field));
        ASSERT_TRUE(control && control->GetEdit());
        ClickWindowAt(*control->GetEdit(), CPoint(4, 4));
        SimulateTyping(*control->GetEdit(), typed);
        SimulateKeystroke(*control->GetEdit(), VK_TAB);
        Pump();
        theApp.OnIdle(0);
        Pump();
    }
    ASSERT_EQ(Money("USWTAXCALC", "Income08"), 1'700'00);
    // What the pane painted is what it draws from the return now.
    const WindowImage painted = CapturePaintedWindow(pane);
    const WindowImage drawn = CaptureWindow(pane);
    ASSERT_GT(painted.width, 0);
    ASSERT_EQ(painted.width, drawn.width);
    ASSERT_EQ(painted.height, drawn.height);
    EXPECT_TRUE(painted.argb == drawn.argb) << "the form below the page shows figures from before the entries";
}
