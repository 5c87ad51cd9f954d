// The status request against the loopback web server: what is sent, what each kind of
// reply writes into the return, and the message the user sees; and the status dialog
// in the running program, its page summarising the status.

#include "online/EFileStatus.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "html/HTMLUrlWnd.h"
#include "online/EFileCenterDlg.h"
#include "online/EFileCommands.h"
#include "online/EFileStatusDlg.h"
#include "platform/system/Path.h"
#include "platform/system/Process.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "shell/MainFrame.h"
#include "tests/html/PageTestSupport.h"
#include "tests/interview/TaxViewTesting.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/online/EFileTesting.h"
#include "tests/online/OnlineTesting.h"
#include "tests/shell/AppTesting.h"
#include "tests/shell/ProgramCommands.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

constexpr char kFound[] = "STATUS:enc|8|California|9|Oregon|4|||||||3|DCN1|";
constexpr char kNotFound[] = "E-File Status was not found. You must allow a MINIMUM of 2 hours after submitting "
                             "before checking your electronic filing status.";
constexpr char kError[] = "An error occurred when attempting to update your e-file status. Please try again later.";
constexpr char kUpdated[] = "E-File Status Successfully Updated.";

class EFileStatusTest : public EFileServerTest
{
protected:
    int Int(const char* field) { return Federal()->GetFieldInt(field); }
    std::string Text(const char* field) { return Federal()->GetFieldText(field); }

    // Runs the whole exchange and returns the message shown.
    std::string Download(const std::string& ssn, int64_t cents)
    {
        ModalScript script;
        script.Answer(IDOK);
        DownloadEFileStatus(ssn, cents);
        return script.Count() == 1 ? script.Texts()[0] : "(no single message)";
    }
};

TEST_F(EFileStatusTest, EachReplyIsReadOrRefusedAsAWhole)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> knobs;
        int result;
        int fedStatus; // what "FedEFStatus" holds afterwards (it starts at 4)
    };
    const std::string group = "enc2|9|Oregon|8|||||||||0|DCN2|";
    const std::vector<Case> cases = {
        {"found", {std::string("status.reply=") + kFound}, 1, 8},
        {"not found", {"status.reply=STATUS:"}, 3, 4},
        {"malformed", {"status.reply=<html>Server Error</html>"}, 4, 4},
        {"short", {"status.reply=STATUS:enc|8|California|"}, 4, 4},
        {"28 values", {std::string("status.reply=") + kFound + group}, 1, 9},
        {"server error", {"status.http=500", "status.reply=" + std::string(kFound)}, 4, 4},
        {"dropped every time", {"https_a.drop=1", "https_a.drop=1", "https_a.drop=1"}, 4, 4},
    };
    for (const Case& c : cases) {
        Set("USFInterview", "FedEFStatus", "4");
        Set("USFInterview", "State1Name", "Nevada");
        Server().Reset();
        Server().SetKnobs(c.knobs);
        EXPECT_EQ(RequestEFileStatus(FALSE, "123456789|1234|"), c.result) << c.name;
        EXPECT_EQ(Int("FedEFStatus"), c.fedStatus) << c.name;
        if (c.result != 1) {
            EXPECT_EQ(Text("State1Name"), "Nevada") << c.name; // nothing written
        }
        // What the server heard: the request, sent again only after a dropped connection.
        const auto posts = Server().Requests("https_a", "POST");
        ASSERT_EQ(posts.size(), c.knobs[0] == "https_a.drop=1" ? 3u : 1u) << c.name;
        if (posts.back().note != "dropped") {
            EXPECT_EQ(posts.back().body, "123456789|1234|0|") << c.name;
        }
    }
    // 28 values: the second group of 14 overwrote the first.
    Server().SetKnobs({std::string("status.reply=") + kFound + group});
    EXPECT_EQ(RequestEFileStatus(FALSE, "123456789|1234|"), 1);
    EXPECT_EQ(Text("EncryptedSSN"), "enc2");
    EXPECT_EQ(Text("State1Name"), "Oregon");
    EXPECT_EQ(Int("State1EFStatus"), 8);
    EXPECT_EQ(Text("State2Name"), "");
}

