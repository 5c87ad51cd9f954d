#include "html/LinkTargets.h"

#include "html/LinkDispatcher.h"
#include "platform/framework/DesktopOpen.h"
#include "platform/system/Modal.h"
#include "platform/system/SystemInfo.h"

namespace {

LinkTargets& Installed()
{
    static LinkTargets targets;
    return targets;
}

void NotAvailableYet(const std::string& what)
{
    AfxMessageBox(what + " is not available in this version of the program yet.", MB_OK | MB_ICONINFORMATION);
}

} // namespace

LinkTargets SetLinkTargets(LinkTargets targets)
{
    std::swap(Installed(), targets);
    return targets;
}

bool OpenLinkWebPage(const std::string& url)
{
    if (const auto& open = Installed().openWebPage)
        return open(url);
    OpenUrlOrTell(url, NothingOpensMessage(url));
    return true;
}

void GoToLinkForm(const FormLocator& locator)
{
    if (const auto& go = Installed().goToForm)
        go(locator);
    else
        NotAvailableYet("Opening a form from a link");
}

void ShowLinkReportPage(int page)
{
    if (const auto& show = Installed().showReportPage)
        show(page);
    else
        NotAvailableYet("This report");
}

void RunLinkUpdateCheck(const std::string& module)
{
    if (const auto& run = Installed().runUpdateCheck)
        run(module);
    else
        NotAvailableYet("Checking for program updates");
}

std::vector<std::string> LinkDiscRoots()
{
    if (const auto& roots = Installed().discRoots)
        return roots();
    return GetOpticalMediaFolders();
}
