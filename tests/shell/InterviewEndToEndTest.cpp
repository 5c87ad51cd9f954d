// The interview in the running program with the stand-in federal module: a new return
// led from its first question through the filing status (and Back to it) and a Form W-2
// to the refund, the refund/owe panel showing the refund the entries give, and the pages
// walked kept in the return when it is saved and opened again, where it goes on; and a
// joint return with dependents, interest and itemized deductions entered through the
// interview's pages alone, against figures worked by hand.

#include "tests/shell/InterviewAppTesting.h"

#include "interview/TaxComboBox.h"
#include "interview/TaxFormControls.h"
#include "interview/TaxMarkButtons.h"
#include "platform/testing/TestInput.h"
#include "tests/html/PageTestSupport.h"

#include "core/ReturnDataFile.h"
#include "core/TaxDoc.h"
#include "core/TaxModule.h"
#include "interview/engine/QuestionHistory.h"
#include "interview/engine/QuestionRecord.h"
#include "platform/system/Text.h"
#include "shell/MainFrame.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"

namespace {

class InterviewEndToEndTest : public InterviewAppTest
{
protected:
    // A question history, page by page.
    static std::vector<std::string> Pages(const CQuestionHistory& history)
    {
        std::vector<std::string> pages;
        for (int i = 0; i < history.GetSize(); ++i)
            pages.push_back(MakeUpper(history.GetAt(i)->Identity()));
        return pages;
    }
    // The question history the open return holds.
    static std::vector<std::string> SavedPages()
    {
        std::string bytes;
        CQuestionHistory saved;
        if (theReturnFile.ReadEntry(kQuestionHistoryEntry, bytes))
            DecodeQuestionHistory(bytes.data(), bytes.size(), saved);
        return Pages(saved);
    }
    // The refund/owe panel's page once the program has been idle.
    std::string Panel()
    {
        Frame()->SendMessage(UWM_FIELDCOMMITTED);
        return Frame()->GetMainToolBar().GetPanelPage();
    }
};

} // namespace