TEST_F(EFileStatusTest, FinalAndExtensionRequestsWriteTheirOwnFields)
{
    Server().SetKnobs({std::string("status.reply=") + kFound, std::string("status.reply=") + kFound});
    EXPECT_EQ(RequestEFileStatus(TRUE, "123456789|0|"), 1);
    EXPECT_EQ(Int("ExtensionEFStatus"), 3);
    EXPECT_EQ(Int("FedEFStatus"), 0); // the extension request leaves the final return's fields
    EXPECT_EQ(RequestEFileStatus(FALSE, "123456789|0|"), 1);
    EXPECT_EQ(Int("FedEFStatus"), 8);
    EXPECT_EQ(Text("State1Name"), "California");
    EXPECT_EQ(Int("State1EFStatus"), 9);
    EXPECT_EQ(Text("State2Name"), "Oregon");
    EXPECT_EQ(Text("EncryptedSSN"), "enc");
    const auto posts = Server().Requests("https_a", "POST");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].path, "secure_ef/2007/dl07efstatus_consumer.asp");
    EXPECT_EQ(posts[0].body, "123456789|0|1|");
    EXPECT_EQ(posts[1].body, "123456789|0|0|");
}

TEST_F(EFileStatusTest, TheMessageSaysHowTheRequestsFared)
{
    // Nothing filed: nothing is asked, and the status is not found.
    EXPECT_EQ(Download("123-45-6789", 123456), kNotFound);
    EXPECT_TRUE(Server().Requests("https_a", "POST").empty());

    Mark("EFiledFinal");
    Server().SetKnobs({std::string("status.reply=") + kFound});
    EXPECT_EQ(Download("123-45-6789", 123456), kUpdated);
    EXPECT_EQ(Server().Requests("https_a", "POST").back().body, "123456789|1234|0|");
    EXPECT_EQ(Int("FedEFStatus"), 8);
    EXPECT_EQ(Text("ClientDCN"), "DCN1");

    // The final return found, the extension not yet: not found.
    Mark("EFileExtension");
    Server().SetKnobs({"status.reply=STATUS:", std::string("status.reply=") + kFound});
    EXPECT_EQ(Download("123 45 6789", -99), kNotFound);
    EXPECT_EQ(Server().Requests("https_a", "POST").back().body, "123456789|0|0|");

    // An error in either wins; the server hears both, and the refused reply writes nothing.
    Set("USFInterview", "FedEFStatus", "4");
    Server().Reset();
    Server().SetKnobs({std::string("status.reply=") + kFound, "status.reply=nonsense"});
    EXPECT_EQ(Download("123-45-6789", 0), kError);
    EXPECT_EQ(Server().Requests("https_a", "POST").size(), 2u);
    EXPECT_EQ(Int("ExtensionEFStatus"), 3);
    EXPECT_EQ(Int("FedEFStatus"), 4);
    // A server whose certificate is refused hears nothing, and is no failed exchange.
    settings.values["Online/EFileStatusHost"] = Server().HostPort("https_untrusted");
    EXPECT_EQ(Download("123-45-6789", 0), kEFileStatusUnverifiedText);
    EXPECT_TRUE(Server().Requests("https_untrusted", "POST").empty());
    EXPECT_EQ(Int("FedEFStatus"), 4);
}

TEST_F(EFileStatusTest, TheDialogShowsTheStatusPageAndAsksAgain)
{
    LinkProgramResources();
    Set("USF1040", "SSN", "123-45-6789");
    Mark("EFiledFinal");
    Set("USFInterview", "FedEFStatus", "8");
    Server().SetKnobs({std::string("status.reply=") + kFound});
    ModalScript script;
    std::string before;
    script.Answer([&](ModalRequest& request) {
        EXPECT_EQ(request.resourceId, CEFileStatusDlg::IDD);
        auto* dialog = dynamic_cast<CEFileStatusDlg*>(request.window);
        ShowAndActivateForTests(*dialog);
        PumpWaitingMessages();
        const WindowImage image = CaptureWindow(*dialog);
        EXPECT_TRUE(image.SavePng(TestPath("status.png")));
        dialog->SendMessage(WM_COMMAND, CEFileStatusDlg::kCheckId); // asks the server: one message
        return IDOK;
    });
    script.Answer(IDOK);
    RunEFileStatusDialog();
    ASSERT_EQ(script.Count(), 2u);
    EXPECT_EQ(script.Texts()[1], kUpdated);
    EXPECT_EQ(Int("State1EFStatus"), 9);
    EXPECT_EQ(Server().Requests("https_a", "POST").size(), 1u);
}

