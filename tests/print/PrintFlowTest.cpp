// The ways a print request is made: the entry points of the views (one form copy, a
// form's copies, a print group) and the Print Center's flow (the return, chosen forms,
// blank forms, reports), each run to a PDF file that is read back page by page.

#include "core/HostServices.h"
#include "core/ReturnDataFile.h"
#include "core/ReturnFileHost.h"
#include "core/TaxModule.h"
#include "html/LinkDispatcher.h"
#include "html/PageViewSeams.h"
#include "platform/system/Path.h"
#include "platform/system/Process.h"
#include "print/PrintCenter.h"
#include "print/PrintEntryPoints.h"
#include "print/PrintList.h"
#include "print/PrintOptions.h"
#include "print/PrintSeams.h"
#include "print/TaxPrintDialog.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/print/PrintTesting.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"

#include <functional>

namespace {

using Control = CTaxPrintDialog::Control;

// Runs print requests from start to finish with the user's part scripted. Each test puts its
// answers in place first, through a ModalScript for the print dialogs or AnswerPrintCenter for the
// Print Center, then starts the request and reads the resulting PDF back with Kinds and Pages to
// check which pages came out and in what order. SetUp gives the return a filer and two W-2 copies,
// only the first with a line-item detail, so the output shows whose pages and details were
// printed. The Print Center handlers also record what they were asked, in sheetCalls and requests.
class PrintFlowTest : public PrintTest
{
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        CFormManager* f = Forms();
        Enter(f, "USF1040", "TPFName", "DANA");
        Enter(f, "USF1040", "TPLName", "REYES");
        first = NewCopy(f, "USDW2");
        second = NewCopy(f, "USDW2");
        // A fatal failure here keeps the test body from running, so the tests use both pointers
        // unchecked.
        ASSERT_TRUE(first && second);
        Enter(FieldOf(first, "EmpName"), "Acme Tools");
        // The two employer names must differ and must match the marks in Kinds, which tells the
        // copies apart by them.
        Enter(FieldOf(second, "EmpName"), "Birch Labs");
        // One line-item detail under the first W-2's wages: 4096 cents.
        AddDetail(FieldOf(first, "wages"), "Holiday bonus", 0x10);
    }
    // One line-item detail row under field: its description and the second byte of its
    // amount in cents (the amount is that times 256).
    static void AddDetail(CFormField* field, const std::string& what, char centsTimes256)
    {
        // One leading byte and one row of 140 bytes, all zero. Whatever is not set below stays
        // zero, including the low byte of the amount at offset 133.
        std::string rows(1 + 140, '\0');
        rows[0] = 1;
        // Replaces as many bytes as it writes, so the block keeps its 141 bytes and the amount its
        // place. A description has to end before offset 133.
        rows.replace(5, what.size(), what);
        // With the low byte zero, 0x10 is 16 * 256 = 4096 cents, printed as 40.96, and 0x75 is 117
        // * 256 = 29952 cents, printed as 299.52.
        rows[134] = centsTimes256; // the amount, low byte first
        theReturnFile.AddEntry(DetailEntryName("DL", field), rows);
    }
    void TearDown() override
    {
        // The sheet and dialog handlers hold this fixture's address, and a test's shell handler
        // may hold a local variable's, so none may stay set once the test is over.
        SetPrintCenterSheetHandler({});
        SetPrintCenterDialogHandler({});
        SetReportPageBuilder({});
        SetFollowLinkHandler({});
        SetShellHandlerForTests({});
        PrintTest::TearDown();
    }

