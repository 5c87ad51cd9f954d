// The W-2 and capital-gains downloads against the loopback server: both W-2 services
// (OFX over HTTPS and OFX inside SOAP), the services' refusals and error codes, replies
// cut short or without a length, the copy limit, the sign-in and connection failures,
// and what stays in the return (never the PIN); the capital-gains login, its refusals,
// the choice of the sales and the copy limit of its form.

#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "online/GainsKeeperImport.h"
#include "online/W2Import.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "print/DisposalReport.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/online/OnlineTesting.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// The tests see this number in three forms: whole in the request, masked as ***-5-6789 in
// messages, and as the padded last four digits, 000006789, in the transaction id.
constexpr char kSsn[] = "123-45-6789";
constexpr char kPin[] = "4321";

// All tests share one server, while the return, the settings and the script are members and so are
// built anew for each test. A test sets the server's knobs, queues an answer for each dialog in
// the order they will appear, runs the import, and then looks at the texts shown, the requests
// received and the fields of the return.
class DownloadTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { s_server = new CLoopbackServer; }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_server->Started()) << s_server->Error();
        // The server outlives each test, so the requests recorded for the one before must be
        // cleared or the counts of requests would be wrong.
        s_server->Reset();
        ASSERT_TRUE(loaded.Ok());
        // All three services are sent to the same listener, https_a; the tests tell them apart by
        // the path of the request.
        for (const char* key : {"W2ExpressHost", "PaylocityHost", "GainsKeeperHost"})
            settings.WriteSettingString("Online", key, s_server->HostPort("https_a").c_str());
        // The connections are HTTPS, so the settings name the server's own CA file for checking
        // its certificate.
        settings.WriteSettingString("Online", "CAFile", s_server->CaFile().c_str());
        settings.WriteSettingString("Online", "PaylocitySignOnNamespace", "urn:loopback:signon");
    }

    CFormManager* Forms() { return loaded.Federal(); }
    int W2Copies() { return Forms()->GetCopyCount(Forms()->FindForm("USDW2")); }
    CFormField* Interview(const char* name) { return FieldOf(Forms(), "USFINTERVIEWA", name); }
    std::string InterviewText(const char* name) { return TextOf(Interview(name)); }
    // The inputs as the interview page leaves them.
    void TypeInputs(const std::string& ssn, const std::string& pin)
    {
        Enter(Interview("W2IMPORTSSN"), ssn);
        Enter(Interview("W2IMPORTPIN"), pin);
        Enter(Interview("W2IMPORTUSERNAME"), "pat");
        Enter(Interview("W2IMPORTCOMPANY"), "ACME");
    }
    BOOL Import(const std::string& service, const std::string& company = "ACME")
    {
        // The number and the PIN are read back from the interview, so an empty PIN there reaches
        // the import as empty. The user name and the company are passed directly, whatever the
        // interview holds.
        return CW2Import().Import(Forms(), service, InterviewText("W2IMPORTSSN"), InterviewText("W2IMPORTPIN"), "pat",
                                  company);
    }

    static CLoopbackServer* s_server;
    CLoadedReturn loaded;
    COnlineTestSettings settings;
    ModalScript script;
};

CLoopbackServer* DownloadTest::s_server = nullptr;

TEST_F(DownloadTest, BothServicesBringEveryW2IntoTheReturn)
{
    s_server->SetKnobs({"w2.reply_file=" + FixturePath("online/w2-two.xml")});
    for (const char* service : {kW2Express, kPaylocity}) {
        SCOPED_TRACE(service);
        TypeInputs(kSsn, kPin);
        AnswerProcessing(script);
        // The second service sends the same two W-2s: each is asked about, and No keeps
        // its twin (a replacement deletes through the module: InterviewDownloadTest).
        const bool again = W2Copies() != 0;
        // One question for each of the two W-2s already in the return. The answers must be queued
        // after the one for the processing box, which comes first.
        if (again)
            script.Answer(IDNO).Answer(IDNO);
        EXPECT_TRUE(Import(service));
        EXPECT_EQ(W2Copies(), 3); // five box-12 codes take two copies
        // The count runs on over both passes: 1 processing box in the first, then 1 more and 2
        // questions in the second, which makes 4.
        EXPECT_EQ(script.Count(), again ? 4u : 1u);
        // Nothing of the exchange stays in the return.
        for (const char* input : {"W2IMPORTSSN", "W2IMPORTPIN", "W2IMPORTUSERNAME", "W2IMPORTCOMPANY"})
            EXPECT_EQ(InterviewText(input), "") << input;
    }
    const auto requests = s_server->Requests("https_a", "POST");
    ASSERT_EQ(requests.size(), 2u);
    // The server records paths without the leading slash that PaylocityPath returns.
    EXPECT_EQ(requests[0].path, "xmlb2b_router.dll");
    EXPECT_NE(requests[0].body.find("<USERID>123-45-6789</USERID>"), std::string::npos);
    // The id begins with the last four digits of the number, padded with zeros to nine. The
    // closing tag is left out of the search, so more may follow them.
    EXPECT_NE(requests[0].body.find("<TRNUID>000006789"), std::string::npos);
    EXPECT_EQ(requests[1].path, "escher/brelix/w2brelix.asmx");
    // This service gets the company and the user name joined by a caret as its user id, where the
    // other gets the social security number.
    EXPECT_NE(requests[1].body.find("<USERID xmlns=\"\">ACME^pat</USERID>"), std::string::npos);
    EXPECT_EQ(CopyOf(Forms(), "USDW2", 1) != nullptr, true);
    // Money is held in cents: 5200050 is $52,000.50.
    EXPECT_EQ(FieldOf(CopyOf(Forms(), "USDW2", 1), "wages")->GetMoney(), 5200050);
}

