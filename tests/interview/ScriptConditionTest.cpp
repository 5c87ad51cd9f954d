// Script conditions: the line syntax with its kept quirks, every built-in keyword
// against the stand-in modules, and the error codes with their texts.

#include "interview/engine/ScriptCondition.h"
#include "core/ChildForms.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "interview/engine/InterviewEngine.h"
#include "tests/interview/InterviewTesting.h"
#include "tests/modules/ModuleHarness.h"

namespace {

// Feeds literal script lines to CScriptCondition and checks what each one yields: a value, the
// target after GOTO and an error code. The rows of a fixture test run through one helper, which
// builds a new condition per row on the fixture's engine and question, so a row sees the return as
// the statements and rows before it left it. That is why each fixture test loads modules and
// prepares forms before it evaluates anything. The error texts are tested apart, with null
// collaborators, because they need no evaluation.
struct Row
{
    std::string line;
    int value;
    // A row that omits the target demands an empty one, as the lines starting with TRUE or FALSE
    // do.
    std::string target = "";
    // Zero stands for no recorded error, so a row that omits the code also asserts that none was
    // recorded. The expected codes are negative.
    int error = 0;
};

class ScriptConditionTest : public InterviewTest
{
protected:
    void Evaluate(const std::vector<Row>& rows)
    {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.line);
            // The last argument is FALSE for an interview script; TRUE would make CURRENTCOPY
            // follow the engine's loop instead of the question.
            CScriptCondition condition(row.line, &engine, &theModuleManager, &question, FALSE);
            EXPECT_EQ(condition.Evaluate(), row.value);
            EXPECT_EQ(condition.GetGoto(), row.target);
            EXPECT_EQ(condition.GetErrorCode(), row.error) << condition.GetErrorText();
        }
    }

    // Lives for one test and is shared by its rows; tests move its m_copyLocator to say where the
    // copy loop stands.
    CInterviewEngine engine;
    QuestionRecord question;
};

} // namespace

// Operators combine strictly from left to right. TRUE OR FALSE AND FALSE gives 1, then 1 AND 0 =
// 0, while the parentheses in TRUE OR (FALSE AND FALSE) give 1 OR 0 = 1. An error does not reset
// the value: TRUE && 7 reports -12 and still returns the 1 reached before the 7.
TEST_F(ScriptConditionTest, LinesReadAsStoredScriptsExpectThem)
{
    LoadModules();
    // Gives the field rows one true and one false operand: FS1 is selected and FS2 is not.
    Select(FederalForms(), "USF1040", "FS1");
    Evaluate({
        {"TRUE", 1},
        {"true goto Q1", 1},
        {"FALSE GOTO Q1", 0},
        {"GOTO IV_USInterview_Step2", 1, "IV_USINTERVIEW_STEP2"},
        {"  goto   Q9  ", 1, "Q9"},
        {"// IF TRUE GOTO Q1", 0, "Q1"},
        {"ELSE GOTO Q1", 0, "Q1"},
        {"IF HAVESTATES GOTO IV_USInterview_StateQnA", 0, "IV_USINTERVIEW_STATEQNA"},
        // No precedence: A OR B AND C is (A OR B) AND C.
        {"IF TRUE OR FALSE AND FALSE GOTO Q1", 0, "Q1"},
        {"IF TRUE || FALSE && FALSE GOTO Q1", 0, "Q1"},
        {"IF TRUE OR (FALSE AND FALSE) GOTO Q1", 1, "Q1"},
        // NOT does nothing before TRUE and FALSE.
        {"IF NOT TRUE GOTO Q1", 1, "Q1"},
        {"IF NOT FALSE GOTO Q1", 0, "Q1"},
        {"IF NOT HAVESTATES GOTO Q1", 1, "Q1"},
        {"IF NOT (FALSE) GOTO Q1", 1, "Q1"},
        // A keyword without arguments takes the text up to the next ")": here the
        // rest of its group, where HAVEMODULE (tested first) decides.
        {"IF (HAVESTATES && HAVEMODULE(US)) GOTO Q1", 1, "Q1"},
        {"IF HAVESTATES && HAVEMODULE(US) GOTO Q1", 1, "Q1"},
        {"IF HAVEMODULE(US) && HAVESTATES GOTO Q1", 0, "Q1"},
        // A single & or | is no operator: the last operand decides.
        {"IF TRUE & FALSE GOTO Q1", 0, "Q1"},
        {"IF FALSE | TRUE GOTO Q1", 1, "Q1"},
        // Field operands: FORM.FIELD(INDEX),COPY with COPY a position.
        {"IF USF1040.FS1,1 GOTO Q1", 1, "Q1"},
        {"IF USF1040.FS2,1 GOTO Q1", 0, "Q1"},
        {"IF USF1040.FS1, GOTO Q1", 0, "Q1"},
        {"IF USF1040.FS1,2 GOTO Q1", 0, "Q1"},
        {"IF USF1040.FS1,NEWCOPY GOTO Q1", 0, "Q1"},
        {"IF USF1040.DEPCTC(1),1 GOTO Q1", 0, "Q1"},
        {"IF CA540.X,1 GOTO Q1", 0, "Q1"},
        {"IF USF1040.FS1,1 AND NOT USF1040.FS2,1 GOTO Q1", 1, "Q1"},
        // Malformed operands stop the scan; the value is what was combined so far.
        {"IF 1 GOTO Q1", 0, "Q1", -12},
        {"IF TRUE && 7 GOTO Q1", 1, "Q1", -12},
        {"IF TRUE) GOTO Q1", 1, "Q1", -12},
        {"IF USF1040 GOTO Q1", 0, "Q1", -8},
        {"IF USF1040.FS1 GOTO Q1", 0, "Q1", -9},
        {"IF USF1040.DEPCTC(1 GOTO Q1", 0, "Q1", -11},
        {"IF AD_USNOSUCH_Q1 GOTO Q1", 0, "Q1", -8},
        {"IF AD_USNOSUCH_Q1) GOTO Q1", 0, "Q1"},
    });
}