TEST_F(InterviewEndToEndTest, ANewReturnIsLedToItsRefundAndKeepsItsPagesWhenOpenedAgain)
{
    StartAndSettle();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP1");
    ASSERT_TRUE(TypeIntoPage(View(), "USF1040", "TPFName", "Dana"));
    ASSERT_TRUE(TypeIntoPage(View(), "USF1040", "TPLName", "Reyes"));
    ASSERT_TRUE(TypeIntoPage(View(), "USF1040", "SSN", "123456789"));
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS");
    ClickPageField(View(), "USF1040", "FS1");
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_ADDRESS");

    // Back to the filing status, which kept the answer, and on again.
    ClickWindowAt(View().GetBackButton(), CPoint(10, 10));
    Pump();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS");
    EXPECT_EQ(Text("USF1040", "FS1"), "X");
    Continue();
    EnterAddress();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_DEPQUESTION");
    AnswerNoUntil("IV_USINTERVIEW_W2QUESTION");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2QUESTION");

    // Yes: a new Form W-2, entered on its page.
    ClickPageField(View(), "USFInterview", "HaveW2Yes");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2ENTRY");
    ASSERT_TRUE(TypeIntoPage(View(), "USDW2", "EmpName", "Harbor Freightways"));
    ASSERT_TRUE(TypeIntoPage(View(), "USDW2", "EIN", "12-3456789"));
    ASSERT_TRUE(TypeIntoPage(View(), "USDW2", "wages", "41250"));
    ASSERT_TRUE(TypeIntoPage(View(), "USDW2", "wh", "5100"));
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2MORE");
    ClickPageField(View(), "USFInterview", "MoreW2No");
    AnswerNoUntil("IV_USSTEP6_REFUND");
    ASSERT_EQ(Page(), "IV_USSTEP6_REFUND");

    // Single, $41,250 of wages and $5,100 withheld: a refund of $545.
    EXPECT_EQ(Federal()->GetFieldMoney("RefundOwe"), 54500);
    const std::string panel = Panel();
    EXPECT_NE(panel.find("Federal Refund:"), std::string::npos) << panel;
    EXPECT_NE(panel.find("$545"), std::string::npos) << panel;
    EXPECT_TRUE(Doc()->IsModified());

    const std::vector<std::string> walked = Pages(theQuestionHistory);
    ASSERT_FALSE(walked.empty());
    EXPECT_EQ(walked.back(), "IV_USSTEP6_REFUND");

    // Saved and opened again in a new run of the program: the return, its refund and
    // the pages walked.
    const std::string path = TestPath("Reyes.bx7");
    script.AnswerFile(path);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    ASSERT_FALSE(Doc()->IsModified());
    ASSERT_TRUE(Stop());
    script.Answer(IDOK); // the opening box
    StartAndSettle();
    ASSERT_EQ(Doc()->GetPathName(), path);
    EXPECT_EQ(Federal()->GetFieldMoney("RefundOwe"), 54500);
    EXPECT_NE(Panel().find("$545"), std::string::npos);
    EXPECT_EQ(Text("USDW2", "EmpName"), "Harbor Freightways");
    EXPECT_EQ(SavedPages(), walked);
    // The program reads the pages back as its question history, once, and welcomes the
    // user back; Resume My Return goes on where the user left off.
    std::vector<std::string> read = Pages(theQuestionHistory);
    ASSERT_GE(read.size(), walked.size());
    EXPECT_EQ(std::vector<std::string>(read.begin(), read.begin() + std::ssize(walked)), walked);
    EXPECT_EQ(std::count(read.begin(), read.end(), "IV_USSTEP6_REFUND"), 1);
    ASSERT_NE(dynamic_cast<CTaxView*>(Frame()->GetUpperPane()), nullptr);
    EXPECT_EQ(Page(), "IV_USINTERVIEW_WELCOMEBACKDESKTOP");
    CTaxPushButton* leftOff = PageButton("Resume My Return");
    ASSERT_NE(leftOff, nullptr);
    ClickWindowAt(*leftOff, CPoint(5, 5));
    Pump();
    EXPECT_EQ(Page(), "IV_USSTEP6_REFUND");
    // Back goes on from there, through the pages walked.
    ClickWindowAt(View().GetBackButton(), CPoint(10, 10));
    Pump();
    EXPECT_EQ(Page(), "IV_USINTERVIEW_STEP6");

    // A new return, then this one again from the File menu's recent list: welcomed back
    // as File > Open welcomes, not sent to the first page.
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Pump();
    ASSERT_TRUE(Doc()->GetPathName().empty() || Doc()->GetPathName() != path);
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP1");
    script.Answer(IDOK); // the opening box
    Frame()->SendMessage(WM_COMMAND, ID_FILE_MRU_FIRST);
    Pump();
    ASSERT_EQ(Doc()->GetPathName(), path);
    EXPECT_EQ(Page(), "IV_USINTERVIEW_WELCOMEBACKDESKTOP");
}

namespace {

// A joint return entered through the interview's own pages, as a user enters it.
class InterviewJointReturnTest : public InterviewEndToEndTest
{
protected:
    void Click(const char* form, const char* field) { ClickPageField(View(), form, field); }
    // Chooses in the page's list of the field's row by typing the choice's first letter.
    void Choose(const char* form, const char* field, WORD row, const std::string& letter)
    {
        auto* control = dynamic_cast<CTaxComboBoxFormControl*>(PageControlOf(View(), form, field, row));
        ASSERT_TRUE(control && control->GetCombo()) << form << "." << field;
        control->GetCombo()->SetFocus();
        SimulateTyping(*control->GetCombo(), letter);
        Pump();
    }
    // Ticks the page's check box of the field's row from the keyboard: the box takes the
    // focus and Space marks it.
    void Tick(const char* form, const char* field, WORD row)
    {
        auto* control = dynamic_cast<CTaxCheckBoxFormControl*>(PageControlOf(View(), form, field, row));
        ASSERT_TRUE(control && control->GetButton()) << form << "." << field;
        control->GetButton()->SetFocus();
        SimulateKeystroke(*control->GetButton(), VK_SPACE);
        Pump();
    }
    // The page shown, block by block (tables as [cell][cell]/...).
    std::string Shown() { return Describe(View().GetPageView().GetDocument()); }
    // The field (or its row) of the form's first copy.
    static CFormField* FieldOf(const char* form, const char* field, WORD row = 0)
    {
        CFormManager* forms = Federal()->GetFormManager();
        const WORD formId = forms->FindForm(form);
        CFormCopy* copy = formId ? forms->GetCopyAt(formId, 1) : nullptr;
        const WORD fieldId = copy ? forms->FindField(formId, field, row) : 0;
        return fieldId ? copy->GetField(fieldId) : nullptr;
    }
    static int64_t Money(const char* form, const char* field)
    {
        CFormField* f = FieldOf(form, field);
        return f ? f->GetMoney() : -1;
    }
    static std::string TextOf(const char* form, const char* field, WORD row = 0)
    {
        CFormField* f = FieldOf(form, field, row);
        char text[kLongTextSize] = {};
        if (f)
            f->GetText(text, sizeof text);
        return f ? text : "<none>";
    }
};

} // namespace

