// Entries typed into the running program's fields, by keys and clicks on the real
// controls: an entry still being typed is kept by Save, by closing and by commands in
// whichever pane holds it; the field commands mark the return modified; the keys the
// field menu names do what it says, and no key or menu of the toolkit's own changes a
// field behind the override question; the key that starts an override replaces the
// selection; letters in an amount of the interview are refused with a hint.

#include "tests/shell/AppTesting.h"

#include "core/FieldValidation.h"
#include "core/ModuleManager.h"
#include "core/TaxDoc.h"
#include "forms/DetailedInfoDlg.h"
#include "forms/FormDrawing.h"
#include "forms/FormWnd.h"
#include "forms/FormsSplitterView.h"
#include "forms/FormsView.h"
#include "forms/FormsViewToolBar.h"
#include "html/FormControls.h"
#include "html/HTMLWnd.h"
#include "interview/FieldOverride.h"
#include "interview/TaxEdit.h"
#include "interview/TaxFormControls.h"
#include "interview/TaxMarkButtons.h"
#include "interview/TaxView.h"
#include "interview/engine/QuestionRecord.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "shell/MainFrame.h"
#include "shell/WindowView.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/support/TestEnvironment.h"
#include "ui/HintWnd.h"
#include "ui/Messages.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kOverrideDialog = 242;
constexpr int kDetailsDialog = 157;
constexpr int kSupportingFormDialog = 162;
constexpr int kOverrideChosen = 1027;
constexpr char kSaveQuestion[] = "The currently opened return has been modified. \n\nDo you wish to save the changes?";

class FieldEntryTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StartAndSettle();
        theApp.FreeHistory();
        ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
        path = TestPath("Entries.bx7");
        EnterText("USF1040", "TPFName", "Ann");
        script.AnswerFile(path);
        Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
        Pump();
        ASSERT_FALSE(Doc()->IsModified());
    }

    static WORD Form(const char* name) { return Federal()->GetFormManager()->FindForm(name); }
    static CFormField* Field(const char* form, const char* name)
    {
        CFormManager* forms = Federal()->GetFormManager();
        CFormCopy* copy = forms->GetCopy(Form(form), 1);
        return copy ? copy->GetField(forms->FindField(Form(form), name, 0)) : nullptr;
    }

    // ---- The three places where a field is typed ----

    static CTaxView* ShowInterviewPage(const char* page)
    {
        QuestionRecord record;
        record.m_strScript = "IV_USInterview";
        record.m_strName = page;
        theApp.GoToQuestion(record, 0, TRUE, 1);
        Pump();
        auto* view = dynamic_cast<CTaxView*>(Frame()->GetUpperPane());
        EXPECT_TRUE(view && view->GetQuestionName() == page);
        return view;
    }
    // The page's edit of a field, clicked as the user does.
    static CTaxEdit* ClickPageField(CTaxView& view, const char* form, const char* name)
    {
        for (CFormControl* control : view.GetPageView().GetDocument().FormControls()) {
            auto* edit = dynamic_cast<CTaxEditFormControl*>(control);
            CFormField* field = edit && edit->GetEdit() ? edit->GetEdit()->GetField() : nullptr;
            if (!field || !field->GetCopy() || Federal()->GetFormName(field->GetCopy()->GetFormId()) != form ||
                Federal()->GetFieldName(field->GetCopy()->GetFormId(), field->GetFieldId()) != name)
                continue;
            SimulateClick(*edit->GetEdit(), CPoint(4, 4));
            Pump();
            return edit->GetEdit();
        }
        ADD_FAILURE() << "no edit of " << form << "." << name;
        return nullptr;
    }
    // The page's edit of a field clicked, typed into and left with Tab.
    static CTaxEdit* TypeAndTab(CTaxView& view, const char* form, const char* name, const char* typed)
    {
        CTaxEdit* edit = ClickPageField(view, form, name);
        if (!edit)
            return nullptr;
        Type(*edit, typed);
        SimulateKeystroke(*edit, VK_TAB);
        Pump();
        return edit;
    }
    static CFormWnd* ShowWindowViewForm()
    {
        auto* view = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
        if (!view)
            return nullptr;
        const FormLocator form{1, 1, Form("USF1040"), 1, 0};
        view->SendMessage(UWM_SHOWWINDOWVIEW, SW_SHOW);
        view->SendMessage(UWM_SETPAGEFORM, 0, reinterpret_cast<LPARAM>(&form));
        view->SendMessage(UWM_SHOWPAGEFORM, 1);
        view->SendMessage(WM_COMMAND, ID_VIEW_FORMSEXPLORER);
        Pump();
        return &view->GetFormPane();
    }
    static CFormWnd* ShowFormsView(const char* form)
    {
        theApp.GoToForm(FormLocator{1, 1, Form(form), 1, 0}, TRUE, 0, FALSE);
        Pump();
        if (!dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane()) || !Frame()->m_pCurrentFormsView)
            return nullptr;
        return &Frame()->m_pCurrentFormsView->GetFormWnd();
    }
    // The record of the form that shows a field, -1 for none.
    static int RecordOf(CFormWnd& wnd, const char* name)
    {
        const auto& items = wnd.GetLayout().items;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].IsField() && items[i].name == name)
                return static_cast<int>(i);
        return -1;
    }
    // Clicks the middle of the record that shows a field, brought into view first; the
    // editor then has the focus.
    static CFieldEdit* ClickFormField(CFormWnd& wnd, const char* name)
    {
        const auto& items = wnd.GetLayout().items;
        for (size_t i = 0; i < items.size(); ++i) {
            if (!items[i].IsField() || items[i].name != name)
                continue;
            wnd.FocusItem(static_cast<WORD>(items[i].item), TRUE);
            Pump();
            SimulateClick(wnd, wnd.ClientRectOfRecord(i).CenterPoint());
            Pump();
            return &wnd.GetFieldEdit();
        }
        ADD_FAILURE() << "no record " << name;
        return nullptr;
    }

    static void Type(CWnd& target, const std::string& text)
    {
        SimulateTyping(target, text);
        Pump();
    }
    static void PressWith(CWnd& target, UINT modifier, UINT vk)
    {
        SetKeyStateForTests(modifier, true);
        SimulateKeystroke(target, vk);
        SetKeyStateForTests(modifier, false);
        Pump();
    }
    static void SelectAll(CWnd& edit)
    {
        SimulateKeystroke(edit, VK_HOME);
        SetKeyStateForTests(VK_SHIFT, true);
        SimulateKeystroke(edit, VK_END);
        SetKeyStateForTests(VK_SHIFT, false);
    }

    // A field's edit in the interview's page (page) or the forms view, clicked; the
    // hint that would stand under it. A W-2 is made for a W-2 in the forms.
    struct OpenField
    {
        CFieldEdit* edit = nullptr;
        CFormField* field = nullptr;
        CHintWnd* hint = nullptr;
    };
    static OpenField OpenFieldIn(const char* page, const char* form, const char* name, bool show = true)
    {
        OpenField open;
        if (page) {
            CTaxView* view = show ? ShowInterviewPage(page) : dynamic_cast<CTaxView*>(Frame()->GetUpperPane());
            if (!view)
                return open;
            CTaxEdit* edit = ClickPageField(*view, form, name);
            open = {edit, edit ? edit->GetField() : nullptr, &view->GetPageView().GetHint()};
        } else {
            if (!Field(form, name))
                Enter(FieldOf(NewCopy(Federal()->GetFormManager(), form), "EmpName"), "Acme Tools");
            CFormWnd* wnd = ShowFormsView(form);
            CFieldEdit* edit = wnd ? ClickFormField(*wnd, name) : nullptr;
            open = {edit, edit ? edit->GetField() : nullptr, wnd ? &wnd->GetHintWnd() : nullptr};
        }
        return open;
    }
    // The field whose editor has the focus, if any.
    static CFormField* OpenFieldOfFocus()
    {
        auto* edit = dynamic_cast<CFieldEdit*>(CWnd::GetFocus());
        return edit ? edit->GetField() : nullptr;
    }

    std::string path;
};

} // namespace

