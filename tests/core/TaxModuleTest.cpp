// The module record: loading and unloading in the fixed order and every way a load can
// fail, its share of the return (the conversion path), deleting copies with their
// details, purging orphan copies and the supporting-forms rows of a field.

#include "core/TaxModule.h"
#include "core/ChildForms.h"
#include "core/SettingsStore.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "tests/core/ModuleHostTesting.h"
#include "tests/support/ModalScript.h"
#include "tests/support/ModuleFolder.h"
#include "tests/support/TestEnvironment.h"

#include <filesystem>

namespace {

class TaxModuleTest : public ModuleHostTest
{};

TEST_F(TaxModuleTest, LoadAndUnloadCallTheModuleInTheFixedOrder)
{
    const std::string folder = MakeProgramFolder();
    CFaultModule fault(InstallFaultModule(folder, "FEDERAL"));
    ASSERT_TRUE(fault.IsLoaded());
    fault.Configure("FEDERAL", "Federal", "");

    CTaxModule federal(&theModuleManager);
    ASSERT_TRUE(federal.Load("FEDERAL"));
    EXPECT_EQ(fault.Calls(),
              "CreateFormManager,Initialize,SetHostServices,GetModuleName,GetModuleVersion,"
              "NewReturnData,CreatePrintManager,PrintInitialize,PrintSetFormManager,PrintSetHostServices");
    EXPECT_EQ(federal.GetName(), "FEDERAL");
    EXPECT_EQ(federal.GetVersion(), "12/01/2007 1");
    EXPECT_TRUE(federal.GetArchive().IsOpen());
    fault.Configure("FEDERAL", "Federal", "");
    federal.Unload();
    EXPECT_EQ(fault.Calls(), "PrintRelease,Release");
    EXPECT_FALSE(federal.IsLoaded());
    EXPECT_FALSE(federal.GetArchive().IsOpen());
    EXPECT_EQ(federal.GetName(), "");
}

TEST_F(TaxModuleTest, AStateIsToldOfTheFederalModuleBeforeItsPrintManagerStarts)
{
    const std::string folder = MakeProgramFolder();
    CFaultModule fault(InstallFaultModule(folder, "MN"));
    std::filesystem::create_symlink(PathJoin(folder, "CA.DAT"), PathJoin(folder, "MN.DAT"));
    fault.Configure("MN", "Minnesota", "");
    ASSERT_TRUE(theModuleManager.LoadModules()); // the real FEDERAL; the INI lists CA only
    CTaxModule state(&theModuleManager);
    ASSERT_TRUE(state.Load("MN"));
    EXPECT_EQ(fault.Calls(),
              "CreateFormManager,Initialize,SetHostServices,GetModuleName,GetModuleVersion,"
              "SetFederalManager,CreatePrintManager,PrintInitialize,PrintSetFormManager,PrintSetFederalFormManager,"
              "PrintSetFederalPrintManager,PrintSetHostServices");
    EXPECT_FALSE(state.IsAttached());
}

// Every step of a load that can fail: the load answers FALSE, says why in the log and
// leaves nothing loaded; a module that was made is released again, whatever the step.
TEST_F(TaxModuleTest, EveryFailedLoadReleasesWhatItLoaded)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> leaveOut;
        const char* failAt; // of the fault module; null: the real modules
        bool printAsCalc;   // FEDCALC.so is really the print library (no CreateFormManager)
        const char* calls;  // what the fault module saw, "" for none
        const char* logged;
    };
    const Case cases[] = {
        {"no calculation library", {"FEDCALC.so"}, nullptr, false, "", "FEDCALC.so"},
        {"no CreateFormManager export", {}, nullptr, true, "", "no CreateFormManager"},
        {"no form manager", {}, "CreateFormManager", false, "CreateFormManager", "no form manager"},
        {"Initialize refuses", {}, "Initialize", false, "CreateFormManager,Initialize,Release", "did not initialise"},
        {"no archive",
         {"FEDERAL.DAT"},
         "",
         false,
         "CreateFormManager,Initialize,SetHostServices,Release",
         "FEDERAL.DAT"},
        {"NewReturnData refuses",
         {},
         "NewReturnData",
         false,
         "CreateFormManager,Initialize,SetHostServices,GetModuleName,GetModuleVersion,NewReturnData,Release",
         "no return data"},
        {"no print library", {"FEDPRINT.so"}, nullptr, false, "", "no print library"},
        {"no print manager",
         {},
         "CreatePrintManager",
         false,
         "CreateFormManager,Initialize,SetHostServices,GetModuleName,GetModuleVersion,NewReturnData,"
         "CreatePrintManager,Release",
         "no print manager"},
        {"print manager refuses",
         {},
         "PrintInitialize",
         false,
         "CreateFormManager,Initialize,SetHostServices,GetModuleName,GetModuleVersion,NewReturnData,"
         "CreatePrintManager,PrintInitialize,PrintRelease,Release",
         "print manager did not initialise"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.logged.clear();
        const std::string folder = MakeProgramFolder(c.leaveOut);
        std::unique_ptr<CFaultModule> fault;
        if (c.failAt) {
            fault = std::make_unique<CFaultModule>(InstallFaultModule(folder, "FEDERAL"));
            fault->Configure("FEDERAL", "Federal", c.failAt);
        }
        if (c.printAsCalc) {
            std::filesystem::remove(PathJoin(folder, "FEDCALC.so"));
            std::filesystem::create_symlink(std::filesystem::read_symlink(PathJoin(folder, "FEDPRINT.so")),
                                            PathJoin(folder, "FEDCALC.so"));
        }
        if (std::find(c.leaveOut.begin(), c.leaveOut.end(), "FEDPRINT.so") != c.leaveOut.end())
            std::filesystem::remove(PathJoin(folder, "FEDPRINT.so"));

        EXPECT_FALSE(theModuleManager.LoadModules());
        EXPECT_EQ(theModuleManager.GetModuleCount(), 0);
        EXPECT_EQ(theModuleManager.GetFederal(), nullptr);
        if (fault) {
            EXPECT_EQ(fault->Calls(), c.calls);
        }
        EXPECT_TRUE(shell.Logged(c.logged)) << (shell.logged.empty() ? "(nothing logged)" : shell.logged.back());
        std::filesystem::remove_all(folder);
    }
}

