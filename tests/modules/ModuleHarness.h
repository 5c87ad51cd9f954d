#pragma once
// A small host for the modules' tests. It loads a module the way the program does
// (libraries by name from the program folder, the two exports, the archive, the calls
// of the load in their order), answers what a module asks of the host (line-item
// details from a map of entries, the print list, other modules by name) and gives the
// tests short ways to enter values and read results.

#include "core/TaxModuleInterface.h"
#include "platform/system/Library.h"

#include <map>
#include <string>
#include <vector>

class CTestHost final : public CHostInterface
{
public:
    // Return entries by name (upper case), as "DL_..." and "DN_..." are kept.
    std::map<std::string, std::string> entries;
    std::vector<CPrintItem*> printList;
    std::vector<CFormManager*> modules;

    // "DL_FEDERAL_USSCHA_001_CASHCON_000": the detail entry name of a field.
    static std::string DetailName(const char* prefix, CFormField* field);

    int32_t GetDetailListSize(CFormField* field) override;
    BOOL ReadDetailList(CFormField* field, void* buffer) override;
    int32_t GetDetailNoteSize(CFormField* field) override;
    BOOL ReadDetailNote(CFormField* field, void* buffer) override;
    int32_t Reserved4() override { return 0; }
    int32_t Reserved5() override { return 1; }
    int32_t Reserved6() override { return 0; }
    int32_t Reserved7() override { return 0; }
    int32_t Reserved8() override { return 0; }
    int32_t Reserved9() override { return 0; }
    int32_t Reserved10() override { return 0; }
    CReturnDataFile* GetReturnFile() override { return nullptr; }
    CFormManager* GetFormManagerByName(const char* moduleName) override;
    HINSTANCE GetInstanceHandle() override { return nullptr; }
    HWND GetMainWindow() override { return nullptr; }
    int32_t Reserved15() override { return 0; }
    int32_t Reserved16() override { return 1; }
    void AddPrintItem(CPrintItem* item) override;
    void ClearPrintList() override { printList.clear(); }
    CPrintItem* GetPrintItem(int32_t index) override;
    int32_t GetPrintItemCount() override { return int32_t(printList.size()); }
    int32_t QueryFederalModule() override { return 0; }
    void SelectFormInTree(CFormCopy*) override {}
};

struct TestModule
{
    std::string name;
    std::string version;
    HMODULE calcLibrary = nullptr;
    HMODULE printLibrary = nullptr;
    CFormManager* forms = nullptr;
    CPrintManager* print = nullptr;
};

// Loads a module from the program folder in the order of the program's load; "" when
// it loaded, else the step that refused it: "library", "CreateFormManager",
// "form manager", "Initialize", "archive", "NewReturnData", "print library",
// "CreatePrintManager", "print manager", "PrintInitialize". A refused load leaves
// nothing loaded. A state needs the loaded federal module.
std::string LoadTestModule(const std::string& name, CTestHost& host, TestModule* federal, TestModule& module);
// Unloads in the program's order: print manager, print library, form manager,
// calculation library.
void UnloadTestModule(TestModule& module);

// A module loaded for a test and unloaded at its end.
class CLoadedReturn
{
public:
    // Loads FEDERAL and, when withState, CA attached to it.
    explicit CLoadedReturn(bool withState = false);
    ~CLoadedReturn();
    bool Ok() const { return m_ok; }

    CTestHost host;
    TestModule federal;
    TestModule state;

    CFormManager* Federal() { return federal.forms; }
    CFormManager* State() { return state.forms; }

private:
    bool m_ok = false;
};

// ---- Reading and entering values by name ----
CFormCopy* CopyOf(CFormManager* module, const char* form, WORD position = 1);
CFormField* FieldOf(CFormCopy* copy, const char* field, WORD occurrence = 0);
CFormField* FieldOf(CFormManager* module, const char* form, const char* field, WORD occurrence = 0);
// Enters a value as the program commits a typed entry: the text, the entry marks, and
// the change reported.
void Enter(CFormField* field, const std::string& text);
void Enter(CFormManager* module, const char* form, const char* field, const std::string& text, WORD occurrence = 0);
void Check(CFormManager* module, const char* form, const char* field, bool on = true);
// Selects a member of a choice group (a filing status).
void Select(CFormManager* module, const char* form, const char* field);
int64_t MoneyOf(CFormManager* module, const char* form, const char* field, WORD position = 1);
std::string TextOf(CFormField* field);
CFormCopy* NewCopy(CFormManager* module, const char* form);
// A W-2 with its employer's number: the wages (social security wages too) and the tax
// withheld, the taxpayer's or the spouse's.
CFormCopy* EnterW2(CFormManager* federal, const char* wages, const char* withheld, bool spouse = false);
// One sale of a Capital Gain or Loss record: the dates held, the price and the basis.
struct Sale
{
    const char* acquired;
    const char* sold;
    const char* price;
    const char* basis;
};
void EnterSale(CFormManager* federal, const Sale& sale);
// A dependent on line 6c of Form 1040, a son, who may qualify for the child tax credit.
void EnterDependent(CFormManager* federal, WORD row, const char* name, bool childTaxCredit = false);
// What a return needs to be filed besides its figures and number: the filer's name, the
// home address, and a filing status (single, unless one is chosen).
void EnterFilerAndAddress(CFormManager* federal);
