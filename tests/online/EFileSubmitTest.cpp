// Filing against the loopback servers: the filing copy, the six attempts in their
// order with every failure, refused channels, success and what it records, the
// submit-later copy, the alternate upload page, and no SSN in any address, file name
// or log line.

#include "online/EFileSubmit.h"
#include "core/CipherKeys.h"
#include "core/LogFile.h"
#include "core/ModuleManager.h"
#include "core/PC1Cipher.h"
#include "core/ReturnDataFile.h"
#include "core/SettingsStore.h"
#include "core/TaxDoc.h"
#include "core/TaxModule.h"
#include "online/BankProductRecord.h"
#include "online/EFileCopy.h"
#include "online/EFileStatus.h"
#include "online/NetWaitBox.h"
#include "platform/framework/Dialog.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Process.h"
#include "platform/window/Wnd.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/online/EFileTesting.h"
#include "tests/online/OnlineTesting.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ModalScript.h"
#include "tests/support/ProxyEnvironment.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

constexpr char kSsn[] = "123-45-6789";
constexpr char kDigits[] = "123456789";
constexpr int kHttpBox = 735;
constexpr int kFtpBox = 734;
constexpr char kSubmitted[] = "The submission of the return(s) is complete. The status of the return(s) is known "
                              "within 24-48 hours: choose Check E-File Status to see it.";

class EFileSubmitTest : public EFileServerTest
{
protected:
    void SetUp() override
    {
        EFileServerTest::SetUp();
        if (HasFatalFailure())
            return;
        LinkProgramResources();
        Set("USF1040", "SSN", kSsn);
        EnterFilerAndAddress(Forms());
        CFormCopy* w2 = NewCopy(Forms(), "USDW2");
        ASSERT_NE(w2, nullptr);
        Enter(FieldOf(w2, "EIN"), "12-3456789");
        Enter(FieldOf(w2, "wages"), "52,000.00");
        Enter(FieldOf(w2, "wh"), "9,100.00");
        Mark("FedEF");
        Choose("FEDONLY");
        returnPath = TestPath("Reyes.bx7");
        document.SetPathName(returnPath, false);
        SetEFileDocument(&document);
        ASSERT_TRUE(SaveOpenReturn());
    }

    void TearDown() override
    {
        SetEFileDocument(nullptr);
        EFileTest::TearDown();
    }

    std::string Tag() const { return TaxpayerTag(kSsn); }
    std::string CopyPath() const { return PathJoin(EFileFolder(), Tag() + ".7ef"); }

    static int PressTransfer(ModalRequest& request)
    {
        if (!request.window || (request.resourceId != kHttpBox && request.resourceId != kFtpBox)) {
            ADD_FAILURE() << "Expected an upload box, got \"" << request.title << "\": " << request.text;
            return IDOK;
        }
        request.window->SendMessage(WM_COMMAND, 1165);
        return IDOK;
    }
    // The upload boxes of n attempts, pressed at once.
    static void Boxes(ModalScript& script, int n)
    {
        for (int i = 0; i < n; ++i)
            script.Answer(PressTransfer);
    }

    // The listeners that got an upload (an HTTPS PUT or an FTPS STOR), in order.
    std::vector<std::string> Attempts() const
    {
        std::vector<std::string> listeners;
        for (const LoopbackRequest& r : Server().Requests())
            if (r.method == "PUT" || r.method == "STOR")
                listeners.push_back(r.listener);
        return listeners;
    }

    static std::string EFileLog()
    {
        std::string text;
        ReadWholeFile(PathJoin(CLogFile::Folder(), "ef.log"), text);
        return text;
    }

    CTaxDoc document;
    std::string returnPath;
};