TEST_F(ScriptConditionTest, CurrentCopyMeansTheQuestionsCopyOrTheLoopsInReviewScripts)
{
    LoadModules();
    CFormCopy* first = NewCopy(FederalForms(), "USDW2");
    CFormCopy* second = NewCopy(FederalForms(), "USDW2");
    // No copy is named here; the mark lands on the first copy and not on the second, which the two
    // different answers below depend on.
    Check(FederalForms(), "USDW2", "Pension");
    ASSERT_NE(second, nullptr);
    // The question points at the first copy and the engine's loop at the second, so the two modes
    // must disagree if each reads its own locator.
    question.m_locator = {1, 0, first->GetFormId(), first->GetCopyNumber(), 0};
    engine.m_copyLocator = {1, 0, second->GetFormId(), second->GetCopyNumber(), 0};
    CScriptCondition interview("IF USDW2.PENSION,CURRENTCOPY GOTO Q1", &engine, &theModuleManager, &question, FALSE);
    EXPECT_EQ(interview.Evaluate(), 1);
    // Only the last argument differs from the condition above, so the change from 1 to 0 comes
    // from the mode alone.
    CScriptCondition review("IF USDW2.PENSION,CURRENTCOPY GOTO Q1", &engine, &theModuleManager, &question, TRUE);
    EXPECT_EQ(review.Evaluate(), 0);
}

