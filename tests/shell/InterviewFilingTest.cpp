// Filing electronically through the running program's pages alone, against the loopback
// e-file and status servers: a new joint return is prepared, checked, given its deposit,
// fee and self-select PIN, sent now and its status downloaded; another is made with
// File Later, signed on Form 8453, and sent afterwards. The return file, the e-file copy
// the server received and the e-file log are checked afterwards.

#include "tests/shell/InterviewAppTesting.h"
#include "tests/shell/ProgramCommands.h"

#include "core/FileHelpers.h"
#include "core/LogFile.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/SettingsStore.h"
#include "core/TaxDoc.h"
#include "core/TaxModule.h"
#include "forms/FormWnd.h"
#include "html/HTMLUrlWnd.h"
#include "online/EFileCopy.h"
#include "online/EFileStatusDlg.h"
#include "online/OnlineConfig.h"
#include "online/UploadDlg.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Profile.h"
#include "platform/testing/TestInput.h"
#include "print/TaxPrintDialog.h"
#include "shell/WindowView.h"
#include "tests/html/PageTestSupport.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/online/OnlineTesting.h"
#include "tests/print/PrintTesting.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/LoopbackSuite.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"

#include <chrono>
#include <filesystem>

namespace {

constexpr char kSsn[] = "123-45-6789";
constexpr char kSpouseSsn[] = "234-56-7890";
// The status the e-file centre reports: the federal return accepted (8), California
// rejected (9).
constexpr char kStatusReply[] = "status.reply=STATUS:sealed|8|California|9||||||||||DCN-0001|";

// The upload box starts its transfer at once.
int PressTransfer(ModalRequest& request)
{
    if (request.window)
        request.window->SendMessage(WM_COMMAND, 1165);
    return IDOK;
}

class InterviewFilingTest : public LoopbackSuite<InterviewAppTest>
{
protected:
    void SetUp() override
    {
        LoopbackSuite::SetUp();
        InstallProgramCommands();
        // The status host as an installation configures it: in Online.ini beside the
        // program, with no setting of the user's over it.
        const std::string program = UseProgramFolder({kOnlineIni});
        PointOnlineAt(theApp, Server());
        theApp.DeleteSetting("Online", "EFileStatusHost");
        ASSERT_TRUE(WritePrivateProfileString("Online", "EFileStatusHost", Server().HostPort("https_a").c_str(),
                                              PathJoin(program, kOnlineIni)));
        StartAndSettle();
        ASSERT_TRUE(theModuleManager.FindModule("CA")->IsAttached());
    }
    std::string Shown() { return Describe(View().GetPageView().GetDocument()); }
    bool Shows(const std::string& text) { return Shown().find(text) != std::string::npos; }