TEST_F(EFileSubmitTest, TheCopyIsTheSavedReturnOwnerOnlyAndNamedByTheTag)
{
    theReturnFile.AddEntry("AppFinal07History", "history");
    theReturnFile.AddEntry("AppF07PtrArray", "pointers");
    std::string path;
    ASSERT_TRUE(CreateEFileCopy(path));
    EXPECT_EQ(path, CopyPath());
    EXPECT_EQ(Tag().size(), 20u);
    struct stat info
    {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);

    CReturnDataFile copy;
    ASSERT_EQ(copy.Open(path), 1);
    EXPECT_FALSE(copy.HasEntry("AppFinal07History"));
    EXPECT_FALSE(copy.HasEntry("AppF07PtrArray"));
    EXPECT_TRUE(copy.HasEntry("MODEFILE_FEDERAL")); // stamped before the save
    copy.Close();
    EXPECT_NE(EFileLog().find("Successfully Opened Efile from temp location for SSN: " + Tag()), std::string::npos);

    // Again: the earlier copy is replaced.
    ASSERT_TRUE(CreateEFileCopy(path));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(EFileFolder()), {}), 1);
}

TEST_F(EFileSubmitTest, TheTypeCodeFollowsTheExtensionAndTheStateAloneChoices)
{
    EXPECT_EQ(GetEFileTypeCode(Federal()), "ef");
    Mark("StateEFOnly");
    EXPECT_EQ(GetEFileTypeCode(Federal()), "ef"); // no state chosen on the worksheet
    Choose("SOCAExt");
    EXPECT_EQ(GetEFileTypeCode(Federal()), "ca");
    Choose("OnlyMNMNp");
    EXPECT_EQ(GetEFileTypeCode(Federal()), "mp");
    Choose("SOIDX");
    EXPECT_EQ(GetEFileTypeCode(Federal()), "ix");
    Mark("Form4868");
    EXPECT_EQ(GetEFileTypeCode(Federal()), "ex");
    EXPECT_EQ(EFileName(Federal()), Tag() + ".7ex");
}

TEST_F(EFileSubmitTest, TheAttemptsRunInOrderUntilOneSucceeds)
{
    // Attempt n fails in its own way; the first attempt not told to fail succeeds.
    const std::vector<std::string> failures = {"https_a.status=500", "https_a.status=503", "ftps_a.stor=550",
                                               "https_b.drop=1",     "https_b.status=204", "ftps_b.after=452"};
    const std::vector<std::string> order = {"https_a", "https_a", "ftps_a", "https_b", "https_b", "ftps_b"};
    const std::vector<int> boxes = {kHttpBox, kHttpBox, kFtpBox, kHttpBox, kHttpBox, kFtpBox};
    for (size_t succeeding = 0; succeeding < 6; ++succeeding) {
        SCOPED_TRACE("attempt " + std::to_string(succeeding + 1) + " succeeds");
        Server().Reset();
        Server().SetKnobs(std::vector<std::string>(failures.begin(), failures.begin() + succeeding));
        Mark("EFiledFinal", false);
        ModalScript script;
        Boxes(script, static_cast<int>(succeeding) + 1);
        script.Answer(IDOK); // the submission is complete
        SubmitEFile(nullptr);
        EXPECT_EQ(Attempts(), std::vector<std::string>(order.begin(), order.begin() + succeeding + 1));
        ASSERT_EQ(script.Count(), succeeding + 2);
        for (size_t i = 0; i <= succeeding; ++i)
            EXPECT_EQ(script.ShownModals()[i].resourceId, boxes[i]) << i;
        EXPECT_EQ(script.Texts().back(), kSubmitted);
        EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 1);
        const std::string log = EFileLog();
        for (size_t i = 1; i <= 6; ++i)
            EXPECT_EQ(log.find("Upload attempt " + std::to_string(i) + " of 6 failed") != std::string::npos,
                      i <= succeeding)
                << i;
        std::filesystem::remove(PathJoin(CLogFile::Folder(), "ef.log"));
    }
    // Each server got the file in the folder of the range: primary 2, backup 8.
    const std::string name = Tag() + ".7ef";
    EXPECT_EQ(Server().Requests("https_b", "PUT").back().path, "07_SSNRANGE08_FNL/" + name);
    EXPECT_EQ(Server().Requests("ftps_b", "CWD").back().path, "/07_SSNRANGE08_FNL");
    EXPECT_TRUE(Server().HasReceived("ftps_b", "07_SSNRANGE08_FNL/" + name));
}