TEST_F(DownloadTest, ACompanyCodeWith2000GoesToTheOtherPath)
{
    // The digits 2000 may stand anywhere in the code: ACME2000X contains them, while 2001 does not
    // and keeps the ordinary path.
    EXPECT_EQ(CW2Import::PaylocityPath("ACME2000X"), "/escher2000/brelix/w2brelix.asmx");
    EXPECT_EQ(CW2Import::PaylocityPath("2001"), "/escher/brelix/w2brelix.asmx");
    TypeInputs(kSsn, kPin);
    AnswerProcessing(script);
    EXPECT_TRUE(Import(kPaylocity, "ACME2000X"));
    EXPECT_EQ(s_server->Requests("https_a", "POST").at(0).path, "escher2000/brelix/w2brelix.asmx");
    // The mask hides the first four digits and leaves the last five.
    EXPECT_EQ(MaskedSsn(kSsn), "***-5-6789");
}

TEST_F(DownloadTest, EveryServiceErrorShowsTheServicesMessageAndKeepsTheInputsButThePin)
{
    for (const char* service : {kW2Express, kPaylocity})
        for (const char* code : {"15500", "14600", "2000"}) {
            SCOPED_TRACE(std::string(service) + " " + code);
            s_server->SetKnobs({std::string("w2.error=") + code, "w2.message=Your PIN has expired &amp; more"});
            // Typed again in every pass, because the refusal before it has cleared the PIN.
            TypeInputs(kSsn, kPin);
            const size_t shown = script.Count();
            AnswerProcessing(script);
            script.Answer(IDOK);
            EXPECT_FALSE(Import(service));
            // Two dialogs for each refusal, the processing box and the service's message. It is
            // checked against the count taken before the import because the script's count is
            // never reset in these six passes.
            ASSERT_EQ(script.Count(), shown + 2);
            // The reply carries the ampersand as an XML entity, and the user must see it decoded.
            EXPECT_EQ(script.Texts().back(), "Your PIN has expired & more");
            EXPECT_EQ(W2Copies(), 0);
            EXPECT_EQ(InterviewText("W2IMPORTSSN"), kSsn);
            EXPECT_EQ(InterviewText("W2IMPORTPIN"), "");
            // A refusal by the service is told by its message alone; none of the four failure
            // flags is raised.
            for (const char* flag : {"SignInError", "ConnectionError", "CopyLimitError", "GeneralError"})
                EXPECT_EQ(Interview(flag)->GetInteger(), 0) << flag;
        }
}

