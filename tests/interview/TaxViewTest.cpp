// The interview view: a page put on the screen with its buttons, pictures, form and the
// panes it wants; Continue over glue questions and at the end of the interview; going
// back undoing a page's SETFIELD lines; the copy a page command deletes; requests that
// name the entry they replace; the field commands; the tips.

#include "tests/interview/TaxViewTesting.h"

#include "core/ChildForms.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "html/FormControls.h"
#include "html/PageViewSeams.h"
#include "interview/TaxEdit.h"
#include "interview/TaxFormControls.h"
#include "interview/engine/QuestionHistory.h"
#include "platform/system/Text.h"
#include "platform/testing/TestInput.h"
#include "platform/window/Button.h"
#include "platform/window/MessageLoop.h"
#include "ui/HintWnd.h"
#include "ui/Messages.h"

#include <algorithm>

namespace {

// The view's tests run their own script beside the federal module's.
const std::vector<std::pair<std::string, std::string>> kViewQuestions = {
    {"Alert", R"(<Text>
<html><body><IMG TEXT="Red Alert - Missing amount"><p>An alert page.</p></body></html>
</Text>

<lhImages>
IDB_EFQUALALERT,IDB_YELLOWALERT,NULL,IDB_GREENALERT

<Windows>
ID_HTMLWND,ID_FEDHELPWND

<rhControls>
~ID_CONTINUE
)"},
    {"EntryThenChoice", R"(<Text>
<html><body><table><tr><td>Number</td><td><INPUT FIELD=USF1040.DepSSN(1)></td></tr>
<tr><td>Relationship</td><td><INPUT FIELD=USF1040.DepRel(1)></td></tr></table></body></html>
</Text>

<Form>
USF1040,1

<Windows>
ID_HTMLWND

<rhControls>
ID_CONTINUE
)"},
    {"Plain", R"(<Text>
<html><body><p>A page without buttons.</p></body></html>
</Text>

<Windows>
ID_HTMLWND
)"},
    {"Intro", R"(<Text>
<html><body><p>An introduction.</p></body></html>
</Text>

<lhImages>
IDB_REVIEW_S,IDB_GREENALERT

<Windows>
ID_HTMLWND,ID_HELPWND

<rhControls>
ID_CONTINUE,IDB_INTRO
)"},
    {"StateForm", R"(<Text>
<html><body><p>California.</p></body></html>
</Text>

<Form>
CA540,1

<Windows>
ID_HTMLWND,ID_FORMWND

<rhControls>
ID_CONTINUE
)"},
    {"FedForm", R"(<Text>
<html><body><p>Federal.</p></body></html>
</Text>

<Form>
USF1040,1

<Windows>
ID_HTMLWND,ID_FORMWND

<rhControls>
ID_CONTINUE
)"},
    {"GlueStart", R"(<Text>
<html><body><p>Before the glue.</p></body></html>
</Text>

<Windows>
ID_HTMLWND

<rhControls>
ID_CONTINUE

<Conditions>
GOTO AUDIT-GLUE-1
</Conditions>
)"},
    {"AUDIT-GLUE-1", R"(<Text>
<html><body><p>Never shown.</p></body></html>
</Text>

<SetField>
USFInterview.RedAlerts,1,1

<Conditions>
GOTO audit-glue-2
</Conditions>
)"},
    {"audit-glue-2", R"(<Text>
<html><body><p>Never shown either.</p></body></html>
</Text>

<Conditions>
GOTO AfterGlue
</Conditions>
)"},
    {"GlueLoop", R"(<Text>
<html><body><p>Before glue that leads round in a circle.</p></body></html>
</Text>

<Windows>
ID_HTMLWND

<rhControls>
ID_CONTINUE

<Conditions>
GOTO AUDIT-GLUE-3
</Conditions>
)"},
    {"AUDIT-GLUE-3", R"(<Text>
<html><body><p>Never shown.</p></body></html>
</Text>

<Conditions>
GOTO AUDIT-GLUE-4
</Conditions>
)"},
    {"AUDIT-GLUE-4", R"(<Text>
<html><body><p>Never shown.</p></body></html>
</Text>

<Conditions>
GOTO AUDIT-GLUE-3
</Conditions>
)"},
    {"AfterGlue", R"(<Text>
<html><body><p>After the glue.</p></body></html>
</Text>

<Windows>
ID_HTMLWND

<rhControls>
ID_CONTINUE
)"},
    {"SetsFlag", R"(<Text>
<html><body><p>A page that sets a flag.</p></body></html>
</Text>

<SetField>
USFInterview.YellowAlerts,1,1

<Windows>
ID_HTMLWND

<rhControls>
ID_CONTINUE

<Conditions>
GOTO SameScript
</Conditions>
)"},
    {"SameScript", R"(<Text>
<html><body><p>The same script.</p></body></html>
</Text>

<SetField>
USFInterview.GreenAlerts,1,1

<Windows>
ID_HTMLWND

<rhControls>
ID_CONTINUE

<Conditions>
GOTO IV_USOtherTest_Elsewhere
</Conditions>
)"},
    {"FirstW2", R"(<Text>
<html><body><p>Your W-2 from <!FORMFIELD FIELD=USDW2.EmpName>.</p></body></html>
</Text>

<Form>
USDW2,1

<Windows>
ID_HTMLWND

<rhControls>
ID_CONTINUE

<Conditions>
GOTO CurrentW2
</Conditions>
)"},
    {"CurrentW2", R"(<Text>
<html><body><p>Wages <INPUT FIELD=USDW2.wages></p></body></html>
</Text>

<Form>
USDW2,CURRENTCOPY

<Windows>
ID_HTMLWND

<rhControls>
ID_CONTINUE
)"},
};

const std::vector<std::pair<std::string, std::string>> kOtherQuestions = {
    {"Elsewhere", R"(<Text>
<html><body><p>Another script.</p></body></html>
</Text>

<Windows>
ID_HTMLWND

<rhControls>
ID_CONTINUE
)"},
};

// While it lives, a plain square button of the side given stands in for the forms'
// details button of the pages made.
class PlainDetailsButton
{
public:
    explicit PlainDetailsButton(int side)
    {
        SetDetailsButtonHooks(
            {.create = [side](CWnd* parent, UINT id) -> std::unique_ptr<CWnd> {
                 auto button = std::make_unique<CButton>();
                 if (!button->Create("", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, side, side), parent, id))
                     return nullptr;
                 return button;
             },
             .updateForField = {}});
    }
    ~PlainDetailsButton() { SetDetailsButtonHooks({}); }
    PlainDetailsButton(const PlainDetailsButton&) = delete;
    PlainDetailsButton& operator=(const PlainDetailsButton&) = delete;
};

