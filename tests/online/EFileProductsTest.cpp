// The product chosen on the e-file worksheet, the filing stamps, the worksheet's
// choice, the bank product's state and its lasting record.

#include "online/EFileProducts.h"
#include "core/ReturnDataFile.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "online/BankProductRecord.h"
#include "platform/system/Clock.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/online/EFileTesting.h"

namespace {

std::string Entry(const char* name)
{
    std::string bytes;
    theReturnFile.ReadEntry(name, bytes);
    return bytes;
}

} // namespace

TEST_F(EFileTest, TheProductCodeNamesTheFirstChosenProductAndItsVariant)
{
    LoadModules();
    const struct
    {
        const char* choice; // "" for none
        const char* code;
        int x;
        int p;
    } cases[] = {
        {"", "FED", 0, 0},
        {"FEDONLY", "FED", 0, 0},
        {"PiggyBackCA", "FEDCA", 0, 0},
        {"PiggyBackCAx", "FEDCA", 1, 0},
        {"SOCA", "CA", 0, 0},
        {"SOCAExt", "CA", 0, 0},
        {"SOCAx", "CA", 1, 0},
        {"OnlyCA", "CA", 0, 0},
        {"OnlyCAp", "CA", 0, 1},
        {"ComboCA", "FEDCA", 0, 0},
        {"ComboCAp", "FEDCA", 0, 1},
        {"ComboCACAp", "FEDCA", 0, 1},
        {"OnlyCACAp", "CA", 0, 1},
        {"ComboMN", "FEDMN", 0, 0},
        {"OnlyMNMNp", "MN", 0, 1},
        // Alabama is looked at before California: its choice wins wherever it stands.
        {"PiggyBackAL", "FEDAL", 0, 0},
    };
    for (const auto& c : cases) {
        if (*c.choice)
            Choose(c.choice);
        else
            Check(Forms(), "USWEFWksht", "FEDONLY", false);
        int x = -1;
        int p = -1;
        EXPECT_EQ(GetEFileProductCode(&theModuleManager, &x, &p), c.code) << c.choice;
        EXPECT_EQ(x, c.x) << c.choice;
        EXPECT_EQ(p, c.p) << c.choice;
    }
    // The federal return chosen for e-filing is the federal product whatever the
    // worksheet says.
    Choose("SOCA");
    Mark("FedEF");
    int p = -1;
    EXPECT_EQ(GetEFileProductCode(&theModuleManager, nullptr, &p), "FED");
    EXPECT_EQ(p, 0);
}

TEST_F(EFileTest, FilingStampsNameTheModulesTheChosenProductFiles)
{
    LoadModules({"MN"}, false);
    TestClock::SetLocal(2008, 2, 15, 14, 5);
    CTaxModule* california = theModuleManager.FindModule("CA");
    CTaxModule* minnesota = theModuleManager.FindModule("MN");

    // A state that is loaded but not attached is not looked at.
    Choose("SOCA");
    MarkModulesEFiled(&theModuleManager);
    EXPECT_FALSE(theReturnFile.HasEntry("MODEFILE_CA"));
    EXPECT_FALSE(HasFiledModule(&theModuleManager, "CA"));

    california->SetAttached(TRUE);
    MarkModulesEFiled(&theModuleManager);
    EXPECT_EQ(Entry("MODEFILE_CA"), std::string("02/15/2008 02:05 PM") + '\0');
    EXPECT_FALSE(theReturnFile.HasEntry("MODEFILE_FEDERAL"));
    EXPECT_TRUE(HasFiledModule(&theModuleManager, "ca"));

    // Combined: the federal return and the state's.
    minnesota->SetAttached(TRUE);
    theReturnFile.DeleteEntry("MODEFILE_CA");
    Choose("ComboMN");
    MarkModulesEFiled(&theModuleManager);
    EXPECT_TRUE(theReturnFile.HasEntry("MODEFILE_FEDERAL"));
    EXPECT_TRUE(theReturnFile.HasEntry("MODEFILE_MN"));
    EXPECT_FALSE(theReturnFile.HasEntry("MODEFILE_CA"));

    // The double Minnesota product files Minnesota alone; a later stamp replaces the
    // earlier one.
    theReturnFile.DeleteEntry("MODEFILE_FEDERAL");
    TestClock::SetLocal(2008, 4, 1, 9, 30);
    Choose("OnlyMNMNp");
    MarkModulesEFiled(&theModuleManager);
    EXPECT_FALSE(theReturnFile.HasEntry("MODEFILE_FEDERAL"));
    EXPECT_EQ(Entry("MODEFILE_MN"), std::string("04/01/2008 09:30 AM") + '\0');

    // The federal return alone; the state-only x variants are read from the federal side.
    theReturnFile.DeleteEntry("MODEFILE_MN");
    Choose("FEDONLY");
    MarkModulesEFiled(&theModuleManager);
    EXPECT_TRUE(theReturnFile.HasEntry("MODEFILE_FEDERAL"));
    theReturnFile.DeleteEntry("MODEFILE_FEDERAL");
    Choose("SOORX");
    MarkModulesEFiled(&theModuleManager);
    EXPECT_TRUE(theReturnFile.HasEntry("MODEFILE_OR"));
    EXPECT_FALSE(theReturnFile.HasEntry("MODEFILE_FEDERAL"));

    // Printed for paper filing counts as filed; an empty stamp does not.
    EXPECT_FALSE(HasFiledModule(&theModuleManager, "FEDERAL"));
    MarkModulePrinted(&theModuleManager, "FEDERAL");
    EXPECT_EQ(Entry("MODPRINT_FEDERAL"), std::string("04/01/2008 09:30 AM") + '\0');
    EXPECT_TRUE(HasFiledModule(&theModuleManager, "FEDERAL"));
    theReturnFile.AddEntry("MODEFILE_WI", "");
    EXPECT_FALSE(HasFiledModule(&theModuleManager, "WI"));
    TestClock::Reset();
}