// A reply cut short after one whole W-2 may have lost others: nothing is imported and
// the user is told the reply was damaged, never that the import succeeded.
TEST_F(DownloadTest, AReplyCutShortImportsNothingAndSaysSoAndNeedsNoLength)
{
    std::string reply;
    ASSERT_TRUE(ReadWholeFile(FixturePath("online/w2-two.xml"), reply));
    // Puts the cut just before the second W-2's wages. The position is counted from <OFX>, and the
    // declaration sent ahead of it adds 38 characters: with <OFX> at 50 and the wages at 850, say,
    // the cut would be at 850 - 50 + 38 = 838.
    const size_t cut = reply.find("<WAGES>1200") - reply.find("<OFX>") + 38; // the XML declaration it gets
    s_server->SetKnobs(
        {"w2.reply_file=" + FixturePath("online/w2-two.xml"), "w2.truncate=" + std::to_string(cut), "w2.nolength=1"});
    TypeInputs(kSsn, kPin);
    AnswerProcessing(script);
    script.Answer(IDOK);
    EXPECT_FALSE(Import(kW2Express));
    EXPECT_EQ(script.Texts().back(), "The W-2 information received from W2Express for SSN=***-5-6789 was damaged: the "
                                     "reply was cut short or could not be read.\n\nNothing was imported. Please try "
                                     "again later.");
    EXPECT_EQ(W2Copies(), 0);
    EXPECT_EQ(Interview("GeneralError")->GetInteger(), 1);
    EXPECT_EQ(InterviewText("W2IMPORTPIN"), "");
    // A damaged reply is not asked for again, unlike a dropped connection, which may be tried up
    // to three times.
    EXPECT_EQ(s_server->Requests("https_a", "POST").size(), 1u);
    // Without a length the whole reply is read.
    TypeInputs(kSsn, kPin);
    AnswerProcessing(script);
    EXPECT_TRUE(Import(kW2Express));
    EXPECT_EQ(W2Copies(), 3);
    // The flag raised by the failed import is back to 0: TypeInputs does not touch it, so the
    // successful import must have cleared it.
    EXPECT_EQ(Interview("GeneralError")->GetInteger(), 0);
}

TEST_F(DownloadTest, FailuresSetTheirFlagAndSayWhy)
{
    const struct
    {
        const char* name;
        std::vector<std::string> knobs;
        std::string pin;
        bool reachesServer;
        bool replyRead; // the processing box shows
        // Null where the failure raises no flag that the test looks for.
        const char* flag;
        std::string message;
    } cases[] = {
        {"no PIN", {}, "", false, false, "SignInError", "Invalid UserName and/or Password for SSN=***-5-6789"},
        {"server error",
         {"w2.status=500"},
         kPin,
         true,
         false,
         "ConnectionError",
         "Unable to connect to W-2 import servers for SSN=***-5-6789"},
        {"dropped",
         {"https_a.drop=1", "https_a.drop=1", "https_a.drop=1"},
         kPin,
         true,
         false,
         "ConnectionError",
         "Unable to connect to W-2 import servers for SSN=***-5-6789"},
        {"no W-2",
         {"w2.reply_file=" + FixturePath("online/w2-none.xml")},
         kPin,
         true,
         true,
         nullptr,
         "No W-2 information was received from W2Express for SSN=***-5-6789.\n\nNothing was imported."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the requests and knobs of the previous case, so that the counts below belong to
        // this case alone. The dropped case lists its knob three times, once for each send.
        s_server->Reset();
        s_server->SetKnobs(c.knobs);
        TypeInputs(kSsn, c.pin);
        // Answers are used in order, so one is queued for the processing box only where that box
        // appears; otherwise the error message would take it and leave the OK unused.
        if (c.replyRead)
            AnswerProcessing(script);
        script.Answer(IDOK);
        EXPECT_FALSE(Import(kW2Express));
        EXPECT_EQ(script.Texts().back(), c.message);
        if (c.flag) {
            EXPECT_EQ(Interview(c.flag)->GetInteger(), 1);
        }
        EXPECT_EQ(s_server->Requests().empty(), !c.reachesServer);
        EXPECT_LE(s_server->Requests().size(), 3u); // three sends at most
        // These failures clear the social security number as well as the PIN, whereas a refusal by
        // the service keeps the number.
        for (const char* input : {"W2IMPORTSSN", "W2IMPORTPIN"})
            EXPECT_EQ(InterviewText(input), "") << input;
        EXPECT_EQ(W2Copies(), 0);
    }
}

TEST_F(DownloadTest, TheCopyLimitIsReportedBeforeAnyCopyIsWritten)
{
    const WORD form = Forms()->FindForm("USDW2");
    // Leaves room for two copies. The reply holds two W-2s but needs three copies, since one of
    // them takes two, so a check that counted only W-2s would let it through. The ASSERT also ends
    // the loop if a copy cannot be made.
    while (W2Copies() < Forms()->GetMaxCopies(form) - 2)
        ASSERT_NE(NewCopy(Forms(), "USDW2"), nullptr);
    s_server->SetKnobs({"w2.reply_file=" + FixturePath("online/w2-two.xml")});
    TypeInputs(kSsn, kPin);
    AnswerProcessing(script);
    script.Answer(IDOK);
    EXPECT_FALSE(Import(kW2Express));
    EXPECT_EQ(script.Texts().back(), "Unable to import your W-2 tax information - exceeded the number of copies "
                                     "allowed for W-2. SSN=***-5-6789");
    EXPECT_EQ(Interview("CopyLimitError")->GetInteger(), 1);
    // The two free copies are still free: nothing was written before the limit was noticed.
    EXPECT_EQ(W2Copies(), Forms()->GetMaxCopies(form) - 2);
}

// ---- The capital-gains download ----

TEST_F(DownloadTest, TheChosenSalesBecomeCapitalGainCopies)
{
    s_server->SetKnobs({"gk.reply_file=" + FixturePath("online/gains-whole.xml")});
    // The answers follow the order of the dialogs: login, processing box, then the summary in
    // which the sales are chosen.
    AnswerLogin(script, "gk-user", "gk-pass");
    AnswerProcessing(script);
    // Sales are chosen by their place in the list, counted from 0, while the copies they become
    // are counted from 1.
    AnswerSummary(script, {0, 1});
    CGainsKeeperImport import;
    // The result says that the import went through and is not a count: it is 1 here although two
    // sales are written.
    EXPECT_EQ(import.Run(Forms()), 1);
    const WORD form = Forms()->FindForm("USDCAPGAIN");
    ASSERT_EQ(Forms()->GetCopyCount(form), 2);
    CFormCopy* first = CopyOf(Forms(), "USDCAPGAIN", 1);
    EXPECT_EQ(TextOf(FieldOf(first, "PROPERTY")), "100SH EXH");
    EXPECT_EQ(FieldOf(first, "BASIS")->GetMoney(), 123500); // $1,234.56 rounds to $1,235
    EXPECT_EQ(FieldOf(first, "SALES")->GetMoney(), 200100); // $2,000.50 rounds to $2,001
    // The tax withheld is not rounded as the basis and the sales price are: 1234 is $12.34.
    EXPECT_EQ(FieldOf(first, "WH")->GetMoney(), 1234);
    EXPECT_EQ(TextOf(FieldOf(first, "ACQUIRED")), "03/01/2005");
    EXPECT_EQ(TextOf(FieldOf(first, "LONGSHORT")), "LONG");
    CFormCopy* second = CopyOf(Forms(), "USDCAPGAIN", 2);
    EXPECT_EQ(TextOf(FieldOf(second, "ACQUIRED")), "Various");
    EXPECT_EQ(FieldOf(second, "WASHSALE")->GetCheck(), 1);
    // The login went as the connection's account and in the request; the password
    // appears in no other request.
    const auto requests = s_server->Requests("https_a", "POST");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "ofx2.aspx");
    EXPECT_EQ(requests[0].auth, "gk-user:gk-pass");
}