TEST_F(FieldEntryTest, AnEntryBeingTypedIsKeptBySaveAndByClosingInEveryPane)
{
    struct Case
    {
        const char* pane;
        bool close; // else File > Save
    };
    const Case cases[] = {
        {"interview page", false},  {"interview page", true}, {"window view form", false},
        {"window view form", true}, {"forms view", false},    {"forms view", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pane) + (c.close ? ", closed" : ", saved"));
        const std::string name = "Doe" + std::to_string(++n);
        CWnd* edit = nullptr;
        if (std::string(c.pane) == "interview page") {
            CTaxView* view = ShowInterviewPage("Step1");
            ASSERT_TRUE(view);
            edit = ClickPageField(*view, "USF1040", "TPLName");
        } else {
            ShowInterviewPage("Step1");
            CFormWnd* wnd = std::string(c.pane) == "forms view" ? ShowFormsView("USF1040") : ShowWindowViewForm();
            ASSERT_TRUE(wnd && wnd->IsWindowVisible());
            edit = ClickFormField(*wnd, "TPLName");
        }
        ASSERT_TRUE(edit);
        SelectAll(*edit);
        Type(*edit, name); // the focus stays in the field
        if (c.close) {
            // The question comes once the entry is in: answered Yes.
            const size_t before = script.Count();
            script.Answer(IDYES);
            Frame()->SendMessage(WM_CLOSE);
            ASSERT_EQ(script.Count(), before + 1) << "no save question";
            EXPECT_EQ(script.Texts().back(), kSaveQuestion);
            ASSERT_TRUE(Stop(IDNO));
        } else {
            ASSERT_EQ(SimulateMenuCommand(*Frame(), {"File", "Save"}), MenuEntryState::Chosen);
            Pump();
            EXPECT_FALSE(Doc()->IsModified());
            ASSERT_TRUE(Stop(IDNO));
        }
        script.Answer(IDOK); // the short opening box
        StartAndSettle({path});
        ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
        EXPECT_EQ(Text("USF1040", "TPLName"), name);
    }
}

TEST_F(FieldEntryTest, MarkAsEstimateAndClearOverrideOfTheInterviewMarkTheReturnModified)
{
    CTaxView* view = ShowInterviewPage("Step1");
    ASSERT_TRUE(view);
    ASSERT_TRUE(ClickPageField(*view, "USF1040", "TPLName"));
    ASSERT_FALSE(Doc()->IsModified());
    CFormField* field = Field("USF1040", "TPLName");
    Frame()->SendMessage(WM_COMMAND, ID_EDIT_MARKESTIMATE);
    Pump();
    EXPECT_TRUE(field->TestFlag(FLD_ESTIMATED));
    EXPECT_TRUE(Doc()->IsModified()) << "Mark as Estimate";

    ASSERT_EQ(SimulateMenuCommand(*Frame(), {"File", "Save"}), MenuEntryState::Chosen);
    Pump();
    ASSERT_FALSE(Doc()->IsModified());
    field->SetFlag(FLD_OVERRIDDEN, TRUE);
    Frame()->SendMessage(WM_COMMAND, ID_EDIT_CLEAROVERRIDE);
    Pump();
    EXPECT_FALSE(field->TestFlag(FLD_OVERRIDDEN));
    EXPECT_TRUE(Doc()->IsModified()) << "Clear Override";
}

TEST_F(FieldEntryTest, CtrlDAndCtrlMDoWhatTheFieldMenuSaysInTheFormsAndTheInterview)
{
    struct Case
    {
        const char* where;
        const char* field;
        UINT key;
        int dialog;
    };
    const Case cases[] = {
        {"forms view", "L8a", 'D', kDetailsDialog},
        {"forms view", "L8a", 'M', kSupportingFormDialog},
        {"interview", "wages", 'D', kDetailsDialog},
        // The interview opens no supporting forms (its view has the command off): the
        // key does nothing, as the menu entry does there, and moves no focus.
        {"interview", "wages", 'M', 0},
        // Details are kept for amounts: on a name the key does nothing.
        {"forms view", "TPFName", 'D', 0},
        {"interview", "EmpName", 'D', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " " + c.field + " Ctrl+" + char(c.key));
        CWnd* edit = nullptr;
        std::string before;
        if (std::string(c.where) == "forms view") {
            CFormWnd* wnd = ShowFormsView("USF1040");
            ASSERT_TRUE(wnd);
            edit = ClickFormField(*wnd, c.field);
        } else {
            CTaxView* view = ShowInterviewPage("W2Entry");
            ASSERT_TRUE(view);
            edit = ClickPageField(*view, "USDW2", c.field);
        }
        ASSERT_TRUE(edit);
        before = edit->GetWindowText();
        const CWnd* focus = CWnd::GetFocus();
        CFormField* field = OpenFieldOfFocus();
        const size_t shown = script.Count();
        if (c.dialog)
            script.Answer(IDCANCEL);
        PressWith(*edit, VK_CONTROL, c.key);
        ASSERT_EQ(script.Count(), shown + (c.dialog ? 1 : 0));
        if (c.dialog) {
            EXPECT_EQ(script.ShownModals().back().resourceId, c.dialog);
        }
        EXPECT_EQ(edit->GetWindowText(), before);
        // The form's fields share one editor: the field it edits says where the focus is.
        EXPECT_EQ(CWnd::GetFocus(), focus) << "the key moved the focus";
        EXPECT_EQ(OpenFieldOfFocus(), field) << "the key's character moved on as Enter";
    }
}

