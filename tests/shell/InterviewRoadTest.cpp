// The stand-in interview's roads in the running program: the review step and the Alerts
// page listing the return's alerts as links to their fields, with a way on; a joint
// return asked for the spouse; the Forms W-2 listed for review and change when the
// wages question is answered again; and the state returns page leading on.

#include "tests/shell/InterviewAppTesting.h"
#include "tests/shell/ProgramCommands.h"

#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "forms/FormWnd.h"
#include "forms/FormsSplitterView.h"
#include "forms/FormsView.h"
#include "html/HTMLUrlWnd.h"
#include "html/HTMLWnd.h"
#include "html/PageViewSeams.h"
#include "interview/FieldOverride.h"
#include "interview/TaxEdit.h"
#include "interview/TaxFormControls.h"
#include "interview/TaxMarkButtons.h"
#include "interview/TaxPushButton.h"
#include "interview/TaxTreeCtrl.h"
#include "interview/engine/QuestionHistory.h"
#include "interview/engine/QuestionRecord.h"
#include "platform/system/Clock.h"
#include "platform/system/File.h"
#include "platform/system/Text.h"
#include "platform/testing/TestDC.h"
#include "platform/testing/TestInput.h"
#include "shell/MainFrame.h"
#include "shell/MainToolBar.h"
#include "shell/WindowView.h"
#include "tests/support/TestEnvironment.h"
#include "ui/DIBImage.h"
#include "ui/Messages.h"
#include "ui/NavMenu.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

class InterviewRoadTest : public InterviewAppTest
{
protected:
    void SetUp() override
    {
        InterviewAppTest::SetUp();
        StartAndSettle();
    }
    bool CanContinue()
    {
        return View().GetContinueButton().IsWindowVisible() && View().GetContinueButton().IsWindowEnabled();
    }
    // The links of the page shown, in page order.
    std::vector<std::string> Links()
    {
        std::vector<std::string> links;
        for (const auto& link : View().GetPageView().LinkWindows())
            links.push_back(link->m_strUrl);
        return links;
    }
    // The step tab that is checked (0 when none is).
    int CheckedStep()
    {
        for (int step = 1; step <= 7; ++step)
            if (View().GetStepTab(step).GetCheck())
                return step;
        return 0;
    }
    // From the first page through the filing status (and, with a spouse, the spouse's
    // page) on to the wages question.
    void ToTheWagesQuestion(const char* status)
    {
        ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP1");
        ASSERT_TRUE(TypeIntoPage(View(), "USF1040", "TPFName", "Dana"));
        ASSERT_TRUE(TypeIntoPage(View(), "USF1040", "TPLName", "Reyes"));
        ASSERT_TRUE(TypeIntoPage(View(), "USF1040", "SSN", "123456789"));
        Continue();
        ASSERT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS");
        ClickPageField(View(), "USF1040", status);
        Continue();
        if (Page() == "IV_USINTERVIEW_SPOUSE")
            return;
        EnterAddress();
        AnswerNoUntil("IV_USINTERVIEW_W2QUESTION");
    }
    // A Form W-2 entered on its page, then No to another one: the result.
    void EnterW2(const std::string& employer, const std::string& ein, const std::string& wages)
    {
        ASSERT_EQ(Page(), "IV_USINTERVIEW_W2ENTRY");
        ASSERT_TRUE(TypeIntoPage(View(), "USDW2", "EmpName", employer));
        if (!ein.empty()) {
            ASSERT_TRUE(TypeIntoPage(View(), "USDW2", "EIN", ein));
        }
        ASSERT_TRUE(TypeIntoPage(View(), "USDW2", "wages", wages));
        Continue();
        ASSERT_EQ(Page(), "IV_USINTERVIEW_W2MORE");
    }
    // The page's push button of the name.
    CFormControl* Button(const char* name)
    {
        for (CFormControl* control : View().GetPageView().GetDocument().FormControls())
            if (MakeUpper(control->GetName()) == name)
                return control;
        ADD_FAILURE() << "no button " << name;
        return nullptr;
    }
    int W2Count() { return Federal()->GetFormManager()->GetCopyCount(Federal()->GetFormManager()->FindForm("USDW2")); }
    bool Shows(const std::string& text) { return View().GetPageView().GetDocument().FindText(0, text, true) >= 0; }
    void GoTo(const char* script, const char* question)
    {
        theApp.GoToQuestion(script, question);
        Pump();
    }
    CFormField* Field1040(const char* name)
    {
        CFormManager* forms = Federal()->GetFormManager();
        const WORD form = forms->FindForm("USF1040");
        return forms->GetCopyAt(form, 1)->GetField(forms->FindField(form, name, 0));
    }
    // A field of Form 1040 chosen in the form below the page, as a user clicks it there.
    void ChooseBelow(const char* name)
    {
        auto* below = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
        ASSERT_TRUE(below);
        CFormWnd& form = below->GetFormPane();
        if (!form.IsWindowVisible()) {
            ClickWindowAt(*below->GetButton(ID_VIEW_FORMSEXPLORER), CPoint(5, 5));
            Pump();
        }
        const auto& items = form.GetLayout().items;
        const auto record = std::find_if(items.begin(), items.end(),
                                         [&](const LayoutItem& item) { return item.IsField() && item.name == name; });
        ASSERT_NE(record, items.end());
        form.FocusItem(static_cast<WORD>(record->item), TRUE);
        Pump();
        ASSERT_TRUE(form.GetCurrentField());
        ASSERT_EQ(form.GetCurrentField(), Field1040(name));
    }
};

} // namespace

