// The page's controls that store at once: radio buttons of a choice group, drop-down
// lists, answer buttons with their page commands, the keyboard within a group, and the
// list of a form's copies with its NEWFORM, REVIEWFORM and DELETEFORM buttons.

#include "interview/TaxComboBox.h"
#include "interview/TaxMarkButtons.h"
#include "interview/TaxPushButton.h"
#include "interview/TaxTreeCtrl.h"
#include "tests/interview/TaxPageTesting.h"
#include "tests/support/ModalScript.h"

#include <algorithm>

class TaxButtonsTest : public TaxPageTest
{
protected:
    CTaxRadioButton* Radio(size_t i) { return ControlAs<CTaxRadioButtonFormControl>(i)->GetButton(); }
    CTaxPushButton* Push(size_t i) { return ControlAs<CTaxButtonFormControl>(i)->GetButton(); }
};

TEST_F(TaxButtonsTest, AChoiceIsStoredAtOnceAndClearsItsGroup)
{
    LoadPage("USF1040", "<form><input field=USF1040.FS1 name=fs text=Single>"
                        "<input field=USF1040.FS2 name=fs text=Joint>"
                        "<input field=USF1040.FS4 name=fs text=Head></form>");
    const int before = shell.modifiedCalls;
    SimulateClick(*Radio(1), CPoint(4, 4));
    EXPECT_EQ(Field("USF1040", "FS2")->GetCheck(), 1);
    EXPECT_TRUE(Field("USF1040", "FS2")->TestFlag(FLD_ENTRYMARK));
    EXPECT_GT(shell.modifiedCalls, before);
    SimulateClick(*Radio(2), CPoint(4, 4));
    EXPECT_EQ(Field("USF1040", "FS2")->GetCheck(), 0); // the module cleared the other member
    EXPECT_EQ(Field("USF1040", "FS4")->GetCheck(), 1);
    EXPECT_FALSE(Radio(1)->GetCheck());
    EXPECT_EQ(view.fieldChanges.size(), 2u);

    // The arrows walk the group round and never change a mark; Tab leaves it whole.
    Radio(2)->SetFocus();
    SimulateKeystroke(*Radio(2), VK_DOWN);
    EXPECT_EQ(CWnd::GetFocus(), Radio(0));
    SimulateKeystroke(*Radio(0), VK_UP);
    EXPECT_EQ(CWnd::GetFocus(), Radio(2));
    EXPECT_EQ(Field("USF1040", "FS4")->GetCheck(), 1);
}

TEST_F(TaxButtonsTest, AListStoresItsChoiceAndEmptiesOnDelete)
{
    LoadPage("USF1040", "<form><input field=USF1040.DepRel(1)></form>");
    CTaxComboBox* list = ControlAs<CTaxComboBoxFormControl>(0)->GetCombo();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetLBText(1), "Daughter");
    EXPECT_EQ(list->GetCurSel(), -1);
    list->SetFocus();
    list->SetCurSel(2);
    list->StoreSelection();
    CFormField* relationship = Field("USF1040", "DepRel", 1);
    EXPECT_EQ(relationship->GetChoiceIndex(), 2);
    EXPECT_TRUE(relationship->TestFlag(FLD_ENTRYMARK));
    SimulateKeystroke(*list, VK_DELETE);
    EXPECT_EQ(relationship->GetChoiceIndex(), -1);
    EXPECT_FALSE(relationship->TestFlag(FLD_ENTRYMARK));
}

// A list stores its choice at once, and says so as the page says of an entry it stored
// (kFieldStored), so the form beside the page draws what the return now works out from
// the choice; a choice emptied by Delete is a store too.
TEST_F(TaxButtonsTest, AListsChoiceIsToldAsStoredAsAnEntrysIs)
{
    LoadPage("USF1040", "<form><input field=USF1040.DepRel(1)></form>");
    CTaxComboBox* list = ControlAs<CTaxComboBoxFormControl>(0)->GetCombo();
    ASSERT_NE(list, nullptr);
    list->SetFocus();
    for (UINT key : {VK_DOWN, VK_DELETE}) {
        SCOPED_TRACE(key);
        view.fieldChangeKinds.clear();
        SimulateKeystroke(*list, key);
        EXPECT_EQ(std::count(view.fieldChangeKinds.begin(), view.fieldChangeKinds.end(), kFieldStored), 1);
    }
    EXPECT_EQ(Field("USF1040", "DepRel", 1)->GetChoiceIndex(), -1);
}