// Ctrl+D on a box of an interview page: the details' total, once they are saved with OK,
// is the field's amount at once, as in the forms view: shown in the box, stored, and
// worked through the return; an empty box and one that held an amount alike.
TEST_F(FieldEntryTest, TheDetailsTotalIsTheAmountOfTheInterviewBox)
{
    struct Case
    {
        const char* page;
        const char* form;
        const char* field;
        int64_t before;
        std::vector<std::string> amounts;
        int64_t total;
        const char* shown;
    };
    const Case cases[] = {
        {"CasualtyJob", "USSchA", "L21", 0, {"250"}, 25000, "250.00"},
        {"Estimated", "USF1040", "L65", 50000, {"300", "400"}, 70000, "700"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.field);
        if (c.before)
            EnterMoney(c.form, c.field, c.before);
        const int64_t paymentsBefore = Money("USF1040", "L71");
        CTaxView* view = ShowInterviewPage(c.page);
        ASSERT_TRUE(view);
        CTaxEdit* edit = ClickPageField(*view, c.form, c.field);
        ASSERT_TRUE(edit);
        const size_t shown = script.Count();
        script.Answer([&c](ModalRequest& r) {
            auto& dialog = dynamic_cast<CDetailedInfoDlg&>(*r.window);
            SetKeyStateForTests(VK_CONTROL, false); // Ctrl+D opened it: the key is let go
            EXPECT_TRUE(ShowAndActivateForTests(dialog));
            PumpWaitingMessages();
            for (const std::string& amount : c.amounts) {
                for (const std::string& cell : {std::string("02/15/2007"), std::string("Paid"), amount}) {
                    SimulateTyping(*CWnd::GetFocus(), cell);
                    SimulateKeystroke(*CWnd::GetFocus(), VK_TAB);
                    PumpWaitingMessages();
                }
            }
            return IDOK;
        });
        PressWith(*edit, VK_CONTROL, 'D');
        ASSERT_EQ(script.Count(), shown + 1);
        CTaxEdit* now = dynamic_cast<CTaxEdit*>(CWnd::GetFocus());
        ASSERT_TRUE(now) << "the keyboard did not come back to the box";
        EXPECT_EQ(now->GetField(), edit->GetField());
        EXPECT_NE(now->GetWindowText().find(c.shown), std::string::npos) << now->GetWindowText();
        EXPECT_EQ(Money(c.form, c.field), c.total) << "the total was not stored";
        if (std::string(c.field) == "L65") {
            EXPECT_EQ(Money("USF1040", "L71"), paymentsBefore - c.before + c.total) << "not worked through";
        }
        // Leaving the box keeps the total.
        SimulateKeystroke(*now, VK_TAB);
        Pump();
        EXPECT_EQ(Money(c.form, c.field), c.total);
    }
}