TEST_F(InterviewRoadTest, TheAlertsListTheReturnsAlertsAsLinksToTheirFieldsAndLeadOn)
{
    ToTheWagesQuestion("FS1");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2QUESTION");
    ClickPageField(View(), "USFInterview", "HaveW2Yes");
    EnterW2("Harbor Freightways", "", "41250"); // no employer number
    ClickPageField(View(), "USFInterview", "MoreW2No");
    AnswerNoUntil("IV_USSTEP6_BALDUE");
    ASSERT_EQ(Page(), "IV_USSTEP6_BALDUE"); // nothing withheld

    // The toolbar's Alerts button: the review step, its tab checked, the W-2's missing
    // number as a link to the field, and Continue.
    CDIBButton* alerts = Frame()->GetMainToolBar().GetButton(ID_RETURN_RUNALERTS);
    ASSERT_TRUE(alerts);
    ClickWindowAt(*alerts, CPoint(5, 5));
    Pump();
    ASSERT_EQ(Page(), "IV_USSTEP5_UPDATES");
    EXPECT_EQ(CheckedStep(), 5);
    EXPECT_EQ(Links(), std::vector<std::string>{"taxform:USDW2,1,EIN"});
    EXPECT_TRUE(CanContinue());
    Continue();
    EXPECT_EQ(Page(), "IV_USINTERVIEW_STEP6");

    // Return > Alerts (Ctrl+A): the same list.
    Frame()->SendMessage(WM_COMMAND, ID_RETURN_ALERTS);
    Pump();
    ASSERT_EQ(Page(), "IV_USALERTS_UPDATES");
    EXPECT_EQ(CheckedStep(), 5);
    ASSERT_EQ(Links(), std::vector<std::string>{"taxform:USDW2,1,EIN"});
    EXPECT_TRUE(CanContinue());
    Keep("interview-alerts.png");

    // Enter on the link: the W-2 in the forms view, at its employer number.
    CWnd& link = *View().GetPageView().LinkWindows().front();
    link.SetFocus();
    SimulateKeyDown(link, VK_RETURN); // the page and its link go with the key
    Pump();
    ASSERT_TRUE(dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane()));
    ASSERT_TRUE(Frame()->m_pCurrentFormsView);
    const FormLocator shown = Frame()->m_pCurrentFormsView->GetLocator();
    CFormManager* forms = Federal()->GetFormManager();
    EXPECT_EQ(shown.formId, forms->FindForm("USDW2"));
    EXPECT_EQ(shown.copyNumber, 1);
    CFormField* field = Frame()->m_pCurrentFormsView->GetFormWnd().GetCurrentField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->GetFieldId(), forms->FindField(shown.formId, "EIN", 0));

    // With the number entered the list says nothing is missing.
    EnterText("USDW2", "EIN", "12-3456789");
    Frame()->SendMessage(WM_COMMAND, ID_RETURN_ALERTS);
    Pump();
    ASSERT_EQ(Page(), "IV_USALERTS_UPDATES");
    EXPECT_TRUE(Links().empty());
}

TEST_F(InterviewRoadTest, AJointReturnAsksForTheSpouse)
{
    ToTheWagesQuestion("FS2");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_SPOUSE");
    ASSERT_TRUE(TypeIntoPage(View(), "USF1040", "SPFName", "Alex"));
    ASSERT_TRUE(TypeIntoPage(View(), "USF1040", "SPLName", "Reyes"));
    ASSERT_TRUE(TypeIntoPage(View(), "USF1040", "SPSSN", "987654321"));
    Continue();
    EXPECT_EQ(Page(), "IV_USINTERVIEW_ADDRESS");
    EXPECT_EQ(Text("USF1040", "SPFName"), "Alex");
    EXPECT_FALSE(Text("USF1040", "SPSSN").empty());
}

// "This is my spouse's Form W-2" is a mark on its own: drawn as a check box, a click
// ticks it and the next takes the tick back. An amount looks the same on the page, in
// the form below it and on the form in the Forms view, in its box and in its editor:
// whole-dollar lines ("Other income" on Form 1040) as well, rounded to whole dollars.
TEST_F(InterviewRoadTest, TheSpousesW2IsACheckBoxAndAnAmountLooksTheSameOnThePageTheFormBelowAndTheFormsView)
{
    ToTheWagesQuestion("FS2");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_SPOUSE");
    ASSERT_TRUE(TypeIntoPage(View(), "USF1040", "SPFName", "Alex"));
    ASSERT_TRUE(TypeIntoPage(View(), "USF1040", "SPLName", "Reyes"));
    ASSERT_TRUE(TypeIntoPage(View(), "USF1040", "SPSSN", "987654321"));
    Continue();
    EnterAddress();
    AnswerNoUntil("IV_USINTERVIEW_W2QUESTION");
    ClickPageField(View(), "USFInterview", "HaveW2Yes");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2ENTRY");

    auto* spouse = dynamic_cast<CTaxCheckBoxFormControl*>(PageControlOf(View(), "USDW2", "Spouse"));
    ASSERT_NE(spouse, nullptr) << "the spouse's mark is not drawn as a check box";
    ASSERT_NE(spouse->GetButton(), nullptr);
    for (const int expected : {1, 0, 1}) {
        ClickWindowAt(*spouse->GetButton(), CPoint(5, 5));
        Pump();
        EXPECT_EQ(Text("USDW2", "Spouse") == "X", expected == 1) << Text("USDW2", "Spouse");
    }

    // Typed into the page's box and left for the page's buttons: the box shows the amount
    // as stored, and the form below, whose editor followed the typing and went with the
    // keyboard, draws it so in its own box.
    const auto typeAndLeave = [&](const char* form, const char* field, const std::string& text) {
        auto* control = dynamic_cast<CTaxEditFormControl*>(PageControlOf(View(), form, field));
        if (!control || !control->GetEdit())
            return std::string("<no edit>");
        control->GetEdit()->SetFocus();
        Pump();
        control->GetEdit()->SetSel(0, -1);
        SimulateTyping(*control->GetEdit(), text);
        Pump();
        View().GetContinueButton().SetFocus();
        Pump();
        return control->GetEdit()->GetWindowText();
    };
    const auto below = [&](const char* form, const char* field) {
        auto* view = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
        if (!view || !view->GetFormPane().IsWindowVisible())
            return std::string("<no form below>");
        CFieldEdit& editor = view->GetFormPane().GetFieldEdit();
        CFormManager* forms = Federal()->GetFormManager();
        const WORD formId = forms->FindForm(form);
        if (editor.IsWindowVisible() && editor.GetField() &&
            editor.GetField()->GetFieldId() == forms->FindField(formId, field, 0))
            return std::string("<the editor below stays on ") + field + ">";
        return std::string("<drawn>");
    };
    // The amounts a form draws that start with the text given.
    const auto drawnAmounts = [](CFormWnd& form, const std::string& start = "1,23") {
        CTestDC dc(1600, 3200);
        form.PrepareMapping(dc, false);
        form.DrawRecords(dc);
        std::vector<std::string> amounts;
        for (const DrawCall& call : dc.TextCalls())
            if (call.text.find(start) == 0)
                amounts.push_back(call.text);
        return amounts;
    };
    auto* lower = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(typeAndLeave("USDW2", "STWH1", "1260"), "1,260.00");
    EXPECT_EQ(below("USDW2", "STWH1"), "<drawn>");
    EXPECT_EQ(drawnAmounts(lower->GetFormPane(), "1,26"), std::vector<std::string>{"1,260.00"});

    GoTo("IV_USInterview", "OtherIncome");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_OTHERINCOME");
    EXPECT_EQ(typeAndLeave("USF1040", "L21", "1234.56"), "1,235.00");
    EXPECT_EQ(below("USF1040", "L21"), "<drawn>");
    // Form 1040's boxes, below the page and in the Forms view: line 21 and line 22's total
    // income, rounded to whole dollars and shown with their cents (lines 21, 22, 37 and 38).
    EXPECT_EQ(drawnAmounts(lower->GetFormPane()), std::vector<std::string>(4, "1,235.00"));
    ClickWindowAt(*Frame()->GetMainToolBar().GetButton(ID_VIEW_FORMS), CPoint(5, 5));
    Pump();
    ASSERT_TRUE(dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane()));
    ASSERT_TRUE(Frame()->m_pCurrentFormsView);
    CFormWnd& form = Frame()->m_pCurrentFormsView->GetFormWnd();
    ASSERT_NE(form.GetCopy(), nullptr);
    EXPECT_EQ(Federal()->GetFormName(form.GetCopy()->GetFormId()), "USF1040");
    EXPECT_EQ(drawnAmounts(form), std::vector<std::string>(4, "1,235.00")); // lines 21, 22, 37 and 38
    CFormManager* forms = Federal()->GetFormManager();
    const WORD f1040 = forms->FindForm("USF1040");
    form.SendMessage(UWM_GOTOFIELD, forms->FindField(f1040, "L21", 0), f1040);
    Pump();
    ASSERT_TRUE(form.GetFieldEdit().IsWindowVisible());
    EXPECT_EQ(form.GetFieldEdit().GetWindowText(), "1,235.00");
}

