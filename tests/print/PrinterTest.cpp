// Printing on a printer through the framework's print loop: the print view made for
// one request prints or previews the print list on a PDF printer (the toolkit's
// printer writing a file), and when it goes it empties the list, gives the view before
// it its place back, puts automatic saving and a turned printer back as they were.

#include "core/ReturnFileHost.h"
#include "core/TaxModule.h"
#include "forms/DetailedInfoDlg.h"
#include "forms/FormCopyNames.h"
#include "html/HTMLWnd.h"
#include "html/HelpDialog.h"
#include "platform/draw/PrinterDC.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/View.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Path.h"
#include "print/PrintCenter.h"
#include "print/PrintCommands.h"
#include "print/PrintEntryPoints.h"
#include "print/PrintList.h"
#include "print/PrintOptions.h"
#include "print/PrintSeams.h"
#include "print/TaxPrintDialog.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/print/PrintTesting.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"

namespace {

class PlainView : public CView
{
protected:
    void OnDraw(CDC*) override {}
};

class PrinterTest : public PrintTest
{
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        CFrameWnd* frame = MainFrame();
        view = new PlainView;
        view->m_bAutoDelete = true;
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), frame, AFX_IDW_PANE_FIRST));
        frame->SetActiveView(view, false);
        ReturnFileHost().SetAutoSave(true);
    }
    void TearDown() override
    {
        SetPrintCenterSheetHandler({});
        SetDetailsPrinter({});
        PrintTest::TearDown();
    }

    // The whole return queued as the return flow queues it.
    void QueueReturn()
    {
        Federal()->GetPrintManager()->QueueReturn();
        State()->GetPrintManager()->QueueReturn();
    }
    // After a print view went: the list, the active view and autosave as before.
    void ExpectPutBack()
    {
        EXPECT_EQ(CountPrintItems(), 0);
        EXPECT_EQ(MainFrame()->GetActiveView(), view);
        EXPECT_TRUE(ReturnFileHost().GetAutoSave());
    }

    PlainView* view = nullptr;
};

} // namespace

TEST_F(PrinterTest, TheWholeReturnPrintsPageByPageOnThePrinter)
{
    EnterSampleReturn();
    QueueReturn();
    RunPrintOutput("Tax Return");
    ExpectPutBack();
    EXPECT_EQ(PrintOptions::Cancelled, 0);
    ASSERT_EQ(PdfPageCount(printerFile), 7);
    // The page body fitted to the printable area keeps each page's text in its order.
    EXPECT_NE(Squeeze(PdfPageText(printerFile, 1)).find("2007 Federal Income Tax Return Summary"), std::string::npos);
    EXPECT_NE(Squeeze(PdfPageText(printerFile, 4)).find("Acme Tools"), std::string::npos);
    EXPECT_NE(Squeeze(PdfPageText(printerFile, 7)).find("California Resident Income Tax Return"), std::string::npos);
    const std::string png = RenderPdfPage(printerFile, 2, 60, TestPath("printed"));
    ASSERT_FALSE(png.empty());
    KeepPicture(png, "print-printer-page2.png");
}

TEST_F(PrinterTest, APreviewClosedPutsEverythingBackAndItsPrintButtonPrintsTheSamePages)
{
    EnterSampleReturn();
    QueueReturn();
    PrintOptions::Preview = 1;
    ModalScript script;
    script.Answer([&](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalKind::PrintPreview);
        // While the preview shows, autosave is off and the print view is the active view.
        EXPECT_FALSE(ReturnFileHost().GetAutoSave());
        EXPECT_NE(MainFrame()->GetActiveView(), view);
        return IDCANCEL;
    });
    RunPrintOutput("Tax Return");
    ExpectPutBack();
    EXPECT_FALSE(PathExists(printerFile));

    QueueReturn();
    script.Answer(IDOK); // the preview's Print button
    RunPrintOutput("Tax Return");
    ExpectPutBack();
    EXPECT_EQ(PdfPageCount(printerFile), 7);
}

TEST_F(PrinterTest, APrinterThatCannotBePreparedCancelsTheReturnFlow)
{
    PrinterSetup missing;
    missing.printerName = "No Such Printer";
    App()->SelectPrinter(missing);
    EnterSampleReturn();
    PrintOptions::Copies = 1;
    // Yes opens the program's own help on printer problems (there is no Windows Help here).
    ModalScript script;
    script.Answer(IDYES);
    EXPECT_EQ(PrintTaxReturn(), TRUE); // Cancelled
    CHelpDialog* help = HelpCenterIfOpen();
    const std::string helpShown = help && help->GetCurrentEntry() ? *help->GetCurrentEntry() : "(no Help Center)";
    if (help)
        help->DestroyWindow();
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_EQ(script.Texts()[0],
              "Unable to load the printer driver.\n\nDo you want to open Help to troubleshoot the printer?");
    EXPECT_EQ(helpShown, "PROGRAM HELP/PRINTING.HTM#PRINTER");
    ExpectPutBack();
}