    // Dana and Alex Reyes, married filing jointly, each with a Form W-2, entered through
    // the interview's pages; No to everything else, on to the refund page.
    void PrepareJointReturn()
    {
        ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP1");
        Type("USF1040", "TPFName", "Dana");
        Type("USF1040", "TPLName", "Reyes");
        Type("USF1040", "SSN", kSsn);
        Continue();
        ASSERT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS");
        ClickPageField(View(), "USF1040", "FS2");
        Continue();
        ASSERT_EQ(Page(), "IV_USINTERVIEW_SPOUSE");
        Type("USF1040", "SPFName", "Alex");
        Type("USF1040", "SPLName", "Reyes");
        Type("USF1040", "SPSSN", kSpouseSsn);
        Continue();
        EnterAddress();
        AnswerNoUntil("IV_USINTERVIEW_W2QUESTION");
        ClickPageField(View(), "USFInterview", "HaveW2Yes");
        const char* w2s[][4] = {{"Harbor Freightways", "12-3456789", "52000", "7100"},
                                {"Lakeside Clinic", "98-7654321", "38500", "4900"}};
        for (int n = 0; n < 2; ++n) {
            ASSERT_EQ(Page(), "IV_USINTERVIEW_W2ENTRY");
            Type("USDW2", "EmpName", w2s[n][0]);
            Type("USDW2", "EIN", w2s[n][1]);
            Type("USDW2", "wages", w2s[n][2]);
            Type("USDW2", "wh", w2s[n][3]);
            if (n == 1)
                ClickPageField(View(), "USDW2", "Spouse");
            Continue();
            ASSERT_EQ(Page(), "IV_USINTERVIEW_W2MORE");
            ClickPageField(View(), "USFInterview", n == 0 ? "MoreW2Yes" : "MoreW2No");
        }
        AnswerNoUntil("IV_USSTEP6_REFUND");
        ASSERT_EQ(Page(), "IV_USSTEP6_REFUND");
        // Wages 90,500, less the joint standard deduction of 10,700 and two exemptions of
        // 3,400: taxable 73,000. Tax Table, jointly, the middle of 73,000-73,050: 10% of
        // 15,650, 15% of 48,050 and 25% of 9,325 make 11,103.75, 11,104. Withheld 12,000:
        // a refund of 896.
        ASSERT_EQ(Federal()->GetFieldMoney("RefundOwe"), 896'00);
    }
    // From the refund page through the qualification check to the choice of returns.
    void ToTheChoiceOfReturns()
    {
        Press("File Electronically");
        ASSERT_EQ(Page(), "IV_USSTEP6_EFQUALIFY");
        Press("Check My Return");
        ASSERT_EQ(Page(), "IV_USSTEP6_FEDCAOPTIONS") << "California is attached";
    }
    // The e-file options saved: the return has no name yet, so the save asks for one.
    void SaveOptions(const std::string& path)
    {
        ASSERT_EQ(Page(), "IV_USSTEP6_EFOPTIONS");
        script.AnswerFile(path);
        Press("Save and Continue");
        ASSERT_EQ(Doc()->GetPathName(), path);
    }
    // The check for e-file alerts, last before the return is sent.
    void CheckForAlerts()
    {
        ASSERT_EQ(Page(), "IV_USSTEP6_EFALERTS");
        Press("Check for Alerts");
        ASSERT_EQ(Page(), "IV_USSTEP6_EFFILE");
    }
    // Signs with the two self-select PINs; a missing one is named first.
    void SignWithPins()
    {
        ASSERT_EQ(Page(), "IV_USSTEP6_EFSIGN");
        Press("Self-Select PIN");
        ASSERT_EQ(Page(), "IV_USSTEP6_PINAGREE");
        Press("I Agree");
        ASSERT_EQ(Page(), "IV_USSTEP6_PINENTRY");
        Type("USFInterview", "eftpsspin", "24680");
        Type("USFInterview", "eftpbdate", "03/14/1970");
        Type("USWPriorYr", "PYAGI", "86200");
        Type("USFInterview", "efspbdate", "07041972");
        Continue();
        ASSERT_EQ(Page(), "IV_USSTEP6_PINPROBLEM");
        EXPECT_TRUE(Shows("Your spouse's PIN is not five digits")) << Shown();
        EXPECT_TRUE(Shows("Your spouse's date of birth is missing, or is not a date")) << Shown();
        EXPECT_FALSE(Shows("Your PIN is not five digits")) << Shown();
        EXPECT_FALSE(Shows("Your date of birth")) << Shown();
        Keep("interview-efile-pin-problem.png");
        Press("Back");
        ASSERT_EQ(Page(), "IV_USSTEP6_PINENTRY");
        Type("USFInterview", "efspsspin", "13579");
        Type("USFInterview", "efspbdate", "07/04/1972");
        Continue();
        ASSERT_EQ(Page(), "IV_USSTEP6_EFALERTS");
    }
    // From the refund page to File Now: the federal return alone, its options saved
    // (named path, or the untitled return's Save As cancelled when path is empty), the
    // fee from the refund, signed on Form 8453, the alerts checked.
    void ToFileNowWithForm8453(const std::string& path)
    {
        ToTheChoiceOfReturns();
        Press("Federal Only");
        if (path.empty()) {
            ASSERT_EQ(Page(), "IV_USSTEP6_EFOPTIONS");
            script.Answer(IDCANCEL);
            Press("Save and Continue");
        } else if (Doc()->GetPathName() == path) {
            Press("Save and Continue"); // saved under its name, without a question
        } else {
            SaveOptions(path);
        }
        ASSERT_EQ(Page(), "IV_USSTEP6_EFFEE");
        Press("From My Refund");
        ASSERT_EQ(Page(), "IV_USSTEP6_EFSIGN");
        Press("Form 8453");
        ASSERT_EQ(Page(), "IV_USSTEP6_FORM8453");
        Continue();
        if (path.empty())
            script.Answer(IDCANCEL); // the check saves first: Save As again
        CheckForAlerts();
    }
    // The joint return sent from File Now (saved as path), on the page that says so.
    void SendJointReturn(const std::string& path)
    {
        PrepareJointReturn();
        ToFileNowWithForm8453(path);
        script.Answer(PressTransfer).Answer(IDOK);
        Press("File Now");
        ASSERT_EQ(Page(), "IV_USSTEP6_EFSENT");
    }
    // The joint return filed from File Now (saved as path) and the status checked: the
    // e-file centre reports the federal return accepted.
    void FileAndHaveItAccepted(const std::string& path)
    {
        SendJointReturn(path);
        if (HasFatalFailure())
            return;
        Server().SetKnobs({kStatusReply});
        script.Answer(IDOK);
        Press("Check E-File Status");
        ASSERT_EQ(Federal()->GetFieldInt("FedEFStatus"), 8);
    }
    // File Now on a return sent before: Yes to sending it again, every server refuses it,
    // and No to trying again.
    void FileNowRefusedByEveryServer()
    {
        Server().Reset();
        Server().SetKnobs({"https_a.status=503", "https_a.status=503", "ftps_a.stor=550", "https_b.status=503",
                           "https_b.status=503", "ftps_b.stor=550"});
        script.Answer(IDYES);
        for (int n = 0; n < 6; ++n)
            script.Answer(PressTransfer);
        script.Answer(IDNO);
        Press("File Now");
        EXPECT_EQ(script.Pending(), 0u);
    }
    // The uploads the servers heard (HTTPS PUTs and FTPS STORs), by listener.
    std::vector<std::string> Uploads()
    {
        std::vector<std::string> listeners;
        for (const LoopbackRequest& r : Server().Requests())
            if (r.method == "PUT" || r.method == "STOR")
                listeners.push_back(r.listener);
        return listeners;
    }
    // The e-file copy the first upload server took, read as a return file.
    bool ReadReceivedCopy(CReturnDataFile& copy)
    {
        const std::string remote = "07_SSNRANGE02_FNL/" + TaxpayerTag(kSsn) + ".7ef";
        if (!Server().HasReceived("https_a", remote))
            return false;
        const std::string received = TestPath("received.7ef");
        return WriteFileAtomically(received, Server().Received("https_a", remote)) && copy.Open(received) == 1;
    }
    static std::string EFileLog()
    {
        std::string log;
        ReadWholeFile(PathJoin(CLogFile::Folder(), "ef.log"), log);
        return log;
    }
};

} // namespace

TEST_F(InterviewFilingTest, ANewJointReturnIsFiledWithPinsAndItsStatusDownloaded)
{
    PrepareJointReturn();
    const int64_t refund = Federal()->GetFieldMoney("RefundOwe");
    const std::string path = TestPath("Reyes.bx7");
    ToTheChoiceOfReturns();

    // Both returns, the refund deposited; a routing number off by a digit is refused
    // with the rule it breaks, and Back leads to it: the keyboard is in its box.
    Press("Both Returns");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFOPTIONS");
    ClickPageField(View(), "USFInterview", "DirectDeposit");
    Type("USFInterview", "BankRouting", "011000016");
    Type("USFInterview", "BankAccount", "4417009923");
    ClickPageField(View(), "USFInterview", "BankChecking");
    Keep("interview-efile-options.png");
    SaveOptions(path);
    ASSERT_EQ(Page(), "IV_USSTEP6_BANKPROBLEM");
    EXPECT_TRUE(Shows("The routing number is not valid: its last digit, a check digit, does not match the eight "
                      "before it"))
        << Shown();
    EXPECT_FALSE(Shows("is not nine digits.")) << Shown();
    EXPECT_FALSE(Shows("its first two digits are not")) << Shown();
    EXPECT_FALSE(Shows("account number is not valid")) << Shown();
    Keep("interview-efile-bank-problem.png");
    Press("Back");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFOPTIONS");
    EXPECT_EQ(CWnd::GetFocus(), WindowOf(PageControlOf(View(), "USFInterview", "BankRouting")))
        << "the keyboard is not on the routing number to fix";
    Type("USFInterview", "BankRouting", "011000015");
    Press("Save and Continue");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFFEE");
    Keep("interview-efile-fee.png");
    Press("From My Refund");
    SignWithPins();
    CheckForAlerts();

    // What is sent, then File Now: the upload box, and the message of success.
    EXPECT_TRUE(Shows("your federal and California returns;")) << Shown();
    EXPECT_TRUE(Shows("a refund of $896.00, deposited into your checking account 4417009923 (routing number "
                      "011000015): your return asks for all of it (Form 1040, line 73a), and the e-file fee of "
                      "$15.90 comes out of it, as you chose;"))
        << Shown();
    EXPECT_TRUE(Shows("signed with your self-select PIN.")) << Shown();
    Keep("interview-efile-file.png");
    const size_t shown = script.Count();
    script.Answer(PressTransfer).Answer(IDOK);
    Press("File Now");
    ASSERT_EQ(script.Count(), shown + 2) << ::testing::PrintToString(script.Texts()) << Page();
    EXPECT_NE(script.Texts().back().find("The submission of the return(s) is complete."), std::string::npos);
    ASSERT_EQ(Page(), "IV_USSTEP6_EFSENT");
    EXPECT_TRUE(Shows("Your return reached the e-file center")) << Shown();
    EXPECT_TRUE(Shows("Print your California return for your records.")) << "California was sent";
    Keep("interview-efile-sent.png");

    // The e-file copy the server took: the return with both stamps, without the program's
    // history; the local copy is gone.
    CReturnDataFile copy;
    ASSERT_TRUE(ReadReceivedCopy(copy));
    EXPECT_TRUE(copy.HasEntry("MODEFILE_FEDERAL"));
    EXPECT_TRUE(copy.HasEntry("MODEFILE_CA"));
    EXPECT_TRUE(copy.HasEntry("EF_USWEFFILINGINST"));
    EXPECT_FALSE(copy.HasEntry("AppF07PtrArray"));
    copy.Close();
    EXPECT_FALSE(std::filesystem::exists(PathJoin(EFileFolder(), TaxpayerTag(kSsn) + ".7ef")));

    // The status: the welcome-back page with what the centre reported, and the return
    // saved with it.
    Server().SetKnobs({kStatusReply});
    script.Answer(IDOK);
    Press("Check E-File Status");
    ASSERT_EQ(script.Count(), shown + 3);
    EXPECT_EQ(script.Texts().back(), "E-File Status Successfully Updated.");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_WELCOMEBACKDESKTOP");
    EXPECT_TRUE(Shows("Federal E-File Status - Accepted")) << Shown();
    EXPECT_TRUE(Shows("California E-File Status - Rejected")) << Shown();
    // Each status links to the status page on the host the status request asked.
    int statusLinks = 0;
    for (const auto& link : View().GetPageView().LinkWindows()) {
        EXPECT_TRUE(link->m_strUrl.starts_with("https://" + Server().HostPort("https_a") +
                                               "/secure_ef/xt_efstatus.asp?ssn=sealed&refund=896"))
            << link->m_strUrl;
        ++statusLinks;
    }
    EXPECT_EQ(statusLinks, 2);
    Keep("interview-efile-status.png");
    EXPECT_FALSE(Doc()->IsModified());

    // The return file on disk: filed, with what was filed, the account and the status.
    CReturnDataFile saved;
    ASSERT_EQ(saved.Open(path), 1);
    EXPECT_TRUE(saved.HasEntry("MODEFILE_FEDERAL"));
    EXPECT_TRUE(saved.HasEntry("MODEFILE_CA"));
    saved.Close();
    EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 1);
    EXPECT_EQ(Federal()->GetFieldInt("EFileFTPOK"), 1);
    EXPECT_EQ(Federal()->GetFieldMoney("RefundOweEFiled"), refund);
    EXPECT_EQ(Federal()->GetFieldText("OriginalTPPin"), "24680");
    EXPECT_EQ(Federal()->GetFieldInt("FedEFStatus"), 8);
    EXPECT_EQ(Federal()->GetFieldInt("ConsumerNonCCPayment"), 1);

