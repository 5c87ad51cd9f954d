/*
 * Runs a print dialog that sends a job to a printer or a PDF file and remembers the user's
 * choices. RunPrintCenterPrintDialog copies the request into the dialog's members, runs it and
 * reads the answer back from the same object. On opening, the boxes are set from the stored
 * settings, and then the options the request withholds are cleared and disabled. OnOK looks at
 * that disabled state to decide which settings to write, so the two steps have to be changed
 * together.
 */
#include "print/PrintCtrPrintWPDFDlg.h"

#include "core/SettingsStore.h"
#include "platform/system/Path.h"
#include "print/PrintSeams.h"

namespace {

constexpr int kPdfLabel = 1102;

int Setting(const char* key, int defaultValue)
{
    return Settings().GetSettingInt("Print", key, defaultValue);
}

void StoreSetting(const char* key, int value)
{
    Settings().WriteSettingInt("Print", key, value);
}

// A control missing from the template counts as disabled, so the result of GetDlgItem can be
// passed straight in.
bool IsEnabled(CWnd* control)
{
    return control && control->IsWindowEnabled();
}

} // namespace

CPrintCtrPrintWPDFDlg::CPrintCtrPrintWPDFDlg(DWORD flags, CWnd* parent) : CTaxPrintDialog(flags, parent)
{
    SetTemplate(IDD);
}

// The preview caption follows the kToPdf radio button, so that button must be set before this is
// called; OnInitDialog checks the radio pair first.
void CPrintCtrPrintWPDFDlg::UpdateOutputControls(BOOL printer)
{
    CTaxPrintDialog::UpdateOutputControls(printer);
    if (m_nFolderMode)
        SetDlgItemText(kPdfLabel, "PDF Directory Location:");
    SetDlgItemText(kPreviewBox, IsDlgButtonChecked(kToPdf) ? "View PDF Output" : "Print Previe&w");
}

bool CPrintCtrPrintWPDFDlg::OnInitDialog()
{
    // Goes straight to CDialog, past CTaxPrintDialog, so an OnInitDialog of the direct base does
    // not run and the printer list has to be filled here.
    CDialog::OnInitDialog();
    SetWindowText("Print " + m_strItemName);
    // The copies were chosen on the sheet: the edit shows them, and a choice of two
    // numbers (the federal and the state return's) is not shown as one.
    SetDlgItemText(kCopies, m_strCopies);
    for (const int id : {static_cast<int>(kCopies), kCopiesLabel})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(m_strCopies.empty() ? SW_HIDE : SW_SHOW);
    FillPrinters();
    PutPreviewInWatermarkPlace(kPreviewBox);
    if (!m_strPdfPath.empty())
        SetDlgItemText(kPdfFile, PathToText(m_strPdfPath));
    // The default of 1 shows these boxes checked until a choice is stored; a stored value other
    // than 1 leaves the box clear.
    CheckDlgButton(kPreviewBox, Setting("Preview", 1) == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kDetails, Setting("Details", 1) == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kDateTime, Setting("DateTime", 1) == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kWatermark, BST_UNCHECKED);
    // Applied after the settings, so that withholding wins. With m_nNoDetails 1 and "Details"
    // stored as 1, the box is cleared and disabled; OnOK then skips it, and the stored 1 survives
    // for the next print that allows details.
    const struct
    {
        int off;
        int box;
    } withheld[] = {{m_nNoWatermark, kWatermark},
                    {m_nNoDetails, kDetails},
                    {m_nNoDateTime, kDateTime},
                    {m_nNoPreview, kPreviewBox}};
    for (const auto& each : withheld)
        if (each.off) {
            CheckDlgButton(each.box, BST_UNCHECKED);
            if (CWnd* box = GetDlgItem(each.box))
                box->EnableWindow(false);
        }
    const bool pdf = m_nPdfOnly || StartsOnPdf();
    CheckRadioButton(kToPrinter, kToPdf, pdf ? kToPdf : kToPrinter);
    if (m_nPdfOnly)
        if (CWnd* printer = GetDlgItem(kToPrinter))
            printer->EnableWindow(false);
    UpdateOutputControls(pdf ? FALSE : TRUE);
    if (m_nPdfOnly)
        SetWindowText("Save Return As PDF");
    return true;
}

void CPrintCtrPrintWPDFDlg::OnOK()
{
    CWnd* watermark = GetDlgItem(kWatermark);
    m_nWatermarkChosen = IsDlgButtonChecked(kWatermark) ? 1 : 0;
    // A hidden or disabled watermark box leaves the stored setting alone, while m_nWatermarkChosen
    // is reported in either case.
    if (watermark && (watermark->GetStyle() & WS_VISIBLE) && watermark->IsWindowEnabled())
        StoreSetting("DoNotFileWatermark", m_nWatermarkChosen);
    if (IsDlgButtonChecked(kToPdf)) {
        std::string path;
        if (!TakePdfPath(path, m_nFolderMode != 0))
            return; // the dialog stays open with what was typed
        m_nPdfChosen = 1;
        StoreSetting("PrintPDF", 1);
        m_strPdfPath = path;
    } else {
        m_nPdfChosen = 0;
        StoreSetting("PrintPDF", 0);
        TakeChosenPrinter();
    }
    // A withheld preview is reported as 0 without overwriting the user's stored preference.
    m_nPreviewChosen = 0;
    if (IsEnabled(GetDlgItem(kPreviewBox))) {
        m_nPreviewChosen = IsDlgButtonChecked(kPreviewBox) ? 1 : 0;
        StoreSetting("Preview", m_nPreviewChosen);
    }
    if (IsEnabled(GetDlgItem(kDetails)))
        StoreSetting("Details", IsDlgButtonChecked(kDetails) ? 1 : 0);
    if (IsEnabled(GetDlgItem(kDateTime)))
        StoreSetting("DateTime", IsDlgButtonChecked(kDateTime) ? 1 : 0);
    EndDialog(IDOK);
}

PrintCenterDialogAnswer RunPrintCenterPrintDialog(const PrintCenterDialogRequest& request)
{
    CPrintCtrPrintWPDFDlg dialog;
    dialog.m_strItemName = request.itemName;
    dialog.m_strPdfPath = request.pdfPath;
    dialog.m_strCopies = request.copies;
    dialog.m_nPdfOnly = request.pdfOnly;
    dialog.m_nNoDetails = request.noDetails;
    dialog.m_nNoDateTime = request.noDateTime;
    dialog.m_nNoWatermark = request.noWatermark;
    dialog.m_nNoPreview = request.noPreview;
    PrintCenterDialogAnswer answer;
    answer.result = static_cast<int>(RunTaxPrintDialog(dialog));
    // After a cancel only result is set; the other fields keep their initial values.
    if (answer.result != IDOK)
        return answer;
    answer.pdf = dialog.m_nPdfChosen != 0;
    answer.preview = dialog.m_nPreviewChosen != 0;
    answer.watermark = dialog.m_nWatermarkChosen;
    // OnOK replaces the path only on its PDF branch, so for printer output this is still the
    // proposed one.
    answer.pdfPath = dialog.m_strPdfPath;
    return answer;
}
