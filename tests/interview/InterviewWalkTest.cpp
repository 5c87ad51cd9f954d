// The whole interview of the stand-in federal module, walked headless as the interview
// view walks it: each question loaded from the module's archive, its form copy set up,
// its page run through the preprocessor, the held answers entered on it as its
// controls store them, and Continue pressed, from the first question to the result.

#include "core/ChildForms.h"
#include "core/Helpers.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "interview/engine/InterviewEngine.h"
#include "interview/preprocessor/PageContext.h"
#include "platform/system/Text.h"
#include "tests/interview/InterviewTesting.h"
#include "tests/modules/ModuleHarness.h"

namespace {

// What the interview view does around the engine, as far as a walk needs it.
class CWalk
{
public:
    explicit CWalk(CRecordingInterviewHost& host) : m_host(host) { m_host.interviewView = true; }

    bool Start(const std::string& identity) { return m_engine.GoToQuestion(identity, 0, 0, 0) && Show(); }
    bool Continue() { return m_engine.Continue() && Show(); }

    std::string Identity() const { return MakeUpper(m_engine.GetCurrentQuestion()->Identity()); }
    const std::string& Page() const { return m_page; }
    const std::string& Title() const { return m_host.pageTitle; }
    CFormCopy* PageCopy() const { return FindFormCopy(m_formLocator); }
    const std::vector<std::string>& Visited() const { return m_visited; }

    // A typed entry into the page's control bound to FORM.FIELD, committed as a page
    // edit commits it.
    void Type(const char* reference, const std::string& text) { Enter(Field(reference), text); }
    // An answer button or radio button: its field is selected in its group at once.
    void Press(const char* reference)
    {
        CFormField* f = Field(reference);
        ASSERT_NE(f, nullptr) << reference;
        f->SetCheck(1);
        f->GetCopy()->SelectGroupField(f->GetFieldId(), 1);
        f->SetFlag(FLD_ENTRYMARK, 1);
        f->GetCopy()->SetFlag(COPY_EDITMARK, 1);
        f->Changed();
    }

private:
    // The page's form copy from its FORM text, then the page through the preprocessor.
    bool Show()
    {
        QuestionRecord* question = m_engine.GetCurrentQuestion();
        SetUpForm(*question);
        m_engine.SetQuestionLocator(question, m_formLocator);
        CTaxModule* module = theModuleManager.GetModule(m_formLocator.moduleIndex);
        m_context.Reset();
        m_context.SetModuleManager(&theModuleManager);
        m_context.SetFormManager(module ? module->GetFormManager() : nullptr);
        m_context.SetFormCopy(PageCopy());
        m_context.Preprocess(m_page, question->m_strText.c_str());
        m_visited.push_back(Identity());
        return true;
    }

    // The field a page control of this reference is bound to.
    CFormField* Field(const char* reference)
    {
        CFormCopy* copy = nullptr;
        CFormField* field = nullptr;
        m_context.ResolveFieldRef(reference, &copy, &field);
        return field;
    }

    void SetUpForm(const QuestionRecord& question)
    {
        if (question.m_strForm.empty())
            return;
        const std::string formName = MakeUpper(GetToken(question.m_strForm, 1, ','));
        const std::string spec = MakeUpper(GetToken(question.m_strForm, 2, ','));
        CTaxModule* module =
            theModuleManager.FindModule(formName.starts_with("US") ? "FEDERAL" : formName.substr(0, 2));
        CFormManager* forms = module->GetFormManager();
        const WORD form = forms->FindForm(formName.c_str());
        ASSERT_NE(form, 0) << formName;
        CFormCopy* copy = nullptr;
        if (spec == "NEWCOPY")
            copy = CreateRootForm(forms, form);
        else if (spec == "CURRENTCOPY" && m_formLocator.formId == form)
            copy = PageCopy();
        else
            copy = forms->GetCopyAt(form, static_cast<WORD>(std::atoi(spec.c_str())));
        ASSERT_NE(copy, nullptr) << question.m_strForm;
        m_formLocator = {static_cast<BYTE>(theModuleManager.GetModuleIndex(module->GetName())), 0, form,
                         copy->GetCopyNumber(), 0};
    }

