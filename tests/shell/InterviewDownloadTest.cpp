// The W-2 and capital-gains downloads started from the interview's own pages, against
// the loopback services: the page reached from the question that offers it, its entries
// typed as a user types them (the last one still being typed when Download is clicked),
// the download run, and what it wrote into the return.

#include "tests/shell/InterviewAppTesting.h"

#include "core/TaxModule.h"
#include "core/TaxModuleInterface.h"
#include "interview/TaxEdit.h"
#include "interview/TaxTreeCtrl.h"
#include "online/NetWaitBox.h"
#include "online/OfxDownload.h"
#include "platform/framework/Dialog.h"
#include "platform/system/File.h"
#include "platform/testing/TestInput.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/online/OnlineTesting.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/LoopbackSuite.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"

#include <algorithm>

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
    // taxpayer and sent; the questions of W-2s the return holds answered in turn.
    void DownloadW2s(std::initializer_list<int> answers)
    {
        Frame()->SendMessage(WM_COMMAND, ID_FILE_IMPORT_W2);
        Pump();
        ASSERT_EQ(Page(), "IV_USSTEP3_IMPORTWAGES");
        ClickPageField(View(), "USFINTERVIEWA", "W2IMPORTEXPRESS");
        Type("USFINTERVIEWA", "W2IMPORTSSN", "123-45-6789");
        TypeAndStay("USFINTERVIEWA", "W2IMPORTPIN", "4321");
        AnswerProcessing(script);
        for (int answer : answers)
            script.Answer(answer);
        Press("Download");
        EXPECT_EQ(script.Pending(), 0u) << "every question asked";
    }
    // Each copy of "USDW2" as "<employer> <wages>", in order.
    std::vector<std::string> W2s()
    {
        CFormManager* forms = Federal()->GetFormManager();
        const WORD form = forms->FindForm("USDW2");
        std::vector<std::string> w2s;
        for (WORD position = 1; position <= forms->GetCopyCount(form); ++position) {
            CFormCopy* copy = forms->GetCopyAt(form, position);
            w2s.push_back(TextOf(FieldOf(copy, "EmpName")) + " " +
                          std::to_string(FieldOf(copy, "wages")->GetMoney() / 100));
        }
        return w2s;
    }
    // The user's own correction of a W-2's wages on its form, so that the copy in the
    // return is told apart from a downloaded one.
    void CorrectWages(const std::string& w2, int64_t wages)
    {
        CFormManager* forms = Federal()->GetFormManager();
        const std::vector<std::string> w2s = W2s();
        const auto found = std::find(w2s.begin(), w2s.end(), w2);
        ASSERT_NE(found, w2s.end()) << w2;
        CFormCopy* copy = forms->GetCopyAt(forms->FindForm("USDW2"), WORD(found - w2s.begin() + 1));
        Enter(FieldOf(copy, "wages"), std::to_string(wages));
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
    DownloadW2s({IDNO});
    ASSERT_EQ(script.Count(), 2u);
    EXPECT_EQ(script.Texts()[1], question);
    EXPECT_EQ(Page(), "IV_USINTERVIEW_W2LIST") << "the download went through: nothing is wrong";
    EXPECT_EQ(Copies("USDW2"), 1);
    EXPECT_EQ(Money("USDW2", "wages"), 900'00);
    EXPECT_EQ(Money("USF1040", "L7"), 900'00);

    // Again, and Yes: the downloaded W-2 takes the typed one's place.
    DownloadW2s({IDYES});
    ASSERT_EQ(script.Count(), 4u);
    EXPECT_EQ(script.Texts()[3], question);
    EXPECT_EQ(Copies("USDW2"), 1);
    EXPECT_EQ(Money("USDW2", "wages"), 1'000'00);
    EXPECT_EQ(Money("USF1040", "L7"), 1'000'00);

    // Once more: the downloaded W-2 is in the return now, and is asked about as well.
    DownloadW2s({IDYES});
    ASSERT_EQ(script.Count(), 6u);
    EXPECT_EQ(script.Texts()[5], question);
    EXPECT_EQ(Copies("USDW2"), 1);
    EXPECT_EQ(Money("USF1040", "L7"), 1'000'00);
    EXPECT_EQ(Server().Requests("https_a", "POST").size(), 3u);
}

// The service sends two W-2s of one employer number for the taxpayer, "First Employer"
// (its fifth box-12 code on a further copy) and "Second Employer", and the return holds
// both from a download before, their wages corrected by hand. Each answer to "Replace?"
// acts on its own W-2: Yes puts the downloaded one in place of that W-2 and its further
// copy, No keeps that W-2 as it is, and neither touches the other.
TEST_F(InterviewDownloadTest, EachAnswerToReplaceActsOnItsOwnW2Only)
{
    StartDana();
    AnswerNoUntil("IV_USINTERVIEW_W2QUESTION");
    Server().SetKnobs({"w2.reply_file=" + FixturePath("online/w2-same-employer.xml")});
    DownloadW2s({});
    ASSERT_EQ(W2s(), (std::vector<std::string>{"First Employer 1000", "First Employer 0", "Second Employer 2000"}));
    CorrectWages("First Employer 1000", 1100);
    CorrectWages("Second Employer 2000", 2200);
    const auto question = [](const std::string& employer) {
        return "Your return already has the Form W-2 from " + employer + " (EIN 12-3456789) for Dana Reyes.";
    };
    const auto sorted = [](std::vector<std::string> w2s) {
        std::sort(w2s.begin(), w2s.end());
        return w2s;
    };
    const struct
    {
        int first, second;
        std::vector<std::string> after; // sorted
    } rounds[] = {
        {IDYES, IDNO, {"First Employer 0", "First Employer 1000", "Second Employer 2200"}},
        {IDNO, IDYES, {"First Employer 0", "First Employer 1100", "Second Employer 2000"}},
        {IDYES, IDYES, {"First Employer 0", "First Employer 1000", "Second Employer 2000"}},
    };
    for (const auto& round : rounds) {
        SCOPED_TRACE(std::to_string(round.first) + "/" + std::to_string(round.second));
        const size_t shown = script.Count();
        DownloadW2s({round.first, round.second});
        ASSERT_EQ(script.Count(), shown + 3) << ::testing::PrintToString(script.Texts());
        EXPECT_EQ(script.Texts()[shown + 1].substr(0, question("First Employer").size()), question("First Employer"));
        EXPECT_EQ(script.Texts()[shown + 2].substr(0, question("Second Employer").size()), question("Second Employer"));
        EXPECT_EQ(sorted(W2s()), round.after);
        // The W-2s in the return again as the user had corrected them.
        const std::vector<std::string> now = W2s();
        if (std::count(now.begin(), now.end(), "First Employer 1000"))
            CorrectWages("First Employer 1000", 1100);
        if (std::count(now.begin(), now.end(), "Second Employer 2000"))
            CorrectWages("Second Employer 2000", 2200);
    }
    EXPECT_EQ(Money("USF1040", "L7"), 3'300'00);
}

// A capital-gains reply cut inside its third sale: the two read before it are not
// offered as if they were all, the page says why nothing was imported, and the user
// stays on it to try again.
TEST_F(InterviewDownloadTest, ACapitalGainsReplyCutShortIsRefusedWithItsReason)
{
    StartDana();
    const std::string reply = OnlineFixture("gains-whole.xml");
    size_t cut = 0;
    for (int sale = 0; sale < 3; ++sale)
        cut = reply.find("<PROCDET_V100>", cut + 1);
    ASSERT_NE(cut, std::string::npos);
    Server().SetKnobs(
        {"gk.reply_file=" + FixturePath("online/gains-whole.xml"), "gk.truncate=" + std::to_string(cut + 40)});
    Frame()->SendMessage(WM_COMMAND, ID_FILE_IMPORT_GAINSKEEPER);
    Pump();
    ASSERT_EQ(Page(), "IV_USINVESTMENT_Q10B");
    AnswerLogin(script, "gk-user", "gk-pass");
    AnswerProcessing(script);
    script.Answer(IDOK);
    Press("Download");
    ASSERT_EQ(script.Count(), 3u) << ::testing::PrintToString(script.Texts());
    EXPECT_EQ(script.Texts()[2], kDamagedGainsReply);
    EXPECT_EQ(Copies("USDCAPGAIN"), 0);
    EXPECT_EQ(Page(), "IV_USINVESTMENT_Q10B");
}

// A reply larger than a download keeps (4 MB) is refused as too large, not as a
// connection that failed, and nothing is imported.
TEST_F(InterviewDownloadTest, AW2ReplyTooLargeToReadSaysSoAndImportsNothing)
{
    StartDana();
    AnswerNoUntil("IV_USINTERVIEW_W2QUESTION");
    std::string reply = OnlineFixture("w2-two.xml");
    reply.insert(reply.find("<OFX>") + 5, "<!--" + std::string(kLargestOfxReply + 300'000, 'x') + "-->");
    const std::string path = TestPath("large.ofx");
    ASSERT_TRUE(WriteFileAtomically(path, reply));
    Server().SetKnobs({"w2.reply_file=" + path});
    Frame()->SendMessage(WM_COMMAND, ID_FILE_IMPORT_W2);
    Pump();
    ASSERT_EQ(Page(), "IV_USSTEP3_IMPORTWAGES");
    ClickPageField(View(), "USFINTERVIEWA", "W2IMPORTEXPRESS");
    Type("USFINTERVIEWA", "W2IMPORTSSN", "123-45-6789");
    TypeAndStay("USFINTERVIEWA", "W2IMPORTPIN", "4321");
    script.Answer(IDOK).Answer(IDOK); // why, then the page's own "not imported"
    Press("Download");
    ASSERT_EQ(script.Count(), 2u) << ::testing::PrintToString(script.Texts());
    EXPECT_EQ(script.Texts()[0], "The W-2 information received from W2Express for SSN=***-5-6789 was too large: a "
                                 "reply of more than 4 MB is not read.\n\nNothing was imported.");
    EXPECT_EQ(Copies("USDW2"), 0);
}

// A download service whose certificate is refused (expired, or another host's) is not
// a connection that failed: the page's download says the server's identity could not
// be verified and nothing was sent to it, and nothing is imported.
TEST_F(InterviewDownloadTest, AServiceWhoseCertificateIsRefusedIsNotVerifiedAndHearsNothing)
{
    StartDana();
    AnswerNoUntil("IV_USINTERVIEW_W2QUESTION");
    for (const char* listener : {"https_expired", "https_wronghost"}) {
        SCOPED_TRACE(listener);
        theApp.WriteSettingString("Online", "W2ExpressHost", Server().HostPort(listener).c_str());
        theApp.WriteSettingString("Online", "GainsKeeperHost", Server().HostPort(listener).c_str());
        Frame()->SendMessage(WM_COMMAND, ID_FILE_IMPORT_W2);
        Pump();
        ASSERT_EQ(Page(), "IV_USSTEP3_IMPORTWAGES");
        ClickPageField(View(), "USFINTERVIEWA", "W2IMPORTEXPRESS");
        Type("USFINTERVIEWA", "W2IMPORTSSN", "123-45-6789");
        TypeAndStay("USFINTERVIEWA", "W2IMPORTPIN", "4321");
        size_t shown = script.Count();
        script.Answer(IDOK).Answer(IDOK); // why, then the page's own "not imported"
        Press("Download");
        ASSERT_EQ(script.Count(), shown + 2) << ::testing::PrintToString(script.Texts());
        EXPECT_EQ(script.Texts()[shown],
                  "The identity of the W-2 import server of W2Express could not be verified (its certificate was "
                  "refused), so nothing was sent to it for SSN=***-5-6789.\n\nNothing was imported.");
        EXPECT_EQ(Copies("USDW2"), 0);

        Frame()->SendMessage(WM_COMMAND, ID_FILE_IMPORT_GAINSKEEPER);
        Pump();
        ASSERT_EQ(Page(), "IV_USINVESTMENT_Q10B");
        AnswerLogin(script, "gk-user", "gk-pass");
        script.Answer(IDOK);
        shown = script.Count();
        Press("Download");
        ASSERT_EQ(script.Count(), shown + 2) << ::testing::PrintToString(script.Texts());
        EXPECT_EQ(script.Texts().back(), "The identity of the GainsKeeper server could not be verified (its "
                                         "certificate was refused), so nothing was sent to it.\n\nNothing was "
                                         "imported.");
        EXPECT_EQ(Copies("USDCAPGAIN"), 0);
        EXPECT_TRUE(Server().Requests(listener, "POST").empty());
    }
}

// The service's sale: bought 3/1/2005 for 1,234.56, sold 6/15/2007 for 2,000.50; in
// whole dollars 1,235 and 2,001, a long-term gain of 766. With $1,000 of wages and
// $20,000 of other income, single: taxable 21,766 - 5,350 - 3,400 = 13,016. Without the
// gain, 12,250 on the Tax Table's line of 12,275: 782.50 + 667.50 = 1,450; the gain, a
// net capital gain below 31,850, at 5%: 38.30 -> 38, so 1,488 (the table on all 13,016
// gives 1,563).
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
    EXPECT_EQ(Money("USF1040", "L44"), 1'488'00);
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
