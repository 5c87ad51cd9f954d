// Typed entries on an interview page committed on each of their events (the edit
// losing the focus, the view's commit before a command, the commit that also closes the
// copy), stored in the module, recalculated and shown; refused entries shown with their
// hint and kept as typed; the SSN-change message.

#include "core/ChildForms.h"
#include "core/TaxDate.h"
#include "interview/TaxEdit.h"
#include "tests/interview/TaxPageTesting.h"
#include "tests/support/ModalScript.h"
#include "ui/HintWnd.h"

namespace {

constexpr char kIncomePage[] = "<form><p>Other income <input field=USF1040.L21></p>"
                               "<p>Total income <input field=USF1040.L22></p>"
                               "<p>Signed <input field=USF1040.TPSignDate></p>"
                               "<p>SSN <input field=USF1040.SSN></p></form>";

} // namespace

class PageCommitTest : public TaxPageTest
{
protected:
    CTaxEdit* Edit(size_t i) { return ControlAs<CTaxEditFormControl>(i)->GetEdit(); }
    // Types into edit i as the user does: focus, keys.
    void TypeInto(size_t i, const std::string& text)
    {
        Edit(i)->SetFocus();
        SimulateTyping(*Edit(i), text);
    }
    LRESULT Commit(WPARAM mode = 0) { return page.SendMessage(UWM_COMMITFIELD, mode); }
};

TEST_F(PageCommitTest, LeavingTheFieldStoresRecalculatesAndShowsTheResult)
{
    LoadPage("USF1040", kIncomePage);
    const int before = shell.modifiedCalls;
    TypeInto(0, "1234.50");
    EXPECT_EQ(Edit(0)->GetWindowText(), "1234.50");
    SimulateKeystroke(*Edit(0), VK_TAB); // the focus moves on: the entry is committed

    CFormField* other = Field("USF1040", "L21");
    EXPECT_EQ(other->GetMoney(), 123500); // whole dollars
    EXPECT_TRUE(other->TestFlag(FLD_ENTRYMARK));
    EXPECT_TRUE(Copy("USF1040")->TestFlag(COPY_EDITMARK));
    EXPECT_GT(shell.modifiedCalls, before);
    EXPECT_EQ(Edit(0)->GetWindowText(), "1,235.00"); // shown as stored, with cents as every amount
    // The module recalculated the total, and the total's edit, now focused, shows it.
    EXPECT_EQ(CWnd::GetFocus(), Edit(1));
    EXPECT_EQ(Field("USF1040", "L22")->GetMoney(), 123500);
    EXPECT_EQ(Edit(1)->GetWindowText(), "1,235.00");
    // The view heard which field took the focus and saw the typing.
    ASSERT_FALSE(view.goToField.empty());
    EXPECT_EQ(view.goToField.front().first, other->GetFieldId());
    EXPECT_FALSE(view.fieldChanges.empty());
}

TEST_F(PageCommitTest, TheViewsCommitStoresTheFieldBeingEdited)
{
    LoadPage("USF1040", kIncomePage);
    TypeInto(0, "77");
    EXPECT_NE(Commit(), 0); // before a menu command, a navigation or a close
    EXPECT_EQ(Field("USF1040", "L21")->GetMoney(), 7700);
    EXPECT_FALSE(Edit(0)->GetModify());

    // Mode 1 also closes the copy (its shown mark goes), only when accepted.
    Copy("USF1040")->SetFlag(COPY_SHOWN, TRUE);
    TypeInto(2, "13/45/2008");
    EXPECT_EQ(Commit(1), 0);
    EXPECT_TRUE(Copy("USF1040")->TestFlag(COPY_SHOWN));
    SimulateTyping(*Edit(2), std::string(10, '\b'));
    SimulateTyping(*Edit(2), "4/15/2008");
    EXPECT_NE(Commit(1), 0);
    EXPECT_FALSE(Copy("USF1040")->TestFlag(COPY_SHOWN));

    // Nothing modified: accepted at once.
    EXPECT_NE(Commit(), 0);
}