class TaxViewScriptTest : public TaxViewTest
{
protected:
    TaxViewScriptTest() { UseOwnProgramFolder(); }
    void SetUp() override
    {
        TaxViewTest::SetUp();
        WriteScript("IV_USViewTest.ivs", ViewScript(kViewQuestions));
        WriteScript("IV_USOtherTest.ivs", ViewScript(kOtherQuestions));
    }
    bool Visible(CWnd& wnd) { return (wnd.GetStyle() & WS_VISIBLE) != 0; }
    // The last message of a kind the window view was told, "" when none.
    std::string LastTold(const std::string& message)
    {
        const auto& told = WindowView().told;
        for (auto it = told.rbegin(); it != told.rend(); ++it)
            if (it->starts_with(message + " "))
                return *it;
        return "";
    }
};

} // namespace

TEST_F(TaxViewScriptTest, APageShowsTheButtonsPicturesAndPanesItsQuestionNames)
{
    struct Case
    {
        const char* question;
        bool continueShown;
        bool continueEnabled;
        bool helpShown; // Back, instructions, expert help
        const char* windowView;
        std::vector<int> decorationTops; // of images 1 to 4, -1 for none
    };
    const Case cases[] = {
        // An e-file alert shows the red sign first; "NULL" leaves its image out. Only
        // the federal help pane asked for: the window view is still wanted.
        {"Alert", true, false, true, "SHOWWINDOWVIEW 5", {65, 104, -1, 143}},
        {"Plain", false, true, true, "SHOWWINDOWVIEW 0", {-1, -1, -1, -1}},
        // A step's own picture is not shown beside its introduction.
        {"Intro", true, true, false, "SHOWWINDOWVIEW 5", {-1, 65, -1, -1}},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        ASSERT_EQ(View().SendMessage(UWM_GOTOQUESTIONNAME, 0,
                                     reinterpret_cast<LPARAM>((std::string("IV_USViewTest_") + c.question).c_str())),
                  1);
        Pump();
        EXPECT_EQ(Visible(View().GetContinueButton()), c.continueShown);
        EXPECT_EQ(View().GetContinueButton().IsWindowEnabled(), c.continueEnabled);
        EXPECT_EQ(Visible(View().GetBackButton()), c.helpShown);
        EXPECT_EQ(Visible(View().GetExpertHelpButton()), c.helpShown);
        EXPECT_EQ(Visible(View().GetInstructionsButton()), c.helpShown);
        EXPECT_EQ(LastTold("SHOWWINDOWVIEW"), c.windowView);
        for (int i = 0; i < 4; ++i) {
            const CDecorationImage& image = View().GetDecoration(i);
            EXPECT_EQ(image.IsPresent() ? image.m_rect.top : -1, c.decorationTops[static_cast<size_t>(i)]) << i;
        }
    }
    // The sign is drawn behind the page's left edge: what the user sees there is red.
    View().SendMessage(UWM_GOTOQUESTIONNAME, 0, reinterpret_cast<LPARAM>("IV_USViewTest_Alert"));
    Pump();
    const WindowImage image = CaptureWindow(View());
    const COLORREF sign = image.Pixel(12, 65 + 17);
    EXPECT_GT(GetRValue(sign), 150);
    EXPECT_LT(GetGValue(sign), 110);
    // The title the page's heading picture gives, in the words of the alert's kind.
    EXPECT_EQ(View().m_strPageTitle, "Error or Omission: Missing amount");
    // Nothing shows a page that could not be loaded.
    EXPECT_EQ(View().SendMessage(UWM_GOTOQUESTIONNAME, 0, reinterpret_cast<LPARAM>("IV_USViewTest_NoSuchPage")), 0);
    EXPECT_EQ(Page(), "IV_USVIEWTEST_ALERT");
}