    // The print dialog answered with PDF output into pdf, copies and details as given.
    static std::function<int(ModalRequest&)> ToPdf(const std::string& pdf, const std::string& copies, int details)
    {
        // Captures by value because the script calls the function after ToPdf has returned and its
        // arguments are gone. The controls are filled in before IDOK closes the dialog.
        return [=](ModalRequest& r) {
            r.controlValues[Control::kToPrinter] = 0;
            r.controlValues[Control::kToPdf] = 1;
            r.controlValues[Control::kPreview] = 0;
            r.controlValues[Control::kDetails] = details;
            r.controlTexts[Control::kPdfFile] = pdf;
            r.controlTexts[Control::kCopies] = copies;
            return IDOK;
        };
    }
    // The text of each page of a PDF file, runs of blanks squeezed.
    static std::vector<std::string> Pages(const std::string& pdf)
    {
        std::vector<std::string> pages;
        // PDF pages count from 1 but the vector from 0, so Pages(pdf)[3] is the fourth page.
        for (int n = 1; n <= PdfPageCount(pdf); ++n)
            pages.push_back(Squeeze(PdfPageText(pdf, n)));
        return pages;
    }
    // What each page is, by a text only that kind of page carries.
    static std::vector<std::string> Kinds(const std::string& pdf)
    {
        // The first mark found decides, so the order matters. The employer names stand before
        // "Wage and Tax Statement", which makes a W-2 blank only when neither name is on it. Form
        // 1040 has two marks for one kind, and either is enough.
        const struct
        {
            const char* text;
            const char* kind;
        } marks[] = {{"Line-Item Details", "details"},
                     {"Acme Tools", "W-2 Acme"},
                     {"Birch Labs", "W-2 Birch"},
                     {"Wage and Tax Statement", "W-2 blank"},
                     {"Federal Income Tax Return Summary", "federal summary"},
                     {"California Income Tax Return Summary", "state summary"},
                     {"U.S. Individual Income Tax Return", "1040"},
                     {"Form 1040 (2007)", "1040"},
                     {"Interest and Ordinary Dividends", "Schedule B"},
                     {"Filing Instructions", "instructions"},
                     {"Depreciation Summary", "depreciation"}};
        std::vector<std::string> kinds;
        for (const std::string& page : Pages(pdf)) {
            // A page without a known mark is kept as "?", so the result has one entry per page and
            // an unexpected page fails the comparison instead of vanishing.
            std::string kind = "?";
            for (const auto& mark : marks)
                if (page.find(mark.text) != std::string::npos) {
                    kind = mark.kind;
                    break;
                }
            kinds.push_back(kind);
        }
        return kinds;
    }
    // The Print Center answered: the sheet closes on choice, the dialog with answer.
    void AnswerPrintCenter(PrintCenterChoice choice, PrintCenterDialogAnswer answer)
    {
        // The handlers keep their own copies of choice and answer. A test that changes its choice
        // afterwards must call AnswerPrintCenter again for the change to count.
        SetPrintCenterSheetHandler([this, choice](int pageType, int mode) {
            sheetCalls.push_back({pageType, mode});
            return choice;
        });
        SetPrintCenterDialogHandler([this, answer](const PrintCenterDialogRequest& request) {
            requests.push_back(request);
            return answer;
        });
    }
    static PrintCenterDialogAnswer PdfAnswer(const std::string& path)
    {
        PrintCenterDialogAnswer answer;
        answer.result = IDOK;
        answer.pdf = true;
        answer.pdfPath = path;
        return answer;
    }

    CFormCopy* first = nullptr;
    CFormCopy* second = nullptr;
    // Grows by one pair of page and mode each time the sheet is asked for; a test that runs the
    // Print Center twice looks at the last one.
    std::vector<std::pair<int, int>> sheetCalls;
    std::vector<PrintCenterDialogRequest> requests;
};

} // namespace

