#pragma once
// The print and print-setup dialogs: the printer, copies and page range. DoModal passes
// RunModal (ModalKind::Print or PrintSetup); a handler answers with the printer
// (request.printerName), copies, pages, or a PDF file to print into (request.fileName).
// The real dialog is the toolkit's print dialog.

#include "platform/draw/PrinterDC.h"

#include <memory>
#include <string>

class CWnd;

class CPrintDialog
{
public:
    // The platform's PRINTDLG fields the system sets and reads.
    struct PrintDlg
    {
        DWORD Flags = 0;
        unsigned short nFromPage = 1;
        unsigned short nToPage = 0xFFFF;
        unsigned short nMinPage = 1;
        unsigned short nMaxPage = 0xFFFF;
        unsigned short nCopies = 1;
    };

    explicit CPrintDialog(bool printSetupOnly,
                          DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                        PD_NOSELECTION,
                          CWnd* parent = nullptr);
    virtual ~CPrintDialog() = default;

    // IDOK or IDCANCEL.
    virtual INT_PTR DoModal();

    // The printer, as chosen (or as set before DoModal to start from).
    const PrinterSetup& GetPrinterSetup() const { return m_setup; }
    void SetPrinterSetup(const PrinterSetup& setup) { m_setup = setup; }
    std::string GetDeviceName() const;
    int GetCopies() const { return m_pd.nCopies; }
    bool PrintAll() const { return (m_pd.Flags & (PD_PAGENUMS | PD_SELECTION)) == 0; }
    bool PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    bool PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }
    // A context of the chosen printer (or the PDF file); null when it cannot be made.
    std::unique_ptr<CPrinterDC> CreatePrinterDC() const;
    // The default printer without asking (PD_RETURNDEFAULT); false when there is none.
    bool GetDefaults();

    PrintDlg m_pd;
    bool m_bPrintSetupOnly;

protected:
    CWnd* m_pParentWnd;
    PrinterSetup m_setup;
};
