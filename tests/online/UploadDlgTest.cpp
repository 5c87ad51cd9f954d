// The upload boxes against the loopback server: what they show, when they start, what
// counts as a success, and Cancel.

#include "online/FtpTransferDlg.h"
#include "online/HttpUploadDlg.h"
#include "platform/system/File.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ProgressCtrl.h"
#include "tests/online/OnlineTesting.h"
#include "tests/support/LoopbackSuite.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Drives the modal upload boxes from inside: a ModalScript answer stands in for the user and
// presses the box's buttons through WM_COMMAND, while the loopback server's knobs decide how the
// other end behaves. The fixture's Http and Ftp helpers send the file that SetUp wrote and hand
// back a BOOL, an error text and an UploadOutcome, which the tests compare with what the server
// says it received. The script has to be in place before the helper is called, because the box is
// opened and answered within that call.
constexpr int kStatus = 1164;
constexpr int kProgress = 1162;
constexpr int kTransfer = 1165;
constexpr int kCancel = 1163;

class UploadDlgTest : public LoopbackSuite<>
{
protected:
    void SetUp() override
    {
        LoopbackSuite::SetUp();
        PointOnlineAt(settings, Server());
        file = TestPath("copy.7ef");
        // The tests compare the server's copy with this same string, so a short or altered
        // transfer shows. A failed ASSERT in SetUp keeps the test body from running without its
        // file.
        ASSERT_TRUE(WriteFileAtomically(file, std::string(5000, 'r')));
    }

    // The remote path goes in whole, folder included, unlike Ftp below.
    BOOL Http(const std::string& listener, const std::string& remote, std::string* error = nullptr,
              UploadOutcome* outcome = nullptr)
    {
        return RunHttpUpload(file, remote, Server().HostPort(listener), CLoopbackServer::User(),
                             CLoopbackServer::Password(), 1, error, outcome);
    }
    // The folder is an argument of its own, so the name "timer.7ef" arrives at the server as
    // "07_SSNRANGE04_FNL/timer.7ef".
    BOOL Ftp(const std::string& listener, const std::string& name, std::string* error = nullptr,
             UploadOutcome* outcome = nullptr)
    {
        return RunFtpTransfer(1, file, name, Server().HostPort(listener), "07_SSNRANGE04_FNL", CLoopbackServer::User(),
                              CLoopbackServer::Password(), error, outcome);
    }

    // Answers the next box by pressing its hidden Transfer button at once.
    static int PressTransfer(ModalRequest& request)
    {
        // SendMessage returns after the button's handler has run, so the attempt does not wait for
        // the box to start by itself.
        request.window->SendMessage(WM_COMMAND, kTransfer);
        return IDOK;
    }

    COnlineTestSettings settings;
    std::string file;
};

TEST_F(UploadDlgTest, TheHttpsBoxSaysWhatItDoesAndPutsTheFile)
{
    ModalScript script;
    std::string opening;
    std::string sending;
    // Starts at a value the check at the end rejects, so a script that was not run cannot pass for
    // a full bar.
    int progress = -1;
    script.Answer([&](ModalRequest& request) {
        EXPECT_EQ(request.resourceId, CHttpUploadDlg::IDD);
        CWnd& box = *request.window;
        // Has to be read before Transfer is pressed, which replaces the text.
        opening = box.GetDlgItemText(kStatus);
        ShowAndActivateForTests(box);
        // Handles what showing the box has queued, so that the capture below finds a painted
        // window.
        PumpWaitingMessages();
        EXPECT_FALSE(box.GetDlgItem(kTransfer)->IsWindowVisible()); // there for Enter only
        const WindowImage image = CaptureWindow(box);
        EXPECT_TRUE(image.SavePng(TestPath("upload.png")));
        // An extra copy when the variable is set. Its result is not checked, so a folder that
        // cannot be written does not fail the test.
        if (const char* dir = std::getenv("TAX_SCREENSHOT_DIR"))
            image.SavePng(std::string(dir) + "/efile-upload.png");
        box.SendMessage(WM_COMMAND, kTransfer);
        // The transfer runs inside the SendMessage above, so without any pumping the status line
        // already holds the sending text and the bar stands at 100.
        sending = box.GetDlgItemText(kStatus);
        progress = dynamic_cast<CProgressCtrl*>(box.GetDlgItem(kProgress))->GetPos();
        box.SendMessage(WM_COMMAND, kTransfer); // a second start does nothing
        return IDOK;
    });
    std::string error;
    EXPECT_TRUE(Http("https_a", "07_SSNRANGE04_FNL/t.7ef", &error)) << error;
    EXPECT_EQ(opening, "Initializing Secure Connection 1...");
    EXPECT_EQ(sending, "Uploading File via Secure Connection 1...");
    EXPECT_EQ(progress, 100);
    EXPECT_EQ(Server().Received("https_a", "07_SSNRANGE04_FNL/t.7ef"), std::string(5000, 'r'));
    const auto puts = Server().Requests("https_a", "PUT");
    // One PUT in all: the second press of Transfer sent nothing.
    ASSERT_EQ(puts.size(), 1u);
    // The upload box was the one box to answer; a success brings up no message after it.
    EXPECT_EQ(script.Count(), 1u);
}

