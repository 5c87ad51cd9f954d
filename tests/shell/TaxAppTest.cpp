#include "shell/TaxApp.h"

#include "core/SettingsStore.h"

#include "platform/system/Registry.h"

#include <gtest/gtest.h>

TEST(Settings, ReadsGiveTheDefaultAndCreateNothing)
{
    EXPECT_EQ(theApp.GetSettingInt("Print", "Federal", 1000), 1000);
    EXPECT_EQ(theApp.GetSettingString("Online", "HomePage", "http://example.com/"), "http://example.com/");
    EXPECT_EQ(theApp.GetSettingString("DATA", "SOURCE_CODE", nullptr), "");
    EXPECT_EQ(theApp.GetSettingString("DATA", "SOURCE_CODE"), "");
    EXPECT_FALSE(Registry::KeyExists(RegRoot::CurrentUser, "Software\\Halvornstead Software\\Brelix 2007\\Print"));
    EXPECT_FALSE(Registry::KeyExists(RegRoot::CurrentUser, "Software\\Halvornstead Software\\Brelix 2007\\Online"));
}

TEST(Settings, WritesAreSeenByTheNextReadWithoutRegardToCase)
{
    EXPECT_TRUE(theApp.WriteSettingInt("DATA", "FileSizePrompt", 1));
    EXPECT_EQ(theApp.GetSettingInt("DATA", "FILESIZEPROMPT", 0), 1);
    EXPECT_EQ(theApp.GetSettingInt("Data", "filesizeprompt", 0), 1); // "Data" is the key "DATA"
    EXPECT_TRUE(theApp.WriteSettingInt("WINCOORDS", "LPOS", -1));
    EXPECT_EQ(theApp.GetSettingInt("WINCOORDS", "LPOS", 0), -1);
    EXPECT_TRUE(theApp.WriteSettingString("DATA", "LAST FILE OPENED", "/home/jane/Doe.bx7"));
    EXPECT_EQ(theApp.GetSettingString("DATA", "Last File Opened", ""), "/home/jane/Doe.bx7");
    // Where the store keeps them.
    EXPECT_EQ(Registry::GetDword(RegRoot::CurrentUser, "Software\\Halvornstead Software\\Brelix 2007\\DATA",
                                 "FILESIZEPROMPT"),
              1u);
    // A value of the other type reads as missing, as the framework's profile reads do.
    EXPECT_EQ(theApp.GetSettingInt("DATA", "LAST FILE OPENED", 7), 7);
    EXPECT_EQ(theApp.GetSettingString("DATA", "FILESIZEPROMPT", "none"), "none");
}

TEST(Settings, TheApplicationIsTheStoreOfTheReturnData)
{
    EXPECT_EQ(&Settings(), static_cast<CSettingsStore*>(&theApp));
    Settings().WriteSettingInt("DATA", "CLOSED", 1);
    EXPECT_EQ(theApp.GetSettingInt("DATA", "CLOSED", 0), 1);
}

// Two taxpayers keep separate values, and the section names never show the number.
TEST(Settings, TaxpayerSectionsAreSeparateAndHideTheNumber)
{
    const std::string first = TaxpayerSection("123-45-6789");
    const std::string second = TaxpayerSection("987-65-4321");
    EXPECT_EQ(first.rfind("DATA\\", 0), 0u);
    EXPECT_EQ(first.size(), 25u);
    EXPECT_NE(first, second);
    EXPECT_EQ(TaxpayerSection("123-45-6789"), first);
    EXPECT_EQ(first.find_first_of("0189-"), std::string::npos) << first; // the base-32 alphabet lacks them
    EXPECT_EQ(TaxpayerSection(""), "DATA\\");

    theApp.WriteSettingString(first.c_str(), "BACKUPDATEDAILY", "06/15/2007");
    theApp.WriteSettingString(second.c_str(), "BACKUPDATEDAILY", "06/16/2007");
    EXPECT_EQ(theApp.GetSettingString(first.c_str(), "BACKUPDATEDAILY", ""), "06/15/2007");
    EXPECT_EQ(theApp.GetSettingString(second.c_str(), "BACKUPDATEDAILY", ""), "06/16/2007");
}

// Moving a section takes its values of either kind, keeps what the target already holds,
// and removes the section; there is nothing to move from a section that does not exist.
TEST(Settings, MoveSectionKeepsTheTargetsOwnValues)
{
    theApp.WriteSettingString("DATA\\old", "BACKUPDATEDAILY", "06/15/2007");
    theApp.WriteSettingString("DATA\\old", "BACKUPDATEWEEKLY", "06/10/2007");
    theApp.WriteSettingInt("DATA\\old", "Copies", 3);
    theApp.WriteSettingString("DATA\\new", "BACKUPDATEWEEKLY", "06/14/2007");
    EXPECT_TRUE(theApp.MoveSection("DATA\\old", "DATA\\new"));
    EXPECT_EQ(theApp.GetSettingString("DATA\\new", "BACKUPDATEDAILY", ""), "06/15/2007");
    EXPECT_EQ(theApp.GetSettingString("DATA\\new", "BACKUPDATEWEEKLY", ""), "06/14/2007");
    EXPECT_EQ(theApp.GetSettingInt("DATA\\new", "Copies", 0), 3);
    EXPECT_EQ(theApp.GetSettingString("DATA\\old", "BACKUPDATEDAILY", "gone"), "gone");
    EXPECT_FALSE(theApp.MoveSection("DATA\\old", "DATA\\new"));
}