// The dialog as the running program opens it from its menu: the status page shows the
// interview's summary of what the e-file centre last reported.
class EFileStatusDialogTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        InstallEFileCommands(theApp);
        StartAndSettle();
        Enter(Forms(), "USF1040", "SSN", "123-45-6789");
    }
    // The blocks of the dialog's page (after Check E-File Status when check is set); its
    // picture kept as picture when one is named.
    std::string ShownPage(const std::string& picture, bool check = false)
    {
        std::string page;
        script.Answer([&](ModalRequest& request) {
            auto* dialog = dynamic_cast<CEFileStatusDlg*>(request.window);
            if (!dialog)
                return IDCANCEL;
            ShowAndActivateForTests(*dialog);
            if (check)
                dialog->SendMessage(WM_COMMAND, CEFileStatusDlg::kCheckId);
            PumpWaitingMessages();
            page = Describe(dialog->GetPage().GetDocument());
            links.clear();
            for (const auto& block : dialog->GetPage().GetDocument().Blocks())
                if (auto* section = dynamic_cast<const CSection*>(block.get()))
                    for (const CStyleRun& run : section->GetRuns().runs)
                        if (run.link.target.find("xt_efstatus") != std::string::npos)
                            links.push_back(run.link.target);
            if (!picture.empty())
                KeepPicture(CaptureWindow(*dialog), picture);
            return IDOK;
        });
        if (check)
            script.Answer(IDOK); // the message of the check
        Frame()->SendMessage(WM_COMMAND, ID_RETURN_DOWNLOADEFSTATUS);
        return page;
    }
    static CFormManager* Forms() { return Federal()->GetFormManager(); }
    static void Status(const char* field, const char* value) { Enter(Forms(), "USFInterview", field, value); }

    // The status page's addresses the page last shown links to, in page order.
    std::vector<std::string> links;
};

void ExpectShown(const std::string& page, std::initializer_list<const char*> texts)
{
    for (const char* text : texts)
        EXPECT_NE(page.find(text), std::string::npos) << text << " in " << page;
}

TEST_F(EFileStatusDialogTest, ThePageSummarisesTheReportedStatus)
{
    Check(Forms(), "USFInterview", "EFiledFinal");
    Status("FedEFStatus", "8");
    Status("State1Name", "California");
    Status("State1EFStatus", "9");
    std::string page = ShownPage("efile-status.png");
    ExpectShown(page,
                {"E-File Return Summary", "Federal E-File Status - Accepted", "California E-File Status - Rejected"});
    EXPECT_EQ(page.find("Extension"), std::string::npos) << page;

    // An extension filed too: its own summary follows, in its own list.
    Check(Forms(), "USFInterview", "EFiledExtension");
    Status("ExtensionEFStatus", "4");
    Status("ExtStateName", "California");
    page = ShownPage("");
    ExpectShown(page, {"UL1(Federal Extension E-File Status - Awaiting Acceptance)", "Extension E-File Return Summary",
                       "UL1(Federal EFStatus -Accepted)", "UL1(California - Awaiting Acceptance)"});
    // The page's directives are carried out, never shown as they stand.
    EXPECT_EQ(page.find("CONSUMER"), std::string::npos) << page;
}

// The page calls the returns sent, not filed; a federal return the IRS rejected is said
// to be not filed, with the way to file it.
TEST_F(EFileStatusDialogTest, ARejectedFederalReturnIsSaidToBeNotFiled)
{
    Check(Forms(), "USFInterview", "EFiledFinal");
    const std::pair<const char*, bool> cases[] = {{"8", false}, {"4", false}, {"9", true}, {"36", true}};
    for (const auto& [status, rejected] : cases) {
        SCOPED_TRACE(status);
        Status("FedEFStatus", status);
        const std::string page = ShownPage("");
        EXPECT_EQ(page.find("The IRS rejected your federal return: it is not filed.") != std::string::npos, rejected)
            << page;
        EXPECT_EQ(page.find("you filed"), std::string::npos) << page;
    }
}

