// The field edit's guards on a page: a calculated field asks before it is altered, on
// every path; a protected field cannot be changed by any path; the override commands
// and Esc.

#include "interview/FieldOverride.h"
#include "interview/TaxEdit.h"
#include "tests/interview/TaxPageTesting.h"
#include "tests/support/ModalScript.h"
#include "ui/AppServices.h"
#include "ui/HintWnd.h"

namespace {

constexpr char kPage[] = "<form><p>Total income <input field=USF1040.L22></p>"
                         "<p>Taxable income <input field=USF1040.L43></p>"
                         "<p>Other income <input field=USF1040.L21></p></form>";

} // namespace

class FieldEditTest : public TaxPageTest
{
protected:
    void SetUp() override
    {
        TaxPageTest::SetUp();
        FieldEditHooks hooks;
        hooks.overrideDialog = [this](CWnd*, CFormField* field, WORD form, bool inWindowView) {
            overrideAsked.push_back({field, form, inWindowView});
            return overrideAnswer;
        };
        SetFieldEditHooks(hooks);
        previousServices = SetAppServices(&services);
        LoadPage("USF1040", kPage);
    }
    void TearDown() override
    {
        SetAppServices(previousServices);
        TaxPageTest::TearDown();
    }
    CTaxEdit* Edit(size_t i) { return ControlAs<CTaxEditFormControl>(i)->GetEdit(); }
    // Puts text on the clipboard, copied from a name's edit (no mask) as the user would;
    // it leaves that edit's page loaded.
    void CopyToClipboard(const char* text)
    {
        LoadPage("USF1040", "<form><input field=USF1040.TPFName></form>");
        Edit(0)->SetWindowText(text);
        Edit(0)->SetSel(0, -1);
        Edit(0)->SendMessage(WM_COPY);
    }

    struct Asked
    {
        CFormField* field;
        WORD form;
        bool inWindowView;
    };
    std::vector<Asked> overrideAsked;
    int overrideAnswer = 2; // cancel
    // The application as far as the edit asks it: the window that is the lower window view.
    struct LowerPaneServices : CAppServices
    {
        CWnd* GetLowerPane() override { return lowerPane; }
        CWnd* lowerPane = nullptr;
    } services;
    CAppServices* previousServices = nullptr;
};

TEST_F(FieldEditTest, TypingIntoACalculatedFieldAsksFirst)
{
    CFormField* total = Field("USF1040", "L22");
    Edit(0)->SetFocus();
    SimulateTyping(*Edit(0), "5"); // cancelled: nothing typed
    ASSERT_EQ(overrideAsked.size(), 1u);
    EXPECT_EQ(overrideAsked[0].field, total);
    EXPECT_EQ(overrideAsked[0].form, Federal()->FindForm("USF1040"));
    EXPECT_FALSE(overrideAsked[0].inWindowView);
    EXPECT_EQ(Edit(0)->GetWindowText(), "");
    EXPECT_FALSE(total->TestFlag(FLD_OVERRIDDEN));

    overrideAnswer = 1027; // override: the character is typed, the field overridden
    SimulateTyping(*Edit(0), "5");
    EXPECT_EQ(Edit(0)->GetWindowText(), "5");
    EXPECT_TRUE(total->TestFlag(FLD_OVERRIDDEN));
    SimulateTyping(*Edit(0), "00"); // no more questions once overridden
    EXPECT_EQ(overrideAsked.size(), 2u);
    EXPECT_NE(page.SendMessage(UWM_COMMITFIELD), 0);
    EXPECT_EQ(total->GetMoney(), 50000);
}

TEST_F(FieldEditTest, PasteAndDeleteOnACalculatedFieldAskTheSameQuestion)
{
    Field("USF1040", "L21")->SetMoney(12300);
    Field("USF1040", "L21")->Changed();
    LoadPage("USF1040", kPage);
    Edit(0)->SetFocus();
    Edit(0)->SetSel(0, -1);
    SimulateKeystroke(*Edit(0), VK_DELETE);
    Edit(0)->SendMessage(WM_CUT);
    Edit(0)->SendMessage(WM_PASTE);
    EXPECT_EQ(overrideAsked.size(), 3u);
    EXPECT_EQ(Edit(0)->GetWindowText(), "123.00");
}

