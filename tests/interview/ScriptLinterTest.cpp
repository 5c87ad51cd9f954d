// The script linter keeps our own scripts clear of what the format and the condition
// language accept but read differently from how they look; the federal module's
// interview and the state module's pages, as they ship, are clean.

#include "interview/engine/ScriptLinter.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "tests/interview/InterviewTesting.h"

#include <gtest/gtest.h>

namespace {

std::string Problems(const std::vector<std::string>& problems)
{
    std::string text;
    for (const std::string& problem : problems)
        text += problem + "\n";
    return text;
}

} // namespace

TEST(ScriptLinter, TheFederalInterviewIsClean)
{
    // The state module's scripts are linted with it: the state step leads into them and
    // they lead back.
    std::map<std::string, std::string> scripts;
    std::set<std::string> known;
    for (const char* folder : {"modules/federal/archive/interview", "modules/california/archive"}) {
        const std::string path = PathJoin(TAX_SOURCE_DIR, folder);
        for (const std::string& name : ListFolder(path)) {
            if (PathExtension(name) != ".ivs")
                continue;
            std::string text;
            ASSERT_TRUE(ReadWholeFile(PathJoin(path, name), text));
            scripts[PathStem(name)] = text;
            known.merge(ScriptQuestionIdentities(PathStem(name), text));
        }
    }
    ASSERT_EQ(scripts.size(), 15u);
    EXPECT_TRUE(known.count("IV_USINTERVIEW_STEP1"));
    EXPECT_TRUE(known.count("IV_CAINTERVIEW_Q1"));
    for (const auto& [name, text] : scripts)
        EXPECT_EQ(Problems(LintScript(name, text, known)), "") << name;
}

TEST(ScriptLinter, TheTrapsOfTheFormatAndTheLanguageAreFound)
{
    struct Case
    {
        const char* what;
        std::string body; // the lines after the name and its empty line
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"NOT before TRUE", "<Conditions>\nIF NOT TRUE GOTO Q2\n</Conditions>\n", "NOT does nothing before TRUE"},
        {"AND and OR in one group", "<Conditions>\nIF HAVECOPY(USDW2) OR TRUE AND FALSE GOTO Q2\n</Conditions>\n",
         "AND and OR in one group"},
        {"a keyword without arguments before more text",
         "<Conditions>\nIF HAVESTATES AND HAVECOPY(USDW2) GOTO Q2\n</Conditions>\n",
         "the keyword HAVESTATES has no argument list"},
        {"a syntax error", "<Conditions>\nIF USF1040 GOTO Q2\n</Conditions>\n", "missing or invalid form"},
        {"an unknown start", "<Conditions>\nWHEN TRUE GOTO Q2\n</Conditions>\n", "must start with IF, GOTO"},
        {"a target that is no question", "<Conditions>\nGOTO Q7\n</Conditions>\n", "Q7 is no question"},
        {"a same-script target with its script", "<Conditions>\nGOTO IV_USTEST_Q2\n</Conditions>\n",
         "written without the script's name"},
        {"a target in a known script that lacks it", "<Conditions>\nGOTO IV_USOTHER_Z9\n</Conditions>\n",
         "IV_USOTHER_Z9 is no question of its script"},
        {"an empty line among conditions", "<Conditions>\nGOTO Q2\n\n</Conditions>\n", "never holds"},
        {"a list without its closing tag", "<Conditions>\nGOTO Q2\n", "not closed by </CONDITIONS>"},
        {"a value tag followed by a tag", "<Form>\n<Windows>\nID_HTMLWND\n", "here the tag \"<Windows>\""},
        {"a SETFIELD list without its empty line", "<SetField>\nUSFINTERVIEW.EFN,1,1\n<Form>\nUSF1040,1\n\n",
         "\"<Form>\" is taken as an entry"},
        {"text beside a tag", "<Form> USF1040\nUSF1040,1\n", "text beside the tag <FORM> is ignored"},
        {"a line outside every block", "<Frm>\nUSF1040,1\n", "a line outside every block is ignored: \"<Frm>\""},
        {"text lines that run together", "<Text>\n<p>one\ntwo</p>\n</Text>\n", "joined without a blank"},
        {"a text that ends with the question", "<Text>\n<p>one</p>\n", "not closed by </Text>"},
    };
    const std::string other = "<Question>\n<Name>\nZ1\n\n</Question>\n";
    std::set<std::string> known = ScriptQuestionIdentities("IV_USOTHER", other);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string script = "<Script>// test\n<Question>\n<Name>\nQ1\n\n" + c.body +
                                   "</Question>\n<Question>\n<Name>\nQ2\n\n</Question>\n</Script>\n";
        std::set<std::string> all = known;
        all.merge(ScriptQuestionIdentities("IV_USTEST", script));
        const std::string problems = Problems(LintScript("IV_USTEST", script, all));
        EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
        EXPECT_EQ(problems.rfind("Q1: ", 0), 0u) << problems;
    }
    // The line after a name must be empty; a question must be closed.
    const std::string problems =
        Problems(LintScript("IV_USTEST", "<Name>\nQ1\n<Text>\nx\n</Text>\n<Name>\nQ2\n\n", known));
    EXPECT_NE(problems.find("Q1: the line after the name is never read"), std::string::npos) << problems;
    EXPECT_NE(problems.find("Q1: the question is not closed by </Question>"), std::string::npos) << problems;
    EXPECT_NE(problems.find("Q2: the question is not closed"), std::string::npos) << problems;
}