TEST_F(EFileSubmitTest, AFailedSeriesIsReportedAndMayBeTriedAgain)
{
    // Refund of at least $75 with the bank product filing California beside the return.
    theModuleManager.FindModule("CA")->SetAttached(TRUE);
    Mark("FedEF", false);
    Mark("FedStateEF");
    Set("USFInterview", "HSBC_RALType", "RAL");
    Choose("PiggyBackCA");
    ASSERT_GE(Federal()->GetFieldMoney("RefundOwe"), 7500);
    const int64_t refund = Federal()->GetFieldMoney("RefundOwe");

    Server().SetKnobs({"https_a.status=500", "https_a.status=500", "ftps_a.after=452", "https_b.status=500",
                       "https_b.status=500", "ftps_b.login=1"});
    ModalScript script;
    Boxes(script, 6);
    script.Answer(IDNO);
    SubmitEFile(nullptr);
    ASSERT_EQ(script.Count(), 7u);
    EXPECT_NE(script.Texts()[6].find("Would you like to try submitting e-file(s) again?"), std::string::npos);
    EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 0);
    EXPECT_EQ(Federal()->GetFieldInt("EFileFTPOK"), 0);
    EXPECT_EQ(Federal()->GetFieldMoney("RefundOweEfiled"), 0);
    // Nothing was sent, so nothing is recorded as sent: no filing stamp, no copy left.
    EXPECT_FALSE(IsHSBCStateSubmitted(kSsn, "CA"));
    EXPECT_FALSE(FileExists(CopyPath()));
    EXPECT_FALSE(theReturnFile.HasEntry("MODEFILE_FEDERAL"));
    EXPECT_FALSE(theReturnFile.HasEntry("MODEFILE_CA"));
    EXPECT_NE(EFileLog().find("ERROR: Failed to Submit Efile for SSN: " + Tag()), std::string::npos);
    // What the page after it says: the servers refused, each answer once.
    EXPECT_EQ(Federal()->GetFieldInt("EFNotSentRefused"), 1);
    EXPECT_EQ(Federal()->GetFieldText("EFNotSentCodes"), "500, 452, 530");
    EXPECT_EQ(Federal()->GetFieldInt("EFNotSentNoAnswer"), 0);
    EXPECT_EQ(Federal()->GetFieldInt("EFNotSentUnreachable"), 0);
    EXPECT_EQ(Federal()->GetFieldInt("EFNotSentCancelled"), 0);

    // Yes starts the series again; the first attempt of the second series is taken.
    Server().Reset();
    Server().SetKnobs({"https_a.status=500", "https_a.status=500", "ftps_a.after=452", "https_b.status=500",
                       "https_b.status=500", "ftps_b.login=1"});
    ModalScript again;
    Boxes(again, 6);
    again.Answer(IDYES);
    Boxes(again, 1);
    again.Answer(IDOK);
    SubmitEFile(nullptr);
    EXPECT_EQ(again.Count(), 9u);
    EXPECT_EQ(Attempts().size(), 6u); // the refused FTPS login never reached a STOR
    EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 1);
    EXPECT_EQ(Federal()->GetFieldInt("EFileFTPOK"), 1);
    EXPECT_EQ(Federal()->GetFieldMoney("RefundOweEfiled"), refund);
    EXPECT_TRUE(IsHSBCStateSubmitted(kSsn, "CA"));
    // The filed copy is gone from this machine; the server has it.
    EXPECT_FALSE(FileExists(CopyPath()));
    EXPECT_TRUE(Server().HasReceived("https_a", "07_SSNRANGE02_FNL/" + Tag() + ".7ef"));
    // Sent: when and to which server; no reason of the earlier series is left.
    EXPECT_EQ(Federal()->GetFieldText("EFSentServer"), Server().HostPort("https_a"));
    EXPECT_EQ(Federal()->GetFieldText("EFSentWhen").size(), 19u) << Federal()->GetFieldText("EFSentWhen");
    EXPECT_EQ(Federal()->GetFieldInt("EFNotSentRefused"), 0);
    EXPECT_EQ(Federal()->GetFieldText("EFNotSentCodes"), "");
}