TEST_F(TaxViewScriptTest, AClosedWindowViewIsOfferedByItsButtonAndComesBackWithIt)
{
    Settings().WriteSettingInt("DATA", "WINDOWVIEW", 1);
    Open("IV_USViewTest_Intro");
    EXPECT_EQ(LastTold("SHOWWINDOWVIEW"), "SHOWWINDOWVIEW 0");
    ASSERT_TRUE(Visible(View().GetWindowViewButton()));
    SimulateClick(View().GetWindowViewButton(), CPoint(10, 10));
    Pump();
    EXPECT_EQ(Settings().GetSettingInt("DATA", "WINDOWVIEW", -1), 0);
    EXPECT_EQ(LastTold("SHOWWINDOWVIEW"), "SHOWWINDOWVIEW 5");
    EXPECT_FALSE(Visible(View().GetWindowViewButton()));
    // A page that wants no window view never offers it.
    Settings().WriteSettingInt("DATA", "WINDOWVIEW", 1);
    View().SendMessage(UWM_GOTOQUESTIONNAME, 0, reinterpret_cast<LPARAM>("IV_USViewTest_Plain"));
    EXPECT_FALSE(Visible(View().GetWindowViewButton()));
}

TEST_F(TaxViewScriptTest, AStatesFormTurnsExpertHelpOffUntilAFederalPage)
{
    theModuleManager.FindModule("CA")->SetAttached(TRUE);
    Open("IV_USViewTest_StateForm");
    EXPECT_EQ(View().GetFormModule(), theModuleManager.FindModule("CA"));
    EXPECT_FALSE(View().GetExpertHelpButton().IsWindowEnabled());
    View().SendMessage(UWM_GOTOQUESTIONNAME, 0, reinterpret_cast<LPARAM>("IV_USViewTest_FedForm"));
    EXPECT_TRUE(View().GetExpertHelpButton().IsWindowEnabled());
    EXPECT_EQ(View().GetFormModule(), theModuleManager.GetFederal());
    // The window view and the page are told the page's form.
    EXPECT_EQ(WindowView().pageForm.formId, View().m_formLocator.formId);
    EXPECT_EQ(LastTold("SHOWPAGEFORM"), "SHOWPAGEFORM 1");
}