    // The log names what happened by the taxpayer's tag, never the number.
    const std::string log = EFileLog();
    EXPECT_NE(log.find("Clicked the 'Submit' Button for SSN: " + TaxpayerTag(kSsn)), std::string::npos) << log;
    EXPECT_NE(log.find("Successfully Submitted Efile for SSN: " + TaxpayerTag(kSsn)), std::string::npos) << log;
    EXPECT_EQ(log.find("6789"), std::string::npos);
}

// The check holds for what is sent: an entry still being typed in the form under the
// page of File Now, after the check passed, is taken and checked before anything is
// sent. An emptied ZIP code keeps the return, and the entry is kept.
TEST_F(InterviewFilingTest, AnEntryTypedUnderTheFilingPageIsCheckedBeforeItIsSent)
{
    PrepareJointReturn();
    ToFileNowWithForm8453(TestPath("Reyes.bx7"));
    ASSERT_EQ(Page(), "IV_USSTEP6_EFFILE");
    auto* windowView = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
    ASSERT_NE(windowView, nullptr);
    CFormWnd& form = windowView->GetFormPane();
    const auto& items = form.GetLayout().items;
    size_t zip = 0;
    while (zip < items.size() && !(items[zip].IsField() && items[zip].name == "Zip"))
        ++zip;
    ASSERT_LT(zip, items.size());
    form.FocusItem(static_cast<WORD>(items[zip].item), TRUE);
    Pump();
    SimulateClick(form, form.ClientRectOfRecord(zip).CenterPoint());
    Pump();
    CFieldEdit& edit = form.GetFieldEdit();
    SimulateKeystroke(edit, VK_HOME);
    SetKeyStateForTests(VK_SHIFT, true);
    SimulateKeystroke(edit, VK_END);
    SetKeyStateForTests(VK_SHIFT, false);
    SimulateKeystroke(edit, VK_DELETE);
    Pump();
    CFormField* field = FieldOf(Federal()->GetFormManager(), "USF1040", "Zip");
    ASSERT_EQ(TextOf(field), "95814") << "the entry is still being typed";

    Server().Reset();
    const size_t shown = script.Count();
    Press("File Now");
    EXPECT_EQ(script.Count(), shown) << ::testing::PrintToString(script.Texts());
    EXPECT_TRUE(Uploads().empty());
    ASSERT_EQ(Page(), "IV_USSTEP6_EFREFUSED");
    EXPECT_TRUE(Shows("The ZIP code of your home address is missing")) << Shown();
    EXPECT_EQ(TextOf(field), "");
    EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 0);
    EXPECT_FALSE(std::filesystem::exists(PathJoin(EFileFolder(), TaxpayerTag(kSsn) + ".7ef")));
}

// The fee page names the fee of each return chosen to be sent, and only those.
TEST_F(InterviewFilingTest, TheFeePageNamesTheFeesOfTheReturnsChosenAndNoOther)
{
    PrepareJointReturn();
    ToTheChoiceOfReturns();
    struct Case
    {
        const char* button;
        const char* says;
        const char* never;
    };
    const Case cases[] = {
        {"Federal Only", "Filing your federal return electronically costs $7.95.", "California return"},
        {"Both Returns", "Filing your federal return electronically costs $7.95, and your California return $7.95.",
         nullptr},
        {"California Only", "Filing your California return electronically costs $7.95.", "federal return"},
    };
    bool saved = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_EQ(Page(), "IV_USSTEP6_FEDCAOPTIONS");
        Press(c.button);
        if (saved) {
            Press("Save and Continue");
        } else {
            SaveOptions(TestPath("Reyes.bx7"));
            saved = true;
        }
        ASSERT_EQ(Page(), "IV_USSTEP6_EFFEE");
        EXPECT_TRUE(Shows(c.says)) << Shown();
        if (c.never) {
            EXPECT_FALSE(Shows(c.never)) << Shown();
        }
        for (int page = 0; page < 2; ++page) { // the pane's Back, to the choice of returns
            ClickWindowAt(View().GetBackButton(), CPoint(10, 10));
            Pump();
        }
    }
}

