#include "online/EFileProducts.h"

#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModule.h"
#include "platform/system/Clock.h"
#include "platform/system/Text.h"

namespace {

// The smallest bank product: a refund of $75.00.
constexpr int64_t kBankProductMinimumRefund = 7500;

CReturnDataFile& ReturnFileOf(CModuleManager* modules)
{
    return modules && modules->GetReturnFile() ? *modules->GetReturnFile() : theReturnFile;
}

CTaxModule* FederalOf(CModuleManager* modules)
{
    return modules ? modules->GetModule(1) : nullptr;
}

// The worksheet's copy, or null.
CFormCopy* Worksheet(CModuleManager* modules)
{
    CTaxModule* federal = FederalOf(modules);
    CFormManager* forms = federal ? federal->GetFormManager() : nullptr;
    const WORD form = forms ? forms->FindForm(kEFileWorksheet) : 0;
    return form ? forms->GetCopyAt(form, 1) : nullptr;
}

bool IsChosen(CFormCopy* worksheet, const std::string& field)
{
    if (!worksheet)
        return false;
    CFormManager* forms = worksheet->GetFormManager();
    const WORD id = forms->FindField(worksheet->GetFormId(), field.c_str(), 0);
    CFormField* f = id ? worksheet->GetField(id) : nullptr;
    return f && f->GetCheck() != 0;
}

std::string StampTime()
{
    return FormatLocalTime("%m/%d/%Y %I:%M %p", CurrentTime());
}

void AddStamp(CModuleManager* modules, const std::string& entry)
{
    const std::string time = StampTime();
    // The stamp is kept with its terminating NUL.
    ReturnFileOf(modules).AddEntry(entry, time.c_str(), time.size() + 1);
}

} // namespace

std::string GetEFileProductCode(CModuleManager* modules, int* xFlag, int* pFlag)
{
    int x = 0;
    int p = 0;
    std::string code = "FED";
    CTaxModule* federal = FederalOf(modules);
    if (federal && !federal->GetFieldInt("FedEF") && federal->GetFormManager()) {
        CFormCopy* worksheet = Worksheet(modules);
        struct Choice
        {
            const char* prefix;
            const char* suffix;
            bool federal;
            int x;
            int p;
        };
        static constexpr Choice kChoices[] = {
            {"PiggyBack", "", true, 0, 0}, {"PiggyBack", "x", true, 1, 0}, {"SO", "", false, 0, 0},
            {"SO", "Ext", false, 0, 0},    {"SO", "x", false, 1, 0},       {"Only", "", false, 0, 0},
            {"Only", "p", false, 0, 1},    {"Combo", "", true, 0, 0},      {"Combo", "p", true, 0, 1},
            {"Combo", "@p", true, 0, 1},   {"Only", "@p", false, 0, 1},
        };
        bool found = false;
        for (const char* state : kEFileProductStates) {
            for (const Choice& choice : kChoices) {
                // "@" stands for the state code a second time ("Combo" + MN + MN + "p").
                std::string suffix = choice.suffix;
                if (suffix.starts_with('@'))
                    suffix = state + suffix.substr(1);
                if (IsChosen(worksheet, choice.prefix + std::string(state) + suffix)) {
                    code = choice.federal ? std::string("FED") + state : std::string(state);
                    x = choice.x;
                    p = choice.p;
                    found = true;
                    break;
                }
            }
            if (found)
                break;
        }
    }
    if (xFlag)
        *xFlag = x;
    if (pFlag)
        *pFlag = p;
    return code;
}

void MarkModulesEFiled(CModuleManager* modules)
{
    CFormCopy* worksheet = Worksheet(modules);
    if (!worksheet)
        return;
    bool federalFiled = false;
    std::string stateFiled;
    // The first chosen field ends the search; the federal module is looked at first.
    const auto test = [&](const std::string& field, bool federal, const char* state) {
        if (!IsChosen(worksheet, field))
            return false;
        federalFiled = federal;
        stateFiled = state ? state : "";
        return true;
    };
    for (int n = 1; n <= modules->GetModuleCount(); ++n) {
        CTaxModule* module = modules->GetModule(n);
        if (!module || !module->IsAttached())
            continue;
        bool found = false;
        if (module->IsFederal()) {
            found = test("FEDONLY", true, nullptr);
            static constexpr const char* kStateOnly[][2] = {
                {"SOIDX", "ID"}, {"SOLAX", "LA"}, {"SOORX", "OR"}, {"SOPAX", "PA"}, {"SOWVX", "WV"}};
            for (const auto& [field, state] : kStateOnly)
                found = found || test(field, false, state);
        } else {
            const std::string st = MakeUpper(module->GetName());
            const char* state = st.c_str();
            found = test("PIGGYBACK" + st, true, state) || test("SO" + st, false, state) ||
                    test("COMBO" + st, true, state) || test("ONLY" + st, false, state);
            if (!found && st == "MN")
                found = test("COMBO" + st + "MNP", true, state) || test("COMBOMNP", true, state) ||
                        test("ONLY" + st + "MNP", false, state) || test("ONLYMNP", false, state);
        }
        if (found)
            break;
    }
    if (federalFiled)
        AddStamp(modules, "MODEFILE_" + FederalOf(modules)->GetName());
    if (!stateFiled.empty())
        AddStamp(modules, "MODEFILE_" + stateFiled);
}

void MarkModulePrinted(CModuleManager* modules, std::string_view module)
{
    AddStamp(modules, "MODPRINT_" + MakeUpper(module));
}

BOOL HasFiledModule(CModuleManager* modules, std::string_view module)
{
    const CReturnDataFile& file = ReturnFileOf(modules);
    const std::string name = MakeUpper(module);
    return file.GetEntrySize("MODEFILE_" + name) > 0 || file.GetEntrySize("MODPRINT_" + name) > 0 ? TRUE : FALSE;
}

void SetEFileWorksheetFlag(CModuleManager* modules, std::string_view field)
{
    CFormCopy* worksheet = Worksheet(modules);
    if (!worksheet)
        return;
    const std::string name(field);
    const WORD id = worksheet->GetFormManager()->FindField(worksheet->GetFormId(), name.c_str(), 0);
    CFormField* f = id ? worksheet->GetField(id) : nullptr;
    if (!f)
        return;
    if (worksheet->IsGroupField(id) > 0)
        worksheet->SelectGroupField(id, 1);
    else
        f->SetCheck(1);
    f->SetFlag(0x120000, 1);
    f->Changed();
}

std::string BankProductState(CModuleManager* modules)
{
    CTaxModule* federal = FederalOf(modules);
    // The refund is compared as money: a refund written with thousands separators is
    // still a refund of its full amount.
    if (!federal || federal->GetFieldText("HSBC_RALType").empty() ||
        federal->GetFieldMoney("RefundOwe") < kBankProductMinimumRefund)
        return {};
    const std::string product = MakeUpper(GetEFileProductCode(modules));
    if (product.find("FED") == std::string::npos || product.size() <= 3)
        return {};
    return product.substr(3, 2);
}
