#include "tests/modules/ModuleHarness.h"

#include "core/DataFile.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <strings.h>

namespace {

std::string Upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::string CTestHost::DetailName(const char* prefix, CFormField* field)
{
    CFormCopy* copy = field->GetCopy();
    CFormManager* forms = copy->GetFormManager();
    char module[kModuleNameSize] = {};
    char form[kModuleNameSize] = {};
    char name[kModuleNameSize] = {};
    forms->GetModuleName(module);
    forms->GetFormName(form, copy->GetFormId());
    forms->GetFieldName(name, copy->GetFormId(), field->GetFieldId());
    // snprintf cuts a longer name at 299 characters, so the buffer is never overrun.
    char text[300];
    // Numbers are padded to three digits: copy 2 becomes "002", while 1000 would take four.
    std::snprintf(text, sizeof text, "%s_%s_%s_%03d_%s_%03d", prefix, module, form, copy->GetCopyNumber(), name,
                  field->GetOccurrence());
    // The map compares keys by case, so the whole name is raised here and a test must store its
    // entries in upper case.
    return Upper(text);
}

// A missing entry and an empty one both give 0; only the result of ReadDetailList tells them
// apart.
int32_t CTestHost::GetDetailListSize(CFormField* field)
{
    const auto it = entries.find(DetailName("DL", field));
    return it == entries.end() ? 0 : int32_t(it->second.size());
}

// The interface passes no buffer size, so the caller must provide at least GetDetailListSize
// bytes. The entry is copied as it stands, with no terminator added, and a missing entry leaves
// the buffer untouched.
BOOL CTestHost::ReadDetailList(CFormField* field, void* buffer)
{
    const auto it = entries.find(DetailName("DL", field));
    if (it == entries.end())
        return 0;
    std::memcpy(buffer, it->second.data(), it->second.size());
    return 1;
}

int32_t CTestHost::GetDetailNoteSize(CFormField* field)
{
    const auto it = entries.find(DetailName("DN", field));
    return it == entries.end() ? 0 : int32_t(it->second.size());
}

// The "DN" prefix keeps notes apart from lists, so one field can have both. The buffer rule is
// that of ReadDetailList, with GetDetailNoteSize giving the size.
BOOL CTestHost::ReadDetailNote(CFormField* field, void* buffer)
{
    const auto it = entries.find(DetailName("DN", field));
    if (it == entries.end())
        return 0;
    std::memcpy(buffer, it->second.data(), it->second.size());
    return 1;
}

// Searches the modules that LoadTestModule has registered, so a module still being loaded is not
// found yet.
CFormManager* CTestHost::GetFormManagerByName(const char* moduleName)
{
    for (CFormManager* module : modules) {
        char name[kModuleNameSize] = {};
        module->GetModuleName(name);
        if (strcasecmp(name, moduleName) == 0)
            return module;
    }
    return nullptr;
}

void CTestHost::AddPrintItem(CPrintItem* item)
{
    // With nulls kept out of the list, a nullptr from GetPrintItem can only mean an index out of
    // range.
    if (item)
        printList.push_back(item);
}

CPrintItem* CTestHost::GetPrintItem(int32_t index)
{
    return index >= 0 && index < GetPrintItemCount() ? printList[size_t(index)] : nullptr;
}

std::string LoadTestModule(const std::string& name, CTestHost& host, TestModule* federal, TestModule& module)
{
    // The old contents are overwritten, not released, so the caller must unload a module before
    // reusing its TestModule.
    module = TestModule{};
    const std::string folder = Places::Program();
    const bool isFederal = name == "FEDERAL";
    // The federal library has a shortened name; a state's is built from its own, so "CA" gives
    // "CACALC.DLL".
    module.calcLibrary = LoadLibrary(PathJoin(folder, isFederal ? "FEDCALC.DLL" : name + "CALC.DLL"));
    if (!module.calcLibrary)
        return "library";
    // Works after any step, because UnloadTestModule skips what is still null. The step's name is
    // returned for the test to compare.
    const auto fail = [&](const char* step) {
        UnloadTestModule(module);
        return std::string(step);
    };
    auto createForms = GetProcAddress<CreateFormManagerFunction>(module.calcLibrary, kCreateFormManagerExport);
    if (!createForms)
        return fail("CreateFormManager");
    module.forms = createForms();
    if (!module.forms)
        return fail("form manager");
    if (!module.forms->Initialize())
        return fail("Initialize");
    module.forms->SetHostServices(&host);
    // The archive is opened only to prove that it can be, and closed again at once.
    CDataFile archive;
    if (archive.Open(PathJoin(folder, name + ".DAT")) != 1)
        return fail("archive");
    archive.Close();
    char text[kModuleNameSize] = {};
    module.forms->GetModuleName(text);
    module.name = text;
    module.forms->GetModuleVersion(text);
    module.version = text;
    // Here the form manager's own answer decides, not the name asked for. A state only learns of
    // the federal manager now; CLoadedReturn starts its return data later.
    if (module.forms->IsFederal()) {
        if (!module.forms->NewReturnData())
            return fail("NewReturnData");
    } else {
        module.forms->SetFederalManager(federal ? federal->forms : nullptr);
    }
    // A state exports both managers from its calculation library, so its printLibrary stays null.
    module.printLibrary = isFederal ? LoadLibrary(PathJoin(folder, "FEDPRINT.DLL")) : nullptr;
    if (isFederal && !module.printLibrary)
        return fail("print library");
    auto createPrint = GetProcAddress<CreatePrintManagerFunction>(isFederal ? module.printLibrary : module.calcLibrary,
                                                                  kCreatePrintManagerExport);
    if (!createPrint)
        return fail("CreatePrintManager");
    module.print = createPrint();
    if (!module.print)
        return fail("print manager");
    if (!module.print->Initialize())
        return fail("PrintInitialize");
    module.print->SetFormManager(module.forms);
    if (!isFederal) {
        module.print->SetFederalFormManager(federal ? federal->forms : nullptr);
        module.print->SetFederalPrintManager(federal ? federal->print : nullptr);
    }
    module.print->SetHostServices(&host);
    // Registered last, so a refused load leaves no pointer to a released manager in the host.
    host.modules.push_back(module.forms);
    return "";
}

// Each manager must be released while the library holding its code is still loaded. Setting every
// pointer to null makes a second call do nothing.
void UnloadTestModule(TestModule& module)
{
    if (module.print)
        module.print->Release();
    module.print = nullptr;
    if (module.printLibrary)
        FreeLibrary(module.printLibrary);
    module.printLibrary = nullptr;
    if (module.forms)
        module.forms->Release();
    module.forms = nullptr;
    if (module.calcLibrary)
        FreeLibrary(module.calcLibrary);
    module.calcLibrary = nullptr;
}

// gtest's ASSERT macros cannot be used in a constructor, so a failure is recorded with EXPECT and
// the early return leaves Ok() false for the test to check.
CLoadedReturn::CLoadedReturn(bool withState)
{
    const std::string federalStep = LoadTestModule("FEDERAL", host, nullptr, federal);
    EXPECT_EQ(federalStep, "") << "the federal module did not load";
    if (!federalStep.empty())
        return;
    if (withState) {
        const std::string stateStep = LoadTestModule("CA", host, &federal, state);
        EXPECT_EQ(stateStep, "") << "the California module did not load";
        if (!stateStep.empty())
            return;
        // Attaching a state: its return data starts, then the federal module hears of it.
        EXPECT_TRUE(state.forms->NewReturnData());
        federal.forms->AttachState(state.forms);
    }
    m_ok = true;
}

// The state is detached while both managers still exist, and unloaded first because it was given
// the federal managers at load. After a refused load the null pointers skip these steps.
CLoadedReturn::~CLoadedReturn()
{
    if (state.forms && federal.forms)
        federal.forms->DetachState(state.forms);
    UnloadTestModule(state);
    UnloadTestModule(federal);
}

// Positions count from 1. A null module or an unknown form gives nullptr.
CFormCopy* CopyOf(CFormManager* module, const char* form, WORD position)
{
    const WORD id = module ? module->FindForm(form) : 0;
    return id ? module->GetCopyAt(id, position) : nullptr;
}

// Accepts a null copy so that calls can be nested and only the last result needs checking.
CFormField* FieldOf(CFormCopy* copy, const char* field, WORD occurrence)
{
    if (!copy)
        return nullptr;
    const WORD id = copy->GetFormManager()->FindField(copy->GetFormId(), field, occurrence);
    return id ? copy->GetField(id) : nullptr;
}

CFormField* FieldOf(CFormManager* module, const char* form, const char* field, WORD occurrence)
{
    return FieldOf(CopyOf(module, form), field, occurrence);
}

// Changed() comes last so that whatever reacts to it finds the new text and marks in place. Empty
// text clears the field's entry mark, but the copy is still marked as edited. A failed ASSERT
// leaves this function only; the calling test runs on.
void Enter(CFormField* field, const std::string& text)
{
    ASSERT_NE(field, nullptr);
    field->SetText(text.c_str());
    field->SetFlag(FLD_ENTRYMARK, !text.empty());
    field->GetCopy()->SetFlag(COPY_EDITMARK, 1);
    field->Changed();
}

void Enter(CFormManager* module, const char* form, const char* field, const std::string& text, WORD occurrence)
{
    CFormField* f = FieldOf(module, form, field, occurrence);
    // Checked here as well, because only this overload can name the missing field in the failure
    // message.
    ASSERT_NE(f, nullptr) << form << "." << field;
    Enter(f, text);
}

void Check(CFormManager* module, const char* form, const char* field, bool on)
{
    CFormField* f = FieldOf(module, form, field);
    ASSERT_NE(f, nullptr) << form << "." << field;
    f->SetCheck(on);
    f->SetFlag(FLD_ENTRYMARK, on);
    f->Changed();
}

void Select(CFormManager* module, const char* form, const char* field)
{
    CFormField* f = FieldOf(module, form, field);
    ASSERT_NE(f, nullptr) << form << "." << field;
    // SelectGroupField is reached only for a member of a group; any other field fails the test
    // here.
    ASSERT_TRUE(f->GetCopy()->IsGroupField(f->GetFieldId()));
    f->GetCopy()->SelectGroupField(f->GetFieldId(), 1);
    f->SetFlag(FLD_ENTRYMARK, 1);
    f->Changed();
}

// A missing field fails the test and then reads as 0, since a function returning a value cannot
// use ASSERT.
int64_t MoneyOf(CFormManager* module, const char* form, const char* field, WORD position)
{
    CFormField* f = FieldOf(CopyOf(module, form, position), field);
    EXPECT_NE(f, nullptr) << form << "." << field;
    return f ? f->GetMoney() : 0;
}

// A null field gives "(no field)", which a test can tell from an empty one.
std::string TextOf(CFormField* field)
{
    if (!field)
        return "(no field)";
    // One extra byte holds the terminator: a length of 5 makes a buffer of 6, and the resize below
    // cuts the string at the first null.
    std::string text(size_t(field->GetTextLength()) + 1, '\0');
    field->GetText(text.data(), int32_t(text.size()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

CFormCopy* NewCopy(CFormManager* module, const char* form)
{
    const WORD id = module->FindForm(form);
    EXPECT_NE(id, 0) << form;
    return id ? module->CreateCopy(id, 1, 0) : nullptr;
}

CFormCopy* EnterW2(CFormManager* federal, const char* wages, const char* withheld, bool spouse)
{
    CFormCopy* w2 = NewCopy(federal, "USDW2");
    // If no copy was made, the lookups below give nullptr and each Enter reports a failure instead
    // of crashing.
    EXPECT_NE(w2, nullptr);
    Enter(FieldOf(w2, "EIN"), "12-3456789");
    Enter(FieldOf(w2, "wages"), wages);
    Enter(FieldOf(w2, "sswages"), wages);
    Enter(FieldOf(w2, "wh"), withheld);
    if (spouse)
        Enter(FieldOf(w2, "Spouse"), "1");
    return w2;
}

void EnterSale(CFormManager* federal, const Sale& sale)
{
    CFormCopy* copy = NewCopy(federal, "USDCAPGAIN");
    ASSERT_NE(copy, nullptr);
    Enter(FieldOf(copy, "ACQUIRED"), sale.acquired);
    Enter(FieldOf(copy, "SOLD"), sale.sold);
    Enter(FieldOf(copy, "SALES"), sale.price);
    Enter(FieldOf(copy, "BASIS"), sale.basis);
}

void EnterFilerAndAddress(CFormManager* federal)
{
    Enter(federal, "USF1040", "TPFName", "Dana");
    Enter(federal, "USF1040", "TPLName", "Reyes");
    Enter(federal, "USF1040", "Address", "1200 Harbor Street");
    Enter(federal, "USF1040", "City", "Sacramento");
    Enter(federal, "USF1040", "State", "CA");
    Enter(federal, "USF1040", "Zip", "95814");
    // A status that the test has already chosen is kept; FS1 is selected only when none of the
    // five is checked.
    for (const char* status : {"FS1", "FS2", "FS3", "FS4", "FS5"})
        if (CFormField* chosen = FieldOf(federal, "USF1040", status); chosen && chosen->GetCheck())
            return;
    Select(federal, "USF1040", "FS1");
}

// The row is passed on as the field's occurrence number. Without childTaxCredit, DepCTC is left as
// it was.
void EnterDependent(CFormManager* federal, WORD row, const char* name, bool childTaxCredit)
{
    Enter(federal, "USF1040", "DepName", name, row);
    Enter(federal, "USF1040", "DepRel", "Son", row);
    if (childTaxCredit)
        Enter(federal, "USF1040", "DepCTC", "1", row);
}
