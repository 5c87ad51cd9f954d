// The help search over fixture archives: topic keys, then page texts outside their
// tags, hits under anchors listed under their topic keys, pages of the same title told
// apart, and archives that cannot be searched.

#include "html/HelpSearch.h"
#include "tests/html/HelpTestSupport.h"

#include <gtest/gtest.h>

namespace {

class HelpSearchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = UseTestProgramFolder();
        WriteArchive(folder, "PROGRAM HELP.DAT",
                     {"Program Help",
                      {{"default", "HOME.HTM"},
                       {"Taxes", "TAXES.HTM"},
                       {"Backup Files", "BACKUP.HTM#FILES"},
                       {"Restoring", "backup.htm#restore"},
                       {"Form W-2 Wages", "W2.HTM"}},
                      {
                          {"TAXES", "<TITLE>Taxes</TITLE><BODY>About taxes.</BODY>"},
                          {"HOME", "<HTML><HEAD><TITLE>Welcome&nbsp;Home</TITLE></HEAD><BODY BGCOLOR=\"taxes\">"
                                   "<P>Start <A HREF=\"TAXES.HTM\">here</A>.</P></BODY> and taxes after it</HTML>"},
                          {"BACKUP", "<TITLE>Backups</TITLE><BODY><A NAME=\"FILES\"></A><P>Taxes are kept. More "
                                     "taxes.</P><A NAME=\"RESTORE\"></A><P>Taxes return.</P><A NAME=\"OTHER\"></A>"
                                     "<P>Taxes and taxes elsewhere.</P></BODY>"},
                          {"STATUS1", "<TITLE>Filing Status</TITLE><BODY>Taxes by status, taxes.</BODY>"},
                          {"STATUS2", "<TITLE>Filing Status</TITLE><BODY>More taxes by status.</BODY>"},
                          {"ATTR", "<TITLE>Pictures</TITLE><BODY><IMG ALT=\"taxes\" SRC=\"a.bmp\"></BODY>"},
                          {"W2", "<TITLE>W-2</TITLE><BODY>Wages.</BODY>"},
                      }});
        WriteArchive(folder, "FEDERAL INSTRUCTIONS.DAT",
                     {"Federal Instructions", {{"default", "F.HTM"}, {"USF1040", "F.HTM"}}, {{"F", "<BODY>x</BODY>"}}});
        WriteArchive(folder, "EXPERT HELP.DAT",
                     {"Expert", {{"default", "E.HTM"}, {"Default", "E2.HTM"}}, {{"E", "<BODY>x</BODY>"}}});
        WriteArchive(folder, "CA INSTRUCTIONS.DAT",
                     {"California",
                      {{"default", "C.HTM"}, {"Taxes of California", "C.HTM"}},
                      {{"C", "<TITLE>CA</TITLE><BODY>x</BODY>"}}});
    }
    std::string folder;
};

} // namespace

TEST_F(HelpSearchTest, TopicKeysAreSearchedWithoutRegardToCaseAndWithoutTheDefault)
{
    CHelpSearch search([](const std::string& text) { return static_cast<int>(text.size()); });
    ASSERT_TRUE(search.ReadMainTables());
    EXPECT_TRUE(search.SearchTopics("PROGRAM HELP", "W-2"));
    EXPECT_TRUE(search.SearchTopics("EXPERT HELP", "DEFAULT")); // "default" in any case is not a topic
    EXPECT_TRUE(search.SearchTopics("CA INSTRUCTIONS", "TA"));  // a state's own table and prefix
    EXPECT_TRUE(search.SearchTopics("PROGRAM HELP", "TA"));
    EXPECT_EQ(search.results, (std::vector<std::string>{"Program Help - Form W-2 Wages|W2.HTM",
                                                        "CA Instructions - Taxes of California|C.HTM",
                                                        "Program Help - Taxes|TAXES.HTM"}));
    EXPECT_EQ(search.listed.front(), "Program Help - Form W-2 Wages");
    EXPECT_EQ(search.widest, static_cast<int>(std::string("CA Instructions - Taxes of California").size()));
}

