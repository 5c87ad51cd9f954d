// The interview engine: questions found by their identity in text scripts of the
// program folder or compiled entries of the federal archive, review chains with the
// alert filter, and Continue over conditions, branch points, copy loops and the
// question history.

#include "interview/engine/InterviewEngine.h"
#include "core/ModuleHelpers.h"
#include "platform/window/Wnd.h"
#include "tests/interview/InterviewTesting.h"
#include "tests/modules/ModuleHarness.h"
#include "ui/Messages.h"

#include <filesystem>

namespace {

// A view that records the copies a copy loop moves to.
class CPageFormRecorder : public CWnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UWM_SETPAGEFORM && wParam == 1)
            copies.push_back(reinterpret_cast<const FormLocator*>(lParam)->copyNumber);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<WORD> copies;
};

class InterviewEngineTest : public InterviewTest
{
protected:
    std::string Current() const
    {
        const QuestionRecord* current = engine.GetCurrentQuestion();
        return current ? current->Identity() : "(none)";
    }
    // Enters the taxpayer's number, name, address and a filing status: no alert is
    // left, so the alert count (AllAlerts) is 0.
    void ClearAlerts()
    {
        Enter(FederalForms(), "USF1040", "SSN", "123-45-6789");
        EnterFilerAndAddress(FederalForms());
        ASSERT_EQ(Federal()->GetFieldInt("AllAlerts"), 0);
    }
    void Switch(const char* name, bool on = true) { Check(FederalForms(), "USFInterview", name, on); }

    CInterviewEngine engine;
};

} // namespace

TEST_F(InterviewEngineTest, AnIdentityNamesScriptQuestionAndModuleAndATextScriptWins)
{
    LoadModules({{"IV_USF4868", TextScript({{"Q1", "<HelpID>\ncompiled\n"}, {"Q2", "<HelpID>\nc2\n"}})}});
    WriteScript("IV_USF4868", TextScript({{"Q1", "<HelpID>\ntext\n"}, {"Q2", "<HelpID>\nsecond\n"}}));

    ASSERT_TRUE(engine.GoToQuestion("IV_USF4868_Q1", 0, 0, 0));
    EXPECT_EQ(Current(), "IV_USF4868_Q1");
    EXPECT_EQ(engine.GetCurrentQuestion()->m_strHelpId, "text");
    EXPECT_EQ(engine.GetCurrentQuestion()->m_bCompiled, 0);
    EXPECT_EQ(engine.m_bInterviewScript, 1);
    // Without "_" the question is one of the current script.
    ASSERT_TRUE(engine.GoToQuestion("q2", 0, 0, 0));
    EXPECT_EQ(engine.GetCurrentQuestion()->m_strHelpId, "second");
    EXPECT_EQ(History(), "IV_USF4868_Q1 IV_USF4868_q2");

    // Without the text file the compiled entry answers, names kept as they were asked.
    std::filesystem::remove(programFolder + "/IV_USF4868.ivs");
    ASSERT_TRUE(engine.GoToQuestion("IV_USF4868_Q1", 0, 0, 0));
    EXPECT_EQ(engine.GetCurrentQuestion()->m_strHelpId, "compiled");
    EXPECT_EQ(engine.GetCurrentQuestion()->m_bCompiled, 1);
    EXPECT_EQ(Current(), "IV_USF4868_Q1");

    // A variant of the script wins over it; a DLX script is its own variant.
    WriteScript("IV_USDlxF4868", TextScript({{"Q1", "<HelpID>\nvariant\n"}}));
    ASSERT_TRUE(engine.GoToQuestion("IV_USF4868_Q1", 0, 0, 0));
    EXPECT_EQ(engine.GetCurrentQuestion()->m_strHelpId, "variant");
    EXPECT_EQ(Current(), "IV_USDLXF4868_Q1");
    std::string variant;
    CInterviewEngine::MakeVariantScriptName(variant, "IV_USDLXLIFEEVENTS");
    EXPECT_EQ(variant, "IV_USDLXLIFEEVENTS");
    CInterviewEngine::MakeVariantScriptName(variant, "IV_USF4868");
    EXPECT_EQ(variant, "IV_USDlxF4868");
}

