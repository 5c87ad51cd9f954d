// The keys of a form's list field, in the form window: Esc gives back the choice the
// field holds, as it gives back an entry's text, so that a choice changed with the
// arrows on the way through the form is not stored unasked.

#include "core/TaxModule.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "tests/forms/FormWndTesting.h"
#include "ui/Messages.h"

// The dependant's relationship on Form 1040, reached and changed by the keyboard alone.
TEST_F(FormWndTest, EscInAListGivesBackTheChoiceTheFieldHolds)
{
    Show("USF1040");
    CFormCopy* form = Copy("USF1040");
    ASSERT_TRUE(form);
    struct Case
    {
        const char* name;
        int held;       // the choice stored before the list takes the focus
        int downs;      // Down pressed in the closed list
        UINT leaveWith; // the key that leaves the list after Esc
    };
    const Case cases[] = {
        {"nothing chosen yet, left with Tab", -1, 3, VK_TAB},
        {"a choice held, left with Enter", 1, 2, VK_RETURN},
    };
    CFieldComboBox& list = wnd.GetChoiceBox();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFormField* relationship = Field(form, "DepRel", 0);
        ASSERT_TRUE(relationship);
        relationship->SetChoiceIndex(c.held);
        Show(form);
        ClickField("DepRel");
        ASSERT_EQ(CurrentName(), "DepRel");
        ASSERT_EQ(CWnd::GetFocus(), &list);
        for (int i = 0; i < c.downs; ++i)
            Press(VK_DOWN);
        ASSERT_NE(list.GetCurSel(), c.held) << "the arrows change the closed list's choice";
        Press(VK_ESCAPE);
        EXPECT_EQ(list.GetCurSel(), c.held) << "Esc shows the choice held again";
        EXPECT_FALSE(list.IsChanged());
        EXPECT_EQ(CWnd::GetFocus(), &list) << "Esc leaves the keyboard in the list";
        Press(c.leaveWith);
        EXPECT_NE(CurrentName(), "DepRel");
        EXPECT_EQ(relationship->GetChoiceIndex(), c.held) << "nothing was stored";

        // A choice made again after Esc is taken as any choice is.
        ClickField("DepRel");
        Press(VK_DOWN);
        const int chosen = list.GetCurSel();
        Press(VK_TAB);
        EXPECT_EQ(relationship->GetChoiceIndex(), chosen);
        relationship->SetChoiceIndex(-1);
        wnd.SendMessage(UWM_UNLOADFORM, 1);
    }
}