TEST_F(DownloadTest, ADownloadedWashSaleShowsInTheCapitalGainsSummary)
{
    // The report is built from a module manager, so this test imports into the global one's return
    // instead of the fixture's. Unloading first makes it start with freshly loaded modules.
    theModuleManager.UnloadAll();
    ASSERT_TRUE(theModuleManager.LoadModules());
    s_server->SetKnobs({"gk.reply_file=" + FixturePath("online/gains-whole.xml")});
    AnswerLogin(script, "gk-user", "gk-pass");
    AnswerProcessing(script);
    AnswerSummary(script, {1}); // the short-term wash sale acquired on various dates
    CGainsKeeperImport import;
    EXPECT_EQ(import.Run(theModuleManager.GetFederal()->GetFormManager()), 1);
    const std::string report = BuildCapitalGainsReport(&theModuleManager, 16, 0);
    // The report is a string of its own, so the modules can be unloaded before it is examined, and
    // they are gone even if the check fails.
    theModuleManager.UnloadAll();
    // Acquired Various, sold 11/30/2007 for $650; a wash sale shows the sales price as
    // its basis, no loss, and its mark.
    EXPECT_NE(report.find("<TD ALIGN=CENTER>Various</TD><TD ALIGN=RIGHT>11/30/2007</TD><TD ALIGN=RIGHT>650</TD><TD "
                          "ALIGN=RIGHT>650</TD><TD ALIGN=RIGHT>0</TD><TD ALIGN=CENTER><B>X</B></TD>"),
              std::string::npos)
        << report;
}