TEST_F(InterviewEngineTest, AnIdentityThatCannotBeLoadedChangesNothing)
{
    LoadModules();
    WriteScript("IV_USMAIN", TextScript({{"Q1", ""}}));
    // A script outside the program folder, which no page may reach.
    WriteScript("../IV_USOUT", TextScript({{"Q1", ""}}));
    ASSERT_TRUE(engine.GoToQuestion("IV_USMAIN_Q1", 0, 0, 0));
    QuestionRecord* const current = engine.GetCurrentQuestion();
    for (const char* identity : {"IV_NYINTERVIEW_Q1", "IV_USMAIN_NOSUCH", "IV_USNOSUCH_Q1", "IV_U_Q1", "IV_US",
                                 "IV_US/../IV_USOUT_Q1", "IV_US..\\IV_USOUT_Q1", "AD_US/X_Q1", "ZZ_Q1"}) {
        SCOPED_TRACE(identity);
        engine.m_strBackLink = "kept?";
        EXPECT_FALSE(engine.GoToQuestion(identity, 0, 0, 0));
        EXPECT_EQ(engine.GetCurrentQuestion(), current);
        EXPECT_EQ(History(), "IV_USMAIN_Q1");
        EXPECT_EQ(engine.m_strBackLink, "");
    }
    // An empty current script: a bare name names nothing.
    CInterviewEngine fresh;
    EXPECT_FALSE(fresh.GoToQuestion("Q1", 0, 0, 0));
}

TEST_F(InterviewEngineTest, TheSameQuestionReplacesTheTopAndARevisitDropsIt)
{
    LoadModules();
    WriteScript("IV_USMAIN", TextScript({{"Q1", ""}, {"Q2", ""}}));
    // A revisit on an empty history drops nothing.
    ASSERT_TRUE(engine.GoToQuestion("IV_USMAIN_Q1", 1, 0, 0));
    EXPECT_EQ(engine.GetCurrentQuestion()->m_bRevisited, 1);
    ASSERT_TRUE(engine.GoToQuestion("IV_USMAIN_Q1", 0, 0, 0));
    EXPECT_EQ(History(), "IV_USMAIN_Q1");
    ASSERT_TRUE(engine.GoToQuestion("Q2", 0, 0, 0));
    EXPECT_EQ(History(), "IV_USMAIN_Q1 IV_USMAIN_Q2");
    // Revisiting Q1 drops Q2, then replaces Q1.
    ASSERT_TRUE(engine.GoToQuestion("Q1", 1, 0, 0));
    EXPECT_EQ(History(), "IV_USMAIN_Q1");
    EXPECT_EQ(engine.GetCurrentQuestion()->m_bRevisited, 1);
    EXPECT_EQ(engine.GetCurrentQuestion(), theQuestionHistory.Top());
    // Keeping the top.
    ASSERT_TRUE(engine.GoToQuestion("Q2", 1, 1, 0));
    EXPECT_EQ(History(), "IV_USMAIN_Q1 IV_USMAIN_Q2");
    // Revisits make no navigation-history entries.
    EXPECT_EQ(host.historyEntries.size(), 2u);
}

TEST_F(InterviewEngineTest, APageIsParentedByTheBranchPointItWasReachedFrom)
{
    LoadModules();
    WriteScript("IV_USMAIN", TextScript({{"Q1", "<Conditions>\nGOTO IV_USSIDE_S1\n</Conditions>\n"}}));
    WriteScript("IV_USSIDE",
                TextScript({{"S1", "<Conditions>\nGOTO S2\n</Conditions>\n"}, {"S2", ""}, {"AUDIT-GLUE-1", ""}}));
    ASSERT_TRUE(engine.GoToQuestion("IV_USMAIN_Q1", 0, 0, 0));
    EXPECT_EQ(engine.GetCurrentQuestion()->m_strParent, "None");
    EXPECT_EQ(engine.GetCurrentQuestion()->m_nHistoryId, 1);
    ASSERT_TRUE(engine.Continue());
    EXPECT_EQ(Current(), "IV_USSIDE_S1");
    EXPECT_EQ(engine.GetCurrentQuestion()->m_strParent, "IV_USMAIN_Q1");
    ASSERT_TRUE(engine.Continue());
    EXPECT_EQ(Current(), "IV_USSIDE_S2");
    EXPECT_EQ(engine.GetCurrentQuestion()->m_strParent, "IV_USMAIN_Q1");
    // A connector gets no parent and no navigation-history entry.
    ASSERT_TRUE(engine.GoToQuestion("AUDIT-GLUE-1", 0, 0, 0));
    EXPECT_EQ(engine.GetCurrentQuestion()->m_strParent, "");
    EXPECT_EQ(engine.GetCurrentQuestion()->m_nHistoryId, 0);
    EXPECT_EQ(host.historyEntries, (std::vector<std::string>{"IV_USMAIN_Q1", "IV_USSIDE_S1", "IV_USSIDE_S2"}));
}

