// The site map's text model: lines read into their fields, the stored item texts, the
// lines of a module entry read within its bounds, and the targets topics open.

#include "interview/SiteMapItems.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

TEST(SiteMapItems, LinesAreReadIntoTheirFieldsAndStored)
{
    const SiteMapLine step = ReadSiteMapLine("1. Basic Information|Parent|IV_USInterview_Step1");
    EXPECT_EQ(SiteMapLevelOf(step.level), SiteMapLevel::Parent);
    // The first step's folder: step 1, FED, the label, the level as written, the target
    // and two empty fields.
    EXPECT_EQ(MakeSiteMapItemText(1, "FED", step, false), "1|FED|1. Basic Information|Parent|IV_USInterview_Step1||");

    const SiteMapLine topic = ReadSiteMapLine("Refund|child|IV_USStep6_Refund,IV_USStep6_BalDue|USF1040.L73a|USFInterview.HaveBalDue");
    EXPECT_EQ(SiteMapLevelOf(topic.level), SiteMapLevel::Child);
    EXPECT_EQ(MakeSiteMapItemText(6, "FED", topic, false),
              "6|FED|Refund|child|IV_USStep6_Refund,IV_USStep6_BalDue|USF1040.L73a.1|USFInterview.HaveBalDue");
    // A state's line keeps its level upper-cased.
    EXPECT_EQ(MakeSiteMapItemText(4, "CA", topic, true).substr(0, 20), "4|CA|Refund|CHILD|IV");

    // Quotes protect a '|' and are dropped; missing fields are empty; more are ignored.
    const SiteMapLine quoted = ReadSiteMapLine("\"Wages | tips\"|GrandChild");
    EXPECT_EQ(quoted.label, "Wages | tips");
    EXPECT_EQ(SiteMapLevelOf(quoted.level), SiteMapLevel::GrandChild);
    EXPECT_EQ(quoted.target, "");
    EXPECT_EQ(ReadSiteMapLine("a|Child|t|c|s|extra|more").selectorField, "s");

    struct LevelCase
    {
        const char* text;
        SiteMapLevel level;
    };
    for (const LevelCase& c : {LevelCase{"PARENT", SiteMapLevel::Parent}, {"greatgrandchild", SiteMapLevel::GreatGrandChild},
                               {"GreatGreatGrandChild", SiteMapLevel::GreatGreatGrandChild}, {"Parent ", SiteMapLevel::None},
                               {"", SiteMapLevel::None}, {"GREATGREATGREATGRANDCHILD", SiteMapLevel::None}})
        EXPECT_EQ(SiteMapLevelOf(c.text), c.level) << c.text;
}

TEST(SiteMapItems, AModuleEntryIsReadWithinItsBytes)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"lines up to the empty one", "a|Parent\0b|Child\0\0c|Child\0"s, {"a|Parent", "b|Child"}},
        {"an entry that begins with the empty line", "\0a|Parent\0"s, {}},
        {"a last line without its NUL", "a|Parent\0b|Ch"s, {"a|Parent", "b|Ch"}},
        {"no ending empty line", "a|Parent\0"s, {"a|Parent"}},
        {"an empty entry", ""s, {}},
        {"bytes of every value", "\x01\xFF|\x7F\0"s, {"\x01\xFF|\x7F"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadSiteMapEntry(c.bytes), c.lines) << c.name;
}

TEST(SiteMapItems, TheSelectorPicksTheTargetAndUnreadableScriptsAreRefused)
{
    const std::string three = "IV_USA_Q1,IV_USB_Q2,IV_USC_Q3";
    EXPECT_EQ(ChooseSiteMapTarget(three, -1), "IV_USA_Q1");
    EXPECT_EQ(ChooseSiteMapTarget(three, 0), "IV_USA_Q1");
    EXPECT_EQ(ChooseSiteMapTarget(three, 2), "IV_USC_Q3");
    EXPECT_EQ(ChooseSiteMapTarget(three, 5), "IV_USA_Q1"); // no sixth part: the first
    EXPECT_EQ(ChooseSiteMapTarget("IV_USA_Q1,,IV_USC_Q3", 1), "IV_USA_Q1");
    EXPECT_EQ(ChooseSiteMapTarget("", 3), "");

    struct Case
    {
        const char* target;
        bool usable;
        const char* script;
        const char* question;
    };
    const Case cases[] = {
        {"IV_USInterview_Step1", true, "IV_USInterview", "Step1"},
        {"IV_USInterview_Step6", true, "IV_USInterview", "Step6"},
        {"IV_US_Step_Q", true, "IV_US_Step", "Q"},
        {"Step1", false, "", "Step1"}, // no '_': an empty script
        {"IV_US/../../tmp_Q1", false, "IV_US/../../tmp", "Q1"},
        {"IV_US\\evil_Q1", false, "IV_US\\evil", "Q1"},
        {"IV_USInterview_../x", false, "IV_USInterview", "../x"},
        {"IV_U_Q", false, "IV_U", "Q"}, // too short to name a module
    };
    for (const Case& c : cases) {
        std::string script;
        std::string question;
        EXPECT_EQ(SplitQuestionTarget(c.target, script, question), c.usable) << c.target;
        EXPECT_EQ(script, c.script) << c.target;
        EXPECT_EQ(question, c.question) << c.target;
    }
}