TEST_F(UploadDlgTest, TheBoxStartsByItselfAfterTwoSeconds)
{
    ModalScript script;
    double waited = 0;
    script.Answer([&](ModalRequest& request) {
        auto* box = dynamic_cast<CDialog*>(request.window);
        const auto start = std::chrono::steady_clock::now();
        // The end code is negative while the box is open. Nothing presses Transfer here, so the
        // loop has to keep pumping for the box's own start to arrive, and the 60 seconds keep a
        // box that does not close from hanging the test.
        while (box->GetEndCode() < 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
            PumpWaitingMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return IDOK;
    });
    EXPECT_TRUE(Ftp("ftps_a", "timer.7ef"));
    // The box's wait may already be running when the script first reads the clock, so the measured
    // time can fall a little short of two seconds.
    EXPECT_GE(waited, 1.9);
    EXPECT_EQ(Server().Received("ftps_a", "07_SSNRANGE04_FNL/timer.7ef"), std::string(5000, 'r'));
}

TEST_F(UploadDlgTest, OnlyAnAcceptedFileIsASuccess)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> knobs;
        bool ftp;
        std::string listener;
        bool result;
        UploadResult outcome;
        // The reply code the outcome carries: an HTTP status such as 204 or an FTP reply such as
        // 452, and 0 where no reply came to be judged.
        int status;
    };
    // What each attempt came to, as the filing pages tell it: a server that answered
    // refused; a server that never answered did not answer; one never reached was not
    // reachable.
    const std::vector<Case> cases = {
        {"HTTPS 200", {"https_a.status=200"}, false, "https_a", true, UploadResult::Stored, 200},
        {"HTTPS 204", {"https_a.status=204"}, false, "https_a", false, UploadResult::Refused, 204},
        {"HTTPS 500", {"https_a.status=500"}, false, "https_a", false, UploadResult::Refused, 500},
        {"HTTPS dropped", {"https_a.drop=1"}, false, "https_a", false, UploadResult::NoAnswer, 0},
        {"HTTPS untrusted", {}, false, "https_untrusted", false, UploadResult::Unverified, 0},
        {"HTTPS nobody listening", {}, false, "closed", false, UploadResult::Unreachable, 0},
        {"FTPS stored", {}, true, "ftps_a", true, UploadResult::Stored, 226},
        {"FTPS 452 after the data", {"ftps_a.after=452"}, true, "ftps_a", false, UploadResult::Refused, 452},
        {"FTPS folder refused", {"ftps_a.cwd=550"}, true, "ftps_a", false, UploadResult::Refused, 550},
        {"FTPS login refused", {"ftps_a.login=1"}, true, "ftps_a", false, UploadResult::Refused, 530},
    };
    for (const Case& c : cases) {
        Server().SetKnobs(c.knobs);
        // A new script for each row, holding the one answer that the row's box uses up.
        ModalScript script;
        script.Answer(PressTransfer);
        std::string error;
        UploadOutcome outcome;
        const BOOL result =
            c.ftp ? Ftp(c.listener, "case.7ef", &error, &outcome) : Http(c.listener, "x/case.7ef", &error, &outcome);
        EXPECT_EQ(result != FALSE, c.result) << c.name;
        // Error text and result go together: a success leaves the text empty, a failure fills it.
        EXPECT_EQ(error.empty(), c.result) << c.name << ": " << error;
        EXPECT_EQ(outcome.result, c.outcome) << c.name << ": " << error;
        EXPECT_EQ(outcome.status, c.status) << c.name << ": " << error;
    }
}

