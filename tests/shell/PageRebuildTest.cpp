// A page prepared again while the user moves through it: an entry whose figures the page
// shows makes the page read the return again and rebuild its controls while the focus
// moves on. Nothing is painted from the controls being destroyed or from the picture
// the rebuild lets go.

#include "tests/shell/InterviewAppTesting.h"

#include "interview/TaxEdit.h"
#include "platform/system/Text.h"
#include "platform/testing/TestInput.h"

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
    void Show(const char* script, const char* question)
    {
        QuestionRecord target;
        target.m_strScript = script;
        target.m_strName = question;
        theApp.GoToQuestion(target, 0, TRUE, 0);
        Pump();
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
