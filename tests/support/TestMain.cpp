// The main of every test program: brings the platform up headless and gives each
// test a clean set of places.

#include "tests/support/TestEnvironment.h"

#include "platform/system/Clock.h"
#include "platform/system/File.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Platform.h"
#include "platform/system/Process.h"
#include "platform/testing/FileFaults.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

std::string g_testFolder;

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
        fs::path root = fs::temp_directory_path() / ("brelix-test-" + std::to_string(::getpid()) + "-" + safe);
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "config");
        fs::create_directories(root / "temp");
        g_testFolder = root.string();
        Places::Reset();
        Places::SetProgram(EnvOr("TAX_PROGRAM_DIR", (root / "program").string()));
        Places::SetData((root / "data").string());
        Places::SetConfig((root / "config").string());
        Places::SetTemp((root / "temp").string());
        TestClock::Reset();
        FileFaults::Clear();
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
        if (!info.result()->Failed() || !std::getenv("TAX_KEEP_TEST_FILES")) {
            std::error_code ec;
            std::filesystem::remove_all(g_testFolder, ec);
        }
    }
};

} // namespace

const std::string& TestFolder()
{
    return g_testFolder;
}

std::string TestPath(const std::string& name)
{
    return PathJoin(g_testFolder, name);
}

std::string FixturePath(const std::string& name)
{
    return PathJoin(EnvOr("TAX_TEST_FIXTURES", "tests/fixtures"), name);
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Tests never need a display, whoever runs them.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};
    InitPlatform(qtArgc, qtArgv);
    testing::UnitTest::GetInstance()->listeners().Append(new PlacesListener);
    return RUN_ALL_TESTS();
}