    CRecordingInterviewHost& m_host;
    CInterviewEngine m_engine;
    FormLocator m_formLocator{};
    CPageContext m_context;
    std::string m_page;
    std::vector<std::string> m_visited;
};

bool Shows(const std::string& page, const std::string& text)
{
    return page.find(text) != std::string::npos;
}

std::string Dollars(CFormManager* forms, const char* form, const char* field)
{
    return "$" + FormatMoney(0, MoneyOf(forms, form, field));
}

// Answers No on each page that asks (its answer button "...No"), then Continue, until
// the page of the identity is shown; the pages passed, at most a hundred.
std::vector<std::string> AnswerNoUntil(CWalk& walk, const std::string& identity)
{
    std::vector<std::string> passed;
    for (int n = 0; n < 100 && walk.Identity() != identity; ++n) {
        passed.push_back(walk.Identity());
        const std::string& page = walk.Page();
        const size_t no = page.find("No,1>");
        if (no != std::string::npos) {
            const size_t field = page.rfind("FIELD=", no);
            walk.Press(page.substr(field + 6, no + 4 - field - 6).c_str());
        }
        if (!walk.Continue())
            break;
    }
    return passed;
}

class InterviewWalkTest : public InterviewTest
{};

} // namespace

TEST_F(InterviewWalkTest, AReturnWithTwoFormsW2PassesEveryStepToTheRefundPage)
{
    LoadModules();
    CWalk walk(host);
    ASSERT_TRUE(walk.Start("IV_USInterview_Step1"));
    // The first page is the welcome page the history passes over to go on where the user
    // left off.
    EXPECT_EQ(walk.Title(), "Welcome to Brelix!");
    EXPECT_TRUE(Shows(walk.Page(), "This interview prepares your 2007 federal income tax return."));
    EXPECT_TRUE(Shows(walk.Page(), "<img src=\"IDB_QUENTLEY_WHITE\" align=\"right\">"));
    EXPECT_TRUE(Shows(walk.Page(), "<INPUT FIELD=USF1040.SSN>"));
    walk.Type("USF1040.TPFName", "Pat");
    walk.Type("USF1040.TPLName", "Doe");
    walk.Type("USF1040.SSN", "123-45-6789");

    ASSERT_TRUE(walk.Continue());
    EXPECT_EQ(walk.Title(), "Filing Status");
    // The round-bullet heading loses its heading and italics.
    EXPECT_TRUE(Shows(walk.Page(), "<img src=\"IDB_HTMLROUND.BMP\"> Which filing status is yours?<p>"));
    EXPECT_FALSE(Shows(walk.Page(), "spouse's social security number"));
    walk.Press("USF1040.FS1");

    // The home address, occupation and phone, as Form 1040 has them.
    ASSERT_TRUE(walk.Continue());
    EXPECT_EQ(walk.Identity(), "IV_USINTERVIEW_ADDRESS");
    EXPECT_EQ(walk.Title(), "Your Address");
    for (const char* field : {"Address", "Apt", "City", "State", "Zip", "TPOccupation", "DayPhone"})
        EXPECT_TRUE(Shows(walk.Page(), std::string("<INPUT FIELD=USF1040.") + field + ">")) << field;
    EXPECT_FALSE(Shows(walk.Page(), "SPOccupation")) << "a single return has no spouse";
    walk.Type("USF1040.Address", "12 Elm Street");
    walk.Type("USF1040.City", "Springfield");

    // No dependents: on through the life events to the federal questions.
    ASSERT_TRUE(walk.Continue());
    EXPECT_EQ(walk.Identity(), "IV_USINTERVIEW_DEPQUESTION");
    EXPECT_EQ(TextOf(FieldOf(FederalForms(), "USF1040", "Address")), "12 Elm Street");
    walk.Press("USFInterview.HaveDepNo,1");
    ASSERT_TRUE(walk.Continue());
    EXPECT_EQ(walk.Title(), "Life Events");
    ASSERT_TRUE(walk.Continue());
    EXPECT_EQ(walk.Identity(), "IV_USINTERVIEW_STEP3");
    ASSERT_TRUE(walk.Continue());
    EXPECT_EQ(walk.Title(), "Wages");
    EXPECT_TRUE(Shows(walk.Page(), "Form W-2, Wage and Tax Statement, for 2007?"));
    walk.Press("USFInterview.HaveW2Yes,1");

    const std::vector<std::vector<std::string>> w2s = {
        {"Acme Tools", "12-3456789", "30,000.00", "4,000.00"},
        {"Beta Foods", "98-7654321", "12,000.00", "1,500.00"},
    };
    for (size_t n = 0; n < w2s.size(); ++n) {
        SCOPED_TRACE(w2s[n][0]);
        ASSERT_TRUE(walk.Continue());
        EXPECT_EQ(walk.Identity(), "IV_USINTERVIEW_W2ENTRY");
        ASSERT_EQ(FederalForms()->GetCopyCount(FederalForms()->FindForm("USDW2")), n + 1);
        walk.Type("USDW2.EmpName", w2s[n][0]);
        walk.Type("USDW2.EIN", w2s[n][1]);
        walk.Type("USDW2.wages", w2s[n][2]);
        walk.Type("USDW2.wh", w2s[n][3]);
        ASSERT_TRUE(walk.Continue());
        EXPECT_EQ(walk.Identity(), "IV_USINTERVIEW_W2MORE");
        EXPECT_TRUE(Shows(walk.Page(), "from <b>" + w2s[n][0] + "</b> with wages of $" + w2s[n][2]));
        walk.Press(n + 1 < w2s.size() ? "USFInterview.MoreW2Yes,1" : "USFInterview.MoreW2No,1");
    }

    // No to every other question: the rest of the federal questions, the state step
    // (no state attached), the review with its alerts, filing, the result.
    ASSERT_TRUE(walk.Continue());
    EXPECT_EQ(AnswerNoUntil(walk, "IV_USSTEP6_REFUND"),
              (std::vector<std::string>{
                  "IV_USINTERVIEW_INTQUESTION", "IV_USINTERVIEW_INVQUESTION", "IV_USINTERVIEW_BUSQUESTION",
                  "IV_USINTERVIEW_OTHERINCOME", "IV_USINTERVIEW_ADJUSTMENTS", "IV_USINTERVIEW_ITEMQUESTION",
                  "IV_USINTERVIEW_DEDUCTION", "IV_USINTERVIEW_ESTIMATED", "IV_USINTERVIEW_STEP4NOSTATE",
                  "IV_USINTERVIEW_STEP5", "IV_USSTEP5_UPDATES", "IV_USINTERVIEW_STEP6"}));
    ASSERT_EQ(walk.Identity(), "IV_USSTEP6_REFUND");
    EXPECT_EQ(walk.Title(), "Your 2007 Federal Refund");
    CFormManager* forms = FederalForms();
    ASSERT_GT(MoneyOf(forms, "USF1040", "L73a"), 0);
    EXPECT_TRUE(Shows(walk.Page(), "You will receive a federal refund of " + Dollars(forms, "USF1040", "L73a") + "."));
    EXPECT_TRUE(Shows(walk.Page(), "<td align=right>$42,000.00</td>"));
    EXPECT_TRUE(Shows(walk.Page(), "<td align=right>$5,500.00</td>"));
    EXPECT_TRUE(Shows(walk.Page(), "Your refund includes the tax withheld"));
    EXPECT_TRUE(Shows(walk.Page(), "April 15, 2008."));
    EXPECT_FALSE(Shows(walk.Page(), "<!"));

    // Continue without choosing how to file leads on to next year.
    ASSERT_TRUE(walk.Continue());
    EXPECT_EQ(walk.Identity(), "IV_USINTERVIEW_STEP7");
    EXPECT_EQ(host.historyEntries.size(), walk.Visited().size());
    // The pages that jumped into another script stay as the branch points they were
    // left from; the pages within a script leave the history as they are passed.
    EXPECT_EQ(MakeUpper(History()),
              "IV_USINTERVIEW_STEP5 IV_USSTEP5_UPDATES IV_USINTERVIEW_STEP6 IV_USSTEP6_REFUND IV_USINTERVIEW_STEP7");
}

