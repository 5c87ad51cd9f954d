#pragma once
// What the online tests share: settings kept in memory, the configuration that points
// every service at a loopback server, stand-in programs (the browser, the updater, the
// installers) that record the argument vector they were started with, and pictures.

#include "platform/system/Constants.h"
#include "tests/print/PrintTesting.h"

#include <string>
#include <vector>

class CLoopbackServer;
class ModalScript;
struct WindowImage;

// Settings in memory, installed for the object's life ("Online/EFileUser" -> value).
class COnlineTestSettings : public MemorySettings
{
public:
    COnlineTestSettings();
    ~COnlineTestSettings() override;

private:
    CSettingsStore* m_previous = nullptr;
};

// The upload servers (primary https_a and ftps_a, backup https_b and ftps_b), the web
// server and the W-2 and capital-gains services (https_a), the test authority, the
// server's account and short time limits.
void PointOnlineAt(CSettingsStore& settings, const CLoopbackServer& server);

// Writes an executable script at path that records its arguments, one a line, in
// path + ".args" when it runs.
void MakeRecorderProgram(const std::string& path);
// The arguments the recorder at path was started with, waiting up to five seconds for
// it to have run; empty when it did not run.
std::vector<std::string> RecordedArguments(const std::string& path);

// The dialogs of the downloads, answered as a user answers them: the processing box
// (it reads the reply on its first tick and ends itself), the capital-gains login (an
// id and a password typed into its boxes), and its list of sales (the rows given
// checked, then Yes, or the result given).
void AnswerProcessing(ModalScript& script);
void AnswerLogin(ModalScript& script, const std::string& id, const std::string& password);
void AnswerSummary(ModalScript& script, std::vector<int> rows, int result = IDOK);

// What the capital-gains download says of a reply cut short or unreadable.
inline constexpr char kDamagedGainsReply[] =
    "The capital-gains information received from GainsKeeper was damaged: the reply was cut short or could not be "
    "read.\n\nNothing was imported. Please try again later.";

// The bytes of the fixture "online/<name>"; the test fails when it cannot be read.
std::string OnlineFixture(const std::string& name);

// Saves a picture of a window in the test's folder, and in TAX_SCREENSHOT_DIR when set.
void KeepPicture(const WindowImage& image, const std::string& fileName);

// The update server of the tests: a folder of the test's own that the loopback server
// serves as "updates/", a signing key made for the test at run time, and the settings
// that point the program at both (UpdateHost, UpdateKey, the test authority).
class CTestUpdateServer
{
public:
    CTestUpdateServer(CSettingsStore& settings, CLoopbackServer& server);

    // Puts a program into the folder and signs a manifest that lists every program put
    // there with its digest.
    void Publish(const std::string& name, const std::string& bytes);
    // A recorder program (MakeRecorderProgram) published under name.
    void PublishRecorder(const std::string& name);
    // Replaces the manifest with text, signed by seed (the test's key when empty).
    void WriteManifest(const std::string& text, const std::string& seed = {});
    // The manifest that lists what was published.
    std::string Listing() const;
    std::string Folder() const { return m_folder; }
    // Where a program the system fetched runs (the recorder's arguments beside it).
    static std::string RunPath(const std::string& name);

private:
    std::string m_folder;
    std::string m_seed;
    std::vector<std::pair<std::string, std::string>> m_published;
};