// A server that took the whole file and never answered may have stored it: a wait that
// runs out, or a Cancel after the last byte, leaves the outcome unknown. A Cancel while
// the server has not taken the file stops it.
TEST_F(UploadDlgTest, AFileTakenWholeWithoutAnAnswerHasAnUnknownOutcome)
{
    // Kept low because the first row sits the whole wait out.
    settings.WriteSettingString("Online", "StallTimeout", "1");
    struct Case
    {
        const char* name;
        const char* knob;
        const char* cancelOn; // the server's note that the Cancel waits for; null: no Cancel
        UploadResult outcome;
    };
    const Case cases[] = {
        {"silent after the file, the wait runs out", "https_a.silent=1", nullptr, UploadResult::Unknown},
        {"silent after the file, Cancel", "https_a.silent=1", "silent", UploadResult::Unknown},
        {"held before the file, Cancel", "https_a.hold=1", "held", UploadResult::Cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share a listener and a path. A PUT still noted "silent" from the first row
        // would match at once in the second, and Cancel would come before the file was taken.
        Server().Reset();
        Server().SetKnobs({c.knob});
        bool pressed = false;
        auto next = std::chrono::steady_clock::now();
        // Cancel has to come from within the wait: the script is still inside its own SendMessage
        // for Transfer and cannot press a second button until that returns.
        SetUploadWaitHookForTests([&](CUploadDlg& box) {
            if (!c.cancelOn || pressed || std::chrono::steady_clock::now() < next)
                return;
            next = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
            // The server's note decides the moment, not a clock, so Cancel falls on the intended
            // side of the last byte. The server is asked at most once in 20 ms.
            for (const LoopbackRequest& r : Server().Requests("https_a", "PUT"))
                if (r.note == c.cancelOn) {
                    pressed = true;
                    box.SendMessage(WM_COMMAND, kCancel);
                }
        });
        ModalScript script;
        script.Answer(PressTransfer);
        std::string error;
        UploadOutcome outcome;
        EXPECT_FALSE(Http("https_a", "x/unknown.7ef", &error, &outcome));
        // The hook refers to locals of this pass, such as pressed and next, so it has to go before
        // they do.
        SetUploadWaitHookForTests({});
        // Needed for the second row: without a press its wait would run out and give Unknown as
        // well, and the row would pass without testing Cancel.
        EXPECT_EQ(pressed, c.cancelOn != nullptr);
        EXPECT_EQ(outcome.result, c.outcome) << error;
        EXPECT_EQ(outcome.status, 0);
    }
}

TEST_F(UploadDlgTest, EmptyFilesAndCancel)
{
    // An empty file: the HTTPS server may take it; FTPS never sends it.
    ASSERT_TRUE(WriteFileAtomically(file, ""));
    {
        ModalScript script;
        script.Answer(PressTransfer);
        EXPECT_TRUE(Http("https_a", "x/empty.7ef"));
        EXPECT_TRUE(Server().HasReceived("https_a", "x/empty.7ef"));
    }
    std::string error;
    EXPECT_FALSE(Ftp("ftps_a", "empty.7ef", &error)); // no box: nothing to answer
    EXPECT_EQ(error, "The file to send is empty.");
    // The refusal comes before any STOR reaches the server.
    EXPECT_TRUE(Server().Requests("ftps_a", "STOR").empty());
    // With 0 in place of the 1 that Ftp passes, the call fails as well, and again no script is
    // waiting for a box.
    EXPECT_FALSE(RunFtpTransfer(0, file, "down.7ef", Server().HostPort("ftps_a"), "", "u", "p"));

    // Cancel: the box stays until the transfer notices, which then stops.
    ASSERT_TRUE(WriteFileAtomically(file, std::string(5000, 'r')));
    ModalScript script;
    script.Answer([](ModalRequest& request) {
        request.window->SendMessage(WM_COMMAND, kCancel);
        EXPECT_LT(dynamic_cast<CDialog*>(request.window)->GetEndCode(), 0);
        // Transfer pressed after Cancel must not bring the upload back; the checks below look for
        // this path at the server.
        request.window->SendMessage(WM_COMMAND, kTransfer);
        return IDOK;
    });
    UploadOutcome outcome;
    EXPECT_FALSE(Http("https_a", "x/cancelled.7ef", &error, &outcome));
    EXPECT_FALSE(Server().HasReceived("https_a", "x/cancelled.7ef"));
    // The variable still held the empty-file text from the FTPS call, so this also shows that the
    // new failure replaced it.
    EXPECT_NE(error.find("cancelled"), std::string::npos) << error;
    EXPECT_EQ(outcome.result, UploadResult::Cancelled);
    // A Cancel while the box only shows its opening text sends nothing at all.
    for (const LoopbackRequest& r : Server().Requests("https_a", "PUT"))
        EXPECT_NE(r.path, "x/cancelled.7ef");
}

} // namespace
