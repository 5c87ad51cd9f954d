// The directives whose values come from the program itself: the tax year and the
// years around it, the versions of the program and the federal libraries, the
// product's name and the maker's address and telephone numbers (from the settings,
// with the build's values when a setting is missing).

#include "core/Helpers.h"
#include "core/ModuleHelpers.h"
#include "core/SettingsStore.h"
#include "interview/InterviewHost.h"
#include "interview/preprocessor/PageContext.h"
#include "interview/preprocessor/PageContextDirectives.h"
#include "interview/preprocessor/PageDirectives.h"
#include "platform/system/Text.h"

#ifndef TAX_WEBSITE
#define TAX_WEBSITE "www.halvornstead.example"
#endif
#ifndef TAX_SUPPORT_PHONE
#define TAX_SUPPORT_PHONE "1-800-555-0199"
#endif

namespace {

std::string Setting(const char* key, const char* defaultValue)
{
    return Settings().GetSettingString("Settings", key, defaultValue);
}

} // namespace

std::string CPageContext::ProductValue(Directive directive, const char*) const
{
    switch (directive) {
    case Directive::Year:
        return "2007";
    case Directive::LastYear:
        return "2006";
    case Directive::NextYear:
        return "2008";
    case Directive::Next2Year:
        return "2009";
    case Directive::Product: {
        const std::string product = Setting("Product", "");
        return product.empty() ? "Brelix 2007" : product;
    }
    case Directive::Company:
        return Setting("Company", "Halvornstead Software");
    case Directive::WebSite:
        return Setting("WebSite", TAX_WEBSITE);
    case Directive::SalesPhone:
        return GetSalesPhone(0);
    case Directive::HalvornsteadSalesPhone:
        return Setting("HalvornsteadSalesPhone", GetSalesPhone(1).c_str());
    case Directive::SupportPhone:
        return Setting("SupportPhone", TAX_SUPPORT_PHONE);
    default:
        return {};
    }
}

std::string CPageContext::VersionValue(Run& run, const char* tag) const
{
    if (!run.haveVersions && m_pModules)
        GetProgramVersions(run.versions, *m_pModules);
    run.haveVersions = true;
    const ProgramVersions& versions = run.versions;
    std::string type;
    ReadDirectiveAttribute(type, tag, "TYPE");
    type = MakeUpper(type);
    std::string text;
    if (type == "MATH") {
        text = FormatVersion(versions.federalCalc);
    } else if (type == "PRINT") {
        text = FormatVersion(versions.federalPrint);
    } else if (type == "EFILE") {
        text = versions.reserved2 == 0 ? "Not Installed" : FormatVersion(versions.reserved2);
    } else if (type == "APP") {
        text = GetModuleIniVersion("FEDERAL");
        if (text.empty())
            text = "Unknown - Reinstall Brelix";
    } else {
        text = FormatVersion(versions.program);
    }
    if (!text.empty() && InterviewHost().IsUpdateRequired())
        text += "S";
    return text;
}

bool CPageContext::TestKastelwood()
{
    return MakeUpper(Setting("Company", "")) == "KASTELWOOD";
}