TEST_F(InterviewFilingTest, AReturnMadeWithFileLaterIsSentAfterwards)
{
    PrepareJointReturn();
    const std::string path = TestPath("Reyes.bx7");
    ToTheChoiceOfReturns();

    // The federal return alone, the refund by check, signed on Form 8453.
    Press("Federal Only");
    SaveOptions(path);
    ASSERT_EQ(Page(), "IV_USSTEP6_EFFEE");
    Press("From My Refund");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFSIGN");
    Press("Form 8453");
    ASSERT_EQ(Page(), "IV_USSTEP6_FORM8453");
    EXPECT_TRUE(Shows("Print Form 8453, sign it (both of you)")) << Shown();
    Keep("interview-efile-8453.png");
    // Without a printer, Form 8453 goes into a PDF file, with the return's figures.
    const std::string pdf = TestPath("Form 8453.pdf");
    script.Answer([&](ModalRequest& r) {
        EXPECT_EQ(r.controlValues[CTaxPrintDialog::kToPdf], 1) << "no printer: the PDF file is offered first";
        r.controlTexts[CTaxPrintDialog::kPdfFile] = pdf;
        return IDOK;
    });
    Press("Print Form 8453");
    // The summary page first, then the form (the return and its Forms W-2 after it).
    ASSERT_GE(PdfPageCount(pdf), 2);
    const std::string printed = Squeeze(PdfPageText(pdf, 2));
    EXPECT_NE(printed.find("U.S. Individual Income Tax Transmittal"), std::string::npos) << printed;
    EXPECT_NE(printed.find("90,500"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Dana"), std::string::npos) << printed;
    Continue();
    CheckForAlerts();
    EXPECT_TRUE(Shows("your federal return;")) << Shown();
    EXPECT_TRUE(Shows("signed on Form 8453, which you mail.")) << Shown();

    // File Later: the electronic return made and kept, nothing sent.
    const size_t shown = script.Count();
    script.Answer(IDOK);
    Press("File Later");
    ASSERT_EQ(script.Count(), shown + 1);
    // The message names where the e-file is sent from: the program has no Preparer menu.
    EXPECT_EQ(script.Texts().back(), "E-file(s) successfully created and ready to submit. To submit the e-file(s), "
                                     "choose Submit Now on the page that follows, or File Electronically from the "
                                     "Return menu.");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFSAVED");
    const std::string kept = PathJoin(PathJoin(Places::Data(), "SEND"), TaxpayerTag(kSsn) + ".7ef");
    ASSERT_TRUE(std::filesystem::exists(kept));
    EXPECT_EQ(std::filesystem::status(kept).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The folders of e-files are their owner's alone.
    for (const std::string& folder : {PathFolder(kept), EFileFolder()})
        EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all)
            << folder;
    EXPECT_TRUE(Server().Requests("https_a", "PUT").empty());
    EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 0);
    Keep("interview-efile-saved.png");

    // Submit Now sends it.
    script.Answer(PressTransfer).Answer(IDOK);
    Press("Submit Now");
    ASSERT_EQ(script.Count(), shown + 3);
    EXPECT_NE(script.Texts().back().find("The submission of the return(s) is complete."), std::string::npos);
    ASSERT_EQ(Page(), "IV_USSTEP6_EFSENT");
    EXPECT_FALSE(Shows("California")) << "the federal return alone was sent: " << Shown();
    CReturnDataFile copy;
    ASSERT_TRUE(ReadReceivedCopy(copy));
    EXPECT_TRUE(copy.HasEntry("MODEFILE_FEDERAL"));
    EXPECT_FALSE(copy.HasEntry("MODEFILE_CA")) << "the federal return alone";
    copy.Close();
    // Sent, the kept e-file has done its work: the server's copy and the log keep the
    // record.
    EXPECT_FALSE(std::filesystem::exists(kept));
    EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 1);
    const std::string log = EFileLog();
    EXPECT_NE(log.find("Successfully Copied Efile into the 'Send' directory for SSN: " + TaxpayerTag(kSsn)),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Successfully Submitted Efile for SSN: " + TaxpayerTag(kSsn)), std::string::npos) << log;
    EXPECT_EQ(log.find("6789"), std::string::npos);

    // The return file on disk says it was filed.
    CReturnDataFile saved;
    ASSERT_EQ(saved.Open(path), 1);
    EXPECT_TRUE(saved.HasEntry("MODEFILE_FEDERAL"));
    saved.Close();
}

// Cancel in the upload box, while a server holds the upload before taking the file, ends
// the whole filing: no other server is tried, nothing is recorded as sent, and the page
// says so. Try Again then sends the return once.
TEST_F(InterviewFilingTest, CancelInTheUploadBoxEndsTheFilingAndTryAgainSendsOnce)
{
    PrepareJointReturn();
    const std::string path = TestPath("Reyes.bx7");
    ToFileNowWithForm8453(path);
    ASSERT_EQ(Page(), "IV_USSTEP6_EFFILE");

    // The source code's request is answered; the upload's head is heard and nothing
    // more, with no stall limit to end the wait first.
    theApp.WriteSettingString("Online", "StallTimeout", "120");
    Server().SetKnobs({"https_a.hold=", "https_a.hold=1"});
    bool pressed = false;
    auto next = std::chrono::steady_clock::now();
    SetUploadWaitHookForTests([&](CUploadDlg& box) {
        if (pressed || std::chrono::steady_clock::now() < next)
            return;
        next = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
        for (const LoopbackRequest& r : Server().Requests("https_a", "PUT"))
            if (r.note == "held") {
                pressed = true;
                box.SendMessage(WM_COMMAND, 1163); // Cancel
            }
    });
    const size_t shown = script.Count();
    script.Answer(PressTransfer);
    Press("File Now");
    SetUploadWaitHookForTests({});
    ASSERT_TRUE(pressed);
    // The one box, and no question to try again, no message of success.
    EXPECT_EQ(script.Count(), shown + 1) << ::testing::PrintToString(script.Texts());
    EXPECT_EQ(Uploads(), std::vector<std::string>{"https_a"});
    EXPECT_FALSE(Server().HasReceived("https_a", "07_SSNRANGE02_FNL/" + TaxpayerTag(kSsn) + ".7ef"));
    ASSERT_EQ(Page(), "IV_USSTEP6_EFNOTSENT");
    EXPECT_TRUE(Shows("Your return was not sent: you cancelled the sending.")) << Shown();
    EXPECT_FALSE(Shows("could not be reached")) << Shown();
    // Nothing recorded as sent: not in the return, not on disk; no copy left behind.
    EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 0);
    EXPECT_EQ(Federal()->GetFieldInt("EFileFTPOK"), 0);
    EXPECT_FALSE(theReturnFile.HasEntry("MODEFILE_FEDERAL"));
    CReturnDataFile saved;
    ASSERT_EQ(saved.Open(path), 1);
    EXPECT_FALSE(saved.HasEntry("MODEFILE_FEDERAL"));
    saved.Close();
    EXPECT_FALSE(std::filesystem::exists(PathJoin(EFileFolder(), TaxpayerTag(kSsn) + ".7ef")));
    EXPECT_EQ(EFileLog().find("Successfully Submitted"), std::string::npos);

    // Try Again sends it, once.
    Server().Reset();
    script.Answer(PressTransfer).Answer(IDOK);
    Press("Try Again");
    ASSERT_EQ(script.Count(), shown + 3);
    EXPECT_NE(script.Texts().back().find("The submission of the return(s) is complete."), std::string::npos);
    // No e-mail address was asked: no e-mail is promised.
    EXPECT_EQ(script.Texts().back().find("E-mail"), std::string::npos) << script.Texts().back();
    ASSERT_EQ(Page(), "IV_USSTEP6_EFSENT");
    EXPECT_EQ(Uploads(), std::vector<std::string>{"https_a"});
    EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 1);
}

// An untitled return is saved under a name before it is sent: cancelling that Save As
// cancels the filing, and the filed return is the one on disk.
TEST_F(InterviewFilingTest, AnUntitledReturnIsNamedBeforeItIsSent)
{
    PrepareJointReturn();
    ToFileNowWithForm8453("");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFFILE");
    ASSERT_TRUE(IsUntitledPath(Doc()->GetPathName()));

    // File Now asks for the name first; cancelled, nothing is sent and nothing changes.
    size_t shown = script.Count();
    script.Answer([](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalKind::FileSave);
        return IDCANCEL;
    });
    Press("File Now");
    EXPECT_EQ(script.Count(), shown + 1) << ::testing::PrintToString(script.Texts());
    EXPECT_TRUE(Uploads().empty());
    EXPECT_EQ(Page(), "IV_USSTEP6_EFFILE");
    EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 0);
    EXPECT_TRUE(IsUntitledPath(Doc()->GetPathName()));
    EXPECT_TRUE(Doc()->IsModified()) << "New or Open still asks to save it";

    // Named, it is saved and sent; the file on disk is the filed return.
    const std::string path = TestPath("Reyes.bx7");
    shown = script.Count();
    script.AnswerFile(path).Answer(PressTransfer).Answer(IDOK);
    Press("File Now");
    ASSERT_EQ(script.Count(), shown + 3) << ::testing::PrintToString(script.Texts());
    ASSERT_EQ(Page(), "IV_USSTEP6_EFSENT");
    EXPECT_EQ(Doc()->GetPathName(), path);
    EXPECT_FALSE(Doc()->IsModified());
    CReturnDataFile saved;
    ASSERT_EQ(saved.Open(path), 1);
    EXPECT_TRUE(saved.HasEntry("MODEFILE_FEDERAL"));
    saved.Close();
    // The next New has nothing to ask: the filed return is kept under its name.
    shown = script.Count();
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Pump();
    EXPECT_EQ(script.Count(), shown) << ::testing::PrintToString(script.Texts());
    EXPECT_TRUE(IsUntitledPath(Doc()->GetPathName()));
}