TEST_F(HelpSearchTest, PageTextsAreSearchedOutsideTheirTagsUnderTheirTopicOrTitle)
{
    CHelpSearch search;
    ASSERT_TRUE(search.ReadMainTables());
    ASSERT_TRUE(search.SearchTopics("PROGRAM HELP", "TAXES"));
    ASSERT_TRUE(search.SearchContent("PROGRAM HELP", "TAXES"));
    EXPECT_EQ(search.results, (std::vector<std::string>{
                                  // the topic result first; its page's own hit is already listed
                                  "Program Help - Taxes|TAXES.HTM",
                                  // not in BODY's attribute, but after "</BODY>"
                                  "Program Help - Welcome Home|HOME.HTM",
                                  // hits under anchors of the topic table: one result per anchor
                                  "Program Help - Backup Files|BACKUP.HTM#FILES",
                                  "Program Help - Restoring|BACKUP.HTM#RESTORE",
                                  // under an anchor of no topic: the page's title, which ends the page
                                  "Program Help - Backups|BACKUP.HTM#OTHER",
                                  // two pages of one title
                                  "Program Help - Filing Status|STATUS1.HTM",
                                  "Program Help - Filing Status (2)|STATUS2.HTM",
                              }));
}

// A page listed under its topic is the same page when a hit falls under one of its
// anchors that no topic names: it is not listed again as a numbered second page.
TEST_F(HelpSearchTest, APageListedByItsTitleIsNotListedAgainForAHitUnderAnotherAnchor)
{
    WriteArchive(folder, "PROGRAM HELP.DAT",
                 {"Program Help",
                  {{"default", "FS.HTM"}, {"Filing Status", "FS.HTM"}, {"Head of household", "FS.HTM#HOH"}},
                  {
                      {"FS", "<TITLE>Filing Status</TITLE><BODY><H2>Filing Status</H2><A NAME=\"JOINT\"></A>"
                             "<P>Married filing jointly.</P><A NAME=\"HOH\"></A><P>Filing as head.</P></BODY>"},
                      {"OTHER", "<TITLE>Filing Status</TITLE><BODY>Another page on filing.</BODY>"},
                  }});
    CHelpSearch search;
    ASSERT_TRUE(search.ReadMainTables());
    ASSERT_TRUE(search.SearchTopics("PROGRAM HELP", "FILING"));
    ASSERT_TRUE(search.SearchContent("PROGRAM HELP", "FILING"));
    EXPECT_EQ(search.results, (std::vector<std::string>{
                                  "Program Help - Filing Status|FS.HTM",
                                  // under an anchor its topic names
                                  "Program Help - Head of household|FS.HTM#HOH",
                                  // another page of the same title is numbered
                                  "Program Help - Filing Status (2)|OTHER.HTM",
                              }));
}

TEST_F(HelpSearchTest, ArchivesThatCannotBeSearchedEndTheSearch)
{
    CHelpSearch search;
    std::string failed;
    ASSERT_TRUE(search.ReadMainTables());
    EXPECT_FALSE(search.SearchTopics("NY INSTRUCTIONS", "TA")); // not installed
    WriteArchive(folder, "NY INSTRUCTIONS.DAT", {"New York", {}, {{"P", "<BODY>taxes</BODY>"}}});
    EXPECT_FALSE(search.SearchTopics("NY INSTRUCTIONS", "TA")); // no topic table

    ASSERT_TRUE(search.SearchTopics("PROGRAM HELP", "TAXES"));
    WriteArchive(folder, "PROGRAM HELP.DAT", {"Program Help", {{"default", "A.HTM"}}, {{"A", ""}}});
    EXPECT_FALSE(search.SearchContent("PROGRAM HELP", "TAXES")); // an empty page
    EXPECT_TRUE(search.results.empty());

    DeleteFile(PathJoin(folder, "EXPERT HELP.DAT"));
    EXPECT_FALSE(CHelpSearch().ReadMainTables(&failed));
    EXPECT_EQ(failed, "EXPERT HELP");
}

TEST(HelpSearch, HelpTypesNameTheirHelpSets)
{
    EXPECT_EQ(HelpSetOfType("Federal Instructions"), "FEDERAL INSTRUCTIONS");
    EXPECT_EQ(HelpSetOfType("Expert Tax Help"), "EXPERT HELP");
    EXPECT_EQ(HelpSetOfType("Program Help"), "PROGRAM HELP");
    EXPECT_EQ(HelpSetOfType("CA Instructions"), "CA Instructions");
}