TEST_F(EFileTest, TheWorksheetChoiceIsTheUsersEntryAndReplacesTheGroupsOtherChoice)
{
    LoadModules();
    Choose("FEDONLY");
    SetEFileWorksheetFlag(&theModuleManager, "piggybackCA");
    CFormField* chosen = FieldOf(Forms(), "USWEFWksht", "PiggyBackCA");
    EXPECT_EQ(chosen->GetCheck(), 1);
    EXPECT_TRUE(chosen->TestFlag(0x120000));
    EXPECT_EQ(FieldOf(Forms(), "USWEFWksht", "FEDONLY")->GetCheck(), 0);
    EXPECT_EQ(GetEFileProductCode(&theModuleManager), "FEDCA");
    // A name the worksheet does not have changes nothing.
    SetEFileWorksheetFlag(&theModuleManager, "piggybackZZ");
    EXPECT_EQ(chosen->GetCheck(), 1);
}

TEST_F(EFileTest, TheBankProductStateNeedsARefundOfAtLeastSeventyFiveDollars)
{
    LoadModules();
    Choose("PiggyBackCA");
    const struct
    {
        const char* bankProduct;
        const char* withheld; // the whole refund of a return without income
        const char* state;
    } cases[] = {
        {"RAL", "74.00", ""}, // Form 1040 is in whole dollars
        {"RAL", "75.00", "CA"},
        // Read as money: a refund with a thousands separator is its full amount.
        {"RAL", "1,234.00", "CA"},
        {"", "1,234.00", ""},
    };
    for (const auto& c : cases) {
        Set("USFInterview", "HSBC_RALType", c.bankProduct);
        Set("USF1040", "L64", c.withheld);
        EXPECT_EQ(BankProductState(&theModuleManager), c.state) << c.bankProduct << " " << c.withheld;
    }
    // A product that files no state return with the federal one.
    Set("USFInterview", "HSBC_RALType", "RAL");
    Choose("SOCA");
    EXPECT_EQ(BankProductState(&theModuleManager), "");
}

TEST_F(EFileTest, TheBankProductRecordIsKeyedByTheSsnsTagNotByTheNumber)
{
    EXPECT_FALSE(IsHSBCStateSubmitted("123-45-6789", "CA"));
    EXPECT_TRUE(RecordHSBCStateSubmit(nullptr, "123-45-6789", "ca"));
    // One normalisation: the digits, however the number was written.
    EXPECT_TRUE(IsHSBCStateSubmitted("123456789", "CA"));
    EXPECT_TRUE(IsHSBCStateSubmitted("123 45 6789", "ca"));
    EXPECT_FALSE(IsHSBCStateSubmitted("123-45-6789", "NY"));
    EXPECT_FALSE(IsHSBCStateSubmitted("987-65-4321", "CA"));
    // Nothing to record without an SSN.
    EXPECT_FALSE(RecordHSBCStateSubmit(nullptr, "", "CA"));
    std::vector<std::string> records;
    for (const auto& [key, value] : settings.values)
        if (key.starts_with("2007HSBCStateSubmit/"))
            records.push_back(key + "=" + value);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], "2007HSBCStateSubmit/" + TaxpayerTag("123456789") + "_CA=1");
    EXPECT_EQ(records[0].find("6789"), std::string::npos);
}
