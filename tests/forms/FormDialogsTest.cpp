// The dialogs about a copy and the forms around it, against the stand-in modules: the
// copies deleted with their related copies, the forms a form is made from, the
// override warning, the supporting forms of a field and the reset of a state's data.

#include "core/ChildForms.h"
#include "core/HostServices.h"
#include "core/HostShell.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModule.h"
#include "forms/DeleteDlg.h"
#include "forms/FormCopyNames.h"
#include "forms/FormsNavigation.h"
#include "forms/OrigFormDlg.h"
#include "forms/OverrideDlg.h"
#include "forms/ParentDialog.h"
#include "forms/ResetStateDataDlg.h"
#include "tests/forms/FormsTesting.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/support/ModalScript.h"

#include <cstring>
#include <functional>

namespace {

// Going to a form records where and in which parent mode.
void RecordGoingToForms(std::vector<std::pair<FormLocator, int>>& went)
{
    FormsNavigation navigation;
    // The callback keeps a reference to the caller's vector, which must therefore outlive every
    // navigation made before the callbacks are replaced.
    navigation.goToForm = [&went](const FormLocator& l, BOOL, int mode) { went.emplace_back(l, mode); };
    SetFormsNavigation(std::move(navigation));
}

class FormDialogsTest : public FormsTest
{
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        // Cleared last, so that a modified return seen by a test is the work of the dialog it ran.
        HostShell().SetReturnModified(false);
    }
    void TearDown() override
    {
        // Drops the callbacks a test has set. They refer to a vector local to the test body, which
        // is gone by now, so they must not stay for the next test.
        SetFormsNavigation({});
        FormsTest::TearDown();
    }

    // A business with its Form 4562, an asset under that and the asset's listed property.
    std::vector<CFormCopy*> MakeBusiness()
    {
        CFormManager* f = Forms();
        CFormCopy* business = NewCopy(f, "USSCHC");
        Enter(FieldOf(business, "BUSNAME"), "Reyes Repairs");
        CFormCopy* f4562 = CreateChildForm(f, business, 1, FormId("USF4562"));
        CFormCopy* asset = CreateChildForm(f, f4562, 1, FormId("USWDEPR"));
        Enter(FieldOf(asset, "ASSETNAME"), "Truck");
        CFormCopy* listed = CreateChildForm(f, asset, 1, FormId("USWLISTED"));
        // An EXPECT because a fatal assertion cannot be used in a function that returns a value.
        EXPECT_TRUE(business && f4562 && asset && listed);
        // Parents come before children, so tree[0] is the business and tree[3] the deepest copy,
        // three levels below it.
        return {business, f4562, asset, listed};
    }

    std::string Title() { return Federal()->GetTitle(); }
};

} // namespace

TEST_F(FormDialogsTest, DeleteFormsListsTheRelatedCopiesAndDeletesThemAll)
{
    const std::vector<CFormCopy*> tree = MakeBusiness();
    // A details entry on the deepest copy shows that deleting the business also clears the entries
    // of copies that go with it. Its content is mere filler.
    theReturnFile.AddEntry(DetailEntryName("DL", tree[3]->GetField(1)), std::string(141, '\1'));
    std::vector<std::string> listed;
    ModalScript script;
    script.Answer([&](ModalRequest& request) {
        // The tree is read while the dialog is open, since the copies it names are about to be
        // deleted.
        listed = TreeItemTexts(dynamic_cast<CDeleteDlg*>(request.window)->GetTree());
        return int(CDeleteDlg::kDelete);
    });
    script.Answer(IDYES);
    CDeleteDlg dialog;
    dialog.m_strMessage = "Delete it?";
    dialog.m_locator = LocatorOfCopy(tree[0]);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const std::string t = Title() + " ";
    // Two spaces of indent stand for one level of the tree. The listed property copy was given no
    // name, so its line ends with the form's title.
    EXPECT_EQ(listed, (std::vector<std::string>{
                          t + "Schedule C - Reyes Repairs", "  " + t + "Form 4562 - Reyes Repairs",
                          "    " + t + "Depreciation Worksheet - Truck", "      " + t + "Listed Property Worksheet"}));
    EXPECT_EQ(script.Texts()[1], kDeleteFormsQuestion);
    EXPECT_EQ(Forms()->GetCopyCount(FormId("USSCHC")), 0);
    EXPECT_EQ(Forms()->GetCopyCount(FormId("USWLISTED")), 0);
    EXPECT_EQ(theReturnFile.GetEntryCount(), 0);
    EXPECT_TRUE(HostShell().IsReturnModified());
}

