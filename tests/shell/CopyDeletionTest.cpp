// A form copy deleted while a form window shows it, by every road a user takes: the
// window forgets the copy before it goes, and nothing uses it afterwards.

#include "tests/shell/InterviewAppTesting.h"

#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "forms/FormItemCommands.h"
#include "forms/FormWnd.h"
#include "forms/FormsSplitterView.h"
#include "forms/FormsTreeView.h"
#include "forms/FormsView.h"
#include "interview/TaxTreeCtrl.h"
#include "platform/testing/TestInput.h"
#include "shell/WindowView.h"
#include "ui/Messages.h"

namespace {

class CopyDeletionTest : public InterviewAppTest
{
protected:
    void SetUp() override
    {
        InterviewAppTest::SetUp();
        StartAndSettle();
    }
    CFormManager* Forms() { return Federal()->GetFormManager(); }
    int W2Count() { return Forms()->GetCopyCount(Forms()->FindForm("USDW2")); }
    // 3 Federal Q&A, Wages: Yes lists the Forms W-2; the first chosen and Edit.
    void OpenTheFirstW2FromItsList()
    {
        Frame()->SendMessage(WM_COMMAND, ID_RETURN_FEDERALQNA);
        Pump();
        ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP3");
        Continue();
        ASSERT_EQ(Page(), "IV_USINTERVIEW_W2QUESTION");
        ClickPageField(View(), "USFInterview", "HaveW2Yes");
        ASSERT_EQ(Page(), "IV_USINTERVIEW_W2LIST");
        CTaxTreeCtrl* list = nullptr;
        for (CFormControl* control : View().GetPageView().GetDocument().FormControls())
            if (auto* copies = dynamic_cast<CTaxCopyListFormControl*>(control))
                list = copies->GetTree();
        ASSERT_TRUE(list);
        list->SelectItem(list->GetChildItem(list->GetRootItem()));
        Pump();
        Press("Edit");
    }
    // The forms view at a copy, and its form window.
    CFormWnd* ShowInFormsView(CFormCopy* copy)
    {
        theApp.GoToForm(FormLocator{1, 2, copy->GetFormId(), copy->GetCopyNumber(), 0}, TRUE, 0, FALSE);
        Pump();
        if (!dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane()) || !Frame()->m_pCurrentFormsView)
            return nullptr;
        return &Frame()->m_pCurrentFormsView->GetFormWnd();
    }
    // Clicks the middle of the box of a field, brought into view first.
    void ClickFormField(CFormWnd& wnd, const char* name)
    {
        const auto& items = wnd.GetLayout().items;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].IsField() && items[i].name == name) {
                wnd.FocusItem(static_cast<WORD>(items[i].item), TRUE);
                Pump();
                SimulateClick(wnd, wnd.ClientRectOfRecord(i).CenterPoint());
                Pump();
                return;
            }
        ADD_FAILURE() << "no record " << name;
    }
};

} // namespace

TEST_F(CopyDeletionTest, DeletingAW2FromItsInterviewPageLeavesTheFormBelowWithoutIt)
{
    ASSERT_NE(Forms()->CreateCopy(Forms()->FindForm("USDW2"), TRUE, 0), nullptr);
    EnterText("USDW2", "EmpName", "Harbor Freightways");
    EnterMoney("USDW2", "wages", 41'250'00);
    OpenTheFirstW2FromItsList();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2EDIT");
    script.Answer(IDYES);
    Press("Delete This W-2");
    EXPECT_EQ(W2Count(), 0);
    EXPECT_EQ(Page(), "IV_USINTERVIEW_W2LIST");
}