// A sending whose outcome is unknown (the server took the whole file and never
// answered) stays on record through later sendings that sent nothing: one cancelled in
// its upload box, one that reached no server and was not tried again. Each of those
// first asks the e-file centre and then the user, and so does the File Now after them.
TEST_F(EFileSubmitTest, ALaterSendingThatSentNothingKeepsAnUnknownOutcome)
{
    settings.WriteSettingString("Online", "StallTimeout", "1");
    Server().SetKnobs({"https_a.silent=", "https_a.silent=1"}); // the source code, the upload
    {
        ModalScript script;
        Boxes(script, 1);
        SubmitEFile(nullptr);
        EXPECT_EQ(script.Count(), 1u);
    }
    ASSERT_EQ(Federal()->GetFieldInt("EFNotSentUnknown"), 1);
    const std::string when = Federal()->GetFieldText("EFUnknownWhen");
    const std::string server = Server().HostPort("https_a");
    ASSERT_EQ(Federal()->GetFieldText("EFUnknownServer"), server);
    const int64_t refund = Federal()->GetFieldMoney("RefundOweEFiled");
    ASSERT_GT(refund, 0);

    // Answered Yes to sending again, each time (the centre has no record of it).
    const auto cancelBeforeItStarts = [](ModalRequest& request) {
        request.window->SendMessage(WM_COMMAND, 1163);
        return PressTransfer(request);
    };
    const struct
    {
        const char* name;
        std::vector<std::string> closedServers; // settings pointed at a port nobody listens on
        std::function<void(ModalScript&)> answers;
        const char* reason;
    } endings[] = {
        {"cancelled in the upload box",
         {},
         [&](ModalScript& s) { s.Answer(cancelBeforeItStarts); },
         "EFNotSentCancelled"},
        {"no server reached, not tried again",
         {"Online/EFileHttpServer1", "Online/EFileHttpServer2", "Online/EFileFtpServer1", "Online/EFileFtpServer2"},
         [](ModalScript& s) {
             Boxes(s, 6);
             s.Answer(IDNO);
         },
         "EFNotSentUnreachable"},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        Server().Reset();
        for (const std::string& key : ending.closedServers)
            settings.values[key] = Server().HostPort("closed");
        ModalScript script;
        script.Answer(IDYES);
        ending.answers(script);
        SubmitEFile(nullptr);
        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_GE(script.Count(), 1u);
        EXPECT_NE(script.Texts()[0].find("This return was sent on " + when + " to the e-file server " + server),
                  std::string::npos)
            << script.Texts()[0];
        EXPECT_EQ(Server().Requests("https_a", "POST").size(), 1u) << "the status was asked";
        EXPECT_TRUE(Attempts().empty());
        EXPECT_EQ(Federal()->GetFieldInt(ending.reason), 1);
        // Without the record, the next ending's question would not come.
        ASSERT_EQ(Federal()->GetFieldInt("EFNotSentUnknown"), 1);
        EXPECT_EQ(Federal()->GetFieldText("EFUnknownWhen"), when);
        EXPECT_EQ(Federal()->GetFieldText("EFUnknownServer"), server);
        EXPECT_EQ(Federal()->GetFieldMoney("RefundOweEFiled"), refund);
        EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 0);
    }

    // The next File Now asks again, No the default; No sends nothing.
    Server().Reset();
    ModalScript script;
    script.Answer(IDNO);
    SubmitEFile(nullptr);
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_NE(script.Texts()[0].find("Send it again?"), std::string::npos) << script.Texts()[0];
    EXPECT_EQ(script.ShownModals()[0].style & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
    EXPECT_TRUE(Attempts().empty());
    EXPECT_EQ(Federal()->GetFieldInt("EFNotSentUnknown"), 1);
}

