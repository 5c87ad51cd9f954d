// The pages of a list of copies (the Forms W-2, the businesses, a business's property)
// reached as a user reaches them: the list shown by a jump (the site map, the search)
// or by the road, a copy opened with the keyboard or a button, and its pages left with
// Continue or deleted with the page's own button.

#include "tests/shell/InterviewAppTesting.h"

#include "core/TaxModule.h"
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
