// A form that cannot be shown, in the running program: its layout missing from a damaged
// federal archive, or a copy beyond what its parent allows. The message names the form,
// and the window stays as it was: the interview on its page, or the forms view on the
// form it showed; no empty forms view and no copy left behind.

#include "tests/shell/AppTesting.h"

#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModule.h"
#include "forms/FormsSplitterView.h"
#include "forms/FormsView.h"
#include "interview/TaxView.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "shell/MainFrame.h"
#include "tests/modules/ModuleHarness.h"
#include "ui/Messages.h"

#include <cstdlib>

namespace {

class UnopenableFormTest : public AppTest
{
protected:
    // The federal archive of the build without the layout of Form W-4.
    void UseArchiveWithoutW4Layout()
    {
        const std::string folder = UseProgramFolder({"FEDERAL.DAT"});
        const std::string built = FileText(PathJoin(std::getenv("TAX_PROGRAM_DIR"), "FEDERAL.DAT"));
        CReturnDataFile archive;
        ASSERT_EQ(archive.ParseImage(reinterpret_cast<const uint8_t*>(built.data()), built.size()), 1);
        ASSERT_EQ(archive.DeleteEntry("USDW4"), 1);
        archive.SetHeaderText("Brelix 2007 Federal Module");
        ASSERT_TRUE(WriteFileAtomically(PathJoin(folder, "FEDERAL.DAT"), archive.BuildImage()));
    }

    static void Command(UINT id) { Frame()->SendMessage(WM_COMMAND, id); }
    static CFormManager* Forms() { return Federal()->GetFormManager(); }
    static WORD Form(const char* name) { return Forms()->FindForm(name); }

    // What the upper pane shows: the interview's page, or the form and copy the forms
    // view has loaded ("(empty)" for a forms view with nothing loaded).
    static std::string Shown()
    {
        CWnd* upper = Frame()->GetUpperPane();
        if (auto* view = dynamic_cast<CTaxView*>(upper))
            return "page " + view->GetScriptName() + "_" + view->GetQuestionName();
        if (!dynamic_cast<CFormsSplitterView*>(upper) || !Frame()->m_pCurrentFormsView)
            return "(neither)";
        CFormCopy* copy = Frame()->m_pCurrentFormsView->GetFormWnd().GetCopy();
        if (!copy)
            return "(empty)";
        return "form " + Federal()->GetFormName(copy->GetFormId()) + " #" + std::to_string(copy->GetCopyNumber());
    }

    // One more message, the last: the refusal naming the form; the pane as before.
    void ExpectRefused(size_t shownBefore, const std::string& form, const std::string& before)
    {
        ASSERT_EQ(script.Count(), shownBefore + 1);
        EXPECT_EQ(script.Texts().back(), "Unable to create and open form Federal " + form);
        EXPECT_EQ(script.ShownModals().back().style & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
        EXPECT_EQ(Shown(), before);
    }
};

} // namespace

TEST_F(UnopenableFormTest, AFormWithoutItsLayoutIsRefusedAndTheWindowStays)
{
    UseArchiveWithoutW4Layout();
    StartAndSettle();

    // From the interview.
    Command(ID_RETURN_LIFEEVENTS);
    const std::string page = Shown();
    ASSERT_EQ(page.rfind("page ", 0), 0u);
    const int history = theApp.GetHistoryCount();
    script.Answer(IDOK);
    Command(ID_RETURN_W4);
    Pump();
    ExpectRefused(0, "Form W-4 (2008)", page);
    EXPECT_EQ(Forms()->GetCopyCount(Form("USDW4")), 0);
    EXPECT_EQ(theApp.GetHistoryCount(), history);

    // From the forms view: the form it showed stays loaded.
    CFormCopy* w2 = NewCopy(Forms(), "USDW2");
    ASSERT_NE(w2, nullptr);
    Enter(FieldOf(w2, "EmpName"), "Acme Tools");
    theApp.GoToForm(FormLocator{1, 0, Form("USDW2"), w2->GetCopyNumber(), 0}, TRUE, 0, FALSE);
    Pump();
    const std::string form = Shown();
    ASSERT_EQ(form, "form USDW2 #" + std::to_string(w2->GetCopyNumber()));
    script.Answer(IDOK);
    Command(ID_RETURN_W4);
    Pump();
    ExpectRefused(1, "Form W-4 (2008)", form);
    EXPECT_EQ(Forms()->GetCopyCount(Form("USDW4")), 0);
    // The other forms still open.
    Command(ID_RETURN_EXTENSIONFORM);
    Pump();
    EXPECT_EQ(Shown(), "form USF4868 #1");
}

TEST_F(UnopenableFormTest, ACopyBeyondItsParentsLimitIsRefusedAndTheFormStays)
{
    StartAndSettle();
    // A W-2 with its one W-2c, shown in the forms view; another W-2c is asked for under
    // it (the forms view's Add of a child form).
    CFormCopy* w2 = NewCopy(Forms(), "USDW2");
    ASSERT_NE(w2, nullptr);
    Enter(FieldOf(w2, "EmpName"), "Acme Tools");
    theApp.GoToForm(FormLocator{1, 0, Form("USDW2"), w2->GetCopyNumber(), 0}, TRUE, 0, FALSE);
    Pump();
    theApp.GoToForm(FormLocator{1, 0, Form("USDW2C"), 0, 0}, TRUE, 1, FALSE);
    Pump();
    ASSERT_EQ(Forms()->GetChildCopyCount(w2, Form("USDW2C")), 1);
    Enter(FieldOf(CopyOf(Forms(), "USDW2C"), "CorrWages"), "100.00");
    theApp.GoToForm(FormLocator{1, 0, Form("USDW2"), w2->GetCopyNumber(), 0}, TRUE, 0, FALSE);
    Pump();
    const std::string before = Shown();
    ASSERT_EQ(before, "form USDW2 #" + std::to_string(w2->GetCopyNumber()));

    script.Answer(IDOK);
    theApp.GoToForm(FormLocator{1, 0, Form("USDW2C"), 0, 0}, TRUE, 1, FALSE);
    Pump();
    ExpectRefused(0, "Form W-2c", before);
    EXPECT_EQ(Forms()->GetChildCopyCount(w2, Form("USDW2C")), 1);
}
