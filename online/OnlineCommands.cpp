#include "online/OnlineCommands.h"

#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "html/HelpCommands.h"
#include "html/LinkTargets.h"
#include "interview/preprocessor/PageContext.h"
#include "online/DownloadState.h"
#include "online/UpdateCheck.h"
#include "online/WebPage.h"
#include "platform/window/CmdTarget.h"
#include "print/PrintSeams.h"
#include "ui/Messages.h"

void InstallOnlineCommands(CCmdTarget& app)
{
    // Each web page's address is a setting of the "Online" section, the maker's home
    // page when it is not set.
    const struct
    {
        UINT id;
        const char* key;
    } pages[] = {
        {ID_ONLINE_HOMEPAGE, "HomePage"},
        {ID_ONLINE_TAXCENTER, "HomePage"},
        {ID_ONLINE_TAXCALENDAR, "TaxCalendar"},
        {ID_ONLINE_TAXLAWCHANGES, "TaxLawUpdates"},
        {ID_ONLINE_TAXLINKS, "TaxLinks"},
        {ID_ONLINE_TAXTIPS, "TaxTips"},
        {ID_ONLINE_IRSFAQ, "IRSFAQ"},
        {ID_ONLINE_FORMSANDPUBS, "FormsAndPubs"},
        {ID_ONLINE_FAQ, "EFFAQ"},
        {ID_ONLINE_SUPPORT, "Support"},
        {ID_ONLINE_SUGGESTION, "Suggestion"},
        {ID_ONLINE_RELEASEDATES, "ReleaseDates"},
        {ID_RETURN_IRSREFUNDSTATUS, "IRSRefundStatus"},
    };
    for (const auto& page : pages)
        app.MapCommand(page.id, [key = page.key] {
            OpenWebPage(Settings().GetSettingString("Online", key, kDefaultOnlineAddress));
        });

    // The e-file centre's status page of this return (on "EFileStatusHost"), the one the
    // status summary links to.
    app.MapCommand(ID_RETURN_EFSTATUSONLINE, [] { OpenWebPage(CPageContext::StatusPageAddress()); });
    app.MapCommand(ID_ONLINE_CHECKUPDATES, [] { CheckForProgramUpdates(""); });
    app.MapCommand(ID_ONLINE_UPDATES, [] { CheckForProgramUpdates("FED"); });
    app.MapCommand(ID_ONLINE_UPDATECHECK, [] { RunAutomaticUpdateCheck("Yes"); });
    // The state entries of Online > Program Updates > State, one per attached state in
    // order (the first id is the second attached module, the first state).
    app.MapCommandRange(ID_ONLINE_STATEUPDATES_FIRST, ID_ONLINE_STATEUPDATES_FIRST + 42, [](UINT id) {
        if (CTaxModule* state = theModuleManager.GetAttachedModule(int(id - ID_ONLINE_STATEUPDATES_FIRST) + 2))
            CheckForProgramUpdates(state->GetName());
    });
    app.MapCommand(ID_STATE_INSTALL, [] {
        CDownloadState dialog;
        dialog.DoModal();
    });

    LinkTargets targets = SetLinkTargets({});
    targets.openWebPage = [](const std::string& url) { return OpenWebPage(url); };
    targets.runUpdateCheck = [](const std::string& module) { CheckForProgramUpdates(module); };
    SetLinkTargets(std::move(targets));
    SetUpdateCheckHandler([](const std::string& module) { CheckForProgramUpdates(module); });
}
