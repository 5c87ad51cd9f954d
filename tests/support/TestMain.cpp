// The main of every test program: brings the platform up headless and gives each
// test a clean set of places, and fails the run when the build's program folder
// changed while it ran (tests write only into folders of their own).

#include "tests/support/TempFolder.h"
#include "tests/support/TestEnvironment.h"

#include "platform/system/Clock.h"
#include "platform/system/File.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Platform.h"
#include "platform/system/Process.h"
#include "platform/testing/FileFaults.h"
#include "platform/testing/TestInput.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace {

// The current test's folder; a test that ends the process through exit() still has it
// removed, by the static destructor.
std::optional<CTempFolder> g_testFolder;

std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

class PlacesListener : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo& info) override
    {
        namespace fs = std::filesystem;
        const std::string name = std::string(info.test_suite_name()) + "." + info.name();
        std::string safe;
        for (char c : name)
            safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '.') ? c : '_';
        g_testFolder.emplace("brelix-test-" + safe);
        const fs::path root = g_testFolder->Path();
        fs::create_directories(root / "data");
        fs::create_directories(root / "documents");
        fs::create_directories(root / "config");
        fs::create_directories(root / "temp");
        Places::Reset();
        Places::SetProgram(EnvOr("TAX_PROGRAM_DIR", (root / "program").string()));
        Places::SetData((root / "data").string());
        Places::SetDocuments((root / "documents").string());
        Places::SetConfig((root / "config").string());
        Places::SetTemp((root / "temp").string());
        TestClock::Reset();
        FileFaults::Clear();
        // A key or button a test left down (a key pressed on a window that went with it)
        // would otherwise still be down in the next test.
        ResetInputStateForTests();
        SetShellHandlerForTests(
            [](const std::string& kind, const std::string& target, const std::vector<std::string>&) {
                ADD_FAILURE() << "A test opened " << kind << " \"" << target << "\" without a handler of its own";
                return false;
            });
        SetModalHandler([](ModalRequest& request) {
            ADD_FAILURE() << "Unanswered modal \"" << request.title << "\" (dialog " << request.resourceId
                          << "): " << request.text;
            return IDCANCEL;
        });
    }

    void OnTestEnd(const testing::TestInfo& info) override
    {
        FileFaults::Clear();
        TestClock::Reset();
        if (info.result()->Failed() && std::getenv("TAX_KEEP_TEST_FILES"))
            g_testFolder->Keep();
        g_testFolder.reset();
    }
};

// What a folder holds, name by name: the size and time of each file (symbolic links
// as links), so that a file written, added or removed shows.
std::map<std::string, std::string> FolderState(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> state;
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec))
        return state;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::file_status status = it->symlink_status(ec);
        std::string what = fs::is_directory(status) ? "folder" : fs::is_symlink(status) ? "link" : "file";
        if (fs::is_regular_file(status))
            what += " " + std::to_string(it->file_size(ec)) + " bytes, written " +
                    std::to_string(it->last_write_time(ec).time_since_epoch().count());
        state[fs::relative(it->path(), folder, ec).string()] = what;
    }
    return state;
}

// Names what changed between two states of a folder; false when nothing did.
bool ReportChanges(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after)
{
    bool changed = false;
    for (const auto& [name, what] : after) {
        const auto old = before.find(name);
        if (old == before.end() || old->second != what) {
            std::fprintf(stderr, "The tests wrote into the program folder: %s (%s)\n", name.c_str(), what.c_str());
            changed = true;
        }
    }
    for (const auto& [name, what] : before) {
        if (!after.count(name)) {
            std::fprintf(stderr, "The tests removed from the program folder: %s\n", name.c_str());
            changed = true;
        }
    }
    return changed;
}

} // namespace

const std::string& TestFolder()
{
    static const std::string none; // outside a test
    return g_testFolder ? g_testFolder->Path() : none;
}

std::string TestPath(const std::string& name)
{
    return PathJoin(TestFolder(), name);
}

std::string FixturePath(const std::string& name)
{
    return PathJoin(EnvOr("TAX_TEST_FIXTURES", "tests/fixtures"), name);
}

void KeepPicture(const std::string& path, const std::string& fileName)
{
    if (const char* dir = std::getenv("TAX_SCREENSHOT_DIR")) {
        std::error_code error;
        std::filesystem::copy_file(path, std::filesystem::path(dir) / fileName,
                                   std::filesystem::copy_options::overwrite_existing, error);
        EXPECT_FALSE(error) << error.message();
    }
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Tests never need a display, whoever runs them.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};
    // As the program starts: what the tests make for the user is the user's only.
    MakeNewFilesOwnerOnly();
    InitPlatform(qtArgc, qtArgv);
    FinishPlatformStart();
    testing::UnitTest::GetInstance()->listeners().Append(new PlacesListener);
    const std::string program = EnvOr("TAX_PROGRAM_DIR", "");
    const auto before = FolderState(program);
    const int result = RUN_ALL_TESTS();
    if (ReportChanges(before, FolderState(program)))
        return 1;
    return result;
}
