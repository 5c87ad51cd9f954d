#include "print/TaxPrintDialog.h"

#include "core/FileHelpers.h"
#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "html/HelpTopics.h"
#include "platform/draw/Printers.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/PrintDialog.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/window/ComboBox.h"
#include "print/PdfFileName.h"
#include "print/PrintOptions.h"
#include "ui/AppServices.h"
#include "ui/Messages.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

// The controls of the templates beside the options (CTaxPrintDialog::Control).
constexpr int kPdfLabel = 1102;
constexpr int kBrowse = 1130;
constexpr int kProperties = 1025;
constexpr int kStatus = 1099;
constexpr int kType = 1098;
constexpr int kWhere = 1101;
constexpr int kComment = 1100;
// Enabled only while the printer is the output.
constexpr int kPrinterControls[] = {1075, 1093, 1139, 1025, 1095, 1099, 1094, 1098, 1097, 1101, 1096, 1100};
constexpr int kPdfControls[] = {kPdfLabel, CTaxPrintDialog::kPdfFile, kBrowse};

int Setting(const char* key, int defaultValue)
{
    return Settings().GetSettingInt("Print", key, defaultValue);
}

void StoreSetting(const char* key, int value)
{
    Settings().WriteSettingInt("Print", key, value);
}

// A box the dialog offers for this print: shown and enabled. A box hidden or disabled
// for the kind of print is neither read nor stored.
bool IsOffered(const CWnd* box)
{
    return box && (box->GetStyle() & WS_VISIBLE) && box->IsWindowEnabled();
}

std::string TrimRight(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The form shown in the forms view: its module's title and its own title.
std::string FocusedFormTitle()
{
    const UpperPaneState pane = AppServices().QueryUpperPane();
    if (pane.kind != UpperPaneView::Forms || !pane.view)
        return {};
    const auto* locator = reinterpret_cast<const FormLocator*>(pane.view->SendMessage(UWM_GETFOCUSFIELD));
    if (!locator || !locator->formId)
        return {};
    CTaxModule* module = theModuleManager.GetModule(locator->moduleIndex);
    if (!module)
        return {};
    return module->GetTitle() + " " + module->GetFormTitle(locator->formId);
}

} // namespace

CTaxPrintDialog::CTaxPrintDialog(DWORD flags, CWnd* parent) : CDialog(584, parent), m_dwFlags(flags)
{
    MapCommand(kToPrinter, [this] { UpdateOutputControls(TRUE); });
    MapCommand(kToPdf, [this] { UpdateOutputControls(FALSE); });
    MapCommand(kBrowse, [this] { OnBrowse(); });
    MapCommand(kProperties, [this] { OnProperties(); });
    MapCommand(IDHELP, [this] { OnHelp(); });
}

void CTaxPrintDialog::SetTemplate(int id)
{
    m_nTemplate = id;
    m_templateId = static_cast<UINT>(id);
}

bool CTaxPrintDialog::HasOutputChoice() const
{
    return m_nTemplate == 584 || m_nTemplate == 596 || m_nTemplate == 865 || m_nTemplate == 866 || m_nTemplate == 1551;
}

bool CTaxPrintDialog::HasOptions() const
{
    return m_nTemplate == 596 || (HasOutputChoice() && m_nTemplate != 584);
}

void CTaxPrintDialog::UpdateOutputControls(BOOL printer)
{
    for (int id : kPrinterControls)
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(printer != FALSE);
    for (int id : kPdfControls)
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(printer == FALSE);
    SetDlgItemText(kPreview, IsDlgButtonChecked(kToPdf) ? "View PDF Output" : "Print Pre&view");
}

void CTaxPrintDialog::FillPrinters()
{
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kPrinterName));
    if (!combo)
        return;
    m_printerNames.clear();
    for (const PrinterInfo& printer : ListPrinters())
        m_printerNames.push_back(printer.name);
    // The printer the dialog starts from, also when the system does not list it (a PDF
    // printer the program prints into).
    CPrintDialog current(false);
    current.SetPrinterSetup(m_printer);
    const std::string name = current.GetDeviceName();
    if (!name.empty() && std::find(m_printerNames.begin(), m_printerNames.end(), name) == m_printerNames.end())
        m_printerNames.insert(m_printerNames.begin(), name);
    combo->ResetContent();
    for (const std::string& each : m_printerNames)
        combo->AddString(each);
    const auto at = std::find(m_printerNames.begin(), m_printerNames.end(), name);
    combo->SetCurSel(at == m_printerNames.end() ? (m_printerNames.empty() ? -1 : 0)
                                                : static_cast<int>(at - m_printerNames.begin()));
    // With no printer to print on, the printer cannot be chosen as the output.
    if (CWnd* toPrinter = GetDlgItem(kToPrinter))
        toPrinter->EnableWindow(!m_printerNames.empty());
    ShowPrinterState();
}

