// Where the system keeps the user's files when no test points the places elsewhere:
// the data folder is the user's own, never the program folder (writable or not),
// returns are offered in the user's documents folder, and what is made there is the
// user's only.

#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "tests/support/TestEnvironment.h"

#include <QSettings>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

// Sets an environment variable for the test's life (unset with nullopt).
class ScopedEnv
{
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

class PlacesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CreateFolders(home);
        CreateFolders(program);
        Places::Reset();
        Places::SetProgram(program);
    }
    // The test main's places come back with the next test.
    void TearDown() override { Places::Reset(); }

    const std::string home = TestPath("home");
    const std::string program = TestPath("program");
    ScopedEnv homeVariable{"HOME", home};
    ScopedEnv dataVariable{"XDG_DATA_HOME", std::nullopt};
    ScopedEnv configVariable{"XDG_CONFIG_HOME", std::nullopt};
    ScopedEnv documentsVariable{"XDG_DOCUMENTS_DIR", std::nullopt};
};

} // namespace

TEST_F(PlacesTest, TheDataFolderIsTheUsersOwnEvenWhenTheProgramFolderIsWritable)
{
    const std::string data = Places::Data();
    EXPECT_EQ(data, PathJoin(home, ".local/share/Brelix 2007"));
    ASSERT_TRUE(FolderExists(data));
    struct stat st{};
    ASSERT_EQ(::stat(data.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(std::filesystem::is_empty(program));

    Places::Reset();
    Places::SetProgram(program);
    ScopedEnv xdg("XDG_DATA_HOME", TestPath("xdg-data"));
    EXPECT_EQ(Places::Data(), TestPath("xdg-data/Brelix 2007"));
}

TEST_F(PlacesTest, ReturnsAreOfferedInTheUsersDocumentsFolder)
{
    // Without a documents folder: the home folder.
    EXPECT_EQ(Places::Documents(), home);

    // ~/Documents once it is there.
    CreateFolders(PathJoin(home, "Documents"));
    Places::Reset();
    EXPECT_EQ(Places::Documents(), PathJoin(home, "Documents"));

    // The folder the user's folder settings name.
    CreateFolders(PathJoin(home, "Papers"));
    CreateFolders(PathJoin(home, ".config"));
    std::ofstream(PathJoin(home, ".config/user-dirs.dirs"))
        << "# written by the user\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    Places::Reset();
    EXPECT_EQ(Places::Documents(), PathJoin(home, "Papers"));

    // The environment's, before both.
    CreateFolders(TestPath("elsewhere"));
    ScopedEnv documents("XDG_DOCUMENTS_DIR", TestPath("elsewhere"));
    Places::Reset();
    EXPECT_EQ(Places::Documents(), TestPath("elsewhere"));
}

// What the program and its toolkit make for the user is the user's alone, whatever mask
// the program was started with: the settings folder (made with its parents), and the
// file the toolkit's file dialog keeps the folders visited in (QtProject.conf).
TEST_F(PlacesTest, TheSettingsFolderAndTheToolkitsOwnFilesAreTheUsersOnly)
{
    const auto mode = [](const std::string& path) {
        struct stat st{};
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0u;
    };
    const std::string config = Places::Config();
    EXPECT_EQ(config, PathJoin(home, ".config/Halvornstead Software"));
    EXPECT_EQ(mode(config), 0700u);
    EXPECT_EQ(mode(PathJoin(home, ".config")), 0700u);

    const std::string toolkitFile = PathJoin(home, ".config/QtProject.conf");
    {
        QSettings settings(QString::fromStdString(toolkitFile), QSettings::IniFormat);
        settings.setValue("FileDialog/history", QStringList{QString::fromStdString(home)});
        settings.sync();
        EXPECT_EQ(settings.status(), QSettings::NoError);
    }
    EXPECT_EQ(mode(toolkitFile), 0600u);
}