TEST_F(FormDialogsTest, DeleteFormsRefusesWhileARelatedCopyIsOpen)
{
    const std::vector<CFormCopy*> tree = MakeBusiness();
    // The business itself is open in the first round and its deepest related copy in the second;
    // either one has to stop the whole deletion.
    for (CFormCopy* shown : {tree[0], tree[3]}) {
        shown->SetFlag(COPY_SHOWN, TRUE);
        ModalScript script;
        // Delete is answered by a message box, which the second answer closes. The dialog then
        // ends as cancelled.
        script.Answer(int(CDeleteDlg::kDelete)).Answer(IDOK);
        CDeleteDlg dialog;
        dialog.m_locator = LocatorOfCopy(tree[0]);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        ASSERT_EQ(script.Count(), 2u);
        EXPECT_NE(script.Texts()[1].find("is currently open"), std::string::npos);
        EXPECT_NE(script.Texts()[1].find(CopyFullName(shown)), std::string::npos);
        // Closed again, so that the next round has just one open copy for the message to name.
        shown->SetFlag(COPY_SHOWN, FALSE);
    }
    EXPECT_EQ(Forms()->GetCopyCount(FormId("USWLISTED")), 1);

    // A copy that does not exist ends the dialog at once and deletes nothing.
    ModalScript none;
    CDeleteDlg dialog;
    // The fourth member is the copy number, and there is no ninth Schedule C. The script has no
    // answers, and its count of 0 shows that no window asked for one.
    dialog.m_locator = {1, 0, FormId("USSCHC"), 9, 0};
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(none.Count(), 0u);
}

TEST_F(FormDialogsTest, TheParentDialogListsParentsOrTheFormsThatRecreate)
{
    std::vector<std::string> listed;
    std::string caption;
    auto look = [&](ModalRequest& request) {
        listed = TreeItemTexts(dynamic_cast<CParentDialog*>(request.window)->GetTree());
        caption = request.window->GetWindowText();
        return IDOK;
    };
    {
        ModalScript script;
        script.Answer(look);
        // Copy number 0 stands for a copy that does not exist yet, as when a user tries to open
        // the form directly.
        RunParentDialog(CParentDialog::kParentForms, ParentFormsMessage("x"), {1, 2, FormId("USDW2C"), 0, 0});
        EXPECT_EQ(caption, "Open a form");
        EXPECT_EQ(listed, (std::vector<std::string>{Title(), "  Form W-2 - Wage and Tax Statement"}));
    }
    {
        // The 1040's sources, in the module's order.
        ModalScript script;
        script.Answer(look);
        RunParentDialog(CParentDialog::kRecreatedForms, RecreatedFormMessage("x"), {1, 1, FormId("USF1040"), 1, 0});
        EXPECT_EQ(caption, "Form Recreated");
        // Stops the test before the two lines below index a shorter list.
        ASSERT_GE(listed.size(), 2u);
        EXPECT_EQ(listed[0], Title());
        EXPECT_EQ(listed[1], "  Form W-2 - Wage and Tax Statement");
    }
    EXPECT_EQ(ParentFormsMessage("Federal  Wage"),
              "You can not open Federal  Wage directly. You must create it by completing one of the forms listed "
              "below.");
}

