// Pictures of the interview view with the stand-in federal interview: a question with
// choices, the W-2 entry with a refused entry and its hint, and the refund page.
// TAX_SCREENSHOT_DIR keeps a copy (the pictures in docs/ are made this way).

#include "tests/interview/TaxViewTesting.h"

#include "core/TaxModule.h"
#include "html/FormControls.h"
#include "interview/TaxEdit.h"
#include "interview/TaxFormControls.h"
#include "platform/testing/TestInput.h"
#include "ui/HintWnd.h"
#include "ui/Messages.h"

using TaxViewPictureTest = TaxViewTest;

TEST_F(TaxViewPictureTest, AQuestionWithChoicesTheW2EntryRefusedAndTheRefund)
{
    Open();
    ASSERT_TRUE(Type("USF1040", "TPFName", "Dana"));
    ASSERT_TRUE(Type("USF1040", "TPLName", "Reyes"));
    ASSERT_TRUE(Type("USF1040", "SSN", "123456789"));
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS");
    Click("USF1040", "FS1");
    Keep("interview-view-filing-status.png");

    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_ADDRESS");
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_DEPQUESTION");
    Click("USFInterview", "HaveDepNo");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP2");
    Continue();
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2QUESTION");
    Click("USFInterview", "HaveW2Yes");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2ENTRY");
    ASSERT_TRUE(Type("USDW2", "EmpName", "Harbor Freightways"));
    ASSERT_TRUE(Type("USDW2", "wages", "41250"));
    ASSERT_TRUE(Type("USDW2", "wh", "5100"));
    // An employer number of the wrong shape is refused where it was typed.
    auto* ein = dynamic_cast<CTaxEditFormControl*>(ControlOf("USDW2", "EIN"));
    ASSERT_NE(ein, nullptr);
    ein->GetEdit()->SetFocus();
    SimulateTyping(*ein->GetEdit(), "12-345");
    EXPECT_FALSE(View().SendMessage(UWM_COMMITFIELD, 0, 1));
    Pump();
    CHintWnd& hint = View().GetPageView().GetHint();
    ASSERT_TRUE(hint.IsWindowVisible());
    EXPECT_EQ(hint.GetWindowText(), "Please enter an EIN as ##-#######");
    EXPECT_EQ(Field("USDW2", "EIN")->GetTextLength(), 0);
    Keep("interview-view-w2-refused.png");

    // Continue does not leave the page while the entry stands refused.
    Continue();
    EXPECT_EQ(Page(), "IV_USINTERVIEW_W2ENTRY");
    ein->GetEdit()->SetFocus();
    ein->GetEdit()->SetSel(0, -1);
    SimulateTyping(*ein->GetEdit(), "12-3456789");
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2MORE");
    Click("USFInterview", "MoreW2No");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_INTQUESTION");
    // Step 6 from its tab: the filing page, then the result.
    ClickAt(View().GetStepTab(6), CPoint(10, 10));
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP6");
    Continue();
    ASSERT_EQ(Page(), "IV_USSTEP6_REFUND");
    Keep("interview-view-refund.png");
}