// The message after a filing promises e-mails only to a return that gives an address.
TEST_F(EFileSubmitTest, TheSentMessagePromisesEMailsOnlyToAnAddress)
{
    const std::string withEmail = "The submission of the return(s) is complete. You will receive E-mail "
                                  "notifications over the next 24-48 hours, confirming the status of the return(s).";
    for (const auto& [email, message] : {std::pair<std::string, std::string>{"", kSubmitted},
                                         {"not an address", kSubmitted},
                                         {"dana@example.com", withEmail}}) {
        Mark("EFiledFinal", false);
        Set("USF1040", "Email", email);
        ModalScript script;
        Boxes(script, 1);
        script.Answer(IDOK);
        SubmitEFile(nullptr);
        ASSERT_EQ(script.Count(), 2u) << email;
        EXPECT_EQ(script.Texts().back(), message) << email;
    }
}

TEST_F(EFileSubmitTest, ChannelsThatCannotBeCheckedAreRefusedAndReported)
{
    // Untrusted and wrong-host certificates on HTTPS, nobody on the FTPS ports.
    settings.values["Online/EFileHttpServer1"] = Server().HostPort("https_untrusted");
    settings.values["Online/EFileHttpServer2"] = Server().HostPort("https_wronghost");
    settings.values["Online/EFileFtpServer1"] = Server().HostPort("closed");
    settings.values["Online/EFileFtpServer2"] = Server().HostPort("closed");
    ModalScript script;
    Boxes(script, 6);
    script.Answer(IDNO);
    SubmitEFile(nullptr);
    EXPECT_EQ(script.Count(), 7u);
    EXPECT_TRUE(Attempts().empty());
    const std::string log = EFileLog();
    EXPECT_NE(
        log.find("Upload attempt 1 of 6 failed for SSN: " + Tag() + ": The server's identity could not be verified"),
        std::string::npos)
        << log;
    EXPECT_NE(
        log.find("Upload attempt 4 of 6 failed for SSN: " + Tag() + ": The server's identity could not be verified"),
        std::string::npos);
    EXPECT_NE(log.find("Upload attempt 3 of 6 failed for SSN: " + Tag() + ": Unable to connect"), std::string::npos);
    EXPECT_EQ(Federal()->GetFieldInt("EFNotSentUnverified"), 1);
    EXPECT_EQ(Federal()->GetFieldInt("EFNotSentUnreachable"), 1);
    EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 0);
}