TEST_F(TaxViewScriptTest, ContinueSetsUpGlueQuestionsWithoutShowingThem)
{
    Open("IV_USViewTest_GlueStart");
    Continue();
    EXPECT_EQ(Page(), "IV_USVIEWTEST_AFTERGLUE");
    // The glue's SETFIELD line was carried out on the way.
    EXPECT_EQ(Field("USFInterview", "RedAlerts")->GetCheck(), 1);
    for (const std::string& line : shell.trace)
        EXPECT_EQ(MakeUpper(line).find("AUDIT-GLUE"), std::string::npos) << line;
}

TEST_F(TaxViewScriptTest, GlueThatComesRoundAgainEndsContinueInsteadOfLoopingForEver)
{
    host.forms.clear();
    Open("IV_USViewTest_GlueLoop");
    Continue(); // before, this never returned
    // The walk ended as a failed Continue does: the form last chosen in the forms is
    // opened, and no glue page was put on the screen.
    EXPECT_EQ(host.forms.size(), 1u);
    for (const std::string& line : shell.trace)
        EXPECT_EQ(MakeUpper(line).find("AUDIT-GLUE"), std::string::npos) << line;
}

TEST_F(TaxViewScriptTest, TheEndOfTheInterviewOpensTheFormLastChosenInTheForms)
{
    struct Case
    {
        int module;
        FormLocator expected;
    };
    // A module that is not loaded any more gives Form 1040's form 1 of category 1.
    const Case cases[] = {{9, {1, 1, 1, 0, 0}}, {1, {1, 2, 3, 4, 5}}};
    for (const Case& c : cases) {
        Settings().WriteSettingInt("DATA", "ExpMod", c.module);
        Settings().WriteSettingInt("DATA", "ExpCat", 2);
        Settings().WriteSettingInt("DATA", "ExpForm", 3);
        Settings().WriteSettingInt("DATA", "ExpCopy", 4);
        Settings().WriteSettingInt("DATA", "ExpField", 5);
        host.forms.clear();
        // A page reviewed from a form stops the walk back through the history.
        Open("IV_USViewTest_AfterGlue");
        View().GetEngine().GetCurrentQuestion()->m_bStop = 1;
        Continue();
        ASSERT_EQ(host.forms.size(), 1u);
        const FormLocator& form = host.forms[0];
        EXPECT_EQ(std::tie(form.moduleIndex, form.category, form.formId, form.copyNumber, form.fieldId),
                  std::tie(c.expected.moduleIndex, c.expected.category, c.expected.formId, c.expected.copyNumber,
                           c.expected.fieldId));
        EXPECT_EQ(Page(), "IV_USVIEWTEST_AFTERGLUE");
        Close();
    }
}