TEST_F(DownloadTest, ARefusedPasswordAsksAgainAndOtherRefusalsEndTheImport)
{
    // Refused with "Password" in the message: asked again; Cancel ends it silently.
    AnswerLogin(script, "gk-user", "wrong");
    AnswerProcessing(script);
    script.Answer(IDOK); // the service's message
    script.Answer(IDCANCEL);
    CGainsKeeperImport import;
    EXPECT_EQ(import.Run(Forms()), 0);
    // Counted from 0: the login, the processing box, then the service's message.
    EXPECT_EQ(script.Texts()[2], "Invalid Login or Password");
    // The fourth dialog is the second login, which was cancelled; no error message follows it.
    EXPECT_EQ(script.Count(), 4u);

    // Refused for another reason, or a server error: the one error message.
    for (const std::string knob : {"gk.message=Account locked", "gk.status=500"}) {
        SCOPED_TRACE(knob);
        s_server->SetKnobs({knob});
        const size_t shown = script.Count();
        AnswerLogin(script, "gk-user", "gk-pass");
        // A server error brings no reply to process, so the login is followed directly by the
        // final error. A refusal first shows the processing box and the service's own message,
        // four dialogs instead of two.
        if (knob != "gk.status=500") {
            AnswerProcessing(script);
            script.Answer(IDOK);
        }
        script.Answer(IDOK);
        EXPECT_EQ(CGainsKeeperImport().Run(Forms()), 0);
        EXPECT_EQ(script.Texts().back(), "There was an Error in the process, your information was not imported!");
        EXPECT_GT(script.Count(), shown);
    }
    // Covers all three attempts above, the cancelled one included.
    EXPECT_EQ(Forms()->GetCopyCount(Forms()->FindForm("USDCAPGAIN")), 0);
}

// A reply the reader refuses (here a sale of 40 attributes, as a hostile service could
// send megabytes of them) ends with the message of a damaged reply, at once, and writes
// nothing.
TEST_F(DownloadTest, AReplyThatCannotBeReadEndsWithTheErrorMessage)
{
    std::string attributes;
    // The names run from a0 to a39 and are all different, because a repeated attribute would make
    // the XML malformed and the reply would be refused for that instead.
    for (int i = 0; i < 40; ++i)
        attributes += " a" + std::to_string(i) + "=\"\"";
    const std::string path = TestPath("hostile.ofx");
    // Apart from its attributes the reply is complete and holds one sale, so the attributes alone
    // can be the cause of the refusal.
    ASSERT_TRUE(WriteFileAtomically(path, "<OFX><TAX1099MSGSRSV1><TAX1099TRNRS><TAX1099RS><PROCDET_V100" + attributes +
                                              "><NUMSHRS>1</NUMSHRS></PROCDET_V100></TAX1099RS></TAX1099TRNRS>"
                                              "</TAX1099MSGSRSV1></OFX>"));
    s_server->SetKnobs({"gk.reply_file=" + path});
    AnswerLogin(script, "gk-user", "gk-pass");
    AnswerProcessing(script);
    script.Answer(IDOK);
    EXPECT_EQ(CGainsKeeperImport().Run(Forms()), 0);
    // Login, processing box and error message: the summary of sales is never offered.
    ASSERT_EQ(script.Count(), 3u);
    EXPECT_EQ(script.Texts().back(), kDamagedGainsReply);
    EXPECT_EQ(Forms()->GetCopyCount(Forms()->FindForm("USDCAPGAIN")), 0);
}

TEST_F(DownloadTest, NoWritesNothingAndTheFormsLimitStopsTheWriting)
{
    s_server->SetKnobs({"gk.reply_file=" + FixturePath("online/gains-whole.xml"),
                        "gk.reply_file=" + FixturePath("online/gains-whole.xml")});
    const WORD form = Forms()->FindForm("USDCAPGAIN");
    AnswerLogin(script, "gk-user", "gk-pass");
    AnswerProcessing(script);
    // All three sales are marked, but the dialog is left with Cancel, so the choice counts for
    // nothing and the import returns 0.
    AnswerSummary(script, {0, 1, 2}, IDCANCEL);
    EXPECT_EQ(CGainsKeeperImport().Run(Forms()), 0);
    EXPECT_EQ(Forms()->GetCopyCount(form), 0);

    // Leaves room for one copy while three sales will be chosen.
    while (Forms()->GetCopyCount(form) < Forms()->GetMaxCopies(form) - 1)
        ASSERT_NE(NewCopy(Forms(), "USDCAPGAIN"), nullptr);
    AnswerLogin(script, "gk-user", "gk-pass");
    AnswerProcessing(script);
    AnswerSummary(script, {0, 1, 2});
    script.Answer(IDOK);
    // Reaching the limit still counts as an import: the first sale takes the last free copy and
    // stays, and the message tells of the rest. The W-2 import differs, as it checks the limit
    // first and writes nothing.
    EXPECT_EQ(CGainsKeeperImport().Run(Forms()), 1);
    EXPECT_EQ(script.Texts().back(), "You have reached the maximum number Capital Gain forms!");
    EXPECT_EQ(Forms()->GetCopyCount(form), Forms()->GetMaxCopies(form));
}

} // namespace
