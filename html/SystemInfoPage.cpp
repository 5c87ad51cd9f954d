#include "html/SystemInfoPage.h"

#include "core/FileHelpers.h"
#include "core/Helpers.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/SystemReport.h"
#include "platform/system/Library.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Profile.h"
#include "platform/system/SystemInfo.h"

namespace {

constexpr char kProductLine[] = "Brelix 2007 Deluxe Edition";
constexpr char kUnknownVersion[] = "Unknown - Reinstall Brelix";
constexpr char kLabelCell[] = "<TD WIDTH=\"35%\" VALIGN=\"TOP\"><B>";
constexpr char kValueCell[] = "<TD WIDTH=\"65%\" VALIGN=\"TOP\">";
constexpr char kSpacerRow[] = "<TR><TD>&nbsp;</TD></TR>";

std::function<SystemFacts()>& Provider()
{
    static std::function<SystemFacts()> provider;
    return provider;
}

// Values come from files and the system; a '<' or '&' in them must read as text.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

void AddRow(std::string& page, const std::string& label, const std::string& value)
{
    page += "<TR>";
    page += kLabelCell + Escaped(label) + "</B></TD>";
    page += kValueCell + Escaped(value) + "</TD>";
    page += "</TR>";
}

// The first 8 characters of a date key of [VersionInfo] ("12/31/2007" shows as
// "12/31/20", as the installer's dates have always been shown).
std::string UpdateDate(const std::string& key)
{
    char value[260] = {};
    GetPrivateProfileString("VersionInfo", key, "", value, sizeof value,
                            ResolvePathNoCase(Places::Program(), kModuleIniFile));
    return std::string(value).substr(0, 8);
}

std::string VersionOrUnknown(const std::string& moduleName)
{
    const std::string version = GetModuleIniVersion(moduleName);
    return version.empty() ? kUnknownVersion : version;
}

SystemFacts MachineFacts()
{
    SystemFacts facts;
    for (int i = 2; i <= theModuleManager.GetModuleCount(); ++i)
        facts.stateModuleTitles.push_back(theModuleManager.GetModule(i)->GetTitle());
    facts.osKnown = GetWindowsVersionName(facts.osName) != 0 && !facts.osName.empty();
    const MemoryStatus memory = GetMemoryStatus();
    facts.totalMemory = memory.totalPhysical;
    facts.availableMemory = memory.availablePhysical;
    const ScreenSize screen = GetScreenSize();
    facts.screenWidth = screen.width;
    facts.screenHeight = screen.height;
    const std::string program = GetModuleFileName(nullptr);
    if (!ExpandLongPath(program, facts.programPath))
        facts.programPath = program;
    return facts;
}

} // namespace

void SetSystemFactsProvider(std::function<SystemFacts()> provider)
{
    Provider() = std::move(provider);
}

SystemFacts GatherSystemFacts()
{
    return Provider() ? Provider()() : MachineFacts();
}

std::string BuildSystemInformationPage()
{
    return BuildSystemInformationPage(GatherSystemFacts());
}

std::string BuildSystemInformationPage(const SystemFacts& facts)
{
    std::string page = "string:<HTML><HEAD><TITLE>System Information</TITLE></HEAD><BODY>"
                       "<H2 STYLE=\"text-align:center;\" ALIGN=CENTER>System Information</H2>"
                       "<hr color=\"#000000\">"
                       "<P><TABLE WIDTH=\"100%\" BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"2\">";
    AddRow(page, "Federal Product:", kProductLine);
    AddRow(page, "Federal Version:", VersionOrUnknown("FED"));
    if (const std::string date = UpdateDate("1040_DATE"); !date.empty())
        AddRow(page, "Last Federal Update:", date);
    for (const std::string& title : facts.stateModuleTitles) {
        // A title that names no state gives empty key prefixes: the federal keys.
        const std::string code = StateNameToCode(title);
        AddRow(page, title + " Version:", VersionOrUnknown(code));
        if (const std::string date = UpdateDate(code + "1040_DATE"); !date.empty())
            AddRow(page, "Last " + title + " Update:", date);
    }
    page += kSpacerRow;

    if (facts.osKnown)
        AddRow(page, "Operating System:", facts.osName);
    else
        page += std::string("<TR>") + kLabelCell + "Operating System:</B></TD>" + kValueCell +
                "Unable to determine Operating System</TD></TR>";
    AddRow(page, "Physical Memory:",
           "Total: " + std::to_string(facts.totalMemory >> 20) +
               " MB, Free: " + std::to_string(facts.availableMemory >> 20) + " MB");
    AddRow(page, "Screen Resolution:", std::to_string(facts.screenWidth) + " X " + std::to_string(facts.screenHeight));
    std::string folder;
    SplitFileDir(facts.programPath, folder);
    AddRow(page, "Installation Directory:", folder);
    page += kSpacerRow;
    page += "</TABLE></FONT></BODY></HTML>";
    return page;
}
