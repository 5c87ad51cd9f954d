#include "online/InterviewOnlineCommands.h"

#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "interview/PageCommands.h"
#include "interview/TaxView.h"
#include "online/EFileProducts.h"
#include "print/PrintCenter.h"

namespace {

// The Print Center's mode for the federal return alone (it shows the normal sheet).
constexpr int kPrintCenterFederalOnly = 1;

// The federal flags that name the state of a piggy-back return, in the order they are
// read; the state is the last two letters.
constexpr const char* kPiggyBackFlags[] = {
    "PiggyBackAL", "PiggyBackAZ", "PiggyBackAR",  "PiggyBackCO",  "PiggyBackCT",  "PiggyBackDE",  "PiggyBackDC",
    "PiggyBackGA", "PiggyBackHI", "PiggyBackID",  "PiggyBackIA",  "PiggyBackIN",  "PiggyBackKS",  "PiggyBackKY",
    "PiggyBackLA", "PiggyBackMI", "PiggyBackMD",  "PiggyBackMS",  "PiggyBackMO",  "PiggyBackMT",  "PiggyBackNE",
    "PiggyBackNJ", "PiggyBackNM", "PiggyBackNC",  "PiggyBackND",  "PiggyBackNY",  "PiggyBackOH",  "PiggyBackOK",
    "PiggyBackOR", "PiggyBackPA", "PiggyBackRI",  "PiggyBackSC",  "PiggyBackUT",  "PiggyBackVT",  "PiggyBackVA",
    "PiggyBackWV", "PiggyBackWI", "StandAloneCA", "StandAloneIL", "StandAloneME", "StandAloneMA", "StandAloneMN",
};

// The Print Center for the page's return: the federal return alone, or the state's.
void PrintPageReturn(CTaxView& view, BOOL efile, bool mark)
{
    CTaxModule* module = theModuleManager.GetModule(view.m_formLocator.moduleIndex);
    if (!module)
        return;
    if (mark)
        MarkModulePrinted(&theModuleManager, module->GetName());
    const bool federal = module == theModuleManager.GetFederal();
    RunPrintCenter(0, federal ? kPrintCenterFederalOnly : kPrintCenterOneState, efile, federal ? nullptr : module);
}

// The state named by the first piggy-back flag set, when its module is loaded.
void PrintPiggyBackReturn()
{
    CTaxModule* federal = theModuleManager.GetFederal();
    for (const char* flag : kPiggyBackFlags) {
        if (!federal || federal->GetFieldInt(flag) == 0)
            continue;
        const std::string name = flag;
        if (CTaxModule* state = theModuleManager.FindModule(name.substr(name.size() - 2)))
            RunPrintCenter(0, kPrintCenterOneState, TRUE, state);
        return;
    }
}

LRESULT RunPrintCenterCommand(CTaxView& view, const std::string& command)
{
    if (command == "IDC_PRINTSTATERETURN" || command == "IDC_PRINTRETURN") {
        PrintPageReturn(view, FALSE, true);
    } else if (command == "IDC_EFPRINTSTATERETURN" || command == "IDC_EFPRINTRETURN") {
        PrintPageReturn(view, TRUE, false);
    } else if (command == "IDC_PRINTPIGGYBACKRETURN") {
        PrintPiggyBackReturn();
        view.OnContinue();
    }
    return 1;
}

} // namespace

void InstallInterviewOnlineCommands(bool install)
{
    if (!install) {
        SetPageCommandHandler(PageCommandFamily::PrintCenter, {});
        return;
    }
    SetPageCommandHandler(PageCommandFamily::PrintCenter,
                          [](CTaxView& view, const std::string& command, const std::string&) {
                              return RunPrintCenterCommand(view, command);
                          });
}
