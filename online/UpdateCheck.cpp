#include "online/UpdateCheck.h"

#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxDoc.h"
#include "core/TaxModule.h"
#include "online/BackgroundUpdateCheck.h"
#include "online/OnlineConfig.h"
#include "online/ProgramFetch.h"
#include "online/ProgramManifest.h"
#include "online/UpdateModulesDlg.h"
#include "platform/framework/Document.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Modal.h"
#include "platform/system/Process.h"
#include "platform/system/TcpProbe.h"
#include "platform/system/Text.h"
#include "platform/window/Cursor.h"
#include "ui/AppServices.h"

#include <array>
#include <cstdlib>
#include <map>

namespace {

// The programs started, by file name, so that a second request while one runs starts
// no other (the windows of other programs are not visible to this one).
std::map<std::string, int64_t>& Started()
{
    static std::map<std::string, int64_t> started;
    return started;
}

bool IsRunning(const std::string& program)
{
    return IsProcessRunning(Started()[program]);
}

// What a fetch that ended started, and why not when it did not (the user's Cancel and
// an Internet that cannot be reached say nothing).
void NoteStarted(const std::string& program, const StartedProgram& result)
{
    Started()[program] = result.processId;
    if (!result.started && !result.cancelled && !result.error.empty())
        AfxMessageBox(result.error, MB_OK | MB_ICONEXCLAMATION);
}

// The Internet probe of the automatic check.
std::unique_ptr<CTcpProbe> InternetProbe()
{
    const std::string address = OnlineSetting("ProbeAddress");
    const size_t colon = address.rfind(':');
    const std::string host = colon == std::string::npos ? address : address.substr(0, colon);
    const int port = colon == std::string::npos ? 80 : std::atoi(address.c_str() + colon + 1);
    return std::make_unique<CTcpProbe>(host, port, kProbeTimeoutMs);
}

// The fetch behind a check the user asked for, in the wait box.
void StartOnce(const std::string& program, const std::string& argumentLine, std::unique_ptr<CTcpProbe> probe = nullptr)
{
    if (IsRunning(program))
        return;
    CProgramFetch fetch(program, {argumentLine}, std::move(probe));
    NoteStarted(program, RunFetchInWaitBox(fetch));
}

} // namespace

std::string RegionCode(const std::string& stateCode)
{
    static const std::array<std::pair<const char*, const char*>, 3> regions = {{
        {"0001", "CA HI AK WA OR ID NV AZ UT MT WY CO NM"},
        {"0002", "SD NE KS OK MN IA MO AR LA ND TX"},
        {"0003", "WI IL MI IN KY TN MS AL GA FL OH NC WV SC"},
    }};
    const std::string code = MakeUpper(Trim(stateCode));
    if (code.size() == 2)
        for (const auto& [region, states] : regions)
            if (std::string_view(states).find(code) != std::string_view::npos &&
                std::string_view(states).find(code) % 3 == 0)
                return region;
    return "0004";
}

std::string ClientStateArgument()
{
    CTaxModule* federal = theModuleManager.GetFederal();
    return "1040,CONS," + RegionCode(federal ? federal->GetFieldText("ClientState") : std::string());
}

bool IsInternetReachable()
{
    const std::unique_ptr<CTcpProbe> probe = InternetProbe();
    while (probe->Step(20)) {
    }
    return probe->Reachable();
}

void RunAutomaticUpdateCheck(const std::string& argument)
{
    // An installation without the update key takes no programs from the server; the
    // check asked for says so, the automatic one stays silent.
    if (!HasUpdateKey())
        return;
    std::string line = argument + "," + ClientStateArgument();
    for (int i = 1; i <= theModuleManager.GetModuleCount(); ++i) {
        const std::string name = MakeUpper(theModuleManager.GetModule(i)->GetName());
        line += "," + (name == "FEDERAL" ? std::string("FED") : name);
    }
    if (!EqualsNoCase(argument, "NO")) {
        // Asked for: the user's check replaces one running on its own, and waits in the
        // box (the probe too), where it can be cancelled.
        CBackgroundUpdateCheck::Stop();
        StartOnce(kAutoUpdateProgram, line, InternetProbe());
        return;
    }
    // At start-up the check runs while the user works. An Internet or server that does
    // not answer costs nothing but a line in the log; a list or program refused, or one
    // that does not start, is told when it is known.
    if (CBackgroundUpdateCheck::IsRunning() || IsRunning(kAutoUpdateProgram))
        return;
    CBackgroundUpdateCheck::Start(
        std::make_unique<CProgramFetch>(kAutoUpdateProgram, std::vector<std::string>{line}, InternetProbe()),
        [](const CProgramFetch& fetch) {
            const auto outcome = fetch.GetOutcome();
            if (outcome == CProgramFetch::Outcome::Unreachable || outcome == CProgramFetch::Outcome::NoExchange) {
                Started()[kAutoUpdateProgram] = 0;
                return;
            }
            NoteStarted(kAutoUpdateProgram, fetch.Result());
        });
}

void CheckForProgramUpdates(const std::string& module)
{
    // Nothing to save for and nothing to choose: no update can come.
    if (InstalledWithoutUpdateKey()) {
        AfxMessageBox(kNoProgramUpdatesMessage, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (CDocument* doc = AppServices().GetActiveDocument()) {
        if (EqualsNoCase(doc->GetTitle(), "Untitled") || doc->IsModified()) {
            // The save clears the modified mark itself when it succeeds; a No, a
            // cancelled name or a failed save leave it, so that the changes are still
            // offered for saving when the program closes.
            if (AfxMessageBox("Brelix may need to shut down during the update process. \n\nDo you want to save "
                              "your current changes?",
                              MB_YESNO | MB_ICONQUESTION) == IDYES)
                if (CWnd* main = AfxGetMainWnd())
                    main->SendMessage(WM_COMMAND, ID_FILE_SAVE);
        }
    }
    std::string line = ClientStateArgument();
    if (!module.empty()) {
        line += "," + module;
    } else if (theModuleManager.GetAttachedCount() <= 1) {
        line += ",FED";
    } else {
        CUpdateModulesDlg dialog;
        if (dialog.DoModal() != IDOK)
            return;
        line += "," + dialog.m_module;
    }
    CWaitCursor wait;
    StartOnce(kUpdateProgram, line);
}

void ForgetStartedUpdatersForTests()
{
    CBackgroundUpdateCheck::Stop();
    Started().clear();
}
