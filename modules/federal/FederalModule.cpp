// FEDCALC: the federal module's calculation library.

#include "modules/federal/Federal.h"
#include "modules/kit/ModuleExport.h"
#include "modules/kit/ModuleFormManager.h"
#include "platform/system/VersionNote.h"

TAX_PRODUCT_VERSION_NOTE(TAX_MODULE_VERSION_MAJOR, TAX_MODULE_VERSION_MINOR, TAX_MODULE_VERSION_PATCH, 0);

namespace {
// In the order one pass settles: Schedule A reads Form 1040 line 38 and the tax rules
// weigh its total against the standard deduction.
const RuleDef* const kMoreRules[] = {kScheduleARules, kFederalTaxRules,    kCapitalGainTaxRules, kScheduleDRules,
                                     kFilingRules,    k1040XRules,         kEFileRules,          kReportRules,
                                     kPriorYearRules, kJointSeparateRules, kAuditRules,          nullptr};
} // namespace

const ModuleDefinition kFederalModule = {
    .name = "FEDERAL",
    .title = "Federal",
    // The date of this version of the module's data and calculations, and its build.
    .version = "12/14/2007 1",
    .federal = true,
    .forms = kFederalForms,
    .rules = kFederalRules,
    .named = kFederalNames,
    .namedInt = FederalNamedInt,
    .namedMoney = FederalNamedMoney,
    .moreRules = kMoreRules,
    .priorYear = kFederalPriorYear,
    .renamedFields = kFederalRenamedFields,
};

TAX_MODULE_EXPORT CFormManager* CreateFormManager()
{
    return MakeForExport<CModuleFormManager>(kFederalModule);
}