// A return the e-file centre accepted says so on the filing step, and File Now sends it
// again only after a question that says it was sent.
TEST_F(InterviewFilingTest, ASentReturnSaysSoAndIsSentAgainOnlyAfterAQuestion)
{
    const std::string path = TestPath("Reyes.bx7");
    ASSERT_NO_FATAL_FAILURE(FileAndHaveItAccepted(path));
    const std::string when = Federal()->GetFieldText("EFSentWhen");
    ASSERT_FALSE(when.empty());

    // Step 6 says when it went, where, and what the centre reported.
    ClickWindowAt(View().GetStepTab(6), CPoint(10, 10));
    Pump();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP6");
    EXPECT_FALSE(Shows("ready to file")) << Shown();
    EXPECT_TRUE(Shows("Your return was sent electronically on " + when + " to the e-file server " +
                      Server().HostPort("https_a")))
        << Shown();
    EXPECT_TRUE(Shows("Federal E-File Status - Accepted")) << Shown();

    // Through the step again to File Now, which asks first; No sends nothing.
    Continue();
    ASSERT_EQ(Page(), "IV_USSTEP6_REFUND");
    ToFileNowWithForm8453(path);
    ASSERT_EQ(Page(), "IV_USSTEP6_EFFILE");
    EXPECT_TRUE(Shows("Your return was already sent")) << Shown();
    Server().Reset();
    size_t shown = script.Count();
    script.Answer(IDNO);
    Press("File Now");
    ASSERT_EQ(script.Count(), shown + 1);
    const std::string question = script.Texts().back();
    EXPECT_NE(question.find("This return was already sent on " + when + " to the e-file server " +
                            Server().HostPort("https_a")),
              std::string::npos)
        << question;
    EXPECT_NE(question.find("The e-file center last reported: Accepted."), std::string::npos) << question;
    EXPECT_EQ(script.ShownModals().back().style & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
    EXPECT_TRUE(Uploads().empty());
    EXPECT_EQ(Page(), "IV_USSTEP6_EFFILE");
    EXPECT_FALSE(Doc()->IsModified()) << "No changed nothing";

    // Yes sends it again: step 6 tells this sending, which has no status yet.
    shown = script.Count();
    script.Answer(IDYES).Answer(PressTransfer).Answer(IDOK);
    Press("File Now");
    ASSERT_EQ(script.Count(), shown + 3);
    EXPECT_EQ(Uploads(), std::vector<std::string>{"https_a"});
    EXPECT_EQ(Page(), "IV_USSTEP6_EFSENT");
    ClickWindowAt(View().GetStepTab(6), CPoint(10, 10));
    Pump();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP6");
    EXPECT_TRUE(Shows("Your return was sent electronically on " + Federal()->GetFieldText("EFSentWhen"))) << Shown();
    EXPECT_FALSE(Shows("Accepted")) << Shown();
    EXPECT_TRUE(Shows("Submitted")) << Shown();

    // The status downloaded from the E-File Center is kept without leaving the return
    // changed.
    ASSERT_FALSE(Doc()->IsModified());
    Server().SetKnobs({kStatusReply});
    script.Answer([](ModalRequest& r) {
        if (r.window)
            r.window->SendMessage(WM_COMMAND, CEFileStatusDlg::kCheckId);
        return IDOK;
    });
    script.Answer(IDOK); // the message of the check
    Frame()->SendMessage(WM_COMMAND, ID_RETURN_DOWNLOADEFSTATUS);
    Pump();
    EXPECT_EQ(Federal()->GetFieldInt("FedEFStatus"), 8);
    EXPECT_FALSE(Doc()->IsModified());
}

// Only the IRS's acceptance makes a sent return filed. One it rejected is called rejected
// and not filed on every page, and File Now sends the corrected return after a question
// that says so, Yes first; a later try that sends nothing leaves no "earlier sending stands".
TEST_F(InterviewFilingTest, ARejectedReturnIsNotCalledFiledAndIsSentAgain)
{
    const std::string path = TestPath("Reyes.bx7");
    SendJointReturn(path);
    ASSERT_FALSE(HasFatalFailure());
    Server().SetKnobs({"status.reply=STATUS:sealed|9|" + std::string(11, '|') + "DCN-0001|"});
    script.Answer(IDOK);
    Press("Check E-File Status");
    ASSERT_EQ(Federal()->GetFieldInt("FedEFStatus"), 9);

    ASSERT_EQ(Page(), "IV_USINTERVIEW_WELCOMEBACKDESKTOP");
    EXPECT_TRUE(Shows("The IRS rejected the return you sent electronically: it is not filed.")) << Shown();
    EXPECT_TRUE(Shows("Federal E-File Status - Rejected")) << Shown();
    EXPECT_FALSE(Shows("You filed it")) << Shown();

    ClickWindowAt(View().GetStepTab(6), CPoint(10, 10));
    Pump();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP6");
    EXPECT_TRUE(Shows("The IRS rejected your return: it is not filed.")) << Shown();
    EXPECT_FALSE(Shows("asks first")) << Shown();
    Continue();
    ToFileNowWithForm8453(path);
    ASSERT_EQ(Page(), "IV_USSTEP6_EFFILE");
    EXPECT_TRUE(Shows("The IRS rejected your return")) << Shown();
    EXPECT_FALSE(Shows("already sent")) << Shown();

    // Sent again and refused by every server, not tried again.
    const size_t shown = script.Count();
    FileNowRefusedByEveryServer();
    ASSERT_GT(script.Count(), shown);
    const std::string question = script.Texts()[shown];
    EXPECT_NE(question.find("The e-file center last reported: Rejected. The IRS did not accept that return: it is "
                            "not filed."),
              std::string::npos)
        << question;
    EXPECT_EQ(question.find("a second time"), std::string::npos) << question;
    EXPECT_EQ(script.ShownModals()[shown].style & MB_DEFMASK, 0u) << "Yes is the default";
    ASSERT_EQ(Page(), "IV_USSTEP6_EFNOTSENT");
    EXPECT_TRUE(Shows("Your return is not filed")) << Shown();
    EXPECT_TRUE(Shows("Your return was not sent again:")) << Shown();
    EXPECT_FALSE(Shows("stands")) << Shown();
    EXPECT_FALSE(Shows("Your return is filed")) << Shown();

    // Try Again: sent; the new sending has no status yet.
    Server().Reset();
    script.Answer(IDYES).Answer(PressTransfer).Answer(IDOK);
    Press("Try Again");
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(Uploads(), std::vector<std::string>{"https_a"});
    ASSERT_EQ(Page(), "IV_USSTEP6_EFSENT");
    EXPECT_EQ(Federal()->GetFieldInt("FedEFStatus"), 0);
    EXPECT_EQ(Federal()->GetFieldInt("FedEFRejected"), 0);
}

// A sent return the e-file centre has not reported accepted is sent, not filed: a later
// try that sends nothing says when and where it was sent, never that it is filed.
TEST_F(InterviewFilingTest, ASentReturnNotYetAcceptedIsNotCalledFiledAfterALaterTry)
{
    const std::string path = TestPath("Reyes.bx7");
    SendJointReturn(path);
    ASSERT_FALSE(HasFatalFailure());
    const std::string when = Federal()->GetFieldText("EFSentWhen");

    ClickWindowAt(View().GetStepTab(6), CPoint(10, 10));
    Pump();
    Continue();
    ASSERT_EQ(Page(), "IV_USSTEP6_REFUND");
    ToFileNowWithForm8453(path);
    FileNowRefusedByEveryServer();
    ASSERT_EQ(Page(), "IV_USSTEP6_EFNOTSENT");
    EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 1);
    EXPECT_TRUE(Shows("Your return was sent on " + when)) << Shown();
    EXPECT_TRUE(Shows("it is filed once the IRS accepts it")) << Shown();
    EXPECT_FALSE(Shows("Your return is filed")) << Shown();
}

// After File Later, Return > File Electronically offers the kept e-file: checked and sent
// from there, or the step started again.
TEST_F(InterviewFilingTest, FileElectronicallyOffersTheKeptEFile)
{
    PrepareJointReturn();
    const std::string path = TestPath("Reyes.bx7");
    ToFileNowWithForm8453(path);
    script.Answer(IDOK);
    Press("File Later");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFSAVED");

    // Elsewhere in the program, then the menu's command: the kept e-file.
    ClickWindowAt(View().GetStepTab(3), CPoint(10, 10));
    Pump();
    Frame()->SendMessage(WM_COMMAND, ID_RETURN_FILEELECTRONIC);
    Pump();
    ASSERT_EQ(Page(), "IV_USSTEP6_EFKEPT");
    EXPECT_TRUE(Shows("has not been sent yet")) << Shown();
    Press("Start Again");
    EXPECT_EQ(Page(), "IV_USINTERVIEW_STEP6");

    Frame()->SendMessage(WM_COMMAND, ID_RETURN_FILEELECTRONIC);
    Pump();
    ASSERT_EQ(Page(), "IV_USSTEP6_EFKEPT");
    Press("Check and Send");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFFILE");
    const size_t shown = script.Count();
    script.Answer(PressTransfer).Answer(IDOK);
    Press("File Now");
    ASSERT_EQ(script.Count(), shown + 2) << ::testing::PrintToString(script.Texts());
    ASSERT_EQ(Page(), "IV_USSTEP6_EFSENT");
    EXPECT_EQ(Uploads(), std::vector<std::string>{"https_a"});
    // Sent, the kept e-file is gone, and the command walks the step again.
    EXPECT_FALSE(std::filesystem::exists(KeptEFilePath()));
    Frame()->SendMessage(WM_COMMAND, ID_RETURN_FILEELECTRONIC);
    Pump();
    EXPECT_EQ(Page(), "IV_USSTEP6_REFUND");
}

