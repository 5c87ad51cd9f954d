// The web pages the interview's page commands open: the address from the "Online"
// settings when the user's settings name one, else the maker's pages.

#include "interview/WebPageCommands.h"
#include "core/SettingsStore.h"
#include "interview/PageCommands.h"
#include "interview/TaxView.h"
#include "platform/system/Process.h"

#include <gtest/gtest.h>

TEST(WebPageCommands, EachOpensItsPageInTheBrowser)
{
    std::vector<std::string> opened;
    // Records each request as its kind, a space and the target. Returning true reports success
    // without a browser being started.
    SetShellHandlerForTests([&](const std::string& kind, const std::string& target, const std::vector<std::string>&) {
        opened.push_back(kind + " " + target);
        return true;
    });
    InstallWebPageCommands(true);
    // Only this one setting is written, so the second command takes its address from the settings
    // while the other three fall back to the maker's site.
    Settings().WriteSettingString("Online", "HSBCAd1", "https://bank.example/offer");
    CTaxView view;
    for (const char* command : {"IDC_GAINSKEEPER", "IDC_HSBCPITCH1", "IDC_HSBCPITCH2", "IDC_HSBCPITCH2_LEARNMORE"})
        EXPECT_EQ(RunFamilyCommand(PageCommandFamily::WebPages, view, command, ""), 1);
    // The list is compared in order, so it also proves that each command opened exactly one page.
    const std::string maker = std::string("url https://") + TAX_TEST_WEBSITE + "/";
    EXPECT_EQ(opened, (std::vector<std::string>{maker + "gainskeeper", "url https://bank.example/offer",
                                                maker + "tax_redirect.asp?link=200693",
                                                maker + "tax_redirect.asp?link=200694"}));
    // The handler refers to a local list, so it must be replaced before the test returns.
    InstallWebPageCommands(false);
    Settings().DeleteSetting("Online", "HSBCAd1");
    SetShellHandlerForTests({});
}