// An entry put into a box while the keyboard is elsewhere (the details' total, written as
// their dialog closes and before the window has the keyboard back) is the box's entry:
// the keyboard coming back does not show the field's old amount over it, and the commit
// stores it.
TEST_F(PageCommitTest, AnEntryPutInWhileTheKeyboardIsAwayIsKeptWhenItComesBack)
{
    LoadPage("USF1040", kIncomePage);
    TypeInto(0, "500");
    EXPECT_NE(Commit(), 0);
    Edit(1)->SetFocus();
    Edit(0)->SetWindowText("700.00");
    Edit(0)->SetModify(true);
    Edit(0)->SetFocus();
    EXPECT_EQ(Edit(0)->GetWindowText(), "700.00");
    EXPECT_NE(Commit(), 0);
    EXPECT_EQ(Field("USF1040", "L21")->GetMoney(), 70000);
}

TEST_F(PageCommitTest, AFieldOfAnotherFormThanThePagesIsStoredToo)
{
    // A page of Schedule B that asks for Form 1040's tax-exempt interest, and another of
    // Form 1040 that asks for the interview's answers.
    ASSERT_NE(CreateRootForm(Federal(), Federal()->FindForm("USSchB")), nullptr);
    LoadPage("USSchB", "<form><p>Tax-exempt interest <input field=USF1040.L8b,1></p>"
                       "<p>Payer <input field=USSchB.PAYER(1)></p></form>");
    TypeInto(0, "320");
    SimulateKeystroke(*Edit(0), VK_TAB);
    EXPECT_EQ(Field("USF1040", "L8b")->GetMoney(), 32000);
    // The view's commit before a command stores it as well, and the focused field is
    // named by its own form.
    TypeInto(0, "410");
    EXPECT_NE(Commit(), 0);
    EXPECT_EQ(Field("USF1040", "L8b")->GetMoney(), 41000);
    Edit(0)->SetFocus();
    const auto* focused = reinterpret_cast<const FormLocator*>(page.SendMessage(UWM_GETFOCUSFIELD));
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->formId, Federal()->FindForm("USF1040"));
    EXPECT_EQ(focused->fieldId, Field("USF1040", "L8b")->GetFieldId());
    EXPECT_EQ(focused->copyNumber, Copy("USF1040")->GetCopyNumber());
}

TEST_F(PageCommitTest, ARefusedEntryIsKeptWithItsHintAndNotStored)
{
    LoadPage("USF1040", kIncomePage);
    TypeInto(2, "1/5/2007"); // before the first day the field takes (1 January 2008)
    SimulateKeystroke(*Edit(2), VK_TAB);
    PumpWaitingMessages(); // the hint is shown after the focus change
    CFormField* date = Field("USF1040", "TPSignDate");
    EXPECT_EQ(date->GetDate(), 0);
    EXPECT_FALSE(date->TestFlag(FLD_ENTRYMARK));
    EXPECT_EQ(CWnd::GetFocus(), Edit(2)); // back on the field
    EXPECT_EQ(Edit(2)->GetWindowText(), "01/05/2007");
    EXPECT_TRUE(page.GetHint().IsWindowVisible());
    EXPECT_EQ(page.GetHint().GetWindowText(), "Enter a date between 01/01/2008 and 12/31/2010");
    EXPECT_TRUE(Edit(2)->WasLastCommitRefused());
    // Every commit asks about the same edit until it is corrected.
    EXPECT_EQ(Commit(), 0);
    PumpWaitingMessages();

    SimulateTyping(*Edit(2), std::string(10, '\b'));
    SimulateTyping(*Edit(2), "4/15/2008");
    EXPECT_FALSE(page.GetHint().IsWindowVisible()); // typing again hides the hint
    EXPECT_NE(Commit(), 0);
    EXPECT_EQ(date->GetDate(), CTaxDate(15, 4, 2008).GetDayNumber());
}

TEST_F(PageCommitTest, AShapeRefusalShowsItsSentenceUnderTheField)
{
    LoadPage("USF1040", kIncomePage);
    // The mask lets "DIED" begin, but "DEAD" is no SSN: refused, whole, at commit.
    TypeInto(3, "DEAD");
    EXPECT_EQ(Commit(), 0);
    PumpWaitingMessages();
    EXPECT_EQ(page.GetHint().GetWindowText(), "Please enter a SSN as ###-##-####");
    EXPECT_TRUE(page.GetHint().IsWindowVisible());
    const CRect hint = page.GetHint().GetWindowRect();
    const CRect edit = Edit(3)->GetWindowRect();
    EXPECT_EQ(hint.top, edit.bottom); // under the field
    char text[32] = {};
    Field("USF1040", "SSN")->GetText(text, sizeof text);
    EXPECT_STREQ(text, "");
}

