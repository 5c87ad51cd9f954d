// The Print Center from its home page to the printed file: the home page's actions,
// the Print Center's print dialog (what it offers, the PDF path it accepts), and a print
// of each kind chosen on the sheet, written to a PDF file and read back.

#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "html/LinkDispatcher.h"
#include "html/PageViewSeams.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/testing/TestInput.h"
#include "print/PrintCHome.h"
#include "print/PrintCenter.h"
#include "print/PrintCommands.h"
#include "print/PrintCtrPrintWPDFDlg.h"
#include "print/PrintCtrPropSheet.h"
#include "print/PrintList.h"
#include "print/PrintSeams.h"
#include "print/ReportCommands.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/print/PrintTesting.h"
#include "tests/print/ReportSample.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"
#include "ui/AppServices.h"
#include "ui/Messages.h"

#include <filesystem>

namespace {

using Control = CTaxPrintDialog::Control;
// The id serves both as the argument of GetDlgItem and as the key into controlValues, so state
// checks and scripted answers refer to the same box.
constexpr int kPreviewBox = CPrintCtrPrintWPDFDlg::kPreviewBox;

// The request must be the one for the Print Center sheet, because the result of the cast is used
// at once. Answers in a script therefore have to be queued in the order in which the windows open.
CPrintCtrPropSheet& SheetOf(ModalRequest& request)
{
    return *dynamic_cast<CPrintCtrPropSheet*>(request.window);
}

bool Enabled(ModalRequest& request, int id)
{
    return request.window->GetDlgItem(id)->IsWindowEnabled();
}

// Reads the control's own WS_VISIBLE bit. In Win32, IsWindowVisible would also require the parent
// windows to be visible, which says nothing about what the dialog decided for this control.
bool Shown(ModalRequest& request, int id)
{
    return (request.window->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0;
}

// Keeps a picture of the window the handler is shown under docs/ when asked.
void Picture(ModalRequest& request, const std::string& name)
{
    // The window is shown and activated before the capture, and the capture itself is an
    // expectation, so it is checked whether or not the picture is kept.
    ShowAndActivateForTests(*request.window);
    const std::string png = TestPath(name);
    EXPECT_TRUE(CaptureWindow(*request.window).SavePng(png));
    KeepPicture(png, name);
}

// Base of the tests below, which all start with the sample return entered. The sheet and dialog
// handlers are not installed in SetUp: a test picks the real ones, the ones that come with the
// print commands, or a scripted sheet.
class PrintCenterPrintTest : public PrintTest
{
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        EnterSampleReturn();
    }
    void TearDown() override
    {
        // The handlers are set through free functions and so outlive the fixture object. One test
        // installs a sheet handler that captures a loop variable by reference; left in place, it
        // would refer to a dead object in the next test. The base class is torn down last,
        // mirroring SetUp.
        SetPrintCenterSheetHandler({});
        SetPrintCenterDialogHandler({});
        SetReportPageBuilder({});
        PrintTest::TearDown();
    }
    // The Print Center's own sheet and dialog, as the program installs them.
    static void InstallPrintCenter()
    {
        SetPrintCenterSheetHandler(&CPrintCtrPropSheet::Run);
        SetPrintCenterDialogHandler(&RunPrintCenterPrintDialog);
    }
    // The print dialog answered with a PDF file.
    static std::function<int(ModalRequest&)> ToPdf(const std::string& path)
    {
        // The path is captured by value because the returned function runs after the argument may
        // be gone. The two radio values are set as a pair, so the answer does not depend on which
        // button the dialog started with. Preview is switched off to leave just the file.
        return [path](ModalRequest& r) {
            r.controlValues[Control::kToPrinter] = 0;
            r.controlValues[Control::kToPdf] = 1;
            r.controlValues[kPreviewBox] = 0;
            r.controlTexts[Control::kPdfFile] = path;
            return IDOK;
        };
    }
    // The text of every page of a PDF file, blanks squeezed.
    static std::string Text(const std::string& pdf)
    {
        // Pages count from 1, and each one ends in a form feed, so a phrase cannot match across a
        // page break. Even a blank page adds that character, which means an empty result says the
        // file has no pages.
        std::string text;
        for (int n = 1; n <= PdfPageCount(pdf); ++n)
            text += Squeeze(PdfPageText(pdf, n)) + "\f";
        return text;
    }
    // Runs the print dialog alone with a request; answer plays the person.
    static PrintCenterDialogAnswer RunDialog(const PrintCenterDialogRequest& request,
                                             const std::function<int(ModalRequest&)>& answer)
    {
        // The script has to exist before the dialog opens and stay alive until it returns. The
        // dialog function is called directly, so no handler needs to be installed for it.
        ModalScript script;
        script.Answer(answer);
        return RunPrintCenterPrintDialog(request);
    }
};

} // namespace