// A list opened with the mouse and closed with Escape keeps the keyboard: the keys typed
// next go to it at once (Delete empties it, a letter chooses the first choice it begins),
// as they do when the list was reached by Tab. The Escape passes up from the list inside
// the drop-down to the drop-down it has closed.
TEST_F(TaxButtonsTest, AListClosedWithEscapeTakesTheNextKeys)
{
    LoadPage("USF1040", "<form><input field=USF1040.DepRel(1)></form>");
    CTaxComboBox* list = ControlAs<CTaxComboBoxFormControl>(0)->GetCombo();
    ASSERT_NE(list, nullptr);
    CFormField* relationship = Field("USF1040", "DepRel", 1);
    relationship->SetChoiceIndex(1);
    list->UpdateFromField();
    SimulateClick(*list, CPoint(6, 6));
    PumpWaitingMessages();
    ASSERT_TRUE(list->GetDroppedState());
    ASSERT_EQ(CWnd::GetFocus(), list);
    SimulateKeystrokeInDroppedList(*list, VK_ESCAPE);
    PumpWaitingMessages();
    ASSERT_FALSE(list->GetDroppedState());
    ASSERT_EQ(CWnd::GetFocus(), list);
    EXPECT_EQ(relationship->GetChoiceIndex(), 1) << "Escape chooses nothing";

    // Each key as soon as the one before it: an emptying key leaves nothing behind for
    // the letter after it to be read with.
    const struct
    {
        UINT key;
        const char* typed;
        int chosen;
    } keys[] = {{VK_DELETE, "o", 8}, {VK_BACK, "d", 1}};
    for (const auto& row : keys) {
        SimulateKeystroke(*list, row.key);
        EXPECT_EQ(relationship->GetChoiceIndex(), -1);
        EXPECT_FALSE(relationship->TestFlag(FLD_ENTRYMARK));
        SimulateTyping(*list, row.typed);
        EXPECT_EQ(relationship->GetChoiceIndex(), row.chosen) << row.typed;
    }
    EXPECT_EQ(list->GetSelectedText(), "Daughter");
}

TEST_F(TaxButtonsTest, AnAnswerButtonChoosesItsFieldAndSendsItsCommand)
{
    LoadPage("USF1040", "<form><input type=button name=IDC_ANSWER text=Yes field=USF1040.FS1 "
                        "script=IV_USInterview_Step_2 src=IDB_MDKBTN>"
                        "<input type=button name=IDC_OTHER text=No field=USF1040.FS2 src=IDB_MDKBTN></form>");
    Field("USF1040", "FS2")->SetCheck(1);
    page.PressAnswerButton('y'); // the interview's keyboard command
    EXPECT_EQ(Field("USF1040", "FS1")->GetCheck(), 1);
    EXPECT_EQ(Field("USF1040", "FS2")->GetCheck(), 0);
    ASSERT_EQ(view.pageCommands.size(), 1u);
    EXPECT_EQ(view.pageCommands[0], std::make_pair(std::string("IDC_ANSWER"), std::string("IV_USInterview_Step_2")));
    page.PressAnswerButton('c'); // no Continue on the page: nothing
    EXPECT_EQ(view.pageCommands.size(), 1u);
}

TEST_F(TaxButtonsTest, APageReplacedByItsOwnButtonKeepsTheButtonUntilItsClickEnds)
{
    // The view answers the page command by loading the next page into the same view,
    // from inside the button's click (ASan checks that nothing freed is used).
    view.onPageCommand = [this] { page.LoadHTML("<form><input type=button name=IDC_NEXT text=Again src=IDB_MDKBTN>"); };
    LoadPage("USF1040", "<form><input type=button name=IDC_NEXT text=Continue src=IDB_MDKBTN></form>");
    CTaxPushButton* button = Push(0);
    const CRect rect = button->GetWindowRect();
    ASSERT_GT(rect.Width(), 0);
    SimulateClick(*button, CPoint(rect.Width() / 2, rect.Height() / 2));
    PumpWaitingMessages();
    ASSERT_EQ(view.pageCommands.size(), 1u);
    EXPECT_EQ(view.pageCommands[0].first, "IDC_NEXT");
    ASSERT_NE(Push(0), nullptr);
    EXPECT_EQ(Push(0)->GetText(), "Again");
}