// The review settings decide which alert questions are shown.
TEST_F(InterviewEngineTest, TheAlertFilterFollowsTheFederalSwitches)
{
    LoadModules();
    struct Case
    {
        const char* images;
        std::vector<const char*> switches;
        bool allAlerts;
        bool passes;
        int efAlerted; // -1: not touched
    };
    const std::vector<Case> cases = {
        {"IDB_REDALERT", {}, false, false, -1},
        {"IDB_REDALERT", {}, true, true, -1},
        {"idb_redalert", {"RedAlerts"}, false, true, -1},
        {"IDB_YELLOWALERT", {"RedAlerts"}, false, false, -1},
        {"IDB_YELLOWALERT", {"YellowAlerts"}, false, true, -1},
        {"IDB_GREENALERT", {"GreenAlerts"}, false, true, -1},
        {"IDB_TAXSAVINGALERT", {"TaxSavingAlerts"}, false, true, -1},
        {"IDB_TAXSAVINGALERT", {}, true, false, -1},
        {"IDB_EFALERT,IDB_REDALERT", {}, true, true, -1},
        {"IDB_EFALERT", {"EFAlerts"}, false, true, 1},
        {"IDB_EFALERT", {"EFAlerts", "EFByPass"}, false, true, 0},
        {"IDB_EFQUALALERT", {"EFQualifiesAlerts"}, false, true, 1},
        {"IDB_OVERRIDE", {"HSBCAlerts"}, false, true, 1},
        {"IDB_EXTENSIONALERT", {"ExtensionAlerts"}, false, true, 1},
        {"IDB_HSBCALERT", {"EFAlerts"}, false, false, -1},
        {"IDB_OTHER", {"RedAlerts", "EFAlerts"}, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.images) + (c.allAlerts ? " with all alerts" : ""));
        ASSERT_TRUE(theModuleManager.NewReturn());
        if (!c.allAlerts)
            ClearAlerts();
        for (const char* name : c.switches)
            Switch(name);
        Check(FederalForms(), "USFInterview", "EFAlerted", c.efAlerted != 1);
        QuestionRecord question;
        question.m_strLHImages = c.images;
        EXPECT_EQ(engine.PassesAlertFilter(&question, Federal()) != 0, c.passes);
        if (c.efAlerted >= 0) {
            EXPECT_EQ(Federal()->GetFieldInt("EFAlerted"), c.efAlerted);
        }
    }
}