TEST_F(FieldEntryTest, PasteCutAndUndoKeysAskBeforeACalculatedFieldChanges)
{
    CFormWnd* wnd = ShowFormsView("USF1040");
    ASSERT_TRUE(wnd);
    // Something to paste: an amount typed and copied.
    CFieldEdit* edit = ClickFormField(*wnd, "L21");
    ASSERT_TRUE(edit);
    Type(*edit, "999");
    SelectAll(*edit);
    PressWith(*edit, VK_CONTROL, 'C');
    edit = ClickFormField(*wnd, "L40");
    ASSERT_TRUE(edit);
    ASSERT_TRUE(Field("USF1040", "L40")->TestFlag(FLD_CALCULATED));
    const std::string shown = edit->GetWindowText();
    struct Case
    {
        const char* name;
        UINT modifier;
        UINT vk;
    };
    const Case cases[] = {
        {"Ctrl+V", VK_CONTROL, 'V'},           {"Shift+Insert", VK_SHIFT, VK_INSERT}, {"Ctrl+X", VK_CONTROL, 'X'},
        {"Shift+Delete", VK_SHIFT, VK_DELETE}, {"Ctrl+Z", VK_CONTROL, 'Z'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectAll(*edit);
        const size_t before = script.Count();
        script.Answer(IDCANCEL);
        PressWith(*edit, c.modifier, c.vk);
        EXPECT_EQ(edit->GetWindowText(), shown);
        // Asked once: the key went one way only.
        ASSERT_EQ(script.Count(), before + 1);
        EXPECT_EQ(script.ShownModals().back().resourceId, kOverrideDialog);
    }
    EXPECT_FALSE(Field("USF1040", "L40")->TestFlag(FLD_OVERRIDDEN));
}

TEST_F(FieldEntryTest, BelowTheInterviewACalculatedFieldAsksTheWarningAndEscLeavesTheEntry)
{
    ASSERT_TRUE(ShowInterviewPage("Step1"));
    CFormWnd* wnd = ShowWindowViewForm();
    ASSERT_TRUE(wnd && wnd->IsWindowVisible());
    CFormField* field = Field("USF1040", "L40");
    ASSERT_TRUE(field->TestFlag(FLD_CALCULATED));
    CFieldEdit* edit = ClickFormField(*wnd, "L40");
    ASSERT_TRUE(edit);
    const std::string shown = edit->GetWindowText();
    // "Warning" (no supporting form is offered below the interview), answered No.
    const size_t before = script.Count();
    script.Answer(IDNO);
    Type(*edit, "1");
    ASSERT_EQ(script.Count(), before + 1);
    EXPECT_EQ(script.ShownModals().back().resourceId, static_cast<int>(CAlterValueDlg::IDD));
    EXPECT_EQ(edit->GetWindowText(), shown);
    EXPECT_FALSE(field->TestFlag(FLD_OVERRIDDEN));
    // Yes, and Yes to giving up electronic filing: the key replaces the selection.
    SelectAll(*edit);
    script.Answer(IDYES).Answer(IDYES);
    Type(*edit, "1");
    ASSERT_EQ(script.Count(), before + 3);
    EXPECT_EQ(script.Texts().back(), kOverrideEFileQuestion);
    EXPECT_EQ(edit->GetWindowText(), "1");
    EXPECT_TRUE(field->TestFlag(FLD_OVERRIDDEN));
    // Esc does not switch back to the text before the entry here.
    SimulateKeystroke(*edit, VK_ESCAPE);
    Pump();
    EXPECT_EQ(edit->GetWindowText(), "1");
    EXPECT_EQ(script.Count(), before + 3);
}

TEST_F(FieldEntryTest, TheToolkitsOwnMenuNeverOpensOverAField)
{
    CFormWnd* wnd = ShowFormsView("USF1040");
    ASSERT_TRUE(wnd);
    CFieldEdit* edit = ClickFormField(*wnd, "L40");
    ASSERT_TRUE(edit);
    // Right click: the field's menu; Esc closes it; the toolkit then asks for its menu.
    const size_t before = script.Count();
    script.Answer(0);
    SimulateMouse(*edit, WM_RBUTTONDOWN, CPoint(4, 4));
    SimulateMouse(*edit, WM_RBUTTONUP, CPoint(4, 4));
    Pump();
    ASSERT_EQ(script.Count(), before + 1);
    EXPECT_EQ(script.ShownModals().back().kind, ModalKind::PopupMenu);
    EXPECT_NE(script.ShownModals().back().text.find("Override field"), std::string::npos) << "not the field's menu";
    EXPECT_EQ(SimulateContextMenuRequest(*edit, CPoint(4, 4)), 0);
    EXPECT_EQ(script.Count(), before + 1);
}

TEST_F(FieldEntryTest, TheKeyThatStartsAnOverrideReplacesTheSelection)
{
    CFormWnd* wnd = ShowFormsView("USF1040");
    ASSERT_TRUE(wnd);
    CFormField* field = Field("USF1040", "L40");
    ASSERT_NE(field->GetMoney(), 0);
    CFieldEdit* edit = ClickFormField(*wnd, "L40");
    ASSERT_TRUE(edit);
    SelectAll(*edit);
    // Cancelled, the question leaves the field as it was before the key, its selection
    // too: the next key again replaces the value.
    const std::string shown = edit->GetWindowText();
    script.Answer([](ModalRequest& request) {
        EXPECT_EQ(request.resourceId, kOverrideDialog);
        // The question takes the keyboard, and the edit's selection goes with it.
        Frame()->m_pCurrentFormsView->GetToolBar().GetButton(ID_FORM_CLOSE)->SetFocus();
        Pump();
        return IDCANCEL;
    });
    Type(*edit, "7");
    EXPECT_EQ(edit->GetWindowText(), shown);
    int start = -1;
    int end = -1;
    edit->GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, static_cast<int>(shown.size()));
    EXPECT_FALSE(field->TestFlag(FLD_OVERRIDDEN));
    script.Answer([](ModalRequest& request) {
        EXPECT_EQ(request.resourceId, kOverrideDialog);
        return kOverrideChosen;
    });
    script.Answer(IDYES); // no electronic filing then
    Type(*edit, "1");
    EXPECT_EQ(edit->GetWindowText(), "1");
    EXPECT_TRUE(field->TestFlag(FLD_OVERRIDDEN));
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(FieldEntryTest, LettersInAnInterviewAmountShowTheHintAndHoldTheFieldUntilFixed)
{
    CTaxView* view = ShowInterviewPage("W2Entry");
    ASSERT_TRUE(view);
    CTaxEdit* edit = ClickPageField(*view, "USDW2", "wages");
    ASSERT_TRUE(edit);
    CHintWnd& hint = view->GetPageView().GetHint();
    Type(*edit, "abc38k");
    EXPECT_EQ(edit->GetWindowText(), "38");
    EXPECT_TRUE(hint.IsWindowVisible());
    EXPECT_EQ(hint.GetWindowText().rfind("Please enter a dollar amount between $", 0), 0u) << hint.GetWindowText();
    // Tab leaves the field as it is until it is fixed.
    SimulateKeystroke(*edit, VK_TAB);
    Pump();
    EXPECT_EQ(CWnd::GetFocus(), edit);
    EXPECT_TRUE(hint.IsWindowVisible());
    EXPECT_EQ(Money("USDW2", "wages"), 0);
    // Fixed: the entry goes in.
    Type(*edit, "000");
    EXPECT_FALSE(hint.IsWindowVisible());
    SimulateKeystroke(*edit, VK_TAB);
    Pump();
    EXPECT_NE(CWnd::GetFocus(), edit);
    EXPECT_EQ(Money("USDW2", "wages"), 3800000);
}

// The hint of a refused entry stands beside its field, on the page, and leaves the field
// after it in sight (on the W-2 page's column of boxes, the one below, where the user
// goes on typing), whether a commit or a key was refused.
TEST_F(FieldEntryTest, ARefusedEntrysHintLeavesTheNextFieldInSight)
{
    const struct
    {
        const char* field;
        const char* typed;
        bool tab; // the entry is refused as the field is left
        const char* next;
    } rows[] = {
        {"EIN", "12345", true, "wages"},
        {"wages", "38k", false, "wh"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        CTaxView* view = ShowInterviewPage("W2Entry");
        ASSERT_TRUE(view);
        CTaxEdit* next = ClickPageField(*view, "USDW2", row.next);
        CTaxEdit* edit = ClickPageField(*view, "USDW2", row.field);
        ASSERT_TRUE(edit && next);
        Type(*edit, row.typed);
        if (row.tab)
            SimulateKeystroke(*edit, VK_TAB);
        Pump();
        ASSERT_EQ(CWnd::GetFocus(), edit);
        CHintWnd& hint = view->GetPageView().GetHint();
        ASSERT_TRUE(hint.IsWindowVisible());
        const CRect shown = hint.GetWindowRect();
        EXPECT_EQ(shown & view->GetPageView().GetWindowRect(), shown) << "the hint passes the page's edge";
        EXPECT_TRUE((shown & edit->GetWindowRect()).IsRectEmpty()) << "the hint covers its field";
        EXPECT_TRUE((shown & next->GetWindowRect()).IsRectEmpty()) << "the hint covers the next field";
        SimulateKeystroke(*edit, VK_ESCAPE);
        Pump();
    }
}

// A refused entry holds the page against every jump of the interview, as it holds the
// menus' commands: a step tab clicked, a topic of a step tab's menu or of the site map,
// a question found by the Q&A search. The page stays with the entry as typed, its hint
// beside it, the focus in it and its own step's tab lit.
TEST_F(FieldEntryTest, ARefusedEntryHoldsThePageAgainstTheInterviewsJumps)
{
    const struct
    {
        const char* jump;
        std::function<void(CTaxView&)> take;
    } jumps[] = {
        {"step tab",
         [](CTaxView& view) {
             SimulateMouse(view.GetStepTab(1), WM_MOUSEMOVE, CPoint(10, 10));
             SimulateClick(view.GetStepTab(1), CPoint(10, 10));
             // The tab holds the mouse while the pointer is over it; the pointer then
             // goes back to the page, as the user's does, and the tab lets it go.
             SimulateMouse(view.GetStepTab(1), WM_MOUSEMOVE, CPoint(-40, 200));
         }},
        {"topic",
         [](CTaxView& view) {
             view.SendMessage(UWM_NAVMENUCOMMAND,
                              reinterpret_cast<WPARAM>("1|FED|Filing status|Child|IV_USInterview_FilingStatus||"));
         }},
        {"search",
         [](CTaxView& view) {
             view.SendMessage(UWM_SEARCHITEMCHOSEN, 0, reinterpret_cast<LPARAM>("IV_USInterview_FilingStatus"));
         }},
    };
    for (const auto& jump : jumps) {
        SCOPED_TRACE(jump.jump);
        CTaxView* view = ShowInterviewPage("W2Entry");
        ASSERT_TRUE(view);
        CTaxEdit* edit = TypeAndTab(*view, "USDW2", "St1", "zz");
        ASSERT_TRUE(edit);
        ASSERT_EQ(CWnd::GetFocus(), edit);
        jump.take(*view);
        Pump();
        EXPECT_EQ(view->GetQuestionName(), "W2Entry") << "the page was left";
        if (view->GetQuestionName() != "W2Entry")
            continue;
        EXPECT_EQ(edit->GetWindowText(), "zz");
        EXPECT_EQ(CWnd::GetFocus(), edit);
        EXPECT_TRUE(view->GetPageView().GetHint().IsWindowVisible());
        EXPECT_EQ(view->GetCheckedStepTab(), 3) << "the tab lit is not the page's step";
        SimulateKeystroke(*edit, VK_ESCAPE);
        Pump();
    }
}

// Esc after a refused key puts back the amount the field had: nothing of the entry
// stands, Tab leaves the field, and the stored amount is unchanged (it became 0 once).
TEST_F(FieldEntryTest, EscAfterARefusedKeyKeepsTheAmountAndLetsTheFieldGo)
{
    CTaxView* view = ShowInterviewPage("W2Entry");
    ASSERT_TRUE(view);
    CTaxEdit* edit = TypeAndTab(*view, "USDW2", "wages", "85000");
    ASSERT_TRUE(edit);
    ASSERT_EQ(Money("USDW2", "wages"), 8500000);
    edit = ClickPageField(*view, "USDW2", "wages");
    ASSERT_TRUE(edit);
    const std::string shown = edit->GetWindowText();
    SimulateKeystroke(*edit, VK_END);
    Type(*edit, "x");
    CHintWnd& hint = view->GetPageView().GetHint();
    EXPECT_TRUE(hint.IsWindowVisible());
    SimulateKeystroke(*edit, VK_ESCAPE);
    Pump();
    EXPECT_EQ(edit->GetWindowText(), shown);
    EXPECT_FALSE(hint.IsWindowVisible());
    SimulateKeystroke(*edit, VK_TAB);
    Pump();
    EXPECT_NE(CWnd::GetFocus(), edit);
    EXPECT_EQ(Money("USDW2", "wages"), 8500000);
}

// Passing through a field by the keyboard changes nothing of it: its value, its state
// (calculated, entered, estimated, overridden) and so its colour stay, and the return
// is not modified, whichever key passes and in whichever pane.
TEST_F(FieldEntryTest, PassingThroughAFieldLeavesItsStateAndStoresNothing)
{
    struct State
    {
        const char* name;
        const char* field;
        const char* before; // the field Tab leaves to reach it
        const char* after;  // the field Shift+Tab leaves to reach it
        std::function<void(CFormField&)> set;
    };
    const State states[] = {
        {"calculated", "L12", "L8b", "L13", [](CFormField&) {}},
        {"entered", "L21", "L13", "L22", [](CFormField& f) { f.SetMoney(250000); }},
        {"estimated", "L21", "L13", "L22",
         [](CFormField& f) {
             f.SetMoney(250000);
             f.SetFlag(FLD_ESTIMATED, TRUE);
         }},
        {"overridden", "L12", "L8b", "L13",
         [](CFormField& f) {
             SetFieldOverride(&f, TRUE);
             f.SetMoney(700000);
         }},
    };
    const struct
    {
        UINT key;
        bool back;
    } keys[] = {{VK_TAB, false}, {VK_RETURN, false}, {VK_DOWN, false}, {VK_TAB, true}, {VK_UP, true}};
    for (const char* pane : {"forms view", "window view form"}) {
        for (const State& state : states) {
            for (const auto& key : keys) {
                SCOPED_TRACE(std::string(pane) + ", " + state.name + ", key " + std::to_string(key.key) +
                             (key.back ? " back" : ""));
                CFormField* field = Field("USF1040", state.field);
                ASSERT_TRUE(field);
                state.set(*field);
                field->Changed();
                ASSERT_EQ(SimulateMenuCommand(*Frame(), {"File", "Save"}), MenuEntryState::Chosen);
                Pump();
                ASSERT_FALSE(Doc()->IsModified());
                std::vector<bool> flags;
                for (int bit = 0; bit < 32; ++bit)
                    flags.push_back(field->TestFlag(1u << bit));
                const int64_t money = field->GetMoney();
                const COLORREF colour = FieldStateColor(field);

                ShowInterviewPage("Step1");
                CFormWnd* wnd = std::string(pane) == "forms view" ? ShowFormsView("USF1040") : ShowWindowViewForm();
                ASSERT_TRUE(wnd);
                CFieldEdit* edit = ClickFormField(*wnd, key.back ? state.after : state.before);
                ASSERT_TRUE(edit);
                if (key.back)
                    SetKeyStateForTests(VK_SHIFT, key.key == VK_TAB);
                SimulateKeystroke(*edit, key.key);
                Pump();
                EXPECT_EQ(edit->GetField(), field) << "not on the field";
                SimulateKeystroke(*edit, key.key);
                SetKeyStateForTests(VK_SHIFT, false);
                Pump();
                EXPECT_NE(edit->GetField(), field) << "not past the field";

                for (int bit = 0; bit < 32; ++bit)
                    EXPECT_EQ(field->TestFlag(1u << bit) != 0, flags[static_cast<size_t>(bit)]) << "flag bit " << bit;
                EXPECT_EQ(field->GetMoney(), money);
                EXPECT_EQ(FieldStateColor(field), colour);
                EXPECT_FALSE(Doc()->IsModified());
                // Back as the next row expects it.
                SetFieldOverride(field, FALSE);
                field->SetFlag(FLD_ESTIMATED, FALSE);
                field->SetText("");
                field->Changed();
            }
        }
    }
}

// Shift+Tab moves back a field on the interview's pages as Tab moves on (the toolkit
// gives Shift+Tab no character; the page's edits move on the key).
TEST_F(FieldEntryTest, ShiftTabMovesBackOnAnInterviewPage)
{
    CTaxView* view = ShowInterviewPage("Step1");
    ASSERT_TRUE(view);
    CTaxEdit* last = ClickPageField(*view, "USF1040", "SSN");
    ASSERT_TRUE(last);
    const auto focusedField = [] {
        auto* edit = dynamic_cast<CTaxEdit*>(CWnd::GetFocus());
        CFormField* field = edit ? edit->GetField() : nullptr;
        return field ? Federal()->GetFieldName(field->GetCopy()->GetFormId(), field->GetFieldId()) : std::string();
    };
    for (const char* expected : {"TPLName", "TPFName"}) {
        PressWith(*CWnd::GetFocus(), VK_SHIFT, VK_TAB);
        EXPECT_EQ(focusedField(), expected);
    }
    PressWith(*CWnd::GetFocus(), VK_SHIFT, VK_TAB);
    EXPECT_EQ(focusedField(), "") << "before the first field comes the view's own control";
    SimulateKeystroke(*CWnd::GetFocus(), VK_TAB);
    Pump();
    EXPECT_EQ(focusedField(), "TPFName");
}

// A refused key changes nothing, whether or not it was typed over the field's selected
// value: the value stays, no override question is asked, the return is not marked
// modified, and Alt with a letter types nothing; Tab then leaves the field with its value.
TEST_F(FieldEntryTest, ARefusedKeyOverASelectedValueChangesNothing)
{
    struct Case
    {
        const char* page; // in the interview, else in the forms view
        const char* form;
        const char* field;
        UINT modifier; // 0: none
    };
    const Case cases[] = {
        {nullptr, "USF1040", "L8a", 0},   {nullptr, "USF1040", "L8a", VK_MENU},   {nullptr, "USF1040", "L22", 0},
        {"W2Entry", "USDW2", "wages", 0}, {"W2Entry", "USDW2", "wages", VK_MENU},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page ? "interview " : "forms ") + c.field + (c.modifier ? " with Alt" : ""));
        OpenField open = OpenFieldIn(c.page, c.form, c.field);
        ASSERT_TRUE(open.edit && open.field);
        CFormField& field = *open.field;
        if (field.TestFlag(FLD_ENTERABLE) || !field.TestFlag(FLD_CALCULATED)) {
            field.SetMoney(500000);
            RecordFieldEntry(field, nullptr, false);
        }
        ASSERT_EQ(SimulateMenuCommand(*Frame(), {"File", "Save"}), MenuEntryState::Chosen);
        Pump();
        ASSERT_FALSE(Doc()->IsModified());
        const int64_t money = field.GetMoney();
        ASSERT_NE(money, 0);
        Frame()->GetUpperPane()->SetFocus();
        Pump();
        open = OpenFieldIn(c.page, c.form, c.field, false); // the value shown
        ASSERT_EQ(open.field, &field);
        CFieldEdit& edit = *open.edit;
        SelectAll(edit);
        const std::string shown = edit.GetWindowText();
        ASSERT_FALSE(shown.empty());
        const size_t asked = script.Count();
        if (c.modifier)
            PressWith(edit, c.modifier, 'Z');
        else
            Type(edit, "z");
        EXPECT_EQ(edit.GetWindowText(), shown);
        EXPECT_EQ(script.Count(), asked) << "a question was asked";
        EXPECT_EQ(open.hint->IsWindowVisible(), c.modifier == 0) << "the hint says why, for a refused character";
        SimulateKeystroke(edit, VK_TAB);
        Pump();
        EXPECT_NE(OpenFieldOfFocus(), &field) << "Tab was held";
        EXPECT_EQ(field.GetMoney(), money);
        EXPECT_FALSE(field.TestFlag(FLD_OVERRIDDEN));
        EXPECT_FALSE(Doc()->IsModified());
    }
}