TEST_F(TaxButtonsTest, TheCopyListListsCopiesAndDrivesItsButtons)
{
    const WORD w2 = Federal()->FindForm("USDW2");
    CFormCopy* first = Federal()->CreateCopy(w2, TRUE, 0);
    ASSERT_NE(first, nullptr);
    first->GetField(Federal()->FindField(w2, "EmpName", 0))->SetText("Acme Tools");
    ASSERT_NE(Federal()->CreateCopy(w2, TRUE, 0), nullptr);
    std::vector<FormLocator> pages;
    FieldEditHooks hooks;
    hooks.setPageForm = [&](CWnd*, const FormLocator& copy, const std::string& script, const std::string& question) {
        pages.push_back(copy);
        EXPECT_EQ(script, "IV_USSTEP3");
        EXPECT_EQ(question, "W2ENTRY");
    };
    SetFieldEditHooks(hooks);
    view.interview = true;
    LoadPage("USF1040", "<form><input type=copylist form=USDW2>"
                        "<input type=button name=NEWFORM text=New script=IV_USSTEP3_W2ENTRY src=IDB_MDKBTN>"
                        "<input type=button name=REVIEWFORM text=Review script=IV_USSTEP3_W2ENTRY src=IDB_MDKBTN>"
                        "<input type=button name=DELETEFORM text=Delete src=IDB_MDKBTN></form>");
    CTaxTreeCtrl* tree = ControlAs<CTaxCopyListFormControl>(0)->GetTree();
    ASSERT_NE(tree, nullptr);
    HTREEITEM root = tree->GetRootItem();
    std::vector<std::string> items;
    for (HTREEITEM item = tree->GetChildItem(root); item; item = tree->GetNextSiblingItem(item))
        items.push_back(tree->GetItemText(item));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_NE(items[0].find("Form W-2 - Acme Tools"), std::string::npos);
    EXPECT_NE(items[1].find("Untitled Copy"), std::string::npos);
    EXPECT_EQ(items[2], "New Copy");
    // Nothing chosen: only a new copy can be made.
    EXPECT_TRUE(Push(1)->IsWindowEnabled());
    EXPECT_FALSE(Push(2)->IsWindowEnabled());
    EXPECT_FALSE(Push(3)->IsWindowEnabled());

    HTREEITEM second = tree->GetNextSiblingItem(tree->GetChildItem(root));
    tree->SelectItem(second);
    EXPECT_TRUE(Push(2)->IsWindowEnabled());
    EXPECT_TRUE(Push(3)->IsWindowEnabled());
    // Enter opens the selected copy through REVIEWFORM, then sends its command.
    tree->SetFocus();
    SimulateKeystroke(*tree, VK_RETURN);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].formId, w2);
    EXPECT_EQ(pages[0].copyNumber, Federal()->GetCopyAt(w2, 2)->GetCopyNumber());
    EXPECT_EQ(view.pageCommands.back().first, "REVIEWFORM");

    // DELETEFORM asks, then deletes and lists the copies again.
    ModalScript script;
    script.Answer(IDYES);
    Push(3)->Clicked();
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_EQ(script.Texts()[0], "Do you wish to delete Federal Form W-2?");
    EXPECT_EQ(Federal()->GetCopyCount(w2), 1);
    EXPECT_EQ(view.pageCommands.back().first, "DELETEFORM");
    int count = 0;
    for (HTREEITEM item = tree->GetChildItem(tree->GetRootItem()); item; item = tree->GetNextSiblingItem(item))
        ++count;
    EXPECT_EQ(count, 2); // the copy left and New Copy
}