// A close the user cancels leaves the copy on the screen: it stays shown, so the forms
// tree refuses to delete it; and a copy deleted from under a form window by any other
// road (here the module asked directly, as a page button or a dialog does) is let go
// by the window before it is freed, so clicks, keys and painting touch nothing of it.
TEST_F(CopyDeletionTest, ACopyShownInTheFormsViewIsNeverUsedAfterItIsDeleted)
{
    CFormCopy* w2 = Forms()->CreateCopy(Forms()->FindForm("USDW2"), TRUE, 0);
    ASSERT_NE(w2, nullptr);
    EnterText("USDW2", "EmpName", "Harbor Freightways");
    CFormWnd* wnd = ShowInFormsView(w2);
    ASSERT_TRUE(wnd);
    ASSERT_EQ(wnd->GetCopy(), w2);
    ClickFormField(*wnd, "wages");
    SimulateTyping(wnd->GetFieldEdit(), "41250");
    Pump();
    script.Answer(IDCANCEL); // the save question of File > Exit
    Frame()->SendMessage(WM_COMMAND, ID_APP_EXIT);
    Pump();
    ASSERT_TRUE(Frame());
    EXPECT_EQ(script.Texts().back().find("Do you wish to save the changes?") != std::string::npos, true);
    EXPECT_TRUE(w2->TestFlag(COPY_SHOWN));

    // The forms tree's Delete on the copy on the screen says why not.
    auto* splitter = dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane());
    ASSERT_TRUE(splitter && splitter->GetTreeView());
    CFormsTreeView& tree = *splitter->GetTreeView();
    HTREEITEM item = tree.FindItem(FormLocator{1, 2, w2->GetFormId(), w2->GetCopyNumber(), 0});
    ASSERT_TRUE(item);
    tree.GetTree().SelectItem(item);
    Pump();
    script.Answer(IDOK);
    tree.OnDelete();
    Pump();
    EXPECT_EQ(script.Texts().back(), kCannotDeleteOpenForm);
    ASSERT_EQ(W2Count(), 1);

    // Deleted all the same: the window lets it go first.
    ClickFormField(*wnd, "EmpName");
    SimulateTyping(wnd->GetFieldEdit(), "Pier Nine");
    Pump();
    Federal()->DeleteFormCopy(w2);
    EXPECT_EQ(W2Count(), 0);
    EXPECT_EQ(wnd->GetCopy(), nullptr);
    EXPECT_EQ(wnd->GetCurrentField(), nullptr);
    SimulateClick(*wnd, CPoint(200, 200));
    SimulateKeystroke(*wnd, VK_TAB);
    wnd->RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_NE(Frame()->m_pCurrentFormsView->SendMessage(UWM_COMMITFIELD), 0);
    Pump();
}

// The interview page of a copy (its fields, its form context and the values it shows)
// lets the copy go when something else deletes it: the program goes on idling, painting
// and taking keys without touching it.
TEST_F(CopyDeletionTest, APageWhoseCopyIsDeletedElsewhereLetsItGo)
{
    CFormCopy* w2 = Forms()->CreateCopy(Forms()->FindForm("USDW2"), TRUE, 0);
    ASSERT_NE(w2, nullptr);
    EnterText("USDW2", "EmpName", "Harbor Freightways");
    OpenTheFirstW2FromItsList();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2EDIT");
    ASSERT_EQ(View().GetPageView().GetDocument().GetFormCopy(), w2);
    TypeIntoPage(View(), "USDW2", "wages", "41250");

    Federal()->DeleteFormCopy(w2);
    EXPECT_EQ(View().GetPageView().GetDocument().GetFormCopy(), nullptr);
    theApp.OnIdle(0); // the page reads what it shows again
    Pump();
    Frame()->RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    SimulateClick(View().GetPageView(), CPoint(40, 40));
    SimulateKeystroke(View().GetPageView(), VK_TAB);
    Pump();
    EXPECT_EQ(W2Count(), 0);
}