TEST_F(InterviewRoadTest, WagesAnsweredAgainListTheFormsW2ToEditOrAdd)
{
    ToTheWagesQuestion("FS1");
    ClickPageField(View(), "USFInterview", "HaveW2Yes");
    EnterW2("Harbor Freightways", "12-3456789", "41250");
    ClickPageField(View(), "USFInterview", "MoreW2Yes");
    EnterW2("Pier Nine Cafe", "98-7654321", "3000");
    ClickPageField(View(), "USFInterview", "MoreW2No");
    ASSERT_EQ(W2Count(), 2);

    // Wages again from the Federal Q&A: Yes lists the two, nothing new is made.
    Frame()->SendMessage(WM_COMMAND, ID_RETURN_FEDERALQNA);
    Pump();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP3");
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2QUESTION");
    ClickPageField(View(), "USFInterview", "HaveW2Yes");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2LIST");
    EXPECT_EQ(W2Count(), 2);
    CTaxTreeCtrl* list = nullptr;
    for (CFormControl* control : View().GetPageView().GetDocument().FormControls())
        if (auto* copies = dynamic_cast<CTaxCopyListFormControl*>(control))
            list = copies->GetTree();
    ASSERT_TRUE(list);
    // The root, the two copies and "New Copy".
    HTREEITEM root = list->GetRootItem();
    ASSERT_TRUE(root);
    std::vector<std::string> items;
    for (HTREEITEM item = list->GetChildItem(root); item; item = list->GetNextSiblingItem(item))
        items.push_back(list->GetItemText(item));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_NE(items[1].find("Pier Nine Cafe"), std::string::npos) << items[1];
    EXPECT_EQ(items[2], "New Copy");
    Keep("interview-w2-list.png");

    // The second chosen and Edit: its page, its figures changed, back to the list.
    list->SelectItem(list->GetNextSiblingItem(list->GetChildItem(root)));
    Pump();
    auto* edit = dynamic_cast<CTaxButtonFormControl*>(Button("REVIEWFORM"));
    ASSERT_TRUE(edit && edit->GetButton());
    EXPECT_TRUE(edit->GetButton()->IsWindowEnabled());
    ClickWindowAt(*edit->GetButton(), CPoint(5, 5));
    Pump();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2EDIT");
    ASSERT_TRUE(TypeIntoPage(View(), "USDW2", "wages", "3500"));
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2LIST");
    CFormManager* forms = Federal()->GetFormManager();
    const WORD w2 = forms->FindForm("USDW2");
    CFormCopy* second = forms->GetCopyAt(w2, 2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetField(forms->FindField(w2, "wages", 0))->GetMoney(), 350000);
    EXPECT_EQ(forms->GetCopyAt(w2, 1)->GetField(forms->FindField(w2, "wages", 0))->GetMoney(), 4125000);
    EXPECT_EQ(W2Count(), 2);
    // Continue leads on to the interest.
    EXPECT_TRUE(CanContinue());
    Continue();
    EXPECT_EQ(Page(), "IV_USINTERVIEW_INTQUESTION");
}

