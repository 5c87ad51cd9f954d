/*
 * Passes the interview's e-file questions on to free functions, nearly all of the same name and
 * arguments, and builds the status page's address from the configured host. The class keeps no
 * state of its own, so an answer depends only on the arguments and on what those functions read.
 * The leading :: in each call is essential: without it the name would find the member itself,
 * which would then call itself without end.
 */
#include "online/OnlineEFileServices.h"

#include "online/BankProductRecord.h"
#include "online/EFileChecks.h"
#include "online/EFileFees.h"
#include "online/EFileProducts.h"
#include "online/EFileStates.h"
#include "online/EFileStatusReply.h"
#include "online/OnlineConfig.h"

std::string COnlineEFileServices::GetFederalEFileFee(CModuleManager* modules, BOOL invoice)
{
    return ::GetFederalEFileFee(modules, invoice);
}

std::string COnlineEFileServices::GetStateEFileFee(CModuleManager* modules, BOOL invoice)
{
    return ::GetStateEFileFee(modules, invoice);
}

BOOL COnlineEFileServices::HasEFileFee(CModuleManager* modules)
{
    return ::HasEFileFee(modules);
}

std::string COnlineEFileServices::GetEFileProductCode(CModuleManager* modules)
{
    return ::GetEFileProductCode(modules);
}

BOOL COnlineEFileServices::IsEFileModule(std::string_view name)
{
    return ::IsEFileModule(name);
}

BOOL COnlineEFileServices::HasMultipleEFileStates(CModuleManager* modules)
{
    return ::HasMultipleEFileStates(modules);
}

BOOL COnlineEFileServices::HasFiledModule(CModuleManager* modules, std::string_view module)
{
    return ::HasFiledModule(modules, module);
}

BOOL COnlineEFileServices::HasPaidEFile(CModuleManager* modules)
{
    return ::HasPaidEFile(modules);
}

// The module manager is left unnamed because the free function is asked by ssn and state alone.
BOOL COnlineEFileServices::IsHSBCStateSubmitted(CModuleManager*, std::string_view ssn, std::string_view state)
{
    return ::IsHSBCStateSubmitted(ssn, state);
}

std::string COnlineEFileServices::FormatStateRefundOwed(CModuleManager* modules)
{
    return ::FormatStateRefundOwed(modules);
}

std::string COnlineEFileServices::GetEFileStatusText(int code)
{
    // A negative code wraps to a large unsigned value, so -1 arrives as 4294967295.
    return ::GetEFileStatusText(static_cast<unsigned>(code));
}

BOOL COnlineEFileServices::IsValidCardNumber(std::string_view type, std::string_view number)
{
    return ::IsValidCardNumber(type, number);
}

BOOL COnlineEFileServices::IsValidEmailAddress(std::string_view address)
{
    return ::IsValidEmailAddress(address);
}

// Empty when OnlineHost rejects the configured host or finds none.
std::string COnlineEFileServices::GetEFileStatusPage()
{
    // The host the status request itself asks (the user's setting, else Online.ini).
    return OnlineUrl("EFileStatusHost", "secure_ef/xt_efstatus.asp");
}