TEST_F(PrintFlowTest, OneFormCopyPrintsItsCopiesAndItsDetailsOnce)
{
    const std::string pdf = TestPath("w2.pdf");
    ModalScript script;
    script.Answer([&](ModalRequest& r) {
        EXPECT_EQ(r.resourceId, 865);
        EXPECT_EQ(r.title, "Print Form W-2");
        // The checks run while the dialog is up; the answer itself is left to ToPdf, whose
        // function is called on the spot with the same request.
        return ToPdf(pdf, "3", 1)(r);
    });
    PrintFormCopy(first, TRUE);
    // Three copies of the one W-2 page, then its details a single time: four pages, not six.
    EXPECT_EQ(Kinds(pdf), (std::vector<std::string>{"W-2 Acme", "W-2 Acme", "W-2 Acme", "details"}));
    EXPECT_NE(Pages(pdf)[3].find("Holiday bonus 40.96"), std::string::npos) << Pages(pdf)[3];
    EXPECT_EQ(PdfInfo(pdf, "Title"), "DANA REYES 2007 Form W-2");
    EXPECT_EQ(CountPrintItems(), 0);
}

TEST_F(PrintFlowTest, AFormPrintedWholeGoesToTheAllCopiesDialog)
{
    const std::string pdf = TestPath("1040.pdf");
    ModalScript script;
    script.Answer([&](ModalRequest& r) {
        // A single copy's dialog is 865, so this number shows which of the two dialogs the same
        // entry point chose.
        EXPECT_EQ(r.resourceId, 866);
        EXPECT_EQ(r.title, "Print Form 1040");
        return ToPdf(pdf, "1", 1)(r);
    });
    PrintFormCopy(CopyOf(Forms(), "USF1040"), TRUE);
    // Details are asked for, but Form 1040 has none in this test. The W-2's detail must not come
    // along, which leaves the form's own two pages.
    EXPECT_EQ(Kinds(pdf), (std::vector<std::string>{"1040", "1040"}));
}

// "Include Line Item Details" holds for a form printed whole and for a group of forms
// as for one copy: the details of the copies printed follow their pages, each copy's
// once whatever the number of copies; unticked, none.
TEST_F(PrintFlowTest, AFormPrintedWholeAndAGroupOfFormsCarryTheirCopiesDetailsWhenAsked)
{
    AddDetail(FieldOf(Forms(), "USF1040", "L21"), "Jury duty", 0x75); // 299.52
    // Both actions are named std::function objects because the table below holds references to
    // them, so they have to live until its loop is done.
    const std::function<void()> form = [this] { PrintFormCopy(CopyOf(Forms(), "USF1040"), TRUE); };
    const std::function<void()> group = [this] {
        PrintFormGroup(Federal(), "PrintEFileForms", "Print Electronic Filing Forms", TRUE);
    };
    const std::vector<std::string> efile = {"federal summary", "1040", "1040", "W-2 Acme", "W-2 Birch"};
    std::vector<std::string> efileAndDetails = efile;
    // One more page for each copy that has a detail. The second W-2 has none and adds no page.
    efileAndDetails.insert(efileAndDetails.end(), {"details", "details"}); // Form 1040's, then the W-2's
    const struct
    {
        const char* name;
        const std::function<void()>& print;
        const char* copies;
        int details;
        std::vector<std::string> kinds;
    } cases[] = {
        {"Form 1040 with details", form, "2", 1, {"1040", "1040", "1040", "1040", "details"}},
        {"Form 1040 without", form, "1", 0, {"1040", "1040"}},
        {"e-file forms with details", group, "1", 1, efileAndDetails},
        {"e-file forms without", group, "1", 0, efile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name goes into the file name, so no case can read the PDF an earlier one left.
        const std::string pdf = TestPath(std::string(c.name) + ".pdf");
        ModalScript script;
        script.Answer(ToPdf(pdf, c.copies, c.details));
        c.print();
        const std::vector<std::string> kinds = Kinds(pdf);
        EXPECT_EQ(kinds, c.kinds);
        // Gathers the text of the details pages alone, so a match on a form's own page cannot
        // satisfy the checks below.
        std::string details;
        for (size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i] == "details")
                details += Pages(pdf)[i] + "\n";
        if (c.details) {
            EXPECT_NE(details.find("Other income"), std::string::npos) << details;
            EXPECT_NE(details.find("Jury duty 299.52"), std::string::npos) << details;
        }
    }
}