// The same with the focus off the page (the form below, the toolbar): the boxes the
// page had go with the copy, and the next idle pass does not prepare the page again
// (it would offer the boxes of no copy, or of whichever comes first now, to edit).
TEST_F(CopyDeletionTest, APageWhoseCopyIsDeletedWhileTheFocusIsElsewhereStaysEmpty)
{
    const WORD form = Forms()->FindForm("USDW2");
    CFormCopy* first = Forms()->CreateCopy(form, TRUE, 0);
    CFormCopy* second = Forms()->CreateCopy(form, TRUE, 0);
    ASSERT_TRUE(first && second);
    first->GetField(Forms()->FindField(form, "EmpName", 0))->SetText("Harbor Freightways");
    second->GetField(Forms()->FindField(form, "EmpName", 0))->SetText("Pier Nine");
    OpenTheFirstW2FromItsList();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2EDIT");
    ASSERT_EQ(View().GetPageView().GetDocument().GetFormCopy(), first);
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    Frame()->SendMessage(WM_ACTIVATEAPP, 1, 0);
    Frame()->SetFocus();
    Pump();

    Federal()->DeleteFormCopy(first);
    ASSERT_EQ(W2Count(), 1);
    EXPECT_TRUE(View().GetPageView().GetDocument().FormControls().empty());
    theApp.OnIdle(0);
    Pump();
    EXPECT_TRUE(View().GetPageView().GetDocument().FormControls().empty());
    EXPECT_NE(View().GetPageView().GetDocument().GetFormCopy(), second);
}

// The forms view's copy buttons follow the copies that are left when one is deleted
// elsewhere: the forms tree deleting the copy after the one shown takes Next away, and
// the one before it Previous.
TEST_F(CopyDeletionTest, TheCopyButtonsFollowACopyDeletedFromTheFormsTree)
{
    const WORD form = Forms()->FindForm("USDW2");
    CFormCopy* acme = Forms()->CreateCopy(form, TRUE, 0);
    CFormCopy* beta = Forms()->CreateCopy(form, TRUE, 0);
    CFormCopy* cedar = Forms()->CreateCopy(form, TRUE, 0);
    ASSERT_TRUE(acme && beta && cedar);
    acme->GetField(Forms()->FindField(form, "EmpName", 0))->SetText("Acme");
    beta->GetField(Forms()->FindField(form, "EmpName", 0))->SetText("Beta");
    cedar->GetField(Forms()->FindField(form, "EmpName", 0))->SetText("Cedar");
    ASSERT_TRUE(ShowInFormsView(beta));
    CFormsViewToolBar& bar = Frame()->m_pCurrentFormsView->GetToolBar();
    const auto enabled = [&](UINT id) { return bar.GetButton(id)->IsWindowEnabled(); };
    ASSERT_TRUE(enabled(ID_FORM_NEXTCOPY));
    ASSERT_TRUE(enabled(ID_FORM_PREVCOPY));

    auto* splitter = dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane());
    ASSERT_TRUE(splitter && splitter->GetTreeView());
    CFormsTreeView& tree = *splitter->GetTreeView();
    const auto deleteFromTree = [&](CFormCopy* copy) {
        HTREEITEM item = tree.FindItem(FormLocator{1, 2, form, copy->GetCopyNumber(), 0});
        ASSERT_TRUE(item);
        tree.GetTree().SelectItem(item);
        Pump();
        script.Answer(IDYES);
        tree.OnDelete();
        Pump();
    };
    deleteFromTree(cedar);
    ASSERT_EQ(W2Count(), 2);
    EXPECT_FALSE(enabled(ID_FORM_NEXTCOPY));
    EXPECT_TRUE(enabled(ID_FORM_PREVCOPY));
    deleteFromTree(acme);
    ASSERT_EQ(W2Count(), 1);
    EXPECT_FALSE(enabled(ID_FORM_NEXTCOPY));
    EXPECT_FALSE(enabled(ID_FORM_PREVCOPY));
    EXPECT_EQ(Frame()->m_pCurrentFormsView->GetFormWnd().GetCopy(), beta);
}