TEST_F(FormDialogsTest, TheOverrideWarningOffersWhatTheFieldAllows)
{
    CFormCopy* copy = Copy("USF1040");
    struct Case
    {
        const char* field;
        BOOL hide;
        bool supportingForm;
    };
    // The same calculated field offers its supporting form in the first case and not in the
    // second, where only the hide argument differs. TPFName has none to offer even when nothing is
    // hidden.
    for (const Case& c : {Case{"L44", FALSE, true}, Case{"L44", TRUE, false}, Case{"TPFName", FALSE, false}}) {
        // Starts as the opposite of what is expected, so the check fails if the warning never
        // opens and the step never runs.
        bool enabled = !c.supportingForm;
        ModalScript script;
        script.Answer([&](ModalRequest& request) {
            enabled = request.window->GetDlgItem(COverrideDlg::kOpenSupportingForm)->IsWindowEnabled();
            return IDCANCEL;
        });
        EXPECT_EQ(ShowOverrideDialog(nullptr, Field(copy, c.field), FormId("USF1040"), c.hide), IDCANCEL);
        EXPECT_EQ(enabled, c.supportingForm) << c.field << c.hide;
    }

    // A federal field asks the e-file question; No keeps the warning open.
    ModalScript script;
    // The answers are used in order, one for each window. No to the e-file question leads back to
    // the warning, so the override has to be chosen a second time before Yes ends it.
    script.Answer(int(COverrideDlg::kOverrideValue))
        .Answer(IDNO)
        .Answer(int(COverrideDlg::kOverrideValue))
        .Answer(IDYES);
    EXPECT_EQ(ShowOverrideDialog(nullptr, Field(copy, "L44"), FormId("USF1040"), FALSE), 1027);
    EXPECT_EQ(script.Count(), 4u); // the warning, No, the warning again, Yes
    EXPECT_NE(script.Texts()[1].find("NOT be able to electronically file"), std::string::npos);
}

TEST_F(FormDialogsTest, OneSupportingLinkIsChosenWithoutTheList)
{
    std::vector<std::pair<FormLocator, int>> went;
    RecordGoingToForms(went);
    FormLocator field{1, 1, FormId("USF1040"), 1, Forms()->FindField(FormId("USF1040"), "L7", 0)};
    // Kept to show that the call leaves the caller's locator alone, although it goes to another
    // form.
    const FormLocator before = field;
    ModalScript script;
    EXPECT_TRUE(OpenSupportingFormDialog(field));
    // The script holds no answers, so a count of 0 shows that the only link was followed without
    // opening a window.
    EXPECT_EQ(script.Count(), 0u);
    ASSERT_EQ(went.size(), 1u);
    EXPECT_EQ(went[0].first.formId, FormId("USDW2"));
    EXPECT_EQ(went[0].first.copyNumber, 0); // a new W-2
    EXPECT_EQ(std::memcmp(&field, &before, sizeof field), 0);
}

TEST_F(FormDialogsTest, TheSupportingFormsAreListedOpenedAndDeleted)
{
    CFormCopy* first = NewCopy(Forms(), "USDW2");
    Enter(FieldOf(first, "EmpName"), "Acme Tools");
    // The second W-2 gets no employer name and is listed as "Untitled copy", which tells the two
    // apart.
    NewCopy(Forms(), "USDW2");
    std::vector<std::pair<FormLocator, int>> went;
    RecordGoingToForms(went);
    const FormLocator field{1, 1, FormId("USF1040"), 1, Forms()->FindField(FormId("USF1040"), "L7", 0)};

    std::vector<std::string> listed, after;
    // Starts as true so that the check below proves the button was found disabled on "New Copy", a
    // line with no copy behind it to delete.
    bool deleteEnabled = true;
    ModalScript script;
    script.Answer([&](ModalRequest& request) {
        auto* dialog = dynamic_cast<COrigFormDlg*>(request.window);
        listed = TreeItemTexts(dialog->GetTree());
        dialog->GetTree().SelectItem(FindTreeItem(dialog->GetTree(), "New Copy"));
        deleteEnabled = dialog->GetDlgItem(COrigFormDlg::kDelete)->IsWindowEnabled();
        dialog->GetTree().SelectItem(FindTreeItem(dialog->GetTree(), "Acme Tools"));
        return int(COrigFormDlg::kDelete);
    });
    script.Answer(IDYES);
    // After the confirmed deletion the dialog stays open with its tree filled again, and asks for
    // its next answer here.
    script.Answer([&](ModalRequest& request) {
        auto* dialog = dynamic_cast<COrigFormDlg*>(request.window);
        after = TreeItemTexts(dialog->GetTree());
        dialog->GetTree().SelectItem(FindTreeItem(dialog->GetTree(), "New Copy"));
        return IDOK;
    });
    EXPECT_TRUE(OpenSupportingFormDialog(field));
    EXPECT_EQ(listed, (std::vector<std::string>{"Form W-2 - Wage and Tax Statement", "  Acme Tools", "  Untitled copy",
                                                "  New Copy"}));
    EXPECT_FALSE(deleteEnabled);
    EXPECT_EQ(script.Texts()[1], "Do you wish to delete " + Title() + " Form W-2 - Acme Tools?");
    EXPECT_EQ(after, (std::vector<std::string>{"Form W-2 - Wage and Tax Statement", "  Untitled copy", "  New Copy"}));
    // One entry means that the deletion went nowhere by itself; only OK on "New Copy" led to a
    // form, with copy number 0 for a new one.
    ASSERT_EQ(went.size(), 1u);
    EXPECT_EQ(went[0].first.copyNumber, 0);
    EXPECT_EQ(Forms()->GetCopyCount(FormId("USDW2")), 1);
    EXPECT_TRUE(HostShell().IsReturnModified());
}