TEST_F(TaxViewScriptTest, GoingBackIntoAnotherScriptUndoesTheSetFieldsOfThePageLeft)
{
    Open("IV_USViewTest_SetsFlag");
    EXPECT_EQ(Field("USFInterview", "YellowAlerts")->GetCheck(), 1);
    Continue();
    EXPECT_EQ(Page(), "IV_USVIEWTEST_SAMESCRIPT");
    EXPECT_EQ(Field("USFInterview", "GreenAlerts")->GetCheck(), 1);
    Continue();
    EXPECT_EQ(Page(), "IV_USOTHERTEST_ELSEWHERE");

    // Back within the other script's page to the first script: nothing of the page left
    // had SETFIELD lines; the same script keeps its own.
    Back();
    EXPECT_EQ(Page(), "IV_USVIEWTEST_SAMESCRIPT");
    EXPECT_EQ(Field("USFInterview", "GreenAlerts")->GetCheck(), 1);
    Back();
    EXPECT_EQ(Page(), "IV_USVIEWTEST_SETSFLAG");
    EXPECT_EQ(Field("USFInterview", "GreenAlerts")->GetCheck(), 1); // same script: kept

    // Into another script: the page left has its lines undone.
    View().SendMessage(UWM_GOTOQUESTIONNAME, 0, reinterpret_cast<LPARAM>("IV_USViewTest_SameScript"));
    QuestionRecord other;
    other.m_strScript = "IV_USOtherTest";
    other.m_strName = "Elsewhere";
    View().SendMessage(UWM_GOTOQUESTION, 1, reinterpret_cast<LPARAM>(&other));
    EXPECT_EQ(Page(), "IV_USOTHERTEST_ELSEWHERE");
    EXPECT_EQ(Field("USFInterview", "GreenAlerts")->GetCheck(), 0);
}

TEST_F(TaxViewScriptTest, TheCopyAPageCommandDeletesIsGoneBeforeTheNextPageBindsItsForm)
{
    CFormManager* forms = theModuleManager.GetFederal()->GetFormManager();
    const WORD w2 = forms->FindForm("USDW2");
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        if (CopyCount("USDW2") == 0) {
            ASSERT_NE(CreateRootForm(forms, w2), nullptr);
        }
        Field("USDW2", "EmpName")->SetText("Acme Tools");
        Open("IV_USViewTest_FirstW2");
        ASSERT_EQ(View().m_formLocator.formId, w2);
        ModalScript asked;
        asked.Answer(answer);
        View().OnPageCommand("IDC_DELETEFORM", "");
        ASSERT_EQ(asked.Count(), 1u);
        EXPECT_EQ(asked.Texts().back(), "Are you sure you want to delete this copy?");
        if (answer == IDNO) {
            EXPECT_EQ(Page(), "IV_USVIEWTEST_FIRSTW2");
            EXPECT_EQ(CopyCount("USDW2"), 1);
        } else {
            // The next page names the current copy of the same form: the deleted one is
            // not taken, the page has no copy and its input no field.
            EXPECT_EQ(Page(), "IV_USVIEWTEST_CURRENTW2");
            EXPECT_EQ(CopyCount("USDW2"), 0);
            EXPECT_EQ(FindFormCopy(View().m_formLocator), nullptr);
            EXPECT_EQ(View().m_formLocator.copyNumber, 0);
            EXPECT_EQ(View().m_deleteLocator.formId, 0);
            EXPECT_EQ(View().m_bDeletePending, 0);
        }
        Close();
    }
}

TEST_F(TaxViewScriptTest, ARequestThatIsTheEntryItReplacesIsReadBeforeItGoes)
{
    Open("IV_USViewTest_Plain");
    // The current page's own history entry sent as the request (what a failed import
    // does): the load replaces that entry, and nothing of it is read afterwards.
    QuestionRecord* current = View().GetEngine().GetCurrentQuestion();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(View().SendMessage(UWM_GOTOQUESTION, kGoToQuestionReplace | 1, reinterpret_cast<LPARAM>(current)), 1);
    EXPECT_EQ(Page(), "IV_USVIEWTEST_PLAIN");
    EXPECT_EQ(View().SendMessage(UWM_GOTOQUESTION, kGoToQuestionReplace,
                                 reinterpret_cast<LPARAM>(View().GetEngine().GetCurrentQuestion())),
              1);
    EXPECT_EQ(Page(), "IV_USVIEWTEST_PLAIN");
}