TEST_F(PageCommitTest, APendingEditThatWentWithItsPageIsForgotten)
{
    LoadPage("USF1040", kIncomePage);
    TypeInto(3, "12");
    EXPECT_EQ(Commit(), 0); // refused; the hint is posted
    // A page change that asked no commit takes the edit away before the hint is shown.
    LoadPage("USF1040", "<p>Another page</p>");
    PumpWaitingMessages();
    EXPECT_NE(Commit(), 0);
    EXPECT_FALSE(page.GetHint().IsWindowVisible());
}

TEST_F(PageCommitTest, ChangingAnEnteredSsnIsQuestionedOncePerView)
{
    LoadPage("USF1040", kIncomePage);
    TypeInto(3, "123456789");
    EXPECT_NE(Commit(), 0); // the first entry: no question
    ModalScript script;
    script.Answer(IDOK);
    Edit(3)->SetSel(0, -1);
    SimulateTyping(*Edit(3), "987654321");
    EXPECT_NE(Commit(), 0);
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_EQ(script.Texts()[0].rfind("The Social Security Number has been altered", 0), 0u);
    Edit(3)->SetSel(0, -1);
    SimulateTyping(*Edit(3), "111223333");
    EXPECT_NE(Commit(), 0);
    EXPECT_EQ(script.Count(), 1u);
    char text[32] = {};
    Field("USF1040", "SSN")->GetText(text, sizeof text);
    EXPECT_STREQ(text, "111-22-3333");
}

TEST_F(PageCommitTest, AnEmptiedFieldLosesItsEntryMark)
{
    Field("USF1040", "L21")->SetMoney(5000);
    LoadPage("USF1040", kIncomePage);
    Edit(0)->SetFocus();
    Edit(0)->SetSel(0, -1);
    SimulateKeystroke(*Edit(0), VK_BACK);
    EXPECT_NE(Commit(), 0);
    EXPECT_EQ(Field("USF1040", "L21")->GetMoney(), 0);
    EXPECT_FALSE(Field("USF1040", "L21")->TestFlag(FLD_ENTRYMARK));
}

TEST_F(PageCommitTest, TheRightButtonOnAnotherFieldCommitsTheOneBeingEdited)
{
    LoadPage("USF1040", kIncomePage);
    // A refused entry in the date keeps the focus there: no menu opens on the other field.
    TypeInto(2, "13");
    SimulateMouse(*Edit(0), WM_RBUTTONDOWN, CPoint(5, 5));
    PumpWaitingMessages();
    EXPECT_EQ(CWnd::GetFocus(), Edit(2));
    EXPECT_EQ(Field("USF1040", "TPSignDate")->GetDate(), 0);
    // An accepted entry is stored, and the menu opens on the field clicked.
    SimulateTyping(*Edit(2), std::string(2, '\b'));
    SimulateTyping(*Edit(2), "4/15/2008");
    ModalScript script;
    script.Answer(0); // the menu closes with nothing chosen
    SimulateMouse(*Edit(0), WM_RBUTTONDOWN, CPoint(5, 5));
    EXPECT_EQ(Field("USF1040", "TPSignDate")->GetDate(), CTaxDate(15, 4, 2008).GetDayNumber());
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_EQ(script.ShownModals()[0].kind, ModalKind::PopupMenu);
    EXPECT_EQ(CWnd::GetFocus(), Edit(0));
}

TEST_F(PageCommitTest, ALocatorOfAModuleNoLongerLoadedMeansNoFormContext)
{
    FormLocator gone{};
    gone.moduleIndex = 9; // a state module removed since the locator was kept
    gone.formId = 1;
    gone.copyNumber = 1;
    page.SetFormContext(gone);
    EXPECT_EQ(page.GetDocument().GetFormManager(), nullptr);
    ASSERT_TRUE(page.LoadHTML("<form><input field=USF1040.SSN></form>"));
    EXPECT_EQ(ControlAs<CTaxEditFormControl>(0), nullptr); // a plain text box: nothing to bind to
    EXPECT_EQ(page.SendMessage(UWM_GETFOCUSFIELD) != 0, true);
}