// Dana and Alex Reyes, married filing jointly, with two children, two Forms W-2, bank
// interest and itemized deductions, worked by hand from the 2007 Form 1040 and its
// instructions:
//   wages 52,000 + 31,000 = 83,000 (line 7); withheld 5,200 + 2,600 = 7,800 (line 64)
//   interest 850 + 400 = 1,250 (Schedule B line 2 = 4; line 8a)
//   total income = AGI = 84,250 (lines 22, 37)
//   Schedule A: medical 5,000 less 7.5% of 84,250 (6,318.75) = 0 (line 4); taxes 3,900 +
//     2,800 = 6,700 (line 9); mortgage interest 9,600 (line 14); gifts 1,500 (line 18,
//     under half of AGI); job expenses 1,200 + tax preparation 300 = 1,500, less 2% of
//     84,250 (1,685) = 0 (line 26); total 17,800 (line 28, AGI under the $156,400 limit)
//   deduction: the larger of 17,800 and the joint standard deduction 10,700 = 17,800
//     (line 40); 84,250 - 17,800 = 66,450 (line 41)
//   exemptions: you, your spouse and two dependents, 4 x 3,400 = 13,600 (lines 6d, 42)
//   taxable income 66,450 - 13,600 = 52,850 (line 43)
//   tax: Tax Table, married filing jointly, the line 52,850-52,900 taxed at its middle,
//     52,875: 10% of 15,650 = 1,565 plus 15% of 37,225 = 5,583.75, 7,148.75 = 7,149
//     (lines 44, 46)
//   child tax credit: both children ticked on the dependents page, 2 x 1,000, AGI under
//     $110,000, less than the tax: 2,000 (lines 52, 56); 7,149 - 2,000 = 5,149 (57, 63)
//   payments 7,800 + estimated 300 = 8,100 (lines 65, 71); refund 8,100 - 5,149 = 2,951
//     (lines 72, 73a)
TEST_F(InterviewJointReturnTest, AJointReturnWithTwoW2sInterestDependentsAndItemizedDeductionsReachesItsRefund)
{
    StartAndSettle();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP1");
    Type("USF1040", "TPFName", "Dana");
    Type("USF1040", "TPLName", "Reyes");
    Type("USF1040", "SSN", "123456789");
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS");
    Click("USF1040", "FS2");
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_SPOUSE");
    Type("USF1040", "SPFName", "Alex");
    Type("USF1040", "SPLName", "Reyes");
    Type("USF1040", "SPSSN", "987654321");
    Continue();
    EnterAddress();

    // Step 1: the two children.
    ASSERT_EQ(Page(), "IV_USINTERVIEW_DEPQUESTION");
    Click("USFInterview", "HaveDepYes");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_DEPENDENTS");
    Type("USF1040", "DepName", "Sam Reyes", 1);
    Type("USF1040", "DepSSN", "111223333", 1);
    Choose("USF1040", "DepRel", 1, "S");
    Type("USF1040", "DepName", "Lee Reyes", 2);
    Type("USF1040", "DepSSN", "111224444", 2);
    Choose("USF1040", "DepRel", 2, "D");
    Tick("USF1040", "DepCTC", 1);
    Tick("USF1040", "DepCTC", 2);
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_EXEMPTIONS");
    EXPECT_NE(Shown().find("claims 4 exemptions"), std::string::npos) << Shown();
    EXPECT_EQ(TextOf("USF1040", "DepRel", 1), "Son");
    EXPECT_EQ(TextOf("USF1040", "DepRel", 2), "Daughter");
    EXPECT_EQ(TextOf("USF1040", "DepSSN", 2), "111-22-4444");

    // Steps 2 and 3: the wages of both, on their Forms W-2.
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP2");
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP3");
    Continue();
    Click("USFInterview", "HaveW2Yes");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2ENTRY");
    Type("USDW2", "EmpName", "Harbor Freightways");
    Type("USDW2", "EIN", "123456789");
    Type("USDW2", "wages", "52000");
    Type("USDW2", "wh", "5200");
    Continue();
    Click("USFInterview", "MoreW2Yes");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2ENTRY");
    Type("USDW2", "EmpName", "Pier Nine Cafe");
    Type("USDW2", "EIN", "987654321");
    Type("USDW2", "wages", "31000");
    Type("USDW2", "wh", "2600");
    Click("USDW2", "Spouse");
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2MORE");
    Click("USFInterview", "MoreW2No");

    // The interest, on Schedule B.
    ASSERT_EQ(Page(), "IV_USINTERVIEW_INTQUESTION");
    Click("USFInterview", "HaveIntYes");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_INTEREST");
    Type("USSchB", "PAYER", "First Bank", 1);
    Type("USSchB", "INTAMT", "850", 1);
    Type("USSchB", "PAYER", "Harbor Credit Union", 2);
    Type("USSchB", "INTAMT", "400", 2);
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_INVQUESTION");
    Click("USFInterview", "HaveInvNo");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_BUSQUESTION");
    Click("USFInterview", "HaveBusNo");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_OTHERINCOME");
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_ADJUSTMENTS");
    Continue();

    // The itemized deductions, on Schedule A.
    ASSERT_EQ(Page(), "IV_USINTERVIEW_ITEMQUESTION");
    Click("USFInterview", "ItemizeYes");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_MEDICAL");
    Type("USSchA", "L1", "5000");
    Type("USSchA", "L5", "3900");
    Type("USSchA", "L6", "2800");
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_MORTGAGEGIFTS");
    Type("USSchA", "L10", "9600");
    Type("USSchA", "CASHCON", "1500");
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_CASUALTYJOB");
    Type("USSchA", "L20", "1200");
    Type("USSchA", "L21", "300");
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_DEDUCTION");
    const std::string deduction = Shown();
    EXPECT_NE(deduction.find("[S(Your standard deduction)][S($10,700.00)]"), std::string::npos) << deduction;
    EXPECT_NE(deduction.find("[S($17,800.00)]"), std::string::npos) << deduction;
    EXPECT_NE(deduction.find("[S(Taxable income (line 43))][S($52,850.00)]"), std::string::npos) << deduction;
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_ESTIMATED");
    Type("USF1040", "L65", "300");
    Continue();

    // The state step, the review and filing, each in its turn, to the refund.
    const std::vector<std::string> passed = AnswerNoUntil("IV_USSTEP6_REFUND");
    ASSERT_EQ(Page(), "IV_USSTEP6_REFUND");
    ASSERT_GE(passed.size(), 4u);
    EXPECT_TRUE(passed.front() == "IV_USINTERVIEW_STATEQNA" || passed.front() == "IV_USINTERVIEW_STEP4NOSTATE")
        << passed.front();
    EXPECT_EQ(std::vector<std::string>(passed.end() - 3, passed.end()),
              (std::vector<std::string>{"IV_USINTERVIEW_STEP5", "IV_USSTEP5_UPDATES", "IV_USINTERVIEW_STEP6"}));

    // Form 1040 as worked by hand above.
    const struct
    {
        const char* form;
        const char* field;
        int64_t cents;
    } lines[] = {
        {"USF1040", "L7", 83'000'00},  {"USSchB", "L2", 1'250'00},    {"USF1040", "L8a", 1'250'00},
        {"USF1040", "L22", 84'250'00}, {"USF1040", "L37", 84'250'00}, {"USSchA", "L4", 0},
        {"USSchA", "L9", 6'700'00},    {"USSchA", "L14", 9'600'00},   {"USSchA", "L18", 1'500'00},
        {"USSchA", "L26", 0},          {"USSchA", "L28", 17'800'00},  {"USF1040", "L40", 17'800'00},
        {"USF1040", "L42", 13'600'00}, {"USF1040", "L43", 52'850'00}, {"USF1040", "L44", 7'149'00},
        {"USF1040", "L52", 2'000'00},  {"USF1040", "L57", 5'149'00},  {"USF1040", "L63", 5'149'00},
        {"USF1040", "L64", 7'800'00},  {"USF1040", "L65", 300'00},    {"USF1040", "L71", 8'100'00},
        {"USF1040", "L73a", 2'951'00}, {"USF1040", "L75", 0},
    };
    for (const auto& line : lines)
        EXPECT_EQ(Money(line.form, line.field), line.cents) << line.form << "." << line.field;
    EXPECT_EQ(TextOf("USF1040", "L6d"), "4");
    EXPECT_EQ(Federal()->GetFieldMoney("RefundOwe"), 2'951'00);

    // The refund panel and the refund page.
    const std::string panel = Panel();
    EXPECT_NE(panel.find("Federal Refund:"), std::string::npos) << panel;
    EXPECT_NE(panel.find("$2,951"), std::string::npos) << panel;
    const std::string refund = Shown();
    EXPECT_NE(refund.find("You will receive a federal refund of $2,951.00."), std::string::npos) << refund;
    for (const char* row : {"[S(Wages, salaries, tips)][S($83,000.00)]", "[S(Adjusted gross income)][S($84,250.00)]",
                            "[S(Taxable income)][S($52,850.00)]", "[S(Total tax)][S($5,149.00)]",
                            "[S(Federal income tax withheld)][S($7,800.00)]"})
        EXPECT_NE(refund.find(row), std::string::npos) << row << " in " << refund;
}

namespace {

// Single, one Form W-2 with state income tax withheld (box 17) and bank interest, led
// through the deduction pages without a key typed on Schedule A, or past them by No to
// the deductions question, worked by hand:
//   wages 42,000 + interest 5,000 = AGI 47,000; withheld 4,100
//   itemized: Schedule A line 5 = box 17, the only deduction (line 29)
//   box 17 6,000: itemized 6,000 over the standard 5,350; taxable 47,000 - 6,000 -
//     3,400 = 37,600; Tax Table 37,600-37,650 at 37,625: 782.50 + 3,603.75 + 25% of
//     5,775 = 5,830; owed 5,830 - 4,100 = 1,730
//   box 17 1,260: the standard 5,350 is larger; taxable 38,250; at 38,275: 782.50 +
//     3,603.75 + 1,606.25 = 5,992.50, 5,993; owed 1,893
class InterviewDeductionTest : public InterviewJointReturnTest
{
protected:
    struct Figures
    {
        const char* box17;
        bool itemizeAnswer;        // Yes or No to "Do you have any of these to enter?"
        const char* itemizedShown; // "Your itemized deductions (Schedule A, line 29)"
        int64_t deduction;         // line 40
        const char* owed;          // on the refund/owe panel
    };

    // A new return entered through the interview's pages to "Your Deduction", Schedule A
    // passed with Continue alone or never opened.
    void EnterToTheDeduction(const Figures& figures)
    {
        ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP1");
        Type("USF1040", "TPFName", "Robin");
        Type("USF1040", "TPLName", "Okafor");
        Type("USF1040", "SSN", "234567891");
        Continue();
        ASSERT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS");
        Click("USF1040", "FS1");
        Continue();
        EnterAddress();
        AnswerNoUntil("IV_USINTERVIEW_W2QUESTION");
        ASSERT_EQ(Page(), "IV_USINTERVIEW_W2QUESTION");
        Click("USFInterview", "HaveW2Yes");
        ASSERT_EQ(Page(), "IV_USINTERVIEW_W2ENTRY");
        Type("USDW2", "EmpName", "Harbor Freightways");
        Type("USDW2", "EIN", "123456789");
        Type("USDW2", "wages", "42000");
        Type("USDW2", "wh", "4100");
        Type("USDW2", "St1", "CA");
        Type("USDW2", "STWages1", "42000");
        Type("USDW2", "STWH1", figures.box17);
        Continue();
        ASSERT_EQ(Page(), "IV_USINTERVIEW_W2MORE");
        Click("USFInterview", "MoreW2No");
        ASSERT_EQ(Page(), "IV_USINTERVIEW_INTQUESTION");
        Click("USFInterview", "HaveIntYes");
        ASSERT_EQ(Page(), "IV_USINTERVIEW_INTEREST");
        Type("USSchB", "PAYER", "First Bank", 1);
        Type("USSchB", "INTAMT", "5000", 1);
        Continue();
        AnswerNoUntil("IV_USINTERVIEW_ITEMQUESTION");
        ASSERT_EQ(Page(), "IV_USINTERVIEW_ITEMQUESTION");
        if (figures.itemizeAnswer) {
            Click("USFInterview", "ItemizeYes");
            ASSERT_EQ(Page(), "IV_USINTERVIEW_MEDICAL");
            Continue();
            ASSERT_EQ(Page(), "IV_USINTERVIEW_MORTGAGEGIFTS");
            Continue();
            ASSERT_EQ(Page(), "IV_USINTERVIEW_CASUALTYJOB");
            Continue();
        } else {
            Click("USFInterview", "ItemizeNo");
        }
        ASSERT_EQ(Page(), "IV_USINTERVIEW_DEDUCTION");
    }

    // What the deduction page, Schedule A, the worksheet, line 40 and the panel say.
    void ExpectTheFigures(const Figures& figures, const std::string& when)
    {
        const int64_t box17 = std::stoll(figures.box17) * 100;
        EXPECT_EQ(Money("USSchA", "L5"), box17) << when;
        EXPECT_EQ(Money("USSchA", "L28"), box17) << when;
        EXPECT_EQ(Money("USWTAXCOMP", "ItemDed"), box17) << when;
        EXPECT_EQ(Money("USF1040", "L40"), figures.deduction) << when;
        const std::string panel = Panel();
        EXPECT_NE(panel.find("Federal Owed:"), std::string::npos) << when << ": " << panel;
        EXPECT_NE(panel.find(figures.owed), std::string::npos) << when << ": " << panel;
    }
};

} // namespace

TEST_F(InterviewDeductionTest, TheStateTaxOfAW2StaysAnItemizedDeductionWhenNothingIsTypedOnScheduleA)
{
    const Figures cases[] = {
        {"6000", true, "$6,000.00", 6'000'00, "$1,730"},
        {"1260", true, "$1,260.00", 5'350'00, "$1,893"},
        {"6000", false, "$6,000.00", 6'000'00, "$1,730"},
        {"1260", false, "$1,260.00", 5'350'00, "$1,893"},
    };
    StartAndSettle();
    for (const Figures& figures : cases) {
        SCOPED_TRACE(std::string(figures.box17) + (figures.itemizeAnswer ? " Yes" : " No"));
        EnterToTheDeduction(figures);
        const std::string shown = Shown();
        EXPECT_NE(shown.find(std::string("[S(Your itemized deductions (Schedule A, line 29))][S(") +
                             figures.itemizedShown + ")]"),
                  std::string::npos)
            << shown;
        ExpectTheFigures(figures, "on the deduction page");

        // Kept in the return as saved and opened again.
        const std::string path =
            TestPath(std::string("Okafor") + figures.box17 + (figures.itemizeAnswer ? "Yes" : "No") + ".bx7");
        script.AnswerFile(path);
        Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
        ASSERT_FALSE(Doc()->IsModified());
        ASSERT_TRUE(Stop());
        script.Answer(IDOK); // the opening box
        StartAndSettle();
        ASSERT_EQ(Doc()->GetPathName(), path);
        ExpectTheFigures(figures, "opened again");
        Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
        Pump();
    }
}