TEST_F(PrintCenterPrintTest, TheHomePageListsTheActionsAndEndsWithTheChosenOnesCode)
{
    const std::string withoutForm = PrintCHome::BuildPage(false);
    const std::string withForm = PrintCHome::BuildPage(true);
    // Counts paragraphs, one for each action on the page. Searching again from at + 1 moves past
    // the tag just found; starting from at would find it forever.
    auto count = [](const std::string& page) {
        size_t n = 0;
        for (size_t at = page.find("<p>"); at != std::string::npos; at = page.find("<p>", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(withoutForm), 5u);
    EXPECT_EQ(count(withForm), 6u);
    EXPECT_EQ(withoutForm.find("Print Form"), std::string::npos);
    // Equality with the position of the first paragraph shows that Print Form leads the list. Two
    // failed searches would compare equal as well, but the count of 6 above already rules out a
    // page without paragraphs.
    EXPECT_EQ(withForm.find("<p><A HREF=\"Print Form\"><B><FONT SIZE = 3>Print Form</FONT></B></A> - - Select this "
                            "option to print the currently-open form."),
              withForm.find("<p>"));

    // The last three rows pin down that the link text must match exactly: lower case, a trailing
    // blank or an outside address gives 0, which stands for no action.
    const struct
    {
        const char* href;
        int code;
    } links[] = {{"Print Form", 57607},    {"Mail Paper Return", 32788}, {"Print Return", 59145},
                 {"Print Reports", 59146}, {"Custom Print", 59147},      {"Print Blank Forms", 59148},
                 {"print return", 0},      {"Print Return ", 0},         {"http://example.com", 0}};
    for (const auto& link : links)
        EXPECT_EQ(PrintCHome::CodeOfLink(link.href), link.code) << link.href;

    // The dialog itself: a form open in the forms view offers Print Form; a click on a
    // link ends it with that link's code; another link does nothing.
    MainFrame();
    InstallLinkDispatcher();
    // The application, as far as the dialog asks it: a form is open in the forms view.
    struct FormsPaneShown : CAppServices
    {
        // Construction puts this object in as the application services and keeps the former ones;
        // destruction puts them back, even if the test ends early. It is declared before the
        // dialog, so it is in place for the dialog's whole life.
        FormsPaneShown() : previous(SetAppServices(this)) {}
        ~FormsPaneShown() override { SetAppServices(previous); }
        UpperPaneState QueryUpperPane() override { return UpperPaneState{UpperPaneView::Forms}; }
        CAppServices* previous;
    } formsPane;
    ModalScript script;
    script.Answer([](ModalRequest& r) {
        auto* home = dynamic_cast<PrintCHome*>(r.window);
        EXPECT_EQ(r.title, "Print Center");
        EXPECT_EQ(home->m_caption.GetWindowText(), "Print Center");
        EXPECT_EQ(home->m_close.GetText(), "Close");
        EXPECT_EQ(home->m_help.GetText(), "Help");
        Picture(r, "print-center-home.png");
        // SendMessage returns after the message has been handled, so the end code can be read on
        // the next line. The lower-case text is not a known link and must leave the dialog
        // running.
        home->SendMessage(UWM_LINKCLICKED, reinterpret_cast<WPARAM>("print reports"));
        EXPECT_FALSE(home->GetEndCode() > 0);
        home->SendMessage(UWM_LINKCLICKED, reinterpret_cast<WPARAM>("Print Reports"));
        return IDCANCEL;
    });
    PrintCHome home;
    // The scripted answer returns IDCANCEL, yet DoModal gives the code of the clicked link: ending
    // the dialog from the link takes precedence over the answer.
    EXPECT_EQ(home.DoModal(), PrintCHome::kPrintReports);
}

TEST_F(PrintCenterPrintTest, ThePrintCenterCommandOpensTheSheetOnThePageChosenAtHome)
{
    MainFrame();
    InstallLinkDispatcher();
    InstallPrintCommands(*App());
    std::vector<int> pages;
    ModalScript script;
    // Two answers are queued for each link, one for the home page and one for the sheet that
    // follows, eight in all. The link is captured by value because the handlers run after this
    // loop has finished.
    for (const char* link : {"Print Return", "Print Reports", "Custom Print", "Print Blank Forms"})
        script
            .Answer([link](ModalRequest& r) {
                r.window->SendMessage(UWM_LINKCLICKED, reinterpret_cast<WPARAM>(link));
                return IDCANCEL;
            })
            .Answer([&](ModalRequest& r) {
                pages.push_back(SheetOf(r).GetActiveIndex());
                return IDCANCEL;
            });
    // Four commands use up the eight answers in pairs. The page indexes come out in link order,
    // and nothing pending at the end proves that both windows opened every time.
    for (int i = 0; i < 4; ++i)
        App()->OnCmdMsg(ID_FILE_PRINTCENTER, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(PrintCenterPrintTest, ThePrintDialogOffersWhatThePrintAllows)
{
    // The stored preview setting is 1 while the request below forbids preview. A dialog that wrote
    // back its cleared box would turn the setting into 0, which the checks after the run would
    // catch.
    settings.values["Print/Preview"] = "1";
    settings.values["Print/DateTime"] = "0";
    PrintCenterDialogRequest request;
    request.itemName = "Reports";
    request.pdfPath = TestPath("Reports.pdf");
    request.noDetails = request.noDateTime = request.noWatermark = true;
    request.noPreview = true;
    PrintCenterDialogAnswer answer = RunDialog(request, [&](ModalRequest& r) {
        EXPECT_EQ(r.resourceId, 864);
        EXPECT_EQ(r.title, "Print Reports");
        EXPECT_FALSE(Shown(r, Control::kCopies)) << "no copies were named";
        EXPECT_FALSE(Enabled(r, Control::kCopies));
        EXPECT_FALSE(Shown(r, Control::kWatermark));
        // With the watermark choice hidden, the preview box takes over its exact place, so no gap
        // is left in the dialog.
        EXPECT_EQ(r.window->GetDlgItem(kPreviewBox)->GetWindowRect(),
                  r.window->GetDlgItem(Control::kWatermark)->GetWindowRect());
        // A choice that is not allowed is both greyed and cleared, whatever is stored: preview
        // shows 0 here although its setting is 1.
        for (int box : {int(Control::kDetails), int(Control::kDateTime), kPreviewBox}) {
            EXPECT_FALSE(Enabled(r, box)) << box;
            EXPECT_EQ(r.controlValues[box], 0) << box;
        }
        // No printer is installed here: the dialog starts on the PDF file.
        EXPECT_EQ(r.controlValues[Control::kToPdf], 1);
        EXPECT_EQ(r.controlValues[Control::kToPrinter], 0);
        EXPECT_EQ(r.controlTexts[Control::kPdfFile], TestPath("Reports.pdf"));
        auto* dialog = static_cast<CPrintCtrPrintWPDFDlg*>(r.window);
        // CheckRadioButton changes the marks but sends no click notification. The click is
        // therefore sent by hand, with the control id in the low word and BN_CLICKED in the high
        // word, so that the dialog reacts as it would to a person.
        dialog->CheckRadioButton(Control::kToPrinter, Control::kToPdf, Control::kToPdf);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(Control::kToPdf, BN_CLICKED));
        EXPECT_EQ(dialog->GetDlgItemText(kPreviewBox), "View PDF Output");
        EXPECT_FALSE(Enabled(r, Control::kPrinterName));
        return IDOK;
    });
    EXPECT_EQ(answer.result, IDOK);
    EXPECT_TRUE(answer.pdf);
    EXPECT_FALSE(answer.preview);
    EXPECT_EQ(answer.watermark, 0);
    // What the dialog did not offer, it did not store.
    EXPECT_EQ(settings.values["Print/Preview"], "1");
    EXPECT_EQ(settings.values["Print/DateTime"], "0");
    // These keys were never seeded, so count is used to see whether they exist. Reading them with
    // the index operator would create them and spoil the check.
    EXPECT_EQ(settings.values.count("Print/Details"), 0u);
    EXPECT_EQ(settings.values.count("Print/DoNotFileWatermark"), 0u);
    EXPECT_EQ(settings.values["Print/PrintPDF"], "1");

    // Saving the return as PDF: no printer, and the choices offered are stored.
    PrintCenterDialogRequest save;
    save.itemName = "Tax Return";
    // With pdfOnly the title no longer comes from the item name, and the printer button is
    // disabled, which leaves the file as the one target.
    save.pdfOnly = true;
    save.pdfPath = "/home/dana/Brelix 2007/PDF/DANA REYES 2007 Tax Return.pdf";
    answer = RunDialog(save, [&](ModalRequest& r) {
        EXPECT_EQ(r.title, "Save Return As PDF");
        EXPECT_FALSE(Enabled(r, Control::kToPrinter));
        EXPECT_EQ(r.controlValues[Control::kToPdf], 1);
        EXPECT_EQ(r.window->GetDlgItemText(kPreviewBox), "View PDF Output");
        Picture(r, "print-center-dialog.png");
        // Replaces the suggested path before OK, so the folder named in the request is never
        // needed. The name has no extension, and the answer is expected to come back as Saved.pdf.
        r.controlTexts[Control::kPdfFile] = TestPath("Saved");
        r.controlValues[kPreviewBox] = 1;
        r.controlValues[Control::kDetails] = 0;
        return IDOK;
    });
    EXPECT_TRUE(answer.pdf && answer.preview);
    EXPECT_EQ(answer.pdfPath, TestPath("Saved.pdf"));
    EXPECT_EQ(settings.values["Print/Details"], "0");
    EXPECT_EQ(settings.values["Print/Preview"], "1");
}

// The copies are chosen on the sheet's page; the dialog shows that number (it cannot be
// changed there), never an empty box, and no single number when the federal and the state
// return were given two.
TEST_F(PrintCenterPrintTest, ThePrintDialogShowsTheCopiesChosenOnTheSheet)
{
    // For the return, one number is shown when either count is 0 or both are equal: 3 and 0 give
    // 3, 2 and 2 give 2, but 1 and 3 give none. The blank forms row shows that 40 copies are
    // brought down to 16.
    const struct
    {
        PrintCenterPage page;
        const char* copies;
        const char* federal;
        const char* state;
        const char* shown; // nullptr: no number shown
    } cases[] = {
        {PrintCenterPage::Custom, "2", "", "", "2"},
        {PrintCenterPage::BlankForms, "40", "", "", "16"},
        {PrintCenterPage::Reports, "1", "", "", "1"},
        {PrintCenterPage::Return, "", "3", "0", "3"},
        {PrintCenterPage::Return, "", "0", "2", "2"},
        {PrintCenterPage::Return, "", "2", "2", "2"},
        {PrintCenterPage::Return, "", "1", "3", nullptr},
    };
    SetPrintCenterDialogHandler(&RunPrintCenterPrintDialog);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.page)) + " " + c.copies + c.federal + "/" + c.state);
        // Stands in for the sheet, so no sheet window opens and the choice comes straight from the
        // row. It captures the row by reference and is valid for this pass of the loop; the next
        // pass replaces it.
        SetPrintCenterSheetHandler([&](int, int) {
            PrintCenterChoice choice;
            choice.result = IDOK;
            choice.closingPage = c.page;
            choice.copies = c.copies;
            choice.federalCopies = c.federal;
            choice.stateCopies = c.state;
            return choice;
        });
        ModalScript script;
        script.Answer([&](ModalRequest& r) {
            EXPECT_EQ(r.title.rfind("Print ", 0), 0u) << r.title;
            EXPECT_FALSE(Enabled(r, Control::kCopies));
            EXPECT_EQ(Shown(r, Control::kCopies), c.shown != nullptr);
            EXPECT_EQ(Shown(r, CPrintCtrPrintWPDFDlg::kCopiesLabel), c.shown != nullptr);
            if (c.shown) {
                EXPECT_EQ(r.controlTexts[Control::kCopies], c.shown);
            }
            // Cancelling ends the run after the dialog has been examined, so nothing is printed
            // and no file is written.
            return IDCANCEL;
        });
        RunPrintCenter(0, kPrintCenterNormal, FALSE, nullptr);
        // One modal means that the dialog was the only window shown, with no question before or
        // after it.
        EXPECT_EQ(script.Count(), 1u);
    }
}

