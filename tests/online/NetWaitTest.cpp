// Waiting for a server: the wait box is up before the request goes and until its reply
// has come, the program's windows go on handling their messages, the bar follows a reply
// of known size, and Cancel ends the transfer at once and leaves the return as it was;
// a server that trickles its reply is cut off at the request's time limit.

#include "core/TaxModule.h"
#include "online/EFileStatus.h"
#include "online/EFileStatusDlg.h"
#include "online/GainsKeeperImport.h"
#include "online/NetWaitBox.h"
#include "online/UserInfoDlg.h"
#include "online/W2Import.h"
#include "platform/framework/Dialog.h"
#include "platform/system/Path.h"
#include "platform/window/ProgressCtrl.h"
#include "tests/modules/ModuleHarness.h"
#include "platform/testing/TestInput.h"
#include "tests/online/EFileTesting.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kWaitMessage = 1019;
constexpr int kWaitProgress = 1162;
constexpr char kLongStatus[] = "STATUS:enc|8|California|9|Oregon|4|||||||3|DCN1|";

// What "at once" is for Cancel: waiting for any of the cancelled replies to end takes
// 20 seconds or more, while the sanitizer build on a loaded machine may take a few
// seconds over the cancel itself.
constexpr milliseconds kAtOnce{10000};

// A window of the program that counts its timer's ticks: it ticks only while messages
// are handled.
struct Ticker : CWnd
{
    int ticks = 0;
    void OnTimer(UINT_PTR) override { ++ticks; }
};