void CTaxPrintDialog::ShowPrinterState()
{
    const auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kPrinterName));
    const std::string chosen = combo && combo->GetCurSel() >= 0 ? combo->GetLBText(combo->GetCurSel()) : "";
    std::string status = chosen.empty() ? "No printer is installed" : "Ready", type, where;
    for (const PrinterInfo& printer : ListPrinters())
        if (printer.name == chosen) {
            status = printer.state;
            type = printer.description;
            where = printer.location;
        }
    if (!m_printer.outputFile.empty() && chosen == m_printer.outputFile)
        type = "PDF file";
    SetDlgItemText(kStatus, status);
    SetDlgItemText(kType, type);
    SetDlgItemText(kWhere, where);
    SetDlgItemText(kComment, "");
}

bool CTaxPrintDialog::StartsOnPdf() const
{
    return Setting("PrintPDF", 0) == 1 || m_printerNames.empty();
}

std::string CTaxPrintDialog::ProposedPdfFile() const
{
    const std::string folder = GetPdfFolder();
    // A page, the Print Center's sheet, or a group of forms named by the print.
    if (m_nTemplate == 1551 || m_nTemplate == 584 || (m_nTemplate == 596 && !m_strDocTitle.empty())) {
        std::string file = BuildPdfFileName(folder, m_strDocTitle);
        if (file.empty())
            file = folder + TextToPath(KeepLettersDigitsBlanks(m_strDocTitle));
        // A title that names the year already does not name it twice.
        file = ReplaceAll(file, "2007 2007", "2007 ");
        return ReplaceAll(file, "  ", " ");
    }
    const std::string form = KeepLettersDigitsBlanks(FocusedFormTitle());
    return form.empty() ? folder + "Form.pdf" : BuildPdfFileName(folder, form);
}

bool CTaxPrintDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrintOptions::Preview = 0;
    PrintOptions::Details = 0;
    PrintOptions::Watermark = 0;
    PrintOptions::Copies = 0;
    PrintOptions::StateCopies = 0;
    PrintOptions::PdfOutput = 0;
    FillPrinters();
    if (HasOptions()) {
        PutPreviewInWatermarkPlace(kPreview);
        if (CWnd* preview = GetDlgItem(kPreview)) {
            if (m_nOfferPreview)
                CheckDlgButton(kPreview, Setting("Preview", 1) == 1 ? BST_CHECKED : BST_UNCHECKED);
            else
                preview->ShowWindow(SW_HIDE);
        }
        SetDlgItemText(kCopies, "1");
        if (m_nTemplate == 1551) {
            // A page carries neither the print's date and time nor line-item details.
            for (int id : {kDateTime, kDetails}) {
                CheckDlgButton(id, BST_UNCHECKED);
                if (CWnd* box = GetDlgItem(id))
                    box->EnableWindow(false);
            }
        } else {
            CheckDlgButton(kDetails, Setting("Details", 1) == 1 ? BST_CHECKED : BST_UNCHECKED);
            CheckDlgButton(kDateTime, Setting("DateTime", 1) == 1 ? BST_CHECKED : BST_UNCHECKED);
        }
    }
    if (HasOutputChoice()) {
        const bool pdf = StartsOnPdf();
        CheckRadioButton(kToPrinter, kToPdf, pdf ? kToPdf : kToPrinter);
        UpdateOutputControls(pdf ? FALSE : TRUE);
        SetDlgItemText(kPdfFile, PathToText(ProposedPdfFile()));
    }
    if (m_nTemplate == 1551)
        SetWindowText("Print");
    if (!m_strCaption.empty())
        SetWindowText(m_strCaption);
    return true;
}

bool CTaxPrintDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kPrinterName && HIWORD(wParam) == CBN_SELCHANGE) {
        ShowPrinterState();
        return true;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CTaxPrintDialog::OnBrowse()
{
    const std::string typed = TextToPath(GetDlgItemText(kPdfFile));
    std::string folder, name;
    if (typed.empty()) {
        folder = Settings().GetSettingString("Print", "PrintPDFDir", Places::Data().c_str());
    } else {
        SplitFileDir(typed, folder);
        SplitFileName(typed, name, true);
    }
    CFileDialog dialog(false, "pdf", name.c_str(), OFN_HIDEREADONLY, "PDF Files (*.pdf)|*.pdf||", this);
    dialog.m_ofn.lpstrTitle = "Print PDF File";
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() == IDOK)
        SetDlgItemText(kPdfFile, PathToText(dialog.GetPathName()));
}

void CTaxPrintDialog::OnProperties()
{
    // The printer's own settings (orientation): the platform's print setup.
    CPrintDialog setup(true);
    PrinterSetup printer = m_printer;
    if (const auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kPrinterName)); combo && combo->GetCurSel() >= 0) {
        const std::string chosen = combo->GetLBText(combo->GetCurSel());
        if (chosen != printer.outputFile) {
            printer.printerName = chosen;
            printer.outputFile.clear();
        }
    }
    setup.SetPrinterSetup(printer);
    if (setup.DoModal() == IDOK)
        m_printer.landscape = setup.GetPrinterSetup().landscape;
}

