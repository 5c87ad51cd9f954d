// The binding of a page's inputs to the federal module's fields: which control each
// input becomes by its TYPE and the bound field's type, and how an edit is set up for
// its field (mask, entry type, length limit, initial text).

#include "interview/TaxComboBox.h"
#include "interview/TaxEdit.h"
#include "interview/TaxMarkButtons.h"
#include "interview/TaxPushButton.h"
#include "interview/TaxTreeCtrl.h"
#include "tests/interview/TaxPageTesting.h"

namespace {

std::string KindOf(CFormControl* control)
{
    if (!control)
        return "none";
    if (dynamic_cast<CTaxEditFormControl*>(control))
        return "edit";
    if (dynamic_cast<CTaxComboBoxFormControl*>(control))
        return "list";
    if (dynamic_cast<CTaxRadioButtonFormControl*>(control))
        return "radio";
    if (dynamic_cast<CTaxCheckBoxFormControl*>(control))
        return "check";
    if (dynamic_cast<CTaxButtonFormControl*>(control))
        return "button";
    if (dynamic_cast<CTaxCopyListFormControl*>(control))
        return "copies";
    if (dynamic_cast<CEditFormControl*>(control))
        return "plain edit";
    if (dynamic_cast<CListBoxFormControl*>(control))
        return "plain list";
    return "other";
}

} // namespace