TEST_F(InterviewRoadTest, TheStepTabShowsTheStepOfThePageOnScreen)
{
    // Every page of the road, with the step it belongs to.
    const std::map<std::string, int> steps = {
        {"IV_USINTERVIEW_STEP1", 1},
        {"IV_USINTERVIEW_FILINGSTATUS", 1},
        {"IV_USINTERVIEW_SPOUSE", 1},
        {"IV_USINTERVIEW_DEPQUESTION", 1},
        {"IV_USINTERVIEW_ADDRESS", 1},
        {"IV_USINTERVIEW_STEP2", 2},
        {"IV_USINTERVIEW_STEP3", 3},
        {"IV_USINTERVIEW_W2QUESTION", 3},
        {"IV_USINTERVIEW_W2ENTRY", 3},
        {"IV_USINTERVIEW_W2MORE", 3},
        {"IV_USINTERVIEW_W2LIST", 3},
        {"IV_USINTERVIEW_INTQUESTION", 3},
        {"IV_USINTERVIEW_BUSQUESTION", 3},
        {"IV_USINTERVIEW_INVQUESTION", 3},
        {"IV_USINTERVIEW_WELCOMEBACKDESKTOP", 1},
        {"IV_USINTERVIEW_OTHERINCOME", 3},
        {"IV_USINTERVIEW_ADJUSTMENTS", 3},
        {"IV_USINTERVIEW_ITEMQUESTION", 3},
        {"IV_USINTERVIEW_DEDUCTION", 3},
        {"IV_USINTERVIEW_ESTIMATED", 3},
        {"IV_USINTERVIEW_STATEQNA", 4},
        {"IV_USINTERVIEW_STEP4NOSTATE", 4},
        {"IV_CAINTERVIEW_Q1", 4},
        {"IV_CAINTERVIEW_WITHHOLDING", 4},
        {"IV_CAINTERVIEW_RESULT", 4},
        {"IV_USINTERVIEW_STEP5", 5},
        {"IV_USSTEP5_UPDATES", 5},
        {"IV_USINTERVIEW_STEP6", 6},
        {"IV_USSTEP6_BALDUE", 6},
        {"IV_USSTEP6_REFUND", 6},
    };
    std::vector<std::string> seen;
    const auto check = [&] {
        seen.push_back(Page());
        const auto it = steps.find(Page());
        ASSERT_NE(it, steps.end()) << Page();
        EXPECT_EQ(CheckedStep(), it->second) << Page();
    };
    // On with No (or Continue) to the page of the identity, each page's tab checked.
    const auto onTo = [&](const std::string& identity) {
        for (int n = 0; n < 40 && Page() != identity; ++n) {
            check();
            AnswerNo();
        }
    };
    check();
    ToTheWagesQuestion("FS2");
    check();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_SPOUSE");
    ASSERT_TRUE(TypeIntoPage(View(), "USF1040", "SPFName", "Alex"));
    Continue();
    onTo("IV_USINTERVIEW_W2QUESTION");
    check();
    ClickPageField(View(), "USFInterview", "HaveW2Yes");
    check();
    EnterW2("Harbor Freightways", "12-3456789", "41250");
    check();
    ClickPageField(View(), "USFInterview", "MoreW2No");
    onTo("IV_USSTEP6_BALDUE");
    check();
    ASSERT_EQ(Page(), "IV_USSTEP6_BALDUE");
    EXPECT_GE(seen.size(), 20u);
    // Back from step 6 returns to step 5 and its tab.
    for (const char* page : {"IV_USINTERVIEW_STEP6", "IV_USSTEP5_UPDATES"}) {
        ClickWindowAt(View().GetBackButton(), CPoint(10, 10));
        Pump();
        check();
        ASSERT_EQ(Page(), page);
    }
    Continue();
    Continue();
    check();
    ASSERT_EQ(Page(), "IV_USSTEP6_BALDUE");

    // A File > Open that fails leaves the page on screen, and its tab, as they were.
    const std::string damaged = TestPath("Damaged.bx7");
    ASSERT_TRUE(WriteFileAtomically(damaged, std::string(300, 'x')));
    script.AnswerFile(damaged).Answer(IDOK);
    EXPECT_EQ(SimulateMenuCommand(*Frame(), {"File", "Open..."}), MenuEntryState::Chosen);
    Pump();
    ASSERT_EQ(script.Pending(), 0u);
    check();
    EXPECT_EQ(Page(), "IV_USSTEP6_BALDUE");
}

TEST_F(InterviewRoadTest, TheStateTopicsOfTheStepMenuAnswerTheMouseAtEachLevel)
{
    ASSERT_TRUE(theModuleManager.FindModule("CA")->IsAttached());
    TestClock::SetLocal(2008, 3, 3, 10);
    CDIBButton& tab = View().GetStepTab(4);
    CNavMenu& menu = View().GetNavMenu();
    // The mouse rests on the State Q&A tab, then slides into its menu's first row.
    const auto openMenu = [&] {
        SimulateMouse(tab, WM_MOUSEMOVE, tab.GetClientRect().CenterPoint());
        TestClock::Advance(300);
        Pump();
        ASSERT_NE(menu.GetSafeHwnd(), nullptr);
        ASSERT_EQ(menu.GetItemCaption(0), "California return");
        CRect row;
        menu.GetList().GetItemRect(0, &row);
        SimulateMouse(menu.GetList(), WM_MOUSEMOVE, row.CenterPoint()); // the tab hears it leave
        SimulateMouse(menu.GetList(), WM_MOUSEMOVE, row.CenterPoint());
        Pump();
        ASSERT_EQ(menu.GetList().GetCurSel(), 0);
    };
    // The press chooses (the menu goes with it); the release lands on the page below.
    const auto choose = [&](CNavList& list, CPoint point) {
        SimulateMouse(list, WM_LBUTTONDOWN, point);
        Pump();
        SimulateMouse(View(), WM_LBUTTONUP, CPoint(300, 300));
        Pump();
    };

    // The second level: one move onto its row lights it, and a click opens its page.
    openMenu();
    CNavMenu* submenu = menu.GetSubmenu(0);
    ASSERT_TRUE(submenu && submenu->IsWindowVisible());
    ASSERT_EQ(submenu->GetItemCaption(0), "California withholding");
    CRect row;
    submenu->GetList().GetItemRect(0, &row);
    SimulateMouse(submenu->GetList(), WM_MOUSEMOVE, row.CenterPoint());
    Pump();
    EXPECT_EQ(submenu->GetList().GetCurSel(), 0);
    TestClock::Advance(300); // the tab's own watch keeps the menu while the mouse is on it
    Pump();
    ASSERT_NE(menu.GetSafeHwnd(), nullptr);
    choose(submenu->GetList(), row.CenterPoint());
    EXPECT_EQ(menu.GetSafeHwnd(), nullptr);
    EXPECT_EQ(Page(), "IV_CAINTERVIEW_WITHHOLDING");
    EXPECT_EQ(View().GetCheckedStepTab(), 4);

    // The first level opens its own page, which leads on to the second, the state's
    // result and the review.
    openMenu();
    CRect first;
    menu.GetList().GetItemRect(0, &first);
    choose(menu.GetList(), first.CenterPoint());
    EXPECT_EQ(Page(), "IV_CAINTERVIEW_Q1");
    Continue();
    EXPECT_EQ(Page(), "IV_CAINTERVIEW_WITHHOLDING");
    Continue();
    EXPECT_EQ(Page(), "IV_CAINTERVIEW_RESULT");
    Continue();
    EXPECT_EQ(Page(), "IV_USINTERVIEW_STEP5");
    TestClock::Reset();
}