TEST_F(InterviewWalkTest, AReturnWithoutTheNumberOrFormsW2EndsOnTheBalanceDuePage)
{
    LoadModules();
    // Income entered on the form itself, and no tax withheld.
    Enter(FederalForms(), "USF1040", "L21", "20,000");
    CWalk walk(host);
    ASSERT_TRUE(walk.Start("IV_USInterview_Step1"));
    ASSERT_TRUE(walk.Continue());
    walk.Press("USF1040.FS3");
    ASSERT_TRUE(walk.Continue());
    // Without the taxpayer's number the reminder comes first.
    EXPECT_EQ(walk.Identity(), "IV_USINTERVIEW_SSNREMINDER");
    EXPECT_EQ(walk.Title(), "Error or Omission: Missing Social Security Number");
    ASSERT_TRUE(walk.Continue());
    // A separate return names the spouse.
    EXPECT_EQ(walk.Identity(), "IV_USINTERVIEW_SPOUSE");
    ASSERT_TRUE(walk.Continue());
    EXPECT_EQ(walk.Identity(), "IV_USINTERVIEW_ADDRESS");
    EXPECT_FALSE(Shows(walk.Page(), "SPOccupation")) << "the spouse's occupation is a joint return's";
    ASSERT_TRUE(walk.Continue());
    EXPECT_EQ(walk.Identity(), "IV_USINTERVIEW_DEPQUESTION");
    AnswerNoUntil(walk, "IV_USSTEP6_BALDUE");
    ASSERT_EQ(walk.Identity(), "IV_USSTEP6_BALDUE");
    EXPECT_EQ(walk.Title(), "Your 2007 Federal Balance Due");
    ASSERT_GT(MoneyOf(FederalForms(), "USF1040", "L75"), 0);
    EXPECT_TRUE(Shows(walk.Page(), "You owe " + Dollars(FederalForms(), "USF1040", "L75") + " in federal income tax."));
}
