// A form that cannot be shown, in the running program: its layout missing from a damaged
// federal archive, or a copy beyond what its parent allows. The message names the form,
// and the window stays as it was: the interview on its page, or the forms view on the
// form it showed; no empty forms view and no copy left behind. A form whose layout is
// damaged is named with what is wrong wherever it would be shown or printed: the form
// pane below the interview, a print of it alone, and a print of it with other forms.

#include "tests/shell/AppTesting.h"

#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModule.h"
#include "forms/FormsSplitterView.h"
#include "forms/FormsView.h"
#include "interview/TaxView.h"
#include "interview/engine/QuestionRecord.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/testing/TestInput.h"
#include "platform/framework/WinApp.h"
#include "platform/window/MessageLoop.h"
#include "print/PrintCommands.h"
#include "print/PrintSeams.h"
#include "shell/MainFrame.h"
#include "shell/WindowView.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/print/PrintTesting.h"
#include "ui/Messages.h"

#include <cstdlib>
#include <filesystem>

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

    // The California archive of the build with the layout of Form 540 cut in half, as a
    // damaged disk or download leaves it.
    void UseArchiveWithDamaged540Layout()
    {
        const std::string folder = UseProgramFolder({"CA.DAT"});
        const std::string built = FileText(PathJoin(std::getenv("TAX_PROGRAM_DIR"), "CA.DAT"));
        CReturnDataFile archive;
        ASSERT_EQ(archive.ParseImage(reinterpret_cast<const uint8_t*>(built.data()), built.size()), 1);
        std::string layout;
        ASSERT_TRUE(archive.ReadEntry("CA540", layout));
        ASSERT_EQ(archive.DeleteEntry("CA540"), 1);
        ASSERT_EQ(archive.AddEntry("CA540", layout.substr(0, layout.size() / 2)), 1);
        archive.SetHeaderText("Brelix 2007 California Module");
        ASSERT_TRUE(WriteFileAtomically(PathJoin(folder, "CA.DAT"), archive.BuildImage()));
    }
    static CTaxModule* California() { return theModuleManager.GetModule(2); }
    // A message with the byte offset it names written as "N" (where the cut falls is the
    // layout's business).
    static std::string WithoutOffsets(std::string text)
    {
        const size_t at = text.find("at byte ");
        if (at != std::string::npos) {
            size_t end = at + 8;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9')
                ++end;
            text.replace(at + 8, end - at - 8, "N");
        }
        return text;
    }
    // Custom Print of these copies into a PDF file, as the Print Center's sheet and dialog
    // answer it.
    static void CustomPrint(const std::vector<CFormCopy*>& copies, const std::string& pdf)
    {
        SetPrintCenterSheetHandler([copies](int, int) {
            PrintCenterChoice choice;
            choice.result = IDOK;
            choice.closingPage = PrintCenterPage::Custom;
            choice.copies = "1";
            choice.formCopies = copies;
            return choice;
        });
        SetPrintCenterDialogHandler([pdf](const PrintCenterDialogRequest&) {
            PrintCenterDialogAnswer answer;
            answer.result = IDOK;
            answer.pdf = true;
            answer.pdfPath = pdf;
            return answer;
        });
        Command(ID_FILE_CUSTOMPRINT);
        Pump();
        SetPrintCenterSheetHandler({});
        SetPrintCenterDialogHandler({});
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
    void ExpectRefused(size_t shownBefore, const std::string& form, const std::string& before,
                       const std::string& why = {})
    {
        ASSERT_EQ(script.Count(), shownBefore + 1);
        EXPECT_EQ(script.Texts().back(), "Unable to create and open form Federal " + form + why);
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
    const std::string why = ": its layout is missing from the module's files.";
    ExpectRefused(0, "Form W-4 (2008)", page, why);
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
    ExpectRefused(1, "Form W-4 (2008)", form, why);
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

TEST_F(UnopenableFormTest, ADamagedLayoutIsNamedWhereTheFormWouldBeShown)
{
    UseArchiveWithDamaged540Layout();
    StartAndSettle();
    ASSERT_TRUE(California());
    // California's first page, with Form 540 in the pane below.
    QuestionRecord page;
    page.m_strScript = "IV_CAInterview";
    page.m_strName = "Q1";
    theApp.GoToQuestion(page, 0, TRUE, 0);
    Pump();
    auto* below = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
    ASSERT_TRUE(below);
    below->SendMessage(WM_COMMAND, ID_VIEW_FORMSEXPLORER);
    Pump();
    CFormWnd& pane = below->GetFormPane();
    ASSERT_TRUE(pane.IsWindowVisible());
    ASSERT_TRUE(pane.GetCopy());
    EXPECT_EQ(WithoutOffsets(pane.GetLayoutProblem()),
              "California Form 540 cannot be shown: its layout is damaged (the record at byte N is cut short)."
              "\n\nPlease reinstall the program and all state modules.");
    // The pane says it: written on, not a blank page.
    const WindowImage image = CaptureWindow(pane);
    int dark = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            dark += (GetRValue(image.Pixel(x, y)) + GetGValue(image.Pixel(x, y)) + GetBValue(image.Pixel(x, y))) < 384;
    EXPECT_GT(dark, 200);
    // The forms view refuses it with the same words.
    script.Answer(IDOK);
    theApp.GoToForm(FormLocator{2, 0, California()->GetFormManager()->FindForm("CA540"), 1, 0}, TRUE, 0, FALSE);
    Pump();
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_EQ(WithoutOffsets(script.Texts().back()), "Unable to create and open form California Form 540: its layout "
                                                     "is damaged (the record at byte N is cut short).");
}

TEST_F(UnopenableFormTest, ADamagedLayoutIsNamedWhenPrintedAloneOrWithOtherForms)
{
    UseArchiveWithDamaged540Layout();
    StartAndSettle();
    InstallPrintCommands(theApp);
    EnterText("USF1040", "TPFName", "Dana");
    ASSERT_TRUE(California());
    CFormCopy* form540 = California()->GetFormManager()->GetCopy(California()->GetFormManager()->FindForm("CA540"), 1);
    CFormCopy* form1040 = Forms()->GetCopy(Form("USF1040"), 1);
    ASSERT_TRUE(form540 && form1040);
    const std::string named =
        "California Form 540 cannot be printed: its layout is damaged (the record at byte N is cut short).";

    // Alone: the form and what is wrong, not the file; no file.
    const std::string alone = TestPath("alone.pdf");
    script.Answer(IDOK);
    CustomPrint({form540}, alone);
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_EQ(WithoutOffsets(script.Texts().back()), named + "\n\nPlease reinstall the program and all state modules.");
    EXPECT_FALSE(std::filesystem::exists(alone));

    // With Form 1040: the file holds the 1040, and the user is told Form 540 is not in it.
    const std::string both = TestPath("both.pdf");
    script.Answer(IDOK);
    CustomPrint({form1040, form540}, both);
    ASSERT_EQ(script.Count(), 2u);
    EXPECT_EQ(WithoutOffsets(script.Texts().back()),
              named + "\n\nThe other forms were saved in " + both +
                  " without it.\n\nPlease reinstall the program and all state modules.");
    ASSERT_EQ(PdfPageCount(both), 2);
    EXPECT_NE(Squeeze(PdfPageText(both, 1)).find("U.S. Individual Income Tax Return"), std::string::npos);
}

// On a printer (here the toolkit's PDF printer that /pt names), as in a file: the return
// prints without the form, and whoever started the print is told which form and why.
TEST_F(UnopenableFormTest, ADamagedLayoutIsNamedWhenTheReturnPrintsOnAPrinter)
{
    UseArchiveWithDamaged540Layout();
    theApp.WriteSettingString("DATA", "LAST FILE OPENED", "");
    StartAndSettle();
    ASSERT_TRUE(California() && California()->IsAttached());
    EnterText("USF1040", "TPFName", "Dana");
    const std::string saved = TestPath("Dana.bx7");
    script.AnswerFile(saved);
    Command(ID_FILE_SAVE);
    ASSERT_TRUE(Stop());

    InstallPrintCommands(theApp);
    const std::string pdf = TestPath("printed.pdf");
    std::vector<std::string> args = {"brelix", "/pt", saved, pdf, "PDF", "FILE"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    script.Answer(IDOK);
    const size_t before = script.Count();
    const int status = RunApplication(theApp, static_cast<int>(args.size()), argv.data());
    if (IsQuitRequested())
        RunMessageLoop();
    EXPECT_EQ(status, 0);
    ASSERT_EQ(script.Count(), before + 1);
    EXPECT_EQ(WithoutOffsets(script.Texts().back()),
              "California Form 540 cannot be printed: its layout is damaged (the record at byte N is cut short).\n\n"
              "The other forms are printed without it.\n\nPlease reinstall the program and all state modules.");
    ASSERT_GE(PdfPageCount(pdf), 3);
    EXPECT_NE(Squeeze(PdfPageText(pdf, 1)).find("2007 Federal Income Tax Return Summary"), std::string::npos);
}
