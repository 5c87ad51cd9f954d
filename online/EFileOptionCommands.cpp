#include "online/EFileOptionCommands.h"

#include "core/Helpers.h"
#include "core/HostShell.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/ReturnFileHost.h"
#include "core/TaxModule.h"
#include "interview/TaxView.h"
#include "interview/engine/QuestionRecord.h"
#include "online/EFileProducts.h"
#include "online/EFileStates.h"
#include "online/ModuleFieldSetters.h"
#include "platform/system/Modal.h"
#include "platform/system/Text.h"
#include "ui/Messages.h"

#include <algorithm>

namespace {

// States whose return goes with the federal return, and those filed on their own.
constexpr const char* kPiggybackStates[] = {
    "AL", "AZ", "AR", "CO", "CT", "DE", "DC", "GA", "HI", "ID", "IN", "IA", "KS", "KY", "LA", "MI", "MD", "MO", "MS",
    "MT", "NE", "NJ", "NM", "NC", "ND", "NY", "OH", "OK", "OR", "PA", "RI", "SC", "UT", "VT", "VA", "WV", "WI"};
constexpr const char* kStandAloneStates[] = {"CA", "IL", "MN", "ME", "MA"};

bool IsIn(const auto& list, const std::string& name)
{
    return std::any_of(std::begin(list), std::end(list), [&](const char* code) { return name == code; });
}

void ClearTexts(CTaxModule* federal, std::initializer_list<const char*> fields)
{
    for (const char* field : fields)
        SetModuleFieldText(federal, field, "", 1);
}

// The e-file option of the first attached state the lists know.
void MarkStateEFileOption(CModuleManager* modules, CTaxModule* federal)
{
    if (HasMultipleEFileStates(modules))
        return;
    const int stateOnly = federal->GetFieldInt("StateEFOnly");
    if (!federal->GetFieldInt("FedStateEF") && !stateOnly)
        return;
    for (int n = 1; n <= modules->GetModuleCount(); ++n) {
        CTaxModule* module = modules->GetModule(n);
        if (!module || !module->IsAttached())
            continue;
        const std::string& name = module->GetName();
        if (IsIn(kPiggybackStates, name)) {
            if (!stateOnly)
                SetEFileWorksheetFlag(modules, "piggyback" + name);
            return;
        }
        if (IsIn(kStandAloneStates, name)) {
            SetEFileWorksheetFlag(modules, "only" + name);
            return;
        }
    }
}

// The state to be filed: from the product chosen for e-filing, or from a page named
// "FILE" and the state code. Empty when there is none.
std::string StateToFile(CTaxView& view, CModuleManager* modules, bool fromProduct)
{
    if (fromProduct) {
        const std::string product = MakeUpper(GetEFileProductCode(modules));
        if (product == "FED")
            return {};
        return product.find("FED") != std::string::npos && product.size() > 3 ? product.substr(3, 2) : product;
    }
    const std::string question = view.GetQuestionName();
    return question.size() == 6 && question.starts_with("FILE") ? question.substr(4) : std::string();
}

// Asks once whether to complete the state's interview first: true when the user goes
// there (the interview does not continue).
bool GoToUnfinishedStateInterview(CTaxView& view, CModuleManager* modules, const std::string& code, const char* word)
{
    CTaxModule* state = code.empty() ? nullptr : modules->FindModule(code);
    if (!state || state->GetFieldInt("STATEQNAY"))
        return false;
    const std::string name = StateCodeToName(code);
    // The prompt is shown at most once, whatever the answer.
    SetFlagField(state, "STATEQNAY", 1);
    const std::string question = "You haven't completed the " + name + " Q&A. You should complete the " + name +
                                 " Q&A before attempting to " + word + " your " + name + " return." +
                                 " \r\n\r\n Would you like to complete the " + name + " Q&A now?";
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    view.SendMessage(WM_COMMAND, ID_QNA_STEP4);
    return true;
}

} // namespace

bool RunEFileOptionCommand(CTaxView& view, CModuleManager* modules, const std::string& command)
{
    CTaxModule* federal = modules ? modules->GetModule(1) : nullptr;
    if (!federal)
        return false;
    if (command == "IDC_CANCELPIGGYBACK") {
        SetFlagField(federal, "fedef", 1);
    } else if (command == "IDC_ENTEREFIN") {
        ClearTexts(federal, {"EFIN", "EFilePassword"});
    } else if (command == "IDC_EFQUALIFY") {
        SetFlagField(federal, "Overridden", federal->HasOverriddenField() ? 1 : 0);
    } else if (command == "IDC_STARTSTATEQNA") {
        SetFlagField(federal, "STATEQNAY", 1);
    } else if (command == "IDC_EFOPTIONS") {
        MarkStateEFileOption(modules, federal);
    } else if (command == "IDC_TESTFOREFMAX" || command == "IDC_FILESTATE") {
        const bool beforeEFiling = command == "IDC_TESTFOREFMAX";
        if (beforeEFiling) {
            if (HWND main = HostShell().GetMainWindow())
                ::SendMessage(main, WM_COMMAND, ID_FILE_SAVE, 0);
            // Off until the program starts again, as the page's Save does.
            ReturnFileHost().SetAutoSave(false);
        }
        const std::string code = StateToFile(view, modules, beforeEFiling);
        if (GoToUnfinishedStateInterview(view, modules, code, beforeEFiling ? "E-File" : "file"))
            return true;
    } else if (command == "IDC_SSPIAGREE" || command == "IDC_SSPINYES" || command == "IDC_SSPINNO") {
        if (command != "IDC_SSPIAGREE")
            ClearTexts(federal, {"efefopin"});
        ClearTexts(federal, {"eftpsspin", "efspsspin", "eftpbdate", "efspbdate", "efdate"});
    } else {
        return false;
    }
    view.OnContinue();
    return true;
}