class NetWaitTest : public EFileServerTest
{
protected:
    void SetUp() override
    {
        EFileServerTest::SetUp();
        if (HasFatalFailure())
            return;
        LinkProgramResources();
        for (const char* key : {"W2ExpressHost", "GainsKeeperHost"})
            settings.WriteSettingString("Online", key, Server().HostPort("https_a").c_str());
        ASSERT_TRUE(ticker.CreateEx(0, nullptr, "ticker", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        ticker.SetTimer(1, 10);
        // What the box showed while the test watched it, and Cancel pressed after cancelAfter.
        SetNetWaitHookForTests([this](CDialog& box) {
            ++waits;
            if (!started)
                started = Clock::now();
            visible = visible && box.IsWindowVisible();
            text = box.GetDlgItemText(kWaitMessage);
            if (auto* bar = dynamic_cast<CProgressCtrl*>(box.GetDlgItem(kWaitProgress))) {
                bar->GetRange(lower, upper);
                position = bar->GetPos();
            }
            if (picture && position > 0) {
                KeepPicture(CaptureWindow(box), "online-wait.png");
                picture = false;
            }
            if (cancelAfter && !pressed && Clock::now() - *started >= *cancelAfter) {
                pressed = Clock::now();
                box.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            }
        });
    }
    void TearDown() override
    {
        SetNetWaitHookForTests({});
        ticker.DestroyWindow();
        EFileServerTest::TearDown();
    }

    // Time from the press of Cancel to now.
    Clock::duration SincePressed() const { return pressed ? Clock::now() - *pressed : Clock::duration::max(); }

    Ticker ticker;
    int waits = 0;
    bool visible = true;
    std::string text;
    int lower = 0, upper = 0, position = 0;
    std::optional<Clock::time_point> started, pressed;
    std::optional<milliseconds> cancelAfter;
    bool picture = false; // the box's picture is kept once its bar has moved
};

TEST_F(NetWaitTest, ATricklingStatusReplyIsCutOffAtTheTimeLimit)
{
    settings.WriteSettingString("Online", "TotalTimeout", "2");
    Set("USFInterview", "FedEFStatus", "4");
    Mark("EFiledFinal");
    // Twenty bytes a second: the whole reply would take about 25 seconds.
    Server().SetKnobs({"status.reply=" + std::string(kLongStatus) + std::string(450, ' '), "https_a.trickle=20"});
    picture = true;
    ModalScript script;
    script.Answer(IDOK);
    const auto start = Clock::now();
    DownloadEFileStatus("123-45-6789", 123400);
    const auto took = Clock::now() - start;
    EXPECT_GE(took, milliseconds(1900));
    EXPECT_LT(took, milliseconds(15000));
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_EQ(script.Texts()[0],
              "An error occurred when attempting to update your e-file status. Please try again later.");
    // The box was up the whole time, said what it waited for and followed the reply.
    EXPECT_GT(waits, 20);
    EXPECT_TRUE(visible);
    EXPECT_EQ(text, "Downloading your e-file status\r\n\r\nPlease wait...");
    EXPECT_EQ(upper, 498); // the reply's length is known
    EXPECT_GT(position, 0);
    EXPECT_LT(position, 498);
    EXPECT_GT(ticker.ticks, 20);
    // The server heard one request, and the return kept its status.
    ASSERT_EQ(Server().Requests("https_a", "POST").size(), 1u);
    EXPECT_EQ(Federal()->GetFieldInt("FedEFStatus"), 4);
    EXPECT_EQ(Federal()->GetFieldText("ClientDCN"), "");
}

TEST_F(NetWaitTest, CancelEndsTheStatusRequestAtOnceAndChangesNothing)
{
    Set("USFInterview", "FedEFStatus", "4");
    Mark("EFiledFinal");
    Mark("EFileExtension");
    // Two bytes a second: the reply would take 24 seconds.
    Server().SetKnobs({"status.reply=" + std::string(kLongStatus), "https_a.trickle=2"});
    cancelAfter = milliseconds(500);
    ModalScript script; // no message after a cancel
    DownloadEFileStatus("123-45-6789", 123400);
    EXPECT_LT(SincePressed(), kAtOnce);
    EXPECT_EQ(script.Count(), 0u);
    // Only the first of the two requests went; nothing of its reply was written.
    EXPECT_EQ(Server().Requests("https_a", "POST").size(), 1u);
    EXPECT_EQ(Federal()->GetFieldInt("FedEFStatus"), 4);
    EXPECT_EQ(Federal()->GetFieldInt("ExtensionEFStatus"), 0);
    EXPECT_EQ(Federal()->GetFieldText("EncryptedSSN"), "");
}

// The status dialog's check waits in a box the dialog owns: above the dialog, with its
// Cancel, while the dialog takes no input. A box owned by another window would open
// behind the dialog, out of the user's reach.
TEST_F(NetWaitTest, TheStatusDialogsCheckWaitsInABoxAboveTheDialog)
{
    Mark("EFiledFinal");
    Server().SetKnobs({"status.reply=" + std::string(kLongStatus), "https_a.trickle=2"});
    HWND dialog = nullptr;
    HWND owner = nullptr;
    bool dialogEnabled = true;
    SetNetWaitHookForTests([&](CDialog& box) {
        if (!owner) {
            owner = box.GetWindow(GW_OWNER) ? box.GetWindow(GW_OWNER)->GetSafeHwnd() : nullptr;
            dialogEnabled = CWnd::FromHandle(dialog) && CWnd::FromHandle(dialog)->IsWindowEnabled();
            box.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
    });
    ModalScript script;
    script.Answer([&](ModalRequest& request) {
        dialog = request.window->GetSafeHwnd();
        request.window->SendMessage(WM_COMMAND, CEFileStatusDlg::kCheckId);
        return IDOK;
    });
    RunEFileStatusDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(owner, dialog);
    EXPECT_FALSE(dialogEnabled);
    EXPECT_EQ(script.Count(), 1u) << "no message after the Cancel";
    EXPECT_EQ(Federal()->GetFieldText("EncryptedSSN"), "");
}

TEST_F(NetWaitTest, CancelEndsTheW2DownloadAndKeepsTheInputsButThePin)
{
    Server().SetKnobs({"https_a.trickle=5"});
    const auto interview = [&](const char* name) { return FieldOf(Forms(), "USFINTERVIEWA", name); };
    for (const auto& [name, value] : {std::pair{"W2IMPORTSSN", "123-45-6789"}, std::pair{"W2IMPORTPIN", "4321"}})
        Enter(interview(name), value);
    const int copies = Forms()->GetCopyCount(Forms()->FindForm("USDW2"));
    cancelAfter = milliseconds(300);
    ModalScript script; // neither the processing box nor a message
    EXPECT_FALSE(CW2Import().Import(Forms(), kW2Express, "123-45-6789", "4321", "", ""));
    EXPECT_LT(SincePressed(), kAtOnce);
    EXPECT_EQ(script.Count(), 0u);
    EXPECT_EQ(text, "Downloading W2 data\r\n\r\nPlease wait...");
    EXPECT_EQ(Forms()->GetCopyCount(Forms()->FindForm("USDW2")), copies);
    EXPECT_EQ(TextOf(interview("W2IMPORTSSN")), "123-45-6789");
    EXPECT_EQ(TextOf(interview("W2IMPORTPIN")), ""); // the PIN never stays
    for (const char* flag : {"SignInError", "ConnectionError", "CopyLimitError", "GeneralError"})
        EXPECT_EQ(interview(flag)->GetInteger(), 0) << flag;
    const auto posts = Server().Requests("https_a", "POST");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].path, "xmlb2b_router.dll");
}

TEST_F(NetWaitTest, CancelEndsTheCapitalGainsDownloadWithoutAMessage)
{
    Server().SetKnobs({"https_a.trickle=5"});
    cancelAfter = milliseconds(300);
    ModalScript script;
    script.Answer([](ModalRequest& request) {
        request.window->SetDlgItemText(CUserInfoDlg::kLoginId, "gk-user");
        request.window->SetDlgItemText(CUserInfoDlg::kPassword, "gk-pass");
        return IDOK;
    });
    CGainsKeeperImport import;
    EXPECT_EQ(import.Run(Forms()), 0);
    EXPECT_LT(SincePressed(), kAtOnce);
    EXPECT_EQ(script.Count(), 1u); // the login only
    EXPECT_EQ(Forms()->GetCopyCount(Forms()->FindForm("USDCAPGAIN")), 0);
    EXPECT_EQ(Server().Requests("https_a", "POST").size(), 1u);
}

} // namespace