TEST_F(InterviewRoadTest, TheBalanceDuePageFollowsAnEntryInTheFormBelowIt)
{
    ToTheWagesQuestion("FS1");
    ClickPageField(View(), "USFInterview", "HaveW2Yes");
    EnterW2("Harbor Freightways", "12-3456789", "41250");
    ClickPageField(View(), "USFInterview", "MoreW2No");
    AnswerNoUntil("IV_USSTEP6_BALDUE");
    ASSERT_EQ(Page(), "IV_USSTEP6_BALDUE");
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    Frame()->SendMessage(WM_ACTIVATEAPP, 1, 0);
    const auto owes = [&](int64_t cents) {
        const std::string text = "You owe $" + FormatMoney(0, cents) + " in federal income tax.";
        return View().GetPageView().GetDocument().FindText(0, text, true) >= 0;
    };
    const int64_t before = Money("USF1040", "L75");
    ASSERT_TRUE(owes(before));

    // Interest typed into line 8a of the form below the page, then Tab.
    auto* below = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
    ASSERT_TRUE(below);
    ClickWindowAt(*below->GetButton(ID_VIEW_FORMSEXPLORER), CPoint(5, 5));
    Pump();
    CFormWnd& form = below->GetFormPane();
    ASSERT_TRUE(form.IsWindowVisible());
    const auto& items = form.GetLayout().items;
    const auto line8a = std::find_if(items.begin(), items.end(),
                                     [](const LayoutItem& item) { return item.IsField() && item.name == "L8a"; });
    ASSERT_NE(line8a, items.end());
    // The form takes the keyboard (its editor stands only where the keyboard is), then
    // line 8a is clicked.
    form.SetFocus();
    Pump();
    form.FocusItem(static_cast<WORD>(line8a->item), TRUE);
    Pump();
    SimulateClick(form, form.ClientRectOfRecord(static_cast<size_t>(line8a - items.begin())).CenterPoint());
    Pump();
    form.GetFieldEdit().SetFocus();
    SimulateTyping(form.GetFieldEdit(), "5000");
    SimulateKeystroke(form.GetFieldEdit(), VK_TAB);
    Pump();
    const int64_t after = Money("USF1040", "L75");
    ASSERT_NE(after, before);

    // Once the program is idle the page is prepared again with the new figures; the
    // focus stays in the form, on the next field.
    CWnd* focus = CWnd::GetFocus();
    ASSERT_TRUE(focus && (focus == &form || form.IsChild(focus)));
    theApp.OnIdle(0);
    Pump();
    EXPECT_TRUE(owes(after)) << "after " << after;
    EXPECT_FALSE(owes(before));
    EXPECT_EQ(View().m_strPageTitle, "Your 2007 Federal Balance Due");
    EXPECT_EQ(CWnd::GetFocus(), focus);
    // Nothing it shows changed since: the next idle pass leaves it alone.
    EXPECT_FALSE(View().GetPageView().GetContext().ShownValuesChanged());
}

// An entry the page shows in a box of its own, changed in the form below: once the
// program is idle the page shows what the return holds (the box had kept the value of
// when the page was made); the focus stays in the form.
TEST_F(InterviewRoadTest, APageBoxFollowsAnEntryChangedInTheFormBelowIt)
{
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP1");
    ASSERT_TRUE(TypeIntoPage(View(), "USF1040", "TPLName", "Reyes"));
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    Frame()->SendMessage(WM_ACTIVATEAPP, 1, 0);
    theApp.OnIdle(0);
    Pump();
    const auto shown = [&] {
        auto* control = dynamic_cast<CTaxEditFormControl*>(PageControlOf(View(), "USF1040", "TPLName"));
        return control && control->GetEdit() ? control->GetEdit()->GetWindowText() : std::string("(no box)");
    };
    ASSERT_EQ(shown(), "Reyes");

    ChooseBelow("TPLName");
    auto* below = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
    ASSERT_TRUE(below);
    CFormWnd& form = below->GetFormPane();
    form.GetFieldEdit().SetFocus();
    form.GetFieldEdit().SetSel(0, -1);
    SimulateTyping(form.GetFieldEdit(), "Brown");
    SimulateKeystroke(form.GetFieldEdit(), VK_TAB);
    Pump();
    char stored[kLongTextSize] = {};
    Field1040("TPLName")->GetText(stored, sizeof stored);
    ASSERT_STREQ(stored, "Brown");

    CWnd* focus = CWnd::GetFocus();
    ASSERT_TRUE(focus && (focus == &form || form.IsChild(focus)));
    theApp.OnIdle(0);
    Pump();
    EXPECT_EQ(shown(), "Brown");
    EXPECT_EQ(CWnd::GetFocus(), focus);

    // An entry typed on the page itself leaves the page as it is at the next idle pass.
    ASSERT_TRUE(TypeIntoPage(View(), "USF1040", "TPFName", "Dana"));
    auto* first = dynamic_cast<CTaxEditFormControl*>(PageControlOf(View(), "USF1040", "TPFName"));
    ASSERT_TRUE(first && first->GetEdit());
    theApp.OnIdle(0);
    Pump();
    auto* firstAfter = dynamic_cast<CTaxEditFormControl*>(PageControlOf(View(), "USF1040", "TPFName"));
    EXPECT_EQ(firstAfter, first);
}

TEST_F(InterviewRoadTest, TheStateReturnsPageLeadsOnUnderItsStep)
{
    QuestionRecord target;
    target.m_strScript = "IV_USInterview";
    target.m_strName = "StateQnA";
    theApp.GoToQuestion(target, 0, TRUE, 0);
    Pump();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STATEQNA");
    EXPECT_EQ(CheckedStep(), 4);
    EXPECT_TRUE(CanContinue());
    // California's questions under the same step, then the review.
    EXPECT_EQ(AnswerNoUntil("IV_USINTERVIEW_STEP5"),
              (std::vector<std::string>{"IV_USINTERVIEW_STATEQNA", "IV_CAINTERVIEW_Q1", "IV_CAINTERVIEW_WITHHOLDING",
                                        "IV_CAINTERVIEW_RESULT"}));
    EXPECT_EQ(CheckedStep(), 5);
}

TEST_F(InterviewRoadTest, TheFormTabStaysUsableAfterAVisitToTheForms)
{
    auto* below = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
    ASSERT_TRUE(below);
    CDIBButton* formTab = below->GetButton(ID_VIEW_FORMSEXPLORER);
    ASSERT_TRUE(formTab);
    ASSERT_TRUE(TypeIntoPage(View(), "USF1040", "TPFName", "Dana"));
    ASSERT_TRUE(TypeIntoPage(View(), "USF1040", "SSN", "123456789"));
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS");
    // Forms, then Q&A, from the toolbar.
    ClickWindowAt(*Frame()->GetMainToolBar().GetButton(ID_VIEW_FORMS), CPoint(5, 5));
    Pump();
    ASSERT_TRUE(dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane()));
    ClickWindowAt(*Frame()->GetMainToolBar().GetButton(ID_GO_QNA), CPoint(5, 5));
    Pump();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS");
    EXPECT_TRUE(formTab->IsWindowEnabled());
    // On through a page without a form to one with a new form: the tab goes and comes.
    ClickPageField(View(), "USF1040", "FS1");
    Continue();
    AnswerNoUntil("IV_USINTERVIEW_W2QUESTION");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2QUESTION");
    EXPECT_FALSE(formTab->IsWindowEnabled());
    ClickPageField(View(), "USFInterview", "HaveW2Yes");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2ENTRY");
    EXPECT_TRUE(formTab->IsWindowEnabled());
    below->SendMessage(WM_COMMAND, ID_VIEW_FORMSEXPLORER);
    EXPECT_EQ(below->GetVisiblePane(), CWindowView::kFormPane);
    EXPECT_NE(below->GetFormPane().GetCopy(), nullptr);
}

