// Loading the modules through the interface, in the order the program loads them, and
// every step at which the program must refuse a module.

#include "tests/modules/ModuleHarness.h"

#include "core/TaxModuleInterface.h"
#include "platform/system/Path.h"
#include "tests/support/ModuleFolder.h"
#include "tests/support/TestEnvironment.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

namespace {

std::string Text64(CFormManager* module, void (CFormManager::*get)(char*))
{
    char text[kModuleNameSize] = {};
    (module->*get)(text);
    return text;
}

void Relink(const std::string& folder, const std::string& from, const std::string& to)
{
    std::filesystem::remove(PathJoin(folder, to));
    std::filesystem::create_symlink(PathJoin(folder, from), PathJoin(folder, to));
}

} // namespace

TEST(ModuleLoad, FederalAndStateSayWhoTheyAreAndStartANewReturn)
{
    CLoadedReturn loaded(true);
    ASSERT_TRUE(loaded.Ok());
    CFormManager* federal = loaded.Federal();
    CFormManager* state = loaded.State();

    EXPECT_EQ(loaded.federal.name, "FEDERAL");
    EXPECT_EQ(loaded.state.name, "CA");
    EXPECT_EQ(Text64(federal, &CFormManager::GetModuleTitle), "Federal");
    // A state's title is its full name: the program derives the state code from it.
    EXPECT_EQ(Text64(state, &CFormManager::GetModuleTitle), "California");
    EXPECT_TRUE(federal->IsFederal());
    EXPECT_FALSE(federal->IsState());
    EXPECT_FALSE(state->IsFederal());
    EXPECT_TRUE(state->IsState());
    // Two words: the date of the version, then its build.
    const std::regex version(R"((0[1-9]|1[0-2])/(0[1-9]|[12][0-9]|3[01])/2007 \d+)");
    EXPECT_TRUE(std::regex_match(loaded.federal.version, version)) << loaded.federal.version;
    EXPECT_TRUE(std::regex_match(loaded.state.version, version)) << loaded.state.version;

    // A new return holds one copy of each required form, flagged as required.
    for (const char* form :
         {"USF1040", "USFInterview", "USFAudit", "USFINTERVIEWA", "USWTAXCOMP", "USWPriorYr", "USWJtVsSep"}) {
        const WORD id = federal->FindForm(form);
        ASSERT_NE(id, 0) << form;
        EXPECT_TRUE(federal->TestFormKind(id, FORMKIND_REQUIRED)) << form;
        ASSERT_EQ(federal->GetCopyCount(id), 1) << form;
        EXPECT_TRUE(federal->GetCopyAt(id, 1)->TestFlag(COPY_REQUIRED)) << form;
        EXPECT_EQ(federal->GetCopy(id, 1), federal->GetCopyAt(id, 1)) << form;
    }
    EXPECT_EQ(federal->GetCopyCount(federal->FindForm("USDW2")), 0);
    EXPECT_EQ(state->GetCopyCount(state->FindForm("CA540")), 1);
    // The federal module knows its state: the state's forms name FEDERAL forms.
    const WORD form540 = state->FindForm("CA540");
    EXPECT_EQ(state->GetFederalSourceForm(form540, 1), federal->FindForm("USF1040"));
}

TEST(ModuleLoad, NamesAreFoundWithoutRegardToCaseAndUnknownNamesAreAbsent)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* federal = loaded.Federal();
    EXPECT_EQ(federal->FindForm("usf1040"), federal->FindForm("USF1040"));
    EXPECT_EQ(federal->FindForm("USSCHA"), federal->FindForm("USSchA"));
    EXPECT_EQ(federal->FindForm("USF9999"), 0);
    EXPECT_EQ(federal->FindForm(""), 0);
    EXPECT_EQ(federal->FindNamedField("NoSuchName"), nullptr);
    EXPECT_NE(federal->FindNamedField("tpssn"), nullptr);
    EXPECT_EQ(federal->GetNamedInt("NoSuchName"), 0);
    const WORD form = federal->FindForm("USF1040");
    EXPECT_EQ(federal->FindField(form, "NoSuchField", 0), 0);
    EXPECT_EQ(federal->FindField(form, "DepName", 5), 0); // four rows only
    // A copy number that does not exist, and form 0, give nothing.
    EXPECT_EQ(federal->GetCopy(form, 2), nullptr);
    EXPECT_EQ(federal->GetCopy(0, 1), nullptr);
    EXPECT_EQ(federal->GetCopyAt(form, 0), nullptr);
}

