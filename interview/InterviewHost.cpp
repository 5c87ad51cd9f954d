/*
 * Supplies the program's current interview host and the default answers for electronic filing,
 * fees and updates. Most methods first ask the installed e-file services, and only without them
 * work out an answer from the return, the settings or fixed texts. The services are looked up on
 * each call, so installing them later changes the answers of the same host object. The update
 * check reads the settings alone.
 */
#include "interview/InterviewHost.h"

#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/SettingsStore.h"
#include "interview/EFileServices.h"
#include "interview/StateCodes.h"
#include "platform/system/Text.h"

#ifndef TAX_EFILE_STATUS_HOST
// Used when the setting Online/EFileStatusHost is absent; a build can define another host
// beforehand.
#define TAX_EFILE_STATUS_HOST "efile.halvornstead.example"
#endif

namespace {

CInterviewHost g_default;
// Null stands for g_default. The pointer does not own the host, so an installed host must outlive
// its use.
CInterviewHost* g_host = nullptr;

CTaxModule* FederalOf(CModuleManager* modules)
{
    // Module 1 is taken as the federal one; HasMultipleEFileStates counts the others from 2.
    return modules ? modules->GetModule(1) : nullptr;
}

int32_t FederalInt(CModuleManager* modules, const char* name)
{
    CTaxModule* federal = FederalOf(modules);
    // Without a federal module each flag reads as 0, which the fee methods treat as not chosen.
    return federal ? federal->GetFieldInt(name) : 0;
}

// The product chosen on the e-file worksheet files two Minnesota returns.
bool ChoseTwoMinnesotaReturns(CModuleManager* modules)
{
    CTaxModule* federal = FederalOf(modules);
    CFormManager* forms = federal ? federal->GetFormManager() : nullptr;
    if (!forms)
        return false;
    // An id of 0 means not found. Each lookup depends on the one before, so a missing form, copy
    // or field ends in false.
    const WORD form = forms->FindForm("USWEFWKSHT");
    CFormCopy* copy = form ? forms->GetCopyAt(form, 1) : nullptr;
    const WORD fieldId = form ? forms->FindField(form, "FEDONLY", 0) : 0;
    CFormField* field = copy && fieldId ? copy->GetField(fieldId) : nullptr;
    if (!field)
        return false;
    char text[kLongTextSize] = {};
    field->GetText(text, sizeof text);
    // Trimmed and put in upper case, so blanks and letter case in the field do not affect the
    // match.
    const std::string product = MakeUpper(Trim(text));
    return product == "COMBOMNMNP" || product == "ONLYMNMNP";
}

} // namespace

CInterviewHost& InterviewHost()
{
    return g_host ? *g_host : g_default;
}

CInterviewHost* SetInterviewHost(CInterviewHost* host)
{
    // The caller gets the earlier pointer back and can reinstall it later; null means that the
    // default was in use.
    CInterviewHost* previous = g_host;
    g_host = host;
    return previous;
}

int64_t FeeAmount(std::string_view fee)
{
    // "$7.95" is parsed as "7.95" and gives 795, while "7.95" without the sign counts as no fee.
    if (fee.empty() || fee.front() != '$')
        return 0;
    std::string number;
    for (const char c : fee)
        if (c != '$')
            number += c;
    return ParseMoney(number);
}

std::string CInterviewHost::GetFederalEFileFee(CModuleManager* modules, BOOL invoice)
{
    if (CEFileServices* services = EFileServices())
        return services->GetFederalEFileFee(modules, invoice);
    // Either flag is enough for the fee to be due. Without invoice the flags are not read and the
    // plain price is returned.
    if (invoice && !FederalInt(modules, "FedEF") && !FederalInt(modules, "FedStateEF"))
        return "$0.00";
    return "$7.95";
}

std::string CInterviewHost::GetStateEFileFee(CModuleManager* modules, BOOL invoice)
{
    if (CEFileServices* services = EFileServices())
        return services->GetStateEFileFee(modules, invoice);
    if (!invoice)
        return "$7.95";
    if (!FederalInt(modules, "StateEFOnly") && !FederalInt(modules, "FedStateEF"))
        return "$0.00";
    // The two-return products cost twice the single fee: 2 x 7.95 = 15.90.
    return ChoseTwoMinnesotaReturns(modules) ? "$15.90" : "$7.95";
}

BOOL CInterviewHost::HasEFileFee(CModuleManager* modules)
{
    if (CEFileServices* services = EFileServices())
        return services->HasEFileFee(modules);
    // Asks for the prices, not the invoiced amounts. The fallback price is $7.95 whatever the
    // return holds, so this is TRUE unless a derived host overrides the fee methods. These calls
    // are virtual and follow such overrides.
    return FeeAmount(GetFederalEFileFee(modules, FALSE)) != 0 || FeeAmount(GetStateEFileFee(modules, FALSE)) != 0 ||
           IsModuleFeeFromRefund(modules, "FEDERAL");
}

BOOL CInterviewHost::IsEFileModule(std::string_view name)
{
    if (CEFileServices* services = EFileServices())
        return services->IsEFileModule(name);
    // The federal name is compared without regard to case, and a state code is put in upper case
    // before its lookup.
    return EqualsNoCase(name, "FEDERAL") || IsEFileStateCode(MakeUpper(name));
}

