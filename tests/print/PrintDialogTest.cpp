// The print dialog of the print entry points (what it offers by template, the copies
// and PDF path it takes on OK, the file name it proposes), the check for forms not yet
// released for printing, and the printer-setup warnings.

#include "core/TaxModule.h"
#include "platform/draw/PrinterDC.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Path.h"
#include "platform/testing/TestInput.h"
#include "platform/window/Edit.h"
#include "platform/window/MessageLoop.h"
#include "print/PdfFileName.h"
#include "print/PrintChecks.h"
#include "print/PrintCtrPrintWPDFDlg.h"
#include "print/PrintOptions.h"
#include "print/PrintSeams.h"
#include "print/TaxPrintDialog.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/print/PrintTesting.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"

#include <filesystem>
#include <fstream>

namespace {

using Control = CTaxPrintDialog::Control;

class PrintDialogTest : public PrintTest
{
protected:
    void TearDown() override
    {
        SetUpdateCheckHandler({});
        PrintTest::TearDown();
    }

    // Runs a dialog of template id, the person's part played by answer.
    static INT_PTR Run(int id, const std::function<int(ModalRequest&)>& answer, int offerPreview = 1,
                       const std::string& documentTitle = {})
    {
        ModalScript script;
        script.Answer(answer);
        CTaxPrintDialog dialog;
        dialog.SetTemplate(id);
        dialog.m_nOfferPreview = offerPreview;
        dialog.m_strDocTitle = documentTitle;
        return RunTaxPrintDialog(dialog);
    }
    static bool Shown(ModalRequest& request, int id)
    {
        CWnd* control = request.window->GetDlgItem(id);
        return control && (control->GetStyle() & WS_VISIBLE);
    }
    static bool Enabled(ModalRequest& request, int id) { return request.window->GetDlgItem(id)->IsWindowEnabled(); }
};

} // namespace