TEST_F(TaxModuleTest, AStateIsNeverLoadedBeforeTheFederalModule)
{
    CTaxModule state(&theModuleManager);
    EXPECT_FALSE(state.Load("CA"));
    EXPECT_FALSE(state.IsLoaded());
}

TEST_F(TaxModuleTest, AttachingGivesFreshDataAndDetachingClearsIt)
{
    LoadModules();
    CTaxModule* ca = California();
    EXPECT_FALSE(ca->IsAttached());
    const int rebuilds = shell.rebuilds;
    ca->SetAttached(TRUE);
    EXPECT_TRUE(ca->IsAttached());
    EXPECT_EQ(shell.rebuilds, rebuilds + 1);
    EXPECT_EQ(CaliforniaForms()->GetCopyCount(CaliforniaForms()->FindForm("CA540")), 1);
    Enter(CaliforniaForms(), "CA540", "L72", "300");
    ca->SetAttached(TRUE); // no change: nothing happens
    EXPECT_EQ(shell.rebuilds, rebuilds + 1);
    EXPECT_EQ(MoneyOf(CaliforniaForms(), "CA540", "L72"), 300'00);
    ca->SetAttached(FALSE);
    EXPECT_FALSE(ca->IsAttached());
    EXPECT_EQ(CaliforniaForms()->GetCopyCount(CaliforniaForms()->FindForm("CA540")), 0);
    EXPECT_EQ(shell.rebuilds, rebuilds + 2);
    // The federal module is always part of the return.
    Federal()->SetAttached(FALSE);
    EXPECT_TRUE(Federal()->IsAttached());
}

TEST_F(TaxModuleTest, SavingWritesOneEntryPerFormWithCopiesAndOnePerCopy)
{
    LoadModules();
    EnterSampleReturn(true);
    ASSERT_TRUE(theModuleManager.SaveToReturn());
    std::string text;
    ASSERT_TRUE(theReturnFile.ReadEntry("MODDATA_FEDERAL", text));
    EXPECT_EQ(text, std::string("12/14/2007 1 ACTIVE") + '\0');
    ASSERT_TRUE(theReturnFile.ReadEntry("MODDATA_CA", text));
    EXPECT_EQ(text, std::string("12/14/2007 1 ACTIVE") + '\0');
    ASSERT_TRUE(theReturnFile.ReadEntry("MODVER_FEDERAL", text));
    EXPECT_EQ(text, std::string("7.0.1") + '\0');
    EXPECT_TRUE(theReturnFile.HasEntry("MODMAP_FEDERAL"));
    EXPECT_TRUE(theReturnFile.HasEntry("FORMMAP_FEDERAL_USDW2"));
    EXPECT_TRUE(theReturnFile.HasEntry("FORMDATA_FEDERAL_USDW2_1"));
    EXPECT_TRUE(theReturnFile.HasEntry("FORMDATA_FEDERAL_USDW2_2"));
    EXPECT_TRUE(theReturnFile.HasEntry("FORMDATA_CA_CA3885A_1"));
    EXPECT_FALSE(theReturnFile.HasEntry("FORMMAP_FEDERAL_USSCHB")); // no copy, no map
    ASSERT_TRUE(theReturnFile.ReadEntry("APPDATA", text));
    EXPECT_EQ(text, std::string("2007 DELUXE FINAL 1040 ") + '\0');
    EXPECT_EQ(theReturnFile.GetHeaderText(), "Reyes,Dana,,123-45-6789,");

    // A copy deleted since leaves nothing behind at the next save.
    CFormCopy* second = FederalForms()->GetCopy(FederalForms()->FindForm("USDW2"), 2);
    ASSERT_NE(second, nullptr);
    Federal()->DeleteFormCopy(second);
    California()->SetAttached(FALSE);
    ASSERT_TRUE(theModuleManager.SaveToReturn());
    EXPECT_FALSE(theReturnFile.HasEntry("FORMDATA_FEDERAL_USDW2_2"));
    EXPECT_TRUE(theReturnFile.HasEntry("FORMDATA_FEDERAL_USDW2_1"));
    EXPECT_FALSE(theReturnFile.HasEntry("FORMDATA_CA_CA3885A_1"));
    ASSERT_TRUE(theReturnFile.ReadEntry("MODDATA_CA", text));
    EXPECT_EQ(text, std::string("12/14/2007 1") + '\0');
}

// Data saved by another version of a module goes through the module's conversion; the
// federal module's conversion drops the stored navigation state, since form and field
// numbers may have moved.
TEST_F(TaxModuleTest, DataOfAnotherVersionIsConverted)
{
    LoadModules();
    EnterSampleReturn(true);
    const std::string before = DumpModules();
    ASSERT_TRUE(theModuleManager.SaveToReturn());
    ASSERT_TRUE(theReturnFile.AddEntry("MODDATA_FEDERAL", std::string("11/30/2007 0 ACTIVE") + '\0'));
    ASSERT_TRUE(theReturnFile.AddEntry("MODDATA_CA", std::string("11/30/2007 0 ACTIVE") + '\0'));
    // The required worksheet lost its copy on the way: the conversion makes one.
    ASSERT_TRUE(theReturnFile.DeleteEntry("FORMDATA_FEDERAL_USWTAXCOMP_1"));
    ASSERT_TRUE(theReturnFile.AddEntry("AppFinal07History", "history"));
    ASSERT_TRUE(theReturnFile.AddEntry("AppF07PtrArray", "questions"));
    ASSERT_TRUE(Settings().WriteSettingInt("DATA", "ExpForm", 7));
    ASSERT_TRUE(Settings().WriteSettingInt("DATA", "ExpCopy", 2));

    ASSERT_TRUE(theModuleManager.LoadFromReturn());
    EXPECT_EQ(DumpModules(), before);
    EXPECT_FALSE(theReturnFile.HasEntry("AppFinal07History"));
    EXPECT_FALSE(theReturnFile.HasEntry("AppF07PtrArray"));
    EXPECT_EQ(Settings().GetSettingInt("DATA", "ExpForm", -1), -1);
    EXPECT_EQ(Settings().GetSettingInt("DATA", "ExpCopy", -1), -1);
}

TEST_F(TaxModuleTest, AConversionWithoutItsMapsFailsAndLeavesTheModuleEmpty)
{
    LoadModules();
    EnterSampleReturn(false);
    ASSERT_TRUE(theModuleManager.SaveToReturn());
    ASSERT_TRUE(theReturnFile.AddEntry("MODDATA_FEDERAL", std::string("11/30/2007 0 ACTIVE") + '\0'));
    ASSERT_TRUE(theReturnFile.DeleteEntry("MODMAP_FEDERAL"));
    EXPECT_FALSE(Federal()->LoadFromReturn());
    EXPECT_EQ(FederalForms()->GetCopyCount(FederalForms()->FindForm("USDW2")), 0);
    EXPECT_EQ(FederalForms()->GetCopyCount(FederalForms()->FindForm("USF1040")), 0);
}

TEST_F(TaxModuleTest, AStateSavedDetachedLoadsEmptyEvenWithCopiesInTheFile)
{
    LoadModules();
    EnterSampleReturn(true);
    ASSERT_TRUE(theModuleManager.SaveToReturn());
    ASSERT_TRUE(theReturnFile.AddEntry("MODDATA_CA", std::string("12/14/2007 1") + '\0'));
    ASSERT_TRUE(theReturnFile.HasEntry("FORMDATA_CA_CA540_1"));
    ASSERT_TRUE(theModuleManager.LoadFromReturn());
    EXPECT_FALSE(California()->IsAttached());
    EXPECT_EQ(CaliforniaForms()->GetCopyCount(CaliforniaForms()->FindForm("CA540")), 0);
    // Its copies were the module's entries: they are gone from the container.
    EXPECT_FALSE(theReturnFile.HasEntry("FORMDATA_CA_CA540_1"));
}

// The prefix of a copy's detail entries ends with the separator after the copy number:
// deleting copy 1 leaves copy 10's details, deleting copy 100 leaves 1000 to 1009's.
TEST_F(TaxModuleTest, DeletingACopyDeletesItsDetailsOnly)
{
    LoadModules();
    CFormManager* f = FederalForms();
    const WORD w2 = f->FindForm("USDW2");
    for (int i = 0; i < 100; ++i)
        ASSERT_NE(f->CreateCopy(w2, 1, 0), nullptr);
    const char* kept[] = {"DL_FEDERAL_USDW2_010_WAGES_000",      "DL_FEDERAL_USDW2_1000_WAGES_000",
                          "DN_FEDERAL_USDW2_1009_WAGES_000",     "DL_FEDERAL_USDW2_002_WAGES_000",
                          "DL_FEDERAL_USDW2C_001_CORRWAGES_000", "DL_CA_USDW2_001_WAGES_000"};
    for (const char* name : kept)
        ASSERT_TRUE(theReturnFile.AddEntry(name, "x"));
    for (const char* name :
         {"DL_FEDERAL_USDW2_001_WAGES_000", "DN_FEDERAL_USDW2_001_WAGES_000", "DL_FEDERAL_USDW2_001_WH_002",
          "DL_FEDERAL_USDW2_100_WAGES_000", "DN_FEDERAL_USDW2_100_WH_000"})
        ASSERT_TRUE(theReturnFile.AddEntry(name, "x"));

    Federal()->DeleteFormCopy(f->GetCopy(w2, 1));
    Federal()->DeleteFormCopy(f->GetCopy(w2, 100));
    EXPECT_EQ(f->GetCopy(w2, 1), nullptr);
    EXPECT_EQ(f->GetCopy(w2, 100), nullptr);
    EXPECT_EQ(f->GetCopyCount(w2), 98);
    EXPECT_EQ(theReturnFile.GetEntryCount(), int(std::size(kept)));
    for (const char* name : kept)
        EXPECT_TRUE(theReturnFile.HasEntry(name)) << name;
}

TEST_F(TaxModuleTest, OrphanCopiesOfChildOnlyFormsArePurged)
{
    LoadModules();
    CFormManager* f = FederalForms();
    const WORD f4562 = f->FindForm("USF4562");
    CFormCopy* business = NewCopy(f, "USSCHC");
    // Parentless copies in a row, one with a parent between them.
    ASSERT_NE(f->CreateCopy(f4562, 1, 0), nullptr);
    ASSERT_NE(f->CreateCopy(f4562, 1, 0), nullptr);
    CFormCopy* kept = CreateChildForm(f, business, 1, f4562);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(f->CreateCopy(f4562, 1, 0), nullptr);
    ASSERT_TRUE(theReturnFile.AddEntry("DL_FEDERAL_USF4562_001_L22_000", "x"));
    ASSERT_EQ(f->GetCopyCount(f4562), 4);

    Federal()->PurgeOrphanCopies();
    ASSERT_EQ(f->GetCopyCount(f4562), 1);
    EXPECT_EQ(f->GetCopyAt(f4562, 1), kept);
    EXPECT_FALSE(theReturnFile.HasEntry("DL_FEDERAL_USF4562_001_L22_000"));
    EXPECT_EQ(f->GetCopyCount(f->FindForm("USSCHC")), 1); // a form that stands alone is left
}

std::vector<std::string> Rows(CTaxModule* module, CFormCopy* copy, const char* field)
{
    CFormField* f = FieldOf(copy, field);
    EXPECT_NE(f, nullptr) << field;
    std::vector<std::string> rows;
    const int count = module->CountSupportingForms(copy, f);
    for (int row = 1; row <= count + 1; ++row) {
        WORD form = 0, number = 0, detail = 0, matchParent = 0;
        BOOL onePerParent = 0, federal = 0;
        const WORD kind =
            module->GetSupportingForm(copy, f, row, form, number, detail, matchParent, onePerParent, federal);
        if (!kind) {
            EXPECT_EQ(row, count + 1) << "a row is missing";
            EXPECT_EQ(form + number + detail + matchParent + onePerParent + federal, 0);
            break;
        }
        CTaxModule* target = federal ? theModuleManager.GetFederal() : module;
        rows.push_back(std::to_string(kind) + " " + target->GetFormName(form) + " #" + std::to_string(number) +
                       (matchParent ? " match" : "") + (onePerParent ? " no-extra" : "") + (federal ? " federal" : "") +
                       " detail " + target->GetFieldName(form, detail));
    }
    return rows;
}

TEST_F(TaxModuleTest, SupportingFormRowsFollowTheLinkKinds)
{
    LoadModules();
    EnterSampleReturn(true);
    CFormManager* f = FederalForms();
    CFormCopy* form1040 = CopyOf(f, "USF1040");

    // 10002: every W-2, and a row for a further one while fewer than the form allows.
    EXPECT_EQ(Rows(Federal(), form1040, "L7"),
              (std::vector<std::string>{"10002 USDW2 #1 detail wages", "10002 USDW2 #2 detail wages",
                                        "10002 USDW2 #0 detail wages"}));
    // 10003: never a row for a further copy, so no copy means no row at all.
    EXPECT_EQ(Rows(Federal(), form1040, "L8a"), std::vector<std::string>{});
    NewCopy(f, "USSchB");
    EXPECT_EQ(Rows(Federal(), form1040, "L8a"), (std::vector<std::string>{"10003 USSchB #1 no-extra detail L4"}));
    // A count: one worksheet is expected and there is one.
    EXPECT_EQ(Rows(Federal(), form1040, "L44"), (std::vector<std::string>{"1 USWTAXCOMP #1 detail Tax"}));

    // Match-parent: only the Form 4562 under this business counts; a second business
    // has none yet, so it shows the row for one to be added.
    CFormCopy* business = CopyOf(f, "USSCHC");
    EXPECT_EQ(Rows(Federal(), business, "L13"), (std::vector<std::string>{"1 USF4562 #1 match detail L22"}));
    CFormCopy* other = NewCopy(f, "USSCHC");
    EXPECT_EQ(Rows(Federal(), other, "L13"), (std::vector<std::string>{"1 USF4562 #0 match detail L22"}));

    // A state's link to a federal form counts the federal copies.
    CFormCopy* ca540 = CopyOf(CaliforniaForms(), "CA540");
    EXPECT_EQ(Rows(California(), ca540, "L71"),
              (std::vector<std::string>{"10002 USDW2 #1 federal detail STWH1", "10002 USDW2 #2 federal detail STWH1",
                                        "10002 USDW2 #0 federal detail STWH1"}));
    // California's 3885A counts the state worksheet that hangs under the federal
    // worksheet of its own Form 4562, though that worksheet's parent is not the 3885A.
    CFormCopy* ca3885 = CopyOf(CaliforniaForms(), "CA3885A");
    EXPECT_EQ(Rows(California(), ca3885, "TOTALDEPR"),
              (std::vector<std::string>{"10002 CAWDEPR #1 match detail DEPR", "10002 CAWDEPR #0 match detail DEPR"}));
}

TEST_F(TaxModuleTest, QueryWrappersAnswerFromTheModule)
{
    LoadModules();
    EnterSampleReturn(false);
    CTaxModule* federal = Federal();
    EXPECT_TRUE(federal->IsFederal());
    EXPECT_FALSE(federal->IsStateModule());
    EXPECT_TRUE(California()->IsStateModule());
    EXPECT_EQ(federal->GetTitle(), "Federal");
    const WORD w2 = FederalForms()->FindForm("USDW2");
    EXPECT_EQ(federal->GetFormName(w2), "USDW2");
    EXPECT_EQ(federal->GetFormTitle(w2), "Form W-2");
    EXPECT_EQ(federal->GetFormDescription(w2), "Wage and Tax Statement");
    EXPECT_EQ(federal->GetCopyTitle(CopyOf(FederalForms(), "USDW2")), "Acme Tools");
    EXPECT_EQ(federal->GetFormQnAEntry(w2), "IV_USSTEP3_IMPORTWAGES");
    EXPECT_EQ(federal->GetFieldText("TaxpayerFName"), "Dana");
    EXPECT_EQ(federal->GetFieldText("NoSuchName"), "");
    EXPECT_EQ(federal->GetFieldInt("FilingStatus"), 2);
    EXPECT_EQ(federal->GetFieldMoney("RefundOwe"), FederalForms()->GetNamedMoney("RefundOwe"));
    EXPECT_EQ(federal->GetCategoryFormCount(FORMKIND_WORKSHEET), 10); // places 1 and 3 to 10
    EXPECT_EQ(federal->GetCategoryForm(FORMKIND_WORKSHEET, 3), FederalForms()->FindForm("USWDEPR"));
    EXPECT_EQ(federal->GetCategoryForm(FORMKIND_WORKSHEET, 2), 0);
    EXPECT_TRUE(federal->HasUserModifiedForm("usdw2"));
    EXPECT_FALSE(federal->HasUserModifiedForm("USSchB"));
    EXPECT_FALSE(federal->HasOverriddenField());
    FieldOf(FederalForms(), "USF1040", "L44")->SetFlag(FLD_OVERRIDDEN, 1);
    EXPECT_TRUE(federal->HasOverriddenField());
}

} // namespace