// A single return with $41,250 of wages and nothing withheld: 41,250 - 5,350 - 3,400 =
// 32,500 taxable, taxed at the middle of its Tax Table line, 32,525: 782.50 + 15% of
// 24,025 + 25% of 675 = 4,555 (line 63), all of it owed.
TEST_F(InterviewRoadTest, TheExtensionAndAmendedReturnQuestionsFillTheirFormsAndLeadBackToTheStepLeft)
{
    ToTheWagesQuestion("FS1");
    ClickPageField(View(), "USFInterview", "HaveW2Yes");
    EnterW2("Harbor Freightways", "12-3456789", "41250");
    ASSERT_EQ(CheckedStep(), 3);

    // From step 3: no extension, and back to step 3.
    Frame()->SendMessage(WM_COMMAND, ID_RETURN_EXTENSIONQNA);
    Pump();
    ASSERT_EQ(Page(), "IV_USF4868_Q1");
    ClickWindowAt(*PageButton("No"), CPoint(5, 5));
    Pump();
    EXPECT_EQ(Page(), "IV_USINTERVIEW_STEP3");

    // From step 6: an extension, its estimate from the return, a payment with it, and
    // back to step 6; the payment is on line 69 of the return.
    ClickWindowAt(View().GetStepTab(6), CPoint(10, 10));
    Pump();
    Continue();
    ASSERT_EQ(Page(), "IV_USSTEP6_BALDUE");
    // A look at the empty form first: its copy goes when the form is left empty, and the
    // questions then fill a copy of another number.
    Frame()->SendMessage(WM_COMMAND, ID_RETURN_EXTENSIONFORM);
    Pump();
    Frame()->SendMessage(WM_COMMAND, ID_GO_QNA);
    Pump();
    Frame()->SendMessage(WM_COMMAND, ID_RETURN_EXTENSIONQNA);
    Pump();
    ASSERT_EQ(Page(), "IV_USF4868_Q1");
    ClickWindowAt(*PageButton("Yes"), CPoint(5, 5));
    Pump();
    ASSERT_EQ(Page(), "IV_USF4868_ESTIMATE");
    EXPECT_EQ(Money("USF4868", "L4"), 4'555'00);
    EXPECT_EQ(Money("USF4868", "L5"), 0);
    Continue();
    ASSERT_EQ(Page(), "IV_USF4868_PAYMENT");
    EXPECT_EQ(Money("USF4868", "L6"), 4'555'00);
    ASSERT_TRUE(TypeIntoPage(View(), "USF4868", "L7", "4000"));
    Continue();
    ASSERT_EQ(Page(), "IV_USF4868_DONE");
    Continue();
    EXPECT_EQ(Page(), "IV_USINTERVIEW_STEP6");
    EXPECT_EQ(CheckedStep(), 6);
    EXPECT_EQ(Money("USF1040", "L69"), 4'000'00);
    EXPECT_EQ(Federal()->GetFieldMoney("RefundOwe"), -555'00);
    // Extension Form opens the copy the questions filled, with what they filled.
    const size_t shown = script.Count();
    Frame()->SendMessage(WM_COMMAND, ID_RETURN_EXTENSIONFORM);
    Pump();
    EXPECT_EQ(script.Count(), shown) << script.Texts().back();
    ASSERT_TRUE(dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane()));
    ASSERT_TRUE(Frame()->m_pCurrentFormsView);
    CFormManager* forms = Federal()->GetFormManager();
    const FormLocator open = Frame()->m_pCurrentFormsView->GetLocator();
    ASSERT_EQ(open.formId, forms->FindForm("USF4868"));
    EXPECT_EQ(forms->GetCopyCount(open.formId), 1);
    EXPECT_EQ(open.copyNumber, forms->GetCopyAt(open.formId, 1)->GetCopyNumber());
    EXPECT_EQ(Money("USF4868", "L7"), 4'000'00);
    // Opened as a form rather than a copy (the Forms Explorer's Open), it is the same copy.
    theApp.GoToForm(FormLocator{1, 0, open.formId, 0, 0}, TRUE, 0, FALSE);
    Pump();
    EXPECT_EQ(script.Count(), shown) << script.Texts().back();
    EXPECT_EQ(Frame()->m_pCurrentFormsView->GetLocator().copyNumber, open.copyNumber);
    EXPECT_EQ(forms->GetCopyCount(open.formId), 1);
    Frame()->SendMessage(WM_COMMAND, ID_GO_QNA);
    Pump();

    // From step 7: the return as filed kept in column A, an explanation, the result, and
    // back to step 7.
    ClickWindowAt(View().GetStepTab(7), CPoint(10, 10));
    Pump();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP7");
    Frame()->SendMessage(WM_COMMAND, ID_RETURN_AMENDEDQNA);
    Pump();
    ASSERT_EQ(Page(), "IV_USF1040X_Q1");
    ClickWindowAt(*PageButton("Yes"), CPoint(5, 5));
    Pump();
    ASSERT_EQ(Page(), "IV_USF1040X_ORIGINAL");
    ClickPageField(View(), "USF1040X", "KeepOriginal");
    Continue();
    ASSERT_EQ(Page(), "IV_USF1040X_PAYMENTS");
    Continue();
    ASSERT_EQ(Page(), "IV_USF1040X_CHANGES");
    ASSERT_TRUE(TypeIntoPage(View(), "USF1040X", "Explain", "A second Form W-2 came late."));
    Continue();
    ASSERT_EQ(Page(), "IV_USF1040X_RESULT");
    Continue();
    EXPECT_EQ(Page(), "IV_USINTERVIEW_STEP7");
    // Column A keeps the return as filed while the return changes.
    EnterMoney("USF1040", "L21", 1'000'00);
    EXPECT_EQ(Money("USF1040X", "A1"), 41'250'00);
    EXPECT_EQ(Money("USF1040X", "C1"), 42'250'00);
    EXPECT_EQ(Text("USF1040X", "Explain"), "A second Form W-2 came late.");
}