TEST_F(TaxPageTest, EachInputBecomesTheControlOfItsTypeAndField)
{
    Field("USF1040", "SSN")->SetText("123-45-6789");
    Field("USF1040", "L21")->SetMoney(150000);
    Field("USF1040", "L8b")->SetMoney(12300);
    Field("USF1040", "TPSignDate")->SetDateText("04/15/2008");
    Field("USF1040", "DayPhone")->SetText("(555)123-4567");
    view.locateFieldAnswer = 12;
    struct Row
    {
        const char* input;
        const char* kind;
        const char* mask; // edits only
        WORD entryType;
        int limit;
        const char* text;
    };
    const Row rows[] = {
        {"<input field=usf1040.ssn>", "edit", "###-##-####", FIELD_SSN, 11, "123-45-6789"},
        {"<input field=USF1040.L21>", "edit", "###########", FIELD_MONEY, 11, "1,500.00"}, // whole dollars
        {"<input field=USF1040.L8b>", "edit", "###########", FIELD_MONEY, 11, "123.00"},
        {"<input field=USF1040.L65>", "edit", "###########", FIELD_MONEY, 11, ""}, // 0 shows nothing
        {"<input field=USFINTERVIEW.StateInstructions>", "edit", "#########", FIELD_INTEGER, 9, ""},
        {"<input field=USF1040.TPSignDate>", "edit", "##/##/####", FIELD_DATE, 10, "04/15/2008"},
        {"<input field=USWTAXCOMP.EffRate>", "edit", "#######", FIELD_DECIMAL, 8, ""},
        {"<input field=USF1040.DayPhone>", "edit", "(###)###-####", FIELD_PHONE, 13, "(555)123-4567"},
        {"<input field=USF1040.PrepEIN>", "edit", "##-#######", FIELD_EIN, 10, ""},
        // Text: MAXLENGTH, else the length the view's form gives, else 25.
        {"<input field=USF1040.TPFName maxlength=7>", "edit", "", FIELD_TEXT, 7, ""},
        {"<input field=USF1040.TPLName>", "edit", "", FIELD_TEXT, 12, ""},
        {"<input field=USF1040.FS2>", "radio", "", 0, 0, ""},                // a member of a choice group
        {"<input field=USF1040.TP65>", "radio", "", 0, 0, ""},               // a mark on its own
        {"<input type=checkbox field=USF1040.TP65>", "check", "", 0, 0, ""}, // drawn as the page asks
        {"<input type=checkbox name=x>", "check", "", 0, 0, ""},
        {"<input type=radio name=y>", "radio", "", 0, 0, ""},
        {"<input field=USF1040.DepRel(2)>", "list", "", 0, 0, ""},
        {"<input field=USWTAXCOMP.Method>", "none", "", 0, 0, ""}, // shown only: no control
        {"<input type=button text=Go name=IDC_GO>", "button", "", 0, 0, ""},
        {"<input type=copylist form=USDW2>", "copies", "", 0, 0, ""},
        {"<input field=USF1040.NOSUCHFIELD>", "plain edit", "", 0, 0, ""},
        {"<input name=plain>", "plain edit", "", 0, 0, ""},
        {"<select name=s><option>a</select>", "plain list", "", 0, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        LoadPage("USF1040", std::string("<form>") + row.input + "</form>");
        CFormControl* control = Control(0);
        ASSERT_EQ(KindOf(control), row.kind);
        auto* edit = dynamic_cast<CTaxEditFormControl*>(control);
        if (!edit)
            continue;
        ASSERT_NE(edit->GetEdit(), nullptr);
        EXPECT_EQ(edit->GetEdit()->GetMask(), row.mask);
        EXPECT_EQ(edit->GetEdit()->GetEntryType(), row.entryType);
        EXPECT_EQ(static_cast<int>(edit->GetEdit()->GetLimitText()), row.limit);
        EXPECT_EQ(edit->GetEdit()->GetWindowText(), row.text);
    }
    // Without an answer from the view a text takes 25 characters.
    view.locateFieldAnswer = 0;
    LoadPage("USF1040", "<form><input field=USF1040.TPLName></form>");
    EXPECT_EQ(ControlAs<CTaxEditFormControl>(0)->GetEdit()->GetLimitText(), 25u);
}

TEST_F(TaxPageTest, FieldReferencesNameTheOccurrenceAndTheCopy)
{
    CFormManager* forms = Federal();
    const WORD w2 = forms->FindForm("USDW2");
    ASSERT_NE(w2, 0);
    ASSERT_NE(forms->CreateCopy(w2, TRUE, 0), nullptr);
    ASSERT_NE(forms->CreateCopy(w2, TRUE, 0), nullptr);
    CFormCopy* third = forms->CreateCopy(w2, TRUE, 0);
    ASSERT_NE(third, nullptr);
    CFormCopy* pageCopy = Copy("USF1040");

    FieldBinding b = ResolveFieldBinding("USF1040.DEPNAME(2),3", forms, pageCopy);
    EXPECT_EQ(b.occurrence, 2);
    EXPECT_EQ(b.field, forms->FindField(b.form, "DEPNAME", 2));
    EXPECT_EQ(b.copy, nullptr); // Form 1040 has one copy: position 3 names none

    b = ResolveFieldBinding("USDW2.WAGES,3", forms, pageCopy);
    EXPECT_EQ(b.copy, forms->GetCopyAt(w2, 3));
    ASSERT_NE(b.object, nullptr);
    b = ResolveFieldBinding("USDW2.WAGES,0", forms, pageCopy); // 0 counts as 1
    EXPECT_EQ(b.copy, forms->GetCopyAt(w2, 1));
    // Without a position: the copy with the page's copy number, else the first.
    b = ResolveFieldBinding("USDW2.WAGES", forms, nullptr);
    EXPECT_EQ(b.copy, forms->GetCopyAt(w2, 1));
    b = ResolveFieldBinding("USDW2.WAGES", forms, third);
    EXPECT_EQ(b.copy, forms->GetCopy(w2, third->GetCopyNumber()));
    // A name beginning with '(' is looked up as it stands; a missing form binds nothing.
    EXPECT_EQ(ResolveFieldBinding("USF1040.(SSN)", forms, pageCopy).field, 0);
    EXPECT_EQ(ResolveFieldBinding("USNOFORM.SSN", forms, pageCopy).object, nullptr);
    EXPECT_EQ(ResolveFieldBinding("USF1040.SSN", nullptr, pageCopy).object, nullptr);
}

TEST_F(TaxPageTest, ButtonsRadioGroupsAndFocusFollowThePage)
{
    LoadPage(
        "USF1040",
        "<form><input type=button text=Yes name=a src=IDB_MDKBTN><input type=button text=YES name=b src=IDB_MDKBTN>"
        "<input type=radio name=one><input type=radio name=one>"
        "<input name=between><input type=radio name=one><input type=radio name=two></form>");
    EXPECT_EQ(ControlAs<CTaxButtonFormControl>(0)->GetButton()->GetText(), "&Yes");
    EXPECT_EQ(ControlAs<CTaxButtonFormControl>(1)->GetButton()->GetText(), "YES");
    auto group = [&](size_t i) {
        return (ControlAs<CTaxRadioButtonFormControl>(i)->GetButton()->GetStyle() & WS_GROUP) != 0;
    };
    EXPECT_TRUE(group(2));
    EXPECT_FALSE(group(3));
    EXPECT_FALSE(group(5)); // the edit between does not part the group
    EXPECT_TRUE(group(6));

    // A checked answer button takes the focus when the page is shown.
    Field("USF1040", "FS3")->SetCheck(1);
    LoadPage("USF1040", "<form><input name=x><input type=button text=No field=USF1040.FS2 src=IDB_MDKBTN>"
                        "<input type=button text=Yes field=USF1040.FS3 src=IDB_MDKBTN></form>");
    page.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), ControlAs<CTaxButtonFormControl>(2)->GetButton());
}