// Delete deletes in the amounts and SSNs of the forms and the interview, as Backspace
// does: the selected value, or the character after the caret. No key is refused, no
// hint shows and nothing is asked; an amount deleted whole is stored as none.
TEST_F(FieldEntryTest, DeleteDeletesInTheAmountsAndSsnsOfTheFormsAndTheInterview)
{
    struct Case
    {
        const char* page; // in the interview, else in the forms view
        const char* form;
        const char* field;
        bool whole; // the value selected, else the caret before its first character
        const char* left;
    };
    const Case cases[] = {
        {nullptr, "USDW2", "allocatedtips", true, ""},    {nullptr, "USDW2", "allocatedtips", false, "50.00"},
        {"W2Entry", "USDW2", "wages", true, ""},          {nullptr, "USDW2", "EmpSSN", false, "23-45-6789"},
        {"Step1", "USF1040", "SSN", false, "23-45-6789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page ? "interview " : "forms ") + c.field + (c.whole ? " selected" : " Home"));
        OpenField open = OpenFieldIn(c.page, c.form, c.field);
        ASSERT_TRUE(open.edit && open.field);
        CFormField& field = *open.field;
        if (field.GetType() == FIELD_SSN)
            field.SetText("123-45-6789");
        else
            field.SetMoney(25000);
        RecordFieldEntry(field, nullptr, false);
        Frame()->GetUpperPane()->SetFocus();
        Pump();
        open = OpenFieldIn(c.page, c.form, c.field, false); // the value shown
        ASSERT_EQ(open.field, &field);
        CFieldEdit& edit = *open.edit;
        if (c.whole)
            SelectAll(edit);
        else
            SimulateKeystroke(edit, VK_HOME);
        const size_t asked = script.Count();
        SimulateKeystroke(edit, VK_DELETE);
        Pump();
        EXPECT_EQ(edit.GetWindowText(), c.left);
        EXPECT_FALSE(open.hint->IsWindowVisible()) << open.hint->GetWindowText();
        EXPECT_EQ(script.Count(), asked) << "a question was asked";
        if (*c.left) {
            SimulateKeystroke(edit, VK_ESCAPE); // the value before comes back
            Pump();
            continue;
        }
        SimulateKeystroke(edit, VK_TAB);
        Pump();
        EXPECT_NE(OpenFieldOfFocus(), &field) << "Tab was held";
        EXPECT_EQ(field.GetMoney(), 0);
    }
}

// Clear Override after a refused entry on a calculated line of the forms gives the
// line back to the calculation: the box shows the calculated value, without the hint,
// and the focus may leave it. By the menu command, and by Ctrl+A, Delete.
TEST_F(FieldEntryTest, ClearOverrideAfterARefusedEntryLetsTheFieldGo)
{
    for (const bool byDelete : {false, true}) {
        SCOPED_TRACE(byDelete ? "Ctrl+A, Delete" : "Clear Override");
        OpenField open = OpenFieldIn(nullptr, "USF1040", "L40");
        ASSERT_TRUE(open.edit && open.field);
        CFieldEdit& edit = *open.edit;
        CFormField& field = *open.field;
        const std::string calculated = edit.GetWindowText();
        ASSERT_EQ(calculated, "5,350.00");
        script.Answer(kOverrideChosen).Answer(IDYES); // override, and give up electronic filing
        Type(edit, "-");
        ASSERT_EQ(edit.GetWindowText(), "-");
        ASSERT_TRUE(field.TestFlag(FLD_OVERRIDDEN));
        SimulateKeystroke(edit, VK_TAB);
        Pump();
        ASSERT_EQ(OpenFieldOfFocus(), &field) << "the refused entry let the focus go";
        ASSERT_TRUE(open.hint->IsWindowVisible());
        const size_t asked = script.Count();
        if (byDelete) {
            PressWith(edit, VK_CONTROL, 'A');
            SimulateKeystroke(edit, VK_DELETE);
        } else {
            edit.SendMessage(WM_COMMAND, ID_EDIT_CLEAROVERRIDE, 0);
        }
        Pump();
        EXPECT_EQ(script.Count(), asked);
        EXPECT_FALSE(field.TestFlag(FLD_OVERRIDDEN));
        EXPECT_EQ(edit.GetWindowText(), calculated);
        EXPECT_FALSE(open.hint->IsWindowVisible()) << open.hint->GetWindowText();
        SimulateKeystroke(edit, VK_TAB);
        Pump();
        EXPECT_NE(OpenFieldOfFocus(), &field) << "Tab was held";
        EXPECT_EQ(field.GetMoney(), 535000);
    }
}

// Clearing an override works the return out again, and the form shows the lines that
// depend on the field with their new figures at once, by whichever way the override was
// cleared: what the window shows is what it draws from the return now.
TEST_F(FieldEntryTest, ClearingAnOverrideShowsTheDependentLinesAtOnce)
{
    const std::vector<std::pair<const char*, std::function<void(CFieldEdit&)>>> routes = {
        {"the field's Clear Override", [](CFieldEdit& edit) { edit.SendMessage(WM_COMMAND, ID_EDIT_CLEAROVERRIDE); }},
        {"Delete over the whole value",
         [](CFieldEdit& edit) {
             SelectAll(edit);
             SimulateKeystroke(edit, VK_DELETE);
         }},
        {"Edit, Clear Override", [](CFieldEdit&) { Frame()->SendMessage(WM_COMMAND, ID_EDIT_CLEAROVERRIDE); }},
    };
    for (const auto& [name, clear] : routes) {
        SCOPED_TRACE(name);
        CFormWnd* wnd = ShowFormsView("USF1040");
        ASSERT_TRUE(wnd);
        CFormField* total = Field("USF1040", "L22");
        CFormField* agi = Field("USF1040", "L37");
        const int64_t calculated = agi->GetMoney();
        CFieldEdit* edit = ClickFormField(*wnd, "L22");
        ASSERT_TRUE(edit);
        script.Answer(kOverrideChosen).Answer(IDYES); // override, and give up electronic filing
        Type(*edit, "70000");
        SimulateKeystroke(*edit, VK_TAB);
        Pump();
        ASSERT_TRUE(total->TestFlag(FLD_OVERRIDDEN));
        ASSERT_NE(agi->GetMoney(), calculated);
        edit = ClickFormField(*wnd, "L22");
        ASSERT_TRUE(edit);
        const int line37 = RecordOf(*wnd, "L37");
        ASSERT_GE(line37, 0);
        const CRect box = wnd->ClientRectOfRecord(size_t(line37)) & wnd->GetClientRect();
        ASSERT_FALSE(box.IsRectEmpty()) << "line 37 is out of sight";
        clear(*edit);
        Pump();
        ASSERT_FALSE(total->TestFlag(FLD_OVERRIDDEN));
        ASSERT_EQ(agi->GetMoney(), calculated);
        const WindowImage shown = CapturePaintedWindow(*wnd);
        const WindowImage drawn = CaptureWindow(*wnd);
        ASSERT_EQ(shown.width, drawn.width);
        int stale = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                stale += shown.Pixel(x, y) != drawn.Pixel(x, y) ? 1 : 0;
        EXPECT_EQ(stale, 0) << "line 37 still shows the overridden figures";
    }
}

// The field's own menu is in reach of the keyboard (the menu key, Shift+F10), never the
// edit control's stock one; a right click on a field without the focus gives it the
// focus and opens its menu.
TEST_F(FieldEntryTest, TheFieldMenuOpensFromTheKeyboardAndOnAFieldWithoutTheFocus)
{
    CFormWnd* wnd = ShowFormsView("USF1040");
    ASSERT_TRUE(wnd);
    CFieldEdit* edit = ClickFormField(*wnd, "L40");
    ASSERT_TRUE(edit);
    const std::vector<std::pair<const char*, std::function<void()>>> keys = {
        {"menu key",
         [&] {
             edit->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit->GetSafeHwnd()),
                               MAKELPARAM(0xFFFF, 0xFFFF));
         }},
        {"Shift+F10", [&] { PressWith(*edit, VK_SHIFT, VK_F10); }},
    };
    for (const auto& [name, press] : keys) {
        SCOPED_TRACE(name);
        const size_t before = script.Count();
        script.Answer(0);
        press();
        Pump();
        ASSERT_EQ(script.Count(), before + 1);
        EXPECT_EQ(script.ShownModals().back().kind, ModalKind::PopupMenu);
        EXPECT_NE(script.ShownModals().back().text.find("Override field"), std::string::npos) << "not the field's menu";
        EXPECT_EQ(OpenFieldOfFocus(), Field("USF1040", "L40"));
    }

    const int line21 = RecordOf(*wnd, "L21");
    ASSERT_GE(line21, 0);
    const CPoint at = wnd->ClientRectOfRecord(size_t(line21)).CenterPoint();
    const size_t before = script.Count();
    script.Answer(0);
    SimulateMouse(*wnd, WM_RBUTTONDOWN, at);
    SimulateMouse(*wnd, WM_RBUTTONUP, at);
    Pump();
    EXPECT_EQ(OpenFieldOfFocus(), Field("USF1040", "L21")) << "the field did not take the focus";
    ASSERT_EQ(script.Count(), before + 1);
    EXPECT_EQ(script.ShownModals().back().kind, ModalKind::PopupMenu);
    EXPECT_NE(script.ShownModals().back().text.find("Mark as Estimate"), std::string::npos) << "not the field's menu";
}