BOOL CInterviewHost::HasMultipleEFileStates(CModuleManager* modules)
{
    if (CEFileServices* services = EFileServices())
        return services->HasMultipleEFileStates(modules);
    // Module numbers must run without a gap, because the loop stops at the first one that is not
    // attached. A null manager gives a count of 0, and a single e-file state is still FALSE.
    int count = 0;
    for (int n = 2; modules && modules->GetAttachedModule(n); ++n)
        if (IsEFileModule(modules->GetAttachedModule(n)->GetName()))
            ++count;
    return count > 1;
}

BOOL CInterviewHost::HasFiledModule(CModuleManager* modules, std::string_view module)
{
    if (CEFileServices* services = EFileServices())
        return services->HasFiledModule(modules, module);
    // Without a manager, or with one that has no return file, the global return file is read. For
    // "federal" the entries looked for are MODEFILE_FEDERAL and MODPRINT_FEDERAL, and either one
    // is enough.
    CReturnDataFile* file = modules && modules->GetReturnFile() ? modules->GetReturnFile() : &theReturnFile;
    const std::string name = MakeUpper(module);
    return file->HasEntry("MODEFILE_" + name) || file->HasEntry("MODPRINT_" + name);
}

std::string CInterviewHost::GetEFileStatusPage()
{
    // An empty page from the services is not taken as the answer: the address is then built from
    // the setting, as it is without services.
    if (CEFileServices* services = EFileServices())
        if (std::string page = services->GetEFileStatusPage(); !page.empty())
            return page;
    return "https://" + Settings().GetSettingString("Online", "EFileStatusHost", TAX_EFILE_STATUS_HOST) +
           "/secure_ef/xt_efstatus.asp";
}

std::string CInterviewHost::GetEFileStatusText(int code)
{
    if (CEFileServices* services = EFileServices())
        return services->GetEFileStatusText(code);
    switch (code) {
    case 0:
        return {};
    case 8:
        return "Accepted";
    case 9:
    case 20:
    case 22:
    case 30:
        return "Rejected";
    default:
        return "Unknown - Check Website";
    }
}

BOOL CInterviewHost::IsValidCardNumber(std::string_view type, std::string_view number)
{
    // Without electronic filing no card is taken.
    if (CEFileServices* services = EFileServices())
        return services->IsValidCardNumber(type, number);
    return FALSE;
}

BOOL CInterviewHost::IsValidEmailAddress(std::string_view address)
{
    if (CEFileServices* services = EFileServices())
        return services->IsValidEmailAddress(address);
    // One "@" with text before it, and a domain of labels separated by dots.
    const size_t at = address.find('@');
    // Text must stand before the "@", and a second "@" is refused.
    if (at == 0 || at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos)
        return FALSE;
    const std::string_view domain = address.substr(at + 1);
    const size_t dot = domain.find('.');
    if (dot == 0 || dot == std::string_view::npos || domain.back() == '.' ||
        domain.find("..") != std::string_view::npos)
        return FALSE;
    // Blanks, control characters and the marks that separate or enclose addresses in a list are
    // refused, so only a single bare address passes.
    for (const char c : address)
        if (c <= ' ' || c == '<' || c == '>' || c == ',' || c == ';')
            return FALSE;
    return TRUE;
}

std::string CInterviewHost::GetEFileProductCode(CModuleManager* modules)
{
    CEFileServices* services = EFileServices();
    // An empty code is also the answer when no services are installed, so callers cannot tell that
    // from no product chosen.
    return services ? services->GetEFileProductCode(modules) : std::string();
}

BOOL CInterviewHost::HasPaidModule(CModuleManager* modules, std::string_view module)
{
    CEFileServices* services = EFileServices();
    // Payments are known only to the services; without them nothing counts as paid.
    return services ? services->HasPaidModule(modules, module) : FALSE;
}

BOOL CInterviewHost::IsModuleFeeFromRefund(CModuleManager* modules, std::string_view module)
{
    CEFileServices* services = EFileServices();
    // HasEFileFee relies on this for FEDERAL, so without services a fee taken from the refund
    // never adds to its answer.
    return services ? services->IsModuleFeeFromRefund(modules, module) : FALSE;
}

BOOL CInterviewHost::HasPaidEFile(CModuleManager* modules)
{
    CEFileServices* services = EFileServices();
    return services ? services->HasPaidEFile(modules) : FALSE;
}

BOOL CInterviewHost::IsHSBCStateSubmitted(CModuleManager* modules, std::string_view ssn, std::string_view state)
{
    CEFileServices* services = EFileServices();
    return services ? services->IsHSBCStateSubmitted(modules, ssn, state) : FALSE;
}

std::string CInterviewHost::GetDasPrice(CModuleManager* modules)
{
    CEFileServices* services = EFileServices();
    return services ? services->GetDasPrice(modules) : std::string();
}

std::string CInterviewHost::FormatStateRefundOwed(CModuleManager* modules)
{
    CEFileServices* services = EFileServices();
    return services ? services->FormatStateRefundOwed(modules) : std::string();
}

BOOL CInterviewHost::IsUpdateRequired()
{
    // A missing setting reads as 0, no update pending; any other number counts as pending.
    return Settings().GetSettingInt("DATA", "UPDATEREQ", 0) != 0;
}
