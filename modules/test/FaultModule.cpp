// FAULTMOD: a small module for tests of the program's module host. A test puts it in a
// program folder of its own under the name of a module's library (FEDCALC.so and
// FEDPRINT.so, or XXCALC.so), says which module it plays and at which step it fails,
// and reads back the calls the host made, in order. It is never installed.
//
// Exports besides the two of every module:
//   ConfigureFaultModule(name, title, failAt)  name "FEDERAL" or a state code; failAt one of
//       "CreateFormManager", "Initialize", "NewReturnData", "CreatePrintManager",
//       "PrintInitialize", or "" for none
//   FaultModuleCalls()  the calls so far, joined by ","

#include "modules/kit/Calc.h"
#include "modules/kit/ModuleExport.h"
#include "modules/kit/ModuleFormManager.h"
#include "modules/kit/ModulePrintManager.h"

#include <string>

namespace {

std::string g_name = "FEDERAL";
std::string g_title = "Federal";
std::string g_failAt;
std::string g_calls;

void Note(const char* call)
{
    if (!g_calls.empty())
        g_calls += ",";
    g_calls += call;
}

constexpr FieldDef kMainFields[] = {
    {.name = "Amount", .type = FIELD_MONEY},
    {.name = "Total", .type = FIELD_MONEY, .flags = FLD_CALCULATED},
    {.name = "Note", .type = FIELD_TEXT},
    {},
};

constexpr FieldDef kDocumentFields[] = {
    {.name = "Amount", .type = FIELD_MONEY},
    {},
};

constexpr FormDef kForms[] = {
    {.name = "TESTMAIN",
     .title = "Test Form",
     .description = "The form every test return has",
     .kinds = FORMKIND_REQUIRED | FORMKIND_FORM,
     .order = 1,
     .maxCopies = 1,
     .fields = kMainFields},
    {.name = "TESTDOC",
     .title = "Test Document",
     .description = "A document with copies",
     .kinds = FORMKIND_DOCUMENT,
     .order = 1,
     .maxCopies = 5,
     .fields = kDocumentFields},
    {},
};

constexpr RuleDef kRules[] = {
    {"TESTMAIN", "Total", [](CCalc& c) { return c.Money("Amount") + c.SumMoney("TESTDOC", "Amount"); }},
    {},
};

constexpr NamedDef kNames[] = {
    {"RefundOwe", "TESTMAIN", "Total"},
    {},
};

ModuleDefinition g_module = {
    .name = "FEDERAL",
    .title = "Federal",
    .version = "12/01/2007 1",
    .federal = true,
    .forms = kForms,
    .rules = kRules,
    .named = kNames,
};

constexpr PrintDefinition kPrint = {
    .returnOrder = nullptr, .groups = nullptr, .blankForms = nullptr, .resources = nullptr, .summaryTitle = nullptr};

class CFaultFormManager final : public CModuleFormManager
{
public:
    CFaultFormManager() : CModuleFormManager(g_module) {}

    BOOL Initialize() override
    {
        Note("Initialize");
        return g_failAt == "Initialize" ? 0 : CModuleFormManager::Initialize();
    }
    void Release() override
    {
        Note("Release");
        CModuleFormManager::Release();
    }
    BOOL NewReturnData() override
    {
        Note("NewReturnData");
        return g_failAt == "NewReturnData" ? 0 : CModuleFormManager::NewReturnData();
    }
    void ClearReturnData() override
    {
        Note("ClearReturnData");
        CModuleFormManager::ClearReturnData();
    }
    void SetHostServices(CHostInterface* host) override
    {
        Note("SetHostServices");
        CModuleFormManager::SetHostServices(host);
    }
    void GetModuleName(char* buffer64) override
    {
        Note("GetModuleName");
        CModuleFormManager::GetModuleName(buffer64);
    }
    void GetModuleVersion(char* buffer64) override
    {
        Note("GetModuleVersion");
        CModuleFormManager::GetModuleVersion(buffer64);
    }
    void SetFederalManager(CFormManager* federal) override
    {
        Note("SetFederalManager");
        CModuleFormManager::SetFederalManager(federal);
    }
    void AttachState(CFormManager* state) override
    {
        Note("AttachState");
        CModuleFormManager::AttachState(state);
    }
    void DetachState(CFormManager* state) override
    {
        Note("DetachState");
        CModuleFormManager::DetachState(state);
    }
    void FinishLoad() override
    {
        Note("FinishLoad");
        CModuleFormManager::FinishLoad();
    }
};

class CFaultPrintManager final : public CModulePrintManager
{
public:
    CFaultPrintManager() : CModulePrintManager(kPrint) {}

    BOOL Initialize() override
    {
        Note("PrintInitialize");
        return g_failAt == "PrintInitialize" ? 0 : 1;
    }
    void SetFormManager(CFormManager* own) override
    {
        Note("PrintSetFormManager");
        CModulePrintManager::SetFormManager(own);
    }
    void SetFederalFormManager(CFormManager* federal) override
    {
        Note("PrintSetFederalFormManager");
        CModulePrintManager::SetFederalFormManager(federal);
    }
    void SetFederalPrintManager(CPrintManager* federal) override
    {
        Note("PrintSetFederalPrintManager");
        CModulePrintManager::SetFederalPrintManager(federal);
    }
    void SetHostServices(CHostInterface* host) override
    {
        Note("PrintSetHostServices");
        CModulePrintManager::SetHostServices(host);
    }
    void Release() override
    {
        Note("PrintRelease");
        CModulePrintManager::Release();
    }
};

} // namespace

TAX_MODULE_EXPORT void ConfigureFaultModule(const char* name, const char* title, const char* failAt)
{
    g_name = name ? name : "FEDERAL";
    g_title = title ? title : g_name;
    g_failAt = failAt ? failAt : "";
    g_calls.clear();
    g_module.name = g_name.c_str();
    g_module.title = g_title.c_str();
    g_module.federal = g_name == "FEDERAL";
}

TAX_MODULE_EXPORT const char* FaultModuleCalls()
{
    return g_calls.c_str();
}

TAX_MODULE_EXPORT CFormManager* CreateFormManager()
{
    Note("CreateFormManager");
    return g_failAt == "CreateFormManager" ? nullptr : MakeForExport<CFaultFormManager>();
}

TAX_MODULE_EXPORT CPrintManager* CreatePrintManager()
{
    Note("CreatePrintManager");
    return g_failAt == "CreatePrintManager" ? nullptr : MakeForExport<CFaultPrintManager>();
}