// A form's last field takes its entry as any other: stored, it is shown as the form
// shows it; Tab then leaves the form for the bar's buttons, as Shift+Tab on the first
// field does, and Enter stays on the field.
TEST_F(FieldEntryTest, TheLastFieldOfAFormShowsItsEntryStoredAndTabLeavesTheForm)
{
    for (const UINT key : {VK_RETURN, VK_TAB}) {
        SCOPED_TRACE(key == VK_TAB ? "Tab" : "Enter");
        CFormWnd* wnd = ShowFormsView("USWPriorYr");
        ASSERT_TRUE(wnd);
        CFieldEdit* edit = ClickFormField(*wnd, "PYRefundOwe");
        ASSERT_TRUE(edit);
        SelectAll(*edit);
        Type(*edit, key == VK_TAB ? "-500" : "-400");
        SimulateKeystroke(*edit, key);
        Pump();
        EXPECT_EQ(Money("USWPriorYr", "PYRefundOwe"), key == VK_TAB ? -50000 : -40000);
        EXPECT_EQ(edit->GetWindowText(), key == VK_TAB ? "-500.00" : "-400.00");
        EXPECT_FALSE(edit->GetModify());
        CWnd* focus = CWnd::GetFocus();
        if (key == VK_TAB) {
            ASSERT_TRUE(focus);
            EXPECT_TRUE(Frame()->m_pCurrentFormsView->GetToolBar().IsChild(focus)) << "Tab stayed in the form";
        } else {
            EXPECT_EQ(OpenFieldOfFocus(), Field("USWPriorYr", "PYRefundOwe"));
        }
    }
}