// Only the IRS's acceptance makes a sent return filed. One it rejected is not: File Now
// says so and sends the corrected return at a Yes (the default); a return the centre
// accepted or has not decided on is sent again only after the question with No first.
TEST_F(EFileSubmitTest, AReturnTheIrsRejectedIsNotCalledFiledAndIsSentAgain)
{
    {
        ModalScript script;
        Boxes(script, 1);
        script.Answer(IDOK);
        SubmitEFile(nullptr);
    }
    ASSERT_EQ(Federal()->GetFieldInt("EFiledFinal"), 1);
    const struct
    {
        const char* status;
        bool rejected;
    } cases[] = {{"8", false}, {"4", false}, {"33", false}, {"20", true}, {"22", true},
                 {"30", true}, {"36", true}, {"37", true},  {"9", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("status ") + c.status);
        Server().Reset();
        Server().SetKnobs({std::string("status.reply=STATUS:enc|") + c.status + "|||||||||||0|DCN1|"});
        {
            ModalScript status;
            status.Answer(IDOK);
            DownloadEFileStatus(Federal()->GetFieldText("TPSSN"), Federal()->GetFieldMoney("RefundOweEfiled"));
        }
        ASSERT_EQ(Federal()->GetFieldInt("FedEFStatus"), std::atoi(c.status));
        EXPECT_EQ(Federal()->GetFieldInt("FedEFRejected"), c.rejected ? 1 : 0);
        ModalScript script;
        script.Answer(IDNO);
        SubmitEFile(nullptr);
        ASSERT_EQ(script.Count(), 1u);
        const std::string question = script.Texts()[0];
        EXPECT_EQ(question.find("it is not filed") != std::string::npos, c.rejected) << question;
        EXPECT_EQ(question.find("a second time") != std::string::npos, !c.rejected) << question;
        EXPECT_EQ(script.ShownModals()[0].style & MB_DEFMASK, c.rejected ? 0u : static_cast<UINT>(MB_DEFBUTTON2));
        EXPECT_TRUE(Attempts().empty());
        EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 1);
    }

    // Rejected: Yes sends the corrected return, which has no status yet.
    Server().Reset();
    ModalScript script;
    script.Answer(IDYES);
    Boxes(script, 1);
    script.Answer(IDOK);
    SubmitEFile(nullptr);
    EXPECT_EQ(script.Texts().back(), kSubmitted);
    EXPECT_EQ(Attempts(), std::vector<std::string>{"https_a"});
    EXPECT_EQ(Federal()->GetFieldInt("FedEFStatus"), 0);
    EXPECT_EQ(Federal()->GetFieldInt("FedEFRejected"), 0);
}

TEST_F(EFileSubmitTest, AReturnTheAlertsStopIsNotFiled)
{
    Mark("EFAlerted");
    SubmitEFile(nullptr); // no box, no message
    EXPECT_EQ(Federal()->GetFieldInt("Otherma"), 1);
    EXPECT_FALSE(FileExists(CopyPath()));
    EXPECT_TRUE(Attempts().empty());
    EXPECT_NE(EFileLog().find("Clicked the 'Submit' Button for SSN: " + Tag()), std::string::npos);

    // Passed over on purpose, it goes.
    Mark("EFByPass");
    ModalScript script;
    Boxes(script, 1);
    script.Answer(IDOK);
    SubmitEFile(nullptr);
    EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 1);
}

// The check holds for what is sent: an entry that gives the return an alert, made while
// the question before a second sending is up (after the check passed), stops the filing
// before the copy is made.
TEST_F(EFileSubmitTest, AnEntryMadeAfterTheCheckIsCheckedBeforeTheReturnIsSent)
{
    {
        ModalScript script;
        Boxes(script, 1);
        script.Answer(IDOK);
        SubmitEFile(nullptr);
    }
    ASSERT_EQ(Federal()->GetFieldInt("EFiledFinal"), 1);
    const std::string sentWhen = Federal()->GetFieldText("EFSentWhen");
    Server().Reset();
    ModalScript script;
    script.Answer([this](ModalRequest&) {
        Set("USF1040", "Zip", "");
        return IDYES;
    });
    script.Answer(IDOK); // why it was not sent
    SubmitEFile(nullptr);
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(script.Count(), 2u);
    EXPECT_NE(script.Texts()[1].find("Your return was not sent: it has alerts that e-file refuses."), std::string::npos)
        << script.Texts()[1];
    EXPECT_TRUE(Attempts().empty());
    EXPECT_FALSE(FileExists(CopyPath()));
    EXPECT_EQ(Federal()->GetFieldInt("Otherma"), 1);
    // The earlier sending stands as it was; the entry is kept.
    EXPECT_EQ(Federal()->GetFieldText("EFSentWhen"), sentWhen);
    EXPECT_EQ(TextOf(FieldOf(Forms(), "USF1040", "Zip")), "");
}