// Every keyword, with only the federal return, then with California and a second
// state (New York, played by the fault module) attached.
TEST_F(ScriptConditionTest, EveryKeywordAnswersFromTheReturn)
{
    LoadModules({}, {"NY"});
    // Stops the test here if the module is absent, since its pointer is used further down without
    // another check.
    ASSERT_NE(theModuleManager.FindModule("NY"), nullptr);
    CFormManager* forms = FederalForms();
    Enter(forms, "USF1040", "Email", "someone@example.com");
    // Both fields start checked so that the zeros asserted after the rows can only come from the
    // evaluation.
    Check(forms, "USFInterview", "AskStateRpt");
    Check(forms, "USFInterview", "HaveEFStatesAttached");
    Evaluate({
        {"IF NOTHAVETPSSN GOTO Q1", 1, "Q1"},
        {"IF SELECTEDANDHAVEMODULE GOTO IV_??INTERVIEW_Q1", 0, "IV_??INTERVIEW_Q1"},
        {"IF SELECTEDANDNOTHAVEMODULE GOTO Q1", 0, "Q1"},
        {"IF HAVEMODULE(US) GOTO Q1", 1, "Q1"},
        {"IF HAVEMODULE(CA) GOTO Q1", 0, "Q1"},
        {"IF HAVEMODULE(ZZ) GOTO Q1", 0, "Q1"},
        {"IF HAVEFILED(US) GOTO Q1", 0, "Q1"},
        {"IF HAVEPAID(US) GOTO Q1", 0, "Q1"},
        {"IF WASHSBC GOTO Q1", 0, "Q1"},
        {"IF HAVEUSERMODIFIEDFORM(USDW2) GOTO Q1", 0, "Q1"},
        {"IF HAVEGENERICSTATEMODULE_GTE(AL) GOTO IV_??INTERVIEW_Q1", 0, "IV_??INTERVIEW_Q1"},
        {"IF HAVEMULTIEFSTATES GOTO Q1", 0, "Q1"},
        {"IF HAVEEFSTATEATTACHED GOTO Q1", 0, "Q1"},
        {"IF COULDHAVEEFSTATE GOTO Q1", 0, "Q1"},
        {"IF HAVEEFSTATE(US) GOTO Q1", 0, "Q1"},
        {"IF HAVESTATES GOTO Q1", 0, "Q1"},
        {"IF HAVEUSWRECSTATE GOTO IV_??INTERVIEW_Q1", 0, "IV_??INTERVIEW_Q1"},
        {"IF HAVEVALIDCARD GOTO Q1", 0, "Q1"},
        {"IF HAVEINVALIDCARD GOTO Q1", 1, "Q1"},
        {"IF HAVEVALIDEMAIL GOTO Q1", 1, "Q1"},
        {"IF HAVEINVALIDEMAIL GOTO Q1", 0, "Q1"},
        {"IF HASEFPAID GOTO Q1", 0, "Q1"},
        {"IF HASEFFILINGFEE GOTO Q1", 1, "Q1"},
        {"IF MODULEHASFILINGFEE GOTO Q1", 1, "Q1"},
        {"IF ISQUALIFIEDHSBCSTATERESUBMIT GOTO Q1", 0, "Q1"},
        {"IF CHECKHSBCSTATEQUALIFIES GOTO Q1", 0, "Q1"},
        {"IF ISLYSSN GOTO Q1", 0, "Q1"},
        {"IF ISLYFILEDSSN GOTO Q1", 0, "Q1"},
        {"IF HAVECHILDREN(USDW2,1,USDW2C) GOTO Q1", 0, "Q1"},
        {"IF HAVECOPY(USDW2) GOTO Q1", 0, "Q1"},
        {"IF HAVENEXTCOPY(USDW2) GOTO Q1", 0, "Q1"},
    });
    // Evaluating a condition is not read-only: the rows above have cleared both marks, so their
    // order and number can matter to the return.
    EXPECT_EQ(FieldOf(forms, "USFInterview", "AskStateRpt")->GetCheck(), 0);
    EXPECT_EQ(FieldOf(forms, "USFInterview", "HaveEFStatesAttached")->GetCheck(), 0);

    // The return changes.
    California()->SetAttached(TRUE);
    // A second attached state besides California is what turns HAVEMULTIEFSTATES to 1.
    theModuleManager.FindModule("NY")->SetAttached(TRUE);
    // This number also forms the key in host.submitted below, so the two must be changed together.
    Enter(forms, "USF1040", "SSN", "123-45-6789");
    CFormCopy* first = NewCopy(forms, "USDW2");
    CFormCopy* second = NewCopy(forms, "USDW2");
    // One edited copy is enough for HAVEUSERMODIFIEDFORM; the second copy stays without the flag.
    first->SetFlag(COPY_USEREDITED, 1);
    // Only the first copy gets a child, so HAVECHILDREN answers 1 for copy 1, 0 for copy 2, and 0
    // for copy 3, which does not exist.
    ASSERT_NE(CreateChildForm(forms, first, 1, forms->FindForm("USDW2C")), nullptr);
    engine.m_copyLocator = {1, 0, first->GetFormId(), first->GetCopyNumber(), 0};
    theReturnFile.AddEntry("MODEFILE_FEDERAL", "01/15/2008");
    host.productCode = "ca";
    host.submitted = {"123-45-6789_CA"};
    // A zero amount and the word "Included" both count as no fee, which turns HASEFFILINGFEE from
    // 1 to 0.
    host.federalFee[0] = "$0.00";
    host.stateFee[0] = "Included";
    question.m_locator = {1, 0, forms->FindForm("USF1040"), 1, 0};
    Evaluate({
        {"IF NOTHAVETPSSN GOTO Q1", 0, "Q1"},
        {"IF HAVEMODULE(CA) GOTO Q1", 1, "Q1"},
        {"IF HAVEMODULE(ca) GOTO Q1", 1, "Q1"},
        {"IF HAVEFILED(US) GOTO Q1", 1, "Q1"},
        {"IF HAVEUSERMODIFIEDFORM(USDW2) GOTO Q1", 1, "Q1"},
        // CA comes before CO and is passed over; NY is the first attached from CO on.
        {"IF HAVEGENERICSTATEMODULE_GTE(CO) GOTO IV_??INTERVIEW_Q1", 1, "IV_NYINTERVIEW_Q1"},
        {"IF HAVEGENERICSTATEMODULE_GTE(AL) GOTO IV_??INTERVIEW_Q1", 1, "IV_CAINTERVIEW_Q1"},
        {"IF HAVEGENERICSTATEMODULE_GTE(AL) GOTO IV_USINTERVIEW_Q1", 0, "IV_USINTERVIEW_Q1"},
        {"IF HAVEGENERICSTATEMODULE_GTE(OH) GOTO IV_??INTERVIEW_Q1", 0, "IV_??INTERVIEW_Q1"},
        // Later keywords of the line see the changed target.
        {"IF HAVEGENERICSTATEMODULE_GTE(AL) && HAVEGENERICSTATEMODULE_GTE(CO) GOTO IV_??_??", 1, "IV_CA_NY"},
        {"IF HAVEMULTIEFSTATES GOTO Q1", 1, "Q1"},
        {"IF HAVEEFSTATEATTACHED GOTO Q1", 1, "Q1"},
        {"IF HAVESTATES GOTO Q1", 1, "Q1"},
        {"IF HASEFFILINGFEE GOTO Q1", 0, "Q1"},
        // The question's own form is federal, whose fee is now nothing.
        {"IF MODULEHASFILINGFEE GOTO Q1", 0, "Q1"},
        {"IF ISQUALIFIEDHSBCSTATERESUBMIT GOTO Q1", 1, "Q1"},
        {"IF HAVECHILDREN(USDW2,1,USDW2C) GOTO Q1", 1, "Q1"},
        {"IF HAVECHILDREN(USDW2,2,USDW2C) GOTO Q1", 0, "Q1"},
        {"IF HAVECHILDREN(USDW2,CURRENTCOPY,USDW2C) GOTO Q1", 1, "Q1"},
        {"IF HAVECHILDREN(USDW2,3,USDW2C) GOTO Q1", 0, "Q1"},
        {"IF HAVECOPY(USDW2) GOTO Q1", 1, "Q1"},
        {"IF HAVENEXTCOPY(USDW2) GOTO Q1", 1, "Q1"},
    });
    EXPECT_EQ(FieldOf(forms, "USFInterview", "HaveEFStatesAttached")->GetCheck(), 1);
    // The loop at the last copy has no next one.
    engine.m_copyLocator.copyNumber = second->GetCopyNumber();
    Evaluate({{"IF HAVENEXTCOPY(USDW2) GOTO Q1", 0, "Q1"}});
    // Only the product code changes; the submitted list still holds the same key, so the answer
    // depends on both.
    host.productCode = "FEDCA";
    Evaluate({{"IF ISQUALIFIEDHSBCSTATERESUBMIT GOTO Q1", 0, "Q1"}});
}

