// The status request against the loopback web server: what is sent, what each kind of
// reply writes into the return, and the message the user sees.

#include "online/EFileStatus.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "online/EFileStatusDlg.h"
#include "platform/system/Path.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/online/EFileTesting.h"
#include "tests/online/OnlineTesting.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"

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
        Server().SetKnobs(c.knobs);
        EXPECT_EQ(RequestEFileStatus(FALSE, "123456789|1234|"), c.result) << c.name;
        EXPECT_EQ(Int("FedEFStatus"), c.fedStatus) << c.name;
        if (c.result != 1) {
            EXPECT_EQ(Text("State1Name"), "Nevada") << c.name; // nothing written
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

    // The final return found, the extension not yet: not found.
    Mark("EFileExtension");
    Server().SetKnobs({"status.reply=STATUS:", std::string("status.reply=") + kFound});
    EXPECT_EQ(Download("123 45 6789", -99), kNotFound);
    EXPECT_EQ(Server().Requests("https_a", "POST").back().body, "123456789|0|0|");

    // An error in either wins.
    Server().SetKnobs({std::string("status.reply=") + kFound, "status.reply=nonsense"});
    EXPECT_EQ(Download("123-45-6789", 0), kError);
    settings.values["Online/EFileStatusHost"] = Server().HostPort("https_untrusted");
    EXPECT_EQ(Download("123-45-6789", 0), kError);
}

TEST_F(EFileStatusTest, TheDialogShowsTheStatusPageAndAsksAgain)
{
    std::filesystem::create_symlink(PathJoin(std::getenv("TAX_PROGRAM_DIR"), "resources"),
                                    PathJoin(programFolder, "resources"));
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
        if (const char* dir = std::getenv("TAX_SCREENSHOT_DIR"))
            image.SavePng(std::string(dir) + "/efile-status.png");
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

} // namespace