TEST_F(InterviewEngineTest, AReviewChainGoesToTheNextQuestionThatIsDue)
{
    const std::string alerts = TextScript({
        {"Q1", "<lhImages>\nIDB_REDALERT\n<Conditions>\nTRUE\n</Conditions>\n<Next Audit>\nQ2\n"},
        {"Q2", "<lhImages>\nIDB_YELLOWALERT\n<Conditions>\nIF HAVESTATES GOTO Q9\nTRUE\n</Conditions>\n"
               "<Next Audit>\nQ3\n"},
        {"Q3", "<lhImages>\nIDB_GREENALERT\n<Conditions>\nGOTO IV_USFIX_F1\n</Conditions>\n"
               "<Next Audit>\nAD_USMORE_M1\n"},
        {"Q9", "<lhImages>\nIDB_YELLOWALERT\n<Conditions>\nTRUE\n</Conditions>\n"},
    });
    const std::string more = TextScript({{"M1", "<lhImages>\nIDB_REDALERT\n<Conditions>\nTRUE\n</Conditions>\n"}});
    const std::string loop = TextScript({{"L1", "<Next Audit>\nL2\n"}, {"L2", "<Next Audit>\nL1\n"}});
    LoadModules(
        {{"AD_USALERTS", alerts}, {"AD_USMORE", more}, {"AD_USLOOP", loop}, {"IV_USFIX", TextScript({{"F1", ""}})}});
    ClearAlerts();
    engine.m_copyLocator = {1, 0, 9, 2, 0};

    // Red alerts hidden, yellow ones shown: Q1 is passed over, Q2 is shown.
    Switch("YellowAlerts");
    ASSERT_TRUE(engine.GoToQuestion("AD_USALERTS_Q1", 0, 0, 0));
    EXPECT_EQ(Current(), "AD_USALERTS_Q2");
    EXPECT_EQ(engine.m_bInterviewScript, 0);
    EXPECT_EQ(History(), "AD_USALERTS_Q2");

    // A state attached: Q2's first condition leads on to Q9; Q2 stays as a branch point.
    theQuestionHistory.RemoveAll();
    California()->SetAttached(TRUE);
    ASSERT_TRUE(engine.GoToQuestion("AD_USALERTS_Q2", 0, 0, 0));
    EXPECT_EQ(Current(), "AD_USALERTS_Q9");
    EXPECT_EQ(History(), "AD_USALERTS_Q2 AD_USALERTS_Q9");
    const QuestionRecord* branch = theQuestionHistory.GetAt(0);
    EXPECT_EQ(branch->m_bBranch, 1);
    EXPECT_EQ(branch->m_bClosed, 0);
    EXPECT_EQ(branch->m_locator.copyNumber, 2);

    // A green alert that jumps into an interview script: that page is shown.
    theQuestionHistory.RemoveAll();
    Switch("YellowAlerts", false);
    Switch("GreenAlerts");
    ASSERT_TRUE(engine.GoToQuestion("AD_USALERTS_Q1", 0, 0, 0));
    EXPECT_EQ(Current(), "IV_USFIX_F1");
    EXPECT_EQ(engine.m_bInterviewScript, 1);
    EXPECT_EQ(engine.GetCurrentQuestion()->m_strParent, "AD_USALERTS_Q3");
    EXPECT_EQ(History(), "AD_USALERTS_Q3 IV_USFIX_F1");

    // Nothing due in the script: NEXT AUDIT carries the chain into the next script.
    theQuestionHistory.RemoveAll();
    Switch("GreenAlerts", false);
    Switch("RedAlerts");
    ASSERT_TRUE(engine.GoToQuestion("AD_USALERTS_Q3", 0, 0, 0));
    EXPECT_EQ(Current(), "AD_USMORE_M1");
    EXPECT_EQ(History(), "AD_USALERTS_Q3 AD_USMORE_M1");

    // A chain that comes back to a question it passed ends without a page.
    theQuestionHistory.RemoveAll();
    EXPECT_FALSE(engine.GoToQuestion("AD_USLOOP_L1", 0, 0, 0));
}

// Each review question tested loads the question, whose own tests load more: five tests
// at each of eight levels would be 5^8 loads. The loads of one outside load are bounded,
// so the walk ends quickly, and a plain test below the bound still holds.
TEST_F(InterviewEngineTest, ReviewTestsThatFanOutAtEveryLevelEndWithinABound)
{
    LoadModules();
    WriteScript("AD_USFAN",
                TextScript({{"F1", "<Conditions>\nIF AD_USFAN_F1) || AD_USFAN_F1) || AD_USFAN_F1) || AD_USFAN_F1) || "
                                   "AD_USFAN_F1) GOTO F2\n</Conditions>\n"},
                            {"F2", "<Conditions>\nTRUE\n</Conditions>\n"}}));
    WriteScript("IV_USMAIN", TextScript({{"Q1", "<Conditions>\nIF AD_USFAN_F2) GOTO Q2\nGOTO Q3\n</Conditions>\n"},
                                         {"Q2", ""},
                                         {"Q3", ""}}));
    EXPECT_FALSE(engine.GoToQuestion("AD_USFAN_F1", 0, 0, 0)); // before the bound, this ran for minutes
    EXPECT_TRUE(theQuestionHistory.IsEmpty());
    // The bound is per outside load: the next one starts afresh.
    ASSERT_TRUE(engine.GoToQuestion("IV_USMAIN_Q1", 0, 0, 0));
    ASSERT_TRUE(engine.Continue());
    EXPECT_EQ(Current(), "IV_USMAIN_Q2");
}

