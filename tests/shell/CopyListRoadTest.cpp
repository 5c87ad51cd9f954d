// The pages of a list of copies (the Forms W-2, the businesses, a business's property)
// reached as a user reaches them: the list shown by a jump (the site map, the search)
// or by the road, a copy opened with the keyboard or a button, and its pages left with
// Continue or deleted with the page's own button or the list's Delete.

#include "tests/shell/InterviewAppTesting.h"

#include "core/TaxModule.h"
#include "forms/DeleteDlg.h"
#include "interview/TaxTreeCtrl.h"
#include "platform/testing/TestInput.h"
#include "tests/forms/FormsTesting.h"
#include "tests/print/ReportSample.h"
#include "ui/Messages.h"

namespace {

class CopyListRoadTest : public InterviewAppTest
{
protected:
    void SetUp() override
    {
        InterviewAppTest::SetUp();
        StartAndSettle();
        CFormManager* forms = Federal()->GetFormManager();
        EnterSampleReturn(forms);
        if (CFormCopy* w2 = forms->CreateCopy(forms->FindForm("USDW2"), TRUE, 0))
            w2->GetField(forms->FindField(w2->GetFormId(), "EmpName", 0))->SetText("Pier Nine Cafe");
        sample = EnterReportSample(forms);
    }
    // The page shown by a jump, as the site map and the search show it.
    void Jump(const std::string& script, const std::string& question)
    {
        QuestionRecord target;
        target.m_strScript = script;
        target.m_strName = question;
        theApp.GoToQuestion(target, 0, TRUE, 0);
        Pump();
    }
    CTaxTreeCtrl* List()
    {
        for (CFormControl* control : View().GetPageView().GetDocument().FormControls())
            if (auto* copies = dynamic_cast<CTaxCopyListFormControl*>(control))
                return copies->GetTree();
        return nullptr;
    }
    // The texts of the list's items.
    std::vector<std::string> Items()
    {
        std::vector<std::string> items;
        CTaxTreeCtrl* list = List();
        for (HTREEITEM item = list && list->GetRootItem() ? list->GetChildItem(list->GetRootItem()) : nullptr; item;
             item = list->GetNextSiblingItem(item))
            items.push_back(list->GetItemText(item));
        return items;
    }
    // The program idle between two acts (the page prepared again with what it shows).
    void Settle()
    {
        Pump();
        theApp.OnIdle(0);
        Pump();
    }
    // The list's first copy chosen and opened with Enter.
    void OpenFirstWithEnter()
    {
        CTaxTreeCtrl* list = List();
        ASSERT_TRUE(list);
        list->SetFocus();
        list->SelectItem(list->GetChildItem(list->GetRootItem()));
        Pump();
        SimulateKeystroke(*list, VK_RETURN);
        Settle();
    }
    ReportSample sample;
};

} // namespace

TEST_F(CopyListRoadTest, ACopyOpenedFromAListReachedByAJumpGoesOnWithContinue)
{
    struct Road
    {
        const char* list;
        const char* opened;
        const char* next;
    };
    for (const Road& road : {Road{"W2List", "IV_USINTERVIEW_W2EDIT", "IV_USINTERVIEW_W2LIST"},
                             Road{"BusList", "IV_USINTERVIEW_BUSENTRY", "IV_USINTERVIEW_BUSEXPENSES"}}) {
        // From a page of another script, of the list's own, and of the copy's.
        for (const char* from : {"IV_USStep7_W4", "IV_USInterview_Step5", "IV_USInterview_W2Edit",
                                 "IV_USInterview_BusEntry", "IV_USAsset_Entry"}) {
            SCOPED_TRACE(std::string(road.list) + " from " + from);
            const std::string identity = from;
            Jump(identity.substr(0, identity.rfind('_')), identity.substr(identity.rfind('_') + 1));
            Jump("IV_USInterview", road.list);
            ASSERT_EQ(Page(), "IV_USINTERVIEW_" + MakeUpper(road.list));
            OpenFirstWithEnter();
            ASSERT_EQ(Page(), road.opened);
            Continue();
            EXPECT_EQ(Page(), road.next);
        }
    }
}

// A business, and a piece of a business's property, are deleted from their lists as
// the forms tree deletes them: Delete asks (the business's property named with it), and
// the list stays, without them. Delete stays greyed until a copy is chosen.
TEST_F(CopyListRoadTest, ABusinessAndAPieceOfItsPropertyAreDeletedFromTheirLists)
{
    struct Row
    {
        const char* list;
        const char* item;
        CFormCopy* copy;
        CFormCopy* goesWith; // a copy under it, deleted with it
    };
    const Row rows[] = {
        {"IV_USINTERVIEW_BUSLIST", "Schedule C - Reyes Design", sample.design, sample.printer},
        {"IV_USINTERVIEW_BUSASSETS", "Depreciation Worksheet - Van", sample.van, nullptr},
    };
    CFormManager* forms = Federal()->GetFormManager();
    const auto exists = [forms](CFormCopy* copy) {
        for (const char* form : {"USSCHC", "USWDEPR"})
            for (WORD i = 1; i <= forms->GetCopyCount(forms->FindForm(form)); ++i)
                if (forms->GetCopyAt(forms->FindForm(form), i) == copy)
                    return true;
        return false;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.list);
        Jump("IV_USInterview", "BusList");
        if (std::string(row.list) == "IV_USINTERVIEW_BUSASSETS") {
            // The rental business's property: Edit, on through its pages.
            CTaxTreeCtrl* businesses = List();
            ASSERT_TRUE(businesses);
            for (HTREEITEM item = businesses->GetChildItem(businesses->GetRootItem()); item;
                 item = businesses->GetNextSiblingItem(item))
                if (businesses->GetItemText(item).ends_with("Reyes Rentals"))
                    businesses->SelectItem(item);
            Pump();
            Press("Edit");
            Continue();
            Continue();
        }
        ASSERT_EQ(Page(), row.list);
        CTaxTreeCtrl* list = List();
        ASSERT_TRUE(list);
        ASSERT_TRUE(PageButton("Delete"));
        EXPECT_FALSE(PageButton("Delete")->IsWindowEnabled());
        HTREEITEM chosen = nullptr;
        for (HTREEITEM item = list->GetChildItem(list->GetRootItem()); item; item = list->GetNextSiblingItem(item))
            if (list->GetItemText(item).ends_with(row.item))
                chosen = item;
        ASSERT_TRUE(chosen);
        list->SelectItem(chosen);
        Pump();
        // Each has copies under it (the business its Form 4562, the van its sale): the
        // list of the forms that go with it, and their question.
        const size_t asked = script.Count();
        bool listed = false;
        script.Answer([&](ModalRequest& request) {
            listed = dynamic_cast<CDeleteDlg*>(request.window) != nullptr;
            return int(CDeleteDlg::kDelete);
        });
        script.Answer(IDYES);
        Press("Delete");
        Settle();
        EXPECT_TRUE(listed);
        ASSERT_EQ(script.Count(), asked + 2);
        EXPECT_EQ(script.Texts().back(), kDeleteFormsQuestion);
        EXPECT_FALSE(exists(row.copy));
        if (row.goesWith) {
            EXPECT_FALSE(exists(row.goesWith));
        }
        EXPECT_EQ(Page(), row.list);
        const std::vector<std::string> items = Items();
        EXPECT_TRUE(std::none_of(items.begin(), items.end(),
                                 [&](const std::string& item) { return item.ends_with(row.item); }));
    }
}
