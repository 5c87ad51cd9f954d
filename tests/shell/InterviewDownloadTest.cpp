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
#include "interview/TaxTreeCtrl.h"
#include "platform/testing/TestInput.h"
#include "tests/online/OnlineTesting.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/LoopbackSuite.h"
#include "ui/Messages.h"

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
    // The W-2 download page reached from the File menu's command, filled for the
    // taxpayer and sent; the question of a W-2 the return holds answered.
    void DownloadW2s(int answer)
    {
        Frame()->SendMessage(WM_COMMAND, ID_FILE_IMPORT_W2);
        Pump();
        ASSERT_EQ(Page(), "IV_USSTEP3_IMPORTWAGES");
        ClickPageField(View(), "USFINTERVIEWA", "W2IMPORTEXPRESS");
        Type("USFINTERVIEWA", "W2IMPORTSSN", "123-45-6789");
        TypeAndStay("USFINTERVIEWA", "W2IMPORTPIN", "4321");
        AnswerProcessing(script);
        script.Answer(answer);
        Press("Download");
    }
    void StartDana()
    {
        ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP1");
        Type("USF1040", "TPFName", "Dana");
        Type("USF1040", "TPLName", "Reyes");
        Type("USF1040", "SSN", "123-45-6789");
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

// The loopback service sends the W-2 of "Loopback Employer" (12-3456789) for SSN
// 123-45-6789 with $1,000 of wages, every time it is asked.
TEST_F(InterviewDownloadTest, AW2TheReturnHoldsIsReplacedAfterAQuestionOrLeftOutNeverAddedTwice)
{
    StartDana();
    AnswerNoUntil("IV_USINTERVIEW_W2QUESTION");
    // The same W-2, typed by hand first (the employer's number as the form prints it).
    ClickPageField(View(), "USFInterview", "HaveW2Yes");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2ENTRY");
    Type("USDW2", "EmpName", "Loopback Employer");
    Type("USDW2", "EIN", "12-3456789");
    Type("USDW2", "wages", "900");
    Continue();
    ClickPageField(View(), "USFInterview", "MoreW2No");
    ASSERT_EQ(Copies("USDW2"), 1);
    ASSERT_EQ(Money("USF1040", "L7"), 900'00);

    // Downloaded: the question names the employer and the employee; No keeps the W-2
    // typed and leaves the downloaded one out.
    const std::string question = "Your return already has the Form W-2 from Loopback Employer (EIN 12-3456789) "
                                 "for Dana Reyes.\n\nReplace it with the Form W-2 just downloaded? No keeps the "
                                 "one in your return and leaves the downloaded one out.";
    DownloadW2s(IDNO);
    ASSERT_EQ(script.Count(), 2u);
    EXPECT_EQ(script.Texts()[1], question);
    EXPECT_EQ(Page(), "IV_USINTERVIEW_W2LIST") << "the download went through: nothing is wrong";
    EXPECT_EQ(Copies("USDW2"), 1);
    EXPECT_EQ(Money("USDW2", "wages"), 900'00);
    EXPECT_EQ(Money("USF1040", "L7"), 900'00);

    // Again, and Yes: the downloaded W-2 takes the typed one's place.
    DownloadW2s(IDYES);
    ASSERT_EQ(script.Count(), 4u);
    EXPECT_EQ(script.Texts()[3], question);
    EXPECT_EQ(Copies("USDW2"), 1);
    EXPECT_EQ(Money("USDW2", "wages"), 1'000'00);
    EXPECT_EQ(Money("USF1040", "L7"), 1'000'00);

    // Once more: the downloaded W-2 is in the return now, and is asked about as well.
    DownloadW2s(IDYES);
    ASSERT_EQ(script.Count(), 6u);
    EXPECT_EQ(script.Texts()[5], question);
    EXPECT_EQ(Copies("USDW2"), 1);
    EXPECT_EQ(Money("USF1040", "L7"), 1'000'00);
    EXPECT_EQ(Server().Requests("https_a", "POST").size(), 3u);
}

// The service's sale: bought 3/1/2005 for 1,234.56, sold 6/15/2007 for 2,000.50; in
// whole dollars 1,235 and 2,001, a long-term gain of 766. With $1,000 of wages and
// $20,000 of other income, single: taxable 21,766 - 5,350 - 3,400 = 13,016, taxed at the
// middle of its Tax Table line, 13,025: 782.50 + 15% of 5,200 = 1,562.50 -> 1,563
// (without the gain, 12,250 on the line of 12,275: 782.50 + 667.50 = 1,450).
TEST_F(InterviewDownloadTest, AnImportedSaleReachesScheduleDLine13AndTheTax)
{
    StartDana();
    AnswerNoUntil("IV_USINTERVIEW_W2QUESTION");
    Press("Download Forms W-2");
    ClickPageField(View(), "USFINTERVIEWA", "W2IMPORTEXPRESS");
    Type("USFINTERVIEWA", "W2IMPORTSSN", "123-45-6789");
    TypeAndStay("USFINTERVIEWA", "W2IMPORTPIN", "4321");
    AnswerProcessing(script);
    Press("Download");
    ASSERT_EQ(Copies("USDW2"), 1);
    EnterMoney("USF1040", "L21", 20'000'00);
    ASSERT_EQ(Money("USF1040", "L44"), 1'450'00);

    Frame()->SendMessage(WM_COMMAND, ID_FILE_IMPORT_GAINSKEEPER);
    Pump();
    ASSERT_EQ(Page(), "IV_USINVESTMENT_Q10B");
    AnswerLogin(script, "gk-user", "gk-pass");
    AnswerProcessing(script);
    AnswerSummary(script, {0});
    script.Answer(IDOK);
    Press("Download");
    ASSERT_EQ(Copies("USDCAPGAIN"), 1);
    ASSERT_EQ(Copies("USSchD"), 1);
    EXPECT_EQ(Money("USSchD", "L8D"), 2'001'00);
    EXPECT_EQ(Money("USSchD", "L8E"), 1'235'00);
    EXPECT_EQ(Money("USSchD", "L15"), 766'00);
    EXPECT_EQ(Money("USSchD", "L7"), 0);
    EXPECT_EQ(Money("USSchD", "L16"), 766'00);
    EXPECT_EQ(Money("USF1040", "L13"), 766'00);
    EXPECT_EQ(Money("USF1040", "L22"), 21'766'00);
    EXPECT_EQ(Money("USF1040", "L43"), 13'016'00);
    EXPECT_EQ(Money("USF1040", "L44"), 1'563'00);
}

// A sale typed on the investments page's own list: Add, the sale's page, and back to the
// list, Form 1040 line 13 showing it. Bought 2/1/2007 for 4,000, sold 5/1/2007 for 1,000:
// a short-term loss of 3,000, all of it allowed.
TEST_F(InterviewDownloadTest, ASaleTypedOnTheInvestmentsPageReachesLine13)
{
    StartDana();
    AnswerNoUntil("IV_USINTERVIEW_INVQUESTION");
    Press("Yes");
    ASSERT_EQ(Page(), "IV_USINVESTMENT_Q10B");
    Press("Add");
    ASSERT_EQ(Page(), "IV_USINVESTMENT_SALEENTRY");
    Type("USDCAPGAIN", "PROPERTY", "40 sh Harbor Co");
    Type("USDCAPGAIN", "ACQUIRED", "02/01/2007");
    Type("USDCAPGAIN", "SOLD", "05/01/2007");
    Type("USDCAPGAIN", "SALES", "1000");
    Type("USDCAPGAIN", "BASIS", "4000");
    Continue();
    EXPECT_EQ(Page(), "IV_USINVESTMENT_Q10B");
    ASSERT_EQ(Copies("USDCAPGAIN"), 1);
    EXPECT_EQ(Copies("USSchD"), 1);
    EXPECT_EQ(Money("USSchD", "L1D"), 1'000'00);
    EXPECT_EQ(Money("USSchD", "L7"), -3'000'00);
    EXPECT_EQ(Money("USSchD", "L21"), -3'000'00);
    EXPECT_EQ(Money("USF1040", "L13"), -3'000'00);
    // The list's Edit opens the sale again; a corrected price changes the line.
    for (CFormControl* control : View().GetPageView().GetDocument().FormControls())
        if (auto* copies = dynamic_cast<CTaxCopyListFormControl*>(control))
            copies->GetTree()->SelectItem(copies->GetTree()->GetChildItem(copies->GetTree()->GetRootItem()));
    Press("Edit");
    ASSERT_EQ(Page(), "IV_USINVESTMENT_SALEEDIT");
    Type("USDCAPGAIN", "SALES", "3500");
    Continue();
    EXPECT_EQ(Page(), "IV_USINVESTMENT_Q10B");
    EXPECT_EQ(Copies("USDCAPGAIN"), 1);
    EXPECT_EQ(Money("USF1040", "L13"), -500'00);
}

} // namespace