// A return that gained alerts after File Later is not sent from the kept e-file: Check
// and Send lists its alerts however many there are (two here: the city and the ZIP code
// emptied), instead of going on to File Now.
TEST_F(InterviewFilingTest, CheckAndSendListsEveryAlertTheReturnGainedAfterFileLater)
{
    PrepareJointReturn();
    ToFileNowWithForm8453(TestPath("Reyes.bx7"));
    script.Answer(IDOK);
    Press("File Later");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFSAVED");
    for (const char* field : {"City", "Zip"})
        Enter(Federal()->GetFormManager(), "USF1040", field, "");
    Pump();

    Frame()->SendMessage(WM_COMMAND, ID_RETURN_FILEELECTRONIC);
    Pump();
    ASSERT_EQ(Page(), "IV_USSTEP6_EFKEPT");
    Press("Check and Send");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFALERTLIST");
    EXPECT_TRUE(Shows("The city of your home address is missing")) << Shown();
    EXPECT_TRUE(Shows("The ZIP code of your home address is missing")) << Shown();
    EXPECT_TRUE(Uploads().empty());
}

// The page after a failed filing says what happened at the servers.
TEST_F(InterviewFilingTest, TheNotSentPageSaysWhatHappened)
{
    PrepareJointReturn();
    const std::string path = TestPath("Reyes.bx7");
    ToFileNowWithForm8453(path);
    theApp.WriteSettingString("Online", "StallTimeout", "1");
    struct Case
    {
        const char* name;
        std::vector<std::string> knobs;
        const char* https; // both HTTPS servers are this listener (else https_a and https_b)
        std::vector<std::string> said;
        std::vector<std::string> notSaid;
    };
    const std::string reached = "an e-file server could not be reached";
    const std::string answered = "an e-file server did not answer in time";
    const std::string refused = "an e-file server refused it";
    const std::string unverified = "an e-file server's identity could not be verified";
    const std::vector<Case> cases = {
        {"refused",
         {"https_a.status=500", "https_a.status=500", "ftps_a.stor=550", "https_b.status=503", "https_b.status=503",
          "ftps_b.stor=550"},
         nullptr,
         {refused + ": it answered with the error 500, 550, 503"},
         {reached, answered, unverified}},
        {"not reachable",
         {"ftps_a.login=1", "ftps_b.login=1"},
         "closed",
         {reached, refused + ": it answered with the error 530"},
         {answered, unverified}},
        {"not answered",
         {"https_a.drop=", "https_a.drop=1", "https_a.drop=1", "ftps_a.stor=550", "https_b.drop=1", "https_b.drop=1",
          "ftps_b.stor=550"},
         nullptr,
         {answered, refused + ": it answered with the error 550"},
         {reached, unverified}},
        // A refused certificate is no lost connection: nothing went to that server.
        {"expired certificate",
         {"ftps_a.stor=550", "ftps_b.stor=550"},
         "https_expired",
         {unverified, "so nothing was sent to it", refused + ": it answered with the error 550"},
         {reached, answered}},
        {"certificate for another host",
         {"ftps_a.stor=550", "ftps_b.stor=550"},
         "https_wronghost",
         {unverified, "so nothing was sent to it"},
         {reached, answered}},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        theApp.WriteSettingString("Online", "EFileHttpServer1",
                                  Server().HostPort(c.https ? c.https : "https_a").c_str());
        theApp.WriteSettingString("Online", "EFileHttpServer2",
                                  Server().HostPort(c.https ? c.https : "https_b").c_str());
        Server().Reset();
        Server().SetKnobs(c.knobs);
        for (int n = 0; n < 6; ++n)
            script.Answer(PressTransfer);
        script.Answer(IDNO);
        Press(first ? "File Now" : "Try Again");
        first = false;
        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_EQ(Page(), "IV_USSTEP6_EFNOTSENT");
        for (const std::string& text : c.said)
            EXPECT_TRUE(Shows(text)) << text << "\n" << Shown();
        for (const std::string& text : c.notSaid)
            EXPECT_FALSE(Shows(text)) << text << "\n" << Shown();
        EXPECT_FALSE(Shows("cancelled")) << Shown();
        // Given up, nothing says it was filed: no stamp in the return or on disk, no
        // copy left behind.
        EXPECT_FALSE(theReturnFile.HasEntry("MODEFILE_FEDERAL"));
        CReturnDataFile saved;
        ASSERT_EQ(saved.Open(path), 1);
        EXPECT_FALSE(saved.HasEntry("MODEFILE_FEDERAL"));
        saved.Close();
        EXPECT_FALSE(std::filesystem::exists(PathJoin(EFileFolder(), TaxpayerTag(kSsn) + ".7ef")));
    }
    EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 0);
}

// After a refused series given up, Upload Site 1 and Upload Site 2 each file the return
// as File Now does, to that site alone: its copy made again, its stamps kept only when
// the site stored it. A site that refuses leaves it not filed, with no copy behind.
TEST_F(InterviewFilingTest, EachUploadSiteSendsTheReturnToThatSiteAloneAsFileNowDoes)
{
    PrepareJointReturn();
    const std::string path = TestPath("Reyes.bx7");
    const std::string copyPath = PathJoin(EFileFolder(), TaxpayerTag(kSsn) + ".7ef");
    ToFileNowWithForm8453(path);
    const auto notFiled = [&] {
        EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 0);
        EXPECT_FALSE(theReturnFile.HasEntry("MODEFILE_FEDERAL"));
        CReturnDataFile saved;
        ASSERT_EQ(saved.Open(path), 1);
        EXPECT_FALSE(saved.HasEntry("MODEFILE_FEDERAL"));
        saved.Close();
        EXPECT_FALSE(std::filesystem::exists(copyPath));
    };
    const std::vector<std::string> site1 = {"https_a.status=500", "https_a.status=500", "ftps_a.stor=550"};
    const std::vector<std::string> site2 = {"https_b.status=503", "https_b.status=503", "ftps_b.stor=550"};
    std::vector<std::string> both = site1;
    both.insert(both.end(), site2.begin(), site2.end());
    Server().SetKnobs(both);
    for (int n = 0; n < 6; ++n)
        script.Answer(PressTransfer);
    script.Answer(IDNO);
    Press("File Now");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFNOTSENT");
    notFiled();

    // Site 2 refuses: only its three attempts, the question, and nothing filed.
    Server().Reset();
    Server().SetKnobs(site2);
    for (int n = 0; n < 3; ++n)
        script.Answer(PressTransfer);
    script.Answer(IDNO);
    Press("Upload Site 2");
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(Uploads(), (std::vector<std::string>{"https_b", "https_b", "ftps_b"}));
    ASSERT_EQ(Page(), "IV_USSTEP6_EFNOTSENT");
    EXPECT_TRUE(Shows("an e-file server refused it: it answered with the error 503, 550")) << Shown();
    notFiled();

    // Site 1 takes it: the copy made again, with its stamp, is the one stored there.
    Server().Reset();
    const size_t shown = script.Count();
    script.Answer(PressTransfer).Answer(IDOK);
    Press("Upload Site 1");
    ASSERT_EQ(script.Count(), shown + 2) << ::testing::PrintToString(script.Texts());
    EXPECT_NE(script.Texts().back().find("The submission of the return(s) is complete."), std::string::npos);
    ASSERT_EQ(Page(), "IV_USSTEP6_EFSENT");
    EXPECT_EQ(Uploads(), std::vector<std::string>{"https_a"});
    CReturnDataFile copy;
    ASSERT_TRUE(ReadReceivedCopy(copy));
    EXPECT_TRUE(copy.HasEntry("MODEFILE_FEDERAL"));
    copy.Close();
    EXPECT_FALSE(std::filesystem::exists(copyPath));
    EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 1);
    EXPECT_EQ(Federal()->GetFieldText("EFSentServer"), Server().HostPort("https_a"));
    CReturnDataFile saved;
    ASSERT_EQ(saved.Open(path), 1);
    EXPECT_TRUE(saved.HasEntry("MODEFILE_FEDERAL"));
    saved.Close();
}

