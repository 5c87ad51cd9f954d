// The interview's e-file page commands as the running interview view runs them: the
// options that record the e-file choices, the fields cleared for a fresh entry, and the
// check that a state's interview was completed before its return is filed.

#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/ReturnFileHost.h"
#include "core/TaxModule.h"
#include "interview/PageCommands.h"
#include "online/EFileProducts.h"
#include "platform/system/Places.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/online/EFileTesting.h"
#include "tests/online/EFileViewTesting.h"
#include "ui/Messages.h"

namespace {

const std::vector<std::pair<std::string, std::string>> kFilingQuestions = {
    {"FILECA", "<Text>\n<html><body><p>File California.</p></body></html>\n</Text>\n\n<Windows>\nID_HTMLWND\n\n"
               "<Conditions>\nGOTO Done\n</Conditions>\n"},
    {"FILECAX", "<Text>\n<html><body><p>A longer name.</p></body></html>\n</Text>\n\n<Windows>\nID_HTMLWND\n\n"
                "<Conditions>\nGOTO Done\n</Conditions>\n"},
    {"Done", "<Text>\n<html><body><p>Done.</p></body></html>\n</Text>\n\n<Windows>\nID_HTMLWND\n"},
};

class EFilePageCommandsTest : public EFileViewTest
{
protected:
    EFilePageCommandsTest()
    {
        UseOwnProgramFolder();
        AddFakeStates(Places::Program(), {"AL", "NH"}, m_fakeStates);
    }
    void SetUp() override
    {
        EFileViewTest::SetUp();
        WriteScript("IV_USEFileTest.ivs", ViewScript(kFilingQuestions));
    }
    void TearDown() override
    {
        SetReturnFileHost(nullptr);
        EFileViewTest::TearDown();
    }
    void Attach(const char* state) { theModuleManager.FindModule(state)->SetAttached(TRUE); }
    int Flag(const char* name) { return Federal()->GetFieldInt(name); }
    // The e-file worksheet's choice, "" when none.
    std::string Chosen()
    {
        for (const char* field : {"FEDONLY", "PiggyBackAL", "OnlyCA", "PiggyBackCA", "SOCA", "SOAL", "OnlyAL"})
            if (FieldOf(Forms(), "USWEFWksht", field)->GetCheck())
                return field;
        return "";
    }

private:
    std::vector<std::unique_ptr<CFaultModule>> m_fakeStates;
};

} // namespace

TEST_F(EFilePageCommandsTest, TheStateEFileOptionMarksTheFirstKnownAttachedState)
{
    struct Case
    {
        std::vector<const char*> attached;
        const char* choice; // FedStateEF, StateEFOnly or nothing
        const char* chosen;
    };
    const Case cases[] = {
        // Alabama goes with the federal return; filed alone it is marked nowhere.
        {{"AL"}, "FedStateEF", "PiggyBackAL"},
        {{"AL"}, "StateEFOnly", ""},
        // California is filed on its own, with the federal return or without it.
        {{"CA"}, "FedStateEF", "OnlyCA"},
        {{"CA"}, "StateEFOnly", "OnlyCA"},
        {{"CA"}, "", ""},
        // New Hampshire takes no electronic returns: the walk passes it and stops at CA.
        {{"NH", "CA"}, "FedStateEF", "OnlyCA"},
        // Two states that file electronically: nothing is marked.
        {{"AL", "CA"}, "FedStateEF", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.choice) + " " + c.attached.front());
        ASSERT_TRUE(theModuleManager.NewReturn());
        for (const char* state : c.attached)
            Attach(state);
        Open();
        ASSERT_TRUE(Type("USF1040", "SSN", "123456789"));
        if (*c.choice)
            Check(Forms(), "USFInterview", c.choice);
        EXPECT_EQ(Run("IDC_EFOPTIONS"), 1);
        EXPECT_EQ(Chosen(), c.chosen);
        if (*c.chosen) {
            EXPECT_TRUE(FieldOf(Forms(), "USWEFWksht", c.chosen)->TestFlag(0x120000));
        }
        EXPECT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS") << "the interview continues";
        EXPECT_EQ(script.Count(), 0u);
        Close();
    }
}