void CTaxPrintDialog::OnHelp()
{
    switch (m_nTemplate) {
    case 596:
    case 865:
    case 866:
        ShowProgramHelpAt("Print form");
        break;
    case 864:
    case 1551:
        ShowProgramHelpAt("Print Center");
        break;
    default:
        ShowProgramHelpAt("");
        break;
    }
}

bool CTaxPrintDialog::TakePdfPath(std::string& path, bool folderMode)
{
    // The box holds text, shown and typed; the file is named by the path it stands for.
    path = TextToPath(TrimRight(GetDlgItemText(kPdfFile)));
    const char* invalid = folderMode ? "You must specify a valid directory for the PDF file(s)."
                                     : "You must specify a valid path for the PDF file.";
    if (folderMode && !path.empty() && path.back() != '/' && path.back() != '\\') {
        // A path that names a file is no folder.
        if (PathExists(NativePath(path)) && !FolderExists(NativePath(path))) {
            AfxMessageBox(invalid, MB_OK | MB_ICONWARNING);
            return false;
        }
        path += '/';
    }
    std::string folder, name;
    SplitFileDir(path, folder);
    SplitFileName(path, name, true);
    if (path.empty() || name.empty() != folderMode) {
        AfxMessageBox(invalid, MB_OK | MB_ICONWARNING);
        return false;
    }
    if (!folderMode && (path.size() < 4 || Upper(path.substr(path.size() - 4)) != ".PDF"))
        path += ".pdf";
    const std::string nativeFolder = NativePath(folder.empty() ? "." : folder);
    const bool folderExists = FolderExists(nativeFolder);
    if (!folderExists &&
        AfxMessageBox("The directory " + PathToText(folder) + " does not exist.\r\nDo you want to create it?",
                      MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return false;
    if (!folderMode && PathExists(NativePath(path)) &&
        AfxMessageBox(PathToText(path) + " already exists.\r\nDo you want to replace it?",
                      MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return false;
    // One level is made; a folder that is there already is fine.
    if (!folderExists && ::mkdir(nativeFolder.c_str(), 0700) != 0 && errno != EEXIST) {
        AfxMessageBox("Unable to create directory specified. \nPlease verify you have room on your drive.",
                      MB_OK | MB_ICONWARNING);
        return false;
    }
    Settings().WriteSettingString("Print", "PrintPDFDir", folder.c_str());
    return true;
}

void CTaxPrintDialog::OnOK()
{
    // More copies than a print takes are refused before anything is taken or stored.
    if (HasOptions() && !RunDataExchange(this, true, [this](CDataExchange* dx) {
            DDV_PrintCopies(dx, kCopies, GetDlgItemText(kCopies));
        }))
        return;
    if (IsOffered(GetDlgItem(kPreview))) {
        PrintOptions::Preview = IsDlgButtonChecked(kPreview) ? 1 : 0;
        StoreSetting("Preview", PrintOptions::Preview);
    }
    if (IsOffered(GetDlgItem(kDetails))) {
        PrintOptions::Details = IsDlgButtonChecked(kDetails) ? 1 : 0;
        StoreSetting("Details", PrintOptions::Details);
    }
    if (HasOptions()) {
        PrintOptions::Copies = ParsePrintCopies(GetDlgItemText(kCopies));
        if (IsOffered(GetDlgItem(kDateTime)))
            StoreSetting("DateTime", IsDlgButtonChecked(kDateTime) ? 1 : 0);
    }
    if (HasOutputChoice()) {
        if (IsDlgButtonChecked(kToPdf)) {
            PrintOptions::PdfOutput = 1;
            std::string path;
            if (!TakePdfPath(path))
                return; // the dialog stays open with what was typed
            StoreSetting("PrintPDF", 1);
            PrintOptions::PdfPath = path;
        } else {
            PrintOptions::PdfOutput = 0;
            StoreSetting("PrintPDF", 0);
        }
    }
    if (!PrintOptions::PdfOutput)
        TakeChosenPrinter();
    EndDialog(IDOK);
}

void CTaxPrintDialog::PutPreviewInWatermarkPlace(int previewId)
{
    CWnd* watermark = GetDlgItem(kWatermark);
    CWnd* preview = GetDlgItem(previewId);
    if (!watermark || !preview)
        return;
    CRect place = watermark->GetWindowRect();
    ScreenToClient(&place);
    watermark->ShowWindow(SW_HIDE);
    preview->MoveWindow(place);
}

void CTaxPrintDialog::TakeChosenPrinter()
{
    const auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kPrinterName));
    if (!combo || combo->GetCurSel() < 0)
        return;
    const std::string chosen = combo->GetLBText(combo->GetCurSel());
    CPrintDialog current(false);
    current.SetPrinterSetup(m_printer);
    if (chosen != current.GetDeviceName()) {
        m_printer.printerName = chosen;
        m_printer.outputFile.clear();
    }
}

INT_PTR RunTaxPrintDialog(CTaxPrintDialog& dialog)
{
    CWinApp* app = AfxGetApp();
    if (app)
        dialog.m_printer = app->GetPrinterSetup();
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK && app)
        app->SelectPrinter(dialog.m_printer);
    return result == IDOK ? IDOK : IDCANCEL;
}
