/*
 * Declares the implementation of the e-file interface through which the interview gets its
 * answers. Most overrides forward to free functions in the source file, while three are answered
 * inline with fixed values. The class adds no data members, and being final it cannot be derived
 * from further.
 */
#pragma once
// COnlineEFileServices: the e-file answers of the interview's conditions and page
// directives, given by this part's products, fees, checks and state lists.

#include "interview/EFileServices.h"

class COnlineEFileServices final : public CEFileServices
{
public:
    std::string GetFederalEFileFee(CModuleManager* modules, BOOL invoice) override;
    std::string GetStateEFileFee(CModuleManager* modules, BOOL invoice) override;
    BOOL HasEFileFee(CModuleManager* modules) override;
    std::string GetEFileProductCode(CModuleManager* modules) override;
    BOOL IsEFileModule(std::string_view name) override;
    BOOL HasMultipleEFileStates(CModuleManager* modules) override;
    BOOL HasFiledModule(CModuleManager* modules, std::string_view module) override;
    // This and the next override answer FALSE whatever module is named, so a condition built on
    // them takes the same branch for every return.
    BOOL HasPaidModule(CModuleManager*, std::string_view) override { return FALSE; }
    BOOL IsModuleFeeFromRefund(CModuleManager*, std::string_view) override { return FALSE; }
    BOOL HasPaidEFile(CModuleManager* modules) override;
    BOOL IsHSBCStateSubmitted(CModuleManager* modules, std::string_view ssn, std::string_view state) override;
    // The price is always empty text; the module manager is not consulted.
    std::string GetDasPrice(CModuleManager*) override { return {}; }
    std::string FormatStateRefundOwed(CModuleManager* modules) override;
    std::string GetEFileStatusText(int code) override;
    BOOL IsValidCardNumber(std::string_view type, std::string_view number) override;
    BOOL IsValidEmailAddress(std::string_view address) override;
    std::string GetEFileStatusPage() override;
};