// Delete deletes the selection or the character after the caret in a masked field, as
// Backspace deletes the one before it: no key is refused and no hint shows; what is left
// is not shaped again (the SSN's dash stays deleted).
TEST_F(FieldEditTest, DeleteDeletesInAnAmountAndAnSsn)
{
    struct Case
    {
        const char* name;
        size_t edit; // in the page below: 0 an amount, 1 an SSN
        int selStart;
        int selEnd;
        const char* left;
    };
    const Case cases[] = {
        {"amount selected", 0, 0, -1, ""},        {"amount, caret first", 0, 0, 0, "23.00"},
        {"SSN selected", 1, 0, -1, ""},           {"SSN, caret first", 1, 0, 0, "23-45-6789"},
        {"SSN, the dash", 1, 3, 3, "12345-6789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadPage("USF1040", "<form></form>"); // the last case's entry stored before the values are set
        Field("USF1040", "L21")->SetMoney(12300);
        Field("USF1040", "SSN")->SetText("123-45-6789");
        Field("USF1040", "SSN")->Changed();
        LoadPage("USF1040", "<form><input field=USF1040.L21><input field=USF1040.SSN></form>");
        CTaxEdit* edit = Edit(c.edit);
        edit->SetFocus();
        PumpWaitingMessages();
        edit->SetSel(c.selStart, c.selEnd);
        SimulateKeystroke(*edit, VK_DELETE);
        EXPECT_EQ(edit->GetWindowText(), c.left);
        EXPECT_FALSE(edit->IsHintShown());
        EXPECT_FALSE(page.GetHint().GetSafeHwnd() && page.GetHint().IsWindowVisible());
    }
    EXPECT_TRUE(overrideAsked.empty());
}

// On a calculated field Delete asks the override question once; answered Yes, it deletes.
TEST_F(FieldEditTest, DeleteOnACalculatedFieldDeletesOnceOverridden)
{
    Field("USF1040", "L21")->SetMoney(12300);
    Field("USF1040", "L21")->Changed();
    LoadPage("USF1040", kPage);
    overrideAnswer = 1027;
    Edit(0)->SetFocus();
    Edit(0)->SetSel(0, 0);
    SimulateKeystroke(*Edit(0), VK_DELETE);
    EXPECT_EQ(overrideAsked.size(), 1u);
    EXPECT_TRUE(Field("USF1040", "L22")->TestFlag(FLD_OVERRIDDEN));
    EXPECT_EQ(Edit(0)->GetWindowText(), "23.00");
    EXPECT_FALSE(Edit(0)->IsHintShown());
}

TEST_F(FieldEditTest, InTheLowerWindowViewTheWarningAndTheEFileQuestionAsk)
{
    services.lowerPane = &view;
    ModalScript script;
    script.Answer(IDNO); // "Warning": keep the calculated value
    Edit(0)->SetFocus();
    SimulateTyping(*Edit(0), "7");
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_EQ(script.ShownModals()[0].resourceId, static_cast<int>(CAlterValueDlg::IDD));
    EXPECT_EQ(Edit(0)->GetWindowText(), "");

    script.Answer(IDYES).Answer(IDYES); // Warning, then the e-file question (federal)
    SimulateTyping(*Edit(0), "7");
    ASSERT_EQ(script.Count(), 3u);
    EXPECT_EQ(script.Texts()[2], kOverrideEFileQuestion);
    EXPECT_EQ(script.Texts()[2].rfind("If you override this calculated field you will NOT", 0), 0u);
    EXPECT_EQ(Edit(0)->GetWindowText(), "7");
    EXPECT_TRUE(Field("USF1040", "L22")->TestFlag(FLD_OVERRIDDEN));
    EXPECT_TRUE(overrideAsked.empty());
}

TEST_F(FieldEditTest, AProtectedFieldIsChangedByNoPath)
{
    CFormField* taxable = Field("USF1040", "L43"); // worked out and shown only
    ASSERT_TRUE(taxable->TestFlag(FLD_PROTECTED));
    CopyToClipboard("999"); // an amount: the paste is refused for the field, not by the mask
    LoadPage("USF1040", kPage);
    ModalScript script;
    script.AnswerAllWith(IDOK);
    Edit(1)->SetFocus();
    SimulateTyping(*Edit(1), "9");
    SimulateKeystroke(*Edit(1), VK_BACK);
    SimulateKeystroke(*Edit(1), VK_DELETE);
    Edit(1)->SendMessage(WM_PASTE);
    Edit(1)->SendMessage(WM_CUT);
    Edit(1)->SendMessage(WM_CLEAR);
    EXPECT_EQ(script.Count(), 6u);
    for (const std::string& text : script.Texts())
        EXPECT_EQ(text, "You may not modify a protected field");
    // Text put into the edit from outside is not stored either.
    page.SendMessage(UWM_SETFIELDTEXT, reinterpret_cast<WPARAM>("999"));
    EXPECT_EQ(page.SendMessage(UWM_COMMITFIELD), 0);
    EXPECT_EQ(taxable->GetMoney(), 0);
}

TEST_F(FieldEditTest, ClearingAnOverrideGivesTheValueBackToTheModule)
{
    CFormField* total = Field("USF1040", "L22");
    overrideAnswer = 1027;
    Edit(0)->SetFocus();
    SimulateTyping(*Edit(0), "999");
    EXPECT_NE(page.SendMessage(UWM_COMMITFIELD), 0);
    EXPECT_EQ(total->GetMoney(), 99900);
    // Delete with the whole text selected clears the override instead of the text.
    Edit(0)->SetSel(0, -1);
    SimulateKeystroke(*Edit(0), VK_DELETE);
    EXPECT_FALSE(total->TestFlag(FLD_OVERRIDDEN));
    EXPECT_FALSE(total->TestFlag(FLD_ENTRYMARK));
    EXPECT_EQ(total->GetMoney(), 0); // worked out again
    EXPECT_EQ(Edit(0)->GetWindowText(), "");
    EXPECT_EQ(view.fieldChanges.back(), "");
}

// Clearing the override of a field whose typed entry was refused gives the field back
// to the calculation: the edit shows the calculated value with no hint, and the page
// lets it go. By the menu command, and by Delete with the whole text selected.
TEST_F(FieldEditTest, ClearingAnOverrideDropsARefusedEntry)
{
    for (const bool byDelete : {false, true}) {
        SCOPED_TRACE(byDelete ? "Delete" : "Clear Override");
        LoadPage("USF1040", "<form></form>");
        Field("USF1040", "L21")->SetMoney(12300);
        Field("USF1040", "L21")->Changed();
        LoadPage("USF1040", kPage);
        CFormField* total = Field("USF1040", "L22");
        ASSERT_EQ(total->GetMoney(), 12300);
        overrideAnswer = 1027;
        Edit(0)->SetFocus();
        PumpWaitingMessages();
        Edit(0)->SetSel(0, -1);
        SimulateTyping(*Edit(0), "-");
        ASSERT_TRUE(total->TestFlag(FLD_OVERRIDDEN));
        SimulateKeystroke(*Edit(0), VK_TAB); // refused: "-" is no amount
        PumpWaitingMessages();
        ASSERT_EQ(CWnd::GetFocus(), Edit(0));
        ASSERT_TRUE(Edit(0)->WasLastCommitRefused());
        if (byDelete) {
            Edit(0)->SetSel(0, -1);
            SimulateKeystroke(*Edit(0), VK_DELETE);
        } else {
            Edit(0)->SendMessage(WM_COMMAND, ID_EDIT_CLEAROVERRIDE, 0);
        }
        PumpWaitingMessages();
        EXPECT_FALSE(total->TestFlag(FLD_OVERRIDDEN));
        EXPECT_EQ(Edit(0)->GetWindowText(), "123.00");
        EXPECT_FALSE(Edit(0)->GetModify());
        EXPECT_FALSE(page.GetHint().IsWindowVisible());
        EXPECT_NE(page.SendMessage(UWM_COMMITFIELD), 0);
        EXPECT_EQ(total->GetMoney(), 12300);
    }
}

TEST_F(FieldEditTest, OverridingAFederalFieldAsksAboutElectronicFiling)
{
    CFormField* total = Field("USF1040", "L22");
    ModalScript script;
    script.Answer(IDNO);
    OverrideField(total);
    EXPECT_FALSE(total->TestFlag(FLD_OVERRIDDEN));
    script.Answer(IDYES);
    OverrideField(total);
    EXPECT_TRUE(total->TestFlag(FLD_OVERRIDDEN));
    EXPECT_EQ(script.Count(), 2u);
    // A mark of a choice group overrides the whole group, and clears it the same way.
    SetFieldOverride(Field("USF1040", "FS1"), TRUE);
    EXPECT_TRUE(Field("USF1040", "FS4")->TestFlag(FLD_OVERRIDDEN));
    SetFieldOverride(Field("USF1040", "FS4"), FALSE);
    EXPECT_FALSE(Field("USF1040", "FS1")->TestFlag(FLD_OVERRIDDEN));
    // A module that does not file electronically is not asked about.
    FieldEditHooks hooks;
    hooks.isEFileModule = [](const std::string&) { return false; };
    SetFieldEditHooks(hooks);
    OverrideField(Field("USF1040", "L43"));
    EXPECT_EQ(script.Count(), 2u);
}

TEST_F(FieldEditTest, EscSwitchesBetweenTheTextBeforeAndTheTextTyped)
{
    Field("USF1040", "L21")->SetMoney(700); // whole dollars: shown as "7.00"
    LoadPage("USF1040", kPage);
    Edit(2)->SetFocus();
    Edit(2)->SetSel(0, -1);
    SimulateTyping(*Edit(2), "25");
    SimulateKeystroke(*Edit(2), VK_ESCAPE);
    EXPECT_EQ(Edit(2)->GetWindowText(), "7.00");
    SimulateKeystroke(*Edit(2), VK_ESCAPE);
    EXPECT_EQ(Edit(2)->GetWindowText(), "25");
    EXPECT_TRUE(Edit(2)->GetModify());
}

// An overridden field holds what the user typed, as any field that takes entries: Esc
// switches there too.
TEST_F(FieldEditTest, EscSwitchesTheTextOfAnOverriddenFieldToo)
{
    CFormField* total = Field("USF1040", "L22");
    total->SetFlag(FLD_OVERRIDDEN, TRUE);
    total->SetMoney(500);
    LoadPage("USF1040", kPage);
    Edit(0)->SetFocus();
    Edit(0)->SetSel(0, -1);
    ASSERT_EQ(Edit(0)->GetWindowText(), "5.00");
    SimulateTyping(*Edit(0), "99");
    SimulateKeystroke(*Edit(0), VK_ESCAPE);
    EXPECT_EQ(Edit(0)->GetWindowText(), "5.00");
    SimulateKeystroke(*Edit(0), VK_ESCAPE);
    EXPECT_EQ(Edit(0)->GetWindowText(), "99");
    EXPECT_TRUE(overrideAsked.empty());
}

TEST_F(FieldEditTest, EscAfterTheMenusPasteCutOrDeleteBringsBackTheTextBefore)
{
    // The field's menu changes the text without a key going down first: Esc still puts
    // back the amount from before, which leaving the field then keeps.
    struct Case
    {
        const char* name;
        UINT command;
        const char* changed;
    };
    const Case cases[] = {{"paste", ID_EDIT_PASTE, "999"}, {"cut", ID_EDIT_CUT, ""}, {"delete", ID_EDIT_DELETE, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "999" on the clipboard, copied from an edit as the user would.
        LoadPage("USF1040", kPage);
        Edit(0)->SetWindowText("999");
        Edit(0)->SetSel(0, -1);
        Edit(0)->SendMessage(WM_COPY);
        Field("USF1040", "L21")->SetMoney(1240000);
        LoadPage("USF1040", kPage);
        Edit(2)->SetFocus();
        Edit(2)->SetSel(0, -1);
        Edit(2)->SendMessage(WM_COMMAND, c.command, 0);
        EXPECT_EQ(Edit(2)->GetWindowText(), c.changed);
        SimulateKeystroke(*Edit(2), VK_ESCAPE);
        EXPECT_EQ(Edit(2)->GetWindowText(), "12,400.00");
        EXPECT_NE(page.SendMessage(UWM_COMMITFIELD), 0);
        EXPECT_EQ(Field("USF1040", "L21")->GetMoney(), 1240000);
    }
}

// A paste into an amount or an SSN is typed through the mask one character at a time: one
// the mask refuses leaves the text, the selection and the modified state as they were
// and shows the hint, as a refused key does, and asks no override question; one it takes
// is shaped as typing it would be, and Esc brings back the text from before it.
TEST_F(FieldEditTest, APasteIsJudgedAsTypingIt)
{
    struct Case
    {
        const char* name;
        size_t edit; // in the page below: 0 an amount of 123.00, 1 an empty SSN, 2 a calculated amount
        int selStart;
        int selEnd;
        const char* pasted;
        const char* after; // the text before it where the paste is refused
        bool refused;
        int64_t cents; // stored after an accepted paste into an amount; -1 not checked
    };
    const Case cases[] = {
        {"letters over a selected amount", 0, 0, 6, "abc", "123.00", true, -1},
        {"a letter among digits", 0, 0, 0, "1a2", "123.00", true, -1},
        {"letters into a calculated amount", 2, 0, 6, "abc", "123.00", true, -1},
        {"an amount as shown, with its comma", 0, 0, 6, "1,234.56", "1,234.56", false, 123500}, // whole dollars
        {"digits after the amount", 0, 3, 6, "45", "12345", false, 1234500},
        {"digits into an SSN", 1, 0, 0, "123456789", "123-45-6789", false, -1},
        {"an SSN with its dashes", 1, 0, 0, "123-45-6789", "123-45-6789", false, -1},
        {"a tenth digit of an SSN", 1, 0, 0, "1234567890", "", true, -1},
        {"a letter in an SSN", 1, 0, 0, "12345678x", "", true, -1},
    };
    ModalScript script;
    script.AnswerAllWith(IDOK); // the SSN of the return altered
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CopyToClipboard(c.pasted);
        LoadPage("USF1040", "<form></form>"); // the last case's entry stored before the values are set
        Field("USF1040", "L21")->SetMoney(12300);
        Field("USF1040", "L21")->Changed();
        Field("USF1040", "SSN")->SetText("");
        Field("USF1040", "SSN")->Changed();
        LoadPage("USF1040", "<form><input field=USF1040.L21><input field=USF1040.SSN><input field=USF1040.L22></form>");
        CTaxEdit* edit = Edit(c.edit);
        edit->SetFocus();
        PumpWaitingMessages();
        const std::string before = edit->GetWindowText();
        edit->SetSel(c.selStart, c.selEnd);
        edit->SendMessage(WM_PASTE);
        PumpWaitingMessages();
        EXPECT_EQ(edit->GetWindowText(), c.after);
        EXPECT_EQ(edit->IsHintShown(), c.refused);
        EXPECT_EQ(page.GetHint().GetSafeHwnd() && page.GetHint().IsWindowVisible(), c.refused);
        EXPECT_EQ(edit->GetModify(), !c.refused);
        int start = 0;
        int end = 0;
        edit->GetSel(start, end);
        if (c.refused) {
            EXPECT_EQ(start, c.selStart);
            EXPECT_EQ(end, c.selEnd);
            continue;
        }
        const int length = static_cast<int>(std::string(c.after).size());
        EXPECT_EQ(start, length);
        EXPECT_EQ(end, length);
        SimulateKeystroke(*edit, VK_ESCAPE);
        EXPECT_EQ(edit->GetWindowText(), before);
        SimulateKeystroke(*edit, VK_ESCAPE);
        EXPECT_EQ(edit->GetWindowText(), c.after);
        EXPECT_NE(page.SendMessage(UWM_COMMITFIELD), 0);
        if (c.cents >= 0) {
            EXPECT_EQ(Field("USF1040", "L21")->GetMoney(), c.cents);
        }
    }
    EXPECT_TRUE(overrideAsked.empty());
    EXPECT_FALSE(Field("USF1040", "L22")->TestFlag(FLD_OVERRIDDEN));
}