// "You can sign on paper instead" on the PIN agreement signs the return on Form 8453, as
// the "Form 8453" button of "Sign Your Return" does: the PIN's alerts no longer stand.
TEST_F(InterviewFilingTest, PaperChosenOnThePinAgreementSignsOnForm8453)
{
    PrepareJointReturn();
    ToTheChoiceOfReturns();
    Press("Federal Only");
    SaveOptions(TestPath("Reyes.bx7"));
    ASSERT_EQ(Page(), "IV_USSTEP6_EFFEE");
    Press("From My Refund");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFSIGN");
    Press("Self-Select PIN");
    ASSERT_EQ(Page(), "IV_USSTEP6_PINAGREE");
    Press("Form 8453");
    ASSERT_EQ(Page(), "IV_USSTEP6_FORM8453");
    Continue();
    CheckForAlerts();
    EXPECT_TRUE(Shows("signed on Form 8453, which you mail.")) << Shown();
    EXPECT_FALSE(Shows("self-select PIN")) << Shown();
}

// A server that took the whole return and never answered leaves the outcome unknown: the
// pages say so, nothing is recorded as filed, and no other server is tried. Try Again
// asks the e-file centre first and, with no record there, asks before sending again;
// once the centre reports the return, it is recorded as sent to that server.
TEST_F(InterviewFilingTest, AServerThatTookTheReturnWithoutAnAnswerLeavesTheOutcomeUnknown)
{
    PrepareJointReturn();
    const std::string path = TestPath("Reyes.bx7");
    ToFileNowWithForm8453(path);
    const std::string unknown = "Whether your return reached the IRS is not known";
    const std::string copy = PathJoin(EFileFolder(), TaxpayerTag(kSsn) + ".7ef");

    // The wait for the answer runs out: one box, no question to try again.
    theApp.WriteSettingString("Online", "StallTimeout", "1");
    Server().SetKnobs({"https_a.silent=", "https_a.silent=1"});
    size_t shown = script.Count();
    script.Answer(PressTransfer);
    Press("File Now");
    EXPECT_EQ(script.Count(), shown + 1) << ::testing::PrintToString(script.Texts());
    EXPECT_EQ(Uploads(), std::vector<std::string>{"https_a"});
    ASSERT_EQ(Page(), "IV_USSTEP6_EFNOTSENT");
    EXPECT_TRUE(Shows(unknown)) << Shown();
    EXPECT_TRUE(Shows(Server().HostPort("https_a") + " took all of it and gave no answer")) << Shown();
    EXPECT_FALSE(Shows("did not answer in time")) << Shown();
    EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 0);
    EXPECT_EQ(Federal()->GetFieldInt("EFNotSentUnknown"), 1);
    EXPECT_FALSE(theReturnFile.HasEntry("MODEFILE_FEDERAL"));
    EXPECT_FALSE(std::filesystem::exists(copy));

    // Try Again asks the centre, which has no record yet: a question, No the default;
    // Yes sends it, and a Cancel pressed after the whole file went is unknown too.
    theApp.WriteSettingString("Online", "StallTimeout", "120");
    Server().Reset();
    Server().SetKnobs({"https_a.silent=", "https_a.silent=", "https_a.silent=1"}); // status, code, upload
    bool pressed = false;
    SetUploadWaitHookForTests([&](CUploadDlg& box) {
        for (const LoopbackRequest& r : Server().Requests("https_a", "PUT"))
            if (!pressed && r.note == "silent") {
                pressed = true;
                box.SendMessage(WM_COMMAND, 1163); // Cancel
            }
    });
    shown = script.Count();
    script.Answer(IDYES).Answer(PressTransfer);
    Press("Try Again");
    SetUploadWaitHookForTests({});
    ASSERT_EQ(script.Count(), shown + 2) << ::testing::PrintToString(script.Texts());
    const std::string question = script.Texts()[shown];
    EXPECT_NE(question.find("which took it and gave no answer"), std::string::npos) << question;
    EXPECT_NE(question.find("The e-file center has no record of it yet"), std::string::npos) << question;
    EXPECT_EQ(script.ShownModals()[shown].style & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
    EXPECT_EQ(Server().Requests("https_a", "POST").size(), 1u) << "the status was asked";
    EXPECT_TRUE(pressed);
    ASSERT_EQ(Page(), "IV_USSTEP6_EFNOTSENT");
    EXPECT_TRUE(Shows(unknown)) << Shown();
    EXPECT_FALSE(Shows("you cancelled")) << Shown();
    EXPECT_FALSE(theReturnFile.HasEntry("MODEFILE_FEDERAL"));

    // Step 6 says so, with the status check; the centre reports the return: it is
    // recorded as sent to that server.
    ClickWindowAt(View().GetStepTab(6), CPoint(10, 10));
    Pump();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP6");
    EXPECT_TRUE(Shows("which took it and gave no answer")) << Shown();
    EXPECT_FALSE(Shows("ready to file")) << Shown();
    Server().SetKnobs({kStatusReply});
    script.Answer(IDOK);
    Press("Check E-File Status");
    EXPECT_EQ(script.Texts().back(), "E-File Status Successfully Updated.");
    EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 1);
    EXPECT_EQ(Federal()->GetFieldInt("EFNotSentUnknown"), 0);
    EXPECT_EQ(Federal()->GetFieldText("EFSentServer"), Server().HostPort("https_a"));
    EXPECT_TRUE(theReturnFile.HasEntry("MODEFILE_FEDERAL"));
    ClickWindowAt(View().GetStepTab(6), CPoint(10, 10));
    Pump();
    EXPECT_TRUE(Shows("Your return was sent electronically on")) << Shown();
    EXPECT_TRUE(Shows("Federal E-File Status - Accepted")) << Shown();
}

// A sending again that the user cancels sends nothing more, and says nothing of the
// earlier sending whose outcome is unknown: the page still says whether the return
// reached the IRS is not known (never that nothing reached it), and the next Try Again
// asks the e-file centre and then the user before it sends.
TEST_F(InterviewFilingTest, ACancelledSendingAgainLeavesTheOutcomeUnknown)
{
    PrepareJointReturn();
    ToFileNowWithForm8453(TestPath("Reyes.bx7"));
    theApp.WriteSettingString("Online", "StallTimeout", "1");
    Server().SetKnobs({"https_a.silent=", "https_a.silent=1"}); // the source code, the upload
    script.Answer(PressTransfer);
    Press("File Now");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFNOTSENT");
    ASSERT_EQ(Federal()->GetFieldInt("EFNotSentUnknown"), 1);
    const std::string when = Federal()->GetFieldText("EFUnknownWhen");

    // Try Again: the centre has no record; Yes, then Cancel in the upload box.
    Server().Reset();
    size_t shown = script.Count();
    script.Answer(IDYES).Answer([](ModalRequest& request) {
        request.window->SendMessage(WM_COMMAND, 1163); // Cancel
        return PressTransfer(request);
    });
    Press("Try Again");
    ASSERT_EQ(script.Count(), shown + 2) << ::testing::PrintToString(script.Texts());
    EXPECT_TRUE(Uploads().empty());
    ASSERT_EQ(Page(), "IV_USSTEP6_EFNOTSENT");
    EXPECT_TRUE(Shows("Whether your return reached the IRS is not known")) << Shown();
    EXPECT_TRUE(Shows(Server().HostPort("https_a") + " took all of it and gave no answer")) << Shown();
    EXPECT_TRUE(Shows("Your later try, which you cancelled, did not send it again.")) << Shown();
    EXPECT_FALSE(Shows("Nothing reached the IRS")) << Shown();
    ASSERT_EQ(Federal()->GetFieldInt("EFNotSentUnknown"), 1) << "without it, Try Again would send at once";

    // Try Again asks once more; No, the default, sends nothing.
    Server().Reset();
    shown = script.Count();
    script.Answer(IDNO);
    Press("Try Again");
    ASSERT_EQ(script.Count(), shown + 1) << ::testing::PrintToString(script.Texts());
    EXPECT_NE(script.Texts()[shown].find("This return was sent on " + when), std::string::npos)
        << script.Texts()[shown];
    EXPECT_EQ(script.ShownModals()[shown].style & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
    EXPECT_EQ(Server().Requests("https_a", "POST").size(), 1u) << "the status was asked";
    EXPECT_TRUE(Uploads().empty());
    EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 0);
}

