/*
 * Builds surroundings in which the online code runs against a loopback server: settings that send
 * it there, queued answers for its dialogs, and shell scripts in place of the programs it starts.
 * Tests hand in the settings store to fill, and the update server fills it through the same
 * routine before adding its own host and key. Dialog answers are only queued here and run later,
 * when a modal window asks for one. A recorder script and its reader meet through a file beside
 * the script, because the script runs as a process of its own.
 */
#include "tests/online/OnlineTesting.h"

#include "online/ProgramManifest.h"
#include "online/UserInfoDlg.h"
#include "platform/framework/Dialog.h"
#include "platform/system/Crypto.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/testing/TestInput.h"
#include "platform/window/ListCtrl.h"
#include "platform/window/MessageLoop.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

COnlineTestSettings::COnlineTestSettings()
{
    // The call hands back the store it replaces, and the destructor installs that one again.
    // Objects whose lives overlap must therefore end in reverse order, or a store already
    // destroyed could be put back.
    m_previous = SetSettingsStore(this);
}

COnlineTestSettings::~COnlineTestSettings()
{
    SetSettingsStore(m_previous);
}

void PointOnlineAt(CSettingsStore& settings, const CLoopbackServer& server)
{
    const auto set = [&settings](const char* key, const std::string& value) {
        settings.WriteSettingString("Online", key, value.c_str());
    };
    set("EFileHttpServer1", server.HostPort("https_a"));
    set("EFileHttpServer2", server.HostPort("https_b"));
    set("EFileFtpServer1", server.HostPort("ftps_a"));
    set("EFileFtpServer2", server.HostPort("ftps_b"));
    set("EFileStatusHost", server.HostPort("https_a"));
    set("WebServer", server.HostPort("https_a"));
    for (const char* download : {"W2ExpressHost", "PaylocityHost", "GainsKeeperHost"})
        set(download, server.HostPort("https_a"));
    set("PaylocitySignOnNamespace", "urn:loopback:signon");
    set("CAFile", server.CaFile());
    set("EFileUser", CLoopbackServer::User());
    set("EFilePassword", CLoopbackServer::Password());
    set("ConnectTimeout", "5");
    set("StallTimeout", "5");
}

void AnswerProcessing(ModalScript& script)
{
    script.Answer([](ModalRequest& request) {
        auto* box = static_cast<CDialog*>(request.window);
        // The box ends itself on its first tick; the minute only keeps a fault from
        // hanging the test.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The box's tick arrives as a message, so the box can end only while this loop pumps;
        // sleeping alone would wait out the whole minute. An end code of -1 means the box is still
        // open.
        while (box->GetEndCode() == -1 && std::chrono::steady_clock::now() < until) {
            PumpWaitingMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return -1;
    });
}

void AnswerLogin(ModalScript& script, const std::string& id, const std::string& password)
{
    // Both strings are captured by value because the answer runs after this function has returned,
    // when references to its parameters could dangle.
    script.Answer([id, password](ModalRequest& request) {
        EXPECT_TRUE(request.window->GetDlgItem(CUserInfoDlg::kPassword)->GetStyle() & ES_PASSWORD);
        request.window->SetDlgItemText(CUserInfoDlg::kLoginId, id);
        request.window->SetDlgItemText(CUserInfoDlg::kPassword, password);
        return IDOK;
    });
}

void AnswerSummary(ModalScript& script, std::vector<int> rows, int result)
{
    script.Answer([rows, result](ModalRequest& request) {
        auto* list = static_cast<CListCtrl*>(request.window->GetDlgItem(1000));
        // Rows not given keep the check state the dialog gave them. The checks are set whatever
        // the result, so a refusal can be tested with rows checked.
        for (int row : rows)
            list->SetCheck(row, true);
        return result;
    });
}

// The script writes beside $0, the path it was started by, so a copy records beside the copy. The
// shell's printf uses its format once even without arguments, so such a run leaves one empty line,
// read back as {""}.
void MakeRecorderProgram(const std::string& path)
{
    // Written whole to a temporary file and renamed, so that a reader never sees half.
    const std::string script = "#!/bin/sh\n"
                               "printf '%s\\n' \"$@\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n";
    ASSERT_TRUE(WriteFileAtomically(path, script));
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

std::vector<std::string> RecordedArguments(const std::string& path)
{
    // The program runs on its own; the minute only keeps a fault from hanging the test.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string bytes;
    // A file left by an earlier run is returned at once, so remove it before starting the program
    // again. Giving up returns {}, which differs from the {""} of a run without arguments.
    while (!ReadWholeFile(path + ".args", bytes)) {
        if (std::chrono::steady_clock::now() > until)
            return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::vector<std::string> args;
    std::istringstream lines(bytes);
    // Each line becomes one argument, so an argument that itself holds a line break comes back as
    // two.
    for (std::string line; std::getline(lines, line);)
        args.push_back(line);
    return args;
}

std::string OnlineFixture(const std::string& name)
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(FixturePath("online/" + name), bytes));
    return bytes;
}

void KeepPicture(const WindowImage& image, const std::string& fileName)
{
    EXPECT_TRUE(image.SavePng(TestPath(fileName)));
    if (const char* dir = std::getenv("TAX_SCREENSHOT_DIR")) {
        EXPECT_TRUE(image.SavePng(PathJoin(dir, fileName)));
    }
}

CTestUpdateServer::CTestUpdateServer(CSettingsStore& settings, CLoopbackServer& server)
    : m_folder(TestPath("update-server")), m_seed(MakeSigningSeed())
{
    std::filesystem::create_directories(m_folder);
    server.SetKnobs({"updates.folder=" + m_folder});
    PointOnlineAt(settings, server);
    settings.WriteSettingString("Online", "UpdateHost", server.HostPort("https_a").c_str());
    settings.WriteSettingString("Online", "UpdateKey", HexEncode(SigningPublicKey(m_seed)).c_str());
}

void CTestUpdateServer::Publish(const std::string& name, const std::string& bytes)
{
    ASSERT_TRUE(WriteFileAtomically(PathJoin(m_folder, name), bytes));
    // Publishing a name again replaces its entry and moves it to the end: A, B, then A lists B, A.
    // The manifest so keeps one line a name, with the digest of the latest bytes.
    std::erase_if(m_published, [&](const auto& entry) { return entry.first == name; });
    m_published.emplace_back(name, BytesDigest(bytes));
    WriteManifest(Listing());
}

void CTestUpdateServer::PublishRecorder(const std::string& name)
{
    const std::string path = TestPath("recorder-" + name);
    MakeRecorderProgram(path);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    Publish(name, bytes);
}

std::string CTestUpdateServer::Listing() const
{
    std::string text = "# Brelix 2007: programs of the update server\n";
    for (const auto& [name, digest] : m_published)
        text += digest + "  " + name + "\n";
    return text;
}

void CTestUpdateServer::WriteManifest(const std::string& text, const std::string& seed)
{
    // The signature covers text byte for byte; the added newline belongs to the signature file
    // alone. Another seed gives a signature that does not match the UpdateKey setting, for tests
    // of a wrongly signed manifest.
    ASSERT_TRUE(WriteFileAtomically(PathJoin(m_folder, kProgramManifest), text));
    ASSERT_TRUE(WriteFileAtomically(PathJoin(m_folder, std::string(kProgramManifest) + ".sig"),
                                    HexEncode(SignMessage(seed.empty() ? m_seed : seed, text)) + "\n"));
}

std::string CTestUpdateServer::RunPath(const std::string& name)
{
    return PathJoin(PathJoin(Places::Data(), kUpdatesFolder), name);
}