// A mark chosen on a page whose text follows it: once the program is idle the page is
// prepared again, and the button chosen keeps the keyboard, by a click or by Space (the
// keyboard went to the page's first control, its focus rectangle with it). The arrows
// only move the keyboard within the group.
TEST_F(TaxViewScriptTest, TheMarkChosenKeepsTheKeyboardWhenThePageIsPreparedAgain)
{
    WriteScript("IV_USMarksTest.ivs", ViewScript({{"Marks", R"(<Text>
<html><body>
<p><INPUT TYPE=radio NAME=FS FIELD=USF1040.FS1 TEXT="Single"><br>
<INPUT TYPE=radio NAME=FS FIELD=USF1040.FS2 TEXT="Joint"><br>
<INPUT TYPE=radio NAME=FS FIELD=USF1040.FS4 TEXT="Head"></p>
<p><!IF FIELD=USF1040.FS2,1>Joint<!ELSE>Not joint<!ENDIF>: <INPUT FIELD=USF1040.TPFName SETFOCUS></p>
</body></html>
</Text>

<Form>
USF1040,1

<Windows>
ID_HTMLWND

<rhControls>
ID_CONTINUE
)"}}));
    Open("IV_USMarksTest_Marks");
    ASSERT_EQ(Page(), "IV_USMARKSTEST_MARKS");
    auto idle = [&] {
        Pump();
        View().SendMessage(UWM_FIELDCOMMITTED);
        Pump();
    };
    auto button = [&](const char* field) { return WindowOf(ControlOf("USF1040", field)); };
    ASSERT_EQ(CWnd::GetFocus(), button("TPFName"));

    Click("USF1040", "FS2");
    idle();
    EXPECT_EQ(Field("USF1040", "FS2")->GetCheck(), 1);
    EXPECT_EQ(CWnd::GetFocus(), button("FS2"));

    SimulateKeystroke(*button("FS2"), VK_DOWN);
    idle();
    EXPECT_EQ(CWnd::GetFocus(), button("FS4"));
    EXPECT_EQ(Field("USF1040", "FS2")->GetCheck(), 1);

    SimulateKeystroke(*button("FS4"), VK_SPACE);
    idle();
    EXPECT_EQ(Field("USF1040", "FS4")->GetCheck(), 1);
    EXPECT_EQ(CWnd::GetFocus(), button("FS4"));
}

TEST_F(TaxViewTest, TheDeleteCommandClearsTheFocusedFieldThroughItsGuard)
{
    Open();
    ASSERT_TRUE(Type("USF1040", "TPFName", "Dana"));
    auto* control = dynamic_cast<CTaxEditFormControl*>(ControlOf("USF1040", "TPFName"));
    ASSERT_NE(control, nullptr);
    control->GetEdit()->SetFocus();
    View().SendMessage(WM_COMMAND, ID_EDIT_DELETE);
    Pump();
    EXPECT_EQ(control->GetEdit()->GetWindowText(), "");
    EXPECT_TRUE(script.Texts().empty()); // no leftover box
    ASSERT_TRUE(View().SendMessage(UWM_COMMITFIELD, 0, 1));
    EXPECT_EQ(Field("USF1040", "TPFName")->GetTextLength(), 0);
}

TEST_F(TaxViewTest, ButtonsHaveTheirTipsAndTheReviewsContinueItsOwn)
{
    Open();
    struct Case
    {
        CWnd* button;
        const char* tip;
    };
    const Case cases[] = {
        {&View().GetInstructionsButton(), "Display the form instructions"},
        {&View().GetExpertHelpButton(), "Display Quentley Expert Tax Help"},
        {&View().GetBackButton(), "Move to the previous question"},
        {&View().GetContinueButton(), "Move to the next question"},
        {&View().GetStepTab(2), ""},
    };
    for (const Case& c : cases) {
        SimulateHover(*c.button, CPoint(6, 6));
        EXPECT_EQ(VisibleToolTipText(), c.tip);
    }
}

// A number refused as the field is left for a list: the focus comes back to the field
// and the details button with it, and the hint beside the field is placed clear of the
// button (it was placed while the list had the focus and the button was away, and the
// button then came back over the hint's first words).
TEST_F(TaxViewScriptTest, ARefusedEntrysHintIsPlacedClearOfTheDetailsButton)
{
    const PlainDetailsButton details(18);
    Open("IV_USViewTest_EntryThenChoice");
    Pump();
    CWnd* edit = WindowOf(ControlOf("USF1040", "DepSSN"));
    ASSERT_NE(edit, nullptr);
    edit->SetFocus();
    Pump();
    SimulateTyping(*edit, "12");
    SimulateKeystroke(*edit, VK_TAB);
    Pump();
    ASSERT_EQ(CWnd::GetFocus(), edit);
    CWnd* button = View().GetPageView().GetDetailsButton();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->GetStyle() & WS_VISIBLE, 0u);
    CHintWnd& hint = View().GetPageView().GetHint();
    ASSERT_TRUE(hint.IsWindowVisible());
    const CRect shown = hint.GetWindowRect();
    EXPECT_TRUE((shown & button->GetWindowRect()).IsRectEmpty()) << "the details button covers the hint";
    EXPECT_TRUE((shown & edit->GetWindowRect()).IsRectEmpty()) << "the hint covers its field";
}

TEST_F(TaxViewTest, TheDetailsButtonIsSeenBesideTheFocusedFieldAndOnlyWhereItWasSeenIsRepaintedAtOnce)
{
    const PlainDetailsButton details(50);
    Open();
    CWnd* first = WindowOf(ControlOf("USF1040", "TPFName"));
    CWnd* last = WindowOf(ControlOf("USF1040", "TPLName"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    CWnd* button = View().GetPageView().GetDetailsButton();
    ASSERT_NE(button, nullptr);
    const auto shownBeside = [&](CWnd& field) {
        const CRect at = button->GetWindowRect();
        const CRect edit = field.GetWindowRect();
        // Seen: the view's topmost child at the button's centre, over the page view.
        CPoint centre = at.CenterPoint();
        View().ScreenToClient(&centre);
        return (button->GetStyle() & WS_VISIBLE) != 0 && at.top == edit.top + 1 &&
               (at.left == edit.right || at.right == edit.left) &&
               View().ChildWindowFromPoint(centre, CWP_SKIPINVISIBLE) == button;
    };

    // The page's first field has the focus, and the button beside it.
    Pump();
    ASSERT_EQ(CWnd::GetFocus(), first);
    EXPECT_TRUE(shownBeside(*first));
    PaintCounterForTests viewPaints(View());

    // To the next field: leaving the first takes the button away and repaints where it
    // stood at once; coming into the next has nothing more to repaint there.
    last->SetFocus();
    EXPECT_EQ(viewPaints.Paints(), 1);
    Pump();
    EXPECT_TRUE(shownBeside(*last));

    // To a button of the page and back: the field the focus comes back to finds the
    // button hidden, and nothing is repainted at once (as for a page's first field).
    View().GetContinueButton().SetFocus();
    Pump();
    EXPECT_EQ(button->GetStyle() & WS_VISIBLE, 0u);
    const int before = viewPaints.Paints();
    first->SetFocus();
    EXPECT_EQ(viewPaints.Paints(), before);
    Pump();
    EXPECT_TRUE(shownBeside(*first));
}