// Whether a form prints copy by copy or whole, its print dialog names it.
TEST_F(PrintFlowTest, EveryFormsPrintDialogIsCaptionedWithItsTitle)
{
    CFormManager* forms = Forms();
    int asked = 0;
    for (WORD form = 1; form <= forms->GetFormCount(); ++form) {
        CFormCopy* copy = forms->GetCopy(form, 1);
        // Creates a missing copy only where the form has room for one and does not belong under a
        // parent form; other forms without a copy are skipped.
        if (!copy && forms->GetCopyCount(form) < forms->GetMaxCopies(form) && !forms->HasParentForms(form))
            copy = NewCopy(forms, Federal()->GetFormName(form).c_str());
        if (!copy || !Federal()->GetPrintManager())
            continue;
        const std::string title = Federal()->GetFormTitle(form);
        // With an empty title the caption check would compare against a bare "Print " and prove
        // nothing.
        ASSERT_FALSE(title.empty()) << Federal()->GetFormName(form);
        // A fresh script for each form, so the count of one below belongs to this form alone.
        ModalScript script;
        script.Answer([&](ModalRequest& r) {
            EXPECT_EQ(r.title, "Print " + title) << Federal()->GetFormName(form);
            return IDCANCEL;
        });
        PrintFormCopy(copy, TRUE);
        EXPECT_EQ(script.Count(), 1u) << Federal()->GetFormName(form);
        ++asked;
    }
    // Keeps the test from passing because the loop skipped nearly every form.
    EXPECT_GT(asked, 10);
}

TEST_F(PrintFlowTest, NothingQueuedIsSaidAndNothingIsWritten)
{
    const std::string pdf = TestPath("none.pdf");
    ModalScript script;
    // The answers are used in the order the windows appear: the W-2's dialog with zero copies, its
    // message, the group's dialog, its message, and the cancelled Form 8879 dialog.
    script.Answer(ToPdf(pdf, "0", 0))
        .Answer(IDOK)
        .Answer([](ModalRequest& r) {
            EXPECT_EQ(r.title, "Print Federal Forms for New York Income Tax Return");
            // One copy is asked for, so the message that follows comes from the unknown group and
            // not from a count of zero.
            r.controlTexts[Control::kCopies] = "1";
            return IDOK;
        })
        .Answer(IDOK)
        .Answer(IDCANCEL);
    PrintFormCopy(first, TRUE);
    // A group that the module does not know queues nothing.
    PrintFormGroup(Federal(), "PrintNoSuchGroup", "Print Federal Forms for New York Income Tax Return", TRUE);
    // A cancelled dialog prints nothing and says nothing.
    EXPECT_FALSE(PrintForm8879(TRUE));
    // Must hold before the texts are indexed. Entries 1 and 3 are the messages; 0, 2 and 4 are the
    // dialogs.
    ASSERT_EQ(script.Count(), 5u);
    EXPECT_EQ(script.Texts()[1], "There are no forms to print.");
    EXPECT_EQ(script.Texts()[3], "There are no forms to print.");
    EXPECT_EQ(script.ShownModals()[1].style & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_FALSE(PathExists(pdf));
}

TEST_F(PrintFlowTest, ThePrintCenterPrintsChosenCopiesEachWithItsDetails)
{
    PrintCenterChoice choice;
    choice.result = IDOK;
    choice.closingPage = PrintCenterPage::Custom;
    choice.copies = "2";
    // The null entry stands for a chosen form without a copy to print and must add no page.
    choice.formCopies = {first, nullptr};
    choice.documentCopies = {second};
    const std::string pdf = TestPath("custom.pdf");
    AnswerPrintCenter(choice, PdfAnswer(pdf));
    // The Print Center takes the details choice from the settings here; PdfAnswer does not set
    // one.
    settings.values["Print/Details"] = "1";
    RunPrintCenter(3, kPrintCenterNormal, FALSE, nullptr);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].itemName, "Custom Forms");
    // This is the path the dialog offers. The answer names another, and the file is read from
    // there.
    EXPECT_EQ(requests[0].pdfPath, PathJoin(TestFolder(), "data/PDF/DANA REYES 2007 Custom Forms.pdf"));
    EXPECT_FALSE(requests[0].noDetails || requests[0].noWatermark || requests[0].noDateTime || requests[0].pdfOnly);
    EXPECT_EQ(sheetCalls, (std::vector<std::pair<int, int>>{{3, 0}}));
    // Each round queues the copy and its details; a copy without details only itself.
    EXPECT_EQ(Kinds(pdf),
              (std::vector<std::string>{"W-2 Acme", "details", "W-2 Acme", "details", "W-2 Birch", "W-2 Birch"}));
    EXPECT_EQ(PdfInfo(pdf, "Title"), "DANA REYES 2007 Custom Forms");
}