// The fault module, playing FEDERAL or a state, records the calls of the load in
// order, as the program must make them.
TEST(ModuleLoad, FollowsTheLoadAndUnloadOrder)
{
    const std::string folder = MakeProgramFolder();
    {
        CFaultModule fault(InstallFaultModule(folder, "FEDERAL"));
        fault.Configure("FEDERAL", "Federal", "");
        CTestHost host;
        TestModule federal;
        ASSERT_EQ(LoadTestModule("FEDERAL", host, nullptr, federal), "");
        EXPECT_EQ(fault.Calls(), "CreateFormManager,Initialize,SetHostServices,GetModuleName,GetModuleVersion,"
                                 "NewReturnData,CreatePrintManager,PrintInitialize,PrintSetFormManager,"
                                 "PrintSetHostServices");
        fault.Configure("FEDERAL", "Federal", "");
        UnloadTestModule(federal);
        EXPECT_EQ(fault.Calls(), "PrintRelease,Release");
    }
    // A state, beside the real federal module: it hears of FEDERAL before any return
    // data, and takes its print manager from its own library.
    MakeProgramFolder();
    Relink(folder, "CA.DAT", "AZ.DAT");
    CFaultModule fault(InstallFaultModule(folder, "AZ"));
    fault.Configure("AZ", "Arizona", "");
    CTestHost host;
    TestModule federal;
    TestModule state;
    ASSERT_EQ(LoadTestModule("FEDERAL", host, nullptr, federal), "");
    ASSERT_EQ(LoadTestModule("AZ", host, &federal, state), "");
    EXPECT_EQ(fault.Calls(), "CreateFormManager,Initialize,SetHostServices,GetModuleName,GetModuleVersion,"
                             "SetFederalManager,CreatePrintManager,PrintInitialize,PrintSetFormManager,"
                             "PrintSetFederalFormManager,PrintSetFederalPrintManager,PrintSetHostServices");
    UnloadTestModule(state);
    UnloadTestModule(federal);
}

TEST(ModuleLoad, EveryStepThatFailsRefusesTheModule)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> leaveOut; // files missing from the program folder
        const char* relinkFrom;            // a library in the place of another
        const char* relinkTo;
        const char* faultAt; // the fault module plays FEDERAL and fails here
        const char* step;    // where the load stops
    };
    const Case cases[] = {
        {"no calculation library", {"FEDCALC.so"}, nullptr, nullptr, nullptr, "library"},
        {"a library without CreateFormManager", {}, "FEDPRINT.so", "FEDCALC.so", nullptr, "CreateFormManager"},
        {"CreateFormManager gives nothing", {}, nullptr, nullptr, "CreateFormManager", "form manager"},
        {"Initialize fails", {}, nullptr, nullptr, "Initialize", "Initialize"},
        {"no archive", {"FEDERAL.DAT"}, nullptr, nullptr, nullptr, "archive"},
        {"NewReturnData fails", {}, nullptr, nullptr, "NewReturnData", "NewReturnData"},
        {"no print library", {"FEDPRINT.so"}, nullptr, nullptr, nullptr, "print library"},
        {"a print library without CreatePrintManager", {}, "FEDCALC.so", "FEDPRINT.so", nullptr, "CreatePrintManager"},
        {"CreatePrintManager gives nothing", {}, nullptr, nullptr, "CreatePrintManager", "print manager"},
        {"the print manager's Initialize fails", {}, nullptr, nullptr, "PrintInitialize", "PrintInitialize"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = MakeProgramFolder(c.leaveOut);
        if (c.relinkFrom)
            Relink(folder, c.relinkFrom, c.relinkTo);
        std::unique_ptr<CFaultModule> fault;
        if (c.faultAt) {
            fault = std::make_unique<CFaultModule>(InstallFaultModule(folder, "FEDERAL"));
            fault->Configure("FEDERAL", "Federal", c.faultAt);
        }
        CTestHost host;
        TestModule module;
        EXPECT_EQ(LoadTestModule("FEDERAL", host, nullptr, module), c.step);
        // Nothing stays loaded: a form manager that was made is released.
        EXPECT_EQ(module.forms, nullptr);
        EXPECT_EQ(module.calcLibrary, nullptr);
        if (fault && std::string(c.faultAt) != "CreateFormManager") {
            const std::string calls = fault->Calls();
            EXPECT_EQ(calls.substr(calls.size() - 7), "Release") << calls;
        }
        fault.reset();
        std::filesystem::remove_all(folder);
    }
}
