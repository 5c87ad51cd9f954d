// A report shown in its dialog over an interview page: a link of the report (a copy's
// form) closes the dialog first and is then followed, so nothing replaces the page
// behind the modal dialog and the focus never goes back to a window that has gone; the
// forms view it opens has the copy chosen in its tree.

#include "tests/shell/InterviewAppTesting.h"
#include "tests/shell/ProgramCommands.h"

#include "core/TaxModule.h"
#include "forms/FormsSplitterView.h"
#include "forms/FormsTreeView.h"
#include "forms/FormsView.h"
#include "print/HTMLPageDlg.h"
#include "tests/print/ReportSample.h"
#include "ui/Messages.h"

namespace {

class PageReportDialogTest : public InterviewAppTest
{
protected:
    void SetUp() override
    {
        InterviewAppTest::SetUp();
        InstallProgramCommands();
        StartAndSettle();
        sample = EnterReportSample(Federal()->GetFormManager());
    }
    ReportSample sample;
};

} // namespace

TEST_F(PageReportDialogTest, ALinkOfTheReportClosesItBeforeItOpensTheFormChosenInTheTree)
{
    QuestionRecord target;
    target.m_strScript = "IV_USInterview";
    target.m_strName = "BusAssets";
    theApp.GoToQuestion(target, 0, TRUE, 0);
    Pump();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_BUSASSETS");
    const std::string link = "taxform:USWDEPR," + std::to_string(sample.van->GetCopyNumber());
    bool pageBehind = false;
    std::string title;
    script.Answer([&](ModalRequest& request) {
        auto* dialog = dynamic_cast<CHTMLPageDlg*>(request.window);
        EXPECT_TRUE(dialog);
        if (!dialog)
            return IDCANCEL;
        title = dialog->GetWindowText();
        dialog->SendMessage(UWM_LINKCLICKED, reinterpret_cast<WPARAM>(link.c_str()), 0);
        pageBehind = dynamic_cast<CTaxView*>(Frame()->GetUpperPane()) != nullptr;
        return IDCANCEL;
    });
    Press("Depreciation Summary");
    EXPECT_EQ(title, "2007 Depreciation Summary");
    EXPECT_TRUE(pageBehind) << "the link opened a view behind the dialog";
    // Once the dialog has gone, the van's form.
    ASSERT_TRUE(dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane()));
    ASSERT_TRUE(Frame()->m_pCurrentFormsView);
    const FormLocator shown = Frame()->m_pCurrentFormsView->GetLocator();
    EXPECT_EQ(shown.formId, sample.van->GetFormId());
    EXPECT_EQ(shown.copyNumber, sample.van->GetCopyNumber());
    // The forms tree has the van's copy chosen, as the form shown.
    auto* splitter = dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane());
    ASSERT_TRUE(splitter->GetTreeView());
    CFormsTreeView& tree = *splitter->GetTreeView();
    HTREEITEM chosen = tree.GetTree().GetSelectedItem();
    ASSERT_TRUE(chosen);
    const FormLocator* record = tree.RecordOf(chosen);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->formId, sample.van->GetFormId()) << tree.GetTree().GetItemText(chosen);
    EXPECT_EQ(record->copyNumber, sample.van->GetCopyNumber()) << tree.GetTree().GetItemText(chosen);
    EXPECT_EQ(script.Count(), 1u);
}
