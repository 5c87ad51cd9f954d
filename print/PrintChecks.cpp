/*
 * Holds the questions asked before a job is printed. PrintPreChecks gathers the modules' reasons
 * not to print and shows them in one dialog; WarnPrinterSetup asks about orientation and paper
 * size. Their results read in opposite ways: TRUE from the first means go on printing, TRUE from
 * the second means the user wants to change the printer settings first.
 */
#include "print/PrintChecks.h"

#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "platform/draw/Printers.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Modal.h"
#include "print/PrintSeams.h"
#include "print/StopPrintDlg.h"

namespace {

// Texts are joined in module order with nothing put between them.
void AddStopText(CTaxModule* module, std::string& text)
{
    if (module->GetFieldInt("StopPrint") != 0)
        text += module->GetFieldText("NoFormText");
}

} // namespace

BOOL PrintPreChecks(CTaxModule* module)
{
    std::string text;
    // A given module is checked whether attached or not; null means every attached module.
    if (module) {
        AddStopText(module, text);
    } else {
        for (int i = 1; i <= theModuleManager.GetModuleCount(); ++i) {
            CTaxModule* each = theModuleManager.GetModule(i);
            if (each && each->IsAttached())
                AddStopText(each, text);
        }
    }
    if (text.empty())
        return TRUE;
    CStopPrintDlg dialog(text);
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK)
        return TRUE;
    // Choosing the update check still ends this print, as does any result other than IDOK.
    if (result == CStopPrintDlg::kCheckForUpdates)
        RunUpdateCheck("");
    return FALSE;
}

BOOL WarnPrinterSetup()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return FALSE;
    const PrinterSetup& printer = app->GetPrinterSetup();
    // Answering No goes on to the paper question, so both can appear in one call.
    if (printer.landscape) {
        const int answer = AfxMessageBox(
            "The printer is not using portrait orientation.\n\nIt is recommended to switch to portrait orientation "
            "to print correctly.\nTo change this setting click the Properties button in the Print Return "
            "window.\n\nDo you want to change the printer settings now?",
            MB_YESNO | MB_ICONWARNING);
        if (answer == IDYES)
            return TRUE;
    }
    // Only a result of 0 brings up the question; any other value passes.
    if (PrinterUsesLetterPaper(printer) == 0) {
        // "8\xBD" is eight and a half in the system's code page.
        const int answer = AfxMessageBox(
            "The printer is not using letter size paper.\n\nIt is recommended to switch to 8\xBD x 11 inch letter "
            "size paper to print correctly.\nTo change this setting click the Properties button in the Print Return "
            "window.\n\nDo you want to change the printer settings now?",
            MB_YESNO | MB_ICONWARNING);
        if (answer == IDYES)
            return TRUE;
    }
    return FALSE;
}