TEST(ScriptConditionErrors, EveryCodeHasItsTextThePositionAndTheLine)
{
    // The order is the contract: code -1 belongs to the first text and -16 to the last.
    const char* const texts[] = {
        "condition is empty ",
        "unknown start value ",
        "missing goto in condition ",
        "missing script ",
        "missing or invalid goto script ",
        "missing or invalid number of parens ",
        "missing or invalid parameter ",
        "missing or invalid form ",
        "missing or invalid field ",
        "missing or invalid copy ",
        "missing or invalid index ",
        "invalid character in condition ",
        "invalid number in condition ",
        "invalid logical operator (and/or) in condition ",
        "invalid math operator (+,-,*,/...) in condition ",
        "missing operand in condition ",
    };
    for (int code = -1; code >= -16; --code) {
        SCOPED_TRACE(code);
        // The null pointers are fine because nothing is evaluated. The blanks and lower case of
        // the line are deliberate: the message must show it trimmed and upper-cased.
        CScriptCondition condition(" if x goto y ", nullptr, nullptr, nullptr, FALSE);
        // Positions are passed counting from 0 and printed counting from 1, so 4 appears as
        // position 5.
        condition.AddError(code, 4);
        EXPECT_EQ(condition.GetErrorCode(), code);
        EXPECT_EQ(condition.GetErrorText(),
                  std::string("\r\n\tInvalid Condition - ") + texts[-code - 1] + " near position 5 (IF X GOTO Y)");
    }
    // No position, and a code without a text: only what there is.
    CScriptCondition condition("GOTO Q1", nullptr, nullptr, nullptr, FALSE);
    // Errors accumulate in the text while the code is that of the last call. Position -1 drops the
    // "near position" part; -99 has no text, yet its position 0 is still printed as 1.
    condition.AddError(-12, -1);
    condition.AddError(-99, 0);
    EXPECT_EQ(condition.GetErrorCode(), -99);
    EXPECT_EQ(condition.GetErrorText(),
              "\r\n\tInvalid Condition - invalid character in condition (GOTO Q1) near position 1 (GOTO Q1)");
}
