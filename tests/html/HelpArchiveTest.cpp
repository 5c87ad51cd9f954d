// The help archives: topic tables read from their bytes, archives found by their help
// set's name, and the five archives the build makes for the stand-in modules, whose
// every topic must lead to a page (and an anchor) that exists.

#include "html/HelpArchive.h"
#include "platform/system/Text.h"
#include "tests/html/HelpTestSupport.h"
#include "tests/modules/ModuleHarness.h"

#include <cstdlib>
#include <gtest/gtest.h>

TEST(HelpArchive, TopicTablesEndAtTheEmptyKeyOrWhereTheBytesEnd)
{
    using std::string_literals::operator""s;
    struct Case
    {
        const char* name;
        std::string bytes;
        std::vector<std::string> expected; // "key=page"
    };
    const Case cases[] = {
        {"two pairs", "default\0A.HTM\0Backup Files\0B.HTM#X\0\0"s, {"default=A.HTM", "Backup Files=B.HTM#X"}},
        {"pairs after the empty key are not read", "a\0A.HTM\0\0b\0B.HTM\0"s, {"a=A.HTM"}},
        {"no empty key at the end", "a\0A.HTM\0"s, {"a=A.HTM"}},
        {"a key without its page", "a\0A.HTM\0b\0"s, {"a=A.HTM"}},
        {"a page cut short", "a\0A.H"s, {}},
        {"nothing", ""s, {}},
        {"only the end", "\0"s, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> read;
        for (const HelpTopic& topic : ParseHelpTopics(c.bytes))
            read.push_back(topic.key + "=" + topic.page);
        EXPECT_EQ(read, c.expected) << c.name;
    }
}

TEST(HelpArchive, KeysAndPagesAreFoundWithoutRegardToCaseFirstPairFirst)
{
    const HelpTopicTable table = {{"Filing Status", "A.HTM"}, {"FILING STATUS", "B.HTM"}, {"W-2", "W2.HTM#BOX1"}};
    ASSERT_NE(FindHelpTopic(table, "filing status"), nullptr);
    EXPECT_EQ(FindHelpTopic(table, "filing status")->page, "A.HTM");
    EXPECT_EQ(FindHelpTopic(table, "Filing"), nullptr);
    ASSERT_NE(FindHelpTopicByPage(table, "w2.htm#box1"), nullptr);
    EXPECT_EQ(FindHelpTopicByPage(table, "w2.htm#box1")->key, "W-2");
}

TEST(HelpArchive, ArchivesAreFoundInTheProgramFolderWhateverTheirCase)
{
    const std::string folder = UseTestProgramFolder();
    WriteArchive(folder, "Program Help.dat", {"Program Help", {{"default", "A.HTM"}}, {{"A", "<p>a</p>"}}});

    EXPECT_EQ(HelpArchivePath("program help"), PathJoin(folder, "Program Help.dat"));
    // A set with no archive names the file it would be, upper-cased.
    EXPECT_EQ(HelpArchivePath("tax guide"), PathJoin(folder, "TAX GUIDE.DAT"));
    EXPECT_EQ(HelpSetOfArchive(PathJoin(folder, "Program Help.dat")), "PROGRAM HELP");

    // Links are page content: a help set that is not a plain name names no file.
    for (const char* unsafe : {"", "../PROGRAM HELP", "..\\..\\etc\\passwd", "A/B", ".."})
        EXPECT_EQ(HelpArchivePath(unsafe), "") << unsafe;

    CHelpArchive archive;
    ASSERT_TRUE(archive.OpenHelpSet("PROGRAM HELP"));
    EXPECT_EQ(archive.ReadTitle(), "Program Help");
    HelpTopicTable topics;
    EXPECT_TRUE(archive.ReadTopics(topics));
    EXPECT_EQ(topics.size(), 1u);
    EXPECT_FALSE(CHelpArchive().OpenHelpSet("TAX GUIDE"));
}

// The archives of the build, read as the Help Center reads them.
TEST(HelpArchive, EveryTopicOfTheBuiltArchivesLeadsToAPageAndItsAnchor)
{
    struct Set
    {
        const char* name;
        const char* title;
    };
    const Set sets[] = {{"PROGRAM HELP", "Program Help"},
                        {"FEDERAL INSTRUCTIONS", "Federal Instructions"},
                        {"CA INSTRUCTIONS", "California Instructions"},
                        {"TAX GUIDE", "Tax Guide"},
                        {"EXPERT HELP", "Quentley Expert Tax Help"}};
    for (const Set& set : sets) {
        SCOPED_TRACE(set.name);
        CHelpArchive archive;
        ASSERT_TRUE(archive.OpenHelpSet(set.name));
        EXPECT_EQ(archive.ReadTitle(), set.title);
        HelpTopicTable topics;
        ASSERT_TRUE(archive.ReadTopics(topics));
        ASSERT_NE(FindHelpTopic(topics, "default"), nullptr);
        for (const HelpTopic& topic : topics) {
            std::string page = MakeUpper(topic.page);
            std::string setName = set.name;
            if (const size_t slash = page.find('/'); slash != std::string::npos) {
                setName = page.substr(0, slash);
                page = page.substr(slash + 1);
            }
            const size_t hash = page.find('#');
            const std::string entry = "FILE_" + page.substr(0, page.rfind(".HTM", hash));
            CHelpArchive target;
            ASSERT_TRUE(target.OpenHelpSet(setName)) << topic.key;
            std::string text;
            ASSERT_TRUE(target.ReadEntry(entry, text)) << topic.key << " -> " << entry;
            if (hash != std::string::npos) {
                EXPECT_NE(MakeUpper(text).find("<A NAME=\"" + page.substr(hash + 1) + "\">"), std::string::npos)
                    << topic.key;
            }
        }
    }
}

// The index and the search list the keys of a topic table as they stand, so every key of
// a module's instructions is a title; the keys the modules ask for (a form's topic, a
// field's) are those titles, and every form the user can open has one.
TEST(HelpArchive, TheInstructionsSpeakInTitlesThatTheModulesNameAsTheirTopics)
{
    CLoadedReturn loaded(true);
    ASSERT_TRUE(loaded.Ok());
    const std::pair<CFormManager*, const char*> modules[] = {{loaded.Federal(), "FEDERAL INSTRUCTIONS"},
                                                             {loaded.State(), "CA INSTRUCTIONS"}};
    for (const auto& [forms, set] : modules) {
        SCOPED_TRACE(set);
        CHelpArchive archive;
        ASSERT_TRUE(archive.OpenHelpSet(set));
        HelpTopicTable topics;
        ASSERT_TRUE(archive.ReadTopics(topics));
        std::vector<std::string> formNames;
        for (WORD form = 1; form <= forms->GetFormCount(); ++form) {
            char text[kLongTextSize] = {};
            forms->GetFormName(text, form);
            formNames.push_back(MakeUpper(text));
            if (forms->TestFormKind(form, FORMKIND_FORM | FORMKIND_DOCUMENT | FORMKIND_WORKSHEET)) {
                forms->GetFormHelpTopic(text, form);
                EXPECT_NE(FindHelpTopic(topics, text), nullptr) << formNames.back() << " asks for \"" << text << '"';
            }
            for (WORD field = 1; field <= forms->GetFieldCount(form); ++field) {
                forms->GetFieldHelpTopic(text, form, field);
                if (text[0]) {
                    EXPECT_NE(FindHelpTopic(topics, text), nullptr)
                        << formNames.back() << " asks for \"" << text << '"';
                }
            }
        }
        for (const HelpTopic& topic : topics) {
            const std::string key = MakeUpper(topic.key);
            for (const std::string& name : formNames)
                EXPECT_FALSE(key == name || key.rfind(name + "_", 0) == 0) << "the index lists " << topic.key;
        }
    }
}
