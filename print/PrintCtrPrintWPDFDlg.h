#pragma once
// CPrintCtrPrintWPDFDlg: the Print Center's print dialog. Beside the printer it offers
// a PDF file (or a folder of them), line-item details, date and time, and the preview;
// the flow says which of these the print allows. It remembers the choices in the
// "Print" settings and reports them in its members.

#include "print/TaxPrintDialog.h"

class CPrintCtrPrintWPDFDlg : public CTaxPrintDialog
{
public:
    static constexpr UINT IDD = 864;
    static constexpr int kPreviewBox = 1256;
    static constexpr int kCopiesLabel = 1105;

    explicit CPrintCtrPrintWPDFDlg(DWORD flags = kEntryPointFlags, CWnd* parent = nullptr);

    void UpdateOutputControls(BOOL printer) override;

    // In: the title is "Print " and the item name.
    std::string m_strItemName;
    // In: the copies chosen on the Print Center's page, shown in the disabled copies
    // edit; empty hides the edit and its label.
    std::string m_strCopies;
    // In: the proposed file (or folder); out: the one accepted.
    std::string m_strPdfPath;
    int m_nFolderMode = 0;
    int m_nPdfOnly = 0;
    int m_nNoDetails = 0;
    int m_nNoDateTime = 0;
    int m_nNoPreview = 0;
    int m_nNoWatermark = 0;
    // Out.
    int m_nPdfChosen = 0;
    int m_nPreviewChosen = 0;
    int m_nWatermarkChosen = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};

// The Print Center's print dialog for a request of the flow, run through the
// application's print-dialog run.
struct PrintCenterDialogRequest;
struct PrintCenterDialogAnswer;
PrintCenterDialogAnswer RunPrintCenterPrintDialog(const PrintCenterDialogRequest& request);
