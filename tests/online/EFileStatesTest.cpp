// The jurisdictions filed electronically and the filing instructions stored in the
// return before it is filed.

#include "online/EFileStates.h"
#include "core/ReturnDataFile.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "tests/online/EFileTesting.h"

TEST(EFileStatesTest, FederalAndFortyTwoStatesFileElectronicallyByCodeOrName)
{
    const struct
    {
        const char* name;
        BOOL efile;
    } cases[] = {
        {"FEDERAL", TRUE},
        {"federal", TRUE},
        {"CA", TRUE},
        {"ca", TRUE},
        {"California", TRUE},
        {"CALIFORNIA", TRUE},
        {"DISTRICT OF COLUMBIA", TRUE},
        {"wv", TRUE},
        {"NH", FALSE},
        {"NEW HAMPSHIRE", FALSE},
        {"FL", FALSE},
        {"TX", FALSE},
        {"", FALSE},
        {"CAL", FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsEFileModule(c.name), c.efile) << c.name;
}

TEST_F(EFileTest, MultipleEFileStatesCountsOnlyAttachedStatesThatFileElectronically)
{
    LoadModules({"NH", "NY"});
    CModuleManager* modules = &theModuleManager;
    theModuleManager.FindModule("CA")->SetAttached(TRUE);
    EXPECT_FALSE(HasMultipleEFileStates(modules));
    theModuleManager.FindModule("NH")->SetAttached(TRUE);
    EXPECT_FALSE(HasMultipleEFileStates(modules)) << "New Hampshire takes no electronic returns";
    theModuleManager.FindModule("NY")->SetAttached(TRUE);
    EXPECT_TRUE(HasMultipleEFileStates(modules));
}

TEST_F(EFileTest, FilingInstructionsAreStoredPreprocessedForEachAttachedModule)
{
    LoadModules({"NY"}, true);
    // New York has no instruction archive; a damaged one stands in for another state.
    ASSERT_TRUE(WriteFileAtomically(PathJoin(programFolder, "NY INSTRUCTIONS.DAT"), "not an archive"));
    EXPECT_TRUE(SaveEFileInstructions(&theModuleManager, -1));
    std::string federal;
    ASSERT_TRUE(theReturnFile.ReadEntry("EF_USWEFFILINGINST", federal));
    EXPECT_NE(federal.find("Federal Electronic Filing Instructions"), std::string::npos);
    EXPECT_EQ(federal.find('\0'), std::string::npos) << "kept without its NUL";
    std::string california;
    ASSERT_TRUE(theReturnFile.ReadEntry("EF_CAWEFFILINGINST", california));
    EXPECT_NE(california.find("California Electronic Filing Instructions for 2007"), std::string::npos) << california;
    EXPECT_FALSE(theReturnFile.HasEntry("EF_NYWEFFILINGINST"));

    // Filing again replaces the pages; a detached state's page stays as it was.
    theModuleManager.FindModule("CA")->SetAttached(FALSE);
    EXPECT_TRUE(SaveEFileInstructions(&theModuleManager, -1));
    EXPECT_TRUE(theReturnFile.HasEntry("EF_CAWEFFILINGINST"));
}