// The extension's questions answered as a new user answers them (an estimate of the tax
// typed over the module's, a payment, Continue twice) after a look at the empty form in
// the Forms view (its copy went, so the questions fill a copy of another number), then
// Extension Form and the Forms Explorer's Open: from the last page of the questions,
// from the step left, and from the return saved and opened again. Each time the copy
// the questions filled opens, with what they filled.
TEST_F(InterviewRoadTest, ExtensionFormOpensTheCopyTheExtensionQuestionsFilled)
{
    ToTheWagesQuestion("FS1");
    ClickPageField(View(), "USFInterview", "HaveW2Yes");
    EnterW2("Harbor Freightways", "12-3456789", "41250");
    CFormManager* forms = Federal()->GetFormManager();
    const WORD form4868 = forms->FindForm("USF4868");
    const auto opensTheFilledCopy = [&](const char* from) {
        SCOPED_TRACE(from);
        const size_t shown = script.Count();
        Frame()->SendMessage(WM_COMMAND, ID_RETURN_EXTENSIONFORM);
        Pump();
        ASSERT_EQ(script.Count(), shown) << script.Texts().back();
        ASSERT_TRUE(dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane()));
        ASSERT_TRUE(Frame()->m_pCurrentFormsView);
        const FormLocator open = Frame()->m_pCurrentFormsView->GetLocator();
        EXPECT_EQ(open.formId, form4868);
        EXPECT_EQ(forms->GetCopyCount(form4868), 1);
        ASSERT_NE(forms->GetCopy(form4868, open.copyNumber), nullptr);
        EXPECT_EQ(Money("USF4868", "L4"), 9'500'00);
        EXPECT_EQ(Money("USF4868", "L7"), 400'00);
        EXPECT_EQ(Money("USF1040", "L69"), 400'00);
        // Opened as a form rather than a copy (the Forms Explorer's Open): the same copy.
        theApp.GoToForm(FormLocator{1, 0, form4868, 0, 0}, TRUE, 0, FALSE);
        Pump();
        ASSERT_EQ(script.Count(), shown) << script.Texts().back();
        EXPECT_EQ(Frame()->m_pCurrentFormsView->GetLocator().copyNumber, open.copyNumber);
        EXPECT_EQ(forms->GetCopyCount(form4868), 1);
    };

    theApp.GoToForm(FormLocator{1, 0, form4868, 0, 0}, TRUE, 0, FALSE);
    Pump();
    Frame()->SendMessage(WM_COMMAND, ID_GO_QNA);
    Pump();
    ASSERT_EQ(forms->GetCopyCount(form4868), 0) << "the empty copy goes with its window";
    Frame()->SendMessage(WM_COMMAND, ID_RETURN_EXTENSIONQNA);
    Pump();
    ASSERT_EQ(Page(), "IV_USF4868_Q1");
    ClickWindowAt(*PageButton("Yes"), CPoint(5, 5));
    Pump();
    ASSERT_EQ(Page(), "IV_USF4868_ESTIMATE");
    ASSERT_TRUE(TypeIntoPage(View(), "USF4868", "L4", "9500"));
    Continue();
    ASSERT_EQ(Page(), "IV_USF4868_PAYMENT");
    ASSERT_TRUE(TypeIntoPage(View(), "USF4868", "L7", "400"));
    Continue();
    ASSERT_EQ(Page(), "IV_USF4868_DONE");
    opensTheFilledCopy("from the last page of the questions");

    Frame()->SendMessage(WM_COMMAND, ID_GO_QNA);
    Pump();
    Continue();
    opensTheFilledCopy("from the step left");

    const std::string path = TestPath("Extension.bx7");
    script.AnswerFile(path);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    Pump();
    script.AnswerFile(path).Answer(IDOK); // the box of the opening: the file is read again
    Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    Pump();
    forms = Federal()->GetFormManager();
    opensTheFilledCopy("after the return was saved and opened again");
}

TEST_F(InterviewRoadTest, EachButtonOfTheW2ListShowsOneFaceOfItsStrip)
{
    ToTheWagesQuestion("FS1");
    ClickPageField(View(), "USFInterview", "HaveW2Yes");
    EnterW2("Harbor Freightways", "12-3456789", "41250");
    ClickPageField(View(), "USFInterview", "MoreW2No");
    Frame()->SendMessage(WM_COMMAND, ID_RETURN_FEDERALQNA);
    Pump();
    Continue();
    ClickPageField(View(), "USFInterview", "HaveW2Yes");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2LIST");
    // A copy chosen: Edit and Add are both enabled, and the mouse is on neither.
    for (CFormControl* control : View().GetPageView().GetDocument().FormControls())
        if (auto* copies = dynamic_cast<CTaxCopyListFormControl*>(control))
            copies->GetTree()->SelectItem(copies->GetTree()->GetChildItem(copies->GetTree()->GetRootItem()));
    Frame()->RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    // The caption buttons' strip holds five faces of one height: normal, pressed,
    // hover, focused and disabled.
    CDIBImage strip;
    ASSERT_TRUE(strip.LoadFromResource(ResourceId("IDB_SLDKBTN")));
    const int face = strip.GetHeight() / 5;
    for (const char* name : {"REVIEWFORM", "NEWFORM"}) {
        auto* control = dynamic_cast<CTaxButtonFormControl*>(Button(name));
        ASSERT_TRUE(control && control->GetButton()) << name;
        ASSERT_TRUE(control->GetButton()->IsWindowEnabled()) << name;
        const WindowImage shown = CaptureWindow(*control->GetButton());
        EXPECT_EQ(shown.height, face) << name;
        // Down a column inside the rounded corners and left of the caption: the normal
        // face's pixels, and no other face's under them.
        const int x = 8;
        int differ = 0;
        for (int y = 0; y < shown.height; ++y)
            if (shown.Pixel(x, y) != strip.GetBitmap().GetPixel(x, y))
                ++differ;
        EXPECT_EQ(differ, 0) << name << ": pixels that are not the normal face's";
    }
    // The buttons stand below the list, clear of its frame (they sat two pixels under it).
    CWnd* list = nullptr;
    for (CFormControl* control : View().GetPageView().GetDocument().FormControls())
        if (auto* copies = dynamic_cast<CTaxCopyListFormControl*>(control))
            list = copies->GetTree();
    ASSERT_TRUE(list);
    const CRect below = list->GetWindowRect();
    for (const char* name : {"REVIEWFORM", "NEWFORM"}) {
        const CRect button = dynamic_cast<CTaxButtonFormControl*>(Button(name))->GetButton()->GetWindowRect();
        EXPECT_GE(button.top, below.bottom + 2) << name;
    }
}

// Step 5: Tax-Saving Ideas shows the ideas; Review My Return, with "figures you overrode"
// chosen, asks about the override of line 22, and the alerts after it do not say that
// nothing is wrong while it stands; Yes clears the override the question names, not the
// field chosen in the form below.
TEST_F(InterviewRoadTest, TheReviewStepsButtonsLeadWhereTheySayAndYesClearsTheOverrideAsked)
{
    ToTheWagesQuestion("FS1");
    ClickPageField(View(), "USFInterview", "HaveW2Yes");
    EnterW2("Harbor Freightways", "12-3456789", "41250");
    ClickPageField(View(), "USFInterview", "MoreW2No");
    AnswerNoUntil("IV_USSTEP6_BALDUE");
    ASSERT_EQ(Page(), "IV_USSTEP6_BALDUE");
    CFormField* total = Field1040("L22");
    SetFieldOverride(total, TRUE);
    ASSERT_TRUE(total->TestFlag(FLD_OVERRIDDEN));

    GoTo("IV_USInterview", "Step5");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP5");
    script.AnswerFile(TestPath("Reyes.bx7")); // the ideas save the return first
    Press("Tax-Saving Ideas");
    EXPECT_EQ(Page(), "IV_USSTEP5_TAXSAVING");

    // While line 22 stands overridden, the alerts do not say that nothing is wrong.
    GoTo("IV_USStep5", "Updates");
    ASSERT_EQ(Page(), "IV_USSTEP5_UPDATES");
    EXPECT_FALSE(Shows("No errors or omissions were found")) << "line 22 is overridden";
    EXPECT_TRUE(Shows("it has figures you overrode"));

    GoTo("IV_USInterview", "Step6");
    GoTo("IV_USInterview", "Step5");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP5");
    ClickPageField(View(), "USFInterview", "EFQualifiesAlerts");
    Press("Review My Return");
    ASSERT_EQ(Page(), "AD_USOVERRIDES_OVERRIDE0");
    EXPECT_TRUE(Shows("Do you wish to clear the overridden value?"));
    ChooseBelow("L8a");
    Press("Yes");
    EXPECT_FALSE(total->TestFlag(FLD_OVERRIDDEN));
    ASSERT_EQ(Page(), "IV_USSTEP5_UPDATES");
    EXPECT_TRUE(Shows("No errors or omissions were found"));
}

// With an alert open, step 6 does not say the return is ready to file, and the alerts
// page speaks of figures overridden only when the return has one (after a command of the
// menus it asks for the check again).
TEST_F(InterviewRoadTest, Step6AndTheAlertsPageSayWhatStands)
{
    InstallProgramCommands();
    ToTheWagesQuestion("FS1");
    ClickPageField(View(), "USFInterview", "HaveW2Yes");
    EnterW2("Harbor Freightways", "", "41250");
    ClickPageField(View(), "USFInterview", "MoreW2No");
    AnswerNoUntil("IV_USSTEP6_BALDUE");
    GoTo("IV_USInterview", "Step6");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP6");
    EXPECT_FALSE(Shows("ready to file")) << "a W-2 has no employer's number";
    EXPECT_TRUE(Shows("it has alerts that e-file refuses"));

    GoTo("IV_USStep6", "EFAlerts");
    script.AnswerFile(TestPath("Reyes.bx7"));
    Press("Check for Alerts");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFALERTLIST");
    EXPECT_FALSE(Shows("overrode"));
    // A command of the menus after the check: the check is asked again, no override named.
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    Pump();
    GoTo("IV_USStep6", "EFAlertList");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFALERTLIST");
    EXPECT_FALSE(Shows("overrode"));
    EXPECT_TRUE(Shows("choose Check Again"));
    // With a figure overridden, the page says so beside the alert.
    SetFieldOverride(Field1040("L22"), TRUE);
    GoTo("IV_USStep6", "EFAlertList");
    EXPECT_TRUE(Shows("Your return also has figures you overrode"));
    EXPECT_EQ(Links(), std::vector<std::string>{"taxform:USDW2,1,EIN"});
}

// The deposit of a refund once chosen can be given up for a check, and with the bank
// fields left empty the options lead on to the fee, not to the bank's problem page.
TEST_F(InterviewRoadTest, ARefundDepositedCanGoBackToACheck)
{
    InstallProgramCommands();
    ToTheWagesQuestion("FS1");
    ClickPageField(View(), "USFInterview", "HaveW2Yes");
    EnterW2("Harbor Freightways", "12-3456789", "41250");
    ClickPageField(View(), "USFInterview", "MoreW2No");
    EnterMoney("USF1040", "L65", 9'000'00);
    AnswerNoUntil("IV_USSTEP6_REFUND");
    ASSERT_EQ(Page(), "IV_USSTEP6_REFUND");

    GoTo("IV_USStep6", "EFOptions");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFOPTIONS");
    ClickPageField(View(), "USFInterview", "DirectDeposit");
    EXPECT_EQ(Text("USFInterview", "DirectDeposit"), "X");
    ClickPageField(View(), "USFInterview", "RefundByCheck");
    EXPECT_EQ(Text("USFInterview", "DirectDeposit"), "");
    script.AnswerFile(TestPath("Reyes.bx7"));
    Press("Save and Continue");
    EXPECT_EQ(Page(), "IV_USSTEP6_EFFEE");
    EXPECT_EQ(Text("USF1040", "L73b"), "");
}

// The e-file alerts, last before sending: a W-2 without its employer's number stops the
// check (it does not go straight on), and File Now refuses to send the return.
TEST_F(InterviewRoadTest, CheckForAlertsStopsAtAnAlertAndFileNowRefusesTheReturn)
{
    InstallProgramCommands();
    ToTheWagesQuestion("FS1");
    ClickPageField(View(), "USFInterview", "HaveW2Yes");
    EnterW2("Harbor Freightways", "", "41250");
    ClickPageField(View(), "USFInterview", "MoreW2No");
    AnswerNoUntil("IV_USSTEP6_BALDUE");
    ASSERT_EQ(Page(), "IV_USSTEP6_BALDUE");

    GoTo("IV_USStep6", "EFAlerts");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFALERTS");
    script.AnswerFile(TestPath("Reyes.bx7"));
    Press("Check for Alerts");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFALERTLIST");
    EXPECT_EQ(Links(), std::vector<std::string>{"taxform:USDW2,1,EIN"});

    GoTo("IV_USStep6", "EFFile");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFFILE");
    const size_t shown = script.Count();
    Press("File Now");
    EXPECT_EQ(script.Count(), shown) << "no upload box: " << ::testing::PrintToString(script.Texts());
    ASSERT_EQ(Page(), "IV_USSTEP6_EFREFUSED");
    EXPECT_TRUE(Shows("it has alerts that e-file refuses"));
    EXPECT_EQ(Links(), std::vector<std::string>{"taxform:USDW2,1,EIN"});
    EXPECT_EQ(Federal()->GetFieldInt("EFileFTPOK"), 0);
}
