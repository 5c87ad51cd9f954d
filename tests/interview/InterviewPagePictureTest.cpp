// The pages of the federal module's interview as the page view shows them: each
// question's mark-up, read from the module's archive, preprocessed by the view and
// bound to the return; every input of the pages is bound to a field of the return.
// TAX_SCREENSHOT_DIR keeps a copy of the pictures (those in docs/ are made this way).

#include "core/ChildForms.h"
#include "interview/TaxEdit.h"
#include "interview/TaxMarkButtons.h"
#include "interview/TaxPushButton.h"
#include "interview/engine/InterviewEngine.h"
#include "interview/engine/QuestionHistory.h"
#include "html/PageViewSeams.h"
#include "interview/preprocessor/PageViewPreprocessor.h"
#include "tests/interview/TaxPageTesting.h"
#include "tests/support/TestEnvironment.h"

#include <cstdlib>

namespace {

// A page view takes its preprocessor when it is made: the program installs it at
// start-up, before any view exists, and so does this base before the fixture's view.
struct PreprocessorInstalled
{
    PreprocessorInstalled() { InstallPagePreprocessor(); }
    ~PreprocessorInstalled()
    {
        SetPagePreprocessorFactory(nullptr);
        SetPageTitlePreprocessor(nullptr);
    }
};

class InterviewPagePictureTest : private PreprocessorInstalled, public TaxPageTest
{
protected:
    void SetUp() override
    {
        TaxPageTest::SetUp();
        view.interview = true;
        page.SetBackgroundBitmap("IDB_WHITE");
    }
    void TearDown() override
    {
        TaxPageTest::TearDown();
        theQuestionHistory.RemoveAll();
    }

    // The question's page, on the copy its FORM text names (position 1).
    void Show(const char* identity, const char* form)
    {
        ASSERT_TRUE(engine.GoToQuestion(identity, 0, 0, 0)) << identity;
        LoadPage(form, engine.GetCurrentQuestion()->m_strText);
    }
    CTaxEdit* Edit(size_t control) { return ControlAs<CTaxEditFormControl>(control)->GetEdit(); }
    void Type(size_t control, const std::string& text)
    {
        Edit(control)->SetFocus();
        SimulateTyping(*Edit(control), text);
    }
    // The field each control of the page is bound to; null for a control bound to none.
    std::vector<CFormField*> BoundFields()
    {
        std::vector<CFormField*> fields;
        for (CFormControl* control : page.GetDocument().FormControls()) {
            CFormField* field = nullptr;
            if (auto* edit = dynamic_cast<CTaxEditFormControl*>(control))
                field = edit->GetEdit()->GetField();
            else if (auto* radio = dynamic_cast<CTaxRadioButtonFormControl*>(control))
                field = radio->GetButton()->GetField();
            else if (auto* button = dynamic_cast<CTaxButtonFormControl*>(control))
                field = button->GetButton()->GetField();
            // A push button without a field is a page command, no input.
            if (!field && dynamic_cast<CTaxButtonFormControl*>(control))
                continue;
            fields.push_back(field);
        }
        return fields;
    }
    void Keep(const std::string& name)
    {
        page.Invalidate();
        page.UpdateWindow();
        PumpWaitingMessages();
        const WindowImage image = CaptureWindow(view);
        ASSERT_GT(image.width, 0);
        EXPECT_TRUE(image.SavePng(TestPath(name)));
        if (const char* dir = std::getenv("TAX_SCREENSHOT_DIR")) {
            EXPECT_TRUE(image.SavePng(std::string(dir) + "/" + name));
        }
    }

    CInterviewEngine engine;
};

} // namespace

TEST_F(InterviewPagePictureTest, TheInterviewsPagesBindEveryInputToTheReturn)
{
    Show("IV_USInterview_Step1", "USF1040");
    std::vector<CFormField*> fields = BoundFields();
    ASSERT_EQ(fields.size(), 3u);
    for (CFormField* field : fields)
        EXPECT_NE(field, nullptr);
    Type(0, "Dana");
    Type(1, "Reyes");
    Keep("interview-step1.png");
    EXPECT_EQ(Field("USF1040", "TPFName")->GetCopy(), Copy("USF1040"));

    Show("FilingStatus", "USF1040");
    fields = BoundFields();
    ASSERT_EQ(fields.size(), 5u);
    for (CFormField* field : fields)
        EXPECT_NE(field, nullptr);
    SimulateClick(*ControlAs<CTaxRadioButtonFormControl>(0)->GetButton(), CPoint(4, 4));
    EXPECT_EQ(Field("USF1040", "FS1")->GetCheck(), 1);
    Keep("interview-filing-status.png");

    Show("W2Question", "USFInterview");
    fields = BoundFields();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0], Field("USFInterview", "HaveW2Yes"));
    EXPECT_EQ(fields[1], Field("USFInterview", "HaveW2No"));
    Keep("interview-w2-question.png");

    CFormCopy* w2 = CreateRootForm(Federal(), Federal()->FindForm("USDW2"));
    ASSERT_NE(w2, nullptr);
    Show("W2Entry", "USDW2");
    fields = BoundFields();
    ASSERT_EQ(fields.size(), 8u); // boxes b, c, 1, 2, 3 and the first state's 15, 16, 17
    for (CFormField* field : fields) {
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetCopy(), w2);
    }
    Type(0, "Acme Tools");
    Type(2, "42000");
    Type(3, "5500");
    Edit(0)->SetFocus(); // the last entry is committed

    Show("IV_USStep6_Refund", "USF1040");
    // The result is shown, not entered: the page's controls are its buttons.
    for (CFormControl* control : page.GetDocument().FormControls())
        EXPECT_NE(dynamic_cast<CTaxButtonFormControl*>(control), nullptr);
    EXPECT_EQ(Field("USF1040", "L7")->GetMoney(), 4200000);
    Keep("interview-refund.png");
}
