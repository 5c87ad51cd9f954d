// The W-2 and capital-gains downloads started from the interview's own pages, against
// the loopback services: the page reached from the question that offers it, its entries
// typed as a user types them (the last one still being typed when Download is clicked),
// the download run, and what it wrote into the return.

#include "tests/shell/InterviewAppTesting.h"

#include "core/TaxModule.h"
#include "core/TaxModuleInterface.h"
#include "interview/TaxEdit.h"
#include "online/NetWaitBox.h"
#include "platform/framework/Dialog.h"
#include "platform/testing/TestInput.h"
#include "tests/online/OnlineTesting.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/LoopbackSuite.h"

namespace {

class InterviewDownloadTest : public LoopbackSuite<InterviewAppTest>
{
protected:
    void SetUp() override
    {
        LoopbackSuite::SetUp();
        PointOnlineAt(theApp, Server());
        StartAndSettle();
    }
    int Copies(const char* form)
    {
        CFormManager* forms = Federal()->GetFormManager();
        return forms->GetCopyCount(forms->FindForm(form));
    }
    // Types into the page's edit of the field and stays in it, as a user does before
    // reaching for the mouse.
    void TypeAndStay(const char* form, const char* field, const std::string& text)
    {
        auto* control = dynamic_cast<CTaxEditFormControl*>(PageControlOf(View(), form, field));
        ASSERT_NE(control, nullptr) << form << "." << field << " on " << Page();
        control->GetEdit()->SetFocus();
        SimulateTyping(*control->GetEdit(), text);
        Pump();
    }
};

TEST_F(InterviewDownloadTest, TheW2AndCapitalGainsDownloadsRunFromTheirPages)
{
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP1");
    Type("USF1040", "TPFName", "Dana");
    Type("USF1040", "TPLName", "Reyes");
    Type("USF1040", "SSN", "123-45-6789");
    AnswerNoUntil("IV_USINTERVIEW_W2QUESTION");

    // The W-2 question offers the download; its page takes the service, the SSN and
    // the PIN, and Download brings the employer's W-2 into the return.
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2QUESTION");
    Press("Download Forms W-2");
    ASSERT_EQ(Page(), "IV_USSTEP3_IMPORTWAGES");
    ClickPageField(View(), "USFINTERVIEWA", "W2IMPORTEXPRESS");
    Type("USFINTERVIEWA", "W2IMPORTSSN", "123-45-6789");
    TypeAndStay("USFINTERVIEWA", "W2IMPORTPIN", "4321");
    AnswerProcessing(script);
    Press("Download");
    EXPECT_EQ(script.Count(), 1u) << (script.Count() > 1 ? script.Texts()[1] : std::string());
    EXPECT_EQ(Page(), "IV_USINTERVIEW_W2LIST");
    ASSERT_EQ(Copies("USDW2"), 1);
    EXPECT_EQ(Text("USDW2", "EmpName"), "Loopback Employer");
    EXPECT_EQ(Money("USDW2", "wages"), 1'000'00);
    EXPECT_EQ(Money("USF1040", "L7"), 1'000'00);
    EXPECT_EQ(Text("USFINTERVIEWA", "W2IMPORTPIN"), "") << "the PIN never stays in the return";
    ASSERT_EQ(Server().Requests("https_a", "POST").size(), 1u);

    // The investments question leads to the capital-gains page; its Download signs in,
    // lists the sales, and writes the one chosen.
    AnswerNoUntil("IV_USINTERVIEW_INVQUESTION");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_INVQUESTION");
    Press("Yes");
    ASSERT_EQ(Page(), "IV_USINVESTMENT_Q10B");
    AnswerLogin(script, "gk-user", "gk-pass");
    AnswerProcessing(script);
    AnswerSummary(script, {0});
    script.Answer(IDOK);
    Press("Download");
    ASSERT_EQ(script.Count(), 5u);
    EXPECT_EQ(script.Texts()[4], "GainsKeeper Import Successful!");
    ASSERT_EQ(Copies("USDCAPGAIN"), 1);
    EXPECT_EQ(Text("USDCAPGAIN", "PROPERTY"), "100SH EXH");
    EXPECT_EQ(Money("USDCAPGAIN", "SALES"), 2'001'00);
    EXPECT_NE(Page(), "IV_USINVESTMENT_Q10B") << "a download that wrote goes on";
}

// Cancel in the wait of a W-2 download changes nothing and says nothing: no message of
// an error, no W-2, the user still on the page.
TEST_F(InterviewDownloadTest, ACancelledW2DownloadSaysNothing)
{
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP1");
    Type("USF1040", "SSN", "123-45-6789");
    AnswerNoUntil("IV_USINTERVIEW_W2QUESTION");
    Press("Download Forms W-2");
    ASSERT_EQ(Page(), "IV_USSTEP3_IMPORTWAGES");
    ClickPageField(View(), "USFINTERVIEWA", "W2IMPORTEXPRESS");
    Type("USFINTERVIEWA", "W2IMPORTSSN", "123-45-6789");
    Type("USFINTERVIEWA", "W2IMPORTPIN", "4321");
    // The service hears the request and never answers; the user cancels the wait.
    theApp.WriteSettingString("Online", "StallTimeout", "120");
    Server().SetKnobs({"https_a.silent=1"});
    bool pressed = false;
    SetNetWaitHookForTests([&](CDialog& box) {
        if (!pressed && !Server().Requests("https_a", "POST").empty()) {
            pressed = true;
            box.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
    });
    Press("Download");
    SetNetWaitHookForTests({});
    EXPECT_TRUE(pressed);
    EXPECT_EQ(script.Count(), 0u) << ::testing::PrintToString(script.Texts());
    EXPECT_EQ(Page(), "IV_USSTEP3_IMPORTWAGES");
    EXPECT_EQ(Copies("USDW2"), 0);
}

} // namespace
