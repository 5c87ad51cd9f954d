// The helpers between the modules and the rest of the program: copies by locator, flag
// fields, the state instructions and interview script, decimals from the layout,
// versions, the expert-help page and the arrow marks of forms.

#include "core/ModuleHelpers.h"
#include "core/ArrowGlyph.h"
#include "core/ExpertHelpPage.h"
#include "platform/testing/TestDC.h"
#include "tests/core/ModuleHostTesting.h"

namespace {

class ModuleHelpersTest : public ModuleHostTest
{};

TEST_F(ModuleHelpersTest, LocatorsFindAndDeleteCopies)
{
    LoadModules();
    CFormManager* f = FederalForms();
    CFormCopy* first = NewCopy(f, "USDW2");
    CFormCopy* second = NewCopy(f, "USDW2");
    const WORD w2 = f->FindForm("USDW2");
    EXPECT_EQ(FindFormCopy({1, 0, w2, 2, 0}), second);
    EXPECT_EQ(FindFormCopy({1, 0, w2, 0, 0}), nullptr); // copy 0: the module is not asked
    EXPECT_EQ(FindFormCopy({0, 0, w2, 1, 0}), nullptr);
    EXPECT_EQ(FindFormCopy({1, 0, 0, 1, 0}), nullptr);
    EXPECT_EQ(FindFormCopy({3, 0, w2, 1, 0}), nullptr); // no third module
    EXPECT_EQ(FindFormCopy({1, 0, w2, 9, 0}), nullptr);

    ASSERT_TRUE(theReturnFile.AddEntry("DL_FEDERAL_USDW2_001_WAGES_000", "x"));
    EXPECT_EQ(DeleteFormCopyAt({1, 0, w2, 1, 0}), 1);
    EXPECT_FALSE(theReturnFile.HasEntry("DL_FEDERAL_USDW2_001_WAGES_000"));
    EXPECT_EQ(DeleteFormCopyAt({1, 0, w2, 1, 0}), 0);
    EXPECT_EQ(f->GetCopyAt(w2, 1), second);
    (void)first;

    EXPECT_FALSE(HasOpenFormCopy(Federal()));
    second->SetFlag(COPY_SHOWN, 1);
    EXPECT_TRUE(HasOpenFormCopy(Federal()));
    EXPECT_FALSE(HasOpenFormCopy(California()));
    EXPECT_FALSE(HasOpenFormCopy(nullptr));
}

TEST_F(ModuleHelpersTest, FlagFieldsAreSetAsAnEntry)
{
    LoadModules();
    SetFlagField(Federal(), "EFAlerted", 1);
    CFormField* alerted = FederalForms()->FindNamedField("EFAlerted");
    ASSERT_NE(alerted, nullptr);
    EXPECT_EQ(alerted->GetCheck(), 1);
    EXPECT_TRUE(alerted->TestFlag(FLD_ENTRYMARK));
    SetFlagField(Federal(), "EFAlerted", 0);
    EXPECT_EQ(alerted->GetCheck(), 0);
    SetFlagField(Federal(), "NoSuchField", 1); // nothing happens
    SetFlagField(nullptr, "EFAlerted", 1);
}

TEST_F(ModuleHelpersTest, StateInstructionsPickOneItem)
{
    LoadModules();
    Enter(FederalForms(), "USFInterview", "StateInstructions", "2");
    EXPECT_EQ(SelectStateInstructions(Federal(), "A|B|C"), "C");
    EXPECT_EQ(SelectStateInstructions(Federal(), "A|B|"), "A"); // the chosen item is empty
    EXPECT_EQ(SelectStateInstructions(Federal(), "Only one"), "Only one");
    EXPECT_EQ(SelectStateInstructions(nullptr, "A|B|C"), "A|B|C");
    Enter(FederalForms(), "USFInterview", "StateInstructions", "0");
    EXPECT_EQ(SelectStateInstructions(Federal(), "A|B|C"), "A");
}

TEST_F(ModuleHelpersTest, TheStateStepScriptFollowsWhereTheTaxpayerLives)
{
    EXPECT_EQ(GetStateQnAScript(), "IV_USINTERVIEW_"); // no federal module
    LoadModules();
    EXPECT_EQ(GetStateQnAScript(), "IV_USInterview_Step4NoState");
    Enter(FederalForms(), "USF1040", "State", "FL"); // not a state of the list
    EXPECT_EQ(GetStateQnAScript(), "IV_USInterview_Step4NoState");
    Enter(FederalForms(), "USF1040", "State", "CA");
    EXPECT_EQ(GetStateQnAScript(), "IV_USINTERVIEW_STEP4DESKTOP");
    California()->SetAttached(TRUE);
    EXPECT_EQ(GetStateQnAScript(), "IV_USInterview_StateQnA");
    Enter(FederalForms(), "USF1040", "State", "FL");
    EXPECT_EQ(GetStateQnAScript(), "IV_USInterview_StateQnA");
}

TEST_F(ModuleHelpersTest, DecimalsComeFromTheFormLayout)
{
    LoadModules();
    CFormManager* f = FederalForms();
    const WORD depreciation = f->FindForm("USWDEPR");
    EXPECT_EQ(GetFieldDecimals(Federal(), depreciation, f->FindField(depreciation, "BUSPCT", 0)), 2);
    EXPECT_EQ(GetFieldDecimals(Federal(), depreciation, f->FindField(depreciation, "BASIS", 0)), 0);
    EXPECT_EQ(GetFieldDecimals(Federal(), depreciation, 0), 0);
    const WORD interview = f->FindForm("USFInterview"); // a form without a layout
    EXPECT_EQ(GetFieldDecimals(Federal(), interview, 1), 0);
}

TEST_F(ModuleHelpersTest, VersionsOfTheInstalledAndRunningModules)
{
    EXPECT_EQ(GetModuleIniVersion("Fed"), "7.0.1");
    EXPECT_EQ(GetModuleIniVersion("FEDERAL"), "7.0.1");
    EXPECT_EQ(GetModuleIniVersion("CA"), "7.0.1");
    EXPECT_EQ(GetModuleIniVersion("NY"), "");

    LoadModules();
    ProgramVersions versions;
    GetProgramVersions(versions, theModuleManager);
    EXPECT_EQ(versions.federalCalc, 7u << 16);
    EXPECT_EQ(versions.federalPrint, 7u << 16);
    EXPECT_EQ(versions.program, 0u); // the test program carries no version
    EXPECT_EQ(versions.reserved1 + versions.reserved2, 0u);
    EXPECT_EQ(FormatVersion(versions.federalCalc), "7.0");
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(ExpertHelpPage, TopicsFillTwoColumnsUnderTheTaxTip)
{
    EXPECT_EQ(BuildExpertHelpPage("Tip", {}, 1), "topic:EXPERT HELP/default");

    const std::string three = BuildExpertHelpPage("", {"EXPERT HELP/Wages", "Set\\Interest", "Dividends"}, 1);
    ASSERT_EQ(three.rfind("string:<HTML><Body topmargin=\"0\"", 0), 0u);
    const size_t second = three.find("<td width=\"50%\"");
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(Count(three.substr(0, second), "<li>"), 2u);
    EXPECT_EQ(Count(three.substr(second), "<li>"), 1u);
    EXPECT_NE(three.find("<li><a href=\"topic:EXPERT HELP/Wages\"><font size=\"2\" color=#075AAF>Wages</font></a>"
                         "</li>"),
              std::string::npos);
    EXPECT_NE(three.find("topic:EXPERT HELP/Interest\""), std::string::npos);
    EXPECT_NE(three.find("topic:EXPERT HELP/Dividends\""), std::string::npos);
    EXPECT_NE(three.find("cellspacing=\"10\" border=\"0\">"), std::string::npos); // borderFlag 1
    EXPECT_EQ(three.find("idb_taxtip"), std::string::npos);
    const std::string end = "</ul><p>&nbsp;</p></td></tr></table></td></tr></table></td></tr></table></body></html>";
    ASSERT_GT(three.size(), end.size());
    EXPECT_EQ(three.substr(three.size() - end.size()), end);

    const std::string one = BuildExpertHelpPage("", {"EXPERT HELP/Wages"}, 0);
    EXPECT_EQ(one.find("<td width=\"50%\""), std::string::npos);
    EXPECT_NE(one.find("cellspacing=\"10\" border=\"10\">"), std::string::npos);

    const std::string tipped = BuildExpertHelpPage("Charity", {"A/One", "A/Two"}, 1);
    EXPECT_NE(tipped.find("<img src=\"idb_taxtip\">"), std::string::npos);
    EXPECT_NE(tipped.find("<a href=\"topic:EXPERT HELP/Charity\">Tax Tip: Charity</a>"), std::string::npos);
    EXPECT_NE(tipped.find("valign=\"top\">&nbsp;<br><ul>"), std::string::npos);
}

// Marks drawn on a plain device (1 unit a pixel): the glyph box of a 10-point mark is
// 200 high and 120 wide.
TEST(ArrowGlyph, MarksAreTrianglesPlacedInTheirCell)
{
    struct Case
    {
        int fontKind;
        const char* text;
        UINT flags;
        CRect expected; // the triangle's bounds
    };
    const CRect cell(0, 0, 400, 300);
    const Case cases[] = {
        {2, "u", 0, {20, 80, 100, 220}},   // right: 40 x 70 % of 200, centred in the box at the left
        {4, "1", 0, {30, 80, 110, 220}},   // kind 4 moves a right arrow 5 % of h further right
        {2, "t", 1, {160, 80, 240, 220}},  // left, the box centred in the cell
        {4, "4", 2, {280, 110, 400, 190}}, // up, the box at the right edge: 60 x 40 %
        {2, "q", 0, {0, 110, 120, 190}},   // down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CTestDC dc;
        EXPECT_EQ(DrawArrowGlyph(dc, c.text, c.fontKind, 10, cell, c.flags), 1);
        ASSERT_FALSE(dc.Calls().empty());
        const CRect bounds = dc.Calls().front().bounds;
        EXPECT_NEAR(bounds.left, c.expected.left, 1);
        EXPECT_NEAR(bounds.top, c.expected.top, 1);
        EXPECT_NEAR(bounds.right, c.expected.right, 1);
        EXPECT_NEAR(bounds.bottom, c.expected.bottom, 1);
        EXPECT_EQ(dc.Calls().front().color, RGB(0, 0, 0));
    }
    CTestDC dc;
    EXPECT_EQ(DrawArrowGlyph(dc, "x", 2, 10, cell, 0), 1); // handled, nothing drawn
    EXPECT_EQ(DrawArrowGlyph(dc, "u", 1, 10, cell, 0), 0); // not an arrow font
    EXPECT_EQ(DrawArrowGlyph(dc, "", 2, 10, cell, 0), 0);
    EXPECT_TRUE(dc.Calls().empty());
}

} // namespace