// A condition that tests a review question loads it only to see that it can: what
// the chain pushed on the way is taken back, and the current question stays.
TEST_F(InterviewEngineTest, ATestOnlyLoadLeavesTheHistoryAsItWas)
{
    LoadModules();
    WriteScript("AD_USALERTS", TextScript({{"Q1", "<Next Audit>\nAD_USMORE_M1\n"}}));
    WriteScript("AD_USMORE", TextScript({{"M1", "<Conditions>\nTRUE\n</Conditions>\n"}}));
    WriteScript("IV_USMAIN", TextScript({{"Q1", "<Conditions>\nIF AD_USALERTS_Q1) GOTO Q2\nGOTO Q3\n</Conditions>\n"},
                                         {"Q2", ""},
                                         {"Q3", ""}}));
    ASSERT_TRUE(engine.GoToQuestion("IV_USMAIN_Q1", 0, 0, 0));
    QuestionRecord* const current = engine.GetCurrentQuestion();
    engine.m_strBackLink = "IV_USMAIN_Q0";
    EXPECT_TRUE(engine.CanLoadQuestion("AD_USALERTS_Q1"));
    EXPECT_EQ(History(), "IV_USMAIN_Q1");
    EXPECT_EQ(engine.GetCurrentQuestion(), current);
    // The page on screen is still an interview page, and a load in progress keeps the
    // parent it hands on.
    EXPECT_EQ(engine.m_bInterviewScript, 1);
    EXPECT_EQ(engine.m_strBackLink, "IV_USMAIN_Q0");
    engine.m_strBackLink.clear();
    EXPECT_FALSE(engine.CanLoadQuestion("AD_USALERTS_Q7"));
    EXPECT_EQ(History(), "IV_USMAIN_Q1");

    ASSERT_TRUE(engine.Continue());
    EXPECT_EQ(Current(), "IV_USMAIN_Q2");
    EXPECT_EQ(History(), "IV_USMAIN_Q2");
}

TEST_F(InterviewEngineTest, ContinueTakesTheFirstConditionThatHoldsAndDropsTheQuestion)
{
    LoadModules();
    WriteScript("IV_USMAIN",
                TextScript({{"Q1", "<Conditions>\nIF HAVESTATES GOTO Q5\nGOTO NOSUCH\nGOTO Q9\n</Conditions>\n"},
                            {"Q5", ""},
                            {"Q9", ""}}));
    ASSERT_TRUE(engine.GoToQuestion("IV_USMAIN_Q1", 0, 0, 0));
    // No state: Q5 is passed, NOSUCH cannot be loaded (the question is not lost on
    // the way), Q9 is taken.
    ASSERT_TRUE(engine.Continue());
    EXPECT_EQ(Current(), "IV_USMAIN_Q9");
    EXPECT_EQ(History(), "IV_USMAIN_Q9");
    EXPECT_EQ(engine.m_bFromHistory, 0);

    California()->SetAttached(TRUE);
    theQuestionHistory.RemoveAll();
    ASSERT_TRUE(engine.GoToQuestion("IV_USMAIN_Q1", 0, 0, 0));
    ASSERT_TRUE(engine.Continue());
    EXPECT_EQ(Current(), "IV_USMAIN_Q5");
}