// A return already filed and accepted stays filed on every page after a later try: one
// the servers refused says the earlier sending stands; one whose outcome is unknown says
// the return is filed and only that later sending is in doubt, and so does the first
// question of Try Again; and once the e-file centre reports it, the page says nothing
// was left unsent.
TEST_F(InterviewFilingTest, AFiledReturnStaysFiledThroughLaterTriesThatFailed)
{
    const std::string path = TestPath("Reyes.bx7");
    ASSERT_NO_FATAL_FAILURE(FileAndHaveItAccepted(path));
    const std::string when = Federal()->GetFieldText("EFSentWhen");
    const std::string filed = "Your return is filed: it was sent on " + when;
    const std::string accepted = "Federal E-File Status - Accepted";

    // Sent again and refused by every server, not tried again.
    ClickWindowAt(View().GetStepTab(6), CPoint(10, 10));
    Pump();
    Continue();
    ASSERT_EQ(Page(), "IV_USSTEP6_REFUND");
    ToFileNowWithForm8453(path);
    FileNowRefusedByEveryServer();
    ASSERT_EQ(Page(), "IV_USSTEP6_EFNOTSENT");
    EXPECT_TRUE(Shows("your earlier sending stands")) << Shown();
    EXPECT_TRUE(Shows(filed)) << Shown();
    EXPECT_TRUE(Shows(accepted)) << Shown();
    // The one reason ends without a separator after it.
    EXPECT_TRUE(Shows("an e-file server refused it: it answered with the error 503, 550")) << Shown();
    EXPECT_FALSE(Shows("550;")) << Shown();
    EXPECT_FALSE(Shows("nothing is recorded as filed")) << Shown();
    EXPECT_EQ(Federal()->GetFieldInt("EFiledFinal"), 1);

    // Sent again; the server takes all of it and never answers.
    theApp.WriteSettingString("Online", "StallTimeout", "1");
    Server().Reset();
    Server().SetKnobs({"https_a.silent=", "https_a.silent=1"}); // the source code, the upload
    script.Answer(IDYES).Answer(PressTransfer);
    Press("Try Again");
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(Page(), "IV_USSTEP6_EFNOTSENT");
    ASSERT_EQ(Federal()->GetFieldInt("EFNotSentUnknown"), 1);
    EXPECT_TRUE(Shows(filed)) << Shown();
    EXPECT_TRUE(Shows(accepted)) << Shown();
    EXPECT_TRUE(Shows("Whether your later sending reached the IRS is not known")) << Shown();
    EXPECT_FALSE(Shows("not recorded as filed")) << Shown();

    // Try Again: the centre has no record of the later sending. The one question says
    // the return was filed and what the centre reported; Yes, then Cancel in the box.
    theApp.WriteSettingString("Online", "StallTimeout", "120");
    Server().Reset();
    size_t shown = script.Count();
    script.Answer(IDYES).Answer([](ModalRequest& request) {
        if (!request.window)
            return IDNO;                               // a second question: nothing is sent
        request.window->SendMessage(WM_COMMAND, 1163); // Cancel
        return PressTransfer(request);
    });
    Press("Try Again");
    ASSERT_EQ(script.Count(), shown + 2) << ::testing::PrintToString(script.Texts());
    const std::string question = script.Texts()[shown];
    EXPECT_NE(question.find("This return was already sent on " + when), std::string::npos) << question;
    EXPECT_NE(question.find("The e-file center last reported: Accepted."), std::string::npos) << question;
    EXPECT_NE(question.find("which took it and gave no answer"), std::string::npos) << question;
    EXPECT_TRUE(Uploads().empty());
    ASSERT_EQ(Page(), "IV_USSTEP6_EFNOTSENT");
    EXPECT_TRUE(Shows("Your later try, which you cancelled, did not send it again.")) << Shown();

    // The status dialog: the centre reports the return. The page says it is filed, and
    // nothing of the tries that sent nothing.
    Server().SetKnobs({kStatusReply});
    script.Answer([](ModalRequest& r) {
        if (r.window)
            r.window->SendMessage(WM_COMMAND, CEFileStatusDlg::kCheckId);
        return IDOK;
    });
    script.Answer(IDOK); // the message of the check
    Frame()->SendMessage(WM_COMMAND, ID_RETURN_DOWNLOADEFSTATUS);
    Pump();
    Frame()->SendMessage(UWM_FIELDCOMMITTED); // the program idles: the page shows what the return holds
    EXPECT_EQ(Federal()->GetFieldInt("EFNotSentUnknown"), 0);
    EXPECT_EQ(Federal()->GetFieldInt("EFNotSentCancelled"), 0);
    EXPECT_EQ(Federal()->GetFieldInt("EFNotSentRefused"), 0);
    EXPECT_EQ(Federal()->GetFieldText("EFNotSentCodes"), "");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFNOTSENT");
    EXPECT_TRUE(Shows("The e-file center reported the return it received")) << Shown();
    EXPECT_FALSE(Shows("not sent")) << Shown();
    EXPECT_FALSE(Shows("cancelled")) << Shown();
    EXPECT_FALSE(Shows("Nothing reached the IRS")) << Shown();
}

// After File Later and a new start, the welcome-back page and step 6 say that the e-file
// waits to be sent, with the way to send it.
TEST_F(InterviewFilingTest, AKeptEFileIsNamedAfterTheReturnIsOpenedAgain)
{
    PrepareJointReturn();
    const std::string path = TestPath("Reyes.bx7");
    ToFileNowWithForm8453(path);
    script.Answer(IDOK);
    Press("File Later");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFSAVED");

    // The program started again: it opens the return it left.
    ASSERT_TRUE(Stop());
    script.Answer(IDOK); // the opening box
    StartAndSettle();
    ASSERT_EQ(Doc()->GetPathName(), path);
    ASSERT_EQ(Page(), "IV_USINTERVIEW_WELCOMEBACKDESKTOP");
    const std::string waits = "Your electronic return, made with File Later, waits to be sent";
    EXPECT_TRUE(Shows(waits)) << Shown();
    ClickWindowAt(View().GetStepTab(6), CPoint(10, 10));
    Pump();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP6");
    EXPECT_TRUE(Shows(waits)) << Shown();
    Press("Send My E-File");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFKEPT");
    Press("Check and Send");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFFILE");
    script.Answer(PressTransfer).Answer(IDOK);
    Press("File Now");
    ASSERT_EQ(Page(), "IV_USSTEP6_EFSENT");
    // Sent, it no longer waits.
    ClickWindowAt(View().GetStepTab(6), CPoint(10, 10));
    Pump();
    EXPECT_FALSE(Shows(waits)) << Shown();
}