TEST_F(EFileSubmitTest, ALaterSubmissionLeavesAnOwnerOnlyCopyToSend)
{
    ModalScript script;
    script.Answer(IDOK);
    SaveEFileForLater(nullptr);
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_NE(script.Texts()[0].find("E-file(s) successfully created and ready to submit."), std::string::npos);
    const std::string sent = PathJoin(PathJoin(Places::Data(), "SEND"), Tag() + ".7ef");
    struct stat info
    {};
    ASSERT_EQ(::stat(sent.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
    EXPECT_EQ(Federal()->GetFieldInt("EFileFTPOK"), 1);
    EXPECT_TRUE(Attempts().empty());
}

TEST_F(EFileSubmitTest, NoSsnInAnyAddressFileNameOrLogLine)
{
    // A filing with failures and a success, and a status request.
    Server().SetKnobs({"https_a.status=500", "https_a.status=503", "ftps_a.after=452",
                       "status.reply=STATUS:enc|8|California|9|||||||||0|DCN1|"});
    ModalScript script;
    Boxes(script, 4);
    script.Answer(IDOK);
    SubmitEFile(nullptr);
    ASSERT_EQ(Federal()->GetFieldInt("EFiledFinal"), 1);
    script.Answer(IDOK);
    DownloadEFileStatus(Federal()->GetFieldText("TPSSN"), Federal()->GetFieldMoney("RefundOweEfiled"));

    // Every form the number could take: as typed, its digits, and the reversible scramble.
    const std::vector<std::string> forms = {kSsn, kDigits, PC1EncodeText(TextScramblerKey(), kDigits),
                                            PC1EncodeText(TextScramblerKey(), kSsn)};
    std::vector<std::pair<std::string, std::string>> seen; // what, text
    for (const LoopbackRequest& r : Server().Requests())
        seen.emplace_back("the path of a request to " + r.listener, r.path);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Places::Data()))
        seen.emplace_back("a file name", entry.path().string());
    for (const auto& entry : std::filesystem::directory_iterator(CLogFile::Folder())) {
        std::string text;
        ReadWholeFile(entry.path().string(), text);
        seen.emplace_back("the log " + entry.path().filename().string(), text);
    }
    ASSERT_GT(seen.size(), 10u);
    for (const auto& [what, text] : seen)
        for (const std::string& form : forms)
            EXPECT_EQ(text.find(form), std::string::npos) << what << " holds " << form << ": " << text;
    // The status request carries the number in its body, over the checked channel only.
    const auto posts = Server().Requests("https_a", "POST");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body,
              std::string(kDigits) + "|" + std::to_string(Federal()->GetFieldMoney("RefundOweEfiled") / 100) + "|0|");
}

