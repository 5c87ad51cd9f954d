#pragma once
// CTaxPrintDialog: the print dialog of the print entry points. Beside the printer (its
// name, properties and state) its template offers the print options: line-item
// details, date and time, preview, number of copies, and for some templates the choice
// between the printer and a PDF file with a proposed file name. On OK it writes the
// options into PrintOptions and the "Print" settings.
//
// Templates: 584 the printer or a PDF file without options (line-item details), 596 the
// options without PDF output, 865 and 866 a form copy or a form's copies (the proposed
// file names the form shown in the forms view), 1551 a page (584 and 1551: the proposed
// file names the document title).

#include "platform/draw/PrinterDC.h"
#include "platform/framework/Dialog.h"

#include <string>
#include <vector>

class CTaxPrintDialog : public CDialog
{
public:
    // flags: the framework's print-dialog flags (PD_...), kept for the callers.
    explicit CTaxPrintDialog(DWORD flags = kEntryPointFlags, CWnd* parent = nullptr);

    // The option controls of the templates.
    enum Control : int
    {
        kDetails = 1052,
        kPreview = 1053,
        kCopies = 1104,
        kDateTime = 1180,
        kWatermark = 1181,
        kToPrinter = 1296,
        kToPdf = 1297,
        kPdfFile = 1298,
        kPrinterName = 1139,
    };

    // PD_HIDEPRINTTOFILE, PD_USEDEVMODECOPIES, PD_NOPAGENUMS and PD_NOSELECTION.
    static constexpr DWORD kEntryPointFlags = 0x14000C;

    void SetTemplate(int id);
    int GetTemplate() const { return m_nTemplate; }
    // Enables the printer's controls (printer TRUE) or the PDF file's; the preview box
    // reads "View PDF Output" while PDF output is chosen.
    virtual void UpdateOutputControls(BOOL printer);

    // The printer the dialog starts from and, after OK, the one chosen.
    PrinterSetup m_printer;
    int m_nOfferPreview = 1;
    std::string m_strCaption;
    // Names the printed document in the proposed PDF file (templates 584 and 1551).
    std::string m_strDocTitle;
    DWORD m_dwFlags;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

    void FillPrinters();
    void ShowPrinterState();
    // Whether the PDF file is the output the dialog starts on: the last print's choice,
    // and always when there is no printer to print on.
    bool StartsOnPdf() const;
    void OnBrowse();
    void OnProperties();
    // The printer chosen in the list becomes the one this print goes to (m_printer).
    void TakeChosenPrinter();
    // The dialog never offers the watermark: its box is hidden and the preview box
    // (previewId) takes its place.
    void PutPreviewInWatermarkPlace(int previewId);
    // The PDF path typed, checked and completed (".pdf" added; in folder mode a folder
    // with its final separator); a missing folder is made when the user agrees, an
    // existing file replaced only when the user agrees. False (after its message) when
    // the dialog must stay open.
    bool TakePdfPath(std::string& path, bool folderMode = false);

private:
    std::string ProposedPdfFile() const;
    void OnHelp();
    bool HasOutputChoice() const;
    bool HasOptions() const;

    int m_nTemplate = 584;
    std::vector<std::string> m_printerNames;
};

// Runs the dialog starting from the application's printer; OK makes the chosen
// printer the application's. IDOK or IDCANCEL.
INT_PTR RunTaxPrintDialog(CTaxPrintDialog& dialog);