TEST_F(PrintFlowTest, ThePrintCenterPrintsTheChosenBlankForms)
{
    PrintCenterChoice choice;
    choice.result = IDOK;
    choice.closingPage = PrintCenterPage::BlankForms;
    choice.copies = "1";
    choice.blankFormIds = {"USF1040", "USSchA", "USSchB", "USDW2"};
    // Runs parallel to blankFormIds: the 0 in second place leaves out USSchA, so no page of it is
    // expected.
    choice.blankFormChosen = {1, 0, 1, 1};
    const std::string pdf = TestPath("blank.pdf");
    AnswerPrintCenter(choice, PdfAnswer(pdf));
    RunPrintCenter(7, kPrintCenterNormal, FALSE, nullptr);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].noDetails && requests[0].noWatermark && requests[0].noDateTime);
    EXPECT_EQ(requests[0].itemName, "Blank Forms");
    EXPECT_EQ(Kinds(pdf), (std::vector<std::string>{"1040", "1040", "Schedule B", "W-2 blank"}));
    // Blank: nothing of the return is on them.
    for (const std::string& page : Pages(pdf)) {
        EXPECT_EQ(page.find("DANA"), std::string::npos) << page;
        EXPECT_EQ(page.find("Acme"), std::string::npos) << page;
    }
    const std::string png = RenderPdfPage(pdf, 1, 60, TestPath("blank1040"));
    ASSERT_FALSE(png.empty());
    KeepPicture(png, "print-blank-form.png");
}

TEST_F(PrintFlowTest, TheReturnPageChecksReleasedFormsOnlyWhenSomethingIsPrinted)
{
    // Sets up a condition the check for released forms would report, so the first run shows that
    // it stays quiet when both copy counts are zero.
    Check(Forms(), "USFInterview", "StopPrint");
    Enter(Forms(), "USFInterview", "NoFormText", "Form 8863");
    State()->SetAttached(TRUE);
    PrintCenterChoice choice;
    choice.result = IDOK;
    choice.closingPage = PrintCenterPage::Return;
    choice.federalCopies = "0";
    choice.stateCopies = "0";
    const std::string pdf = TestPath("return.pdf");
    AnswerPrintCenter(choice, PdfAnswer(pdf));
    RunPrintCenter(1, kPrintCenterNormal, FALSE, nullptr);
    EXPECT_FALSE(PathExists(pdf));
    // The normal flow sets both marks even though no page was printed.
    EXPECT_EQ(Federal()->GetFieldInt("EFN"), 1);
    EXPECT_EQ(Federal()->GetFieldInt("PiggyBackN"), 1);

    // One state's return (mode 2): the federal copies and that state's; the check runs.
    Check(Forms(), "USFInterview", "EFN", false);
    choice.federalCopies = "1";
    choice.stateCopies = "1";
    // Needed again because the handlers still hold the choice with zero copies.
    AnswerPrintCenter(choice, PdfAnswer(pdf));
    ModalScript script;
    script.Answer([](ModalRequest& r) {
        EXPECT_EQ(r.resourceId, 697);
        return IDOK; // print anyway
    });
    RunPrintCenter(0, kPrintCenterOneState, TRUE, State());
    EXPECT_EQ(sheetCalls.back(), (std::pair<int, int>{0, kPrintCenterOneState}));
    EXPECT_TRUE(requests.back().noPreview);
    EXPECT_EQ(Federal()->GetFieldInt("EFN"), 0); // only the normal flow marks it
    // The module picked for a one-state run must not remain chosen for the next print request.
    EXPECT_EQ(PrintOptions::ChosenModule, nullptr);
    const std::vector<std::string> kinds = Kinds(pdf);
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.front(), "federal summary");
    // One state copy was asked for, so exactly one state summary may appear. The pages in between
    // are not pinned down.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "state summary"), 1);
}