TEST_F(EFileStatusDialogTest, NothingFiledShowsThePageWithoutSummary)
{
    // A status number without a filing is not summarised.
    Status("FedEFStatus", "8");
    const std::string page = ShownPage("");
    ExpectShown(page, {"E-File Status", "as the e-file center last reported it."});
    EXPECT_EQ(page.find("Summary"), std::string::npos) << page;
    EXPECT_EQ(page.find("Accepted"), std::string::npos) << page;
}

TEST_F(EFileStatusDialogTest, CheckingAgainShowsTheNewStatus)
{
    CLoopbackServer server;
    ASSERT_TRUE(server.Started()) << server.Error();
    PointOnlineAt(theApp, server);
    server.SetKnobs({std::string("status.reply=") + kFound});
    Check(Forms(), "USFInterview", "EFiledFinal");
    Status("FedEFStatus", "4");
    const std::string page = ShownPage("", true);
    ASSERT_EQ(script.Count(), 2u);
    EXPECT_EQ(script.Texts()[1], kUpdated);
    const auto posts = server.Requests("https_a", "POST");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body.substr(0, 10), "123456789|");
    EXPECT_EQ(Federal()->GetFieldInt("FedEFStatus"), 8);
    EXPECT_EQ(Federal()->GetFieldText("State2Name"), "Oregon");
    ExpectShown(page, {"Federal E-File Status - Accepted", "California E-File Status - Rejected",
                       "Oregon E-File Status - Awaiting Acceptance"});
}

TEST_F(EFileStatusDialogTest, TheStatusLinksCarryTheCentresOwnIdentifier)
{
    CLoopbackServer server;
    ASSERT_TRUE(server.Started()) << server.Error();
    PointOnlineAt(theApp, server);
    Check(Forms(), "USFInterview", "EFiledFinal");
    Enter(Forms(), "USFInterview", "RefundOweEfiled", "1,234.00");
    ASSERT_EQ(Federal()->GetFieldMoney("RefundOweEfiled"), 123400);
    const std::string statusPage = "https://" + server.HostPort("https_a") + "/secure_ef/xt_efstatus.asp";

    // The identifier the status reply gave goes after "ssn=", percent-encoded; the SSN
    // itself, or any tag of it, never.
    server.SetKnobs({"status.reply=STATUS:Zk9v+Lz/eA==|8|California|9|||||||||3|DCN1|"});
    ShownPage("", true);
    ASSERT_EQ(links.size(), 2u);
    for (const std::string& link : links)
        EXPECT_EQ(link, statusPage + "?ssn=Zk9v%2BLz%2FeA%3D%3D&refund=1234");

    // A reply without one: the address has no "ssn=" at all.
    server.SetKnobs({"status.reply=STATUS:|8|California|9|||||||||3|DCN1|"});
    ShownPage("", true);
    ASSERT_EQ(links.size(), 2u);
    for (const std::string& link : links)
        EXPECT_EQ(link, statusPage + "?refund=1234");
    EXPECT_EQ(server.Requests("https_a", "POST").size(), 2u);
}

