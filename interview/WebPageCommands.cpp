/*
 * Turns the names of web-page commands into addresses and opens them through a handler registered
 * for that command family. Two addresses can be replaced in the settings; the others are fixed
 * pages of the maker's site.
 */
#include "interview/WebPageCommands.h"

#include "core/SettingsStore.h"
#include "html/LinkTargets.h"
#include "interview/PageCommands.h"

#include <fmt/format.h>

namespace {

// The maker's pages when the settings name none; the GainsKeeper site is the service's
// own host of the same domain.
std::string MakerPage(const std::string& page)
{
    return fmt::format("https://{}/{}", TAX_WEBSITE, page);
}

} // namespace

std::string WebPageCommandAddress(const std::string& command)
{
    if (command == "IDC_GAINSKEEPER")
        return Settings().GetSettingString("Online", "GainsKeeper", MakerPage("gainskeeper").c_str());
    if (command == "IDC_HSBCPITCH1")
        return Settings().GetSettingString("Online", "HSBCAd1", MakerPage("").c_str());
    if (command == "IDC_HSBCPITCH2")
        return MakerPage("tax_redirect.asp?link=200693");
    if (command == "IDC_HSBCPITCH2_LEARNMORE")
        return MakerPage("tax_redirect.asp?link=200694");
    return {};
}

void InstallWebPageCommands(bool install)
{
    if (!install) {
        // An empty handler takes the place of the installed one.
        SetPageCommandHandler(PageCommandFamily::WebPages, {});
        return;
    }
    SetPageCommandHandler(PageCommandFamily::WebPages, [](CTaxView&, const std::string& command, const std::string&) {
        const std::string address = WebPageCommandAddress(command);
        // A command without an address opens nothing, yet the handler still returns 1.
        if (!address.empty())
            OpenLinkWebPage(address);
        return LRESULT(1);
    });
}
