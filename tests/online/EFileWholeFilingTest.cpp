// A whole filing as the user makes it from the interview: the e-file page command
// submits the return to the loopback servers, the return is stamped and marked filed,
// the bank product's state is recorded, and the status download that follows writes the
// status and brings the interview to its welcome-back page.

#include "core/LogFile.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/SettingsStore.h"
#include "core/TaxDoc.h"
#include "core/TaxModule.h"
#include "online/BankProductRecord.h"
#include "online/EFileCopy.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/online/EFileViewTesting.h"
#include "tests/online/OnlineTesting.h"
#include "tests/support/LoopbackSuite.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"

#include <filesystem>

namespace {

constexpr char kSsn[] = "123-45-6789";

class EFileWholeFilingTest : public LoopbackSuite<EFileViewTest>
{
protected:
    void SetUp() override
    {
        LoopbackSuite::SetUp();
        PointOnlineAt(settings, Server());
        document.SetPathName(TestPath("Reyes.bx7"), false);
        SetEFileDocument(&document);
    }
    void TearDown() override
    {
        SetEFileDocument(nullptr);
        EFileViewTest::TearDown();
    }

    CTaxDoc document;
};

// The upload box starts its transfer at once.
int PressTransfer(ModalRequest& request)
{
    request.window->SendMessage(WM_COMMAND, 1165);
    return IDOK;
}

} // namespace

TEST_F(EFileWholeFilingTest, FromTheInterviewsCommandToTheStampAndTheStatus)
{
    // A return with a refund, filed with California and the bank product.
    theModuleManager.FindModule("CA")->SetAttached(TRUE);
    Open();
    ASSERT_TRUE(Type("USF1040", "SSN", kSsn));
    EnterFilerAndAddress(Forms());
    CFormCopy* w2 = NewCopy(Forms(), "USDW2");
    ASSERT_NE(w2, nullptr);
    Enter(FieldOf(w2, "EIN"), "12-3456789");
    Enter(FieldOf(w2, "wages"), "52,000.00");
    Enter(FieldOf(w2, "wh"), "9,100.00");
    Check(Forms(), "USFInterview", "FedStateEF");
    Select(Forms(), "USWEFWksht", "PiggyBackCA");
    Enter(Forms(), "USFInterview", "HSBC_RALType", "RAL");
    const int64_t refund = Federal()->GetFieldMoney("RefundOwe");
    ASSERT_GE(refund, 7500);
    EXPECT_FALSE(IsHSBCStateSubmitted(kSsn, "CA"));

    script.Answer(PressTransfer).Answer(IDOK); // the upload box, then "complete"
    EXPECT_EQ(Run("IDC_CREATEEFFILE"), 1);
    ASSERT_EQ(script.Count(), 2u);
    EXPECT_NE(script.Texts()[1].find("The submission of the return(s) is complete."), std::string::npos);
    EXPECT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS") << "the interview goes on";

    // The first server took the copy, in the folder of the SSN's range, named by the tag.
    const std::string remote = "07_SSNRANGE02_FNL/" + TaxpayerTag(kSsn) + ".7ef";
    ASSERT_TRUE(Server().HasReceived("https_a", remote));
    const std::string received = TestPath("received.7ef");
    ASSERT_TRUE(WriteFileAtomically(received, Server().Received("https_a", remote)));
    CReturnDataFile copy;
    ASSERT_EQ(copy.Open(received), 1);
    EXPECT_TRUE(copy.HasEntry("MODEFILE_FEDERAL"));
    EXPECT_TRUE(copy.HasEntry("MODEFILE_CA"));
    EXPECT_TRUE(copy.HasEntry("EF_USWEFFILINGINST"));
    EXPECT_TRUE(copy.HasEntry("EF_CAWEFFILINGINST"));
    copy.Close();

    // The return is marked filed, with what was filed, and the state's bank product sent.
    EXPECT_TRUE(theReturnFile.HasEntry("MODEFILE_FEDERAL"));
    EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 1);
    EXPECT_EQ(Federal()->GetFieldInt("EFileFTPOK"), 1);
    EXPECT_EQ(Federal()->GetFieldMoney("RefundOweEFiled"), refund);
    EXPECT_TRUE(IsHSBCStateSubmitted(kSsn, "CA"));
    EXPECT_FALSE(std::filesystem::exists(PathJoin(EFileFolder(), TaxpayerTag(kSsn) + ".7ef")));

    // The status of the filed return, then the welcome-back page and the return saved.
    Server().SetKnobs({"status.reply=STATUS:sealed|8|California|9||||||||||DCN-0001|"});
    script.Answer(IDOK);
    Frame().commands.clear();
    Run("IDC_GETEFSTATUS");
    ASSERT_EQ(script.Count(), 3u);
    EXPECT_EQ(script.Texts()[2], "E-File Status Successfully Updated.");
    EXPECT_EQ(Federal()->GetFieldInt("FedEFStatus"), 8);
    EXPECT_EQ(Federal()->GetFieldInt("State1EFStatus"), 9);
    EXPECT_EQ(Federal()->GetFieldText("ClientDCN"), "DCN-0001");
    // The welcome-back page shows the status.
    EXPECT_EQ(Page(), "IV_USINTERVIEW_WELCOMEBACKDESKTOP");
    // The application has no return open under a name: nothing is saved.
    EXPECT_TRUE(Frame().commands.empty());

    // Nothing the filing sent or wrote names the taxpayer's number.
    for (const LoopbackRequest& request : Server().Requests()) {
        EXPECT_EQ(request.path.find("6789"), std::string::npos) << request.path;
    }
    std::string log;
    ReadWholeFile(PathJoin(CLogFile::Folder(), "ef.log"), log);
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(log.find("6789"), std::string::npos);
    Close();
}
