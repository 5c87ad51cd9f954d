/*
 * Connects the commands of interview pages to printing, report pages, the calculators and the
 * update check. The install function registers one handler for each of four command families, and
 * each handler passes on to a function here that picks the action by the command's name, mostly
 * from constant tables. Modules and form copies are looked up anew for each command, and a missing
 * one just means that nothing is printed. The handlers return 1 whether or not a name was
 * recognized.
 */
#include "print/InterviewPrintCommands.h"

#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "interview/PageCommands.h"
#include "interview/TaxView.h"
#include "print/CalculatorDlg.h"
#include "print/CalculatorMath.h"
#include "print/HTMLPageDlg.h"
#include "print/PrintEntryPoints.h"
#include "print/PrintSeams.h"
#include "print/ReportView.h"
#include "ui/Messages.h"

#include <cstring>

namespace {

// One row ties a command name, compared exactly and with regard to case, to the group and title
// given to PrintFormGroup.
struct GroupCommand
{
    const char* name;
    const char* group;
    const char* title;
};

// Print groups of the page's module; the interview continues in every case.
constexpr GroupCommand kGroupCommands[] = {
    {"IDC_PRINT8453", "PrintEFileForms", "Print Electronic Filing Forms"},
    {"IDC_PRINTNYAMENDED", "PrintAmendForms", "Print New York Amended Income Tax Return"},
    {"IDC_PRINTNYFEDFORMS", "PrintFedForms", "Print Federal Forms for New York Income Tax Return"},
};

struct FormCommand
{
    const char* name;
    const char* form;
    // Passed on as the second argument of PrintFormCopy, where the focused form passes FALSE.
    BOOL offerPreview;
    // Whether the interview moves on after the command, which it does even if no copy was found to
    // print.
    bool thenContinue;
};

// The first copy of a federal form.
constexpr FormCommand kFormCommands[] = {
    {"IDC_PRINTUSWRALAPP", "USWRALAPP", TRUE, true},  {"IDC_PRINTW4", "USDW4", TRUE, false},
    {"IDC_FAFSA", "USWFAFSAIntro", TRUE, false},      {"IDC_PRINTPRIORYRCOMP", "USWPriorYr", FALSE, false},
    {"IDC_PRINTJTVSSEP", "USWJtVsSep", FALSE, false}, {"IDC_PRINTTAXCALC", "USWTaxCalc", TRUE, false},
};

// Looks in module 1 for copy 1 of the named form. A form number of 0 means the name was not found,
// and a missing module, form manager or form gives null.
CFormCopy* FirstFederalCopy(const char* formName)
{
    CTaxModule* federal = theModuleManager.GetModule(1);
    CFormManager* forms = federal ? federal->GetFormManager() : nullptr;
    const WORD form = forms ? forms->FindForm(formName) : 0;
    return form > 0 ? forms->GetCopy(form, 1) : nullptr;
}

// The form copy of the page's focused field, printed without a preview.
void PrintFocusedForm(CTaxView& view)
{
    // The page view answers the message with a pointer to the locator of the focused field, or
    // null when there is none. It is read at once and not kept.
    const auto* focused = reinterpret_cast<const FormLocator*>(view.GetPageView().SendMessage(UWM_GETFOCUSFIELD));
    if (!focused)
        return;
    CTaxModule* module = theModuleManager.GetModule(focused->moduleIndex);
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    if (CFormCopy* copy = forms ? forms->GetCopy(focused->formId, focused->copyNumber) : nullptr)
        PrintFormCopy(copy, FALSE);
}

// Tries the group table, then the form table, then the single commands. A match in either table
// returns at once, so a name listed in a table never reaches the later tests.
LRESULT RunPrintCommand(CTaxView& view, const std::string& command)
{
    for (const GroupCommand& row : kGroupCommands) {
        if (command != row.name)
            continue;
        // The module is the one the current page belongs to, not always the federal one.
        if (CTaxModule* module = theModuleManager.GetModule(view.m_formLocator.moduleIndex))
            PrintFormGroup(module, row.group, row.title, FALSE);
        view.OnContinue();
        return 1;
    }
    for (const FormCommand& row : kFormCommands) {
        if (command != row.name)
            continue;
        // For "IDC_PRINTW4" this prints the first copy of USDW4 with the preview flag set, and the
        // interview stays where it is.
        if (CFormCopy* copy = FirstFederalCopy(row.form))
            PrintFormCopy(copy, row.offerPreview);
        if (row.thenContinue)
            view.OnContinue();
        return 1;
    }
    if (command == "IDC_PRINTFORM") {
        PrintFocusedForm(view);
    } else if (command == "IDC_SIGAUTH") {
        PrintForm8879(TRUE);
    } else if (command == "IDC_4868SIGAUTH") {
        PrintForm8878(TRUE);
    } else if (command == "IDC_HSBCAPP" || command == "IDC_HSBCTILA") {
        // The two commands differ only in the first flag, and both move the interview on, unlike
        // the signature forms above.
        PrintBankProductForms(command == "IDC_HSBCAPP" ? TRUE : FALSE, TRUE);
        view.OnContinue();
    }
    return 1;
}

struct ReportPage
{
    const char* name;
    // The number given to the page dialog; 36, for example, is its joined depreciation page.
    int page;
    bool pageForm; // the page dialog gets the page's form (its module chooses the instructions)
};

// Report pages shown in the page dialog.
constexpr ReportPage kReportPages[] = {
    {"IDC_VIEWNYDEPR", 2, false},    {"IDC_VIEWSTATEDEPR", 18, false},  {"IDC_VIEWDEPRSUM", 36, false},
    {"IDC_VIEWDISPSUM", 7, false},   {"IDC_VIEWSTCAPGAINS", 16, false}, {"IDC_VIEWLTCAPGAINS", 17, false},
    {"IDC_PRINTTRENDORA", 22, true}, {"IDC_NATIONALAVERAGE", 28, true}, {"IDC_PRIORYRCOMP", 26, true},
    {"IDC_JTVSSEP", 27, true},       {"IDC_PRINTFILINGINST", 31, true}, {"IDC_PRINTEFFILINGINST", 30, true},
};

LRESULT RunReportCommand(CTaxView& view, const std::string& command)
{
    // The partners' reports show in the report pane.
    if (command == "IDC_VIEWPARTNERLIST" || command == "IDC_VIEWPARTNERDETAILS") {
        // The list is report 5 and the details are report 6.
        ShowReportView(command == "IDC_VIEWPARTNERLIST" ? 5 : 6, FALSE);
        return 1;
    }
    // The loop does not stop at a match, so the names in the table must stay distinct: a second
    // row with the same name would open another dialog after the first one closes.
    for (const ReportPage& row : kReportPages) {
        if (command == row.name)
            RunHtmlPageDialog(row.page, row.pageForm ? view.m_formLocator : FormLocator{});
    }
    return 1;
}

LRESULT RunCalculatorCommand(const std::string& command)
{
    // Any command of this family other than the savings one opens the loan calculator.
    RunCalculator(command == "IDC_VIEWSAVINGSCALC" ? kSavingsCalculator : kLoanCalculator);
    return 1;
}

} // namespace

void InstallInterviewPrintCommands(bool install)
{
    // Removing puts an empty handler in place for the same four families that are set below, so a
    // family added to one branch has to be added to the other.
    if (!install) {
        SetPageCommandHandler(PageCommandFamily::Print, {});
        SetPageCommandHandler(PageCommandFamily::Updates, {});
        SetPageCommandHandler(PageCommandFamily::Calculators, {});
        SetPageCommandHandler(PageCommandFamily::Reports, {});
        return;
    }
    SetPageCommandHandler(PageCommandFamily::Print, [](CTaxView& view, const std::string& command, const std::string&) {
        return RunPrintCommand(view, command);
    });
    SetPageCommandHandler(
        PageCommandFamily::Calculators,
        [](CTaxView&, const std::string& command, const std::string&) { return RunCalculatorCommand(command); });
    SetPageCommandHandler(
        PageCommandFamily::Reports,
        [](CTaxView& view, const std::string& command, const std::string&) { return RunReportCommand(view, command); });
    // The command's name is ignored here: each command of this family starts the same check.
    SetPageCommandHandler(PageCommandFamily::Updates, [](CTaxView&, const std::string&, const std::string&) {
        RunUpdateCheck(std::string());
        return LRESULT(1);
    });
}