// What would be stored otherwise than it shows is refused with the reason, in the
// interview and on the forms: a tenth digit of an SSN, a second decimal point, a state
// that is none, a ZIP code that is none, a day the month does not have. The field keeps
// what it had.
TEST_F(FieldEntryTest, EntriesThatWouldBeTakenWronglyAreRefusedWithTheReason)
{
    const std::string money = "Please enter a dollar amount between $";
    const std::string ssn = "Please enter a SSN as ###-##-####";
    const std::string state = "Please enter a state as its two-letter postal code, such as CA";
    const std::string zip = "Please enter a ZIP code as ##### or #####-####";
    struct Case
    {
        const char* page; // in the interview, else in the forms view
        const char* form;
        const char* field;
        const char* keys;
        bool tab;          // the refusal comes when Tab stores it (else with the key)
        std::string shown; // the edit's text after the keys
        std::string hint;  // the hint's first words
    };
    const Case cases[] = {
        {"Step1", "USF1040", "SSN", "1234567890", false, "123-45-6789", ssn},
        {nullptr, "USF1040", "SSN", "1234567890", false, "123-45-6789", ssn},
        {"W2Entry", "USDW2", "wages", "1.2.", false, "1.2", money},
        {nullptr, "USF1040", "L8b", "1.2.", false, "1.2", money},
        {"W2Entry", "USDW2", "St1", "zz", true, "zz", state},
        {nullptr, "USDW2", "St1", "zz", true, "zz", state},
        {"Address", "USF1040", "Zip", "Walk", true, "Walk", zip},
        {nullptr, "USF1040", "Zip", "9411", true, "9411", zip},
        {nullptr, "USDW2", "EmpState", "Walk", true, "Walk", state},
        {nullptr, "USDW2", "EmpZip", "1234567", true, "1234567", zip},
        {nullptr, "USF1040", "TPSignDate", "02302009", true, "02/30/2009",
         "There is no 02/30/2009: February 2009 has 28 days."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page ? "interview " : "forms ") + c.field + " " + c.keys);
        const OpenField open = OpenFieldIn(c.page, c.form, c.field);
        ASSERT_TRUE(open.edit && open.field);
        char before[64] = {};
        open.field->GetText(before, sizeof before);
        CFieldEdit& edit = *open.edit;
        SelectAll(edit);
        Type(edit, c.keys);
        if (c.tab) {
            SimulateKeystroke(edit, VK_TAB);
            Pump();
            EXPECT_EQ(OpenFieldOfFocus(), open.field) << "the refused entry let the focus go";
        }
        EXPECT_EQ(edit.GetWindowText(), c.shown);
        EXPECT_TRUE(open.hint->IsWindowVisible());
        EXPECT_EQ(open.hint->GetWindowText().rfind(c.hint, 0), 0u) << open.hint->GetWindowText();
        char after[64] = {};
        open.field->GetText(after, sizeof after);
        EXPECT_STREQ(after, before);
        SimulateKeystroke(edit, VK_ESCAPE); // the text before comes back
        Pump();
    }
}

