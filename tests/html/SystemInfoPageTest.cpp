// The System Information page from fixed machine facts and a module INI of the test's
// own: which rows it has, and how versions, dates, memory and folders are shown.

#include "html/SystemInfoPage.h"
#include "core/ModuleManager.h"
#include "platform/system/Profile.h"
#include "tests/html/HelpTestSupport.h"

#include <gtest/gtest.h>

namespace {

class SystemInfoPageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ini = PathJoin(UseTestProgramFolder(), kModuleIniFile);
        facts.osKnown = true;
        facts.osName = "Debian GNU/Linux 12 (bookworm)";
        facts.totalMemory = uint64_t(512) << 20;
        facts.availableMemory = (uint64_t(300) << 20) + (uint64_t(1) << 19); // 300.5 MB
        facts.screenWidth = 1024;
        facts.screenHeight = 768;
        facts.programPath = "/opt/Brelix 2007/brelix";
        SetSystemFactsProvider([this] { return facts; });
    }
    void TearDown() override { SetSystemFactsProvider({}); }

    // The page's rows, "label=value", and "-" for a spacer.
    std::vector<std::string> Rows()
    {
        const std::string page = BuildSystemInformationPage();
        EXPECT_EQ(page.rfind("string:<HTML><HEAD><TITLE>System Information</TITLE></HEAD><BODY>", 0), 0u);
        EXPECT_NE(page.find("</TABLE></FONT></BODY></HTML>"), std::string::npos);
        std::vector<std::string> rows;
        for (size_t at = page.find("<TR>"); at != std::string::npos; at = page.find("<TR>", at + 1)) {
            const std::string row = page.substr(at, page.find("</TR>", at) - at);
            if (row == "<TR><TD>&nbsp;</TD>") {
                rows.push_back("-");
                continue;
            }
            const auto cell = [&](size_t from, const char* open) {
                const size_t start = row.find(open, from) + std::string(open).size();
                return row.substr(start, row.find("</", start) - start);
            };
            const size_t label = row.find("<B>");
            rows.push_back(cell(0, "<B>") + "=" + cell(label, "VALIGN=\"TOP\">"));
        }
        return rows;
    }

    std::string ini;
    SystemFacts facts;
};

} // namespace

TEST_F(SystemInfoPageTest, OnlyTheFederalModule)
{
    WritePrivateProfileString("VersionInfo", "1040_VERSION", "7.0.1", ini);
    WritePrivateProfileString("VersionInfo", "1040_DATE", "12/31/2007", ini);
    EXPECT_EQ(Rows(), (std::vector<std::string>{
                          "Federal Product:=Brelix 2007 Deluxe Edition",
                          "Federal Version:=7.0.1",
                          "Last Federal Update:=12/31/20", // the first eight characters
                          "-",
                          "Operating System:=Debian GNU/Linux 12 (bookworm)",
                          "Physical Memory:=Total: 512 MB, Free: 300 MB", // whole megabytes, rounded down
                          "Screen Resolution:=1024 X 768",
                          "Installation Directory:=/opt/Brelix 2007/",
                          "-",
                      }));
}

TEST_F(SystemInfoPageTest, StateRowsMissingValuesAndAnUnknownSystem)
{
    WritePrivateProfileString("VersionInfo", "1040_VERSION", "7.0.1", ini);
    WritePrivateProfileString("VersionInfo", "CA1040_VERSION", "7.0.2", ini);
    WritePrivateProfileString("VersionInfo", "CA1040_DATE", "01/15/08", ini);
    WritePrivateProfileString("VersionInfo", "NY1040_DATE", "02/01/08", ini);
    // A title that names no state reads the federal keys.
    facts.stateModuleTitles = {"California", "New York", "Atlantis"};
    facts.osKnown = false;
    facts.programPath = "/opt/a<b&c/brelix";
    EXPECT_EQ(Rows(), (std::vector<std::string>{
                          "Federal Product:=Brelix 2007 Deluxe Edition",
                          "Federal Version:=7.0.1",
                          "California Version:=7.0.2",
                          "Last California Update:=01/15/08",
                          "New York Version:=Unknown - Reinstall Brelix",
                          "Last New York Update:=02/01/08",
                          "Atlantis Version:=7.0.1",
                          "-",
                          "Operating System:=Unable to determine Operating System",
                          "Physical Memory:=Total: 512 MB, Free: 300 MB",
                          "Screen Resolution:=1024 X 768",
                          "Installation Directory:=/opt/a&lt;b&amp;c/",
                          "-",
                      }));
    // Without an INI nothing is known of the versions.
    DeleteFile(ini);
    facts.stateModuleTitles.clear();
    EXPECT_EQ(Rows()[1], "Federal Version:=Unknown - Reinstall Brelix");
}
