// CACALC: the California module. As for every state, its print manager comes from the
// calculation library itself.

#include "modules/california/California.h"
#include "modules/kit/ModuleExport.h"
#include "modules/kit/ModuleFormManager.h"
#include "modules/kit/ModulePrintManager.h"
#include "platform/system/VersionNote.h"

TAX_PRODUCT_VERSION_NOTE(TAX_MODULE_VERSION_MAJOR, TAX_MODULE_VERSION_MINOR, TAX_MODULE_VERSION_PATCH, 0);

namespace {

constexpr const char* kReturnOrder[] = {"CA540", "CA3885A", "CAWDEPR", nullptr};

constexpr BlankFormDef kBlankForms[] = {
    {.title = "California Form 540 - Resident Income Tax Return", .form = "CA540"},
    {},
};

} // namespace

const ModuleDefinition kCaliforniaModule = {
    .name = "CA",
    .title = "California",
    .version = "12/14/2007 1",
    .federal = false,
    .forms = kCaliforniaForms,
    .rules = kCaliforniaRules,
    .named = kCaliforniaNames,
};

const PrintDefinition kCaliforniaPrint = {
    .returnOrder = kReturnOrder,
    .groups = nullptr,
    .blankForms = kBlankForms,
    .resources = nullptr,
    .summaryTitle = "2007 California Income Tax Return Summary",
};

TAX_MODULE_EXPORT CFormManager* CreateFormManager()
{
    return MakeForExport<CModuleFormManager>(kCaliforniaModule);
}

TAX_MODULE_EXPORT CPrintManager* CreatePrintManager()
{
    return MakeForExport<CModulePrintManager>(kCaliforniaPrint);
}