TEST_F(EFilePageCommandsTest, ChoicesAndFreshEntriesAreRecordedInFederalFieldsAndTheInterviewGoesOn)
{
    const struct
    {
        const char* command;
        std::vector<const char*> cleared; // texts emptied
        const char* flag;                 // a flag set to 1
    } cases[] = {
        {"IDC_CANCELPIGGYBACK", {}, "FedEF"},
        {"IDC_STARTSTATEQNA", {}, "STATEQNAY"},
        {"IDC_ENTEREFIN", {"EFIN", "EFilePassword"}, nullptr},
        {"IDC_SSPIAGREE", {"eftpsspin", "efspsspin", "eftpbdate", "efspbdate", "efdate"}, nullptr},
        {"IDC_SSPINYES", {"efefopin", "eftpsspin", "efspsspin", "eftpbdate", "efspbdate", "efdate"}, nullptr},
        {"IDC_SSPINNO", {"efefopin", "eftpsspin", "efspsspin", "eftpbdate", "efspbdate", "efdate"}, nullptr},
    };
    const char* texts[] = {"EFIN",      "EFilePassword", "efefopin",  "eftpsspin",
                           "efspsspin", "eftpbdate",     "efspbdate", "efdate"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(theModuleManager.NewReturn());
        Open();
        ASSERT_TRUE(Type("USF1040", "SSN", "123456789"));
        for (const char* text : texts)
            Enter(Forms(), "USFInterview", text, "12345");
        EXPECT_EQ(Run(c.command), 1);
        for (const char* text : texts) {
            const bool cleared = std::find_if(c.cleared.begin(), c.cleared.end(),
                                              [&](const char* f) { return std::string(f) == text; }) != c.cleared.end();
            EXPECT_EQ(Federal()->GetFieldText(text), cleared ? "" : "12345") << text;
        }
        if (c.flag) {
            EXPECT_EQ(Flag(c.flag), 1);
        }
        EXPECT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS");
        Close();
    }

    // Whether the return holds an overridden field.
    ASSERT_TRUE(theModuleManager.NewReturn());
    Open();
    ASSERT_TRUE(Type("USF1040", "SSN", "123456789"));
    Run("IDC_EFQUALIFY");
    EXPECT_EQ(Flag("Overridden"), 0);
    Close();
    Open();
    FieldOf(Forms(), "USF1040", "L22")->SetFlag(FLD_OVERRIDDEN, 1);
    Run("IDC_EFQUALIFY");
    EXPECT_EQ(Flag("Overridden"), 1);
    Close();
}

TEST_F(EFilePageCommandsTest, AStateIsFiledOnlyAfterItsInterviewOrTheUsersNo)
{
    Attach("CA");
    CTaxModule* california = theModuleManager.FindModule("CA");
    const std::string question = "You haven't completed the California Q&A. You should complete the California Q&A "
                                 "before attempting to file your California return. \r\n\r\n Would you like to "
                                 "complete the California Q&A now?";
    // No: the interview goes on, and the question is not asked again.
    Open("IV_USEFileTest_FILECA");
    script.Answer(IDNO);
    Run("IDC_FILESTATE");
    ASSERT_EQ(script.Texts(), std::vector<std::string>{question});
    EXPECT_EQ(california->GetFieldInt("STATEQNAY"), 1);
    EXPECT_EQ(Page(), "IV_USEFILETEST_DONE");
    Close();
    Open("IV_USEFileTest_FILECA");
    Run("IDC_FILESTATE");
    EXPECT_EQ(script.Count(), 1u);
    EXPECT_EQ(Page(), "IV_USEFILETEST_DONE");
    Close();

    // Yes: the state's step of the interview instead of going on.
    SetFlagField(california, "STATEQNAY", 0);
    Open("IV_USEFileTest_FILECA");
    script.Answer(IDYES);
    Run("IDC_FILESTATE");
    EXPECT_EQ(script.Count(), 2u);
    EXPECT_EQ(Page(), "IV_USINTERVIEW_STATEQNA");
    Close();

    // A page name of seven characters names no state: the interview goes on.
    SetFlagField(california, "STATEQNAY", 0);
    Open("IV_USEFileTest_FILECAX");
    Run("IDC_FILESTATE");
    EXPECT_EQ(script.Count(), 2u);
    EXPECT_EQ(Page(), "IV_USEFILETEST_DONE");
    Close();
}

TEST_F(EFilePageCommandsTest, BeforeEFilingTheReturnIsSavedAndTheProductsStateChecked)
{
    CReturnFileHost files;
    SetReturnFileHost(&files);
    files.SetAutoSave(true);
    Attach("CA");
    Open("IV_USEFileTest_FILECAX");
    Select(Forms(), "USWEFWksht", "PiggyBackCA");
    script.Answer(IDNO);
    Frame().commands.clear();
    Run("IDC_TESTFOREFMAX");
    EXPECT_EQ(Frame().commands, std::vector<UINT>{ID_FILE_SAVE});
    EXPECT_FALSE(files.GetAutoSave());
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_NE(script.Texts()[0].find("before attempting to E-File your California return."), std::string::npos);
    EXPECT_EQ(Page(), "IV_USEFILETEST_DONE");
    Close();

    // The federal return alone: no state to ask about.
    SetFlagField(theModuleManager.FindModule("CA"), "STATEQNAY", 0);
    Open("IV_USEFileTest_FILECAX");
    Select(Forms(), "USWEFWksht", "FEDONLY");
    Run("IDC_TESTFOREFMAX");
    EXPECT_EQ(script.Count(), 1u);
    EXPECT_EQ(Page(), "IV_USEFILETEST_DONE");
    Close();
}
