#pragma once
// The electronic-filing answers the interview's conditions and page directives ask
// for (fees, the product chosen, what was filed or paid, the bank product's state
// record, the status words, the card and e-mail checks), as the e-file part of the
// program gives them. It installs them at start-up; the interview host's defaults ask
// them when they are installed and answer on their own when not.

#include "platform/system/Constants.h"

#include <string>
#include <string_view>

class CModuleManager;

class CEFileServices
{
public:
    virtual ~CEFileServices() = default;

    virtual std::string GetFederalEFileFee(CModuleManager* modules, BOOL invoice) = 0;
    virtual std::string GetStateEFileFee(CModuleManager* modules, BOOL invoice) = 0;
    virtual BOOL HasEFileFee(CModuleManager* modules) = 0;
    virtual std::string GetEFileProductCode(CModuleManager* modules) = 0;
    virtual BOOL IsEFileModule(std::string_view name) = 0;
    virtual BOOL HasMultipleEFileStates(CModuleManager* modules) = 0;
    virtual BOOL HasFiledModule(CModuleManager* modules, std::string_view module) = 0;
    virtual BOOL HasPaidModule(CModuleManager* modules, std::string_view module) = 0;
    virtual BOOL IsModuleFeeFromRefund(CModuleManager* modules, std::string_view module) = 0;
    virtual BOOL HasPaidEFile(CModuleManager* modules) = 0;
    virtual BOOL IsHSBCStateSubmitted(CModuleManager* modules, std::string_view ssn, std::string_view state) = 0;
    virtual std::string GetDasPrice(CModuleManager* modules) = 0;
    virtual std::string FormatStateRefundOwed(CModuleManager* modules) = 0;
    virtual std::string GetEFileStatusText(int code) = 0;
    virtual BOOL IsValidCardNumber(std::string_view type, std::string_view number) = 0;
    virtual BOOL IsValidEmailAddress(std::string_view address) = 0;
    // The address of the status page on the web, on the host the status request asks
    // ("https://host:port/secure_ef/xt_efstatus.asp"); empty when none is configured.
    virtual std::string GetEFileStatusPage() { return {}; }
};

// The installed services, or null.
CEFileServices* EFileServices();
// Installs the e-file part's services (null: none); returns the ones replaced.
CEFileServices* SetEFileServices(CEFileServices* services);
