/*
 * Ties menu command ids to the reports and calculators they open and gives the print flow its page
 * builder; it must run before any of them is used.
 */
#include "print/ReportCommands.h"

#include "core/ModuleManager.h"
#include "platform/window/CmdTarget.h"
#include "print/CalculatorDlg.h"
#include "print/PrintSeams.h"
#include "print/ReportPages.h"
#include "print/ReportView.h"
#include "ui/Messages.h"

void InstallReportCommands(CCmdTarget& app)
{
    const struct
    {
        UINT id;
        int report;
    } reports[] = {
        {ID_REPORTS_DEPRECIATION, 1}, {ID_REPORTS_FUTUREDEPRECIATION, 2}, {ID_REPORTS_STATEDEPRECIATION, 18},
        {ID_REPORTS_DISPOSALS, 7},    {ID_REPORTS_SHORTTERMGAINS, 16},    {ID_REPORTS_LONGTERMGAINS, 17},
    };
    // The report number is captured by value, because the table and the loop variable are gone
    // when the command runs.
    for (const auto& command : reports)
        app.MapCommand(command.id, [report = command.report] { ShowReportView(report, FALSE); });
    app.MapCommand(ID_REPORTS_LOANCALC, [] { RunCalculator(kLoanCalculator); });
    app.MapCommand(ID_REPORTS_SAVINGSCALC, [] { RunCalculator(kSavingsCalculator); });
    SetReportPageBuilder([](int page) { return BuildReportPage(&theModuleManager, page, 0, 2); });
}