TEST_F(InterviewEngineTest, AJumpIntoAnotherScriptComesBackWhenThatScriptEnds)
{
    LoadModules();
    WriteScript("IV_USMAIN", TextScript({{"Q1", "<Conditions>\nGOTO IV_USSIDE_S1\n</Conditions>\n"}}));
    WriteScript("IV_USSIDE", TextScript({{"S1", "<Conditions>\nGOTO S2\n</Conditions>\n"}, {"S2", ""}}));
    ASSERT_TRUE(engine.GoToQuestion("IV_USMAIN_Q1", 0, 0, 0));
    ASSERT_TRUE(engine.Continue());
    EXPECT_EQ(History(), "IV_USMAIN_Q1 IV_USSIDE_S1");
    const QuestionRecord* branch = theQuestionHistory.GetAt(0);
    EXPECT_EQ(branch->m_bBranch, 1);
    EXPECT_EQ(branch->m_bClosed, 0);
    ASSERT_TRUE(engine.Continue());
    EXPECT_EQ(History(), "IV_USMAIN_Q1 IV_USSIDE_S2");
    // S2 has no conditions: the walk goes back down to the branch point.
    ASSERT_TRUE(engine.Continue());
    EXPECT_EQ(Current(), "IV_USMAIN_Q1");
    EXPECT_EQ(History(), "IV_USMAIN_Q1");
    EXPECT_EQ(engine.m_bFromHistory, 1);
}

// A branch point whose NEXT QUESTION steps through the copies of a form: each further
// copy is taken once, and the view is told which copy the loop has reached.
TEST_F(InterviewEngineTest, ACopyLoopStepsThroughEveryFurtherCopy)
{
    LoadModules();
    std::vector<WORD> copies;
    for (int n = 0; n < 3; ++n)
        copies.push_back(NewCopy(FederalForms(), "USDW2")->GetCopyNumber());
    WriteScript("IV_USMAIN", TextScript({{"Q3", "<Next Question>\nIF HAVENEXTCOPY(USDW2) GOTO IV_USW2_W1\n"
                                                "</Next Question>\n<Conditions>\nGOTO IV_USW2_W1\n</Conditions>\n"}}));
    WriteScript("IV_USW2", TextScript({{"W1", ""}}));
    CPageFormRecorder view;
    ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    engine.SetView(&view);

    ASSERT_TRUE(engine.GoToQuestion("IV_USMAIN_Q3", 0, 0, 0));
    const WORD form = FederalForms()->FindForm("USDW2");
    engine.SetQuestionLocator(engine.GetCurrentQuestion(), {1, 0, form, copies[0], 0});
    ASSERT_TRUE(engine.Continue()); // into the other script, for the first copy
    EXPECT_EQ(History(), "IV_USMAIN_Q3 IV_USW2_W1");
    EXPECT_TRUE(view.copies.empty());
    ASSERT_TRUE(engine.Continue()); // the second copy
    EXPECT_EQ(Current(), "IV_USW2_W1");
    EXPECT_EQ(engine.m_bNextCopy, 1);
    EXPECT_EQ(engine.m_branchLocator.copyNumber, copies[0]);
    ASSERT_TRUE(engine.Continue()); // the third
    EXPECT_EQ(view.copies, (std::vector<WORD>{copies[1], copies[2]}));
    EXPECT_EQ(engine.m_copyLocator.copyNumber, copies[2]);
    EXPECT_EQ(theQuestionHistory.GetAt(0)->m_locator.copyNumber, copies[2]);
    // No further copy: the loop ends, the walk comes straight back down to the branch
    // point (the last copy's page is not shown a second time).
    ASSERT_TRUE(engine.Continue());
    EXPECT_EQ(Current(), "IV_USMAIN_Q3");
    EXPECT_EQ(view.copies.size(), 2u);
    view.DestroyWindow();
}