// Through a proxy from the environment the filing reaches the server only through a
// tunnel: a proxy that answers for the servers (a success code for the FTPS attempt
// included) hears nothing but the tunnel's requests, and nothing is marked filed.
TEST_F(EFileSubmitTest, AProxyOnlyTunnelsAndItsOwnAnswersFileNothing)
{
    const std::string name = Tag() + ".7ef";
    std::string copy; // as the first box sends it
    {
        ProxyEnvironment environment({{"all_proxy", "http://" + Server().HostPort("proxy_answers")}});
        ModalScript script;
        script.Answer([&](ModalRequest& request) {
            EXPECT_TRUE(ReadWholeFile(CopyPath(), copy));
            return PressTransfer(request);
        });
        Boxes(script, 5);
        script.Answer(IDNO); // the series failed: no new try
        SubmitEFile(nullptr);
        ASSERT_EQ(script.Count(), 7u);
        EXPECT_NE(script.Texts()[6].find("Would you like to try submitting e-file(s) again?"), std::string::npos);
    }
    EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 0);
    EXPECT_EQ(Federal()->GetFieldInt("EFileFTPOK"), 0);
    EXPECT_FALSE(FileExists(CopyPath()));
    ASSERT_GE(copy.size(), 64u);
    size_t tunnels = 0;
    for (const LoopbackRequest& r : Server().Requests()) {
        EXPECT_EQ(r.listener, "proxy_answers") << r.method << " " << r.path; // no server heard anything
        EXPECT_EQ(r.method, "CONNECT") << r.path;
        EXPECT_EQ(r.auth, "");
        EXPECT_EQ(r.body.find(CLoopbackServer::Password()), std::string::npos);
        EXPECT_EQ(r.body.find(copy.substr(0, 64)), std::string::npos);
        tunnels += r.method == "CONNECT";
    }
    EXPECT_GE(tunnels, 6u);

    // A proxy that tunnels: the third attempt, FTPS, goes through it to the server.
    Server().Reset();
    Server().SetKnobs({"https_a.status=500", "https_a.status=500"});
    {
        ProxyEnvironment environment({{"ftp_proxy", "http://" + Server().HostPort("proxy_tunnel")},
                                      {"https_proxy", "http://" + Server().HostPort("proxy_tunnel")}});
        ModalScript script;
        Boxes(script, 3);
        script.Answer(IDOK);
        SubmitEFile(nullptr);
        EXPECT_EQ(script.Texts().back(), kSubmitted);
    }
    EXPECT_EQ(Attempts(), (std::vector<std::string>{"https_a", "https_a", "ftps_a"}));
    EXPECT_EQ(Server().Received("ftps_a", "07_SSNRANGE02_FNL/" + name).substr(0, 24), copy.substr(0, 24));
    EXPECT_GT(Server().Received("ftps_a", "07_SSNRANGE02_FNL/" + name).size(), 1000u);
    EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 1);
    EXPECT_FALSE(FileExists(CopyPath()));
    const auto tunnelled = Server().Requests("proxy_tunnel", "CONNECT");
    ASSERT_GE(tunnelled.size(), 4u); // the code, two HTTPS attempts, the FTPS control and data
    EXPECT_EQ(tunnelled.back().path.substr(0, 10), "127.0.0.1:");
}

// Cancel in the wait for the filing's first exchange (the source code) stops the filing
// before anything is written or sent.
TEST_F(EFileSubmitTest, CancellingTheFirstWaitFilesNothing)
{
    // A server that never answers, and no stall limit to end the wait before the whole
    // request's two minutes are up.
    settings.WriteSettingString("Online", "StallTimeout", "120");
    Server().SetKnobs({"https_a.silent=1"});
    std::optional<std::chrono::steady_clock::time_point> pressed;
    const auto start = std::chrono::steady_clock::now();
    std::string shown;
    SetNetWaitHookForTests([&](CDialog& box) {
        shown = box.GetDlgItemText(1019);
        if (!pressed && std::chrono::steady_clock::now() - start > std::chrono::milliseconds(300)) {
            pressed = std::chrono::steady_clock::now();
            box.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
    });
    ModalScript script; // no upload box, no message
    SubmitEFile(nullptr);
    SetNetWaitHookForTests({});
    ASSERT_TRUE(pressed);
    // Seconds, for the sanitizer build on a loaded machine: far less than the wait for
    // the server.
    EXPECT_LT(std::chrono::steady_clock::now() - *pressed, std::chrono::milliseconds(10000));
    EXPECT_EQ(script.Count(), 0u);
    EXPECT_EQ(shown, "Connecting to the e-file server\r\n\r\nPlease wait...");
    EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 0);
    EXPECT_FALSE(theReturnFile.HasEntry("IP_ADDRESS"));
    EXPECT_FALSE(FileExists(CopyPath()));
    // Only the source-code request was sent (a Cancel that lands during its handshake
    // leaves the server a handshake cut short, which sends nothing).
    for (const LoopbackRequest& r : Server().Requests())
        if (r.method != "TLS") {
            EXPECT_EQ(r.method, "GET") << r.listener;
        }
}

} // namespace