TEST_F(PrintDialogTest, TheCopiesTypedAreTakenFromZeroToSixteen)
{
    const struct
    {
        const char* typed;
        int copies;
    } rows[] = {{"3", 3}, {"16", 16}, {"0", 0}, {"two", 0}, {"", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        PrintOptions::Copies = 99;
        EXPECT_EQ(Run(596,
                      [&](ModalRequest& r) {
                          r.controlTexts[Control::kCopies] = row.typed;
                          r.controlValues[Control::kToPrinter] = 1;
                          r.controlValues[Control::kToPdf] = 0;
                          return IDOK;
                      }),
                  IDOK);
        EXPECT_EQ(PrintOptions::Copies, row.copies);
    }
}

// More copies than a print takes are refused, whichever dialog asks: the message, the
// focus back in the copies box with the number selected, and nothing taken or stored
// until the user types a number the dialog takes.
TEST_F(PrintDialogTest, MoreThanSixteenCopiesAreRefusedWithTheFocusBackInTheBox)
{
    const struct
    {
        int id;
        const char* typed;
    } rows[] = {{596, "17"}, {865, "25"}, {866, "99999999999"}, {1551, "100"}, {596, "-2"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.id) + " " + row.typed);
        settings.values.erase("Print/Preview");
        ModalScript script;
        script
            .Answer([&](ModalRequest& r) {
                ShowAndActivateForTests(*r.window);
                r.window->GetDlgItem(IDOK)->SetFocus();
                r.controlTexts[Control::kCopies] = row.typed;
                r.controlValues[Control::kToPrinter] = 0;
                r.controlValues[Control::kToPdf] = 1;
                r.controlTexts[Control::kPdfFile] = TestPath("Copies.pdf");
                return IDOK;
            })
            .Answer(IDOK)
            .Answer([&](ModalRequest& r) {
                PumpWaitingMessages();
                auto* copies = dynamic_cast<CEdit*>(r.window->GetDlgItem(Control::kCopies));
                if (!copies) {
                    ADD_FAILURE() << "no copies box";
                    return IDCANCEL;
                }
                EXPECT_EQ(CWnd::GetFocus(), copies);
                int start = -1;
                int end = -1;
                copies->GetSel(start, end);
                EXPECT_EQ(start, 0);
                EXPECT_EQ(end, static_cast<int>(std::string(row.typed).size()));
                EXPECT_EQ(settings.values.count("Print/Preview"), 0u) << "nothing is stored on a refusal";
                r.controlTexts[Control::kCopies] = "2";
                return IDOK;
            });
        CTaxPrintDialog dialog;
        dialog.SetTemplate(row.id);
        ASSERT_EQ(RunTaxPrintDialog(dialog), IDOK);
        ASSERT_EQ(script.Count(), 3u);
        EXPECT_EQ(script.ShownModals()[1].kind, ModalKind::MessageBox);
        EXPECT_EQ(script.Texts()[1], "You can print at most 16 copies. Please enter a number of copies from 0 to 16.");
        EXPECT_EQ(script.ShownModals()[1].style & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
        EXPECT_EQ(PrintOptions::Copies, 2);
        EXPECT_EQ(PrintOptions::PdfPath, TestPath("Copies.pdf"));
    }
}

TEST_F(PrintDialogTest, EachTemplateOffersItsOptionsAndTheOptionsAreStoredOnOk)
{
    settings.values["Print/DateTime"] = "0";
    PrintOptions::Watermark = 1;
    // The form dialog: no watermark (the preview box takes its place), the settings'
    // choices, and the printer's controls only while the printer is the output.
    EXPECT_EQ(Run(865,
                  [&](ModalRequest& r) {
                      EXPECT_EQ(r.resourceId, 865);
                      EXPECT_FALSE(Shown(r, Control::kWatermark));
                      EXPECT_TRUE(Shown(r, Control::kPreview));
                      CRect watermarkPlace = r.window->GetDlgItem(Control::kWatermark)->GetWindowRect();
                      EXPECT_EQ(r.window->GetDlgItem(Control::kPreview)->GetWindowRect(), watermarkPlace);
                      EXPECT_EQ(r.controlValues[Control::kPreview], 1);
                      EXPECT_EQ(r.controlValues[Control::kDetails], 1);
                      EXPECT_EQ(r.controlValues[Control::kDateTime], 0);
                      // No printer here: the PDF file, its controls, and the preview box
                      // views the file.
                      EXPECT_EQ(r.controlValues[Control::kToPdf], 1);
                      EXPECT_EQ(r.controlTexts[Control::kCopies], "1");
                      EXPECT_FALSE(Enabled(r, Control::kPrinterName));
                      EXPECT_TRUE(Enabled(r, Control::kPdfFile));
                      auto* dialog = static_cast<CTaxPrintDialog*>(r.window);
                      EXPECT_EQ(dialog->GetDlgItemText(Control::kPreview), "View PDF Output");
                      ShowAndActivateForTests(*r.window);
                      const std::string png = TestPath("print-dialog.png");
                      EXPECT_TRUE(CaptureWindow(*r.window).SavePng(png));
                      KeepPicture(png, "print-dialog.png");
                      // The printer radio: the printer's controls only while it is the output.
                      dialog->CheckRadioButton(Control::kToPrinter, Control::kToPdf, Control::kToPrinter);
                      dialog->SendMessage(WM_COMMAND, MAKEWPARAM(Control::kToPrinter, BN_CLICKED));
                      EXPECT_TRUE(Enabled(r, Control::kPrinterName));
                      EXPECT_FALSE(Enabled(r, Control::kPdfFile));
                      EXPECT_EQ(dialog->GetDlgItemText(Control::kPreview), "Print Pre&view");
                      r.controlValues[Control::kToPrinter] = 1;
                      r.controlValues[Control::kToPdf] = 0;
                      r.controlValues[Control::kPreview] = 0;
                      r.controlValues[Control::kDetails] = 0;
                      r.controlValues[Control::kDateTime] = 1;
                      return IDOK;
                  }),
              IDOK);
    EXPECT_EQ(PrintOptions::Watermark, 0);
    EXPECT_EQ(PrintOptions::Preview, 0);
    EXPECT_EQ(PrintOptions::Details, 0);
    EXPECT_EQ(PrintOptions::PdfOutput, 0);
    EXPECT_EQ(settings.values["Print/Preview"], "0");
    EXPECT_EQ(settings.values["Print/Details"], "0");
    EXPECT_EQ(settings.values["Print/DateTime"], "1");
    EXPECT_EQ(settings.values["Print/PrintPDF"], "0");

    // Without the offer of a preview its box is hidden and Preview stays 0. The forms a
    // filer signs go to a PDF file as every other print does, named after what is printed.
    EXPECT_EQ(Run(
                  596,
                  [&](ModalRequest& r) {
                      EXPECT_FALSE(Shown(r, Control::kPreview));
                      EXPECT_TRUE(Shown(r, Control::kToPdf));
                      EXPECT_EQ(r.controlValues[Control::kToPdf], 1);
                      EXPECT_EQ(r.controlTexts[Control::kPdfFile], GetPdfFolder() + "2007 Electronic Filing Forms.pdf");
                      r.controlValues[Control::kPreview] = 1;
                      r.controlValues[Control::kToPrinter] = 1;
                      r.controlValues[Control::kToPdf] = 0;
                      return IDOK;
                  },
                  0, "Electronic Filing Forms"),
              IDOK);
    EXPECT_EQ(PrintOptions::Preview, 0);
    EXPECT_EQ(settings.values["Print/Preview"], "0");

    // A page's dialog: neither the date and time nor line-item details can be chosen,
    // and their unchecked boxes leave the return's choice alone.
    settings.values["Print/Details"] = "1";
    EXPECT_EQ(Run(1551,
                  [&](ModalRequest& r) {
                      EXPECT_EQ(r.controlValues[Control::kDateTime], 0);
                      EXPECT_FALSE(Enabled(r, Control::kDateTime));
                      EXPECT_EQ(r.controlValues[Control::kDetails], 0);
                      EXPECT_FALSE(Enabled(r, Control::kDetails));
                      EXPECT_EQ(r.window->GetWindowText(), "Print");
                      r.controlValues[Control::kToPrinter] = 1;
                      r.controlValues[Control::kToPdf] = 0;
                      return IDOK;
                  }),
              IDOK);
    EXPECT_EQ(settings.values["Print/DateTime"], "1");
    EXPECT_EQ(settings.values["Print/Details"], "1");
    EXPECT_EQ(Run(865,
                  [&](ModalRequest& r) {
                      EXPECT_EQ(r.controlValues[Control::kDateTime], 1);
                      return IDCANCEL;
                  }),
              IDCANCEL);
}

// Without a printer every print dialog starts on the PDF file, whatever the last print
// chose, and the printer cannot be chosen; with one, on the last print's choice.
TEST_F(PrintDialogTest, WithoutAPrinterEveryPrintDialogStartsOnThePdfFile)
{
    constexpr int kPrinterState = 1099;
    settings.values["Print/PrintPDF"] = "0";
    const auto startsOn = [](CTaxPrintDialog& dialog) {
        ModalScript script;
        std::string start;
        script.Answer([&](ModalRequest& r) {
            start = r.controlValues[Control::kToPdf] == 1       ? "PDF"
                    : r.controlValues[Control::kToPrinter] == 1 ? "printer"
                                                                : "none";
            start += " | " + r.window->GetDlgItemText(kPrinterState);
            start += Enabled(r, Control::kToPrinter) ? " | printer offered" : " | printer greyed";
            return IDCANCEL;
        });
        RunTaxPrintDialog(dialog);
        return start;
    };
    const auto each = [&](const std::string& expected) {
        for (int id : {584, 596, 865, 866, 1551}) {
            SCOPED_TRACE(id);
            CTaxPrintDialog dialog;
            dialog.SetTemplate(id);
            EXPECT_EQ(startsOn(dialog), expected);
        }
        SCOPED_TRACE("the Print Center's");
        CPrintCtrPrintWPDFDlg center;
        center.m_strItemName = "Reports";
        EXPECT_EQ(startsOn(center), expected);
    };
    each("PDF | No printer is installed | printer greyed");
    App(); // now a printer (a PDF printer the program prints into)
    each("printer | Ready | printer offered");
}

TEST_F(PrintDialogTest, APdfPathIsCheckedCompletedAndRemembered)
{
    const std::string folder = TestPath("pdf");
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/taken.pdf") << "old";
    const std::string missing = TestPath("new folder");
    ModalScript script;
    auto type = [](const std::string& path) {
        return [path](ModalRequest& r) {
            r.controlValues[Control::kToPrinter] = 0;
            r.controlValues[Control::kToPdf] = 1;
            r.controlTexts[Control::kPdfFile] = path;
            return IDOK;
        };
    };
    script.Answer(type(""))
        .Answer(IDOK) // "You must specify ..."
        .Answer(type(folder + "/taken.pdf  "))
        .Answer(IDNO) // already exists: the dialog stays
        .Answer(type(missing + "/Return"))
        .Answer(IDNO) // the folder is not made: the dialog stays
        .Answer(IDOK)
        .Answer(IDYES);
    CTaxPrintDialog dialog;
    dialog.SetTemplate(866);
    ASSERT_EQ(RunTaxPrintDialog(dialog), IDOK);
    const std::vector<std::string> texts = script.Texts();
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[1], "You must specify a valid path for the PDF file.");
    EXPECT_EQ(texts[3], folder + "/taken.pdf already exists.\r\nDo you want to replace it?");
    EXPECT_EQ(texts[5], "The directory " + missing + "/ does not exist.\r\nDo you want to create it?");
    EXPECT_EQ(texts[7], texts[5]);
    EXPECT_EQ(PrintOptions::PdfOutput, 1);
    EXPECT_EQ(PrintOptions::PdfPath, missing + "/Return.pdf");
    EXPECT_TRUE(FolderExists(missing));
    EXPECT_EQ(settings.values["Print/PrintPDF"], "1");
    EXPECT_EQ(settings.values["Print/PrintPDFDir"], missing + "/");

    // A name that ends in .PDF keeps its capitals; the folder chosen last is proposed.
    EXPECT_EQ(Run(865,
                  [&](ModalRequest& r) {
                      EXPECT_EQ(r.controlValues[Control::kToPdf], 1);
                      EXPECT_EQ(r.controlTexts[Control::kPdfFile], missing + "/Form.pdf");
                      r.controlTexts[Control::kPdfFile] = folder + "/W2.PDF";
                      return IDOK;
                  }),
              IDOK);
    EXPECT_EQ(PrintOptions::PdfPath, folder + "/W2.PDF");
}