TEST_F(InterviewEngineTest, TheWalkBackStopsAtAStopMarkAndEndsWhenTheHistoryIsExhausted)
{
    LoadModules();
    WriteScript("IV_USMAIN", TextScript({{"A", ""}, {"B", ""}, {"C", ""}}));
    const auto push = [&](const char* name, int branch, int stop) {
        auto record = std::make_unique<QuestionRecord>();
        record->m_strScript = "IV_USMAIN";
        record->m_strName = name;
        record->m_bBranch = branch;
        record->m_bStop = stop;
        engine.PushQuestion(std::move(record));
    };
    // A stop mark ends Continue; the marked entry stays.
    push("A", 0, 1);
    push("B", 0, 0);
    EXPECT_FALSE(engine.Continue());
    EXPECT_EQ(History(), "IV_USMAIN_A");

    // Closed entries that are no branch points are all removed; the lowest is shown.
    theQuestionHistory.RemoveAll();
    push("A", 0, 0);
    push("B", 0, 0);
    push("C", 0, 0);
    ASSERT_TRUE(engine.Continue());
    EXPECT_EQ(History(), "IV_USMAIN_A");

    // Nothing left that can be loaded: Continue ends instead of walking for ever.
    theQuestionHistory.RemoveAll();
    push("GONE", 0, 0);
    EXPECT_FALSE(engine.Continue());
    EXPECT_EQ(History(), "");
    // A branch point whose NEXT QUESTION names a page that does not exist.
    auto open = std::make_unique<QuestionRecord>();
    open->m_strScript = "IV_USMAIN";
    open->m_strName = "A";
    open->m_bBranch = 1;
    open->m_bClosed = 0;
    open->m_nextQuestions = {"GOTO IV_USNOSUCH_Q1"};
    engine.PushQuestion(std::move(open));
    EXPECT_FALSE(engine.Continue());
    EXPECT_EQ(History(), "IV_USMAIN_A");
}

TEST_F(InterviewEngineTest, GoingBackReopensTheParentChain)
{
    const auto record = [](const char* name, const char* parent) {
        auto r = std::make_unique<QuestionRecord>();
        r->m_strScript = "IV_USMAIN";
        r->m_strName = name;
        r->m_strParent = parent;
        return r;
    };
    engine.PushQuestion(record("A", "None"));
    engine.PushQuestion(record("AUDIT-GLUE-1", "None"));
    engine.PushQuestion(record("B", "iv_usmain_a"));
    engine.PushQuestion(record("C", "IV_USMAIN_B"));
    QuestionRecord* top = theQuestionHistory.Top();
    top->m_bClosed = 0;
    QuestionRecord page;
    page.m_strParent = "IV_USMAIN_C";
    // Without the top, C is not looked at: nothing matches.
    EXPECT_FALSE(engine.MarkParentChain(&page, 0, FALSE));
    EXPECT_TRUE(engine.MarkParentChain(&page, 0, TRUE));
    for (int i : {0, 2, 3}) {
        EXPECT_EQ(theQuestionHistory.GetAt(i)->m_bClosed, 0) << i;
        EXPECT_EQ(theQuestionHistory.GetAt(i)->m_bReopened, 1) << i;
    }
    EXPECT_EQ(theQuestionHistory.GetAt(1)->m_bClosed, 1); // the connector is closed
    EXPECT_TRUE(engine.MarkParentChain(&page, 1, TRUE));
    EXPECT_EQ(theQuestionHistory.GetAt(0)->m_bClosed, 1);
    EXPECT_EQ(theQuestionHistory.GetAt(0)->m_bReopened, 0);
    EXPECT_EQ(engine.LastOpenIndex(), -1);
}

TEST_F(InterviewEngineTest, APagesFormCopyIsKeptOnItsHistoryEntry)
{
    for (int id : {7, 8, 7}) {
        auto r = std::make_unique<QuestionRecord>();
        r->m_strScript = "IV_USMAIN";
        r->m_strName = "Q" + std::to_string(id);
        r->m_nHistoryId = id;
        engine.PushQuestion(std::move(r));
    }
    QuestionRecord asked;
    asked.m_nHistoryId = 7;
    const FormLocator locator{1, 0, 12, 3, 0};
    engine.SetQuestionLocator(&asked, locator);
    EXPECT_EQ(engine.m_copyLocator.copyNumber, 3);
    EXPECT_EQ(theQuestionHistory.GetAt(2)->m_locator.copyNumber, 3);
    EXPECT_EQ(theQuestionHistory.GetAt(0)->m_locator.copyNumber, 0);
    EXPECT_EQ(theQuestionHistory.GetAt(1)->m_locator.copyNumber, 0);
    EXPECT_TRUE(engine.QuestionHasControl("") && !engine.QuestionHasWindow("ID_FORMWND"));
}