TEST_F(PrinterTest, ALandscapePageTurnsThePrinterBackWhenItsPreviewCloses)
{
    auto* page = new CHTMLWnd;
    page->m_bAutoDelete = true;
    ASSERT_TRUE(page->Create(CRect(0, 0, 600, 400), MainFrame(), 200));
    page->LoadHTML("<HTML><HEAD><TITLE>Depreciation</TITLE></HEAD><BODY><P>Wide table</P></BODY></HTML>");
    // Cancelled: the printer is back at once.
    ModalScript script;
    script.Answer([](ModalRequest&) {
        EXPECT_TRUE(AfxGetApp()->GetPrinterSetup().landscape);
        return IDCANCEL;
    });
    PrintHTMLPage(page, TRUE, TRUE, nullptr);
    EXPECT_FALSE(App()->GetPrinterSetup().landscape);
    // Previewed: turned while the preview shows, back when it closes.
    script
        .Answer([](ModalRequest& r) {
            EXPECT_EQ(r.resourceId, 1551);
            r.controlValues[1053] = 1;
            return IDOK;
        })
        .Answer([](ModalRequest&) {
            EXPECT_TRUE(AfxGetApp()->GetPrinterSetup().landscape);
            return IDCANCEL;
        });
    PrintHTMLPage(page, TRUE, TRUE, nullptr);
    EXPECT_FALSE(App()->GetPrinterSetup().landscape);
    EXPECT_EQ(PrintOptions::SavedOrientation, -1);
    ExpectPutBack();
    page->DestroyWindow();
}

TEST_F(PrinterTest, LineItemDetailsGoStraightToThePrinterOrIntoAPdfFile)
{
    EnterSampleReturn();
    CFormField* wages = FieldOf(CopyOf(Forms(), "USDW2"), "wages");
    std::string rows(1 + 2 * 140, '\0');
    rows[0] = 2;
    rows.replace(1 + 4, 5, "Bonus");
    rows[1 + 132] = char(100); // cents, low byte first
    rows.replace(1 + 140 + 4, 4, "Tips");
    rows[1 + 140 + 132] = char(50);
    const std::string pdf = TestPath("details.pdf");
    for (const bool toPdf : {false, true}) {
        SCOPED_TRACE(toPdf ? "PDF file" : "printer");
        ModalScript script;
        script.Answer([&](ModalRequest& r) {
            EXPECT_EQ(r.resourceId, 584);
            EXPECT_EQ(r.title, "Print Detailed Information");
            // The printer or a PDF file, as every other print offers, with a file named
            // after what is printed.
            const CWnd* toPdfRadio = r.window->GetDlgItem(CTaxPrintDialog::kToPdf);
            EXPECT_TRUE(toPdfRadio && (toPdfRadio->GetStyle() & WS_VISIBLE));
            EXPECT_NE(r.controlTexts[CTaxPrintDialog::kPdfFile].find("2007 Detailed Information.pdf"),
                      std::string::npos)
                << r.controlTexts[CTaxPrintDialog::kPdfFile];
            if (toPdf) {
                r.window->CheckRadioButton(CTaxPrintDialog::kToPrinter, CTaxPrintDialog::kToPdf,
                                           CTaxPrintDialog::kToPdf);
                r.controlValues[CTaxPrintDialog::kToPrinter] = 0;
                r.controlValues[CTaxPrintDialog::kToPdf] = 1;
                r.controlTexts[CTaxPrintDialog::kPdfFile] = pdf;
            }
            return IDOK;
        });
        PrintLineItemDetails(wages, rows.data(), static_cast<int>(rows.size()), "From the pay stubs");
        const std::string& file = toPdf ? pdf : printerFile;
        ASSERT_EQ(PdfPageCount(file), 1);
        const std::string text = Squeeze(PdfPageText(file, 1));
        for (const char* expected :
             {"Line-Item Details", "Bonus 1.00", "Tips 0.50", "Total 1.50", "From the pay stubs"})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << " not in: " << text;
        EXPECT_EQ(CountPrintItems(), 0);
    }
}

TEST_F(PrinterTest, TheOpenReturnPrintsWithoutADialogOnAPrinterNamedByAPdfFile)
{
    EnterSampleReturn();
    const std::string file = TestPath("headless.pdf");
    PrinterSetup named;
    named.printerName = file;
    App()->SelectPrinter(named);
    EXPECT_TRUE(PrintOpenReturn());
    EXPECT_EQ(PdfPageCount(file), 7);
    ExpectPutBack();
}

TEST_F(PrinterTest, TheApplicationsCommandsRunThePrintFlows)
{
    InstallPrintCommands(*App());
    std::vector<std::pair<int, int>> opened;
    SetPrintCenterSheetHandler([&](int page, int mode) {
        opened.push_back({page, mode});
        return PrintCenterChoice{}; // cancelled
    });
    for (const UINT id :
         {ID_FILE_PRINTRETURN, ID_FILE_CUSTOMPRINT, ID_FILE_PRINTBLANKFORMS, ID_FILE_PRINTCENTER2, ID_FILE_SAVEASPDF})
        EXPECT_TRUE(App()->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id;
    EXPECT_EQ(opened, (std::vector<std::pair<int, int>>{{1, 0}, {3, 0}, {7, 0}, {0, 0}, {0, kPrintCenterSaveAsPdf}}));
    EXPECT_EQ(Federal()->GetFieldInt("EFN"), 1); // Print Return marks the paper return
    // The command line's printing of the open return (what /p and /pt run).
    EnterSampleReturn();
    EXPECT_TRUE(PrintOpenReturn());
    EXPECT_EQ(PdfPageCount(printerFile), 7);
    ExpectPutBack();
}

TEST_F(PrinterTest, TheViewsPrintReachesThePrintDialogOfOneCopy)
{
    InstallPrintCommands(*App());
    EnterSampleReturn();
    std::vector<int> dialogs;
    ModalScript script;
    script.Answer([&](ModalRequest& r) {
        dialogs.push_back(r.resourceId);
        return IDCANCEL;
    });
    PrintFormCopy(LocatorOfCopy(CopyOf(Forms(), "USDW2")), 1);
    EXPECT_EQ(dialogs, std::vector<int>{865});
    EXPECT_EQ(CountPrintItems(), 0);
}