// The W-2 download's PIN shows as stars, as it is typed and on paper.
TEST_F(FieldEntryTest, TheW2DownloadsPinIsMasked)
{
    QuestionRecord record;
    record.m_strScript = "IV_USSTEP3";
    record.m_strName = "IMPORTWAGES";
    theApp.GoToQuestion(record, 0, TRUE, 1);
    Pump();
    auto* view = dynamic_cast<CTaxView*>(Frame()->GetUpperPane());
    ASSERT_TRUE(view);
    CTaxEdit* pin = ClickPageField(*view, "USFINTERVIEWA", "W2IMPORTPIN");
    ASSERT_TRUE(pin);
    Type(*pin, "4321");
    EXPECT_EQ(pin->GetPasswordChar(), '*');
    EXPECT_EQ(pin->GetWindowText(), "4321");
    view->GetPageView().SetFocus(); // no caret in the pictures
    Pump();
    EXPECT_EQ(Text("USFINTERVIEWA", "W2IMPORTPIN"), "4321");
    const WindowImage typed = CaptureWindow(*pin);
    pin->SetWindowText("8888");
    Pump();
    EXPECT_EQ(CaptureWindow(*pin).argb, typed.argb) << "the digits show";
}

// A lone yes-or-no mark of a page is a check box, taken back as it was given, by a click
// or by Space: "This is my spouse's Form W-2", "This is my spouse's business", 1040X's
// "Keep". A member of a group (a filing status) is a radio button and stays marked:
// another member takes its place.
TEST_F(FieldEntryTest, ALoneMarkOfAPageIsTakenBackByAClickOrSpace)
{
    Select(Federal()->GetFormManager(), "USF1040", "FS2"); // the spouse's marks are asked of a joint return
    struct Case
    {
        const char* script;
        const char* page;
        const char* caption;
        bool lone;
    };
    const Case cases[] = {
        {"IV_USInterview", "W2Entry", "This is my spouse's Form W-2", true},
        {"IV_USInterview", "BusEntry", "This is my spouse's business", true},
        {"IV_USF1040X", "Original", "Keep the figures of this return as filed in column A", true},
        {"IV_USInterview", "FilingStatus", "Single", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        QuestionRecord record;
        record.m_strScript = c.script;
        record.m_strName = c.page;
        theApp.GoToQuestion(record, 0, TRUE, 1);
        Pump();
        auto* view = dynamic_cast<CTaxView*>(Frame()->GetUpperPane());
        ASSERT_TRUE(view);
        CTaxMarkButton* mark = nullptr;
        for (CFormControl* control : view->GetPageView().GetDocument().FormControls()) {
            CTaxMarkButton* button = nullptr;
            if (auto* check = dynamic_cast<CTaxCheckBoxFormControl*>(control); check && c.lone)
                button = check->GetButton();
            else if (auto* radio = dynamic_cast<CTaxRadioButtonFormControl*>(control); radio && !c.lone)
                button = radio->GetButton();
            if (button && button->GetText() == c.caption)
                mark = button;
        }
        ASSERT_TRUE(mark) << "no " << (c.lone ? "check box " : "radio button ") << c.caption;
        CFormField* field = mark->GetField();
        ASSERT_TRUE(field);
        view->GetPageView().ScrollIntoView(mark);
        Pump();
        ASSERT_EQ(field->GetCheck(), 0);
        const std::function<void()> click = [&] {
            SimulateClick(*mark, CPoint(4, 4));
            Pump();
        };
        const std::function<void()> space = [&] {
            mark->SetFocus();
            SimulateKeystroke(*mark, VK_SPACE);
            Pump();
        };
        for (const std::function<void()>& press : {click, space}) {
            press();
            EXPECT_EQ(field->GetCheck(), 1);
            EXPECT_TRUE(mark->GetCheck());
            press();
            EXPECT_EQ(field->GetCheck(), c.lone ? 0 : 1);
            EXPECT_EQ(mark->GetCheck() != 0, !c.lone);
            if (!c.lone)
                break;
        }
    }
}

// The field's menu offers line-item details where they can be kept, on amounts: on a name
// the item stands greyed, as its key and the details buttons do nothing there.
TEST_F(FieldEntryTest, TheFieldMenuOffersDetailsOnAmountsOnly)
{
    CFormWnd* wnd = ShowFormsView("USF1040");
    ASSERT_TRUE(wnd);
    for (const auto& [field, offered] : {std::pair{"L21", true}, std::pair{"TPFName", false}}) {
        SCOPED_TRACE(field);
        CFieldEdit* edit = ClickFormField(*wnd, field);
        ASSERT_TRUE(edit);
        std::vector<UINT> greyed;
        bool listed = false;
        script.Answer([&](ModalRequest& request) {
            greyed = request.greyedItems;
            listed = request.text.find("\t" + std::to_string(ID_EDIT_ADDDETAILS)) != std::string::npos;
            return 0;
        });
        PressWith(*edit, VK_SHIFT, VK_F10);
        Pump();
        ASSERT_TRUE(listed) << "no details item in the field's menu";
        EXPECT_EQ(std::find(greyed.begin(), greyed.end(), UINT(ID_EDIT_ADDDETAILS)) == greyed.end(), offered);
    }
}