TEST_F(PrintDialogTest, TheProposedFileNamesTheTaxpayersTheYearAndWhatIsPrinted)
{
    const std::string folder = GetPdfFolder();
    EXPECT_EQ(folder, PathJoin(TestFolder(), "data/PDF/"));
    // No names yet: the year and the document.
    EXPECT_EQ(BuildPdfFileName(folder, "Tax Return"), folder + "2007 Tax Return.pdf");
    Enter(Forms(), "USF1040", "TPFName", "PAT");
    Enter(Forms(), "USF1040", "TPLName", "SAMPLE");
    Enter(Forms(), "USF1040", "SPFName", "SAM");
    Enter(Forms(), "USF1040", "SPLName", "SAMPLE");
    Select(Forms(), "USF1040", "FS2");
    ASSERT_EQ(Federal()->GetFieldText("CombNames"), "PAT & SAM SAMPLE");
    // The ampersand goes and one blank is left between the two first names.
    EXPECT_EQ(BuildPdfFileName(folder, "Tax Return"), folder + "PAT SAM SAMPLE 2007 Tax Return.pdf");
    // A title never leads into another folder, and what it drops leaves no double blank.
    EXPECT_EQ(BuildPdfFileName(folder, "../Q1/Q2: Report"), folder + "PAT SAM SAMPLE 2007 Q1Q2 Report.pdf");
    EXPECT_EQ(BuildPdfFileName(folder, "Schedule A & B"), folder + "PAT SAM SAMPLE 2007 Schedule A B.pdf");
    // A page's dialog proposes its document title, the year named once.
    const struct
    {
        const char* title;
        std::string file;
    } rows[] = {{"Report", folder + "PAT SAM SAMPLE 2007 Report.pdf"},
                {"2007 Depreciation Summary", folder + "PAT SAM SAMPLE 2007 Depreciation Summary.pdf"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        Run(
            1551,
            [&](ModalRequest& r) {
                EXPECT_EQ(r.controlTexts[Control::kPdfFile], row.file);
                return IDCANCEL;
            },
            1, row.title);
    }
}

// Accented letters are letters: "José" stays in the file proposed, which is a path
// (UTF-8 on disk), and the dialog shows it as the name typed.
TEST_F(PrintDialogTest, TheProposedFileKeepsAccentedLettersOfTheNames)
{
    const std::string folder = GetPdfFolder();
    ASSERT_TRUE(CreateFolders(folder));
    Enter(Forms(), "USF1040", "TPFName", "Jos\xE9");
    Enter(Forms(), "USF1040", "TPLName", "O'Brien-Smith");
    const std::string file = "Jos\xC3\xA9 OBrienSmith 2007 Tax Return.pdf";
    EXPECT_EQ(BuildPdfFileName(folder, "Tax Return"), folder + file);
    EXPECT_EQ(KeepLettersDigitsBlanks("\xC0 l'\xE9t\xE9 \xDF\xBF\xA7"), "\xC0 l\xE9t\xE9 \xDF");
    Run(
        1551,
        [&](ModalRequest& r) {
            EXPECT_EQ(r.controlTexts[Control::kPdfFile], folder + "Jos\xE9 OBrienSmith 2007 Report.pdf");
            return IDOK;
        },
        1, "Report");
    EXPECT_EQ(PrintOptions::PdfPath, folder + "Jos\xC3\xA9 OBrienSmith 2007 Report.pdf");
}

TEST_F(PrintDialogTest, FormsNotYetReleasedStopThePrintUnlessTheUserPrintsAnyway)
{
    EXPECT_TRUE(PrintPreChecks(nullptr)); // nothing to warn about: no dialog
    State()->SetAttached(TRUE);
    Check(Forms(), "USFInterview", "StopPrint");
    Enter(Forms(), "USFInterview", "NoFormText", "Form 8863, Form 5695, ");
    Check(State()->GetFormManager(), "CA540", "StopPrint");
    Enter(State()->GetFormManager(), "CA540", "NoFormText", "Schedule CA");
    int updateChecks = 0;
    SetUpdateCheckHandler([&](const std::string& module) {
        EXPECT_EQ(module, "");
        ++updateChecks;
    });
    const struct
    {
        int button;
        BOOL goesOn;
        int updateChecks;
    } rows[] = {{IDOK, TRUE, 0}, {IDCANCEL, FALSE, 0}, {1194, FALSE, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        ModalScript script;
        script.Answer([&](ModalRequest& r) {
            EXPECT_EQ(r.resourceId, 697);
            // Both modules' forms, one a line, the second straight after the first.
            EXPECT_EQ(r.controlTexts[1254], "Form 8863\r\nForm 5695\r\nSchedule CA");
            return row.button;
        });
        updateChecks = 0;
        EXPECT_EQ(PrintPreChecks(nullptr), row.goesOn);
        EXPECT_EQ(updateChecks, row.updateChecks);
    }
    // Asked for one module, only its forms are named.
    ModalScript script;
    script.Answer([&](ModalRequest& r) {
        EXPECT_EQ(r.controlTexts[1254], "Schedule CA");
        return IDOK;
    });
    EXPECT_TRUE(PrintPreChecks(State()));
    // A module not attached to the return does not stop it.
    State()->SetAttached(FALSE);
    Check(Forms(), "USFInterview", "StopPrint", false);
    EXPECT_TRUE(PrintPreChecks(nullptr));
}

TEST_F(PrintDialogTest, APrinterNotSetUpForPortraitLetterPagesIsWarnedAbout)
{
    CWinApp app("Brelix Test");
    PrinterSetup printer;
    printer.outputFile = TestPath("printer.pdf");
    app.SelectPrinter(printer);
    EXPECT_FALSE(WarnPrinterSetup());
    printer.landscape = true;
    app.SelectPrinter(printer);
    ModalScript script;
    script.Answer(IDYES).Answer(IDNO);
    EXPECT_TRUE(WarnPrinterSetup());
    EXPECT_FALSE(WarnPrinterSetup());
    ASSERT_EQ(script.Count(), 2u);
    EXPECT_EQ(script.Texts()[0].substr(0, 48), "The printer is not using portrait orientation.\n\n");
    EXPECT_EQ(script.ShownModals()[0].style & MB_ICONMASK, MB_ICONWARNING);
}