// The return's own copies are named in the forms tree by the people of the return, as a
// W-2 is by its employer; "Untitled copy" only while the return has no names.
TEST_F(FormDialogsTest, TheReturnsCopiesAreNamedByItsPeople)
{
    const std::string t = Title() + " ";
    EXPECT_EQ(CopyTreeLabel(Copy("USF1040")), t + "Form 1040 - Untitled copy");
    // The names are entered on Form 1040 alone, yet the worksheets and comparisons checked below
    // take their labels from them too.
    Enter(Forms(), "USF1040", "TPFName", "Dana");
    Enter(Forms(), "USF1040", "TPLName", "Reyes");
    EXPECT_EQ(CopyTreeLabel(Copy("USF1040")), t + "Form 1040 - Dana Reyes");
    EXPECT_EQ(CopyTreeLabel(Copy("USWTAXCOMP")), t + "Tax Computation Worksheet - Dana Reyes");
    EXPECT_EQ(CopyTreeLabel(Copy("USWPriorYr")), t + "Prior Year Comparison - Dana Reyes");
    EXPECT_EQ(CopyTreeLabel(Copy("USWJtVsSep")), t + "Joint vs. Separate Comparison - Dana Reyes");
}

TEST_F(FormDialogsTest, ResettingAStateClearsOnlyTheCheckedOnes)
{
    CTaxModule* ca = theModuleManager.FindModule("CA");
    ASSERT_NE(ca, nullptr);
    {
        // No state attached: an empty list, and OK changes nothing.
        ModalScript script;
        // Starts at -1 so that a step that never ran is not mistaken for an empty list.
        int rows = -1;
        script.Answer([&](ModalRequest& request) {
            rows = dynamic_cast<CResetStateDataDlg*>(request.window)->GetList().GetCount();
            return IDOK;
        });
        CResetStateDataDlg dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(rows, 0);
    }
    // Attaching the state gives the dialog its first row, the one that run checks at index 0.
    ca->SetAttached(TRUE);
    CFormManager* c = ca->GetFormManager();
    Enter(c, "CA540", "L72", "300");
    // A details entry for the same field, L72 of the first CA540, which a reset has to remove
    // along with the value.
    theReturnFile.AddEntry("DL_CA_CA540_001_L72_000", std::string(141, '\1'));
    auto run = [&] {
        ModalScript script;
        script.Answer([&](ModalRequest& request) {
            dynamic_cast<CResetStateDataDlg*>(request.window)->GetList().SetCheck(0, BST_CHECKED);
            return IDOK;
        });
        // The boxes that follow differ between the two runs, a refusal in one and the reset in the
        // other, so whatever else opens is answered with OK.
        script.AnswerAllWith(IDOK);
        CResetStateDataDlg dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK);
        return script.Texts();
    };
    // A state form that is open keeps the state as it is.
    CopyOf(c, "CA540")->SetFlag(COPY_SHOWN, TRUE);
    const std::vector<std::string> texts = run();
    // The dialog and the refusal, and nothing more: the open form is noticed before any data is
    // touched.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], "You must first close all " + ca->GetTitle() + " state forms prior to re-setting its data.");
    EXPECT_EQ(TextOf(FieldOf(c, "CA540", "L72")), "300.00");
    CopyOf(c, "CA540")->SetFlag(COPY_SHOWN, FALSE);

    run();
    EXPECT_TRUE(ca->IsAttached());
    // Checks that the entered amount is gone and leaves open what the field shows instead. The
    // state itself stays attached, as a reset clears its data and does not remove it from the
    // return.
    EXPECT_NE(TextOf(FieldOf(c, "CA540", "L72")), "300.00");
    EXPECT_FALSE(theReturnFile.HasEntry("DL_CA_CA540_001_L72_000"));
}