TEST_F(PrintCenterPrintTest, ThePdfPathIsCompletedCheckedAndItsFolderMadeWhenTheUserAgrees)
{
    // Both rows about an existing file rely on this one. The dialog just returns the agreed path
    // and writes nothing, so the file is still there for the second row.
    ASSERT_TRUE(WriteFileAtomically(TestPath("old.pdf"), std::string("x")));
    const std::string fresh = TestPath("fresh");
    // A row's answers go to the message boxes in order, and its messages are the texts expected
    // from them. A cancelled row expects an empty path, even where a usable one was typed.
    const struct
    {
        const char* name;
        std::string typed;
        std::vector<int> answers; // to the questions asked, in order
        int result;
        std::string path;
        std::vector<std::string> messages;
    } rows[] = {
        {"no extension", TestPath("Return"), {}, IDOK, TestPath("Return.pdf"), {}},
        {"extension in any case", TestPath("Return.PdF"), {}, IDOK, TestPath("Return.PdF"), {}},
        {"existing file replaced",
         TestPath("old.pdf"),
         {IDYES},
         IDOK,
         TestPath("old.pdf"),
         {TestPath("old.pdf") + " already exists.\r\nDo you want to replace it?"}},
        {"existing file kept",
         TestPath("old.pdf"),
         {IDNO},
         IDCANCEL,
         "",
         {TestPath("old.pdf") + " already exists.\r\nDo you want to replace it?"}},
        {"folder made",
         fresh + "/Return.pdf",
         {IDYES},
         IDOK,
         fresh + "/Return.pdf",
         {"The directory " + fresh + "/ does not exist.\r\nDo you want to create it?"}},
        {"parent missing",
         TestPath("none/deeper/Return.pdf"),
         {IDYES, IDOK},
         IDCANCEL,
         "",
         {"The directory " + TestPath("none/deeper/") + " does not exist.\r\nDo you want to create it?",
          "Unable to create directory specified. \nPlease verify you have room on your drive."}},
        {"no name", TestPath("") + "/", {IDOK}, IDCANCEL, "", {"You must specify a valid path for the PDF file."}},
        {"nothing typed", "   ", {IDOK}, IDCANCEL, "", {"You must specify a valid path for the PDF file."}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ModalScript script;
        // Order matters: first the dialog, then its questions, then the way out. For the row with
        // no parent folder that makes the typed path, IDYES to creating it, IDOK to the failure,
        // and IDCANCEL to the dialog still open.
        script.Answer(ToPdf(row.typed));
        for (int answer : row.answers)
            script.Answer(answer);
        if (row.result == IDCANCEL)
            script.Answer(IDCANCEL); // the dialog stays open: the person gives up
        PrintCenterDialogRequest request;
        request.itemName = "Tax Return";
        const PrintCenterDialogAnswer answer = RunPrintCenterPrintDialog(request);
        EXPECT_EQ(answer.result, row.result);
        EXPECT_EQ(answer.pdfPath, row.path);
        std::vector<std::string> messages;
        // Entry 0 is the dialog itself, so the search starts at 1. The test for message boxes also
        // skips the dialog when it is offered again after a refused path.
        for (size_t i = 1; i < script.Count(); ++i)
            if (script.ShownModals()[i].kind == ModalKind::MessageBox)
                messages.push_back(script.Texts()[i]);
        EXPECT_EQ(messages, row.messages);
    }
    // Agreeing to the question must really create the folder, not merely accept the path.
    EXPECT_TRUE(std::filesystem::is_directory(fresh));
}

TEST_F(PrintCenterPrintTest, EachKindOfPrintChosenOnTheSheetIsWrittenToItsPdfFile)
{
    MainFrame();
    InstallLinkDispatcher();
    InstallPrintCenter();
    // Adds a Schedule B copy to the return. The custom row checks every document in its list and
    // still expects that schedule's heading to be absent from the print.
    CFormCopy* schB = NewCopy(Forms(), "USSchB");
    ASSERT_NE(schB, nullptr);
    const struct
    {
        const char* name;
        int pageType;
        int mode;
        std::function<void(CPrintCtrPropSheet&)> choose;
        std::vector<std::string> present;
        std::vector<std::string> absent;
        const char* title; // the job's: whose return and what it holds
    } rows[] = {
        {"return",
         1,
         kPrintCenterNormal,
         [](CPrintCtrPropSheet& sheet) {
             // 1104 holds the federal copies and 1105 the state copies. With 0 in the second, the
             // California summary must not appear; the next row sets it to 1 and expects both
             // summaries.
             sheet.m_return.SetDlgItemText(1104, "1");
             sheet.m_return.SetDlgItemText(1105, "0");
         },
         {"Federal Income Tax Return Summary", "Form 1040 (2007)"},
         {"California Income Tax Return Summary"},
         "Dana & Kim Reyes 2007 Tax Return"},
        {"save as PDF",
         0,
         kPrintCenterSaveAsPdf,
         [](CPrintCtrPropSheet& sheet) { sheet.m_return.SetDlgItemText(1105, "1"); },
         {"Federal Income Tax Return Summary", "California Income Tax Return Summary"},
         {},
         "Dana & Kim Reyes 2007 Tax Return"},
        {"reports",
         2,
         kPrintCenterNormal,
         [](CPrintCtrPropSheet& sheet) {
             CCheckListBox& list = sheet.m_reports.m_list;
             list.SetCheck(list.FindStringExact(-1, "Federal Paper Filing Instructions"), BST_CHECKED);
         },
         {"Filing Instructions"},
         {"Acme Tools"},
         "Dana & Kim Reyes 2007 Reports"},
        {"custom",
         3,
         kPrintCenterNormal,
         [](CPrintCtrPropSheet& sheet) { CPrintCtrPage::CheckAll(sheet.m_custom.m_documents, true); },
         {"Acme Tools"},
         {"Interest and Ordinary Dividends", "Federal Income Tax Return Summary"},
         "Dana & Kim Reyes 2007 Custom Forms"},
        {"blank forms",
         7,
         kPrintCenterNormal,
         [](CPrintCtrPropSheet& sheet) {
             // The form is looked up by its full title from the start of the list. The pages must
             // not carry the taxpayer's name, although the title of the PDF job does.
             CCheckListBox& list = sheet.m_blankForms.m_list;
             list.SetCheck(list.FindStringExact(-1, "Schedule B - Interest and Ordinary Dividends"), BST_CHECKED);
         },
         {"Interest and Ordinary Dividends"},
         {"Reyes", "Acme Tools"},
         "Dana & Kim Reyes 2007 Blank Forms"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row writes to a file of its own, so the question about replacing an existing file
        // does not come up and the two fixed answers stay in step.
        const std::string pdf = TestPath(std::string(row.name) + ".pdf");
        ModalScript script;
        script
            .Answer([&](ModalRequest& r) {
                row.choose(SheetOf(r));
                if (row.pageType == 3)
                    Picture(r, "print-center-custom.png");
                if (row.pageType == 7)
                    Picture(r, "print-center-blank-forms.png");
                if (row.mode == kPrintCenterSaveAsPdf)
                    Picture(r, "print-center-save-return.png");
                return IDOK;
            })
            .Answer(ToPdf(pdf))
            .AnswerAllWith(IDOK); // a check before printing the return
        RunPrintCenter(row.pageType, row.mode, FALSE, nullptr);
        const std::string text = Text(pdf);
        ASSERT_FALSE(text.empty());
        for (const std::string& wanted : row.present)
            EXPECT_NE(text.find(wanted), std::string::npos) << wanted << "\n" << text.substr(0, 400);
        for (const std::string& unwanted : row.absent)
            EXPECT_EQ(text.find(unwanted), std::string::npos) << unwanted;
        EXPECT_EQ(PdfInfo(pdf, "Title"), row.title);
        // The print list must be empty after every run; items left behind could end up in the next
        // row's print.
        EXPECT_EQ(CountPrintItems(), 0);
    }
}

TEST_F(PrintCenterPrintTest, TheReportsPageOffersAndPrintsTheSummariesOfTheReturn)
{
    MainFrame();
    InstallLinkDispatcher();
    InstallPrintCenter();
    InstallReportCommands(*App());
    EnterReportSample(Forms());
    const std::string pdf = TestPath("reports.pdf");
    std::vector<std::string> titles;
    ModalScript script;
    script
        .Answer([&](ModalRequest& r) {
            // The titles are copied while the sheet is open, since the list belongs to it. They
            // are compared after the run, including summaries that are offered but not checked for
            // printing.
            CCheckListBox& list = SheetOf(r).m_reports.m_list;
            for (int i = 0; i < list.GetCount(); ++i)
                titles.push_back(list.GetText(i));
            for (const char* title : {"Capital Gains - Long Term Summary", "Depreciation Summary - Current",
                                      "Federal Paper Filing Instructions"})
                list.SetCheck(list.FindStringExact(-1, title), BST_CHECKED);
            Picture(r, "print-center-reports.png");
            return IDOK;
        })
        .Answer(ToPdf(pdf));
    RunPrintCenter(2, kPrintCenterNormal, FALSE, nullptr);
    for (const char* title : {"Capital Gains - Short Term Summary", "Depreciation Summary - Future",
                              "Depreciation Summary - Disposals", "Depreciation Summary - State"})
        EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end()) << title;
    // The instructions page first, then the summaries generated from the return.
    const std::string text = Text(pdf);
    const size_t instructions = text.find("Federal Paper Filing Instructions");
    const size_t depreciation = text.find("2007 Depreciation Summary");
    const size_t gains = text.find("Long Term Capital Gains");
    // The positions are asserted before they are compared. A failed search gives the largest
    // size_t, so the instructions would seem to come before a depreciation summary that was never
    // printed.
    ASSERT_NE(instructions, std::string::npos) << text.substr(0, 500);
    ASSERT_NE(depreciation, std::string::npos) << text.substr(0, 500);
    ASSERT_NE(gains, std::string::npos) << text.substr(0, 500);
    EXPECT_LT(instructions, depreciation);
    EXPECT_EQ(PdfInfo(pdf, "Title"), "Dana & Kim Reyes 2007 Reports");
}

TEST_F(PrintCenterPrintTest, ThePrinterChosenInThePrintDialogPrintsTheReturn)
{
    MainFrame();
    InstallLinkDispatcher();
    InstallPrintCenter();
    ModalScript script;
    script
        .Answer([](ModalRequest& r) {
            // No state copies are wanted, so the print holds the federal return.
            SheetOf(r).m_return.SetDlgItemText(1105, "0");
            return IDOK;
        })
        .Answer([](ModalRequest& r) {
            // The counterpart of ToPdf: the printer is chosen and no path is given, so the output
            // goes to the fixture's printer file.
            r.controlValues[Control::kToPrinter] = 1;
            r.controlValues[Control::kToPdf] = 0;
            r.controlValues[kPreviewBox] = 0;
            return IDOK;
        })
        .AnswerAllWith(IDOK);
    RunPrintCenter(1, kPrintCenterNormal, FALSE, nullptr);
    // The choice of target is stored as well: 0 for the printer, where the PDF answer in the
    // dialog test stored 1.
    EXPECT_EQ(settings.values["Print/PrintPDF"], "0");
    ASSERT_GT(PdfPageCount(printerFile), 0);
    // Looks at the first page alone, so the summary has to open the printed return.
    EXPECT_NE(Squeeze(PdfPageText(printerFile, 1)).find("Federal Income Tax Return Summary"), std::string::npos);
    EXPECT_EQ(CountPrintItems(), 0);
}
