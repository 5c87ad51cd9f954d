#include "print/PrintCommands.h"

#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "forms/DetailedInfoDlg.h"
#include "html/HelpDialog.h"
#include "html/LinkTargets.h"
#include "interview/FieldEditSeams.h"
#include "platform/framework/WinApp.h"
#include "platform/window/CmdTarget.h"
#include "print/HTMLPageDlg.h"
#include "print/InterviewPrintCommands.h"
#include "print/PrintCHome.h"
#include "print/PrintCenter.h"
#include "print/PrintCtrPrintWPDFDlg.h"
#include "print/PrintCtrPropSheet.h"
#include "print/PrintEntryPoints.h"
#include "print/PrintSeams.h"
#include "ui/Messages.h"

namespace {

// The Print Center's home page, then the action chosen there.
void OpenPrintCenterHome()
{
    PrintCHome home;
    const int code = static_cast<int>(home.DoModal());
    CWnd* main = AfxGetMainWnd();
    switch (code) {
    case PrintCHome::kPrintForm:
        if (main)
            main->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        break;
    case PrintCHome::kMailPaperReturn:
        if (main)
            main->SendMessage(WM_COMMAND, ID_RETURN_FILEPAPER);
        break;
    case PrintCHome::kPrintReturn:
        RunPrintCenter(1, kPrintCenterNormal, FALSE, nullptr);
        break;
    case PrintCHome::kPrintReports:
        RunPrintCenter(2, kPrintCenterNormal, FALSE, nullptr);
        break;
    case PrintCHome::kCustomPrint:
        RunPrintCenter(3, kPrintCenterNormal, FALSE, nullptr);
        break;
    case PrintCHome::kPrintBlankForms:
        RunPrintCenter(7, kPrintCenterNormal, FALSE, nullptr);
        break;
    default:
        break;
    }
}

// The federal form a page is about: its first copy is the page's form context.
FormLocator FederalFormTarget(const char* formName)
{
    FormLocator locator{};
    locator.moduleIndex = 1;
    CTaxModule* federal = theModuleManager.GetFederal();
    locator.formId = federal && federal->GetFormManager() ? federal->GetFormManager()->FindForm(formName) : 0;
    locator.copyNumber = locator.formId ? 1 : 0;
    return locator;
}

// The n-th (1-based) attached state, in list order, that the filter lets through; the
// per-state menus list them so.
int AttachedStateIndex(int n, bool efileOnly)
{
    for (int index = 2; index <= theModuleManager.GetModuleCount(); ++index) {
        CTaxModule* module = theModuleManager.GetModule(index);
        if (!module || !module->IsAttached() || !module->GetFormManager())
            continue;
        if (efileOnly && !IsEFileModule(module->GetName()))
            continue;
        if (--n == 0)
            return index;
    }
    return 0;
}

void RunStateInstructions(UINT id, UINT first, int page, bool efileOnly)
{
    FormLocator locator{};
    locator.moduleIndex = static_cast<BYTE>(AttachedStateIndex(static_cast<int>(id - first) + 1, efileOnly));
    if (locator.moduleIndex)
        RunHtmlPageDialog(page, locator);
}

} // namespace

void InstallPrintCommands(CCmdTarget& app)
{
    SetPrintCenterSheetHandler(&CPrintCtrPropSheet::Run);
    SetPrintCenterDialogHandler(&RunPrintCenterPrintDialog);
    app.MapCommand(ID_FILE_PRINTCENTER, [] { OpenPrintCenterHome(); });
    SetCalculatorScheduleHandler(&RunScheduleDialog);
    // The pages of the Reports menu shown in the page dialog.
    app.MapCommand(ID_REPORTS_NATIONALAVERAGES, [] { RunHtmlPageDialog(28, FederalFormTarget("USWAverages")); });
    app.MapCommand(ID_REPORTS_PAPERINSTRUCTIONS, [] { RunHtmlPageDialog(31, FederalFormTarget("USWFilingInst")); });
    app.MapCommand(ID_REPORTS_TRENDORA, [] { RunHtmlPageDialog(22, FederalFormTarget("USWEFQual")); });
    app.MapCommand(ID_REPORTS_EFINSTRUCTIONS, [] {
        FormLocator federal{};
        federal.moduleIndex = 1;
        RunHtmlPageDialog(30, federal);
    });
    app.MapCommandRange(ID_REPORTS_STATEPAPERINSTR_FIRST, ID_REPORTS_STATEPAPERINSTR_FIRST + kStateCommandCount - 1,
                        [](UINT id) { RunStateInstructions(id, ID_REPORTS_STATEPAPERINSTR_FIRST, 31, false); });
    app.MapCommandRange(ID_REPORTS_STATEEFINSTR_FIRST, ID_REPORTS_STATEEFINSTR_FIRST + kStateCommandCount - 1,
                        [](UINT id) { RunStateInstructions(id, ID_REPORTS_STATEEFINSTR_FIRST, 30, true); });
    // Each command opens the Print Center on its page (0: the sheet's first page).
    const struct
    {
        UINT id;
        int page;
        int mode;
    } commands[] = {
        {ID_FILE_PRINTRETURN, 1, kPrintCenterNormal},  {ID_FILE_PREVIEWRETURN, 1, kPrintCenterNormal},
        {ID_FILE_CUSTOMPRINT, 3, kPrintCenterNormal},  {ID_FILE_PRINTBLANKFORMS, 7, kPrintCenterNormal},
        {ID_FILE_PRINTCENTER2, 0, kPrintCenterNormal}, {ID_FILE_SAVEASPDF, 0, kPrintCenterSaveAsPdf},
    };
    for (const auto& command : commands)
        app.MapCommand(command.id, [command] {
            // Printing the return from the menu marks the federal return as printed on
            // paper before the Print Center opens.
            CTaxModule* federal = theModuleManager.GetFederal();
            if (command.id == ID_FILE_PRINTRETURN && federal) {
                SetFlagField(federal, "EFN", 1);
                SetFlagField(federal, "PiggyBackN", 1);
            }
            RunPrintCenter(command.page, command.mode, FALSE, nullptr);
        });
    // The Print of the line-item details.
    SetDetailsPrinter([](CFormField* field, const std::string& rows, const std::string& note) {
        PrintLineItemDetails(field, rows.data(), static_cast<int>(rows.size()), note.c_str());
    });
    // The Help Center prints its page without the preview; the report links of pages
    // open their page in the page dialog.
    SetHelpPagePrinter([](CHTMLWnd& page) { PrintHTMLPage(&page, FALSE, FALSE, nullptr); });
    LinkTargets targets = SetLinkTargets({});
    targets.showReportPage = [](int page) { RunHtmlPageDialog(page); };
    SetLinkTargets(std::move(targets));
    InstallInterviewPrintCommands(true);
}