TEST_F(PrintFlowTest, SaveReturnAsPdfOffersOnlyAFileAndOpensItWhenAsked)
{
    std::vector<std::string> opened;
    // Returning true reports the file as opened; the list of targets shows that this happened once
    // and for the right file.
    SetShellHandlerForTests([&](const std::string& kind, const std::string& target, const std::vector<std::string>&) {
        opened.push_back(kind + " " + target);
        return true;
    });
    PrintCenterChoice choice;
    choice.result = IDOK;
    choice.closingPage = PrintCenterPage::Return;
    choice.federalCopies = "1";
    choice.stateCopies = "0";
    PrintCenterDialogAnswer answer = PdfAnswer(TestPath("saved.pdf"));
    // With PDF output, this is what asks for the finished file to be opened.
    answer.preview = true;
    AnswerPrintCenter(choice, answer);
    RunPrintCenter(0, kPrintCenterSaveAsPdf, FALSE, nullptr);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].pdfOnly);
    EXPECT_EQ(requests[0].pdfPath, PathJoin(TestFolder(), "data/PDF/DANA REYES 2007 Tax Return.pdf"));
    EXPECT_EQ(PdfInfo(TestPath("saved.pdf"), "Title"), "DANA REYES 2007 Tax Return");
    EXPECT_EQ(opened, std::vector<std::string>{"document " + TestPath("saved.pdf")});
}

TEST_F(PrintFlowTest, AReportListPrintsItsPagesThenTheReportsGeneratedFromTheReturn)
{
    // The heading matches the "depreciation" mark in Kinds, and the page number in the text shows
    // which page the builder was asked for.
    SetReportPageBuilder([](int page) {
        return "<HTML><BODY><H1>Depreciation Summary</H1><P>Report page " + std::to_string(page) + "</P></BODY></HTML>";
    });
    PrintCenterChoice choice;
    choice.result = IDOK;
    choice.closingPage = PrintCenterPage::Reports;
    choice.copies = "1";
    choice.reportTitles = {"Depreciation Summary - Current", "Federal Paper Filing Instructions",
                           "Iowa Paper Filing Instructions"};
    const std::string pdf = TestPath("reports.pdf");
    AnswerPrintCenter(choice, PdfAnswer(pdf));
    MainFrame();
    InstallLinkDispatcher(); // as the program does at start-up
    // Switched on beforehand so that the check after the run can notice if printing left it off.
    ReturnFileHost().SetAutoSave(true);
    RunPrintCenter(2, kPrintCenterNormal, FALSE, nullptr);
    // The view that held the generated page is gone, and autosave is back on.
    EXPECT_TRUE(ReturnFileHost().GetAutoSave());
    const std::vector<std::string> kinds = Kinds(pdf);
    ASSERT_FALSE(kinds.empty());
    // The generated instructions come out first and the report's own page last, although the
    // report heads the list of titles.
    EXPECT_EQ(kinds.front(), "instructions");
    EXPECT_EQ(kinds.back(), "depreciation");
    EXPECT_NE(Pages(pdf).back().find("Report page 1"), std::string::npos);
    EXPECT_EQ(CountPrintItems(), 0);
}