// The page's own "Check E-File Status" button, clicked as a user clicks it, asks the
// e-file centre and shows the page anew, as the dialog's button below it does.
TEST_F(EFileStatusDialogTest, ThePagesOwnCheckButtonAsksTheStatusAsTheDialogsDoes)
{
    CLoopbackServer server;
    ASSERT_TRUE(server.Started()) << server.Error();
    PointOnlineAt(theApp, server);
    Check(Forms(), "USFInterview", "EFiledFinal");
    Enter(Forms(), "USFInterview", "RefundOweEfiled", "896.00");
    server.SetKnobs({std::string("status.reply=") + kFound});
    std::string page;
    bool clicked = false;
    script.Answer([&](ModalRequest& request) {
        auto* dialog = dynamic_cast<CEFileStatusDlg*>(request.window);
        if (!dialog)
            return IDCANCEL;
        ShowAndActivateForTests(*dialog);
        PumpWaitingMessages();
        for (CWnd* child = dialog->GetPage().GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
            if (child->GetWindowText() == "Check E-File Status" && (child->GetStyle() & WS_VISIBLE)) {
                ClickWindowAt(*child, CPoint(5, 5));
                clicked = true;
                break;
            }
        PumpWaitingMessages();
        page = Describe(dialog->GetPage().GetDocument());
        return IDOK;
    });
    script.Answer(IDOK); // the message of the check
    Frame()->SendMessage(WM_COMMAND, ID_RETURN_DOWNLOADEFSTATUS);
    ASSERT_TRUE(clicked) << "the page shows its button";
    EXPECT_EQ(server.Requests("https_a", "POST").size(), 1u);
    ASSERT_EQ(script.Count(), 2u);
    EXPECT_EQ(script.Texts()[1], kUpdated);
    ExpectShown(page, {"Federal E-File Status - Accepted", "California E-File Status - Rejected"});
}

// Checking the status with a centre whose certificate is refused (expired, or another
// host's) says that its identity could not be verified and nothing was sent, not that
// the exchange failed; the status already shown stays.
TEST_F(EFileStatusDialogTest, ACentreWhoseCertificateIsRefusedIsNotVerifiedAndHearsNothing)
{
    CLoopbackServer server;
    ASSERT_TRUE(server.Started()) << server.Error();
    PointOnlineAt(theApp, server);
    Check(Forms(), "USFInterview", "EFiledFinal");
    Status("FedEFStatus", "4");
    for (const char* listener : {"https_expired", "https_wronghost"}) {
        SCOPED_TRACE(listener);
        theApp.WriteSettingString("Online", "EFileStatusHost", server.HostPort(listener).c_str());
        const size_t shown = script.Count();
        const std::string page = ShownPage("", true);
        ASSERT_EQ(script.Count(), shown + 2);
        EXPECT_EQ(script.Texts().back(),
                  "Your e-file status was not updated: the e-file center's identity could not be verified (its "
                  "certificate was refused), so nothing was sent to it.");
        EXPECT_TRUE(server.Requests(listener, "POST").empty());
        EXPECT_EQ(Federal()->GetFieldInt("FedEFStatus"), 4);
        ExpectShown(page, {"Federal E-File Status - Awaiting Acceptance"});
    }
}

// The E-File Center's "Check Electronic Filing Return Status" opens the status page of
// the return, the address the status summary of step 6 links to, not the home page.
TEST_F(EFileStatusDialogTest, TheCentersStatusLinkOpensTheStatusPageTheSummaryLinksTo)
{
    InstallProgramCommands();
    CLoopbackServer server;
    ASSERT_TRUE(server.Started()) << server.Error();
    PointOnlineAt(theApp, server);
    Check(Forms(), "USFInterview", "EFiledFinal");
    Enter(Forms(), "USFInterview", "RefundOweEfiled", "1,234.00");
    Enter(Forms(), "USFInterview", "EncryptedSSN", "Zk9v");
    Status("FedEFStatus", "8");
    ShownPage("");
    ASSERT_FALSE(links.empty());
    const std::string summaryLink = links.front();
    ASSERT_EQ(summaryLink, "https://" + server.HostPort("https_a") + "/secure_ef/xt_efstatus.asp?ssn=Zk9v&refund=1234");
    std::vector<std::string> opened;
    SetShellHandlerForTests([&](const std::string&, const std::string& target, const std::vector<std::string>&) {
        opened.push_back(target);
        return true;
    });
    script.Answer([](ModalRequest& request) {
        auto& center = dynamic_cast<CEFileCenterDlg&>(*request.window);
        PumpWaitingMessages();
        for (const auto& link : center.m_page.LinkWindows())
            if (link->m_strUrl == "Check Electronic Filing Status") {
                link->SetFocus();
                link->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
            }
        return IDCANCEL;
    });
    Frame()->SendMessage(WM_COMMAND, ID_RETURN_EFILECENTER);
    Pump();
    SetShellHandlerForTests({});
    EXPECT_EQ(opened, std::vector<std::string>{summaryLink});
}

} // namespace
