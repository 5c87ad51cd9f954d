// The review scripts written before the final review: one per attached module in the
// user's data folder, a question for each overridden, estimated or inconsistent field in
// the order of the walk, read back by the interview engine; a script that cannot be
// written leaves no questions, never an older file's.

#include "tests/interview/InterviewTesting.h"

#include "core/DetailList.h"
#include "core/HostServices.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModule.h"
#include "interview/ReviewScripts.h"
#include "interview/engine/InterviewEngine.h"
#include "interview/engine/QuestionRecord.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"

#include <filesystem>

namespace {

class ReviewScriptsTest : public InterviewTest
{
protected:
    void SetUp() override
    {
        InterviewTest::SetUp();
        LoadModules();
    }

    CFormField* Field(const char* name)
    {
        const WORD form = FederalForms()->FindForm("USF1040");
        CFormCopy* copy = FederalForms()->GetCopy(form, 1);
        return copy ? copy->GetField(FederalForms()->FindField(form, name, 0)) : nullptr;
    }
    // Line-item details of a field, amounts in cents.
    static void SetDetails(CFormField* field, std::initializer_list<int64_t> amounts)
    {
        DetailList list{};
        int row = 0;
        for (int64_t amount : amounts)
            SetDetailLine(list, row++, DetailLine{0, "item", amount});
        theReturnFile.AddEntry(DetailEntryName("DL", field), EncodeDetailEntry(list));
    }
    static std::string Script(const std::string& code)
    {
        std::string text;
        ReadWholeFile(PathJoin(Places::Data(), "AD_" + code + "Overrides.ivs"), text);
        return text;
    }
    static size_t Count(const std::string& text, const std::string& part)
    {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
};

} // namespace

TEST_F(ReviewScriptsTest, QuestionsFollowTheWalkAndNameTheNext)
{
    CFormField* interest = Field("L8b"); // details that do not add up
    CFormField* other = Field("L21");    // an estimate; whole dollars with details that round to it
    CFormField* totalTax = Field("L63"); // an overridden calculation
    CFormField* exempt = Field("L8a");   // details that add up
    ASSERT_TRUE(interest && other && totalTax && exempt);
    ASSERT_LT(interest->GetFieldId(), other->GetFieldId());
    ASSERT_LT(other->GetFieldId(), totalTax->GetFieldId());
    interest->SetMoney(10'000);
    SetDetails(interest, {6'000, 3'000});
    exempt->SetMoney(10'000);
    SetDetails(exempt, {6'000, 4'000});
    other->SetMoney(10'000);
    other->SetFlag(FLD_ESTIMATED, TRUE);
    SetDetails(other, {9'960});
    totalTax->SetFlag(FLD_OVERRIDDEN, TRUE);

    WriteReviewScripts(TRUE, TRUE, TRUE);
    const std::string text = Script("US");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.rfind("<Script>// IV_USOverrides.ivs\r\n\r\n\r\n<Question>", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 11), "</Script>\r\n");
    EXPECT_EQ(Count(text, "\n"), Count(text, "\r\n")) << "every line ends in CR LF";
    EXPECT_EQ(Count(text, "<Question>"), 3u);
    // Override0: the interest's details, with the field's caption and an editable input.
    const size_t first = text.find("<Name>\r\nOverride0\r\n");
    const size_t second = text.find("<Name>\r\nOverride1\r\n");
    const size_t third = text.find("<Name>\r\nOverride2\r\n");
    ASSERT_TRUE(first < second && second < third && third != std::string::npos);
    const std::string details = text.substr(first, second - first);
    EXPECT_NE(details.find("Yellow Alert - Field Details Inconsistency"), std::string::npos);
    EXPECT_NE(details.find(":</td><td width=45%><input type=field size=13 field=USF1040.L8b(0)></td>"),
              std::string::npos);
    EXPECT_NE(details.find("<rhControls>\r\nID_CONTINUE\r\n"), std::string::npos);
    EXPECT_NE(details.find("<Next Audit>\r\nOverride1\r\n\r\n<Form>\r\nUSF1040,1\r\n"), std::string::npos);
    // Override1: the estimate, with its own Yes and No and no Continue.
    const std::string estimate = text.substr(second, third - second);
    EXPECT_NE(estimate.find("Yellow Alert - Estimated Field"), std::string::npos);
    EXPECT_NE(estimate.find("<td width=45%>Other income (Form 1040):</td><td width=45%><input type=field size=13 "
                            "field=USF1040.L21(0)></td>"),
              std::string::npos);
    EXPECT_NE(estimate.find("<input type=hidden size=13 field=USF1040.L21(0)>"), std::string::npos);
    EXPECT_NE(estimate.find("name=ID_CLEAR_ESTIMATE src=\"IDB_SLTBTN\" text=\"Yes\""), std::string::npos);
    EXPECT_NE(estimate.find("<rhControls>\r\n~ID_CONTINUE\r\n"), std::string::npos);
    // Override2: the override; the federal return can be filed electronically.
    const std::string override = text.substr(third);
    EXPECT_NE(override.find("Red Alert - Overridden Field"), std::string::npos);
    EXPECT_NE(override.find("This return will not be able to be electronically filed"), std::string::npos);
    EXPECT_NE(override.find("<td width=45%>Total tax (Form 1040):</td><td width=45%><input type=field size=13 "
                            "field=USF1040.L63(0)></td>"),
              std::string::npos);
    EXPECT_NE(override.find("name=ID_CLEAR_OVERRIDE"), std::string::npos);
    EXPECT_NE(override.find("<lhImages>\r\nIDB_OVERRIDE\r\n"), std::string::npos);
    EXPECT_NE(override.find("<Next Audit>\r\nOverride3\r\n"), std::string::npos);

    // The interview reads the questions back.
    CInterviewEngine engine;
    std::string file = "AD_USOverrides.ivs";
    std::string question = "Override2";
    std::unique_ptr<QuestionRecord> record = engine.LoadQuestionFromFile(file, question, Federal());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->m_strForm, "USF1040,1");
    EXPECT_NE(record->m_strText.find("Red Alert"), std::string::npos);

    // Only some kinds, or none: the questions go.
    WriteReviewScripts(FALSE, TRUE, FALSE);
    EXPECT_EQ(Count(Script("US"), "<Question>"), 1u);
    WriteReviewScripts(FALSE, FALSE, FALSE);
    EXPECT_EQ(Script("US"), "<Script>// IV_USOverrides.ivs\r\n\r\n\r\n</Script>\r\n");
}

TEST_F(ReviewScriptsTest, WholeDollarsRoundHalvesAwayFromZeroAndZeroAmountsAskNothing)
{
    CFormField* other = Field("L21"); // whole dollars
    ASSERT_TRUE(other && other->TestFlag(FLD_WHOLEDOLLARS));
    const struct
    {
        int64_t amount;
        std::initializer_list<int64_t> details;
        size_t questions;
    } cases[] = {
        {10'000, {9'960}, 0}, // 99.60 is 100 dollars
        {10'000, {9'940}, 1}, // 99.40 is 99 dollars
        {-100, {-50}, 0},     // -0.50 is -1 dollar
        {0, {5'000}, 0},      // no amount: never asked
        {10'000, {}, 0},      // no details: never asked
    };
    for (const auto& c : cases) {
        theReturnFile.DeleteEntry(DetailEntryName("DL", other));
        other->SetMoney(c.amount);
        if (c.details.size())
            SetDetails(other, c.details);
        WriteReviewScripts(TRUE, TRUE, TRUE);
        EXPECT_EQ(Count(Script("US"), "<Question>"), c.questions) << c.amount;
    }
}

TEST_F(ReviewScriptsTest, EachAttachedStateHasItsOwnScriptAndOnlyNewScriptsAreRead)
{
    California()->SetAttached(TRUE);
    WriteReviewScripts(TRUE, TRUE, TRUE);
    const std::string state = Script("CA");
    EXPECT_EQ(state.rfind("<Script>// IV_USOverrides.ivs\r\n", 0), 0u) << "the same header";
    EXPECT_EQ(GetReviewScriptPath(California()), PathJoin(Places::Data(), "AD_CAOverrides.ivs"));
    EXPECT_EQ(GetReviewScriptPath(nullptr), "");

    // A script that cannot be written leaves none to read: here a folder stands where the
    // file goes. An older script in the program folder is never read either.
    const std::string path = GetReviewScriptPath(Federal());
    CFile::Remove(path);
    std::filesystem::create_directory(path);
    WriteScript("AD_USOverrides", TextScript({{"Override0", "<Text>\nold\n</Text>"}}));
    Field("L63")->SetFlag(FLD_OVERRIDDEN, TRUE);
    WriteReviewScripts(TRUE, TRUE, TRUE);
    EXPECT_FALSE(CInterviewEngine::ScriptFileExists("AD_USOverrides.ivs"));
    CInterviewEngine engine;
    std::string file = "AD_USOverrides.ivs";
    std::string question = "Override0";
    EXPECT_FALSE(engine.LoadQuestionFromFile(file, question, Federal()));
    std::filesystem::remove(path);
}
